/*
 * Posts audited sales and customer returns to the books, and prices sale lines. The posting
 * routines read the header into SaleHeader, then insert goods-ledger rows straight from the
 * document lines, and let the stock step work on just those rows, found by an id noted before the
 * insert. Full sales and returns also book money rows and settle the member's points, cash back
 * and stored value. SaleKind supplies the table and column names that let sales and returns share
 * helpers. Return headers hold negative amounts but return lines positive ones, which explains
 * most of the sign handling.
 */
#include "core/posting/CommSales.h"

#include <cmath>
#include <optional>

#include "core/database/CommErrors.h"
#include "core/database/CommNumbers.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/members/CommMembers.h"
#include "core/money/CommLedgers.h"
#include "core/money/CommPosting.h"
#include "core/posting/CommStock.h"
#include "core/state/CommClock.h"
#include "core/state/CommDefaults.h"
#include "core/state/CommLog.h"
#include "core/state/CommRights.h"
#include "core/state/CommState.h"

namespace Comm {

namespace {

// What a sale or return header holds, read joined to handler, member and warehouse.
struct SaleHeader {
    QString docNo;
    QString rawDate;  // as stored, with the time when one is recorded
    QString date;     // its first ten characters
    // On a return these amounts are stored negative, so code that adds or subtracts them needs no
    // sign of its own. The document lines are positive in both kinds.
    double payable = 0, paid = 0, invoiced = 0, storedValue = 0;
    QString invoiceNo, member, warehouse, handler, handlerName, memberName, warehouseName, account, note;
    QString settlement, linkedNo;
};

// Column names of one document kind.
struct SaleKind {
    const char* header;
    const char* lines;
    const char* prefix;  // "ls" or "th": the amount columns' stem
    const char* dateColumn;
    const char* flag;        // goods-ledger movement code
    const char* cashText;    // xj_dlx
    const char* ledgerKind;  // k_djlx / fp_djlx
    const char* ledgerText;  // k_djtxt / fp_djtxt
    // Also serves as the test for "is a sale" in moveSaleStock, where it selects the issued
    // quantity over the whole quantity. A new document kind has to suit both uses.
    bool linked;             // the header carries gl_djh2, copied onto the ledger rows
};

// The initialisers are positional, so their order must follow the fields of SaleKind. The Chinese
// texts are UTF-8 and have to be read with fromUtf8; the codes and column names are plain ASCII.
const SaleKind kSaleDoc{"jxc_lsxsd", "jxc_lsxssp", "ls",         "ls_xsrq", "xs",
                        "商品销售",  "XS",         "商品销售单", true};
const SaleKind kSaleReturnDoc{"jxc_xsthd", "jxc_xsthsp", "th",         "th_xsrq", "xt",
                              "顾客退货",  "XT",         "顾客退货单", false};
// The return of what a goods issue gives up names itself in the ledgers as the plain return.
const SaleKind kGivenUpSaleReturnDoc{"jxc_xsthd", "jxc_xsthsp", "th",       "th_xsrq", "xt",
                                     "顾客退货",  "XT",         "顾客退货", false};

QString saleColumn(const SaleKind& kind, const char* stem) {
    return QLatin1String(kind.prefix) + QLatin1Char('_') + QLatin1String(stem);
}

// The left joins keep the header readable when its handler, member or warehouse row is gone; the
// names then come back empty. The shared amount columns are aliased to names without the stem, so
// the reading below is the same for both kinds. A number without a header throws before anything
// is posted.
SaleHeader readSaleHeader(const SaleKind& kind, const QString& docNo) {
    const QString sql =
        QStringLiteral(
            "SELECT h.%1 AS yfje, h.%2 AS sfje, h.%3 AS fpje, h.%4 AS fpno, h.kh_sn, h.u_sn, h.ck_sn, "
            "u.u_name, m.hy_name, c.ck_name, h.%5 AS kmmc, h.%6 AS note, h.%7 AS rq, h.%8 AS jsfs, "
            "h.pos_czk%9 FROM %10 h LEFT JOIN jxc_user u ON u.u_sn = h.u_sn "
            "LEFT JOIN jxc_hyxx m ON m.hy_sn = h.kh_sn LEFT JOIN jxc_ckxx c ON c.ck_sn = h.ck_sn "
            "WHERE h.gl_djh = ? ORDER BY h.id")
            .arg(saleColumn(kind, "yfje"), saleColumn(kind, "sfje"), saleColumn(kind, "fpje"),
                 saleColumn(kind, "fpno"), saleColumn(kind, "kmmc"), saleColumn(kind, "note"),
                 QLatin1String(kind.dateColumn), saleColumn(kind, "jsfs"),
                 kind.linked ? QStringLiteral(", h.gl_djh2") : QString(), QLatin1String(kind.header));
    const DBO::Rows r = DBO::OpenSelectSql(sql, {docNo});
    if (r.isEmpty()) throw Refusal(QStringLiteral("单据") + docNo + QStringLiteral("不存在！"));
    SaleHeader h;
    h.docNo = docNo;
    h.payable = r.num(0, QStringLiteral("yfje"));
    h.paid = r.num(0, QStringLiteral("sfje"));
    h.invoiced = r.num(0, QStringLiteral("fpje"));
    h.invoiceNo = r.text(0, QStringLiteral("fpno"));
    h.member = r.text(0, QStringLiteral("kh_sn"));
    h.handler = r.text(0, QStringLiteral("u_sn"));
    h.warehouse = r.text(0, QStringLiteral("ck_sn"));
    h.handlerName = r.text(0, QStringLiteral("u_name"));
    h.memberName = r.text(0, QStringLiteral("hy_name"));
    h.warehouseName = r.text(0, QStringLiteral("ck_name"));
    h.account = r.text(0, QStringLiteral("kmmc"));
    h.note = r.text(0, QStringLiteral("note"));
    h.rawDate = r.text(0, QStringLiteral("rq"));
    h.date = h.rawDate.left(10);
    h.settlement = r.text(0, QStringLiteral("jsfs"));
    h.storedValue = r.num(0, QStringLiteral("pos_czk"));
    // Only a sale selects this column, so for a return linkedNo stays empty.
    if (r.hasField(QStringLiteral("gl_djh2"))) h.linkedNo = r.text(0, QStringLiteral("gl_djh2"));
    return h;
}

// The cash row, the customer ledger row and, when invoices are kept, the invoice row.
void postSaleMoneyRows(const SaleKind& kind, const SaleHeader& h, double payable) {
    DocumentMoney m;
    m.docNo = h.docNo;
    m.date = h.date;
    m.partySn = h.member;
    m.partyName = h.memberName;
    m.partyType = QStringLiteral("kh");
    m.handlerSn = h.handler;
    m.handlerName = h.handlerName;
    m.warehouseName = h.warehouseName;
    m.account = h.account;
    m.note = h.note;
    m.cashText = QString::fromUtf8(kind.cashText);
    m.ledgerCode = QLatin1String(kind.ledgerKind);
    m.ledgerText = QString::fromUtf8(kind.ledgerText);
    // Only the money that moved through the account: the stored-value part was booked when the card
    // was topped up. A refund is stored negative, its stored-value part too. Paid wholly from the
    // card, the row stays with 0, so the document keeps its one row in the journal.
    m.cashAmount = RoundAmount(h.paid - h.storedValue, AmountDecimals());
    m.paid = h.paid;
    m.payable = payable;
    m.invoiced = h.invoiced;
    m.invoiceNo = h.invoiceNo;
    AppendDocumentMoneyRows(m);
}

// Inserts one goods-ledger row per line whose goods exists, in line order, with empty balance
// columns. `lineColumns` gives the line-dependent values, column by column.
void insertSaleLedgerRows(const SaleKind& kind, const SaleHeader& h,
                          const std::vector<std::pair<const char*, const char*>>& lineColumns) {
    // Columns and values are built as parallel lists. The bound values come first, so their
    // placeholders match params in order, and the document number for the WHERE is added last. The
    // texts that follow are SQL expressions pasted into the statement, over l for the line and g
    // for the goods, so they must be constants in the code and never input.
    QStringList columns{QStringLiteral("gl_flag"),    QStringLiteral("gl_djh"),   QStringLiteral("gl_kdrq"),
                        QStringLiteral("u_name"),     QStringLiteral("ck_sn"),    QStringLiteral("ck_name"),
                        QStringLiteral("ghs_sn"),     QStringLiteral("ghs_name"), QStringLiteral("gl_note"),
                        QStringLiteral("gl_checker"), QStringLiteral("gl_chkrq")};
    DBO::Params params{QLatin1String(kind.flag), h.docNo,  h.rawDate,    h.handlerName, h.warehouse,
                       h.warehouseName,          h.member, h.memberName, h.note,        adminName,
                       Clock::todayText()};
    // Has to come before the values list is sized, which gives one placeholder to each column
    // gathered so far.
    if (kind.linked) {
        columns << QStringLiteral("gl_djh2");
        params << h.linkedNo;
    }
    QStringList values(columns.size(), QStringLiteral("?"));
    const std::pair<const char*, const char*> fixed[] = {
        {"g_sn", "l.g_sn"},
        {"g_jm", "g.g_jm"},
        {"dw_name", "g.dw_name"},
        {"gg_name", "g.gg_name"},
        {"color_name", "g.color_name"},
        {"gl_pjjj", "g.g_pjjj"},
        {"gl_fdmc", "''"},
        {"gl_dqkc", "0"},
        {"gl_kc", "0"},
        {"gl_kczje", "0"},
        {"gl_sqsl", "0"},
        {"gl_sqje", "0"},
        {"a_name", "l.a_name"},
    };
    for (const auto& [column, expr] : fixed) {
        columns << QLatin1String(column);
        values << QLatin1String(expr);
    }
    for (const auto& [column, expr] : lineColumns) {
        columns << QLatin1String(column);
        values << QLatin1String(expr);
    }
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_goodslist (%1) SELECT %2 FROM %3 l "
                       "INNER JOIN jxc_goods g ON g.g_sn = l.g_sn WHERE l.gl_djh = ? ORDER BY l.id")
            .arg(columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")),
                 QLatin1String(kind.lines)),
        params << h.docNo);
}

