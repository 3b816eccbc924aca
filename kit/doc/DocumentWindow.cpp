/*
 * Runs the entry window of a stock or trade document; table names, columns, texts and optional
 * hooks come from m_kind, so the same code serves several kinds. Lines being entered are already
 * rows of the line table, found by currentDocNo and the operator's name, while the header row is
 * inserted at save with status 0 and may be audited right after. Activation resets the fields and
 * takes a number; scans, edits and date changes then alter the rows and reload the grid, and a
 * finished save activates the window again. The number is provisional until the save commits, so
 * rows, currentDocNo and the shown text have to move together. Party key, return source and modes
 * travel in Comm globals, which makes the order of reading and clearing them matter.
 */
#include "kit/doc/DocumentWindow.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "core/database/CommErrors.h"
#include "core/database/CommNumbers.h"
#include "core/database/CommTransaction.h"
#include "core/posting/CommPrint.h"
#include "core/posting/CommStock.h"
#include "core/state/CommArgs.h"
#include "core/state/CommAudit.h"
#include "core/state/CommChecks.h"
#include "core/state/CommClock.h"
#include "core/state/CommLog.h"
#include "core/state/CommNumbering.h"
#include "core/state/CommRights.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/CommCombos.h"
#include "kit/CommFormats.h"
#include "kit/Openers.h"
#include "kit/SqlRowModel.h"
#include "kit/WindowNames.h"
#include "kit/doc/AuditedQueryTab.h"
#include "kit/doc/LineMath.h"
#include "kit/doc/QuickPicker.h"
#include "kit/report/PrinSele.h"
#include "kit/report/PrintDocument.h"
#include "kit/report/Report.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyedCombo.h"
#include "platform/Modal.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

namespace {

// One check for the whole process, shared by all document windows. While it is empty,
// checkDocumentDate falls back on the Comm check.
DocumentWindow::DateCheck g_dateCheck;

}  // namespace

// Setting an empty function brings the Comm check back, because checkDocumentDate tests the
// function before calling it.
void DocumentWindow::setDocumentDateCheck(DateCheck check) { g_dateCheck = std::move(check); }

// The answer is "ok" when the audit may run. btnOKClick shows any other text to the user as the
// reason and leaves the saved document pending.
QString DocumentWindow::checkDocumentDate(const QString& number, const QString& date) {
    return g_dateCheck ? g_dateCheck(number, date) : Comm::CheckDocumentDate(number, date);
}

// ---------------------------------------------------------------------------------------------
// Activation

void DocumentWindow::FormActivate() {
    // During a continuous print run an activation must not start a new document, so nothing is
    // touched here, not even the one-time skip below.
    if (continuousPrint == QLatin1String("1")) return;
    // btnOKClick disables the button for the length of a save. It is enabled ahead of the skip
    // test, so a skipped activation gives it back as well.
    btnOK->setEnabled(true);
    // A one-time pass: printing sets it to "1" so that the activation following a print dialog
    // does not wipe the entry. It is used up here, and the next activation resets the window as
    // usual.
    if (skipActivation == QLatin1String("1")) {
        skipActivation = QStringLiteral("0");
        return;
    }
    reinitialise();
}

// True only for a kind that knows whole returns and while a source number waits in argReturnOf.
// loadWholeReturnLines sets that number; markReturnedWhole and FormClose clear it.
bool DocumentWindow::returnLoaded() const {
    return !m_kind.wholeReturn.table.isEmpty() && !Comm::argReturnOf.isEmpty();
}

// A source document returned whole was just loaded: its header fields, amounts and number stay.
void DocumentWindow::keepLoadedReturn() {
    Comm::argDocKind = m_kind.unit;
    pageControl->setCurrentIndex(tabOf(TabRole::Entry));
    currentDocNo = jsn->text();
    // Number and date are brought into step, so dateSettledForSave finds no difference and does
    // not move the loaded lines to another number.
    numberDate = Comm::Clock::todayText();
    // The flag marks a date set by code, to tell it from one the user picked.
    m_settingDate = true;
    dateCg->setDate(Comm::Clock::today());
    m_settingDate = false;
    openGridViewData(currentDocNo);
    if (m_kind.party != PartyKind::None) openPartyList(QStringLiteral("0"));
    skipActivation = QStringLiteral("0");
    applyRights();
    activated();
}

// Copies what is left of the source's lines under a new number, in one transaction, and then shows
// that number. The result is empty when the whole source was copied, so the header's own amount
// holds; otherwise it is the rounded total of the copied lines. Throws Comm::Refusal when the
// source is already marked or no goods line is left.
std::optional<double> DocumentWindow::loadWholeReturnLines(const QString& sourceNo, bool freshNumber) {
    const DocumentKind::WholeReturn& k = m_kind.wholeReturn;
    const QString refusal = QStringLiteral("该单据已经进行过整单退货，不能重复退货！");
    // Quantities are doubles. Differences up to this size count as zero, so a rounding residue
    // neither keeps a used-up line nor makes a full line look partial.
    constexpr double least = 0.000001;
    QString number;
    bool partial = false;
    double total = 0;
    {
        Comm::Transaction tx;
        // The mark is read again under the write lock: another machine may have returned the source
        // whole since it was listed, and then no line may land.
        if (!k.table.isEmpty() &&
            DBO::RowExists(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 = 1")
                               .arg(DBO::CheckedIdentifier(k.table), DBO::CheckedIdentifier(k.numberColumn),
                                    DBO::CheckedIdentifier(k.flagColumn)),
                           {sourceNo}))
            throw Comm::Refusal(refusal);
        // What was given up or returned already stays out: the customer or supplier has it back.
        const DBO::Rows rows =
            DBO::OpenSelectSql(k.linesLeft, DBO::Params(k.linesLeft.count(QLatin1Char('?')), sourceNo));
        // The quantity column carries the kind's prefix, so the linesLeft query has to return it
        // under that name, next to g_sn, sold and times.
        const QString qty = m_kind.linePrefix + QStringLiteral("sl");
        std::vector<int> taken;
        bool goods = false;
        for (int i = 0; i < rows.count(); ++i) {
            // A discount line holds no quantity: it goes whole unless another return took it.
            const bool discount = rows.text(i, QStringLiteral("g_sn")) == Comm::kDiscountGoodsSn;
            const bool left = discount ? rows.integer(i, QStringLiteral("times")) == 0
                                       : Comm::RoundAmount(rows.num(i, qty), 6) > least;
            if (left) taken.push_back(i);
            goods = goods || (left && !discount);
            // The return is partial as soon as one line is dropped or one goods line has less left
            // than was sold: with 10 sold and 4 left, 4 < 10 - 0.000001 holds.
            partial = partial || !left ||
                      (!discount && rows.num(i, qty) < rows.num(i, QStringLiteral("sold")) - least);
        }
        // A discount line alone does not make a return: goods is set only by a goods line that
        // still has quantity.
        if (!goods) throw Comm::Refusal(refusal);
        // A return the query fills on its own takes a number above every line in progress, so lines an
        // earlier start left unsaved are never joined by a second copy.
        number = freshNumber ? Comm::NextDocNoForDate(m_kind.lineTable, m_kind.numberColumn, m_kind.prefix,
                                                      Comm::Clock::todayText())
                             : numberForNewLines();
        const int decimals = Comm::AmountDecimals();
        const QString totalColumn = m_kind.linePrefix + QStringLiteral("zje");
        for (const int i : taken) {
            const double sold = rows.num(i, QStringLiteral("sold"));
            // With 10 sold and 4 left the share is 0.4, so a scaled amount of 50.00 is copied as
            // 20.00. When nothing was sold the share is 1, which avoids the division by zero and
            // copies the amounts as they are.
            const double share = sold > least ? rows.num(i, qty) / sold : 1;
            DBO::FieldValues values{{m_kind.numberColumn, number},
                                    {QStringLiteral("a_name"), Comm::adminName}};
            for (const QString& field : rows.fields) {
                // These two figures serve the tests above and are kept out of the insert; every
                // other field of the query is written to the line table under its own name.
                if (field == QLatin1String("sold") || field == QLatin1String("times")) continue;
                QVariant v = rows.value(i, field);
                if (share < 1 - least && k.scaledColumns.contains(field))
                    v = Comm::RoundAmount(rows.num(i, field) * share, decimals);
                // Summed from the values as they are inserted, after scaling and rounding, so the
                // amount due agrees with the lines on screen to the last decimal.
                if (field == totalColumn) total += v.toDouble();
                values.push_back({field, v});
            }
            DBO::InsertFieldValues(m_kind.lineTable, values);
        }
        tx.commit();
    }
    // Only after the commit: a refusal or a database error above leaves both the shown number and
    // argReturnOf as they were.
    showNumber(number);
    Comm::argReturnOf = sourceNo;
    if (!partial) return std::nullopt;
    return LineMath::RoundedAmount(total);
}

