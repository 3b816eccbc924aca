/*
 * Posts a purchase receipt or a purchase return inside one transaction: money rows, goods-ledger
 * rows, stock with goods totals and month totals, then the log entry, after which a receipt also
 * raises the user's count and the purchase orders. A PurchaseDocKind carries the table names,
 * column prefixes and texts, so one chain of functions serves three kinds of posting, with
 * isReturn and booksOnly choosing the branches. The ledger rows hand the data on:
 * insertPurchaseLedgerRows writes them and movePurchaseStock reads them back through
 * readMovedRows, so that order must stay. SettlePurchaseDifference stands apart and describes the
 * receipt tables to SettlePaidDifference.
 */
#include "core/posting/CommPurchasePost.h"

#include <QDate>
#include <QMultiHash>
#include <cmath>
#include <vector>

#include "core/database/CommErrors.h"
#include "core/database/CommNumbers.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/database/DBOBulk.h"
#include "core/money/CommLedgers.h"
#include "core/money/CommPosting.h"
#include "core/posting/CommStock.h"
#include "core/state/CommClock.h"
#include "core/state/CommLog.h"
#include "core/state/CommState.h"

namespace {

// What differs between posting a receipt and posting a return.
struct PurchaseDocKind {
    // Makes the ledger quantities and amounts negative and leaves out what belongs to receipts:
    // the line links, the received quantities and the purchase orders.
    bool isReturn;
    QString header, key, headerPrefix, dateColumn;  // jxc_jhd: j_sn, "j_", j_jhrq
    QString lines, lineKey, linePrefix;             // jxc_jhsp: j_sn, "jh_"
    QString flag, cashText, ledgerCode, ledgerText, logText;
    // A return of goods that never arrived (given up on a receipt): only the books move; its ledger
    // rows keep the link to the purchase line.
    bool booksOnly = false;
};

const PurchaseDocKind& purchaseReceiptKind() {
    // Filled by position, so the strings must follow the field order of PurchaseDocKind; booksOnly
    // keeps its default of false.
    static const PurchaseDocKind k{false,
                                   QStringLiteral("jxc_jhd"),
                                   QStringLiteral("j_sn"),
                                   QStringLiteral("j_"),
                                   QStringLiteral("j_jhrq"),
                                   QStringLiteral("jxc_jhsp"),
                                   QStringLiteral("j_sn"),
                                   QStringLiteral("jh_"),
                                   QStringLiteral("cj"),
                                   QStringLiteral("采购进货"),
                                   QStringLiteral("CJ"),
                                   QStringLiteral("采购进货单"),
                                   QStringLiteral("审核采购进货单")};
    return k;
}

const PurchaseDocKind& purchaseReturnKind() {
    static const PurchaseDocKind k{true,
                                   QStringLiteral("jxc_thd"),
                                   QStringLiteral("gl_djh"),
                                   QStringLiteral("th_"),
                                   QStringLiteral("th_thrq"),
                                   QStringLiteral("jxc_thsp"),
                                   QStringLiteral("gl_djh"),
                                   QStringLiteral("th_"),
                                   QStringLiteral("ct"),
                                   QStringLiteral("采购退货"),
                                   QStringLiteral("CT"),
                                   QStringLiteral("采购退货单"),
                                   QStringLiteral("增加采购退货单")};
    return k;
}

const PurchaseDocKind& givenUpReturnKind() {
    // Copied from the ordinary return, so a change to its tables, flag or texts applies here too.
    static const PurchaseDocKind k = [] {
        PurchaseDocKind g = purchaseReturnKind();
        g.booksOnly = true;
        return g;
    }();
    return k;
}

struct PurchaseHeader {
    // payable has no column of its own; readPurchaseHeader derives it from the other amounts and
    // the settlement mode.
    double yfje = 0, sfje = 0, fpje = 0, payable = 0;
    QString fpno, ghsSn, uSn, ckSn, uName, ghsName, ckName, kmmc, note, date, sn2;
};

PurchaseHeader readPurchaseHeader(const PurchaseDocKind& k, const QString& docNo) {
    const QString p = k.headerPrefix;
    // The names come from subselects with LIMIT 1 instead of joins, so a user, supplier or
    // warehouse number that occurs twice cannot multiply the header row, and a missing one gives
    // an empty name, not a missing document.
    const DBO::Rows r = DBO::OpenSelectSql(
        QStringLiteral(
            "SELECT h.%1yfje AS yfje, h.%1sfje AS sfje, h.%1fpje AS fpje, h.%1fpno AS fpno, h.ghs_sn, "
            "h.u_sn, h.ck_sn, h.%1kmmc AS kmmc, h.%1note AS note, h.%1jsfs AS jsfs, h.%2 AS rq, %3 AS sn2, "
            "(SELECT u_name FROM jxc_user u WHERE u.u_sn = h.u_sn ORDER BY u.id LIMIT 1) AS u_name, "
            "(SELECT ghs_name FROM jxc_ghsxx s WHERE s.ghs_sn = h.ghs_sn ORDER BY s.id LIMIT 1) AS ghs_name, "
            "(SELECT ck_name FROM jxc_ckxx c WHERE c.ck_sn = h.ck_sn ORDER BY c.id LIMIT 1) AS ck_name "
            "FROM %4 h WHERE h.%5 = ? ORDER BY h.id")
            .arg(p, k.dateColumn, k.isReturn ? QStringLiteral("''") : QStringLiteral("h.j_sn2"), k.header,
                 k.key),
        {docNo});
    // Posting a document that is not there would book empty amounts to nobody.
    if (r.isEmpty()) throw Comm::Refusal(QStringLiteral("单据") + docNo + QStringLiteral("不存在！"));
    PurchaseHeader h;
    h.yfje = r.num(0, "yfje");
    h.sfje = r.num(0, "sfje");
    h.fpje = r.num(0, "fpje");
    h.fpno = r.text(0, "fpno");
    h.ghsSn = r.text(0, "ghs_sn");
    h.uSn = r.text(0, "u_sn");
    h.ckSn = r.text(0, "ck_sn");
    h.uName = r.text(0, "u_name");
    h.ghsName = r.text(0, "ghs_name");
    h.ckName = r.text(0, "ck_name");
    h.kmmc = r.text(0, "kmmc");
    h.note = r.text(0, "note");
    h.sn2 = r.text(0, "sn2");
    h.date = r.text(0, "rq");
    if (k.isReturn) {
        // The return's date is read as a date and booked as yyyy-MM-dd.
        const QDate d = QDate::fromString(h.date.left(10), QStringLiteral("yyyy-MM-dd"));
        // The header is read before the posting writes anything, so a bad date stops it early. The
        // first seven characters of this text later serve as the month of the stock totals.
        if (!d.isValid()) throw Comm::Refusal(QStringLiteral("'%1'不是有效的日期！").arg(h.date));
        h.date = d.toString(QStringLiteral("yyyy-MM-dd"));
        h.payable = h.yfje;  // a return always books both amounts
    } else {
        // Settlement mode 0 pays in full: the supplier's account does not move.
        h.payable = r.text(0, "jsfs") == QLatin1String("0") ? h.sfje : h.yfje;
    }
    return h;
}

// Cash and the supplier's account are booked by one call. cashAmount and paid are the same sfje
// with opposite signs, so a change to one must be made to the other.
void appendPurchaseMoneyRows(const PurchaseDocKind& k, const QString& docNo, const PurchaseHeader& h) {
    Comm::DocumentMoney m;
    m.docNo = docNo;
    m.date = h.date;
    m.partySn = h.ghsSn;
    m.partyName = h.ghsName;
    m.partyType = QStringLiteral("ghs");
    m.handlerSn = h.uSn;
    m.handlerName = h.uName;
    m.warehouseName = h.ckName;
    m.account = h.kmmc;
    m.note = h.note;
    m.cashText = k.cashText;
    m.ledgerCode = k.ledgerCode;
    m.ledgerText = k.ledgerText;
    m.cashAmount = -h.sfje;  // money paid out
    m.paid = h.sfje;
    m.payable = h.payable;
    m.invoiced = h.fpje;
    m.invoiceNo = h.fpno;
    Comm::AppendDocumentMoneyRows(m);
}

// One goods-ledger row per line whose goods exists, in line order, with empty balances.
void insertPurchaseLedgerRows(const PurchaseDocKind& k, const QString& docNo, const PurchaseHeader& h) {
    // Goes in front of quantities and totals but not prices: 3 pieces returned at 10 are stored as
    // gl_sl -3 with gl_dj 10. The stock steps rely on this sign and simply add.
    const QString s = k.isReturn ? QStringLiteral("-") : QString();
    // These columns and the values in extraValues must match one for one. id2 ties a ledger row to
    // its purchase line; an ordinary return gets none.
    const QString extraColumns = k.booksOnly  ? QStringLiteral(", id2")
                                 : k.isReturn ? QString()
                                              : QStringLiteral(", id2, gl_djh2, gl_qxsl");
    const QString extraValues = k.booksOnly  ? QStringLiteral(", l.id2")
                                : k.isReturn ? QString()
                                             : QStringLiteral(", l.id2, ?, l.jh_qxsl");
    const QString sql = QStringLiteral(
                            "INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, g_jm, "
                            "dw_name, gg_name, color_name, "
                            "gl_dj, gl_sl, gl_zje, gl_lr, gl_dzl, u_name, a_name, ck_sn, ck_name, ghs_sn, "
                            "ghs_name, gl_sysl, gl_fdmc, "
                            "gl_dqkc, gl_kc, gl_pjjj, gl_kczje, gl_checker, gl_chkrq, gl_sqsl, gl_sqje, "
                            "gl_bz, gl_note, gl_tax, "
                            "gl_taxdj, gl_taxje, gl_je, gl_lsj%1) "
                            "SELECT ?, ?, ?, l.g_sn, g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name, "
                            "l.%3dj, %4l.%3sl, %4l.%3zje, 0, l.%3dzl, ?, l.a_name, ?, ?, ?, ?, %4l.%3sl, '', "
                            "0, 0, g.g_pjjj, 0, ?, ?, 0, 0, l.%3bz, ?, l.%3tax, "
                            "l.%3taxdj, %4l.%3taxje, %4l.%3je, 0%2 "
                            "FROM %5 l JOIN jxc_goods g ON g.g_sn = l.g_sn WHERE l.%6 = ? ORDER BY l.id")
                            .arg(extraColumns, extraValues, k.linePrefix, s, k.lines, k.lineKey);
    DBO::Params params{k.flag,   docNo,   h.date,    h.uName,         h.ckSn,
                       h.ckName, h.ghsSn, h.ghsName, Comm::adminName, Comm::Clock::todayText(),
                       h.note};
    // Bound by position: for a receipt the extra placeholder closes the select list, so sn2 must
    // come before the document number of the WHERE clause.
    if (!k.isReturn) params << h.sn2;
    params << docNo;
    DBO::ExecSqlText(sql, params);
}

// A ledger row the posting moves stock by: its goods, quantity, price and the quantity received.
struct MovedRow {
    qint64 id = 0;
    QString gSn;
    // sl is what the books move by and received what the stock on hand moves by; both keep the
    // sign of the ledger row, so a return has them negative or, when booksOnly, received at 0.
    double sl = 0, dj = 0, received = 0;
};

// The document's new ledger rows (not the discount goods) in id order. A receipt moves the current
// stock by what was received on the row's line (jh_rksl), a return by its quantity. The rows are read
// by their document number and matched to their lines here: joined in SQL, a planner may walk the lines
// and each goods' whole card instead, which grows with a busy day.
std::vector<MovedRow> readMovedRows(const PurchaseDocKind& k, const QString& docNo) {
    const DBO::Rows rows = DBO::OpenSelectSql(
        QStringLiteral(
            "SELECT id, id2, g_sn, gl_sl, gl_dj FROM jxc_goodslist WHERE gl_djh = ? AND gl_flag = ? "
            "AND g_sn <> ? ORDER BY id"),
        {docNo, k.flag, Comm::kDiscountGoodsSn});
    std::vector<MovedRow> moved;
    QMultiHash<qint64, int> lineById;
    DBO::Rows lines;
    if (!k.isReturn) {
        lines = DBO::OpenSelectSql(
            QStringLiteral("SELECT id2, g_sn, jh_rksl FROM jxc_jhsp WHERE j_sn = ? AND id2 IS NOT NULL"),
            {docNo});
        for (int j = 0; j < lines.count(); ++j) lineById.insert(lines.value(j, "id2").toLongLong(), j);
    }
    for (int i = 0; i < rows.count(); ++i) {
        MovedRow r{rows.value(i, "id").toLongLong(), rows.text(i, "g_sn"), rows.num(i, "gl_sl"),
                   rows.num(i, "gl_dj"), rows.num(i, "gl_sl")};
        if (k.isReturn) {
            // These goods never came into the warehouse, so the stock on hand must not fall, while
            // sl still goes through the books.
            if (k.booksOnly) r.received = 0;
            moved.push_back(r);
            continue;
        }
        // A row without a link cannot be matched to its line and moves no stock.
        // postPurchaseDocument sets id2 on the lines before the ledger rows copy it.
        if (rows.value(i, "id2").isNull()) continue;
        const qint64 lineId = rows.value(i, "id2").toLongLong();
        for (auto it = lineById.constFind(lineId); it != lineById.constEnd() && it.key() == lineId; ++it) {
            // Both the link and the goods number must agree, as they would in a join on the two
            // columns.
            if (lines.text(*it, "g_sn") != r.gSn) continue;
            r.received = lines.num(*it, "jh_rksl");
            moved.push_back(r);
        }
    }
    return moved;
}

// Stock, card, goods totals and average per goods row; returns the number of rows handled.
int movePurchaseStock(const PurchaseDocKind& k, const QString& docNo, const PurchaseHeader& h) {
    const std::vector<MovedRow> rows = readMovedRows(k, docNo);
    // The placeholders follow the value lists built below: %1 the received quantity, %2 the cost,
    // %3 the line's price, %4 the supplier. A return adds as well, since its quantity is already
    // negative, and it leaves g_scjj and ghs_sn as they were.
    const QString goodsUpdate =
        k.isReturn
            ? QStringLiteral("g_kc = COALESCE(g_kc, 0) + %1, g_cgpl = COALESCE(g_cgpl, 0) - 1, g_pjjj = %2")
            : QStringLiteral(
                  "g_kc = COALESCE(g_kc, 0) + %1, g_cgpl = COALESCE(g_cgpl, 0) + 1, g_pjjj = %2, "
                  "g_scjj = %3, ghs_sn = %4");
    QList<Comm::PostedLedgerRow> posted;
    QStringList goods;
    std::vector<Comm::StockRowAddition> stock;
    for (const MovedRow& r : rows) {
        posted.append({r.id, r.gSn, h.ckSn, h.date});
        goods << r.gSn;
        stock.push_back({r.gSn, r.received, r.sl, 0, r.dj});
    }
    // Created before the stock rows and balances change and applied after them on both ways out;
    // keep the calls on these two sides.
    Comm::MonthTotalChange monthTotal(h.ckSn, h.date.left(7), goods);
    Comm::AddToStockRows(h.ckSn, stock);
    Comm::RecomputePostedRows(posted);
    // Ends before the goods card is touched: g_kc, g_cgpl and g_pjjj stay as they are.
    if (k.booksOnly) {
        monthTotal.apply();
        return static_cast<int>(rows.size());
    }
    const QHash<QString, double> averages = Comm::GoodsAverageCosts(goods);
    std::vector<DBO::KeyedRow> goodsRows;
    for (const MovedRow& r : rows) {
        // -1 stands for goods without an entry in the result; an average of 0 is a real value and
        // is used as it is.
        const double average = averages.value(r.gSn, -1);
        // No book stock left over all warehouses: the line's price is the best guess of the cost.
        const double pjjj = average < 0 ? r.dj : average;
        if (k.isReturn)
            goodsRows.push_back({{r.received, pjjj}, {}, r.gSn});
        else
            goodsRows.push_back({{r.received, pjjj, r.dj}, {h.ghsSn}, r.gSn});
    }
    DBO::UpdateByKey(QStringLiteral("jxc_goods"), QStringLiteral("g_sn"), goodsUpdate, goodsRows);
    monthTotal.apply();
    return static_cast<int>(rows.size());
}

// Receipt lines that came from purchase-order lines raise the order's received quantity and close
// the order lines that are complete.
void advancePurchaseOrders(const QString& jSn) {
    // With the setting off or no jxc_cgsp table the receipt is posted without touching orders.
    if (!Comm::IsTrue(Comm::csCs007) || !DBO::TableExists(QStringLiteral("jxc_cgsp"))) return;
    // The goods number is compared besides the link in id3, so a line that now holds other goods
    // than its order line raises nothing.
    const DBO::Rows rows = DBO::OpenSelectSql(
        QStringLiteral("SELECT o.id2 AS order_line, l.jh_sl FROM jxc_jhsp l JOIN jxc_cgsp o ON o.id2 = l.id3 "
                       "AND o.g_sn = l.g_sn WHERE l.j_sn = ? ORDER BY o.id"),
        {jSn});
    for (int i = 0; i < rows.count(); ++i) {
        const QVariant orderLine = rows.value(i, "order_line");
        // Adds the line's full quantity jh_sl, not its jh_rksl. In SQL NULL plus a number stays
        // NULL, hence the COALESCE for an order line without a received quantity.
        DBO::ExecSqlText(
            QStringLiteral("UPDATE jxc_cgsp SET jh_rksl = COALESCE(jh_rksl, 0) + ? WHERE id2 = ?"),
            {rows.num(i, "jh_sl"), orderLine});
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_cgsp SET jh_qxsl = 1 WHERE id = ? AND jh_rksl >= jh_sl"),
                         {orderLine});
    }
}

