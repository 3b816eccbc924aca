/*
 * Runs a two-page ledger over jxc_xjyh: the register page searches rows with xj_chk '0', the
 * statistics page those with '1'. Statement builders turn a page's filters into SQL, xjyhSpec
 * joins them to columns, printouts and buttons, and the ListWindow base runs the pages. The
 * summary is a grid and model outside the base's pages, so searching, printing and exporting each
 * ask summaryShown which view is up. Booking itself is left to the Comm cash-book functions, and
 * the handlers search again afterwards so that the lists follow the database.
 */
#include "finance/Xjyh.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/database/DBO.h"
#include "core/database/LatestRows.h"
#include "core/money/CashBook.h"
#include "core/state/CommArgs.h"
#include "core/state/CommRights.h"
#include "core/state/CommSettings.h"
#include "finance/Voucher.h"
#include "finance/Xjyh_Ck.h"
#include "finance/Xjyh_Jk.h"
#include "finance/Xjyh_Zz.h"
#include "finance/Yhzh.h"
#include "kit/CommFormats.h"
#include "kit/GridExport.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "kit/report/PrintDocument.h"
#include "kit/report/Report.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyedCombo.h"
#include "platform/Modal.h"
#include "platform/Prompt.h"

namespace {

// Only the caption shown; the code recognises this entry by its key "-1".
const QString kAllAccounts = QStringLiteral("全部账户");

// Caption and key are both the account name, because ledger rows refer to their account by name in
// xj_kmmc. Refilling drops the operator's choice and selects the all-accounts entry again.
void fillAccountFilter(QComboBox* box) {
    box->clear();
    KeyedCombo::addKeyed(box, kAllAccounts, QStringLiteral("-1"));
    const DBO::Rows r = DBO::OpenSelectSql(QStringLiteral("SELECT yh_name FROM jxc_yhzh ORDER BY id"));
    for (int i = 0; i < r.count(); ++i) KeyedCombo::addKeyed(box, r.text(i, "yh_name"), r.text(i, "yh_name"));
    box->setCurrentIndex(0);
}

// The account and keyword conditions every page shares.
void accountAndKeyword(ReportSearch& s) {
    // The key "-1" adds no condition, so every account passes; so does an empty key list.
    if (!s.keys.isEmpty() && s.keys[0] != QLatin1String("-1"))
        s.where(QStringLiteral("xj_kmmc = ?"), {s.keys[0]});
    s.keyword({QStringLiteral("gl_djh"), QStringLiteral("xj_dlx"), QStringLiteral("ghs_name"),
               QStringLiteral("xj_note")},
              s.texts.value(0));
}

// Pending documents of the period; its end is the bare date.
QString registerStatement(ReportSearch& s) {
    s.where(QStringLiteral("xj_chk = '0'"));
    s.where(QStringLiteral("xj_rq >= ? AND xj_rq <= ?"), {s.from, s.end.left(10)});
    accountAndKeyword(s);
    return QStringLiteral("SELECT * FROM jxc_xjyh ") + s.whereClause() + QStringLiteral(" ORDER BY id DESC");
}

// Audited rows in balance order, so the running balance reads down each account.
QString detailStatement(ReportSearch& s) {
    s.where(QStringLiteral("xj_chk = '1'"));
    s.period(QStringLiteral("xj_rq"));
    accountAndKeyword(s);
    // The id settles the order of rows with the same account and xj_rq.
    return QStringLiteral("SELECT * FROM jxc_xjyh ") + s.whereClause() +
           QStringLiteral(" ORDER BY xj_kmmc, xj_rq, id");
}

// One line per account with audited rows in the period: their sum, and the balance of the account's
// last audited row up to the period's end (neither the keyword nor the start applies to it), sought
// account by account from the end of the ledger index.
QString summaryStatement(ReportSearch& s) {
    s.where(QStringLiteral("xj_chk = '1'"));
    s.period(QStringLiteral("xj_rq"));
    accountAndKeyword(s);
    // This grouped query is used twice below: as the lines of the summary, and as the list of
    // accounts whose last row is looked up. Both uses carry the same placeholders.
    const QString moved = QStringLiteral("SELECT xj_kmmc, SUM(xj_je) AS sfje FROM jxc_xjyh ") +
                          s.whereClause() + QStringLiteral(" GROUP BY xj_kmmc");
    Comm::LatestRows last{QStringLiteral("jxc_xjyh"), {QStringLiteral("xj_kmmc")}, QStringLiteral("xj_rq")};
    // The filter repeats the audited condition because the search conditions in s do not reach
    // this lookup; without it a pending row could supply the closing balance.
    last.filter = QStringLiteral("xj_chk = '1'");
    last.keySource = QStringLiteral("SELECT xj_kmmc FROM (") + moved + QStringLiteral(") lr_a");
    // The key source contains the text of moved, so the lookup needs its values as well.
    last.keySourceParams = s.params;
    const Comm::SqlPart ids = last.idsSql(Comm::DayBound::UpToEnd, s.end.left(10));
    const DBO::Params movedParams = s.params;
    // Placeholders are bound by position. The text of moved stands before ids.sql in the final
    // statement, so its values must come first; swapping the two would bind dates and names to the
    // wrong conditions.
    s.params = movedParams + ids.params;
    // Example: an account has audited rows of 100 and -30 in the period, the later one with a
    // running balance of 570. Its line shows sfje 70 and ljje 570. If a keyword matches only the
    // first row, sfje becomes 100 while ljje stays 570. The left join keeps an account without a
    // matching balance row and shows 0 for it.
    return QStringLiteral("SELECT m.xj_kmmc, m.sfje, COALESCE(b.xj_ljje, 0) AS ljje FROM (") + moved +
           QStringLiteral(") m LEFT JOIN (SELECT l.xj_kmmc, l.xj_ljje FROM jxc_xjyh l JOIN (") + ids.sql +
           QStringLiteral(") x ON x.id = l.id) b ON b.xj_kmmc = m.xj_kmmc ORDER BY m.xj_kmmc");
}

// Builds what both pages have in common; xjyhSpec adds the statement, columns and printout. The
// single combo and single text box declared here are the keys[0] and texts[0] that
// accountAndKeyword reads, so their order matters if more are added.
ReportPage cashPage(int index, const QString& title, const QString& tab) {
    // Object names count pages from 1: index 1 gives tdate21, tdate22, btnMenu2, btnSearch2 and
    // tKey2.
    const QString n = QString::number(index + 1);
    ReportPage p;
    p.name = tab;
    p.title = title;
    p.periodNames = {QStringLiteral("tdate") + n + QLatin1Char('1'),
                     QStringLiteral("tdate") + n + QLatin1Char('2'), QStringLiteral("btnMenu") + n};
    p.queryName = QStringLiteral("btnSearch") + n;
    // The first page's box is plain comYhzh without a number, the second's is comYhzh2.
    p.combos = {{index == 0 ? QStringLiteral("comYhzh") : QStringLiteral("comYhzh") + n,
                 QStringLiteral("账户名称："), fillAccountFilter}};
    p.texts = {{QStringLiteral("tKey") + n, QStringLiteral("单号/单据类型等："), 160}};
    return p;
}

// Columns of both ledger lists; balance adds the running balance, which only the audited detail
// asks for.
std::vector<GridColumn> ledgerColumns(bool balance) {
    const QString money = QStringLiteral("0.00");
    std::vector<GridColumn> c{GridColumn::text("xj_rq", "日期", 85).count(QStringLiteral("记录数：")),
                              GridColumn::text("gl_djh", "单据号", 115),
                              GridColumn::text("xj_dlx", "单据类型", 100),
                              GridColumn::number("xj_je", "发生金额", money, 90).sum()};
    // Inserted before the remaining columns so that the balance stands right beside the amount. It
    // has no sum, since adding up running balances would mean nothing.
    if (balance) c.push_back(GridColumn::number("xj_ljje", "累计余额", money, 90));
    // The hidden id is not for display: modifyDocument and btn_ChaKanClick read it from the
    // current row.
    for (const GridColumn& g :
         {GridColumn::text("xj_kmmc", "账户名称", 90), GridColumn::text("ghs_name", "往来单位", 120),
          GridColumn::text("u_name", "经办人", 80), GridColumn::text("a_name", "操作员", 70),
          GridColumn::text("xj_note", "备注", 180), GridColumn::hidden("id")})
        c.push_back(g);
    return c;
}

// The list prints: the page's rows under its own title and columns.
std::function<ListReport::Data(const DataGrid&)> listPrint(const QString& title,
                                                           std::vector<ListReport::Field> fields,
                                                           bool sumFooter = false) {
    // Captured by copy, because the returned function is stored in a page or a constant and
    // outlives these arguments.
    return [title, fields, sumFooter](const DataGrid& grid) {
        ListReport::Data d = ListReport::FromFields(
            grid, title,
            {QStringLiteral("统计日期：[date1] 至 [date2]"), QStringLiteral("打印日期：[Date] [Time]")},
            fields);
        if (sumFooter) {
            // The caption fills the first column's footer cell, so the loop starts at 1. For the
            // summary this gives the caption, the sfje total and the ljje total, taken as the
            // grid's own footer shows them.
            d.footer = {QStringLiteral("金额合计：")};
            for (size_t i = 1; i < fields.size(); ++i) d.footer << grid.footerText(fields[i].field);
        }
        return d;
    };
}

// The field names must match the columns that summaryStatement selects: xj_kmmc, sfje and ljje.
std::vector<GridColumn> summaryColumns() {
    return {GridColumn::text("xj_kmmc", "账户名称", 160).count(QStringLiteral("记录数：")),
            GridColumn::number("sfje", "发生金额", QStringLiteral("0.00"), 120).sum(),
            GridColumn::number("ljje", "累计余额", QStringLiteral("0.00"), 120).sum()};
}

// Kept apart from the page definitions because the statistics page's builtInReport prints the
// detail; btn_PrinClick calls this one itself.
const auto summaryReport =
    listPrint(QStringLiteral("现金及银行存款"),
              {{"账户名称", "xj_kmmc"}, {"发生金额", "sfje", true}, {"累计余额", "ljje", true}}, true);

// Runs while the constructor is still preparing the base class, so w is not yet a finished window.
// It may be stored in the lambdas here, but nothing may be called on it before a button is used.
ListSpec xjyhSpec(TF_Xjyh* w) {
    ReportPage reg = cashPage(TF_Xjyh::Register, QStringLiteral("现金银行"), QStringLiteral("cxTab1"));
    reg.statement = registerStatement;
    reg.columns = ledgerColumns(false);
    reg.layoutName = QStringLiteral("xjyh");
    reg.builtInReport = listPrint(QStringLiteral("待审核现金银行明细表"), {{"日期", "xj_rq"},
                                                                           {"单据号", "gl_djh"},
                                                                           {"单据类型", "xj_dlx"},
                                                                           {"备注", "xj_note"},
                                                                           {"金额", "xj_je", true},
                                                                           {"经办人", "u_name"},
                                                                           {"往来单位", "ghs_name"},
                                                                           {"账户名称", "xj_kmmc"}});

    // The statistics page's detail; its summary is a grid of the window's own (summaryStatement).
    ReportPage stats =
        cashPage(TF_Xjyh::Statistics, QStringLiteral("现金银行统计"), QStringLiteral("cxTab2"));
    stats.statement = detailStatement;
    stats.columns = ledgerColumns(true);
    stats.layoutName = QStringLiteral("xjyhtj");
    stats.builtInReport = listPrint(QStringLiteral("现金银行明细表"), {{"日期", "xj_rq"},
                                                                       {"单据号", "gl_djh"},
                                                                       {"单据类型", "xj_dlx"},
                                                                       {"备注", "xj_note"},
                                                                       {"发生金额", "xj_je", true},
                                                                       {"往来单位", "ghs_name"},
                                                                       {"账户名称", "xj_kmmc"},
                                                                       {"累计余额", "xj_ljje", true}});

    ListSpec l;
    l.className = QStringLiteral("TF_Xjyh");
    l.title = QStringLiteral("现金银行");
    l.size = QSize(1060, 600);
    l.pages = {reg, stats};
    // This hook is not tied to a page; btn_ModiClick itself turns away a call from the statistics
    // page.
    l.modify = [w](ListWindow&) { w->btn_ModiClick(); };
    // A function rather than a stored value, so the right is read when it is asked for. The
    // handlers test the same right again through refused.
    const auto mayAudit = [] { return Comm::HasRight(QStringLiteral("rcgl"), 12); };
    constexpr int kReg = TF_Xjyh::Register, kStats = TF_Xjyh::Statistics;
    // Shortens the actions that have no separate menu text; the empty argument is where check and
    // unCheck pass theirs. Captions go through fromUtf8 because they are Chinese, while the object
    // names are plain ASCII.
    const auto custom = [](const char* name, const char* caption, std::function<void()> run,
                           bool needsRows = false) {
        return ListAction::custom(QString::fromLatin1(name), QString::fromUtf8(caption), {}, std::move(run),
                                  needsRows);
    };
    ListAction check = ListAction::custom(
                           QStringLiteral("btn_Check"), QStringLiteral("审核"), QStringLiteral("审核(&Z)"),
                           [w] { w->btn_CheckClick(); }, true)
                           .onlyWhen(mayAudit)
                           .onPage(kReg);
    ListAction unCheck = ListAction::custom(
                             QStringLiteral("btn_UnChk"), QStringLiteral("取消审核"),
                             QStringLiteral("取消审核(&Z)"), [w] { w->btn_UnChkClick(); }, true)
                             .onlyWhen(mayAudit)
                             .onPage(kStats);
    // A summary line stands for an account and has no document to cancel, so the menu entry is
    // offered only over the detail.
    unCheck.menuShown = [w] { return !w->summaryShown(); };
    using K = ListAction::Kind;
    // Print and export appear once per page under different object names, yet both copies run the
    // same handler, which goes by the page and view shown.
    l.actions = {
        custom("btn_Qcjz", "期初建账", [w] { w->btn_QcjzClick(); }).onPage(kReg),
        custom("btn_Yhzz", "银行转账", [w] { w->btn_YhzzClick(); }).onPage(kReg),
        custom("btn_Rukuan", "进款", [w] { w->btn_RukuanClick(); }).onPage(kReg),
        custom("btn_Chuk", "出款", [w] { w->btn_ChukClick(); }).onPage(kReg),
        custom(
            "btn_Modi", "修改", [w] { w->btn_ModiClick(); }, true)
            .onPage(kReg),
        custom(
            "btn_Dele", "删除", [w] { w->btn_DeleClick(); }, true)
            .onPage(kReg),
        check,
        custom("btn_Export0", "导出", [w] { w->exportVisible(); }).onPage(kReg),
        custom(
            "btn_ChaKan", "查看单据", [w] { w->btn_ChaKanClick(); }, true)
            .onPage(kReg),
        custom("btn_Prin", "打印", [w] { w->btn_PrinClick(); }).onPage(kReg),
        ListAction::of(K::Exit, QStringLiteral("btn_Exit"), QStringLiteral("退出"), {}).onPage(kReg),
        unCheck,
        custom("btn_Cxjs", "重新计算", [w] { w->btn_CxjsClick(); }).onPage(kStats),
        custom("btn_Export", "导出", [w] { w->exportVisible(); }).onPage(kStats),
        custom("btn_Prin2", "打印", [w] { w->btn_PrinClick(); }).onPage(kStats),
        ListAction::of(K::Exit, QStringLiteral("btn_Exit2"), QStringLiteral("退出"), {}).onPage(kStats),
    };
    return l;
}

}  // namespace