// Called just before the insert, so "id > before" picks out the new rows and leaves aside older
// rows under the same document number. An empty ledger gives 0. A double holds whole numbers
// exactly up to 2^53.
double highestGoodsLedgerId() {
    return DBO::QueryValue(QStringLiteral("SELECT COALESCE(MAX(id), 0) FROM jxc_goodslist")).toDouble();
}

// Log line after the stock loop.
void closeSaleStockPart(const QString& logText, const SaleHeader& h, int goodsCount) {
    WriteLog(logText + h.docNo + QStringLiteral("，共") + QString::number(goodsCount) +
             QStringLiteral("种商品"));
}

// A return passes its negative payable, which lowers the total again.
void addMemberConsumption(const QString& member, double amount) {
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_hyxx SET hy_zje = COALESCE(hy_zje, 0) + ? WHERE hy_sn = ?"),
                     {amount, member});
}

bool isWalkInMember(const QString& member) { return member.isEmpty() || member == kWalkInMemberSn; }

// Points sums of a document's lines: fixed points of special goods and the amount of the others.
struct SalePointsSums {
    double special = 0;
    double ordinaryAmount = 0;
};

// Two units of special goods worth 5 fixed points each and an ordinary line of 80 give 10 and 80.
// Return lines are stored positive, so both sums are positive there too and the caller applies the
// sign.
SalePointsSums salePointsSums(const SaleKind& kind, const QString& docNo) {
    const DBO::Rows r = DBO::OpenSelectSql(
        QStringLiteral("SELECT COALESCE(SUM(CASE WHEN COALESCE(g.g_tssp, 0) <> 0 "
                       "THEN l.%1 * COALESCE(g.g_tsjf, 0) ELSE 0 END), 0) AS special, "
                       "COALESCE(SUM(CASE WHEN COALESCE(g.g_tssp, 0) = 0 THEN l.%2 ELSE 0 END), 0) AS amount "
                       "FROM %3 l INNER JOIN jxc_goods g ON g.g_sn = l.g_sn WHERE l.gl_djh = ?")
            .arg(saleColumn(kind, "sl"), saleColumn(kind, "zje"), QLatin1String(kind.lines)),
        {docNo});
    return {r.num(0, QStringLiteral("special")), r.num(0, QStringLiteral("amount"))};
}

