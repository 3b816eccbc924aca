#pragma once
#include <QString>

#include "core/money/CommPosting.h"

// Moving a pending document to another date (the date-change dialogs' step).
namespace Comm {

// The line table whose numbers a document kind ("DB", "XT", ...) continues; empty for kinds the
// date-change dialog does not serve.
QString DocLineTableOf(const QString& kind);
// The number column of that kind's tables.
QString DocNumberColumnOf(const QString& kind);

// Moves the document `oldNumber` (header `headerTable`, date column `dateColumn`) and its lines of
// every operator to `newNumber` and `newDate` (yyyy-MM-dd), taking a fresh number for that date when
// `newNumber` has been taken meanwhile; `moreFields` are written into the header too. A return that
// returns a source whole takes the source's mark with it. One transaction;
// returns the number the document got. A document audited meanwhile is refused (Comm::Refusal) with
// nothing moved.
QString MoveDocument(const QString& headerTable, const QString& dateColumn, const QString& oldNumber,
                     const QString& newNumber, const QString& newDate,
                     const DBO::FieldValues& moreFields = {});

}  // namespace Comm