// The base must be built first: it creates the pages whose widgets, grids and layouts are used
// below.
TF_Xjyh::TF_Xjyh(QWidget* parent) : ListWindow(xjyhSpec(this), parent) {
    progress = new QProgressBar(this);
    progress->setObjectName(QStringLiteral("progress"));
    progress->hide();
    topArea()->addWidget(progress);

    // The summary stands in the detail's place, searched with the same filters.
    m_summaryModel = new SqlRowModel(this);
    // Summary lines have no id; the account name is unique there because the query groups by it.
    m_summaryModel->setKeyField(QStringLiteral("xj_kmmc"));
    m_summaryGrid = new DataGrid(pageWidget(Statistics));
    m_summaryGrid->setObjectName(QStringLiteral("cxGrid3"));
    m_summaryGrid->setColumns(summaryColumns());
    m_summaryGrid->setModel(m_summaryModel);
    m_summaryGrid->hide();
    // Dates, numbers and amounts show whole: a view narrower than its columns scrolls.
    for (DataGrid* g : {pageGrid(Register), pageGrid(Statistics), m_summaryGrid}) g->setSqueezeToFit(false);
    QVBoxLayout* page = pageLayout(Statistics);
    // Placed directly after the detail grid. Only one of the two is visible at a time, so the
    // summary takes over the detail's space.
    page->insertWidget(page->indexOf(pageGrid(Statistics)) + 1, m_summaryGrid, 1);
    // Relies on the first item of the page layout being a row laid out as a QBoxLayout; a change
    // to that row in ListWindow has to be matched here.
    auto* bar = qobject_cast<QBoxLayout*>(page->itemAt(0)->layout());
    rMxb = new QRadioButton(QStringLiteral("明细表"), pageWidget(Statistics));
    rMxb->setObjectName(QStringLiteral("rMxb"));
    rHzb = new QRadioButton(QStringLiteral("汇总表"), pageWidget(Statistics));
    rHzb->setObjectName(QStringLiteral("rHzb"));
    // Both go in at position 0, so the one inserted last, rMxb, ends up leftmost.
    bar->insertWidget(0, rHzb);
    bar->insertWidget(0, rMxb);
    // Uses clicked, not toggled: showSummary calls setChecked, which emits toggled but not
    // clicked, so switching the view from code starts no search. The view is switched before the
    // search because searchPage picks its query by the visible grid.
    for (QRadioButton* r : {rMxb, rHzb})
        Guarded::connect(r, &QRadioButton::clicked, this, [this, r] {
            showSummary(r == rHzb);
            searchPage(Statistics);
        });
}

