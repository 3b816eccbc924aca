/*
 * Shows stock movements on two pages that share one set of filters, and acts on the document
 * behind a detail row. jxctjSpec() describes pages, columns, rights and buttons to the ListWindow
 * base, which gets each page's SQL through a callback. filter() gathers the inputs and check boxes
 * into one StockMovement::Filter, and the two statement methods turn that into SQL and bound
 * values. The check boxes are shared state: FormActivate(), boxClicked() and viewChanged() bring
 * them in line first and search afterwards, since the statements read them at that moment. A
 * successful cancel reopens the detail, and the re-pricing dialog does so through the pointer it
 * is given.
 */
#include "reports/Jxctj.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>

#include "core/posting/CommCancel.h"
#include "core/state/CommArgs.h"
#include "core/state/CommRights.h"
#include "core/state/CommSession.h"
#include "kit/CommFormats.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "kit/report/PrintDocument.h"
#include "platform/GuardedConnect.h"
#include "platform/Modal.h"
#include "platform/Prompt.h"
#include "reports/Jxctj_Tb.h"

namespace jxctj {

// Used twice: as the title in the window's spec and to restore the title when the window opens
// without a goods handed over.
const QString kCaption = QStringLiteral("进销存统计");

// Field names are plain Latin-1, while captions and bands hold Chinese text and must go through
// fromUtf8. The same split applies in money() and info().
GridColumn qty(const char* field, const char* caption, const char* band) {
    return GridColumn::number(QString::fromLatin1(field), QString::fromUtf8(caption), "0.##", 70)
        .inBand(QString::fromUtf8(band));
}
GridColumn money(const char* field, const char* caption, const char* band) {
    return GridColumn::number(QString::fromLatin1(field), QString::fromUtf8(caption), "0.00", 80)
        .inBand(QString::fromUtf8(band));
}
GridColumn info(const char* field, const char* caption, int width, const char* band) {
    return GridColumn::text(QString::fromLatin1(field), QString::fromUtf8(caption), width)
        .inBand(QString::fromUtf8(band));
}

// Only the incoming and outgoing quantities and amounts carry a footer sum. The opening and
// balance figures are standings at one ledger row, so adding them up would count the same stock
// repeatedly. gl_djh must stay among the columns: the preview and the cancel read the document
// number from it.
std::vector<GridColumn> detailColumns() {
    const char* goods = "商品信息";
    const char* other = "其他信息";
    GridColumn colour = info("color_name", "颜色", 50, goods);
    colour.visible = false;
    // Narrow enough that the first quantities stand in sight at the window's default width.
    return {info("gl_djh", "单据号", 115, goods).count(QStringLiteral("记录数：")),
            info("gl_kdrq", "开单日期", 135, goods),
            info("ghs_name", "相关单位", 105, goods),
            info("g_sn", "商品编号", 75, goods),
            info("g_name", "商品名称", 110, goods),
            info("gc_name", "商品类别", 65, goods),
            info("dw_name", "单位", 40, goods),
            info("gg_name", "规格型号", 65, goods),
            info("dnote", "单据类型", 75, goods),
            info("ck_name", "仓库", 55, goods),
            colour,  // hidden: placed last so the band stays whole
            qty("gl_sqsl", "数量", "上期"),
            money("gl_sqje", "金额", "上期"),
            qty("rksl", "数量", "入库").sum(),
            money("rkdj", "单价", "入库"),
            money("rkje", "金额", "入库").sum(),
            qty("cksl", "数量", "出库").sum(),
            money("ckdj", "单价", "出库"),
            money("ckje", "金额", "出库").sum(),
            qty("gl_kc", "数量", "结存"),
            money("gl_pjjj", "均价", "结存"),
            money("gl_kczje", "金额", "结存"),
            info("gl_chkrq", "审核日期", 90, other),
            info("a_name", "操作员", 70, other),
            info("gl_checker", "审核人", 70, other),
            info("gl_note", "备注", 140, other),
            GridColumn::hidden("id"),
            GridColumn::hidden("gl_flag"),
            GridColumn::hidden("ck_sn")};
}

// Field names shift against the detail: here gl_kc and gl_kczje hold the opening stock, while glkc
// and glkczje, without the underscore, hold the closing stock. With one row per goods these
// standings can be summed too. The footer label sits under the first column and the count itself
// under the second.
std::vector<GridColumn> summaryColumns() {
    const char* goods = "商品信息";
    return {info("g_sn", "商品编号", 90, goods).footerText(QStringLiteral("记录数：")),
            info("g_name", "商品名称", 140, goods).count({}),
            info("dw_name", "单位", 45, goods),
            info("gg_name", "规格型号", 80, goods),
            info("color_name", "颜色", 50, goods),
            info("gc_name", "类别名称", 80, goods),
            qty("gl_kc", "数量", "上期结存").sum(),
            money("gl_kczje", "金额", "上期结存").sum(),
            qty("rksl", "数量", "本期入库").sum(),
            money("rkzje", "金额", "本期入库").sum(),
            qty("cksl", "数量", "本期出库").sum(),
            money("ckzje", "金额", "本期出库").sum(),
            qty("glkc", "数量", "期末存量").sum(),
            money("glkczje", "金额", "期末存量").sum()};
}

// Handed to the spec as a function and not as a value, so the two rights are read when they are
// tested, not when the window is built.
bool seesBoth() { return Comm::canSeeCost && Comm::canSeeSalePrice; }

// Runs as the argument of the ListWindow constructor, before the members of TF_Jxctj are
// initialised. The lambdas may only store self at this point; calling a method through it here
// would use an unfinished object.
ListSpec jxctjSpec(TF_Jxctj* self) {
    const auto cost = [] { return Comm::canSeeCost; };
    const auto sale = [] { return Comm::canSeeSalePrice; };
    ReportPage d;
    d.name = QStringLiteral("TabSheet1");
    d.title = QStringLiteral("明细表");
    d.switchName = QStringLiteral("rMxb");
    d.periodNames = {QStringLiteral("tdate1"), QStringLiteral("tdate2"), QStringLiteral("btnMenu1")};
    d.queryName = QStringLiteral("btnSearch1");
    d.classLabel = QStringLiteral("商品类别：");
    d.texts = {{QStringLiteral("tkey"), QStringLiteral("商品相关信息："), 140, true}};
    d.warehouseLabel = QStringLiteral("仓库：");
    d.allWarehousesWhenBound = true;
    d.columns = detailColumns();
    d.statement = [self](ReportSearch& s) { return self->detailStatement(s); };
    // viewChanged() starts the search itself once it has reset the boxes, and the summary page
    // below is set the same way.
    d.searchOnShow = false;
    d.builtInReport = [self](const DataGrid& g) { return self->printed(g, QStringLiteral("进销存明细表")); };
    d.printRight = seesBoth;
    // Incoming and stock figures depend on the cost right, outgoing ones on the sale price right.
    // A user with canSeeCost alone is thus granted rkje and gl_kczje, but not ckdj and ckje.
    for (const char* f : {"gl_sqje", "rkdj", "rkje", "gl_pjjj", "gl_kczje"})
        d.columnRights.emplace_back(QString::fromLatin1(f), cost);
    for (const char* f : {"ckdj", "ckje"}) d.columnRights.emplace_back(QString::fromLatin1(f), sale);

    ReportPage s;
    s.name = QStringLiteral("TabSheet2");
    s.title = QStringLiteral("汇总表");
    s.switchName = QStringLiteral("rHzb");
    s.keyField = QStringLiteral("g_sn");
    s.columns = summaryColumns();
    s.statement = [self](ReportSearch& q) { return self->summaryStatement(q); };
    s.searchOnShow = false;
    s.builtInReport = [self](const DataGrid& g) { return self->printed(g, QStringLiteral("进销存汇总表")); };
    s.printRight = seesBoth;
    for (const char* f : {"gl_kczje", "rkzje", "glkczje"})
        s.columnRights.emplace_back(QString::fromLatin1(f), cost);
    s.columnRights.emplace_back(QStringLiteral("ckzje"), sale);

    ListSpec l;
    l.className = QStringLiteral("TF_Jxctj");
    l.title = kCaption;
    l.size = QSize(1100, 660);
    l.sharedFilters = true;
    l.pageSwitch = true;
    l.switchRow = true;
    // The order must match the Page enum: detail is 0 and summary is 1. The grids, models and
    // viewChanged() address the pages by these numbers.
    l.pages = {d, s};
    ListAction view = ListAction::custom(QStringLiteral("btnChakan2"), QStringLiteral("查看单据"), {},
                                         [self] { self->btnChakan2Click(); });
    view.allowed = seesBoth;
    ListAction print =
        ListAction::of(ListAction::Kind::Print, QStringLiteral("btn_Prin"), QStringLiteral("打印"), {}, true);
    print.allowed = seesBoth;
    ListAction reprice = ListAction::custom(QStringLiteral("btn_Jgtb"), QStringLiteral("价格核对"), {},
                                            [self] { self->btn_JgtbClick(); });
    // Re-pricing rewrites costs for good: it asks the right that guards hand-set average costs.
    reprice.allowed = [] { return Comm::HasRight(QStringLiteral("kcgl"), 17); };
    l.actions = {
        view,
        ListAction::custom(QStringLiteral("btn_UnChk"), QStringLiteral("取消审核"), {},
                           [self] { self->btn_UnChkClick(); }),
        reprice,
        print,
        ListAction::of(ListAction::Kind::Export, QStringLiteral("btn_Export"), QStringLiteral("导出"), {},
                       true),
        ListAction::of(ListAction::Kind::Exit, QStringLiteral("btn_Exit"), QStringLiteral("退出"), {}),
    };
    return l;
}

// The prefixes whose documents preview and cancel from a detail row.
const QStringList kPreviewed = {QStringLiteral("XS"), QStringLiteral("XT"), QStringLiteral("CJ"),
                                QStringLiteral("CT"), QStringLiteral("DB"), QStringLiteral("BS"),
                                QStringLiteral("BY"), QStringLiteral("CF"), QStringLiteral("KB"),
                                QStringLiteral("PD"), QStringLiteral("JH"), QStringLiteral("HH")};
// Two prefixes fewer than kPreviewed: JH and HH documents can be previewed from a row but not
// cancelled.
const QStringList kCancelled = {QStringLiteral("CJ"), QStringLiteral("CT"), QStringLiteral("XS"),
                                QStringLiteral("XT"), QStringLiteral("DB"), QStringLiteral("PD"),
                                QStringLiteral("CF"), QStringLiteral("KB"), QStringLiteral("BS"),
                                QStringLiteral("BY")};

}  // namespace jxctj

