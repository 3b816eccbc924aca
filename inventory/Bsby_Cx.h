#pragma once
#include "platform/FormBase.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// "库存报损查询" / "库存报溢查询": the warehouse, handler and count-documents box the loss and overflow
// query keeps to. "确定(F5)" answers "1" in argFlag; "退出(Esc)" leaves it empty. The box keeps its state.
class TF_Bsby_Cx : public FormBase {
    Q_OBJECT
public:
    explicit TF_Bsby_Cx(QWidget* parent = nullptr);

    // The kind of the query tab, before the showing: caption, warehouse label and box follow it.
    void setKind(bool loss);
    void FormActivate() override;
    void btnOkClick();

    QLabel* lblCk = nullptr;
    QComboBox* comCk = nullptr;
    QComboBox* comUser = nullptr;
    QCheckBox* chkPd = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnExit = nullptr;

protected:
    void onSaveKey() override;
};

TF_Bsby_Cx* F_Bsby_Cx();
