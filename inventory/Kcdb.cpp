/*
 * Defines the stock transfer document: its tables, texts, columns and checks for the shared
 * DocumentWindow, and the query tab over audited transfers. TransferKind() describes the document
 * as data and callbacks, transferQuery() describes the three views of the query tab, and the
 * TF_Kcdb methods supply what depends on the window's fields. Headers are in jxc_kcdbd and lines
 * in jxc_dbsp, joined by gl_djh. Scanned lines are written to jxc_dbsp under currentDocNo at once.
 * The source warehouse decides stock checks and prices, and the price basis decides which price
 * columns appear.
 */
#include "inventory/Kcdb.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "core/database/CommNumbers.h"
#include "core/database/CommSanitize.h"
#include "core/database/DBO.h"
#include "core/posting/CommCancel.h"
#include "core/posting/CommPrint.h"
#include "core/posting/CommStock.h"
#include "core/posting/CommStockPost.h"
#include "core/state/CommArgs.h"
#include "core/state/CommRights.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "inventory/Kcdb_Add.h"
#include "inventory/Kcdb_Cx.h"
#include "inventory/Kcdb_Sele.h"
#include "inventory/TransferPrice.h"
#include "kit/CommCombos.h"
#include "kit/DetailList.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/AuditedQueryTab.h"
#include "kit/doc/StaffPicker.h"
#include "kit/report/PrintDocument.h"
#include "kit/report/Report.h"
#include "platform/KeyedCombo.h"
#include "platform/Modal.h"
#include "platform/Prompt.h"

TF_Kcdb* F_Kcdb() { return Kept<TF_Kcdb>::get(); }

