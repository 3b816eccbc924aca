#pragma once
#include <QDate>
#include <QString>
#include <array>

#include "core/database/DBO.h"

namespace Comm {

// Kinds of a goods reminder (jxc_tx.tx_fs).
enum class ReminderKind { Once = 1, Daily = 2, Weekly = 3, Monthly = 4 };

// Whether a reminder of `kind` whose stored time is `txSj` falls due in the period `from`..`to` looked
// at on `today`. Once: its date lies in the period. Daily: always. Weekly ("每周1,3,5"): today's weekday
// number (1 Monday .. 7 Sunday) is listed, or the period spans more than 6 days. Monthly ("每月05日"):
// today's day of month is it, or the period spans more than 30 days. Weekly and monthly reminders go by
// today, not by the period's days.
bool ReminderDue(int kind, const QString& txSj, const QDate& from, const QDate& to, const QDate& today);

// What the reminder dialogs hold for the stored time of each kind.
struct ReminderTime {
    QDate date;                      // once
    std::array<bool, 7> weekdays{};  // weekly: Monday .. Sunday ticked
    int monthDay = 1;                // monthly: 1 .. 31
};
// The stored form of tx_sj: "yyyy-MM-dd", "程序启动时", "每周1,3,5" (empty when no day is ticked),
// "每月05日".
QString ReminderTimeText(int kind, const ReminderTime& time);
// The dialog's fields from a stored tx_sj (the fields of other kinds keep their values in `into`).
void ReadReminderTime(int kind, const QString& txSj, ReminderTime& into);

// The goods reminders due in the period looked at on `today`, whose goods number, name, short code or
// text contains `keyword` (already sanitised; empty: all). Only reminders of existing goods whose target
// is everyone or an existing operator; target shown as "txdx". Ordered by the day they were entered.
DBO::Rows DueReminders(const QString& keyword, const QDate& from, const QDate& to, const QDate& today);

// Goods below their minimum stock, over all warehouses (key "-1") or in one warehouse; `kc` is the
// stock compared. `keyword` (already sanitised) narrows by goods number, name or short code.
DBO::Query LowStockQuery(const QString& warehouseKey, const QString& keyword);

// Members whose receivable balance is not zero: per member, the ledger row with the highest id at the
// member's latest date; inactive members left out. `keyword` (bound as typed) narrows by member number,
// card, short code, name or mobile.
DBO::Query OpenBalancesQuery(const QString& keyword);

}  // namespace Comm