struct SaleMemberState {
    double points = 0, remainder = 0;
    QString follows, level, discountMode, birthday;
};

SaleMemberState readSaleMember(const QString& member) {
    const DBO::Rows r = DBO::OpenSelectSql(
        QStringLiteral("SELECT hy_zjf, hy_ye, hy_sj, hl_sn, hh_sn, hy_sr FROM jxc_hyxx WHERE hy_sn = ?"),
        {member});
    SaleMemberState m;
    // An unknown member yields zero points and empty texts instead of an error.
    if (r.isEmpty()) return m;
    m.points = r.num(0, QStringLiteral("hy_zjf"));
    m.remainder = r.num(0, QStringLiteral("hy_ye"));
    m.follows = r.text(0, QStringLiteral("hy_sj"));
    m.level = r.text(0, QStringLiteral("hl_sn"));
    m.discountMode = r.text(0, QStringLiteral("hh_sn"));
    m.birthday = r.text(0, QStringLiteral("hy_sr"));
    return m;
}

// Cash back of the member's discount mode: every hh_yh2 of the basis returns hh_yh3.
qint64 memberCashBack(const QString& discountMode, qint64 basis) {
    const DBO::Rows r = DBO::OpenSelectSql(
        QStringLiteral("SELECT hh_yh2, hh_yh3 FROM jxc_hyyh WHERE hh_sn = ? ORDER BY id"), {discountMode});
    if (r.isEmpty()) return 0;
    const double step = r.num(0, QStringLiteral("hh_yh2")), back = r.num(0, QStringLiteral("hh_yh3"));
    // With a step of 100 and 5 back, a basis of 250 holds two full steps and returns 10; the
    // remaining 50 earns nothing. A step of zero means no cash back and must be caught before the
    // division.
    if (step == 0 || back == 0) return 0;
    return TruncPoints(static_cast<double>(TruncPoints(static_cast<double>(basis) / step)) * back);
}

// What a sale earns (sign 1) or a return takes back (sign -1) for a named member.
struct SaleMemberOutcome {
    qint64 points = 0;
    qint64 backAmount = 0;
    QString level;
};

