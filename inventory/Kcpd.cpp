/*
 * Runs the stocktake document: counted quantities are entered beside stock quantities, saved as
 * pending, audited, queried and cancelled. StocktakeKind describes the document to the shared
 * DocumentWindow, and the overrides add the stocktake's own date checks, totals and posting. The
 * line table is the source of the totals: lineSums feeds the entry tab's boxes, the pending header
 * and the header being saved. Auditing is refused when later business is reported, and the query
 * tab offers a bulk cancel of documents dated after the last audited count.
 */
#include "inventory/Kcpd.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "core/database/CommSanitize.h"
#include "core/database/DBO.h"
#include "core/posting/CommCancel.h"
#include "core/posting/CommStocktake.h"
#include "core/state/CommArgs.h"
#include "core/state/CommRights.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "inventory/Kcpd_Add.h"
#include "inventory/Kcpd_Import.h"
#include "inventory/Kcpd_Sele.h"
#include "kit/CommFormats.h"
#include "kit/DetailList.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/AuditedQueryTab.h"
#include "kit/doc/StaffPicker.h"
#include "kit/report/PrintDocument.h"
#include "kit/report/Report.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyedCombo.h"
#include "platform/Modal.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

TF_Kcpd* F_Kcpd() { return Kept<TF_Kcpd>::get(); }

