/*
 * Turns the outstanding lines of source documents into the lines of a pending document, and posts
 * or cancels that document through the core's routines. Lines come in by three routes: the
 * picker's basket, a barcode scan, or the take-over of a whole source document. Each route writes
 * the source number and the source line's id2 beside the quantity, which ties a line to what it
 * fulfils. Table and column names come from the FulfilmentKind and are pieced into the SQL, while
 * document numbers and scanned codes are bound as parameters, so one class serves receipts and
 * issues. The base window drives the entry steps through the overrides, and the two query tabs
 * call back through lambdas that hold this window.
 */
#include "kit/doc/FulfilmentWindow.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "core/database/CommErrors.h"
#include "core/database/CommSanitize.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/posting/CommPrint.h"
#include "core/posting/CommStock.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommRights.h"
#include "core/state/CommSession.h"
#include "kit/CommFormats.h"
#include "kit/DetailList.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/GoodsPanel.h"
#include "kit/report/PrintDocument.h"
#include "kit/report/Report.h"
#include "platform/DataGrid.h"
#include "platform/KeyedCombo.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

namespace {

// Shared by the query tab's own cancel and by btn_UnChkAllClick, so both refuse with the same
// words outside the document view.
const QString kCancelElsewhere = QStringLiteral("取消审核只能在单据表进行！");

// The document window's rights follow the fulfilment's three positions: the entry right also
// deletes pending documents and changes their lines.
DocumentKind prepared(const FulfilmentSetup& s) {
    // Works on a copy, so the FulfilmentSetup keeps the kind as it was configured; the values set
    // below override whatever the configuration put there.
    DocumentKind k = s.doc;
    k.moneyPanel = false;
    k.partyRequired = false;
    k.continuousPrint = false;
    k.contractColumn.clear();
    k.renewal.clear();
    k.resolvesNumberClash = false;
    k.lineEditorField = QStringLiteral("id2");
    k.rightAdd = s.rightEntry;
    k.rightAudit = s.rightAudit;
    k.rightDelete = s.rightEntry;
    k.rightAddPending = s.rightEntry;
    k.rightModifyPending = s.rightEntry;
    // A plain yes/no question stands in for an audit dialog; the pending number is read only after
    // a yes, and a no leaves the document untouched.
    k.auditDialog = [](DocumentWindow& w) {
        if (!Prompt::Ask(QStringLiteral("您确定要审核当前选中的单据吗！"))) return;
        w.checkDj(w.pendingNumber());
    };
    return k;
}

}  // namespace

// The base is initialised before m_setup, so prepared(setup) still sees the whole setup; only
// afterwards is it moved into the member.
FulfilmentWindow::FulfilmentWindow(FulfilmentSetup setup, QWidget* parent)
    : DocumentWindow(prepared(setup), parent), m_setup(std::move(setup)) {
    // Read from the member from here on: the parameter has been moved from and its strings and
    // functions can no longer be relied on.
    const FulfilmentSetup& s = m_setup;
    auto* total = new QWidget(this);
    auto* row = new QHBoxLayout(total);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(GoodsPanel::caption(s.totalCaption, total));
    trksl = new NumberEdit(total);
    trksl->setObjectName(QStringLiteral("trksl"));
    trksl->setReadOnly(true);
    trksl->setMinimumWidth(110);
    row->addWidget(trksl);
    addBottomControl(total);

    const QString module = s.doc.rightsModule;
    AuditedQuerySetup q;
    q.views = s.queryViews;
    q.nameSuffix = QStringLiteral("3");
    q.keyLabel = s.queryKeyLabel;
    q.key2Label = s.queryKey2Label;
    q.warehouseLabel = QStringLiteral("仓库：");
    q.cancel = [this](const QString& number) { return cancelOne(number); };
    q.cancelElsewhere = kCancelElsewhere;
    q.view = [this](const QString& number) {
        Report r;
        if (DocPrint::PrepareSavedDocument(r, number, false)) r.preview(this);
    };
    // The right is looked up each time the function is called, not once at construction; the same
    // function also guards the "全部取消" action below.
    const int cancelRight = s.rightCancel;
    q.cancelRight = [module, cancelRight] { return Comm::HasRight(module, cancelRight); };
    q.actions.push_back({QStringLiteral("btn_UnChkAll"), QStringLiteral("全部取消"),
                         [this] { btn_UnChkAllClick(); }, q.cancelRight});
    queryTab = addQueryTab(s.queryCaption, std::move(q));
    queryTab->setObjectName(QStringLiteral("cxTab3"));

    AuditedQuerySetup src;
    src.views = {s.sourceView};
    src.nameSuffix = QStringLiteral("4");
    src.keyLabel = s.sourceKeyLabel;
    src.viewPrintExit = false;
    src.actions.push_back({QStringLiteral("btn_Zdrk"), s.wholeCaption, [this] { btn_Zdrk4Click(); },
                           [module, entry = s.rightEntry] { return Comm::HasRight(module, entry); }});
    // The empty right function is deliberate: btn_QxckClick tests the right itself and tells the
    // operator when it is missing.
    src.actions.push_back({QStringLiteral("btn_Qxck"), s.giveUpCaption, [this] { btn_QxckClick(); }, {}});
    sourceTab = addQueryTab(s.sourceCaption, std::move(src));
    sourceTab->setObjectName(QStringLiteral("cxTab4"));
}