void postPurchaseDocument(const PurchaseDocKind& k, const QString& docNo) {
    // Opened before the first read and committed as the last step, so an exception from a step in
    // between leaves the document uncommitted.
    Comm::Transaction tx;
    const PurchaseHeader h = readPurchaseHeader(k, docNo);
    if (k.isReturn && !k.booksOnly) Comm::CountPurchaseUse(h.uSn);
    appendPurchaseMoneyRows(k, docNo, h);
    if (!k.isReturn) {
        // Unless csSprk is on, posting takes the goods as received in full and stock rises by
        // jh_sl. With it on, jh_rksl stays as stored and stock rises by that quantity.
        if (!Comm::IsTrue(Comm::csSprk))
            DBO::ExecSqlText(QStringLiteral("UPDATE jxc_jhsp SET jh_rksl = jh_sl WHERE j_sn = ?"), {docNo});
        // Must run before insertPurchaseLedgerRows, which copies id2 into the ledger;
        // readMovedRows finds the line again through it.
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_jhsp SET id2 = id, jh_qxsl = 0 WHERE j_sn = ?"), {docNo});
    }
    insertPurchaseLedgerRows(k, docNo, h);
    const int goods = movePurchaseStock(k, docNo, h);
    Comm::WriteLog(k.logText + docNo + QStringLiteral("，共") + QString::number(goods) +
                   QStringLiteral("种商品"));
    if (!k.isReturn) {
        Comm::CountPurchaseUse(h.uSn);
        advancePurchaseOrders(docNo);
    }
    tx.commit();
}

}  // namespace

