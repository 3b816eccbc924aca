/*
 * Builds the statements behind the member list and carries out the writes that act on its rows.
 * ListedFromWhere turns a search into one FROM and WHERE text with its bound values; the list, its
 * count and the bulk clearings all build on that text, so they agree on which members are meant.
 * The writes each open a Comm::Transaction and end with its commit, and a deletion repeats its
 * checks inside it. MobileLines stands apart: it reads the member table with conditions of its
 * own.
 */
#include "members/MemberList.h"

#include <QFile>

#include "core/database/CommErrors.h"
#include "core/database/CommNumbers.h"
#include "core/database/CommTransaction.h"
#include "core/state/CommClock.h"
#include "core/state/CommLog.h"
#include "core/state/CommMemberSettings.h"
#include "kit/Pictures.h"

namespace Members {

namespace {

// Relies on the aliases m, l and y of ListedFromWhere. It must stay free of placeholders: it goes
// in front of that text, and a "?" here would shift the bound values.
const QString kListColumns = QStringLiteral(
    "SELECT m.id, m.hy_sn, m.hy_bh, m.hy_name, CASE WHEN m.hy_status = 1 THEN '可用' ELSE '不可用' END AS "
    "status, m.hy_sex, m.hy_jrrq, y.hh_name, l.hl_name, m.hy_jf, m.hy_zje, m.hy_zhje, CASE WHEN m.hy_sj = 1 "
    "THEN '是' ELSE '否' END AS jfsj, m.hy_cs, m.hy_zjf, CASE WHEN m.hy_qx = 1 THEN '有期限' ELSE '无期限' "
    "END "
    "AS qx, m.hy_dqrq, m.hy_sr, m.hy_tele, m.hy_mobile, m.hy_email, m.hy_zjlx, m.hy_zjhm, m.hy_dwzy, "
    "m.hy_address, m.hy_qtxx, m.hy_note, m.hy_status, m.hy_qx, m.hy_ye, m.hy_cg, m.hy_fsn, m.hy_jm, m.hl_sn, "
    "m.hh_sn, m.hy_syje, m.hy_xjsyje, m.hy_fdzt, m.hy_hyidkh, m.hy_glnl, m.hy_sj, l.hl_zk, CASE WHEN "
    "COALESCE(m.hy_mm, '') = '' THEN 0 ELSE 1 END AS hy_mmset ");

// The stored-value balance as the refusal names it: plain decimal, no trailing zeros.
QString balanceText(double amount) { return Comm::NumText(amount); }

// A setting that is blank or not a number gives 0, which DeleteMember takes as nothing to give
// back.
double referralReward() {
    bool ok = false;
    const double reward = Comm::jfJsrjl.trimmed().toDouble(&ok);
    return ok ? reward : 0;
}

// Applies one SET list to the members the search matches at the moment of writing, whatever count
// the window showed. `assignments` must hold no placeholder, because only the values of the search
// are bound.
void clearListed(const MemberSearch& search, const QString& assignments, const QString& logSentence) {
    const DBO::Query listed = ListedFromWhere(search);
    Comm::Transaction t;
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_hyxx SET ") + assignments +
                         QStringLiteral(" WHERE id IN (SELECT m.id ") + listed.sql + QStringLiteral(")"),
                     listed.params);
    Comm::WriteLog(logSentence);
    t.commit();
}

// The count and both texts are quoted as the window showed them. With 12 listed members the
// sentence starts "清除当前12个会员的积分。会员状态：".
QString clearingLog(const QString& what, int shownCount, const MemberSearch& search,
                    const QString& statusText, const QString& levelText) {
    return QStringLiteral("清除当前") + QString::number(shownCount) + what + QStringLiteral("。会员状态：") +
           statusText + QStringLiteral("，会员等级：") + levelText + QStringLiteral("，会员信息：") +
           search.key;
}

}  // namespace

