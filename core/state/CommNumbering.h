#pragma once
// Record and document numbers. Nothing is reserved: the highest number already stored is the only
// sequence, so a drawn number is checked again on save (DocNoTaken) and settled at audit
// (ResolveDocNoClash).
//
// Master serials are six-digit texts from "100001". A document number is the two-letter kind, the
// date as yymmdd and a five-digit daily serial from 10001 (13 characters).
//
// Table and column names are identifiers chosen by the code, never user input; values are bound.
//
// Every draw reads under the database's write lock. A caller that stores the number draws it inside
// its own Comm::Transaction around the insert, so two programs never get the same number.

#include <QString>

#include "core/database/DBO.h"

namespace Comm {

// The strict whole-number reading of a stored number: optional sign and decimal digits, nothing else.
// Anything else stops the operation with a Comm::Refusal naming the text.
qint64 StrToIntStrict(const QString& text);

// Next master serial of `field` in `table`: highest + 1, "100001" for an empty table.
QString NextSerial(const QString& table, const QString& field);
// The same on the account-set registry.
QString NextSerialZt(const QString& table, const QString& field);
// Next six-digit member card number, counting only six-digit numeric values; an answer of fewer than
// six digits becomes "100001".
QString NextMemberCardNo(const QString& table, const QString& field);

// Next document number of `kind` for today / for `dateText` (yyyy-MM-dd). The serial continues the
// highest number of that kind and day in `table` and in the further tables that share the kind's
// sequence (the terminal's sales and returns, held baskets, receivable and payable documents).
// Throws Comm::Refusal when the day's serials are used up or the date cannot be read.
QString NextDocNo(const QString& table, const QString& field, const QString& kind);
QString NextDocNoForDate(const QString& table, const QString& field, const QString& kind,
                         const QString& dateText);

// Whether `number` is in use by somebody other than the logged-in operator.
bool DocNoTaken(const QString& table, const QString& field, const QString& number);
// The same as a condition (appending its bound values), for a statement that writes only while the
// number is free.
QString DocNoTakenCondition(const QString& table, const QString& field, const QString& number,
                            DBO::Params& params);

// Where a number counts as held for new lines: `table` (empty: the line table itself) with a row of
// the number by another operator, or with any row at all when `byAnyRow` (a header table, where even
// the operator's own saved document holds it).
struct NumberHeld {
    QString table;
    bool byAnyRow = false;
    // The operator's lines under the shown number stay where they are: a window that shows none of
    // them takes a fresh number alone (the same operator may be filling that number elsewhere).
    bool leaveLines = false;
};

// The number the operator's new lines of `lineTable` go under: `shown` while it is not held, else the
// next number of `kind` for `dateText` drawn from the holding table, with the operator's lines under
// `shown` moved to it so they never surface later in somebody else's document. A writer: call it
// inside the Comm::Transaction that writes the new lines.
QString NumberForNewLines(const QString& lineTable, const QString& field, const QString& kind,
                          const QString& shown, const QString& dateText, const NumberHeld& held = {});
// Moves the logged-in operator's lines of `lineTable` from number `from` to `to`.
void MoveOperatorLines(const QString& lineTable, const QString& field, const QString& from,
                       const QString& to);
// The same for a window's unsaved document: nothing moves while a header of `headerTable` holds
// `from`, since those lines are that saved document's (a date change can give a pending document the
// number an empty entry tab shows).
void MoveDraftLines(const QString& lineTable, const QString& headerTable, const QString& field,
                    const QString& from, const QString& to);

// Settles a number of kind CJ, CT, XS or XT that stands in more than one header row: an audited
// document keeps it, otherwise the first operator by name; every other operator's pending document
// moves with its lines to a fresh number of its own date. Other kinds: nothing happens.
void ResolveDocNoClash(const QString& number, const QString& kind);

// `id` of the first row (smallest id) whose `field` equals `value`, as text; empty when none.
QString FirstId(const QString& table, const QString& field, const QString& value);
// Whether some row has `field` equal to `value`.
bool ValueExists(const QString& table, const QString& field, const QString& value);

}  // namespace Comm
