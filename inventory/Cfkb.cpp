/*
 * Runs the window that splits one goods into several or bundles several into one, with the same
 * methods working on two CfkbEntry records, cf and kb. Lines are stored in the line table while
 * they are entered, under a drawn number and the operator's name, before a header exists. next()
 * checks the entry and writes a preview to jxc_cfsptmp; save() settles date and number, inserts
 * the header and, if the setting says so, audits at once. initEntry then starts the next document,
 * as it does when an entry tab is opened.
 */
#include "inventory/Cfkb.h"

#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/database/CommErrors.h"
#include "core/database/CommNumbers.h"
#include "core/database/CommSanitize.h"
#include "core/database/CommTransaction.h"
#include "core/posting/CommStock.h"
#include "core/posting/CommStockDocPost.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommLog.h"
#include "core/state/CommNumbering.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "inventory/Cfkb_Add.h"
#include "inventory/Cfkb_Sele.h"
#include "kit/CommCombos.h"
#include "kit/CommFormats.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/AuditedQueryTab.h"
#include "kit/doc/DocColumns.h"
#include "kit/doc/DocumentWindow.h"
#include "kit/doc/QuickPicker.h"
#include "kit/report/Report.h"
#include "platform/DataGrid.h"
#include "platform/DatePopup.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyFilter.h"
#include "platform/KeyedCombo.h"
#include "platform/Modal.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

namespace {

const QString kCfkbDay = QStringLiteral("yyyy-MM-dd");

// The wording of one entry tab.
struct EntryTexts {
    // The two tables below fill these fields by position. A new text has to be inserted at the
    // same place in the struct and in both tables, or the later captions shift by one without a
    // compile error.
    const char *title, *explain, *date, *warehouse, *goods, *quantity, *box, *name, *total, *lines, *lineName,
        *linePrice, *lineQty, *lineWarehouse, *noGoods, *badQty, *result, *after, *resultExplain, *askAtOnce,
        *askPending, *logPending;
};

const EntryTexts kSplitTexts{
    "商品拆分",
    "商品拆分是把库存中已有的某种商品拆分成其他几种商品!",
    "拆分日期：",
    "出库仓库：",
    "被拆商品编号：",
    "拆分数量：",
    "被拆分的商品信息",
    "被拆商品名称：",
    "拆分总额：",
    "拆分成的商品",
    "拆分成商品的名称",
    "拆分单价",
    "拆分数量",
    "入库仓库",
    "被拆分商品不存在，请选择被拆分商品！",
    "拆分数量必须大于0！",
    "拆分结果",
    "拆分后库存数量",
    "在确定拆分结果没有错误后，点击“确定”按钮完成拆分。\r仓库金额与入库金额不相符时，差价将写入营业费用--"
    "拆分差价中，可在营业情况表中查询。",
    "单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“拆分查询”功能中取消审核！",
    "单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的拆分单，可以在“待审核拆\r\n\r\n"
    "分单”面板中，进行修改及审核操作！",
    "增加未审核拆分单"};

// The warehouse roles are swapped against the split: here the header names the warehouse the
// product enters, and each line names the one its component leaves.
const EntryTexts kBundleTexts{
    "商品捆绑",
    "商品捆绑是把库存中已有的几种商品捆绑成其他某种商品!",
    "捆绑日期：",
    "入库仓库：",
    "捆绑成的商品：",
    "捆绑数量：",
    "捆绑成的商品信息",
    "捆绑成的商品：",
    "捆绑总额：",
    "捆绑的商品",
    "被捆绑的商品名称",
    "捆绑单价",
    "捆绑数量",
    "出库仓库",
    "捆绑成的商品不存在，请选择捆绑成的商品！",
    "捆绑数量必须大于0！",
    "捆绑结果",
    "捆绑后库存数量",
    "在确定捆绑结果没有错误后，点击“确定”按钮完成捆绑。\r仓库金额与入库金额不相符时，差价将写入营业费用--"
    "捆绑差价中，可在营业情况表中查询。",
    "单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“捆绑查询”功能中取消审核！",
    "单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的捆绑单，可以在“待审核捆\r\n\r\n"
    "绑单”面板中，进行修改及审核操作！",
    "增加未审核捆绑单"};

const EntryTexts& textsOf(const CfkbEntry& e) { return e.split ? kSplitTexts : kBundleTexts; }
// The texts are plain char arrays, so they are decoded as UTF-8 explicitly.
QString u(const char* s) { return QString::fromUtf8(s); }

// The working lines' columns of an entry tab.
std::vector<DocColumn> entryColumns(const EntryTexts& t) {
    using F = DocColumn::Format;
    // dj, sl and zje are the aliases openLines gives to the prefixed columns, which lets one
    // column list serve both line tables. Price and amount are tied to the right to see costs.
    return {{"g_sn", "商品编号", F::Text, 100, ShownWhen::Always, false, GridColumn::Footer::Count},
            {"g_name", u(t.lineName), F::Text, 170},
            {"dw_name", "单位", F::Text, 50},
            {"gg_name", "规格型号", F::Text, 80},
            {"color_name", "颜色", F::Text, 60},
            {"dj", u(t.linePrice), F::Price, 80, ShownWhen::Cost},
            {"sl", u(t.lineQty), F::Qty, 80, ShownWhen::Always, false, GridColumn::Footer::Sum},
            {"zje", "总金额", F::Amount, 90, ShownWhen::Cost, false, GridColumn::Footer::Sum},
            {"ck_name", u(t.lineWarehouse), F::Text, 90}};
}

std::vector<DocColumn> previewColumns(const EntryTexts& t) {
    using F = DocColumn::Format;
    // These are the columns next() writes to jxc_cfsptmp. A row fills either the outgoing or the
    // incoming pair and leaves the other at 0; tmp_kc is the stock after the operation.
    return {
        {"g_sn", "商品编号", F::Text, 100},          {"g_name", "商品名称", F::Text, 170},
        {"tmp_cksl", "出库数量", F::Qty, 80},        {"tmp_ckje", "出库金额", F::Amount, 90, ShownWhen::Cost},
        {"tmp_rksl", "入库数量", F::Qty, 80},        {"tmp_rkje", "入库金额", F::Amount, 90, ShownWhen::Cost},
        {"tmp_currkc", "当前库存数量", F::Qty, 100}, {"tmp_kc", u(t.after), F::Qty, 110}};
}

QLabel* valueLabel(FormBuilder& ui, const char* name) {
    auto* l = ui.make<QLabel>(name);
    l->setMinimumWidth(110);
    l->setFrameShape(QFrame::StyledPanel);
    return l;
}

}  // namespace