// Fills the window from a source document to be returned whole. With refill the window is first
// reset as for a new document and the lines take a fresh number; without it they go through
// numberForNewLines. An unknown source changes nothing, since the header is read before anything
// else.
void DocumentWindow::loadWholeReturn(const QString& sourceNo, bool refill) {
    const DocumentKind::WholeReturn& k = m_kind.wholeReturn;
    const DBO::Rows r = DBO::OpenSelectSql(k.headerStatement, {sourceNo});
    if (r.isEmpty()) return;
    if (refill) {
        // Has to come before FormActivate: with a source number still set, reinitialise would keep
        // the earlier return instead of starting blank.
        Comm::argReturnOf.clear();
        FormActivate();
        // The reset has just filled comCk with the document warehouses. A kind that accepts any
        // warehouse gets the list from jxc_ckxx instead, in time for the source's warehouse to be
        // selected by name further down.
        if (k.anyWarehouse)
            Comm::FillWarehouseCombo(comCk, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"),
                                     QStringLiteral("ck_sn"), QStringLiteral("id"), {}, {});
    }
    // Set ahead of the date field: if the change reaches dateCgChange, it finds the date equal to
    // numberDate and asks for no new number.
    numberDate = Comm::Clock::todayText();
    dateCg->setDate(Comm::Clock::today());
    // The lines before the header: a refused or failed copy leaves the window's fields as they were.
    const std::optional<double> rest = loadWholeReturnLines(sourceNo, refill);
    // Only part of the source left: the return is due what its lines come to, and gives back no more
    // than was paid.
    const double due = rest ? *rest : r.num(0, "due");
    tyfje->setValue(due);
    // With 80 paid on the source and 50 due for the rest, 50 is given back; with 30 paid, 30.
    tsfje->setValue(std::min(r.num(0, "paid"), due));
    tnote->setText(r.text(0, "note"));
    partyEdit->setText(r.text(0, "party_name"));
    setPartySn(r.text(0, "party_sn"));
    tfpno->setText(r.text(0, "fpno"));
    tfpje->setValue(r.num(0, "fpje"));
    KeyedCombo::selectText(comCk, r.text(0, "ck_name"));
    KeyedCombo::selectText(comUser, r.text(0, "u_name"));
    if (comYhzh->count() > 0) comYhzh->setCurrentIndex(0);
}

// Opens the query in which the source document is picked. The button's own state is tested first,
// so any caller is bound by the same rights as a click.
void DocumentWindow::btnZdthClick() {
    if (!btnZdth || !btnZdth->isEnabled() || btnZdth->isHidden()) return;
    const QString refusal = wholeReturnRefusal();
    if (!refusal.isEmpty()) return Prompt::Info(refusal);
    const DocumentKind::WholeReturn& k = m_kind.wholeReturn;
    QWidget* query = Openers::Window(k.query);
    if (!query) return;
    // The query learns its purpose from argMode when it is shown, so a window already open for
    // something else is not reused; the user is told instead.
    if (query->isVisible()) return Prompt::Info(k.openText);
    Comm::ArgGuard args(Comm::argMode, k.mode);
    Openers::Show(k.query);
}

// Works out the amounts due and paid of a pending document from its lines and writes them to the
// header. Both updates ask for status 0, so an audited header keeps its figures. Without a pending
// number nothing happens.
void DocumentWindow::updatePendingTotals(const PendingTotals& t) {
    const QString number = pendingNumber();
    if (number.isEmpty()) return;
    const QString lines = DBO::CheckedIdentifier(m_kind.lineTable);
    const QString n = DBO::CheckedIdentifier(m_kind.numberColumn);
    // Rounds the sum first and applies the sign afterwards: with a sign of -1, lines of 120 give
    // -120. COALESCE turns a document without lines into 0.
    const auto sum = [&](const QString& more, const DBO::Params& params) {
        return t.sign * LineMath::RoundedAmount(DBO::QueryDouble(
                            QStringLiteral("SELECT COALESCE(sum(%1), 0) FROM %2 WHERE %3 = ?%4")
                                .arg(t.lineSum, lines, n, more),
                            params));
    };
    const double paid = sum({}, {number});
    // Kinds that leave the discount goods out of the due amount still count it as paid: goods of
    // 100 and a discount line of -5 give 100 due and 95 paid.
    const double due = t.dueLeavesDiscountGoods
                           ? sum(QStringLiteral(" AND g_sn <> ?"), {number, Comm::kDiscountGoodsSn})
                           : paid;
    const QString header = DBO::CheckedIdentifier(m_kind.headerTable);
    const QString status = DBO::CheckedIdentifier(m_kind.statusColumn);
    const QString dueColumn = DBO::CheckedIdentifier(t.due);
    // The settlement column is read only when the kind asks to keep the paid amount. Its value "1"
    // then protects what stands in the paid column, and only the due amount is written.
    const bool keepPaid =
        t.keepPaid && DBO::QueryValue(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = 0 ORDER BY id")
                                          .arg(DBO::CheckedIdentifier(t.settlement), header, n, status),
                                      {number}) == QLatin1String("1");
    if (keepPaid)
        DBO::ExecSqlText(
            QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? AND %4 = 0").arg(header, dueColumn, n, status),
            {due, number});
    else
        DBO::ExecSqlText(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE %4 = ? AND %5 = 0")
                             .arg(header, dueColumn, DBO::CheckedIdentifier(t.paid), n, status),
                         {due, paid, number});
}

// Marks the source as returned and links it to the new number. Has to run inside the save's
// transaction, because the refusal below relies on the rollback to take the new header away again.
void DocumentWindow::markReturnedWhole(const QString& number) {
    const DocumentKind::WholeReturn& r = m_kind.wholeReturn;
    const QString source = Comm::argReturnOf;
    if (r.table.isEmpty() || source.isEmpty()) return;
    const QString table = DBO::CheckedIdentifier(r.table);
    const QString sn = DBO::CheckedIdentifier(r.numberColumn);
    const QString flag = DBO::CheckedIdentifier(r.flagColumn);
    // Only an unmarked source takes the mark: another machine may have returned it whole since it was
    // loaded here, and the refusal rolls this save back.
    const int marked = DBO::ExecSqlText(QStringLiteral("UPDATE %1 SET %2 = 1, %3 = ? WHERE %4 = ? AND %2 = 0")
                                            .arg(table, flag, DBO::CheckedIdentifier(r.linkColumn), sn),
                                        {number, source});
    // No row updated does not yet mean a refusal. Only a source whose flag reads 1 is refused; a
    // source that is not found lets the save go on.
    if (marked == 0 &&
        DBO::RowExists(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 = 1").arg(table, sn, flag),
                       {source}))
        throw Comm::Refusal(QStringLiteral("该单据已经进行过整单退货，不能重复退货！"));
    // The activation after the save looks at this value: once it is empty, the window starts a
    // blank document instead of keeping the return.
    Comm::argReturnOf.clear();
}

