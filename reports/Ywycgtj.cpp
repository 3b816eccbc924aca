/*
 * Runs the purchase statistics window with three pages: receipts and returns with the lines of the
 * chosen one, purchase ledger lines, and totals per goods. ywycgSpec describes the pages and gives
 * them callbacks; a callback puts values into a ReportSearch and returns the SQL text. The
 * conditions come from the handler box, the supplier key in Comm::argGhsSn and the filter member,
 * which btn_Search1Click fills from a dialog before it searches again. Values are bound by
 * position, so text and parameters must grow in the same order. On activation applyColumnRules
 * sets which price and tax columns are visible.
 */
#include "reports/Ywycgtj.h"

#include <QComboBox>

#include "core/state/CommArgs.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/CommFormats.h"
#include "kit/GridExport.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "platform/GuardedConnect.h"
#include "platform/Modal.h"
#include "reports/StatsFilter.h"

namespace {

// The staff box entry that stands for no choice. It goes into the box as staffAll and handler()
// compares against it, so both must use this constant.
const QString kAllHandlers = QStringLiteral("所有业务员");

GridColumn ywycgMoney(const char* field, const char* caption, int width = 80) {
    return GridColumn::number(QString::fromLatin1(field), QString::fromUtf8(caption), QStringLiteral("0.00"),
                              width);
}

// The lines of a receipt (jxc_jhsp by j_sn) or a return (jxc_thsp by gl_djh), alike.
QString documentLines(const QString& number) {
    // The number's prefix picks table, column prefix and key together. A number starting with CJ
    // reads l.jh_sl from jxc_jhsp by l.j_sn; one starting with CT, or anything else, reads l.th_sl
    // from jxc_thsp by l.gl_djh. The aliases are the same in both cases, so one set of grid
    // columns fits.
    const bool receipt = number.startsWith(QLatin1String("CJ"));
    const QString p = receipt ? QStringLiteral("jh_") : QStringLiteral("th_");
    return QStringLiteral(
               "SELECT l.id, l.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, l.%1sl AS sl, l.%1dj AS "
               "dj, "
               "l.%1zje AS zje, l.%1tax AS tax, l.%1je AS je, l.%1taxdj AS taxdj, l.%1taxje AS taxje FROM %2 "
               "l "
               "LEFT JOIN jxc_goods g ON g.g_sn = l.g_sn WHERE l.%3 = ? ORDER BY l.id")
        .arg(p, receipt ? QStringLiteral("jxc_jhsp") : QStringLiteral("jxc_thsp"),
             receipt ? QStringLiteral("j_sn") : QStringLiteral("gl_djh"));
}

// The callbacks keep self and run later. While this function runs, the window's base class is not
// yet built, so self may be stored here but not used.
ListSpec ywycgSpec(TF_Ywycgtj* self) {
    ReportPage docs;
    docs.name = QStringLiteral("TabSheet1");
    docs.title = QStringLiteral("业务员采购单据表");
    docs.periodLabel = QStringLiteral("采购时间：");
    docs.periodNames = {QStringLiteral("tdate1"), QStringLiteral("tdate2"), QStringLiteral("btnMenu1")};
    docs.queryName = QStringLiteral("btnSearch1");
    docs.queryCaption = QStringLiteral("统计(F2)");
    docs.staffLabel = QStringLiteral("业务员名称：");
    docs.staffAll = kAllHandlers;
    docs.staffFlag = QStringLiteral("u_cg");
    docs.keyField = QStringLiteral("djh");
    docs.columns = {GridColumn::text("rq", "开单日期", 90).footerText(QStringLiteral("记录数：")),
                    GridColumn::text("u_name", "业务员", 70).count({}),
                    GridColumn::text("zflx", "业务类型", 70),
                    GridColumn::text("djh", "单据号", 120),
                    ywycgMoney("yfje", "应付金额", 90).sum(),
                    ywycgMoney("sfje", "实付金额", 90).sum(),
                    GridColumn::text("ck_name", "仓库名称", 80),
                    GridColumn::text("ghs_name", "供货商", 130),
                    GridColumn::text("a_name", "操作员", 70),
                    GridColumn::text("dnote", "备注", 140),
                    GridColumn::hidden("ghs_sn"),
                    GridColumn::hidden("ck_sn")};
    docs.statement = [self](ReportSearch& s) { return self->documents(s); };
    docs.lines.gridName = QStringLiteral("cxGrid11");
    docs.lines.columns = {GridColumn::text("g_sn", "商品编号", 90).footerText(QStringLiteral("记录数：")),
                          GridColumn::text("g_name", "商品名称", 140).count({}),
                          GridColumn::text("dw_name", "单位", 45),
                          ywycgMoney("dj", "单价"),
                          GridColumn::number("sl", "数量", {}, 70).sum(),
                          ywycgMoney("je", "金额").sum(),
                          GridColumn::number("tax", "税率", QStringLiteral("0.00"), 50),
                          ywycgMoney("taxdj", "含税单价"),
                          ywycgMoney("taxje", "税额").sum(),
                          ywycgMoney("zje", "总金额", 90).sum(),
                          GridColumn::text("gg_name", "规格型号", 80),
                          GridColumn::text("color_name", "颜色", 60)};
    // Serves the lower grid for the row chosen above. The document number is the one bound value,
    // matching the single placeholder in documentLines().
    docs.lines.statement = [](const SqlRowModel& rows, int row, ReportSearch& s, QString& caption) {
        const QString number = rows.text(row, QStringLiteral("djh"));
        caption = number + QStringLiteral("  ") + rows.text(row, QStringLiteral("u_name")) +
                  QStringLiteral("  ") + rows.text(row, QStringLiteral("ghs_name"));
        s.params = {number};
        return documentLines(number);
    };
    docs.lines.height = StatsLowerPanelHeight;
    docs.reportTitle = QStringLiteral("业务员采购单据表");
    docs.printRight = [] { return Comm::canSeeCost; };

    // A copy takes over the period, staff box, query button and print right of the first page, so
    // a change to those above reaches all three pages. What differs is set again below, and the
    // empty lines member drops the lower grid.
    ReportPage lines = docs;
    lines.name = QStringLiteral("TabSheet2");
    lines.title = QStringLiteral("商品明细表");
    lines.keyField = QStringLiteral("id");
    lines.lines = {};
    lines.columns = PurchaseLedgerColumns("记录数:");
    // ledger() has to run before whereClause() is read, as it adds the conditions. Rows of the
    // same date fall back on a.id, which keeps their order steady.
    lines.statement = [self](ReportSearch& s) {
        self->ledger(s);
        return QStringLiteral("SELECT a.*") + PurchaseLedgerFrom() + s.whereClause() +
               QStringLiteral(" ORDER BY a.gl_kdrq, a.id");
    };
    lines.reportTitle = QStringLiteral("业务员采购商品明细表");

    // Copied from the page that has already dropped its lower grid, so this one has none either.
    ReportPage goods = lines;
    goods.name = QStringLiteral("TabSheet3");
    goods.title = QStringLiteral("商品汇总表");
    goods.keyField = QStringLiteral("g_sn");
    goods.columns = PurchaseGoodsColumns();
    goods.statement = [self](ReportSearch& s) {
        self->ledger(s);
        return PurchaseGoodsSql(s);
    };
    goods.reportTitle = QStringLiteral("商品采购汇总表");

    ListSpec l;
    l.className = QStringLiteral("TF_Ywycgtj");
    l.title = QStringLiteral("业务员采购统计");
    l.size = QSize(1240, 660);
    l.pages = {docs, lines, goods};
    l.sharedFilters = true;
    l.actions = {
        ListAction::custom(QStringLiteral("btn_ChaKan"), QStringLiteral("查看单据"), {},
                           [self] { self->btn_ChaKanClick(); }),
        ListAction::custom(QStringLiteral("btn_Search1"), QStringLiteral("查找"), {},
                           [self] { self->btn_Search1Click(); }),
        ListAction::of(ListAction::Kind::Print, QStringLiteral("btn_Prin"), QStringLiteral("打印"), {}),
        ListAction::of(ListAction::Kind::Export, QStringLiteral("btn_Export"), QStringLiteral("导出"), {}),
        ListAction::of(ListAction::Kind::Exit, QStringLiteral("btn_Exit"), QStringLiteral("退出"), {}),
        ListAction::custom(QStringLiteral("itemExport"), {}, QStringLiteral("导出为Excel(&E)"),
                           [self] { ExportGridToXlsx(*self->grid()); }),
    };
    return l;
}

// A type of its own gives Kept a separate key, so this window's dialog and the choices in it are
// kept apart from other filter dialogs. The kind texts are compared literally in documents().
class TF_Ywycgtj_Cx : public StatsFilterDialog {
public:
    explicit TF_Ywycgtj_Cx(QWidget* parent = nullptr)
        : StatsFilterDialog(PurchaseFilterSetup(QStringLiteral("TF_Ywycgtj_Cx"), QStringLiteral("业 务 员："),
                                                {QStringLiteral("所有单据"), QStringLiteral("进货单"),
                                                 QStringLiteral("退货单"), QStringLiteral("付款单")}),
                            parent) {}
};

}  // namespace

