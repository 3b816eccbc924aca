// Cancel-audit of purchase receipts (CJ), purchase returns (CT), sales (XS) and customer returns (XT),
// and the removal of a discarded document's contract attachment.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "core/database/CommErrors.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/members/CommMembers.h"
#include "core/money/CommLedgers.h"
#include "core/posting/CommCancel.h"
#include "core/posting/CommCancelParts.h"
#include "core/posting/CommSales.h"
#include "core/posting/CommStock.h"
#include "core/state/CommLog.h"
#include "core/state/CommRights.h"
#include "core/state/CommSession.h"
#include "platform/AppPaths.h"

namespace {

using namespace Comm::CancelParts;
using Comm::CancelResult;
using Comm::CancelStatus;

// The walk-in customer earns no points and holds no stored value.
const QString kTradeWalkInMember = QStringLiteral("100001");

enum class TradeKind { Purchase, PurchaseReturn, Sale, SaleReturn };

// What differs between the four kinds; column names come from here, never from input.
struct TradeCancelKind {
    TradeKind kind;
    QString code;  // CJ, CT, XS, XT
    QString module;
    int position;
    QString noRightText, logText;
    QString header, key, status, date, checker, chkrq, hkje, party, side;
    QString reset;  // SET list of the header reset
};

const TradeCancelKind& tradeCancelKind(TradeKind kind) {
    static const TradeCancelKind kinds[] = {
        {TradeKind::Purchase, "CJ", "cggl", 10, "您没有取消审核采购进货单的权限！", "取消审核采购进货单",
         "jxc_jhd", "j_sn", "j_status", "j_jhrq", "j_checker", "j_chkrq", "j_hkje", "ghs_sn", "ghs",
         "j_status = 0, j_chkrq = '', j_checker = '', j_hkje = 0"},
        {TradeKind::PurchaseReturn, "CT", "cggl", 11, "您没有取消审核采购退货单的权限！",
         "取消审核采购退货单", "jxc_thd", "gl_djh", "th_status", "th_thrq", "th_checker", "th_chkrq",
         "th_hkje", "ghs_sn", "ghs", "th_status = 0, th_chkrq = '', th_checker = '', th_hkje = 0"},
        {TradeKind::Sale, "XS", "xsgl", 11, "您没有取消审核商品销售单的权限！", "取消审核商品销售单",
         "jxc_lsxsd", "gl_djh", "ls_status", "ls_xsrq", "ls_checker", "ls_chkrq", "ls_hkje", "kh_sn", "kh",
         "ls_dhbz = 0, ls_status = 0, ls_chkrq = '', ls_checker = '', ls_hkje = 0"},
        {TradeKind::SaleReturn, "XT", "xsgl", 12, "您没有取消审核顾客退货单的权限！", "取消审核顾客退货单",
         "jxc_xsthd", "gl_djh", "th_status", "th_xsrq", "th_checker", "th_chkrq", "th_hkje", "kh_sn", "kh",
         "th_status = 0, th_chkrq = '', th_checker = '', th_hkje = 0"},
    };
    return kinds[static_cast<int>(kind)];
}

struct TradeHeader {
    QString date, ckSn, party, checker;
};

std::optional<TradeHeader> readAuditedTradeHeader(const TradeCancelKind& k, const QString& docNo) {
    const DBO::Rows r = DBO::OpenSelectSql(
        QStringLiteral(
            "SELECT %1 AS rq, ck_sn, %2 AS party, %3 AS checker FROM %4 WHERE %5 = ? AND %6 = 1 ORDER BY id")
            .arg(k.date, k.party, k.checker, k.header, k.key, k.status),
        {docNo});
    if (r.isEmpty()) return std::nullopt;
    return TradeHeader{r.text(0, "rq"), r.text(0, "ck_sn"), r.text(0, "party"), r.text(0, "checker")};
}

// Goods receipts or issues made against the document keep it audited until they are removed.
std::optional<CancelResult> dependentStop(const TradeCancelKind& k, const QString& docNo) {
    QString sql, what, where;
    if (k.kind == TradeKind::Purchase) {
        sql = QStringLiteral("SELECT 1 FROM jxc_rksp WHERE j_sn = ?");
        what = QStringLiteral("入库");
        where = QStringLiteral("商品入库单");
    } else if (k.kind == TradeKind::Sale) {
        sql = QStringLiteral("SELECT 1 FROM jxc_cksp WHERE gl_djh2 = ?");
        what = QStringLiteral("出库");
        where = QStringLiteral("商品出库单");
    } else {
        return std::nullopt;
    }
    if (!DBO::RowExists(sql, {docNo})) return std::nullopt;
    return refuse(CancelStatus::Dependent,
                  QStringLiteral("该单据") + docNo + QStringLiteral("已有") + what +
                      QStringLiteral("信息，不能取消审核！\r\n\r\n请在") + where +
                      QStringLiteral("中删除该单据的所有信息，\r\n\r\n然后再取消审核！"));
}

// Only the administrator role, the auditor himself or an operator whose auditor could also cancel may
// take back another operator's audit.
std::optional<CancelResult> otherAuditorStop(const TradeCancelKind& k, const QString& docNo,
                                             const QString& checker) {
    if (Comm::session.isAdministrator() || checker == Comm::adminName ||
        Comm::OperatorHasRight(k.module, k.position, checker))
        return std::nullopt;
    return refuse(CancelStatus::OtherAuditor, QStringLiteral("单据：") + docNo +
                                                  QStringLiteral("，的审核人：") + checker +
                                                  QStringLiteral("\r\n\r\n不允许其他人取消审核！"));
}

// ---- Stock and goods ----

// A purchase receipt: the received quantity leaves the current stock, the booked one the book stock.
void reversePurchaseStock(const QString& docNo) {
    const DBO::Rows rows = DBO::OpenSelectSql(
        QStringLiteral("SELECT gl.g_sn, gl.ck_sn, gl.gl_sl, gl.gl_dj, l.jh_rksl FROM jxc_goodslist gl "
                       "JOIN jxc_jhsp l ON l.j_sn = gl.gl_djh AND l.id2 = gl.id2 AND l.g_sn = gl.g_sn "
                       "WHERE gl.gl_djh = ? AND gl.g_sn <> ? ORDER BY gl.id"),
        {docNo, Comm::kDiscountGoodsSn});
    for (int i = 0; i < rows.count(); ++i)
        Comm::AddToStockRow(rows.text(i, "g_sn"), rows.text(i, "ck_sn"), -rows.num(i, "jh_rksl"),
                            -rows.num(i, "gl_sl"), 0, rows.num(i, "gl_dj"));
    removeGoodsLedgerRows(QStringLiteral("gl_djh = ?"), {docNo});
    for (int i = 0; i < rows.count(); ++i) {
        const QString gSn = rows.text(i, "g_sn");
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_goods SET g_kc = COALESCE(g_kc, 0) - ?, "
                                        "g_cgpl = COALESCE(g_cgpl, 0) - 1 WHERE g_sn = ?"),
                         {rows.num(i, "jh_rksl"), gSn});
        restoreGoodsAverage(gSn, rows.num(i, "gl_dj"));
    }
}