void FulfilmentWindow::activated() {
    // The goods come against a source document: no original number of their own.
    tsn2->hide();
    lblSn2->hide();
    Comm::ApplyQtyFormat(trksl);
    queryTab->applyRights();
    sourceTab->applyRights();
    // Without a sourceAmountsShown hook this is false, so the configured money columns stay
    // hidden; a kind that wants them seen must supply the hook.
    const bool shown = m_setup.sourceAmountsShown && m_setup.sourceAmountsShown();
    for (const QString& f : m_setup.sourceAmounts) {
        DataGrid* list = sourceTab->grid(0);
        Comm::ApplyAmountFormatColumn(list, f);
        Comm::ApplyAmountFooterFormat(list, f);
        list->setColumnVisible(f, shown);
    }
    // The footer format is set apart from the column formats because it applies to the single
    // field named in sourceLineAmountFooter, which may be empty.
    if (DetailList* lines = sourceTab->lines(0)) {
        for (const QString& f : m_setup.sourceLineAmounts) {
            Comm::ApplyAmountFormatColumn(lines->grid(), f);
            lines->grid()->setColumnVisible(f, shown);
        }
        if (!m_setup.sourceLineAmountFooter.isEmpty())
            Comm::ApplyAmountFooterFormat(lines->grid(), m_setup.sourceLineAmountFooter);
    }
    updateBottomJe();
}

// ---------------------------------------------------------------------------------------------
// Entry tab

void FulfilmentWindow::copyPicked(const QString& number, const ScratchScope& scope, const PickColumns&) {
    // The columns handed in are ignored and replaced by this map of line column to basket
    // expression. The basket's ghs_sn is cast to an integer because here it carries the source
    // line's id2, which the repeat test in scanQuestions later compares. The nine columns are the
    // same ones that addScannedGoods and takeWholeSource fill, so a new line column has to be
    // added in all three places.
    const Comm::FulfilmentKind& c = core();
    DocumentWindow::copyPicked(number, scope,
                               {{QStringLiteral("gl_djh"), QStringLiteral("?")},
                                {c.p + QStringLiteral("sl"), QStringLiteral("t.ts_sl")},
                                {QStringLiteral("g_sn"), QStringLiteral("t.g_sn")},
                                {QStringLiteral("a_name"), QStringLiteral("t.a_name")},
                                {c.sourceNoColumn, QStringLiteral("t.t_zp")},
                                {QStringLiteral("id2"), QStringLiteral("CAST(t.ghs_sn AS INTEGER)")},
                                {QStringLiteral("t_jhrq"), QStringLiteral("t.t_jhrq")},
                                {QStringLiteral("t_ph"), QStringLiteral("''")},
                                {QStringLiteral("t_scrq"), QStringLiteral("''")}});
}

// Sums the quantities stored under currentDocNo and leaves discount lines out: goods lines of 3
// and 2 plus a discount line of 1 show 5. Without lines the sum is NULL in SQL, which COALESCE
// turns into 0. The line buttons are refreshed here too, so callers that change lines need only
// this one call.
void FulfilmentWindow::updateBottomJe() {
    const DocumentKind& k = kind();
    trksl->setValue(DBO::QueryDouble(QStringLiteral("SELECT COALESCE(sum(%1sl), 0) FROM %2 WHERE gl_djh = ? "
                                                    "AND g_sn <> ?")
                                         .arg(core().p, k.lineTable),
                                     {currentDocNo, Comm::kDiscountGoodsSn}));
    lineButtonsFollowLines();
}

