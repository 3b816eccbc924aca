/*
 * Turns a RegisterSpec into a one-page list window and runs its document actions. registerListSpec
 * maps the spec onto the page, buttons and menu items, which call back into the window; those
 * methods check the current row and its flag, ask, call the spec's routines and re-read the list.
 * The listed flag may be out of date, so it decides what is offered, while the spec's audit,
 * cancel and remove answer for the database. argMode carries the mode to the dialog and the new
 * number back.
 */
#include "finance/RegisterWindow.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>

#include "core/state/CommArgs.h"
#include "core/state/CommRights.h"
#include "core/state/CommSettings.h"
#include "finance/RegisterDialog.h"
#include "kit/CommFormats.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/PendingTab.h"
#include "kit/doc/QuickPicker.h"
#include "kit/report/Report.h"
#include "platform/DataGrid.h"
#include "platform/Modal.h"
#include "platform/Prompt.h"

namespace {

// The cast is unchecked. It holds because these handlers sit in a spec that the RegisterWindow
// constructor hands to its own base.
RegisterWindow& frameOf(ListWindow& w) { return static_cast<RegisterWindow&>(w); }

// Called before the window's base is built, so `window` is just captured here; calling a method on
// it outside the lambdas would touch an object that does not exist yet.
ListSpec registerListSpec(const RegisterSpec& r, RegisterWindow* window) {
    using K = ListAction::Kind;
    ListSpec l;
    l.className = r.className;
    l.title = r.title;
    l.size = r.size;
    ReportPage page;
    page.name = QStringLiteral("TabSheet1");
    page.title = r.title;
    page.periodNames = {QStringLiteral("tdate11"), QStringLiteral("tdate12"), QStringLiteral("btnMenu1")};
    page.queryName = QStringLiteral("btnSearch1");
    page.party = r.party;
    page.texts = {r.key};
    page.statement = r.statement;
    page.columns = r.columns;
    // A single page, which is why the methods below use index 0 for the grid, the model and the
    // two query fields.
    l.pages = {page};
    l.add = [](ListWindow& w) { frameOf(w).addDocument(); };
    l.modify = [](ListWindow& w) { frameOf(w).modifyDocument(); };
    l.remove = [](ListWindow& w, int) { return frameOf(w).deleteDocument(); };

    // True as well when there is no current row, since currentAudited is false then;
    // modifyDocument and deleteDocument test the row themselves.
    const auto pending = [window] { return !window->currentAudited(); };
    const auto right = [window] { return window->mayAudit(); };
    ListAction add =
        ListAction::of(K::Add, QStringLiteral("btn_Add"), QStringLiteral("增加"), QStringLiteral("增加(&W)"));
    ListAction modify = ListAction::of(K::Modify, QStringLiteral("btn_Modi"), QStringLiteral("修改"),
                                       QStringLiteral("修改(&X)"), true);
    modify.menuEnabled = pending;
    ListAction remove = ListAction::of(K::Delete, QStringLiteral("btn_Dele"), QStringLiteral("删除"),
                                       QStringLiteral("删除(&Y)"), true);
    remove.menuEnabled = pending;
    ListAction check = ListAction::custom(
                           QStringLiteral("btnRCheck"), {}, QStringLiteral("审核(&Z)"),
                           [window] { window->auditOrCancel(); }, true)
                           .onlyWhen(right);
    // A function, not a fixed text, because one item serves both ways; auditOrCancel picks by the
    // same flag, so text and action agree.
    check.menuText = [window] {
        return window->currentAudited() ? QStringLiteral("取消审核(&Z)") : QStringLiteral("审核(&Z)");
    };
    l.actions = {
        add,
        modify,
        remove,
        ListAction::custom(
            QStringLiteral("btn_Check"), QStringLiteral("审核全部"), {}, [window] { window->auditAll(); },
            true)
            .onlyWhen(right),
        check,
        ListAction::custom(
            QStringLiteral("btn_ChaKan"), QStringLiteral("查看单据"), {},
            [window] { window->viewDocument(); }, true),
        ListAction::of(K::Export, QStringLiteral("btn_Export"), QStringLiteral("导出"), {}),
        ListAction::custom(QStringLiteral("btn_Prin"), QStringLiteral("打印"), {},
                           [window] { window->printRegister(); }),
        ListAction::of(K::Exit, QStringLiteral("btn_Exit"), QStringLiteral("退出"), {}),
    };
    return l;
}

}  // namespace

// The base is built first and reads `config` before it is moved into m_reg; m_reg itself does not
// exist at that point.
RegisterWindow::RegisterWindow(RegisterSpec config, QWidget* parent)
    : ListWindow(registerListSpec(config, this), parent), m_reg(std::move(config)) {}

QLineEdit* RegisterWindow::partyEdit() const { return pageSupplier(0); }
QLineEdit* RegisterWindow::keyEdit() const { return pageText(0); }

// A spec without a slot falls back to the supplier slot.
QString RegisterWindow::partySlot() const { return m_reg.party.slot ? *m_reg.party.slot : Comm::argGhsSn; }

// Reads the flag as listed, not the database; no current row counts as not audited.
bool RegisterWindow::currentAudited() const {
    return currentRow() >= 0 && model()->value(currentRow(), m_reg.checkField).toInt() != 0;
}

bool RegisterWindow::mayAudit() const { return Comm::HasRight(m_reg.rightModule, m_reg.auditRight); }

void RegisterWindow::activated() {
    for (const QString& field : m_reg.amountColumns) Comm::ApplyAmountFormatColumn(pageGrid(0), field);
}

bool RegisterWindow::listed(const QString& number) const {
    return !number.isEmpty() && pageModel(0)->findRow(m_reg.numberField, number) >= 0;
}