namespace {

using F = DocColumn::Format;
constexpr auto kSum = GridColumn::Footer::Sum;
constexpr auto kCount = GridColumn::Footer::Count;

// Shared by the new document's lines, the pending lines and the lines below the query tab's
// document view. A change here shows in all three, and each of their statements has to supply the
// field names.
std::vector<DocColumn> transferLineColumns() {
    return {
        {"g_sn", "商品编号", F::Text, 90, ShownWhen::Always, false, kCount},
        {"g_name", "商品名称", F::Text, 140},
        {"dw_name", "单位", F::Text, 45},
        {"gg_name", "规格型号", F::Text, 70},
        {"color_name", "颜色", F::Text, 50},
        {"db_dj", "单价", F::Price, 70},
        {"db_sj", "售价", F::Price, 70},
        {"db_sl", "数量", F::Qty, 65, ShownWhen::Always, false, kSum},
        {"db_zje", "总金额", F::Amount, 85, ShownWhen::Always, false, kSum},
    };
}

// The query tab's goods totals, the transfers of one goods below them, and the line list: their figures
// in the formats of the document lists.
std::vector<DocColumn> totalsColumns() {
    // sl and zje are not table columns but the sums named in the totals view's inner query; the
    // other fields are looked up from jxc_goods.
    return {
        {"g_sn", "商品编号", F::Text, 100, ShownWhen::Always, false, kCount},
        {"g_name", "商品名称", F::Text, 150},
        {"dw_name", "单位", F::Text, 45},
        {"gg_name", "规格型号", F::Text, 75},
        {"color_name", "颜色", F::Text, 55},
        {"sl", "调拨数量", F::Qty, 75, ShownWhen::Always, false, kSum},
        {"zje", "总金额", F::Amount, 90, ShownWhen::Always, false, kSum},
        {"g_sccs", "生产厂商", F::Text, 100},
        {"g_bz", "备注", F::Text, 100},
    };
}

// The grid shows the transfers of one goods, so the goods' own fields are left out and the
// header's fields stand on every row.
std::vector<DocColumn> totalsLineColumns() {
    return {
        {"gl_djh", "单据号", F::Text, 140, ShownWhen::Always, false, kCount},
        {"db_dbrq", "调拨日期", F::Text, 90},
        {"ck_out_name", "调出仓库", F::Text, 90},
        {"ck_in_name", "调入仓库", F::Text, 90},
        {"db_dj", "单价", F::Price, 70},
        {"db_sj", "售价", F::Price, 70},
        {"db_sl", "数量", F::Qty, 65, ShownWhen::Always, false, kSum},
        {"db_zje", "总金额", F::Amount, 85, ShownWhen::Always, false, kSum},
        {"u_name", "经办人", F::Text, 75},
    };
}

// One row per transfer line with its header repeated, so the same gl_djh can stand on several rows
// and the count in the footer is of lines, not documents.
std::vector<DocColumn> detailColumns() {
    return {
        {"gl_djh", "单据号", F::Text, 140, ShownWhen::Always, false, kCount},
        {"db_dbrq", "调拨日期", F::Text, 90},
        {"ck_out_name", "调出仓库", F::Text, 90},
        {"ck_in_name", "调入仓库", F::Text, 90},
        {"g_sn", "商品编号", F::Text, 90},
        {"g_name", "商品名称", F::Text, 140},
        {"dw_name", "单位", F::Text, 45},
        {"gg_name", "规格型号", F::Text, 70},
        {"color_name", "颜色", F::Text, 50},
        {"db_dj", "单价", F::Price, 70},
        {"db_sj", "售价", F::Price, 70},
        {"db_sl", "数量", F::Qty, 65, ShownWhen::Always, false, kSum},
        {"db_zje", "总金额", F::Amount, 85, ShownWhen::Always, false, kSum},
        {"u_name", "经办人", F::Text, 75},
        {"db_note", "备注", F::Text, 120},
    };
}

// ck_name here is the source warehouse, as pendingStatement names it; the query views call the
// same thing ck_out_name.
std::vector<DocColumn> transferPendingColumns() {
    return {
        {"gl_djh", "单据号", F::Text, 140, ShownWhen::Always, false, kCount},
        {"ck_name", "调出仓库", F::Text, 90},
        {"ck_in_name", "调入仓库", F::Text, 90},
        {"db_dbrq", "调拨日期", F::Text, 95},
        {"u_name", "经办人", F::Text, 75},
        {"a_name", "操作员", F::Text, 70},
        {"db_note", "备注", F::Text, 140},
    };
}

// The price columns by the price basis: the sale price basis shows 售价 and the amount and hides the
// cost; the others show 单价 and the amount to an operator who sees costs, and never 售价. `amount` is the
// grid's amount column (a goods total sums its own).
void showPriceColumns(DataGrid* grid, const QString& amount = QStringLiteral("db_zje")) {
    // Off the sale price basis, an operator who may not see costs gets none of the three columns,
    // since the amount would reveal the cost. On the sale price basis the amount is always shown.
    const bool bySale = TransferPrice::BySalePrice();
    grid->setColumnVisible(QStringLiteral("db_dj"), !bySale && Comm::canSeeCost);
    grid->setColumnVisible(QStringLiteral("db_sj"), bySale);
    grid->setColumnVisible(amount, bySale || Comm::canSeeCost);
}

DocTexts transferTexts() {
    DocTexts t;
    t.number = QStringLiteral("单号");
    t.addGoods = QStringLiteral("添加商品(F2)");
    t.menuAdd = QStringLiteral("增加商品(&W)");
    t.menuModify = QStringLiteral("修改商品(&X)");
    t.menuDelete = QStringLiteral("删除商品(&Y)");
    t.menuPrint = QStringLiteral("打印单据(&Z)");
    t.menuPrintDocument = QStringLiteral("打印单据(&Y)");
    t.menuPreviewDocument = QStringLiteral("预览单据(&Z)");
    t.menuShowBarcode = QStringLiteral("显示条码输入面板(&T)");
    t.menuHideBarcode = QStringLiteral("隐藏条码输入面板(&T)");
    t.handler = QStringLiteral("经办人：");
    t.note = QStringLiteral("备注：");
    t.changeDate = QStringLiteral("更改日期");
    t.printList = QStringLiteral("打印");
    t.menuAudit = QStringLiteral("审核单据(&Y)");
    t.menuDeleteDocument = QStringLiteral("删除单据(&Z)");
    // The date changes through the tab's button; the menu holds no item that would share an accelerator.
    t.menuChangeDate.clear();
    t.noLines = QStringLiteral("没有调拨商品，不能保存！");
    t.noHandler = QStringLiteral("请选择经办人！");
    t.noWarehouse = QStringLiteral("请选择调出仓库！");
    t.noWarehouse2 = QStringLiteral("请选择调入仓库！");
    t.barcodeUnknown = QStringLiteral("当前仓库中没有找到与该条码匹配的商品，请检查！");
    t.pickerClose = QStringLiteral("所选商品还未保存，是否保存？");
    return t;
}

// One text for saveCheck() and printCheck(), which apply the same rule.
const QString kSameWarehouse = QStringLiteral("调出仓库与调入仓库不能相同！");

// Administrators are exempt even when the binding setting is on.
bool boundOperator() { return Comm::settings.operatorWarehouseBinding() && !Comm::IsAdministrator(); }

// The audited transfers' conditions common to every view: status, period, binding (the tab has put
// the advanced filters in already). The header is `a`.
void auditedTransfers(ReportSearch& s) {
    // Status 1 leaves out pending transfers, which pendingStatement selects with status 0.
    s.where(QStringLiteral("a.db_status = 1")).period(QStringLiteral("a.db_dbrq"));
    if (!boundOperator()) return;
    // Finds a header's warehouse that lists the operator. It is used once for ck_out and once for
    // ck_in, so a bound operator sees a transfer if either side is theirs. The list condition
    // therefore stands in the text twice, and its parameter has to be given twice as well.
    const QString bound = QStringLiteral("EXISTS (SELECT 1 FROM jxc_ckxx bw WHERE bw.ck_sn = a.%1 AND %2)");
    const QString list = Comm::OperatorListCondition(QStringLiteral("bw.ck_asn"));
    s.where(QStringLiteral("(%1 OR %2)")
                .arg(bound.arg(QStringLiteral("ck_out"), list), bound.arg(QStringLiteral("ck_in"), list)),
            {Comm::OperatorListParam(Comm::adminSn), Comm::OperatorListParam(Comm::adminSn)});
}

// The names of the header `a`'s warehouses and handler. Read per shown row: a count or a sum over the
// month never looks them up.
const QString kHeaderNames = QStringLiteral(
    "(SELECT c.ck_name FROM jxc_ckxx c WHERE c.ck_sn = a.ck_out ORDER BY c.id LIMIT 1) AS ck_out_name, "
    "(SELECT e.ck_name FROM jxc_ckxx e WHERE e.ck_sn = a.ck_in ORDER BY e.id LIMIT 1) AS ck_in_name, "
    "(SELECT u.u_name FROM jxc_user u WHERE u.u_sn = a.u_sn ORDER BY u.id LIMIT 1) AS u_name");

// All text and no figures, which is why activated() has no format rules to apply to this grid. The
// warehouse and handler names come from kHeaderNames, the rest from a.*.
std::vector<GridColumn> headerColumns() {
    return {GridColumn::text("gl_djh", "单据号", 140).count("记录数："),
            GridColumn::text("db_dbrq", "调拨日期", 90),
            GridColumn::text("ck_out_name", "调出仓库", 90),
            GridColumn::text("ck_in_name", "调入仓库", 90),
            GridColumn::text("u_name", "经办人", 75),
            GridColumn::text("db_checker", "审核人", 70),
            GridColumn::text("db_chkrq", "审核日期", 90),
            GridColumn::text("a_name", "操作员", 70),
            GridColumn::text("db_note", "备注", 140)};
}

std::vector<GridColumn> queryLineColumns() { return DocGridColumns(transferLineColumns()); }

// Builds the setup from callbacks that run later, at each search or click. Each statement adds its
// conditions to the ReportSearch it is given and returns the SQL that uses them. The pointer w is
// captured, so the window has to outlive the setup.
AuditedQuerySetup transferQuery(TF_Kcdb* w) {
    AuditedQueryView docs;
    docs.name = QStringLiteral("rbDjb");
    docs.title = QStringLiteral("单据表");
    docs.gridName = QStringLiteral("cxGrid4");
    docs.linesGridName = QStringLiteral("cxGrid5");
    docs.columns = headerColumns();
    docs.lineColumns = queryLineColumns();
    docs.statement = [](ReportSearch& s) {
        // Must run before whereClause() is called below, or the status, period and binding would
        // be missing from the text.
        auditedTransfers(s);
        return QStringLiteral("SELECT a.*, ") + kHeaderNames + QStringLiteral(" FROM jxc_kcdbd a ") +
               s.whereClause() + QStringLiteral(" ORDER BY a.db_dbrq DESC, a.gl_djh DESC, a.id DESC");
    };
    docs.lines = [](const SqlRowModel& rows, int row, ReportSearch& s, QString& caption) {
        const QString n = rows.text(row, QStringLiteral("gl_djh"));
        caption = QStringLiteral("单据详细信息：") + n;
        // The document number alone selects the lines. The search's own conditions and values are
        // dropped, since the statement below has a single placeholder and names no header table
        // they could refer to.
        s.conditions.clear();
        s.params = {n};
        // The left join keeps a line whose goods record no longer exists; its name fields are then
        // empty.
        return QStringLiteral(
            "SELECT l.*, g.g_name, g.dw_name, g.gg_name, g.color_name FROM jxc_dbsp l "
            "LEFT JOIN jxc_goods g ON g.g_sn = l.g_sn WHERE l.gl_djh = ? ORDER BY l.id");
    };
    docs.numberField = QStringLiteral("gl_djh");
    docs.reportTitle = QStringLiteral("库存调拨货品单据表");
    docs.cancels = true;

    AuditedQueryView totals;
    totals.name = QStringLiteral("rbHzb");
    totals.title = QStringLiteral("汇总表");
    totals.gridName = QStringLiteral("cxGrid6");
    totals.linesGridName = QStringLiteral("cxGrid7");
    // The grouped rows have no id, but each goods appears once among them, so its number can serve
    // as the key.
    totals.keyField = QStringLiteral("g_sn");
    totals.columns = DocGridColumns(totalsColumns());
    totals.lineColumns = DocGridColumns(totalsLineColumns());
    // Summed per goods and cut to the page first, then named: a page looks up the names of its own
    // rows only, and a count or a sum never reads the goods.
    totals.statement = [](ReportSearch& s) {
        auditedTransfers(s);
        // Each field becomes a subselect that yields at most one value, so goods records with a
        // repeated number cannot multiply a total's row. %1 stands in the text twice, as source
        // column and as alias, and one arg() fills both.
        QStringList names;
        for (const char* f : {"g_name", "dw_name", "gg_name", "color_name", "g_sccs", "g_bz"})
            names << QStringLiteral(
                         "(SELECT g.%1 FROM jxc_goods g WHERE g.g_sn = t.g_sn ORDER BY g.id LIMIT 1) AS %1")
                         .arg(QLatin1String(f));
        // kPageCut stands inside the brackets, after the inner ORDER BY, so the cut falls on the
        // summed rows before the names are read. The outer ORDER BY is needed too, because the
        // order of a subquery is not guaranteed to carry over.
        return QStringLiteral("SELECT t.g_sn, t.sl, t.zje, ") + names.join(QStringLiteral(", ")) +
               QStringLiteral(
                   " FROM (SELECT b.g_sn, sum(b.db_sl) AS sl, sum(b.db_zje) AS zje FROM jxc_dbsp b "
                   "JOIN jxc_kcdbd a ON a.gl_djh = b.gl_djh ") +
               s.whereClause() + QStringLiteral(" GROUP BY b.g_sn ORDER BY b.g_sn ") + SqlRowModel::kPageCut +
               QStringLiteral(") t ORDER BY t.g_sn");
    };
    totals.lines = [](const SqlRowModel& rows, int row, ReportSearch& s, QString& caption) {
        caption = QStringLiteral("单据详细信息：") + rows.text(row, QStringLiteral("g_name"));
        // Uses the conditions the totals row was summed under and narrows them to its goods, so
        // the transfers listed are the ones that make up its sl and zje.
        auditedTransfers(s);
        s.where(QStringLiteral("b.g_sn = ?"), {rows.text(row, QStringLiteral("g_sn"))});
        return QStringLiteral("SELECT a.gl_djh, a.db_dbrq, b.id, b.db_sl, b.db_dj, b.db_sj, b.db_zje, ") +
               kHeaderNames + QStringLiteral(" FROM jxc_dbsp b JOIN jxc_kcdbd a ON a.gl_djh = b.gl_djh ") +
               s.whereClause() + QStringLiteral(" ORDER BY a.gl_djh DESC, b.id");
    };
    totals.linesNumberField = QStringLiteral("gl_djh");
    totals.reportTitle = QStringLiteral("库存调拨货品汇总表");

    AuditedQueryView lines;
    lines.name = QStringLiteral("rbMxb");
    lines.title = QStringLiteral("明细表");
    lines.gridName = QStringLiteral("cxGrid8");
    lines.columns = DocGridColumns(detailColumns());
    lines.statement = [](ReportSearch& s) {
        auditedTransfers(s);
        // The inner join drops lines that have no header, such as those of a document still being
        // entered, while the left join keeps lines whose goods record is missing.
        return QStringLiteral(
                   "SELECT b.id, a.gl_djh, a.db_dbrq, a.db_note, b.g_sn, g.g_name, g.dw_name, g.gg_name, "
                   "g.color_name, b.db_dj, b.db_sj, b.db_sl, b.db_zje, ") +
               kHeaderNames +
               QStringLiteral(
                   " FROM jxc_dbsp b JOIN jxc_kcdbd a ON a.gl_djh = b.gl_djh "
                   "LEFT JOIN jxc_goods g ON g.g_sn = b.g_sn ") +
               s.whereClause() + QStringLiteral(" ORDER BY a.db_dbrq DESC, a.gl_djh DESC, b.id");
    };
    lines.numberField = QStringLiteral("gl_djh");
    lines.reportTitle = QStringLiteral("库存调拨货品明细表");

    AuditedQuerySetup q;
    // The order matters: activated() addresses the views by position, 0 for documents, 1 for
    // totals and 2 for lines.
    q.views = {docs, totals, lines};
    q.advanced = [w] { return w->btn_CxClick(); };
    q.cancel = [](const QString& number) {
        // Emptied first, so that a result left by an earlier cancellation is not taken for this
        // one's.
        Comm::cancelAuditResult.clear();
        return Comm::CancelTransferAudit(number);
    };
    q.view = [w](const QString& number) {
        Report report;
        // The preview opens only if the saved document could be prepared; otherwise nothing is
        // shown from here.
        if (DocPrint::PrepareSavedDocument(report, number, true)) report.preview(w);
    };
    q.cancelRight = [] { return Comm::HasRight(QStringLiteral("kcgl"), 12); };
    // The same condition that activated() puts on btnPrintList.
    q.printRight = [] { return Comm::canSeeCost; };
    return q;
}

}  // namespace

