/*
 * Turns an audited split or bundle into stock movements and a value voucher, with one code path
 * for both kinds. A ConversionKind supplies the table names, column names, texts and direction;
 * documentMoves flattens the header and its lines into signed moves, and the later steps work from
 * that list. Posting checks the moves against goods and warehouses, inserts the ledger rows,
 * shifts stock, averages and totals move by move, and then recomputes the touched cards. The net
 * value of the moves goes to BookCostDifference. The posting opens no transaction itself; the
 * audit entry points rely on AuditDocument for that.
 */
#include "core/posting/CommStockDocPost.h"

#include <QList>
#include <cmath>
#include <vector>

#include "core/database/CommErrors.h"
#include "core/database/CommNumbers.h"
#include "core/database/DBO.h"
#include "core/posting/CommStock.h"
#include "core/state/CommAudit.h"
#include "core/state/CommClock.h"
#include "core/state/CommLog.h"
#include "core/state/CommSession.h"

namespace {

// What differs between a split and a bundle.
struct ConversionKind {
    // Decides the sign of the header's move and, in postConversion, which side is re-averaged.
    bool split;
    // The table names and p are spliced into SQL text with arg(), not bound, so they must stay
    // fixed literals. p goes in front of column names, as in "cf_sl".
    QString prefix, header, lines, p;  // "CF", jxc_cfd, jxc_cfsp, "cf_"
    QString dateColumn;                // cf_cfrq
    QString flag;                      // gl_flag
    QString headerParty, lineParty;    // ghs_name of the header goods' row and of a component's row
    QString logText, noteText;
};

const ConversionKind& splitKind() {
    // The initialiser is positional: its values must follow the field order of ConversionKind, or
    // texts and column names silently change places.
    static const ConversionKind k{true,
                                  QStringLiteral("CF"),
                                  QStringLiteral("jxc_cfd"),
                                  QStringLiteral("jxc_cfsp"),
                                  QStringLiteral("cf_"),
                                  QStringLiteral("cf_cfrq"),
                                  QStringLiteral("cf"),
                                  QStringLiteral("被拆分出库"),
                                  QStringLiteral("拆分入库"),
                                  QStringLiteral("增加已审核商品拆分单"),
                                  QStringLiteral("拆分单")};
    return k;
}

const ConversionKind& bundleKind() {
    static const ConversionKind k{false,
                                  QStringLiteral("KB"),
                                  QStringLiteral("jxc_kbd"),
                                  QStringLiteral("jxc_kbsp"),
                                  QStringLiteral("kb_"),
                                  QStringLiteral("kb_kbrq"),
                                  QStringLiteral("kb"),
                                  QStringLiteral("捆绑入库"),
                                  QStringLiteral("被捆绑出库"),
                                  QStringLiteral("增加已审核商品捆绑单"),
                                  QStringLiteral("捆绑单")};
    return k;
}

// Any text other than "KB" selects the split tables, an unknown kind included.
const ConversionKind& kindOf(const QString& prefix) {
    return prefix == QLatin1String("KB") ? bundleKind() : splitKind();
}

// The header row of the document (the audited one first) with its handler's name.
DBO::Rows readHeader(const ConversionKind& k, const QString& number) {
    // The aliases rq, cbj, sl and note hide the cf_/kb_ column names, so the rest of the posting
    // reads both kinds of header alike.
    return DBO::OpenSelectSql(
        QStringLiteral(
            "SELECT h.*, h.%1 AS rq, h.%2cbj AS cbj, h.%2sl AS sl, h.%2note AS note, "
            "(SELECT u_name FROM jxc_user u WHERE u.u_sn = h.u_sn ORDER BY u.id LIMIT 1) AS u_name "
            "FROM %3 h WHERE h.gl_djh = ? ORDER BY h.%2status DESC, h.id LIMIT 1")
            .arg(k.dateColumn, k.p, k.header),
        {number});
}

// One ledger row to write: goods, warehouse, signed quantity, price and total, and who made it.
struct Move {
    QString gSn, ckSn, aName, party;
    // sl and zje carry the direction: positive enters the warehouse, negative leaves it. dj is
    // unsigned by this code.
    double sl = 0, dj = 0, zje = 0;
    // Stays 0 until insertLedgerRow stores the key of the new ledger row here.
    qint64 id = 0;
};

// Puts the header goods first, then the lines by id. Example for a split: 2 pieces at cost 50 into
// lines of 10 worth 60 and 4 worth 48 give the totals -100, +60 and +48, so stock gains 8. A
// bundle with the same figures has every sign reversed and loses 8.
std::vector<Move> documentMoves(const ConversionKind& k, const QString& number, const DBO::Rows& h) {
    std::vector<Move> moves;
    // The split goods leave, the bundle product arrives; the components go the other way.
    const double headSign = k.split ? -1 : 1;
    const double sl = h.num(0, "sl");
    const double cbj = h.num(0, "cbj");
    // The header's total is computed as quantity times cost, whereas the lines below bring their
    // stored total, which need not equal price times quantity.
    moves.push_back({h.text(0, "g_sn"), h.text(0, "ck_sn"), h.text(0, "a_name"), k.headerParty, headSign * sl,
                     cbj, headSign * sl * cbj});
    const DBO::Rows lines = DBO::OpenSelectSql(
        QStringLiteral("SELECT g_sn, ck_sn, a_name, %1dj AS dj, %1sl AS sl, %1zje AS zje FROM %2 "
                       "WHERE gl_djh = ? ORDER BY id")
            .arg(k.p, k.lines),
        {number});
    for (int i = 0; i < lines.count(); ++i)
        moves.push_back({lines.text(i, "g_sn"), lines.text(i, "ck_sn"), lines.text(i, "a_name"), k.lineParty,
                         -headSign * lines.num(i, "sl"), lines.num(i, "dj"),
                         -headSign * lines.num(i, "zje")});
    return moves;
}

// Names only the goods, even when it is the warehouse row that is missing.
QString missingText(const QString& number, const QString& goods) {
    return QStringLiteral("单据") + number + QStringLiteral("中的商品“") + goods +
           QStringLiteral("”或其仓库资料不存在，不能审核！");
}

// The first goods of the moves whose goods or warehouse row is missing; empty when none is.
QString firstMissing(const std::vector<Move>& moves) {
    // Stops at the first move that fails, so the user is told of one goods at a time, the header's
    // before any line's.
    for (const Move& m : moves) {
        if (!DBO::RowExists(QStringLiteral("SELECT 1 FROM jxc_goods WHERE g_sn = ?"), {m.gSn}) ||
            !DBO::RowExists(QStringLiteral("SELECT 1 FROM jxc_ckxx WHERE ck_sn = ?"), {m.ckSn}))
            return m.gSn;
    }
    return {};
}

// Copies the goods and warehouse names into the row as they stand at posting. The balance columns
// go in as zero and are filled later by RecomputePostedRows, which finds the row through the id
// stored in m. gl_sl keeps the sign of the move while gl_sysl takes its absolute value. gl_pjjj
// starts with the average from before this document, because all rows are inserted before the
// first reaverage.
void insertLedgerRow(const ConversionKind& k, const QString& number, const DBO::Rows& h, Move& m) {
    const DBO::Rows g = DBO::OpenSelectSql(
        QStringLiteral("SELECT g_name, g_jm, dw_name, gg_name, color_name, g_pjjj FROM jxc_goods "
                       "WHERE g_sn = ? ORDER BY id LIMIT 1"),
        {m.gSn});
    const QString ckName = DBO::QueryValue(
        QStringLiteral("SELECT ck_name FROM jxc_ckxx WHERE ck_sn = ? ORDER BY id LIMIT 1"), {m.ckSn});
    m.id = DBO::InsertFieldValues(QStringLiteral("jxc_goodslist"), {{"gl_flag", k.flag},
                                                                    {"gl_djh", number},
                                                                    {"gl_kdrq", h.text(0, "rq")},
                                                                    {"g_sn", m.gSn},
                                                                    {"g_name", g.text(0, "g_name")},
                                                                    {"g_jm", g.text(0, "g_jm")},
                                                                    {"dw_name", g.text(0, "dw_name")},
                                                                    {"gg_name", g.text(0, "gg_name")},
                                                                    {"color_name", g.text(0, "color_name")},
                                                                    {"gl_dj", m.dj},
                                                                    {"gl_sl", m.sl},
                                                                    {"gl_zje", m.zje},
                                                                    {"gl_je", m.zje},
                                                                    {"gl_taxdj", m.dj},
                                                                    {"gl_sysl", std::fabs(m.sl)},
                                                                    {"ghs_sn", QString()},
                                                                    {"ghs_name", m.party},
                                                                    {"u_name", h.text(0, "u_name")},
                                                                    {"a_name", m.aName},
                                                                    {"ck_sn", m.ckSn},
                                                                    {"ck_name", ckName},
                                                                    {"gl_note", h.text(0, "note")},
                                                                    {"gl_pjjj", g.num(0, "g_pjjj")},
                                                                    {"gl_checker", Comm::adminName},
                                                                    {"gl_chkrq", Comm::Clock::todayText()},
                                                                    {"gl_lr", 0.0},
                                                                    {"gl_tax", 0.0},
                                                                    {"gl_taxje", 0.0},
                                                                    {"gl_lsj", 0.0},
                                                                    {"gl_dqkc", 0.0},
                                                                    {"gl_kc", 0.0},
                                                                    {"gl_kczje", 0.0},
                                                                    {"gl_sqsl", 0.0},
                                                                    {"gl_sqje", 0.0},
                                                                    {"gl_dzl", 1.0},
                                                                    {"gl_fdmc", QString()}});
}

// The goods-wide average after a component moved: the book-weighted average over all warehouses, or
// the line price when the book quantities sum to 0 (or the price is all there is).
void reaverage(const QString& gSn, double price) {
    // Has to follow AddToStockRow, so that the quantities include this move. With 10 pieces at 5
    // in one warehouse and 30 at 7 in another the result is 260 / 40 = 6.5.
    const double a = Comm::GoodsAverageCost(gSn);
    // A real average is an absolute value, so a negative result can only be the marker for a zero
    // quantity sum.
    const double pjjj = a < 0 ? price : a;
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_goods SET g_pjjj = ? WHERE g_sn = ?"), {pjjj, gSn});
}

// COALESCE is needed because NULL plus a number stays NULL in SQL, and the goods' total would then
// never start counting.
void addToGoodsTotal(const QString& gSn, double sl) {
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_goods SET g_kc = COALESCE(g_kc, 0) + ? WHERE g_sn = ?"),
                     {sl, gSn});
}

