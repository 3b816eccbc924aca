/*
 * Reads the points settings into rules, picks member levels from the bands in jxc_hyfl, hands
 * points up the referrer chain and pays stored-value gifts from top-up plans. Plans and the gifts
 * paid from them share the table jxc_hyxf: hs_zsfs holds 1 to 4 on a plan row and 0, -1 or -3 on a
 * gift row. A payment inserts a gift row, moves the plan's date and remaining amount, then credits
 * the member in jxc_hyxx. The login run wraps these steps in its own transaction; the functions
 * for sales and referrers open none, so their writes stand together only inside the caller's.
 */
#include "core/members/CommMembers.h"

#include <QDate>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "core/database/CommErrors.h"
#include "core/database/CommNumbers.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/state/CommClock.h"
#include "core/state/CommLog.h"
#include "core/state/CommNumbering.h"
#include "core/state/CommState.h"

namespace Comm {

namespace {

// A number setting: empty counts as 0; anything else that is not a number refuses.
double pointsSettingNumber(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return 0;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v)) throw Refusal(QStringLiteral("会员积分设置中的数值无效：") + text);
    return v;
}

// The fraction is dropped: "2.9" gives 2, and "0.5" gives 0, which switches a factor or divisor
// off.
qint64 pointsSettingWhole(const QString& text) { return TruncPoints(pointsSettingNumber(text)); }

// A member flag that counts as on unless it says "0" or "False" (an empty flag is on).
bool memberFlagNotOff(const QString& flag) {
    // The comparison is exact, so "false" in lower case counts as on.
    return flag != QLatin1String("0") && flag != QLatin1String("False");
}

// Only the first ten characters are read, so a stored time after the date does no harm. Unreadable
// text gives an invalid date, which callers must test.
QDate planDateOf(const QString& text) {
    return QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
}

// Month boundaries crossed from a to b (negative when b is earlier).
int planMonthsBetween(const QDate& a, const QDate& b) {
    // Days play no part: 31 January to 1 February is 1, 1 to 31 January is 0. December 2023 to
    // February 2024 is 12 + 2 - 12 = 2.
    return (b.year() - a.year()) * 12 + b.month() - a.month();
}

// ---- Top-up plans ----

enum class PlanPeriod { Month, Day };

// One jxc_hyxf row read as a plan. Kinds 1 (by month) and 3 (by day) are paid by the login run; 2
// (by month) and 4 (by day) lose periods through lapseTopUpPlans, and a sale pays kind 2.
struct TopUpPlan {
    qint64 id = 0;
    QString hySn;
    QString docNo;  // the top-up that carries the plan
    double left = 0;
    double perPeriod = 0;
    QDate last;        // last payment; invalid when unreadable (never due)
    QString lastText;  // as stored
};

// The note and state of a gift row a sale pays, after the top-up's and the sale's number.
const QString kConsumptionGiftNote = QStringLiteral("该单据充值按月消费赠送，本次消费赠送：1个月");
// ReverseConsumptionGifts matches the stored state exactly and cuts the note by its length, so
// changing either text would leave gift rows already written unmatched.
const QString kConsumptionGiftState = QStringLiteral("本月消费到账");

// A null hySn, the default, reads the plans of all members; an empty but non-null one still
// filters. The order by id decides which plan FirstDueConsumptionGift reports.
std::vector<TopUpPlan> readTopUpPlans(int kind, const QString& hySn = {}) {
    QString sql =
        QStringLiteral("SELECT id, hy_sn, gl_djh, hs_zsje, hs_myje, xf_zsrq FROM jxc_hyxf WHERE hs_zsfs = ?");
    DBO::Params params{kind};
    if (!hySn.isNull()) {
        sql += QLatin1String(" AND hy_sn = ?");
        params << hySn;
    }
    const DBO::Rows rows = DBO::OpenSelectSql(sql + QLatin1String(" ORDER BY id"), params);
    std::vector<TopUpPlan> plans;
    plans.reserve(rows.count());
    for (int i = 0; i < rows.count(); ++i) {
        TopUpPlan p;
        p.id = rows.value(i, QStringLiteral("id")).toLongLong();
        p.hySn = rows.text(i, QStringLiteral("hy_sn"));
        p.docNo = rows.text(i, QStringLiteral("gl_djh"));
        p.left = rows.num(i, QStringLiteral("hs_zsje"));
        p.perPeriod = rows.num(i, QStringLiteral("hs_myje"));
        p.lastText = rows.text(i, QStringLiteral("xf_zsrq"));
        p.last = planDateOf(p.lastText);
        plans.push_back(p);
    }
    return plans;
}