// Resets the window for a new document, or hands over to keepLoadedReturn when a return was just
// loaded. The order counts: the date decides the number, the number decides which lines are
// opened, and applyRights sets m_rightAdd, which the barcode panel needs at the end.
void DocumentWindow::reinitialise() {
    if (returnLoaded()) return keepLoadedReturn();
    // A failed scan's code is left selected for the next scan; a new document starts without it.
    tSptm->clear();
    tsn2->clear();
    tsn2->setVisible(Comm::settings.originalDocNo());
    lblSn2->setVisible(Comm::settings.originalDocNo());
    Comm::argDocKind = m_kind.unit;
    Comm::argFlag.clear();
    tsfje->setValue(0);
    pageControl->setCurrentIndex(tabOf(TabRole::Entry));
    partyPicker->hide();
    partyPicker2->hide();
    btnModi->hide();
    btnDele->hide();
    btnPrint->hide();
    if (m_kind.party == PartyKind::None) {
        partyEdit->clear();
    } else {
        partyEdit->setText(m_kind.defaultPartyName ? m_kind.defaultPartyName() : QString());
        setPartySn(m_kind.defaultPartySn ? m_kind.defaultPartySn() : QString());
    }
    tyfje->setValue(0);
    tnote->clear();
    tfpno->clear();
    tfpje->setValue(0);

    dateAnswer = QStringLiteral("0");
    futureDateAgreed.clear();
    m_settingDate = true;
    // The date field is left alone only if the setting asks for the last document's date, the kind
    // allows it and argDocNo is not "0". That is why argDocNo is cleared after this test and not
    // with the other arguments.
    if (m_kind.dateAlwaysToday || !Comm::settings.docDateFromLastDoc() ||
        Comm::argDocNo == QLatin1String("0"))
        dateCg->setDate(Comm::Clock::today());
    m_settingDate = false;
    Comm::argDocNo.clear();

    const QString date = dateCg->date().toString(QStringLiteral("yyyy-MM-dd"));
    // The header table alone decides this number. Lines that an unfinished entry of the same
    // operator left under it therefore appear in the grid again.
    currentDocNo = Comm::NextDocNoForDate(m_kind.headerTable, m_kind.numberColumn, m_kind.prefix, date);
    jsn->setText(currentDocNo);
    Comm::argContext.clear();
    Comm::argMode.clear();
    numberDate = date;
    openGridViewData(currentDocNo);
    // tyfje was set to 0 above, so lines found again under the number need their total worked out
    // anew.
    if (m_kind.recomputeAtActivation && workingLineCount() > 0) {
        showLineButtons();
        updateBottomJe();
    }

    // Combos: the handler chosen before stays chosen when still listed.
    const QString handler = comUser->currentText();
    Comm::FillStaffCombo(comUser, m_kind.staffFlag, {});
    if (handler.isEmpty())
        comUser->setCurrentIndex(comUser->count() > 0 ? 0 : -1);
    else
        KeyedCombo::selectText(comUser, handler);
    Comm::FillSettlementCombo(comJsfs, m_kind.settlementKind);
    // Depends on the order in which FillSettlementCombo lists the entries: the second is preset
    // when the shop settles on account, the first otherwise.
    comJsfs->setCurrentIndex(Comm::settings.settleOnAccount() ? 1 : 0);
    Comm::FillDocumentWarehouseCombo(comCk);
    if (!m_kind.warehouse2Column.isEmpty()) {
        Comm::FillWarehouseCombo(comCk2, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"),
                                 QStringLiteral("ck_sn"), QStringLiteral("id"), {}, {});
        // Starts without a choice on purpose: btnOKClick refuses an empty second warehouse, so the
        // user has to pick one.
        comCk2->setCurrentIndex(-1);
    }
    Comm::FillKeyedComboPlain(comYhzh, QStringLiteral("jxc_yhzh"), QStringLiteral("yh_name"),
                              QStringLiteral("yh_sn"), QStringLiteral("id"));
    if (comYhzh->count() > 0) comYhzh->setCurrentIndex(0);
    if (m_kind.party != PartyKind::None)
        openPartyList(comPartyOrder->currentIndex() == 1 ? QStringLiteral("1") : QStringLiteral("0"));

    skipActivation = QStringLiteral("0");
    applyRights();
    activated();
    placeBarcodePanel();
    // m_rightAdd is fresh from applyRights above. Without the right to add, the panel stays hidden
    // and takes no focus.
    if (m_rightAdd && m_kind.barcodePanel) {
        pnlTm->show();
        pnlTm->raise();
        tSptm->setFocus();
    } else {
        pnlTm->hide();
    }
}

// Decides what can be seen and used, for a new document as well as for a loaded return. As a rule
// a button is visible when the kind supplies the hook behind it, and enabled when the user holds
// the right.
void DocumentWindow::applyRights() {
    const QString& m = m_kind.rightsModule;
    m_rightAdd = Comm::HasRight(m, m_kind.rightAdd);
    btnAdd->setVisible(bool(m_kind.goodsPicker));
    btnAdd->setEnabled(m_rightAdd);
    btnNew->setVisible(bool(m_kind.newGoods) && Comm::HasRight(m, m_kind.rightNewGoods) && m_rightAdd);
    btnModi->setEnabled(m_rightAdd);
    btnDele->setEnabled(m_rightAdd);
    if (btnZdth) {
        // The documents to return are picked in a query that a later folder may bring.
        btnZdth->setVisible(Openers::IsRegistered(m_kind.wholeReturn.query));
        btnZdth->setEnabled(m_rightAdd);
    }
    // Visibility doubles as permission here: addParty and modifyParty return at once when their
    // button is not visible, so F8 and F9 obey the same right.
    const bool partyEdits = Comm::HasRight(QStringLiteral("qtcz"), 2);
    const auto opens = [](const WindowName& name) { return !name.isEmpty() && Openers::IsRegistered(name); };
    btnPartyAdd->setVisible(partyEdits && opens(m_kind.partyAddOpener));
    btnPartyModi->setVisible(partyEdits && opens(m_kind.partyModifyOpener));
    const bool audit = Comm::HasRight(m, m_kind.rightAudit);
    btnCheckAll->setEnabled(audit);
    btnDeleDoc->setEnabled(Comm::HasRight(m, m_kind.rightDelete));
    btnModiDate->setVisible(bool(m_kind.dateChange));
    btnModiDate->setEnabled(Comm::canChangeDocDate);
    btnShAdd->setVisible(bool(m_kind.goodsPicker));
    btnShModi->setVisible(bool(m_kind.lineEditor));
    // An unsaved entry cannot be printed when the shop prints only after saving; printEntry and
    // showLineButtons follow the same setting.
    btnPrint->setEnabled(!Comm::settings.printOnlyAfterSave());
    btnUser->hide();
    btnDjbz->hide();
    ApplyDocColumnRules(cxGrid1, m_kind.lineColumns, m_kind.rules);
    ApplyDocColumnRules(cxGrid2, m_kind.pendingColumns, m_kind.rules);
    ApplyDocColumnRules(cxGrid3, m_kind.pendingLineColumns, m_kind.rules);
    // Amounts need both a kind with a money panel and a user who may see prices. The invoice and
    // settlement fields below depend on the panel without the price right.
    const bool money = m_kind.moneyPanel && CanSeePrices(m_kind.rules.price);
    // Looked up by object name, so a window that lacks one of these widgets simply skips it.
    for (const char* name : {"tyfje", "tsfje", "lblYfje", "lblSfje"})
        if (auto* w = findChild<QWidget*>(QString::fromLatin1(name))) w->setVisible(money);
    for (QWidget* w : std::initializer_list<QWidget*>{lblFp, tfpno, lblFpje, tfpje})
        w->setVisible(m_kind.moneyPanel && Comm::settings.invoicesOn());
    // Of the combo and the label at most one is shown: a kind with a fixed settlement shows the
    // label, any other kind with a money panel the combo.
    comJsfs->setVisible(m_kind.moneyPanel && m_kind.fixedSettlement.isEmpty());
    if (auto* fixed = findChild<QLabel*>(QStringLiteral("lblJsfs")))
        fixed->setVisible(m_kind.moneyPanel && !m_kind.fixedSettlement.isEmpty());
    btnPrintAll->setVisible(m_kind.continuousPrint);
    Comm::ApplyAmountFormat(tyfje);
    Comm::ApplyAmountFormat(tsfje);
    Comm::ApplyAmountFormat(tfpje);
}

// Matches the buttons to the lines and returns whether there are any. The warehouse can be changed
// only while there are none. Unlike workingLineCount this reads the grid's model as it stands,
// without fetching scans that are still waiting.
bool DocumentWindow::lineButtonsFollowLines() {
    const bool lines = m_lines->isOpen() && m_lines->rowCount() > 0;
    if (lines) {
        showLineButtons();
    } else {
        btnModi->hide();
        btnDele->hide();
        btnPrint->hide();
    }
    comCk->setEnabled(!lines);
    return lines;
}

