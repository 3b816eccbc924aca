#pragma once
#include "platform/FormBase.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QuickPicker;

// "过滤" of the goods sales statistics: warehouse, document kind, handler and customer. The customer
// panel leaves the picked customer's number in argKhSn; "确定(F5)" leaves "1" in argFlag and the caller
// reads the boxes after it closes.
class TF_Spxstj_Cx : public FormBase {
    Q_OBJECT
public:
    explicit TF_Spxstj_Cx(QWidget* parent = nullptr);

    void FormActivate() override;

    QComboBox* comCk = nullptr;
    QComboBox* comDj = nullptr;
    QComboBox* comJbr = nullptr;
    QLineEdit* tkh = nullptr;
    QuickPicker* pnlKh = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;

protected:
    void onSaveKey() override;
    void keyPressEvent(QKeyEvent* event) override;
};

TF_Spxstj_Cx* F_Spxstj_Cx();
