/*
 * Each reading goes through now(), which returns g_fixed while that holds a valid time and the
 * system's local time otherwise.
 */
#include "core/state/CommClock.h"

namespace {
QDateTime g_fixed;
}

namespace Comm::Clock {

QDateTime now() { return g_fixed.isValid() ? g_fixed : QDateTime::currentDateTime(); }
QDate today() { return now().date(); }
QString todayText() { return today().toString(QStringLiteral("yyyy-MM-dd")); }
QString nowText() { return now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }
void set(const QDateTime& at) { g_fixed = at; }
void reset() { g_fixed = QDateTime(); }

}  // namespace Comm::Clock