TF_Ywycgtj* F_Ywycgtj() { return Kept<TF_Ywycgtj>::get(); }

StatsFilterDialog* TF_Ywycgtj::filterDialog() { return Kept<TF_Ywycgtj_Cx>::get(); }

// The filter member is constructed after the ListWindow base, so the callbacks in the spec must
// not run before the base constructor has returned.
TF_Ywycgtj::TF_Ywycgtj(QWidget* parent) : ListWindow(ywycgSpec(this), parent) {
    // A supplier picked in "查找" lasts until the tab changes.
    Guarded::connect(pageTabs(), &QTabWidget::currentChanged, this, [] { Comm::argGhsSn.clear(); });
    Guarded::connect(pageGrid(Documents), &DataGrid::rowActivated, this, [this] { btn_ChaKanClick(); });
    Guarded::connect(pageGrid(Lines), &DataGrid::rowActivated, this, [this] { btn_ChaKanClick(); });
}

void TF_Ywycgtj::activated() {
    takeHandedOverStaff(Documents);
    applyColumnRules();
}

// Reads the box of the Documents page whichever page is being searched, since the pages share
// their filters. An empty result means no condition on the handler.
QString TF_Ywycgtj::handler() const {
    const QString text = pageStaff(Documents)->currentText();
    return text == kAllHandlers ? QString() : text;
}