TF_Jxctj* F_Jxctj() { return Kept<TF_Jxctj>::get(); }

TF_Jxctj::TF_Jxctj(QWidget* parent) : ListWindow(jxctj::jxctjSpec(this), parent) {
    const auto box = [this](const char* name, const char* text) {
        auto* b = new QCheckBox(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromLatin1(name));
        switchArea()->addWidget(b);
        return b;
    };
    chkCbj = box("chkCbj", "按成本价统计");
    chkBq = box("chkBq", "统计本期");
    chkJq = box("chkJq", "精确查询");
    chkQcjz = box("chkQcjz", "查看期初建账信息");
    chkZero = box("chkZero", "数量为0不显示");
    switchArea()->addStretch();
    // chkJq is left out, so ticking it starts no search and only counts from the next one. The
    // clicked signal is not emitted by setChecked(), so resetting a box in code cannot start a
    // search through this connection.
    for (QCheckBox* b : {chkCbj, chkBq, chkQcjz, chkZero})
        Guarded::connect(b, &QCheckBox::clicked, this, &TF_Jxctj::boxClicked);
    Guarded::connect(this, &ListWindow::pageShown, this, &TF_Jxctj::viewChanged);
    Guarded::connect(pageGrid(DetailPage), &DataGrid::rowActivated, this, &TF_Jxctj::btnChakan2Click);
    // Twenty-odd columns: the detail scrolls sideways rather than cutting every text.
    pageGrid(DetailPage)->setAutoWidth(false);
}