// Everything DocumentWindow needs to know about this document type. The values are fixed when the
// window is constructed; what may change later, such as the template or the operator's choices, is
// given as a callback. Table and column names here have to agree with the SQL written out by hand
// in this unit.
DocumentKind TransferKind() {
    DocumentKind k;
    k.unit = QStringLiteral("kcdb");
    k.className = QStringLiteral("TF_Kcdb");
    k.title = QStringLiteral("库存调拨");
    k.prefix = QStringLiteral("DB");
    k.headerTable = QStringLiteral("jxc_kcdbd");
    k.lineTable = QStringLiteral("jxc_dbsp");
    k.numberColumn = QStringLiteral("gl_djh");
    k.statusColumns(QStringLiteral("db_"));
    k.dateColumn = QStringLiteral("db_dbrq");
    k.noteColumn = QStringLiteral("db_note");
    k.linePrefix = QStringLiteral("db_");
    k.resolvesNumberClash = false;
    k.stockDocument();
    k.warehouseCaption = QStringLiteral("调出仓库：");
    k.warehouseColumn = QStringLiteral("ck_out");
    k.warehouse2Column = QStringLiteral("ck_in");
    k.warehouse2Caption = QStringLiteral("调入仓库：");
    k.dateCaption = QStringLiteral("调拨日期：");
    k.dateFieldName = QStringLiteral("dateCg");
    k.continuousPrint = false;
    k.recomputeAtActivation = false;
    k.dateAlwaysToday = true;
    k.staffFlag = QStringLiteral("u_kc");
    k.pickerCaller = QStringLiteral("kcdb");
    k.rightsModule = QStringLiteral("kcgl");
    k.rightAdd = 1;
    k.rightAudit = 8;
    // Changing a pending transfer's lines and deleting it need the adding right too.
    k.rightDelete = 1;
    k.rightAddPending = 1;
    k.rightModifyPending = 1;
    // lineEditor below tests for this very word; under another one, pending lines would be opened
    // with the document kind of a new transfer.
    k.pendingLineMode = QStringLiteral("modish");
    k.texts = transferTexts();
    k.pendingTab = QStringLiteral("待审核调拨单");
    k.askAuditAtOnce = QStringLiteral(
        "单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“库存调拨查询”功能中取消审核！");
    k.askStaysPending = QStringLiteral(
        "单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的调拨单，可以在“待审核调\r\n\r\n"
        "拨单”面板中，进行修改及审核操作！");
    k.logPending = QStringLiteral("增加未审核库存调拨单");
    k.logDelete = QStringLiteral("删除库存调拨单：");
    k.listReportTitle = QStringLiteral("待审核库存调拨货品单据表");
    k.explanation = QStringLiteral(
        "说明：“待审核”的库存调拨单只有变成“已审核”状态后，才能使库存量、账务等信息发生变化。"
        "“已审核”状态的单据不允许再修改，“待审核”的允许修改。");
    k.lineSelect =
        QStringLiteral("a.*, g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name, g.g_sccs, g.g_bz");
    // c is the source and e the target warehouse. ck_asn joins the operator lists of both with a
    // comma, so a search in it finds the operators of either side. COALESCE is needed because ||
    // with a NULL gives NULL: lists '01' and NULL become '01,' instead of losing the first one.
    // The left joins keep a transfer in the list when a warehouse or handler record is missing.
    k.pendingStatement = QStringLiteral(
        "SELECT a.*, c.ck_name, c.ck_jm, e.ck_name AS ck_in_name, e.ck_jm AS ck_in_jm, d.u_name, "
        "COALESCE(c.ck_asn, '') || ',' || COALESCE(e.ck_asn, '') AS ck_asn FROM jxc_kcdbd a "
        "LEFT JOIN jxc_ckxx c ON c.ck_sn = a.ck_out LEFT JOIN jxc_ckxx e ON e.ck_sn = a.ck_in "
        "LEFT JOIN jxc_user d ON d.u_sn = a.u_sn WHERE a.db_status = 0");
    k.pendingKeyColumns = {QStringLiteral("gl_djh"),     QStringLiteral("db_note"), QStringLiteral("ck_out"),
                           QStringLiteral("ck_in"),      QStringLiteral("ck_name"), QStringLiteral("ck_jm"),
                           QStringLiteral("ck_in_name"), QStringLiteral("ck_in_jm")};
    // Asked at each call, so a changed price basis takes effect in a window that already exists.
    k.templateName = [] {
        return TransferPrice::BySalePrice() ? QStringLiteral("kcdbd2.fr3") : QStringLiteral("kcdbd.fr3");
    };
    // Only other operators' lines take the number: the operator's own stand under it by design.
    k.renewal = {{QStringLiteral("jxc_dbsp"), false}};
    k.lineColumns = transferLineColumns();
    k.pendingColumns = transferPendingColumns();
    k.pendingLineColumns = transferLineColumns();
    // The pending lines alone also name the operator of each line.
    k.pendingLineColumns.push_back({"a_name", "操作员", F::Text, 65});
    // Declining leaves the document pending; on consent, checkDj() takes over with the number
    // selected in the pending list.
    k.auditDialog = [](DocumentWindow& w) {
        if (!Prompt::Ask(QStringLiteral("您确定要审核当前选中的单据吗！"))) return;
        w.checkDj(w.pendingNumber());
    };
    k.goodsPicker = [](DocumentWindow& w, bool pending) {
        // Prices and stock depend on the source warehouse, so a new document needs one before
        // goods are chosen. A pending transfer is let through, because its warehouse is in its
        // stored header and not in this box.
        if (!pending && w.comCk->currentText().trimmed().isEmpty())
            return Prompt::Info(QStringLiteral("请添加仓库信息！"));
        // Has to stay a named variable: it lives until the end of the callback and so covers the
        // whole run of the dialog, whereas a temporary would be gone before the dialog opened.
        Comm::ArgGuard args(Comm::argDocKind, pending ? QStringLiteral("kcdbsh") : QStringLiteral("kcdb"));
        F_Kcdb_Add()->setWindow(&w);
        Modal::Show(*F_Kcdb_Add());
    };
    k.lineEditor = [](DocumentWindow& w, const QString& mode, const QString& goodsSn) {
        // The mode tells a pending document from a new one, and the document kind handed to the
        // editor follows from it, with the same two words as in goodsPicker.
        const bool pending = mode == QLatin1String("modish");
        Inventory::OpenKcdbSele(w, mode, goodsSn, pending ? QStringLiteral("kcdbsh") : QStringLiteral("kcdb"),
                                0);
    };
    k.handlerPicker = [](DocumentWindow& w) {
        PickStaff(w.comUser, QStringLiteral("kcdb"), w.kind().staffFlag);
    };
    k.dateChange = ChangePendingDate;
    return k;
}

