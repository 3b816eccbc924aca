/*
 * Prices counter lines and turns a member's scratch basket in jxc_tempspxf into a posted sale or
 * return. Basket() gives the row condition that totalling, copying and clearing one member's
 * basket share, so they all see the same rows. Record and RecordReturn follow one path: open a
 * transaction, compare the basket total with the confirmed one, draw a number, write lines and
 * header under it, post, commit. Nothing is held between calls; what the operator confirmed comes
 * in through Sale and Return, and a mismatch is thrown as a Comm::Refusal before any number is
 * drawn.
 */
#include "frontdesk/DeskSale.h"

#include <cmath>

#include "core/database/CommErrors.h"
#include "core/database/CommNumbers.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/posting/CommSales.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommNumbering.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/doc/LineMath.h"

namespace DeskSale {

namespace {

// Tolerance for comparing sums of doubles: 0.1 + 0.2 differs from 0.3 by far less than this and
// counts as equal, while a real difference of 0.01 is far above it.
constexpr double kCent = 0.000001;

// Reads a period end in one of three lengths, since the goods row holds it as text. A part that is
// left out counts as zero, so a date alone means midnight at the start of that day. Text that fits
// none of the formats gives an invalid QDateTime, which WithinPeriod tests for.
QDateTime periodTime(const QString& text) {
    const QString t = text.trimmed();
    for (const char* f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
        const QDateTime d = QDateTime::fromString(t, QString::fromLatin1(f));
        if (d.isValid()) return d;
    }
    return {};
}

}  // namespace

// The condition names the scratch table by the alias t, so each query that embeds it must use that
// alias.
ScratchScope Basket(const QString& memberSn) { return {QStringLiteral("t.hy_sn = ?"), {memberSn}}; }

// condition(p) returns the WHERE text and puts its values into p, so it has to run before p is
// handed to the query. The sum over no rows is NULL in SQL, which COALESCE turns into 0.
double BasketTotal(const QString& memberSn) {
    DBO::Params p;
    const QString where = Basket(memberSn).condition(p);
    return DBO::QueryDouble(
        QStringLiteral("SELECT COALESCE(sum(t.ts_zje), 0) FROM jxc_tempspxf t WHERE %1").arg(where), p);
}

// COALESCE makes a NULL member compare like an empty one, so rows without a member fall outside
// the scope and survive.
void ClearBaskets() { PickCopy::ClearScope({QStringLiteral("COALESCE(t.hy_sn, '') <> ''"), {}}); }

// With own total decimals set to 1, for example, 12.34 is stored as 12.3.
double StoredAmount(double amount) {
    return Comm::settings.ownTotalDecimals() ? Comm::RoundAmount(amount, Comm::TotalDecimals())
                                             : LineMath::RoundedAmount(amount);
}

bool WithinPeriod(const QString& from, const QString& to, const QDateTime& now) {
    const QDateTime a = periodTime(from), b = periodTime(to);
    // An empty or unreadable end therefore switches a time-limited special price off instead of
    // leaving it open-ended.
    if (!a.isValid() || !b.isValid()) return false;
    // Drops the milliseconds so that the last second counts in full: at 23:59:59.400 a period
    // ending 23:59:59 still holds.
    const QDateTime n = now.addMSecs(-now.time().msec());
    return a <= n && n <= b;
}

// Works out a base price first and lets a special or member price replace it. With a preset price
// of 10, g_tj 8 and g_hyj 0 inside the period, the walk-in member gets 8 and a card member stays
// at 10. If several rows share the goods number, the one with the lowest id decides.
double LinePrice(const QString& gSn, const QString& memberSn) {
    const DBO::Rows g = DBO::OpenSelectSql(
        QStringLiteral("SELECT g_sj, g_tjsp, g_tjqx, g_ks, g_js, g_tj, g_hyj FROM jxc_goods WHERE g_sn = ? "
                       "ORDER BY id LIMIT 1"),
        {gSn});
    // Unknown goods start from 0 and raise no error.
    if (g.isEmpty()) return 0;
    double price =
        Comm::settings.salePriceKind() == 1 ? Comm::DefaultSalePrice(gSn).toDouble() : g.num(0, "g_sj");
    const bool special = g.num(0, "g_tjsp") != 0;
    // A g_tjqx of 0 means the special price has no time limit, so the period texts are not even
    // read.
    const bool inPeriod =
        g.num(0, "g_tjqx") == 0 || WithinPeriod(g.text(0, "g_ks"), g.text(0, "g_js"), Comm::Clock::now());
    if (special && inPeriod) {
        // The walk-in member has the special price, a card member the member price; never the other.
        const double own = g.num(0, memberSn == Comm::kWalkInMemberSn ? "g_tj" : "g_hyj");
        // Zero stands for "no such price", so the base price remains and the goods are not given
        // away.
        if (own != 0) price = own;
    }
    return price;
}

// The checks come before the number is drawn, so a refused sale uses none up. A throw at any step
// leaves the function before commit.
QString Record(const Sale& sale) {
    const Tenders& t = sale.tenders;
    const double received = t.received();
    QString number;
    Comm::Transaction tx;
    // The basket as it stands now is what the operator confirmed and was paid for, or nothing is sold.
    const double sum = BasketTotal(sale.memberSn);
    // A basket confirmed at 50.00 that now adds up to 60.00 is refused, because the tenders were
    // taken for 50.00.
    if (std::fabs(sum - sale.basketSum) > kCent)
        throw Comm::Refusal(QStringLiteral("消费商品已被修改，请重新确定！"));
    // The balance is read only when stored value is used. Spending it to the last cent is allowed:
    // with 100.00 on the card, 100.00 passes and 100.01 is refused.
    if (t.stored > kCent) {
        const double balance = DBO::QueryDouble(
            QStringLiteral("SELECT COALESCE(hy_zhje, 0) FROM jxc_hyxx WHERE hy_sn = ?"), {sale.memberSn});
        if (t.stored > balance + kCent) throw Comm::Refusal(QStringLiteral("储值卡金额不能大于账户余额！"));
    }
    number = Comm::NextDocNo(QStringLiteral("jxc_lsxssp"), QStringLiteral("gl_djh"), QStringLiteral("XS"));
    // The number goes in first because its placeholder, in the SELECT list, stands before those of
    // the WHERE clause; condition(p) then adds the basket's values behind it.
    DBO::Params p{number};
    const QString where = Basket(sale.memberSn).condition(p);
    // The database copies the rows in one statement, in basket order. Missing figures become 0 and
    // a missing ts_dzl becomes 1, so the document lines hold no NULL there.
    DBO::ExecSqlText(
        QStringLiteral(
            "INSERT INTO jxc_lsxssp (gl_djh, ls_dj, ls_sl, ls_zje, g_sn, a_name, ls_dzl, ls_zhje, t_zp, "
            "ls_je, "
            "ls_tax, ls_taxdj, ls_taxje, ls_lsj, ls_cksl, ls_cbj, ls_zcb) "
            "SELECT ?, COALESCE(t.ts_dj, 0), COALESCE(t.ts_sl, 0), COALESCE(t.ts_zje, 0), t.g_sn, t.a_name, "
            "COALESCE(t.ts_dzl, 1), COALESCE(t.ts_zje, 0), COALESCE(t.t_zp, ''), COALESCE(t.ts_je, 0), "
            "COALESCE(t.ts_tax, 0), COALESCE(t.ts_taxdj, 0), COALESCE(t.ts_taxje, 0), COALESCE(t.ts_lsj, 0), "
            "COALESCE(t.ts_sl, 0), COALESCE(t.ts_cbj, 0), COALESCE(t.ts_zcb, 0) "
            "FROM jxc_tempspxf t WHERE %1 ORDER BY t.id")
            .arg(where),
        p);
    // The salesman's sales counter is raised by the posting, once per sale.
    const double cost = DBO::QueryDouble(
        QStringLiteral("SELECT COALESCE(sum(l.ls_sl * COALESCE(g.g_pjjj, 0)), 0) FROM jxc_lsxssp l "
                       "JOIN jxc_goods g ON g.g_sn = l.g_sn WHERE l.gl_djh = ?"),
        {number});
    // Read once, so that the sale date and the check date of a document agree even around
    // midnight.
    const QString today = Comm::Clock::todayText();
    // The due amount is the basket sum and the received amount is net of change: 100 in cash with
    // 20 back is stored as pos_xj 100, pos_zlje 20 and ls_sfje 80. The profit is the total to
    // collect less the cost of the lines just written, so 80 against a cost of 55 gives 25.
    DBO::InsertFieldValues(QStringLiteral("jxc_lsxsd"),
                           {{QStringLiteral("gl_djh"), number},
                            {QStringLiteral("kh_sn"), sale.memberSn},
                            {QStringLiteral("hy_sn"), sale.memberSn},
                            {QStringLiteral("ck_sn"), sale.ckSn},
                            {QStringLiteral("u_sn"), sale.uSn},
                            {QStringLiteral("ls_xsrq"), today},
                            {QStringLiteral("ls_chkrq"), today},
                            {QStringLiteral("ls_yfje"), sum},
                            {QStringLiteral("ls_sfje"), received},
                            {QStringLiteral("ls_yhje"), t.roundOff},
                            {QStringLiteral("a_name"), Comm::adminName},
                            {QStringLiteral("ls_checker"), Comm::adminName},
                            {QStringLiteral("ls_note"), sale.note},
                            {QStringLiteral("ls_status"), 1},
                            {QStringLiteral("ls_th"), 0},
                            {QStringLiteral("ls_qk"), 0},
                            {QStringLiteral("ls_jsfs"), 0},
                            {QStringLiteral("ls_dhbz"), 0},
                            {QStringLiteral("ls_hkje"), 0},
                            {QStringLiteral("ls_fpje"), 0},
                            {QStringLiteral("pos_sdjf"), 0},
                            {QStringLiteral("pos_xfcs"), 0},
                            {QStringLiteral("ls_kmmc"), QStringLiteral("现金")},
                            {QStringLiteral("ls_fpno"), QString(QLatin1String(""))},
                            {QStringLiteral("ls_zt"), QStringLiteral("qtxs")},
                            {QStringLiteral("ls_lr"), sale.total - cost},
                            {QStringLiteral("pos_zffs"), 5},
                            {QStringLiteral("pos_xj"), t.cash},
                            {QStringLiteral("pos_czk"), t.stored},
                            {QStringLiteral("pos_yhk"), t.bank},
                            {QStringLiteral("pos_djq"), t.voucher},
                            {QStringLiteral("pos_wxje"), t.wechat},
                            {QStringLiteral("pos_zfbje"), t.alipay},
                            {QStringLiteral("pos_zlje"), t.change},
                            {QStringLiteral("pos_mlje"), t.roundOff}});
    // A lowered total or a round-off becomes a discount on the document.
    if (t.roundOff != 0 || sale.total < sale.due) Comm::SettleSaleDifference(number, received, sum);
    // Gets only the number, so lines, header and any settled difference have to be in place before
    // this call.
    Comm::PostSale(number);
    // Emptied after its rows were copied and before the commit, so the basket goes together with
    // the sale being recorded.
    PickCopy::ClearScope(Basket(sale.memberSn));
    tx.commit();
    return number;
}

// Mirrors Record, but the lines keep positive quantities and amounts and only the header carries
// the refund as negative.
QString RecordReturn(const Return& r) {
    Comm::Transaction tx;
    const double sum = BasketTotal(r.memberSn);
    if (std::fabs(sum - r.basketSum) > kCent)
        throw Comm::Refusal(QStringLiteral("退货商品已被修改，请重新确定！"));
    // The posting counts the return as a use of the staff member, once.
    DBO::Params cp;
    // A parameter list of its own, since the cost query has the basket's placeholders but none for
    // the number.
    const QString basket = Basket(r.memberSn).condition(cp);
    // Taken from the basket, as the return's lines do not exist yet at this point. Each quantity
    // is multiplied by the goods' current g_pjjj, a missing one counting as 0.
    const double cost = DBO::QueryDouble(
        QStringLiteral("SELECT COALESCE(sum(t.ts_sl * COALESCE(g.g_pjjj, 0)), 0) FROM jxc_tempspxf t "
                       "JOIN jxc_goods g ON g.g_sn = t.g_sn WHERE %1")
            .arg(basket),
        cp);
    const QString number =
        Comm::NextDocNo(QStringLiteral("jxc_xsthsp"), QStringLiteral("gl_djh"), QStringLiteral("XT"));
    DBO::Params p{number};
    const QString where = Basket(r.memberSn).condition(p);
    // Unlike a sale, a return carries no tax: the tax columns are written as 0, th_taxdj repeats
    // the plain price and th_je the line total.
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_xsthsp (gl_djh, th_dj, th_sl, th_zje, g_sn, a_name, th_dzl, th_zhje, "
                       "th_je, th_tax, th_taxdj, th_taxje, th_lsj, th_cbj, th_zcb) "
                       "SELECT ?, COALESCE(t.ts_dj, 0), COALESCE(t.ts_sl, 0), COALESCE(t.ts_zje, 0), t.g_sn, "
                       "t.a_name, COALESCE(t.ts_dzl, 1), COALESCE(t.ts_zje, 0), COALESCE(t.ts_zje, 0), 0, "
                       "COALESCE(t.ts_dj, 0), 0, COALESCE(t.ts_lsj, 0), COALESCE(t.ts_cbj, 0), "
                       "COALESCE(t.ts_zcb, 0) FROM jxc_tempspxf t WHERE %1 ORDER BY t.id")
            .arg(where),
        p);
    // A lowered refund becomes a discount on the return, as on a sale.
    if (r.amount < sum - kCent) Comm::SettleSaleReturnDifference(number, r.amount, sum);
    const QString today = Comm::Clock::todayText();
    // The refund sits in exactly one tender, and pos_zffs must match it: 2 with pos_czk for stored
    // value, 1 with pos_xj for cash. The profit is the reverse of a sale's: refunding 30 for goods
    // that cost 20 gives -10.
    DBO::InsertFieldValues(QStringLiteral("jxc_xsthd"),
                           {{QStringLiteral("gl_djh"), number},
                            {QStringLiteral("kh_sn"), r.memberSn},
                            {QStringLiteral("hy_sn"), r.memberSn},
                            {QStringLiteral("ck_sn"), r.ckSn},
                            {QStringLiteral("u_sn"), r.uSn},
                            {QStringLiteral("th_xsrq"), today},
                            {QStringLiteral("th_yfje"), -r.amount},
                            {QStringLiteral("th_sfje"), -r.amount},
                            {QStringLiteral("a_name"), Comm::adminName},
                            {QStringLiteral("th_note"), r.note},
                            {QStringLiteral("th_qk"), 0},
                            {QStringLiteral("th_status"), 1},
                            {QStringLiteral("th_checker"), Comm::adminName},
                            {QStringLiteral("th_chkrq"), today},
                            {QStringLiteral("th_jsfs"), 0},
                            {QStringLiteral("th_kmmc"), QStringLiteral("现金")},
                            {QStringLiteral("pos_zffs"), r.storedValue ? 2 : 1},
                            {QStringLiteral("pos_xj"), r.storedValue ? 0.0 : -r.amount},
                            {QStringLiteral("pos_czk"), r.storedValue ? -r.amount : 0.0},
                            {QStringLiteral("pos_yhk"), 0},
                            {QStringLiteral("pos_djq"), 0},
                            {QStringLiteral("th_zt"), QStringLiteral("qtxs")},
                            {QStringLiteral("pos_sdjf"), 0},
                            {QStringLiteral("th_lr"), cost - r.amount},
                            {QStringLiteral("th_fpno"), QString(QLatin1String(""))},
                            {QStringLiteral("th_fpje"), 0}});
    // Runs last before the commit, as it finds the lines and the header by their number.
    Comm::PostSaleReturn(number);
    tx.commit();
    return number;
}

}  // namespace DeskSale