// Recomputes the quantity total in the header of the selected pending document from its lines,
// then reloads the pending list so that it shows the new figure. A document whose last line is
// gone gets 0 rather than NULL; with nothing selected, nothing is written.
void FulfilmentWindow::updateCheckShdjYfje() {
    const QString number = pendingNumber();
    if (number.isEmpty()) return;
    const Comm::FulfilmentKind& c = core();
    DBO::ExecSqlText(QStringLiteral("UPDATE %1 SET %2zsl = (SELECT COALESCE(sum(l.%2sl), 0) FROM %3 l WHERE "
                                    "l.gl_djh = ?) WHERE gl_djh = ?")
                         .arg(c.header, c.p, c.lines),
                     {number, number});
    reloadPending();
}

// Resolves a scan to at most one source line, whose g_sn, id2 and source_no are what scanQuestions
// and addScannedGoods read. Because one fixed line is chosen, a code whose goods stand on several
// source lines can yield the same line again, which scanQuestions then refuses.
DBO::Rows FulfilmentWindow::lookupBarcode(const QString& scanned) {
    QString code = scanned;
    // Only the full-width comma splits the scan: "A12，3" becomes "A12", and the edit is rewritten
    // to match. A scan that starts with the comma leaves an empty code and finds nothing.
    const int comma = code.indexOf(QStringLiteral("，"));
    if (comma >= 0) {
        code = code.left(comma);
        tSptm->setText(code);
    }
    if (code.isEmpty()) return {};
    const Comm::FulfilmentKind& c = core();
    // The oldest outstanding line of an audited source document of the warehouse; the party chosen
    // on the entry tab is not consulted.
    return DBO::OpenSelectSql(
        QStringLiteral(
            "SELECT l.g_sn, l.id2, l.%1 AS source_no FROM jxc_goods g JOIN %2 l ON l.g_sn = g.g_sn "
            "JOIN %3 h ON h.%4 = l.%1 WHERE g.g_sptm = ? AND h.%5 = 1 AND h.ck_sn = ? AND %6 "
            "ORDER BY l.id LIMIT 1")
            .arg(c.sourceLineKey, c.sourceLines, c.sourceHeader, c.sourceKey, c.sourceStatus,
                 Comm::OutstandingCondition(c)),
        {code, KeyedCombo::currentKey(comCk)});
}

// A source line may stand only once in a document, so a second scan of the same id2 is refused
// instead of raising the quantity. The repeat test comes first, so the kind's hook is asked only
// about a line that could really be added.
bool FulfilmentWindow::scanQuestions(const DBO::Rows& line) {
    if (DBO::RowExists(QStringLiteral("SELECT 1 FROM %1 WHERE gl_djh = ? AND id2 = ?").arg(core().lines),
                       {currentDocNo, line.value(0, "id2")})) {
        Prompt::Info(kind().texts.barcodeRepeated);
        tSptm->clear();
        return false;
    }
    // An empty hook must be tested before the call, since calling an empty std::function throws;
    // no hook means the line is accepted.
    return !m_setup.scanAllowed || m_setup.scanAllowed(*this, line);
}

// A scan adds quantity 1, however much of the source line is still outstanding, with today as the
// date. The batch columns t_ph and t_scrq start as empty strings, as on the other two routes. The
// value returned by the insert is passed back as text.
QString FulfilmentWindow::addScannedGoods(const DBO::Rows& line) {
    const Comm::FulfilmentKind& c = core();
    return QString::number(DBO::InsertFieldValues(c.lines, {{"gl_djh", currentDocNo},
                                                            {c.p + QStringLiteral("sl"), 1.0},
                                                            {"g_sn", line.text(0, "g_sn")},
                                                            {"a_name", Comm::adminName},
                                                            {c.sourceNoColumn, line.text(0, "source_no")},
                                                            {"id2", line.value(0, "id2")},
                                                            {"t_jhrq", Comm::Clock::todayText()},
                                                            {"t_ph", QString()},
                                                            {"t_scrq", QString()}}));
}

