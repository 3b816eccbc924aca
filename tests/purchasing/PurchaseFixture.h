#pragma once
// The set-up the purchase window tests share: operator "li" logged in as administrator on
// 2024-03-05 09:30, the purchase settings at their plain values (pending save, no goods receipts,
// two decimals, average purchase price).
#include <QDateTime>

#include "core/Comm.h"
#include "core/database/DBO.h"
#include "tests/support/DbFixture.h"

class PurchaseFixture : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        logIn(QStringLiteral("li"));
        Comm::canSeeCost = true;
        Comm::Clock::set(QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
        Comm::csShdj = "0";
        Comm::csSprk = "0";
        Comm::csZjews = "0";
        Comm::csXsws = 2;
        Comm::csCbjs = 2;
        Comm::csCgdj = "0";
    }
};
