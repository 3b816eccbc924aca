#pragma once
// "单据审核确认" of the document windows' pending tabs (purchase receipt and return, sales): the pending
// document under the cursor of the window's pending list, shown with its amount due, the amount paid
// or received, bank account and note the operator confirms; "审核通过(F5)" checks the document and
// hands over to the kind's audit.
#include <QPointer>
#include <QString>
#include <functional>

#include "kit/doc/DocumentWindow.h"
#include "platform/FormBase.h"

class NumberEdit;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

struct DocAuditSetup {
    QString objectName;
    bool settlementChoice = false;  // "结算方式：" a combo, else the balance always goes to payables
    bool originalNumber = false;    // "原始单号："
    // The pending list's fields, and the sign the header stores money with (returns store it negated;
    // the operator sees and types it positive).
    const char *number, *date, *payable, *paid, *note, *account;
    double sign = 1;
    QString linesTable;  // the lines table, keyed by the number field, that must hold lines
    // The party, money captions and settlement items of the kind; the defaults are the purchase's.
    const char* partyField = "ghs_name";
    QString partyCaption = QStringLiteral("供  货  商：");
    QString dueCaption = QStringLiteral("应付金额：");
    QString paidCaption = QStringLiteral("实付金额：");
    QString settlementKind = QStringLiteral("cg");
    QString fixedSettlement = QStringLiteral("余款记入应付帐款");
    PriceRight moneyRight = PriceRight::Cost;  // who sees the amounts
    int paidLength = 9;
};

class DocAuditDialog : public FormBase {
public:
    // The document window whose pending document is audited; its opener sets it before showing.
    void setSource(DocumentWindow* window) { m_source = window; }
    void FormActivate() override;
    void saveCheckedValueTab2();  // "审核通过(F5)"

    QLabel *gl_djh = nullptr, *sh_rq = nullptr, *u_name = nullptr, *sh_yfje = nullptr, *ghs_name = nullptr,
           *ck_name = nullptr, *a_name = nullptr;
    QLabel *gl_djh2 = nullptr, *gl_djh3 = nullptr;  // with the original number only
    QLabel* LYhzh = nullptr;
    NumberEdit* tsfje = nullptr;
    QComboBox* comJsfs = nullptr;  // with the settlement choice only
    QComboBox* comYhzh = nullptr;
    QPlainTextEdit* tnote = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    explicit DocAuditDialog(DocAuditSetup setup, QWidget* parent = nullptr);

    // The kind's own fields of the pending row under the cursor (`text` reads one, empty without a row).
    virtual void showKindFields(const std::function<QString(const char*)>& text) { (void)text; }
    // Audits `number`, already checked for lines and date, with the confirmed paid amount as typed.
    virtual void audit(const QString& number, const QString& note, double paid, const QString& account) = 0;

    DocumentWindow* source() const { return m_source.data(); }

private:
    DocAuditSetup m_setup;
    QString m_date;
    QPointer<DocumentWindow> m_source;
};