TF_Kcdb::TF_Kcdb(QWidget* parent) : DocumentWindow(TransferKind(), parent) {
    // transferQuery() only stores the window pointer in its callbacks and does not use it while
    // the window is still being constructed.
    queryTab = addQueryTab(QStringLiteral("库存调拨查询"), transferQuery(this));
    queryTab->setObjectName(QStringLiteral("TabSheet3"));
    tnote->setMaxLength(100);
}

// The key of the source warehouse in the new document. Stock checks, barcode lookup, prices and
// the saved header all take it from here, so they agree on one warehouse.
QString TF_Kcdb::sourceKey() const { return KeyedCombo::currentKey(comCk); }

// Returns whether the user confirmed new filters. The dialog answers through Comm::argFlag, which
// is cleared beforehand so that an old value does not count as consent, and again afterwards so
// that it does not reach another reader. On false the tab's filters stay as they were.
bool TF_Kcdb::btn_CxClick() {
    Comm::argFlag.clear();
    TF_Kcdb_Cx* dialog = F_Kcdb_Cx();
    Modal::Show(*dialog);
    if (Comm::argFlag.isEmpty()) return false;
    Comm::argFlag.clear();
    // Turns the key "-1" into an empty value, so that it does not reach the filter on ck_out,
    // ck_in or u_sn as if it were a real number.
    const auto key = [](const QComboBox* box) {
        const QString k = Comm::CxComboKey(box, box->currentIndex());
        return k == QLatin1String("-1") ? QString() : k;
    };
    queryTab->setFilters({{QStringLiteral("a.ck_out"), key(dialog->comCk)},
                          {QStringLiteral("a.ck_in"), key(dialog->comCk2)},
                          {QStringLiteral("a.u_sn"), key(dialog->comUser)}});
    return true;
}

