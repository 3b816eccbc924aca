/*
 * Describes the goods issue window as data for FulfilmentWindow: its document kind, the views over
 * audited issues, the list of sales still waiting for goods, and the stock tests before issuing.
 * GoodsIssueSetup puts these parts together and TF_Spck passes the result to its base class, which
 * does the work. The views hold callbacks that first add their conditions to a ReportSearch and
 * then return the SELECT text built around its where clause, so text and parameters must stay in
 * step. Issue lines refer back to their sales lines through id2 and g_sn.
 */
#include "sales/Spck.h"

#include <QLineEdit>

#include "core/database/DBO.h"
#include "core/posting/CommStock.h"
#include "core/state/CommArgs.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/CommFormats.h"
#include "kit/DetailList.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "platform/DataGrid.h"
#include "platform/Modal.h"
#include "platform/Prompt.h"
#include "sales/Spck_Add.h"

TF_Spck* F_Spck() { return Kept<TF_Spck>::get(); }

namespace {

using F = DocColumn::Format;
constexpr auto kCkSum = GridColumn::Footer::Sum;
constexpr auto kCkCount = GridColumn::Footer::Count;
const QString kCkQty = QStringLiteral("0.00;-0.00");

// One column set serves the working lines, the pending lines and the lower grid of the document
// query, so a change here shows in all three. The statements behind them must deliver each field
// named.
std::vector<DocColumn> issueLineColumns() {
    return {
        {"gl_djh2", "销售单号", F::Text, 130, ShownWhen::Always, false, kCkCount},
        {"g_sn", "商品编号", F::Text, 90},
        {"g_name", "商品名称", F::Text, 150},
        {"dw_name", "单位", F::Text, 45},
        {"gg_name", "规格型号", F::Text, 80},
        {"color_name", "颜色", F::Text, 55},
        {"ck_sl", "出库数量", F::Qty, 75, ShownWhen::Always, false, kCkSum},
        {"t_jhrq", "交货日期", F::Text, 90},
    };
}

// The names of the header `a`: warehouse and handler (an issue has no party).
const QString kCkHeaderJoins =
    QStringLiteral(" LEFT JOIN jxc_ckxx c ON c.ck_sn = a.ck_sn LEFT JOIN jxc_user u ON u.u_sn = a.u_sn");

// Audited issues in the period, of the number typed and of the chosen warehouse (with "所有仓库", for
// a bound operator, his own); the header is `a`, the number column `number` (the summary matches the
// issue line's).
void auditedIssues(ReportSearch& s, const QString& number = QStringLiteral("a.gl_djh")) {
    // Call this before whereClause() is read, since it fills in the conditions and their
    // parameters. The header must carry the alias `a` in the statement. With nothing in the search
    // box, texts.value(0) answers an empty string rather than failing.
    s.where(QStringLiteral("a.ck_status = 1"))
        .period(QStringLiteral("a.ck_rq"))
        .keyword({number}, s.texts.value(0))
        .warehouse(QStringLiteral("a.ck_sn"));
}

// Statements that use this list must join jxc_goods under the alias `g`.
const QString kCkGoodsNames = QStringLiteral("g.g_name, g.dw_name, g.gg_name, g.color_name");

std::vector<AuditedQueryView> issueViews() {
    AuditedQueryView docs;
    docs.name = QStringLiteral("rDjb");
    docs.title = QStringLiteral("单据表");
    docs.gridName = QStringLiteral("cxGridCkd");
    docs.linesGridName = QStringLiteral("cxGridCksp2");
    docs.columns = {GridColumn::text("gl_djh", "单据号", 130).count("记录数："),
                    GridColumn::text("ck_rq", "出库日期", 90),
                    GridColumn::text("ck_name", "仓库", 80),
                    GridColumn::number("ck_zsl", "出库数量", kCkQty, 75).sum(),
                    GridColumn::text("u_name", "经办人", 70),
                    GridColumn::text("ck_checker", "审核人", 70),
                    GridColumn::text("ck_chkrq", "审核日期", 90),
                    GridColumn::text("a_name", "操作员", 70),
                    GridColumn::text("ck_note", "备注", 140)};
    docs.lineColumns = DocGridColumns(issueLineColumns());
    // The conditions are added first and the text is put together afterwards. Read earlier,
    // whereClause() would lack the audited, period, number and warehouse conditions. The left
    // joins keep an issue in the list even if its warehouse or handler has no row.
    docs.statement = [](ReportSearch& s) {
        auditedIssues(s);
        return QStringLiteral("SELECT a.*, c.ck_name, u.u_name FROM jxc_ckd a") + kCkHeaderJoins +
               QStringLiteral(" ") + s.whereClause() + QStringLiteral(" ORDER BY a.id DESC");
    };
    docs.lines = [](const SqlRowModel& rows, int row, ReportSearch& s, QString& caption) {
        const QString n = rows.text(row, QStringLiteral("gl_djh"));
        caption = n + QStringLiteral(" ") + rows.text(row, QStringLiteral("ck_name"));
        // The lower grid shows the whole document whatever was searched for. Its statement has a
        // single placeholder, so the conditions are dropped and the parameters replaced by the
        // issue's number alone; leftover values would not fit the placeholder.
        s.conditions.clear();
        s.params = {n};
        return QStringLiteral("SELECT l.*, ") + kCkGoodsNames +
               QStringLiteral(
                   " FROM jxc_cksp l LEFT JOIN jxc_goods g ON g.g_sn = l.g_sn WHERE l.gl_djh = ? "
                   "ORDER BY l.id");
    };
    docs.numberField = QStringLiteral("gl_djh");
    docs.reportTitle = QStringLiteral("出库单据清单");
    // Of the three views only this one, with one row per document, sets this flag.
    docs.cancels = true;

    AuditedQueryView totals;
    totals.name = QStringLiteral("rHzb");
    totals.title = QStringLiteral("汇总表");
    totals.gridName = QStringLiteral("cxGridCkhz");
    totals.linesGridName = QStringLiteral("cxGridCkhz2");
    // A row here stands for one goods number, not for a document or a line, and the statement
    // selects no id; g_sn is what tells the rows apart.
    totals.keyField = QStringLiteral("g_sn");
    totals.columns = {GridColumn::text("g_sn", "商品编号", 90).count("记录数："),
                      GridColumn::text("g_name", "商品名称", 150),
                      GridColumn::text("dw_name", "单位", 45),
                      GridColumn::number("cksl", "出库数量", kCkQty, 75).sum(),
                      GridColumn::number("lssl", "销售数量", kCkQty, 75).sum(),
                      GridColumn::number("g_kc", "库存", kCkQty, 70),
                      GridColumn::text("gg_name", "规格型号", 80),
                      GridColumn::text("color_name", "颜色", 55),
                      GridColumn::text("g_sccs", "生产厂商", 100)};
    // The sold quantity has no sum in this grid: a sales line of 10 issued as 4 and 6 appears
    // twice, each time with 10, and a footer would show 20.
    totals.lineColumns = {GridColumn::text("gl_djh", "单据号", 130).count("记录数："),
                          GridColumn::text("ck_rq", "出库日期", 90),
                          GridColumn::text("gl_djh2", "销售单号", 130),
                          GridColumn::number("ck_sl", "出库数量", kCkQty, 75).sum(),
                          GridColumn::number("ls_sl", "销售数量", kCkQty, 75)};
    // Issued per sales line first, so each line's sold quantity counts once.
    totals.statement = [](ReportSearch& s) {
        auditedIssues(s, QStringLiteral("b.gl_djh"));
        // Example: a sales line of 10 is issued as 4 and then 6. The inner grouping makes one row
        // of it, with cksl 4 + 6 = 10 and ls_sl max(10, 10) = 10; the outer one adds up the sales
        // lines of each goods number. Summing ls_sl directly would give 20 sold. An issue line
        // that finds no sales line still counts in cksl and adds nothing to lssl.
        return QStringLiteral(
                   "SELECT t.g_sn, t.cksl, t.lssl, g.g_name, g.dw_name, g.g_kc, g.gg_name, g.color_name, "
                   "g.g_sccs FROM (SELECT p.g_sn, sum(p.cksl) AS cksl, sum(p.ls_sl) AS lssl FROM "
                   "(SELECT b.g_sn, b.id2, sum(b.ck_sl) AS cksl, max(j.ls_sl) AS ls_sl FROM jxc_cksp b "
                   "JOIN jxc_ckd a ON a.gl_djh = b.gl_djh "
                   "LEFT JOIN jxc_lsxssp j ON j.id2 = b.id2 AND j.g_sn = b.g_sn ") +
               s.whereClause() +
               QStringLiteral(
                   " GROUP BY b.g_sn, b.id2) p GROUP BY p.g_sn) t "
                   "LEFT JOIN jxc_goods g ON g.g_sn = t.g_sn ORDER BY t.g_sn");
    };
    totals.lines = [](const SqlRowModel& rows, int row, ReportSearch& s, QString& caption) {
        caption = rows.text(row, QStringLiteral("g_name"));
        // The lower grid repeats the conditions of the totals and adds the goods number, so the
        // issued quantities it lists add up to the cksl of the row above. The number column is
        // again that of the issue line, as in the totals.
        auditedIssues(s, QStringLiteral("b.gl_djh"));
        s.where(QStringLiteral("b.g_sn = ?"), {rows.text(row, QStringLiteral("g_sn"))});
        return QStringLiteral(
                   "SELECT b.id, a.gl_djh, a.ck_rq, b.gl_djh2, b.ck_sl, j.ls_sl FROM jxc_cksp b "
                   "JOIN jxc_ckd a ON a.gl_djh = b.gl_djh "
                   "LEFT JOIN jxc_lsxssp j ON j.id2 = b.id2 AND j.g_sn = b.g_sn ") +
               s.whereClause() + QStringLiteral(" ORDER BY b.id");
    };
    totals.reportTitle = QStringLiteral("商品出库汇总表");

    AuditedQueryView lines;
    lines.name = QStringLiteral("rMxb");
    lines.title = QStringLiteral("明细表");
    lines.gridName = QStringLiteral("cxGridCklist");
    lines.columns = {GridColumn::text("gl_djh", "单据号", 130).count("记录数："),
                     GridColumn::text("ck_rq", "出库日期", 90),
                     GridColumn::text("g_sn", "商品编号", 90),
                     GridColumn::text("g_name", "商品名称", 140),
                     GridColumn::text("dw_name", "单位", 45),
                     GridColumn::number("ck_sl", "出库数量", kCkQty, 75).sum(),
                     GridColumn::number("ls_sl", "销售数量", kCkQty, 75),
                     GridColumn::text("gg_name", "规格型号", 80),
                     GridColumn::text("color_name", "颜色", 55),
                     GridColumn::text("ck_name", "仓库", 80),
                     GridColumn::text("gl_djh2", "销售单号", 130),
                     GridColumn::text("ck_checker", "审核人", 70),
                     GridColumn::text("ck_chkrq", "审核日期", 90),
                     GridColumn::text("ck_note", "备注", 120)};
    lines.statement = [](ReportSearch& s) {
        // One row per issue line. The header is joined firmly because the conditions test it,
        // while goods, warehouse and sales line are left joins, so a missing one leaves blanks
        // instead of hiding the issue line.
        auditedIssues(s);
        return QStringLiteral(
                   "SELECT b.id, a.gl_djh, a.ck_rq, a.ck_checker, a.ck_chkrq, a.ck_note, b.g_sn, b.ck_sl, "
                   "b.gl_djh2, j.ls_sl, c.ck_name, ") +
               kCkGoodsNames +
               QStringLiteral(
                   " FROM jxc_cksp b JOIN jxc_ckd a ON a.gl_djh = b.gl_djh LEFT JOIN jxc_ckxx c ON "
                   "c.ck_sn = a.ck_sn LEFT JOIN jxc_goods g ON g.g_sn = b.g_sn "
                   "LEFT JOIN jxc_lsxssp j ON j.id2 = b.id2 AND j.g_sn = b.g_sn ") +
               s.whereClause() + QStringLiteral(" ORDER BY b.id");
    };
    lines.numberField = QStringLiteral("gl_djh");
    lines.reportTitle = QStringLiteral("商品出库明细表");
    return {docs, totals, lines};
}

// The sale's header with its member, warehouse and handler names.
const QString kLsHeaderJoins = QStringLiteral(
    " LEFT JOIN jxc_hyxx h ON h.hy_sn = a.kh_sn LEFT JOIN jxc_ckxx c ON c.ck_sn = a.ck_sn "
    "LEFT JOIN jxc_user u ON u.u_sn = a.u_sn");

// Audited sales with an outstanding line: the flag ls_crk narrows them to the few still open before
// any line is read.
AuditedQueryView salesToIssue() {
    // The callbacks below capture this object by reference and run after the function has
    // returned, so it must outlive the view. GoodsIssueSetup keeps its address as well.
    const Comm::FulfilmentKind& k = Comm::GoodsIssueKind();
    AuditedQueryView v;
    v.name = QStringLiteral("rLsxsd");
    v.title = QStringLiteral("待出库单据");
    v.gridName = QStringLiteral("cxGridLsxsd");
    v.linesGridName = QStringLiteral("cxGridLsxssp2");
    v.keyField = QStringLiteral("id");
    v.columns = {GridColumn::text("gl_djh", "单据号", 130).count("记录数："),
                 GridColumn::text("ls_xsrq", "销售日期", 90),
                 GridColumn::number("ls_yfje", "应收金额", {}, 85).sum(),
                 GridColumn::number("ls_sfje", "实收金额", {}, 85).sum(),
                 GridColumn::text("ck_name", "仓库", 80),
                 GridColumn::text("hy_name", "客户商名称", 120),
                 GridColumn::text("u_name", "经办人", 70),
                 GridColumn::text("a_name", "操作员", 70),
                 GridColumn::text("ls_checker", "审核人", 70),
                 GridColumn::text("ls_chkrq", "审核日期", 90),
                 GridColumn::text("ls_note", "备注", 140)};
    v.lineColumns = {GridColumn::text("gl_djh", "单据号", 130).count("记录数："),
                     GridColumn::text("g_sn", "商品编号", 90),
                     GridColumn::text("g_name", "商品名称", 150),
                     GridColumn::text("dw_name", "单位", 45),
                     GridColumn::text("gg_name", "规格型号", 80),
                     GridColumn::text("color_name", "颜色", 55),
                     GridColumn::number("ls_cksl", "已出库数", kCkQty, 75).sum(),
                     GridColumn::number("ls_sl", "销售数量", kCkQty, 75).sum(),
                     GridColumn::number("ls_taxdj", "单价", {}, 75),
                     GridColumn::number("ls_zje", "金额", {}, 85).sum()};
    v.statement = [&k](ReportSearch& s) {
        // EXISTS lists a sale once however many of its lines are open. Joining the lines instead
        // would repeat the sale and count its amounts several times in the footers. The search
        // text is matched against the sale's number and note and the member's name, short code and
        // number, which is why the member is joined as `h`.
        s.where(QStringLiteral("a.ls_crk = 0 AND a.ls_status = 1"))
            .period(QStringLiteral("a.ls_xsrq"))
            .keyword({QStringLiteral("a.gl_djh"), QStringLiteral("a.ls_note"), QStringLiteral("h.hy_name"),
                      QStringLiteral("h.hy_jm"), QStringLiteral("a.kh_sn")},
                     s.texts.value(0))
            .bindingOf(QStringLiteral("a.ck_sn"))
            .where(QStringLiteral("EXISTS (SELECT 1 FROM jxc_lsxssp l WHERE l.gl_djh = a.gl_djh AND ") +
                   Comm::OutstandingCondition(k) + QStringLiteral(")"));
        return QStringLiteral("SELECT a.*, h.hy_name, c.ck_name, u.u_name FROM jxc_lsxsd a") +
               kLsHeaderJoins + QStringLiteral(" ") + s.whereClause() + QStringLiteral(" ORDER BY a.id DESC");
    };
    v.lines = [&k](const SqlRowModel& rows, int row, ReportSearch& s, QString& caption) {
        const QString n = rows.text(row, QStringLiteral("gl_djh"));
        caption = n + QStringLiteral(" ") + rows.text(row, QStringLiteral("hy_name"));
        // As in the issue query, the sale's number replaces the search's conditions and
        // parameters. The outstanding condition is written into the text, so the lines already
        // settled stay hidden and a partly issued sale shows only what is open. Here and in the
        // EXISTS above the sales lines are named `l`.
        s.conditions.clear();
        s.params = {n};
        return QStringLiteral("SELECT l.*, ") + kCkGoodsNames +
               QStringLiteral(
                   " FROM jxc_lsxssp l LEFT JOIN jxc_goods g ON g.g_sn = l.g_sn WHERE l.gl_djh = ? AND ") +
               Comm::OutstandingCondition(k) + QStringLiteral(" ORDER BY l.id");
    };
    v.numberField = QStringLiteral("gl_djh");
    v.linesNumberField = QStringLiteral("gl_djh");
    v.reportTitle = QStringLiteral("待出库单据");
    return v;
}

// Fills in the tables, columns, texts and callbacks that make a generic document window handle
// issues: headers in jxc_ckd, lines in jxc_cksp, numbers starting "CK". The kind is returned by
// value and becomes the `doc` part of the setup.
DocumentKind issueKind() {
    DocumentKind k;
    k.unit = QStringLiteral("spck");
    k.className = QStringLiteral("TF_Spck");
    k.title = QStringLiteral("商品出库");
    k.prefix = QStringLiteral("CK");
    k.headerTable = QStringLiteral("jxc_ckd");
    k.lineTable = QStringLiteral("jxc_cksp");
    k.numberColumn = QStringLiteral("gl_djh");
    k.statusColumns(QStringLiteral("ck_"));
    k.dateColumn = QStringLiteral("ck_rq");
    k.noteColumn = QStringLiteral("ck_note");
    k.linePrefix = QStringLiteral("ck_");
    k.partyHeaderColumn = QStringLiteral("kh_sn");
    // The pending list is labelled by warehouse: its statement joins the warehouse and the handler
    // but no member, so there is no party name to show.
    k.pendingLabelColumn = QStringLiteral("ck_name");
    k.warehouseCaption = QStringLiteral("出货仓库：");
    k.dateCaption = QStringLiteral("收货日期：");
    k.dateFieldName = QStringLiteral("dateCg");
    k.barcodePanel = true;
    k.recomputeAtActivation = false;
    k.staffFlag = QStringLiteral("u_xs");
    k.pickerCaller = QStringLiteral("xs");
    k.rightsModule = QStringLiteral("xsgl");
    k.texts.addGoods = QStringLiteral("商品添加(F2)");
    k.texts.note = QStringLiteral("备         注：");
    k.texts.barcodeUnknown = QStringLiteral("没有找到与该条码匹配的商品，\r\n\r\n或出库已完成。请检查！");
    k.pendingTab = QStringLiteral("待审核出库单");
    k.askAuditAtOnce = QStringLiteral(
        "单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“出库查询”功能中取消审核！");
    k.askStaysPending = QStringLiteral(
        "单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的出库单，可以在“待审核\r\n\r\n"
        "出库单”面板中，进行修改及审核操作！");
    k.logPending = QStringLiteral("增加未审核出库单");
    k.listReportTitle = QStringLiteral("待审核出库单");
    // The text relies on the aliases `a` for the issue lines and `g` for the goods. It also
    // fetches goods fields that the line columns do not show, such as g_jm and g_bz.
    k.lineSelect =
        QStringLiteral("a.*, g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name, g.g_sccs, g.g_bz");
    // Status 0 is the counterpart of the 1 that auditedIssues asks for, so an issue appears either
    // in the pending list or in the query views, never in both.
    k.pendingStatement = QStringLiteral(
        "SELECT a.*, c.ck_name, c.ck_asn, u.u_name FROM jxc_ckd a LEFT JOIN jxc_ckxx c ON c.ck_sn = a.ck_sn "
        "LEFT JOIN jxc_user u ON u.u_sn = a.u_sn WHERE a.ck_status = 0");
    k.pendingKeyColumns = {QStringLiteral("gl_djh"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                           QStringLiteral("ck_note")};
    k.templateName = [] { return QStringLiteral("spck.fr3"); };
    k.lineColumns = issueLineColumns();
    k.pendingColumns = {
        {"gl_djh", "单据号", F::Text, 130, ShownWhen::Always, false, kCkCount},
        {"ck_rq", "出库日期", F::Text, 90},
        {"ck_name", "仓库", F::Text, 80},
        {"ck_zsl", "出库数量", F::Qty, 75, ShownWhen::Always, false, kCkSum},
        {"u_name", "经办人", F::Text, 70},
        {"a_name", "操作员", F::Text, 70},
        {"ck_note", "备注", F::Text, 140},
    };
    k.pendingLineColumns = issueLineColumns();
    // Only the pending lines get the manufacturer; it is added to this copy and leaves the shared
    // column set as it is.
    k.pendingLineColumns.push_back({"g_sccs", "生产厂商", F::Text, 100});
    k.goodsPicker = [](DocumentWindow& w, bool pending) {
        // The argument tells the picker which document it adds to, "spcksh" for a pending issue
        // and "spck" for the working one. The guard stays in force until the modal dialog closes,
        // and the window is handed over before the dialog is shown.
        Comm::ArgGuard args(Comm::argDocKind, pending ? QStringLiteral("spcksh") : QStringLiteral("spck"));
        F_Spck_Add()->setWindow(&w);
        Modal::Show(*F_Spck_Add());
    };
    k.lineEditor = [](DocumentWindow& w, const QString& mode, const QString& id2) {
        // The callback receives the general window type, while the issue line editor needs a
        // FulfilmentWindow. For a window of another type the cast gives null and nothing happens.
        auto* window = dynamic_cast<FulfilmentWindow*>(&w);
        if (!window) return;
        const bool pending = mode == QLatin1String("spck_modish");
        Comm::ArgGuard args(Comm::argDocKind, pending ? QStringLiteral("spcksh") : QStringLiteral("spck"));
        F_Spck_Sele()->showFor(*window, mode, id2, 0);
    };
    return k;
}

// "整单出库" where the warehouse holds less than a line's rest: refused, or asked when issuing below
// zero is allowed. Goods without a stock row are not tested.
bool wholeIssueAllowed(FulfilmentWindow&, const QString& saleNo) {
    // Compares what is left of each line with the stock of the sale's own warehouse. Example:
    // ls_sl 10, ls_cksl 3 and ls_qxsl 2 leave 5; a stock of 5 passes, a stock of 4 is short. Null
    // quantities count as 0, the discount line is skipped, and the first short goods number found
    // is enough for the message.
    const QString short_ = DBO::QueryValue(
        QStringLiteral(
            "SELECT l.g_sn FROM jxc_lsxssp l JOIN jxc_lsxsd h ON h.gl_djh = l.gl_djh "
            "JOIN jxc_kcsp k ON k.g_sn = l.g_sn AND k.ck_sn = h.ck_sn WHERE l.gl_djh = ? AND l.g_sn <> ? "
            "AND l.ls_sl - COALESCE(l.ls_cksl, 0) - COALESCE(l.ls_qxsl, 0) > k.kc_sl ORDER BY l.id LIMIT 1"),
        {saleNo, Comm::kDiscountGoodsSn});
    if (short_.isEmpty()) return true;
    const QString text = QStringLiteral("至少有一种商品库存小于出库数量，\r\n\r\n如：‘") + short_;
    // The text so far ends inside the quotation, right after the goods number; both endings below
    // close the quote before they go on.
    if (!Comm::settings.issueAtZeroStock()) {
        Prompt::Info(text + QStringLiteral("’不能整单出库！"));
        return false;
    }
    return Prompt::Ask(text + QStringLiteral("’继续出库吗？"));
}

}  // namespace

// Puts together everything FulfilmentWindow needs to know about goods issues. The stock tests and
// the check of who sees amounts are callbacks, so they are evaluated when used and not when the
// window is built.
FulfilmentSetup GoodsIssueSetup() {
    FulfilmentSetup s;
    s.core = &Comm::GoodsIssueKind();
    s.doc = issueKind();
    // These numbers belong to the rights module "xsgl" set in issueKind. The menu entry of this
    // window lists the same three, so change both together.
    s.rightEntry = 9;
    s.rightAudit = 10;
    s.rightCancel = 13;
    s.totalCaption = QStringLiteral("出库数量：");
    s.queryCaption = QStringLiteral("出库查询");
    s.sourceCaption = QStringLiteral("待出库单据查询");
    s.wholeCaption = QStringLiteral("整单出库");
    s.giveUpCaption = QStringLiteral("取消出库");
    s.giveUpQuestion = QStringLiteral(
        "您的操作将取消当前未出库的单据，\r\n\r\n未出库的商品数量将不再出库，\r\n\r\n"
        "将会自动生成一个新的销售单据\r\n\r\n冲平未出库商品的数量，确认吗？");
    s.printVariablesKind = QStringLiteral("spck");
    s.queryViews = issueViews();
    s.sourceView = salesToIssue();
    s.queryKeyLabel = QStringLiteral("单据号：");
    s.sourceKeyLabel = QStringLiteral("按客户/单据号/单据备注查询：");
    s.sourceHeaderStatement = QStringLiteral(
        "SELECT c.ck_name, u.u_name, a.ls_note AS note FROM jxc_lsxsd a LEFT JOIN jxc_ckxx c ON "
        "c.ck_sn = a.ck_sn LEFT JOIN jxc_user u ON u.u_sn = a.u_sn WHERE a.gl_djh = ? ORDER BY a.id "
        "LIMIT 1");
    s.wholeAllowed = wholeIssueAllowed;
    // Whatever negative stock allows: a scan never issues what the warehouse does not hold.
    s.scanAllowed = [](FulfilmentWindow& w, const DBO::Rows& line) {
        // One unit in stock is enough: 1 passes, while 0.5 and 0 are refused. A stock text that is
        // not a number converts to 0 and is refused too.
        if (Comm::StockQty(w.pickWarehouse(), line.text(0, "g_sn")).toDouble() >= 1) return true;
        Prompt::Info(
            QStringLiteral("出库数量不能大于库存数量，请使用\r\n\r\n“商品添加”按钮，调整出库数量！"));
        return false;
    };
    // Sale amounts only for those who may see sale prices.
    s.sourceAmounts = {QStringLiteral("ls_yfje"), QStringLiteral("ls_sfje")};
    // These names must match fields of the lower grid in salesToIssue, as those above match its
    // upper grid. ls_zje is named once more for the footer because it is the one amount there with
    // a sum.
    s.sourceLineAmounts = {QStringLiteral("ls_taxdj"), QStringLiteral("ls_zje")};
    s.sourceLineAmountFooter = QStringLiteral("ls_zje");
    // Read at each call, so the answer follows the current value of the right.
    s.sourceAmountsShown = [] { return Comm::canSeeSalePrice; };
    return s;
}

// The note field can be limited here because the base class is fully constructed before this body
// runs.
TF_Spck::TF_Spck(QWidget* parent) : FulfilmentWindow(GoodsIssueSetup(), parent) { tnote->setMaxLength(200); }

#include "moc_Spck.cpp"