void RegisterWindow::reloadList() { refresh(); }

void RegisterWindow::addDocument() {
    if (partySlot().isEmpty()) return Prompt::Info(m_reg.partyMissing);
    RegisterDialog* dialog = m_reg.dialog();
    dialog->setSource(this);
    QString number;
    {
        Comm::ArgGuard args(Comm::argMode, QStringLiteral("add"));
        Modal::Show(*dialog);
        // An untouched "add" means the dialog was left without saving; other text is the new
        // number. It is read inside the block, while the guard still holds argMode.
        if (Comm::argMode != QLatin1String("add")) number = Comm::argMode;
    }
    if (number.isEmpty()) return;
    // Must come first: locate and checkDJ both look the number up in the list, and checkDJ does
    // nothing for one the list lacks.
    reloadList();
    grid()->locate(m_reg.numberField, number);  // the new document is the current one
    // Audited at once whatever the operator's audit right; a date outside the period is not listed.
    if (Comm::settings.auditOnSave()) checkDJ(number);
    if (dialog->chkDy->isChecked()) prinDj(number);
}

void RegisterWindow::modifyDocument() {
    if (currentRow() < 0) return;
    if (currentAudited()) return Prompt::Info(QStringLiteral("该单据已审核，不能修改！"));
    // Kept before the dialog opens, as the re-read below may move the current row.
    const QString number = currentNumber();
    RegisterDialog* dialog = m_reg.dialog();
    dialog->setSource(this);
    {
        Comm::ArgGuard args(Comm::argMode, QStringLiteral("modi"));
        Modal::Show(*dialog);
    }
    reloadList();
    // Saved or not, the document previews when asked for.
    if (dialog->chkDy->isChecked()) prinDj(number);
}

bool RegisterWindow::deleteDocument() {
    if (currentRow() < 0) return false;
    if (currentAudited()) {
        Prompt::Info(QStringLiteral("该单据已审核，不能删除！"));
        return false;
    }
    if (!Prompt::Ask(m_reg.askDelete)) return false;
    // Audited on another machine since the list was read: it stays.
    if (!m_reg.remove(model()->value(currentRow(), m_reg.idField).toLongLong()))
        Prompt::Info(QStringLiteral("该单据已审核，不能删除！"));
    return true;
}

bool RegisterWindow::checkDJ(const QString& number) {
    if (!listed(number)) return false;
    bool audited = false;
    // A failed audit still re-reads the list before the exception goes on, so the rows show what
    // the database holds.
    try {
        audited = m_reg.audit(number);
    } catch (...) {
        reloadList();
        throw;
    }
    reloadList();
    return audited;
}

void RegisterWindow::auditAll() {
    if (grid()->totalRowCount() == 0 || !mayAudit()) return;
    if (!Prompt::Ask(QStringLiteral(
            "您的操作将审核当前列表中所有未审核的单据，确认吗？\r\n\r\n如需审核某个单据，请按右键！")))
        return;
    // A snapshot of the pending numbers in list order (newest first); each audit re-reads its flag.
    const DBO::Rows rows = model()->allRows();
    std::vector<std::pair<QString, QString>> pending;
    // With 5 rows listed and 2 of them audited, 3 pairs are queued, while the closing message
    // still gives 5 as the number of documents.
    for (int r = 0; r < rows.count(); ++r)
        if (rows.num(r, m_reg.checkField) == 0)
            pending.emplace_back(rows.text(r, m_reg.numberField), QString());
    // Goes to the spec's audit directly and not through checkDJ, which would re-read the list
    // after each document.
    const int audited = AuditInTurn(pending, {}, [this](const QString& n) { return m_reg.audit(n); });
    reloadList();
    Prompt::Info(QStringLiteral("审核完成，共 ") + QString::number(rows.count()) +
                 QStringLiteral(" 个单据，\r\n\r\n审核成功 ") + QString::number(audited) +
                 QStringLiteral(" 个单据。"));
}

void RegisterWindow::auditOrCancel() {
    if (currentRow() < 0 || !mayAudit()) return;
    if (currentAudited()) return unCheck();
    if (!Prompt::Ask(m_reg.askAudit)) return;
    checkDJ(currentNumber());
}

void RegisterWindow::unCheck() {
    if (currentRow() < 0 || !mayAudit()) return;
    const QString number = currentNumber();
    // Asks the database by number. A missing row gives an empty text, which converts to 0 and so
    // counts as pending too.
    const auto heldPending = [&] {
        return DBO::QueryValue(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY id")
                                   .arg(m_reg.checkField, m_reg.table, m_reg.numberField),
                               {number})
                   .toInt() == 0;
    };
    // Already pending in the database: there is nothing to cancel and the list just catches up.
    // With askCancelFirst this look is skipped and the check inside cancel decides.
    if (!m_reg.askCancelFirst && heldPending()) return reloadList();
    if (!Prompt::Ask(m_reg.askCancel)) return;
    try {
        m_reg.cancel(number);  // the flag is read again inside its transaction
    } catch (...) {
        reloadList();
        throw;
    }
    reloadList();
}

void RegisterWindow::prinDj(const QString& number) {
    Report report;
    prepareDocument(number, report);
    report.preview(this);
}

void RegisterWindow::prepareDocument(const QString& number, Report& report) const {
    m_reg.document(number, report);
}

void RegisterWindow::viewDocument() {
    if (currentRow() < 0) return;
    prinDj(currentNumber());
}

void RegisterWindow::prepareList(Report& report) const { m_reg.list(report); }

void RegisterWindow::printRegister() {
    if (!m_reg.printsEmptyList && grid()->totalRowCount() == 0) return;
    Report report;
    prepareList(report);
    report.preview(this);
}

#include "moc_RegisterWindow.cpp"