// A return's goods rows, with the source line each was drawn from (0: none).
DBO::Rows returnLedgerRows(const QString& docNo) {
    return DBO::OpenSelectSql(
        QStringLiteral("SELECT g_sn, ck_sn, gl_sl, gl_dj, COALESCE(id2, 0) AS id2 FROM jxc_goodslist "
                       "WHERE gl_djh = ? AND g_sn <> ? ORDER BY id"),
        {docNo, Comm::kDiscountGoodsSn});
}

// A purchase return: the returned (negative) quantity comes back; a return line drawn from a
// purchase line gives that line its cancelled quantity back. Returns the last row's id2.
qint64 reversePurchaseReturnStock(const QString& docNo) {
    const DBO::Rows rows = returnLedgerRows(docNo);
    for (int i = 0; i < rows.count(); ++i) {
        const double sl = rows.num(i, "gl_sl");
        const bool linked = rows.value(i, "id2").toLongLong() != 0;
        if (linked)
            DBO::ExecSqlText(QStringLiteral("UPDATE jxc_jhsp SET jh_qxsl = 0 WHERE id2 = ?"),
                             {rows.value(i, "id2")});
        // kc_sl goes back up for a linked line before it comes down with every line.
        Comm::AddToStockRow(rows.text(i, "g_sn"), rows.text(i, "ck_sn"), linked ? 0.0 : -sl, -sl, 0,
                            rows.num(i, "gl_dj"));
    }
    removeGoodsLedgerRows(QStringLiteral("gl_djh = ?"), {docNo});
    for (int i = 0; i < rows.count(); ++i) {
        const QString gSn = rows.text(i, "g_sn");
        const double sl = rows.num(i, "gl_sl");
        const bool linked = rows.value(i, "id2").toLongLong() != 0;
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_goods SET g_kc = COALESCE(g_kc, 0) - ?, "
                                        "g_cgpl = COALESCE(g_cgpl, 0) + 1 WHERE g_sn = ?"),
                         {linked ? 0.0 : sl, gSn});
        restoreGoodsAverage(gSn, rows.num(i, "gl_dj"));
    }
    return rows.isEmpty() ? 0 : rows.value(rows.count() - 1, "id2").toLongLong();
}

