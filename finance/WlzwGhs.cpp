/*
 * Shows a supplier's account on three pages: purchase and return documents with their goods lines,
 * what the supplier delivered, and how its goods sold. wlzwSpec describes the pages and buttons to
 * the ListWindow frame, and its callbacks lead back into the window, where a ReportSearch is
 * turned into SQL with its bound values. The second and third pages switch between a summary and a
 * flow; showGrid has to swap the columns before the search that reads the new rows. The supplier
 * number travels in the shared slot Comm::argGhsSn, the goods text in m_goods serves both of those
 * pages, and m_filter narrows the documents. Balances and printed statements are worked out from
 * the same page fields.
 */
#include "finance/WlzwGhs.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/database/CommNumbers.h"
#include "core/database/CommSanitize.h"
#include "core/database/LatestRows.h"
#include "core/state/CommArgs.h"
#include "core/state/CommDefaults.h"
#include "core/state/CommSettings.h"
#include "core/state/CommState.h"
#include "finance/Finance.h"
#include "finance/LedgerColumns.h"
#include "finance/WlzwGhs_GhsGh.h"
#include "kit/CommFormats.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/QuickPicker.h"
#include "kit/report/ListReport.h"
#include "kit/report/PrintDocument.h"
#include "kit/report/Report.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyedCombo.h"
#include "platform/Modal.h"
#include "platform/Prompt.h"

