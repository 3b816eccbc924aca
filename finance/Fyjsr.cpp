/*
 * Lists expense and income vouchers on two pages, pending and audited, and runs their adding,
 * changing, deleting, auditing and printing. A specification built before the window supplies the
 * pages, SQL and actions; its lambdas lead back into the window's handlers. The two radio buttons
 * of the second page choose both statement and columns, so the columns are set before each search
 * there. Vouchers are entered in kept modal dialogs that answer through the shared Comm arguments,
 * which are copied out before their guard ends. Handlers that change data read the list again
 * afterwards, so it shows what the database holds.
 */
#include "finance/Fyjsr.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>

#include "core/database/CommErrors.h"
#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "core/state/CommRights.h"
#include "core/state/CommSettings.h"
#include "finance/ExpenseBook.h"
#include "finance/Fyjsr_Add.h"
#include "finance/Fyjsr_Add1.h"
#include "finance/Voucher.h"
#include "kit/CommCombos.h"
#include "kit/CommFormats.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/PendingTab.h"
#include "kit/report/Report.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyedCombo.h"
#include "platform/Modal.h"
#include "platform/Prompt.h"

namespace {

const QString kAllTypes = QStringLiteral("全部项目");

// Key and text are both the type's name, because vouchers store the name and periodTypeDept
// compares a.fy_lx with this key.
void fillTypeFilter(QComboBox* box) {
    box->clear();
    KeyedCombo::addKeyed(box, kAllTypes, KeyedCombo::kAllKey);
    const DBO::Rows r = DBO::OpenSelectSql(QStringLiteral("SELECT fy_lx FROM jxc_fylx ORDER BY id"));
    for (int i = 0; i < r.count(); ++i) KeyedCombo::addKeyed(box, r.text(i, "fy_lx"), r.text(i, "fy_lx"));
    box->setCurrentIndex(0);
}

// Keyed by department number, which periodTypeDept compares with a.de_sn, so departments of the
// same name filter apart.
void fillDeptFilter(QComboBox* box) {
    Comm::FillKeyedCombo(box, QStringLiteral("jxc_dept"), QStringLiteral("de_name"), QStringLiteral("de_sn"),
                         QStringLiteral("id"), QStringLiteral("所有部门"));
    box->setCurrentIndex(0);
}

// The period, type and department every list shares.
void periodTypeDept(ReportSearch& s) {
    s.period(QStringLiteral("a.fy_rq"));
    // The keys come in the order of the combos in voucherPage: 0 is the type, 1 the department.
    // Changing that order there would swap the two filters.
    if (s.keys.value(0) != KeyedCombo::kAllKey) s.where(QStringLiteral("a.fy_lx = ?"), {s.keys.value(0)});
    if (s.keys.value(1) != KeyedCombo::kAllKey) s.where(QStringLiteral("a.de_sn = ?"), {s.keys.value(1)});
}

// A voucher whose staff member or department is gone is not listed.
const QString kVoucherRows = QStringLiteral(
    "SELECT a.*, b.u_name, c.de_name FROM jxc_yyfy a JOIN jxc_user b ON b.u_sn = a.u_sn "
    "JOIN jxc_dept c ON c.de_sn = a.de_sn ");

// Pending vouchers, oldest first. fy_flag is not filtered here, so a row may carry a flag that
// btn_ModiClick has no dialog for.
QString registerStatement(ReportSearch& s) {
    s.where(QStringLiteral("a.fy_chk = '0'"));
    periodTypeDept(s);
    return kVoucherRows + s.whereClause() + QStringLiteral(" ORDER BY a.id");
}

// Audited expenses and income, newest first; the keyword also searches the staff name, which the
// summary cannot do.
QString detailStatement(ReportSearch& s) {
    s.where(QStringLiteral("a.fy_chk = '1' AND a.fy_flag IN ('1', '2')"));
    periodTypeDept(s);
    s.keyword({QStringLiteral("a.gl_djh"), QStringLiteral("a.fy_kmmc"), QStringLiteral("a.fy_note"),
               QStringLiteral("b.u_name")},
              s.texts.value(0));
    return kVoucherRows + s.whereClause() + QStringLiteral(" ORDER BY a.id DESC");
}

// Signed totals per type and department; types joined by name, so a renamed type's vouchers drop out.
QString summaryStatement(ReportSearch& s) {
    s.where(QStringLiteral("a.fy_chk = '1' AND a.fy_flag IN ('1', '2')"));
    periodTypeDept(s);
    // No staff name here: this statement does not join jxc_user.
    s.keyword({QStringLiteral("a.gl_djh"), QStringLiteral("a.fy_kmmc"), QStringLiteral("a.fy_note")},
              s.texts.value(0));
    // Grouping by department number keeps two departments of one name on separate lines. Expenses
    // are stored negative, so two of 100 and 50 under one type and department give one line of
    // -150.
    return QStringLiteral(
               "SELECT c.de_name, t.fy_lx, SUM(a.fy_je) AS fy_je, t.fy_note FROM jxc_yyfy a "
               "JOIN jxc_fylx t ON t.fy_lx = a.fy_lx JOIN jxc_dept c ON c.de_sn = a.de_sn ") +
           s.whereClause() +
           QStringLiteral(" GROUP BY t.id, t.fy_lx, t.fy_note, a.de_sn, c.de_name ORDER BY t.id, a.de_sn");
}

// Both pages share these columns; `detail` changes a heading and puts the operator before the
// handler. The hidden id serves the preview, the hidden fy_flag the modify and delete handlers.
std::vector<GridColumn> voucherColumns(bool detail) {
    const QString money = QStringLiteral("0.00");
    return {GridColumn::text("gl_djh", "单据号", 120).count(QStringLiteral("记录数：")),
            GridColumn::text("fy_rq", "日期", 90),
            GridColumn::number("fy_je", "金额", money, 90).sum(),
            GridColumn::text("de_name", detail ? "部门名称" : "部门", 100),
            GridColumn::text("fy_kmmc", "账户名称", 90),
            GridColumn::text("fy_lx", "费用类型", 90),
            detail ? GridColumn::text("a_name", "操作员", 70) : GridColumn::text("u_name", "经办人", 70),
            detail ? GridColumn::text("u_name", "经办人", 70) : GridColumn::text("a_name", "操作员", 70),
            GridColumn::text("fy_note", "备注", 200),
            GridColumn::hidden("id"),
            GridColumn::hidden("fy_flag")};
}

// The names have to match the fields summaryStatement selects. A summary line has no id or voucher
// number, which is why the row handlers turn it away through detailRow.
std::vector<GridColumn> summaryColumns() {
    return {GridColumn::text("de_name", "部门名称", 140).count(QStringLiteral("记录数：")),
            GridColumn::text("fy_lx", "项目名称", 140),
            GridColumn::number("fy_je", "总金额", QStringLiteral("0.00"), 110).sum(),
            GridColumn::text("fy_note", "附加说明", 240)};
}

// Builds the control names from the page number: index 0 gives TabSheet1, tdate11, tdate12 and a
// plain comFylx, index 1 gives TabSheet2, tdate21, tdate22 and comFylx2. Only the first page's
// combos go without a number.
ReportPage voucherPage(int index, const QString& title) {
    const QString n = QString::number(index + 1);
    ReportPage p;
    p.name = QStringLiteral("TabSheet") + n;
    p.title = title;
    p.periodNames = {QStringLiteral("tdate") + n + QLatin1Char('1'),
                     QStringLiteral("tdate") + n + QLatin1Char('2'), QStringLiteral("btnMenu") + n};
    p.queryName = QStringLiteral("btnSearch") + n;
    const QString suffix = index == 0 ? QString() : n;
    p.combos = {{QStringLiteral("comFylx") + suffix, QStringLiteral("项目类型："), fillTypeFilter},
                {QStringLiteral("comDept") + suffix, QStringLiteral("部门名称："), fillDeptFilter}};
    return p;
}

// Runs as an argument of the base constructor, before the window exists. `w` may therefore only be
// captured for later here, not used.
ListSpec fyjsrSpec(TF_Fyjsr* w) {
    ReportPage reg = voucherPage(TF_Fyjsr::Register, QStringLiteral("费用及收入"));
    reg.statement = registerStatement;
    reg.columns = voucherColumns(false);
    ReportPage stats = voucherPage(TF_Fyjsr::Statistics, QStringLiteral("费用及收入统计"));
    stats.texts = {{QStringLiteral("tkey"), QStringLiteral("单据号/账户/备注："), 160}};
    stats.note = QStringLiteral("明细表可以查询经办人");
    // Decided at each search, so the statement follows the radio button of that moment.
    stats.statement = [w](ReportSearch& s) {
        return w->summaryShown() ? summaryStatement(s) : detailStatement(s);
    };
    stats.columns = voucherColumns(true);

    ListSpec l;
    l.className = QStringLiteral("TF_Fyjsr");
    l.title = QStringLiteral("费用及收入");
    l.size = QSize(1060, 600);
    l.pages = {reg, stats};
    // The list's own modify gesture ends in the same handler as the button, which does its own
    // page and row check.
    l.modify = [w](ListWindow&) { w->btn_ModiClick(); };
    // The same right and position that refused() tests in the audit handlers; the two must stay in
    // step.
    const auto mayAudit = [] { return Comm::HasRight(QStringLiteral("rcgl"), 11); };
    ListAction check =
        ListAction::custom(
            QStringLiteral("btnRChk"), {}, QStringLiteral("审核(&Z)"), [w] { w->btnRChkClick(); }, true)
            .onlyWhen(mayAudit);
    // The two audit entries of the menu exclude each other: auditing belongs to pending rows,
    // cancelling to audited detail rows.
    check.menuShown = [w] { return w->currentPage() == TF_Fyjsr::Register; };
    ListAction unCheck = ListAction::custom(
                             QStringLiteral("btnRUnChk"), {}, QStringLiteral("取消审核(&Z)"),
                             [w] { w->btn_UnChkClick(); }, true)
                             .onlyWhen(mayAudit);
    unCheck.menuShown = [w] { return w->currentPage() == TF_Fyjsr::Statistics && !w->summaryShown(); };
    l.actions = {
        ListAction::custom(QStringLiteral("btn_Zjsr"), QStringLiteral("增加收入"), {},
                           [w] { w->btn_ZjsrClick(); }),
        ListAction::custom(QStringLiteral("btn_Zjfy"), QStringLiteral("增加费用"), {},
                           [w] { w->btn_ZjfyClick(); }),
        ListAction::custom(
            QStringLiteral("btn_Modi"), QStringLiteral("修改"), {}, [w] { w->btn_ModiClick(); }, true),
        ListAction::custom(
            QStringLiteral("btn_Dele"), QStringLiteral("删除"), {}, [w] { w->btn_DeleClick(); }, true),
        ListAction::custom(
            QStringLiteral("btn_Check"), QStringLiteral("审核全部"), {}, [w] { w->btn_CheckClick(); }, true)
            .onlyWhen(mayAudit),
        check,
        ListAction::custom(
            QStringLiteral("btn_UnChk"), QStringLiteral("取消审核"), {}, [w] { w->btn_UnChkClick(); }, true)
            .onlyWhen(mayAudit),
        unCheck,
        ListAction::custom(
            QStringLiteral("btn_ChaKan"), QStringLiteral("查看单据"), {}, [w] { w->btn_ChaKanClick(); },
            true),
        ListAction::of(ListAction::Kind::Export, QStringLiteral("btn_Export"), QStringLiteral("导出"), {},
                       true),
        ListAction::custom(
            QStringLiteral("btn_Prin"), QStringLiteral("打印"), {}, [w] { w->btn_PrinClick(); }, true),
        ListAction::of(ListAction::Kind::Exit, QStringLiteral("btn_Exit"), QStringLiteral("退出"), {}),
    };
    return l;
}

}  // namespace