void TF_Kcdb::activated() {
    // The goods come into the second warehouse unless the user picks another.
    if (comCk2->count() > 1) comCk2->setCurrentIndex(1);
    // With a single warehouse the line above does nothing and an empty choice falls to entry 0;
    // with none the box stays at -1.
    if (comCk2->currentIndex() < 0 && comCk2->count() > 0) comCk2->setCurrentIndex(0);
    // The query lists take the figures' formats of the settings now in force, then the price basis.
    ApplyDocColumnRules(queryTab->lines(0)->grid(), transferLineColumns());
    ApplyDocColumnRules(queryTab->grid(1), totalsColumns());
    ApplyDocColumnRules(queryTab->lines(1)->grid(), totalsLineColumns());
    ApplyDocColumnRules(queryTab->grid(2), detailColumns());
    for (DataGrid* grid :
         {cxGrid1, cxGrid3, queryTab->lines(0)->grid(), queryTab->lines(1)->grid(), queryTab->grid(2)})
        showPriceColumns(grid);
    showPriceColumns(queryTab->grid(1), QStringLiteral("zje"));
    btnPrintList->setEnabled(Comm::canSeeCost);
    queryTab->applyRights();
    // Opened from the business analysis: straight to the pending transfers.
    const bool fromAnalysis = Comm::argCaller == QLatin1String("yyfx");
    // Cleared as soon as it is read, so that the next activation does not jump to the pending tab
    // again.
    Comm::argCaller.clear();
    if (fromAnalysis) pageControl->setCurrentIndex(tabOf(TabRole::Pending));
}