namespace {

const QString kWlzwMoney = QStringLiteral("0.00");
// Year first and zero padded, this text sorts in date order, which a comparison such as k_rq <= ?
// relies on where dates are compared as text.
const QString kWlzwDay = QStringLiteral("yyyy-MM-dd");

// Captions are decoded as UTF-8 because they hold Chinese text, while field names are plain ASCII.
// The column is returned by value, so a caller can chain sum() onto it.
GridColumn wlzwMoney(const char* field, const char* caption, int width = 80) {
    return GridColumn::number(QString::fromLatin1(field), QString::fromUtf8(caption), kWlzwMoney, width);
}

// The field names are the aliases of documentsStatementFor and must change together with them. The
// hidden ck_name is what linesStatementFor adds to the caption of the detail grid.
std::vector<GridColumn> documentColumns() {
    return {GridColumn::text("ghs_name", "供货商名称", 130).count(QStringLiteral("记录数：")),
            GridColumn::text("rq", "日期", 85),
            GridColumn::text("djh", "单据号", 115),
            GridColumn::text("zflx", "支付类型", 70),
            wlzwMoney("yfje", "应付金额").sum(),
            wlzwMoney("sfje", "实付金额").sum(),
            wlzwMoney("wfje", "欠款金额").sum(),
            wlzwMoney("hkje", "付款金额").sum(),
            wlzwMoney("yhje", "优惠金额").sum(),
            GridColumn::text("checker", "审核人", 65),
            GridColumn::text("chkrq", "审核日期", 85),
            GridColumn::text("u_name", "经办人", 65),
            GridColumn::text("a_name", "操作员", 65),
            GridColumn::text("dnote", "备注", 160),
            GridColumn::hidden("ck_name"),
            GridColumn::hidden("dsort")};
}

// The record count takes two columns here: the label stands in the footer of g_sn and the number
// itself under g_name. The fields match the summary branch of supplyStatementFor.
std::vector<GridColumn> supplySummaryColumns() {
    return {GridColumn::text("g_sn", "商品编号", 90).footerText(QStringLiteral("记录数：")),
            GridColumn::text("g_name", "商品名称", 140).count({}),
            GridColumn::text("dw_name", "单位", 45),
            GridColumn::number("sl", "数量", {}, 70).sum(),
            wlzwMoney("je", "金额").sum(),
            wlzwMoney("taxje", "税额").sum(),
            wlzwMoney("zje", "总金额", 90).sum(),
            GridColumn::number("g_kc", "库存数量", {}, 70).sum(),
            GridColumn::text("gg_name", "规格型号", 80),
            GridColumn::text("color_name", "颜色", 60),
            GridColumn::text("g_bz", "备注", 120)};
}

// A flow's ledger rows: number, day, goods and figures, then the columns of the page.
std::vector<GridColumn> flowColumns(const char* dayCaption, std::initializer_list<GridColumn> tail) {
    std::vector<GridColumn> c{GridColumn::text("gl_djh", "单据号", 115).count(QStringLiteral("记录数：")),
                              GridColumn::text("gl_kdrq", QString::fromUtf8(dayCaption), 85),
                              GridColumn::text("g_sn", "商品编号", 90),
                              GridColumn::text("g_name", "商品名称", 130)};
    // The price and amount columns come from the shared ledger set, so both flows list them alike
    // and in the same place before the page's own tail.
    for (GridColumn& f : LedgerColumns::Figures(false)) c.push_back(f);
    c.insert(c.end(), tail);
    // The row id has to be among the columns because showGrid makes it the key of a flow, where
    // one goods number can stand on many rows.
    c.push_back(GridColumn::hidden("id"));
    return c;
}

// The flow statement selects l.* alone, so the fields named here are columns of jxc_goodslist and
// not of the joined supplier or warehouse tables.
std::vector<GridColumn> supplyFlowColumns() {
    return flowColumns(
        "开单日期",
        {GridColumn::text("dw_name", "单位", 45), GridColumn::text("gg_name", "规格型号", 80),
         GridColumn::text("color_name", "颜色", 60), GridColumn::text("ck_name", "仓库", 80),
         GridColumn::text("gl_checker", "审核人", 65), GridColumn::text("gl_chkrq", "审核日期", 85),
         GridColumn::text("u_name", "经办人", 65), GridColumn::text("ghs_name", "供货商名称", 120),
         GridColumn::text("gl_note", "备注", 120)});
}

// Aliases without the underscore, such as gname and gkc, are the aggregates of salesStatementFor.
// The margin lrl has no footer sum because percentages of different goods cannot be added: 10% and
// 30% do not make 40%.
std::vector<GridColumn> salesSummaryColumns() {
    return {GridColumn::text("g_sn", "商品编号", 90).footerText(QStringLiteral("记录数：")),
            GridColumn::text("gname", "商品名称", 140).count({}),
            GridColumn::text("dwname", "单位", 45),
            GridColumn::number("xssl", "销售数量", {}, 70).sum(),
            wlzwMoney("je", "金额").sum(),
            wlzwMoney("taxje", "税额").sum(),
            wlzwMoney("xsje", "销售总金额", 90).sum(),
            wlzwMoney("xslr", "毛利").sum(),
            GridColumn::number("lrl", "毛利率", QStringLiteral("0.00"), 60),
            GridColumn::number("gkc", "库存数量", {}, 70).sum(),
            GridColumn::text("ggname", "产品规格", 80),
            GridColumn::text("gsccs", "生产厂商", 100),
            GridColumn::text("gbz", "备注", 100)};
}

// Here ghs_name is the ledger line's own party, the customer of the sale. The supplier sought on
// this page comes in through the goods record instead and has no column.
std::vector<GridColumn> salesFlowColumns() {
    return flowColumns(
        "销售日期",
        {wlzwMoney("gl_lr", "毛利").sum(), GridColumn::number("lrl", "毛利率(%)", QStringLiteral("0.00"), 70),
         GridColumn::text("dw_name", "单位", 45), GridColumn::text("gg_name", "规格型号", 80),
         GridColumn::text("color_name", "颜色", 60), GridColumn::text("ck_name", "仓库", 80),
         GridColumn::text("gl_checker", "审核人", 65), GridColumn::text("gl_chkrq", "审核日期", 85),
         GridColumn::text("u_name", "经办人", 65), GridColumn::text("ghs_name", "客户名称", 100)});
}

// Every supplier not disabled, with its contact, for the three supplier fields.
void wlzwSuppliers(QuickPicker& picker) {
    // ghs_jm is named among the fields of the last list without having a column of its own; SELECT
    // * brings it along, so narrowing the select would lose it.
    picker.setSource(QStringLiteral("SELECT * FROM jxc_ghsxx WHERE ghs_forbid = 0 ORDER BY id"), {},
                     {GridColumn::text(QStringLiteral("ghs_sn"), QStringLiteral("编号"), 70),
                      GridColumn::text(QStringLiteral("ghs_name"), QStringLiteral("供货商名称"), 150),
                      GridColumn::text(QStringLiteral("ghs_lxr"), QStringLiteral("联系人"), 70),
                      GridColumn::text(QStringLiteral("ghs_tele"), QStringLiteral("联系电话"), 100),
                      GridColumn::text(QStringLiteral("ghs_address"), QStringLiteral("联系地址"), 150)},
                     {QStringLiteral("ghs_name"), QStringLiteral("ghs_jm"), QStringLiteral("ghs_sn")});
}

// Holds what the three pages have in common, so they differ in names, captions and statements. The
// control names passed in become object names or lookup keys and have to be distinct between
// pages.
ReportPage wlzwPage(const char* name, const char* title, const char* label, const QStringList& periodNames,
                    const char* query, const char* supplierField, const char* button, const char* panel) {
    ReportPage p;
    p.name = QString::fromLatin1(name);
    p.title = QString::fromUtf8(title);
    p.periodLabel = QString::fromUtf8(label);
    p.periodNames = periodNames;
    p.queryName = QString::fromLatin1(query);
    p.party.label = QStringLiteral("供货商名称：");
    p.party.field = QString::fromLatin1(supplierField);
    p.party.button = QString::fromLatin1(button);
    p.party.panel = QString::fromLatin1(panel);
    p.party.source = wlzwSuppliers;
    p.party.keepText = true;
    // pageTurned starts the search of the supply and sales pages itself, after it has put a
    // supplier into the field.
    p.searchOnShow = false;
    return p;
}

// The keys are what the statements read: s.keys.value(0) equal to "1" means newest first, and
// anything else, a missing key included, means oldest first.
ReportCombo sortCombo(const char* name) {
    return {QString::fromLatin1(name), QStringLiteral("日期排列："),
            [](QComboBox* box) {
                // Emptied first, so that filling the box a second time does not double its
                // entries.
                box->clear();
                KeyedCombo::addKeyed(box, QStringLiteral("顺序"), QStringLiteral("0"));
                KeyedCombo::addKeyed(box, QStringLiteral("倒序"), QStringLiteral("1"));
            },
            true};
}

// Runs before the ListWindow base of self is constructed, so this function may store the pointer
// in callbacks but must not call a method through it. The callbacks themselves are meant for
// later, when the window exists.
ListSpec wlzwSpec(TF_WlzwGhs* self) {
    ReportPage docs =
        wlzwPage("cxTab1", "供货商所有单据", "往来时间：",
                 {QStringLiteral("tdate1"), QStringLiteral("tdate2"), QStringLiteral("btnMenu1")},
                 "btnSearch1", "tGhsName", "btnGhs1", "RzPanel_Ghs");
    docs.party.beforeTexts = true;
    docs.texts = {{QStringLiteral("tKey1"), QStringLiteral("单据号："), 110}};
    docs.combos = {sortCombo("comSort")};
    docs.keyField = QStringLiteral("djh");
    docs.columns = documentColumns();
    docs.statement = [self](ReportSearch& s) { return self->documentsStatementFor(s); };
    docs.lines.gridName = QStringLiteral("cxGrid4");
    docs.lines.columns = LedgerColumns::DocumentLines("产品规格", false);
    // The detail grid gets its statement from the current document row, and the callback fills the
    // grid's caption at the same time.
    docs.lines.statement = [self](const SqlRowModel& rows, int row, ReportSearch& s, QString& caption) {
        return self->linesStatementFor(rows, row, s, caption);
    };
    docs.lines.height = TF_WlzwGhs::LinesHeight;

    ReportPage supply =
        wlzwPage("cxTab2", "供货商供货情况", "查询时间：",
                 {QStringLiteral("tdate11"), QStringLiteral("tdate12"), QStringLiteral("btnMenu2")},
                 "btnSearch2", "tghsname1", "btnGhs2", "RzPanel_Ghs2");
    // The sort choice affects the flow alone; the summary is ordered by goods number whatever the
    // box says.
    supply.combos = {sortCombo("comSort2")};
    // This key suits the summary, which is the form checked at the start. showGrid replaces it
    // with id when the flow is chosen.
    supply.keyField = QStringLiteral("g_sn");
    supply.columns = supplySummaryColumns();
    supply.statement = [self](ReportSearch& s) { return self->supplyStatementFor(s); };
    // A callback and not a stored value, so the right is looked up when it is asked for.
    // pageTurned tests the same right for the print button, and the two must stay in step.
    supply.printRight = [] { return Comm::canSeeCost; };
    // The layout follows the radio button, because the grid then holds the columns of that form;
    // asking for the other form's fields would find none of them.
    supply.builtInReport = [self](const DataGrid& grid) {
        const QStringList sums{QStringLiteral("合计")};
        if (self->summaryShown(1)) {
            ListReport::Data d = ListReport::FromFields(
                grid, QStringLiteral("商品采购汇总表"), {QStringLiteral("查询日期：[date1] 至 [date2]")},
                {{QStringLiteral("商品编号"), QStringLiteral("g_sn")},
                 {QStringLiteral("商品名称"), QStringLiteral("g_name")},
                 {QStringLiteral("单位"), QStringLiteral("dw_name")},
                 {QStringLiteral("数量"), QStringLiteral("sl"), true},
                 {QStringLiteral("总金额"), QStringLiteral("zje"), true},
                 {QStringLiteral("库存数量"), QStringLiteral("g_kc"), true},
                 {QStringLiteral("规格型号"), QStringLiteral("gg_name")},
                 {QStringLiteral("颜色"), QStringLiteral("color_name")}});
            // Footer entries are matched to the columns by position. There are eight columns, and
            // the totals of sl and zje belong in the fourth and fifth places; a new column needs a
            // new entry at its place.
            d.footer = {QStringLiteral("合计"), {}, {}, grid.footerText("sl"),
                        grid.footerText("zje"), {}, {}, {}};
            d.footerLines = {QStringLiteral("记录数：[Line#]")};
            return d;
        }
        ListReport::Data d =
            ListReport::FromFields(grid, QStringLiteral("商品采购流水表"), {},
                                   {{QStringLiteral("开单日期"), QStringLiteral("gl_kdrq")},
                                    {QStringLiteral("采购单号"), QStringLiteral("gl_djh")},
                                    {QStringLiteral("商品名称"), QStringLiteral("g_name")},
                                    {QStringLiteral("规格型号"), QStringLiteral("gg_name")},
                                    {QStringLiteral("颜色"), QStringLiteral("color_name")},
                                    {QStringLiteral("单价"), QStringLiteral("gl_dj"), true},
                                    {QStringLiteral("单位"), QStringLiteral("dw_name")},
                                    {QStringLiteral("数量"), QStringLiteral("gl_sl"), true},
                                    {QStringLiteral("总金额"), QStringLiteral("gl_zje"), true},
                                    {QStringLiteral("备注"), QStringLiteral("gl_note")}});
        // Ten columns, ten entries: the quantity total stands eighth and the amount total ninth,
        // with the note left blank at the end.
        d.footer = {QStringLiteral("合计"),    {}, {}, {}, {}, {}, {}, grid.footerText("gl_sl"),
                    grid.footerText("gl_zje"), {}};
        d.footerLines = {QStringLiteral("记录数：[Line#]")};
        return d;
    };

    ReportPage sales =
        wlzwPage("cxTab3", "供货商商品销售情况", "查询时间：",
                 {QStringLiteral("tdate31"), QStringLiteral("tdate32"), QStringLiteral("btnMenu3")},
                 "btnSearch3", "tGhsName3", "btnGhs3", "RzPanel_Ghs3");
    sales.keyField = QStringLiteral("g_sn");
    sales.columns = salesSummaryColumns();
    sales.statement = [self](ReportSearch& s) { return self->salesStatementFor(s); };
    // Needs both rights, since the page shows sale amounts next to profit. pageTurned repeats this
    // test for index 2.
    sales.printRight = [] { return Comm::canSeeCost && Comm::canSeeSalePrice; };
    sales.builtInReport = [self](const DataGrid& grid) {
        // The supplier text is read when the report is built and opens the title, so the heading
        // names what stands in the field at that moment.
        const QString supplier = self->pageSupplier(2)->text().trimmed();
        if (self->summaryShown(2)) {
            ListReport::Data d =
                ListReport::FromFields(grid, supplier + QStringLiteral("商品销售情况"),
                                       {QStringLiteral("查询日期：[date1] 至 [date2]")},
                                       {{QStringLiteral("商品编号"), QStringLiteral("g_sn")},
                                        {QStringLiteral("商品名称"), QStringLiteral("gname")},
                                        {QStringLiteral("单位"), QStringLiteral("dwname")},
                                        {QStringLiteral("销售数量"), QStringLiteral("xssl"), true},
                                        {QStringLiteral("销售总金额"), QStringLiteral("xsje"), true},
                                        {QStringLiteral("库存数量"), QStringLiteral("gkc"), true},
                                        {QStringLiteral("商品规格"), QStringLiteral("ggname")},
                                        {QStringLiteral("生产厂商"), QStringLiteral("gsccs")}});
            // Eight entries for eight columns again; here the stock total in the sixth place is
            // printed as well.
            d.footer = {QStringLiteral("合计"), {}, {}, grid.footerText("xssl"), grid.footerText("xsje"),
                        grid.footerText("gkc"), {}, {}};
            d.footerLines = {QStringLiteral("记录数：[Line#]")};
            return d;
        }
        ListReport::Data d =
            ListReport::FromFields(grid, supplier + QStringLiteral("商品销售流水表"),
                                   {QStringLiteral("查询日期：[date1] 至 [date2]")},
                                   {{QStringLiteral("开单日期"), QStringLiteral("gl_kdrq")},
                                    {QStringLiteral("销售单号"), QStringLiteral("gl_djh")},
                                    {QStringLiteral("商品名称"), QStringLiteral("g_name")},
                                    {QStringLiteral("规格型号"), QStringLiteral("gg_name")},
                                    {QStringLiteral("颜色"), QStringLiteral("color_name")},
                                    {QStringLiteral("单价"), QStringLiteral("gl_dj"), true},
                                    {QStringLiteral("单位"), QStringLiteral("dw_name")},
                                    {QStringLiteral("数量"), QStringLiteral("gl_sl"), true},
                                    {QStringLiteral("总金额"), QStringLiteral("gl_zje"), true}});
        // The nine columns have no note, so the amount total closes the row.
        d.footer = {QStringLiteral("合计"),   {}, {}, {}, {}, {}, {}, grid.footerText("gl_sl"),
                    grid.footerText("gl_zje")};
        d.footerLines = {QStringLiteral("记录数：[Line#]")};
        return d;
    };

    ListSpec l;
    l.className = QStringLiteral("TF_WlzwGhs");
    l.title = QStringLiteral("往来账务(供货商)");
    l.size = QSize(1040, 660);
    // This order fixes the page numbers used throughout the class: 0 for documents, 1 for supply,
    // 2 for sales. Moving a page means changing those numbers too.
    l.pages = {docs, supply, sales};
    ListAction pay = ListAction::custom(
        QStringLiteral("btn_Fukuan"), QStringLiteral("采购付款"), {}, [self] { self->btn_FukuanClick(); },
        true);
    // The constructor, activated() and pageTurned find several of these buttons again by object
    // name through findChild, so a renamed button must be renamed there as well. btn_Filter has no
    // action here because the constructor attaches its menu directly.
    l.actions = {
        ListAction::custom(
            QStringLiteral("btn_ChaKan"), QStringLiteral("查看单据"), {}, [self] { self->btn_ChaKanClick(); },
            true),
        pay,
        ListAction::custom(QStringLiteral("btn_Filter"), QStringLiteral("数据过滤"), {}, {}),
        ListAction::custom(QStringLiteral("btn_Search"), QStringLiteral("高级查询"), {},
                           [self] { self->btnSearchGoodsClick(); }),
        ListAction::of(ListAction::Kind::Export, QStringLiteral("btn_Export"), QStringLiteral("导出"), {},
                       true),
        ListAction::custom(QStringLiteral("btn_Prin"), QStringLiteral("打印"), {},
                           [self] {
                               // The documents go out through the statement template with a
                               // balance, while the other two pages use the frame's own page
                               // printing and the built-in layouts above.
                               if (self->currentPage() == 0)
                                   self->printStatement();
                               else
                                   self->printPage(self->currentPage());
                           }),
        ListAction::of(ListAction::Kind::Exit, QStringLiteral("btn_Exit"), QStringLiteral("退出"), {}),
    };
    return l;
}

// Text of a money figure for the statement's balance line.
QString balanceText(const QString& value) {
    // Rounds to the configured decimals before making the text: with two decimals, 1234.567
    // becomes 1234.57. Text that is not a number counts as 0.
    return Comm::NumText(Comm::RoundAmount(value.toDouble(), Comm::AmountDecimals()));
}

}  // namespace

