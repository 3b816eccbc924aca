/*
 * Runs the invoice window for purchases and sales alike, taking whatever differs between them from
 * the InvoiceSide it is given. invoiceSpec describes two pages, the register and the statistics,
 * for the base ListWindow; the constructor then adds a summary grid to each, which trades places
 * with the detail grid. Which of the two grids is shown steers searching, exporting, printing and
 * most buttons. A search of a detail grid goes through the base class, that of a summary through
 * the window's own model. Handlers test page, grid, row and right before they change data, and
 * afterwards search again so that the list shows what is stored. The dialogs get their input from
 * the window itself, Comm::argMode and the side's party slot.
 */
#include "finance/InvoiceWindow.h"

#include <QBoxLayout>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/state/CommArgs.h"
#include "core/state/CommRights.h"
#include "core/state/CommSettings.h"
#include "finance/InvoiceDialogs.h"
#include "kit/CommFormats.h"
#include "kit/GridExport.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/QuickPicker.h"
#include "kit/report/PrintDocument.h"
#include "kit/report/Report.h"
#include "platform/GuardedConnect.h"
#include "platform/Modal.h"
#include "platform/Prompt.h"

namespace {

// The format the amount columns start with; activated() later hands the same columns to the Comm
// amount formats.
const QString kMoney = QStringLiteral("0.00");
const QString kDay = QStringLiteral("yyyy-MM-dd");

// The buttons of each page; "退出" stands on both.
const QStringList kRegisterButtons{QStringLiteral("btn_Check"),   QStringLiteral("btn_Add"),
                                   QStringLiteral("btn_Modi"),    QStringLiteral("btn_Dele"),
                                   QStringLiteral("btn_Export2"), QStringLiteral("btn_Prin2")};
// These names have to match the action names in invoiceSpec. A name that finds no button is
// skipped without a message, and a button missing from both lists stays visible on both pages, as
// btn_Exit does.
const QStringList kStatisticsButtons{QStringLiteral("btn_ChaKan"), QStringLiteral("btn_Xgjj"),
                                     QStringLiteral("btn_UnChk"),  QStringLiteral("btn_Cxjs"),
                                     QStringLiteral("btn_Export"), QStringLiteral("btn_Prin")};

// Both pages get the same slot, so a party picked on one page is also the one the other reads
// through it. Only the names of the field, button and panel differ per page.
ReportParty partyOf(const InvoiceSide& s, const QString& field, const QString& button, const QString& panel) {
    ReportParty p;
    p.label = s.partyLabel;
    p.field = field;
    p.button = button;
    p.panel = panel;
    p.slot = s.slot;
    p.snField = s.partyKey;
    p.nameField = s.partyNameField;
    p.source = s.pickerSource;
    p.clearSlotOnActivation = true;
    p.beforeTexts = true;
    return p;
}

// The register summary has three columns, the statistics summary six. The field names must agree
// with what the summary statements return and with the lists in activated(), which format the
// amounts.
std::vector<GridColumn> summaryColumns(const InvoiceSide& s, bool statistics) {
    GridColumn party = GridColumn::text("fp_ghskh", s.partyNoCaption, 90);
    if (statistics || s.registerSummaryCount) party.count(QStringLiteral("记录数："));
    std::vector<GridColumn> c{party, GridColumn::text(s.partyAlias, s.partyNameCaption, 180)};
    if (!statistics) {
        c.push_back(GridColumn::number("yfje", "未开票金额", kMoney, 110).sum());
        return c;
    }
    c.push_back(GridColumn::number("qcje", "期初应开", kMoney, 100).sum());
    c.push_back(GridColumn::number("yfje", "本期应开", kMoney, 100).sum());
    c.push_back(GridColumn::number("kpje", "本期已开", kMoney, 100).sum());
    c.push_back(GridColumn::number("wfje", "期末应开票金额", kMoney, 110).sum());
    return c;
}

// Runs as an argument of the base class constructor, when neither ListWindow nor m_side exists
// yet. The window pointer may therefore only be stored in the lambdas here, not used; values
// needed at once come from the side parameter.
ListSpec invoiceSpec(const InvoiceSide& s, InvoiceWindow* w) {
    ReportPage reg;
    reg.name = QStringLiteral("cxTab1");
    reg.title = s.title;
    reg.periodNames = {QStringLiteral("tdate21"), QStringLiteral("tdate22"), QStringLiteral("btnMenu2")};
    reg.queryName = QStringLiteral("btnSearch2");
    reg.party = partyOf(s, QStringLiteral("tkey21"), QStringLiteral("btnGhsSele2"), s.registerPicker);
    reg.texts = {{QStringLiteral("tkey22"), QStringLiteral("单据号/备注："), 130}};
    reg.searchOnShow = true;
    reg.note = QStringLiteral("注：修改、删除功能只对单据号以“%1”开头的单据起作用。").arg(s.handPrefix);
    // Called for a search rather than once, so the party condition follows what stands in the
    // field at that moment.
    reg.statement = [w](ReportSearch& q) {
        return Invoices::RegisterDetail(w->side(), q, w->partyFiltered(InvoiceWindow::Register));
    };
    // The hidden id travels with the row because btn_DeleClick deletes by it, while auditing goes
    // by gl_djh.
    reg.columns = {GridColumn::text("gl_djh", "单据号", 120).count(QStringLiteral("记录数：")),
                   GridColumn::text("fp_rq", "开单日期", 85),
                   GridColumn::text("fp_no", "发票号码", 100),
                   GridColumn::number("fp_yfje", "应开票金额", kMoney, 90).sum(),
                   GridColumn::number("fp_kpje", "已开票金额", kMoney, 90).sum(),
                   GridColumn::text("fp_djtxt", "单据类型", 85),
                   GridColumn::text(s.partyAlias, s.partyNameCaption, 150),
                   GridColumn::text("u_name", "经办人", 70),
                   GridColumn::text("a_name", "操作员", 70),
                   GridColumn::text("fp_note", "备注", 160),
                   GridColumn::hidden("id")};

    ReportPage stats;
    stats.name = QStringLiteral("cxTab2");
    stats.title = s.statisticsTitle;
    stats.periodNames = {QStringLiteral("tdate11"), QStringLiteral("tdate12"), QStringLiteral("btnMenu1")};
    stats.queryName = QStringLiteral("btnSearch1");
    stats.party = partyOf(s, s.statisticsPartyField, QStringLiteral("btnGhsSele"), s.statisticsPicker);
    stats.texts = {{QStringLiteral("tkey2"), QStringLiteral("单据号/备注："), 130}};
    stats.templateName = s.detailTemplate;
    stats.statement = [w](ReportSearch& q) {
        return Invoices::StatisticsDetail(w->side(), q, w->partyFiltered(InvoiceWindow::Statistics));
    };
    // The hidden id is what btn_UnChkClick passes on to exclude the row.
    stats.columns = {GridColumn::text("fp_ghskh", s.partyNoCaption, 90).count(QStringLiteral("记录数：")),
                     GridColumn::text(s.partyAlias, s.partyNameCaption, 125),
                     GridColumn::text("fp_rq", "开单日期", 85),
                     GridColumn::text("gl_djh", "单据号", 115),
                     GridColumn::text("fp_no", "发票号码", 80),
                     GridColumn::number("fp_qcje", "期初应开", kMoney, 80).sum(),
                     GridColumn::number("fp_yfje", "本期应开", kMoney, 80).sum(),
                     GridColumn::number("fp_kpje", "本期已开", kMoney, 80).sum(),
                     GridColumn::number("fp_ljje", "期末应开金额", kMoney, 95),
                     GridColumn::text("fp_djtxt", "单据类型", 80),
                     GridColumn::text("fp_kprq", "开票日期", 85),
                     GridColumn::text("u_name", "经办人", 65),
                     GridColumn::text("a_name", "操作员", 60),
                     GridColumn::text("fp_note", "备注", 100),
                     GridColumn::hidden("id"),
                     GridColumn::hidden("dsort")};

    ListSpec l;
    l.className = s.className;
    l.title = s.title;
    l.size = QSize(1260, 620);
    l.pages = {reg, stats};
    // A double click on a register row modifies it.
    l.modify = [w](ListWindow&) {
        // On the statistics page a double click does nothing. On the register btn_ModiClick makes
        // its own tests, so a row that is not a hand invoice is passed over there.
        if (w->currentPage() == InvoiceWindow::Register) w->btn_ModiClick();
    };
    const auto onRegister = [w] { return w->currentPage() == InvoiceWindow::Register; };
    const auto onStatistics = [w] { return w->currentPage() == InvoiceWindow::Statistics; };
    // Holds the address of the side record, not of the parameter; this works because the records
    // are function statics that outlive the window.
    const auto handRow = [w, s = &s] {
        return w->currentText(QStringLiteral("gl_djh")).startsWith(s->handPrefix);
    };
    const int auditRight = s.auditRight;
    // Asks for the right whenever it is called, so nothing is cached. The audit handlers ask again
    // through refused() before they touch data.
    const auto mayAudit = [auditRight] { return Comm::HasRight(QStringLiteral("wlzk"), auditRight); };
    // Adds the pop-up conditions to an action. One list serves both pages, so an entry that
    // belongs to one page carries a page test; without the second argument menuEnabled stays an
    // empty function.
    auto item = [](ListAction a, std::function<bool()> shown, std::function<bool()> enabled = {}) {
        a.menuShown = std::move(shown);
        a.menuEnabled = std::move(enabled);
        return a;
    };
    using K = ListAction::Kind;
    ListAction checkAll =
        ListAction::custom(QStringLiteral("btn_Check"), QStringLiteral("审核全部"), {}, [w] {
            w->btn_CheckClick();
        }).onlyWhen(mayAudit);
    // Export and print are there twice because each page has its own named buttons, but both pairs
    // call the same two functions, which work on whichever grid is visible. An empty caption or
    // menu text marks an action used in one place only: btn_Check has no menu text, btnRCheck no
    // button caption.
    l.actions = {
        checkAll,
        // The register grid's pop-up: audit follows "审核全部", modify and delete only hand invoices.
        item(ListAction::custom(
                 QStringLiteral("btnRCheck"), {}, s.auditItem, [w] { w->auditCurrent(); }, true)
                 .onlyWhen(mayAudit),
             onRegister),
        item(ListAction::custom(QStringLiteral("btn_Add"), QStringLiteral("增加"), QStringLiteral("增加(&X)"),
                                [w] { w->btn_AddClick(); }),
             onRegister),
        item(ListAction::custom(
                 QStringLiteral("btn_Modi"), QStringLiteral("修改"), QStringLiteral("修改(&Y)"),
                 [w] { w->btn_ModiClick(); }, true),
             onRegister, handRow),
        item(ListAction::custom(
                 QStringLiteral("btn_Dele"), QStringLiteral("删除"), QStringLiteral("删除(&Z)"),
                 [w] { w->btn_DeleClick(); }, true),
             onRegister, handRow),
        ListAction::custom(QStringLiteral("btn_Export2"), QStringLiteral("导出"), {},
                           [w] { w->exportVisible(); }),
        ListAction::custom(QStringLiteral("btn_Prin2"), QStringLiteral("打印"), {},
                           [w] { w->printVisible(); }),
        ListAction::custom(QStringLiteral("btn_ChaKan"), QStringLiteral("查看单据"), {},
                           [w] { w->btn_ChaKanClick(); }),
        ListAction::custom(QStringLiteral("btn_Xgjj"), QStringLiteral("发票登记"), {},
                           [w] { w->btn_XgjjClick(); }),
        item(ListAction::custom(QStringLiteral("btn_UnChk"), QStringLiteral("排除单据"), s.excludeItem,
                                [w] { w->btn_UnChkClick(); }),
             onStatistics),
        ListAction::custom(QStringLiteral("btn_Cxjs"), QStringLiteral("重新计算"), {},
                           [w] { w->btn_CxjsClick(); }),
        ListAction::custom(QStringLiteral("btn_Export"), QStringLiteral("导出"), {},
                           [w] { w->exportVisible(); }),
        ListAction::custom(QStringLiteral("btn_Prin"), QStringLiteral("打印"), {},
                           [w] { w->printVisible(); }),
        ListAction::of(K::Exit, QStringLiteral("btn_Exit"), QStringLiteral("退出"), {}),
    };
    return l;
}

}  // namespace

