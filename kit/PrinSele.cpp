/*
 * Lets the user pick the template file a document is printed with. Comm::argPrintKind decides
 * which of two tables applies, so it has to be set before FormActivate relabels and preselects the
 * radios. A click on a radio stores the file name in the Comm template of that kind at once; the
 * buttons only end the dialog, and OK also leaves "1" in argExtra. One window serves both kinds
 * and is used again for later calls.
 */
#include "kit/PrinSele.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/CommState.h"

namespace {

// The position in a table is the radio's index, so reordering the rows changes which radio stands
// for which file.
struct Choice {
    const char* caption;
    const char* file;
};
// By radio: the sale choices, then the purchase choices (the third radio has none).
const Choice kSaleChoices[] = {{"销售单", "spxs.fr3"}, {"销售单(不含售价)", "spxs4.fr3"}, {"销售单(含零售价)", "spxs2.fr3"}};
const Choice kPurchaseChoices[] = {{"采购进货单", "cgjh.fr3"}, {"采购进货单(无进价)", "cgjh2.fr3"}};

// The kind is read anew at each call, as it can differ between two showings of the same window.
// With any other kind both tests are false: nothing is relabelled and nothing is stored.
bool forSale() { return Comm::argPrintKind == QLatin1String("spxs"); }
bool forPurchase() { return Comm::argPrintKind == QLatin1String("cgjh"); }

}  // namespace

TF_PrinSele::TF_PrinSele(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_PrinSele"));
    setWindowTitle(QStringLiteral("选择打印单据样式"));
    auto* layout = new QVBoxLayout(this);
    m_label = new QLabel(QStringLiteral("请选择需要的单据样式："), this);
    layout->addWidget(m_label);
    // Holds the addresses of the members so that the loop can fill them: i = 0 creates the radio
    // "rPrin1" and stores it in rPrin1. The sale captions are only a start, which FormActivate
    // replaces for a purchase.
    QRadioButton** radios[] = {&rPrin1, &rPrin2, &rPrin3};
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(QString::fromUtf8(kSaleChoices[i].caption), this);
        radio->setObjectName(QStringLiteral("rPrin%1").arg(i + 1));
        layout->addWidget(radio);
        *radios[i] = radio;
    }
    auto* buttons = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("确定(F5)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("退出(Esc)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    // clicked comes from the user only. setChecked in FormActivate does not emit it, so the
    // preselection never writes a template back.
    connect(rPrin1, &QRadioButton::clicked, this, &TF_PrinSele::rPrin1Click);
    connect(rPrin2, &QRadioButton::clicked, this, &TF_PrinSele::rPrin2Click);
    connect(rPrin3, &QRadioButton::clicked, this, &TF_PrinSele::rPrin3Click);
    connect(btnOK, &QPushButton::clicked, this, &TF_PrinSele::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TF_PrinSele::btnCancelClick);
}

void TF_PrinSele::FormActivate() {
    QRadioButton* radios[] = {rPrin1, rPrin2, rPrin3};
    if (forSale()) {
        // The default is stored, not just displayed, so confirming without touching a radio still
        // leaves a template set.
        if (Comm::salePrintTemplate.isEmpty()) Comm::salePrintTemplate = QStringLiteral("spxs.fr3");
        for (int i = 0; i < 3; ++i) {
            radios[i]->setText(QString::fromUtf8(kSaleChoices[i].caption));
            if (Comm::salePrintTemplate == QLatin1String(kSaleChoices[i].file)) radios[i]->setChecked(true);
        }
        // An earlier purchase may have hidden the third radio in this same window, so it has to be
        // brought back.
        rPrin3->setVisible(true);
    } else if (forPurchase()) {
        if (Comm::purchasePrintTemplate.isEmpty()) Comm::purchasePrintTemplate = QStringLiteral("cgjh.fr3");
        // The purchase table has two rows, so the loop stops at 2 and the third radio is hidden
        // below.
        for (int i = 0; i < 2; ++i) {
            radios[i]->setText(QString::fromUtf8(kPurchaseChoices[i].caption));
            if (Comm::purchasePrintTemplate == QLatin1String(kPurchaseChoices[i].file)) radios[i]->setChecked(true);
        }
        rPrin3->setVisible(false);
    }
}

// `index` runs from 0 to 2. For a purchase, 1 stores "cgjh2.fr3", and 2 is dropped because it lies
// past the end of that table.
void TF_PrinSele::choose(int index) {
    if (forSale())
        Comm::salePrintTemplate = QString::fromLatin1(kSaleChoices[index].file);
    else if (forPurchase() && index < 2)
        Comm::purchasePrintTemplate = QString::fromLatin1(kPurchaseChoices[index].file);
}

void TF_PrinSele::rPrin1Click() { choose(0); }
void TF_PrinSele::rPrin2Click() { choose(1); }
void TF_PrinSele::rPrin3Click() {
    if (forSale()) choose(2);
}

void TF_PrinSele::btnOKClick() {
    // Set before accept(), so the mark is there when the dialog closes and its caller goes on.
    Comm::argExtra = QStringLiteral("1");
    accept();
}

void TF_PrinSele::btnCancelClick() { reject(); }

TF_PrinSele* F_PrinSele() {
    // QPointer turns null when the window is destroyed, so the next call builds a new one instead
    // of returning a dead pointer.
    static QPointer<TF_PrinSele> window;
    if (!window) window = new TF_PrinSele;
    return window;
}

#include "moc_PrinSele.cpp"