// Each activation goes back to the detail, even if the window was left on the summary.
void TF_Xjyh::FormActivate() {
    showSummary(false);  // the detail, before the activation searches
    ListWindow::FormActivate();
}

// Asks for visibility relative to the page, since isVisible would be false whenever the window or
// the statistics page is hidden. The answer therefore reflects the last showSummary call even
// before the window is on screen.
bool TF_Xjyh::summaryShown() const { return m_summaryGrid->isVisibleTo(pageWidget(Statistics)); }

// Switches the view without searching; a caller who wants fresh rows calls searchPage next.
void TF_Xjyh::showSummary(bool on) {
    m_summaryGrid->setVisible(on);
    pageGrid(Statistics)->setVisible(!on);
    // Both setChecked calls are needed. Qt ignores unchecking the checked button of an exclusive
    // group, so going back to the detail takes effect through the second call, which clears rHzb
    // as it checks rMxb.
    rHzb->setChecked(on);
    rMxb->setChecked(!on);
}

DataGrid* TF_Xjyh::visibleGrid() const {
    // The page is tested too, because the summary stays switched on while the register page is in
    // front.
    return currentPage() == Statistics && summaryShown() ? m_summaryGrid : pageGrid(currentPage());
}

// The register and the detail go to the base search; only the summary is queried here, into its
// own model.
void TF_Xjyh::searchPage(int index) {
    if (index != Statistics || !summaryShown()) return ListWindow::searchPage(index);
    ReportSearch search = pageSearch(index);
    // Has to finish before search.params is read, since summaryStatement replaces those parameters
    // with the full list for its SQL.
    const QString sql = summaryStatement(search);
    m_summaryModel->setQuery(sql, search.params);
    m_summaryModel->open();
    // The base search is not reached on this path, so the signal is sent from here.
    emit pageSearched(index);
}

