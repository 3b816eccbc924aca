#pragma once
#include "platform/FormBase.h"

class NumberEdit;
class QComboBox;
class QLabel;
class QPushButton;

// "入款" / "出款": one cash movement of a cashier, kind in argDocKind ("r" or "c"). The number shown
// is today's next at opening; the write takes the next free one when a till took it meanwhile.
class TF_Posxs_Crk_Add : public FormBase {
    Q_OBJECT
public:
    explicit TF_Posxs_Crk_Add(QWidget* parent = nullptr);
    void FormActivate() override;
    void btnOKClick();

    QLabel* lblDjh = nullptr;
    NumberEdit* tje = nullptr;
    QComboBox* comUser = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void onSaveKey() override { btnOKClick(); }

private:
    QString m_flag;
};

TF_Posxs_Crk_Add* F_Posxs_Crk_Add();