namespace {

using F = DocColumn::Format;
constexpr auto kCountSum = GridColumn::Footer::Sum;
constexpr auto kCountRows = GridColumn::Footer::Count;

// The entry tab, the pending lines and the audited lines share this list, so a change here shows
// in each of them. Only the entry tab goes without the operator column.
std::vector<DocColumn> countLineColumns(bool withOperator) {
    std::vector<DocColumn> c{
        {"g_sn", "商品编号", F::Text, 90, ShownWhen::Always, false, kCountRows},
        {"g_name", "商品名称", F::Text, 140},
        {"dw_name", "单位", F::Text, 45},
        {"gg_name", "规格型号", F::Text, 70},
        {"color_name", "颜色", F::Text, 50},
        {"kc_sl", "库存数量", F::Qty, 70, ShownWhen::Always, false, kCountSum},
        {"pd_sl", "盘点数量", F::Qty, 70, ShownWhen::Always, false, kCountSum},
        {"cysl", "差异数量", F::Qty, 70, ShownWhen::Always, false, kCountSum},
        {"pd_dj", "成本价", F::Amount, 70, ShownWhen::Cost},
        {"pd_zje", "差异金额", F::Amount, 80, ShownWhen::Cost, false, kCountSum},
    };
    if (withOperator) c.push_back({"a_name", "操作员", F::Text, 65});
    return c;
}

// The quantities here are header totals, not line figures. cysl is not a stored column;
// pendingStatement computes it as counted minus stock.
std::vector<DocColumn> countPendingColumns() {
    return {
        {"gl_djh", "单据号", F::Text, 140, ShownWhen::Always, false, kCountRows},
        {"pd_rq", "盘点日期", F::Text, 90},
        {"ck_name", "盘点仓库", F::Text, 90},
        {"pd_sl", "盘点数量", F::Qty, 75, ShownWhen::Always, false, kCountSum},
        {"kc_sl", "库存数量", F::Qty, 75, ShownWhen::Always, false, kCountSum},
        {"cysl", "差异数量", F::Qty, 75, ShownWhen::Always, false, kCountSum},
        {"u_name", "经办人", F::Text, 75},
        {"pd_note", "备注", F::Text, 140},
        {"a_name", "操作员", F::Text, 70},
    };
}

DocTexts countTexts() {
    DocTexts t;
    t.number = QStringLiteral("单号");
    t.addGoods = QStringLiteral("产品添加(F2)");
    t.menuAdd = QStringLiteral("产品添加(&W)");
    t.menuModify = QStringLiteral("修改(&X)");
    t.menuDelete = QStringLiteral("删除(&Y)");
    t.handler = QStringLiteral("经办人：");
    t.note = QStringLiteral("备注：");
    t.changeDate = QStringLiteral("更改日期");
    t.printList = QStringLiteral("打印");
    t.menuAudit = QStringLiteral("审核单据(&Z)");
    t.menuView = QStringLiteral("查看单据(&X)");
    t.menuDeleteDocument = QStringLiteral("删除单据(&Y)");
    // The date changes through the tab's button; the menu holds no item that would share an accelerator.
    t.menuChangeDate.clear();
    t.askAuditAll = QStringLiteral(
        "您的操作将审核当前所有未审核的单据，确认吗？\r\n\r\n（如需审核某个单据，请按右键！）");
    t.pickerClose = QStringLiteral("当前单据还未保存，是否保存？");
    return t;
}

// Warehouse binding applies only when the setting is on and the operator is not an administrator;
// an administrator sees audited counts of any warehouse.
bool countsBound() { return Comm::settings.operatorWarehouseBinding() && !Comm::IsAdministrator(); }

// Audited counts of the period in warehouses the operator may see; the header is `a`.
void auditedCounts(ReportSearch& s) {
    // These conditions refer to the header as `a`, so a statement that calls this must give
    // jxc_kcpd that alias.
    s.where(QStringLiteral("a.pd_status = 1")).period(QStringLiteral("a.pd_rq"));
    if (countsBound()) s.bindingOf(QStringLiteral("a.ck_sn"));
}

// The difference is counted minus stock: 8 counted against 10 in stock gives -2, a shortage. The
// left join keeps a line whose goods record is missing, with empty goods fields, and the newest
// line comes first.
const QString kLinesOfCount = QStringLiteral(
    "SELECT l.*, l.pd_sl - l.kc_sl AS cysl, g.g_name, g.dw_name, g.gg_name, g.color_name FROM jxc_kcpdsp l "
    "LEFT JOIN jxc_goods g ON g.g_sn = l.g_sn WHERE l.gl_djh = ? ORDER BY l.id DESC");

// Builds the query tab's two views. Their order matters elsewhere: activated() and
// btnCancelAllClick() address the document list as view 0 and the line list as view 1.
AuditedQuerySetup countQuery(TF_Kcpd* w) {
    AuditedQueryView docs;
    docs.name = QStringLiteral("rbDjb");
    docs.title = QStringLiteral("单据表");
    docs.gridName = QStringLiteral("cxGrid4");
    docs.linesGridName = QStringLiteral("cxGrid5");
    docs.columns = DocGridColumns({
        {"gl_djh", "单据号", F::Text, 140, ShownWhen::Always, false, kCountRows},
        {"pd_rq", "盘点日期", F::Text, 90},
        {"ck_name", "盘点仓库", F::Text, 90},
        {"pd_sl", "盘点数量", F::Qty, 75, ShownWhen::Always, false, kCountSum},
        {"kc_sl", "库存数量", F::Qty, 75, ShownWhen::Always, false, kCountSum},
        {"cysl", "差异数量", F::Qty, 75, ShownWhen::Always, false, kCountSum},
        {"pd_checker", "审核人", F::Text, 70},
        {"pd_chkrq", "审核日期", F::Text, 90},
        {"a_name", "操作员", F::Text, 70},
        {"pd_note", "备注", F::Text, 140},
    });
    docs.lineColumns = DocGridColumns(countLineColumns(true));
    // The conditions must be added before whereClause() is called, since that call turns them into
    // the SQL text. The warehouse name comes from a subquery limited to one row, so a repeated
    // warehouse code cannot list a document twice.
    docs.statement = [](ReportSearch& s) {
        auditedCounts(s);
        // In this view the search text is matched against the document number; the line view below
        // matches it against goods code, g_jm and goods name.
        if (!s.texts.isEmpty()) s.contains({QStringLiteral("a.gl_djh")}, s.texts.first());
        return QStringLiteral(
                   "SELECT a.*, a.pd_sl - a.kc_sl AS cysl, (SELECT c.ck_name FROM jxc_ckxx c WHERE c.ck_sn = "
                   "a.ck_sn ORDER BY c.id LIMIT 1) AS ck_name FROM jxc_kcpd a ") +
               s.whereClause() + QStringLiteral(" ORDER BY a.gl_djh DESC, a.id DESC");
    };
    docs.lines = [](const SqlRowModel& rows, int row, ReportSearch& s, QString& caption) {
        const QString n = rows.text(row, QStringLiteral("gl_djh"));
        caption = QStringLiteral("单据详细信息：") + n;
        // The lines statement has its own WHERE with one placeholder, so the list's conditions are
        // dropped and the parameters replaced by the number alone.
        s.conditions.clear();
        s.params = {n};
        return kLinesOfCount;
    };
    docs.numberField = QStringLiteral("gl_djh");
    docs.reportTitle = QStringLiteral("库存盘点单据表");
    // Cancelling is switched on for the document list only; the line view does not set it.
    docs.cancels = true;

    AuditedQueryView lines;
    lines.name = QStringLiteral("rbMxb");
    lines.title = QStringLiteral("明细表");
    lines.gridName = QStringLiteral("cxGrid6");
    lines.columns = DocGridColumns({
        {"gl_djh", "单据号", F::Text, 140, ShownWhen::Always, false, kCountRows},
        {"pd_rq", "盘点日期", F::Text, 90},
        {"ck_name", "盘点仓库", F::Text, 90},
        {"g_sn", "商品编号", F::Text, 90},
        {"g_name", "商品名称", F::Text, 140},
        {"dw_name", "单位", F::Text, 45},
        {"gg_name", "规格型号", F::Text, 70},
        {"color_name", "颜色", F::Text, 50},
        {"kc_sl", "库存数量", F::Qty, 70, ShownWhen::Always, false, kCountSum},
        {"pd_sl", "盘点数量", F::Qty, 70, ShownWhen::Always, false, kCountSum},
        {"cysl", "差异数量", F::Qty, 70, ShownWhen::Always, false, kCountSum},
        {"pd_dj", "成本价", F::Amount, 70, ShownWhen::Cost},
        {"pd_zje", "差异金额", F::Amount, 80, ShownWhen::Cost, false, kCountSum},
        {"pd_checker", "审核人", F::Text, 70},
        {"pd_chkrq", "审核日期", F::Text, 90},
    });
    lines.statement = [](ReportSearch& s) {
        auditedCounts(s);
        if (!s.texts.isEmpty())
            s.contains({QStringLiteral("b.g_sn"), QStringLiteral("g.g_jm"), QStringLiteral("g.g_name")},
                       s.texts.first());
        // The inner join to the header makes the status, period and warehouse conditions apply to
        // lines. The goods are left-joined, so a line with no goods record still appears.
        return QStringLiteral(
                   "SELECT b.id, a.gl_djh, a.pd_rq, a.pd_checker, a.pd_chkrq, b.g_sn, g.g_name, g.dw_name, "
                   "g.gg_name, g.color_name, b.kc_sl, b.pd_sl, b.pd_sl - b.kc_sl AS cysl, b.pd_dj, b.pd_zje, "
                   "(SELECT c.ck_name FROM jxc_ckxx c WHERE c.ck_sn = a.ck_sn ORDER BY c.id LIMIT 1) AS "
                   "ck_name "
                   "FROM jxc_kcpdsp b JOIN jxc_kcpd a ON a.gl_djh = b.gl_djh "
                   "LEFT JOIN jxc_goods g ON g.g_sn = b.g_sn ") +
               s.whereClause() + QStringLiteral(" ORDER BY a.gl_djh DESC, b.id");
    };
    lines.numberField = QStringLiteral("gl_djh");
    lines.reportTitle = QStringLiteral("库存盘点明细表");

    AuditedQuerySetup q;
    q.views = {docs, lines};
    q.keyLabel = QStringLiteral("单据编号信息：");
    // The shared result text is cleared first, so a message left by an earlier cancel is not taken
    // for this one's.
    q.cancel = [](const QString& number) {
        Comm::cancelAuditResult.clear();
        return Comm::CancelStocktakeAudit(number);
    };
    // The preview opens only when the saved document could be prepared; otherwise nothing is
    // shown.
    q.view = [w](const QString& number) {
        Report report;
        if (DocPrint::PrepareSavedDocument(report, number, true)) report.preview(w);
    };
    // The bulk cancel button checks this same right, both for showing and on the click.
    q.cancelRight = [] { return Comm::HasRight(QStringLiteral("kcgl"), 13); };
    return q;
}

// The sums of the counted and the stock quantities of every line under the number.
std::pair<double, double> lineSums(const QString& number) {
    // A sum without GROUP BY returns one row even when no line matches, and COALESCE turns its
    // null into 0. Reading row 0 is therefore valid for an empty document, which yields 0 and 0.
    const DBO::Rows r = DBO::OpenSelectSql(
        QStringLiteral("SELECT COALESCE(sum(pd_sl), 0) AS pd, COALESCE(sum(kc_sl), 0) AS kc FROM jxc_kcpdsp "
                       "WHERE gl_djh = ?"),
        {number});
    return {r.num(0, "pd"), r.num(0, "kc")};
}

}  // namespace

