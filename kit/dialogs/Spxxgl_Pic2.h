#pragma once
#include "platform/FormBase.h"

class QLabel;
class QPushButton;

// 图片查看: shows picture/<argExtra> (a goods code or "HY" + member number, with ".jpg"), or says
// that there is none.
class TF_Spxxgl_Pic2 : public FormBase {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Pic2(QWidget* parent = nullptr);
    void FormActivate() override;

    QLabel* Image_Pic = nullptr;
    QPushButton* btnExit = nullptr;
};

TF_Spxxgl_Pic2* F_Spxxgl_Pic2();
