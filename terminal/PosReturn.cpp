/*
 * Takes goods of a till sale back, in three steps. FindSale looks the sale up and says whether it
 * can be returned; CopySaleLines loads what is left of it as return lines into jxc_xsthsp; Confirm
 * books those lines with the refund. The lines stay in the database between the last two steps, so
 * Confirm checks them again before it writes. All three rely on linesLeft for the quantities still
 * open, which counts booked returns that name the sale in th_fdmc. The number handed in may be
 * replaced on the way, so callers must go on with the one returned.
 */
#include "terminal/PosReturn.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/database/CommErrors.h"
#include "core/database/CommNumbers.h"
#include "core/database/CommSanitize.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/posting/CommSales.h"
#include "core/posting/CommStock.h"
#include "core/state/CommClock.h"
#include "core/state/CommNumbering.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"

namespace PosReturn {

namespace {

const QString kXsthsp = QStringLiteral("jxc_xsthsp");
const QString kNumber = QStringLiteral("gl_djh");
const QString kKind = QStringLiteral("XT");
const QString kAllReturned = QStringLiteral("该销售单已全部退货！");
// Tolerance for comparing quantities and card amounts held as doubles; a remainder no larger than
// this counts as nothing left.
constexpr double kLeast = 0.000001;

// The lines of a till sale (rows) and what is left of each to return (left[i]; -1 for a discount
// line an earlier return took); empty when no goods are left.
struct SaleLines {
    // Row i, left[i] and discount[i] describe the same line. linesLeft fills the three in step, so
    // none may be sorted or filtered alone.
    DBO::Rows rows;
    std::vector<double> left;
    std::vector<bool> discount;  // the document's discount line: taken whole by the first return only
    bool empty() const { return left.empty(); }
};

// The sale's lines, each with what is left after the earlier returns of the sale (those that name it
// in th_fdmc) and what the back office gave up of it. Discount lines count only beside goods left.
SaleLines linesLeft(const QString& saleNo) {
    SaleLines s;
    // The inner query adds up earlier returns per sale line, which id2 of a return line points to.
    // Its join to jxc_xsthd leaves out lines that were loaded but not booked, so an abandoned
    // return uses up nothing. The left join keeps sale lines that were not returned before, with
    // taken and times as 0. The sale number is bound twice, once for each query.
    s.rows = DBO::OpenSelectSql(
        QStringLiteral(
            "SELECT l.id, l.g_sn, l.ls_dj, l.ls_dzl, l.ls_sl, l.ls_zje, l.ls_je, l.ls_tax, l.ls_taxdj, "
            "l.ls_taxje, l.ls_lsj, l.ls_cbj, l.ls_zcb, COALESCE(l.ls_qxsl, 0) AS given_up, "
            "COALESCE(r.taken, 0) AS taken, COALESCE(r.times, 0) AS times FROM jxc_lsxssp l LEFT JOIN "
            "(SELECT s.id2, SUM(s.th_sl) AS taken, COUNT(*) AS times FROM jxc_xsthsp s JOIN jxc_xsthd h "
            "ON h.gl_djh = s.gl_djh WHERE h.th_fdmc = ? GROUP BY s.id2) r ON r.id2 = l.id "
            "WHERE l.gl_djh = ? ORDER BY l.id"),
        {saleNo, saleNo});
    const DBO::Rows& rows = s.rows;
    bool goodsLeft = false;
    for (int i = 0; i < rows.count(); ++i) {
        const bool discount = rows.text(i, QStringLiteral("g_sn")) == Comm::kDiscountGoodsSn;
        double left = -1;
        if (discount) {
            // Counts earlier return rows, not their quantity: a single one is enough to keep the
            // line at -1.
            if (rows.integer(i, QStringLiteral("times")) == 0) left = rows.num(i, QStringLiteral("ls_sl"));
        } else {
            // Of 5 sold with 1 given up and 1.5 returned, 2.5 is left. Rounding to 6 places
            // removes the residue of subtracting doubles, which could otherwise pass for a
            // remainder.
            left = Comm::RoundAmount(rows.num(i, QStringLiteral("ls_sl")) -
                                         rows.num(i, QStringLiteral("given_up")) -
                                         rows.num(i, QStringLiteral("taken")),
                                     6);
            goodsLeft = goodsLeft || left > kLeast;
        }
        s.left.push_back(left);
        s.discount.push_back(discount);
    }
    // A sale without lines ends here too, as does one with only its discount line left, so empty()
    // covers all these cases.
    if (!goodsLeft) return {};
    return s;
}

}  // namespace

// What may still go back to the stored-value card, over all returns of the sale: 50 paid by card
// and an earlier return booked as -20 leave 30. The result does not fall below 0.
double CardRefundLeft(const QString& saleNo) {
    const double paid = DBO::QueryDouble(
        QStringLiteral("SELECT COALESCE(pos_czk, 0) FROM jxc_lsxsd WHERE gl_djh = ? ORDER BY id LIMIT 1"),
        {saleNo});
    // Returns keep their card refund negated.
    const double refunded = -DBO::QueryDouble(
        QStringLiteral("SELECT COALESCE(SUM(pos_czk), 0) FROM jxc_xsthd WHERE th_fdmc = ?"), {saleNo});
    return std::max(0.0, Comm::RoundAmount(paid - refunded, 6));
}

// A sale without a member, or with the walk-in member, has no card to refund to.
bool RefundsToCard(const Sale& sale) { return !sale.hySn.isEmpty() && sale.hySn != Comm::kWalkInMemberSn; }

// The same clean-up is applied before the lookup, so the number kept in Sale is the cleaned one
// and not the text as typed.
QString SaleNumber(const QString& typed) { return Comm::SanitizeInput(typed.trimmed()); }

// Two outcomes must be told apart: found stays false when no till sale has the number, while a
// sale that exists but can't be returned comes back with found true and the reason in refusal.
Found FindSale(const QString& typed) {
    Found f;
    const QString saleNo = SaleNumber(typed);
    if (saleNo.isEmpty()) return f;
    // The sale posting marks a sale that paid out a consumption gift in ls_zftype; a database brought
    // up from an older version may carry the older mark column as well.
    const bool marked = DBO::ColumnExists(QStringLiteral("jxc_lsxsd"), QStringLiteral("pos_zftype"));
    // Without the older column an empty text literal is selected under its name, so the code below
    // reads pos_zftype either way. Only this fixed text goes in through arg; the sale number is
    // bound.
    const DBO::Rows head = DBO::OpenSelectSql(
        QStringLiteral(
            "SELECT a.u_sn, a.ck_sn, a.kh_sn, a.hy_sn, a.ls_xsrq, a.ls_th, a.ls_zftype, %1 AS pos_zftype, "
            "b.hy_bh "
            "FROM jxc_lsxsd a LEFT JOIN jxc_hyxx b ON b.hy_sn = a.hy_sn "
            "WHERE a.gl_djh = ? AND a.ls_zt = 'pos' ORDER BY a.id LIMIT 1")
            .arg(marked ? QStringLiteral("a.pos_zftype") : QStringLiteral("''")),
        {saleNo});
    if (head.isEmpty()) return f;
    f.found = true;
    f.sale.saleNo = saleNo;
    f.sale.uSn = head.text(0, QStringLiteral("u_sn"));
    f.sale.ckSn = head.text(0, QStringLiteral("ck_sn"));
    f.sale.khSn = head.text(0, QStringLiteral("kh_sn"));
    f.sale.hySn = head.text(0, QStringLiteral("hy_sn"));
    f.sale.memberNo = head.text(0, QStringLiteral("hy_bh"));
    f.sale.saleDate = head.text(0, QStringLiteral("ls_xsrq"));
    // The first reason that applies is the one reported. Either mark alone is enough, and the
    // lines are read last, only when the sale's head gives no reason to refuse.
    if (head.text(0, QStringLiteral("ls_zftype")) == QLatin1String("1") ||
        head.text(0, QStringLiteral("pos_zftype")) == QLatin1String("1"))
        f.refusal = QStringLiteral("该销售单使用了消费赠送金额，不能退货！");
    else if (head.integer(0, QStringLiteral("ls_th")) == 1)
        // The back office took the whole sale back already.
        f.refusal = QStringLiteral("该单据已经进行过整单退货，不能重复退货！");
    else if (linesLeft(saleNo).empty())
        f.refusal = kAllReturned;
    return f;
}

// Replaces this cashier's loaded lines with everything still returnable of the sale, and gives
// back the number they were stored under.
QString CopySaleLines(const QString& saleNo, const QString& returnNo) {
    // The remainder is read and the lines are written in one transaction; a refusal leaves before
    // the commit.
    Comm::Transaction tx;
    const SaleLines lines = linesLeft(saleNo);
    if (lines.empty()) throw Comm::Refusal(kAllReturned);
    // A booked return under the number keeps its lines; another till's lines under it move ours away.
    QString number = Comm::NumberForNewLines(kXsthsp, kNumber, kKind, returnNo, Comm::Clock::todayText(),
                                             {QStringLiteral("jxc_xsthd"), true, true});
    // Starts from the first call's result, so a number that has just been replaced is tested for
    // lines as well.
    number = Comm::NumberForNewLines(kXsthsp, kNumber, kKind, number, Comm::Clock::todayText());
    // Loading a sale twice under one number would otherwise double the lines. The a_name condition
    // limits the delete to this cashier's own.
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_xsthsp WHERE gl_djh = ? AND a_name = ?"),
                     {number, Comm::adminName});
    const int decimals = Comm::AmountDecimals();
    const DBO::Rows& r = lines.rows;
    for (int i = 0; i < r.count(); ++i) {
        const double left = lines.left[i];
        const bool discount = lines.discount[i];
        // A discount line is left out only when it was taken before; a goods line is left out once
        // nothing remains of it.
        if (discount ? left < 0 : left <= kLeast) continue;
        const double sold = r.num(i, QStringLiteral("ls_sl"));
        // A line partly returned before offers the rest at its share of the line's figures.
        const bool whole = discount || std::fabs(left - sold) < kLeast;
        // An untouched line keeps its stored figures exactly. For a partly returned one the figure
        // is scaled: 2 left of 3 sold with a total of 10 gives 6.67 at 2 decimals.
        const auto share = [&](const char* column) {
            const double v = r.num(i, QLatin1String(column));
            return whole ? v : Comm::RoundAmount(v * left / sold, decimals);
        };
        // Unit prices and rates are copied as they are; only the line totals go through share.
        // th_zhje receives the quantity sold, not an amount. id2 must hold the sale line's id,
        // since linesLeft and checkWithinSale match returns to sale lines by it.
        DBO::InsertFieldValues(kXsthsp, {{QStringLiteral("gl_djh"), number},
                                         {QStringLiteral("g_sn"), r.text(i, QStringLiteral("g_sn"))},
                                         {QStringLiteral("th_dj"), r.num(i, QStringLiteral("ls_dj"))},
                                         {QStringLiteral("th_dzl"), r.num(i, QStringLiteral("ls_dzl"))},
                                         {QStringLiteral("th_sl"), left},
                                         {QStringLiteral("th_zhje"), sold},
                                         {QStringLiteral("th_zje"), share("ls_zje")},
                                         {QStringLiteral("th_je"), share("ls_je")},
                                         {QStringLiteral("th_tax"), r.num(i, QStringLiteral("ls_tax"))},
                                         {QStringLiteral("th_taxdj"), r.num(i, QStringLiteral("ls_taxdj"))},
                                         {QStringLiteral("th_taxje"), share("ls_taxje")},
                                         {QStringLiteral("th_lsj"), r.num(i, QStringLiteral("ls_lsj"))},
                                         {QStringLiteral("th_cbj"), r.num(i, QStringLiteral("ls_cbj"))},
                                         {QStringLiteral("th_zcb"), share("ls_zcb")},
                                         {QStringLiteral("a_name"), Comm::adminName},
                                         {QStringLiteral("id2"), r.value(i, QStringLiteral("id"))}});
    }
    tx.commit();
    return number;
}