// Returns the complete description from which DocumentWindow builds the stocktake window: tables,
// columns, texts, rights, statements and the routines for its dialogs. It is built before the
// window exists, so the routines receive the window as an argument instead of capturing it.
DocumentKind StocktakeKind() {
    DocumentKind k;
    k.unit = QStringLiteral("kcpd");
    k.className = QStringLiteral("TF_Kcpd");
    k.title = QStringLiteral("库存盘点");
    k.prefix = QStringLiteral("PD");
    k.headerTable = QStringLiteral("jxc_kcpd");
    k.lineTable = QStringLiteral("jxc_kcpdsp");
    k.numberColumn = QStringLiteral("gl_djh");
    k.statusColumns(QStringLiteral("pd_"));
    k.dateColumn = QStringLiteral("pd_rq");
    k.noteColumn = QStringLiteral("pd_note");
    k.linePrefix = QStringLiteral("pd_");
    k.resolvesNumberClash = false;
    k.stockDocument();
    k.warehouseCaption = QStringLiteral("盘点仓库：");
    k.dateCaption = QStringLiteral("盘点日期：");
    k.dateFieldName = QStringLiteral("dateCg");
    k.barcodePanel = false;
    k.continuousPrint = false;
    k.recomputeAtActivation = false;
    k.dateAlwaysToday = true;
    k.renumberOnDateLeave = true;
    k.handlerRequired = false;
    k.deleteLineTakesGoods = true;
    k.staffFlag = QStringLiteral("u_kc");
    k.pickerCaller = QStringLiteral("kcpd");
    k.rightsModule = QStringLiteral("kcgl");
    // Adding, deleting and the work on pending documents share right 2, while auditing has right 9
    // of its own.
    k.rightAdd = 2;
    k.rightAudit = 9;
    k.rightDelete = 2;
    k.rightAddPending = 2;
    k.rightModifyPending = 2;
    k.pendingKindName = QStringLiteral("kcpd_wsh");
    k.pendingLineMode = QStringLiteral("kcpd_modi2");
    k.texts = countTexts();
    k.entryTab = QStringLiteral("库存盘点单");
    k.pendingTab = QStringLiteral("待审核盘点单");
    // The two save questions differ in their outcome: this one is for a save that audits at once,
    // the next for a save that leaves the document pending.
    k.askAuditAtOnce = QStringLiteral(
        "单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“库存盘点查询”功能中取消审核！");
    k.askStaysPending = QStringLiteral(
        "单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的单据，可以在“待审核\r\n\r\n"
        "单据”面板中，进行修改及审核操作！");
    k.logPending = QStringLiteral("增加库存盘点单");
    k.logDelete = QStringLiteral("删除库存盘点单：");
    k.listReportTitle = QStringLiteral("待审核库存盘点单");
    k.explanation = QStringLiteral(
        "说明：“待审核”的库存盘点单只有审核后，才能使库存数量发生变化。“待审核”的单据允许修改。");
    // The column list relies on aliases from the statement around it: `a` must be the line table
    // here, not the header, and `g` the goods table.
    k.lineSelect = QStringLiteral(
        "a.*, a.pd_sl - a.kc_sl AS cysl, g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name, g.g_sccs, "
        "g.g_bz");
    // Status 0 keeps audited documents out of this list, and the left joins keep a document whose
    // warehouse or handler record is missing.
    k.pendingStatement = QStringLiteral(
        "SELECT a.*, a.pd_sl - a.kc_sl AS cysl, c.ck_name, c.ck_asn, d.u_name FROM jxc_kcpd a "
        "LEFT JOIN jxc_ckxx c ON c.ck_sn = a.ck_sn LEFT JOIN jxc_user d ON d.u_sn = a.u_sn "
        "WHERE a.pd_status = 0");
    k.pendingKeyColumns = {QStringLiteral("gl_djh")};
    k.templateName = [] { return QStringLiteral("kcpdd.fr3"); };
    k.lineColumns = countLineColumns(false);
    k.pendingColumns = countPendingColumns();
    k.pendingLineColumns = countLineColumns(true);
    k.auditDialog = [](DocumentWindow& w) {
        if (!Prompt::Ask(QStringLiteral("您确定要审核当前选中的单据吗！"))) return;
        const QString number = w.pendingNumber();
        const int row = w.cxGrid2->currentRow();
        // The check uses the date and warehouse of the selected pending row, so the number and the
        // row must be taken from the same selection. An empty text means no objection, and only
        // then does checkDj go on with the audit.
        const QString refused =
            TF_Kcpd::getPdMsg(number, w.pendingModel()->text(row, QStringLiteral("pd_rq")),
                              w.pendingModel()->text(row, QStringLiteral("ck_sn")));
        if (!refused.isEmpty()) return Prompt::Info(refused);
        w.checkDj(number);
    };
    // When auditing in bulk there is no selected row to read, so date and warehouse come from the
    // header table. The answer has the same meaning as above: empty lets the document through, and
    // a missing header also gives empty.
    k.auditAllRefusal = [](const QString& number) {
        const DBO::Rows h = DBO::OpenSelectSql(
            QStringLiteral("SELECT pd_rq, ck_sn FROM jxc_kcpd WHERE gl_djh = ? ORDER BY id LIMIT 1"),
            {number});
        return h.isEmpty() ? QString() : TF_Kcpd::getPdMsg(number, h.text(0, "pd_rq"), h.text(0, "ck_sn"));
    };
    k.goodsPicker = [](DocumentWindow& w, bool pending) {
        // The document kind tells the picker whether it serves the entry tab or a pending
        // document. The guard has to live until Show returns, so it stays in the same scope.
        Comm::ArgGuard args(Comm::argDocKind, pending ? QStringLiteral("kcpd_wsh") : QStringLiteral("kcpd"));
        F_Kcpd_Add()->setWindow(&w);
        Modal::Show(*F_Kcpd_Add());
    };
    k.lineEditor = [](DocumentWindow& w, const QString& mode, const QString& goodsSn) {
        // The basket row id is 0 because this path edits document lines, not rows of the picker's
        // basket.
        Inventory::OpenKcpdSele(w, mode, goodsSn, 0);
    };
    k.handlerPicker = [](DocumentWindow& w) {
        PickStaff(w.comUser, QStringLiteral("kcpd"), w.kind().staffFlag);
    };
    k.dateChange = ChangePendingDate;
    return k;
}