TF_Fyjsr::TF_Fyjsr(QWidget* parent) : ListWindow(fyjsrSpec(this), parent) {
    // The first item of the page's layout has to be a box layout; with anything else the cast
    // yields null and the inserts below have no bar.
    auto* bar = qobject_cast<QBoxLayout*>(pageLayout(Statistics)->itemAt(0)->layout());
    rMxb = new QRadioButton(QStringLiteral("明细表"), pageWidget(Statistics));
    rMxb->setObjectName(QStringLiteral("rMxb"));
    rHzb = new QRadioButton(QStringLiteral("汇总表"), pageWidget(Statistics));
    rHzb->setObjectName(QStringLiteral("rHzb"));
    rMxb->setChecked(true);
    // Both go in at position 0, so the one inserted last, the detail button, stands leftmost.
    bar->insertWidget(0, rHzb);
    bar->insertWidget(0, rMxb);
    // clicked comes from the user only; setChecked in activated() does not raise it and so starts
    // no extra search.
    for (QRadioButton* r : {rMxb, rHzb})
        Guarded::connect(r, &QRadioButton::clicked, this, [this] {
            showView();
            searchPage(Statistics);
        });
    QLineEdit* key = pageText(Statistics);
    key->setToolTip(QStringLiteral("回车键开始查询"));
    // Enter in the keyword searches, as its hint promises.
    FormBase::keepFocusOnEnter(key);
    Guarded::connect(key, &QLineEdit::returnPressed, this, [this] { searchPage(Statistics); });
}