// Up to a height of 650 the detail grid gets a fixed 230. Above that it takes half of what remains
// after 270, in whole pixels: 800 gives 265 and 901 gives 315.
int TF_WlzwGhs::LinesHeight(int windowHeight) { return windowHeight <= 650 ? 230 : (windowHeight - 270) / 2; }

// The base builds the pages from the specification first; the body can then reach grids, models
// and buttons and add the radio buttons, colours and menus. The flow and summary buttons are
// created here, so nothing may ask summaryShown before this point.
TF_WlzwGhs::TF_WlzwGhs(QWidget* parent) : ListWindow(wlzwSpec(this), parent) {
    // "流水表" / "汇总表" under the filters of the supply and sales pages.
    const auto radios = [this](int page, QRadioButton*& flow, QRadioButton*& sum, const char* flowName,
                               const char* sumName) {
        auto* row = new QHBoxLayout;
        flow = new QRadioButton(QStringLiteral("流水表"), pageWidget(page));
        flow->setObjectName(QString::fromLatin1(flowName));
        sum = new QRadioButton(QStringLiteral("汇总表"), pageWidget(page));
        sum->setObjectName(QString::fromLatin1(sumName));
        // Checked before the handler is connected, and setChecked does not emit clicked in any
        // case, so setting up the form starts no search.
        sum->setChecked(true);
        // The group makes the two buttons exclude each other, which is why testing the summary
        // button alone is enough to know the form.
        auto* group = new QButtonGroup(pageWidget(page));
        group->addButton(flow);
        group->addButton(sum);
        row->addWidget(flow);
        row->addWidget(sum);
        row->addStretch();
        pageLayout(page)->insertLayout(1, row);
        for (QRadioButton* b : {flow, sum})
            Guarded::connect(b, &QRadioButton::clicked, this, [this, page, sum] {
                // The columns are changed first and the rows read afterwards, because the
                // statement asks summaryShown as well and returns fields for the new form.
                showGrid(page);
                searchPage(page);
            });
    };
    // Member and object names count from 1 while page numbers count from 0, so page 1 owns the
    // buttons ending in 2.
    radios(1, rFlow2, rSum2, "rLsb2", "rHzb2");
    // The documents list more columns than the window is wide: they keep their widths and scroll.
    pageGrid(0)->setAutoWidth(false);
    radios(2, rFlow3, rSum3, "rLsb3", "rHzb3");

    // Cells of money owed in red, of payments made later in blue.
    SqlRowModel* docs = pageModel(0);
    // A default QColor is invalid and stands for no special colour. A document with 150 still owed
    // and 200 paid later shows the first figure red and the second blue; a zero in either field
    // stays plain.
    docs->setTextColour([docs](int row, const QString& field) {
        if (field != QLatin1String("wfje") && field != QLatin1String("hkje")) return QColor();
        if (docs->value(row, field).toDouble() == 0) return QColor();
        return field == QLatin1String("wfje") ? QColor(Qt::red) : QColor(Qt::blue);
    });

    // The window's own pop-up menus replace the frame's.
    for (int i = 0; i < pageCount(); ++i) disconnect(pageGrid(i), &DataGrid::menuRequested, this, nullptr);
    // These connections have to follow the disconnect above, which cuts the signal off from this
    // window.
    Guarded::connect(pageGrid(0), &DataGrid::menuRequested, this, &TF_WlzwGhs::popDocumentMenu);
    for (int i = 1; i < pageCount(); ++i)
        Guarded::connect(pageGrid(i), &DataGrid::menuRequested, this, &TF_WlzwGhs::popExportMenu);
    Guarded::connect(pageGrid(0), &DataGrid::rowActivated, this, [this] { btn_ChaKanClick(); });
    // Filling the box changes its index too, and the loading() test keeps that from starting a
    // search while the window is being set up.
    Guarded::connect(pageCombo(0, 0), &QComboBox::currentIndexChanged, this, [this] {
        if (!loading()) searchPage(0);
    });
    Guarded::connect(this, &ListWindow::pageShown, this, &TF_WlzwGhs::pageTurned);

    auto* filter = findChild<QPushButton*>(QStringLiteral("btn_Filter"));
    Guarded::connect(filter, &QPushButton::clicked, this, [this, filter] {
        // A new menu is made on each click and deletes itself on closing, so none pile up under
        // the window.
        auto* menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        // An entry with a null caption becomes a separator, and its filter value is not used.
        const std::pair<const char*, DocFilter> items[] = {
            {"所有单据(&V)", DocFilter::All},       {"进货单(&W)", DocFilter::Receipts},
            {"退货单(&X)", DocFilter::Returns},     {nullptr, DocFilter::All},
            {"欠款单据查询(&Y)", DocFilter::Owing}, {"优惠单据查询(&Z)", DocFilter::Discounted}};
        for (const auto& [caption, f] : items) {
            if (!caption) {
                menu->addSeparator();
                continue;
            }
            // A plain copy is taken because a lambda cannot portably capture a structured binding
            // before C++20.
            const DocFilter chosen = f;
            Guarded::connect(menu->addAction(QString::fromUtf8(caption)), &QAction::triggered, this,
                             [this, chosen] { setDocFilter(chosen); });
        }
        // The menu opens at the button's left edge, 57 pixels below its top.
        menu->popup(filter->mapToGlobal(QPoint(0, 57)));
    });
}

