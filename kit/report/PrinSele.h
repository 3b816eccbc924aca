#pragma once
#include "platform/FormBase.h"

class QLabel;
class QRadioButton;
class QPushButton;

// The template chooser "选择打印单据样式": just before a sale or purchase document prints, the
// operator picks which variant template of that kind prints. A click stores the choice at once in
// salePrintTemplate or purchasePrintTemplate (by argPrintKind "spxs" or "cgjh"); it holds for later
// prints until the next choice or login. It offers only the layouts the operator's price rights allow.
class TF_PrinSele : public FormBase {
    Q_OBJECT
public:
    explicit TF_PrinSele(QWidget* parent = nullptr);

    void FormActivate() override;
    void rPrin1Click();
    void rPrin2Click();
    void rPrin3Click();
    void btnOKClick();
    void btnCancelClick();

private:
    void choose(int index);

    QLabel* m_label = nullptr;
    QRadioButton* rPrin1 = nullptr;
    QRadioButton* rPrin2 = nullptr;
    QRadioButton* rPrin3 = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};

TF_PrinSele* F_PrinSele();