// Hands the fields on screen to the report's variables for an entry that is not saved yet. With
// figures the operator, the original number and the amounts in digits are added.
void DocumentWindow::setEntryPrintVariables(const QString& date, bool figures) {
    Comm::PrintVariables& v = report().variables();
    // The amount goes in as text with exactly two decimals, so 12.5 is passed on as "12.50".
    const auto capitals = [](double amount) {
        return Comm::AmountInCapitals(QString::number(amount, 'f', 2));
    };
    v.set("comName", Comm::companyName);
    v.set("comTele", Comm::companyTele);
    v.set("comLxr", Comm::companyContact);
    v.set("comAddress", Comm::companyAddress);
    v.set("ckName", comCk->currentText());
    v.set("jhDate", date);
    v.set("Note", tnote->text());
    v.set("uName", comUser->currentText());
    v.set("Kmmc", comYhzh->currentText());
    // An unsaved entry has no checker and no audit date; both variables are set to empty text
    // rather than left unset.
    v.set("checker", QString());
    v.set("chkrq", QString());
    v.set("yf", capitals(tyfje->value()));
    v.set("sf", capitals(tsfje->value()));
    if (!figures) return;
    v.set("aName", Comm::adminName);
    v.set("gldjh2", tsn2->text().trimmed());
    v.set("xxyh", QString());
    v.set("xxyf", Comm::NumText(tyfje->value()));
    v.set("xxsf", Comm::NumText(tsfje->value()));
}

// Does not look whether there are lines; that is up to the caller, as in lineButtonsFollowLines.
void DocumentWindow::showLineButtons() {
    btnModi->setVisible(bool(m_kind.lineEditor));
    btnDele->show();
    btnPrint->setVisible(!Comm::settings.printOnlyAfterSave());
}

// ---------------------------------------------------------------------------------------------
// Working lines

QString DocumentWindow::partySn() const {
    // The party's key is held in a Comm global for its type, not in the window, so whatever else
    // sets that global changes the party of this entry. A kind without a party gets empty text.
    switch (m_kind.party) {
        case PartyKind::Supplier:
            return Comm::argGhsSn;
        case PartyKind::Member:
            return Comm::argKhSn;
        case PartyKind::None:
            break;
    }
    return {};
}

// The counterpart of partySn. For a kind without a party the key is dropped and neither global
// changes.
void DocumentWindow::setPartySn(const QString& sn) {
    if (m_kind.party == PartyKind::Supplier) Comm::argGhsSn = sn;
    if (m_kind.party == PartyKind::Member) Comm::argKhSn = sn;
}

// The time is the moment of the call, not of the date's choice, and is added only when the kind's
// hook says so. Code that compares dates formats dateCg itself, because a text with a time would
// not equal numberDate.
QString DocumentWindow::documentDate() const {
    QString d = dateCg->date().toString(QStringLiteral("yyyy-MM-dd"));
    if (m_kind.dateWithTime && m_kind.dateWithTime())
        d += QLatin1Char(' ') + Comm::Clock::now().time().toString(QStringLiteral("HH:mm:ss"));
    return d;
}

// Builds the query for the lines of a number. With working set there is a second placeholder for
// the operator, so the parameters must be the number and then the name. Unless the kind has its
// own select list, dj is the price times the factor: the prefix "x" gives a.xdj * a.xdzl, and 10
// at 0.9 shows 9.
QString DocumentWindow::lineStatement(bool working) const {
    const QString select =
        m_kind.lineSelect.isEmpty()
            ? QStringLiteral(
                  "a.*, g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name, g.g_sccs, g.g_kc, "
                  "g.g_bz, a.%1dj * a.%1dzl AS dj")
                  .arg(m_kind.linePrefix)
            : m_kind.lineSelect;
    // The LEFT JOIN keeps a line whose goods is no longer in jxc_goods; its goods fields are then
    // null. Ordering by id keeps the lines in the order of entry.
    return QStringLiteral(
               "SELECT %1 FROM %2 a LEFT JOIN jxc_goods g ON g.g_sn = a.g_sn WHERE a.%3 = ?%4 "
               "ORDER BY a.id")
        .arg(select, DBO::CheckedIdentifier(m_kind.lineTable), DBO::CheckedIdentifier(m_kind.numberColumn),
             working ? QStringLiteral(" AND a.a_name = ?") : QString());
}

// Reads the operator's lines of the number again and tells the kind through linesChanged. The
// stale mark is cleared and the timer stopped first: this read covers what they stood for, and a
// linesChanged that asks for workingLineCount would otherwise start the reload over again.
void DocumentWindow::openGridViewData(const QString& djh) {
    m_linesStale = false;
    m_linesRefresh->stop();
    m_lines->setQuery(lineStatement(true), {djh, Comm::adminName});
    m_lines->open();
    linesChanged();
}

// Counts scans that the grid does not show yet, because it flushes first. That flush can reload
// the grid and move the current row, so read the row after calling this, not before.
int DocumentWindow::workingLineCount() {
    flushLines();
    return m_lines->isOpen() ? m_lines->rowCount() : 0;
}

// Gives the full content of the number's lines, whichever operator wrote them, as one text, so two
// calls can be compared to see whether a line changed. The separator keeps "12", "3" apart from
// "1", "23".
QString DocumentWindow::workingLinesText() const {
    const DBO::Rows rows = DBO::OpenSelectSql(
        QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY id")
            .arg(DBO::CheckedIdentifier(m_kind.lineTable), DBO::CheckedIdentifier(m_kind.numberColumn)),
        {currentDocNo});
    QStringList text;
    for (int i = 0; i < rows.count(); ++i)
        for (const QString& field : rows.fields) text << rows.text(i, field);
    return text.join(QLatin1Char('\x1f'));
}

// A scan writes its line to the table and only marks the grid stale. The reload is made up for
// here, so several scans can share one, and code that needs the lines calls this first.
void DocumentWindow::flushLines() {
    if (!m_linesStale) return;
    openGridViewData(currentDocNo);
    // The scanned line is selected if the reload brought it in, otherwise the last one. The id is
    // then forgotten, so a later reload does not jump back to it.
    if (m_scannedLine.isEmpty() || !cxGrid1->locate(QStringLiteral("id"), m_scannedLine))
        if (cxGrid1->rowCount() > 0) cxGrid1->setCurrentRow(cxGrid1->rowCount() - 1);
    m_scannedLine.clear();
    showLineButtons();
    updateBottomJe();
}

// Reloads the grid and restores a sensible position: the line with the given id, or the last line
// when no id is given.
void DocumentWindow::reopenLines(const QString& focusId) {
    openGridViewData(currentDocNo);
    if (!focusId.isEmpty())
        cxGrid1->locate(QStringLiteral("id"), focusId);
    else if (cxGrid1->rowCount() > 0)
        cxGrid1->setCurrentRow(cxGrid1->rowCount() - 1);
}

// Call this after the line table has changed: the total comes from the table, not from the grid,
// which holds only this operator's lines.
void DocumentWindow::updateBottomJe() {
    if (!m_kind.moneyPanel) return;
    // Every operator's lines of the number count, the discount goods does not.
    double due =
        DBO::QueryDouble(QStringLiteral("SELECT COALESCE(sum(%1zje), 0) FROM %2 WHERE %3 = ? AND g_sn <> ?")
                             .arg(m_kind.linePrefix, DBO::CheckedIdentifier(m_kind.lineTable),
                                  DBO::CheckedIdentifier(m_kind.numberColumn)),
                         {currentDocNo, Comm::kDiscountGoodsSn});
    // Only a shop that rounds its totals sees the sum rounded; otherwise it stands as the lines make it.
    if (Comm::settings.ownTotalDecimals()) due = Comm::RoundAmount(due, Comm::settings.totalDecimals());
    tyfje->setValue(due);
    // For kinds whose hook says so, every recalculation replaces the paid amount, including one
    // typed by hand.
    if (m_kind.paidFollowsDue && m_kind.paidFollowsDue()) tsfje->setValue(due);
}