// An unreadable last payment gives 0, so such a plan is neither paid nor lapsed. The result is
// negative when `from` is the later date; callers compare with 1.
int planPeriodsBetween(PlanPeriod period, const QDate& from, const QDate& to) {
    if (!from.isValid()) return 0;
    return period == PlanPeriod::Month ? planMonthsBetween(from, to) : static_cast<int>(from.daysTo(to));
}

// One gift row of the stored-value journal.
void insertStoredValueGift(const QString& number, const QString& hySn, double amount, const QString& note,
                           const QString& state, int kind) {
    // Writes the journal row only; the caller credits the member and advances the plan. `kind`
    // must not be 1 to 4, or the gift would be read back as a plan.
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_hyxf (gl_djh, hy_sn, xf_rq, xf_je, xf_yhje, xf_djq, xf_czk, xf_xj, "
                       "xf_xyk, xf_wxje, xf_zfbje, xf_zlje, a_name, xf_note, xf_zt, xf_zsrq, hs_zsfs, "
                       "hs_myje, hs_zsje) VALUES (?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, ?, ?, ?, ?, ?, 0, 0)"),
        {number, hySn, Clock::todayText(), amount, adminName, note, state, Clock::todayText(), kind});
}

// Serves payments and lapses alike. It subtracts without a floor, so lapseTopUpPlans clears
// negative amounts afterwards.
void advanceTopUpPlan(qint64 id, double paid, const QString& date) {
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_hyxf SET xf_zsrq = ?, hs_zsje = hs_zsje - ? WHERE id = ?"),
                     {date, paid, id});
}

// A missing balance counts as 0. A negative amount takes money back, as cancelling a sale does.
void creditMemberStoredValue(const QString& hySn, double amount) {
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_hyxx SET hy_zhje = COALESCE(hy_zhje, 0) + ? WHERE hy_sn = ?"),
                     {amount, hySn});
}

// Pays the due periods of every plan of a kind, the plans with the most due periods first; a plan
// whose remaining amount does not cover all its due periods is paid the most it covers. Adds what
// each member was paid to `credits`.
void payDueTopUpPlans(int kind, PlanPeriod period, const QString& number,
                      std::map<QString, double>& credits) {
    const QDate today = Clock::today();
    const QString todayText = Clock::todayText();
    std::vector<TopUpPlan> plans = readTopUpPlans(kind);
    std::vector<int> due(plans.size());
    int most = 0;
    // `most` is the starting count for the loop below; plans that cannot cover even one period do
    // not raise it.
    for (size_t i = 0; i < plans.size(); ++i) {
        due[i] = planPeriodsBetween(period, plans[i].last, today);
        if (plans[i].left >= plans[i].perPeriod && due[i] >= 1) most = std::max(most, due[i]);
    }
    const bool monthly = period == PlanPeriod::Month;
    std::vector<bool> paid(plans.size(), false);
    // Counts down so that each plan meets its largest affordable count first. With 250 left, 100
    // per period and 3 due, k = 3 needs 300 and is skipped, k = 2 pays 200 and leaves 50. `paid`
    // then stops k = 1 from paying again, and as the date moves to today the third period is not
    // paid later.
    for (int k = most; k >= 1; --k) {
        for (size_t i = 0; i < plans.size(); ++i) {
            const TopUpPlan& p = plans[i];
            if (paid[i] || p.left < p.perPeriod * k || due[i] < k) continue;
            const double amount = p.perPeriod * k;
            const QString note = p.docNo +
                                 (monthly ? QStringLiteral("该单据充值按月赠送，本次赠送：")
                                          : QStringLiteral("该单据充值按天赠送，本次赠送：")) +
                                 QString::number(k) +
                                 (monthly ? QStringLiteral("个月") : QStringLiteral("天"));
            insertStoredValueGift(number, p.hySn, amount, note,
                                  monthly ? QStringLiteral("按月到账") : QStringLiteral("按天到账"),
                                  monthly ? -1 : -3);
            advanceTopUpPlan(p.id, amount, todayText);
            // Summed per member, as one member may hold several plans; the balance itself is
            // credited by PostScheduledGifts.
            credits[p.hySn] += amount;
            paid[i] = true;
        }
    }
}