// Gives each page its summary grid and the pair of radio buttons that switch between summary and
// detail. The base constructor has already built the pages from the spec, which is why their
// widgets and layouts can be extended here.
InvoiceWindow::InvoiceWindow(const InvoiceSide& side, QWidget* parent)
    : ListWindow(invoiceSpec(side, this), parent), m_side(side) {
    for (int page : {Register, Statistics}) {
        // The page's summary in place of its detail, searched with the same filters.
        m_summaryModel[page] = new SqlRowModel(this);
        m_summaryModel[page]->setGridMode(true);
        // The party number is the key, as the summary is a list by party.
        m_summaryModel[page]->setKeyField(QStringLiteral("fp_ghskh"));
        auto* grid = new DataGrid(pageWidget(page));
        grid->setObjectName(page == Register ? QStringLiteral("cxGrid3") : QStringLiteral("cxGrid4"));
        grid->setColumns(summaryColumns(side, page == Statistics));
        grid->setModel(m_summaryModel[page]);
        grid->hide();
        // Placed directly after the detail grid in the same layout. As only one of the two is
        // visible, the summary takes over the place of the detail.
        pageLayout(page)->insertWidget(pageLayout(page)->indexOf(pageGrid(page)) + 1, grid, 1);
        m_summaryGrid[page] = grid;
        // Relies on the first item of the page layout being the box layout with the filter fields.
        // The cast yields null for anything else, so a change to the order of the page's items
        // must be carried over here.
        auto* bar = qobject_cast<QBoxLayout*>(pageLayout(page)->itemAt(0)->layout());
        // Register widgets end in 2 and statistics widgets have no suffix: rHzb2 and rMxb2 against
        // rHzb and rMxb.
        const QString n = page == Register ? QStringLiteral("2") : QString();
        auto* summary = new QRadioButton(QStringLiteral("汇总表"), pageWidget(page));
        summary->setObjectName(QStringLiteral("rHzb") + n);
        auto* detail = new QRadioButton(QStringLiteral("明细表"), pageWidget(page));
        detail->setObjectName(QStringLiteral("rMxb") + n);
        // Inserts before the last item of the bar, which stays last. With six items the summary
        // button goes to index 5; the count is then seven, so the detail button goes to index 6,
        // to its right.
        bar->insertWidget(bar->count() - 1, summary);
        bar->insertWidget(bar->count() - 1, detail);
        (page == Register ? rHzb2 : rHzb) = summary;
        (page == Register ? rMxb2 : rMxb) = detail;
        // Uses clicked, which setChecked does not emit, so the resets in showSummary start no
        // search. The grids are switched first because searchPage chooses its model by the grid
        // that is shown.
        Guarded::connect(summary, &QRadioButton::clicked, this, [this, page] {
            showSummary(page, true);
            searchPage(page);
        });
        Guarded::connect(detail, &QRadioButton::clicked, this, [this, page] {
            showSummary(page, false);
            searchPage(page);
        });
    }
    // A balance still to be invoiced shows in red.
    const auto red = [](const SqlRowModel* model, const QString& field) {
        // Colours only the named field, and any value other than zero, negative ones included. The
        // invalid QColor returned otherwise means no colour of its own.
        return [model, field](int row, const QString& f) {
            return f == field && model->value(row, f).toDouble() != 0 ? QColor(Qt::red) : QColor();
        };
    };
    pageModel(Statistics)->setTextColour(red(pageModel(Statistics), QStringLiteral("fp_ljje")));
    m_summaryModel[Statistics]->setTextColour(red(m_summaryModel[Statistics], QStringLiteral("wfje")));
    // The two pages have different buttons, so the row of buttons is sorted out again at each page
    // change.
    Guarded::connect(this, &ListWindow::pageShown, this, [this] { showPageButtons(); });
}