// Adds to the conditions already in s, so the caller appends s.whereClause() afterwards. The
// conditions use the aliases a for the ledger and c for the warehouse, which the statement around
// them must define. Rows whose number is null or empty are left out.
void TF_Ywycgtj::ledger(ReportSearch& s) const {
    s.where(QStringLiteral("a.gl_flag IN ('cj', 'ct')"))
        .where(QStringLiteral("COALESCE(a.gl_djh, '') <> ''"));
    BareDatePeriod(s, QStringLiteral("a.gl_kdrq")).binding(QStringLiteral("c"));
    if (!handler().isEmpty()) s.where(QStringLiteral("a.u_name = ?"), {handler()});
    if (!Comm::argGhsSn.isEmpty()) s.where(QStringLiteral("a.ghs_sn = ?"), {Comm::argGhsSn});
    filter.applyToLedger(s, true);
}

QString TF_Ywycgtj::documents(ReportSearch& s) const {
    // Builds one half of the union and appends its values to params. A fresh ReportSearch per half
    // keeps the conditions of receipts and returns apart, though both use the same period. The
    // warehouse is an inner join, so a document needs a matching warehouse to appear; a missing
    // supplier or user leaves blank names instead.
    const auto branch = [&s](const char* head, const char* number, const char* day, const char* prefix,
                             const char* kind, DBO::Params& params) {
        ReportSearch inner;
        inner.from = s.from;
        inner.end = s.end;
        inner.where(QStringLiteral("d.%1_status = 1").arg(QString::fromLatin1(prefix)));
        BareDatePeriod(inner, QStringLiteral("d.") + QString::fromLatin1(day)).binding(QStringLiteral("c"));
        params << inner.params;
        return QStringLiteral(
                   "SELECT d.%1 AS djh, d.ghs_sn, d.ck_sn, d.%2 AS rq, d.%3_yfje AS yfje, d.%3_sfje AS sfje, "
                   "'%4' AS zflx, d.u_sn, d.%3_note AS dnote, d.a_name, s.ghs_name, s.ghs_jm, u.u_name, "
                   "c.ck_name "
                   "FROM %5 d JOIN jxc_ckxx c ON c.ck_sn = d.ck_sn LEFT JOIN jxc_ghsxx s ON s.ghs_sn = "
                   "d.ghs_sn "
                   "LEFT JOIN jxc_user u ON u.u_sn = d.u_sn ")
                   .arg(QString::fromLatin1(number), QString::fromLatin1(day), QString::fromLatin1(prefix),
                        QString::fromUtf8(kind), QString::fromLatin1(head)) +
               inner.whereClause();
    };
    DBO::Params params;
    // The two halves are built in separate statements because C++ does not fix the order in which
    // operands of + are evaluated, and params must receive the receipts' values before the
    // returns'.
    const QString receipts = branch("jxc_jhd", "j_sn", "j_jhrq", "j", "采购进货", params);
    const QString returns = branch("jxc_thd", "gl_djh", "th_thrq", "th", "采购退货", params);
    // These conditions stand outside the union, so they name its result columns, such as djh and
    // ck_sn, without a table alias.
    ReportSearch outer;
    if (!handler().isEmpty()) outer.where(QStringLiteral("u_name = ?"), {handler()});
    if (!Comm::argGhsSn.isEmpty()) outer.where(QStringLiteral("ghs_sn = ?"), {Comm::argGhsSn});
    if (!filter.handler.isEmpty()) outer.where(QStringLiteral("u_name = ?"), {filter.handler});
    // "付款单" adds nothing: the list holds receipts and returns only.
    if (filter.kind == QStringLiteral("进货单")) outer.where(QStringLiteral("djh LIKE 'CJ%'"));
    if (filter.kind == QStringLiteral("退货单")) outer.where(QStringLiteral("djh LIKE 'CT%'"));
    if (!filter.warehouseKey.isEmpty()) outer.where(QStringLiteral("ck_sn = ?"), {filter.warehouseKey});
    // Placeholders occur in the order receipts, returns, outer conditions, and the values follow
    // it. The assignment replaces whatever s.params held.
    s.params = params + outer.params;
    return QStringLiteral("SELECT * FROM (") + receipts + QStringLiteral(" UNION ALL ") + returns +
           QStringLiteral(") x ") + outer.whereClause() + QStringLiteral(" ORDER BY rq DESC, djh DESC");
}

