/*
 * Seeds scan-code payments under a fixed clock, so that tests of the current month give the same
 * result whenever they run. SetUp stores four records, and column() reads back what the grid of
 * the first page shows.
 */
#pragma once
#include <QDateTime>
#include <QStringList>

#include "core/state/CommClock.h"
#include "core/state/CommState.h"
#include "kit/ListWindow.h"
#include "platform/DataGrid.h"
#include "tests/support/DbFixture.h"

// Scan-code payments around January 2030 (today the 20th), the administrator logged in.
class WxcxFixture : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        logIn();
        Comm::Clock::set(QDateTime(QDate(2030, 1, 20), QTime(19, 0)));
        // The two oldest records lie one second apart across the turn of the month, which pins the
        // lower bound of a January search. total_fee counts hundredths: 1250 stands for 12.50.
        exec(
            "INSERT INTO jxc_wxfk (gl_djh, auth_code, total_fee, trade_type, wx_flag, wx_time, a_name, "
            "transaction_id, err_msg) VALUES "
            "('XS2108001', '134500011122233344', 1250, 'pay.weixin.micropay', 'pos', '2030-01-20 18:30:00', "
            "'张三', 'T1', ''), "
            "('XS2108002', '134500011122233345', 800, '', 'spxs', '2030-01-05 09:00:00', '李四', 'T2', "
            "'需要查询'), "
            "('XS3000001', '284500011122233346', 300, 'pay.alipay.micropay', 'pos', '2030-01-01 00:00:00', "
            "'admin', 'T3', ''), "
            "('XS2108003', '134500011122233347', 500, 'pay.weixin.micropay', 'pos', '2029-12-31 23:59:59', "
            "'张三', 'T4', '')");
    }
    void TearDown() override {
        Comm::ResetState();
        DbFixture::TearDown();
    }

    static QStringList column(const ListWindow& w, const char* field) {
        QStringList out;
        for (int r = 0; r < w.pageGrid(0)->totalRowCount(); ++r) out << w.pageGrid(0)->shownText(r, field);
        return out;
    }
};
