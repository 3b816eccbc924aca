#include "core/members/MemberPayment.h"

#include <QDateTime>
#include <cmath>

#include "core/database/CommErrors.h"
#include "core/database/CommNumbers.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/members/CommMembers.h"
#include "core/money/CommPosting.h"
#include "core/state/CommClock.h"
#include "core/state/CommNumbering.h"
#include "core/state/CommSession.h"

namespace {

// A computed figure as its shortest decimal text reads back (100 x 1.1 is stored as 110).
double stored(double value) { return Comm::NumText(value).toDouble(); }

const QString kCash = QStringLiteral("现金");
const QString kTopUpKind = QStringLiteral("储值卡续费");
const QString kCountCardKind = QStringLiteral("计次卡续费");
const QString kOpeningText = QStringLiteral("会员开户时充值");

struct Mode {
    bool found = false;
    int kind = 0;       // hh_zl
    double factor = 1;  // hh_yh1
};

Mode modeOf(const QString& hhSn) {
    Mode m;
    if (hhSn.isEmpty()) return m;
    const DBO::Rows r =
        DBO::OpenSelectSql(QStringLiteral("SELECT hh_zl, hh_yh1 FROM jxc_hyyh WHERE hh_sn = ?"), {hhSn});
    if (r.isEmpty()) return m;
    m.found = true;
    m.kind = r.integer(0, QStringLiteral("hh_zl"));
    m.factor = r.num(0, QStringLiteral("hh_yh1"));
    return m;
}

}  // namespace

