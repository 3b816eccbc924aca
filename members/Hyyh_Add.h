#pragma once
#include "members/CardRules.h"
#include "platform/FormBase.h"

class NumberEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// 优惠方式设置, adding a discount mode; TF_Hyyh_Modi is the same form on an existing mode. A kind-2
// mode answers "zs" in Comm::argExtra: the caller opens the gift rules next.
class TF_Hyyh_Add : public FormBase {
    Q_OBJECT
public:
    explicit TF_Hyyh_Add(QWidget* parent = nullptr);
    void FormActivate() override;
    void comZlChange();
    void btnSaveClick();
    void btnCzzsClick();
    bool exists() const { return m_exists; }

    QString editing;  // the mode the edit dialog changes

    QLabel* lblName = nullptr;
    QLineEdit* tname = nullptr;
    QComboBox* comZl = nullptr;
    QWidget* pnlYh1 = nullptr;
    QWidget* pnlYh23 = nullptr;
    NumberEdit* tyh1 = nullptr;
    NumberEdit* tyh2 = nullptr;
    NumberEdit* tyh3 = nullptr;
    QPushButton* btnCzzs = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnExit = nullptr;

protected:
    void onSaveKey() override;
    Members::ModeKind kind() const;
    void showPanel();
    // The exists mark: a kind-2 mode is there already, its gift rules are what the button leads to.
    bool m_exists = false;
};

TF_Hyyh_Add* F_Hyyh_Add();