// Answers detail as long as the button has not been created.
bool TF_Fyjsr::summaryShown() const { return rHzb && rHzb->isChecked(); }

// Sets the columns to suit the radio button. The amount formats come after setColumns because they
// address fy_je in the columns just set; both column sets have that field.
void TF_Fyjsr::showView() {
    pageGrid(Statistics)->setColumns(summaryShown() ? summaryColumns() : voucherColumns(true));
    Comm::ApplyAmountFormatColumn(pageGrid(Statistics), QStringLiteral("fy_je"));
    Comm::ApplyAmountFooterFormat(pageGrid(Statistics), QStringLiteral("fy_je"));
}

// Each activation returns to the detail list on the statistics page and searches only that page.
// showView is called directly because setChecked does not run the click handler.
void TF_Fyjsr::activated() {
    Comm::ApplyAmountFormatColumn(pageGrid(Register), QStringLiteral("fy_je"));
    Comm::ApplyAmountFooterFormat(pageGrid(Register), QStringLiteral("fy_je"));
    rMxb->setChecked(true);
    showView();
    showPage(Statistics);
    searchPage(Statistics);
}

// True means stop: the right is missing and the user has been told. Callers ask this before their
// confirmation question, so nobody confirms something they may not do.
bool TF_Fyjsr::refused(int position, const QString& function) const {
    if (Comm::HasRight(QStringLiteral("rcgl"), position)) return false;
    Prompt::Info(Comm::NoRightShortText(function));
    return true;
}

