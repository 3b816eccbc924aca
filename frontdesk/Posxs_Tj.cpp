/*
 * Shows how much of each goods item the terminal sold, and opens a second window with the single
 * sale lines behind one total. The current row travels there in two ways: the goods number through
 * Comm::argGoodsSn, which the detail statement reads when it searches, and the dates and the name
 * through setSource(). Both must be in place before the detail window is shown.
 */
#include "frontdesk/Posxs_Tj.h"

#include <QDateEdit>
#include <QLabel>
#include <QVBoxLayout>

#include "core/state/CommArgs.h"
#include "frontdesk/PosReports.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "platform/GuardedConnect.h"
#include "platform/Modal.h"

namespace {

// Shared by both statements, so a total and its detail cover the same kind of document. Each of
// them must give jxc_lsxsd the alias d.
const QString kTerminal = QStringLiteral("d.ls_zt = 'pos'");

QString statistics(ReportSearch& s) {
    s.where(kTerminal).period(QStringLiteral("d.ls_xsrq")).binding(QStringLiteral("c"));
    // Added even for an empty text: goods without initials are still found through their name.
    s.contains({QStringLiteral("g.g_name"), QStringLiteral("g.g_jm"), QStringLiteral("l.g_sn")},
               s.texts.front());
    // Grouping is by number alone, so the name needs an aggregate. Its alias gname is what the
    // grid column and btnMxClick() ask for.
    return QStringLiteral(
               "SELECT l.g_sn, MAX(g.g_name) AS gname, SUM(l.ls_sl) AS sl, SUM(l.ls_zje) AS zje "
               "FROM jxc_lsxssp l JOIN jxc_lsxsd d ON d.gl_djh = l.gl_djh "
               "JOIN jxc_goods g ON g.g_sn = l.g_sn JOIN jxc_ckxx c ON c.ck_sn = d.ck_sn ") +
           s.whereClause() + QStringLiteral(" GROUP BY l.g_sn ORDER BY l.g_sn");
}

// Called while the base class is still being initialised, so self is not a complete object yet.
// The lambda only stores the pointer and uses it at the click; nothing here may call through it.
ListSpec tjSpec(TF_Posxs_Tj* self) {
    using namespace PosReports;
    ListSpec l;
    l.className = QStringLiteral("TF_Posxs_Tj");
    l.title = QStringLiteral("POS 商品销售统计");
    l.size = QSize(760, 560);
    ReportPage p;
    p.keyField = QStringLiteral("g_sn");
    // statistics() reads this field with s.texts.front(), so the page must keep at least one text,
    // and the goods text must stay first.
    p.texts = {{QStringLiteral("tText"), QStringLiteral("商品信息："), 160}};
    p.statement = statistics;
    p.templateName = QStringLiteral("postj.fr3");
    p.printRight = SalePrice;
    p.columns = {GridColumn::text("g_sn", "商品编号", 110).count("记录数："),
                 GridColumn::text("gname", "商品名称", 220), Qty("sl", "数量", 90).sum(),
                 Money("zje", "金额", 110).sum()};
    p.columnRights = {{QStringLiteral("zje"), SalePrice}};
    l.pages = {p};
    l.actions = Actions();
    l.actions.insert(l.actions.begin(), ListAction::custom(
                                            QStringLiteral("btnMx"), QStringLiteral("查看明细"), {},
                                            [self] { self->btnMxClick(); }, true));
    return l;
}

QString detail(ReportSearch& s) {
    // Read at each search, not when the window is made. The value is the chosen goods only while
    // the ArgGuard in btnMxClick() is alive.
    s.where(QStringLiteral("l.g_sn = ?"), {Comm::argGoodsSn})
        .where(kTerminal)
        .period(QStringLiteral("d.ls_xsrq"));
    s.contains({QStringLiteral("l.a_name")}, s.cashier).binding(QStringLiteral("c"));
    return QStringLiteral(
               "SELECT l.*, d.ls_xsrq, g.dw_name FROM jxc_lsxssp l "
               "JOIN jxc_lsxsd d ON d.gl_djh = l.gl_djh JOIN jxc_goods g ON g.g_sn = l.g_sn "
               "JOIN jxc_ckxx c ON c.ck_sn = d.ck_sn ") +
           s.whereClause() + QStringLiteral(" ORDER BY d.ls_xsrq DESC, l.id");
}

ListSpec tjmxSpec() {
    using namespace PosReports;
    ListSpec l;
    l.className = QStringLiteral("TF_Posxs_Tjmx");
    l.title = QStringLiteral("商品销售明细");
    l.size = QSize(800, 520);
    ReportPage p;
    p.cashierLabel = QStringLiteral("收银员：");
    // setSource() puts the caller's dates into the fields before the window is shown; a period set
    // again at activation would overwrite them.
    p.periodOnActivation = false;
    p.statement = detail;
    p.columns = {GridColumn::text("ls_xsrq", "开单日期", 130).count("单据数："),
                 GridColumn::text("gl_djh", "单据号", 110),
                 Money("ls_dj", "单价"),
                 GridColumn::text("dw_name", "单位", 50),
                 GridColumn::number("ls_dzl", "打折率", "0.00;0.00", 60),
                 Qty("ls_sl", "数量").sum(),
                 Money("ls_zje", "总金额", 100).sum(),
                 GridColumn::text("a_name", "收银员")};
    for (const char* f : {"ls_dj", "ls_dzl", "ls_zje"})
        p.columnRights.push_back({QString::fromLatin1(f), SalePrice});
    l.pages = {p};
    l.actions = Actions(false);
    return l;
}

}  // namespace

