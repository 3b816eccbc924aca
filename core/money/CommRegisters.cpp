/*
 * Saves, changes, audits, cancels and deletes the rows of jxc_ysyfk_dj, and settles single
 * documents through them. A RegisterKind value carries the tables, columns, flag and log texts of
 * a kind, so the same functions serve both parties and both directions. Adding and settling share
 * insertRegistration; a row reaches the ledger when it is audited, through postDebt for YS/YF and
 * through the receipt and payment posting for SK/FK. k_check steers the life of a row: at 0 it can
 * be changed or deleted, otherwise only its audit can be cancelled. A false return leaves its
 * Transaction without a commit.
 */
#include "core/money/CommRegisters.h"

#include "core/database/CommErrors.h"
#include "core/database/CommNumbers.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/money/CommLedgers.h"
#include "core/money/CommReceiptPost.h"
#include "core/state/CommAudit.h"
#include "core/state/CommLog.h"
#include "core/state/CommNumbering.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"

namespace Comm {

namespace {

// The two switches are independent: member picks the party's side and table, money picks the
// amount column and the flag. SK (true, true) gives kh, jxc_hyxx, k_sfje and -1; YF (false, false)
// gives ghs, jxc_ghsxx, k_yfje and 1.
RegisterKind makeKind(const char* kind, bool member, bool money, const char* text, const char* add,
                      const char* modify, const char* audit, const char* cancel) {
    RegisterKind k;
    k.kind = QString::fromLatin1(kind);
    k.side = member ? QStringLiteral("kh") : QStringLiteral("ghs");
    k.partyTable = member ? QStringLiteral("jxc_hyxx") : QStringLiteral("jxc_ghsxx");
    k.partyKey = member ? QStringLiteral("hy_sn") : QStringLiteral("ghs_sn");
    k.partyName = member ? QStringLiteral("hy_name") : QStringLiteral("ghs_name");
    // The texts hold Chinese characters, which fromLatin1 would turn into one wrong character per
    // byte; the kind above is plain ASCII.
    k.kindText = QString::fromUtf8(text);
    k.money = money;
    k.amountColumn = money ? QStringLiteral("k_sfje") : QStringLiteral("k_yfje");
    k.flag = money ? -1 : 1;
    k.addLog = QString::fromUtf8(add);
    k.modifyLog = QString::fromUtf8(modify);
    k.auditLog = QString::fromUtf8(audit);
    k.cancelLog = QString::fromUtf8(cancel);
    return k;
}

// "<head><party>，金额：<amount>", the sentence every registration logs.
QString logSentence(const QString& head, const QString& partyName, double amount) {
    return head + partyName + QStringLiteral("，金额：") + NumText(amount);
}

// A YS/YF registration's one ledger row, chained after the rows of its date.
void postDebt(const RegisterKind& k, const DBO::Rows& reg) {
    const QString party = reg.text(0, "k_ghskh");
    const QString date = reg.text(0, "k_rq");
    const double amount = reg.num(0, "k_yfje");
    // The running balance is what LedgerBalanceBefore finds for the party plus this amount: 500
    // before and 120 registered store 620 in k_ljje.
    const double balance = LedgerBalanceBefore(party, k.side, QStringLiteral("0"), date).toDouble() + amount;
    DBO::FieldValues row;
    // These columns have the same names in both tables and are copied as they stand. k_ljje is
    // left out because the registration holds 0 there; the balance worked out above goes in its
    // place.
    for (const char* c : {"gl_djh", "k_ghskh", "a_name", "u_sn", "k_fkfs", "k_sfje", "k_yhje", "k_qcje",
                          "k_yfje", "k_type", "k_djlx", "k_djtxt", "k_note", "k_flag", "k_rq"})
        row.push_back({QString::fromLatin1(c), reg.value(0, QString::fromLatin1(c))});
    row.push_back({QStringLiteral("k_ljje"), balance});
    DBO::InsertFieldValues(QStringLiteral("jxc_ysyfk"), row);
    // Runs after the insert, so that the new row is already in the table when the party's balances
    // are worked out again.
    RecomputeLedger(party, k.side, date);
    WriteLog(logSentence(k.auditLog, RegisterPartyName(k, party), amount));
}

// The document a collection or payment was made for: its table, the column of its amount paid
// later, its key, its party and its note.
struct PaidLater {
    QString table, column, key, party, note;
};

// The two return prefixes are tested first, each only with its own kind; whatever is left goes by
// the kind alone. SK with an "XT" number gives jxc_xsthd, SK with any other number jxc_lsxsd. The
// purchase table is keyed by j_sn, not gl_djh. Callers put these names straight into SQL text,
// where a bound parameter cannot stand, so they must stay literals of the code.
PaidLater paidLaterOf(const RegisterKind& k, const QString& document) {
    if (document.startsWith(QLatin1String("XT")) && k.kind == QLatin1String("SK"))
        return {QStringLiteral("jxc_xsthd"), QStringLiteral("th_hkje"), QStringLiteral("gl_djh"),
                QStringLiteral("kh_sn"), QStringLiteral("th_note")};
    if (document.startsWith(QLatin1String("CT")) && k.kind == QLatin1String("FK"))
        return {QStringLiteral("jxc_thd"), QStringLiteral("th_hkje"), QStringLiteral("gl_djh"),
                QStringLiteral("ghs_sn"), QStringLiteral("th_note")};
    if (k.kind == QLatin1String("SK"))
        return {QStringLiteral("jxc_lsxsd"), QStringLiteral("ls_hkje"), QStringLiteral("gl_djh"),
                QStringLiteral("kh_sn"), QStringLiteral("ls_note")};
    return {QStringLiteral("jxc_jhd"), QStringLiteral("j_hkje"), QStringLiteral("j_sn"),
            QStringLiteral("ghs_sn"), QStringLiteral("j_note")};
}

// The columns that both a new row and a modification write, so one added here reaches the INSERT
// and the UPDATE alike. The number and the party are not among them: a modification cannot move a
// registration to another party.
DBO::FieldValues changedFields(const RegisterKind& k, const RegistrationInput& in) {
    // Its audit books the money on that account: one the list no longer shows is refused now.
    if (k.money) RequireCashAccount(in.account);
    DBO::FieldValues f{{QStringLiteral("a_name"), adminName},
                       {QStringLiteral("u_sn"), in.staffSn},
                       {k.amountColumn, in.amount},
                       {QStringLiteral("k_note"), in.note.trimmed().left(64)},
                       {QStringLiteral("k_rq"), in.date}};
    if (k.money) {
        // Qt tells a null QString from an empty one and its SQL drivers bind the null one as NULL,
        // so an empty text takes its place.
        f.push_back({QStringLiteral("k_fkfs"), in.account.isNull() ? QStringLiteral("") : in.account});
        f.push_back({QStringLiteral("k_mlje"), in.writeOff});
    }
    return f;
}

// Appends a pending registration of the kind, its number drawn for its date inside the caller's
// transaction over the ledger (a write-off's number) and the registrations.
QString insertRegistration(const RegisterKind& k, const RegistrationInput& in, const QString& kindText,
                           const QString& document, const QString& note) {
    const QString number =
        NextDocNoForDate(QStringLiteral("jxc_ysyfk"), QStringLiteral("gl_djh"), k.kind, in.date);
    DBO::FieldValues row = changedFields(k, in);
    row.push_back({QStringLiteral("gl_djh"), number});
    row.push_back({QStringLiteral("k_ghskh"), in.party});
    row.push_back({QStringLiteral("k_type"), k.side});
    row.push_back({QStringLiteral("k_djlx"), k.kind});
    row.push_back({QStringLiteral("k_djtxt"), kindText});
    // Fills the amount columns that changedFields left out, so a row has its amount in one of the
    // two and 0 in the other: YS of 300 stores k_yfje 300 and k_sfje 0, SK of 300 the reverse. A
    // debt has no account, so its k_fkfs takes a fixed text.
    if (!k.money) {
        row.push_back({QStringLiteral("k_fkfs"),
                       k.memberParty() ? QStringLiteral("应收款") : QStringLiteral("应付款")});
        row.push_back({QStringLiteral("k_sfje"), 0.0});
        row.push_back({QStringLiteral("k_mlje"), 0.0});
    } else {
        row.push_back({QStringLiteral("k_yfje"), 0.0});
    }
    for (const char* zero : {"k_yhje", "k_qcje", "k_ljje"}) row.push_back({QString::fromLatin1(zero), 0.0});
    row.push_back({QStringLiteral("k_flag"), k.flag});
    // Pending: ModifyRegistration and DeletePendingRegistration touch a row only while this is 0.
    row.push_back({QStringLiteral("k_check"), 0});
    row.push_back({QStringLiteral("k_checker"), QStringLiteral("")});
    row.push_back({QStringLiteral("k_chkrq"), QStringLiteral("")});
    row.push_back({QStringLiteral("gl_djh2"), document});
    // changedFields has already put k_note in the row, so its value is replaced in place; a second
    // push would name the column twice in the INSERT.
    for (auto& [column, value] : row)
        if (column == QLatin1String("k_note")) value = note;
    DBO::InsertFieldValues(QStringLiteral("jxc_ysyfk_dj"), row);
    return number;
}

}  // namespace

// Built on the first call and kept until the program ends, as are the three below, so references
// and the pointers from RegisterKindOf stay valid.
const RegisterKind& ReceivableKind() {
    static const RegisterKind k =
        makeKind("YS", true, false, "增加应收款", "增加应收款，客户：", "修改应收款，客户：",
                 "审核应收款，客户：", "取消审核应收款，客户：");
    return k;
}

const RegisterKind& PayableKind() {
    static const RegisterKind k =
        makeKind("YF", false, false, "增加应付款", "增加未审核应付款，供货商：", "修改未审核应付款，供货商：",
                 "审核应付款，供货商：", "取消审核应付款，供货商：");
    return k;
}

// auditLog is read only in postDebt, which runs for YS and YF alone, so the audit argument goes
// unused here. The %1 in the cancel text is filled with the number by CancelRegistrationAudit,
// which looks for it first because QString::arg warns when a text has no place marker.
const RegisterKind& CollectionKind() {
    static const RegisterKind k = makeKind("SK", true, true, "收款", "增加收款，客户：", "修改收款，客户：",
                                           "", "取消审核收款，单据号：%1，客户：");
    return k;
}

const RegisterKind& PaymentKind() {
    static const RegisterKind k = makeKind("FK", false, true, "付款", "增加付款，供货商：",
                                           "修改付款，供货商：", "", "取消审核付款，供货商：");
    return k;
}

// Only names from the kind go into the SQL text; the party is bound. Should two rows share a party
// number, the one with the lowest id gives the name.
QString RegisterPartyName(const RegisterKind& k, const QString& party) {
    return DBO::QueryValue(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY id LIMIT 1")
                               .arg(k.partyName, k.partyTable, k.partyKey),
                           {party});
}

// The comparison is case-sensitive and no kind is the start of another, so the order of the four
// does not matter.
const RegisterKind* RegisterKindOf(const QString& number) {
    for (const RegisterKind* k : {&ReceivableKind(), &PayableKind(), &CollectionKind(), &PaymentKind()})
        if (number.startsWith(k->kind)) return k;
    return nullptr;
}

QString AddRegistration(const RegisterKind& k, const RegistrationInput& in) {
    Transaction tx;
    const QString number =
        insertRegistration(k, in, k.kindText, QStringLiteral(""), in.note.trimmed().left(64));
    WriteLog(logSentence(k.addLog, in.partyName, in.amount));
    tx.commit();
    return number;
}

SettledDocument ReadSettledDocument(const RegisterKind& k, const QString& document) {
    const PaidLater doc = paidLaterOf(k, document);
    // The amount columns of one table share the start of their names, so it is cut from the
    // paid-later column: "th_hkje" gives "th_" and "j_hkje" gives "j_", from which the query
    // builds th_yfje or j_yfje.
    const QString prefix = doc.column.left(doc.column.indexOf(QLatin1Char('_')) + 1);
    // The names come from subselects and not from joins, so a document whose party or staff row is
    // missing, or there twice, still gives exactly one row. The eight texts go into a single arg
    // call, which takes at most nine.
    const DBO::Rows r = DBO::OpenSelectSql(
        QStringLiteral("SELECT a.%1 AS party, a.%2yfje AS due, a.%2sfje AS paid, a.%3 AS paid_later, "
                       "a.%2kmmc AS account, (SELECT p.%4 FROM %5 p WHERE p.%6 = a.%1 ORDER BY p.id LIMIT 1) "
                       "AS party_name, (SELECT u.u_name FROM jxc_user u WHERE u.u_sn = a.u_sn ORDER BY u.id "
                       "LIMIT 1) AS staff_name FROM %7 a WHERE a.%8 = ? ORDER BY a.id")
            .arg(doc.party, prefix, doc.column, k.partyName, k.partyTable, k.partyKey, doc.table, doc.key),
        {document});
    SettledDocument d;
    if (r.isEmpty()) return d;
    d.party = r.text(0, "party");
    d.partyName = r.text(0, "party_name");
    d.staffName = r.text(0, "staff_name");
    d.account = r.text(0, "account");
    d.due = r.num(0, "due");
    d.paid = r.num(0, "paid");
    d.paidLater = r.num(0, "paid_later");
    return d;
}

QString SettleDocument(const RegisterKind& k, const DocumentSettlement& s) {
    const bool collection = k.kind == QLatin1String("SK");
    const PaidLater doc = paidLaterOf(k, s.document);
    const QString verb = collection ? QStringLiteral("收款") : QStringLiteral("付款");
    const QString amount = NumText(s.amount);
    Transaction tx;
    // Read under the write lock: a settlement saved meanwhile elsewhere keeps its note line.
    const DBO::Rows head =
        DBO::OpenSelectSql(QStringLiteral("SELECT %1 AS party, %2 AS note FROM %3 WHERE %4 = ? ORDER BY id")
                               .arg(doc.party, doc.note, doc.table, doc.key),
                           {s.document});
    if (head.isEmpty()) throw Refusal(QStringLiteral("单据") + s.document + QStringLiteral("不存在！"));
    QString line = head.text(0, "note");
    QString number;
    // A clearing leaves number unset and only adds to the note; the raised paid-later amount below
    // is common to both branches.
    if (s.clearOnly) {
        line += QStringLiteral("  单据清款:") + amount + QStringLiteral("，清款日期：") + s.date +
                QStringLiteral(" ") + s.note;
    } else {
        RegistrationInput in;
        // The party booked is the one the document holds; the caller's partyName serves only the
        // log.
        in.party = head.text(0, "party");
        in.partyName = s.partyName;
        in.date = s.date;
        in.amount = s.amount;
        in.staffSn = s.staffSn;
        in.account = s.account;
        number = insertRegistration(k, in, QStringLiteral("单据") + verb, s.document,
                                    QStringLiteral("单据【") + s.document + QStringLiteral("】") + verb +
                                        QStringLiteral(" ") + s.note);
        WriteLog(logSentence(k.addLog, s.partyName, s.amount));
        // The registration must be inserted first, because the posting is given nothing but its
        // number. It runs before the commit here, so a posting that throws also takes back the
        // registration.
        if (settings.auditOnSave()) {
            if (collection)
                PostReceipt(number);
            else
                PostPayment(number);
        }
        line += QStringLiteral("  ") + verb + QStringLiteral(":") + number + QStringLiteral("金额:") +
                amount + QStringLiteral("，") + verb + QStringLiteral("日期：") + s.date +
                QStringLiteral(" ") + s.note;
    }
    // Relative: a settlement saved meanwhile on another machine still counts.
    DBO::ExecSqlText(QStringLiteral("UPDATE %1 SET %2 = COALESCE(%2, 0) + ?, %3 = ? WHERE %4 = ?")
                         .arg(doc.table, doc.column, doc.note, doc.key),
                     {s.amount, line.left(200), s.document});
    tx.commit();
    return number;
}

bool ModifyRegistration(const RegisterKind& k, qint64 id, const RegistrationInput& in) {
    Transaction tx;
    QStringList sets;
    DBO::Params params;
    // Columns and values grow in the same order, with the id last for the WHERE: YS/YF bind five
    // values and the id, SK/FK seven and the id.
    for (const auto& [column, value] : changedFields(k, in)) {
        sets << column + QStringLiteral(" = ?");
        params << value;
    }
    params << id;
    // Another operator may have audited it since the list was read: its posted rows must match it.
    const int changed =
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_ysyfk_dj SET %1 WHERE id = ? AND k_check = 0")
                             .arg(sets.join(QStringLiteral(", "))),
                         params);
    // Returns before the log line, so a refused change leaves no trace of itself.
    if (changed == 0) return false;
    WriteLog(logSentence(k.modifyLog, in.partyName, in.amount));
    tx.commit();
    return true;
}

