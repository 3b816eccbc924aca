#pragma once
#include <functional>

#include "platform/FormBase.h"

class GoodsClassTree;
class QComboBox;
class QLabel;

// "商品类别移动": moves a goods class: under the chosen class, or right after or before it among its
// siblings.
class TF_Spxxgl_Move : public FormBase {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Move(QWidget* parent = nullptr);
    // The class to move (S) and the reload of the opener's classes, set by the opener before showing.
    void setSource(int gcKey, std::function<void()> reload = {}) {
        m_source = gcKey;
        m_reload = std::move(reload);
    }
    void FormActivate() override;
    void btnOKClick();

    GoodsClassTree* tree = nullptr;
    QLabel* lgcname = nullptr;
    QLabel* leibie = nullptr;
    QComboBox* comLb = nullptr;

private:
    int m_source = 0;
    int m_target = 1;
    std::function<void()> m_reload;
};

TF_Spxxgl_Move* F_Spxxgl_Move();