TF_Posxs_Tj* F_Posxs_Tj() { return Kept<TF_Posxs_Tj>::get(); }
TF_Posxs_Tjmx* F_Posxs_Tjmx() { return Kept<TF_Posxs_Tjmx>::get(); }

TF_Posxs_Tj::TF_Posxs_Tj(QWidget* parent) : ListWindow(tjSpec(this), parent) {
    Guarded::connect(pageGrid(0), &DataGrid::rowActivated, this, [this] { btnMxClick(); });
}

void TF_Posxs_Tj::activated() {
    PosReports::ApplyFormats(pageGrid(0), {QStringLiteral("zje")}, {QStringLiteral("sl")});
}

// With an empty grid or no current row nothing opens. The guard is a local of this method, so it
// outlives Modal::Show() and the goods number stays set for the searches made in the detail
// window.
void TF_Posxs_Tj::btnMxClick() {
    const int row = pageGrid(0)->currentRow();
    if (pageGrid(0)->rowCount() == 0 || row < 0) return;
    Comm::ArgGuard goods(Comm::argGoodsSn, pageModel(0)->text(row, QStringLiteral("g_sn")));
    TF_Posxs_Tjmx* detail = F_Posxs_Tjmx();
    detail->setSource(pageFrom(0)->date(), pageTo(0)->date(),
                      pageModel(0)->text(row, QStringLiteral("gname")));
    Modal::Show(*detail);
}

TF_Posxs_Tjmx::TF_Posxs_Tjmx(QWidget* parent) : ListWindow(tjmxSpec(), parent) {
    // The label stands outside the page description, so it is put into the finished layout by
    // hand, at index 0 above everything else on the page. The window owns it as its Qt parent.
    m_goods = new QLabel(this);
    m_goods->setObjectName(QStringLiteral("lblGoods"));
    pageLayout(0)->insertWidget(0, m_goods);
}

void TF_Posxs_Tjmx::setSource(const QDate& from, const QDate& to, const QString& goodsName) {
    pageFrom(0)->setDate(from);
    pageTo(0)->setDate(to);
    m_goods->setText(QStringLiteral("商品名称：") + goodsName);
}

// Only fields present in the detail grid are named: price and amount in the first list, quantity
// in the second.
void TF_Posxs_Tjmx::activated() {
    PosReports::ApplyFormats(pageGrid(0), {QStringLiteral("ls_dj"), QStringLiteral("ls_zje")},
                             {QStringLiteral("ls_sl")});
}

#include "moc_Posxs_Tj.cpp"