TF_Cfkb::TF_Cfkb(QWidget* parent) : FormBase(parent), m_report(std::make_unique<Report>()) {
    setObjectName(QStringLiteral("TF_Cfkb"));
    setWindowTitle(QStringLiteral("商品拆分捆绑"));
    resize(1000, 680);
    cf.split = true;
    cf.prefix = QStringLiteral("CF");
    cf.header = QStringLiteral("jxc_cfd");
    cf.lines = QStringLiteral("jxc_cfsp");
    // This prefix is joined with a column stem when SQL is built: "cf_" and "sl" give cf_sl, and
    // the bundle's "kb_" gives kb_sl.
    cf.p = QStringLiteral("cf_");
    cf.dateColumn = QStringLiteral("cf_cfrq");
    kb.split = false;
    kb.prefix = QStringLiteral("KB");
    kb.header = QStringLiteral("jxc_kbd");
    kb.lines = QStringLiteral("jxc_kbsp");
    kb.p = QStringLiteral("kb_");
    kb.dateColumn = QStringLiteral("kb_kbrq");

    FormBuilder ui(this);
    pageControl = ui.tabs("pageControl");
    for (CfkbEntry* e : {&cf, &kb}) {
        FormBuilder page = ui.page(pageControl, e->split ? "cxTab1" : "cxTab2", u(textsOf(*e).title));
        e->page = page.form();
        buildEntry(*e, page);
    }
    buildLists();
    buildQueries();
    // Connected after all pages are built, because adding the first page to a QTabWidget already
    // changes the current index. The numbers follow the order in which the tabs are made, and
    // onQueryKey uses the same ones. Opening tab 0 or 1 starts a new document, so returning to an
    // entry tab does not resume the previous entry.
    Guarded::connect(pageControl, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 0) initcxTab1();
        if (index == 1) initcxTab2();
        if (index == 2) btnSearchClick();
        if (index == 3) btnSearch2Click();
        if (index == 4) queryCf->enter();
        if (index == 5) queryKb->enter();
    });
}

// The destructor is defined here, where Report is a complete type, as the unique_ptr holding it
// needs that to delete it.
TF_Cfkb::~TF_Cfkb() = default;

// Builds the two stacked panels of one kind, entry at index 0 and result at index 1; next(),
// previous() and save() depend on these positions. The lambdas capture e by reference, so e must
// be a member that lives as long as the window and never a temporary.
void TF_Cfkb::buildEntry(CfkbEntry& e, FormBuilder& page) {
    const EntryTexts& t = textsOf(e);
    const bool s = e.split;
    e.panels = page.make<QStackedWidget>(s ? "pnlCf" : "pnlKb");
    page.add(e.panels, 1);

    // ---- the entry panel ----
    auto* entry = new QWidget(e.panels);
    entry->setObjectName(s ? QStringLiteral("pnlCfEntry") : QStringLiteral("pnlKbEntry"));
    FormBuilder ui(entry);
    auto* title = ui.make<QLabel>(s ? "lblCfTitle" : "lblKbTitle");
    title->setText(u(t.title) + QStringLiteral("    ") + u(t.explain));
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    ui.add(title);
    FormGrid head = ui.grid(3);
    e.gldjh = ui.make<QLabel>(s ? "gldjh" : "gldjhkb");
    e.gldjh->setMinimumWidth(130);
    e.date = ui.make<QDateEdit>(s ? "dateCf" : "dateKb");
    e.date->setCalendarPopup(true);
    e.date->setDisplayFormat(kCfkbDay);
    e.comCk = ui.make<QComboBox>(s ? "comCkCf" : "comCkKb");
    e.comCk->setMinimumWidth(130);
    e.tgsn = ui.make<QLineEdit>(s ? "tgsnCf" : "tgsnKb");
    e.tgsn->setReadOnly(true);
    e.btnGoods = ui.dotsButton(s ? "btnGoodsCf" : "btnGoodsKb");
    e.tsl = ui.make<NumberEdit>(s ? "tslCf" : "tslKb");
    head.pair(QStringLiteral("单号："), e.gldjh);
    head.pair(u(t.date), e.date);
    head.pair(u(t.warehouse), e.comCk);
    head.pair(u(t.goods), ui.withButton(e.tgsn, e.btnGoods));
    head.pair(u(t.quantity), e.tsl);

    FormBuilder box = ui.group(s ? "gbCfGoods" : "gbKbGoods", u(t.box));
    FormGrid g = box.grid(4);
    e.lblName = valueLabel(box, s ? "lblNameCf" : "lblNameKb");
    e.lblGg = valueLabel(box, s ? "lblGgCf" : "lblGgKb");
    e.lblDw = valueLabel(box, s ? "lblDwCf" : "lblDwKb");
    e.lblColor = valueLabel(box, s ? "lblColorCf" : "lblColorKb");
    e.lblKc = valueLabel(box, s ? "lblKcCf" : "lblKcKb");
    e.lblCbj = valueLabel(box, s ? "lblCbjCf" : "lblCbjKb");
    e.lblZje = valueLabel(box, s ? "lblZjeCf" : "lblZjeKb");
    g.pair(u(t.name), e.lblName);
    g.pair(QStringLiteral("规格型号："), e.lblGg);
    g.pair(QStringLiteral("单        位："), e.lblDw);
    g.pair(QStringLiteral("颜        色："), e.lblColor);
    g.pair(QStringLiteral("当前库存："), e.lblKc);
    // The two cost captions are kept along with their values so that applyRights can hide both;
    // the other captions need no pointer.
    e.capCbj = g.pair(QStringLiteral("成  本  价："), e.lblCbj);
    e.capZje = g.pair(u(t.total), e.lblZje);

    // The header goods panel, over the lines while it is open.
    e.goodsPanel = ui.make<QuickPicker>(s ? "pnlGoodsCf" : "pnlGoodsKb");
    e.goodsPanel->setPaged(true);
    e.tfind = new QLineEdit(e.goodsPanel);
    e.tfind->setObjectName(s ? QStringLiteral("tfindCf") : QStringLiteral("tfindKb"));
    KeyFilter::Install(e.tfind);
    auto* findRow = new QHBoxLayout;
    findRow->addWidget(new QLabel(QStringLiteral("查找商品："), e.goodsPanel));
    findRow->addWidget(e.tfind, 1);
    // The cast relies on the picker's layout being a vertical box. Position 0 puts the search row
    // above the picker's own content.
    static_cast<QVBoxLayout*>(e.goodsPanel->layout())->insertLayout(0, findRow);
    e.goodsPanel->btnExit->setText(QStringLiteral("退出(Esc)"));
    ui.add(e.goodsPanel, 1);
    e.goodsPanel->hide();

    FormBuilder lines = ui.group(s ? "gbCfLines" : "gbKbLines", u(t.lines), 1);
    FormBar bar = lines.bar();
    e.btnAdd = bar.button(s ? "btnAddCf" : "btnAddKb", QStringLiteral("新增商品(F2)"));
    e.btnModi = bar.button(s ? "btnModiCf" : "btnModiKb", QStringLiteral("修改"));
    e.btnDele = bar.button(s ? "btnDeleCf" : "btnDeleKb", QStringLiteral("删除"));
    e.btnPrint = bar.button(s ? "btnPrintCf" : "btnPrintKb", QStringLiteral("打印"));
    e.printMenu = new QMenu(e.btnPrint);
    FormBuilder::menuItem(e.printMenu, QStringLiteral("打印单据(&Y)"), this,
                          [this, &e] { setPrintValue(e, false); });
    FormBuilder::menuItem(e.printMenu, QStringLiteral("预览单据(&Z)"), this,
                          [this, &e] { setPrintValue(e, true); });
    e.btnPrint->setMenu(e.printMenu);
    bar.stretch();
    e.model = new SqlRowModel(this);
    e.grid = lines.make<DataGrid>(s ? "cxGridCf" : "cxGridKb");
    e.grid->setColumns(DocGridColumns(entryColumns(t)));
    e.grid->setModel(e.model);
    lines.add(e.grid, 1);

    FormGrid bottom = ui.grid(2);
    e.comUser = ui.make<QComboBox>(s ? "comUserCf" : "comUserKb");
    e.tnote = ui.make<QLineEdit>(s ? "tnoteCf" : "tnoteKb");
    e.tnote->setMaxLength(100);
    KeyFilter::Install(e.tnote);
    bottom.pair(QStringLiteral("经办人："), e.comUser);
    bottom.pair(QStringLiteral("备 注："), e.tnote);
    bottom.stretch(1, 1);
    e.btnNext = ui.button(s ? "btnNext2" : "btnNextKb2", QStringLiteral("下一步(&N)"));
    e.btnCancel = ui.button(s ? "btnCancelCf" : "btnCancelKb", QStringLiteral("取消(Esc)"));
    e.panels->addWidget(entry);

    // ---- the result panel ----
    auto* result = new QWidget(e.panels);
    result->setObjectName(s ? QStringLiteral("pnlCfResult") : QStringLiteral("pnlKbResult"));
    FormBuilder rui(result);
    FormBuilder rbox = rui.group(s ? "gbCfResult" : "gbKbResult", u(t.result), 1);
    e.previewModel = new SqlRowModel(this);
    e.preview = rbox.make<DataGrid>(s ? "cxGridCfTmp" : "cxGridKbTmp");
    e.preview->setColumns(DocGridColumns(previewColumns(t)));
    e.preview->setModel(e.previewModel);
    rbox.add(e.preview, 1);
    auto* explain = rui.make<QLabel>(s ? "lblCfResult" : "lblKbResult");
    explain->setText(u(t.resultExplain));
    explain->setWordWrap(true);
    rui.add(explain);
    e.btnPrev = rui.button(s ? "btnPrevCf" : "btnPrevKb", QStringLiteral("上一步(&P)"));
    e.btnOk = rui.button(s ? "btnOkCf3" : "btnOkKb3", QStringLiteral("确定(F5)"));
    e.btnCancel2 = rui.button(s ? "btnCancelCf3" : "btnCancelKb3", QStringLiteral("取消(Esc)"));
    e.panels->addWidget(result);

    Guarded::connect(e.btnGoods, &QPushButton::clicked, this, [this, &e] { openGoods(e); });
    // The search text is trimmed and raised to upper case at each change, so the panel narrows
    // while the user types.
    Guarded::connect(e.tfind, &QLineEdit::textChanged, this,
                     [&e] { e.goodsPanel->search(e.tfind->text().trimmed().toUpper()); });
    Guarded::connect(e.goodsPanel, &QuickPicker::picked, this, [this, &e](int row) { btnOkClick(e, row); });
    // This signal, like those of the warehouse and the date, also fires when code sets the value.
    // The handlers therefore test tabLoading and stay quiet while initEntry fills the fields.
    Guarded::connect(e.tsl, &NumberEdit::valueChanged, this, [this, &e] { quantityChanged(e); });
    Guarded::connect(e.comCk, &QComboBox::currentIndexChanged, this, [this, &e] { warehouseChanged(e); });
    DatePopup::OnDateChanged(e.date, this, [this, &e](bool picked) {
        dateChanged(e);
        // A day taken from the calendar takes its number at once, as a field left does.
        if (picked) dateLeft(e);
    });
    Guarded::connect(e.date, &QDateEdit::editingFinished, this, [this, &e] { dateLeft(e); });
    Guarded::connect(e.btnAdd, &QPushButton::clicked, this, [this, &e] { addLines(e); });
    Guarded::connect(e.btnModi, &QPushButton::clicked, this, [this, &e] { modifyLine(e); });
    Guarded::connect(e.grid, &DataGrid::rowActivated, this, [this, &e] { modifyLine(e); });
    Guarded::connect(e.btnDele, &QPushButton::clicked, this, [this, &e] { deleteLine(e); });
    Guarded::connect(e.btnNext, &QPushButton::clicked, this, [this, &e] { next(e); });
    Guarded::connect(e.btnPrev, &QPushButton::clicked, this, [this, &e] { previous(e); });
    Guarded::connect(e.btnOk, &QPushButton::clicked, this, [this, &e] { save(e); });
    for (QPushButton* b : {e.btnCancel, e.btnCancel2})
        Guarded::connect(b, &QPushButton::clicked, this, &QDialog::reject);
}

