/*
 * Books a customer receipt or supplier payment from jxc_ysyfk_dj into the party ledger and the
 * cash journal. One routine serves both directions, and a MoneyDocKind supplies the tables, codes
 * and texts, and through isReceipt the signs that differ. The ledger row comes first, then the
 * optional write-off with its goods line, then one recomputation covering both ledger rows, and
 * last the audit mark and the cash row. All of it runs in one transaction that is committed at the
 * very end, so a throw at any step leaves before the commit.
 */
#include "core/money/CommReceiptPost.h"

#include "core/database/CommErrors.h"
#include "core/database/CommNumbers.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/money/CommLedgers.h"
#include "core/money/CommPosting.h"
#include "core/money/DiscountGoods.h"
#include "core/state/CommClock.h"
#include "core/state/CommLog.h"
#include "core/state/CommNumbering.h"
#include "core/state/CommState.h"

namespace {

// What differs between a customer receipt and a supplier payment.
struct MoneyDocKind {
    // Decides the sign of the cash row and whether a write-off also goes into gl_lr.
    bool isReceipt;
    // partyTable, partyKey and partyName are pasted into the SELECT as identifiers, so they must
    // stay fixed names from the code. The side is the ledger's k_type.
    QString partyTable, partyKey, partyName, side, writeOffKind, writeOffAccount, writeOffText, writeOffNote;
    QString goodsFlag, cashText, logText;
};

// Built once, on the first call, and handed out by reference. The values are matched to the fields
// by position and nearly all are strings, so a swapped pair would still compile. A new field has
// to be added at the same place in both kinds.
const MoneyDocKind& customerReceiptKind() {
    static const MoneyDocKind k{true,
                                QStringLiteral("jxc_hyxx"),
                                QStringLiteral("hy_sn"),
                                QStringLiteral("hy_name"),
                                QStringLiteral("kh"),
                                QStringLiteral("YS"),
                                QStringLiteral("应收款"),
                                QStringLiteral("增加应收款(抹零)"),
                                QStringLiteral("收款单抹零登记："),
                                QStringLiteral("xs"),
                                QStringLiteral("收款单"),
                                QStringLiteral("审核收款，客户：")};
    return k;
}

const MoneyDocKind& supplierPaymentKind() {
    static const MoneyDocKind k{false,
                                QStringLiteral("jxc_ghsxx"),
                                QStringLiteral("ghs_sn"),
                                QStringLiteral("ghs_name"),
                                QStringLiteral("ghs"),
                                QStringLiteral("YF"),
                                QStringLiteral("应付款"),
                                QStringLiteral("增加应付款(抹零)"),
                                QStringLiteral("付款单抹零登记："),
                                QStringLiteral("cj"),
                                QStringLiteral("付款单"),
                                QStringLiteral("审核付款，供货商：")};
    return k;
}

// With marks set, the routine refuses a document that is already audited and sets the mark itself.
// Without it, k_check is neither tested nor written, and the caller answers for both.
void postMoneyDocument(const MoneyDocKind& k, const QString& docNo, bool marks) {
    Comm::Transaction tx;
    // Names come from scalar subqueries instead of joins, so a missing user or party gives an
    // empty name but still finds the document, and duplicates in those tables cannot multiply its
    // rows. Only the first row, the one with the lowest id, is posted.
    const DBO::Rows doc = DBO::OpenSelectSql(
        QStringLiteral(
            "SELECT d.*, (SELECT u_name FROM jxc_user u WHERE u.u_sn = d.u_sn ORDER BY u.id LIMIT 1) "
            "AS handler_name, (SELECT %2 FROM %1 p WHERE p.%3 = d.k_ghskh ORDER BY p.id LIMIT 1) AS "
            "party_name "
            "FROM jxc_ysyfk_dj d WHERE d.gl_djh = ? ORDER BY d.id")
            .arg(k.partyTable, k.partyName, k.partyKey),
        {docNo});
    if (doc.isEmpty()) throw Comm::Refusal(QStringLiteral("单据") + docNo + QStringLiteral("不存在！"));
    // Read inside the write transaction: a second audit, here or on another workstation, cannot
    // book the money twice.
    if (marks && doc.num(0, "k_check") != 0)
        throw Comm::Refusal(QStringLiteral("单据") + docNo + QStringLiteral("已经审核，不能重复审核！"));
    // Hands over the column's QVariant as it was read, so copied columns reach the ledger without
    // a detour through text or double.
    const auto field = [&](const char* name) { return doc.value(0, QString::fromLatin1(name)); };
    const QString party = doc.text(0, "k_ghskh");
    const QString date = doc.text(0, "k_rq");
    const QString handlerName = doc.text(0, "handler_name");
    const QString partyName = doc.text(0, "party_name");
    const double paid = doc.num(0, "k_sfje");
    const double writeOff = doc.num(0, "k_mlje");
    const QString today = Comm::Clock::todayText();

    // A starting figure only: 500 before and 120 paid give 380, and the write-off row below is
    // inserted with the same 380.
    const double balance =
        Comm::LedgerBalanceBefore(party, k.side, QStringLiteral("0"), date).toDouble() - paid;
    // Inserted directly and not through AppendPartyLedgerRow, so that the ledger is recomputed
    // once, after the write-off row is in as well. k_type is copied from the document while the
    // recomputation runs for k.side, so the two must agree.
    const qint64 firstRow =
        DBO::InsertFieldValues(QStringLiteral("jxc_ysyfk"), {{"k_ghskh", field("k_ghskh")},
                                                             {"a_name", field("a_name")},
                                                             {"u_sn", field("u_sn")},
                                                             {"k_fkfs", field("k_fkfs")},
                                                             {"k_sfje", field("k_sfje")},
                                                             {"k_yhje", field("k_yhje")},
                                                             {"k_qcje", field("k_qcje")},
                                                             {"k_yfje", field("k_yfje")},
                                                             {"k_type", field("k_type")},
                                                             {"k_djlx", field("k_djlx")},
                                                             {"k_djtxt", field("k_djtxt")},
                                                             {"k_note", field("k_note")},
                                                             {"k_flag", field("k_flag")},
                                                             {"gl_djh2", field("gl_djh2")},
                                                             {"k_ljje", balance},
                                                             {"k_rq", date},
                                                             {"gl_djh", docNo}});
    // Any amount but zero is booked, so a document without a write-off gets no extra number,
    // ledger row or goods line.
    if (writeOff != 0) {
        // The write-off gets a document number of its own, and gl_djh2 leads back to the receipt
        // or payment. Only the first ten characters of the date are passed, which cuts off a time
        // of day.
        const QString writeOffNo = Comm::NextDocNoForDate(
            QStringLiteral("jxc_ysyfk"), QStringLiteral("gl_djh"), k.writeOffKind, date.left(10));
        const QString note = k.writeOffNote + docNo;
        // No money moves here, so k_sfje is 0 and the amount stands as a negative k_yfje: writing
        // off 5 books -5 and lowers what is owed. The returned id is kept because the goods line
        // refers to it through id2.
        const qint64 writeOffRow =
            DBO::InsertFieldValues(QStringLiteral("jxc_ysyfk"), {{"k_ghskh", party},
                                                                 {"a_name", field("a_name")},
                                                                 {"u_sn", field("u_sn")},
                                                                 {"k_qcje", field("k_qcje")},
                                                                 {"k_fkfs", k.writeOffAccount},
                                                                 {"k_djtxt", k.writeOffText},
                                                                 {"k_note", note},
                                                                 {"k_sfje", 0.0},
                                                                 {"k_yhje", 0.0},
                                                                 {"k_yfje", -writeOff},
                                                                 {"k_ljje", balance},
                                                                 {"k_type", k.side},
                                                                 {"k_djlx", k.writeOffKind},
                                                                 {"k_flag", 1},
                                                                 {"gl_djh2", docNo},
                                                                 {"k_rq", date},
                                                                 {"gl_djh", writeOffNo}});
        // The rounded-off amount is booked as a line of the discount goods, so it shows in the
        // sales (receipts) or purchases (payments) of the day.
        const Comm::WarehouseRef warehouse = Comm::PostingDefaultWarehouse();
        // A receipt's write-off of 5 gives -5 in gl_zje, gl_je and gl_lr. For a payment gl_lr
        // stays 0, and only the two amounts carry the -5.
        DBO::FieldValues goodsRow{{"gl_flag", k.goodsFlag},
                                  {"gl_djh", writeOffNo},
                                  {"gl_kdrq", date},
                                  {"g_sn", Comm::kDiscountGoodsSn},
                                  {"g_name", QStringLiteral("优惠商品")},
                                  {"g_jm", QStringLiteral("YHSP")},
                                  {"gl_zje", -writeOff},
                                  {"gl_je", -writeOff},
                                  {"gl_lr", k.isReceipt ? -writeOff : 0.0},
                                  {"gl_dzl", 1.0},
                                  {"u_name", handlerName},
                                  {"a_name", field("a_name")},
                                  {"gl_checker", field("a_name")},
                                  {"ck_sn", warehouse.sn},
                                  {"ck_name", warehouse.name},
                                  {"ghs_sn", party},
                                  {"ghs_name", partyName},
                                  {"gl_chkrq", today},
                                  {"gl_note", note},
                                  {"id2", writeOffRow},
                                  {"gl_djh2", docNo}};
        // These text columns are filled explicitly, so their content does not depend on the
        // table's defaults.
        for (const char* empty : {"dw_name", "gg_name", "color_name", "gl_fdmc", "gl_bz"})
            goodsRow.emplace_back(QString::fromLatin1(empty), QString(QLatin1String("")));
        // Quantity, stock, price and tax columns are all zero, so the line carries an amount but
        // moves no goods.
        for (const char* zero :
             {"gl_dj", "gl_sl", "gl_sysl", "gl_dqkc", "gl_kc", "gl_pjjj", "gl_kczje", "gl_sqsl", "gl_sqje",
              "gl_tax", "gl_taxdj", "gl_taxje", "gl_lsj", "gl_cbj", "gl_zcb", "gl_qxsl"})
            goodsRow.emplace_back(QString::fromLatin1(zero), 0.0);
        DBO::InsertFieldValues(QStringLiteral("jxc_goodslist"), goodsRow);
    }
    // Replaces the provisional balances of the rows just written and re-chains every later row.
    Comm::RecomputeLedger(party, k.side, date, firstRow);

    // The checker is the current adminName and the check date is today, while the ledger rows keep
    // the a_name and date of the document. The update goes by document number and marks every row
    // that bears it.
    if (marks)
        DBO::ExecSqlText(
            QStringLiteral(
                "UPDATE jxc_ysyfk_dj SET k_check = 1, k_checker = ?, k_chkrq = ? WHERE gl_djh = ?"),
            {Comm::adminName, today, docNo});
    // Only the money paid reaches the cash journal: 120 received is booked as 120, 120 paid out as
    // -120, and a write-off not at all. AppendCashRow checks the account in k_fkfs, so a throw
    // there comes before the commit and the ledger rows above are not kept.
    Comm::AppendCashRow({{"xj_rq", date},
                         {"gl_djh", docNo},
                         {"xj_dlx", k.cashText},
                         {"xj_je", k.isReceipt ? paid : -paid},
                         {"u_name", handlerName},
                         {"ghs_name", partyName},
                         {"ghs_sn", party},
                         {"ck_name", QString(QLatin1String(""))},
                         {"xj_kmmc", field("k_fkfs")},
                         {"xj_note", field("k_note")},
                         {"a_name", field("a_name")},
                         {"xj_chk", QStringLiteral("1")},
                         {"xj_ljje", 0.0}});
    // The logged amount is the paid sum alone, without any write-off.
    Comm::WriteLog(k.logText + partyName + QStringLiteral("，金额：") + Comm::NumText(paid));
    tx.commit();
}

}  // namespace

namespace Comm {

void PostReceipt(const QString& docNo) { postMoneyDocument(customerReceiptKind(), docNo, true); }

void PostPayment(const QString& docNo) { postMoneyDocument(supplierPaymentKind(), docNo, true); }

// Books the same rows as PostReceipt but leaves the audit mark alone. A second call for the same
// document would book it again, so the caller has to test and set the mark, best within one
// transaction around this call.
void PostReceiptRows(const QString& docNo) { postMoneyDocument(customerReceiptKind(), docNo, false); }

// The supplier counterpart, with the same duty on the caller.
void PostPaymentRows(const QString& docNo) { postMoneyDocument(supplierPaymentKind(), docNo, false); }

}  // namespace Comm