// Without the reset, a window left on a summary would come back on it, and the search would fill
// the summary model instead of the detail.
void InvoiceWindow::FormActivate() {
    // Both pages open on their detail, before the activation searches.
    for (int page : {Register, Statistics}) showSummary(page, false);
    ListWindow::FormActivate();
}

// Formats cells and footers of the amount columns in all four grids. A money column added in
// invoiceSpec or summaryColumns needs its field name here too, or it keeps the plain starting
// format.
void InvoiceWindow::activated() {
    for (const char* f : {"fp_yfje", "fp_kpje"}) {
        Comm::ApplyAmountFormatColumn(pageGrid(Register), QString::fromLatin1(f));
        Comm::ApplyAmountFooterFormat(pageGrid(Register), QString::fromLatin1(f));
    }
    for (const char* f : {"fp_qcje", "fp_yfje", "fp_kpje", "fp_ljje"}) {
        Comm::ApplyAmountFormatColumn(pageGrid(Statistics), QString::fromLatin1(f));
        Comm::ApplyAmountFooterFormat(pageGrid(Statistics), QString::fromLatin1(f));
    }
    for (const char* f : {"yfje", "qcje", "kpje", "wfje"}) {
        Comm::ApplyAmountFormatColumn(m_summaryGrid[Statistics], QString::fromLatin1(f));
        Comm::ApplyAmountFooterFormat(m_summaryGrid[Statistics], QString::fromLatin1(f));
    }
    Comm::ApplyAmountFormatColumn(m_summaryGrid[Register], QStringLiteral("yfje"));
    Comm::ApplyAmountFooterFormat(m_summaryGrid[Register], QStringLiteral("yfje"));
    showPageButtons();
}