// The shared Comm::argFlag tells whether the dialog was confirmed, with "1" meaning yes. It is
// cleared before showing, so a value left by another dialog cannot count as a confirmation, and
// cleared again at the end for the next user.
void TF_Ywycgtj::btn_Search1Click() {
    Comm::argFlag.clear();
    StatsFilterDialog* dialog = filterDialog();
    Modal::Show(*dialog);
    if (Comm::argFlag == QLatin1String("1")) {
        filter.take(*dialog);
        // The main handler box takes the dialog's choice.
        const int at =
            pageStaff(Documents)->findText(dialog->combo(QStringLiteral("comUser"))->currentText());
        // findText gives -1 for a name the box does not hold; setting that index would empty the
        // box, so the former choice stays.
        if (at >= 0) pageStaff(Documents)->setCurrentIndex(at);
        searchPage(currentPage());
    }
    Comm::argFlag.clear();
}

// The ledger page names the number gl_djh where the documents page has djh. A goods row sums many
// documents and has no single number to open, so that page does nothing.
void TF_Ywycgtj::btn_ChaKanClick() {
    if (currentPage() == Goods) return;
    const int row = pageGrid(currentPage())->currentRow();
    if (row < 0) return;
    ShowPurchaseDocument(
        pageModel(currentPage())
            ->text(row, currentPage() == Documents ? QStringLiteral("djh") : QStringLiteral("gl_djh")));
}

// Hiding works on field names, which differ per grid: the unit price is dj in the document lines
// and gl_dj in the ledger. Price and total follow the cost right, while tax rate, taxed price,
// amount and tax follow the tax setting. The number formats take amount fields in the first list
// and quantities in the second.
void TF_Ywycgtj::applyColumnRules() {
    const bool cost = Comm::canSeeCost;
    const bool tax = Comm::IsOnForKind(Comm::csHs, QStringLiteral("cj"));
    DataGrid* docLines = pageLinesGrid(Documents);
    for (const char* f : {"dj", "zje"}) docLines->setColumnVisible(QString::fromLatin1(f), cost);
    for (const char* f : {"gl_dj", "gl_zje"}) pageGrid(Lines)->setColumnVisible(QString::fromLatin1(f), cost);
    pageGrid(Goods)->setColumnVisible(QStringLiteral("zje"), cost);
    for (const char* f : {"tax", "taxdj", "je", "taxje"})
        docLines->setColumnVisible(QString::fromLatin1(f), tax);
    for (const char* f : {"gl_tax", "gl_taxdj", "gl_je", "gl_taxje"})
        pageGrid(Lines)->setColumnVisible(QString::fromLatin1(f), tax);
    for (const char* f : {"je", "taxje"}) pageGrid(Goods)->setColumnVisible(QString::fromLatin1(f), tax);
    Comm::ApplyNumberFormats(pageGrid(Documents), {"yfje", "sfje"}, {});
    Comm::ApplyNumberFormats(docLines, {"dj", "zje", "je", "taxdj", "taxje"}, {"sl"});
    Comm::ApplyNumberFormats(pageGrid(Lines), {"gl_dj", "gl_je", "gl_taxdj", "gl_taxje", "gl_zje"},
                             {"gl_sl"});
    Comm::ApplyNumberFormats(pageGrid(Goods), {"je", "taxje", "zje"}, {"sl"});
}

#include "moc_Ywycgtj.cpp"