// A sale: the issued quantity comes back into the current stock, the sold one into the book stock.
void reverseSaleStock(const QString& docNo) {
    const DBO::Rows rows = DBO::OpenSelectSql(
        QStringLiteral("SELECT DISTINCT gl.id, gl.gl_sl, gl.g_sn, gl.ck_sn, l.ls_cksl FROM jxc_goodslist gl "
                       "JOIN jxc_lsxssp l ON l.gl_djh = gl.gl_djh AND l.id2 = gl.id2 AND l.g_sn = gl.g_sn "
                       "WHERE gl.gl_djh = ? AND gl.g_sn <> ? ORDER BY gl.id"),
        {docNo, Comm::kDiscountGoodsSn});
    for (int i = 0; i < rows.count(); ++i) {
        const QString gSn = rows.text(i, "g_sn");
        const double sl = rows.num(i, "gl_sl");
        const double cksl = rows.num(i, "ls_cksl");
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_goods SET g_kc = COALESCE(g_kc, 0) + ?, "
                                        "g_xspl = COALESCE(g_xspl, 0) - 1 WHERE g_sn = ?"),
                         {cksl, gSn});
        Comm::AddToStockRow(gSn, rows.text(i, "ck_sn"), cksl, sl, -sl, 0);
    }
    removeGoodsLedgerRows(QStringLiteral("gl_djh = ?"), {docNo});
}

// A customer return: the returned (negative) quantity leaves the stock again; a return line drawn
// from a sale line gives that line its cancelled quantity back. Returns the last row's id2.
qint64 reverseSaleReturnStock(const QString& docNo) {
    const DBO::Rows rows = returnLedgerRows(docNo);
    for (int i = 0; i < rows.count(); ++i) {
        const QString gSn = rows.text(i, "g_sn");
        const double sl = rows.num(i, "gl_sl");
        const bool linked = rows.value(i, "id2").toLongLong() != 0;
        if (linked)
            DBO::ExecSqlText(QStringLiteral("UPDATE jxc_lsxssp SET ls_qxsl = 0 WHERE id2 = ?"),
                             {rows.value(i, "id2")});
        // The posting counted the return as a sale of the goods; the count comes back down with it.
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_goods SET g_kc = COALESCE(g_kc, 0) + ?, "
                                        "g_xspl = COALESCE(g_xspl, 0) - 1 WHERE g_sn = ?"),
                         {linked ? 0.0 : sl, gSn});
        Comm::AddToStockRow(gSn, rows.text(i, "ck_sn"), linked ? 0.0 : sl, sl, -sl, rows.num(i, "gl_dj"));
    }
    removeGoodsLedgerRows(QStringLiteral("gl_djh = ?"), {docNo});
    return rows.isEmpty() ? 0 : rows.value(rows.count() - 1, "id2").toLongLong();
}

// A return drawn from a purchase or sale lets go of its source: its lines lose the link, its note
// is cleared, and the source is open again while one of its lines is neither done nor cancelled.
void reopenReturnSource(TradeKind kind, const QString& docNo, qint64 sourceLine) {
    if (sourceLine == 0) return;
    if (kind == TradeKind::PurchaseReturn) {
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_thsp SET id2 = 0 WHERE gl_djh = ?"), {docNo});
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_thd SET th_note = '' WHERE gl_djh = ?"), {docNo});
        DBO::ExecSqlText(
            QStringLiteral(
                "UPDATE jxc_jhd SET j_crk = 0 WHERE j_sn IN (SELECT j_sn FROM jxc_jhsp WHERE id2 = ?) "
                "AND EXISTS (SELECT 1 FROM jxc_jhsp l WHERE l.j_sn = jxc_jhd.j_sn "
                "AND COALESCE(l.jh_sl, 0) > COALESCE(l.jh_rksl, 0) + COALESCE(l.jh_qxsl, 0))"),
            {sourceLine});
    } else {
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_xsthsp SET id2 = 0 WHERE gl_djh = ?"), {docNo});
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_xsthd SET th_note = '' WHERE gl_djh = ?"), {docNo});
        DBO::ExecSqlText(
            QStringLiteral("UPDATE jxc_lsxsd SET ls_crk = 0 WHERE gl_djh IN (SELECT gl_djh FROM jxc_lsxssp "
                           "WHERE id2 = ?) "
                           "AND EXISTS (SELECT 1 FROM jxc_lsxssp l WHERE l.gl_djh = jxc_lsxsd.gl_djh "
                           "AND COALESCE(l.ls_sl, 0) > COALESCE(l.ls_cksl, 0) + COALESCE(l.ls_qxsl, 0))"),
            {sourceLine});
    }
}