// Works from the current page alone, so it can be called at any time and as often as needed.
void InvoiceWindow::showPageButtons() {
    const bool reg = currentPage() == Register;
    for (const QString& name : kRegisterButtons)
        if (auto* b = findChild<QPushButton*>(name)) b->setVisible(reg);
    for (const QString& name : kStatisticsButtons)
        if (auto* b = findChild<QPushButton*>(name)) b->setVisible(!reg);
}

// Asks for visibility relative to the page, not on screen. The answer is therefore right even
// while the page lies behind the other tab or the window has not been shown yet, which
// FormActivate and searches of a page in the background depend on.
bool InvoiceWindow::summaryShown(int page) const {
    return m_summaryGrid[page]->isVisibleTo(pageWidget(page));
}

// Keeps the two grids and the two radio buttons in step, so that exactly one grid of the page is
// shown. It does not search: the grid that appears holds its earlier rows until the caller runs
// searchPage.
void InvoiceWindow::showSummary(int page, bool on) {
    m_summaryGrid[page]->setVisible(on);
    pageGrid(page)->setVisible(!on);
    (page == Register ? rHzb2 : rHzb)->setChecked(on);
    (page == Register ? rMxb2 : rMxb)->setChecked(!on);
}

// The grid the user is looking at; export and print take their rows from it.
DataGrid* InvoiceWindow::visibleGrid() const {
    return summaryShown(currentPage()) ? m_summaryGrid[currentPage()] : pageGrid(currentPage());
}

