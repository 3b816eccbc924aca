#pragma once
#include <QDate>
#include <QString>

namespace Comm {

// Kinds of a goods reminder (jxc_tx.tx_fs).
enum class ReminderKind { Once = 1, Daily = 2, Weekly = 3, Monthly = 4 };

// Whether a reminder of `kind` whose stored time is `txSj` falls due in the period `from`..`to` looked
// at on `today`. Once: its date lies in the period. Daily: always. Weekly ("每周1,3,5"): today's weekday
// number (1 Monday .. 7 Sunday) is listed, or the period spans more than 6 days. Monthly ("每月05日"):
// today's day of month is it, or the period spans more than 30 days. Weekly and monthly reminders go by
// today, not by the period's days.
bool ReminderDue(int kind, const QString& txSj, const QDate& from, const QDate& to, const QDate& today);

}  // namespace Comm