// Computes the total from the stored lines of the given number instead of reading trksl, so the
// saved header does not depend on what the window last displayed. Discount lines are left out, as
// in updateBottomJe.
DBO::FieldValues FulfilmentWindow::headerValues(const QString& number) {
    const Comm::FulfilmentKind& c = core();
    const double total = DBO::QueryDouble(
        QStringLiteral("SELECT COALESCE(sum(%1sl), 0) FROM %2 WHERE gl_djh = ? AND g_sn <> ?")
            .arg(c.p, c.lines),
        {number, Comm::kDiscountGoodsSn});
    DBO::FieldValues v{{"ck_sn", KeyedCombo::currentKey(comCk)},
                       {c.p + QStringLiteral("zsl"), total},
                       {c.p + QStringLiteral("rq"), documentDate()},
                       {"u_sn", KeyedCombo::currentKey(comUser)},
                       {c.p + QStringLiteral("note"), Comm::SanitizeInputKeepMath(tnote->text().trimmed())}};
    // A goods issue has no party of its own: the column stays empty.
    v.push_back({kind().partyHeaderColumn, kind().party == PartyKind::None ? QString() : partySn()});
    return v;
}

void FulfilmentWindow::post(const QString& number) { Comm::PostFulfilment(core(), number); }

// Fills the print variables from the entry fields, since nothing of the header needs to be saved
// yet. chkName is set to empty because an unsaved document has no auditor. The kind's hook runs
// last, so it can add to or replace the values set here.
void FulfilmentWindow::fillUnsavedVariables() {
    Comm::PrintVariables& v = report().variables();
    v.set("comName", Comm::companyName);
    v.set("comTele", Comm::companyTele);
    v.set("comAddress", Comm::companyAddress);
    v.set("ckName", comCk->currentText());
    v.set("jhDate", documentDate());
    v.set("Note", tnote->text());
    v.set("uName", comUser->currentText());
    v.set("chkName", QString());
    if (m_setup.unsavedVariables) m_setup.unsavedVariables(*this, v);
}

// ---------------------------------------------------------------------------------------------
// Source tab

QString FulfilmentWindow::sourceUnderCursor() const {
    // An empty result means that the list is not open or no valid row is current; both button
    // handlers take it as nothing to do.
    SqlRowModel* m = sourceTab->model(0);
    const int row = sourceTab->grid(0)->currentRow();
    if (!m->isOpen() || row < 0 || row >= m->rowCount()) return {};
    return m->text(row, m_setup.sourceView.numberField);
}

// Each line is taken at sold minus done minus given up, NULL counting as 0 for the last two: 10
// sold, 4 done and 1 given up gives 5. If nothing is outstanding, the operator's old lines are
// still removed and none replace them.
void FulfilmentWindow::takeWholeSource(const QString& sourceNo) {
    const Comm::FulfilmentKind& c = core();
    const DBO::Rows h = DBO::OpenSelectSql(m_setup.sourceHeaderStatement, {sourceNo});
    QString number;
    {
        Comm::Transaction tx;
        number = numberForNewLines();
        // Deletion and insertion share one transaction, so the old lines are not given up without
        // the new ones being written. The a_name condition confines the deletion to this
        // operator's lines under the number.
        DBO::ExecSqlText(QStringLiteral("DELETE FROM %1 WHERE gl_djh = ? AND a_name = ?").arg(c.lines),
                         {number, Comm::adminName});
        // What is still outstanding: neither done nor given up.
        DBO::ExecSqlText(
            QStringLiteral(
                "INSERT INTO %1 (gl_djh, %2sl, g_sn, a_name, %3, id2, t_jhrq, t_ph, t_scrq) "
                "SELECT ?, l.%4 - COALESCE(l.%5, 0) - COALESCE(l.%6, 0), l.g_sn, ?, l.%7, l.id2, ?, "
                "'', '' FROM %8 l WHERE l.%7 = ? AND l.g_sn <> ? AND %9 ORDER BY l.id")
                .arg(c.lines, c.p, c.sourceNoColumn, c.sold, c.done, c.givenUp, c.sourceLineKey,
                     c.sourceLines, Comm::OutstandingCondition(c)),
            {number, Comm::adminName, Comm::Clock::todayText(), sourceNo, Comm::kDiscountGoodsSn});
        tx.commit();
    }
    // If the header statement finds no row, the lines taken over above stay and the entry fields
    // keep what they held.
    if (!h.isEmpty()) {
        if (kind().party != PartyKind::None) {
            setPartySn(h.text(0, "party_sn"));
            partyEdit->setText(h.text(0, "party_name"));
        }
        KeyedCombo::selectText(comCk, h.text(0, "ck_name"));
        // A handler missing from the list clears the choice, so that the previous document's
        // handler is not left standing for this one.
        if (KeyedCombo::selectText(comUser, h.text(0, "u_name")) < 0) comUser->setCurrentIndex(-1);
        tnote->setText(h.text(0, "note"));
    }
    // The number is shown only after the commit, and the total follows it because updateBottomJe
    // sums over currentDocNo.
    showNumber(number);
    updateBottomJe();
    pageControl->setCurrentIndex(tabOf(TabRole::Entry));
}

