// The document window as its goods picker's target.
#include <QComboBox>
#include <QDateEdit>

#include "core/state/CommArgs.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/DocumentWindow.h"
#include "platform/KeyedCombo.h"

namespace {

// A field of the pending document under the pending list's cursor; empty without one.
QString pendingField(const DataGrid* grid, const SqlRowModel* model, const QString& field) {
    const int row = grid->currentRow();
    // A closed model or a cursor beyond its rows counts as no document, so a grid and model
    // briefly out of step give an empty string instead of a bad read.
    return row < 0 || !model->isOpen() || row >= model->rowCount() ? QString() : model->text(row, field);
}

}  // namespace

// The shared argDocKind decides between pending and working document, and the methods below ask
// again on each call. It must therefore stay unchanged from the first pick to picked(), or lines
// could go to another document than the one checked.
bool DocumentWindow::pickPending() const { return Comm::argDocKind == m_kind.pendingKind(); }

QString DocumentWindow::pickNumber() const { return pickPending() ? pendingNumber() : currentDocNo; }

QString DocumentWindow::pickDate() const {
    return pickPending() ? pendingField(cxGrid2, m_pending, m_kind.dateColumn)
                         : dateCg->date().toString(QStringLiteral("yyyy-MM-dd"));
}

QString DocumentWindow::pickWarehouse() const {
    return pickPending() ? pendingField(cxGrid2, m_pending, m_kind.warehouseColumn)
                         : KeyedCombo::currentKey(comCk);
}

QString DocumentWindow::pickParty() const {
    if (m_kind.party == PartyKind::None) return {};
    return pickPending() ? pendingField(cxGrid2, m_pending, m_kind.partySnColumn) : partySn();
}

// For a pending document the tables follow the number's kind; the working document uses m_kind.
// copyPicked makes the same choice, so the check looks where the lines will go.
bool DocumentWindow::pickHolds(const QString& goodsSn) const {
    const QString number = pickNumber();
    const DocumentKind& k = pickPending() ? kindOf(number) : m_kind;
    return DBO::RowExists(
        QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND g_sn = ?")
            .arg(DBO::CheckedIdentifier(k.lineTable), DBO::CheckedIdentifier(k.numberColumn)),
        {number, goodsSn});
}

QString DocumentWindow::numberForPickedLines() {
    return pickPending() ? pendingNumber() : numberForNewLines();
}

void DocumentWindow::copyPicked(const QString& number, const ScratchScope& scope,
                                const PickColumns& columns) {
    PickCopy::InsertScratchRows(pickPending() ? kindOf(number).lineTable : m_kind.lineTable, number, scope,
                                columns);
    // Only a pending document's total is updated here; the working document's figures are
    // refreshed in picked().
    if (pickPending()) updateCheckShdjYfje();
}

// The number is shown first because the totals and the line count after it concern the document
// then on display.
void DocumentWindow::picked(const QString& number) {
    if (pickPending()) return setShspList();
    showNumber(number);
    updateBottomJe();
    comUser->setFocus();
    if (workingLineCount() > 0) showLineButtons();
}
