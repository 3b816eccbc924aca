/*
 * Enters, audits and queries stock losses and overflows in one window. The two kinds share all the
 * code and differ by a LossOverflowKind, which supplies their tables, column prefix and date
 * column. DocumentWindow works from a DocumentKind built here, and the window keeps one for each
 * kind to switch between. The entry tab follows comDjlx and the query tab follows comType,
 * independently of each other. The pending tab lists both kinds together and tells them apart by
 * the document number, where BY at the start means an overflow.
 */
#include "inventory/Bsby.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>

#include "core/database/DBO.h"
#include "core/posting/CommCancel.h"
#include "core/posting/CommLossPost.h"
#include "core/posting/CommPrint.h"
#include "core/state/CommArgs.h"
#include "core/state/CommLog.h"
#include "core/state/CommRights.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "inventory/Bsby_Add.h"
#include "inventory/Bsby_Cx.h"
#include "inventory/Bsby_Sele.h"
#include "kit/CommCombos.h"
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
#include "platform/Prompt.h"

TF_Bsby* F_Bsby() { return Kept<TF_Bsby>::get(); }

namespace {

using F = DocColumn::Format;
constexpr auto kSum = GridColumn::Footer::Sum;
constexpr auto kCount = GridColumn::Footer::Count;

// One value serves as the pending kind's name, as its line mode and as argDocKind for pending
// work. The line editor compares its mode with it to tell a pending line from an entry line.
const QString kPendingKind = QStringLiteral("bsby_sh");
// Header notes that mark a document as written by a stock count. The totals view compares the
// whole note with them, so a changed text here would no longer match documents already stored.
const QString kCountLoss = QStringLiteral("盘点库存报损");
const QString kCountOverflow = QStringLiteral("盘点库存报溢");

// The entry and pending lines under the names both kinds share: sl, dj, zje and dnote.
std::vector<DocColumn> lineColumns(bool pending) {
    std::vector<DocColumn> c{
        {"g_sn", "商品编号", F::Text, 90, ShownWhen::Always, false, kCount},
        {"g_name", "商品名称", F::Text, 140},
    };
    // Only the pending lines statement selects the goods class, so the entry grid gets no such
    // column.
    if (pending) c.push_back({"gc_name", "商品类别", F::Text, 80});
    for (DocColumn d : std::vector<DocColumn>{
             {"dw_name", "单位", F::Text, 45},
             {"gg_name", "规格型号", F::Text, 70},
             {"color_name", "颜色", F::Text, 50},
             {"dj", "单价", F::Price, 75},
             {"sl", "数量", F::Qty, 65, ShownWhen::Always, false, kSum},
             {"zje", "总金额", F::Amount, 85, ShownWhen::Always, false, kSum},
             {"dnote", "备注", F::Text, 140},
         })
        c.push_back(d);
    if (pending) c.push_back({"a_name", "操作员", F::Text, 65});
    return c;
}

// The fields are the aliases that pendingHalf selects. djlx holds the kind's name, because losses
// and overflows stand in the same list.
std::vector<DocColumn> pendingColumns() {
    return {
        {"gl_djh", "单据号", F::Text, 140, ShownWhen::Always, false, kCount},
        {"rq", "开单日期", F::Text, 90},
        {"djlx", "单据类型", F::Text, 80},
        {"ck_name", "仓库名称", F::Text, 100},
        {"u_name", "经办人", F::Text, 75},
        {"a_name", "操作员", F::Text, 70},
        {"dnote", "备注", F::Text, 160},
    };
}

DocTexts lossOverflowTexts() {
    DocTexts t;
    t.number = QStringLiteral("单号");
    t.addGoods = QStringLiteral("添加商品(F2)");
    t.menuAdd = QStringLiteral("增加商品(&W)");
    t.menuModify = QStringLiteral("修改商品(&X)");
    t.menuDelete = QStringLiteral("删除商品(&Y)");
    t.menuPrint = QStringLiteral("打印单据");
    t.menuPrintDocument = QStringLiteral("打印单据(&Y)");
    t.menuPreviewDocument = QStringLiteral("预览单据(&Z)");
    t.handler = QStringLiteral("经办人：");
    t.note = QStringLiteral("备注：");
    t.searchKey = QStringLiteral("请输入单据号或备注信息查询：");
    t.changeDate = QStringLiteral("更改日期");
    t.menuAudit = QStringLiteral("审核单据(&Y)");
    t.menuDeleteDocument = QStringLiteral("删除单据(&Z)");
    // The date changes through the tab's button; the menu holds no item that would share an accelerator.
    t.menuChangeDate.clear();
    t.noLines = QStringLiteral("请选择商品！");
    t.noHandler = QStringLiteral("请选择经办人！");
    t.noWarehouse = QStringLiteral("请选择仓库！");
    t.pickerClose = QStringLiteral("所选商品还未保存，是否保存？");
    return t;
}

// One kind's half of the pending union: its date and note also under the names the window's current
// kind searches, orders and audits by (the union takes the first half's names).
QString pendingHalf(const Comm::LossOverflowKind& k, const QString& dateName, const QString& noteName) {
    // UNION ALL pairs columns by position, so both halves must select the same columns in the same
    // order. Date and note come twice each: as rq and dnote for the grid, and under the names the
    // window uses. With a prefix of x_, %2note becomes x_note. Status 0 is pending; the query tab
    // reads status 1.
    return QStringLiteral(
               "SELECT a.id, a.gl_djh, a.%1 AS rq, a.%1 AS %4, '%3' AS djlx, a.ck_sn, c.ck_name, c.ck_asn, "
               "a.u_sn, d.u_name, a.a_name, a.%2note AS dnote, a.%2note AS %5 FROM %6 a "
               "LEFT JOIN jxc_ckxx c ON c.ck_sn = a.ck_sn LEFT JOIN jxc_user d ON d.u_sn = a.u_sn "
               "WHERE a.%2status = 0")
        .arg(k.dateColumn, k.p, k.name, dateName, noteName, k.header);
}

// Takes the kind's prefix off the quantity, price, amount and note, so that the two line tables
// can be united and one grid can show either.
QString lineHalf(const Comm::LossOverflowKind& k) {
    return QStringLiteral(
               "SELECT id, gl_djh, g_sn, a_name, %1sl AS sl, %1dj AS dj, %1zje AS zje, %1note AS dnote FROM "
               "%2")
        .arg(k.p, k.lines);
}

// Sets the visibility both ways, so a later call also brings the columns back when the right is
// there.
void showCost(DataGrid* grid, const QStringList& fields) {
    for (const QString& f : fields) grid->setColumnVisible(f, Comm::canSeeCost);
}

// ---- the query tab ----

const Comm::LossOverflowKind& queryKind(const TF_Bsby* w) {
    // The view lambdas ask for the kind each time they run, because the setup is built once while
    // comType can change afterwards.
    return w->queryIsLoss() ? Comm::LossKind() : Comm::OverflowKind();
}

// Conditions 1 to 5 of every view over the header `a` (the tab put the period's text key and the
// advanced filters in): status, binding, period, the key on the number or `noteColumn`.
void audited(ReportSearch& s, const Comm::LossOverflowKind& k, const QString& noteColumn) {
    s.where(QStringLiteral("a.%1status = 1").arg(k.p))
        .bindingOf(QStringLiteral("a.ck_sn"))
        .period(QStringLiteral("a.") + k.dateColumn);
    // The caller chooses the note that is searched: the header's in the document view, the line's
    // in the two views that read goods lines.
    s.keyword({QStringLiteral("a.gl_djh"), noteColumn}, s.texts.value(0));
}

// The header's warehouse, handler, date, auditor and note under the names the views show.
QString headerColumns(const Comm::LossOverflowKind& k) {
    // Subqueries with LIMIT 1 stand in for joins, so a warehouse or staff number that occurs twice
    // cannot double a document; the lowest id wins. A statement that uses these columns must call
    // its header table a.
    return QStringLiteral(
               "a.gl_djh, a.%1 AS rq, a.%2checker AS checker, a.%2chkrq AS chkrq, a.a_name, "
               "(SELECT c.ck_name FROM jxc_ckxx c WHERE c.ck_sn = a.ck_sn ORDER BY c.id LIMIT 1) AS ck_name, "
               "(SELECT u.u_name FROM jxc_user u WHERE u.u_sn = a.u_sn ORDER BY u.id LIMIT 1) AS u_name")
        .arg(k.dateColumn, k.p);
}

// Both %1 take the same name in one arg call: g_bz gives (SELECT g.g_bz ...) AS g_bz. The alias t
// is the grouped subquery of the totals statement.
const QString kGoodsNames =
    QStringLiteral("(SELECT g.%1 FROM jxc_goods g WHERE g.g_sn = t.g_sn ORDER BY g.id LIMIT 1) AS %1");

// docs and docLines are the upper and lower grid of the first view, totals and totalLines those of
// the second. The third view has only lines.
struct QueryTexts {
    std::vector<GridColumn> docs, docLines, totals, totalLines, lines;
};

// The columns of the three views by kind: numbers, dates and quantities are named after it.
QueryTexts queryTexts(bool loss) {
    // With loss true the headings become 报损单号, 报损日期 and 报损数量. The field names stay the same for
    // both kinds, because the statements alias the columns.
    const QString word = loss ? QStringLiteral("报损") : QStringLiteral("报溢");
    const QString number = word + QStringLiteral("单号");
    const QString date = word + QStringLiteral("日期");
    const QString qty = word + QStringLiteral("数量");
    QueryTexts t;
    t.docs = {GridColumn::text("gl_djh", number, 140).count("记录数："),
              GridColumn::text("rq", date, 90),
              GridColumn::text("ck_name", "仓库名称", 90),
              GridColumn::text("checker", "审核人", 70),
              GridColumn::text("chkrq", "审核日期", 90),
              GridColumn::text("u_name", "经办人", 75),
              GridColumn::text("a_name", "操作员", 70),
              GridColumn::text("dnote", "备注", 160)};
    t.docLines = {GridColumn::text("g_sn", "商品编号", 90).count("记录数："),
                  GridColumn::text("g_name", "商品名称", 140),
                  GridColumn::text("gc_name", "商品类别", 80),
                  GridColumn::number("dj", "单价", {}, 75),
                  GridColumn::number("sl", "数量", {}, 65).sum(),
                  GridColumn::number("zje", "总金额", {}, 85).sum(),
                  GridColumn::text("dw_name", "单位", 45),
                  GridColumn::text("gg_name", "规格型号", 70),
                  GridColumn::text("color_name", "颜色", 50),
                  GridColumn::text("dnote", "备注", 140)};
    t.totals = {GridColumn::text("g_sn", "商品编号", 100).count("记录数："),
                GridColumn::text("g_name", "商品名称", 150),
                GridColumn::number("sl", qty, {}, 80).sum(),
                GridColumn::number("zje", "总金额", {}, 90).sum(),
                GridColumn::text("dw_name", "单位", 45),
                GridColumn::text("gg_name", "规格型号", 75),
                GridColumn::text("color_name", "颜色", 55),
                GridColumn::text("g_bz", "备注", 120)};
    t.lines = {GridColumn::text("gl_djh", number, 140).count("记录数："),
               GridColumn::text("rq", date, 90),
               GridColumn::text("g_sn", "商品编号", 90),
               GridColumn::text("g_name", "商品名称", 140),
               GridColumn::number("dj", "单价", {}, 75),
               GridColumn::number("sl", qty, {}, 65).sum(),
               GridColumn::number("zje", "总金额", {}, 85).sum(),
               GridColumn::text("ck_name", "仓库", 90),
               GridColumn::text("checker", "审核人", 70),
               GridColumn::text("chkrq", "审核日期", 90),
               GridColumn::text("u_name", "经办人", 75),
               GridColumn::text("a_name", "操作员", 70),
               GridColumn::text("dnote", "备注", 140)};
    // The copy loses index 3: gl_djh is 0, rq 1, g_sn 2 and g_name 3. A new order of the columns
    // in lines needs a new index here.
    t.totalLines = t.lines;
    t.totalLines.erase(t.totalLines.begin() + 3);  // the goods is the one above
    return t;
}

// Each entry pairs a caption with a column that the view's statement returns. Neither this list
// nor the two below names dj or zje, so the printed lists carry no cost figures whatever the
// operator's rights.
std::vector<ListReport::Field> docReportFields() {
    return {{"日期", "rq"},       {"仓库名称", "ck_name"}, {"单据号", "gl_djh"},
            {"经办人", "u_name"}, {"操作员", "a_name"},    {"备注", "dnote"}};
}

std::vector<ListReport::Field> totalsReportFields() {
    return {{"商品名称", "g_name"}, {"数量", "sl", true},    {"商品编号", "g_sn"},
            {"单位", "dw_name"},    {"规格型号", "gg_name"}, {"颜色", "color_name"}};
}

std::vector<ListReport::Field> linesReportFields() {
    return {{"单据号", "gl_djh"}, {"商品名称", "g_name"}, {"开单日期", "rq"},  {"数量", "sl", true},
            {"仓库", "ck_name"},  {"备注", "dnote"},      {"经办人", "u_name"}};
}

// For a loss and 汇总表 this gives 商品报损汇总表.
QString reportTitle(bool loss, const char* view) {
    return (loss ? QStringLiteral("商品报损") : QStringLiteral("商品报溢")) + QString::fromUtf8(view);
}

// Describes the three views to the query tab. The texts start as those of a loss, which matches
// the first entry of comType; comTypeChange replaces them later. The lambdas keep the window's
// pointer and read its state only when they run.
AuditedQuerySetup lossOverflowQuery(TF_Bsby* w) {
    const QueryTexts texts = queryTexts(true);
    AuditedQueryView docs;
    docs.name = QStringLiteral("rDjb");
    docs.title = QStringLiteral("单据表");
    docs.gridName = QStringLiteral("cxGrid4");
    docs.linesGridName = QStringLiteral("cxGrid5");
    docs.columns = texts.docs;
    docs.lineColumns = texts.docLines;
    docs.keyLabel = QStringLiteral("单号或单据备注：");
    // audited has to put its conditions into s before whereClause turns them into SQL.
    docs.statement = [w](ReportSearch& s) {
        const Comm::LossOverflowKind& k = queryKind(w);
        audited(s, k, QStringLiteral("a.%1note").arg(k.p));
        return QStringLiteral("SELECT a.id, ") + headerColumns(k) +
               QStringLiteral(", a.%1note AS dnote FROM %2 a ").arg(k.p, k.header) + s.whereClause() +
               QStringLiteral(" ORDER BY a.gl_djh DESC");
    };
    // The lower grid asks for one document by its number alone. The conditions are therefore
    // dropped and the parameters replaced, or their count would not match the single placeholder.
    docs.lines = [w](const SqlRowModel& rows, int row, ReportSearch& s, QString& caption) {
        const Comm::LossOverflowKind& k = queryKind(w);
        const QString n = rows.text(row, QStringLiteral("gl_djh"));
        caption = QStringLiteral("单据详细信息：") + n;
        s.conditions.clear();
        s.params = {n};
        return QStringLiteral(
                   "SELECT l.id, l.g_sn, l.%1dj AS dj, l.%1sl AS sl, l.%1zje AS zje, l.%1note AS dnote, "
                   "g.g_name, "
                   "g.dw_name, g.gg_name, g.color_name, (SELECT c.gc_name FROM jxc_goodsclass c "
                   "WHERE c.gc_sn = g.gc_sn ORDER BY c.id LIMIT 1) AS gc_name FROM %2 l "
                   "LEFT JOIN jxc_goods g ON g.g_sn = l.g_sn WHERE l.gl_djh = ? ORDER BY l.id")
            .arg(k.p, k.lines);
    };
    docs.numberField = QStringLiteral("gl_djh");
    docs.reportTitle = reportTitle(true, "单据表");
    docs.reportFields = docReportFields();
    docs.cancels = true;

    AuditedQueryView totals;
    totals.name = QStringLiteral("rHzb");
    totals.title = QStringLiteral("汇总表");
    totals.gridName = QStringLiteral("cxGrid6");
    totals.linesGridName = QStringLiteral("cxGrid7");
    // A totals row is a sum over many lines and has no id, so the goods number identifies it and
    // also leads to its lines.
    totals.keyField = QStringLiteral("g_sn");
    totals.columns = texts.totals;
    totals.lineColumns = texts.totalLines;
    totals.keyLabel = QStringLiteral("单号或商品备注：");
    // Summed per goods first and named per shown row: a count or a sum never reads the goods.
    totals.statement = [w](ReportSearch& s) {
        const Comm::LossOverflowKind& k = queryKind(w);
        audited(s, k, QStringLiteral("b.%1note").arg(k.p));
        // Documents a stock count wrote are summed apart from the others.
        const QString counted = k.isLoss() ? kCountLoss : kCountOverflow;
        // "1" keeps the documents of a stock count, any other value keeps the rest. COALESCE is
        // needed for headers without a note: NULL <> ? is not true and would drop the document,
        // while '' <> '盘点库存报损' keeps it.
        s.where(w->countFilter == QLatin1String("1") ? QStringLiteral("a.%1note = ?").arg(k.p)
                                                     : QStringLiteral("COALESCE(a.%1note, '') <> ?").arg(k.p),
                {counted});
        QStringList names;
        for (const char* f : {"g_name", "dw_name", "gg_name", "color_name", "g_sccs", "g_bz"})
            names << kGoodsNames.arg(QLatin1String(f));
        return QStringLiteral("SELECT t.g_sn, t.sl, t.zje, ") + names.join(QStringLiteral(", ")) +
               QStringLiteral(
                   " FROM (SELECT b.g_sn, sum(b.%1sl) AS sl, sum(b.%1zje) AS zje FROM %2 b "
                   "JOIN %3 a ON a.gl_djh = b.gl_djh ")
                   .arg(k.p, k.lines, k.header) +
               s.whereClause() + QStringLiteral(" GROUP BY b.g_sn) t ORDER BY t.g_sn");
    };
    // Shows the lines behind one sum. The goods name for the caption comes from the loaded row, so
    // it needs no query, and the goods number is added to the conditions that audited sets.
    totals.lines = [w](const SqlRowModel& rows, int row, ReportSearch& s, QString& caption) {
        const Comm::LossOverflowKind& k = queryKind(w);
        caption = QStringLiteral("商品明细：") + rows.text(row, QStringLiteral("g_name"));
        audited(s, k, QStringLiteral("b.%1note").arg(k.p));
        s.where(QStringLiteral("b.g_sn = ?"), {rows.text(row, QStringLiteral("g_sn"))});
        return QStringLiteral(
                   "SELECT b.id, b.g_sn, b.%1dj AS dj, b.%1sl AS sl, b.%1zje AS zje, b.%1note AS dnote, ")
                   .arg(k.p) +
               headerColumns(k) +
               QStringLiteral(" FROM %1 b JOIN %2 a ON a.gl_djh = b.gl_djh ").arg(k.lines, k.header) +
               s.whereClause() + QStringLiteral(" ORDER BY a.id DESC, b.id");
    };
    // Here the upper rows are goods, so the document number is found in the lower grid; the other
    // two views name it with numberField.
    totals.linesNumberField = QStringLiteral("gl_djh");
    totals.reportTitle = reportTitle(true, "汇总表");
    totals.reportFields = totalsReportFields();

    AuditedQueryView lines;
    lines.name = QStringLiteral("rMxb");
    lines.title = QStringLiteral("明细表");
    lines.gridName = QStringLiteral("cxGrid8");
    lines.columns = texts.lines;
    lines.keyLabel = QStringLiteral("单号或商品备注：");
    // Gives one row per line and repeats the header's values on each. Ordering by number and then
    // by line id keeps the lines of a document together.
    lines.statement = [w](ReportSearch& s) {
        const Comm::LossOverflowKind& k = queryKind(w);
        audited(s, k, QStringLiteral("b.%1note").arg(k.p));
        return QStringLiteral(
                   "SELECT b.id, b.g_sn, b.%1dj AS dj, b.%1sl AS sl, b.%1zje AS zje, b.%1note AS dnote, "
                   "(SELECT g.g_name FROM jxc_goods g WHERE g.g_sn = b.g_sn ORDER BY g.id LIMIT 1) AS "
                   "g_name, ")
                   .arg(k.p) +
               headerColumns(k) +
               QStringLiteral(" FROM %1 b JOIN %2 a ON a.gl_djh = b.gl_djh ").arg(k.lines, k.header) +
               s.whereClause() + QStringLiteral(" ORDER BY a.gl_djh DESC, b.id");
    };
    lines.numberField = QStringLiteral("gl_djh");
    lines.reportTitle = reportTitle(true, "明细表");
    lines.reportFields = linesReportFields();

    AuditedQuerySetup q;
    // This order fixes the view indexes used elsewhere: 0 documents, 1 totals, 2 lines. The views
    // are copied into the setup, so they must be complete by now.
    q.views = {docs, totals, lines};
    q.keyLabel = docs.keyLabel;
    q.filtersAcrossViews = true;
    q.advanced = [w] { return w->btn_CxClick(); };
    // Entering the tab resets the stock count filter and returns to losses.
    q.entered = [w] {
        w->countFilter = QStringLiteral("0");
        if (w->comType->currentIndex() != 0) {
            // Without the blocker the combo's signal would run comTypeChange and also a search.
            // Only the texts are wanted at this point, so comTypeChange is called directly.
            const QSignalBlocker quiet(w->comType);
            w->comType->setCurrentIndex(0);
            w->comTypeChange();
        }
    };
    // The number decides which cancellation runs, not the combo. The shared result text is cleared
    // first, so that nothing from an earlier cancellation remains in it.
    q.cancel = [](const QString& number) {
        Comm::cancelAuditResult.clear();
        return number.startsWith(QLatin1String("BY")) ? Comm::CancelOverflowAudit(number)
                                                      : Comm::CancelLossAudit(number);
    };
    q.view = [w](const QString& number) {
        Report report;
        if (DocPrint::PrepareSavedDocument(report, number, true)) report.preview(w);
    };
    q.cancelRight = [] { return Comm::HasRight(QStringLiteral("kcgl"), 14); };
    q.printRight = [] { return Comm::canSeeCost; };
    return q;
}

}  // namespace