// The name goes into the field before the base activation runs and the slot is emptied after it,
// so a later activation does not take the same name again.
void TF_WlzwGhs::FormActivate() {
    // The supplier hub hands over the supplier's name; its number is in the slot already.
    if (!Comm::argExtra.isEmpty()) pageSupplier(0)->setText(Comm::argExtra);
    ListWindow::FormActivate();
    Comm::argExtra.clear();
}

void TF_WlzwGhs::activated() {
    Comm::ApplyNumberFormats(pageGrid(0), {"yfje", "sfje", "wfje", "hkje", "yhje"}, {});
    Comm::ApplyNumberFormats(pageLinesGrid(0), {"gl_dj", "gl_je", "gl_taxdj", "gl_taxje", "gl_zje"},
                             {"gl_sl"});
    // The two switching pages get their columns, number formats, row key and rights from showGrid.
    // The documents page keeps one set of columns, so its formats and rights are applied
    // separately here.
    for (int page : {1, 2}) showGrid(page);
    applyColumnRights(0);
    const bool pays = Comm::settings.documentPaymentOn();
    findChild<QPushButton*>(QStringLiteral("btn_Fukuan"))->setVisible(pays);
    // Called for the button states alone: for the documents page the method returns before its
    // search.
    pageTurned(0);
}