// Sums the lines as they stand now, so it follows edits made after loading; a number without lines
// gives 0.
double LinesTotal(const QString& returnNo) {
    return DBO::QueryDouble(
        QStringLiteral("SELECT COALESCE(SUM(th_zje), 0) FROM jxc_xsthsp WHERE gl_djh = ?"), {returnNo});
}

// Rounds in the customer's favour: if CutDue turns 12.341 into 12.34 at 2 decimals, the refund is
// 12.35.
double RoundRefundUp(double total, int decimals) {
    // The total as text decides, so a sum like 0.1 + 0.2 is not taken for more than 0.3.
    const QString text = Comm::NumText(total);
    const double r = text.toDouble();
    const double cut = PosTender::CutDue(text, decimals).toDouble();
    // A total that has no digits beyond the cut is returned unchanged, so 12.34 doesn't become
    // 12.35.
    if (!(r > cut)) return cut;
    // Adds one unit of the last kept decimal, then rounds away the residue of the addition.
    return Comm::RoundAmount(cut + std::pow(10.0, -decimals), std::min(decimals, 6));
}

namespace {

// Under the write lock: the return's lines stay within what is left of the sale, whatever another
// till booked since they were loaded.
void checkWithinSale(const QString& number, const QString& saleNo) {
    // FindSale tested this too, but the mark may have been set while the operator was working on
    // the return.
    if (DBO::RowExists(QStringLiteral("SELECT 1 FROM jxc_lsxsd WHERE gl_djh = ? AND ls_th = 1"), {saleNo}))
        throw Comm::Refusal(QStringLiteral("该单据已经进行过整单退货，不能重复退货！"));
    const SaleLines lines = linesLeft(saleNo);
    if (lines.empty()) throw Comm::Refusal(kAllReturned);
    // Summed per sale line, because several return lines may point to the same one: two lines of 2
    // against 3 left would each pass alone, but together they are refused.
    const DBO::Rows taken = DBO::OpenSelectSql(
        QStringLiteral("SELECT id2, SUM(th_sl) AS sl FROM jxc_xsthsp WHERE gl_djh = ? GROUP BY id2"),
        {number});
    for (int i = 0; i < taken.count(); ++i) {
        const QString id = taken.text(i, QStringLiteral("id2"));
        // Stays -1 when the sale has no line with that id, and the return is then refused as well.
        int line = -1;
        for (int j = 0; j < lines.rows.count() && line < 0; ++j)
            if (lines.rows.text(j, QStringLiteral("id")) == id) line = j;
        // A discount line holds no quantity: it may go once, whole.
        const bool fits = line >= 0 && (lines.discount[line] ? lines.left[line] >= 0
                                                             : taken.num(i, QStringLiteral("sl")) <=
                                                                   lines.left[line] + kLeast);
        if (!fits) throw Comm::Refusal(QStringLiteral("退货数量不能大于销售数量！"));
    }
}

}  // namespace