// Describes one kind to DocumentWindow. The lambdas capture nothing and receive the window as a
// parameter, so a kind can be copied and built before any window exists.
DocumentKind LossOverflowDocumentKind(bool loss) {
    const Comm::LossOverflowKind& lk = loss ? Comm::LossKind() : Comm::OverflowKind();
    const Comm::LossOverflowKind& other = loss ? Comm::OverflowKind() : Comm::LossKind();
    DocumentKind k;
    k.unit = loss ? QStringLiteral("spbs") : QStringLiteral("spby");
    k.className = QStringLiteral("TF_Bsby");
    k.title = QStringLiteral("商品报损/报溢");
    k.prefix = lk.prefix;
    k.headerTable = lk.header;
    k.lineTable = lk.lines;
    k.numberColumn = QStringLiteral("gl_djh");
    k.statusColumns(lk.p);
    k.dateColumn = lk.dateColumn;
    k.noteColumn = lk.p + QStringLiteral("note");
    k.linePrefix = lk.p;
    k.resolvesNumberClash = false;
    k.stockDocument();
    k.warehouseCaption = QStringLiteral("仓库：");
    k.dateCaption = loss ? QStringLiteral("报损日期：") : QStringLiteral("报溢日期：");
    k.dateFieldName = QStringLiteral("dateCg");
    k.barcodePanel = false;
    k.continuousPrint = false;
    k.recomputeAtActivation = false;
    k.dateAlwaysToday = true;
    k.staffFlag = QStringLiteral("u_kc");
    k.pickerCaller = QStringLiteral("bsby");
    k.rightsModule = QStringLiteral("kcgl");
    k.rightAdd = 3;
    k.rightAudit = 10;
    k.rightDelete = 3;
    k.rightAddPending = 3;
    k.rightModifyPending = 3;
    k.pendingKindName = kPendingKind;
    k.pendingLineMode = kPendingKind;
    k.texts = lossOverflowTexts();
    k.pendingTab = QStringLiteral("报损/报溢审核");
    k.askAuditAtOnce =
        QStringLiteral("单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以取消审核！");
    k.askStaysPending = QStringLiteral(
        "单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的报损报溢单，可以在“待审核报损\r"
        "\n\r\n"
        "报溢单”面板中，进行修改及审核操作！");
    k.logPending = loss ? QStringLiteral("增加未审核商品报损单") : QStringLiteral("增加未审核商品报溢单");
    k.logDelete = loss ? QStringLiteral("删除商品报损单：") : QStringLiteral("删除商品报溢单：");
    k.listReportTitle = QStringLiteral("待审核报损报溢单");
    // a is the line table. The aliases repeat its prefixed columns as sl, dj, zje and dnote, the
    // names that lineColumns shows for either kind.
    k.lineSelect =
        QStringLiteral(
            "a.*, a.%1sl AS sl, a.%1dj AS dj, a.%1zje AS zje, a.%1note AS dnote, g.g_name, g.g_jm, "
            "g.dw_name, g.gg_name, g.color_name, g.g_sccs, g.g_bz")
            .arg(lk.p);
    // Both kinds pending in one list, the kind's own half first.
    k.pendingStatement = pendingHalf(lk, k.dateColumn, k.noteColumn) + QStringLiteral(" UNION ALL ") +
                         pendingHalf(other, k.dateColumn, k.noteColumn);
    // The number is matched outside the union, so the statement needs no knowledge of the kind. A
    // number with BY finds its lines in the overflow half.
    k.pendingLinesStatement =
        QStringLiteral(
            "SELECT a.*, g.g_name, g.dw_name, g.gg_name, g.color_name, (SELECT c.gc_name FROM jxc_goodsclass "
            "c "
            "WHERE c.gc_sn = g.gc_sn ORDER BY c.id LIMIT 1) AS gc_name FROM (%1 UNION ALL %2) a "
            "LEFT JOIN jxc_goods g ON g.g_sn = a.g_sn WHERE a.gl_djh = ? ORDER BY a.id")
            .arg(lineHalf(Comm::LossKind()), lineHalf(Comm::OverflowKind()));
    k.pendingKeyColumns = {QStringLiteral("gl_djh"), QStringLiteral("dnote")};
    // The template is chosen when it is asked for, not when the kind is built, so it follows the
    // operator's present right to see costs.
    k.templateName = [] {
        return Comm::canSeeCost ? QStringLiteral("bsby.fr3") : QStringLiteral("bsby2.fr3");
    };
    // Only other operators' lines take the number: the operator's own stand under it by design.
    k.renewal = {{lk.lines, false}};
    k.lineColumns = lineColumns(false);
    k.pendingColumns = pendingColumns();
    k.pendingLineColumns = lineColumns(true);
    k.auditDialog = [](DocumentWindow& w) {
        if (!Prompt::Ask(QStringLiteral("您确定要审核当前选中的单据吗！"))) return;
        w.checkDj(w.pendingNumber());
    };
    // Opens the goods picker for the entry document or for the selected pending one. The number's
    // prefix picks the window title, because the pending list holds both kinds.
    k.goodsPicker = [](DocumentWindow& w, bool pending) {
        // A new entry must have a warehouse first, since copyPicked takes the unit cost from that
        // warehouse's stock row. A pending document was saved with its own.
        if (!pending && w.comCk->currentText().trimmed().isEmpty())
            return Prompt::Info(QStringLiteral("请添加仓库信息！"));
        const QString number = pending ? w.pendingNumber() : w.currentDocNo;
        Comm::ArgGuard args(Comm::argDocKind, pending ? kPendingKind : QStringLiteral("bsby"));
        TF_Bsby_Add* picker = F_Bsby_Add();
        // The picker comes from a shared accessor, so it is given its window and title before each
        // showing.
        picker->setWindow(&w);
        picker->setWindowTitle(number.startsWith(QLatin1String("BY")) ? QStringLiteral("增加商品(商品报溢)")
                                                                      : QStringLiteral("增加商品(商品报损)"));
        Modal::Show(*picker);
    };
    // Edits the current line of the entry or the pending grid, depending on mode. Grid, model and
    // number must come from the same side, or the row id would be looked up in the wrong document.
    // Without a current row nothing happens.
    k.lineEditor = [](DocumentWindow& w, const QString& mode, const QString& goodsSn) {
        const bool pending = mode == kPendingKind;
        const DataGrid* grid = pending ? w.cxGrid3 : w.cxGrid1;
        const SqlRowModel* rows = pending ? w.pendingLinesModel() : w.linesModel();
        const int row = grid->currentRow();
        if (row < 0) return;
        const QString number = pending ? w.pendingNumber() : w.currentDocNo;
        Comm::ArgGuard args(Comm::argDocKind, pending ? kPendingKind : QStringLiteral("bsby"));
        BsbyLine line;
        line.mode = pending ? kPendingKind : QStringLiteral("bsby");
        line.goodsSn = goodsSn;
        line.rowId = rows->text(row, QStringLiteral("id")).toLongLong();
        line.ckSn = w.pickWarehouse();
        // Any number without BY counts as a loss, the same rule as in kindOf.
        line.loss = !number.startsWith(QLatin1String("BY"));
        if (!ShowBsbySele(line)) return;
        // After a saved change the lines are read again and the edited row is found by its id,
        // since its position may not survive the reload.
        if (pending) {
            w.reloadPending(QString::number(line.rowId));
        } else {
            w.openGridViewData(w.currentDocNo);
            w.cxGrid1->locate(QStringLiteral("id"), QString::number(line.rowId));
        }
    };
    k.handlerPicker = [](DocumentWindow& w) {
        PickStaff(w.comUser, QStringLiteral("bsby"), w.kind().staffFlag);
    };
    k.dateChange = ChangePendingDate;
    return k;
}

