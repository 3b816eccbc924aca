#include "masterdata/PartnerCopy.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "core/CommSanitize.h"
#include "core/DBO.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"

PartnerCopy::PartnerCopy(const Config& config, QWidget* parent) : FormBase(parent), m_config(config) {
    resize(720, 420);
    FormBuilder ui(this);
    tkey = ui.make<QLineEdit>("tkey");
    ui.row(config.searchCaption, tkey);
    cxGrid1 = new QTableWidget(0, static_cast<int>(config.captions.size()), this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setHorizontalHeaderLabels(config.captions);
    cxGrid1->verticalHeader()->hide();
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrid1->horizontalHeader()->setStretchLastSection(true);
    ui.add(cxGrid1, 1);
    auto* ok = ui.button("btnOK", QStringLiteral("确定(F5)"));
    auto* exit = ui.button("btnExit", QStringLiteral("退出(Esc)"));
    Guarded::connect(ok, &QPushButton::clicked, this, &PartnerCopy::btnOKClick);
    Guarded::connect(exit, &QPushButton::clicked, this, [this] { reject(); });
    Guarded::connect(tkey, &QLineEdit::textChanged, this, &PartnerCopy::search);
    Guarded::connect(cxGrid1, &QTableWidget::cellDoubleClicked, this, [this] { btnOKClick(); });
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
    const DBO::Rows r = DBO::OpenSelectSql(sql + QStringLiteral(" ORDER BY id"), params);
    const QStringList fields = {p + QStringLiteral("_name"), p + QStringLiteral("_lxr"),
                                p + QStringLiteral("_tele"), p + QStringLiteral("_address"),
                                m_config.typeField,          QStringLiteral("z_name")};
    cxGrid1->setRowCount(r.count());
    for (int i = 0; i < r.count(); ++i)
        for (int c = 0; c < fields.size(); ++c) {
            auto* item = new QTableWidgetItem(r.text(i, fields[c]));
            if (c == 0) item->setData(Qt::UserRole, static_cast<int>(r.num(i, QStringLiteral("id"))));
            cxGrid1->setItem(i, c, item);
        }
    if (r.count() > 0) cxGrid1->selectRow(0);
}

void PartnerCopy::btnOKClick() {
    const int row = cxGrid1->currentRow();
    if (cxGrid1->rowCount() == 0 || row < 0) {
        reject();
        return;
    }
    if (m_config.copy(cxGrid1->item(row, 0)->data(Qt::UserRole).toInt())) accept();
}

#include "moc_PartnerCopy.cpp"
