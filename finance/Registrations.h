#pragma once
// The four partner-ledger registers on the finance register frame: receivable and payable
// registrations (YS, YF), collections and payments (SK, FK), each with its companion dialog.
#include "finance/RegisterDialog.h"
#include "finance/RegisterWindow.h"

class NumberEdit;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QuickPicker;
namespace Comm {
struct RegisterKind;
}

// A register window of one kind.
class RegistrationWindow : public RegisterWindow {
    Q_OBJECT
public:
    const Comm::RegisterKind& kind() const { return m_kind; }

protected:
    RegistrationWindow(const Comm::RegisterKind& kind, std::function<RegisterDialog*()> dialog,
                       QWidget* parent);

private:
    const Comm::RegisterKind& m_kind;
};

// The companion dialog of one kind ("增加应收款" / "修改应收款" ...).
class RegistrationDialog : public RegisterDialog {
    Q_OBJECT
public:
    QLabel* lblName = nullptr;  // the party
    QLabel* lblYe = nullptr;    // its balance
    QLabel* lblDjh = nullptr;   // "单据编号："
    QDateEdit* dateDj = nullptr;
    NumberEdit* tje = nullptr;
    NumberEdit* tmlje = nullptr;   // "抹零金额：" (collections and payments)
    QComboBox* comUser = nullptr;  // "经办人："
    QComboBox* comYhzh = nullptr;  // "收款账户："/"付款账户：" (collections and payments)
    QLineEdit* tnote = nullptr;

protected:
    RegistrationDialog(const Comm::RegisterKind& kind, QWidget* parent);
    void showAdd() override;
    void showModify() override;
    QString save() override;

private:
    void showParty(const QString& party, const QString& name);
    void showNumber();
    void fillLists();
    const Comm::RegisterKind& m_kind;
    QString m_party;
    bool m_loading = false;
};

// The party pickers of the finance windows.
namespace PartyPick {
// Members whose card has not expired, also found by card number (hy_sn, hy_name).
void MemberSource(QuickPicker& picker);
// The suppliers not disabled, only an operator's own under csShtc (ghs_sn, ghs_name).
void SupplierSource(QuickPicker& picker);
}  // namespace PartyPick