// Returns true when the right is missing, after telling the operator, so a handler simply returns.
// With function "删除" the message reads "您没有权限进行删除！".
bool TF_Xjyh::refused(const QString& module, int position, const QString& function) const {
    if (Comm::HasRight(module, position)) return false;
    Prompt::Info(QStringLiteral("您没有权限进行") + function + QStringLiteral("！"));
    return true;
}

void TF_Xjyh::activated() {
    for (int page : {Register, Statistics})
        for (const char* field : {"xj_je", "xj_ljje"}) {
            Comm::ApplyAmountFormatColumn(pageGrid(page), QString::fromLatin1(field));
            Comm::ApplyAmountFooterFormat(pageGrid(page), QString::fromLatin1(field));
        }
    // The summary has its own field names and so needs its own pass.
    for (const char* field : {"sfje", "ljje"}) {
        Comm::ApplyAmountFormatColumn(m_summaryGrid, QString::fromLatin1(field));
        Comm::ApplyAmountFooterFormat(m_summaryGrid, QString::fromLatin1(field));
    }
    showPage(Statistics);  // the statistics page opens on its detail, searched
}

void TF_Xjyh::refreshRegister() { searchPage(Register); }

// Comm::argMode carries the result both ways: it goes in as "add", and any other value found after
// the dialog closes is taken as the new document's number. If it still reads "add", or is empty,
// nothing is refreshed or audited.
void TF_Xjyh::addDocument(QDialog* dialog) {
    QString number;
    {
        Comm::ArgGuard args(Comm::argMode, QStringLiteral("add"));
        Modal::Show(*dialog);
        // Copied out inside the block, while the guard on argMode is still in force.
        if (Comm::argMode != QLatin1String("add")) number = Comm::argMode;
    }
    if (number.isEmpty()) return;
    refreshRegister();
    // Audited at once whatever the operator's audit right.
    if (Comm::settings.auditOnSave()) checkDj(number);
}