// ---- Money ----

// Cash, receivable/payable and invoice rows of the document, the receipts and payments registered
// against it with their write-offs, and the expense rows a sale names.
void removeTradeMoney(const TradeCancelKind& k, const QString& docNo, const TradeHeader& h) {
    if (k.kind == TradeKind::Sale) removeExpenseRows(docNo, false);
    Comm::RemoveDocumentMoneyRows(docNo, true);
    Comm::RecomputeLedger(h.party, k.side, h.date.left(10));
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_ysyfk_dj WHERE gl_djh = ? OR gl_djh2 = ?"),
                     {docNo, docNo});
    Comm::RecomputeInvoiceLedger(h.party, k.side, h.date.left(10));
}

// ---- Member ----

// Consumption comes back exactly as the posting booked it (the walk-in customer too); a named
// member also gets back points, level, stored value and cash back, and the referrers their shares.
void reverseTradeMember(TradeKind kind, const QString& docNo, const QString& party) {
    if (party.isEmpty()) return;
    const bool sale = kind == TradeKind::Sale;
    const DBO::Rows r = DBO::OpenSelectSql(
        sale ? QStringLiteral(
                   "SELECT ls_yfje AS yfje, ls_sfje AS sfje, ls_jsfs AS jsfs, pos_czk, pos_jfye, pos_sdjf "
                   "FROM jxc_lsxsd WHERE gl_djh = ? ORDER BY id")
             : QStringLiteral(
                   "SELECT th_yfje AS yfje, th_sfje AS sfje, '' AS jsfs, pos_czk, pos_jfye, pos_sdjf "
                   "FROM jxc_xsthd WHERE gl_djh = ? ORDER BY id"),
        {docNo});
    if (r.isEmpty()) return;
    // A sale paid in full (settlement "0") booked the amount received; a return its amount due.
    const double consumption =
        sale && r.text(0, "jsfs") == QLatin1String("0") ? r.num(0, "sfje") : r.num(0, "yfje");
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_hyxx SET hy_zje = COALESCE(hy_zje, 0) - ? WHERE hy_sn = ?"),
                     {consumption, party});
    if (party == kTradeWalkInMember) return;
    // The month's gift the sale paid goes back into its plans, out of the stored value.
    if (sale && Comm::ReverseConsumptionGifts(party, docNo) != 0)
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_lsxsd SET ls_zftype = '' WHERE gl_djh = ?"), {docNo});

    const double storedValue = r.num(0, "pos_czk");
    const double cashBack = r.num(0, "pos_jfye");
    const qint64 points = static_cast<qint64>(r.num(0, "pos_sdjf"));
    // The sale's points go, the return's come back.
    const qint64 delta = sale ? -points : points;
    const QString level = Comm::MemberClassForPoints(party, delta);
    // The sale took stored value and paid cash back into it; the return refunded into it and took
    // its cash back out.
    const double storedDelta = sale ? storedValue - cashBack : storedValue + cashBack;
    DBO::ExecSqlText(
        QStringLiteral(
            "UPDATE jxc_hyxx SET hy_zjf = COALESCE(hy_zjf, 0) + ?, hy_jf = COALESCE(hy_jf, 0) + ?, "
            "hy_zhje = COALESCE(hy_zhje, 0) + ?, hl_sn = ? WHERE hy_sn = ?"),
        {static_cast<double>(delta), static_cast<double>(delta), storedDelta, level, party});
    Comm::UpdatePointsRemainder(party);
    // Nothing was passed up for a document that earned no points.
    if (delta != 0 && Comm::CurrentPointsRules().referrersOn())
        Comm::PassPointsToReferrers(party, QString::number(delta));
}

// ---- The course ----