// Plans paid only in months (days) the member buys lose the periods that passed without a purchase
// up to `until`; none goes below zero.
void lapseTopUpPlans(int kind, PlanPeriod period, const QDate& until) {
    const QString untilText = until.toString(QStringLiteral("yyyy-MM-dd"));
    for (const TopUpPlan& p : readTopUpPlans(kind)) {
        const int lapsed = planPeriodsBetween(period, p.last, until);
        // The date moves to `until`, not to today, so the current period stays payable. With a
        // last payment in January and a run in April, `until` lies in March: two months lapse and
        // April is still due.
        if (p.left >= p.perPeriod && lapsed >= 1) advanceTopUpPlan(p.id, p.perPeriod * lapsed, untilText);
    }
    // The lapsed periods may exceed what was left: 3 periods of 100 against 250 give -50, which
    // becomes 0 here.
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_hyxf SET hs_zsje = 0 WHERE hs_zsfs = ? AND hs_zsje < 0"),
                     {kind});
}

}  // namespace

// ---- Rules ----

PointsRules CurrentPointsRules() {
    // The settings are read anew on each call. The period dates are taken over as text without a
    // check, since they are only compared as text later.
    PointsRules r;
    r.perPoint = pointsSettingNumber(jfMfje);
    r.onConsumption = jfJfgz.trimmed() != QLatin1String("0");
    r.carryRemainder = IsTrue(jfYelj);
    r.passToReferrers = IsTrue(jfDjjf);
    r.referrerDivisor = pointsSettingWhole(jfJsrjf);
    r.birthdayFactor = pointsSettingWhole(jfSrjfbs);
    r.birthdayWindow = jfSrjflx.trimmed() == QLatin1String("1");
    r.birthdayDays = pointsSettingWhole(jfSrjfts);
    r.periodFactor = pointsSettingWhole(jfDbjf);
    r.periodFrom = jfDbrq1;
    r.periodTo = jfDbrq2;
    return r;
}

// The nudge of 0.000000001 goes away from zero, so 57.9999999999 gives 58 and -57.9999999999 gives
// -58, while 57.9 stays 57. A value that is not finite gives 0.
qint64 TruncPoints(double value) {
    if (!std::isfinite(value)) return 0;
    return static_cast<qint64>(std::trunc(value + std::copysign(0.000000001, value)));
}

bool BirthdayApplies(const PointsRules& rules, const QString& date, const QString& birthday) {
    static const QRegularExpression monthDay(QStringLiteral("^\\d{2}-\\d{2}$"));
    const QString md = birthday.mid(5, 5);
    const QDate day = planDateOf(date);
    if (!monthDay.match(md).hasMatch() || !day.isValid()) return false;
    const QString dayText = day.toString(QStringLiteral("yyyy-MM-dd"));
    // Compared as text, so a birthday on 02-29 matches no day of a common year here. The window
    // below still finds it, as "2023-02-29" sorts between "2023-02-28" and "2023-03-01".
    if (!rules.birthdayWindow) return QString::number(day.year()) + QLatin1Char('-') + md == dayText;
    const QString low = day.addDays(-rules.birthdayDays).toString(QStringLiteral("yyyy-MM-dd"));
    const QString high = day.addDays(rules.birthdayDays).toString(QStringLiteral("yyyy-MM-dd"));
    // For a sale on 2024-01-02 with 5 days, the window runs from 2023-12-28 to 2024-01-07, and a
    // birthday on 12-30 is found only with the year before.
    for (int year = day.year() - 1; year <= day.year() + 1; ++year) {
        const QString candidate = QStringLiteral("%1-").arg(year, 4, 10, QLatin1Char('0')) + md;
        if (low <= candidate && candidate <= high) return true;
    }
    return false;
}