// The order of steps matters: refusals come before the first write, the month rows before stock
// moves, the ledger rows before the recompute. Callers must already be in a transaction, since a
// failure halfway would otherwise leave part of the document posted.
void postConversion(const ConversionKind& k, const QString& number) {
    const DBO::Rows h = readHeader(k, number);
    if (h.isEmpty()) throw Comm::Refusal(QStringLiteral("单据") + number + QStringLiteral("不存在！"));
    std::vector<Move> moves = documentMoves(k, number, h);
    const QString missing = firstMissing(moves);
    if (!missing.isEmpty()) throw Comm::Refusal(missingText(number, missing));

    const QString date = h.text(0, "rq");
    // The first seven characters of a yyyy-MM-dd date are the yyyy-MM key of the month totals.
    const QString month = date.left(7);
    // Must run before stock changes: a month row created here is filled at creation, and if that
    // happened after AddToStockRow, the move would be counted again by AddToMonthTotal.
    Comm::EnsureMonthStockRows(month);
    // Takes each move by reference, because the new row id is written back into it and needed for
    // the recompute list.
    for (Move& m : moves) insertLedgerRow(k, number, h, m);
    double total = 0;
    QList<Comm::PostedLedgerRow> posted;
    for (const Move& m : moves) {
        // Signed totals add up to the net change in stock value: outgoing 100 and incoming 108
        // leave 8.
        total += m.zje;
        // Stock moves relatively, so a till selling meanwhile loses nothing.
        Comm::AddToStockRow(m.gSn, m.ckSn, m.sl, m.sl, 0, m.dj);
        // Only the component side is re-averaged: incoming for a split, outgoing for a bundle.
        const bool component = k.split ? m.sl > 0 : m.sl < 0;
        if (component) reaverage(m.gSn, m.dj);
        addToGoodsTotal(m.gSn, m.sl);
        Comm::AddToMonthTotal(m.ckSn, month, m.sl, m.zje);
        // Only collected here; recomputing inside the loop would repeat the work for a card that
        // several lines share.
        posted.push_back({m.id, m.gSn, m.ckSn, date});
    }
    Comm::RecomputePostedRows(posted);
    Comm::WriteLog(k.logText + number + QStringLiteral("，共") + QString::number(moves.size()) +
                   QStringLiteral("种商品"));
    Comm::CostDifference d;
    // kind and flag keep the defaults of the struct, so the direction of the difference shows only
    // in the sign of the amount.
    d.docNo = number;
    d.date = date;
    d.handlerSn = h.text(0, "u_sn");
    d.note = k.noteText + number + QStringLiteral("成本差额");
    d.amount = total;
    Comm::BookCostDifference(d);
}