// Judges by the text in the field, not by the slot: blanks alone count as no party, and a typed
// name counts even if it was never picked.
bool InvoiceWindow::partyFiltered(int page) const { return !pageSupplier(page)->text().trimmed().isEmpty(); }

// Chooses among the four statement builders by page and kind. They receive the search by reference
// and may add to it, so its parameters are to be read only after this call.
QString InvoiceWindow::statement(int page, bool summary, ReportSearch& search) const {
    const bool party = partyFiltered(page);
    if (page == Register)
        return summary ? Invoices::RegisterSummary(m_side, search, party)
                       : Invoices::RegisterDetail(m_side, search, party);
    return summary ? Invoices::StatisticsSummary(m_side, search, party)
                   : Invoices::StatisticsDetail(m_side, search, party);
}

// Replaces the base search only while the summary is shown, with the same filters that pageSearch
// collects for the detail.
void InvoiceWindow::searchPage(int index) {
    if (!summaryShown(index)) return ListWindow::searchPage(index);
    ReportSearch search = pageSearch(index);
    // Must come before setQuery reads search.params, since building the statement may still change
    // them.
    const QString sql = statement(index, true, search);
    m_summaryModel[index]->setQuery(sql, search.params);
    m_summaryModel[index]->open();
    // Sent here because the base search, which is bypassed for a summary, has no part in this
    // path.
    emit pageSearched(index);
}

// Returns true when the user may not go on, and has then already told them, so callers simply
// return. For position 12 and the function 删除 a user without the right reads 您没有权限进行删除！.
bool InvoiceWindow::refused(int position, const QString& function) const {
    if (Comm::HasRight(QStringLiteral("wlzk"), position)) return false;
    Prompt::Info(QStringLiteral("您没有权限进行") + function + QStringLiteral("！"));
    return true;
}

