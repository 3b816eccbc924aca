#pragma once
#include "platform/FormBase.h"

class NumberEdit;
class QCheckBox;
class QLineEdit;
class QPushButton;

// 增加会员等级; the edit dialog TF_Hyfl_Modi is the same form on an existing level.
class TF_Hyfl_Add : public FormBase {
    Q_OBJECT
public:
    explicit TF_Hyfl_Add(QWidget* parent = nullptr);
    void FormActivate() override;
    void btnSaveClick();

    // The level the edit dialog changes (empty: a new one).
    QString editing;

    QLineEdit* tname = nullptr;
    NumberEdit* tzk = nullptr;
    NumberEdit* tjfxx = nullptr;
    NumberEdit* tjfsx = nullptr;
    QCheckBox* chkPfsp = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnExit = nullptr;

protected:
    void onSaveKey() override { btnSaveClick(); }
};

TF_Hyfl_Add* F_Hyfl_Add();
