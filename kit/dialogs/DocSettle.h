#pragma once
#include "platform/FormBase.h"

class NumberEdit;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
namespace Comm {
struct RegisterKind;
}

// The texts of one settlement dialog: collecting one sales document or paying one purchase document.
struct DocSettleTexts {
    const char* objectName;
    const char* title;         // "单据收款"
    const char* partyGroup;    // "客户信息"
    const char* partyCaption;  // "客户名称："
    const char* balance;       // "应收金额：": the party's balance, and the document's amount due
    const char* date;          // "收款日期："
    const char* paid;          // "实收金额：": paid at entry
    const char* paidLater;     // "回款金额："
    const char* amount;        // "收款金额："
    const char* account;       // "收款账户："
    const char* clearBox;      // the box that only clears the document's debt
    const char* hint;          // the red note under it; "\r" breaks the line
};

// "单据收款" / "单据付款": settles one audited document whose number the opener puts into argGoodsSn.
// A save registers a collection or payment against the party's account (audited at once when
// documents are audited on save) or, with the check box, only clears the document's debt; either way
// the document's paid-later amount grows and its note gets a line (Comm::SettleDocument). The amount
// is answered in argResult only once stored.
class DocSettleDialog : public FormBase {
    Q_OBJECT
public:
    DocSettleDialog(const Comm::RegisterKind& kind, const DocSettleTexts& texts, QWidget* parent = nullptr);

    void FormActivate() override;
    void chkQkClick();
    void btnSaveClick();
    void btnExitClick();

    QLabel* partyName = nullptr;     // the document's party
    QLabel* partyBalance = nullptr;  // the party's balance in the partner ledger
    QLabel* docNo = nullptr;
    QDateEdit* dateCg = nullptr;
    NumberEdit* tyfje = nullptr;  // due
    NumberEdit* tsfje = nullptr;  // paid at entry
    NumberEdit* thkje = nullptr;  // paid later
    NumberEdit* tje = nullptr;    // the amount to settle now
    QComboBox* comUser = nullptr;
    QComboBox* comYhzh = nullptr;
    QLineEdit* tnote = nullptr;
    QCheckBox* chkQk = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnExit = nullptr;

protected:
    void onSaveKey() override;
    // The party read from the document at activation.
    const QString& party() const { return m_party; }

private:
    // What the document still owes as the dialog shows it.
    double owed() const;

    const Comm::RegisterKind& m_kind;
    QString m_party;
    QString m_partyName;  // for the log
};