// The same test as the pop-up's handRow. It is repeated in the handlers because the page buttons
// and the double click do not pass through the pop-up's conditions.
bool InvoiceWindow::handInvoice() const {
    return currentText(QStringLiteral("gl_djh")).startsWith(m_side.handPrefix);
}

// The new invoice is for the party in the slot; a name that was only typed does not fill it, and
// with an empty slot the user is asked to choose. The list is searched again however the dialog
// was closed.
void InvoiceWindow::btn_AddClick() {
    if (currentPage() != Register) return;
    if (m_side.slot->isEmpty()) return Prompt::Info(m_side.partyMissing);
    InvoiceEdit* dialog = m_side.edit();
    dialog->setSource(this);
    {
        // The dialog learns from argMode whether it adds or modifies, so this has to be set before
        // it is shown.
        Comm::ArgGuard args(Comm::argMode, QStringLiteral("add"));
        Modal::Show(*dialog);
    }
    searchPage(Register);
}

// On the summary the user is told to change to the detail, since a summary row stands for a party
// and not for one invoice. A missing row or a number without the hand prefix ends the call without
// a message.
void InvoiceWindow::btn_ModiClick() {
    if (currentPage() != Register) return;
    if (summaryShown(Register)) return Prompt::Info(QStringLiteral("修改操作只能在“明细表”进行。"));
    if (currentRow() < 0 || !handInvoice()) return;
    InvoiceEdit* dialog = m_side.edit();
    // The dialog reads the window's current row, so the source has to be set before it opens, and
    // the list is searched only after it has closed.
    dialog->setSource(this);
    {
        Comm::ArgGuard args(Comm::argMode, QStringLiteral("modi"));
        Modal::Show(*dialog);
    }
    searchPage(Register);
}

// The right is tested before the question, so nobody is asked to confirm something they may not
// do. The list is read again whether or not the deletion went through, which also removes a row
// that was audited meanwhile.
void InvoiceWindow::btn_DeleClick() {
    if (currentPage() != Register) return;
    if (summaryShown(Register)) return Prompt::Info(QStringLiteral("删除操作只能在“明细表”进行。"));
    if (currentRow() < 0 || !handInvoice()) return;
    if (refused(m_side.manageRight, QStringLiteral("删除"))) return;
    if (!Prompt::Ask(QStringLiteral("您确定要删除该发票信息吗！"))) return;
    // Audited on another machine since the list was read: it stays.
    if (!Invoices::DeleteHandInvoice(m_side, currentText(QStringLiteral("id")).toLongLong()))
        Prompt::Info(QStringLiteral("该单据已审核，不能删除！"));
    searchPage(Register);
}

// Audits the one selected row by its document number, whatever its prefix: unlike modify and
// delete, this is not limited to hand invoices.
void InvoiceWindow::auditCurrent() {
    if (currentPage() != Register) return;
    if (summaryShown(Register)) return Prompt::Info(QStringLiteral("审核操作只能在“明细表”进行。"));
    if (currentRow() < 0) return;
    if (refused(m_side.auditRight, QStringLiteral("审核"))) return;
    if (!Prompt::Ask(QStringLiteral("您确定要审核当前选中的单据吗！"))) return;
    // On failure the list is refreshed first and the exception then passed on, so the rows behind
    // the error message already show the stored state.
    try {
        Invoices::AuditInvoice(m_side, currentText(QStringLiteral("gl_djh")));
    } catch (...) {
        searchPage(Register);
        throw;
    }
    searchPage(Register);
}

// Returns without a message on the wrong page, on the summary or with an empty list, before the
// right is tested. It covers the rows that the last search brought, not every pending invoice in
// the database.
void InvoiceWindow::btn_CheckClick() {
    if (currentPage() != Register || summaryShown(Register) || pageGrid(Register)->totalRowCount() == 0)
        return;
    if (refused(m_side.auditRight, QStringLiteral("审核"))) return;
    if (!Prompt::Ask(QStringLiteral(
            "您的操作将审核当前列表中所有未审核的单据，确认吗？\r\n\r\n（如需审核某个单据，请按右键！）")))
        return;
    // The numbers as listed, first to last; each its own transaction.
    const DBO::Rows rows = pageModel(Register)->allRows();
    // The first failure ends the loop. If the third of five numbers fails, the first two stay
    // audited and the last two are not tried; the search before the rethrow makes that visible.
    try {
        for (int r = 0; r < rows.count(); ++r) Invoices::AuditInvoice(m_side, rows.text(r, "gl_djh"));
    } catch (...) {
        searchPage(Register);
        throw;
    }
    searchPage(Register);
}

