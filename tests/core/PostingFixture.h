#pragma once
// The state most posting and cancel tests start from: operator "li", stock values at price decimals,
// moving-average cost, and the clock at 9:30 on the test's day.
#include <QDateTime>

#include "core/Comm.h"
#include "tests/support/DbFixture.h"

class PostingFixture : public DbFixture {
protected:
    void setUpPosting(const QDate& today) {
        DbFixture::SetUp();
        Comm::adminName = QStringLiteral("li");
        Comm::csZjews = QStringLiteral("0");
        Comm::csCs009 = QStringLiteral("0");
        Comm::Clock::set(QDateTime(today, QTime(9, 30)));
    }
};
