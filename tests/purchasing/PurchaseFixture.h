#pragma once
// The set-up the purchase window tests share: operator "li" logged in as administrator on
// 2024-03-05 09:30, the purchase settings at their plain values (pending save, no goods receipts,
// two decimals, average purchase price) and a few statement helpers.
#include <QDateTime>

#include "core/Comm.h"
#include "core/DBO.h"
#include "tests/support/DbFixture.h"

class PurchaseFixture : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        Comm::adminSn = QStringLiteral("100001");
        Comm::adminName = QStringLiteral("li");
        Comm::roleSn = Comm::kAdminRoleSn;
        Comm::canSeeCost = true;
        Comm::Clock::set(QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
        Comm::csShdj = "0";
        Comm::csSprk = "0";
        Comm::csZjews = "0";
        Comm::csXsws = 2;
        Comm::csCbjs = 2;
        Comm::csCgdj = "0";
    }
    static void exec(const QString& sql, const DBO::Params& p = {}) { DBO::ExecSqlText(sql, p); }
    static int count(const QString& sql, const DBO::Params& p = {}) { return DBO::QueryInt(sql, p); }
    static double num(const QString& sql, const DBO::Params& p = {}) { return DBO::QueryDouble(sql, p); }
};