// Opens the registration of an invoice for the selected document. The first two characters of its
// number decide whether that is possible: for purchases CJ goes on, while CT gets the side's
// refusal text.
void InvoiceWindow::btn_XgjjClick() {
    if (currentPage() != Statistics) return;
    if (summaryShown(Statistics)) return Prompt::Info(QStringLiteral("发票登记只能在“明细表”进行！"));
    if (currentRow() < 0) return;
    // Copied before the dialog and the new search, because the row has to be found again by this
    // number afterwards.
    const QString number = currentText(QStringLiteral("gl_djh"));
    if (!m_side.registrable.contains(number.left(2))) return Prompt::Info(m_side.registerRefused);
    if (refused(m_side.manageRight, QStringLiteral("发票登记"))) return;
    // An amount already invoiced does not block a further invoice; it only asks first. An empty
    // amount reads as 0 and raises no question.
    if (currentText(QStringLiteral("fp_kpje")).toDouble() != 0 &&
        !Prompt::Ask(QStringLiteral("该单据发票已开，需要继续开票吗？")))
        return;
    InvoiceRegister* dialog = m_side.documentInvoice();
    dialog->setSource(this);
    // A cancelled dialog leaves the list and the selected row untouched, unlike add and modify,
    // which search in either case.
    if (Modal::Show(*dialog) != QDialog::Accepted) return;
    searchPage(Statistics);
    pageGrid(Statistics)->locate(QStringLiteral("gl_djh"), number);
}

// Takes a document out of the statistics and, as the question tells the user, back to the register
// to wait there. It needs the audit right, not the manage right. Rows without a document number
// are refused.
void InvoiceWindow::btn_UnChkClick() {
    if (currentPage() != Statistics) return;
    if (summaryShown(Statistics)) return Prompt::Info(QStringLiteral("排除发票只能在明细表进行！"));
    if (currentRow() < 0) return;
    if (currentText(QStringLiteral("gl_djh")).isEmpty())
        return Prompt::Info(QStringLiteral("单据号为空不能排除！"));
    if (refused(m_side.auditRight, QStringLiteral("排除单据"))) return;
    if (!Prompt::Ask(QStringLiteral(
            "该单据不开发票或发票不正确，从列表中排除，\r\n\r\n转到发票管理中等待处理，继续吗？")))
        return;
    // As with auditing, the list is refreshed before the error is passed on.
    try {
        Invoices::ExcludeInvoice(m_side, currentText(QStringLiteral("id")).toLongLong());
    } catch (...) {
        searchPage(Statistics);
        throw;
    }
    searchPage(Statistics);
}

// Recomputes from the first day of the statistics period, whichever grid is shown. With an empty
// party field the key is empty too, which stands for all parties of the side; the slot is then
// ignored even if an earlier pick is still in it.
void InvoiceWindow::btn_CxjsClick() {
    InvoiceRecompute* dialog = m_side.recompute();
    const QString typed = pageSupplier(Statistics)->text().trimmed();
    // A typed name never picked recomputes the party in the slot, nobody when it is empty.
    dialog->prepare(typed, typed.isEmpty() ? QString() : *m_side.slot, pageFrom(Statistics)->date());
    // argMode starts empty, so an older value cannot pass for the dialog's answer. The guard
    // stands in the function's own scope, not in an inner block as in btn_AddClick, because the
    // answer is read after the dialog has closed.
    Comm::ArgGuard args(Comm::argMode, QString());
    Modal::Show(*dialog);
    // A run leaves 1 here; a dialog closed without one leaves it empty, and the list needs no new
    // search.
    if (!Comm::argMode.isEmpty()) searchPage(Statistics);
}