// Must run before settleSaleMember: it reads the member's old points total and old remainder, and
// adds this document's points itself to find the new level. It is not a pure calculation, since it
// may also pass points on to the referrers.
SaleMemberOutcome saleMemberOutcome(const SaleKind& kind, const SaleHeader& h, const PointsRules& rules,
                                    int sign) {
    const SaleMemberState m = readSaleMember(h.member);
    const SalePointsSums sums = salePointsSums(kind, h.docNo);
    // When points come with top-ups, the stored-value part (stored negative on a return) earns none.
    double amount = sums.ordinaryAmount - (rules.onConsumption ? 0.0 : sign * h.storedValue);
    if (amount < 0) amount = 0;
    // The remainder below one point carries into sales only. The same basis feeds the cash back,
    // also when points are off.
    const double remainder = sign > 0 && rules.carryRemainder ? m.remainder : 0.0;
    const qint64 basis = TruncPoints(amount + remainder);
    SaleMemberOutcome o;
    o.level = m.level;
    if (rules.pointsOn()) {
        // A basis of 155 at 10 per point gives 15.5: a sale earns 15, a return takes back 16. The
        // division stays inside the pointsOn test, so perPoint is not used when points are off.
        const double earned = static_cast<double>(basis) / rules.perPoint;
        // A sale truncates; a return rounds half away from zero.
        o.points = sign > 0 ? TruncPoints(earned) : static_cast<qint64>(RoundAmount(earned, 0));
        // The fixed points of special goods are added after the multipliers, so they are not
        // multiplied. Referrers and level below work with this final figure, negative for a
        // return.
        o.points = ApplyPointsMultipliers(rules, o.points, h.date, m.birthday) + TruncPoints(sums.special);
        if (rules.referrersOn()) PassPointsToReferrers(h.member, QString::number(sign * o.points));
        o.level =
            LevelForTotal(m.level, m.follows, static_cast<double>(TruncPoints(m.points) + sign * o.points));
    }
    // Uses the whole basis before it is divided into points, and the member's discount mode, so it
    // applies even where no points were earned.
    o.backAmount = memberCashBack(m.discountMode, basis);
    return o;
}

// Gives (sign 1) or takes back (sign -1) the points and the cash back, takes the stored-value payment
// off the stored value and sets the level; the header records points and cash back; then the
// remainder follows the consumption.
void settleSaleMember(const SaleKind& kind, const SaleHeader& h, int sign, const SaleMemberOutcome& o) {
    DBO::ExecSqlText(
        QStringLiteral("UPDATE jxc_hyxx SET hy_zjf = COALESCE(hy_zjf, 0) + ?, hy_jf = COALESCE(hy_jf, 0) "
                       "+ ?, hl_sn = ?, hy_zhje = COALESCE(hy_zhje, 0) - ? + ? WHERE hy_sn = ?"),
        {sign * o.points, sign * o.points, o.level, h.storedValue, static_cast<double>(sign * o.backAmount),
         h.member});
    // The header takes both figures unsigned, also on a return; the kind of document tells the
    // direction.
    DBO::ExecSqlText(QStringLiteral("UPDATE %1 SET pos_sdjf = ?, pos_jfye = ? WHERE gl_djh = ?")
                         .arg(QLatin1String(kind.header)),
                     {o.points, static_cast<double>(o.backAmount), h.docNo});
    // Kept last, because the outcome was worked out from the remainder as it stood before this
    // document.
    UpdatePointsRemainder(h.member);
}

// Stock of the document's goods-ledger rows inserted after `before` (the discount goods has no
// stock of its own): the book and sold quantities move by the row, the current quantity by what
// left the shelf (a sale's issued quantity, a return's whole quantity); then the card is recomputed.
// Returns the number of rows.
int moveSaleStock(const SaleKind& kind, const SaleHeader& h, double before) {
    // A sale's ledger row finds its line by id2 (the line's id).
    const QString issued =
        kind.linked ? QStringLiteral("COALESCE(l.ls_cksl, 0)") : QStringLiteral("gl.gl_sl");
    // The join is a left join, so a ledger row that finds no line still moves book and sold
    // quantities and counts 0 as issued. Matching on id2 as well as the goods keeps two lines of
    // the same goods apart.
    const QString join = kind.linked ? QStringLiteral(
                                           "LEFT JOIN jxc_lsxssp l ON l.gl_djh = gl.gl_djh "
                                           "AND l.id2 = gl.id2 AND l.g_sn = gl.g_sn ")
                                     : QString();
    const DBO::Rows rows = DBO::OpenSelectSql(
        QStringLiteral(
            "SELECT gl.id, gl.g_sn, gl.gl_kdrq, gl.gl_sl, gl.gl_cbj, %1 AS issued FROM jxc_goodslist gl "
            "%2WHERE gl.gl_djh = ? AND gl.id > ? AND gl.g_sn <> ? ORDER BY gl.id")
            .arg(issued, join),
        {h.docNo, before, kDiscountGoodsSn});
    // The first loop only collects: MonthTotalChange needs the full goods list before any stock
    // moves.
    QList<PostedLedgerRow> posted;
    QStringList goods;
    for (int i = 0; i < rows.count(); ++i) {
        posted.append({rows.value(i, QStringLiteral("id")).toLongLong(), rows.text(i, QStringLiteral("g_sn")),
                       h.warehouse, rows.text(i, QStringLiteral("gl_kdrq"))});
        goods << rows.text(i, QStringLiteral("g_sn"));
    }
    // Created before the first stock change and applied after the ledger rows are recomputed, so
    // it brackets the whole movement; keep that order. The first seven characters of the date are
    // year and month, as in "2024-05".
    MonthTotalChange monthTotal(h.warehouse, h.date.left(7), goods);
    for (int i = 0; i < rows.count(); ++i) {
        const QString gSn = rows.text(i, QStringLiteral("g_sn"));
        const double qty = rows.num(i, QStringLiteral("gl_sl")), out = rows.num(i, QStringLiteral("issued"));
        AddToStockRow(gSn, h.warehouse, -out, -qty, qty, rows.num(i, QStringLiteral("gl_cbj")));
        // The goods total moves by the issued quantity only, matching the current stock of the
        // warehouse. g_xspl counts ledger rows, not units, so it rises by 1 whatever the quantity,
        // on returns too.
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_goods SET g_kc = COALESCE(g_kc, 0) - ?, "
                                        "g_xspl = COALESCE(g_xspl, 0) + 1 WHERE g_sn = ?"),
                         {out, gSn});
    }
    RecomputePostedRows(posted);
    monthTotal.apply();
    return rows.count();
}

}  // namespace

