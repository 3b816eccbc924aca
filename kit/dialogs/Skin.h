#pragma once
#include "platform/FormBase.h"

class QComboBox;
class QPushButton;

// "更换皮肤": one skin per operator, kept in jxc_skin. Choosing a skin previews it at once;
// "确定更换" stores it.
class TF_Skin : public FormBase {
    Q_OBJECT
public:
    explicit TF_Skin(QWidget* parent = nullptr);

    void FormActivate() override;
    // Applies the skin (an unknown name gets the default look).
    void ChangeSkin(const QString& skinName);
    // Applies the logged-in operator's skin, giving him the default one first when he has none.
    void setAdminSkin();
    void comSkinPropertiesChange();
    void btnOKClick();

    QComboBox* comSkin = nullptr;
    QPushButton* btnOK = nullptr;

private:
    QString adminSkin();
};

TF_Skin* F_Skin();