namespace Comm {

void PostPurchase(const QString& jSn) { postPurchaseDocument(purchaseReceiptKind(), jSn); }

void PostPurchaseReturn(const QString& glDjh) { postPurchaseDocument(purchaseReturnKind(), glDjh); }

// Differs from PostPurchaseReturn in moving no stock on hand and in not counting towards the
// user's u_cgpl.
void PostGivenUpReturn(const QString& glDjh) { postPurchaseDocument(givenUpReturnKind(), glDjh); }

// A user whose count is still NULL starts at 1 through the COALESCE; an unknown user number
// updates no row.
void CountPurchaseUse(const QString& uSn) {
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_user SET u_cgpl = COALESCE(u_cgpl, 0) + 1 WHERE u_sn = ?"),
                     {uSn});
}

void SettlePurchaseDifference(const QString& jSn, double paid, double payable) {
    // Filled by position with the header table, its key and two amount columns, then the line
    // table, its key and column prefix.
    PaidDifferenceDoc doc{QStringLiteral("jxc_jhd"),
                          QStringLiteral("j_sn"),
                          QStringLiteral("j_yfje"),
                          QStringLiteral("j_sfje"),
                          QStringLiteral("jxc_jhsp"),
                          QStringLiteral("j_sn"),
                          QStringLiteral("jh_"),
                          {},
                          false,
                          [] {
                              // Supplied as a function, so adminName is read when the values are
                              // asked for. Price, quantity, tax and received quantity are 0, while
                              // jh_dzl is 1.
                              return DBO::FieldValues{{"jh_dj", 0.0},        {"jh_sl", 0.0},
                                                      {"a_name", adminName}, {"jh_tax", 0.0},
                                                      {"jh_taxdj", 0.0},     {"jh_taxje", 0.0},
                                                      {"jh_rksl", 0.0},      {"jh_dzl", 1.0}};
                          }};
    SettlePaidDifference(doc, jSn, paid, payable);
}

}  // namespace Comm