void CountSaleUse(const QString& uSn) {
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_user SET u_xspl = COALESCE(u_xspl, 0) + 1 WHERE u_sn = ?"),
                     {uSn});
}

// The steps build on each other: the line fields are set first, the ledger rows copy them, the
// stock step reads those rows, and the member is settled last. An exception at any point leaves
// before the commit. argFlag hands the earned points to the caller and is set only after the
// commit.
void PostSale(const QString& glDjh) {
    Transaction tx;
    const PointsRules rules = CurrentPointsRules();
    const SaleHeader h = readSaleHeader(kSaleDoc, glDjh);
    // With settlement "0" the amount paid is also what was owed, so a sale of 100 settled with 95
    // is booked as 95 in the ledger and in the member's consumption. Otherwise the payable stands.
    const double receivable = h.settlement == QLatin1String("0") ? h.paid : h.payable;

    CountSaleUse(h.handler);
    postSaleMoneyRows(kSaleDoc, h, receivable);

    // Without separate goods issue the whole quantity leaves the shelf at once. This has to be
    // written before moveSaleStock, which takes the issued quantity from ls_cksl.
    if (!IsTrue(csSpck))
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_lsxssp SET ls_cksl = ls_sl WHERE gl_djh = ?"), {glDjh});
    // The line's own id becomes the link that the ledger rows copy and moveSaleStock joins on, so
    // it must be set before the insert. Nothing has been given up yet, hence the zero.
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_lsxssp SET id2 = id, ls_qxsl = 0 WHERE gl_djh = ?"), {glDjh});
    // The header's issue flag follows its lines whoever wrote the header: a till names none, and the
    // lists of sales still to issue look for 0.
    DBO::ExecSqlText(
        QStringLiteral("UPDATE jxc_lsxsd SET ls_crk = CASE WHEN EXISTS (SELECT 1 FROM jxc_lsxssp l "
                       "WHERE l.gl_djh = ? AND l.ls_sl > COALESCE(l.ls_cksl, 0) + "
                       "COALESCE(l.ls_qxsl, 0)) THEN 0 ELSE 1 END WHERE gl_djh = ?"),
        {glDjh, glDjh});

    const double before = highestGoodsLedgerId();
    insertSaleLedgerRows(kSaleDoc, h,
                         {{"g_name", "substr(g.g_name || COALESCE(l.t_zp, ''), 1, 128)"},
                          {"gl_dj", "l.ls_dj"},
                          {"gl_sl", "l.ls_sl"},
                          {"gl_zje", "l.ls_zje"},
                          {"gl_lr", "COALESCE(l.ls_je, 0) - COALESCE(l.ls_zcb, 0)"},
                          {"gl_dzl", "l.ls_dzl"},
                          {"gl_sysl", "l.ls_sl"},
                          {"gl_bz", "l.ls_bz"},
                          {"gl_tax", "l.ls_tax"},
                          {"gl_taxdj", "l.ls_taxdj"},
                          {"gl_taxje", "l.ls_taxje"},
                          {"gl_je", "l.ls_je"},
                          {"gl_lsj", "l.ls_lsj"},
                          {"gl_cbj", "l.ls_cbj"},
                          {"gl_zcb", "l.ls_zcb"},
                          {"id2", "l.id2"},
                          {"gl_qxsl", "l.ls_qxsl"}});
    // The insert worked out profit as amount less cost; for the discount goods the whole amount
    // counts as profit, whatever cost the line holds.
    DBO::ExecSqlText(
        QStringLiteral("UPDATE jxc_goodslist SET gl_lr = gl_je WHERE gl_djh = ? AND g_sn = ? AND id > ?"),
        {glDjh, kDiscountGoodsSn, before});
    closeSaleStockPart(QStringLiteral("审核销售单"), h, moveSaleStock(kSaleDoc, h, before));

    // Done before the walk-in exit, so the consumption is added for that member number too. The
    // gift step and the member outcome further down therefore see the raised total.
    addMemberConsumption(h.member, receivable);
    // A walk-in sale ends here: no gifts, points, cash back or stored-value change, and 0 points
    // are reported.
    if (isWalkInMember(h.member)) {
        tx.commit();
        argFlag = QStringLiteral("0");
        return;
    }
    if (PayConsumptionGifts(h.member, glDjh) > 0)
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_lsxsd SET ls_zftype = '1' WHERE gl_djh = ?"), {glDjh});
    const SaleMemberOutcome o = saleMemberOutcome(kSaleDoc, h, rules, 1);
    settleSaleMember(kSaleDoc, h, 1, o);
    tx.commit();
    argFlag = QString::number(o.points);
}

