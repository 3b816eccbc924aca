#pragma once
#include <QString>
#include <vector>

#include "core/database/DBO.h"
#include "platform/FormBase.h"
#include "platform/FormBuilder.h"

class QLabel;
class QLineEdit;
class QPushButton;

// Base of the small dialogs that act on the member list's current member: the opener names the member
// in `hySn` before showing; the labels that show the member's card data are read again on every
// showing; "确定(F5)" and "退出(Esc)".
class MemberDialog : public FormBase {
    Q_OBJECT
public:
    QString hySn;
    // The member row with its level and mode names (empty when the member is gone).
    DBO::Rows member() const;

    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;

protected:
    MemberDialog(const char* name, const QString& caption, QWidget* parent);
    // A label showing `field` of the member row under `caption`.
    QLabel* info(FormBuilder& ui, const char* name, const QString& caption, const char* field);
    // The group "会员卡信息": card, name, stored value (`withBalance`), mode and level; callers add rows.
    FormBuilder cardGroup(FormBuilder& ui, bool withBalance);
    // Fills every info label from the member row; amounts in the amount format.
    DBO::Rows showMember();
    void buttons(FormBuilder& ui);
    virtual void btnOKClick() = 0;
    void onSaveKey() override;

    static QLineEdit* passwordField(FormBuilder& ui, const char* name);

private:
    struct Shown {
        QLabel* label;
        QString field;
    };
    std::vector<Shown> m_shown;
};
