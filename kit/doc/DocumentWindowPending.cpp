// The document window's pending tab: search, audits, deletes, prints and its menus.
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "core/database/CommSanitize.h"
#include "core/database/CommTransaction.h"
#include "core/posting/CommCancel.h"
#include "core/state/CommArgs.h"
#include "core/state/CommLog.h"
#include "core/state/CommRights.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/SqlRowModel.h"
#include "kit/dialogs/ModiDate.h"
#include "kit/doc/DocumentWindow.h"
#include "kit/doc/PendingTab.h"
#include "kit/report/ListReport.h"
#include "kit/report/Report.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/Modal.h"
#include "platform/Prompt.h"

void DocumentWindow::reloadPending(const QString& lineId) { m_pendingTab->reload(lineId); }

// ---------------------------------------------------------------------------------------------
// Pending tab

QString DocumentWindow::pendingStatement() const {
    // A kind that brings its own statement is used as it stands; the assembly below serves only
    // kinds that leave it empty.
    if (!m_kind.pendingStatement.isEmpty()) return m_kind.pendingStatement;
    const bool party = m_kind.party != PartyKind::None;
    const QString owed = m_kind.owedExpr.isEmpty() ? QStringLiteral("0") : m_kind.owedExpr;
    // The two party pieces appear together or not at all, because the b columns need the join that
    // defines alias b. Without a party or an owed expression the start reads "SELECT a.*, 0 AS
    // wfje, c.ck_name", which is why the party piece carries its own trailing comma and blank.
    // Table and column names cannot be bound as parameters, so they go through CheckedIdentifier
    // instead.
    return QStringLiteral(
               "SELECT a.*, %1 AS wfje, %2c.ck_name, c.ck_asn, d.u_name FROM %3 a %4"
               "LEFT JOIN jxc_ckxx c ON c.ck_sn = a.%5 LEFT JOIN jxc_user d ON d.u_sn = a.u_sn "
               "WHERE a.%6 = 0")
        .arg(owed,
             party ? QStringLiteral("b.%1, b.%2, ")
                         .arg(DBO::CheckedIdentifier(m_kind.partyNameColumn),
                              DBO::CheckedIdentifier(m_kind.partyJmColumn))
                   : QString(),
             DBO::CheckedIdentifier(m_kind.headerTable),
             party ? QStringLiteral("LEFT JOIN %1 b ON b.%2 = a.%3 ")
                         .arg(DBO::CheckedIdentifier(m_kind.partyTable),
                              DBO::CheckedIdentifier(m_kind.partySnColumn),
                              DBO::CheckedIdentifier(m_kind.partyHeaderColumn))
                   : QString(),
             DBO::CheckedIdentifier(m_kind.warehouseColumn), DBO::CheckedIdentifier(m_kind.statusColumn));
}

PendingSetup DocumentWindow::pendingSetup() const {
    const DocumentKind& k = m_kind;
    const DocTexts& t = k.texts;
    PendingSetup s;
    s.statement = pendingStatement();
    s.numberColumn = k.numberColumn;
    s.dateColumn = k.dateColumn;
    // The label column has an order of preference: the kind's own column, captioned as the
    // warehouse, then the party's name. A kind with neither leaves it empty.
    if (!k.pendingLabelColumn.isEmpty()) {
        s.labelColumn = k.pendingLabelColumn;
        s.labelCaption = k.warehouseCaption;
    }
    if (k.party != PartyKind::None) {
        s.partyNameColumn = k.partyNameColumn;
        if (s.labelColumn.isEmpty()) {
            s.labelColumn = k.partyNameColumn;
            s.labelCaption = k.partyCaption;
        }
        // Left empty unless the kind sets pendingByParty, even though the kind has a party.
        if (k.pendingByParty) s.partyColumns = {k.partyNameColumn, k.partyJmColumn, k.partyHeaderColumn};
    } else {
        s.numberCaption = QStringLiteral("单据编号：");
    }
    s.keyColumns = k.pendingKeyColumns.isEmpty() ? QStringList{k.numberColumn, QStringLiteral("ck_name"),
                                                               k.warehouseColumn, k.noteColumn}
                                                 : k.pendingKeyColumns;
    s.linesStatement = k.pendingLinesStatement.isEmpty() ? lineStatement(false) : k.pendingLinesStatement;
    s.columns = k.pendingColumns;
    s.lineColumns = k.pendingLineColumns;
    // The caption's last character is dropped before the suffix goes on, so 客户： becomes 客户名称：. A
    // caption that does not end in a colon would lose a real character.
    if (!k.partyCaption.isEmpty()) s.partyCaption = k.partyCaption.chopped(1) + QStringLiteral("名称：");
    s.partyAllText = k.partyAllText;
    s.partyCurrentText = k.partyCurrentText;
    s.partyAllCheck = k.partyAllCheck;
    s.explanation = k.explanation;
    s.listReportTitle = k.listReportTitle;
    s.dateOrder = t.dateOrder;
    s.orderUp = t.orderUp;
    s.orderDown = t.orderDown;
    s.searchKey = t.searchKey;
    s.search = t.search;
    s.auditAll = t.auditAll;
    s.deleteDocument = t.deleteDocument;
    s.changeDate = t.changeDate;
    s.view = t.view;
    s.printAll = t.printAll;
    s.printList = t.printList;
    s.exportList = t.exportList;
    s.addLine = t.pendingAdd;
    s.modifyLine = t.pendingModify;
    s.deleteLine = t.pendingDelete;
    return s;
}