// Sets the state both ways, so the box is released again once the last line is gone. rowCount() is
// asked only when the model is open.
void TF_Kcdb::linesChanged() {
    // Lines are priced and checked against the source: it stays while there are any.
    comCk->setEnabled(!(linesModel()->isOpen() && linesModel()->rowCount() > 0));
}

// An empty result lets the save go on; otherwise the text is the reason for refusal. The shown
// names are compared, not the keys, so two boxes left empty count as equal too.
QString TF_Kcdb::saveCheck() {
    return comCk->currentText() == comCk2->currentText() ? kSameWarehouse : QString();
}

QString TF_Kcdb::printCheck() {
    return comCk->currentText() == comCk2->currentText() ? kSameWarehouse : QString();
}

// The lines already stand in the database under currentDocNo, so the shortage check can work from
// the number before the header is saved.
bool TF_Kcdb::saveQuestions() {
    return DocStock::ShortageAllows(currentDocNo, sourceKey(), QStringLiteral("DB"));
}

bool TF_Kcdb::auditQuestions(const QString& number) {
    // The source comes from the stored header, because comCk belongs to the new document and may
    // show another warehouse. Status 0 limits this to pending transfers; an empty answer means
    // there is none under that number.
    const QString source = DBO::QueryValue(
        QStringLiteral("SELECT ck_out FROM jxc_kcdbd WHERE gl_djh = ? AND db_status = 0 ORDER BY id DESC"),
        {number});
    // Audited meanwhile: the audit only clears stray rows and asks nothing.
    return source.isEmpty() || DocStock::ShortageAllows(number, source, QStringLiteral("DB"));
}