// Applies one edited cell. sldj is the typed value, chgflag names the field, and pageflag picks
// the grid: the kind's own unit means the entry, anything else the pending lines. The row is read
// from the table, LineMath recalculates it, lineEdited may change or refuse the result, and the
// grid is reloaded from what was written.
void DocumentWindow::setChange(const QString& sldj, const QString& chgflag, const QString& pageflag) {
    const bool pending = pageflag != m_kind.unit;
    // Comes before currentRow is read, because the reload may select another line.
    if (!pending) flushLines();
    DataGrid* grid = pending ? cxGrid3 : cxGrid1;
    const std::optional<LineMath::Field> field = LineMath::FieldOf(chgflag);
    const int row = grid->currentRow();
    // An unknown field name or a grid without a current row ends the edit without a message.
    if (!field || row < 0) return;
    const QString id = grid->model()->text(row, QStringLiteral("id"));
    const QString table = DBO::CheckedIdentifier(m_kind.lineTable);
    const DBO::Rows r =
        DBO::OpenSelectSql(QStringLiteral("SELECT * FROM %1 WHERE id = ?").arg(table), {id.toLongLong()});
    if (r.isEmpty()) return;
    // Kinds without tax or discount columns (transfers, losses) compute as untaxed, undiscounted lines,
    // and only the columns their table has are written.
    const auto has = [&](const char* stem) { return r.hasField(line(QString::fromLatin1(stem))); };
    // The fallbacks are neutral for the calculation: a factor of 1 leaves the price alone, and a
    // tax of 0 adds nothing.
    const auto read = [&](const char* stem, double otherwise) {
        return has(stem) ? r.num(0, line(QString::fromLatin1(stem))) : otherwise;
    };
    LineMath::Line l;
    l.dj = read("dj", 0);
    l.sl = read("sl", 0);
    l.tax = read("tax", 0);
    // Falls back on l.dj, so dj must be read before it: a table without taxdj and with a dj of 10
    // gives 10.
    l.taxdj = read("taxdj", l.dj);
    l.dzl = read("dzl", 1);
    l.je = read("je", 0);
    l = LineMath::Apply(l, *field, sldj);
    DBO::FieldValues values;
    const std::pair<const char*, double> figures[] = {{"dj", l.dj},       {"sl", l.sl},      {"tax", l.tax},
                                                      {"taxdj", l.taxdj}, {"dzl", l.dzl},    {"je", l.je},
                                                      {"zje", l.zje},     {"taxje", l.taxje}};
    for (const auto& [stem, value] : figures)
        if (has(stem)) values.push_back({line(QString::fromLatin1(stem)), value});
    // Columns that depend on the quantity are written along with it; an edit of the price or tax
    // does not touch them.
    if (*field == LineMath::Field::Quantity)
        for (auto& v : quantityFollowers(l.sl)) values.push_back(v);
    // The hook gets the values by reference and may add, change or remove some. A text in return
    // refuses the edit, and the reload then replaces the typed value in the grid with the stored
    // one.
    const QString refused = lineEdited(r, values);
    if (!refused.isEmpty()) {
        Prompt::Info(refused);
        if (pending)
            reloadPending(id);
        else
            reopenLines(id);
        return;
    }
    // If the hook took all values away there is nothing to write, and an UPDATE with an empty SET
    // list would be invalid SQL.
    if (values.empty()) return;
    QStringList sets;
    DBO::Params params;
    for (const auto& [column, value] : values) {
        sets << DBO::CheckedIdentifier(column) + QStringLiteral(" = ?");
        params << value;
    }
    params << id.toLongLong();
    {
        Comm::Transaction tx;
        DBO::ExecSqlText(
            QStringLiteral("UPDATE %1 SET %2 WHERE id = ?").arg(table, sets.join(QStringLiteral(", "))),
            params);
        // In the same transaction as the line, so a pending document never keeps a changed line
        // beside old header totals.
        if (pending) updateCheckShdjYfje();
        tx.commit();
    }
    if (pending) {
        reloadPending(id);
    } else {
        reopenLines(id);
        updateBottomJe();
    }
}

// The default for kinds without a rule of their own: empty text accepts the edit and the values
// stay as calculated.
QString DocumentWindow::lineEdited(const DBO::Rows&, DBO::FieldValues&) { return {}; }

// Deletes the selected line after asking. The button's state is tested as well as the row, so a
// call that does not come from the button still needs the right.
void DocumentWindow::deleteLine() {
    flushLines();
    const int row = cxGrid1->currentRow();
    if (row < 0 || !btnDele->isEnabled()) return;
    if (!Prompt::Ask(m_kind.texts.askDeleteLine)) return;
    const QString table = DBO::CheckedIdentifier(m_kind.lineTable);
    {
        Comm::Transaction tx;
        DBO::ExecSqlText(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(table),
                         {m_lines->text(row, QStringLiteral("id")).toLongLong()});
        // For such kinds every line of the same goods under the number goes too, including those
        // of other operators. The goods key can still be read from the row because the grid is
        // reloaded only after the commit.
        if (m_kind.deleteLineTakesGoods)
            DBO::ExecSqlText(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND g_sn = ?")
                                 .arg(table, DBO::CheckedIdentifier(m_kind.numberColumn)),
                             {currentDocNo, m_lines->text(row, QStringLiteral("g_sn"))});
        tx.commit();
    }
    openGridViewData(currentDocNo);
    if (workingLineCount() == 0) {
        btnModi->hide();
        btnDele->hide();
        btnPrint->hide();
    }
    // After the last line is gone the sum is 0, which clears the amount due.
    updateBottomJe();
}

// Opens no transaction of its own; renewProvisionalNumber calls it within the one in which it
// chose the new number.
void DocumentWindow::moveWorkingLines(const QString& from, const QString& to) {
    Comm::MoveDraftLines(m_kind.lineTable, m_kind.headerTable, m_kind.numberColumn, from, to);
}

// Changes only the member and the text on screen. Moving the rows and reloading the grid is the
// caller's part.
void DocumentWindow::renewNumber(const QString& number) {
    currentDocNo = number;
    jsn->setText(number);
}

// Used before the first scanned line is written, when the operator has nothing under the number
// yet. If the number is held by then, another is chosen in a transaction and shown after the
// commit; no lines need moving.
void DocumentWindow::takeFreshNumberIfHeld() {
    if (!Comm::DocNoTaken(m_kind.lineTable, m_kind.numberColumn, currentDocNo)) return;
    Comm::Transaction tx;
    const QString fresh = numberForNewLines();
    tx.commit();
    showNumber(fresh);
}

// Both callers here run it inside a transaction. The day comes from the date field, not from
// numberDate.
QString DocumentWindow::numberForNewLines() {
    return Comm::NumberForNewLines(m_kind.lineTable, m_kind.numberColumn, m_kind.prefix, currentDocNo,
                                   dateCg->date().toString(QStringLiteral("yyyy-MM-dd")));
}

// The grid is opened even if the number stays the same, since loadWholeReturnLines may just have
// written lines under it.
void DocumentWindow::showNumber(const QString& number) {
    if (number != currentDocNo) renewNumber(number);
    openGridViewData(number);
}

// Asks whether to go on with a date later than today. d is the chosen date and t the computer's,
// both already as text; the result is true when the user agrees.
bool FutureDateAccepted(const QString& d, const QString& t) {
    return Prompt::Ask(QStringLiteral("您选择的日期：") + d + QStringLiteral("，") +
                       QStringLiteral("\r\n\r\n") + QStringLiteral("大于计算机的当前日期：") + t +
                       QStringLiteral("，") + QStringLiteral("\r\n\r\n") + QStringLiteral("确认继续吗？"));
}

void DocumentWindow::putDateBack(const QDate& date) {
    m_settingDate = true;
    dateCg->setDate(date);
    m_settingDate = false;
}

// Reacts to a new date. Kinds with renumberOnDateLeave only ask about a future date here and leave
// the number to dateLeft; the others renumber at once. Dates are compared as text, which works
// because year, month and day stand in that order with leading zeros.
void DocumentWindow::dateCgChange() {
    const QString d = dateCg->date().toString(QStringLiteral("yyyy-MM-dd"));
    const QString t = Comm::Clock::todayText();
    if (m_kind.renumberOnDateLeave) {
        // Asked once until the field is left; the number follows there.
        if (dateAnswer != QLatin1String("0") || d <= t) return;
        if (FutureDateAccepted(d, t)) {
            dateAnswer = QStringLiteral("2");
            futureDateAgreed = d;
            return;
        }
        // The refusal is noted before the date is put back, and dateLeft finds it there.
        dateAnswer = QStringLiteral("1");
        putDateBack(Comm::Clock::today());
        return;
    }
    // An agreed date is remembered and not asked about again; a different future date is. After a
    // no the field returns to the date the current number was taken for.
    if (d > t && d != futureDateAgreed) {
        if (!FutureDateAccepted(d, t))
            return putDateBack(QDate::fromString(numberDate, QStringLiteral("yyyy-MM-dd")));
        futureDateAgreed = d;
    }
    if (d == numberDate) return;
    numberDate = d;
    try {
        renewProvisionalNumber();
    } catch (const std::exception&) {
        // The shown number stays; the save renews it if it must.
    }
}