// Only the goods side is posted: no money rows, consumption or points, and cost and profit are
// entered as 0. Unlike PostSale it does not set ls_cksl or id2, so the lines must already hold
// them; otherwise the stock step finds no issued quantity.
void PostCountCardUse(const QString& glDjh) {
    Transaction tx;
    const SaleHeader h = readSaleHeader(kSaleDoc, glDjh);
    const double before = highestGoodsLedgerId();
    insertSaleLedgerRows(kSaleDoc, h,
                         {{"g_name", "g.g_name"},
                          {"gl_dj", "l.ls_dj"},
                          {"gl_sl", "l.ls_sl"},
                          {"gl_zje", "l.ls_zje"},
                          {"gl_lr", "0"},
                          {"gl_dzl", "l.ls_dzl"},
                          {"gl_sysl", "l.ls_sl"},
                          {"gl_tax", "l.ls_tax"},
                          {"gl_taxdj", "l.ls_taxdj"},
                          {"gl_taxje", "l.ls_taxje"},
                          {"gl_je", "l.ls_je"},
                          {"gl_lsj", "l.ls_lsj"},
                          {"gl_cbj", "0"},
                          {"gl_zcb", "0"},
                          {"id2", "l.id2"},
                          {"gl_qxsl", "l.ls_qxsl"}});
    moveSaleStock(kSaleDoc, h, before);
    tx.commit();
}

// Opens no transaction of its own, so the updates stand or fall together only inside one held by
// the caller. A document not paid by count card is left alone. Lines of 2 and 3 uses give each
// goods its own share back and raise the member's total by 5.
void ReturnCountCardUses(const QString& glDjh) {
    const DBO::Rows h = DBO::OpenSelectSql(
        QStringLiteral("SELECT hy_sn FROM jxc_lsxsd WHERE gl_djh = ? AND pos_zffs = ? ORDER BY id"),
        {glDjh, kCountCardTender});
    if (h.isEmpty()) return;
    const QString member = h.text(0, QStringLiteral("hy_sn"));
    const DBO::Rows lines = DBO::OpenSelectSql(
        QStringLiteral("SELECT g_sn, ls_sl FROM jxc_lsxssp WHERE gl_djh = ? ORDER BY id"), {glDjh});
    double uses = 0;
    for (int i = 0; i < lines.count(); ++i) {
        const double n = lines.num(i, QStringLiteral("ls_sl"));
        uses += n;
        // The member's first line of the goods takes them back; several lines of one goods are one card.
        DBO::ExecSqlText(
            QStringLiteral("UPDATE jxc_hycs SET hc_cs = COALESCE(hc_cs, 0) + ? WHERE id = (SELECT MIN(id) "
                           "FROM jxc_hycs WHERE hy_sn = ? AND g_sn = ?)"),
            {n, member, lines.text(i, QStringLiteral("g_sn"))});
    }
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_hyxx SET hy_cs = COALESCE(hy_cs, 0) + ? WHERE hy_sn = ?"),
                     {uses, member});
}