// The posting runs as a callback of AuditDocument, after the header is marked. The row passed to
// it is ignored because postConversion reads the header again with its own aliases.
bool auditConversion(const ConversionKind& k, const QString& number) {
    return Comm::AuditDocument({k.header, QStringLiteral("gl_djh"), k.p + QStringLiteral("status"),
                                k.p + QStringLiteral("checker"), k.p + QStringLiteral("chkrq"), QString()},
                               number, {}, [&](const DBO::Rows&) { postConversion(k, number); });
}

}  // namespace

namespace Comm {

bool BookCostDifference(const CostDifference& d) {
    // Rounding first makes the exact comparison with 0 meaningful: a leftover of 0.0000000001
    // becomes 0 and is dropped, while 0.000001 is booked. The rounded figure is also the one
    // stored.
    const double amount = RoundAmount(d.amount, 6);
    if (amount == 0) return false;
    DBO::InsertFieldValues(QStringLiteral("jxc_yyfy"), {{"gl_djh", d.docNo},
                                                        {"fy_rq", d.date},
                                                        {"fy_lx", d.kind},
                                                        {"fy_je", amount},
                                                        {"u_sn", d.handlerSn},
                                                        {"fy_note", d.note},
                                                        {"a_name", adminName},
                                                        {"fy_sc", d.kind},
                                                        {"fy_flag", d.flag},
                                                        {"de_sn", QStringLiteral("100001")},
                                                        {"fy_kmmc", QStringLiteral("现金")},
                                                        {"fy_chk", QStringLiteral("1")}});
    return true;
}

// Uses the same header, moves and check as the posting, so both name the same goods for the same
// data. Empty text also comes back when the document itself does not exist; postConversion refuses
// that case separately.
QString StockDocumentMissingData(const QString& number, const QString& kind) {
    const ConversionKind& k = kindOf(kind);
    const DBO::Rows h = readHeader(k, number);
    if (h.isEmpty()) return {};
    const QString missing = firstMissing(documentMoves(k, number, h));
    return missing.isEmpty() ? QString() : missingText(number, missing);
}

// For callers that already hold the transaction and have marked the header; AuditSplit and
// AuditBundle do both themselves.
void PostSplit(const QString& number) { postConversion(splitKind(), number); }
void PostBundle(const QString& number) { postConversion(bundleKind(), number); }

bool AuditSplit(const QString& number) { return auditConversion(splitKind(), number); }
bool AuditBundle(const QString& number) { return auditConversion(bundleKind(), number); }

}  // namespace Comm