// Adds the stocktake's own controls to the finished document window. The query tab must be added
// before the bulk cancel button, which is placed on it.
TF_Kcpd::TF_Kcpd(QWidget* parent) : DocumentWindow(StocktakeKind(), parent) {
    auto* totals = new QWidget(this);
    totals->setObjectName(QStringLiteral("pnlTotals"));
    auto* row = new QHBoxLayout(totals);
    row->setContentsMargins(0, 0, 0, 0);
    // Builds one caption and total box. The boxes are read-only and take no focus, since their
    // values come from the lines and the Tab key should pass them by.
    const auto total = [&](const char* name, const QString& caption) {
        auto* edit = new NumberEdit(totals);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        edit->setMinimumWidth(90);
        row->addWidget(new QLabel(caption, totals));
        row->addWidget(edit);
        return edit;
    };
    tpdsl = total("tpdsl", QStringLiteral("盘点数量："));
    tkcsl = total("tkcsl", QStringLiteral("库存数量："));
    addBottomControl(totals);
    btnImport = new QPushButton(QStringLiteral("盘点数据导入"), this);
    btnImport->setObjectName(QStringLiteral("btnImport"));
    btnImport->setToolTip(QStringLiteral("模板中标题为红色的列,要求必须输入！"));
    addEntryButton(btnImport);
    Guarded::connect(btnImport, &QPushButton::clicked, this, [this] {
        F_Kcpd_Import()->setWindow(this);
        Modal::Show(*F_Kcpd_Import());
        // Imported goods change the lines without passing through the entry fields, so the totals
        // are read again after the dialog.
        updateBottomJe();
    });
    queryTab = addQueryTab(QStringLiteral("库存盘点查询"), countQuery(this));
    queryTab->setObjectName(QStringLiteral("TabSheet3"));
    btnCancelAll =
        queryTab->addButton(QStringLiteral("btnUnCheckAll"), QStringLiteral("取消盘点之后的全部单据"));
    Guarded::connect(btnCancelAll, &QPushButton::clicked, this, &TF_Kcpd::btnCancelAllClick);
    tnote->setMaxLength(100);
}