namespace Comm {

TopUpGift TopUpGiftFor(double paid) {
    const DBO::Rows rules = DBO::OpenSelectSql(
        QStringLiteral("SELECT hs_czje, hs_zsje, hs_zsfs, hs_myje, hs_note FROM jxc_hyczzs ORDER BY id"));
    const QString wanted = NumText(paid);
    TopUpGift g;
    for (int i = 0; i < rules.count(); ++i) {
        if (NumText(rules.num(i, QStringLiteral("hs_czje"))) != wanted) continue;
        g.found = true;
        g.gift = rules.num(i, QStringLiteral("hs_zsje"));
        g.mode = rules.integer(i, QStringLiteral("hs_zsfs"));
        g.perInstalment = rules.num(i, QStringLiteral("hs_myje"));
        g.note = rules.text(i, QStringLiteral("hs_note"));
        break;
    }
    return g;
}

qint64 TopUpPoints(double paid) {
    const PointsRules rules = CurrentPointsRules();
    if (rules.onConsumption || rules.perPoint <= 0) return 0;
    return TruncPoints(paid / rules.perPoint);
}

MemberPaymentResult RecordMemberPayment(const MemberPayment& p) {
    const bool opening = p.kind == MemberPaymentKind::CardOpening;
    const bool batch = p.kind == MemberPaymentKind::BatchTopUp;
    const bool uses = p.kind == MemberPaymentKind::CountCardTopUp;
    // Read before the transaction: a settings text that is no number refuses before any write.
    const qint64 points = opening || uses ? 0 : TopUpPoints(p.paid);

    Transaction tx;
    const DBO::Rows member = DBO::OpenSelectSql(
        QStringLiteral("SELECT hy_name, hh_sn, hy_zhje FROM jxc_hyxx WHERE hy_sn = ?"), {p.hySn});
    if (member.isEmpty()) throw Refusal(QStringLiteral("该会员已不存在，不能续费！"));
    const QString name = member.text(0, QStringLiteral("hy_name"));

    // The mode and the gift rule are read here, inside the payment, as they stand when it books.
    const Mode mode = modeOf(opening ? p.modeSn : member.text(0, QStringLiteral("hh_sn")));
    MemberPaymentResult r;
    r.credited = uses ? 0 : p.paid;
    if (mode.found && mode.kind == 0 && !batch && !uses) r.credited = p.paid * mode.factor;
    TopUpGift gift;
    if (mode.found && mode.kind == 2 && !uses) gift = TopUpGiftFor(p.paid);
    const QString today = Clock::todayText();
    if (gift.found) {
        r.gift = gift.gift;
        r.giftMode = gift.mode;
        if (gift.mode == 0) r.credited = p.paid + gift.gift;
    }
    const bool plan = gift.found && gift.mode != 0;
    // A refund pays out only what the card holds: the balance is read here, under the write lock, so a
    // sale on the card at another till cannot slip in between. A new card's value is set, not added.
    if (!uses && r.credited < 0) {
        const double before = opening ? 0.0 : member.num(0, QStringLiteral("hy_zhje"));
        if (RoundAmount(before + r.credited, 6) < 0)
            throw Refusal(QStringLiteral("卡内余额不足，不能退款！"));
    }
    // Whatever the card gets beyond the money (a deposit factor's bonus, a gift paid at once) is the
    // movement's discount, so xf_je + xf_yhje over a card's history is its balance.
    const double bonus = uses ? 0.0 : stored(stored(r.credited) - p.paid);

    if (!uses)
        r.number = NextDocNoForDate(QStringLiteral("jxc_hyxf"), QStringLiteral("gl_djh"),
                                    QStringLiteral("XF"), today);
    const QString note = opening ? kOpeningText : uses ? QString() : p.note.trimmed();
    const QString kind = uses ? kCountCardKind : kTopUpKind;
    MemberTenders t = p.tenders;
    if (batch) t = MemberTenders{p.paid, 0, 0, 0, 0};
    DBO::InsertFieldValues(QStringLiteral("jxc_hyxf"),
                           {{"gl_djh", r.number},
                            {"hy_sn", p.hySn},
                            {"xf_rq", Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
                            {"xf_je", p.paid},
                            {"xf_yhje", bonus},
                            {"xf_djq", 0.0},
                            {"xf_czk", 0.0},
                            {"xf_xj", t.cash},
                            {"xf_xyk", t.bankCard},
                            {"xf_wxje", t.wechat},
                            {"xf_zfbje", t.alipay},
                            {"xf_zlje", t.change},
                            {"a_name", adminName},
                            {"xf_note", plan ? gift.note : note},
                            {"xf_zsrq", gift.found ? today : QString()},
                            {"hs_zsfs", r.giftMode},
                            {"hs_myje", gift.found ? gift.perInstalment : 0.0},
                            {"hs_zsje", r.gift},
                            {"xf_zt", kind}});

    if (opening) {
        // The card is new: its stored value is set. Without a mode nothing is credited here (the
        // batch card issue writes the value with the card).
        if (mode.found)
            DBO::ExecSqlText(QStringLiteral("UPDATE jxc_hyxx SET hy_zhje = ? WHERE hy_sn = ?"),
                             {stored(r.credited), p.hySn});
    } else if (!uses) {
        const QString level = points != 0 ? MemberClassForPoints(p.hySn, points) : QString();
        DBO::Params params{stored(r.credited), points, points};
        QString sql = QStringLiteral(
            "UPDATE jxc_hyxx SET hy_zhje = COALESCE(hy_zhje, 0) + ?, "
            "hy_jf = COALESCE(hy_jf, 0) + ?, hy_zjf = COALESCE(hy_zjf, 0) + ?");
        if (!level.isEmpty()) {
            sql += QStringLiteral(", hl_sn = ?");
            params << level;
        }
        params << p.hySn;
        DBO::ExecSqlText(sql + QStringLiteral(" WHERE hy_sn = ?"), params);
    }
    r.points = points;

    AppendCashRow({{"xj_rq", today},
                   {"gl_djh", r.number},
                   {"xj_dlx", opening ? kOpeningText : kind},
                   {"xj_je", p.paid},
                   {"u_name", QString()},
                   {"ghs_name", name},
                   {"ghs_sn", p.hySn},
                   {"ck_name", QString()},
                   {"a_name", adminName},
                   {"xj_note", opening ? QString() : note},
                   {"xj_kmmc", kCash},
                   {"xj_chk", QStringLiteral("1")},
                   {"xj_ljje", 0.0}});

    const DBO::Rows after =
        DBO::OpenSelectSql(QStringLiteral("SELECT hy_zhje, hy_jf FROM jxc_hyxx WHERE hy_sn = ?"), {p.hySn});
    tx.commit();
    r.balance = after.num(0, QStringLiteral("hy_zhje"));
    r.pointsNow = after.num(0, QStringLiteral("hy_jf"));
    return r;
}

}  // namespace Comm