void FulfilmentWindow::btn_Zdrk4Click() {
    const QString sourceNo = sourceUnderCursor();
    if (sourceNo.isEmpty()) return;
    // Refused or declined, the window closes as through "退出" (asking about working lines).
    if (m_setup.wholeAllowed && !m_setup.wholeAllowed(*this, sourceNo)) return reject();
    takeWholeSource(sourceNo);
}

// Right and question both come before the booking, so a refusal or a no changes nothing. The
// search afterwards reloads the list, whose outstanding quantities the give-up has changed.
void FulfilmentWindow::btn_QxckClick() {
    const QString sourceNo = sourceUnderCursor();
    if (sourceNo.isEmpty()) return;
    // It books an audited return with money rows: the cancel right of the window, asked here.
    if (!Comm::HasRight(kind().rightsModule, m_setup.rightCancel))
        return Prompt::Info(QStringLiteral("您没有权限进行") + m_setup.giveUpCaption + QStringLiteral("！"));
    if (!Prompt::Ask(m_setup.giveUpQuestion)) return;
    Comm::GiveUpOutstanding(core(), sourceNo);
    sourceTab->search();
}

// ---------------------------------------------------------------------------------------------
// Query tab

Comm::CancelResult FulfilmentWindow::cancelOne(const QString& number) {
    // The refusal is tested before the question, so nobody is asked to confirm a cancel that
    // cannot happen. A declined question returns a default result, and a false from
    // CancelFulfilment is reported as NotAudited.
    const QString refused = Comm::FulfilmentCancelRefusal(core(), number);
    if (!refused.isEmpty()) {
        Prompt::Info(refused);
        return {Comm::CancelStatus::OtherAuditor, refused};
    }
    if (!Prompt::Ask(QStringLiteral("您的操作将取消当前已审核的单据，确认吗？"))) return {};
    if (!Comm::CancelFulfilment(core(), number)) return {Comm::CancelStatus::NotAudited, {}};
    return {Comm::CancelStatus::Done, {}};
}

void FulfilmentWindow::btn_UnChkAllClick() {
    if (queryTab->currentView() != 0) return Prompt::Info(kCancelElsewhere);
    SqlRowModel* m = queryTab->model(0);
    if (!m->isOpen() || m->rowCount() == 0) return;
    if (!Prompt::Ask(
            QStringLiteral("您的操作将取消当前界面中所有已审核的单据，\r\n\r\n（如需取消审核某个单据，"
                           "请按【否(N)】！），\r\n\r\n如果在取消审核结束后仍有未取消审核的单据，"
                           "\r\n\r\n请单独取消审核！")))
        return;
    // The rows are fetched once before the first cancel, so the loop walks a fixed list and the
    // search comes only at the end.
    const DBO::Rows rows = m->allRows();
    int cancelled = 0;
    for (int i = 0; i < rows.count(); ++i) {
        const QString number = rows.text(i, "gl_djh");
        // Documents the operator may not take back are passed over without a word.
        if (!Comm::FulfilmentCancelRefusal(core(), number).isEmpty()) continue;
        // No transaction spans the loop: each document is cancelled by its own call, and one that
        // returns false is just not counted. With 5 listed, 1 refused and 1 returning false, the
        // closing message reports 5 documents and 3 cancelled.
        if (Comm::CancelFulfilment(core(), number)) ++cancelled;
    }
    queryTab->search();
    Prompt::Info(QStringLiteral("取消审核完成，共 ") + QString::number(rows.count()) +
                 QStringLiteral(" 个单据，\r\n\r\n取消审核 ") + QString::number(cancelled) +
                 QStringLiteral(" 个单据，\r\n\r\n如果有未取消审核的单据，\r\n\r\n请单独取消审核！"));
}

#include "moc_FulfilmentWindow.cpp"