// Shared by the single audit and the bulk audit. It returns the refusal text, or an empty string
// when the count may be audited.
QString TF_Kcpd::getPdMsg(const QString& number, const QString& date, const QString& ckSn) {
    return Comm::StocktakeLaterBusiness(number, date, ckSn);
}

// Formats and rights are applied again at each activation, so changed settings or another
// operator's rights take effect in a window that is kept between uses.
void TF_Kcpd::activated() {
    Comm::ApplyQtyFormat(tpdsl);
    Comm::ApplyQtyFormat(tkcsl);
    queryTab->applyRights();
    // Costs appear in two audited grids: the lines below the document list and the separate line
    // view. The document list itself has no cost column.
    for (DataGrid* grid : {queryTab->lines(0)->grid(), queryTab->grid(1)})
        for (const char* cost : {"pd_dj", "pd_zje"})
            grid->setColumnVisible(QString::fromLatin1(cost), Comm::canSeeCost);
    btnCancelAll->setVisible(Comm::HasRight(QStringLiteral("kcgl"), 13));
    // Lines the operator left under the new number (a close whose save was refused) count again.
    updateBottomJe();
}

// Only the buttons are updated here. The two total boxes are refreshed by updateBottomJe(), which
// queries the database.
void TF_Kcpd::linesChanged() { lineButtonsFollowLines(); }