void TF_Jxctj::FormActivate() {
    for (QCheckBox* b : {chkCbj, chkBq, chkJq, chkQcjz, chkZero}) {
        // Of the five boxes only chkBq starts ticked. It is hidden just below but keeps its tick,
        // so filter() reports thisPeriod as true from the start.
        const QSignalBlocker quiet(b);
        b->setChecked(b == chkBq);
    }
    chkZero->hide();
    chkBq->hide();
    chkQcjz->show();
    // The stock query hands over one goods: its rows exactly, under the caption the opener set.
    if (!Comm::argDetailGoodsSn.isEmpty()) {
        pageText(DetailPage)->setText(Comm::argDetailGoodsSn);
        chkJq->setChecked(true);
        // One opening uses the argument up. Left in place, it would narrow the next activation to
        // the same goods.
        Comm::argDetailGoodsSn.clear();
    } else {
        pageText(DetailPage)->clear();
        setWindowTitle(jxctj::kCaption);
    }
    // Comes last so that the base activation finds the boxes and the search text already set.
    ListWindow::FormActivate();
}

void TF_Jxctj::activated() {
    chkCbj->setVisible(Comm::canSeeCost);
    Comm::ApplyNumberFormats(pageGrid(DetailPage),
                             {"gl_sqje", "rkdj", "rkje", "ckdj", "ckje", "gl_pjjj", "gl_kczje"},
                             {"gl_sqsl", "rksl", "cksl", "gl_kc"});
    Comm::ApplyNumberFormats(pageGrid(SummaryPage), {"gl_kczje", "rkzje", "ckzje", "glkczje"},
                             {"gl_kc", "rksl", "cksl", "glkc"});
}