// After a refusal dateCgChange ignores further changes, so the field may hold another date by now;
// today is put in once more before the number is renewed. Resetting the answer allows the question
// again on the next visit.
void DocumentWindow::dateLeft() {
    if (dateAnswer == QLatin1String("1")) putDateBack(Comm::Clock::today());
    dateAnswer = QStringLiteral("0");
    try {
        renewProvisionalNumber();
    } catch (const std::exception&) {
        // The shown number stays; the save renews it if it must.
    }
}

// Takes a number for the chosen date and brings the lines along. The fields change only after the
// commit, so if anything throws, the rows and the shown number still belong together.
void DocumentWindow::renewProvisionalNumber() {
    const QString d = dateCg->date().toString(QStringLiteral("yyyy-MM-dd"));
    Comm::Transaction tx;
    QString fresh = Comm::NextDocNoForDate(m_kind.headerTable, m_kind.numberColumn, m_kind.prefix, d);
    // The header table does not know of entries in progress. If its next number is held in the
    // line table, the next one is taken by the lines instead.
    if (Comm::DocNoTaken(m_kind.lineTable, m_kind.numberColumn, fresh))
        fresh = Comm::NextDocNoForDate(m_kind.lineTable, m_kind.numberColumn, m_kind.prefix, d);
    moveWorkingLines(currentDocNo, fresh);
    tx.commit();
    numberDate = d;
    renewNumber(fresh);
    openGridViewData(fresh);
}

// Shows a pending document under its changed number: the list is searched again, the row located
// and its lines set. The entry's provisional number is renewed last, as it may be the one the
// document has just taken.
void DocumentWindow::showRedated(const QString& number) {
    btnSearch2Click();
    cxGrid2->locate(m_kind.numberColumn, number);
    setShspList();
    renewProvisionalNumber();
}

// ---------------------------------------------------------------------------------------------
// Barcode entry

DBO::Rows DocumentWindow::lookupBarcode(const QString& code) {
    // One indexed read gives the goods and the prices every kind prices its line from.
    return DBO::OpenSelectSql(QStringLiteral("SELECT g_sn, g_pjjj, g_scjj, g_jj, g_sj, g_lsj FROM jxc_goods "
                                             "WHERE g_sptm = ? ORDER BY id LIMIT 1"),
                              {code});
}

// Turns a scanned code into a line: find the goods, refuse a repeat if asked to, put the kind's
// questions, make sure of the number, write the line. The grid is not reloaded for each scan; it
// is marked stale and follows later, unless the editor has to open on the line.
void DocumentWindow::tSptmKeyDown() {
    const QString code = tSptm->text().trimmed();
    if (code.isEmpty()) return;
    const DBO::Rows goods = lookupBarcode(code);
    if (goods.isEmpty()) {
        // The code stays in sight, selected: the next scan replaces it instead of running on from it.
        Prompt::Info(m_kind.texts.barcodeUnknown);
        tSptm->selectAll();
        return;
    }
    // The table is asked rather than the grid, so a scan the grid does not show yet is found too,
    // and so are lines of other operators under the number.
    if (btnPanelAdd->isChecked() &&
        DBO::RowExists(
            QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND g_sn = ?")
                .arg(DBO::CheckedIdentifier(m_kind.lineTable), DBO::CheckedIdentifier(m_kind.numberColumn)),
            {currentDocNo, goods.text(0, QStringLiteral("g_sn"))})) {
        Prompt::Info(m_kind.texts.barcodeRepeated);
        tSptm->clear();
        return;
    }
    if (!scanQuestions(goods)) {
        tSptm->selectAll();
        return;
    }
    // Once the operator has lines under the number, others see it taken and keep away from it.
    if (!m_linesStale && (!m_lines->isOpen() || m_lines->rowCount() == 0)) takeFreshNumberIfHeld();
    const QString written = addScannedGoods(goods);
    // Cleared only after the line was written: if writing throws, the code is still in the field.
    tSptm->clear();
    m_linesStale = true;
    // flushLines looks this up as the line's id, to select what was scanned after the reload.
    m_scannedLine = written;
    if (btnPanelModi->isChecked() && m_kind.lineEditor) {
        flushLines();
        // The editor opens on the line the scan wrote or added to, not on whatever line is last.
        if (cxGrid1->currentRow() >= 0) {
            m_kind.lineEditor(*this, m_kind.unit,
                              m_lines->text(cxGrid1->currentRow(), m_kind.lineEditorField));
            updateBottomJe();
        }
        return;
    }
    // Starting a running timer begins its interval anew, so the reload waits while scans follow
    // quickly on each other.
    m_linesRefresh->start();
}

// ---------------------------------------------------------------------------------------------
// Save and audit

namespace DocStock {

// The same text serves as a question or as a notice: with issue at zero stock allowed the user
// decides, otherwise it is shown and the answer is no.
bool AskOrRefuse(const QString& text) {
    if (Comm::settings.issueAtZeroStock()) return Prompt::Ask(text);
    Prompt::Info(text);
    return false;
}

// An empty shortage text means there is nothing to object to, and the user is not bothered.
bool ShortageAllows(const QString& number, const QString& ckSn, const QString& kind) {
    const QString text = Comm::StockShortage(number, ckSn, kind);
    return text.isEmpty() || AskOrRefuse(text);
}

}  // namespace DocStock

// Looks for goods without any stock row in the chosen warehouse; a row with a quantity of 0
// passes. Only the operator's own lines count, and the first one found names the goods in the
// message.
bool DocumentWindow::stockRowsAllow(const QString& verb) {
    const DBO::Rows missing = DBO::OpenSelectSql(
        QStringLiteral(
            "SELECT g.g_name FROM %1 a LEFT JOIN jxc_goods g ON g.g_sn = a.g_sn WHERE a.%2 = ? AND "
            "a.a_name = ? AND NOT EXISTS (SELECT 1 FROM jxc_kcsp k WHERE k.ck_sn = ? AND k.g_sn = a.g_sn) "
            "ORDER BY a.id LIMIT 1")
            .arg(DBO::CheckedIdentifier(m_kind.lineTable), DBO::CheckedIdentifier(m_kind.numberColumn)),
        {currentDocNo, Comm::adminName, KeyedCombo::currentKey(comCk)});
    if (missing.isEmpty()) return true;
    // The text opens a quotation mark before the name; both endings below begin by closing it.
    const QString head = QStringLiteral("当前仓库中商品‘") + missing.text(0, QStringLiteral("g_name"));
    if (!Comm::settings.issueAtZeroStock()) {
        Prompt::Info(head + QStringLiteral("’库存不足，\r\n\r\n不能") + verb + QStringLiteral("。"));
        return false;
    }
    return Prompt::Ask(head + QStringLiteral("’不存在，\r\n\r\n") + verb +
                       QStringLiteral("将会出现负库存，是否继续？"));
}