// A page other than 1 is answered from the sales buttons, so ask for pages 1 and 2 only.
bool TF_WlzwGhs::summaryShown(int page) const { return (page == 1 ? rSum2 : rSum3)->isChecked(); }

// Checks the button and swaps the columns but reads no rows, since setChecked does not emit
// clicked. The caller has to follow with searchPage, as pageTurned does.
void TF_WlzwGhs::showSummary(int page, bool summary) {
    (page == 1 ? (summary ? rSum2 : rFlow2) : (summary ? rSum3 : rFlow3))->setChecked(true);
    showGrid(page);
}

// The page's grid takes the columns of the chosen form; the summary and the flow read their own rows.
void TF_WlzwGhs::showGrid(int page) {
    // Leaves the grid empty with the columns, formats, key and rights of the checked form. A
    // caller that wants rows searches afterwards.
    const bool summary = summaryShown(page);
    DataGrid* grid = pageGrid(page);
    // Closed first: the new columns' footers must not be read from the other form's rows.
    pageModel(page)->close();
    if (page == 1) {
        grid->setColumns(summary ? supplySummaryColumns() : supplyFlowColumns());
        // One list serves both forms, so part of it names fields the grid does not have at the
        // moment. The formats belong to the columns and are set anew after setColumns.
        Comm::ApplyNumberFormats(grid,
                                 {"je", "taxje", "zje", "gl_dj", "gl_je", "gl_taxdj", "gl_taxje", "gl_zje"},
                                 {"sl", "g_kc", "gl_sl"});
    } else {
        grid->setColumns(summary ? salesSummaryColumns() : salesFlowColumns());
        Comm::ApplyNumberFormats(
            grid,
            {"je", "taxje", "xsje", "xslr", "gl_dj", "gl_je", "gl_taxdj", "gl_taxje", "gl_zje", "gl_lr"},
            {"xssl", "gkc", "gl_sl"});
    }
    // A summary has one row for a goods number, so that number identifies it. In a flow the same
    // goods can appear on many lines, and the line's id is needed.
    pageModel(page)->setKeyField(summary ? QStringLiteral("g_sn") : QStringLiteral("id"));
    // Comes last because setColumns has just replaced the columns, and with them the visibility
    // set earlier.
    applyColumnRights(page);
}

// Columns follow three switches: the right to see cost, the right to see sale prices, and the tax
// setting. It has to run again whenever a grid receives new columns.
void TF_WlzwGhs::applyColumnRights(int page) {
    const bool cost = Comm::canSeeCost, sale = Comm::canSeeSalePrice;
    const bool tax = Comm::IsOnForKind(Comm::csHs, QStringLiteral("cj"));
    // Fields that the grid lacks are skipped, which lets one call name the columns of both the
    // summary and the flow.
    const auto show = [](DataGrid* grid, std::initializer_list<const char*> fields, bool on) {
        for (const char* f : fields)
            if (grid->column(QString::fromLatin1(f))) grid->setColumnVisible(QString::fromLatin1(f), on);
    };
    if (page == 0) {
        show(pageGrid(0), {"yfje", "sfje", "wfje", "yhje"}, cost);
        // Later payments depend on the payment setting and not on the cost right, matching the
        // payment button.
        show(pageGrid(0), {"hkje"}, Comm::settings.documentPaymentOn());
        DataGrid* lines = pageLinesGrid(0);
        show(lines, {"gl_dj", "gl_zje"}, cost);
        // The discount needs its setting and the cost right together; either one switched off
        // hides it.
        show(lines, {"gl_dzl"}, Comm::settings.discountOn() && cost);
        show(lines, {"gl_tax", "gl_taxdj", "gl_je", "gl_taxje"}, tax);
        return;
    }
    DataGrid* grid = pageGrid(page);
    if (page == 1) {
        show(grid, {"gl_dj", "gl_zje", "zje"}, cost);
        show(grid, {"gl_tax", "gl_taxdj", "gl_je", "gl_taxje", "je", "taxje"}, tax);
        return;
    }
    // Profit needs both rights because it links the two prices: a profit of 30 on a sale of 100
    // tells that the cost was 70.
    show(grid, {"xslr", "lrl", "gl_lr"}, cost && sale);
    show(grid, {"xsje", "gl_dj", "gl_zje"}, sale);
    show(grid, {"je", "taxje", "gl_tax", "gl_taxdj", "gl_je"}, tax);
    show(grid, {"gl_taxje"}, tax);
}

// Sets the buttons for the page that has come forward, then prepares and searches the supply or
// sales page. The documents page gets its buttons and nothing more.
void TF_WlzwGhs::pageTurned(int index) {
    const bool docs = index == 0;
    findChild<QPushButton*>(QStringLiteral("btn_ChaKan"))->setVisible(docs);
    findChild<QPushButton*>(QStringLiteral("btn_Fukuan"))
        ->setVisible(docs && Comm::settings.documentPaymentOn());
    findChild<QPushButton*>(QStringLiteral("btn_Filter"))->setVisible(docs);
    findChild<QPushButton*>(QStringLiteral("btn_Search"))->setVisible(!docs);
    // The documents can be printed without these rights, while the other pages ask for the same
    // rights as their printRight callbacks.
    findChild<QPushButton*>(QStringLiteral("btn_Prin"))
        ->setEnabled(docs || (index == 1 ? Comm::canSeeCost : Comm::canSeeCost && Comm::canSeeSalePrice));
    if (loading() || docs) return;
    QLineEdit* field = pageSupplier(index);
    if (index == 1) {
        // A supplier already entered is left in place together with the chosen form. A blank field
        // gets the default supplier and the summary.
        if (field->text().trimmed().isEmpty()) {
            // Number and name are set as a pair: supplyStatementFor looks at the text to decide
            // whether to restrict, but binds the number from the slot.
            Comm::argGhsSn = Comm::DefaultSupplierSn();
            field->setText(Comm::DefaultSupplierName());
            showSummary(1, true);
        }
    } else {
        // The sales page starts afresh on each turn to it: goods text dropped, default supplier,
        // summary form. Since m_goods is shared, this also ends a goods search made on the supply
        // page.
        m_goods.clear();
        field->setText(Comm::DefaultSupplierName());
        Comm::argGhsSn = Comm::DefaultSupplierSn();
        showSummary(2, true);
    }
    // Runs after the supplier and form are settled, because the statement reads the fields and
    // radio buttons directly.
    searchPage(index);
}

