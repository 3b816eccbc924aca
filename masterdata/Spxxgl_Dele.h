#pragma once
#include <functional>
#include <vector>

#include "masterdata/GoodsOps.h"
#include "platform/FormBase.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// 批量删除商品: works on the goods the list selected, and has the list reload after deleting.
class TF_Spxxgl_Dele : public FormBase {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Dele(QWidget* parent = nullptr);
    // Set by the opener before showing: the selected goods and its reload.
    void setGoods(std::vector<MasterData::Goods> goods, std::function<void()> reload);
    void FormActivate() override;
    void btnOKClick();

    QLabel* lCount = nullptr;
    QPlainTextEdit* mResult = nullptr;

private:
    std::vector<MasterData::Goods> m_goods;
    std::function<void()> m_reload;
};

TF_Spxxgl_Dele* F_Spxxgl_Dele();