qint64 ApplyPointsMultipliers(const PointsRules& rules, qint64 points, const QString& date,
                              const QString& birthday) {
    // The birthday factor returns first, so the two factors are never multiplied together.
    // Negative points of a return are scaled the same way.
    if (rules.birthdayFactor != 0 && BirthdayApplies(rules, date, birthday))
        return points * rules.birthdayFactor;
    const QString today = Clock::todayText();
    if (rules.periodFactor != 0 && rules.periodFrom <= today && today <= rules.periodTo)
        return points * rules.periodFactor;
    return points;
}

// ---- Levels ----

QString LevelBandFor(double total) {
    // Both band limits are inclusive, and where bands overlap the lowest id wins. A total in a gap
    // between bands, such as 999.5 between 999 and 1000, finds none.
    return DBO::QueryValue(
        QStringLiteral("SELECT hl_sn FROM jxc_hyfl WHERE hl_jfxx <= ? AND hl_jfsx >= ? ORDER BY id LIMIT 1"),
        {total, total});
}

QString LevelForTotal(const QString& current, const QString& followFlag, double total) {
    if (!memberFlagNotOff(followFlag)) return current;
    const QString band = LevelBandFor(total);
    return band.isEmpty() ? current : band;
}

// Reads the stored total and adds delta itself, so call it before the points are posted, or they
// count twice. It writes nothing; an unknown member gives an empty string.
QString MemberClassForPoints(const QString& hySn, qint64 delta) {
    const DBO::Rows m = DBO::OpenSelectSql(
        QStringLiteral("SELECT hl_sn, hy_sj, hy_zjf FROM jxc_hyxx WHERE hy_sn = ?"), {hySn});
    if (m.isEmpty()) return {};
    const QString current = m.text(0, QStringLiteral("hl_sn"));
    if (!IsTrue(m.text(0, QStringLiteral("hy_sj")))) return current;
    const QString band =
        LevelBandFor(static_cast<double>(TruncPoints(m.num(0, QStringLiteral("hy_zjf"))) + delta));
    return band.isEmpty() ? current : band;
}

QString MemberClassForTotal(const QString& points) {
    // The text goes through the settings' number reader: empty counts as 0, and a non-number
    // throws Refusal.
    const QString band = LevelBandFor(pointsSettingNumber(points));
    return band.isEmpty() ? QStringLiteral("100001") : band;
}

// ---- Referrers and remainder ----

void PassPointsToReferrers(const QString& hySn, const QString& points) {
    // Only the divisor is tested here, not the jfDjjf switch that PointsRules::referrersOn
    // includes.
    const qint64 divisor = pointsSettingWhole(jfJsrjf);
    if (divisor == 0) return;
    qint64 share = TruncPoints(pointsSettingNumber(points));
    std::set<QString> met{hySn};
    QString current = hySn;
    for (;;) {
        const QString referrer =
            DBO::QueryValue(QStringLiteral("SELECT hy_fsn FROM jxc_hyxx WHERE hy_sn = ?"), {current});
        if (referrer.isEmpty() || !met.insert(referrer).second) return;
        const DBO::Rows r = DBO::OpenSelectSql(
            QStringLiteral("SELECT hy_zjf, hy_sj, hl_sn FROM jxc_hyxx WHERE hy_sn = ?"), {referrer});
        if (r.isEmpty()) return;  // a referrer that no longer exists ends the chain
        // Division truncates toward zero, for negative points too. 1250 points with divisor 10
        // give 125, 12 and 1 up the chain, and the chain stops there because 1 is below 10.
        share /= divisor;
        // The level is taken from the total including this share, then written in the same
        // statement as the points.
        const QString level =
            LevelForTotal(r.text(0, QStringLiteral("hl_sn")), r.text(0, QStringLiteral("hy_sj")),
                          r.num(0, QStringLiteral("hy_zjf")) + static_cast<double>(share));
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_hyxx SET hy_zjf = COALESCE(hy_zjf, 0) + ?, "
                                        "hy_jf = COALESCE(hy_jf, 0) + ?, hl_sn = ? WHERE hy_sn = ?"),
                         {share, share, level, referrer});
        if (std::llabs(share) < divisor) return;
        current = referrer;
    }
}