// Needs a current register row, which btn_ModiClick has checked. The list is read again however
// the dialog was closed.
void TF_Xjyh::modifyDocument(CashDocDialog* dialog) {
    const auto field = [this](const char* name) { return currentText(QString::fromLatin1(name)); };
    // The values are positional: id, account, handler, note, date and amount must keep this order.
    dialog->setRow({field("id").toLongLong(), field("xj_kmmc"), field("u_name"), field("xj_note"),
                    field("xj_rq"), field("xj_je").toDouble()});
    {
        Comm::ArgGuard args(Comm::argMode, QStringLiteral("modi"));
        Modal::Show(*dialog);
    }
    refreshRegister();
}

void TF_Xjyh::btn_QcjzClick() {
    if (refused(QStringLiteral("rcgl"), 7, QStringLiteral("期初建账"))) return;
    Modal::Show(*F_Yhzh());
    // Accounts may have been added, renamed or deleted: the page it was opened from reads them again.
    for (int page : {Register, Statistics}) fillAccountFilter(pageCombo(page));
    // The refill has put both filters back to all accounts, so this search covers all of them; the
    // other page is not searched here.
    searchPage(currentPage());
}

// The three add buttons share one path and differ only in the dialog, which brings its own
// document prefix: XZ, XJ or XC.
void TF_Xjyh::btn_YhzzClick() { addDocument(F_Xjyh_Zz()); }
void TF_Xjyh::btn_RukuanClick() { addDocument(F_Xjyh_Jk()); }
void TF_Xjyh::btn_ChukClick() { addDocument(F_Xjyh_Ck()); }