// Both statements go through here, so a new filter has to be read in this one place to reach the
// detail and the summary alike.
StockMovement::Filter TF_Jxctj::filter() const {
    // The detail page is read whichever page shows, because the filters are shared and the summary
    // page declares no inputs of its own.
    const ReportSearch s = pageSearch(DetailPage);
    StockMovement::Filter f;
    f.from = s.from;
    // Keeps at most the first ten characters, the length of a "yyyy-MM-dd" date, so a time
    // following the day is cut off.
    f.to = s.end.left(10);
    f.keyword = s.texts.value(0);
    f.exact = chkJq->isChecked();
    f.warehouseKey = s.warehouseKey;
    f.classSn = s.classSn;
    // activated() hides this box from users without the cost right, but hiding does not untick it.
    // Testing the right again keeps a leftover tick from switching the figures to cost.
    f.atCost = chkCbj->isChecked() && Comm::canSeeCost;
    f.thisPeriod = chkBq->isChecked();
    f.zeroHidden = chkZero->isChecked();
    return f;
}

// chkQcjz swaps the whole query and does not merely narrow it. The text and the values must come
// from the same Query, since its placeholders are filled from s.params.
QString TF_Jxctj::detailStatement(ReportSearch& s) const {
    const StockMovement::Filter f = filter();
    const DBO::Query q = chkQcjz->isChecked() ? StockMovement::OpeningEntries(f) : StockMovement::Detail(f);
    s.params = q.params;
    return q.sql;
}

QString TF_Jxctj::summaryStatement(ReportSearch& s) const {
    const DBO::Query q = StockMovement::Summary(filter());
    s.params = q.params;
    return q.sql;
}

void TF_Jxctj::btnSearch1Click() { searchPage(currentPage()); }

