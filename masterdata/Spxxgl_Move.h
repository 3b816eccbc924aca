#pragma once
#include "platform/FormBase.h"

class GoodsClassTree;
class QComboBox;
class QLabel;

// Moves a goods class: under the chosen class, or right after or before it among its siblings.
class TF_Spxxgl_Move : public FormBase {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Move(QWidget* parent = nullptr);
    // The class to move (S), set by the opener before showing.
    void setSource(int gcKey) { m_source = gcKey; }
    void FormActivate() override;
    void btnOKClick();

    GoodsClassTree* tree = nullptr;
    QLabel* lgcname = nullptr;
    QLabel* leibie = nullptr;
    QComboBox* comLb = nullptr;

private:
    int m_source = 0;
    int m_target = 1;
};

TF_Spxxgl_Move* F_Spxxgl_Move();