void TF_Xjyh::btn_ModiClick() {
    if (currentPage() != Register || currentRow() < 0) return;
    // The first two letters of the number choose the dialog: XC opens the payment, XJ the receipt.
    // Any other number, such as a transfer's XZ, gets the notice instead.
    const QString prefix = currentText(QStringLiteral("gl_djh")).left(2);
    if (prefix == QLatin1String("XC")) return modifyDocument(F_Xjyh_Ck());
    if (prefix == QLatin1String("XJ")) return modifyDocument(F_Xjyh_Jk());
    Prompt::Info(QStringLiteral("只能修改出款和入款信息！"));
}

void TF_Xjyh::btn_DeleClick() {
    if (currentPage() != Register || currentRow() < 0) return;
    if (refused(QStringLiteral("rcgl"), 7, QStringLiteral("删除"))) return;
    if (!Prompt::Ask(QStringLiteral("您确定要删除该信息吗！"))) return;
    // Audited meanwhile on another machine: it stays.
    if (!Comm::DeleteCashDocument(currentText(QStringLiteral("gl_djh"))))
        Prompt::Info(QStringLiteral("该单据已审核，不能删除！"));
    // Also needed after a refusal, so that a row audited elsewhere leaves the pending list.
    refreshRegister();
}

void TF_Xjyh::btn_CheckClick() {
    if (currentPage() != Register || currentRow() < 0) return;
    if (refused(QStringLiteral("rcgl"), 12, QStringLiteral("审核"))) return;
    if (!Prompt::Ask(QStringLiteral("您确定要审核当前信息吗！"))) return;
    checkDj(currentText(QStringLiteral("gl_djh")));
}

// Neither tests the right nor asks, because addDocument uses it too; btn_CheckClick does both
// beforehand.
void TF_Xjyh::checkDj(const QString& number) {
    try {
        Comm::AuditCashDocument(number);
    } catch (...) {
        // The list is brought up to date before the error travels on; the bare throw keeps its
        // original type.
        refreshRegister();
        throw;
    }
    refreshRegister();
}

