/*
 * Lets the user edit a supplier's short code without storing it. The opener fills the dialog
 * through setSupplier() and afterwards takes the new code from tjm.
 */
#include "masterdata/Ghsgl_Jm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/state/CommArgs.h"
#include "kit/Kept.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyFilter.h"

TF_Ghsgl_Jm::TF_Ghsgl_Jm(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Ghsgl_Jm"));
    setWindowTitle(QStringLiteral("修改简码"));
    FormBuilder ui(this);
    lName = ui.make<QLabel>("lName");
    lName->setMinimumWidth(220);
    ui.add(lName);
    tjm = ui.make<QLineEdit>("tjm");
    tjm->setMaxLength(20);
    KeyFilter::Install(tjm);
    ui.row(QStringLiteral("简        码："), tjm);
    Guarded::connect(ui.button("btnOK", QStringLiteral("保存(F5)")), &QPushButton::clicked, this,
                     &TF_Ghsgl_Jm::btnOKClick);
    Guarded::connect(ui.button("btnExit", QStringLiteral("退出(Esc)")), &QPushButton::clicked, this,
                     &QDialog::reject);
    ui.fixedSize();
}

void TF_Ghsgl_Jm::setSupplier(const QString& name, const QString& shortCode) {
    lName->setText(name);
    tjm->setText(shortCode);
}

void TF_Ghsgl_Jm::btnOKClick() {
    // Set before accept(), so the answer is there when the opener goes on. The exit button goes
    // straight to reject() and leaves argGoodsSn alone, so an opener that tests it must clear it
    // first.
    Comm::argGoodsSn = QStringLiteral("1");
    accept();
}

TF_Ghsgl_Jm* F_Ghsgl_Jm() { return Kept<TF_Ghsgl_Jm>::get(); }

#include "moc_Ghsgl_Jm.cpp"