// Books the return and gives back the number used. It settles the number, checks lines and card
// amount, writes the till's lines and head, writes the return's head and then posts it, all in one
// transaction. Whatever it refuses is thrown as Comm::Refusal before the first insert.
QString Confirm(const QString& returnNo, const Sale& sale, const Refund& refund) {
    using PosTender::Tender;
    const auto& t = refund.tender;
    // Needs no database, so it comes before the transaction. Rounding to 2 places keeps a tiny
    // residue from counting as a card refund.
    if (Comm::RoundAmount(t[Tender::Stored], 2) != 0 && !RefundsToCard(sale))
        throw Comm::Refusal(QStringLiteral("无卡客户不能使用储值卡结账！"));
    // Opened before the checks, so that they and the writes resting on them belong to one
    // transaction.
    Comm::Transaction tx;
    // Another till may have booked the number meanwhile or have lines under it: the operator's lines
    // move to a fresh one.
    QString number = returnNo;
    // The first pass tests the number against booked returns, the second uses the default
    // NumberHeld; each starts from the number the previous one gave.
    for (const Comm::NumberHeld& held :
         {Comm::NumberHeld{QStringLiteral("jxc_xsthd"), true}, Comm::NumberHeld{}})
        number = Comm::NumberForNewLines(kXsthsp, kNumber, kKind, number, Comm::Clock::todayText(), held);
    if (!DBO::RowExists(QStringLiteral("SELECT 1 FROM jxc_xsthsp WHERE gl_djh = ?"), {number}))
        throw Comm::Refusal(QStringLiteral("列表中没有退货商品！"));
    // Runs after the number is settled, because it reads the return lines stored under it.
    checkWithinSale(number, sale.saleNo);
    // With 50 paid by card and 20 already refunded, 30 passes and 30.01 is refused.
    if (t[Tender::Stored] > CardRefundLeft(sale.saleNo) + kLeast)
        throw Comm::Refusal(QStringLiteral("储值卡金额不能大于应付金额！"));
    // The till keeps a return as a negative sale: quantity, totals and cost total change sign,
    // while unit price, unit cost and discount rate stay as they are.
    DBO::ExecSqlText(
        QStringLiteral(
            "INSERT INTO jxc_posxssp (gl_djh, g_sn, pos_dj, pos_sl, pos_zje, pos_dzl, pos_zhje, "
            "a_name, pos_cbj, pos_zcb, pos_lsj, t_zp) "
            "SELECT gl_djh, g_sn, th_dj, -th_sl, -th_zje, th_dzl, -th_zje, a_name, th_cbj, -th_zcb, "
            "th_lsj, '' FROM jxc_xsthsp WHERE gl_djh = ? ORDER BY id"),
        {number});
    // The discount the returned goods carried: 2 pieces at 10 with a line total of 18 give 2,
    // which is stored below as -2.
    const double given = DBO::QueryDouble(
        QStringLiteral("SELECT COALESCE(SUM(th_dj * th_sl - th_zje), 0) FROM jxc_xsthsp WHERE gl_djh = ?"),
        {number});
    // The refund agreed with the customer, not the sum of the lines; rounding can make the two
    // differ.
    const double r = refund.amount;
    // As the counter's return: the goods' cost at their average purchase price less the refund.
    const double cost = DBO::QueryDouble(
        QStringLiteral("SELECT COALESCE(SUM(l.th_sl * COALESCE(g.g_pjjj, 0)), 0) FROM jxc_xsthsp l "
                       "JOIN jxc_goods g ON g.g_sn = l.g_sn WHERE l.gl_djh = ?"),
        {number});
    // Due, received and each tender are negated, so sums over sales and returns offset each other.
    // The change is stored without a sign change, and text that is no number gives 0. The test on
    // given avoids storing a negative zero.
    DBO::InsertFieldValues(QStringLiteral("jxc_posxsd"),
                           {{QStringLiteral("gl_djh"), number},
                            {QStringLiteral("hy_sn"), sale.hySn},
                            {QStringLiteral("kh_sn"), sale.khSn},
                            {QStringLiteral("ck_sn"), sale.ckSn},
                            {QStringLiteral("u_sn"), sale.uSn},
                            {QStringLiteral("pos_xsrq"), Comm::Clock::nowText()},
                            {QStringLiteral("pos_yfje"), -r},
                            {QStringLiteral("pos_sfje"), -r},
                            {QStringLiteral("pos_mlje"), 0},
                            {QStringLiteral("pos_yhje"), 0},
                            {QStringLiteral("pos_yhzkje"), given == 0 ? 0.0 : -given},
                            {QStringLiteral("a_name"), Comm::adminName},
                            {QStringLiteral("pos_note"), refund.note.trimmed()},
                            {QStringLiteral("pos_zffs"), 1},
                            {QStringLiteral("pos_xj"), -t[Tender::Cash]},
                            {QStringLiteral("pos_czk"), -t[Tender::Stored]},
                            {QStringLiteral("pos_yhk"), -t[Tender::Bank]},
                            {QStringLiteral("pos_djq"), -t[Tender::Voucher]},
                            {QStringLiteral("pos_wxje"), -t[Tender::WeChat]},
                            {QStringLiteral("pos_zfbje"), -t[Tender::Alipay]},
                            {QStringLiteral("pos_zlje"), refund.changeText.toDouble()},
                            {QStringLiteral("pos_zjf"), 0},
                            {QStringLiteral("pos_bcjf"), 0},
                            {QStringLiteral("pos_jfye"), 0}});
    // Read once, so the return date and the check date agree even when midnight passes between the
    // two.
    const QString today = Comm::Clock::todayText();
    // th_fdmc ties this return to its sale: without it linesLeft and CardRefundLeft would offer
    // the same goods and card money again. pos_czk is negative here, as CardRefundLeft expects.
    // th_lr is cost less refund: goods costing 14 and refunded at 20 give -6.
    DBO::InsertFieldValues(QStringLiteral("jxc_xsthd"),
                           {{QStringLiteral("gl_djh"), number},
                            {QStringLiteral("hy_sn"), sale.hySn},
                            {QStringLiteral("kh_sn"), sale.khSn},
                            {QStringLiteral("ck_sn"), sale.ckSn},
                            {QStringLiteral("u_sn"), sale.uSn},
                            {QStringLiteral("th_xsrq"), today},
                            {QStringLiteral("th_yfje"), -r},
                            {QStringLiteral("th_sfje"), -r},
                            {QStringLiteral("th_fpje"), -r},
                            {QStringLiteral("pos_czk"), -t[Tender::Stored]},
                            {QStringLiteral("th_note"), QString(QLatin1String(""))},
                            {QStringLiteral("th_fpno"), QString(QLatin1String(""))},
                            {QStringLiteral("a_name"), Comm::adminName},
                            {QStringLiteral("th_status"), 1},
                            {QStringLiteral("th_checker"), Comm::adminName},
                            {QStringLiteral("th_chkrq"), today},
                            {QStringLiteral("th_jsfs"), 1},
                            {QStringLiteral("th_hkje"), 0},
                            {QStringLiteral("th_kmmc"), QStringLiteral("现金")},
                            {QStringLiteral("th_qk"), 1},
                            {QStringLiteral("th_lr"), cost - r},
                            {QStringLiteral("th_fdmc"), sale.saleNo}});
    // Receives only the number, so the lines and both heads are written before it is called.
    Comm::PostSaleReturn(number);
    // Stays behind the posting: run earlier, it would miss any jxc_goodslist rows the posting adds
    // under this number.
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_goodslist SET gl_fdmc = '99' WHERE gl_djh = ?"), {number});
    tx.commit();
    // May differ from returnNo, so later steps such as printing must use this one.
    return number;
}

}  // namespace PosReturn