// True only for a real voucher row on the statistics page, not for a summary line.
bool TF_Fyjsr::detailRow() const {
    return currentPage() == Statistics && !summaryShown() && currentRow() >= 0;
}

// Shows the dialog for a new voucher and handles its answer. argMode goes in as "fy_add" and
// returns as the voucher number, argContext becomes "ok" once saved, and argDocNo returns the row
// id if the dialog's print button was used.
void TF_Fyjsr::addVoucher(ExpenseDialog* dialog) {
    QString number, context, docNo;
    {
        Comm::ArgGuard args{{Comm::argMode, QStringLiteral("fy_add")},
                            {Comm::argContext, QString()},
                            {Comm::argDocNo, QString()}};
        Modal::Show(*dialog);
        // Copied inside the block, since the guard puts the earlier arguments back when it ends.
        number = Comm::argMode;
        context = Comm::argContext;
        docNo = Comm::argDocNo;
    }
    // Read again even when the dialog was left without saving.
    searchPage(Register);
    // Audited at once whatever the operator's audit right.
    if (Comm::settings.auditOnSave() && context == QLatin1String("ok")) checkDj(number);
    // Added from the statistics page, where a voucher audited at once shows.
    if (currentPage() == Statistics) searchPage(Statistics);
    // Filled only by the dialog's print button; saving with OK leaves it empty and nothing is
    // previewed. An audit that throws above also ends before the preview.
    if (!docNo.isEmpty()) setPrinPara(docNo.toLongLong());
}

