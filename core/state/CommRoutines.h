#pragma once
// Small routines several windows share.

#include <QString>

namespace Comm {

// Today's weekday by the clock, "星期日 " to "星期六 " (with one trailing blank).
QString WeekdayName();
// The workstation's address: its first IPv4 address that is up and not the loopback, else 127.0.0.1.
QString LocalIpAddress();

// Deletes the logged-in operator's rows of the scratch table jxc_tempspxf; other operators' rows stay.
void ClearTempLines();

// Adds a zone of that name to jxc_zone unless one exists; an empty name does nothing.
void AddZoneIfMissing(const QString& zoneName);

// 1-based position in `text` of the n-th occurrence of `sub` (overlapping hits count). With fewer hits
// the position of the last one; 0 when there is none, `sub` is empty or n < 1.
int PosOfNth(const QString& sub, const QString& text, int n);

// Sets the goods' second unit after a save: the first further unit of jxc_goodsdw with a factor above
// 0, or else the base unit with factor 1 (also when that optional table is missing or unreadable).
void ApplyDefaultUnit(const QString& goodsSn);

// Replaces every entry of a comma-terminated name list ("admin,张三,") that equals `oldName` by
// `newName`; a longer name that merely contains it stays.
QString RenameListEntry(const QString& list, const QString& oldName, const QString& newName,
                        Qt::CaseSensitivity cs = Qt::CaseSensitive);

}  // namespace Comm