// Values are bound by position, so each one must join q.params in the order its "?" appears in the
// text: walk-in member, level, key, extra conditions.
DBO::Query ListedFromWhere(const MemberSearch& search) {
    DBO::Query q;
    q.sql = QStringLiteral(
                "FROM jxc_hyxx m JOIN jxc_hyfl l ON l.hl_sn = m.hl_sn JOIN jxc_hyyh y ON y.hh_sn = m.hh_sn "
                "WHERE m.hy_sn <> ? AND ") +
            DBO::Dialect::ContainsCI(QStringLiteral("COALESCE(m.hl_sn, '')"));
    q.params << kWalkInMember << DBO::Dialect::ContainsParam(search.level);
    if (!search.key.isEmpty())
        q.sql += QStringLiteral(" AND ") +
                 DBO::Dialect::ContainsAnyCI(
                     {QStringLiteral("COALESCE(m.hy_bh, '')"), QStringLiteral("COALESCE(m.hy_jm, '')"),
                      QStringLiteral("COALESCE(m.hy_name, '')"), QStringLiteral("COALESCE(m.hy_tele, '')"),
                      QStringLiteral("COALESCE(m.hy_mobile, '')")},
                     {search.key}, q.params);
    if (search.status == MemberSearch::Status::Usable) q.sql += QStringLiteral(" AND m.hy_status = 1");
    if (search.status == MemberSearch::Status::Unusable)
        q.sql += QStringLiteral(" AND COALESCE(m.hy_status, 0) = 0");
    if (!search.extra.isEmpty()) {
        // The brackets keep an OR inside the extra conditions from escaping the tests before it:
        // without them "a AND b OR c" would also list members that fail a.
        q.sql += QStringLiteral(" AND (") + search.extra.where + QStringLiteral(")");
        q.params += search.extra.params;
    }
    return q;
}

DBO::Query ListQuery(const MemberSearch& search) {
    DBO::Query q = ListedFromWhere(search);
    q.sql = kListColumns + q.sql + QStringLiteral(" ORDER BY m.id DESC");
    return q;
}

int ListedCount(const MemberSearch& search) {
    const DBO::Query q = ListedFromWhere(search);
    return DBO::QueryValue(QStringLiteral("SELECT COUNT(*) ") + q.sql, q.params).toInt();
}

// The checks run in order and the first that applies supplies the message: sales, then balance,
// then count-card times. It only reads, so a window can ask beforehand and DeleteMember can ask
// again.
QString DeletionRefusal(const QString& hySn) {
    if (!DBO::QueryValue(QStringLiteral("SELECT id FROM jxc_lsxsd WHERE hy_sn = ? LIMIT 1"), {hySn})
             .isEmpty())
        return QStringLiteral("该会员已发生过业务，不能删除！");
    const double balance =
        DBO::QueryDouble(QStringLiteral("SELECT COALESCE(hy_zhje, 0) FROM jxc_hyxx WHERE hy_sn = ?"), {hySn});
    // Rounding to six places lets a floating-point remainder such as 0.0000001 pass as zero. A
    // negative balance refuses as well, so a debt also keeps the member.
    if (Comm::RoundAmount(balance, 6) != 0)
        return QStringLiteral("该会员卡内金额为") + balanceText(balance) + QStringLiteral("元，不能删除！");
    // Count-card times are paid for as stored value is: the member may not go while any are left.
    if (DBO::RowExists(QStringLiteral("SELECT 1 FROM jxc_hycs WHERE hy_sn = ? AND COALESCE(hc_cs, 0) > 0"),
                       {hySn}))
        return QStringLiteral("该会员还有未使用的计次卡次数，不能删除！");
    return {};
}

// A refusal is thrown before any row is changed. The referrer has to be read before the member's
// row goes, since hy_fsn is stored there.
void DeleteMember(const QString& hySn) {
    {
        Comm::Transaction t;
        const QString refusal = DeletionRefusal(hySn);
        if (!refusal.isEmpty()) throw Comm::Refusal(refusal);
        const QString referrer =
            DBO::QueryValue(QStringLiteral("SELECT hy_fsn FROM jxc_hyxx WHERE hy_sn = ?"), {hySn}).trimmed();
        const double reward = referralReward();
        // The reward went to the spendable points alone, so only they give it back.
        if (!referrer.isEmpty() && reward != 0)
            DBO::ExecSqlText(
                QStringLiteral("UPDATE jxc_hyxx SET hy_jf = COALESCE(hy_jf, 0) - ? WHERE hy_sn = ?"),
                {reward, referrer});
        DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_hyxf WHERE hy_sn = ?"), {hySn});
        DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_hyxx WHERE hy_sn = ?"), {hySn});
        t.commit();
    }
    // The file is removed only after the commit: a file deletion cannot be rolled back, so a
    // failed transaction must leave the picture in place.
    const QString picture = Pictures::PathOf(QStringLiteral("HY") + hySn + QStringLiteral(".jpg"));
    if (!picture.isEmpty() && QFile::exists(picture)) QFile::remove(picture);
}

