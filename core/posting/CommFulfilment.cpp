/*
 * Posts and cancels the goods receipts and issues that fulfil audited purchases and sales, and
 * books a return for quantities that will not be fulfilled. The same functions serve both
 * directions, steered by a FulfilmentKind that supplies the table and column names, the stock
 * sign, the message texts and the return function. Auditing and cancelling read the document
 * joined to its source lines, run moveLines with opposite signs, then let markSources derive the
 * completion flag from the new quantities. Giving up raises the source's given-up quantities,
 * closes the source and writes an audited return, whose id2 links later stop the cancel of a
 * fulfilment of the same lines.
 */
#include "core/posting/CommFulfilment.h"

#include <QSet>
#include <QStringList>
#include <stdexcept>

#include "core/database/CommErrors.h"
#include "core/database/CommNumbers.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/posting/CommCancelParts.h"
#include "core/posting/CommPurchasePost.h"
#include "core/posting/CommSales.h"
#include "core/posting/CommStock.h"
#include "core/state/CommAudit.h"
#include "core/state/CommClock.h"
#include "core/state/CommLog.h"
#include "core/state/CommNumbering.h"
#include "core/state/CommRights.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"

namespace {

using Comm::FulfilmentKind;

// How the audited return of a give-up is drawn up from its source document: the source's header and
// lines, the return's tables, prefix, date column and note, and its posting. A customer return also
// carries the lines' retail price and cost.
struct GivenUpReturnShape {
    // partyColumn is read from the source header and also written to the return header, so both
    // tables must use the same name for it (ghs_sn for a purchase, kh_sn for a sale).
    QString sourceHeader, sourceKey, partyColumn, accountColumn;  // jxc_jhd, j_sn, ghs_sn, j_kmmc
    QString sourceLines, lp;                                      // jxc_jhsp, "jh_"
    QString header, lines, prefix, dateColumn, verb;              // jxc_thd, jxc_thsp, CT, th_thrq, 入库
    bool withCost = false;
    // bookGivenUp calls this without a null test, so a shape has to set it despite the default.
    void (*post)(const QString& number, const QString& sourceNo) = nullptr;
};

// One return line per source line of this run, at the line's prices and discount (the tax amount
// discounted like the others, so total = amount + tax); the number is drawn inside the give-up's
// transaction, since other machines (a till's returns) draw from the same range.
QString bookGivenUp(const GivenUpReturnShape& r, const QString& sourceNo,
                    const std::vector<FulfilmentKind::GivenUp>& given) {
    // The party and account columns are aliased because their names differ between purchase and
    // sale; the insert below can then read both kinds the same way.
    const DBO::Rows h = DBO::OpenSelectSql(
        QStringLiteral(
            "SELECT %1 AS party, ck_sn, u_sn, %2 AS account FROM %3 WHERE %4 = ? ORDER BY id LIMIT 1")
            .arg(r.partyColumn, r.accountColumn, r.sourceHeader, r.sourceKey),
        {sourceNo});
    const QString number = Comm::NextDocNo(r.lines, QStringLiteral("gl_djh"), r.prefix);
    const QString today = Comm::Clock::todayText();
    const QString note = QStringLiteral("单据") + sourceNo + QStringLiteral("取消") + r.verb;
    const bool rounded = Comm::settings.ownTotalDecimals();
    const int decimals = Comm::settings.totalDecimals();
    // Rounds only when the settings ask for their own total decimals; otherwise the raw product is
    // stored.
    const auto amount = [&](double x) { return rounded ? Comm::RoundAmount(x, decimals) : x; };
    // The line prefix turns %1dj into jh_dj or ls_dj, and the aliases hide the difference from the
    // loop. Retail price and cost are selected only for a shape with cost, which is why lsj may be
    // read only under withCost.
    const QString lineSql =
        QStringLiteral(
            "SELECT g_sn, a_name, id2, %1dj AS dj, %1taxdj AS taxdj, %1tax AS tax, %1dzl AS dzl, %2 "
            "FROM %3 WHERE id = ?")
            .arg(r.lp,
                 r.withCost ? QStringLiteral("%1lsj AS lsj, %1cbj AS cbj").arg(r.lp)
                            : QStringLiteral("0 AS cbj"),
                 r.sourceLines);
    double total = 0;
    for (const FulfilmentKind::GivenUp& g : given) {
        const DBO::Rows l = DBO::OpenSelectSql(lineSql, {g.lineId});
        if (l.isEmpty()) continue;
        const double q = g.quantity, dj = l.num(0, "dj"), taxdj = l.num(0, "taxdj"), dzl = l.num(0, "dzl");
        // With q = 3, dj = 10, tax = 13, taxdj = 11.3 and dzl = 0.9 the total is 30.51, made up of
        // th_je 27 and th_taxje 3.51. dzl is a factor, not a percentage, while tax is a percentage
        // and is divided by 100.
        const double zje = amount(q * taxdj * dzl);
        total += zje;
        // The quantity and amounts stay positive on the lines; only the header's amount due is
        // negated. The copied id2 ties the return line to its source line, and
        // FulfilmentCancelRefusal finds the return through it.
        DBO::FieldValues v{{"gl_djh", number},
                           {"th_dj", dj},
                           {"th_sl", q},
                           {"th_zje", zje},
                           {"g_sn", l.text(0, "g_sn")},
                           {"a_name", l.text(0, "a_name")},
                           {"th_je", amount(q * dj * dzl)},
                           {"th_tax", l.num(0, "tax")},
                           {"th_taxdj", taxdj},
                           {"th_taxje", amount(q * dj * l.num(0, "tax") / 100 * dzl)},
                           {"th_dzl", dzl},
                           {"id2", l.value(0, "id2")},
                           {"th_bz", QString()},
                           {"t_ph", QString()},
                           {"t_scrq", QString()}};
        if (r.withCost) {
            // th_zhje keeps the unrounded product even when th_zje was rounded.
            v.push_back({"th_zhje", q * taxdj * dzl});
            v.push_back({"th_lsj", l.num(0, "lsj")});
            v.push_back({"th_cbj", l.num(0, "cbj")});
            v.push_back({"th_zcb", amount(q * l.num(0, "cbj"))});
        }
        DBO::InsertFieldValues(r.lines, v);
    }
    // The header follows the lines because its amount due is their sum, rounded to six places to
    // shed floating-point residue. It is written with status 1, checker and check date already
    // filled in, so the return is audited from the start and has no separate audit step.
    DBO::InsertFieldValues(r.header, {{"gl_djh", number},
                                      {r.partyColumn, h.text(0, "party")},
                                      {"ck_sn", h.text(0, "ck_sn")},
                                      {"u_sn", h.text(0, "u_sn")},
                                      {r.dateColumn, today},
                                      {"th_yfje", -Comm::RoundAmount(total, 6)},
                                      {"th_sfje", 0.0},
                                      {"th_note", note},
                                      {"a_name", Comm::adminName},
                                      {"th_status", 1},
                                      {"th_checker", Comm::adminName},
                                      {"th_chkrq", today},
                                      {"th_fpno", QString()},
                                      {"th_fpje", 0.0},
                                      {"th_jsfs", 1},
                                      {"th_hkje", 0.0},
                                      {"th_kmmc", h.text(0, "account")},
                                      {"th_qk", 0}});
    // The posting receives only the document numbers, so the return's header and lines are
    // inserted before it is called.
    r.post(number, sourceNo);
    return number;
}

// The audited purchase return of what a receipt gives up, posted to the books only.
QString bookGivenUpPurchase(const QString& jSn, const std::vector<FulfilmentKind::GivenUp>& given) {
    // The strings are filled in by position, in the order GivenUpReturnShape declares them; two
    // swapped names would still compile and end up in the wrong place in the SQL. The lambda drops
    // the source number because the purchase posting takes only the return's number.
    static const GivenUpReturnShape r{
        QStringLiteral("jxc_jhd"),
        QStringLiteral("j_sn"),
        QStringLiteral("ghs_sn"),
        QStringLiteral("j_kmmc"),
        QStringLiteral("jxc_jhsp"),
        QStringLiteral("jh_"),
        QStringLiteral("jxc_thd"),
        QStringLiteral("jxc_thsp"),
        QStringLiteral("CT"),
        QStringLiteral("th_thrq"),
        QStringLiteral("入库"),
        false,
        [](const QString& number, const QString&) { Comm::PostGivenUpReturn(number); }};
    return bookGivenUp(r, jSn, given);
}

// The audited customer return of what an issue gives up, with the lines' cost, posted to the books
// with the member as party.
QString bookGivenUpSale(const QString& saleNo, const std::vector<FulfilmentKind::GivenUp>& given) {
    // Here the posting takes both numbers, so it fits the pointer directly. The true before it
    // turns on the retail price and cost columns.
    static const GivenUpReturnShape r{
        QStringLiteral("jxc_lsxsd"), QStringLiteral("gl_djh"),     QStringLiteral("kh_sn"),
        QStringLiteral("ls_kmmc"),   QStringLiteral("jxc_lsxssp"), QStringLiteral("ls_"),
        QStringLiteral("jxc_xsthd"), QStringLiteral("jxc_xsthsp"), QStringLiteral("XT"),
        QStringLiteral("th_xsrq"),   QStringLiteral("出库"),       true,
        Comm::PostGivenUpSaleReturn};
    return bookGivenUp(r, saleNo, given);
}

// A document's lines that join their source line (same id2 and goods), in line order, without the
// discount goods, with the source line's figures.
DBO::Rows joinedLines(const FulfilmentKind& k, const QString& number) {
    // The inner join leaves out a line whose id2 and goods match no source line, so such a line is
    // neither checked nor moved by the callers. The alias source_no is the source document's
    // number, which distinctSources collects.
    return DBO::OpenSelectSql(
        QStringLiteral("SELECT l.id, l.g_sn, l.id2, l.%1sl AS sl, s.%2 AS source_no, s.%3 AS sold, "
                       "COALESCE(s.%4, 0) AS done, COALESCE(s.%5, 0) AS given_up, COALESCE(s.%6, 0) AS cost "
                       "FROM %7 l JOIN %8 s ON s.id2 = l.id2 AND s.g_sn = l.g_sn "
                       "WHERE l.gl_djh = ? AND l.g_sn <> ? ORDER BY l.id")
            .arg(k.p, k.sourceLineKey, k.sold, k.done, k.givenUp, k.costColumn, k.lines, k.sourceLines),
        {number, Comm::kDiscountGoodsSn});
}

// found tells a missing header from one whose texts are merely empty.
struct FulfilmentHeader {
    QString ckSn, date, checker;
    bool found = false;
};

// The status is part of the search, so a document in another state counts as not found and yields
// an empty header with found = false.
FulfilmentHeader readHeader(const FulfilmentKind& k, const QString& number, int status) {
    const DBO::Rows h = DBO::OpenSelectSql(
        QStringLiteral(
            "SELECT ck_sn, %1rq AS rq, %1checker AS checker FROM %2 WHERE gl_djh = ? AND %1status = ? "
            "ORDER BY id LIMIT 1")
            .arg(k.p, k.header),
        {number, status});
    if (h.isEmpty()) return {};
    return {h.text(0, "ck_sn"), h.text(0, "rq"), h.text(0, "checker"), true};
}

// The completion flag of each source document: `value` where the state of its lines says so (1: none
// outstanding any more, 0: some outstanding again).
void markSources(const FulfilmentKind& k, const QStringList& sources, int value) {
    // The number is bound twice, for the header and for its lines. Setting 1 needs NOT EXISTS and
    // setting 0 needs EXISTS, so a source whose lines do not bear out the value keeps its flag.
    // The subquery reads the done quantities, so moveLines has to run first.
    const QString sql =
        QStringLiteral(
            "UPDATE %1 SET %2 = ? WHERE %3 = ? AND %4EXISTS (SELECT 1 FROM %5 l WHERE l.%6 = ? AND %7)")
            .arg(k.sourceHeader, k.complete, k.sourceKey, value == 1 ? QStringLiteral("NOT ") : QString(),
                 k.sourceLines, k.sourceLineKey, Comm::OutstandingCondition(k));
    for (const QString& s : sources) DBO::ExecSqlText(sql, {value, s, s});
}

// Several lines may come from one source, which needs marking only once; sorting makes the update
// order independent of the line order.
QStringList distinctSources(const DBO::Rows& lines) {
    QStringList sources;
    for (int i = 0; i < lines.count(); ++i) {
        const QString s = lines.text(i, "source_no");
        if (!sources.contains(s)) sources << s;
    }
    sources.sort();
    return sources;
}

// Moves the current stock, goods totals and done quantities of the joined lines by `sign` (+1 the
// audit, -1 its cancel) and the month total with them.
void moveLines(const FulfilmentKind& k, const DBO::Rows& lines, const FulfilmentHeader& h, double sign) {
    // The month change is set up before the first stock update and applied after the last, so it
    // encloses the whole movement. The month is the first seven characters of the document's date,
    // as in 2024-05, not that of the day of the audit or cancel.
    QStringList goods;
    for (int i = 0; i < lines.count(); ++i) goods << lines.text(i, "g_sn");
    Comm::MonthTotalChange month(h.ckSn, h.date.left(7), goods);
    const QString doneUpdate =
        QStringLiteral("UPDATE %1 SET %2 = COALESCE(%2, 0) + ? WHERE id2 = ?").arg(k.sourceLines, k.done);
    const QString doneFloor =
        QStringLiteral("UPDATE %1 SET %2 = 0 WHERE id2 = ? AND %2 < 0").arg(k.sourceLines, k.done);
    for (int i = 0; i < lines.count(); ++i) {
        const QString gSn = lines.text(i, "g_sn");
        const double sl = lines.num(i, "sl");
        // For a quantity of 5 a receipt gives +5 on audit and -5 on cancel, an issue -5 and +5.
        // The done quantity below follows sign alone, since an issue also raises what has been
        // fulfilled. The book stock gets 0 because the purchase or sale itself accounts for it.
        const double stock = sign * k.direction * sl;
        // A received goods without a stock row (removed since the purchase) gets one instead of being
        // counted in the purchase but missing from the warehouse.
        Comm::AddToStockRow(gSn, h.ckSn, stock, 0, 0, lines.num(i, "cost"));
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_goods SET g_kc = COALESCE(g_kc, 0) + ? WHERE g_sn = ?"),
                         {stock, gSn});
        DBO::ExecSqlText(doneUpdate, {sign * sl, lines.value(i, "id2")});
        // A cancel may take off more than is recorded as done: 3 done less 5 gives -2, which is
        // set to 0. Audits only add, so they skip this.
        if (sign < 0) DBO::ExecSqlText(doneFloor, {lines.value(i, "id2")});
    }
    month.apply();
}

}  // namespace

