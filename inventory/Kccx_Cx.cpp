/*
 * Asks for the conditions of a stock search and leaves the answer partly in the form's own fields,
 * partly in the shared Comm arguments. FormActivate() resets the fields and loads the supplier
 * list, typing or the dots button filters that list, and supplierPicked() writes the chosen number
 * to Comm::argGhsSn. btnOKClick() then sets Comm::argExtra and accepts. Warehouse, comparison sign
 * and quantity are not copied anywhere; they stay in comCk, comKc and tkc.
 */
#include "inventory/Kccx_Cx.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/state/CommArgs.h"
#include "kit/CommCombos.h"
#include "kit/Kept.h"
#include "kit/doc/QuickPicker.h"
#include "platform/DataGrid.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyFilter.h"
#include "platform/NumberEdit.h"

TF_Kccx_Cx::TF_Kccx_Cx(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Kccx_Cx"));
    setWindowTitle(QStringLiteral("查找"));
    FormBuilder ui(this);
    ui.add(new QLabel(QStringLiteral("查询此供货商所供商品的供货情况"), this));
    comCk = ui.make<QComboBox>("comCk");
    comCk->setMinimumWidth(220);
    ui.row(QStringLiteral("仓库名称："), comCk);
    tGhs = ui.make<QLineEdit>("tGhs");
    KeyFilter::Install(tGhs);
    btnGhs = ui.dotsButton("btnGhs");
    ui.row(QStringLiteral("供货商："), ui.withButton(tGhs, btnGhs));
    comKc = ui.make<QComboBox>("comKc");
    comKc->addItems({QString(), QStringLiteral("="), QStringLiteral(">="), QStringLiteral("<="),
                     QStringLiteral("<>"), QStringLiteral(">"), QStringLiteral("<")});
    tkc = ui.make<NumberEdit>("tkc");
    tkc->setDecimals(0);
    tkc->setDisplayPattern(QStringLiteral("0;-0"));
    ui.row(QStringLiteral("库存量："), ui.line({comKc, tkc}));
    pnlGhs = ui.make<QuickPicker>("pnlGhs");
    pnlGhs->setMinimumHeight(180);
    ui.add(pnlGhs, 1);
    pnlGhs->hide();
    // The list sits above the dialog's own "确定(F5)" and "退出(Esc)": a second pair would only repeat
    // them. A double click, or F5 in the list, takes a supplier; Esc there closes the list.
    pnlGhs->btnOK->hide();
    pnlGhs->btnExit->hide();
    btnOK = ui.button("btnOK", QStringLiteral("确定(F5)"));
    btnExit = ui.button("btnExit", QStringLiteral("退出(Esc)"));
    resize(420, 380);

    Guarded::connect(btnOK, &QPushButton::clicked, this, &TF_Kccx_Cx::btnOKClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // textEdited fires for the user's typing only, not for setText(), so the name that
    // supplierPicked() writes into the field does not start another search.
    Guarded::connect(tGhs, &QLineEdit::textEdited, this, [this] { pnlGhs->search(tGhs->text().trimmed()); });
    Guarded::connect(btnGhs, &QPushButton::clicked, this, [this] { pnlGhs->search(tGhs->text().trimmed()); });
    Guarded::connect(pnlGhs, &QuickPicker::picked, this, &TF_Kccx_Cx::supplierPicked);
}

void TF_Kccx_Cx::FormActivate() {
    // Clears the number picked in an earlier run, so that confirming without a supplier does not
    // hand on the old one.
    Comm::argGhsSn.clear();
    tGhs->clear();
    Comm::FillOperatorWarehouseCombo(comCk);
    comCk->setCurrentIndex(comCk->count() > 0 ? 0 : -1);
    comKc->setCurrentIndex(0);
    tkc->setValue(0);
    QString sql = QStringLiteral("SELECT ghs_sn, ghs_name, ghs_jm FROM jxc_ghsxx WHERE ghs_forbid = 0");
    DBO::Params params;
    // The restriction has to be appended before ORDER BY is added below, and it shares params with
    // the statement passed to setSource().
    if (Comm::OwnListsRestricted())
        sql += QStringLiteral(" AND ") + Comm::OwnWarehousesCondition(QStringLiteral("ck_sn"), params);
    pnlGhs->setSource(sql + QStringLiteral(" ORDER BY id"), params,
                      {GridColumn::text("ghs_sn", "编号", 80),
                       GridColumn::text("ghs_name", "供货商名称", 220), GridColumn::hidden("ghs_jm")},
                      {QStringLiteral("ghs_name"), QStringLiteral("ghs_jm"), QStringLiteral("ghs_sn")});
    pnlGhs->search(QString());
    tGhs->setFocus();
}

// The field shows the supplier's name while the number goes to argGhsSn; both come from the same
// grid row.
void TF_Kccx_Cx::supplierPicked(int row) {
    tGhs->setText(pnlGhs->grid->value(row, QStringLiteral("ghs_name")).toString());
    Comm::argGhsSn = pnlGhs->grid->value(row, QStringLiteral("ghs_sn")).toString();
    tGhs->setFocus();
}

void TF_Kccx_Cx::btnOKClick() {
    // F5 can arrive while the cursor is still in the quantity field, so the typed text is taken
    // over before the dialog closes.
    tkc->takeTyped();
    Comm::argExtra = QStringLiteral("1");
    accept();
}

void TF_Kccx_Cx::onSaveKey() {
    // F5 in the open list takes its supplier; anywhere else it confirms.
    if (pnlGhs->isAncestorOf(focusWidget()) && pnlGhs->handleSave()) return;
    btnOKClick();
}

void TF_Kccx_Cx::keyPressEvent(QKeyEvent* event) {
    // Esc closes the dialog from the supplier field even while its list is open.
    if (event->key() == Qt::Key_Escape && focusWidget() != tGhs && pnlGhs->handleExit()) {
        // Accepting and returning here keeps the key from FormBase, so this Esc ends with the list
        // closed and the dialog still open.
        event->accept();
        return;
    }
    FormBase::keyPressEvent(event);
}

TF_Kccx_Cx* F_Kccx_Cx() { return Kept<TF_Kccx_Cx>::get(); }

#include "moc_Kccx_Cx.cpp"