// Rows whose number does not begin with one of the side's viewable prefixes are ignored without a
// message, as are the summary and a missing row.
void InvoiceWindow::btn_ChaKanClick() {
    if (currentPage() != Statistics || summaryShown(Statistics) || currentRow() < 0) return;
    const QString number = currentText(QStringLiteral("gl_djh"));
    if (!m_side.viewable.contains(number.left(2))) return;
    // Only a sale asks for its template (csCs010).
    Report report;
    // A false result means there is nothing to preview, so the function ends here.
    if (!DocPrint::PrepareSavedDocument(report, number, number.startsWith(QLatin1String("XS")))) return;
    report.preview(this);
}

// Exports the grid in view, summary or detail; an empty one produces no file and no message.
void InvoiceWindow::exportVisible() {
    if (visibleGrid()->totalRowCount() == 0) return;
    ExportGridToXlsx(*visibleGrid());
}

// Fills the report from the visible grid and returns false when there is nothing to preview. The
// statistics detail goes to the base class, the statistics summary uses the side's template, and
// both register lists are laid out by ListReport from the grid's fields.
bool InvoiceWindow::prepareVisibleReport(Report& report) const {
    const int page = currentPage();
    const DataGrid* grid = visibleGrid();
    if (grid->totalRowCount() == 0) return false;
    Comm::PrintVariables vars;
    vars.set(QStringLiteral("date1"), pageFrom(page)->date().toString(kDay));
    vars.set(QStringLiteral("date2"), pageTo(page)->date().toString(kDay));
    // The names date1 and date2 in brackets are the variables set just above, so the two spellings
    // must stay the same.
    const QStringList headings{QStringLiteral("统计日期：[date1] 至 [date2]"),
                               QStringLiteral("打印日期：[Date] [Time]")};
    if (page == Statistics) {
        if (!summaryShown(page)) return preparePageReport(page, report);
        // A template that cannot be loaded is reported here, so the caller may stay silent on
        // false.
        if (!report.loadTemplate(m_side.summaryTemplate)) {
            Prompt::Info(report.error());
            return false;
        }
        for (const QString& name : vars.names()) report.setVariable(name, vars.value(name));
        // The lines come from the model behind the summary grid, so the print has the rows of the
        // last search, not of filters changed since.
        report.setLines(m_summaryModel[page]->allRows());
        return true;
    }
    ListReport::Data data;
    if (summaryShown(page)) {
        data = ListReport::FromFields(*grid, QStringLiteral("未开发票汇总表"), headings,
                                      {{m_side.partyNoCaption, QStringLiteral("fp_ghskh")},
                                       {m_side.partyNameCaption, m_side.partyAlias},
                                       {QStringLiteral("未开票金额"), QStringLiteral("yfje"), true}});
        // Takes the footer text as the grid shows it, so the printed total has the same value and
        // format as the one on screen. It depends on the column being summed in summaryColumns.
        data.footerLines = {QStringLiteral("金额合计：") + grid->footerText(QStringLiteral("yfje"))};
    } else {
        data = ListReport::FromFields(*grid, m_side.pendingTitle, headings,
                                      {{QStringLiteral("发生日期"), QStringLiteral("fp_rq")},
                                       {QStringLiteral("单据类型"), QStringLiteral("fp_djtxt")},
                                       {m_side.partyNameCaption, m_side.partyAlias},
                                       {QStringLiteral("单据号"), QStringLiteral("gl_djh")},
                                       {QStringLiteral("应开发票"), QStringLiteral("fp_yfje"), true},
                                       {QStringLiteral("已开发票"), QStringLiteral("fp_kpje"), true},
                                       {QStringLiteral("备注"), QStringLiteral("fp_note")}});
        data.footerLines = {QStringLiteral("本期应开合计：") + grid->footerText(QStringLiteral("fp_yfje")),
                            QStringLiteral("本期已开合计：") + grid->footerText(QStringLiteral("fp_kpje"))};
    }
    // Comes last, once rows, headings and footer lines are complete, and serves both register
    // lists.
    ListReport::Fill(report, data, vars);
    return true;
}

// Shows nothing when the report could not be prepared; a message, where one is due, has already
// been given.
void InvoiceWindow::printVisible() {
    Report report;
    if (prepareVisibleReport(report)) report.preview(this);
}

#include "moc_InvoiceWindow.cpp"
