#include "core/CommReminders.h"

namespace Comm {

bool ReminderDue(int kind, const QString& txSj, const QDate& from, const QDate& to, const QDate& today) {
    const qint64 span = from.daysTo(to);
    switch (static_cast<ReminderKind>(kind)) {
    case ReminderKind::Once: {
        // Compared as text, as stored: "yyyy-MM-dd" against the start day and the end of the last day.
        const QString start = from.toString(QStringLiteral("yyyy-MM-dd"));
        const QString end = to.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59");
        return start <= txSj && txSj <= end;
    }
    case ReminderKind::Daily:
        return true;
    case ReminderKind::Weekly:
        return txSj.contains(QString::number(today.dayOfWeek())) || span > 6;
    case ReminderKind::Monthly:
        return txSj.contains(QStringLiteral("%1").arg(today.day(), 2, 10, QLatin1Char('0'))) || span > 30;
    }
    return false;
}

}  // namespace Comm
