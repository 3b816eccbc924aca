#include "frontdesk/PosReports.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/CommSession.h"
#include "kit/CommFormats.h"
#include "kit/SqlRowModel.h"

namespace PosReports {

DetailList::DetailList(const QString& gridName, std::vector<GridColumn> columns, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_caption = new QLabel(this);
    m_caption->setObjectName(gridName + QStringLiteral("_caption"));
    column->addWidget(m_caption);
    m_model = new SqlRowModel(this);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(gridName);
    m_grid->setColumns(std::move(columns));
    m_grid->setModel(m_model);
    column->addWidget(m_grid, 1);
}

void DetailList::open(const QString& caption, const QString& sql, const DBO::Params& params) {
    m_caption->setText(caption);
    m_model->setQuery(sql, params);
    m_model->open();
}

void DetailList::close() {
    m_caption->clear();
    m_model->close();
}

std::vector<ListAction> Actions(bool print) {
    using K = ListAction::Kind;
    std::vector<ListAction> a{
        ListAction::of(K::Export, QStringLiteral("btn_Export"), QStringLiteral("导出"), {}, true)};
    if (print)
        a.push_back(ListAction::of(K::Print, QStringLiteral("btn_Print"), QStringLiteral("打印"), {}, true));
    a.push_back(ListAction::of(K::Exit, QStringLiteral("btn_Exit"), QStringLiteral("退出"), {}));
    return a;
}

GridColumn Money(const QString& field, const QString& caption, int width) {
    return GridColumn::number(field, caption, QStringLiteral("￥,0.00;-￥,0.00"), width);
}

GridColumn Qty(const QString& field, const QString& caption, int width) {
    return GridColumn::number(field, caption, QStringLiteral("0.##"), width);
}

void ApplyFormats(DataGrid* grid, const QStringList& amounts, const QStringList& quantities) {
    for (const QString& f : amounts) {
        Comm::ApplyAmountFormatColumn(grid, f);
        Comm::ApplyAmountFooterFormat(grid, f);
    }
    for (const QString& f : quantities) {
        Comm::ApplyQtyFormatColumn(grid, f);
        Comm::ApplyQtyFooterFormat(grid, f);
    }
}

bool SalePrice() { return Comm::canSeeSalePrice; }
bool Cost() { return Comm::canSeeCost; }
bool SalePriceAndCost() { return Comm::canSeeSalePrice && Comm::canSeeCost; }

QString MarginPercent(const QString& profit, const QString& total) {
    return DBO::Dialect::MarginRate(profit, total);
}

}  // namespace PosReports
#include "moc_PosReports.cpp"
