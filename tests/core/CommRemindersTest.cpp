#include <gtest/gtest.h>

#include "core/CommReminders.h"

namespace {

TEST(CommRemindersTest, DueRuleByKindPeriodAndToday) {
    const QDate monday(2024, 3, 4), tuesday(2024, 3, 5), wed6(2024, 3, 6);
    const struct {
        const char* what;
        int kind;
        const char* txSj;
        QDate from, to, today;
        bool due;
    } cases[] = {
        {"once inside", 1, "2024-03-05", tuesday, tuesday, tuesday, true},
        {"once on the last day", 1, "2024-03-06", monday, wed6, wed6, true},
        {"once before", 1, "2024-03-04", tuesday, tuesday, tuesday, false},
        {"once after", 1, "2024-03-06", tuesday, tuesday, tuesday, false},
        {"once yesterday preset", 1, "2024-03-04", monday, monday, tuesday, true},
        {"daily", 2, "程序启动时", tuesday, tuesday, tuesday, true},
        {"weekly on Monday", 3, "每周1,3,5", monday, monday, monday, true},
        {"weekly on Tuesday", 3, "每周1,3,5", tuesday, tuesday, tuesday, false},
        {"weekly span of 6 days", 3, "每周1,3,5", tuesday, tuesday.addDays(6), tuesday, false},
        {"weekly span of 7 days", 3, "每周1,3,5", tuesday, tuesday.addDays(7), tuesday, true},
        {"weekly no day ticked", 3, "", monday, monday, monday, false},
        {"weekly no day, long span", 3, "", monday, monday.addDays(7), monday, true},
        // The yesterday preset still goes by today's weekday.
        {"weekly yesterday preset", 3, "每周1,3,5", monday, monday, tuesday, false},
        {"monthly on the 5th", 4, "每月05日", tuesday, tuesday, tuesday, true},
        {"monthly on the 6th", 4, "每月05日", wed6, wed6, wed6, false},
        {"monthly span of 30 days", 4, "每月05日", wed6, wed6.addDays(30), wed6, false},
        {"monthly span of 31 days", 4, "每月05日", wed6, wed6.addDays(31), wed6, true},
        {"monthly yesterday preset", 4, "每月05日", monday, monday, tuesday, true},
        {"unknown kind", 9, "", monday, monday, monday, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Comm::ReminderDue(c.kind, QString::fromUtf8(c.txSj), c.from, c.to, c.today), c.due) << c.what;
}

}  // namespace