bool ToggleStatus(const QString& hySn, bool shownUsable) {
    Comm::Transaction t;
    // The shown status is tested in the UPDATE itself. Shown usable binds 0 as the new value and 1
    // as the expected one; if another station has already set 0, no row matches and the result is
    // false. A NULL status counts as unusable.
    const int changed = DBO::ExecSqlText(
        QStringLiteral("UPDATE jxc_hyxx SET hy_status = ? WHERE hy_sn = ? AND COALESCE(hy_status, 0) = ?"),
        {shownUsable ? 0 : 1, hySn, shownUsable ? 1 : 0});
    t.commit();
    return changed > 0;
}

void ClearPoints(const MemberSearch& search, int shownCount, const QString& statusText,
                 const QString& levelText) {
    // Points and level are reset in one statement so that they stay in step. The '100001' here is
    // a level key; it only shares its digits with kWalkInMember.
    clearListed(search, QStringLiteral("hy_zjf = 0, hy_jf = 0, hl_sn = '100001'"),
                clearingLog(QStringLiteral("个会员的积分"), shownCount, search, statusText, levelText));
}

void ClearConsumption(const MemberSearch& search, int shownCount, const QString& statusText,
                      const QString& levelText) {
    clearListed(search, QStringLiteral("hy_zje = 0, hy_ye = 0"),
                clearingLog(QStringLiteral("个会员的消费金额"), shownCount, search, statusText, levelText));
}

// ListedFromWhere leaves the walk-in member out, so ClearConsumption never reaches this row and it
// needs its own write.
void ClearWalkInConsumption() {
    Comm::Transaction t;
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_hyxx SET hy_zje = 0, hy_ye = 0 WHERE hy_sn = ?"),
                     {kWalkInMember});
    Comm::WriteLog(QStringLiteral("清除无卡客户的消费金额。"));
    t.commit();
}

QString MobileLines(MobileChoice choice, double points) {
    QString sql =
        QStringLiteral("SELECT hy_bh, hy_name, hy_mobile FROM jxc_hyxx WHERE COALESCE(hy_mobile, '') <> ''");
    DBO::Params params;
    switch (choice) {
        case MobileChoice::All:
            break;
        case MobileChoice::PointsAtLeast:
            sql += QStringLiteral(" AND COALESCE(hy_jf, 0) >= ?");
            params << points;
            break;
        case MobileChoice::NoPoints:
            // Members with negative or NULL points fall into this group too.
            sql += QStringLiteral(" AND COALESCE(hy_jf, 0) <= 0");
            break;
        case MobileChoice::BirthdayToday:
            sql += QStringLiteral(" AND hy_sr LIKE ?");
            // Compares only the end of the stored birthday: on 7 March the pattern is "%-03-07",
            // which matches any year.
            params << QStringLiteral("%-") + Comm::Clock::today().toString(QStringLiteral("MM-dd"));
            break;
    }
    const DBO::Rows rows = DBO::OpenSelectSql(sql + QStringLiteral(" ORDER BY id"), params);
    QString text;
    for (int i = 0; i < rows.count(); ++i)
        text += rows.text(i, QStringLiteral("hy_bh")) + QLatin1Char(' ') +
                rows.text(i, QStringLiteral("hy_name")) + QLatin1Char(' ') +
                rows.text(i, QStringLiteral("hy_mobile")) + QStringLiteral("\r\n");
    if (!text.isEmpty()) text += QStringLiteral("\r\n");
    return text;
}

}  // namespace Members