// Saves the entry. Checks and questions come first and return without inserting a header; then one
// transaction writes the header and what goes with it. The audit and the print follow after the
// commit, so neither can undo the save, and at the end the window activates for the next document.
void DocumentWindow::btnOKClick() {
    if (m_saving) return;  // a second F5 while the save runs
    flushLines();
    const DocTexts& t = m_kind.texts;
    if (workingLineCount() == 0) return Prompt::Info(t.noLines);
    if (m_kind.party != PartyKind::None && m_kind.partyRequired && partyEdit->text().trimmed().isEmpty())
        return Prompt::Info(m_kind.partyMissing);
    if (m_kind.handlerRequired && comUser->currentText().trimmed().isEmpty())
        return Prompt::Info(t.noHandler);
    if (comCk->currentText().trimmed().isEmpty()) return Prompt::Info(t.noWarehouse);
    if (!m_kind.warehouse2Column.isEmpty() && comCk2->currentText().trimmed().isEmpty())
        return Prompt::Info(t.noWarehouse2.isEmpty() ? t.noWarehouse : t.noWarehouse2);
    // Settling the date may move the lines to another number, so it happens before the kind's own
    // checks look at the entry.
    if (!dateSettledForSave()) return;
    const QString refused = saveCheck();
    if (!refused.isEmpty()) return Prompt::Info(refused);
    if (!saveQuestions()) return;
    // Read once, because the question, the log entry and the audit step have to agree with each
    // other.
    const bool atOnce = Comm::settings.documentAuditOnSave();
    if (!Prompt::Ask(atOnce ? m_kind.askAuditAtOnce : m_kind.askStaysPending)) return;

    m_saving = true;
    btnOK->setEnabled(false);
    // Clears m_saving on every way out, including an exception. The button itself is enabled again
    // by FormActivate.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_saving};
    tsfje->setValue(LineMath::RoundedAmount(tsfje->value()));

    const QString date = dateCg->date().toString(QStringLiteral("yyyy-MM-dd"));
    const int count = workingLineCount();
    QString number = currentDocNo;
    {
        Comm::Transaction tx;
        // The number returned for one table is the starting point for the next. currentDocNo is
        // not touched until the commit, so a failed save leaves the shown number as it was.
        for (const RenewalTable& r : renewalTables())
            number = Comm::NumberForNewLines(m_kind.lineTable, m_kind.numberColumn, m_kind.prefix, number,
                                             date, {r.table, r.anyRow});
        DBO::FieldValues values{{m_kind.numberColumn, number}};
        for (auto& v : headerValues(number)) values.push_back(std::move(v));
        values.push_back({QStringLiteral("a_name"), Comm::adminName});
        // Status 0 is what the updates of pending documents look for. Checker and audit date start
        // empty, as nobody has audited the document yet.
        values.push_back({m_kind.statusColumn, 0});
        values.push_back({m_kind.checkerColumn, QString()});
        values.push_back({m_kind.auditDateColumn, QString()});
        DBO::InsertFieldValues(m_kind.headerTable, values);
        // Runs when the header row exists and while the transaction is still open, so a throw from
        // here or from the marking below takes the header back too.
        afterHeaderSaved(number);
        markReturnedWhole(number);
        if (!atOnce && !m_kind.logPending.isEmpty())
            Comm::WriteLog(m_kind.logPending + number + QStringLiteral("，共") + QString::number(count) +
                           QStringLiteral("种商品"));
        tx.commit();
    }
    renewNumber(number);

    // The document is already committed. A date that is not accepted only brings up its message,
    // and the document stays pending.
    if (atOnce) {
        const QString answer = checkDocumentDate(number, date);
        if (answer != QLatin1String("ok")) {
            Prompt::Info(answer);
        } else {
            try {
                checkDj(number);
            } catch (const std::exception& e) {
                // The saved document stays pending; the user finds it on the pending tab.
                Guarded::report(e);
            }
        }
    }
    if (m_kind.printOnSave && m_kind.printOnSave()) {
        skipActivation = QStringLiteral("1");
        if (setPrinPara(number, QStringLiteral("2"))) m_report->print(1, false, this);
        m_report->closeLines();
    }
    // Needed before the call below: with "1" still set, FormActivate would use up the skip and
    // leave the saved document's fields on screen.
    skipActivation = QStringLiteral("0");
    FormActivate();
}

// A date after today is saved only once the user agreed to it, and under a number of its own: a date
// typed and not yet left, or one asked about while its field was busy, is settled here.
bool DocumentWindow::dateSettledForSave() {
    const QString d = dateCg->date().toString(QStringLiteral("yyyy-MM-dd"));
    const QString t = Comm::Clock::todayText();
    if (d > t && d != futureDateAgreed) {
        if (!FutureDateAccepted(d, t)) {
            // Goes back to the same date dateCgChange and dateLeft would choose for this kind:
            // today, or the date of the current number.
            putDateBack(m_kind.renumberOnDateLeave
                            ? Comm::Clock::today()
                            : QDate::fromString(numberDate, QStringLiteral("yyyy-MM-dd")));
            dateAnswer = QStringLiteral("0");
            // Today may differ from the date the number was taken for, and then the lines need a
            // number that fits. The save stops in either case and has to be started again.
            if (dateCg->date().toString(QStringLiteral("yyyy-MM-dd")) != numberDate) renewProvisionalNumber();
            return false;
        }
        futureDateAgreed = d;
    }
    if (d != numberDate) renewProvisionalNumber();
    return true;
}

// A kind's own list replaces the default and does not add to it, so it must name the header and
// line tables itself if they are to be checked. The flag is passed on as anyRow.
std::vector<RenewalTable> DocumentWindow::renewalTables() const {
    if (!m_kind.renewal.empty()) return m_kind.renewal;
    return {{m_kind.headerTable, true}, {m_kind.lineTable, false}};
}

// Audits one document. kindOf may give another kind than m_kind, so tables are taken from its
// result. A document without lines, or a no to the kind's questions, ends quietly; audited runs
// only if auditWith reports success.
void DocumentWindow::checkDj(const QString& djh) {
    const DocumentKind& k = kindOf(djh);
    if (Comm::FirstId(k.lineTable, k.numberColumn, djh).isEmpty()) return;
    if (!auditQuestions(djh)) return;
    if (auditWith(djh,
                  [this](const DBO::Rows& header, DBO::FieldValues& f) {
                      for (auto& v : auditFields(header)) f.push_back(std::move(v));
                  },
                  {}))
        audited(djh);
}

// Hands the document to Comm::AuditDocument with the columns of its kind. fields can add header
// columns to the audit; in the callback an optional afterMark runs before post. An empty prefix is
// passed unless the kind resolves number clashes.
bool DocumentWindow::auditWith(const QString& djh,
                               const std::function<void(const DBO::Rows&, DBO::FieldValues&)>& fields,
                               const std::function<void(const DBO::Rows&)>& afterMark) {
    const DocumentKind& k = kindOf(djh);
    return Comm::AuditDocument({k.headerTable, k.numberColumn, k.statusColumn, k.checkerColumn,
                                k.auditDateColumn, k.resolvesNumberClash ? k.prefix : QString()},
                               djh, fields, [&](const DBO::Rows& header) {
                                   if (afterMark) afterMark(header);
                                   post(djh);
                               });
}

// ---------------------------------------------------------------------------------------------
// Printing

bool DocumentWindow::setPrinPara(const QString& djh, const QString& pFlag) {
    *m_report = Report();
    // "2" stands for a saved document, which DocPrint prepares; any other flag prints the entry on
    // screen. The report was replaced by a new one just before, so no template or variable of an
    // earlier print remains.
    if (pFlag == QLatin1String("2"))
        return DocPrint::PrepareSavedDocument(*m_report, djh, continuousPrint != QLatin1String("1"));
    // The chooser is modal and would stop a continuous run at each document, so it is left out
    // there.
    if (!m_kind.chooserKind.isEmpty() && m_kind.chooseTemplate && m_kind.chooseTemplate() &&
        continuousPrint != QLatin1String("1")) {
        Comm::ArgGuard args(Comm::argPrintKind, m_kind.chooserKind);
        Modal::Show(*F_PrinSele());
    }
    // The name is asked for after the chooser has closed, so that a choice made there can take
    // effect.
    if (!m_report->loadTemplate(m_kind.templateName())) {
        Prompt::Info(m_report->error());
        return false;
    }
    fillUnsavedVariables();
    m_report->setLines(Comm::BuildPrintLinesSql(djh, m_kind.prefix));
    return true;
}

// Prints or previews the entry before it is saved. printCheck can refuse with a text. The report's
// lines are closed whether or not the preparation worked.
void DocumentWindow::printEntry(bool preview) {
    if (workingLineCount() == 0 || Comm::settings.printOnlyAfterSave()) return;
    const QString refused = printCheck();
    if (!refused.isEmpty()) return Prompt::Info(refused);
    if (preview) {
        if (setPrinPara(currentDocNo, QStringLiteral("1"))) m_report->preview(this);
        m_report->closeLines();
        return;
    }
    // Keeps an activation during printing from resetting the entry, which is not saved yet.
    skipActivation = QStringLiteral("1");
    if (setPrinPara(currentDocNo, QStringLiteral("1"))) m_report->print(1, true, this);
    m_report->closeLines();
    skipActivation = QStringLiteral("0");
    showLineButtons();
}

