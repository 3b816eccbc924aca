#include "masterdata/PartnerCopy.h"

#include <QLineEdit>
#include <QPushButton>

#include "core/database/CommSanitize.h"
#include "core/database/DBO.h"
#include "kit/SqlRowModel.h"
#include "platform/DataGrid.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"

PartnerCopy::PartnerCopy(const Config& config, QWidget* parent) : FormBase(parent), m_config(config) {
    resize(720, 420);
    FormBuilder ui(this);
    tkey = ui.make<QLineEdit>("tkey");
    ui.row(config.searchCaption, tkey);
    // The shop's one grid, so the list looks and reads as every other list does.
    cxGrid1 = new DataGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    const QString p = config.prefix;
    const QStringList fields = {
        p + QStringLiteral("_name"),    p + QStringLiteral("_lxr"), p + QStringLiteral("_tele"),
        p + QStringLiteral("_address"), config.typeField,           QStringLiteral("z_name")};
    const int widths[] = {120, 80, 100, 140, 90, 90};
    std::vector<GridColumn> columns = {GridColumn::hidden(QStringLiteral("id"))};
    for (int c = 0; c < fields.size() && c < config.captions.size(); ++c)
        columns.push_back(GridColumn::text(fields[c], config.captions[c], widths[c]));
    cxGrid1->setColumns(columns);
    m_rows = new SqlRowModel(this);
    cxGrid1->setModel(m_rows);
    ui.add(cxGrid1, 1);
    auto* ok = ui.button("btnOK", QStringLiteral("确定(F5)"));
    auto* exit = ui.button("btnExit", QStringLiteral("退出(Esc)"));
    Guarded::connect(ok, &QPushButton::clicked, this, &PartnerCopy::btnOKClick);
    Guarded::connect(exit, &QPushButton::clicked, this, [this] { reject(); });
    Guarded::connect(tkey, &QLineEdit::textChanged, this, &PartnerCopy::search);
    Guarded::connect(cxGrid1, &DataGrid::rowActivated, this, [this] { btnOKClick(); });
}

void PartnerCopy::FormActivate() {
    tkey->clear();
    search();
}

void PartnerCopy::search() {
    const QString p = m_config.prefix;
    QString sql =
        QStringLiteral(
            "SELECT id, %1_name, %1_lxr, %1_tele, %1_address, %2, z_name FROM %3 WHERE %1_forbid = 0")
            .arg(p, m_config.typeField, m_config.from);
    DBO::Params params;
    if (const QStringList forms = Comm::SearchForms(tkey->text()); !forms.isEmpty())
        sql += QStringLiteral(" AND ") +
               DBO::Dialect::ContainsAnyCI({p + QStringLiteral("_jm"), p + QStringLiteral("_name"),
                                            p + QStringLiteral("_lxr"), p + QStringLiteral("_tele")},
                                           forms, params);
    m_rows->open(sql + QStringLiteral(" ORDER BY id"), params);
    if (cxGrid1->rowCount() > 0) cxGrid1->setCurrentRow(0);
}

void PartnerCopy::btnOKClick() {
    const int row = cxGrid1->currentRow();
    if (cxGrid1->rowCount() == 0 || row < 0) {
        reject();
        return;
    }
    if (m_config.copy(cxGrid1->value(row, QStringLiteral("id")).toInt())) accept();
}

#include "moc_PartnerCopy.cpp"
