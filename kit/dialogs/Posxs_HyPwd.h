#pragma once
#include <QString>

#include "platform/FormBase.h"

class QLabel;
class QLineEdit;
class QPushButton;

// "输入会员密码": asks the password of the member whose number is in argDocKind when it shows (the
// dialog takes the number and clears the slot). Accepted: argDocKind holds the member's record id;
// refused or cancelled: it is empty. The opener passes the card and name to show, so the dialog
// reads no list of its opener.
class TF_Posxs_HyPwd : public FormBase {
    Q_OBJECT
public:
    explicit TF_Posxs_HyPwd(QWidget* parent = nullptr);

    // The card number and name shown; set by the opener before showing.
    void setShownMember(const QString& card, const QString& name);
    void FormActivate() override;
    void btnOKClick();

    QLabel* lHybh = nullptr;
    QLabel* lHyname = nullptr;
    QLineEdit* tpwd = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void onSaveKey() override;

private:
    QString m_hySn;
};

TF_Posxs_HyPwd* F_Posxs_HyPwd();

namespace MemberPassword {
// Runs the dialog for the member: the record id when the password was accepted, else empty.
QString Ask(const QString& hySn, const QString& card, const QString& name);
}  // namespace MemberPassword