namespace Comm {

// Built once on the first call and shared as a constant afterwards. These names are spliced into
// SQL text, so they must remain fixed literals and never come from input. The right's module and
// position are those that cancelling a purchase receipt's own audit asks for.
const FulfilmentKind& GoodsReceiptKind() {
    static const FulfilmentKind k = [] {
        FulfilmentKind r;
        r.prefix = QStringLiteral("RK");
        r.header = QStringLiteral("jxc_rkd");
        r.lines = QStringLiteral("jxc_rksp");
        r.p = QStringLiteral("rk_");
        r.sourceNoColumn = QStringLiteral("j_sn");
        r.sourceHeader = QStringLiteral("jxc_jhd");
        r.sourceKey = QStringLiteral("j_sn");
        r.sourceLines = QStringLiteral("jxc_jhsp");
        r.sourceLineKey = QStringLiteral("j_sn");
        r.sourceStatus = QStringLiteral("j_status");
        r.sold = QStringLiteral("jh_sl");
        r.done = QStringLiteral("jh_rksl");
        r.givenUp = QStringLiteral("jh_qxsl");
        r.complete = QStringLiteral("j_crk");
        r.costColumn = QStringLiteral("jh_dj");
        r.direction = 1;
        r.returnLines = QStringLiteral("jxc_thsp");
        r.module = QStringLiteral("cggl");
        r.rightOtherAuditor = 10;
        // The open bracket is closed by the refusal in PostFulfilment after the document number.
        r.sourceName = QStringLiteral("采购进货单【");
        r.overText = QStringLiteral("已经完成入库或入库数量大于采购数量或已经取消入库，");
        r.verb = QStringLiteral("入库");
        r.auditLog = QStringLiteral("审核入库单");
        r.cancelLog = QStringLiteral("取消审核商品入库单：");
        r.documentName = QStringLiteral("入库单：");
        r.returnName = QStringLiteral("退货单：");
        r.bookReturn = bookGivenUpPurchase;
        return r;
    }();
    return k;
}

// The mirror of the receipt: direction -1 takes goods out of the stock, and the cost comes from
// the sale line's ls_cbj instead of a purchase price. Position 11 in xsgl is the one the sale's
// own cancel uses.
const FulfilmentKind& GoodsIssueKind() {
    static const FulfilmentKind k = [] {
        FulfilmentKind r;
        r.prefix = QStringLiteral("CK");
        r.header = QStringLiteral("jxc_ckd");
        r.lines = QStringLiteral("jxc_cksp");
        r.p = QStringLiteral("ck_");
        r.sourceNoColumn = QStringLiteral("gl_djh2");
        r.sourceHeader = QStringLiteral("jxc_lsxsd");
        r.sourceKey = QStringLiteral("gl_djh");
        r.sourceLines = QStringLiteral("jxc_lsxssp");
        r.sourceLineKey = QStringLiteral("gl_djh");
        r.sourceStatus = QStringLiteral("ls_status");
        r.sold = QStringLiteral("ls_sl");
        r.done = QStringLiteral("ls_cksl");
        r.givenUp = QStringLiteral("ls_qxsl");
        r.complete = QStringLiteral("ls_crk");
        r.costColumn = QStringLiteral("ls_cbj");
        r.direction = -1;
        r.returnLines = QStringLiteral("jxc_xsthsp");
        r.module = QStringLiteral("xsgl");
        r.rightOtherAuditor = 11;
        r.sourceName = QStringLiteral("商品销售单【");
        r.overText = QStringLiteral("已经完成出库或出库数量大于销售数量或已经取消出库，");
        r.verb = QStringLiteral("出库");
        r.auditLog = QStringLiteral("审核出库单");
        r.cancelLog = QStringLiteral("取消审核商品出库单：");
        r.documentName = QStringLiteral("出库单：");
        r.returnName = QStringLiteral("顾客退货单：");
        r.bookReturn = bookGivenUpSale;
        return r;
    }();
    return k;
}

// With 10 sold, 6 done and 3 given up, 10 > 9 holds and 1 is outstanding; with 4 given up nothing
// is. A null sold quantity makes the comparison null, so that line does not count as outstanding.
// The alias must match the one the calling query gives the source lines.
QString OutstandingCondition(const FulfilmentKind& k, const QString& alias) {
    return QStringLiteral("%1.%2 > COALESCE(%1.%3, 0) + COALESCE(%1.%4, 0)")
        .arg(alias, k.sold, k.done, k.givenUp);
}

void PostFulfilment(const FulfilmentKind& k, const QString& number) {
    Transaction tx;
    const DBO::Rows lines = joinedLines(k, number);
    // Each line alone against its source line as it stands now, before anything is written.
    for (int i = 0; i < lines.count(); ++i) {
        // With 10 sold and 6 done, a line of 4 leaves 0 and passes, a line of 5 leaves -1 and is
        // refused. The tolerance admits floating-point residue: 0.3 - 0.1 - 0.2 comes out slightly
        // below zero.
        if (lines.num(i, "sold") - lines.num(i, "done") - lines.num(i, "given_up") - lines.num(i, "sl") >=
            -1e-9)
            continue;
        throw Refusal(k.sourceName + lines.text(i, "source_no") + QStringLiteral("】的商品【") +
                      lines.text(i, "g_sn") + QStringLiteral("】\r\n\r\n") + k.overText +
                      QStringLiteral("\r\n\r\n不能重复") + k.verb + QStringLiteral("，请检查！"));
    }
    // The header must already be at status 1 here, since readHeader searches by it and supplies
    // the warehouse and month for the movement.
    const FulfilmentHeader h = readHeader(k, number, 1);
    moveLines(k, lines, h, 1);
    WriteLog(k.auditLog + number + QStringLiteral("，共") + QString::number(lines.count()) +
             QStringLiteral("种商品"));
    // Comes after moveLines, as the flag depends on the raised done quantities. A partly fulfilled
    // source stays open.
    markSources(k, distinctSources(lines), 1);
    tx.commit();
}

bool AuditFulfilment(const FulfilmentKind& k, const QString& number) {
    // Status, checker and check date are named from the kind's prefix, so rk_status for a receipt
    // and ck_status for an issue. The callback ignores the rows it is handed, because
    // PostFulfilment reads its own.
    return AuditDocument({k.header, QStringLiteral("gl_djh"), k.p + QStringLiteral("status"),
                          k.p + QStringLiteral("checker"), k.p + QStringLiteral("chkrq"), QString()},
                         number, {}, [&](const DBO::Rows&) { PostFulfilment(k, number); });
}

// Returns the text of the first obstacle, or an empty string when the cancel may go ahead. It
// writes nothing itself; CancelFulfilment turns a text into a Refusal.
QString FulfilmentCancelRefusal(const FulfilmentKind& k, const QString& number) {
    const FulfilmentHeader h = readHeader(k, number, 1);
    if (!h.found) return CancelParts::notAuditedText(number);
    if (!IsAdministrator() && h.checker != adminName &&
        !OperatorHasRight(k.module, k.rightOtherAuditor, h.checker))
        return QStringLiteral("单据：") + number + QStringLiteral("，的审核人：") + h.checker +
               QStringLiteral("\r\n\r\n不允许其他人取消审核！");
    // Looks for a return line sharing an id2 with this document. An id2 of 0 means no link and is
    // excluded, or unrelated lines would match each other. Cancelling the return's audit sets its
    // lines' id2 back to 0, which lifts this stop.
    const QString returned = DBO::QueryValue(
        QStringLiteral(
            "SELECT r.gl_djh FROM %1 l JOIN %2 r ON r.id2 = l.id2 WHERE l.gl_djh = ? AND l.g_sn <> ? "
            "AND COALESCE(l.id2, 0) <> 0 ORDER BY l.id, r.id LIMIT 1")
            .arg(k.lines, k.returnLines),
        {number, kDiscountGoodsSn});
    // chopped(1) removes the colon that ends documentName, as the name stands in mid-sentence
    // here.
    if (!returned.isEmpty())
        return k.documentName + number + QStringLiteral("，至少有一种商品做了取消") + k.verb +
               QStringLiteral("，\r\n\r\n请先取消审核") + k.returnName + returned +
               QStringLiteral("，\r\n\r\n然后才能取消审核该") + k.documentName.chopped(1) +
               QStringLiteral("！");
    // Asked last, once the built-in rules have passed; an answer other than "ok" is itself the
    // refusal text.
    const QString hook = CancelParts::hookAnswer(number);
    return hook == QLatin1String("ok") ? QString() : hook;
}

// Returns false when no audited document has this number, throws Refusal when a rule forbids the
// cancel, and returns true once everything is committed.
bool CancelFulfilment(const FulfilmentKind& k, const QString& number) {
    Transaction tx;
    const FulfilmentHeader h = readHeader(k, number, 1);
    if (!h.found) return false;
    const QString refused = FulfilmentCancelRefusal(k, number);
    if (!refused.isEmpty()) throw Refusal(refused);
    // Removes unaudited header rows with the same number first. The reset below goes by number
    // alone, so a leftover would otherwise stand beside the reset header as a second unaudited
    // row.
    DBO::ExecSqlText(QStringLiteral("DELETE FROM %1 WHERE gl_djh = ? AND %2status = 0").arg(k.header, k.p),
                     {number});
    const DBO::Rows lines = joinedLines(k, number);
    moveLines(k, lines, h, -1);
    // Reopens a source only if the lowered done quantities leave one of its lines outstanding.
    markSources(k, distinctSources(lines), 0);
    DBO::ExecSqlText(
        QStringLiteral("UPDATE %1 SET %2status = 0, %2chkrq = '', %2checker = '' WHERE gl_djh = ?")
            .arg(k.header, k.p),
        {number});
    WriteLog(k.cancelLog + number);
    tx.commit();
    return true;
}

QString GiveUpOutstanding(const FulfilmentKind& k, const QString& sourceNo) {
    // A kind without a return function is a programming error, hence logic_error rather than the
    // Refusal used for conditions the operator can meet.
    if (!k.bookReturn) throw std::logic_error("this kind books no give-up return");
    Transaction tx;
    const QString audited =
        DBO::QueryValue(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ? AND %3 = 1 ORDER BY id LIMIT 1")
                            .arg(k.sourceKey, k.sourceHeader, k.sourceStatus),
                        {sourceNo});
    if (audited.isEmpty())
        throw Refusal(QStringLiteral("没有找到已审核的单据：") + sourceNo + QStringLiteral("！"));
    // The rows are read before any update, so the loop works out this run's share from the old
    // given-up quantities.
    const DBO::Rows lines = DBO::OpenSelectSql(
        QStringLiteral("SELECT l.id, l.%1 AS sold, COALESCE(l.%2, 0) AS done, COALESCE(l.%3, 0) AS given_up "
                       "FROM %4 l WHERE l.%5 = ? AND %6 ORDER BY l.id")
            .arg(k.sold, k.done, k.givenUp, k.sourceLines, k.sourceLineKey, OutstandingCondition(k)),
        {sourceNo});
    if (lines.isEmpty())
        throw Refusal(QStringLiteral("单据") + sourceNo + QStringLiteral("没有未") + k.verb +
                      QStringLiteral("的商品！"));
    std::vector<FulfilmentKind::GivenUp> given;
    // Sets the whole remainder rather than adding to it. With 10 sold, 4 done and 2 given up
    // earlier, the column becomes 6, while the return below receives only the new 4.
    const QString giveUp = QStringLiteral("UPDATE %1 SET %2 = %3 - COALESCE(%4, 0) WHERE id = ?")
                               .arg(k.sourceLines, k.givenUp, k.sold, k.done);
    for (int i = 0; i < lines.count(); ++i) {
        // Only this run's share goes into the return: what an earlier give-up took is returned already.
        given.push_back({lines.value(i, "id").toLongLong(),
                         lines.num(i, "sold") - lines.num(i, "done") - lines.num(i, "given_up")});
        DBO::ExecSqlText(giveUp, {lines.value(i, "id")});
    }
    DBO::ExecSqlText(QStringLiteral("UPDATE %1 SET %2 = 0 WHERE %3 = ? AND %2 < 0")
                         .arg(k.sourceLines, k.givenUp, k.sourceLineKey),
                     {sourceNo});
    // Needs no test like the one in markSources: the lines that were outstanding now have done
    // plus given up equal to sold, so none remains open.
    DBO::ExecSqlText(
        QStringLiteral("UPDATE %1 SET %2 = 1 WHERE %3 = ?").arg(k.sourceHeader, k.complete, k.sourceKey),
        {sourceNo});
    // Booked inside the same transaction, so if the return fails with an exception, the commit is
    // not reached for the quantities and the flag either.
    const QString returnNo = k.bookReturn(sourceNo, given);
    tx.commit();
    return returnNo;
}

}  // namespace Comm