// ---------------------------------------------------------------------------------------------
// Party lookup

void DocumentWindow::openPartyList(const QString& order) {
    // The order is "1" for the second entry of comPartyOrder and "0" for the first. Kinds without
    // a list have no hook, and then nothing is opened.
    if (m_kind.partyList) m_kind.partyList(order);
}

// Uses the same hook as openPartyList with an empty order. The result is null for a kind without a
// list, so callers have to test it.
SqlRowModel* DocumentWindow::partyList() { return m_kind.partyList ? m_kind.partyList(QString()) : nullptr; }

// Shows the matches for the typed text in the picker, searching with the statement and parameters
// of the kind's party list.
void DocumentWindow::runPartySearch(const QString& text) {
    if (m_kind.party == PartyKind::None) return;
    SqlRowModel* list = partyList();
    if (!list) return;
    partyPicker->setSource(list->sql(), list->params(), m_kind.partyColumns, m_kind.partySearchFields);
    const QString t = text.trimmed();
    // These two texts are captions that may stand in the field, not names to look for, so they
    // search like an empty field.
    const bool ignored = t == m_kind.partyAllText || t == m_kind.partyCurrentText;
    partyPicker->search(ignored ? QString() : t);
    // Places the picker right below the edit, in the coordinates of the picker's parent; mapTo
    // requires that parent to be an ancestor of partyEdit.
    partyPicker->move(partyEdit->mapTo(partyPicker->parentWidget(), QPoint(0, partyEdit->height())));
}

// Name and key must come from the same row and be set together: the save checks the name on
// screen, while partySn gives the key.
void DocumentWindow::chooseParty(int row) {
    partyEdit->setText(partyPicker->grid->value(row, m_kind.partyNameColumn).toString());
    setPartySn(partyPicker->grid->value(row, m_kind.partySnColumn).toString());
}

void DocumentWindow::addParty() {
    if (!btnPartyAdd->isVisible() && !btnPartyAdd->isVisibleTo(partyPicker)) return;
    Openers::Show(m_kind.partyAddOpener);
    // List and combo are both set to the second order, so they agree, and the empty search shows
    // the new entry whatever was typed before.
    openPartyList(QStringLiteral("1"));
    comPartyOrder->setCurrentIndex(1);
    runPartySearch(QString());
}

void DocumentWindow::modifyParty() {
    if (!btnPartyModi->isVisibleTo(partyPicker)) return;
    const int row = partyPicker->grid->currentRow();
    if (row < 0) return;
    {
        // The key of the party to change is passed in argExtra, and the guard lives as long as the
        // window it is meant for is shown.
        Comm::ArgGuard args(Comm::argExtra, partyPicker->grid->value(row, m_kind.partySnColumn).toString());
        Openers::Show(m_kind.partyModifyOpener);
    }
    // Unlike after adding, the chosen order and the typed search stay as they were.
    openPartyList(comPartyOrder->currentIndex() == 1 ? QStringLiteral("1") : QStringLiteral("0"));
    runPartySearch(partyEdit->text());
}

// ---------------------------------------------------------------------------------------------
// Keys and close

void DocumentWindow::keyPressEvent(QKeyEvent* event) {
    // An open picker gets its keys before the window does: F5 confirms the picker's choice instead
    // of saving the document, Escape closes the picker and not the window, and F9 changes the
    // party instead of entering new goods. Keys the picker does not use go on to the tests below.
    const int key = event->key();
    if (partyPicker->isVisible()) {
        switch (key) {
            case Qt::Key_F8:
                return addParty();
            case Qt::Key_F9:
                return modifyParty();
            case Qt::Key_F5:
                partyPicker->handleSave();
                return;
            case Qt::Key_Escape:
                partyPicker->handleExit();
                return;
            case Qt::Key_F2:
                partyEdit->setFocus();
                return;
            default:
                break;
        }
    }
    if (partyPicker2->isVisible()) {
        if (key == Qt::Key_F5) {
            partyPicker2->handleSave();
            return;
        }
        if (key == Qt::Key_Escape) {
            partyPicker2->handleExit();
            return;
        }
    }
    // F9 ends here even when the button cannot be used, so it does not reach the base class.
    if (key == Qt::Key_F9) {
        if (tabRole(pageControl->currentIndex()) == TabRole::Entry && btnNew->isVisible() &&
            btnNew->isEnabled())
            btnNew->click();
        return;
    }
    FormBase::keyPressEvent(event);
}

void DocumentWindow::onSaveKey() { btnOKClick(); }

// The query key acts by the role of the current tab: it picks goods in the entry, searches on the
// pending tab, and elsewhere runs the action given to addTab, if there is one.
void DocumentWindow::onQueryKey() {
    const int index = pageControl->currentIndex();
    switch (tabRole(index)) {
        case TabRole::Entry:
            if (btnAdd->isVisible() && btnAdd->isEnabled()) btnAdd->click();
            return;
        case TabRole::Pending:
            btnSearch2Click();
            return;
        case TabRole::Query:
        case TabRole::Own:
            for (const Tab& t : m_tabs)
                if (t.page == pageControl->widget(index) && t.onQuery) t.onQuery();
            return;
    }
}

// Tabs are remembered by page and not by index, so a changed order does no harm. The entry is made
// before the widget gets the page: adding the first page emits currentChanged, and a handler can
// then already find the role.
int DocumentWindow::addTab(QWidget* page, const QString& caption, TabRole role, std::function<void()> onQuery,
                           std::function<void()> onShown) {
    m_tabs.push_back({page, role, std::move(onQuery), std::move(onShown)});
    return pageControl->addTab(page, caption);
}

// The tab is owned by pageControl, so the pointer held in the two lambdas lives as long as the
// page. Leaving the tab goes through reject, and with that through the question about unsaved
// lines.
AuditedQueryTab* DocumentWindow::addQueryTab(const QString& caption, AuditedQuerySetup setup) {
    auto* tab = new AuditedQueryTab(std::move(setup), pageControl);
    addTab(
        tab, caption, TabRole::Query, [tab] { tab->search(); }, [tab] { tab->enter(); });
    Guarded::connect(tab, &AuditedQueryTab::exitRequested, this, [this] { reject(); });
    return tab;
}

TabRole DocumentWindow::tabRole(int index) const {
    QWidget* page = pageControl->widget(index);
    for (const Tab& t : m_tabs)
        if (t.page == page) return t.role;
    // A page that was not added through addTab counts as the window's own.
    return TabRole::Own;
}

// Returns the first page with the role, which matters for query tabs, of which there may be
// several; -1 if there is none.
int DocumentWindow::tabOf(TabRole role) const {
    for (const Tab& t : m_tabs)
        if (t.role == role) return pageControl->indexOf(t.page);
    return -1;
}

// Asks about lines that are not saved and closes the models. Only "cancel" returns false and keeps
// the window open; after a "yes" the close goes on even if the save failed and was reported.
bool DocumentWindow::FormClose() {
    if (workingLineCount() > 0) {
        switch (Prompt::AskYesNoCancel(m_kind.texts.askUnsaved)) {
            case Prompt::Answer::Cancel:
                return false;
            case Prompt::Answer::Yes:
                try {
                    btnOKClick();
                } catch (const std::exception& e) {
                    Guarded::report(e);
                }
                break;
            case Prompt::Answer::No:
                // Removes only this operator's lines; those of others under the same number stay.
                DBO::ExecSqlText(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND a_name = ?")
                                     .arg(DBO::CheckedIdentifier(m_kind.lineTable),
                                          DBO::CheckedIdentifier(m_kind.numberColumn)),
                                 {currentDocNo, Comm::adminName});
                break;
        }
    }
    m_lines->close();
    m_pending->close();
    m_pendingLines->close();
    m_report->closeLines();
    partyPicker->hide();
    partyPicker2->hide();
    closed();
    // Only now: a "yes" save above has marked the source with it.
    if (!m_kind.wholeReturn.table.isEmpty()) Comm::argReturnOf.clear();
    return true;
}

// Every exit that goes through reject gets the question first, and a "cancel" there leaves the
// window as it is.
void DocumentWindow::reject() {
    if (FormClose()) FormBase::reject();
}

#include "moc_DocumentWindow.cpp"
