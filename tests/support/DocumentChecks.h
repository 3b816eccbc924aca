#pragma once
// Checks of a document kind's window that hold for every kind alike, run by each folder over a table
// of its kinds.
#include <QString>
#include <functional>
#include <vector>

class DocAuditDialog;
class DocumentWindow;
class FulfilmentWindow;
class QWidget;

struct PendingRightsCase {
    const char* kind;              // names the row in a failure
    DocumentWindow* window;        // on its entry tab, with one saved pending document of one line
    const char* module;            // the rights column of the kind's module
    const char* auditOnly;         // a rights string holding the audit position and not the editing one
    const char* headerTable;       // where the pending document stands
    const char* lineTable;         // and its line
    std::vector<QWidget*> hidden;  // the kind's controls that never show
    QString settlement;            // the fixed settlement's caption
    QString pendingTab;            // the pending tab's caption
};

// Audit on, adding, changing and deleting off, and the deletes called anyway ask nothing and delete
// nothing; then the kind's hidden controls and captions.
void ExpectAuditorCannotEditPending(const PendingRightsCase& c);

// A failure half-way through the audit of the pending `number` (the goods ledger's table gone) throws,
// leaves the figures `posted` reads as they were and no transaction open; the audit then posts, and a
// second one (another window still listing it as pending) posts nothing more. Returns the figures after
// the audit.
// `kind` names the kind in a failure.
QString ExpectAuditAllOrNothingAndOnce(const char* kind, DocumentWindow* w, const QString& number,
                                       const std::function<QString()>& posted);

struct GiveUpCase {
    const char* kind;              // names the row in a failure
    FulfilmentWindow* window;      // its source tab lists the document to give up
    const char* module;            // the rights column of the kind's module
    const char* noCancel;          // a rights string without the cancel position
    QString refusal;               // told to an operator without it
    QString question;              // asked before the rest is booked back (empty: not compared)
    const char* returnTable;       // where the booked return's header goes
    std::function<void()> select;  // puts the cursor on the document in the source tab (none: the first)
};

// Giving up a document's outstanding rest books an audited return: refused without the cancel right,
// nothing booked when the question is answered no, booked when it is answered yes. The caller reads
// what was booked.
void ExpectGiveUpNeedsTheCancelRight(const GiveUpCase& c);

struct WholeReturnCase {
    const char* kind;                   // names the row in a failure
    DocumentWindow* window;             // its entry tab holds the lines of the source loaded whole, not saved
    const char* sourceTable;            // the source document's header (one row)
    const char* markColumn;             // set while a return takes the source whole
    const char* linkColumn;             // the return's number then
    QString pending;                    // the save's question
    const char* headerTable;            // the return's header
    const char* lineTable;              // and its lines
    QString first;                      // the number the return is saved under
    double due;                         // its amount due, stored negated
    QString logDelete;                  // the log note of its deletion, before the number
    std::function<void()> reload;       // loads the source's lines again on the entry tab
    std::function<void()> whileMarked;  // the kind's own checks while the saved return marks the source
};

// A whole return marks its source when saved (refused when another window marked it meanwhile),
// closing with "yes" saves it, deleting it releases the source, and closing with "no" drops the lines
// and marks nothing.
void ExpectWholeReturnMarksAndReleasesItsSource(const WholeReturnCase& c);

struct ReturnAuditCase {
    const char* kind;         // names the row in a failure
    DocAuditDialog* dialog;   // the audit confirmation of the one pending return, its source set
    const char* headerTable;  // the return's header: th_ amounts stored negated
    double due, paid;         // the return's amounts as saved, shown positive
    const char* typedPaid;    // what the auditor types as paid
    const char* typedNote;    // and as the note
};

// The audit confirmation shows the return's stored negative amounts positive; what the auditor types is
// stored negated with the note, the audit mark and the auditor.
void ExpectReturnAuditStoresTypedFiguresNegated(const ReturnAuditCase& c);