// The base starts as a loss, and the two members hold the complete description of each kind for
// later switches. They are built apart from the one handed to the base.
TF_Bsby::TF_Bsby(QWidget* parent)
    : DocumentWindow(LossOverflowDocumentKind(true), parent),
      m_loss(LossOverflowDocumentKind(true)),
      m_overflow(LossOverflowDocumentKind(false)) {
    tnote->setMaxLength(100);
    lblTitle = new QLabel(QStringLiteral("商品报损"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt;"));
    comDjlx = new QComboBox(this);
    comDjlx->setObjectName(QStringLiteral("comDjlx"));
    comDjlx->addItems({QStringLiteral("商品报损"), QStringLiteral("商品报溢")});
    auto* lblDjlx = new QLabel(QStringLiteral("单据类型："), this);
    addEntryLead(lblTitle);
    addEntryLead(lblDjlx);
    addEntryLead(comDjlx);
    // Connected after addItems, because filling an empty combo already moves its index to 0 and
    // would start a switch of kind during construction.
    Guarded::connect(comDjlx, &QComboBox::currentIndexChanged, this, &TF_Bsby::comDjlxChange);

    // comType must exist before the query tab is added, because the view lambdas read it through
    // queryIsLoss.
    comType = new QComboBox(this);
    comType->setObjectName(QStringLiteral("comType"));
    comType->addItems({QStringLiteral("商品报损"), QStringLiteral("商品报溢")});
    queryTab = addQueryTab(QStringLiteral("报损/报溢查询"), lossOverflowQuery(this));
    queryTab->setObjectName(QStringLiteral("cxTab3"));
    queryTab->addSearchControl(comType);
    // The columns are renamed before the search, so the new kind's rows arrive under their own
    // headings.
    Guarded::connect(comType, &QComboBox::currentIndexChanged, this, [this] {
        comTypeChange();
        queryTab->search();
    });
    // The rows take the focus once the query has run on the shown tab.
    Guarded::connect(queryTab, &AuditedQueryTab::searched, this, [this] {
        if (queryTab->isVisible()) queryTab->grid(queryTab->currentView())->setFocus();
    });
}

// Gives the kind of an existing document, whatever kind the entry tab is on. A number such as BY
// followed by digits gives the overflow; everything else, an empty number included, gives the
// loss.
const DocumentKind& TF_Bsby::kindOf(const QString& number) const {
    return number.startsWith(QLatin1String("BY")) ? m_overflow : m_loss;
}

// Asks the active kind and not the combo, which reinitialise only brings into line afterwards.
bool TF_Bsby::entryIsLoss() const { return kind().prefix == QLatin1String("BS"); }

// Index 0 and the index -1 of an unset combo both count as a loss.
bool TF_Bsby::queryIsLoss() const { return comType->currentIndex() != 1; }

// While m_switching is set, reinitialise accepts an overflow instead of turning it back into a
// loss, and comDjlxChange returns at once. The flag therefore has to be up before switchKind runs.
void TF_Bsby::setKind(int index) {
    m_switching = true;
    // The destructor lowers the flag on every way out, an exception from switchKind included. A
    // flag left up would make the combo dead.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_switching};
    switchKind(index == 1 ? m_overflow : m_loss);
}

void TF_Bsby::comDjlxChange(int index) {
    if (m_switching) return;
    setKind(index);
}

void TF_Bsby::reinitialise() {
    // Every fresh start of the entry tab is a loss; only the kind combo makes it an overflow.
    if (!m_switching && !entryIsLoss()) return setKind(0);
    // The base starts the entry afresh first; then the combo, the title and the tab text are set
    // from the kind in force.
    DocumentWindow::reinitialise();
    const bool loss = entryIsLoss();
    {
        // The combo only mirrors the kind here. Its signal could otherwise reach comDjlxChange and
        // start a second switch.
        const QSignalBlocker quiet(comDjlx);
        comDjlx->setCurrentIndex(loss ? 0 : 1);
    }
    lblTitle->setText(loss ? QStringLiteral("商品报损") : QStringLiteral("商品报溢"));
    pageControl->setTabText(tabOf(TabRole::Entry), QStringLiteral("报损/报溢"));
}

void TF_Bsby::linesChanged() {
    // Lines are valued in one warehouse and stored in one kind's table: both stay while there are any.
    const bool lines = lineButtonsFollowLines();
    // The kind can be chosen again once the last line is gone.
    comDjlx->setEnabled(!lines);
}

// Applies the right to see costs to every grid that has money columns. The totals grid has an
// amount but no unit price, so it is handled apart, and the document grid of the first view has
// neither.
void TF_Bsby::showCostColumns() {
    for (DataGrid* grid :
         {cxGrid1, cxGrid3, queryTab->lines(0)->grid(), queryTab->lines(1)->grid(), queryTab->grid(2)})
        showCost(grid, {QStringLiteral("dj"), QStringLiteral("zje")});
    showCost(queryTab->grid(1), {QStringLiteral("zje")});
    // The query's figures in the shop's quantity and amount formats, footers included.
    for (DataGrid* grid :
         {queryTab->lines(0)->grid(), queryTab->lines(1)->grid(), queryTab->grid(1), queryTab->grid(2)})
        Comm::ApplyNumberFormats(grid, {QStringLiteral("dj"), QStringLiteral("zje")}, {QStringLiteral("sl")});
}

void TF_Bsby::activated() {
    showCostColumns();
    queryTab->applyRights();
    // Opened from the business analysis: straight to the pending documents.
    const bool fromAnalysis = Comm::argCaller == QLatin1String("yyfx");
    // The caller is kept in a local and cleared, so the next activation stays on the tab it finds.
    Comm::argCaller.clear();
    if (fromAnalysis) pageControl->setCurrentIndex(tabOf(TabRole::Pending));
}

// Warehouse and handler have the same column names in both header tables; date and note are named
// by the current kind.
DBO::FieldValues TF_Bsby::headerValues(const QString&) {
    const DocumentKind& k = kind();
    return {
        {QStringLiteral("ck_sn"), KeyedCombo::currentKey(comCk)},
        {k.dateColumn, documentDate()},
        {QStringLiteral("u_sn"), KeyedCombo::currentKey(comUser)},
        {k.noteColumn, tnote->text().trimmed()},
    };
}

void TF_Bsby::post(const QString& number) { Comm::PostLossOverflow(number); }

// Copies the picked goods from jxc_tempspxf into the document's lines with one statement. For a
// pending document the kind comes from its number, because the entry tab may stand on the other
// one. The inner join to the stock row means that goods without one in this warehouse are not
// inserted.
void TF_Bsby::copyPicked(const QString& number, const ScratchScope& scope, const PickColumns&) {
    const DocumentKind& k = pickPending() ? kindOf(number) : kind();
    const QString p = k.linePrefix;
    // Bindings follow the order of the placeholders: the number for SELECT ?, the warehouse for
    // k.ck_sn, then whatever the scope's condition adds for WHERE. The condition must therefore be
    // built after the first two and before the statement runs.
    DBO::Params params{number, pickWarehouse()};
    const QString where = scope.condition(params);
    // The unit price is the warehouse's cost, or 0 where it is null, and the amount is rounded to
    // the shop's decimals. A cost of 2.5 and a quantity of 3 give 7.5.
    DBO::ExecSqlText(
        QStringLiteral(
            "INSERT INTO %1 (gl_djh, g_sn, %2sl, %2dj, %2zje, %2note, a_name, t_ph, t_scrq) "
            "SELECT ?, t.g_sn, t.ts_sl, COALESCE(k.kc_cbj, 0), %3, COALESCE(t.ts_note, ''), "
            "t.a_name, '', '' FROM jxc_tempspxf t JOIN jxc_kcsp k ON k.g_sn = t.g_sn AND k.ck_sn = ? "
            "WHERE %4 ORDER BY t.id")
            .arg(DBO::CheckedIdentifier(k.lineTable), p,
                 DBO::Dialect::RoundReal(QStringLiteral("COALESCE(k.kc_cbj, 0) * t.ts_sl"),
                                         Comm::settings.totalDecimals()),
                 where),
        params);
}

// The deleted document may be of either kind, so the log text is taken from its number and not
// from the entry tab.
void TF_Bsby::documentDeleted(const QString& number, const DBO::Rows&) {
    Comm::WriteLog(kindOf(number).logDelete + number);
}

// An unsaved document has no rows to print from, so the header values are read from the entry
// controls.
void TF_Bsby::fillUnsavedVariables() {
    Comm::PrintVariables& v = report().variables();
    v.set("title", entryIsLoss() ? QStringLiteral("商品报损单") : QStringLiteral("商品报溢单"));
    v.set("jhDate", documentDate());
    v.set("aName", Comm::adminName);
    v.set("ckName", comCk->currentText());
    v.set("uName", comUser->currentText());
    v.set("dNote", tnote->text().trimmed());
    v.set("comName", Comm::companyName);
    v.set("comTele", Comm::companyTele);
    v.set("comAddress", Comm::companyAddress);
}

// argFlag carries the dialog's answer. It is emptied before the dialog, so an old value cannot
// pass for a confirmation, and again after it is read. When it stays empty the result is false and
// the earlier filters remain.
bool TF_Bsby::btn_CxClick() {
    Comm::argFlag.clear();
    TF_Bsby_Cx* dialog = F_Bsby_Cx();
    dialog->setKind(queryIsLoss());
    Modal::Show(*dialog);
    if (Comm::argFlag.isEmpty()) return false;
    Comm::argFlag.clear();
    // The key -1 becomes an empty text, so that it does not reach the filters as if it were a
    // warehouse or staff number.
    const auto key = [](const QComboBox* box) {
        const QString k = Comm::CxComboKey(box, box->currentIndex());
        return k == QLatin1String("-1") ? QString() : k;
    };
    queryTab->setFilters(
        {{QStringLiteral("a.ck_sn"), key(dialog->comCk)}, {QStringLiteral("a.u_sn"), key(dialog->comUser)}});
    // Only the totals statement reads this value, so the tick does not narrow the document and
    // line views.
    countFilter = dialog->chkPd->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    return true;
}

// Replaces the headings and report titles of all three views and leaves the search to the caller.
// The lines view has no lower grid and passes an empty list. showCostColumns comes last, so that
// visibility and number formats apply to the new columns.
void TF_Bsby::comTypeChange() {
    const bool loss = queryIsLoss();
    const QueryTexts t = queryTexts(loss);
    queryTab->retitleView(0, t.docs, t.docLines, reportTitle(loss, "单据表"), docReportFields());
    queryTab->retitleView(1, t.totals, t.totalLines, reportTitle(loss, "汇总表"), totalsReportFields());
    queryTab->retitleView(2, t.lines, {}, reportTitle(loss, "明细表"), linesReportFields());
    showCostColumns();
}

#include "moc_Bsby.cpp"