// ---------------------------------------------------------------------------------------------
// Activation

void TF_Cfkb::FormActivate() {
    {
        // Without the blocker, coming back from another tab would run initcxTab1 through
        // currentChanged and a second time below. When tab 0 is already current the signal would
        // not fire at all, so the explicit call is needed in any case.
        const QSignalBlocker quiet(pageControl);
        pageControl->setCurrentIndex(0);
    }
    for (CfkbEntry* e : {&cf, &kb}) e->panels->setCurrentIndex(0);
    initcxTab1();
    Comm::argDocKind = QStringLiteral("cfkb");
    applyRights();
}

// The grids are built once and reused, while the cost right and the quantity format are read from
// the session, so they are applied again at each activation.
void TF_Cfkb::applyRights() {
    for (CfkbEntry* e : {&cf, &kb}) {
        ApplyDocColumnRules(e->grid, entryColumns(textsOf(*e)));
        ApplyDocColumnRules(e->preview, previewColumns(textsOf(*e)));
        for (QWidget* w : {static_cast<QWidget*>(e->lblCbj), static_cast<QWidget*>(e->lblZje),
                           static_cast<QWidget*>(e->capCbj), static_cast<QWidget*>(e->capZje)})
            w->setVisible(Comm::canSeeCost);
        Comm::ApplyQtyFormat(e->tsl);
        for (const char* f : {"kc", "kc_sl"})
            Comm::ApplyQtyFormatColumn(e->goodsPanel->grid, QString::fromLatin1(f));
    }
    pendingChanged(true);
    pendingChanged(false);
}

void TF_Cfkb::initcxTab1() { initEntry(cf); }
void TF_Cfkb::initcxTab2() { initEntry(kb); }