bool AuditRegistration(const QString& number) {
    const RegisterKind* k = RegisterKindOf(number);
    if (!k) return false;
    const AuditTarget target{QStringLiteral("jxc_ysyfk_dj"), QStringLiteral("gl_djh"),
                             QStringLiteral("k_check"),      QStringLiteral("k_checker"),
                             QStringLiteral("k_chkrq"),      QString()};
    // AuditDocument does the check and the mark, hence the Rows variants, which do neither. Those
    // read by number, while postDebt works on the row handed over. k may be captured as a pointer
    // because the kinds are statics.
    return AuditDocument(target, number, {}, [k, number](const DBO::Rows& reg) {
        if (k->kind == QLatin1String("SK"))
            PostReceiptRows(number);
        else if (k->kind == QLatin1String("FK"))
            PostPaymentRows(number);
        else
            postDebt(*k, reg);
    });
}

bool CancelRegistrationAudit(const QString& number) {
    const RegisterKind* k = RegisterKindOf(number);
    if (!k) return false;
    Transaction tx;
    // Read inside the transaction: two operators cancelling at once remove the rows once.
    const DBO::Rows reg = DBO::OpenSelectSql(
        QStringLiteral("SELECT * FROM jxc_ysyfk_dj WHERE gl_djh = ? AND k_check <> 0 ORDER BY id"), {number});
    if (reg.isEmpty()) return false;
    // Goes by the number alone, so it serves all four kinds; the mark is cleared in the same
    // transaction, and a pending registration never keeps posted rows.
    RemoveDocumentMoneyRows(number);
    DBO::ExecSqlText(
        QStringLiteral("UPDATE jxc_ysyfk_dj SET k_check = 0, k_checker = '', k_chkrq = '' WHERE gl_djh = ?"),
        {number});
    // The collection's sentence names its number too.
    const QString head = k->cancelLog.contains(QLatin1String("%1")) ? k->cancelLog.arg(number) : k->cancelLog;
    // The amount is read from the kind's own column: for SK or FK, k_yfje would give the 0 stored
    // at insert.
    WriteLog(logSentence(head, RegisterPartyName(*k, reg.text(0, "k_ghskh")), reg.num(0, k->amountColumn)));
    tx.commit();
    return true;
}