// Builds one list from purchase documents and returns: two selects joined by UNION ALL, wrapped as
// d, with the document filter and the order applied outside. The bound values are gathered in the
// order of the placeholders in the text.
QString TF_WlzwGhs::documentsStatementFor(ReportSearch& s) const {
    const bool supplier = !s.supplierSn.isEmpty() || !pageSupplier(0)->text().trimmed().isEmpty();
    const QString key = s.texts.value(0);
    QString where;
    DBO::Params params;
    // Both halves take the same conditions over their own header columns.
    const auto half = [&](const QString& alias, const QString& number, const QString& date) {
        // Works on a copy, which keeps the dates and other settings of the search, and empties
        // conditions and values so that one half does not inherit those of the other.
        ReportSearch h = s;
        h.conditions.clear();
        h.params.clear();
        h.where(alias + (alias == QLatin1String("h") ? QStringLiteral(".j_status = 1")
                                                     : QStringLiteral(".th_status = 1")));
        h.period(alias + QLatin1Char('.') + date);
        h.binding(QStringLiteral("c"));
        // The field's text only decides whether to restrict; the number compared is the one in the
        // shared slot.
        if (supplier) h.where(alias + QStringLiteral(".ghs_sn = ?"), {Comm::argGhsSn});
        if (!key.isEmpty()) h.contains({alias + QLatin1Char('.') + number}, key);
        // The placeholders are positional, so the values must be collected in the order the halves
        // appear in the final text.
        params << h.params;
        return h.whereClause();
    };
    // Receipts before returns, as in the SQL below. Swapping these two calls would bind the values
    // to the wrong half without changing the number of placeholders.
    const QString receipts = half(QStringLiteral("h"), QStringLiteral("j_sn"), QStringLiteral("j_jhrq"));
    const QString returns = half(QStringLiteral("t"), QStringLiteral("gl_djh"), QStringLiteral("th_thrq"));
    // The filter tests columns of d, since djh, wfje and yhje exist as names only once the union
    // is wrapped. Its value is appended last because this WHERE stands after both halves.
    switch (m_filter) {
        case DocFilter::All:
            break;
        case DocFilter::Receipts:
            where = QStringLiteral(" WHERE ") + DBO::Dialect::ContainsCI(QStringLiteral("d.djh"));
            params << DBO::Dialect::ContainsParam(QStringLiteral("CJ"));
            break;
        case DocFilter::Returns:
            where = QStringLiteral(" WHERE ") + DBO::Dialect::ContainsCI(QStringLiteral("d.djh"));
            params << DBO::Dialect::ContainsParam(QStringLiteral("CT"));
            break;
        // Amounts within a millionth of zero count as settled, so a tiny remainder from
        // subtraction does not list a paid document. The test takes the absolute value, so
        // overpaid documents and negative balances are listed too.
        case DocFilter::Owing:
            where = QStringLiteral(" WHERE ABS(d.wfje) > 0.000001");
            break;
        // Returns carry a literal 0 as their discount, so this choice lists purchase documents
        // alone.
        case DocFilter::Discounted:
            where = QStringLiteral(" WHERE ABS(d.yhje) > 0.000001");
            break;
    }
    // Within one day dsort puts purchases, '1', ahead of returns, '2', in both directions; the
    // date and the number are what turn round.
    const bool newestFirst = s.keys.value(0) == QLatin1String("1");
    s.params = params;
    // The amount owed is computed, not stored: 1000 due, less 600 paid, 50 discount and 200 paid
    // later, leaves 150. COALESCE keeps an empty column from making the result NULL. The second
    // select follows the column order of the first, which also gives the names, so a column added
    // to one half needs its partner at the same place in the other.
    return QStringLiteral(
               "SELECT d.* FROM (SELECT h.j_sn AS djh, h.ghs_sn, h.ck_sn, h.u_sn, h.a_name, h.j_jhrq AS rq, "
               "h.j_yfje AS yfje, h.j_sfje AS sfje, h.j_yhje AS yhje, h.j_hkje AS hkje, COALESCE(h.j_yfje, "
               "0) - "
               "COALESCE(h.j_sfje, 0) - COALESCE(h.j_yhje, 0) - COALESCE(h.j_hkje, 0) AS wfje, '进货支付' AS "
               "zflx, "
               "h.j_note AS dnote, h.j_checker AS checker, h.j_chkrq AS chkrq, '1' AS dsort, g.ghs_name, "
               "g.ghs_jm, "
               "u.u_name, c.ck_name FROM jxc_jhd h LEFT JOIN jxc_ghsxx g ON g.ghs_sn = h.ghs_sn LEFT JOIN "
               "jxc_user u "
               "ON u.u_sn = h.u_sn LEFT JOIN jxc_ckxx c ON c.ck_sn = h.ck_sn ") +
           receipts +
           QStringLiteral(
               " UNION ALL SELECT t.gl_djh, t.ghs_sn, t.ck_sn, t.u_sn, t.a_name, t.th_thrq, t.th_yfje, "
               "t.th_sfje, 0, "
               "t.th_hkje, COALESCE(t.th_yfje, 0) - COALESCE(t.th_sfje, 0) - COALESCE(t.th_hkje, 0), "
               "'退货还款', "
               "t.th_note, t.th_checker, t.th_chkrq, '2', g.ghs_name, g.ghs_jm, u.u_name, c.ck_name FROM "
               "jxc_thd t "
               "LEFT JOIN jxc_ghsxx g ON g.ghs_sn = t.ghs_sn LEFT JOIN jxc_user u ON u.u_sn = t.u_sn LEFT "
               "JOIN "
               "jxc_ckxx c ON c.ck_sn = t.ck_sn ") +
           returns + QStringLiteral(") d") + where +
           (newestFirst ? QStringLiteral(" ORDER BY d.rq DESC, d.dsort, d.djh DESC")
                        : QStringLiteral(" ORDER BY d.rq, d.dsort, d.djh"));
}

// Works out the detail grid for one document row: the caption goes out through the parameter, the
// SQL is returned. The lines come in the order of their ids.
QString TF_WlzwGhs::linesStatementFor(const SqlRowModel& rows, int row, ReportSearch& s,
                                      QString& caption) const {
    const QString number = rows.text(row, QStringLiteral("djh"));
    caption = QStringLiteral("单据的详细信息：") + number + QLatin1Char(' ') +
              rows.text(row, QStringLiteral("ghs_name"));
    if (number.startsWith(QLatin1String("CJ")))
        caption += QStringLiteral("  出货仓库：") + rows.text(row, QStringLiteral("ck_name"));
    else if (number.startsWith(QLatin1String("CT")))
        caption += QStringLiteral("  入货仓库：") + rows.text(row, QStringLiteral("ck_name"));
    // Replaces whatever values the search carried, because the statement has a single placeholder.
    s.params = {number};
    return QStringLiteral("SELECT * FROM jxc_goodslist WHERE gl_djh = ? ORDER BY id");
}