void UpdatePointsRemainder(const QString& hySn) {
    const PointsRules rules = CurrentPointsRules();
    // With perPoint at 0 the fmod below would give NaN, so the pointsOn test must stay ahead of
    // it.
    if (!rules.carryRemainder || !rules.pointsOn()) return;
    const double total =
        DBO::OpenSelectSql(QStringLiteral("SELECT hy_zje FROM jxc_hyxx WHERE hy_sn = ?"), {hySn})
            .num(0, QStringLiteral("hy_zje"));
    // The total is read as stored, so a change to hy_zje must be written first. A total of 1234.9
    // at 100 per point is cut to 1234 and leaves 34.
    const double remainder = std::fmod(static_cast<double>(TruncPoints(total)), rules.perPoint);
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_hyxx SET hy_ye = ? WHERE hy_sn = ?"),
                     {RoundAmount(remainder, 6), hySn});
}

// ---- Scheduled gifts ----

namespace {

bool consumptionGiftDue(const TopUpPlan& p, const QDate& today) {
    // Strictly more than one period must be left, unlike the scheduled plans: with 300 left at 100
    // a month, sales pay at 300 and 200 and stop at 100.
    return p.left > p.perPeriod && planPeriodsBetween(PlanPeriod::Month, p.last, today) >= 1;
}

// The member's plans paid in months of buying whose gift a sale pays now, by id.
std::vector<TopUpPlan> dueConsumptionPlans(const QString& hySn) {
    std::vector<TopUpPlan> due;
    for (const TopUpPlan& p : readTopUpPlans(2, hySn))
        if (consumptionGiftDue(p, Clock::today())) due.push_back(p);
    return due;
}

// Counts one month per plan, however many months have passed since its last payment.
double sumOfPlans(const std::vector<TopUpPlan>& plans) {
    double sum = 0;
    for (const TopUpPlan& p : plans) sum += p.perPeriod;
    return sum;
}

}  // namespace

double FirstDueConsumptionGift(const QString& hySn) {
    const std::vector<TopUpPlan> due = dueConsumptionPlans(hySn);
    return due.empty() ? 0 : due.front().perPeriod;
}

// Uses the same selection and sum as PayConsumptionGifts; a change to one must reach the other, or
// the till would promise an amount the sale does not pay.
double DueConsumptionGifts(const QString& hySn) { return sumOfPlans(dueConsumptionPlans(hySn)); }

double PayConsumptionGifts(const QString& hySn, const QString& saleNo) {
    const std::vector<TopUpPlan> due = dueConsumptionPlans(hySn);
    const double sum = sumOfPlans(due);
    if (sum <= 0) return 0;
    for (const TopUpPlan& p : due) {
        // The update that follows finds this row as the highest id under the sale and the member,
        // so no other such row may be inserted between the two.
        insertStoredValueGift(saleNo, hySn, p.perPeriod, p.docNo + kConsumptionGiftNote,
                              saleNo + kConsumptionGiftState, 0);
        // The row names its plan and the plan's last payment before it, so cancelling the sale can
        // put the plan back exactly.
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_hyxf SET xf_id = ?, xf_fdzt = ? WHERE id = (SELECT "
                                        "max(id) FROM jxc_hyxf WHERE gl_djh = ? AND hy_sn = ?)"),
                         {QString::number(p.id), p.lastText, saleNo, hySn});
        // With today as the last payment the plan is 0 months due, so a second sale this month
        // pays nothing from it.
        advanceTopUpPlan(p.id, p.perPeriod, Clock::todayText());
    }
    creditMemberStoredValue(hySn, sum);
    return sum;
}

