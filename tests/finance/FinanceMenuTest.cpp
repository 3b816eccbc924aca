/*
 * Opens finance menu entries as a role with chosen rights would. Each case stores a role, points
 * Comm::roleSn at it, looks up an entry by its control name and calls OpenMenuEntry twice: first
 * without the right, expecting the refusal message and false, then with it, expecting the window
 * and true. The rights are kept in jxc_role as strings of 0 and 1, one position for each right,
 * and are changed between the two calls.
 */
#include <gtest/gtest.h>

#include <QDialog>

#include "finance/Finance.h"
#include "tests/finance/RegisterFixture.h"

namespace {

class FinanceMenuTest : public RegisterFixture {};

// The accounts panel's rows: each refused without its right, each opening its register with it.
TEST_F(FinanceMenuTest, TheAccountsPanelOpensTheFourRegistersByTheirRights) {
    exec("INSERT INTO jxc_role (r_sn, r_name, wlzk) VALUES ('100002', '出纳', '000000000000000')");
    const struct {
        const char* control;
        int right;
        const char* window;
        const char* function;
    } rows[] = {{"btn_Menu8_Btn1", 1, "TF_Yskdj", "应收登记"}, {"btn_Menu8_Btn2", 2, "TF_Ysksk", "收款登记"},
                {"btn_Menu8_Btn4", 4, "TF_Yfkdj", "应付登记"}, {"btn_Menu8_Btn5", 5, "TF_Yfkfk", "付款登记"},
                {"btn_Menu8_Btn3", 3, "TF_Yskgl", "应收帐表"}, {"btn_Menu8_Btn6", 6, "TF_Yfkgl", "应付帐表"}};
    const std::vector<MenuEntry> entries = Finance::MenuEntries();
    for (const auto& r : rows) {
        const auto e = std::find_if(entries.begin(), entries.end(), [&](const MenuEntry& m) {
            return m.control == QLatin1String(r.control);
        });
        // Must stop here when the entry is absent, since e is dereferenced below.
        ASSERT_NE(e, entries.end()) << r.control;
        EXPECT_EQ(e->panel, "8");
        Comm::roleSn = QStringLiteral("100002");
        // Takes back the right granted in the previous round, so the refusal is tested with none
        // at all.
        exec("UPDATE jxc_role SET wlzk = '000000000000000' WHERE r_sn = '100002'");
        // The expected text is built from the row's function name and set before the call, because
        // the message appears inside OpenMenuEntry.
        ui->info(QStringLiteral("您没有权限进行") + QString::fromUtf8(r.function) +
                 QStringLiteral("！\r\n\r\n或者没有可用的仓库。"));
        EXPECT_FALSE(OpenMenuEntry(*e));
        QString flags(15, QChar('0'));
        // Rights count from 1 and string positions from 0: right 4 gives 000100000000000.
        flags[r.right - 1] = QChar('1');
        exec("UPDATE jxc_role SET wlzk = ? WHERE r_sn = '100002'", {flags});
        QString shownTitle;
        // The handler runs while OpenMenuEntry is still on the stack, so the title captured by
        // reference is filled in before it is checked.
        ui->modal(r.window, [&](QDialog& d) {
            shownTitle = d.windowTitle();
            return 0;
        });
        EXPECT_TRUE(OpenMenuEntry(*e));
        EXPECT_FALSE(shownTitle.isEmpty());
        EXPECT_TRUE(ui->finished()) << r.control;
    }
}

// The purchasing panel's "往来账务" needs position 3 of the purchasing rights.
TEST_F(FinanceMenuTest, ThePurchasingPanelOpensTheSupplierAccounts) {
    // Positions 1 and 2 are on and 3 is off, so an entry tied to either of the first two would
    // open and fail the test.
    exec("INSERT INTO jxc_role (r_sn, r_name, cggl) VALUES ('100002', '采购', '110000000000')");
    Comm::roleSn = QStringLiteral("100002");
    const std::vector<MenuEntry> entries = Finance::MenuEntries();
    const auto e = std::find_if(entries.begin(), entries.end(), [](const MenuEntry& m) {
        return m.control == QLatin1String("btn_Menu1_Btn3");
    });
    ASSERT_NE(e, entries.end());
    EXPECT_EQ(e->panel, "1");
    ui->info(QStringLiteral("您没有权限进行往来账务！\r\n\r\n或者没有可用的仓库。"));
    EXPECT_FALSE(OpenMenuEntry(*e));
    exec("UPDATE jxc_role SET cggl = '111000000000' WHERE r_sn = '100002'");
    QString title;
    ui->modal("TF_WlzwGhs", [&](QDialog& d) {
        title = d.windowTitle();
        return 0;
    });
    EXPECT_TRUE(OpenMenuEntry(*e));
    EXPECT_EQ(title, "往来账务(供货商)");
    EXPECT_TRUE(ui->finished());
}

// The daily-management rows for expenses and fixed assets, each with its twin on the finance panel.
TEST_F(FinanceMenuTest, TheDailyPanelOpensExpensesAndAssetsByTheirRights) {
    exec("INSERT INTO jxc_role (r_sn, r_name, rcgl) VALUES ('100002', '会计', '000000000000')");
    Comm::roleSn = QStringLiteral("100002");
    const std::vector<MenuEntry> entries = Finance::MenuEntries();
    // Gives entries.end() for an unknown control, so the loop asserts on both names before
    // dereferencing.
    const auto row = [&](const char* control) {
        return std::find_if(entries.begin(), entries.end(),
                            [&](const MenuEntry& m) { return m.control == QLatin1String(control); });
    };
    const struct {
        const char *control, *twin, *window, *function;
        int right;
    } rows[] = {{"btn_Menu5_Right1", "btn_Menu8_Right1", "TF_Fyjsr", "费用及收入", 6},
                {"btn_Menu5_Right3", "btn_Menu8_Right3", "TF_Gdzc", "固定资产", 8}};
    for (const auto& r : rows) {
        ASSERT_NE(row(r.control), entries.end()) << r.control;
        ASSERT_NE(row(r.twin), entries.end()) << r.twin;
        // The twin is only compared through sameAs; the opening itself is tested on the daily
        // panel's control.
        EXPECT_EQ(row(r.twin)->sameAs, QString::fromLatin1(r.control));
        exec("UPDATE jxc_role SET rcgl = '000000000000' WHERE r_sn = '100002'");
        ui->info(QStringLiteral("您没有权限进行") + QString::fromUtf8(r.function) +
                 QStringLiteral("！\r\n\r\n或者没有可用的仓库。"));
        EXPECT_FALSE(OpenMenuEntry(*row(r.control)));
        // rcgl has 12 positions where wlzk has 15: right 6 gives 000001000000.
        QString flags(12, QChar('0'));
        flags[r.right - 1] = QChar('1');
        exec("UPDATE jxc_role SET rcgl = ? WHERE r_sn = '100002'", {flags});
        ui->modal(r.window, [](QDialog&) { return 0; });
        EXPECT_TRUE(OpenMenuEntry(*row(r.control)));
        EXPECT_TRUE(ui->finished()) << r.control;
    }
}

}  // namespace
