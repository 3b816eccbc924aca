/*
 * Lets the operator pick the template for the next sale or purchase document. Comm::argPrintKind
 * decides which set of choices is offered and must be set before the form is activated; for any
 * other value the form changes nothing. Activation first brings the stored template name in line
 * with the price rights and then sets up the radios, and each click writes the new name straight
 * into the global. OK and cancel therefore only close the form, with OK also leaving a mark in
 * Comm::argExtra.
 */
#include "kit/report/PrinSele.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "core/state/CommState.h"
#include "kit/Kept.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"

namespace {

struct PrinSeleChoice {
    const char* caption;
    const char* file;
};
// By radio: the sale choices, then the purchase choices (the third radio has none).
const PrinSeleChoice kPrinSeleSale[] = {
    {"销售单", "spxs.fr3"}, {"销售单(不含售价)", "spxs4.fr3"}, {"销售单(含零售价)", "spxs2.fr3"}};
const PrinSeleChoice kPrinSelePurchase[] = {{"采购进货单", "cgjh.fr3"}, {"采购进货单(无进价)", "cgjh2.fr3"}};

bool prinSeleForSale() { return Comm::argPrintKind == QLatin1String("spxs"); }
bool prinSeleForPurchase() { return Comm::argPrintKind == QLatin1String("cgjh"); }

// Only the layouts the operator's price rights allow, as the login's defaults: without the sale
// price right only the sale without prices, without the cost right only the purchase without costs.
bool prinSeleAllowed(const QString& file) {
    // Files not named here are allowed to everyone. That covers spxs4.fr3 and cgjh2.fr3, so each
    // kind keeps at least one choice and a fallback.
    if (file == QLatin1String("spxs.fr3") || file == QLatin1String("spxs2.fr3")) return Comm::canSeeSalePrice;
    if (file == QLatin1String("cgjh.fr3")) return Comm::canSeeCost;
    return true;
}

}  // namespace

TF_PrinSele::TF_PrinSele(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("F_PrinSele"));
    setWindowTitle(QStringLiteral("选择打印单据样式"));
    FormBuilder ui(this);
    m_label = ui.make<QLabel>("lblPrompt");
    m_label->setText(QStringLiteral("请选择需要的单据样式："));
    ui.add(m_label);
    rPrin1 = ui.make<QRadioButton>("rPrin1");
    rPrin2 = ui.make<QRadioButton>("rPrin2");
    rPrin3 = ui.make<QRadioButton>("rPrin3");
    // The position of a radio here is also its index in the choice tables and the index its click
    // handler passes to choose.
    QRadioButton* radios[] = {rPrin1, rPrin2, rPrin3};
    for (int i = 0; i < 3; ++i) {
        radios[i]->setText(QString::fromUtf8(kPrinSeleSale[i].caption));
        ui.add(radios[i]);
    }
    btnOK = ui.button("btnOK", QStringLiteral("确定(F5)"));
    btnCancel = ui.button("btnCancel", QStringLiteral("退出(Esc)"));
    ui.fixedSize();
    Guarded::connect(rPrin1, &QRadioButton::clicked, this, &TF_PrinSele::rPrin1Click);
    Guarded::connect(rPrin2, &QRadioButton::clicked, this, &TF_PrinSele::rPrin2Click);
    Guarded::connect(rPrin3, &QRadioButton::clicked, this, &TF_PrinSele::rPrin3Click);
    Guarded::connect(btnOK, &QPushButton::clicked, this, &TF_PrinSele::btnOKClick);
    Guarded::connect(btnCancel, &QPushButton::clicked, this, &TF_PrinSele::btnCancelClick);
}

// The form can be activated again for the other kind, so captions and visibility are set anew each
// time instead of relying on the constructor.
void TF_PrinSele::FormActivate() {
    QRadioButton* radios[] = {rPrin1, rPrin2, rPrin3};
    if (prinSeleForSale()) {
        // The default goes in before the rights are checked, so it is checked too: an empty name
        // without the sale price right becomes spxs.fr3, then spxs4.fr3, and only the second radio
        // is shown, already checked.
        if (Comm::salePrintTemplate.isEmpty()) Comm::salePrintTemplate = QStringLiteral("spxs.fr3");
        if (!prinSeleAllowed(Comm::salePrintTemplate)) Comm::salePrintTemplate = QStringLiteral("spxs4.fr3");
        for (int i = 0; i < 3; ++i) {
            radios[i]->setText(QString::fromUtf8(kPrinSeleSale[i].caption));
            radios[i]->setVisible(prinSeleAllowed(QString::fromLatin1(kPrinSeleSale[i].file)));
            // Checking a radio in code does not emit clicked, so this does not run choose.
            if (Comm::salePrintTemplate == QLatin1String(kPrinSeleSale[i].file)) radios[i]->setChecked(true);
        }
    } else if (prinSeleForPurchase()) {
        if (Comm::purchasePrintTemplate.isEmpty()) Comm::purchasePrintTemplate = QStringLiteral("cgjh.fr3");
        if (!prinSeleAllowed(Comm::purchasePrintTemplate))
            Comm::purchasePrintTemplate = QStringLiteral("cgjh2.fr3");
        for (int i = 0; i < 2; ++i) {
            radios[i]->setText(QString::fromUtf8(kPrinSelePurchase[i].caption));
            radios[i]->setVisible(prinSeleAllowed(QString::fromLatin1(kPrinSelePurchase[i].file)));
            if (Comm::purchasePrintTemplate == QLatin1String(kPrinSelePurchase[i].file))
                radios[i]->setChecked(true);
        }
        // There are only two purchase layouts; the sale branch decides about this radio again when
        // its turn comes.
        rPrin3->setVisible(false);
    }
}

void TF_PrinSele::choose(int index) {
    // The rights are tested here as well, so a layout that is not allowed is not stored whatever
    // the radios show. For purchases, index < 2 must stand before the table access, as that table
    // has two entries.
    if (prinSeleForSale() && prinSeleAllowed(QString::fromLatin1(kPrinSeleSale[index].file)))
        Comm::salePrintTemplate = QString::fromLatin1(kPrinSeleSale[index].file);
    else if (prinSeleForPurchase() && index < 2 &&
             prinSeleAllowed(QString::fromLatin1(kPrinSelePurchase[index].file)))
        Comm::purchasePrintTemplate = QString::fromLatin1(kPrinSelePurchase[index].file);
}

void TF_PrinSele::rPrin1Click() { choose(0); }
void TF_PrinSele::rPrin2Click() { choose(1); }
void TF_PrinSele::rPrin3Click() {
    if (prinSeleForSale()) choose(2);
}

void TF_PrinSele::btnOKClick() {
    Comm::argExtra = QStringLiteral("1");
    accept();
}

// Does not take back a choice: a template clicked before stays stored.
void TF_PrinSele::btnCancelClick() { reject(); }

TF_PrinSele* F_PrinSele() { return Kept<TF_PrinSele>::get(); }

#include "moc_PrinSele.cpp"