DBO::Rows TF_Kcdb::lookupBarcode(const QString& scanned) {
    QString code = scanned;
    // Looks for the full-width comma and keeps what stands before it: "123，45" becomes "123",
    // which is also written back to the field. If the comma comes first, the code is empty and no
    // goods are returned.
    const int comma = code.indexOf(QStringLiteral("，"));
    if (comma >= 0) {
        code = code.left(comma);
        tSptm->setText(code);
    }
    if (code.isEmpty()) return {};
    // Only goods the source warehouse holds a stock row of (in stock unless it may go below zero).
    return DBO::OpenSelectSql(
        QStringLiteral("SELECT g.g_sn FROM jxc_goods g JOIN jxc_kcsp k ON k.g_sn = g.g_sn AND k.ck_sn = ? "
                       "WHERE g.g_sptm = ?%1 ORDER BY g.g_sn LIMIT 1")
            .arg(Comm::settings.issueAtZeroStock() ? QString() : QStringLiteral(" AND k.kc_sl > 0")),
        {sourceKey(), code});
}

// Compares the stock with 1, the quantity one scan adds. With a stock of 1 it passes silently.
// With 0.5 the goods are found by lookupBarcode() but refused here, unless issuing at zero stock
// is allowed, in which case the user decides.
bool TF_Kcdb::scanQuestions(const DBO::Rows& goods) {
    if (Comm::StockQty(sourceKey(), goods.text(0, "g_sn")).toDouble() >= 1) return true;
    if (!Comm::settings.issueAtZeroStock()) {
        Prompt::Info(QStringLiteral("库存数量小于出库数量，不能出库！"));
        return false;
    }
    return Prompt::Ask(QStringLiteral("库存数量小于出库数量，调拨后将产生负库存，继续调拨吗?"));
}

