/*
 * Supplies the member side of a sales document: the lookup list a window picks its party from, the
 * settings that tie this list to a document kind, and the member values for the printout.
 * FillMemberParty stores one of two functions in the kind, so the query runs when that function is
 * called, not when the kind is built. Printing reads the member's row itself and does not depend
 * on the list.
 */
#include "sales/MemberParty.h"

#include <QApplication>
#include <QPointer>

#include "core/database/DBO.h"
#include "core/posting/CommPrint.h"
#include "core/state/CommClock.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/DocumentKind.h"

namespace {

SqlRowModel* memberList(QPointer<SqlRowModel>& list, const QString& levelCondition) {
    if (!list) list = new SqlRowModel(qApp);
    // The statement is set and opened again on every call, so new members and today's date take
    // effect at once. A card without an hy_dqrq counts as unexpired, and one expiring today is
    // still listed. Both joins are inner: a member whose hl_sn or hh_sn finds no row is left out.
    list->setQuery(
        QStringLiteral("SELECT a.hy_sn, a.hy_bh, a.hy_name, a.hy_tele, a.hy_jf, a.hy_jm, b.hl_name, "
                       "b.hl_zk, c.hh_name, a.hy_mobile, a.hy_address, a.hy_zje, a.hy_zhje "
                       "FROM jxc_hyxx a JOIN jxc_hyfl b ON b.hl_sn = a.hl_sn "
                       "JOIN jxc_hyyh c ON c.hh_sn = a.hh_sn WHERE a.hy_status <> 0 AND "
                       "(a.hy_dqrq = '' OR a.hy_dqrq IS NULL OR a.hy_dqrq >= ?)%1 ORDER BY a.hy_sn")
            .arg(levelCondition),
        {Comm::Clock::todayText()});
    list->open();
    return list;
}

SqlRowModel* activeMembers(const QString&) {
    // Each of the two functions keeps its own static pointer; with a shared one, opening the
    // wholesale list would replace the rows of the active list.
    static QPointer<SqlRowModel> list;
    return memberList(list, {});
}

SqlRowModel* wholesaleMembers(const QString&) {
    static QPointer<SqlRowModel> list;
    return memberList(list, QStringLiteral(" AND b.hl_pfsp <> 0"));
}

}  // namespace

namespace Sales {

void FillMemberParty(DocumentKind& k, const QString& caption, Members members) {
    k.memberParty(caption);
    k.pendingByParty = false;
    k.partyList = members == Members::Wholesale ? wholesaleMembers : activeMembers;
    k.partyColumns = {
        GridColumn::text(QStringLiteral("hy_bh"), QStringLiteral("会员卡号"), 90)
            .count(QStringLiteral("记录数：")),
        GridColumn::text(QStringLiteral("hy_name"), QStringLiteral("会员姓名"), 100),
        GridColumn::text(QStringLiteral("hl_name"), QStringLiteral("会员等级"), 80),
        GridColumn::text(QStringLiteral("hh_name"), QStringLiteral("优惠方式"), 80),
        GridColumn::number(QStringLiteral("hy_zje"), QStringLiteral("累计消费"), QStringLiteral("0.00"), 80),
        GridColumn::number(QStringLiteral("hy_zhje"), QStringLiteral("卡内金额"), QStringLiteral("0.00"), 80),
        GridColumn::number(QStringLiteral("hl_zk"), QStringLiteral("会员折扣"), QStringLiteral("0.00"), 70),
    };
    k.partySearchFields = {QStringLiteral("hy_name"), QStringLiteral("hy_jm"), QStringLiteral("hy_sn"),
                           QStringLiteral("hy_bh")};
}

void SetMemberPrintVariables(Comm::PrintVariables& v, const QString& memberSn, bool pointsAndPhone) {
    const DBO::Rows m = DBO::OpenSelectSql(
        QStringLiteral("SELECT hy_bh, hy_name, hy_zje, hy_zhje, hy_jf, hy_tele FROM jxc_hyxx WHERE hy_sn = ? "
                       "ORDER BY id"),
        {memberSn});
    // With no such member every field reads as empty text, so the variables are still set.
    const auto member = [&](const char* field) { return m.isEmpty() ? QString() : m.text(0, field); };
    v.set("hybh", member("hy_bh"));
    v.set("hyname", member("hy_name"));
    v.set("hyzje", member("hy_zje"));
    v.set("hyzhje", member("hy_zhje"));
    if (!pointsAndPhone) return;
    v.set("hyjf", member("hy_jf"));
    v.set("hytele", member("hy_tele"));
}

}  // namespace Sales