// The summary adds up the ledger lines for each goods number and then joins the goods record; the
// flow returns the lines themselves. Both share the conditions on flag, period, warehouse and
// supplier collected in f.
QString TF_WlzwGhs::supplyStatementFor(ReportSearch& s) const {
    ReportSearch f = s;
    f.conditions.clear();
    f.params.clear();
    f.where(QStringLiteral("l.gl_flag IN ('cj', 'ct')"))
        .period(QStringLiteral("l.gl_kdrq"))
        .binding(QStringLiteral("c"));
    // With a blank field the condition is left out and lines of different suppliers appear
    // together.
    if (!pageSupplier(1)->text().trimmed().isEmpty())
        f.where(QStringLiteral("l.ghs_sn = ?"), {Comm::argGhsSn});
    const QString goods = Comm::SanitizeInput(m_goods);
    if (summaryShown(1)) {
        // A second, empty search collects the conditions on the goods table, which belong to the
        // outer select and not to the grouped one inside.
        ReportSearch g;
        g.where(QStringLiteral("g.g_sn <> '00000000' AND COALESCE(g.g_jy, 0) = 0"));
        g.keyword({QStringLiteral("g.g_name"), QStringLiteral("g.g_jm"), QStringLiteral("g.g_sn")}, goods);
        // The inner conditions stand first in the text, so their values come first.
        s.params = f.params + g.params;
        // Grouping happens before the goods record is joined, so stock and names can be read from
        // it directly and are not multiplied by the number of lines. Goods without a remaining
        // ledger line or without a goods record drop out through the inner joins.
        return QStringLiteral(
                   "SELECT g.g_sn, g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name, g.g_sccs, g.g_bz, "
                   "g.g_kc, "
                   "s.rq, s.sl, s.zje, s.je, s.taxje FROM (SELECT l.g_sn, MAX(l.gl_kdrq) AS rq, SUM(l.gl_sl) "
                   "AS sl, "
                   "SUM(l.gl_zje) AS zje, SUM(l.gl_je) AS je, SUM(l.gl_taxje) AS taxje FROM jxc_goodslist l "
                   "JOIN jxc_ghsxx h ON h.ghs_sn = l.ghs_sn JOIN jxc_ckxx c ON c.ck_sn = l.ck_sn ") +
               f.whereClause() + QStringLiteral(" GROUP BY l.g_sn) s JOIN jxc_goods g ON g.g_sn = s.g_sn ") +
               g.whereClause() + QStringLiteral(" ORDER BY g.g_sn");
    }
    // The flow looks for the goods text in the names kept on the ledger line, while the summary
    // looks in the goods record, so a renamed article can be found differently in the two forms.
    f.keyword({QStringLiteral("l.g_name"), QStringLiteral("l.g_jm"), QStringLiteral("l.g_sn")}, goods);
    s.params = f.params;
    const bool newestFirst = s.keys.value(0) == QLatin1String("1");
    return QStringLiteral(
               "SELECT l.* FROM jxc_goodslist l JOIN jxc_ghsxx h ON h.ghs_sn = l.ghs_sn "
               "JOIN jxc_ckxx c ON c.ck_sn = l.ck_sn ") +
           f.whereClause() +
           (newestFirst ? QStringLiteral(" ORDER BY l.gl_kdrq DESC, l.gl_djh DESC, l.id")
                        : QStringLiteral(" ORDER BY l.gl_kdrq, l.gl_djh, l.id"));
}

// Lists sales lines of goods whose goods record names the supplier. Unlike the supply page it
// matches the text of the field and does not use the number in the slot, so one text can match
// several suppliers.
QString TF_WlzwGhs::salesStatementFor(ReportSearch& s) const {
    const QString text = Comm::SanitizeInput(pageSupplier(2)->text().trimmed());
    // Without a supplier text nothing is sought: the statement keeps its columns and yields no row.
    const bool refused = text.isEmpty();
    if (refused) Prompt::Info(QStringLiteral("请选择供货商！"));
    const bool summary = summaryShown(2);
    ReportSearch f = s;
    f.conditions.clear();
    f.params.clear();
    f.where(QStringLiteral("l.gl_flag IN ('xs', 'xt')")).period(QStringLiteral("l.gl_kdrq"));
    // The flow looks for the text in the name and short code only.
    if (summary)
        f.contains({QStringLiteral("h.ghs_name"), QStringLiteral("h.ghs_jm"), QStringLiteral("h.ghs_sn")},
                   text);
    else
        f.contains({QStringLiteral("h.ghs_name"), QStringLiteral("h.ghs_jm")}, text);
    f.binding(QStringLiteral("c"));
    // Both forms of this page search the goods record, which is joined in either case.
    f.keyword({QStringLiteral("g.g_name"), QStringLiteral("g.g_jm"), QStringLiteral("g.g_sn")},
              Comm::SanitizeInput(m_goods));
    s.params = f.params;
    // The supplier is reached through g.ghs_sn, the goods record, because the ghs fields of a
    // sales line describe the customer.
    const QString from = QStringLiteral(
        "FROM jxc_goodslist l JOIN jxc_goods g ON g.g_sn = l.g_sn JOIN jxc_ghsxx h "
        "ON h.ghs_sn = g.ghs_sn JOIN jxc_ckxx c ON c.ck_sn = l.ck_sn ");
    // Added after the values were copied to s.params; that is harmless because the condition has
    // no placeholder. The query still runs, so the grid gets its fields and stays empty.
    if (refused) f.where(QStringLiteral("1 = 0"));
    // Only g_sn is grouped, so the descriptive columns go through MAX to give one value. The stock
    // needs MAX and not SUM because the join repeats it on each line: 40 in stock over three lines
    // stays 40 and does not become 120. The margin is taken from the sums, 50 profit on 200 giving
    // 25, and is 0 when there is no amount to divide by.
    if (summary)
        return QStringLiteral(
                   "SELECT l.g_sn, MAX(l.g_name) AS gname, MAX(l.dw_name) AS dwname, MAX(l.gg_name) AS "
                   "ggname, "
                   "MAX(l.color_name) AS colorname, MAX(h.ghs_name) AS ghsname, MAX(h.ghs_jm) AS ghsjm, "
                   "MAX(g.g_sccs) AS gsccs, MAX(g.g_bz) AS gbz, MAX(g.g_kc) AS gkc, SUM(l.gl_sl) AS xssl, "
                   "SUM(l.gl_zje) AS xsje, SUM(l.gl_lr) AS xslr, SUM(l.gl_je) AS je, SUM(l.gl_taxje) AS "
                   "taxje, "
                   "CASE WHEN SUM(l.gl_je) = 0 THEN 0 ELSE SUM(l.gl_lr) * 100 / SUM(l.gl_je) END AS lrl ") +
               from + f.whereClause() + QStringLiteral(" GROUP BY l.g_sn ORDER BY l.g_sn");
    // This page has no sort box, so the order is fixed with the newest lines first.
    return QStringLiteral(
               "SELECT l.*, h.ghs_jm AS ghsjm, CASE WHEN l.gl_je = 0 THEN 0 ELSE l.gl_lr * 100 / "
               "l.gl_je END AS lrl ") +
           from + f.whereClause() + QStringLiteral(" ORDER BY l.gl_kdrq DESC, l.id DESC");
}

// The filter is stored before the search because documentsStatementFor reads it there. It stays in
// force for later searches of the page until another one is chosen.
void TF_WlzwGhs::setDocFilter(DocFilter filter) {
    m_filter = filter;
    searchPage(0);
}

// Reached from the button, the menu and the activation of a row, so the page and the current row
// are checked here and not by the callers.
void TF_WlzwGhs::btn_ChaKanClick() {
    if (currentPage() != 0 || pageGrid(0)->rowCount() == 0 || currentRow() < 0) return;
    DocPrint::PrintSavedDocument(currentText(QStringLiteral("djh")));
}