// Starts an empty document on one entry tab: resets the header fields, draws a number for today
// and clears the operator's leftover lines under it. tabLoading is "1" for the duration, so the
// change handlers neither ask about dates nor look up stock with half the fields filled.
void TF_Cfkb::initEntry(CfkbEntry& e) {
    e.tabLoading = QStringLiteral("1");
    e.headGoodsSn.clear();
    e.futureDateAnswer = QStringLiteral("0");
    e.futureDateAgreed.clear();
    e.goodsPanel->hide();
    {
        const QSignalBlocker quiet(e.tfind);
        e.tfind->clear();
    }
    e.panels->setCurrentIndex(0);
    const QDate today = Comm::Clock::today();
    e.date->setDate(today);
    // Remembers the day the number was drawn for. dateLeft compares with it to decide whether a
    // new number is needed.
    e.numberDate = today.toString(kCfkbDay);
    // This draw looks at the header table. The number is not reserved by it, so save() checks it
    // again before the header is inserted.
    const QString number = Comm::NextDocNo(e.header, QStringLiteral("gl_djh"), e.prefix);
    e.gldjh->setText(number);
    Comm::FillStaffCombo(e.comUser, QStringLiteral("u_kc"), {});
    if (e.comUser->count() > 0) e.comUser->setCurrentIndex(0);
    e.tnote->clear();
    Comm::FillDocumentWarehouseCombo(e.comCk);
    if (e.comCk->count() > 0) e.comCk->setCurrentIndex(0);
    for (QLabel* l : {e.lblName, e.lblGg, e.lblDw, e.lblColor, e.lblKc, e.lblCbj, e.lblZje}) l->clear();
    e.tgsn->clear();
    e.cost = e.stock = e.total = 0;
    e.costShown = false;
    e.tsl->setValue(1);
    // Lines an earlier unfinished document left under this number would surface in this one.
    DBO::ExecSqlText(QStringLiteral("DELETE FROM %1 WHERE gl_djh = ? AND a_name = ?").arg(e.lines),
                     {number, Comm::adminName});
    openLines(e, number);
    // For the bundle this also sets cost and total to 0 and marks them as shown, since setButtons
    // ends in setKbdZje.
    setButtons(e);
    // next() disables these four, and a document saved from the result panel comes here without
    // passing through previous().
    for (QWidget* w : {static_cast<QWidget*>(e.comCk), static_cast<QWidget*>(e.tsl),
                       static_cast<QWidget*>(e.date), static_cast<QWidget*>(e.btnGoods)})
        w->setEnabled(true);
    // Lowered last, once no more field is set by code.
    e.tabLoading = QStringLiteral("0");
}

QString TF_Cfkb::currentNumber(const CfkbEntry& e) const { return e.gldjh->text(); }

void TF_Cfkb::openCf(const QString& djh) { openLines(cf, djh); }
void TF_Cfkb::openKb(const QString& djh) { openLines(kb, djh); }

// Loads the operator's own lines of one number. The prefix and table are put into the text, so a
// split reads l.cf_dj AS dj and a bundle l.kb_dj AS dj. Left joins keep a line visible even if its
// goods or warehouse record is gone; the names are then empty.
void TF_Cfkb::openLines(CfkbEntry& e, const QString& djh) {
    e.model->setQuery(
        QStringLiteral("SELECT l.id, l.g_sn, l.ck_sn, l.%1dj AS dj, l.%1sl AS sl, l.%1zje AS zje, "
                       "g.g_name, g.dw_name, g.gg_name, g.color_name, c.ck_name FROM %2 l "
                       "LEFT JOIN jxc_goods g ON g.g_sn = l.g_sn "
                       "LEFT JOIN jxc_ckxx c ON c.ck_sn = l.ck_sn "
                       "WHERE l.gl_djh = ? AND l.a_name = ? ORDER BY g.id, l.id")
            .arg(e.p, e.lines),
        {djh, Comm::adminName});
    e.model->open();
    if (e.model->rowCount() > 0) e.grid->setCurrentRow(0);
}

// Returns 0 when no line is selected, and the callers take 0 as nothing to do. The upper bound
// guards against a current row that lies beyond a reloaded, shorter list.
qint64 TF_Cfkb::entryLineId(const CfkbEntry& e) const {
    const int row = e.grid->currentRow();
    return row < 0 || row >= e.model->rowCount() ? 0 : e.model->value(row, QStringLiteral("id")).toLongLong();
}

void TF_Cfkb::setCfButtons() { setButtons(cf); }
void TF_Cfkb::setKbButtons() { setButtons(kb); }

// Call this after the set of lines has changed: it shows or hides the line buttons, allows the
// next step only with at least one line, and for a bundle derives the product's cost anew.
void TF_Cfkb::setButtons(CfkbEntry& e) {
    const bool any = e.model->rowCount() > 0;
    e.btnModi->setVisible(any);
    e.btnDele->setVisible(any);
    e.btnPrint->setVisible(any && !Comm::settings.printOnlyAfterSave());
    e.btnNext->setEnabled(any);
    if (!e.split) setKbdZje();
}

void TF_Cfkb::setKbdZje() {
    // The product costs what its components cost, shared over the bundled quantity (not rounded).
    kb.total = kb.cost = 0;
    if (kb.model->rowCount() > 0) {
        // Components worth 300 in all, bundled into 4 pieces, give a unit cost of 75. A quantity
        // of 0 or less counts as 1, which avoids the division by zero while the field is being
        // filled.
        const double qty = kb.tsl->value() <= 0 ? 1 : kb.tsl->value();
        // The sum is taken from the table and not from the grid, so it covers what is stored for
        // this number and operator even if the grid has not been reloaded.
        kb.total = DBO::QueryDouble(QStringLiteral("SELECT COALESCE(sum(kb_zje), 0) FROM jxc_kbsp "
                                                   "WHERE gl_djh = ? AND a_name = ?"),
                                    {currentNumber(kb), Comm::adminName});
        kb.cost = kb.total / qty;
    }
    kb.lblZje->setText(Comm::NumText(kb.total));
    kb.lblCbj->setText(Comm::NumText(kb.cost));
    // A bundle's cost depends on its lines and not on the product, so it counts as shown before a
    // product is picked, and quantityChanged may recompute it.
    kb.costShown = true;
}

// ---------------------------------------------------------------------------------------------
// Header goods