// Mirrors PostSale but needs no issue fields, since a return brings its whole quantity back. The
// header amounts are already negative, so payable goes to the money rows and the consumption
// unchanged.
void PostSaleReturn(const QString& glDjh) {
    Transaction tx;
    const PointsRules rules = CurrentPointsRules();
    const SaleHeader h = readSaleHeader(kSaleReturnDoc, glDjh);

    CountSaleUse(h.handler);
    postSaleMoneyRows(kSaleReturnDoc, h, h.payable);

    const double before = highestGoodsLedgerId();
    // Quantities and amounts are negated here, while unit price, unit cost and discount stay
    // positive. Profit is cost less amount: goods returned for 100 that cost 60 give -40,
    // cancelling the 40 earned by the sale.
    insertSaleLedgerRows(kSaleReturnDoc, h,
                         {{"g_name", "g.g_name"},
                          {"gl_dj", "l.th_dj"},
                          {"gl_sl", "-l.th_sl"},
                          {"gl_zje", "-l.th_zje"},
                          {"gl_lr", "COALESCE(l.th_zcb, 0) - COALESCE(l.th_je, 0)"},
                          {"gl_dzl", "l.th_dzl"},
                          {"gl_sysl", "l.th_sl"},
                          {"gl_bz", "l.th_bz"},
                          {"gl_tax", "l.th_tax"},
                          {"gl_taxdj", "l.th_taxdj"},
                          {"gl_taxje", "-l.th_taxje"},
                          {"gl_je", "-l.th_je"},
                          {"gl_lsj", "0"},
                          {"gl_cbj", "l.th_cbj"},
                          {"gl_zcb", "-l.th_zcb"}});
    closeSaleStockPart(QStringLiteral("审核顾客退货单"), h, moveSaleStock(kSaleReturnDoc, h, before));

    addMemberConsumption(h.member, h.payable);
    if (isWalkInMember(h.member)) {
        tx.commit();
        return;
    }
    // The outcome is an argument, so it is complete before settleSaleMember changes the member's
    // row.
    settleSaleMember(kSaleReturnDoc, h, -1, saleMemberOutcome(kSaleReturnDoc, h, rules, -1));
    tx.commit();
}

// Goods that were sold but never issued are taken off the books again. The handler's count, the
// goods totals, points and cash back are left untouched; only the money rows, the ledger, the book
// stock and the consumption move. The rows copy id2 from the return lines, and the log names the
// sale instead of the return.
void PostGivenUpSaleReturn(const QString& glDjh, const QString& saleNo) {
    Transaction tx;
    const SaleHeader h = readSaleHeader(kGivenUpSaleReturnDoc, glDjh);
    postSaleMoneyRows(kGivenUpSaleReturnDoc, h, h.payable);
    const double before = highestGoodsLedgerId();
    insertSaleLedgerRows(kGivenUpSaleReturnDoc, h,
                         {{"g_name", "g.g_name"},
                          {"gl_dj", "l.th_dj"},
                          {"gl_sl", "-l.th_sl"},
                          {"gl_zje", "-l.th_zje"},
                          {"gl_lr", "COALESCE(l.th_zcb, 0) - COALESCE(l.th_zje, 0)"},
                          {"gl_dzl", "l.th_dzl"},
                          {"gl_sysl", "l.th_sl"},
                          {"gl_tax", "l.th_tax"},
                          {"gl_taxdj", "l.th_taxdj"},
                          {"gl_taxje", "-l.th_taxje"},
                          {"gl_je", "-l.th_je"},
                          {"gl_lsj", "0"},
                          {"gl_cbj", "l.th_cbj"},
                          {"gl_zcb", "-l.th_zcb"},
                          {"id2", "l.id2"}});
    const DBO::Rows rows = DBO::OpenSelectSql(
        QStringLiteral(
            "SELECT id, g_sn, gl_kdrq, gl_sl, gl_cbj FROM jxc_goodslist WHERE gl_djh = ? AND id > ? "
            "AND g_sn <> ? ORDER BY id"),
        {glDjh, before, kDiscountGoodsSn});
    QList<PostedLedgerRow> posted;
    QStringList goods;
    for (int i = 0; i < rows.count(); ++i) {
        posted.append(
            {rows.value(i, "id").toLongLong(), rows.text(i, "g_sn"), h.warehouse, rows.text(i, "gl_kdrq")});
        goods << rows.text(i, "g_sn");
    }
    MonthTotalChange monthTotal(h.warehouse, h.date.left(7), goods);
    // Back on the books, no longer sold; the shelf never lost them.
    for (int i = 0; i < rows.count(); ++i) {
        const double qty = rows.num(i, "gl_sl");
        // gl_sl is negative here, so giving up 3 raises the book stock by 3 and lowers the sold
        // quantity by 3. The zero keeps the current stock as it is, which is why moveSaleStock
        // cannot be used.
        AddToStockRow(rows.text(i, "g_sn"), h.warehouse, 0, -qty, qty, rows.num(i, "gl_cbj"));
    }
    RecomputePostedRows(posted);
    monthTotal.apply();
    WriteLog(QStringLiteral("销售单") + saleNo + QStringLiteral("通过审核，共") +
             QString::number(rows.count()) + QStringLiteral("种商品"));
    addMemberConsumption(h.member, h.payable);
    tx.commit();
}