bool DeletePendingRegistration(qint64 id) {
    Transaction tx;
    // The row is read before it is deleted, since its amount and document number are needed
    // afterwards.
    const DBO::Rows reg =
        DBO::OpenSelectSql(QStringLiteral("SELECT * FROM jxc_ysyfk_dj WHERE id = ? AND k_check = 0"), {id});
    if (reg.isEmpty()) return false;
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_ysyfk_dj WHERE id = ?"), {id});
    const RegisterKind* k = RegisterKindOf(reg.text(0, "gl_djh"));
    const QString document = reg.text(0, "gl_djh2").trimmed();
    // A row whose number fits no kind is still deleted, but no document is touched.
    if (k && k->money && !document.isEmpty()) {
        // The same mapping as in SettleDocument, so the amount leaves the column it was added to.
        // With 100 paid later, deleting a payment of 30 leaves 70; with only 20 there, 20 - 30 is
        // below 0 and 0 is stored. The amount is bound twice, once for the test and once for the
        // result.
        const PaidLater p = paidLaterOf(*k, document);
        // One relative update: a payment saved meanwhile on another machine is not overwritten.
        DBO::ExecSqlText(QStringLiteral("UPDATE %1 SET %2 = CASE WHEN %2 - ? < 0 THEN 0 ELSE %2 - ? END "
                                        "WHERE %3 = ?")
                             .arg(p.table, p.column, p.key),
                         {reg.num(0, "k_sfje"), reg.num(0, "k_sfje"), document});
    }
    tx.commit();
    return true;
}

}  // namespace Comm
