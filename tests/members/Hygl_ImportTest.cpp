/*
 * Checks how a workbook of members travels through the import wizard into jxc_hyxx. Each test
 * writes its own sheet, passes the level page and loads the file with open(), then "btnNext"
 * stages the lines in jxc_importdata and "btnImport" turns them into members. Dialog answers are
 * queued in a UiScript before the click that raises them, so the order of those two steps matters.
 * Results are read from the tables through column(), and the status of each staged line is
 * compared along with the members written.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include "core/database/DBO.h"
#include "core/state/CommClock.h"
#include "core/state/CommMemberSettings.h"
#include "core/state/CommPassword.h"
#include "members/Hygl_Import.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/CraftedWorkbook.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

using Sheet = std::vector<QStringList>;

// Members read from workbooks into a shop whose cards "0000" (the walk-in member) and "1234567" are
// not six digits; the referral reward is 10 points.
class Hygl_ImportTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        // Default dates follow this clock: a line without a join date gets 2024-04-12, one without
        // a birthday gets 1994-04-12, thirty years earlier.
        Comm::Clock::set(QDateTime(QDate(2024, 4, 12), QTime(9, 30)));
        Comm::SetPasswordIterations(20);
        Comm::jfJsrjl = QStringLiteral("10");
        // This member takes hy_sn 100002, so the tests find the imported members with hy_sn >
        // '100002'. A text comparison is enough because these numbers have the same length.
        exec(
            "INSERT INTO jxc_hyxx (hy_sn, hy_bh, hy_name, hl_sn, hh_sn, hy_jf, hy_zjf, hy_status) VALUES "
            "('100002', '1234567', '老会员', '100001', '100001', 0, 0, 1)");
        w = F_Hygl_Import();
        w->FormActivate();
    }
    // The counter is raised before use, so the first file is hy1.xlsx and two workbooks of one
    // test never share a path.
    QString workbook(const QStringList& headings, const Sheet& rows) {
        return CraftedWorkbook::Table(m_dir.filePath(QStringLiteral("hy%1.xlsx").arg(++m_files)), headings,
                                      rows);
    }
    // Past the level page, the workbook opened.
    void open(Person& p, const QString& path) {
        p.click("btnNext3");
        UiScript ui;
        // The path must be queued first: the click on "btnOpen" asks for it at once.
        ui.choose(path);
        p.click("btnOpen");
        EXPECT_TRUE(ui.finished());
    }
    // Turns each row into one string with its fields joined by bars, so that a whole result
    // compares with a literal list. An empty field still keeps its place, as in "爱好||0".
    static QStringList column(const char* sql) {
        const DBO::Rows r = DBO::OpenSelectSql(QString::fromUtf8(sql));
        QStringList out;
        for (int i = 0; i < r.count(); ++i) {
            QStringList f;
            for (const QString& name : r.fields) f << r.text(i, name);
            out << f.join('|');
        }
        return out;
    }
    QTemporaryDir m_dir;
    int m_files = 0;
    // Obtained from F_Hygl_Import() in SetUp and never deleted by this fixture.
    TF_Hygl_Import* w = nullptr;
};

// Seven sheet rows give six staged lines, because the blank second row is dropped. 张三 brings 12
// points and refers 李四, so he ends with 12 + 10 = 22 spendable points but 12 accumulated ones.
TEST_F(Hygl_ImportTest, NumberedMembersWithNotesReferrersAndAFailingLine) {
    Person p(w);
    // "abc" in the points column imports as 0, while "inf" and "1e400", which is beyond the range
    // of a double, fail their lines. "F" is read as 女. The cells of "爱好" are left out altogether.
    open(p, workbook({"会员卡号", "会员姓名", "会员密码", "性别", "出生日期", "加入日期", "会员积分",
                      "介绍人卡号", "爱好"},
                     {{"", "张三", " pw1 ", "女", "1990-01-02", "2024-01-01", "12", ""},
                      {"", "", "", "", "", "", "", ""},
                      {"", "李四", "", "F", "", "", "abc", "100001"},
                      {"", "王五", "", "", "", "2024-02-02", "", "999999"},
                      {"", "赵六", "", "男", "1980-01-01", "2024-01-01", "inf", ""},
                      {"", "孙七", "", "男", "1980-01-01", "2024-01-01", "1e400", ""},
                      {"", "周八", "", "男", "1980-01-01", "2024-01-01", "5", ""}}));
    // The captions match by themselves; the unknown heading arrives unticked.
    EXPECT_EQ(column("SELECT i_excelfield, i_fieldid, i_sele FROM jxc_importchk ORDER BY id"),
              (QStringList{"会员卡号|hy_bh|1", "会员姓名|hy_name|1", "会员密码|hy_mm|1", "性别|hy_sex|1",
                           "出生日期|hy_sr|1", "加入日期|hy_jrrq|1", "会员积分|hy_jf|1",
                           "介绍人卡号|hy_hyidkh|1", "爱好||0"}));
    p.click("btnNext");
    // Provisional numbers count the unnamed row too.
    EXPECT_EQ(column("SELECT id_exceldata FROM jxc_importdata ORDER BY id"),
              (QStringList{"[100001]张三", "[100003]李四", "[100004]王五", "[100005]赵六", "[100006]孙七",
                           "[100007]周八"}));
    UiScript ui;
    // The counts refer to staged lines, 4 + 2 + 0 = 6; the blank sheet row is in none of them.
    ui.info("导入完毕\n\n共6条记录\n\n成功导入4条\n\n失败2条\n\n取消导入0条");
    p.click("btnImport");
    EXPECT_TRUE(ui.finished());
    // A line with several gaps shows a single notice: 李四 lacks both birthday and join date and
    // reports the join date, 王五 lacks sex and birthday and reports the sex. An unknown referrer is
    // not reported and does not fail the line.
    EXPECT_EQ(column("SELECT id_status FROM jxc_importdata ORDER BY id"),
              (QStringList{"导入成功", "加入日期为空，将使用默认日期!", "性别为空，将使用默认性别!",
                           "导入失败,会员积分不是有效数字!", "导入失败,会员积分不是有效数字!", "导入成功"}));
    // Numbers drawn at import leave no gap for the failed lines; 李四 names 张三, imported in the same
    // run, who gets the reward in spendable points only; 王五's referrer is nobody.
    EXPECT_EQ(
        column("SELECT hy_bh, hy_name, hy_sex, hy_jf, hy_zjf, hy_sr, hy_jrrq, hy_fsn, hy_hyidkh, hy_fdzt "
               "FROM jxc_hyxx WHERE hy_sn > '100002' ORDER BY hy_sn"),
        (QStringList{"100001|张三|女|22|12|1990-01-02|2024-01-01|||",
                     "100002|李四|女|0|0|1994-04-12|2024-04-12|100003||",
                     "100003|王五|男|0|0|1994-04-12|2024-02-02|||",
                     "100004|周八|男|5|5|1980-01-01|2024-01-01|||"}));
    const QString hash = value("SELECT hy_mm FROM jxc_hyxx WHERE hy_bh = '100001'");
    EXPECT_TRUE(Comm::IsPasswordHash(hash));
    // The cell held " pw1 ", so the blanks around a password are cut before hashing.
    EXPECT_TRUE(Comm::CheckMemberPassword("pw1", hash));
    // An empty password cell is stored as empty, not as the hash of an empty text.
    EXPECT_EQ(value("SELECT hy_mm FROM jxc_hyxx WHERE hy_bh = '100002'"), "");
    // The staging table outlives the run, so the plain password must appear in neither its text
    // nor its status.
    EXPECT_EQ(
        count(
            "SELECT count(*) FROM jxc_importdata WHERE id_exceldata LIKE '%pw1%' OR id_status LIKE '%pw1%'"),
        0);
    // The window closes after the import even though two lines failed.
    EXPECT_FALSE(w->isVisible());
}

// A name cell of three blanks is not treated like the blank row of the test above: the line is
// staged as "[A2]" with the name trimmed away, and is refused only at import.
TEST_F(Hygl_ImportTest, ANameOfBlanksIsStagedAndFailsInTheSummary) {
    Person p(w);
    open(p, workbook({"会员卡号", "会员姓名", "性别"},
                     {{"A1", "张三", "男"}, {"A2", "   ", "男"}, {"A3", "李四", "男"}}));
    p.click("chkAutoBH");  // the cards come from the sheet
    p.click("btnNext");
    EXPECT_EQ(column("SELECT id_exceldata FROM jxc_importdata ORDER BY id"),
              (QStringList{"[A1]张三", "[A2]", "[A3]李四"}));
    UiScript ui;
    ui.info("导入完毕\n\n共3条记录\n\n成功导入2条\n\n失败1条\n\n取消导入0条");
    p.click("btnImport");
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(column("SELECT id_status FROM jxc_importdata ORDER BY id"),
              (QStringList{"加入日期为空，将使用默认日期!", "导入失败,会员名称不能为空!",
                           "加入日期为空，将使用默认日期!"}));
    // The failed line leaves no member behind and does not stop the line after it.
    EXPECT_EQ(column("SELECT hy_bh FROM jxc_hyxx WHERE hy_sn > '100002' ORDER BY hy_sn"),
              (QStringList{"A1", "A3"}));
}

// "卡号" is not a caption the wizard matches by itself, so with automatic numbering off the card
// field has to be assigned by hand before the lines can be staged.
TEST_F(Hygl_ImportTest, CardsFromTheSheetAreUniqueAndNeededWithoutNumbering) {
    Person p(w);
    open(p, workbook({"会员姓名", "卡号"}, {{"甲", "A1"}, {"乙", "A1"}}));
    p.click("chkAutoBH");
    UiScript ui;
    ui.enter("请指定会员卡号字段，或勾选自动编号！");
    p.click("btnNext");
    EXPECT_TRUE(ui.finished());
    // Index 1 is the second heading, counted from 0. The row needs both the tick and the target
    // field.
    w->setMappingTicked(1, true);
    w->setMappingTarget(1, "会员卡号");
    p.click("btnNext");
    // Staging accepts the same card twice; the clash shows up at import.
    EXPECT_EQ(column("SELECT id_exceldata FROM jxc_importdata ORDER BY id"),
              (QStringList{"[A1]甲", "[A1]乙"}));
    // Unticking "全选" disables "导入", ticking one row again does not bring it back.
    p.click("cbAll");
    EXPECT_FALSE(w->btnImport->isEnabled());
    w->setLineTicked(0, true);
    EXPECT_FALSE(w->btnImport->isEnabled());
    // The second click ticks all lines and enables "导入" again, hence 0 cancelled lines in the
    // summary.
    p.click("cbAll");
    ui.info("导入完毕\n\n共2条记录\n\n成功导入1条\n\n失败1条\n\n取消导入0条");
    p.click("btnImport");
    EXPECT_TRUE(ui.finished());
    // Lines are imported in sheet order, so the first A1 wins and the second finds the card taken.
    EXPECT_EQ(column("SELECT id_status FROM jxc_importdata ORDER BY id"),
              (QStringList{"性别为空，将使用默认性别!", "导入失败,会员卡号不能重复!"}));
    EXPECT_EQ(column("SELECT hy_name FROM jxc_hyxx WHERE hy_bh = 'A1'"), QStringList{"甲"});
}

// One cent below zero is enough to fail a line, while an empty amount imports as 0. There is no
// card column, so automatic numbering stays on.
TEST_F(Hygl_ImportTest, ANegativeStoredValueIsRefused) {
    Person p(w);
    open(p, workbook({"会员姓名", "卡内金额"}, {{"甲", "-0.01"}, {"乙", "20"}, {"丙", ""}}));
    p.click("btnNext");
    UiScript ui;
    ui.info("导入完毕\n\n共3条记录\n\n成功导入2条\n\n失败1条\n\n取消导入0条");
    p.click("btnImport");
    EXPECT_TRUE(ui.finished());
    // value(0) yields an empty string when nothing was staged, so the comparison fails instead of
    // reading past the end.
    EXPECT_EQ(column("SELECT id_status FROM jxc_importdata ORDER BY id").value(0),
              "导入失败,卡内金额不能为负数!");
    EXPECT_EQ(column("SELECT hy_name, hy_zhje FROM jxc_hyxx WHERE hy_sn > '100002' ORDER BY hy_sn"),
              (QStringList{"乙|20", "丙|0"}));
}

}  // namespace