// The description is filled by position: header table with its key, payable and paid columns, then
// line table, key and column stem, then the condition that marks gift lines. The field values come
// from a function, so adminName and the default supplier are read when it is called. They hold
// zero quantity, tax and cost.
void SettleSaleDifference(const QString& glDjh, double received, double receivable) {
    // Gift lines take no share of the difference and keep their prices.
    PaidDifferenceDoc doc{QStringLiteral("jxc_lsxsd"),
                          QStringLiteral("gl_djh"),
                          QStringLiteral("ls_yfje"),
                          QStringLiteral("ls_sfje"),
                          QStringLiteral("jxc_lsxssp"),
                          QStringLiteral("gl_djh"),
                          QStringLiteral("ls_"),
                          QStringLiteral("COALESCE(t_zp, '') <> ''"),
                          true,
                          [] {
                              return DBO::FieldValues{{"ls_dj", 0.0},
                                                      {"ls_sl", 0.0},
                                                      {"a_name", adminName},
                                                      {"ls_dzl", 1.0},
                                                      {"ls_zhje", 0.0},
                                                      {"t_zp", QStringLiteral("")},
                                                      {"ghs_sn", DefaultSupplierSn()},
                                                      {"ls_tax", 0.0},
                                                      {"ls_taxdj", 0.0},
                                                      {"ls_taxje", 0.0},
                                                      {"ls_cksl", 0.0},
                                                      {"ls_lsj", 0.0},
                                                      {"ls_cbj", 0.0},
                                                      {"ls_zcb", 0.0},
                                                      {"ls_cbj2", 0.0}};
                          }};
    SettlePaidDifference(doc, glDjh, received, receivable);
}

// The header names are left empty so that the shared routine has no header to write, and no gift
// condition is given, unlike for a sale.
void SettleSaleReturnDifference(const QString& glDjh, double refunded, double due) {
    // The return's header keeps its amounts negated: the caller writes them.
    PaidDifferenceDoc doc{QString(),
                          QString(),
                          QString(),
                          QString(),
                          QStringLiteral("jxc_xsthsp"),
                          QStringLiteral("gl_djh"),
                          QStringLiteral("th_"),
                          QString(),
                          true,
                          [] {
                              return DBO::FieldValues{
                                  {"th_dj", 0.0},   {"th_sl", 0.0},  {"a_name", adminName}, {"th_dzl", 1.0},
                                  {"th_zhje", 0.0}, {"th_tax", 0.0}, {"th_taxdj", 0.0},     {"th_taxje", 0.0},
                                  {"th_lsj", 0.0},  {"th_cbj", 0.0}, {"th_zcb", 0.0}};
                          }};
    SettlePaidDifference(doc, glDjh, refunded, due);
}

// With csXsdj "1" the price of the newest line of the goods wins, provided that line has a header.
// If there is none, or the setting differs, the goods' own price is taken, and 0 if that is
// missing too. A last price of 0 is not empty text, so it is kept.
QString DefaultSalePrice(const QString& gSn) {
    QString price;
    if (csXsdj == QLatin1String("1"))
        price = DBO::QueryValue(QStringLiteral("SELECT l.ls_dj FROM jxc_lsxssp l WHERE l.g_sn = ? AND EXISTS "
                                               "(SELECT 1 FROM jxc_lsxsd h WHERE h.gl_djh = l.gl_djh) "
                                               "ORDER BY l.id DESC LIMIT 1"),
                                {gSn});
    if (price.isEmpty())
        price =
            DBO::QueryValue(QStringLiteral("SELECT g_sj FROM jxc_goods WHERE g_sn = ? ORDER BY id"), {gSn});
    return NumText(RoundAmount(price.isEmpty() ? 0.0 : price.toDouble(), AmountDecimals()));
}

// The line keeps both prices: the list price in ls_dj and ls_taxdj, the price charged in ls_dhdj.
// For 3 units listed at 100 and charged at 80 the amounts become 240. The issued quantity follows
// the new quantity, and the cost is worked out again from the stored unit cost.
void RepriceSaleLine(const SaleLinePrice& l, const QString& saleNo) {
    const double p = l.price, q = l.quantity, d = l.discount, u = l.listPrice;
    Transaction tx;
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_lsxssp SET ls_dhdj = ?, ls_sl = ?, ls_cksl = ?, ls_dj = ?, "
                                    "ls_taxdj = ?, ls_dzl = ?, ls_zje = ?, ls_je = ?, ls_zhje = ?, "
                                    "ls_zcb = ls_cbj * ? WHERE id = ?"),
                     {p, q, q, u, u, d, q * p, q * p, q * p, q, l.id});
    // The cashier's own lines only: another cashier's lines under the same number are not his.
    if (l.wholeSale)
        DBO::ExecSqlText(
            QStringLiteral("UPDATE jxc_lsxssp SET ls_dhdj = ls_dj * ?, ls_je = ls_dj * ls_sl * ?, "
                           "ls_zje = ls_taxdj * ls_sl * ?, ls_dzl = ? "
                           "WHERE gl_djh = ? AND a_name = ? AND id <> ?"),
            {d, d, d, d, saleNo, adminName, l.id});
    // Only the goods of the edited line gets the new standing price, even when the discount was
    // spread over the whole sale. DefaultSalePrice falls back on this same column.
    if (l.permanent)
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_goods SET g_sj = ? WHERE g_sn = (SELECT g_sn FROM "
                                        "jxc_lsxssp WHERE id = ?)"),
                         {p, l.id});
    tx.commit();
}

}  // namespace Comm
