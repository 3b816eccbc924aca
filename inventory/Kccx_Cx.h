#pragma once
#include "platform/FormBase.h"

class NumberEdit;
class QComboBox;
class QLineEdit;
class QPushButton;
class QuickPicker;

// "查找" of the stock query: a warehouse, a supplier picked from the list (its number in argGhsSn) and a
// quantity condition. "确定(F5)" answers argExtra "1".
class TF_Kccx_Cx : public FormBase {
    Q_OBJECT
public:
    explicit TF_Kccx_Cx(QWidget* parent = nullptr);
    void FormActivate() override;
    void btnOKClick();

    QComboBox* comCk = nullptr;
    QLineEdit* tGhs = nullptr;
    QPushButton* btnGhs = nullptr;
    QuickPicker* pnlGhs = nullptr;
    QComboBox* comKc = nullptr;
    NumberEdit* tkc = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;

protected:
    void onSaveKey() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void supplierPicked(int row);
};

TF_Kccx_Cx* F_Kccx_Cx();