void TF_Cfkb::openGoods(CfkbEntry& e) {
    if (e.comCk->count() == 0) return Prompt::Info(QStringLiteral("请添加仓库信息！"));
    const QString ck = Comm::CxComboKey(e.comCk, e.comCk->currentIndex());
    const QString columns =
        QStringLiteral("g.id, g.g_sn, g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name, ");
    // A goods that is already a line of this number cannot become the header goods, otherwise a
    // document would turn a goods into itself. The test ignores the operator, as it looks at the
    // number alone.
    const QString notALine =
        QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM %1 l WHERE l.gl_djh = ? AND l.g_sn = g.g_sn)")
            .arg(e.lines);
    QString sql;
    DBO::Params params;
    // A split can only take goods with a stock row in the chosen warehouse, and it gets stock and
    // cost from that row. A bundle may produce goods the warehouse has never held, so its list
    // needs no stock row; it shows g_kc from the goods record and a cost of 0.
    if (e.split) {
        sql = QStringLiteral("SELECT ") + columns +
              QStringLiteral(
                  "k.kc_sl AS kc, k.kc_cbj FROM jxc_goods g JOIN jxc_kcsp k ON k.g_sn = g.g_sn "
                  "AND k.ck_sn = ? WHERE g.g_jy = 0 AND g.g_sn <> '00000000'") +
              notALine + QStringLiteral(" ORDER BY g.g_sn");
        // The warehouse fills the placeholder in the JOIN and the number the one in NOT EXISTS, so
        // this order has to follow the SQL text.
        params << ck << currentNumber(e);
    } else {
        sql = QStringLiteral("SELECT ") + columns +
              QStringLiteral(
                  "g.g_kc AS kc, 0 AS kc_cbj FROM jxc_goods g WHERE g.g_jy = 0 AND "
                  "g.g_sn <> '00000000'") +
              notALine + QStringLiteral(" ORDER BY g.g_sn");
        params << currentNumber(e);
    }
    e.goodsPanel->setSource(
        sql, params,
        {GridColumn::text("g_sn", "商品编号", 100), GridColumn::text("g_name", "商品名称", 170),
         GridColumn::text("dw_name", "单位", 50), GridColumn::text("gg_name", "规格型号", 80),
         GridColumn::text("color_name", "颜色", 60), GridColumn::number("kc", "库存数量", "0.##", 80),
         GridColumn::hidden("kc_cbj"), GridColumn::hidden("g_jm")},
        {QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn")});
    Comm::ApplyQtyFormatColumn(e.goodsPanel->grid, QStringLiteral("kc"));
    {
        // Clearing the field would start a search through textChanged. The blocker leaves the one
        // explicit search below, which also runs when the field was already empty.
        const QSignalBlocker quiet(e.tfind);
        e.tfind->clear();
    }
    e.goodsPanel->search({});
    e.tfind->setFocus();
}

void TF_Cfkb::btnOkClick(CfkbEntry& e, int row) {
    DataGrid* g = e.goodsPanel->grid;
    const auto v = [&](const char* f) { return g->value(row, QString::fromLatin1(f)).toString(); };
    e.tgsn->setText(v("g_sn"));
    e.lblName->setText(v("g_name"));
    e.lblGg->setText(v("gg_name"));
    e.lblDw->setText(v("dw_name"));
    e.lblColor->setText(v("color_name"));
    // next() and save() work with headGoodsSn; the read-only field tgsn is there for display and
    // for warehouseChanged.
    e.headGoodsSn = v("g_sn");
    if (e.split) {
        // For a split the picked row already holds the stock and cost of the chosen warehouse, so
        // no second query is needed. With 3 pieces at a cost of 8 the total is 24.
        e.stock = g->value(row, QStringLiteral("kc")).toDouble();
        e.cost = g->value(row, QStringLiteral("kc_cbj")).toDouble();
        e.total = e.tsl->value() * e.cost;
        e.costShown = true;
        e.lblKc->setText(Comm::NumText(e.stock));
        e.lblCbj->setText(Comm::NumText(e.cost));
        e.lblZje->setText(Comm::NumText(e.total));
    } else {
        showGoods(e, e.headGoodsSn, true);
        // showGoods has just put the product's own stock cost into cost and total. This call must
        // come after it, to replace them with the figures derived from the components.
        setKbdZje();
    }
    e.tsl->setFocus();
}

// The header goods' stock and cost in the chosen warehouse (split: also its total). Without a stock
// row the split forgets the goods; the bundle keeps its product at stock and cost 0.
void TF_Cfkb::showGoods(CfkbEntry& e, const QString& code, bool keepOnMissing) {
    // Reads at most one stock row, the one with the lowest id if the warehouse has several for
    // this goods.
    const DBO::Rows r = DBO::OpenSelectSql(
        QStringLiteral(
            "SELECT g.g_name, g.gg_name, g.dw_name, g.color_name, k.kc_sl, k.kc_cbj FROM jxc_goods g "
            "JOIN jxc_kcsp k ON k.g_sn = g.g_sn AND k.ck_sn = ? WHERE g.g_sn = ? ORDER BY k.id LIMIT 1"),
        {Comm::CxComboKey(e.comCk, e.comCk->currentIndex()), Comm::SanitizeInputKeepMath(code)});
    if (r.isEmpty()) {
        if (!keepOnMissing) {
            e.tgsn->clear();
            for (QLabel* l : {e.lblName, e.lblDw, e.lblGg, e.lblKc, e.lblCbj, e.lblZje}) l->clear();
            e.tsl->setValue(1);
            e.headGoodsSn.clear();
            e.costShown = false;
            e.cost = e.stock = e.total = 0;
            return;
        }
        // The product is kept with zeros, and costShown still becomes true, so later changes of
        // the quantity go on refreshing the figures.
        e.stock = e.cost = e.total = 0;
        e.costShown = true;
        for (QLabel* l : {e.lblKc, e.lblCbj, e.lblZje}) l->setText(QStringLiteral("0"));
        return;
    }
    e.lblName->setText(r.text(0, "g_name"));
    e.lblGg->setText(r.text(0, "gg_name"));
    e.lblDw->setText(r.text(0, "dw_name"));
    e.lblColor->setText(r.text(0, "color_name"));
    e.stock = r.num(0, "kc_sl");
    e.cost = r.num(0, "kc_cbj");
    e.total = e.tsl->value() * e.cost;
    e.costShown = true;
    e.lblKc->setText(Comm::NumText(e.stock));
    e.lblCbj->setText(Comm::NumText(e.cost));
    e.lblZje->setText(Comm::NumText(e.total));
}

void TF_Cfkb::quantityChanged(CfkbEntry& e) {
    // While loading, or before a cost is known, there is nothing to recompute.
    if (e.tabLoading == QLatin1String("1") || !e.costShown) return;
    // A split has a fixed unit cost, so the total follows the quantity: cost 8 and quantity 3 give
    // 24. A bundle has a fixed total, so the unit cost moves instead: 300 over 5 pieces gives 60.
    if (e.split) {
        e.total = e.cost * e.tsl->value();
        e.lblZje->setText(Comm::NumText(e.total));
    } else if (e.tsl->value() > 0) {
        setKbdZje();
    }
}

void TF_Cfkb::warehouseChanged(CfkbEntry& e) {
    if (e.tabLoading == QLatin1String("1")) return;
    const QString code = e.tgsn->text().trimmed();
    // Without a header goods there is no stock to look up; the goods lines are not affected by the
    // header's warehouse.
    if (code.isEmpty() && (e.split || e.headGoodsSn.isEmpty())) return;
    // A split drops its goods if the new warehouse has no stock row for it, because there would be
    // nothing to take apart. A bundle keeps its product.
    if (e.split) return showGoods(e, code, false);
    showGoods(e, e.headGoodsSn, true);
    setKbdZje();
}

// ---------------------------------------------------------------------------------------------
// Date

void TF_Cfkb::dateChanged(CfkbEntry& e) {
    if (e.tabLoading == QLatin1String("1")) return;
    // futureDateAnswer is "0" while no question has been answered, "1" after a refusal and "2"
    // after consent. With an answer given, further changes ask nothing until dateLeft sets it back
    // to "0", so typing a date does not raise the question repeatedly.
    if (e.futureDateAnswer == QLatin1String("1") || e.futureDateAnswer == QLatin1String("2")) return;
    const QString d = e.date->date().toString(kCfkbDay);
    const QString t = Comm::Clock::todayText();
    // Comparing as text works because both sides are written year first with fixed widths, so the
    // order of the strings is the order of the days.
    if (d <= t) return;
    if (FutureDateAccepted(d, t)) {
        e.futureDateAnswer = QStringLiteral("2");
        e.futureDateAgreed = d;
        return;
    }
    e.futureDateAnswer = QStringLiteral("1");
    // Putting today back would raise the change signal again from inside its own handler.
    const QSignalBlocker quiet(e.date);
    e.date->setDate(Comm::Clock::today());
}

void TF_Cfkb::dateLeft(CfkbEntry& e) {
    if (e.tabLoading == QLatin1String("1")) return;
    // After a refusal the user may have gone on typing, and dateChanged let that pass unasked.
    // Leaving the field restores today once more.
    if (e.futureDateAnswer == QLatin1String("1")) {
        const QSignalBlocker quiet(e.date);
        e.date->setDate(Comm::Clock::today());
    }
    e.futureDateAnswer = QStringLiteral("0");
    // Leaving the field without a change of day keeps the number, so merely passing through it
    // draws nothing.
    if (e.date->date().toString(kCfkbDay) == e.numberDate) return;
    try {
        renumber(e);
    } catch (const std::exception&) {
        // The shown number stays; the save renews it if it must.
    }
}

// The save takes a date after today only once the user agreed to it; refused, today comes back.
bool TF_Cfkb::dateSettled(CfkbEntry& e) {
    const QString d = e.date->date().toString(kCfkbDay);
    const QString t = Comm::Clock::todayText();
    // Consent covers the one day it was given for: having agreed to tomorrow, the user is asked
    // again if he then chooses the day after.
    if (d <= t || d == e.futureDateAgreed) return true;
    if (FutureDateAccepted(d, t)) {
        e.futureDateAgreed = d;
        return true;
    }
    {
        const QSignalBlocker quiet(e.date);
        e.date->setDate(Comm::Clock::today());
    }
    e.futureDateAnswer = QStringLiteral("0");
    // Today has come back into the field, so a number drawn for another day no longer fits. The
    // false result then stops the save, and the user sees the changed date before trying again.
    if (t != e.numberDate) renumber(e);
    return false;
}

// The number of the date shown, drawn over the saved documents and then over other operators' working
// lines, with the operator's lines moved along.
void TF_Cfkb::renumber(CfkbEntry& e) {
    const QString d = e.date->date().toString(kCfkbDay);
    const QString old = currentNumber(e);
    QString fresh;
    {
        // Drawing the number and moving the lines belong in one transaction, so the lines are not
        // moved unless the whole step succeeds.
        Comm::Transaction tx;
        fresh = Comm::NextDocNoForDate(e.header, QStringLiteral("gl_djh"), e.prefix, d);
        // The header table does not know the numbers of documents still being entered. If another
        // entry's lines hold the drawn number, the next one is drawn over the line table instead.
        if (Comm::DocNoTaken(e.lines, QStringLiteral("gl_djh"), fresh))
            fresh = Comm::NextDocNoForDate(e.lines, QStringLiteral("gl_djh"), e.prefix, d);
        Comm::MoveDraftLines(e.lines, e.header, QStringLiteral("gl_djh"), old, fresh);
        tx.commit();
    }
    // The window takes over the new number only after the commit. If anything above throws, the
    // label, numberDate and the stored lines still agree on the old one.
    e.numberDate = d;
    e.gldjh->setText(fresh);
    openLines(e, fresh);
    setButtons(e);
}

// ---------------------------------------------------------------------------------------------
// Working lines

void TF_Cfkb::addLines(CfkbEntry& e) {
    // F2 reaches this method from the keyboard too, and lines must not change under a preview that
    // was computed from them.
    if (e.panels->currentIndex() != 0) return;
    pickingSplit = e.split;
    {
        // The inner block ends the guard before the buttons are refreshed, so the arguments hold
        // for the showing of the picker and no longer.
        Comm::ArgGuard args{{Comm::argDocKind, QStringLiteral("cfkb")}, {Comm::argGoodsSn, e.headGoodsSn}};
        // The two pickers are different classes, and the conditional expression needs a common
        // type, hence the cast to the base.
        GoodsPicker* picker = e.split ? static_cast<GoodsPicker*>(F_Cfkb_Add()) : F_Cfkb_Add2();
        picker->setWindow(this);
        Modal::Show(*picker);
    }
    setButtons(e);
}

void TF_Cfkb::modifyLine(CfkbEntry& e) {
    const qint64 id = entryLineId(e);
    if (id == 0) return;
    // The goods code is read before the editor opens, as the reload afterwards may place the line
    // in another row.
    const QString goods = e.model->text(e.grid->currentRow(), QStringLiteral("g_sn"));
    {
        Comm::ArgGuard args{{Comm::argMode, QStringLiteral("cfkb")}, {Comm::argGoodsSn, goods}};
        ShowCfkbLine(e.split, id, lineDate(e.split));
    }
    // Reloading moves the selection to the first row, so the edited line is looked up again by its
    // id, which the edit leaves alone.
    openLines(e, currentNumber(e));
    e.grid->locate(QStringLiteral("id"), QString::number(id));
    if (!e.split) setKbdZje();
}

void TF_Cfkb::deleteLine(CfkbEntry& e) {
    const qint64 id = entryLineId(e);
    if (id == 0 || !Prompt::Ask(QStringLiteral("您确定要删除该商品信息吗！"))) return;
    // The operator's name in the condition keeps the deletion to his own lines, even though the id
    // alone would find the row.
    DBO::ExecSqlText(QStringLiteral("DELETE FROM %1 WHERE id = ? AND a_name = ?").arg(e.lines),
                     {id, Comm::adminName});
    openLines(e, currentNumber(e));
    setButtons(e);
}

// ---------------------------------------------------------------------------------------------
// Wizard

void TF_Cfkb::btnNext2Click() { next(cf); }
void TF_Cfkb::btnNextKb2Click() { next(kb); }

// Moves from entry to result: validates the header, rebuilds the operator's preview rows, shows
// them and locks the fields they depend on. No stock is changed here.
void TF_Cfkb::next(CfkbEntry& e) {
    const EntryTexts& t = textsOf(e);
    if (e.model->rowCount() == 0) return;
    if (e.comCk->count() == 0) return Prompt::Info(QStringLiteral("请添加仓库信息！"));
    if (e.headGoodsSn.isEmpty()) return Prompt::Info(u(t.noGoods));
    // Alt+N can trigger the button while the quantity is still being typed, so the typed text is
    // taken in before it is checked.
    e.tsl->takeTyped();
    const double qty = e.tsl->value();
    if (qty <= 0) return Prompt::Info(u(t.badQty));
    // The quantity is held against two figures: the stock read when the goods was chosen, and the
    // one Comm::StockQty returns now. Exceeding either refuses the step, so stock that has left in
    // the meantime is noticed.
    const QString ck = Comm::CxComboKey(e.comCk, e.comCk->currentIndex());
    // Whatever the negative-stock setting says: a split takes only what the warehouse holds.
    if (e.split && (qty > e.stock || qty > Comm::StockQty(ck, e.headGoodsSn).toDouble()))
        return Prompt::Info(QStringLiteral("拆分数量不允许大于库存数量！"));
    // The quantity may have just changed by takeTyped, and the product's unit cost depends on it,
    // so the cost is derived again before it goes into the preview.
    if (!e.split) setKbdZje();

    {
        Comm::Transaction tx;
        // Splits and bundles share this table and the rows are told apart by operator alone, so
        // the operator's previous preview has to go first, whichever kind it was.
        DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_cfsptmp WHERE a_name = ?"), {Comm::adminName});
        // Writes one preview row, taking the name from the goods record. Because it is an INSERT
        // from a SELECT, a code without a goods record adds no row and raises no error.
        const auto row = [](const QString& g, double cksl, double ckje, double rksl, double rkje, double cur,
                            double after) {
            DBO::ExecSqlText(
                QStringLiteral("INSERT INTO jxc_cfsptmp (g_sn, g_name, tmp_cksl, tmp_ckje, tmp_rksl, "
                               "tmp_rkje, tmp_currkc, tmp_kc, a_name) SELECT ?, g_name, ?, ?, ?, ?, "
                               "?, ?, ? FROM jxc_goods WHERE g_sn = ? ORDER BY id LIMIT 1"),
                {g, cksl, ckje, rksl, rkje, cur, after, Comm::adminName, g});
        };
        // A split of 3 pieces from a stock of 10 shows 3 going out and 7 left. A bundle of 5 at a
        // unit cost of 60 shows 5 coming in worth 300, and a stock of 10 becomes 15.
        if (e.split)
            row(e.headGoodsSn, qty, e.total, 0, 0, e.stock, e.stock - qty);
        else
            row(e.headGoodsSn, 0, 0, qty, e.cost * qty, e.stock, e.stock + qty);
        // Lines move against the header: in for a split, out for a bundle. Their present stock is
        // read from the line's own warehouse, which may differ from the header's.
        for (int i = 0; i < e.model->rowCount(); ++i) {
            const QString g = e.model->text(i, QStringLiteral("g_sn"));
            const double sl = e.model->value(i, QStringLiteral("sl")).toDouble();
            const double zje = e.model->value(i, QStringLiteral("zje")).toDouble();
            const double cur = Comm::StockQty(e.model->text(i, QStringLiteral("ck_sn")), g).toDouble();
            if (e.split)
                row(g, 0, 0, sl, zje, cur, cur + sl);
            else
                row(g, sl, zje, 0, 0, cur, cur - sl);
        }
        tx.commit();
    }
    // The header goods was inserted first, so ordering by id puts it at the top, above the lines.
    e.previewModel->setQuery(QStringLiteral("SELECT * FROM jxc_cfsptmp WHERE a_name = ? ORDER BY id"),
                             {Comm::adminName});
    e.previewModel->open();
    e.panels->setCurrentIndex(1);
    // The preview was computed from these fields. They stay locked until previous() or initEntry
    // releases them, so what is saved is what was shown.
    for (QWidget* w : {static_cast<QWidget*>(e.comCk), static_cast<QWidget*>(e.tsl),
                       static_cast<QWidget*>(e.date), static_cast<QWidget*>(e.btnGoods)})
        w->setEnabled(false);
}

void TF_Cfkb::previous(CfkbEntry& e) {
    // The preview rows may stay in the table, as the following next() deletes them before writing
    // new ones.
    e.panels->setCurrentIndex(0);
    for (QWidget* w : {static_cast<QWidget*>(e.comCk), static_cast<QWidget*>(e.tsl),
                       static_cast<QWidget*>(e.date), static_cast<QWidget*>(e.btnGoods)})
        w->setEnabled(true);
}

void TF_Cfkb::btnOkCf3Click() { save(cf); }
void TF_Cfkb::btnOkKb3Click() { save(kb); }

// Saves the previewed document in two stages: header and final number in one transaction, then the
// audit if it is wanted. The checks and questions come before the transaction, so none is open
// while the user is thinking.
void TF_Cfkb::save(CfkbEntry& e) {
    // The document can be saved only from the result panel, which means that next() has checked
    // it.
    if (e.panels->currentIndex() != 1) return;
    const EntryTexts& t = textsOf(e);
    if (e.comUser->currentText().trimmed().isEmpty()) return Prompt::Info(QStringLiteral("请选择经办人！"));
    if (e.comCk->currentText().trimmed().isEmpty()) return Prompt::Info(QStringLiteral("请选择仓库！"));
    // The audit-on-save setting counts as on unless it says "0" or "False" (empty too).
    if (!dateSettled(e)) return;
    const bool atOnce = Comm::csShdj != QLatin1String("0") && Comm::csShdj != QLatin1String("False");
    if (!Prompt::Ask(u(atOnce ? t.askAtOnce : t.askPending))) return;
    // The next check compares the six characters after the two-letter prefix with the date as
    // yyMMdd, so it relies on both prefixes being two letters long: from a number starting with
    // CF300502 it takes 300502.
    const QString date = e.date->date().toString(kCfkbDay);
    // A date typed but not yet left still gets its own number.
    if (currentNumber(e).mid(2, 6) != e.date->date().toString(QStringLiteral("yyMMdd"))) renumber(e);
    QString number = currentNumber(e);
    {
        Comm::Transaction tx;
        // A number saved meanwhile, or held by another operator's lines, gives way to a fresh one of
        // the date; the operator's lines move with it.
        number = Comm::NumberForNewLines(e.lines, QStringLiteral("gl_djh"), e.prefix, number, date,
                                         {e.header, true});
        number = Comm::NumberForNewLines(e.lines, QStringLiteral("gl_djh"), e.prefix, number, date);
        // The lines are counted again in the table under the final number, as the grid may be out
        // of date. The refusal is thrown before the insert, so no header is written without lines.
        const int lines = DBO::QueryInt(
            QStringLiteral("SELECT count(*) FROM %1 WHERE gl_djh = ? AND a_name = ?").arg(e.lines),
            {number, Comm::adminName});
        if (lines == 0) throw Comm::Refusal(QStringLiteral("单据中没有业务发生，不能保存！"));
        // The header starts with status 0 and an empty checker and check date, which is the
        // pending state, also when the audit follows at once. The unit cost goes in unrounded, as
        // the entry holds it.
        DBO::InsertFieldValues(e.header, {{"gl_djh", number},
                                          {"ck_sn", Comm::CxComboKey(e.comCk, e.comCk->currentIndex())},
                                          {e.dateColumn, date},
                                          {"g_sn", e.headGoodsSn},
                                          {e.p + QStringLiteral("cbj"), e.cost},
                                          {e.p + QStringLiteral("sl"), e.tsl->value()},
                                          {e.p + QStringLiteral("note"), e.tnote->text().trimmed()},
                                          {"u_sn", Comm::CxComboKey(e.comUser, e.comUser->currentIndex())},
                                          {"a_name", Comm::adminName},
                                          {e.p + QStringLiteral("status"), 0},
                                          {e.p + QStringLiteral("checker"), QString()},
                                          {e.p + QStringLiteral("chkrq"), QString()}});
        // Written within the transaction and for pending documents only.
        if (!atOnce)
            Comm::WriteLog(u(t.logPending) + number + QStringLiteral("，共") + QString::number(lines) +
                           QStringLiteral("种商品"));
        tx.commit();
    }
    e.gldjh->setText(number);
    // The audit runs after the commit, so a failure there cannot undo the saved document. A date
    // that is not answered with "ok" is reported, and the document likewise stays pending.
    if (atOnce) {
        const QString answer = DocumentWindow::checkDocumentDate(number, date);
        if (answer != QLatin1String("ok")) {
            Prompt::Info(answer);
        } else {
            try {
                audit(e, number);
            } catch (const std::exception& ex) {
                // The saved document stays pending; the user finds it on the pending tab.
                Guarded::report(ex);
            }
        }
    }
    // Reached whatever the audit's outcome, since the document is saved by then. Staying on the
    // result panel would invite saving the same entry again.
    initEntry(e);
}

void TF_Cfkb::checkDj(const QString& djh) { audit(cf, djh); }
void TF_Cfkb::checkDjKb(const QString& djh) { audit(kb, djh); }

void TF_Cfkb::audit(const CfkbEntry& e, const QString& djh) {
    if (e.split)
        Comm::AuditSplit(djh);
    else
        Comm::AuditBundle(djh);
}

// ---------------------------------------------------------------------------------------------
// Printing of the document being entered

void TF_Cfkb::setPrintValue(CfkbEntry& e, bool preview) {
    // Repeats the conditions under which setButtons hides the print button, so a call from
    // elsewhere is held to them as well.
    if (e.model->rowCount() == 0 || Comm::settings.printOnlyAfterSave()) return;
    *m_report = Report();
    // The kind and the cost right choose among four templates: a split gives cfd.fr3 for an
    // operator who may see costs and cfd2.fr3 for one who may not, a bundle kbd.fr3 or kbd2.fr3.
    const QString stem = e.split ? QStringLiteral("cfd") : QStringLiteral("kbd");
    if (!m_report->loadTemplate(stem + (Comm::canSeeCost ? QStringLiteral(".fr3") : QStringLiteral("2.fr3"))))
        return Prompt::Info(m_report->error());
    const DBO::Rows company = DBO::OpenSelectSql(QStringLiteral(
        "SELECT com_name, com_tele, com_lxr, com_address FROM jxc_company ORDER BY id LIMIT 1"));
    // Without a company record the variables are set to empty text, so the template still gets a
    // value for them.
    const auto c = [&](const char* f) { return company.isEmpty() ? QString() : company.text(0, f); };
    m_report->setVariable(QStringLiteral("comName"), c("com_name"));
    m_report->setVariable(QStringLiteral("comTele"), c("com_tele"));
    if (e.split) m_report->setVariable(QStringLiteral("comLxr"), c("com_lxr"));
    m_report->setVariable(QStringLiteral("comAddress"), c("com_address"));
    m_report->setVariable(QStringLiteral("jhDate"), e.date->date().toString(kCfkbDay));
    // Header data comes from the widgets, because the document has no header row in the database
    // yet.
    m_report->setVariable(QStringLiteral("aName"), Comm::adminName);
    m_report->setVariable(QStringLiteral("ckName"), e.comCk->currentText());
    m_report->setVariable(QStringLiteral("uName"), e.comUser->currentText());
    m_report->setVariable(QStringLiteral("gName"), e.lblName->text());
    m_report->setVariable(QStringLiteral("gSn"), e.headGoodsSn);
    m_report->setVariable(QStringLiteral("dwName"), e.lblDw->text());
    m_report->setVariable(QStringLiteral("ggName"), e.lblGg->text());
    m_report->setVariable(QStringLiteral("colorName"), e.lblColor->text());
    m_report->setVariable(QStringLiteral("cfCbj"), e.lblCbj->text());
    m_report->setVariable(QStringLiteral("cfSl"), e.tsl->text());
    m_report->setVariable(QStringLiteral("cfZje"), e.lblZje->text());
    m_report->setVariable(QStringLiteral("cfNote"), e.tnote->text());
    // The lines, unlike the header, are already stored and are fetched by the current number.
    m_report->setLines(Comm::BuildPrintLinesSql(currentNumber(e), e.prefix));
    if (preview)
        m_report->preview(this);
    else
        m_report->print(1, true, this);
    // Comes after both outputs, since preview and print still read the lines.
    m_report->closeLines();
}

// ---------------------------------------------------------------------------------------------
// Keys

void TF_Cfkb::keyPressEvent(QKeyEvent* event) {
    const int index = pageControl->currentIndex();
    if (index <= 1) {
        CfkbEntry& e = entry(index == 0);
        // While the goods panel is open it takes F5 and Esc for itself; passed on, they would
        // reach the window's own handling instead of the panel's.
        if (e.goodsPanel->isVisible()) {
            if (event->key() == Qt::Key_F5) return void(e.goodsPanel->handleSave());
            if (event->key() == Qt::Key_Escape) return void(e.goodsPanel->handleExit());
        }
        if (event->key() == Qt::Key_F2 && e.panels->currentIndex() == 0) {
            // Key events do not go through Guarded::connect, so exceptions are caught and reported
            // here; they must not escape from a Qt event handler.
            try {
                addLines(e);
            } catch (const std::exception& ex) {
                Guarded::report(ex);
            }
            return;
        }
    } else if (event->key() == Qt::Key_Escape) {
        return;  // the list tabs close only by their button
    }
    FormBase::keyPressEvent(event);
}

void TF_Cfkb::onSaveKey() {
    const int index = pageControl->currentIndex();
    // On the entry panel the save key does nothing; the way to a saved document leads through
    // next().
    if (index <= 1 && entry(index == 0).panels->currentIndex() == 1) save(entry(index == 0));
}

void TF_Cfkb::onQueryKey() {
    // The numbers are the tab positions used in the constructor. On the entry tabs, 0 and 1, there
    // is nothing to query.
    switch (pageControl->currentIndex()) {
        case 2:
            return btnSearchClick();
        case 3:
            return btnSearch2Click();
        case 4:
            return btnSearch5Click();
        case 5:
            return btnSearch6Click();
        default:
            return;
    }
}

TF_Cfkb* F_Cfkb() { return Kept<TF_Cfkb>::get(); }

#include "moc_Cfkb.cpp"
