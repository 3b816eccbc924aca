#include "terminal/PosReturn.h"

#include <cmath>

#include "core/CommClock.h"
#include "core/CommErrors.h"
#include "core/CommNumbering.h"
#include "core/CommNumbers.h"
#include "core/CommSales.h"
#include "core/CommSanitize.h"
#include "core/CommSession.h"
#include "core/CommTransaction.h"
#include "core/DBO.h"

namespace PosReturn {

namespace {

const QString kXsthsp = QStringLiteral("jxc_xsthsp");
const QString kNumber = QStringLiteral("gl_djh");
const QString kKind = QStringLiteral("XT");

}  // namespace

bool RefundsToCard(const Sale& sale) { return !sale.hySn.isEmpty() && sale.hySn != Comm::kWalkInMemberSn; }

QString SaleNumber(const QString& typed) { return Comm::SanitizeInput(typed.trimmed()); }

Found FindSale(const QString& typed) {
    Found f;
    const QString saleNo = SaleNumber(typed);
    if (saleNo.isEmpty()) return f;
    // Only a database brought up from an older version has the mark column on the sale head.
    const bool marked = DBO::ColumnExists(QStringLiteral("jxc_lsxsd"), QStringLiteral("pos_zftype"));
    const DBO::Rows head = DBO::OpenSelectSql(
        QStringLiteral(
            "SELECT a.u_sn, a.ck_sn, a.kh_sn, a.hy_sn, a.ls_xsrq, a.ls_th, %1 AS pos_zftype, b.hy_bh "
            "FROM jxc_lsxsd a LEFT JOIN jxc_hyxx b ON b.hy_sn = a.hy_sn "
            "WHERE a.gl_djh = ? AND a.ls_zt = 'pos' ORDER BY a.id LIMIT 1")
            .arg(marked ? QStringLiteral("a.pos_zftype") : QStringLiteral("''")),
        {saleNo});
    if (head.isEmpty()) return f;
    f.found = true;
    f.sale.uSn = head.text(0, QStringLiteral("u_sn"));
    f.sale.ckSn = head.text(0, QStringLiteral("ck_sn"));
    f.sale.khSn = head.text(0, QStringLiteral("kh_sn"));
    f.sale.hySn = head.text(0, QStringLiteral("hy_sn"));
    f.sale.memberNo = head.text(0, QStringLiteral("hy_bh"));
    f.sale.saleDate = head.text(0, QStringLiteral("ls_xsrq"));
    if (head.text(0, QStringLiteral("pos_zftype")) == QLatin1String("1"))
        f.refusal = QStringLiteral("该销售单使用了消费赠送金额，不能退货！");
    else if (head.integer(0, QStringLiteral("ls_th")) == 1)
        // The back office took the whole sale back already.
        f.refusal = QStringLiteral("该单据已经进行过整单退货，不能重复退货！");
    return f;
}

QString CopySaleLines(const QString& saleNo, const QString& returnNo) {
    Comm::Transaction tx;
    // A booked return under the number keeps its lines; another till's lines under it move ours away.
    QString number = Comm::NumberForNewLines(kXsthsp, kNumber, kKind, returnNo, Comm::Clock::todayText(),
                                             {QStringLiteral("jxc_xsthd"), true, true});
    number = Comm::NumberForNewLines(kXsthsp, kNumber, kKind, number, Comm::Clock::todayText());
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_xsthsp WHERE gl_djh = ? AND a_name = ?"),
                     {number, Comm::adminName});
    DBO::ExecSqlText(
        QStringLiteral(
            "INSERT INTO jxc_xsthsp (gl_djh, g_sn, th_dj, th_dzl, th_sl, th_zhje, th_zje, th_je, "
            "th_tax, th_taxdj, th_taxje, th_lsj, th_cbj, th_zcb, a_name) "
            "SELECT ?, g_sn, ls_dj, ls_dzl, ls_sl, ls_sl, ls_zje, ls_je, ls_tax, ls_taxdj, ls_taxje, "
            "ls_lsj, ls_cbj, ls_zcb, ? FROM jxc_lsxssp WHERE gl_djh = ? ORDER BY id"),
        {number, Comm::adminName, saleNo});
    tx.commit();
    return number;
}

double LinesTotal(const QString& returnNo) {
    return DBO::QueryDouble(
        QStringLiteral("SELECT COALESCE(SUM(th_zje), 0) FROM jxc_xsthsp WHERE gl_djh = ?"), {returnNo});
}

double RoundRefundUp(double total, int decimals) {
    // The total as text decides, so a sum like 0.1 + 0.2 is not taken for more than 0.3.
    const QString text = Comm::NumText(total);
    const double r = text.toDouble();
    const double cut = PosTender::CutDue(text, decimals).toDouble();
    if (!(r > cut)) return cut;
    return Comm::RoundAmount(cut + std::pow(10.0, -decimals), std::min(decimals, 6));
}

QString Confirm(const QString& returnNo, const Sale& sale, const Refund& refund) {
    using PosTender::Tender;
    const auto& t = refund.tender;
    if (Comm::RoundAmount(t[Tender::Stored], 2) != 0 && !RefundsToCard(sale))
        throw Comm::Refusal(QStringLiteral("无卡客户不能使用储值卡结账！"));
    Comm::Transaction tx;
    // Another till may have booked the number meanwhile or have lines under it: the operator's lines
    // move to a fresh one.
    QString number = returnNo;
    for (const Comm::NumberHeld& held :
         {Comm::NumberHeld{QStringLiteral("jxc_xsthd"), true}, Comm::NumberHeld{}})
        number = Comm::NumberForNewLines(kXsthsp, kNumber, kKind, number, Comm::Clock::todayText(), held);
    if (!DBO::RowExists(QStringLiteral("SELECT 1 FROM jxc_xsthsp WHERE gl_djh = ?"), {number}))
        throw Comm::Refusal(QStringLiteral("列表中没有退货商品！"));
    DBO::ExecSqlText(
        QStringLiteral(
            "INSERT INTO jxc_posxssp (gl_djh, g_sn, pos_dj, pos_sl, pos_zje, pos_dzl, pos_zhje, "
            "a_name, pos_cbj, pos_zcb, pos_lsj, t_zp) "
            "SELECT gl_djh, g_sn, th_dj, -th_sl, -th_zje, th_dzl, -th_zje, a_name, th_cbj, -th_zcb, "
            "th_lsj, '' FROM jxc_xsthsp WHERE gl_djh = ? ORDER BY id"),
        {number});
    const double given = DBO::QueryDouble(
        QStringLiteral("SELECT COALESCE(SUM(th_dj * th_sl - th_zje), 0) FROM jxc_xsthsp WHERE gl_djh = ?"),
        {number});
    const double r = refund.amount;
    // As the counter's return: the goods' cost at their average purchase price less the refund.
    const double cost = DBO::QueryDouble(
        QStringLiteral("SELECT COALESCE(SUM(l.th_sl * COALESCE(g.g_pjjj, 0)), 0) FROM jxc_xsthsp l "
                       "JOIN jxc_goods g ON g.g_sn = l.g_sn WHERE l.gl_djh = ?"),
        {number});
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
    const QString today = Comm::Clock::todayText();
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
                            {QStringLiteral("th_lr"), cost - r}});
    Comm::PostSaleReturn(number);
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_goodslist SET gl_fdmc = '99' WHERE gl_djh = ?"), {number});
    tx.commit();
    return number;
}

}  // namespace PosReturn