void TF_WlzwGhs::btn_FukuanClick() {
    if (currentPage() != 0 || pageGrid(0)->rowCount() == 0 || currentRow() < 0) return;
    // An empty answer leaves the list as it is. Otherwise the page is read again, since the later
    // payment and the amount owed are worked out by the statement.
    if (!Finance::PayDocument(currentText(QStringLiteral("djh"))).isEmpty()) searchPage(0);
}

// Gives the balance at the end date of the documents page. The start date, the number sought and
// the document filter have no influence on it.
QString TF_WlzwGhs::statementBalance() const {
    const QString end = pageTo(0)->date().toString(kWlzwDay);
    if (!pageSupplier(0)->text().trimmed().isEmpty()) {
        // k_ljje is a running balance, so the last row up to the end date holds the answer. If
        // that day has rows 7 and 8 with 300 and 450, the higher id wins and the balance is 450.
        const QString value = DBO::QueryValue(
            QStringLiteral("SELECT k_ljje FROM jxc_ysyfk WHERE k_type = 'ghs' AND k_ghskh = ? AND k_rq <= ? "
                           "ORDER BY k_rq DESC, id DESC LIMIT 1"),
            {Comm::argGhsSn, end});
        return balanceText(value.isEmpty() ? QStringLiteral("0") : value);
    }
    // Without a supplier, the last row of each supplier is found first and those balances are
    // added: 450 and 200 give 650. Summing the ledger rows directly would count a running balance
    // once for each movement.
    Comm::LatestRows last{QStringLiteral("jxc_ysyfk"),
                          {QStringLiteral("k_ghskh"), QStringLiteral("k_type")},
                          QStringLiteral("k_rq")};
    last.filter = QStringLiteral("k_type = 'ghs'");
    const Comm::SqlPart ids = last.idsSql(Comm::DayBound::UpToEnd, end);
    const QString value = DBO::QueryValue(QStringLiteral("SELECT SUM(o.k_ljje) FROM jxc_ysyfk o JOIN (") +
                                              ids.sql + QStringLiteral(") l ON l.id = o.id"),
                                          ids.params);
    // With no rows SUM yields NULL, read here as an empty text, and the balance is given as 0.
    return balanceText(value.isEmpty() ? QStringLiteral("0") : value);
}

void TF_WlzwGhs::printStatement() {
    if (pageGrid(0)->rowCount() == 0) return;
    Report report;
    if (prepareStatement(report)) report.preview(this);
}

// Fills the report without showing it. False means the template could not be read and the user has
// already been told, so the caller just stops.
bool TF_WlzwGhs::prepareStatement(Report& report) const {
    const QString supplier = pageSupplier(0)->text().trimmed();
    if (!report.loadTemplate(QStringLiteral("ghsdzd.fr3"))) {
        Prompt::Info(report.error());
        return false;
    }
    // With a blank supplier the title reads "所有供货商对账单"; otherwise the field's text takes the place
    // of "所有".
    report.setVariable(QStringLiteral("bTitle"), (supplier.isEmpty() ? QStringLiteral("所有") : supplier) +
                                                     QStringLiteral("供货商对账单"));
    report.setVariable(QStringLiteral("sLjjeAll"), statementBalance());
    report.setVariable(QStringLiteral("date1"), pageFrom(0)->date().toString(kWlzwDay));
    report.setVariable(QStringLiteral("date2"), pageTo(0)->date().toString(kWlzwDay));
    // Exactly the rows the grid shows: its filter is part of the statement that read them.
    report.setLines(pageModel(0)->allRows());
    return true;
}

// Asks for a goods text and searches the current supply or sales page with it. A supplier must be
// named first, because the dialog shows it together with the period.
void TF_WlzwGhs::btnSearchGoodsClick() {
    const int page = currentPage();
    if (page == 0) return;
    const QString supplier = pageSupplier(page)->text().trimmed();
    if (supplier.isEmpty()) return Prompt::Info(QStringLiteral("请选择供货商！"));
    TF_WlzwGhs_GhsGh* dialog = F_WlzwGhs_GhsGh();
    dialog->prepare(pageFrom(page)->date().toString(kWlzwDay) + QStringLiteral(" 至 ") +
                        pageTo(page)->date().toString(kWlzwDay),
                    supplier);
    // The flag is empty when the dialog opens. If it is still empty afterwards, nothing was
    // confirmed, and the previous goods text and rows stay.
    Comm::ArgGuard args(Comm::argFlag, QString());
    Modal::Show(*dialog);
    if (Comm::argFlag.isEmpty()) return;
    // Kept in the member because both the supply and sales statements read it, so it goes on
    // narrowing later searches of the page.
    m_goods = dialog->tkey->text().trimmed();
    searchPage(page);
}

void TF_WlzwGhs::popDocumentMenu(const QPoint& at) {
    if (pageGrid(0)->rowCount() == 0) return;
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    Guarded::connect(menu->addAction(QStringLiteral("查看单据(&X)")), &QAction::triggered, this,
                     [this] { btn_ChaKanClick(); });
    QAction* pay = menu->addAction(QStringLiteral("单据付款(&Y)"));
    // The entry stays visible but greyed when document payment is off, whereas the button for the
    // same action is hidden.
    pay->setEnabled(Comm::settings.documentPaymentOn());
    Guarded::connect(pay, &QAction::triggered, this, [this] { btn_FukuanClick(); });
    menu->addSeparator();
    QMenu* filters = menu->addMenu(QStringLiteral("单据过滤(&Z)"));
    // These are the choices of the filter button without the one for documents still owed.
    const std::pair<const char*, DocFilter> items[] = {{"所有单据(&W)", DocFilter::All},
                                                       {"进货单(&X)", DocFilter::Receipts},
                                                       {"退货单(&Y)", DocFilter::Returns},
                                                       {"优惠单(&Z)", DocFilter::Discounted}};
    for (const auto& [caption, f] : items) {
        const DocFilter chosen = f;
        Guarded::connect(filters->addAction(QString::fromUtf8(caption)), &QAction::triggered, this,
                         [this, chosen] { setDocFilter(chosen); });
    }
    Guarded::connect(menu->addAction(QStringLiteral("导出为Excel(&E)")), &QAction::triggered, this,
                     [this] { exportList(); });
    menu->popup(at);
}

void TF_WlzwGhs::popExportMenu(const QPoint& at) {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The row count is tested when the entry is chosen, so this menu opens on an empty grid too,
    // unlike the one for documents.
    Guarded::connect(menu->addAction(QStringLiteral("导出为Excel(&E)")), &QAction::triggered, this, [this] {
        if (pageGrid(currentPage())->rowCount() > 0) exportList();
    });
    menu->popup(at);
}

TF_WlzwGhs* F_WlzwGhs() { return Kept<TF_WlzwGhs>::get(); }

#include "moc_WlzwGhs.cpp"