CancelResult cancelTradeAudit(TradeKind kind, const QString& docNo) {
    const TradeCancelKind& k = tradeCancelKind(kind);
    if (auto stop = rightStop(k.module, k.position, k.noRightText)) return *stop;
    if (auto stop = dependentStop(k, docNo)) return *stop;
    const std::optional<TradeHeader> h = readAuditedTradeHeader(k, docNo);
    if (!h) return refuse(CancelStatus::NotAudited, notAuditedText(docNo));
    if (auto stop = otherAuditorStop(k, docNo, h->checker)) return *stop;
    if (auto stop = hookStop(docNo)) return *stop;
    if (auto stop = confirmStop(QStringLiteral("您的操作将取消当前选中的已审核单据：") + docNo +
                                QStringLiteral("，确认吗？")))
        return *stop;
    if (kind == TradeKind::Purchase || kind == TradeKind::SaleReturn) {
        if (auto stop = shortageStop(docNo, h->ckSn, k.code)) return *stop;
    }

    return commitCancel([&] {
        // Another workstation may have cancelled it while the questions were open.
        if (!isAudited(k.header, k.key, k.status, docNo)) throw Comm::Refusal(notAuditedText(docNo));
        Comm::WriteLog(k.logText + docNo);
        // The month total moves by what the document's goods move, not by a sum over the warehouse.
        const DBO::Rows touched = DBO::OpenSelectSql(
            QStringLiteral(
                "SELECT DISTINCT g_sn FROM jxc_goodslist WHERE gl_djh = ? AND ck_sn = ? ORDER BY g_sn"),
            {docNo, h->ckSn});
        QStringList goods;
        for (int i = 0; i < touched.count(); ++i) goods << touched.text(i, "g_sn");
        Comm::MonthTotalChange monthTotal(h->ckSn, h->date.left(7), goods);
        DBO::ExecSqlText(
            QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = 0").arg(k.header, k.key, k.status), {docNo});
        qint64 sourceLine = 0;
        switch (kind) {
            case TradeKind::Purchase:
                reversePurchaseStock(docNo);
                break;
            case TradeKind::PurchaseReturn:
                sourceLine = reversePurchaseReturnStock(docNo);
                break;
            case TradeKind::Sale:
                Comm::ReturnCountCardUses(docNo);
                reverseSaleStock(docNo);
                break;
            case TradeKind::SaleReturn:
                sourceLine = reverseSaleReturnStock(docNo);
                break;
        }
        reopenReturnSource(kind, docNo, sourceLine);
        // The member reversal reads the amounts the posting left on the header.
        if (kind == TradeKind::Sale || kind == TradeKind::SaleReturn)
            reverseTradeMember(kind, docNo, h->party);
        DBO::ExecSqlText(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(k.header, k.reset, k.key),
                         {docNo});
        removeTradeMoney(k, docNo, *h);
        monthTotal.apply();
    });
}

}  // namespace

namespace Comm {

CancelResult CancelPurchaseAudit(const QString& docNo) {
    return cancelTradeAudit(TradeKind::Purchase, docNo);
}
CancelResult CancelPurchaseReturnAudit(const QString& docNo) {
    return cancelTradeAudit(TradeKind::PurchaseReturn, docNo);
}
CancelResult CancelSaleAudit(const QString& docNo) { return cancelTradeAudit(TradeKind::Sale, docNo); }
CancelResult CancelSaleReturnAudit(const QString& docNo) {
    return cancelTradeAudit(TradeKind::SaleReturn, docNo);
}

void DeleteContractAttachment(const QString& contractNo) {
    QString file;
    {
        Transaction tx;
        const DBO::Rows r = DBO::OpenSelectSql(
            QStringLiteral("SELECT ht_path, ht_fjname FROM jxc_htgl WHERE ht_sn = ? ORDER BY id"),
            {contractNo});
        if (!r.isEmpty() && r.text(0, "ht_path") != QLatin1String("远程FTP服务器")) {
            QString folder = r.text(0, "ht_path");
            folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
            const QString name = r.text(0, "ht_fjname");
            if (!name.isEmpty()) file = QDir(AppPaths::home()).absoluteFilePath(QDir(folder).filePath(name));
        }
        DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_htgl WHERE ht_sn = ?"), {contractNo});
        tx.commit();
    }
    if (file.isEmpty()) return;
    // Only a file that really lies inside our own attachment folder is ours to remove; links are
    // followed before the test, and a missing file has no canonical path.
    const QString real = QFileInfo(file).canonicalFilePath();
    const QString own = QFileInfo(AppPaths::path(kContractFolder)).canonicalFilePath();
    if (real.isEmpty() || own.isEmpty() || !real.startsWith(own + QLatin1Char('/'))) return;
    QFile::remove(real);
}

}  // namespace Comm
