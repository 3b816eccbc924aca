/*
 * Checks the date ranges behind the period presets, and then the log window that uses them to list
 * entries and to clear them. The presets are tested as plain date sums, without a database. The
 * window tests pin the clock to 20 May 2024 and seed four entries around that day, so the lines
 * each preset should show are known beforehand. Notes are compared as an ordered list, which tests
 * the sorting along with the filter.
 */
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

#include "admin/ViewLog.h"
#include "core/state/CommClock.h"
#include "kit/PeriodMenu.h"
#include "kit/SqlRowModel.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

TEST(PeriodPresets, DatesSeenFromADay) {
    using P = Period::Preset;
    const QDate today(2024, 3, 1);  // a leap year's first of March
    // The day is chosen so that stepping back crosses the leap day: yesterday is 29 February, and
    // seven days back is 23 February. The month before runs to the 29th.
    const struct {
        P preset;
        QDate from, to;
    } cases[] = {
        {P::Today, today, today},
        {P::Yesterday, QDate(2024, 2, 29), QDate(2024, 2, 29)},
        {P::DayBefore, QDate(2024, 2, 28), QDate(2024, 2, 28)},
        {P::LastSevenDays, QDate(2024, 2, 23), today},
        {P::LastMonthToToday, QDate(2024, 2, 1), today},
        {P::ThisMonth, QDate(2024, 3, 1), today},
        {P::LastMonth, QDate(2024, 2, 1), QDate(2024, 2, 29)},
        {P::AllTime, QDate(2000, 1, 1), QDate(9999, 12, 31)},
    };
    for (const auto& c : cases) {
        const Period::Range r = Period::Of(c.preset, today);
        EXPECT_EQ(r.from, c.from) << int(c.preset);
        EXPECT_EQ(r.to, c.to) << int(c.preset);
    }
    // January's last month is the December before.
    EXPECT_EQ(Period::Of(P::LastMonth, QDate(2025, 1, 15)).from, QDate(2024, 12, 1));
    EXPECT_EQ(Period::Of(P::LastMonth, QDate(2025, 1, 15)).to, QDate(2024, 12, 31));
}

class ViewLogTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        Comm::Clock::set(QDateTime(QDate(2024, 5, 20), QTime(10, 0)));
        exec(
            "INSERT INTO jxc_log (log_time, a_name, log_note) VALUES "
            "('2024-04-30 09:00:00', 'admin', '上月的记录'), "
            "('2024-05-02 08:00:00', '张三', '登录系统'), "
            "('2024-05-19 12:00:00', 'admin', '修改操作员：张三'), "
            "('2024-05-20 23:59:30', 'admin', '备份数据')");
        exec("INSERT INTO jxc_role (r_sn, r_name, qtcz) VALUES ('100002', '店员', '11111111111111')");
    }
    void TearDown() override {
        // The clock is shared by the whole program, so the pinned day must not reach the tests
        // that follow.
        Comm::Clock::reset();
        KitFixture::TearDown();
    }
    static QStringList notes(TF_ViewLog& w) {
        QStringList out;
        for (int r = 0; r < w.grid()->rowCount(); ++r) out << w.model()->text(r, "log_note");
        return out;
    }
};

TEST_F(ViewLogTest, FiltersByPeriodAndText) {
    TF_ViewLog w;
    w.FormActivate();
    // The window opens on the month so far, 1 to 20 May, which drops the April entry and leaves
    // three of the four.
    EXPECT_EQ(w.tdate11->date(), QDate(2024, 5, 1));
    // Newest first, the end day's last minute included.
    EXPECT_EQ(notes(w), QStringList({"备份数据", "修改操作员：张三", "登录系统"}));
    EXPECT_EQ(w.grid()->footerText("log_time"), "记录数：3");

    // An operator's name finds his lines and the lines that mention him.
    Person(&w).fill(w.searchEdit(), " 张三 ");
    w.quickSearch();
    EXPECT_EQ(notes(w), QStringList({"修改操作员：张三", "登录系统"}));

    w.period->choose(Period::Preset::LastMonth);
    // The search text still applies, and the one April entry does not match it; emptying the box
    // brings back all four.
    EXPECT_TRUE(notes(w).isEmpty());
    w.searchEdit()->clear();
    w.period->choose(Period::Preset::AllTime);
    EXPECT_EQ(notes(w).size(), 4);
    w.period->choose(Period::Preset::Yesterday);
    EXPECT_EQ(notes(w), QStringList({"修改操作员：张三"}));
}

TEST_F(ViewLogTest, ClearingNeedsTheRightAndLeavesOneLine) {
    TF_ViewLog w;
    // This role has every flag of qtcz set to 1 and is still refused.
    Comm::roleSn = "100002";
    w.FormActivate();
    // Asked relative to the window, because the window itself is never shown here.
    EXPECT_FALSE(w.findChild<QPushButton*>("btn_Dele")->isVisibleTo(&w));
    {
        UiScript ui;
        ui.info("您没有权限进行清除日志！");
        // Called directly, since the hidden button cannot be used to reach the check inside.
        w.btn_DeleClick();
    }
    Comm::roleSn = Comm::kAdminRoleSn;
    w.FormActivate();
    EXPECT_TRUE(w.findChild<QPushButton*>("btn_Dele")->isVisibleTo(&w));
    w.period->choose(Period::Preset::DayBefore);
    w.btn_DeleClick();  // an empty list: no question, nothing deleted
    EXPECT_EQ(DBO::QueryInt("SELECT COUNT(*) FROM jxc_log"), 4);

    // Today lists one entry, enough for the question to be asked, yet a yes deletes all four.
    w.period->choose(Period::Preset::Today);
    {
        UiScript ui;
        ui.ask(false, "将清除所有日志，并不能恢复，确认清除吗？");
        w.btn_DeleClick();
    }
    EXPECT_EQ(DBO::QueryInt("SELECT COUNT(*) FROM jxc_log"), 4);
    {
        UiScript ui;
        ui.ask(true);
        w.btn_DeleClick();
    }
    // The one row left is written by the clearing itself, under the current operator and at the
    // pinned time.
    const DBO::Rows r = DBO::OpenSelectSql("SELECT log_time, a_name, log_note FROM jxc_log");
    ASSERT_EQ(r.count(), 1);
    EXPECT_EQ(r.text(0, "a_name"), "admin");
    EXPECT_EQ(r.text(0, "log_time"), "2024-05-20 10:00:00");
    EXPECT_EQ(notes(w), QStringList({"清空日志"}));
}

}  // namespace