void TF_Kcpd::updateBottomJe() {
    lineButtonsFollowLines();
    // The sums come from the database under the current number, not from the grid, so they also
    // cover lines the grid has not loaded yet.
    const auto [pd, kc] = lineSums(currentDocNo);
    tpdsl->setValue(pd);
    tkcsl->setValue(kc);
}

// Brings a pending header's stored totals back in line after its lines have changed, because the
// pending list shows the header's figures.
void TF_Kcpd::updatePdsl() {
    const QString number = pendingNumber();
    if (number.isEmpty()) return;
    const auto [pd, kc] = lineSums(number);
    // The status condition keeps an audited header untouched, even if the document was audited
    // elsewhere in the meantime.
    DBO::ExecSqlText(
        QStringLiteral("UPDATE jxc_kcpd SET pd_sl = ?, kc_sl = ? WHERE gl_djh = ? AND pd_status = 0"),
        {pd, kc, number});
}

QString TF_Kcpd::saveCheck() {
    // The date is compared as text in the query below; year-month-day with leading zeros makes
    // text order equal to date order.
    const QString date = dateCg->date().toString(QStringLiteral("yyyy-MM-dd"));
    const QString ckSn = KeyedCombo::currentKey(comCk);
    // A later count of the same warehouse blocks the save whether it is audited or still pending,
    // as the status is not asked. A count on the same day does not block, since the comparison is
    // strict.
    if (DBO::RowExists(QStringLiteral("SELECT 1 FROM jxc_kcpd WHERE ck_sn = ? AND pd_rq > ?"), {ckSn, date}))
        return QStringLiteral("在【") + date + QStringLiteral("】日期之后已有盘点单，不能再次盘点！");
    // The second check looks at the goods on this document: business after the count date would
    // make the recorded stock quantity a poor base for the difference.
    if (Comm::StocktakeGoodsMovedAfter(currentDocNo, date, ckSn))
        return QStringLiteral("在【") + date + QStringLiteral("】日期之后盘点的商品已发生业务，不能盘点！");
    return {};
}