void DocumentWindow::btnSearch2Click() { m_pendingTab->search(); }

QString DocumentWindow::pendingNumber() const { return m_pendingTab->number(); }

// The three line buttons follow the row under the cursor, and without a number all are off. A
// rightModifyPending of 0 means that no right is asked for. Deleting lines mirrors btnDeleDoc, so
// that button's state has to be settled before this runs.
void DocumentWindow::pendingRowChanged() {
    const bool any = !pendingNumber().isEmpty();
    btnShAdd->setEnabled(any && Comm::HasRight(m_kind.rightsModule, m_kind.rightAddPending));
    btnShModi->setEnabled(any && (m_kind.rightModifyPending == 0 ||
                                  Comm::HasRight(m_kind.rightsModule, m_kind.rightModifyPending)));
    btnShDele->setEnabled(any && btnDeleDoc->isEnabled());
}

// Listing comes first and the buttons are judged afterwards. picked() ends here too once goods
// have been copied into a pending document.
void DocumentWindow::setShspList() {
    m_pendingTab->listLines();
    pendingRowChanged();
}

// The button's enabled state is tested here as well, since the menu calls this method directly
// instead of clicking the button.
void DocumentWindow::auditCurrent() {
    const QString number = pendingNumber();
    if (number.isEmpty() || !btnCheckAll->isEnabled()) return;
    // The answer is either the literal "ok" or a text for the user, so anything else is shown and
    // ends the audit before anything is posted.
    const QString answer =
        checkDocumentDate(number, m_pending->text(cxGrid2->currentRow(), m_kind.dateColumn));
    if (answer != QLatin1String("ok")) return Prompt::Info(answer);
    // A kind's own dialog replaces the plain checkDj call and is handed the whole window. The
    // search afterwards runs in both cases, whatever the dialog's outcome.
    if (m_kind.auditDialog)
        m_kind.auditDialog(*this);
    else
        checkDj(number);
    btnSearch2Click();
}

void DocumentWindow::auditAll() {
    if (!btnCheckAll->isEnabled() || cxGrid2->rowCount() == 0) return;
    if (!Prompt::Ask(m_kind.texts.askAuditAll)) return;
    QString collected;
    // The first callback translates checkDocumentDate's convention: "ok" becomes an empty string
    // and any other text is passed on. The last one answers true when the kind refused the
    // document. It captures collected by reference, so the callbacks must not be kept beyond this
    // call.
    m_pendingTab->auditEach(
        [](const QString& number, const QString& date) {
            const QString answer = checkDocumentDate(number, date);
            return answer == QLatin1String("ok") ? QString() : answer;
        },
        [this](const QString& number) { checkDj(number); },
        [this, &collected](const QString& number) {
            const QString refused = m_kind.auditAllRefusal ? m_kind.auditAllRefusal(number) : QString();
            // Refusals are gathered rather than shown one by one, and a single message follows the
            // run. Nothing is put between them, so a line break must come with the text itself.
            collected += refused;
            return !refused.isEmpty();
        });
    if (!collected.isEmpty()) Prompt::Info(collected);
}