void TF_Fyjsr::btn_ZjsrClick() { addVoucher(F_Fyjsr_Add1()); }
void TF_Fyjsr::btn_ZjfyClick() { addVoucher(F_Fyjsr_Add()); }

// Changes the selected pending voucher in the dialog of its kind.
void TF_Fyjsr::btn_ModiClick() {
    // The list's modify gesture is not tied to a page, so audited rows are turned away here.
    if (currentPage() != Register || currentRow() < 0) return;
    const QString flag = currentText(QStringLiteral("fy_flag"));
    // Flag "1" is an expense and "2" an income; a row with another flag is left alone.
    ExpenseDialog* dialog = flag == QLatin1String("1")   ? static_cast<ExpenseDialog*>(F_Fyjsr_Add())
                            : flag == QLatin1String("2") ? static_cast<ExpenseDialog*>(F_Fyjsr_Add1())
                                                         : nullptr;
    if (!dialog) return;
    // Reads by field name, including u_sn and de_sn, which have no grid column. They come from the
    // a.* of kVoucherRows, so that statement has to go on selecting them.
    const auto field = [this](const char* name) { return currentText(QString::fromLatin1(name)); };
    // Has to come before the dialog is shown, because its activation fills the fields from this
    // copy. The amount goes over signed as stored: -120 for an expense that the dialog shows as
    // 120.
    dialog->setVoucher(field("id").toLongLong(), field("gl_djh"),
                       {flag == QLatin1String("2"), field("fy_rq"), field("fy_lx"), field("u_sn"),
                        field("de_sn"), field("fy_kmmc"), field("fy_note"), field("fy_je").toDouble()});
    QString docNo;
    {
        // "fy_modi" makes the dialog load the voucher handed over and update that row instead of
        // adding one.
        Comm::ArgGuard args{{Comm::argMode, QStringLiteral("fy_modi")},
                            {Comm::argContext, QString()},
                            {Comm::argDocNo, QString()}};
        Modal::Show(*dialog);
        docNo = Comm::argDocNo;
    }
    // No audit follows a change, unlike addVoucher: the voucher stays pending.
    searchPage(Register);
    if (!docNo.isEmpty()) setPrinPara(docNo.toLongLong());
}

// Deletes the selected pending voucher; a row without a flag is passed over silently.
void TF_Fyjsr::btn_DeleClick() {
    if (currentPage() != Register || currentRow() < 0 || currentText(QStringLiteral("fy_flag")).isEmpty())
        return;
    if (refused(6, QStringLiteral("删除"))) return;
    if (!Prompt::Ask(QStringLiteral("您确定要删除该信息吗！"))) return;
    // Audited meanwhile on another desk: it stays.
    if (!Finance::DeleteExpenseVoucher(currentText(QStringLiteral("gl_djh"))))
        Prompt::Info(QStringLiteral("该单据已审核，不能删除！"));
    // Read again after a refusal too, so a voucher audited elsewhere leaves the list.
    searchPage(Register);
}

// On failure the register is read again first and the error then passed on, so the list is current
// in either case.
void TF_Fyjsr::checkDj(const QString& number) {
    try {
        Finance::AuditExpenseVoucher(number);
    } catch (...) {
        searchPage(Register);
        throw;
    }
    searchPage(Register);
}

