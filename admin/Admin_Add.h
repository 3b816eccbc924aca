#pragma once
#include "platform/FormBase.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class NumberEdit;

// The one layout of the add and modify dialogs, with the checks both run before saving.
class AdminForm : public FormBase {
    Q_OBJECT
public:
    explicit AdminForm(QWidget* parent = nullptr);

    virtual bool saveValue() = 0;
    void btnOKClick();

    QLineEdit* tname = nullptr;
    QLineEdit* tpwd = nullptr;
    QLineEdit* tpwd1 = nullptr;
    NumberEdit* tzreoje = nullptr;
    QComboBox* comRole = nullptr;
    QCheckBox* chkPos = nullptr;
    QCheckBox* chkJy = nullptr;  // the modify dialog only
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    // Fills the roles; the administrator role is offered only to an administrator.
    void fillRoles();
    // Checks of both dialogs; `exceptId` is the row being modified (empty when adding). `keptRole`
    // is the role the row had: keeping it is not giving it. False after the refusal's message.
    bool checkInput(const QString& exceptId, const QString& keptRole);
    QString normalName() const;
    QString roleKey() const;
};

// "增加操作员".
class TF_Admin_Add : public AdminForm {
    Q_OBJECT
public:
    explicit TF_Admin_Add(QWidget* parent = nullptr);
    void FormActivate() override;
    bool saveValue() override;
};

TF_Admin_Add* F_Admin_Add();
