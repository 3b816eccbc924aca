#pragma once
#include "platform/FormBase.h"

class QComboBox;
class QPushButton;

// "库存调拨高级查询": the source warehouse, target warehouse and handler the transfer query keeps to.
// "确定(F5)" answers "1" in argFlag; "退出(Esc)" leaves it empty, so the query keeps its filters.
class TF_Kcdb_Cx : public FormBase {
    Q_OBJECT
public:
    explicit TF_Kcdb_Cx(QWidget* parent = nullptr);

    // Every showing starts from the first item of each box.
    void FormActivate() override;
    void btnOkClick();
    void btnExitClick();

    QComboBox* comCk = nullptr;
    QComboBox* comCk2 = nullptr;
    QComboBox* comUser = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnExit = nullptr;

protected:
    void onSaveKey() override;
};

TF_Kcdb_Cx* F_Kcdb_Cx();
