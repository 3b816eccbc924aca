/*
 * Collects the warehouse, document kind, handler and customer that narrow a sales search. Each
 * activation resets the choices; typing in the customer field searches a picker laid over the
 * form, and picking a row fills in the name. The widgets keep the choices, while the picked
 * customer's number and the confirmation go out through the shared Comm::argKhSn and
 * Comm::argFlag.
 */
#include "reports/Spxstj_Cx.h"

#include <QComboBox>
#include <QKeyEvent>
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

TF_Spxstj_Cx::TF_Spxstj_Cx(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Spxstj_Cx"));
    setWindowTitle(QStringLiteral("过滤"));
    FormBuilder ui(this);
    comCk = ui.make<QComboBox>("comCk");
    comCk->setMinimumWidth(200);
    ui.row(QStringLiteral("仓        库："), comCk);
    comDj = ui.make<QComboBox>("comDj");
    // The order matters to code that goes by index: 0 is all documents, 1 sales, 2 returns.
    // FormActivate returns to 0.
    comDj->addItems({QStringLiteral("所有单据"), QStringLiteral("销售单"), QStringLiteral("退货单")});
    ui.row(QStringLiteral("单      据："), comDj);
    comJbr = ui.make<QComboBox>("comJbr");
    ui.row(QStringLiteral("经 办 人："), comJbr);
    tkh = ui.make<QLineEdit>("tkh");
    KeyFilter::Install(tkh);
    ui.row(QStringLiteral("客户名称："), tkh);
    btnOK = ui.button("btnOK", QStringLiteral("确定(F5)"));
    btnExit = ui.button("btnExit", QStringLiteral("退出(Esc)"));
    ui.fixedSize();
    pnlKh = new QuickPicker(this);
    pnlKh->setObjectName(QStringLiteral("pnlKh"));
    pnlKh->btnOK->setText(QStringLiteral("确定"));
    pnlKh->btnExit->setText(QStringLiteral("退出"));
    pnlKh->resize(300, 200);
    Guarded::connect(tkh, &QLineEdit::textEdited, this, [this](const QString& text) {
        // The picker is a child of the dialog, so the field's lower left corner is mapped into
        // dialog coordinates.
        pnlKh->move(tkh->mapTo(this, QPoint(0, tkh->height())));
        pnlKh->raise();
        pnlKh->search(text.trimmed());
    });
    Guarded::connect(pnlKh, &QuickPicker::picked, this, [this](int row) {
        // setText does not emit textEdited, so filling in the picked name starts no new search.
        tkh->setText(pnlKh->grid->value(row, QStringLiteral("kh_name")).toString());
        Comm::argKhSn = pnlKh->grid->value(row, QStringLiteral("kh_sn")).toString();
    });
    Guarded::connect(btnOK, &QPushButton::clicked, this, [this] {
        // Set before accept() so that it is in place when the dialog finishes; leaving by btnExit
        // does not write it.
        Comm::argFlag = QStringLiteral("1");
        accept();
    });
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Spxstj_Cx::FormActivate() {
    // Drops the customer picked in an earlier use, which would otherwise outlive the emptied
    // field.
    Comm::argKhSn.clear();
    tkh->clear();
    pnlKh->hide();
    Comm::FillOperatorWarehouseCombo(comCk);
    comCk->setCurrentIndex(0);
    comDj->setCurrentIndex(0);
    Comm::FillStaffCombo(comJbr, QStringLiteral("u_xs"), QStringLiteral("所有员工"));
    comJbr->setCurrentIndex(0);
    // The ledger rows' party is the member who bought; members belong to no warehouse.
    pnlKh->setSource(Comm::MemberPartiesSql(), {}, Comm::MemberPartyColumns(), Comm::MemberPartySearch());
    tkh->setFocus();
}

void TF_Spxstj_Cx::onSaveKey() {
    // The picker gets the save key first; the dialog is confirmed only when the picker does not
    // take it.
    if (pnlKh->handleSave()) return;
    btnOK->click();
}

void TF_Spxstj_Cx::keyPressEvent(QKeyEvent* event) {
    // Escape likewise goes to the picker first, and reaches the base form only if handleExit()
    // returns false.
    if (event->key() == Qt::Key_Escape && pnlKh->handleExit()) {
        event->accept();
        return;
    }
    FormBase::keyPressEvent(event);
}

TF_Spxstj_Cx* F_Spxstj_Cx() { return Kept<TF_Spxstj_Cx>::get(); }

#include "moc_Spxstj_Cx.cpp"
