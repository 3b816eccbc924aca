/*
 * Starts a shift row with zero totals for the current operator, and numbers and stores cash
 * entries in jxc_crk. An entry's flag chooses its number prefix, and a number shown beforehand by
 * NextCashEntryNo is only a proposal that WriteCashEntry checks again when saving.
 */
#include "core/money/CommShift.h"

#include "core/database/CommErrors.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommNumbering.h"
#include "core/state/CommSession.h"

namespace Comm {

// ---- Shift ----

void OpenShift() {
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_jbgl2 (jb_begintime, a_name, jb_xjje, jb_czkje, jb_yhkje, "
                       "jb_djqje, jb_xfje, jb_xjxf, jb_yhkxf, jb_djqxf) "
                       "VALUES (?, ?, 0, 0, 0, 0, 0, 0, 0, 0)"),
        {Clock::nowText(), adminName});
    tmpFlag2 = false;
}

// ---- Cash in and out ----

namespace {

// Refuses by throwing, so an invalid flag stops WriteCashEntry before its transaction opens.
QString cashPrefix(const QString& flag) {
    if (flag == QLatin1String("r")) return QStringLiteral("RK");
    if (flag == QLatin1String("c")) return QStringLiteral("CK");
    throw Refusal(QStringLiteral("出入款类型无效！"));
}

}  // namespace

QString NextCashEntryNo(const QString& flag) {
    return NextDocNo(QStringLiteral("jxc_crk"), QStringLiteral("gl_djh"), cashPrefix(flag));
}

QString WriteCashEntry(const CashEntry& entry) {
    const QString prefix = cashPrefix(entry.flag);
    const QString todayStem = prefix + Clock::today().toString(QStringLiteral("yyMMdd"));
    Transaction t;
    // The shown number is kept only if it has this prefix and today's date and is still free; one
    // shown before midnight, or taken meanwhile, is replaced, and the caller must use the number
    // returned.
    QString number = entry.shownNumber;
    if (!number.startsWith(todayStem) ||
        ValueExists(QStringLiteral("jxc_crk"), QStringLiteral("gl_djh"), number))
        number = NextDocNo(QStringLiteral("jxc_crk"), QStringLiteral("gl_djh"), prefix);
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_crk (gl_djh, crk_rq, crk_flag, crk_je, crk_note, a_name, "
                       "a_name2) VALUES (?, ?, ?, ?, '', ?, ?)"),
        {number, entry.when, entry.flag, entry.amount, entry.cashier, entry.operatorName});
    t.commit();
    return number;
}

}  // namespace Comm