double ReverseConsumptionGifts(const QString& hySn, const QString& saleNo) {
    // The state text and hs_zsfs = 0 pick out the gifts alone among the sale's journal rows. As
    // they are deleted below, a repeated call finds none and returns 0.
    const DBO::Rows gifts = DBO::OpenSelectSql(
        QStringLiteral("SELECT id, xf_je, xf_note, xf_zsrq, xf_id, xf_fdzt FROM jxc_hyxf WHERE gl_djh = ? "
                       "AND hy_sn = ? AND hs_zsfs = 0 AND xf_zt = ? ORDER BY id"),
        {saleNo, hySn, saleNo + kConsumptionGiftState});
    double sum = 0;
    for (int i = 0; i < gifts.count(); ++i) {
        const double amount = gifts.num(i, QStringLiteral("xf_je"));
        const QString paidOn = gifts.text(i, QStringLiteral("xf_zsrq"));
        // A row written before plans were named on it finds its plan by the top-up number in its note.
        QString planId = gifts.text(i, QStringLiteral("xf_id"));
        if (planId.isEmpty()) {
            QString topUp = gifts.text(i, QStringLiteral("xf_note"));
            // The note is the top-up number followed by the fixed text, so cutting that text's
            // length leaves the number.
            topUp.chop(kConsumptionGiftNote.size());
            planId = DBO::QueryValue(QStringLiteral("SELECT id FROM jxc_hyxf WHERE hy_sn = ? AND hs_zsfs = 2 "
                                                    "AND gl_djh = ? ORDER BY id LIMIT 1"),
                                     {hySn, topUp});
        }
        QString before = gifts.text(i, QStringLiteral("xf_fdzt"));
        if (before.isEmpty()) {
            // Unknown: any day of the month before keeps the plan due again this month.
            before = planDateOf(paidOn).addMonths(-1).toString(QStringLiteral("yyyy-MM-dd"));
        }
        // A gift paid on 5 May over a last payment of 3 April puts the plan back to 3 April, due
        // again in May. When no plan is found, the gift row and the money still go.
        if (!planId.isEmpty()) {
            // A plan paid or lapsed again since keeps its later date.
            DBO::ExecSqlText(
                QStringLiteral("UPDATE jxc_hyxf SET hs_zsje = COALESCE(hs_zsje, 0) + ?, xf_zsrq = CASE WHEN "
                               "xf_zsrq = ? THEN ? ELSE xf_zsrq END WHERE id = ? AND hs_zsfs = 2"),
                {amount, paidOn, before, planId.toLongLong()});
        }
        DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_hyxf WHERE id = ?"), {gifts.value(i, "id")});
        sum += amount;
    }
    if (sum != 0) creditMemberStoredValue(hySn, -sum);
    return sum;
}

void PostScheduledGifts() {
    try {
        Transaction tx;
        const QDate today = Clock::today();
        const QString number = NextDocNoForDate(QStringLiteral("jxc_hyxf"), QStringLiteral("gl_djh"),
                                                QStringLiteral("XF"), Clock::todayText());
        std::map<QString, double> credits;
        // Before the 10th nothing is paid by month, but nothing is lost: the plan keeps its old
        // date and a later login pays the months due.
        if (today.day() >= 10) payDueTopUpPlans(1, PlanPeriod::Month, number, credits);
        lapseTopUpPlans(2, PlanPeriod::Month, today.addMonths(-1));
        // Kept apart from `credits`, because whether it is empty decides if kind 4 lapses.
        std::map<QString, double> daily;
        payDueTopUpPlans(3, PlanPeriod::Day, number, daily);
        // Unbought days lapse only on a day that paid some daily plan.
        if (!daily.empty()) lapseTopUpPlans(4, PlanPeriod::Day, today.addDays(-1));
        for (const auto& [hySn, amount] : daily) credits[hySn] += amount;
        // One balance update per member, covering monthly and daily gifts together.
        for (const auto& [hySn, amount] : credits) creditMemberStoredValue(hySn, amount);
        tx.commit();
    } catch (const std::exception& e) {
        // `tx` has gone out of scope by now, so the log entry is not part of the failed
        // transaction.
        try {
            WriteLog(QStringLiteral("充值赠送自动到账失败：") + QString::fromUtf8(e.what()));
        } catch (const std::exception&) {
            // The login goes on even when the log cannot be written.
        }
    }
}

}  // namespace Comm