void TF_Xjyh::btn_UnChkClick() {
    // On the summary the hidden detail grid may still have a current row, so the view is tested as
    // well; otherwise a document the operator cannot see could be cancelled.
    if (currentPage() != Statistics || summaryShown() || currentRow() < 0) return;
    if (refused(QStringLiteral("rcgl"), 12, QStringLiteral("取消审核"))) return;
    const QString number = currentText(QStringLiteral("gl_djh"));
    // Tested before the question, so the operator is not asked to confirm something that will be
    // turned down.
    if (!Comm::CashAuditCancellable(number))
        return Prompt::Info(QStringLiteral("只能取消审核出款、入款和转账信息！"));
    if (!Prompt::Ask(QStringLiteral("您确定要取消审核当前信息吗！"))) return;
    try {
        Comm::CancelCashAudit(number);
    } catch (...) {
        searchPage(Statistics);
        throw;
    }
    searchPage(Statistics);
}

// Recomputes from the start date of the statistics page's period; the end date and the keyword
// play no part.
void TF_Xjyh::btn_CxjsClick() {
    const int page = Statistics;
    if (refused(QStringLiteral("rcgl"), 7, QStringLiteral("重新计算"))) return;
    QComboBox* account = pageCombo(page);
    const QString from = pageFrom(page)->date().toString(QStringLiteral("yyyy-MM-dd"));
    if (!Prompt::Ask(QStringLiteral("当前账户：") + account->currentText() + QStringLiteral("，") +
                     QStringLiteral("开始计算日期：") + from + QStringLiteral("\r\n\r\n") +
                     QStringLiteral("重新计算可能会修改期末金额，") + QStringLiteral("\r\n\r\n") +
                     QStringLiteral("并且不可恢复。现在是否重新计算？")))
        return;
    QStringList accounts;
    // The all-accounts key is expanded from the account table. For a single account the caption
    // can serve as the name, because fillAccountFilter uses the name for both.
    if (KeyedCombo::key(account, account->currentIndex()) == QLatin1String("-1")) {
        const DBO::Rows r = DBO::OpenSelectSql(QStringLiteral("SELECT yh_name FROM jxc_yhzh ORDER BY id"));
        for (int i = 0; i < r.count(); ++i) accounts << r.text(i, "yh_name");
    } else {
        accounts << account->currentText();
    }
    // One transaction per account: a till posting into one account waits for that account alone,
    // and a run stopped between accounts leaves every finished one right.
    progress->setRange(0, int(accounts.size()));
    progress->setValue(0);
    // A single account needs no bar; it would only jump from empty to full.
    progress->setVisible(accounts.size() > 1);
    for (int i = 0; i < accounts.size(); ++i) {
        try {
            Comm::RecomputeCashAccount(accounts[i], from);
        } catch (...) {
            // Takes the bar away before the error travels on. The remaining accounts are not
            // attempted.
            progress->hide();
            throw;
        }
        // With three accounts the range is 0 to 3 and the bar moves to 1, 2 and 3, so it is full
        // after the last.
        progress->setValue(i + 1);
        // Lets the bar repaint during the loop. User input is held back so that a click cannot
        // start another action in the middle of the run.
        if (progress->isVisible()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    progress->hide();
    Prompt::Info(QStringLiteral("重新计算完成！"));
    searchPage(page);
}

void TF_Xjyh::btn_ChaKanClick() {
    if (currentPage() != Register || currentRow() < 0) return;
    setPrinPara(currentText(QStringLiteral("id")).toLongLong());
}

void TF_Xjyh::setPrinPara(qint64 id) {
    PreviewVoucher(QStringLiteral("xjyhd.fr3"), CashRowVoucher(id), this);
}

void TF_Xjyh::btn_PrinClick() {
    if (visibleGrid()->totalRowCount() == 0) return;
    // The base prints its own pages; the summary is not one of them and is put together below.
    if (currentPage() != Statistics || !summaryShown()) return printPage(currentPage());
    Comm::PrintVariables vars;
    // date1 and date2 are the names the heading line in listPrint refers to.
    vars.set(QStringLiteral("date1"), pageFrom(Statistics)->date().toString(QStringLiteral("yyyy-MM-dd")));
    vars.set(QStringLiteral("date2"), pageTo(Statistics)->date().toString(QStringLiteral("yyyy-MM-dd")));
    Report report;
    ListReport::Fill(report, summaryReport(*m_summaryGrid), vars);
    report.preview(this);
}

void TF_Xjyh::exportVisible() {
    if (visibleGrid()->totalRowCount() > 0) ExportGridToXlsx(*visibleGrid());
}

TF_Xjyh* F_Xjyh() { return Kept<TF_Xjyh>::get(); }

#include "moc_Xjyh.cpp"
