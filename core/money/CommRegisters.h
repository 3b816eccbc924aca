#pragma once
// The registrations of the partner ledger (jxc_ysyfk_dj): receivable and payable amounts (YS, YF),
// collections and payments (SK, FK). They are saved pending and posted on audit; every save, audit,
// cancel and delete is one transaction, and numbers are drawn inside it over the ledger and the
// registrations, so two operators saving on one day never share one.
#include <QString>

namespace Comm {

// What tells the four kinds apart.
struct RegisterKind {
    QString kind;                             // "YS", "YF", "SK", "FK"
    QString side;                             // "kh" members, "ghs" suppliers
    QString partyTable, partyKey, partyName;  // jxc_hyxx hy_sn hy_name, jxc_ghsxx ghs_sn ghs_name
    QString kindText;                         // k_djtxt
    bool money = false;                       // SK/FK: k_sfje through an account; YS/YF: k_yfje
    QString amountColumn;                     // k_yfje or k_sfje
    int flag = 1;                             // k_flag
    QString addLog, modifyLog, auditLog, cancelLog;
    bool memberParty() const { return side == QLatin1String("kh"); }
};

const RegisterKind& ReceivableKind();  // YS
const RegisterKind& PayableKind();     // YF
const RegisterKind& CollectionKind();  // SK
const RegisterKind& PaymentKind();     // FK
// The kind of a number's first two letters; nullptr for any other.
const RegisterKind* RegisterKindOf(const QString& number);

// The name of a party of the kind's side; empty when there is none.
QString RegisterPartyName(const RegisterKind& kind, const QString& party);

// What a registration dialog hands over.
struct RegistrationInput {
    QString party, partyName;  // the party's number and (for the log) its name
    QString date;              // "yyyy-MM-dd"
    double amount = 0;         // k_yfje (YS/YF) or k_sfje (SK/FK)
    double writeOff = 0;       // k_mlje (SK/FK)
    QString staffSn;
    QString account;  // k_fkfs of SK/FK: an account name of jxc_yhzh
    QString note;     // trimmed, at most 64 characters
};

// Appends a pending registration with its number drawn for its date, logs it and returns the number.
QString AddRegistration(const RegisterKind& kind, const RegistrationInput& in);
// Changes the pending registration with row `id` (the operator, date, amount, staff, note and for
// SK/FK account and write-off; the number stays) and logs it. False when it is gone or audited.
bool ModifyRegistration(const RegisterKind& kind, qint64 id, const RegistrationInput& in);
// Audits the pending registration `number` on the audit skeleton: the flag read again inside the
// transaction, the mark, the posting of its kind and the log. False when it was audited already or
// is gone (nothing posted).
bool AuditRegistration(const QString& number);
// Takes an audited registration back to pending: every row its audit posted goes (ledger rows by
// number and gl_djh2, cash rows, the write-off's goods rows), both ledgers are recomputed, the mark
// is cleared and the log written. False when the database holds it pending (nothing changes).
bool CancelRegistrationAudit(const QString& number);
// One collection (SK) or payment (FK) made for one document alone: a sale or customer return ("XS",
// "XT") or a purchase receipt or return ("CJ", "CT").
struct DocumentSettlement {
    QString document;   // the document's number
    QString date;       // "yyyy-MM-dd"
    QString staffSn;    // u_sn of the registration
    QString account;    // k_fkfs: an account name of jxc_yhzh
    QString note;       // the operator's note, trimmed and sanitised
    QString partyName;  // for the log
    double amount = 0;
    bool clearOnly = false;  // only clear the document's debt: no registration, no ledger change
};

// What a settlement dialog shows of its document; zeros and empty texts when the table does not hold it.
struct SettledDocument {
    QString party, partyName, staffName, account;
    double due = 0, paid = 0, paidLater = 0;  // amount due, paid at entry, paid later
};
SettledDocument ReadSettledDocument(const RegisterKind& kind, const QString& document);

// Stores a settlement in one transaction: unless it only clears, the registration (number drawn
// inside, k_djtxt "单据收款"/"单据付款", gl_djh2 the document) with its log line, audited at once while
// documents are audited on save; then the document's paid-later amount raised by a relative update and
// a line appended to its note, read here and cut to 200 characters, so two operators settling one
// document at once both count and both lines land. Returns the registration's number (empty for a
// clearing). A document that is gone is refused (Refusal).
QString SettleDocument(const RegisterKind& kind, const DocumentSettlement& s);

// Deletes the pending registration with row `id`. A collection or payment made for one document
// gives that document its open amount back (never below 0). False when it is gone or audited.
bool DeletePendingRegistration(qint64 id);

}  // namespace Comm