DBO::FieldValues TF_Kcpd::headerValues(const QString& number) {
    // The totals of every line that stands under the number now, inside the save's transaction.
    const auto [pd, kc] = lineSums(number);
    // Both quantities come from lineSums, not from the total boxes, which may be older than the
    // lines. The note is trimmed and sanitized before it is stored.
    return {
        {QStringLiteral("pd_sl"), pd},
        {QStringLiteral("kc_sl"), kc},
        {QStringLiteral("pd_rq"), documentDate()},
        {QStringLiteral("pd_note"), Comm::SanitizeInput(tnote->text().trimmed())},
        {QStringLiteral("ck_sn"), KeyedCombo::currentKey(comCk)},
        {QStringLiteral("u_sn"), KeyedCombo::currentKey(comUser)},
    };
}

// Narrows the picker's copy so that goods the same operator already has under this number are not
// copied again. Picking goods A and B when A is already there adds only B, while another
// operator's line for B does not prevent it.
void TF_Kcpd::copyPicked(const QString& number, const ScratchScope& scope, const PickColumns& columns) {
    const QString notYet = QStringLiteral(
        "NOT EXISTS (SELECT 1 FROM jxc_kcpdsp x WHERE x.gl_djh = ? AND x.g_sn = t.g_sn AND x.a_name = "
        "t.a_name)");
    // The caller's scope is const and stays as it was; the extra condition goes into a copy. The
    // existing condition is put in parentheses so that an OR inside it cannot bypass the new one.
    ScratchScope narrowed = scope;
    narrowed.where =
        scope.where.trimmed().isEmpty() ? notYet : QStringLiteral("(%1) AND %2").arg(scope.where, notYet);
    // The number is appended last because its placeholder stands after those of the original
    // condition.
    narrowed.params << number;
    DocumentWindow::copyPicked(number, narrowed, columns);
}

void TF_Kcpd::post(const QString& number) { Comm::PostStocktake(number); }

