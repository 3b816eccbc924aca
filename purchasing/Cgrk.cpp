/*
 * Sets up the shared fulfilment window for taking purchased goods into a warehouse. Receipts are
 * stored in jxc_rkd with their lines in jxc_rksp, and each line is matched to its purchase line in
 * jxc_jhsp by id2 and g_sn together. receiptKind describes the document being entered,
 * receiptViews the queries over audited receipts, and purchasesToReceive the purchases still open.
 * GoodsReceiptSetup joins these parts, and the TF_Cgrk constructor hands the result to the base
 * class. The view lambdas build their SQL when called, adding conditions and parameters to the
 * search they are given.
 */
#include "purchasing/Cgrk.h"

#include <QLineEdit>

#include "core/posting/CommPrint.h"
#include "core/state/CommArgs.h"
#include "core/state/CommSession.h"
#include "kit/CommFormats.h"
#include "kit/DetailList.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "platform/DataGrid.h"
#include "platform/Modal.h"
#include "purchasing/Cgrk_Add.h"

TF_Cgrk* F_Cgrk() { return Kept<TF_Cgrk>::get(); }

namespace {

using F = DocColumn::Format;
constexpr auto kRkSum = GridColumn::Footer::Sum;
constexpr auto kRkCount = GridColumn::Footer::Count;
const QString kRkQty = QStringLiteral("0.00;-0.00");

// Used for the entry lines, the pending lines and the lower grid of the document view, so a column
// changed here changes in all three.
std::vector<DocColumn> receiptLineColumns() {
    return {
        {"j_sn", "进货单号", F::Text, 130, ShownWhen::Always, false, kRkCount},
        {"g_sn", "商品编号", F::Text, 90},
        {"g_name", "商品名称", F::Text, 150},
        {"dw_name", "单位", F::Text, 45},
        {"gg_name", "规格型号", F::Text, 80},
        {"color_name", "颜色", F::Text, 55},
        {"rk_sl", "入库数量", F::Qty, 75, ShownWhen::Always, false, kRkSum},
        {"t_jhrq", "交货日期", F::Text, 90},
    };
}

// The names of the header `a`: supplier, warehouse and handler.
const QString kRkHeaderJoins = QStringLiteral(
    " LEFT JOIN jxc_ghsxx s ON s.ghs_sn = a.ghs_sn LEFT JOIN jxc_ckxx c ON c.ck_sn = a.ck_sn "
    "LEFT JOIN jxc_user u ON u.u_sn = a.u_sn");

// Audited receipts in the period, of the key (number or supplier) and of the chosen warehouse (with
// "所有仓库", for a bound operator, his own); the header is `a`, its supplier `s`.
void auditedReceipts(ReportSearch& s) {
    // A statement using this must join the supplier as `s` even if it shows no supplier column,
    // because the key also searches the supplier's name and short code. The inner query of the
    // totals view has that join for this reason alone.
    s.where(QStringLiteral("a.rk_status = 1"))
        .period(QStringLiteral("a.rk_rq"))
        .keyword({QStringLiteral("a.gl_djh"), QStringLiteral("s.ghs_name"), QStringLiteral("s.ghs_jm"),
                  QStringLiteral("a.ghs_sn")},
                 s.texts.value(0))
        .warehouse(QStringLiteral("a.ck_sn"));
}

// The goods filter of the goods views over the goods `g`.
void goodsKey(ReportSearch& s) {
    // Reads the second search text, so a view that calls this also sets usesKey2. The document
    // view does neither.
    s.keyword({QStringLiteral("g.g_sn"), QStringLiteral("g.g_name"), QStringLiteral("g.g_jm")},
              s.texts.value(1));
}

// Whoever inserts this writes the comma before it and joins jxc_goods as `g`. The statements here
// use a LEFT JOIN for that, so a line whose goods row is missing still appears, with empty names.
const QString kRkGoodsNames = QStringLiteral("g.g_name, g.dw_name, g.gg_name, g.color_name");

// Three views of the same audited receipts: one row per receipt, per goods item, and per receipt
// line. The first two also have a lower grid with the details of the selected row.
std::vector<AuditedQueryView> receiptViews() {
    AuditedQueryView docs;
    docs.name = QStringLiteral("rDjb");
    docs.title = QStringLiteral("单据表");
    docs.gridName = QStringLiteral("cxGridRkd");
    docs.linesGridName = QStringLiteral("cxGridRksp2");
    docs.columns = {GridColumn::text("gl_djh", "单据号", 130).count("记录数："),
                    GridColumn::text("rk_rq", "入库日期", 90),
                    GridColumn::text("ck_name", "仓库", 80),
                    GridColumn::text("ghs_name", "供货商", 120),
                    GridColumn::number("rk_zsl", "入库数量", kRkQty, 75).sum(),
                    GridColumn::text("u_name", "经办人", 70),
                    GridColumn::text("rk_checker", "审核人", 70),
                    GridColumn::text("rk_chkrq", "审核日期", 90),
                    GridColumn::text("a_name", "操作员", 70),
                    GridColumn::text("rk_note", "备注", 140)};
    docs.lineColumns = DocGridColumns(receiptLineColumns());
    docs.statement = [](ReportSearch& s) {
        auditedReceipts(s);
        // The header joins are all LEFT JOINs, so a receipt stays in the list when its supplier,
        // warehouse or handler has no matching row.
        return QStringLiteral("SELECT a.*, s.ghs_name, c.ck_name, u.u_name FROM jxc_rkd a") + kRkHeaderJoins +
               QStringLiteral(" ") + s.whereClause() + QStringLiteral(" ORDER BY a.id DESC");
    };
    docs.lines = [](const SqlRowModel& rows, int row, ReportSearch& s, QString& caption) {
        const QString n = rows.text(row, QStringLiteral("gl_djh"));
        caption = n + QStringLiteral(" ") + rows.text(row, QStringLiteral("ck_name"));
        s.conditions.clear();
        // Replaces the parameters instead of adding to them: the statement has a single
        // placeholder, the receipt number, and does not use the search conditions. All lines of
        // the receipt appear, whatever was searched for.
        s.params = {n};
        return QStringLiteral("SELECT l.*, ") + kRkGoodsNames +
               QStringLiteral(
                   " FROM jxc_rksp l LEFT JOIN jxc_goods g ON g.g_sn = l.g_sn WHERE l.gl_djh = ? "
                   "ORDER BY l.id");
    };
    docs.numberField = QStringLiteral("gl_djh");
    docs.reportTitle = QStringLiteral("入库单据清单");
    // Set for this view alone, the only one of the three whose rows are whole receipts.
    docs.cancels = true;

    AuditedQueryView totals;
    totals.name = QStringLiteral("rHzb");
    totals.title = QStringLiteral("汇总表");
    totals.gridName = QStringLiteral("cxGridRkhz");
    totals.linesGridName = QStringLiteral("cxGridRkhz2");
    // The totals rows carry no id, unlike those of the other two views. The goods number is unique
    // after the grouping and identifies the row instead.
    totals.keyField = QStringLiteral("g_sn");
    totals.columns = {GridColumn::text("g_sn", "商品编号", 90).count("记录数："),
                      GridColumn::text("g_name", "商品名称", 150),
                      GridColumn::text("dw_name", "单位", 45),
                      GridColumn::number("rksl", "入库数量", kRkQty, 75).sum(),
                      GridColumn::number("jhsl", "进货数量", kRkQty, 75).sum(),
                      GridColumn::number("g_kc", "库存", kRkQty, 70),
                      GridColumn::text("gg_name", "规格型号", 80),
                      GridColumn::text("color_name", "颜色", 55),
                      GridColumn::text("g_sccs", "生产厂商", 100)};
    // The purchased quantity has no sum here because one purchase line can be received in parts.
    // Bought 10 and received as 4 and 6, it appears twice with 10 each, and a sum would show 20.
    // The received quantities add up correctly to 10.
    totals.lineColumns = {GridColumn::text("gl_djh", "单据号", 130).count("记录数："),
                          GridColumn::text("rk_rq", "入库日期", 90),
                          GridColumn::text("j_sn", "进货单号", 130),
                          GridColumn::number("rk_sl", "入库数量", kRkQty, 75).sum(),
                          GridColumn::number("jh_sl", "进货数量", kRkQty, 75),
                          GridColumn::text("ghs_name", "供货商", 120)};
    // Received per purchase line first, so each line's bought quantity counts once.
    totals.statement = [](ReportSearch& s) {
        auditedReceipts(s);
        // Totals are per goods: the goods filter narrows the totals, after the inner conditions.
        ReportSearch goods;
        // The goods key gets a search object of its own because its condition belongs to the outer
        // query, where `g` is joined. Inside the inner query that alias does not exist.
        goods.texts = s.texts;
        goodsKey(goods);
        const QString inner = s.whereClause();
        // Appended behind the header parameters because the outer WHERE clause comes after the
        // inner one in the statement.
        s.params += goods.params;
        // Say one purchase line of 10 was received as 4 and 6, and another of 5 in one go. The
        // inner grouping gives 10 of 10 and 5 of 5, so the goods item shows 15 received and 15
        // bought. Summing jh_sl directly over the receipt lines would count the first purchase
        // twice and give 25. max() only picks the value repeated within a group.
        return QStringLiteral(
                   "SELECT t.g_sn, t.rksl, t.jhsl, g.g_name, g.dw_name, g.g_kc, g.gg_name, g.color_name, "
                   "g.g_sccs "
                   "FROM (SELECT p.g_sn, sum(p.rksl) AS rksl, sum(p.jh_sl) AS jhsl FROM (SELECT b.g_sn, "
                   "b.id2, "
                   "sum(b.rk_sl) AS rksl, max(j.jh_sl) AS jh_sl FROM jxc_rksp b "
                   "JOIN jxc_rkd a ON a.gl_djh = b.gl_djh LEFT JOIN jxc_ghsxx s ON s.ghs_sn = a.ghs_sn "
                   "LEFT JOIN jxc_jhsp j ON j.id2 = b.id2 AND j.g_sn = b.g_sn ") +
               inner +
               QStringLiteral(
                   " GROUP BY b.g_sn, b.id2) p GROUP BY p.g_sn) t "
                   "LEFT JOIN jxc_goods g ON g.g_sn = t.g_sn ") +
               goods.whereClause() + QStringLiteral(" ORDER BY t.g_sn");
    };
    totals.lines = [](const SqlRowModel& rows, int row, ReportSearch& s, QString& caption) {
        caption = rows.text(row, QStringLiteral("g_name"));
        // The same header conditions as in the totals above, so the received quantities in the
        // lower grid add up to the selected row. The goods number replaces the goods key.
        auditedReceipts(s);
        s.where(QStringLiteral("b.g_sn = ?"), {rows.text(row, QStringLiteral("g_sn"))});
        return QStringLiteral(
                   "SELECT b.id, a.gl_djh, a.rk_rq, b.j_sn, b.rk_sl, j.jh_sl, s.ghs_name FROM jxc_rksp b "
                   "JOIN jxc_rkd a ON a.gl_djh = b.gl_djh LEFT JOIN jxc_ghsxx s ON s.ghs_sn = a.ghs_sn "
                   "LEFT JOIN jxc_jhsp j ON j.id2 = b.id2 AND j.g_sn = b.g_sn ") +
               s.whereClause() + QStringLiteral(" ORDER BY b.id");
    };
    totals.reportTitle = QStringLiteral("商品入库汇总表");
    totals.usesKey2 = true;

    AuditedQueryView lines;
    lines.name = QStringLiteral("rMxb");
    lines.title = QStringLiteral("明细表");
    lines.gridName = QStringLiteral("cxGridRklist");
    // As in the lower grid of the totals, jh_sl has no sum because partial receipts repeat the
    // purchased quantity.
    lines.columns = {GridColumn::text("gl_djh", "单据号", 130).count("记录数："),
                     GridColumn::text("rk_rq", "入库日期", 90),
                     GridColumn::text("g_sn", "商品编号", 90),
                     GridColumn::text("g_name", "商品名称", 140),
                     GridColumn::text("dw_name", "单位", 45),
                     GridColumn::number("rk_sl", "入库数量", kRkQty, 75).sum(),
                     GridColumn::number("jh_sl", "进货数量", kRkQty, 75),
                     GridColumn::text("gg_name", "规格型号", 80),
                     GridColumn::text("color_name", "颜色", 55),
                     GridColumn::text("ck_name", "仓库", 80),
                     GridColumn::text("ghs_name", "供货商", 120),
                     GridColumn::text("rk_checker", "审核人", 70),
                     GridColumn::text("rk_chkrq", "审核日期", 90),
                     GridColumn::text("rk_note", "备注", 120)};
    lines.statement = [](ReportSearch& s) {
        auditedReceipts(s);
        // Unlike in the totals, the goods table is joined at the same level as the receipts here,
        // so both keys can share one search object.
        goodsKey(s);
        // The purchase line is joined with a LEFT JOIN: a receipt line without a match is still
        // listed, with an empty purchased quantity.
        return QStringLiteral(
                   "SELECT b.id, a.gl_djh, a.rk_rq, a.rk_checker, a.rk_chkrq, a.rk_note, b.g_sn, b.rk_sl, "
                   "j.jh_sl, c.ck_name, s.ghs_name, ") +
               kRkGoodsNames +
               QStringLiteral(
                   " FROM jxc_rksp b JOIN jxc_rkd a ON a.gl_djh = b.gl_djh LEFT JOIN jxc_ghsxx s ON s.ghs_sn "
                   "= "
                   "a.ghs_sn LEFT JOIN jxc_ckxx c ON c.ck_sn = a.ck_sn LEFT JOIN jxc_goods g ON g.g_sn = "
                   "b.g_sn "
                   "LEFT JOIN jxc_jhsp j ON j.id2 = b.id2 AND j.g_sn = b.g_sn ") +
               s.whereClause() + QStringLiteral(" ORDER BY b.id");
    };
    lines.numberField = QStringLiteral("gl_djh");
    lines.reportTitle = QStringLiteral("商品入库明细表");
    lines.usesKey2 = true;
    return {docs, totals, lines};
}

// Audited purchase receipts with an outstanding line: the flag j_crk narrows them to the few still
// open before any line is read.
AuditedQueryView purchasesToReceive() {
    const Comm::FulfilmentKind& k = Comm::GoodsReceiptKind();
    AuditedQueryView v;
    v.name = QStringLiteral("rJhd");
    v.title = QStringLiteral("待入库单据");
    v.gridName = QStringLiteral("cxGridJhd");
    v.linesGridName = QStringLiteral("cxGridJhsp2");
    v.keyField = QStringLiteral("id");
    v.columns = {GridColumn::text("j_sn", "单据号", 130).count("记录数："),
                 GridColumn::text("j_jhrq", "进货日期", 90),
                 GridColumn::number("j_yfje", "应付金额", {}, 85).sum(),
                 GridColumn::number("j_sfje", "实付金额", {}, 85).sum(),
                 GridColumn::text("ck_name", "仓库", 80),
                 GridColumn::text("ghs_name", "供货商", 120),
                 GridColumn::text("u_name", "经办人", 70),
                 GridColumn::text("a_name", "操作员", 70),
                 GridColumn::text("j_checker", "审核人", 70),
                 GridColumn::text("j_chkrq", "审核日期", 90),
                 GridColumn::text("j_note", "备注", 140)};
    // Each purchase line appears once in this grid, so here the purchased quantity can be summed
    // as well as the received one.
    v.lineColumns = {GridColumn::text("j_sn", "单据号", 130).count("记录数："),
                     GridColumn::text("g_sn", "商品编号", 90),
                     GridColumn::text("g_name", "商品名称", 150),
                     GridColumn::text("dw_name", "单位", 45),
                     GridColumn::text("gg_name", "规格型号", 80),
                     GridColumn::text("color_name", "颜色", 55),
                     GridColumn::number("jh_rksl", "已入库数", kRkQty, 75).sum(),
                     GridColumn::number("jh_sl", "进货数量", kRkQty, 75).sum(),
                     GridColumn::number("jh_taxdj", "单价", {}, 75),
                     GridColumn::number("jh_zje", "金额", {}, 85).sum()};
    // The capture refers to the object GoodsReceiptKind() returns, not to the local name, so the
    // lambda can run after this function has ended as long as that object lives. GoodsReceiptSetup
    // relies on the same when it stores its address.
    v.statement = [&k](ReportSearch& s) {
        // The EXISTS part uses the same outstanding condition as the lower grid, so a purchase is
        // listed only if it has a line to show there. Both queries name jxc_jhsp `l`, and the
        // shared condition text depends on that alias.
        s.where(QStringLiteral("a.j_crk = 0 AND a.j_status = 1"))
            .period(QStringLiteral("a.j_jhrq"))
            .keyword({QStringLiteral("a.j_sn"), QStringLiteral("a.j_note"), QStringLiteral("s.ghs_name"),
                      QStringLiteral("s.ghs_jm"), QStringLiteral("a.ghs_sn")},
                     s.texts.value(0))
            .bindingOf(QStringLiteral("a.ck_sn"))
            .where(QStringLiteral("EXISTS (SELECT 1 FROM jxc_jhsp l WHERE l.j_sn = a.j_sn AND ") +
                   Comm::OutstandingCondition(k) + QStringLiteral(")"));
        return QStringLiteral("SELECT a.*, s.ghs_name, c.ck_name, u.u_name FROM jxc_jhd a") + kRkHeaderJoins +
               QStringLiteral(" ") + s.whereClause() + QStringLiteral(" ORDER BY a.id DESC");
    };
    v.lines = [&k](const SqlRowModel& rows, int row, ReportSearch& s, QString& caption) {
        const QString n = rows.text(row, QStringLiteral("j_sn"));
        caption = n + QStringLiteral(" ") + rows.text(row, QStringLiteral("ghs_name"));
        s.conditions.clear();
        // One placeholder again, the purchase number. The outstanding condition leaves out lines
        // with nothing more to receive, so the lower grid can show fewer lines than the purchase
        // has.
        s.params = {n};
        return QStringLiteral("SELECT l.*, ") + kRkGoodsNames +
               QStringLiteral(
                   " FROM jxc_jhsp l LEFT JOIN jxc_goods g ON g.g_sn = l.g_sn WHERE l.j_sn = ? AND ") +
               Comm::OutstandingCondition(k) + QStringLiteral(" ORDER BY l.id");
    };
    v.numberField = QStringLiteral("j_sn");
    v.linesNumberField = QStringLiteral("j_sn");
    v.reportTitle = QStringLiteral("待入库单据");
    return v;
}

// Describes the goods receipt to the document window: tables, column names, captions, questions
// and the two dialogs. Column names given here have to match the SQL texts further down, which are
// written out in full.
DocumentKind receiptKind() {
    DocumentKind k;
    k.unit = QStringLiteral("cgjh");
    k.className = QStringLiteral("TF_Cgrk");
    k.title = QStringLiteral("商品入库");
    k.prefix = QStringLiteral("RK");
    k.headerTable = QStringLiteral("jxc_rkd");
    k.lineTable = QStringLiteral("jxc_rksp");
    k.numberColumn = QStringLiteral("gl_djh");
    k.statusColumns(QStringLiteral("rk_"));
    k.dateColumn = QStringLiteral("rk_rq");
    k.noteColumn = QStringLiteral("rk_note");
    k.linePrefix = QStringLiteral("rk_");
    k.supplierParty();
    // This and the settings that follow come after supplierParty(), so they win over anything it
    // sets for the same fields.
    k.pendingByParty = false;
    k.pendingLabelColumn = QStringLiteral("ck_name");
    k.partyAddOpener = {};
    k.partyModifyOpener = {};
    k.warehouseCaption = QStringLiteral("收货仓库：");
    k.dateCaption = QStringLiteral("收货日期：");
    k.dateFieldName = QStringLiteral("dateCg");
    k.barcodePanel = true;
    k.recomputeAtActivation = false;
    k.staffFlag = QStringLiteral("u_cg");
    k.pickerCaller = QStringLiteral("jh");
    k.rightsModule = QStringLiteral("cggl");
    k.texts.addGoods = QStringLiteral("商品添加(F2)");
    k.texts.note = QStringLiteral("备         注：");
    k.texts.barcodeUnknown = QStringLiteral("没有找到与该条码匹配的商品，\r\n\r\n或收货已完成。请检查！");
    k.pendingTab = QStringLiteral("待审核入库单");
    k.askAuditAtOnce = QStringLiteral(
        "单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“入库查询”功能中取消审核！");
    k.askStaysPending = QStringLiteral(
        "单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的入库单，可以在“待审核\r\n\r\n"
        "入库单”面板中，进行修改及审核操作！");
    k.logPending = QStringLiteral("增加未审核入库单");
    k.listReportTitle = QStringLiteral("待审核入库单");
    k.lineSelect =
        QStringLiteral("a.*, g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name, g.g_sccs, g.g_bz");
    // Status 0 is the counterpart of the status 1 in auditedReceipts: once audited, a receipt
    // leaves this list and can be found in the query views.
    k.pendingStatement = QStringLiteral(
        "SELECT a.*, s.ghs_name, s.ghs_jm, c.ck_name, c.ck_asn, u.u_name FROM jxc_rkd a "
        "LEFT JOIN jxc_ghsxx s ON s.ghs_sn = a.ghs_sn LEFT JOIN jxc_ckxx c ON c.ck_sn = a.ck_sn "
        "LEFT JOIN jxc_user u ON u.u_sn = a.u_sn WHERE a.rk_status = 0");
    // Each of these has to be a column of the pending statement above: ck_name comes from the
    // warehouse join, the others from the header.
    k.pendingKeyColumns = {QStringLiteral("gl_djh"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                           QStringLiteral("rk_note")};
    k.templateName = [] { return QStringLiteral("cgrk.fr3"); };
    k.lineColumns = receiptLineColumns();
    k.pendingColumns = {
        {"ghs_name", "供货商", F::Text, 120},
        {"gl_djh", "单据号", F::Text, 130, ShownWhen::Always, false, kRkCount},
        {"rk_rq", "入库日期", F::Text, 90},
        {"ck_name", "仓库", F::Text, 80},
        {"rk_zsl", "入库数量", F::Qty, 75, ShownWhen::Always, false, kRkSum},
        {"u_name", "经办人", F::Text, 70},
        {"a_name", "操作员", F::Text, 70},
        {"rk_note", "备注", F::Text, 140},
    };
    k.pendingLineColumns = receiptLineColumns();
    // The pending lines additionally show the manufacturer, whose column g_sccs is already part of
    // lineSelect.
    k.pendingLineColumns.push_back({"g_sccs", "生产厂商", F::Text, 100});
    k.goodsPicker = [](DocumentWindow& w, bool pending) {
        // The guard lives until the lambda ends, so the picker sees this kind for as long as it is
        // shown: "cgjhsh" for the pending receipt, "cgjh" for the one being entered.
        Comm::ArgGuard args(Comm::argDocKind, pending ? QStringLiteral("cgjhsh") : QStringLiteral("cgjh"));
        // The picker is kept between uses, so it is told its window each time before it is shown.
        F_Cgrk_Add()->setWindow(&w);
        Modal::Show(*F_Cgrk_Add());
    };
    k.lineEditor = [](DocumentWindow& w, const QString& mode, const QString& id2) {
        // The line editor needs the fulfilment window's own type. For any other document window
        // the call ends without opening anything.
        auto* window = dynamic_cast<FulfilmentWindow*>(&w);
        if (!window) return;
        // The mode alone decides which receipt is meant: "cgjh_modish" is a line of the pending
        // one, and any other mode belongs to the receipt being entered.
        const bool pending = mode == QLatin1String("cgjh_modish");
        Comm::ArgGuard args(Comm::argDocKind, pending ? QStringLiteral("cgjhsh") : QStringLiteral("cgjh"));
        F_Cgrk_Sele()->showFor(*window, mode, id2, 0);
    };
    return k;
}

}  // namespace

FulfilmentSetup GoodsReceiptSetup() {
    FulfilmentSetup s;
    // Only the address is stored, so the object behind it has to outlive the window.
    s.core = &Comm::GoodsReceiptKind();
    s.doc = receiptKind();
    s.rightEntry = 8;
    s.rightAudit = 9;
    s.rightCancel = 12;
    s.totalCaption = QStringLiteral("入库数量：");
    s.queryCaption = QStringLiteral("入库查询");
    s.sourceCaption = QStringLiteral("待入库单据查询");
    s.wholeCaption = QStringLiteral("整单入库");
    s.giveUpCaption = QStringLiteral("取消入库");
    s.giveUpQuestion = QStringLiteral(
        "您的操作将取消当前单据所有未入库的商品，\r\n\r\n未入库的商品数量将不再入库，\r\n\r\n"
        "将会自动生成一个新的采购退货单据\r\n\r\n冲平本单据未入库商品的数量，确认吗？");
    s.printVariablesKind = QStringLiteral("cgrk");
    s.queryViews = receiptViews();
    s.sourceView = purchasesToReceive();
    s.queryKeyLabel = QStringLiteral("供货商/单据号：");
    s.queryKey2Label = QStringLiteral("商品名称/编号/简码：");
    s.sourceKeyLabel = QStringLiteral("单据号/供货商：");
    // The supplier and note columns are renamed to party_sn, party_name and note, names that are
    // not tied to purchases. Should a number occur more than once, the row with the lowest id is
    // taken.
    s.sourceHeaderStatement = QStringLiteral(
        "SELECT a.ghs_sn AS party_sn, s.ghs_name AS party_name, c.ck_name, u.u_name, a.j_note AS note "
        "FROM jxc_jhd a LEFT JOIN jxc_ghsxx s ON s.ghs_sn = a.ghs_sn LEFT JOIN jxc_ckxx c ON c.ck_sn = "
        "a.ck_sn "
        "LEFT JOIN jxc_user u ON u.u_sn = a.u_sn WHERE a.j_sn = ? ORDER BY a.id LIMIT 1");
    // Fills the supplier's print variables for a receipt that is not saved yet, taking the
    // supplier from argGhsSn. If no supplier row is found, the name and contact variables are set
    // to empty texts instead of being left out, while `supplier` still carries the number.
    s.unsavedVariables = [](FulfilmentWindow&, Comm::PrintVariables& v) {
        const DBO::Rows g = DBO::OpenSelectSql(
            QStringLiteral("SELECT ghs_name, ghs_lxr, ghs_tele, ghs_address FROM jxc_ghsxx WHERE ghs_sn = ? "
                           "ORDER BY id LIMIT 1"),
            {Comm::argGhsSn});
        v.set("supplier", Comm::argGhsSn);
        v.set("ghsName", g.isEmpty() ? QString() : g.text(0, "ghs_name"));
        v.set("ghsLxr", g.isEmpty() ? QString() : g.text(0, "ghs_lxr"));
        v.set("ghsTele", g.isEmpty() ? QString() : g.text(0, "ghs_tele"));
        v.set("ghsAddress", g.isEmpty() ? QString() : g.text(0, "ghs_address"));
    };
    // Purchase amounts are costs.
    s.sourceAmounts = {QStringLiteral("j_yfje"), QStringLiteral("j_sfje")};
    // These names must match the columns of purchasesToReceive. A new amount column there needs an
    // entry here too, or it will not be treated as a cost.
    s.sourceLineAmounts = {QStringLiteral("jh_taxdj"), QStringLiteral("jh_zje")};
    // Of the two line amounts only jh_zje has a sum in the footer; the unit price has none.
    s.sourceLineAmountFooter = QStringLiteral("jh_zje");
    // A function instead of a stored value, so the right to see costs is read whenever it is asked
    // for and not fixed when the window is built.
    s.sourceAmountsShown = [] { return Comm::canSeeCost; };
    return s;
}

TF_Cgrk::TF_Cgrk(QWidget* parent) : FulfilmentWindow(GoodsReceiptSetup(), parent) {
    // The base constructor has finished by now, so the note field can be limited to 200 characters
    // here.
    tnote->setMaxLength(200);
}

#include "moc_Cgrk.cpp"
