#pragma once
#include "platform/FormBase.h"

class QComboBox;
class QLabel;
class QPushButton;

// "拆分/捆绑查询": the warehouse and handler the split or bundle query narrows to. Both buttons only
// close it; the query reads the two combos however it closed.
class TF_Cfkb_Cx : public FormBase {
    Q_OBJECT
public:
    explicit TF_Cfkb_Cx(QWidget* parent = nullptr);
    void FormActivate() override;

    // The chosen keys; empty for "所有仓库" / "所有经办人".
    QString warehouseKey() const;
    QString handlerKey() const;

    QLabel* ckname = nullptr;  // "拆分仓库：" or "捆绑仓库：", set by the caller
    QComboBox* comCk = nullptr;
    QComboBox* comUser = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;
};

TF_Cfkb_Cx* F_Cfkb_Cx();
