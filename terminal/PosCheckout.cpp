#include "terminal/PosCheckout.h"

#include "core/database/CommErrors.h"
#include "core/database/CommNumbers.h"
#include "core/database/CommSanitize.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/members/CommMembers.h"
#include "core/members/MemberSms.h"
#include "core/posting/CommSales.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommNumbering.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"

namespace PosCheckout {

namespace {

using PosTender::Tender;

double cents(double v) { return Comm::RoundAmount(v, 2); }

}  // namespace

QString HeadNote(const QString& typed) { return Comm::SanitizeInput(typed.trimmed()).left(32); }

Saved Save(const Sale& sale) {
    const double due = sale.dueText.toDouble();
    const double stored = sale.tender[PosTender::Stored];
    Comm::Transaction tx;
    // Read here, under the write lock: another till or the back office may have spent the card since
    // the till showed its balance. The monthly gift due is credited by the posting before the
    // payment is taken, as the till's balance shows it.
    if (cents(stored) > 0) {
        const double balance =
            DBO::QueryDouble(QStringLiteral("SELECT COALESCE(hy_zhje, 0) FROM jxc_hyxx WHERE hy_sn = ?"),
                             {sale.memberSn}) +
            Comm::DueConsumptionGifts(sale.memberSn);
        if (cents(stored) > cents(balance))
            throw Comm::Refusal(QStringLiteral("储值卡金额不能大于账户余额，不能保存！"));
    }
    // Another till or program may have saved a sale under the number this till was shown, or have its
    // own open lines under it (two tills draw the same next number): the posting takes every line of
    // the number, so the operator's lines move to a fresh one in either case.
    QString number = sale.saleNo;
    for (const Comm::NumberHeld& held :
         {Comm::NumberHeld{QStringLiteral("jxc_lsxsd"), true}, Comm::NumberHeld{}})
        number = Comm::NumberForNewLines(QStringLiteral("jxc_lsxssp"), QStringLiteral("gl_djh"),
                                         QStringLiteral("XS"), number, Comm::Clock::todayText(), held);
    // A sale whose lines are gone (deleted on closing, or by another station) is not a sale.
    if (!DBO::RowExists(QStringLiteral("SELECT 1 FROM jxc_lsxssp WHERE gl_djh = ? AND a_name = ?"),
                        {number, Comm::adminName}))
        throw Comm::Refusal(QStringLiteral("单据中没有业务发生，不能保存！"));
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_lsxssp SET ls_cksl = ls_sl, ls_zcb = ls_cbj * ls_sl, "
                                    "ls_je = ls_zje, ls_taxdj = ls_dj, ls_cbj2 = ls_cbj "
                                    "WHERE gl_djh = ? AND a_name = ?"),
                     {number, Comm::adminName});
    // The salesman's sales counter is raised by the posting, once per sale.
    const double cost = DBO::QueryDouble(
        QStringLiteral("SELECT COALESCE(sum(l.ls_sl * COALESCE(g.g_pjjj, 0)), 0) FROM jxc_lsxssp l "
                       "JOIN jxc_goods g ON g.g_sn = l.g_sn WHERE l.gl_djh = ?"),
        {number});
    const QString saleDate =
        Comm::settings.saleDateWithTime() ? Comm::Clock::nowText() : Comm::Clock::todayText();
    const auto& t = sale.tender;
    const double profit = Comm::RoundAmount(due - cost, Comm::AmountDecimals());
    DBO::InsertFieldValues(QStringLiteral("jxc_lsxsd"),
                           {{QStringLiteral("gl_djh"), number},
                            {QStringLiteral("kh_sn"), sale.memberSn},
                            {QStringLiteral("hy_sn"), sale.memberSn},
                            {QStringLiteral("ck_sn"), sale.ckSn},
                            {QStringLiteral("u_sn"), sale.uSn},
                            {QStringLiteral("ls_xsrq"), saleDate},
                            {QStringLiteral("ls_yfje"), due},
                            {QStringLiteral("ls_sfje"), cents(due - sale.roundOff)},
                            {QStringLiteral("ls_yhje"), sale.roundOff},
                            {QStringLiteral("ls_fpno"), QString(QLatin1String(""))},
                            {QStringLiteral("ls_fpje"), 0},
                            {QStringLiteral("ls_hkje"), 0},
                            {QStringLiteral("a_name"), Comm::adminName},
                            {QStringLiteral("ls_note"), HeadNote(sale.note)},
                            {QStringLiteral("ls_th"), 0},
                            {QStringLiteral("ls_qk"), 0},
                            {QStringLiteral("ls_status"), 1},
                            {QStringLiteral("ls_checker"), Comm::adminName},
                            {QStringLiteral("ls_chkrq"), Comm::Clock::todayText()},
                            {QStringLiteral("ls_jsfs"), 0},
                            {QStringLiteral("ls_kmmc"), QStringLiteral("现金")},
                            {QStringLiteral("ls_dhbz"), 1},
                            {QStringLiteral("pos_zffs"), 5},
                            {QStringLiteral("pos_xj"), t[PosTender::Cash]},
                            {QStringLiteral("pos_czk"), t[PosTender::Stored]},
                            {QStringLiteral("pos_yhk"), t[PosTender::Bank]},
                            {QStringLiteral("pos_djq"), t[PosTender::Voucher]},
                            {QStringLiteral("pos_wxje"), t[PosTender::WeChat]},
                            {QStringLiteral("pos_zfbje"), t[PosTender::Alipay]},
                            {QStringLiteral("pos_zlje"), cents(sale.changeText.toDouble())},
                            {QStringLiteral("pos_mlje"), sale.roundOff},
                            {QStringLiteral("ls_zt"), QStringLiteral("pos")},
                            {QStringLiteral("pos_sdjf"), 0},
                            {QStringLiteral("pos_xfcs"), 0},
                            {QStringLiteral("ls_lr"), profit}});
    if (sale.roundOff != 0) Comm::SettleSaleDifference(number, cents(due - sale.roundOff), due);
    Comm::PostSale(number);
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_goodslist SET gl_fdmc = '99' WHERE gl_djh = ?"), {number});
    tx.commit();
    return {number, Comm::argFlag};
}

void SendSaleSms(const Sale& sale, const Saved& saved) {
    const double consumed = sale.dueText.toDouble() - sale.roundOff;
    Comm::SendConsumptionSms(sale.memberSn, Comm::NumText(cents(consumed)), saved.points);
}

}  // namespace PosCheckout
