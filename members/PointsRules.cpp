/*
 * Loads the points settings from jxc_jfsz into a plain struct and writes them back, and puts the
 * special-points or gift mark on goods or takes it off. Saving blanks the parts whose switch is
 * off, so what is read afterwards can hold less than what was passed in. The goods marks are plain
 * column updates in jxc_goods and share no state with the settings.
 */
#include "members/PointsRules.h"

#include "core/database/CommErrors.h"
#include "core/database/CommNumbers.h"
#include "core/database/DBO.h"
#include "core/state/CommLoad.h"

namespace Members {

PointsRules ReadPointsRules() {
    const DBO::Rows r = DBO::OpenSelectSql(QStringLiteral("SELECT * FROM jxc_jfsz ORDER BY id LIMIT 1"));
    PointsRules p;
    // With no stored row the caller gets the struct's defaults, such as jfgz 1 for points on
    // consumption.
    if (r.isEmpty()) return p;
    p.jfgz = r.integer(0, "jf_jfgz");
    p.mfje = r.num(0, "jf_mfje");
    p.jsrjf = r.integer(0, "jf_jsrjf");
    p.jsrjl = r.integer(0, "jf_jsrjl");
    p.dbjf = r.integer(0, "jf_dbjf");
    p.dbrq1 = r.text(0, "jf_dbrq1");
    p.dbrq2 = r.text(0, "jf_dbrq2");
    p.srjflx = r.integer(0, "jf_srjflx");
    p.srjfbs = r.integer(0, "jf_srjfbs");
    p.srjfts = r.integer(0, "jf_srjfts");
    p.yelj = r.integer(0, "jf_yelj") != 0;
    p.hyr = r.integer(0, "jf_hyr");
    p.hyrmy1 = r.text(0, "jf_hyrmy1");
    p.hyrmy2 = r.text(0, "jf_hyrmy2");
    p.hyr1 = r.text(0, "jf_hyr1");
    p.hyr2 = r.text(0, "jf_hyr2");
    p.hyrzk = r.num(0, "jf_hyrzk");
    return p;
}

void SavePointsRules(const PointsRules& r) {
    const bool period = r.dbjf != 0;
    // A factor of 0.9 with hyr 1 keeps the hyrmy pair and empties hyr1 and hyr2; a factor of 1
    // stores hyr 0, factor 0 and four empty texts.
    const bool memberDay = r.hyrzk > 0 && r.hyrzk < 1 && (r.hyr == 1 || r.hyr == 2);
    const auto text = [](bool keep, const QString& v) { return keep ? v : QString(); };
    DBO::ExecSqlText(
        QStringLiteral(
            "UPDATE jxc_jfsz SET jf_jfgz = ?, jf_mfje = ?, jf_jsrjf = ?, jf_jsrjl = ?, jf_dbjf = ?, "
            "jf_dbrq1 = ?, jf_dbrq2 = ?, jf_srjflx = ?, jf_srjfbs = ?, jf_srjfts = ?, jf_yelj = ?, "
            "jf_hyr = ?, jf_hyrzk = ?, jf_hyrmy1 = ?, jf_hyrmy2 = ?, jf_hyr1 = ?, jf_hyr2 = ?"),
        {r.jfgz, r.mfje, r.jsrjf, r.jsrjl, r.dbjf, period ? QVariant(r.dbrq1) : QVariant(),
         period ? QVariant(r.dbrq2) : QVariant(), r.srjflx, r.srjfbs, r.srjfts, r.yelj ? 1 : 0,
         memberDay ? r.hyr : 0, memberDay ? r.hyrzk : 0.0, text(memberDay && r.hyr == 1, r.hyrmy1),
         text(memberDay && r.hyr == 1, r.hyrmy2), text(memberDay && r.hyr == 2, r.hyr1),
         text(memberDay && r.hyr == 2, r.hyr2)});
    Comm::LoadSystemParameters();
}

void SetGoodsMark(Mark mark, const QString& gSn, double points, const QString& warehouse, bool wholeClass) {
    if (points < 0) throw Comm::Refusal(kNegativePointsText);
    const bool gift = mark == Mark::Gift;
    // Both refusals come before the UPDATE, so a refused call changes nothing.
    if (gift && warehouse.trimmed().isEmpty()) throw Comm::Refusal(kNoGiftWarehouseText);
    const QString set = gift ? QStringLiteral("g_zpjf = ?, g_iszp = 1, g_zpck = ?")
                             : QStringLiteral("g_tsjf = ?, g_tssp = 1");
    // The values must follow the order of the placeholders: points, then the warehouse for a gift,
    // then the goods number, since SET stands before WHERE.
    DBO::Params params{points};
    if (gift) params << warehouse;
    params << gSn;
    // By class: one statement over exactly the class of the goods, marked and disabled goods alike.
    const QString where = wholeClass ? QStringLiteral(
                                           "gc_sn = (SELECT gc_sn FROM jxc_goods WHERE g_sn = ? "
                                           "ORDER BY id LIMIT 1)")
                                     : QStringLiteral("g_sn = ?");
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_goods SET %1 WHERE %2").arg(set, where), params);
}

// Clears one goods even if the mark was set by class, and leaves the columns of the other mark
// alone.
void ClearGoodsMark(Mark mark, const QString& gSn) {
    DBO::ExecSqlText(
        mark == Mark::Gift
            ? QStringLiteral("UPDATE jxc_goods SET g_zpjf = 0, g_iszp = 0, g_zpck = '' WHERE g_sn = ?")
            : QStringLiteral("UPDATE jxc_goods SET g_tsjf = 0, g_tssp = 0 WHERE g_sn = ?"),
        {gSn});
}

}  // namespace Members