void TF_Fyjsr::btnRChkClick() {
    if (currentPage() != Register || currentRow() < 0) return;
    if (refused(11, QStringLiteral("审核"))) return;
    if (!Prompt::Ask(QStringLiteral("您确定要审核当前信息吗！"))) return;
    checkDj(currentText(QStringLiteral("gl_djh")));
}

// Audits the rows the last search brought in. The period, type and department filters therefore
// limit what is audited, and a voucher saved since that search is left out.
void TF_Fyjsr::btn_CheckClick() {
    if (currentPage() != Register || grid()->totalRowCount() == 0) return;
    if (refused(11, QStringLiteral("审核"))) return;
    if (!Prompt::Ask(QStringLiteral("您的操作将审核当前列表中所有未审核的单据，确认吗？\r\n\r\n"
                                    "（如需审核某个单据，请按右键！）")))
        return;
    // In list order, each in a transaction of its own; one audited meanwhile posts nothing.
    const DBO::Rows rows = model()->allRows();
    // Pairs of voucher number and date, taken from the rows before the first audit starts.
    std::vector<std::pair<QString, QString>> pending;
    for (int r = 0; r < rows.count(); ++r)
        pending.emplace_back(rows.text(r, "gl_djh"), rows.text(r, "fy_rq"));
    AuditInTurn(pending, {}, Finance::AuditExpenseVoucher);
    searchPage(Register);
}

// Takes back the audit of one detail row; afterwards the voucher is no longer in this list but in
// the register.
void TF_Fyjsr::btn_UnChkClick() {
    if (!detailRow()) return;
    if (refused(11, QStringLiteral("取消审核"))) return;
    const QString number = currentText(QStringLiteral("gl_djh"));
    // Asked before the confirmation, so a voucher that cannot be cancelled gets its message
    // without a question.
    if (!Finance::ExpenseAuditCancellable(number))
        return Prompt::Info(QStringLiteral("只能取消审核费用和收入信息！"));
    if (!Prompt::Ask(QStringLiteral("您确定要取消审核当前信息吗！"))) return;
    // Same pattern as checkDj, but for the statistics page, where the row was shown.
    try {
        Finance::CancelExpenseAudit(number);
    } catch (...) {
        searchPage(Statistics);
        throw;
    }
    searchPage(Statistics);
}

// Works on any register row, but on the statistics page only in detail, since a summary line has
// no id.
void TF_Fyjsr::btn_ChaKanClick() {
    if (currentRow() < 0 || (currentPage() == Statistics && !detailRow())) return;
    setPrinPara(currentText(QStringLiteral("id")).toLongLong());
}

// All single voucher previews of this window end here: the view button and the print button of
// both dialogs. They pass the row id, not the voucher number.
void TF_Fyjsr::setPrinPara(qint64 id) {
    PreviewVoucher(QStringLiteral("fyd.fr3"), ExpenseRowVoucher(id), this);
}

// Prints the list of the current page, not a voucher; an empty list prints nothing.
void TF_Fyjsr::btn_PrinClick() {
    const int page = currentPage();
    if (pageGrid(page)->totalRowCount() == 0) return;
    // Each of the three lists has its own template, because the summary's fields differ from those
    // of the voucher rows.
    const QString name = page == Register ? QStringLiteral("fyjsrdsh.fr3")
                         : summaryShown() ? QStringLiteral("fyjsrhzb.fr3")
                                          : QStringLiteral("fyjsrmxb.fr3");
    Report report;
    // Without its template the report stops at the error message and no preview opens.
    if (!report.loadTemplate(name)) return Prompt::Info(report.error());
    report.setVariable(QStringLiteral("date1"),
                       pageFrom(page)->date().toString(QStringLiteral("yyyy-MM-dd")));
    report.setVariable(QStringLiteral("date2"), pageTo(page)->date().toString(QStringLiteral("yyyy-MM-dd")));
    // The whole list goes into the report, whatever row is selected.
    report.setLines(pageModel(page)->allRows());
    report.preview(this);
}

TF_Fyjsr* F_Fyjsr() { return Kept<TF_Fyjsr>::get(); }

#include "moc_Fyjsr.cpp"