// Returns the id of the line whose quantity was raised, or an empty string when a new line was
// inserted.
QString TF_Kcdb::addScannedGoods(const DBO::Rows& goods) {
    const QString gSn = goods.text(0, "g_sn");
    if (Comm::settings.rescanAddsQuantity()) {
        // Matches the operator's name as well, so a scan does not raise a line that another
        // operator entered under the same number.
        const DBO::Rows line = DBO::OpenSelectSql(
            QStringLiteral(
                "SELECT id, db_sl, db_dj, db_sj FROM jxc_dbsp WHERE gl_djh = ? AND g_sn = ? AND a_name = ? "
                "ORDER BY id LIMIT 1"),
            {currentDocNo, gSn, Comm::adminName});
        if (!line.isEmpty()) {
            // The amount is worked out again from the prices stored in the line, not from today's:
            // a line of 2 becomes 3 and is valued with its own db_dj and db_sj. The id limits the
            // update to this one line.
            const double sl = line.num(0, "db_sl") + 1;
            DBO::ExecSqlText(QStringLiteral("UPDATE jxc_dbsp SET db_sl = ?, db_zje = ? WHERE id = ?"),
                             {sl, TransferPrice::Amount(sl, line.num(0, "db_dj"), line.num(0, "db_sj")),
                              line.value(0, "id")});
            return line.text(0, "id");
        }
    }
    // A new line takes its prices for the goods, the source warehouse and the document's date, and
    // starts with quantity 1.
    const TransferPrice::Prices p = TransferPrice::Of(gSn, sourceKey(), documentDate());
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_dbsp (gl_djh, g_sn, db_sl, db_dj, db_sj, db_zje, a_name, t_ph, "
                       "t_scrq) VALUES (?, ?, 1, ?, ?, ?, ?, '', '')"),
        {currentDocNo, gSn, p.dj, p.sj, TransferPrice::Amount(1, p.dj, p.sj), Comm::adminName});
    return {};
}

// The header's values as they stand in the window. Warehouses and handler are stored by key, not
// by the names shown, because the lists and reports look the names up by these keys.
DBO::FieldValues TF_Kcdb::headerValues(const QString&) {
    return {
        {QStringLiteral("ck_out"), sourceKey()},
        {QStringLiteral("ck_in"), KeyedCombo::currentKey(comCk2)},
        {QStringLiteral("db_dbrq"), documentDate()},
        {QStringLiteral("u_sn"), KeyedCombo::currentKey(comUser)},
        {QStringLiteral("db_note"), Comm::SanitizeInputKeepMath(tnote->text().trimmed())},
    };
}

void TF_Kcdb::post(const QString& number) { Comm::PostTransfer(number); }

// For printing before the document is saved: there is no header row to read yet, so the values
// come straight from the fields. Unlike headerValues(), it passes the displayed names of
// warehouses and handler, since a printout shows names. v is a reference, so the values go
// directly into the window's own report.
void TF_Kcdb::fillUnsavedVariables() {
    Comm::PrintVariables& v = report().variables();
    v.set("jhDate", documentDate());
    v.set("uName", comUser->currentText());
    v.set("ckOut", comCk->currentText());
    v.set("ckIn", comCk2->currentText());
    v.set("Note", tnote->text());
    v.set("comName", Comm::companyName);
    v.set("comTele", Comm::companyTele);
    v.set("comLxr", Comm::companyContact);
    v.set("comAddress", Comm::companyAddress);
}

#include "moc_Kcdb.cpp"