// Fills the print variables from the window's fields, so a document can be printed before it has a
// saved header.
void TF_Kcpd::fillUnsavedVariables() {
    Comm::PrintVariables& v = report().variables();
    v.set("jhDate", documentDate());
    v.set("Note", tnote->text());
    v.set("comName", Comm::companyName);
    v.set("comTele", Comm::companyTele);
    v.set("comLxr", Comm::companyContact);
    v.set("comAddress", Comm::companyAddress);
}

// Cancels the audits of documents dated after the last audited stocktake, one by one, so that this
// stocktake can be reached again. It works on the whole database and not on the list's selection
// or filters.
void TF_Kcpd::btnCancelAllClick() {
    QPushButton* cancel = queryTab->cancelButton();
    // The bulk run is tied to the tab's own cancel button: if that is absent or disabled, or right
    // 13 is missing, the click does nothing.
    if (!cancel || !cancel->isEnabled() || !Comm::HasRight(QStringLiteral("kcgl"), 13)) return;
    if (queryTab->currentView() != 0) return Prompt::Info(QStringLiteral("取消审核操作只能在“单据表”进行。"));
    if (queryTab->grid(0)->rowCount() == 0) return;
    // The last audited count is the one with the latest date, and among equal dates the one with
    // the highest id. The warehouse plays no part in the choice.
    const DBO::Rows last = DBO::OpenSelectSql(QStringLiteral(
        "SELECT gl_djh, pd_rq FROM jxc_kcpd WHERE pd_status = 1 ORDER BY pd_rq DESC, id DESC LIMIT 1"));
    if (last.isEmpty()) return;
    const QString n = last.text(0, "gl_djh");
    const QString d = last.text(0, "pd_rq");
    if (!Prompt::Ask(QStringLiteral("您的操作将取消审核最后一笔库存盘点单：\r\n\r\n单号：") + n +
                     QStringLiteral("，开单日期：") + d + QStringLiteral("，") + QStringLiteral("\r\n\r\n") +
                     QStringLiteral("之后的所有其他业务单据，确认吗？")))
        return;
    // DISTINCT reduces the goods movements to one entry per document. Rows flagged pd or qc are
    // left out, and the strict comparison leaves documents of the count's own day audited.
    const DBO::Rows docs = DBO::OpenSelectSql(
        QStringLiteral("SELECT DISTINCT gl_djh FROM jxc_goodslist WHERE gl_flag <> 'pd' AND gl_flag <> 'qc' "
                       "AND gl_kdrq > ? ORDER BY gl_djh"),
        {d});
    int cancelled = 0;
    {
        // Each cancel asks its own refusals and questions but not its confirmation, and runs in its own
        // transaction: a refusal leaves that document audited and the run goes on.
        Comm::ArgGuard context(Comm::argContext, Comm::kBulkCancelContext);
        for (int i = 0; i < docs.count(); ++i) {
            const QString doc = docs.text(i, "gl_djh");
            const Comm::CancelRoutine routine = Comm::CancelRoutineFor(doc);
            // A number without a matching cancel routine is skipped, and so is a stocktake number,
            // which this run must not cancel.
            if (!routine || doc.startsWith(QLatin1String("PD"))) continue;
            Comm::cancelAuditResult.clear();
            // An exception is reported and stays within its own document, so the loop continues
            // with the next.
            try {
                // Only a cancel that reports completion is counted; a refusal or a declined
                // question is not.
                if (routine(doc).done()) ++cancelled;
            } catch (const std::exception& e) {
                Guarded::report(e);
            }
        }
    }
    Comm::argContext.clear();
    // The first figure is the number of documents found, including skipped and refused ones. With
    // 5 found, 1 skipped and 1 refused, the message reads 5 documents and 3 cancelled.
    Prompt::Info(QStringLiteral("取消审核完成，共") + QString::number(docs.count()) +
                 QStringLiteral("个单据，") + QStringLiteral("\r\n\r\n") + QStringLiteral("取消审核 ") +
                 QString::number(cancelled) + QStringLiteral(" 个单据。"));
}

#include "moc_Kcpd.cpp"