void DocumentWindow::deleteDocument() {
    const QString number = pendingNumber();
    if (number.isEmpty() || !btnDeleDoc->isEnabled() ||
        !Comm::HasRight(m_kind.rightsModule, m_kind.rightDelete))
        return;
    // Answered either way, the list is searched again.
    if (!Prompt::Ask(m_kind.texts.askDeleteDocument)) return btnSearch2Click();
    // Tables and columns come from the kind the number resolves to, while rights, questions and
    // messages stay with the window's own kind. Using m_kind for the tables could address the
    // wrong ones.
    const DocumentKind& k = kindOf(number);
    const QString header = DBO::CheckedIdentifier(k.headerTable);
    const QString n = DBO::CheckedIdentifier(k.numberColumn);
    const QString status = DBO::CheckedIdentifier(k.statusColumn);
    // Declared outside the transaction's block so that the message can wait until after the
    // commit, and no transaction stays open while the user reads it.
    bool twin = false;
    {
        Comm::Transaction tx;
        // Read before the delete because documentDeleted still needs the header's fields once the
        // row is gone.
        const DBO::Rows rows = DBO::OpenSelectSql(
            QStringLiteral("SELECT * FROM %1 WHERE %2 = ? AND %3 = 0 ORDER BY id").arg(header, n, status),
            {number});
        DBO::ExecSqlText(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = 0").arg(header, n, status),
                         {number});
        // An audited header of the same number owns the lines: deleting them would take goods out of a
        // posted document behind its back.
        twin = DBO::RowExists(
            QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 = 1").arg(header, n, status), {number});
        // The lines carry only the number, not the header's status, so they cannot be divided
        // between two headers sharing it; they go only when no audited one remains.
        if (!twin)
            DBO::ExecSqlText(
                QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(DBO::CheckedIdentifier(k.lineTable), n),
                {number});
        documentDeleted(number, rows);
        tx.commit();
    }
    if (twin) Prompt::Info(m_kind.texts.auditedTwin);
    btnSearch2Click();
}

// Runs inside deleteDocument's transaction, after the pending header is gone, so its database
// changes are committed together with the deletion. The header argument is the copy taken
// beforehand and may be empty.
void DocumentWindow::documentDeleted(const QString& number, const DBO::Rows& header) {
    if (!m_kind.logDelete.isEmpty()) Comm::WriteLog(m_kind.logDelete + number);
    // The link column serves both as the search key and as a field to reset: rows holding this
    // number get flag 0 and an empty link. An empty table name means the kind has no such source.
    const DocumentKind::WholeReturn& r = m_kind.wholeReturn;
    // The source returned whole by this document may be returned again.
    if (!r.table.isEmpty())
        DBO::ExecSqlText(QStringLiteral("UPDATE %1 SET %2 = 0, %3 = '' WHERE %3 = ?")
                             .arg(DBO::CheckedIdentifier(r.table), DBO::CheckedIdentifier(r.flagColumn),
                                  DBO::CheckedIdentifier(r.linkColumn)),
                         {number});
    // Three things end the method quietly: a kind without a contract column, no header row, or a
    // header lacking that field. Only the first header row is consulted, and a blank contract
    // deletes nothing.
    if (m_kind.contractColumn.isEmpty() || header.isEmpty() || !header.hasField(m_kind.contractColumn))
        return;
    const QString contract = header.text(0, m_kind.contractColumn).trimmed();
    if (!contract.isEmpty()) Comm::DeleteContractAttachment(contract);
}

void DocumentWindow::deletePendingLine() {
    const QString number = pendingNumber();
    const int row = cxGrid3->currentRow();
    if (number.isEmpty() || row < 0 || !btnShDele->isEnabled() ||
        !Comm::HasRight(m_kind.rightsModule, m_kind.rightDelete))
        return;
    if (!Prompt::Ask(m_kind.texts.askDeleteLine)) return;
    // As in deleteDocument, the number decides the tables while rights and texts come from m_kind.
    const DocumentKind& k = kindOf(number);
    const QString table = DBO::CheckedIdentifier(k.lineTable);
    const QString n = DBO::CheckedIdentifier(k.numberColumn);
    {
        Comm::Transaction tx;
        DBO::ExecSqlText(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(table),
                         {m_pendingLines->text(row, QStringLiteral("id")).toLongLong()});
        // What remains is counted after the delete. With two lines, removing one leaves the other
        // and the total is worked out again; removing that one too finds nothing, and the pending
        // header goes as well, so no empty document stays in the list. Either way line and header
        // change in one transaction.
        if (DBO::RowExists(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(table, n), {number})) {
            updateCheckShdjYfje();
        } else {
            DBO::ExecSqlText(
                QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = 0")
                    .arg(DBO::CheckedIdentifier(k.headerTable), n, DBO::CheckedIdentifier(k.statusColumn)),
                {number});
            if (!k.logDeleteLast.isEmpty()) Comm::WriteLog(k.logDeleteLast + number);
        }
        tx.commit();
    }
    btnSearch2Click();
    // The search has run again, so the cursor is put back by document number, not by its former
    // row index.
    cxGrid2->locate(m_kind.numberColumn, number);
}

void DocumentWindow::viewDocument() {
    const QString number = pendingNumber();
    if (number.isEmpty()) return;
    // A false answer skips the preview, but the report's lines are closed on both paths.
    if (setPrinPara(number, QStringLiteral("2"))) m_report->preview(this);
    m_report->closeLines();
}

void DocumentWindow::printContinuously() {
    if (cxGrid2->rowCount() == 0) return;
    if (!Prompt::Ask(m_kind.texts.askPrintAll)) return;
    QStringList numbers;
    // The numbers are copied out before the first print, so the run does not depend on the model
    // keeping its rows while reports are prepared.
    for (int r = 0; r < m_pending->rowCount(); ++r) numbers << m_pending->text(r, m_kind.numberColumn);
    continuousPrint = QStringLiteral("1");
    // The destructor puts the flag back to "0" on each way out, including the early return in the
    // loop and an exception. Resetting it after the loop would miss those.
    struct Clear {
        QString& flag;
        ~Clear() { flag = QStringLiteral("0"); }
    } clear{continuousPrint};
    for (const QString& number : numbers) {
        if (!setPrinPara(number, QStringLiteral("2"))) return;
        m_report->print(1, false, this);
        m_report->closeLines();
    }
}

void DocumentWindow::printPendingList() { m_pendingTab->printList(); }

void DocumentWindow::exportPendingList() { m_pendingTab->exportList(); }

QMenu* DocumentWindow::pendingMenu() {
    // One menu is created, owned by the window, and refilled on each call so that its entries
    // match the current row and buttons. Clearing it destroys the actions it owns, so no action
    // pointer may be kept between calls.
    if (!m_pendingMenu) m_pendingMenu = new QMenu(this);
    m_pendingMenu->clear();
    const bool any = !pendingNumber().isEmpty();
    const DocTexts& t = m_kind.texts;
    FormBuilder::menuItem(m_pendingMenu, t.menuAudit, this, [this] {
        auditCurrent();
    })->setEnabled(any && btnCheckAll->isEnabled());
    FormBuilder::menuItem(m_pendingMenu, t.menuView, this, [this] { viewDocument(); })->setEnabled(any);
    FormBuilder::menuItem(m_pendingMenu, t.menuDeleteDocument, this, [this] {
        deleteDocument();
    })->setEnabled(any && btnDeleDoc->isEnabled());
    // A kind without date changes gets no entry at all, whereas a missing row or right only greys
    // it out.
    if (m_kind.dateChange && !t.menuChangeDate.isEmpty())
        FormBuilder::menuItem(m_pendingMenu, t.menuChangeDate, this, [this] {
            // Clicking the button runs the handler connected to it, and Qt ignores the click while
            // the button is disabled.
            btnModiDate->click();
        })->setEnabled(any && Comm::canChangeDocDate);
    FormBuilder::menuItem(m_pendingMenu, t.menuExport, this, [this] { exportPendingList(); });
    return m_pendingMenu;
}

QMenu* DocumentWindow::pendingLinesMenu() {
    if (!m_pendingLinesMenu) m_pendingLinesMenu = new QMenu(this);
    m_pendingLinesMenu->clear();
    const DocTexts& t = m_kind.texts;
    // Adding and modifying are offered only to kinds with a picker or an editor. The enabled
    // states are copied from the buttons, so pendingRowChanged has to have run for the current
    // row.
    if (m_kind.goodsPicker)
        FormBuilder::menuItem(m_pendingLinesMenu, t.menuPendingAdd, this, [this] {
            btnShAdd->click();
        })->setEnabled(btnShAdd->isEnabled());
    if (m_kind.lineEditor)
        FormBuilder::menuItem(m_pendingLinesMenu, t.menuPendingModify, this, [this] {
            btnShModi->click();
        })->setEnabled(btnShModi->isEnabled());
    FormBuilder::menuItem(m_pendingLinesMenu, t.menuPendingDelete, this, [this] {
        deletePendingLine();
    })->setEnabled(btnShDele->isEnabled());
    return m_pendingLinesMenu;
}

// The dialog reports through the shared Comm::argSource: it is emptied first, and if it is still
// empty after the modal run, nothing is changed. It is emptied again on success so that no later
// reader takes the answer for its own.
void ChangePendingDate(DocumentWindow& w) {
    const QString old = w.pendingNumber();
    if (old.isEmpty()) return;
    const DocumentKind& k = w.kindOf(old);
    const QString header = DBO::CheckedIdentifier(k.headerTable);
    const QString date = DBO::CheckedIdentifier(k.dateColumn);
    Comm::argSource.clear();
    TF_ModiDate* dialog = F_ModiDate();
    dialog->gldjh->setText(old);
    // Only the first ten characters are kept because the format covers just year, month and day; a
    // trailing time would make fromString return an invalid date.
    dialog->dateCg->setDate(
        QDate::fromString(DBO::QueryValue(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY id")
                                              .arg(date, header, DBO::CheckedIdentifier(k.numberColumn)),
                                          {old})
                              .left(10),
                          QStringLiteral("yyyy-MM-dd")));
    Modal::Show(*dialog);
    if (Comm::argSource.isEmpty()) return;
    Comm::argSource.clear();
    w.showRedated(dialog->MoveDocument(header, date, old));
}
