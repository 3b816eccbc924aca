#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>

// "Today" and "now" of the whole system; tests set them.
namespace Comm::Clock {

QDateTime now();
QDate today();
QString todayText();  // yyyy-MM-dd
QString nowText();    // yyyy-MM-dd HH:mm:ss

// Fixes the clock at `at` (tests); an invalid value returns to the real clock.
void set(const QDateTime& at);
void reset();

}  // namespace Comm::Clock
