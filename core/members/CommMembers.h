#pragma once
// Member points, levels, referrers, the remainder below one point, and the scheduled stored-value
// gifts of top-up plans. Sales and returns post through these; the login pays the due gifts.

#include <QString>
#include <QtGlobal>

namespace Comm {

// The walk-in customer: consumption only, no points, gifts, cash back or stored value.
inline const QString kWalkInMemberSn = QStringLiteral("100001");

// ---- Typed view of the points settings (jxc_jfsz mirrors) ----
struct PointsRules {
    double perPoint = 0;           // jf_mfje: consumption per point; 0 turns points off
    bool onConsumption = true;     // jf_jfgz not "0"; else the stored-value part of a sale earns none
    bool carryRemainder = false;   // jf_yelj: hy_ye carries over to the next sale
    bool passToReferrers = false;  // jf_djjf
    qint64 referrerDivisor = 0;    // jf_jsrjf: every N points give the referrer one
    qint64 birthdayFactor = 0;     // jf_srjfbs, 0 none
    bool birthdayWindow = false;   // jf_srjflx "1": within birthdayDays of the birthday, else the day
    qint64 birthdayDays = 0;       // jf_srjfts
    qint64 periodFactor = 0;       // jf_dbjf, 0 none
    QString periodFrom, periodTo;  // jf_dbrq1, jf_dbrq2 (yyyy-MM-dd, compared as text)

    bool pointsOn() const { return perPoint != 0; }
    bool referrersOn() const { return passToReferrers && referrerDivisor != 0; }
};

// The rules as the mirrors hold them now. A number setting that is not a number refuses
// (Comm::Refusal) before anything is written.
PointsRules CurrentPointsRules();

// Whole points of a positive or negative amount: truncated toward zero, immune to the last bit of
// a binary fraction (58 made of 19.9 + 38.1 stays 58).
qint64 TruncPoints(double value);

// Whether a sale or return dated `date` (yyyy-MM-dd...) falls on the member's birthday `birthday`
// (yyyy-MM-dd) under the rules. The birthday is tried in the year before, of and after the date, so
// a window across New Year finds it. An empty or malformed birthday never applies.
bool BirthdayApplies(const PointsRules& rules, const QString& date, const QString& birthday);

// Points after the birthday or, failing that, the period multiplier (the period is tested on today).
qint64 ApplyPointsMultipliers(const PointsRules& rules, qint64 points, const QString& date,
                              const QString& birthday);

// ---- Levels ----
// The level the member would have after a change of delta points: the band holding the new total
// when the member's level follows its points (hy_sj), else the current level. When no band holds
// the total the member keeps its current level.
QString MemberClassForPoints(const QString& hySn, qint64 delta);
// The band holding a points total; "100001" when none does.
QString MemberClassForTotal(const QString& points);
// The band holding a total, empty when none does.
QString LevelBandFor(double total);
// The level of a member at `current` level whose points total becomes `total`: the band holding the
// total while its follow flag hy_sj says neither "0" nor "False"; otherwise, or when no band holds
// the total, the current level.
QString LevelForTotal(const QString& current, const QString& followFlag, double total);

// ---- Referrers and remainder ----
// Passes points (negative: takes them back) up the referrer chain: each referrer gets the share of
// the one below divided by jf_jsrjf, until a share is below the divisor. A circular chain ends at
// the first member met twice; the member itself never earns from its own points.
void PassPointsToReferrers(const QString& hySn, const QString& points);
// hy_ye := trunc(hy_zje) mod jf_mfje, when the remainder carries over and points are on.
void UpdatePointsRemainder(const QString& hySn);

// ---- Scheduled gifts ----
// A sale of the member pays one month of every plan paid only in months the member buys (kind 2)
// that is due this month and has more than one month left: a journal row under the sale's number
// per plan, credited to the stored value. Returns the amount paid (0 when nothing was due).
double PayConsumptionGifts(const QString& hySn, const QString& saleNo);
// The monthly amount of the member's first plan (by id) that PayConsumptionGifts would pay now;
// 0 when none is due. Reads only: the till shows it in the balance before the sale.
double FirstDueConsumptionGift(const QString& hySn);
// Everything PayConsumptionGifts would pay now: what a sale's stored-value tender may draw on besides
// the balance. Reads only.
double DueConsumptionGifts(const QString& hySn);
// Takes back what PayConsumptionGifts paid for a sale: its gift rows go, the stored value falls by
// them, and each plan gets its amount back and, unless it was paid or lapsed again since, its last
// payment date. Returns the amount taken back (0 when the sale paid none).
double ReverseConsumptionGifts(const QString& hySn, const QString& saleNo);
// Pays every due plan gift under one new stored-value journal number (run at login). The run is one
// transaction: another workstation's run of the same day waits and then finds nothing due. A
// failure is written to the operation log and the login goes on.
void PostScheduledGifts();

}  // namespace Comm