// chkZero is offered only together with the opening entries. Once chkQcjz is off it is unticked as
// well as hidden, otherwise filter() would still pass zeroHidden from a box the user cannot see.
void TF_Jxctj::boxClicked() {
    chkZero->setVisible(chkQcjz->isChecked());
    if (!chkQcjz->isChecked()) {
        const QSignalBlocker quiet(chkZero);
        chkZero->setChecked(false);
    }
    btnSearch1Click();
}

// Runs on each page change. chkQcjz and chkZero lose their ticks, while chkBq is only shown or
// hidden and keeps its state from page to page. The search comes last because it reads the boxes.
void TF_Jxctj::viewChanged(int index) {
    const bool summary = index == SummaryPage;
    for (QCheckBox* b : {chkQcjz, chkZero}) {
        const QSignalBlocker quiet(b);
        b->setChecked(false);
    }
    chkBq->setVisible(summary);
    chkQcjz->setVisible(!summary);
    chkZero->hide();
    btnSearch1Click();
}

void TF_Jxctj::reopenDetail() { pageModel(DetailPage)->open(); }

void TF_Jxctj::btnChakan2Click() {
    if (!jxctj::seesBoth() || currentPage() != DetailPage || pageGrid(DetailPage)->rowCount() == 0) return;
    // currentRow() may be negative when no row is selected; the first row is taken then. The check
    // above guarantees that there is one.
    const int row = std::max(0, pageGrid(DetailPage)->currentRow());
    const QString number = pageModel(DetailPage)->text(row, QStringLiteral("gl_djh"));
    if (!jxctj::kPreviewed.contains(number.left(2))) return;
    DocPrint::PrintSavedDocument(number);
}

void TF_Jxctj::btn_UnChkClick() {
    if (currentPage() != DetailPage) return Prompt::Info(QStringLiteral("取消审核操作只能在“明细表”进行。"));
    if (pageGrid(DetailPage)->rowCount() == 0) return;
    const int row = std::max(0, pageGrid(DetailPage)->currentRow());
    const QString number = pageModel(DetailPage)->text(row, QStringLiteral("gl_djh"));
    // Compares the first two characters of the document number, so "XS0001" passes as "XS". Other
    // rows end here without a message.
    if (!jxctj::kCancelled.contains(number.left(2))) return;
    const Comm::CancelRoutine cancel = Comm::CancelRoutineFor(number);
    if (!cancel) return;
    // The outcome comes back through this global. Clearing it first keeps an "ok" from an earlier
    // cancel from being taken for the result of this one.
    Comm::cancelAuditResult.clear();
    cancel(number);
    if (Comm::cancelAuditResult == QLatin1String("ok")) reopenDetail();
}

void TF_Jxctj::btn_JgtbClick() {
    // The button's own rule tests the same right; repeating it here covers calls that do not come
    // through the button.
    if (!Comm::HasRight(QStringLiteral("kcgl"), 17))
        return Prompt::Info(QStringLiteral("您没有权限进行价格核对！"));
    if (currentPage() != DetailPage) return Prompt::Info(QStringLiteral("价格同步作只能在“明细表”进行。"));
    if (pageGrid(DetailPage)->rowCount() == 0) return;
    TF_Jxctj_Tb* tb = F_Jxctj_Tb();
    // Must be set before the dialog runs, as the dialog reopens this window's detail after its run
    // and before it closes.
    tb->setDetail(this);
    Modal::Show(*tb);
}

// The warehouse comes from the detail page for both printouts, since the filters are shared.
// [date1] and [date2] stay in the text as markers; no dates are put in here.
ListReport::Data TF_Jxctj::printed(const DataGrid& grid, const QString& title) const {
    const QString ckName = pageWarehouse(DetailPage)->currentText();
    return ListReport::FromGrid(
        grid, title,
        {QStringLiteral("仓库：") + ckName + QStringLiteral("    查询日期：[date1] 至 [date2]")});
}

#include "moc_Jxctj.cpp"
