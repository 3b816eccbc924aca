/*
 * Exercises two windows over the branch table jxc_fd: one saves the branch number and name, the
 * other exports shop data to an xlsx workbook and records the day. The clock is fixed and the
 * branch table starts empty, so each test inserts the rows it relies on. Expected messages are
 * scripted through ui before the call that raises them. Results are then read back from the
 * database and, through SheetReader, from the written file.
 */
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include "admin/Fdsz.h"
#include "core/state/CommClock.h"
#include "platform/SheetReader.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/Person.h"

namespace {

class FdszTest : public KitFixture {
protected:
    // The base set-up runs first because the DELETE needs its database. The fixed clock decides
    // the exported file name and the day recorded in fd_dcrq.
    void SetUp() override {
        KitFixture::SetUp();
        Comm::Clock::set(QDateTime(QDate(2024, 5, 6), QTime(10, 0, 0)));
        exec("DELETE FROM jxc_fd");  // a new database names a default branch
    }
    // Joins the cells of a row with '|' so that a whole sheet compares as one list, with the
    // headings as its first entry. Sheets count from 0: index 1 is the sheet named "2".
    static QStringList sheetRows(SheetReader& r, int sheet) {
        QStringList out;
        r.readRows(sheet, [&out](const QStringList& cells) {
            out << cells.join(QLatin1Char('|'));
            return true;
        });
        return out;
    }
};

TEST_F(FdszTest, BranchNameIsSavedToEveryRowAndTheExportNeedsIt) {
    TF_FdExport exportWindow;
    // With no branch row the message comes out of FormActivate itself, so it is scripted before
    // that call and not before a click.
    ui->info(QStringLiteral("分店信息不存在，不能导出！"));
    exportWindow.FormActivate();
    EXPECT_FALSE(exportWindow.btnOK2->isEnabled());
    EXPECT_FALSE(exportWindow.btnBrowse->isEnabled());

    exec("INSERT INTO jxc_fd (fd_sn, fd_name, fd_dcrq) VALUES ('01', '旧', ''), ('02', '旧二', '')");
    TF_Fdsz w;
    w.FormActivate();
    EXPECT_EQ(w.tsn->text(), QStringLiteral("01"));
    // Blanks alone count as an empty number. The next save shows the same trimming on real values:
    // " 08 " is stored as "08".
    Person(&w).fill(w.tsn, QStringLiteral("  "));
    ui->info(QStringLiteral("分店编号不能为空，请重新输入！"));
    w.btnOK2->click();
    Person(&w).fill(w.tsn, QStringLiteral(" 08 "));
    Person(&w).fill(w.tname, QStringLiteral(" 东门店 "));
    ui->info(QStringLiteral("保存成功！"));
    w.btnOK2->click();
    EXPECT_TRUE(ui->finished());
    // Both old rows, 01 and 02, now carry the new number and name, hence a count of 2.
    EXPECT_EQ(DBO::QueryInt(
                  QStringLiteral("SELECT count(*) FROM jxc_fd WHERE fd_sn = '08' AND fd_name = '东门店'")),
              2);

    // The same window object is activated again: it has to read the branch anew and lift the
    // earlier lock on its buttons.
    exportWindow.FormActivate();
    EXPECT_TRUE(exportWindow.btnOK2->isEnabled());
    EXPECT_EQ(exportWindow.windowTitle(), QStringLiteral("数据导出(分店编号:08分店名称:东门店)"));
}

TEST_F(FdszTest, ExportWritesFiveSheetsAndRecordsTheDayOnlyWhenComplete) {
    exec("INSERT INTO jxc_fd (fd_sn, fd_name, fd_dcrq) VALUES ('08', '东门店', '')");
    exec("INSERT INTO jxc_goods (g_sn, g_name, g_kc) VALUES ('G1', '毛巾', 5)");
    exec("INSERT INTO jxc_kcsp (g_sn, ck_sn, kc_sl, kc_cbj) VALUES ('G1', '100001', 5, 2.5)");
    exec(
        "INSERT INTO jxc_lsxsd (gl_djh, ls_xsrq, a_name, ls_status) VALUES ('XS1', '2024-05-06 18:30:00', "
        "'admin', 0), "
        "('XS2', '2024-05-07', 'admin', 1)");
    exec(
        "INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zhje) VALUES ('XS1', 'G1', 3, 2, 6), "
        "('XS2', 'G1', 3, 1, 3)");
    // Dated the day before the exported one, so its sheet ends up with headings alone.
    exec("INSERT INTO jxc_xsthd (gl_djh, th_xsrq, a_name) VALUES ('XT1', '2024-05-05', 'admin')");
    exec("INSERT INTO jxc_xsthsp (gl_djh, g_sn, th_dj, th_sl, th_zhje) VALUES ('XT1', 'G1', 3, 1, 3)");

    TF_FdExport w;
    w.FormActivate();
    EXPECT_EQ(w.tpath->text(), home());
    ui->info(QStringLiteral("备份完成！"));
    w.btnOK2->click();
    EXPECT_TRUE(ui->finished());
    const QString file = QDir(home()).filePath(QStringLiteral("系统数据库24_05_06_10_00_00.xlsx"));
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral(".part")));
    EXPECT_EQ(DBO::QueryValue(QStringLiteral("SELECT fd_dcrq FROM jxc_fd")), QStringLiteral("2024-05-06"));

    SheetReader r(file);
    ASSERT_TRUE(r.ok()) << r.errorText().toStdString();
    EXPECT_EQ(r.sheetNames(), (QStringList{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(r.headings(0), DBO::TableColumns(QStringLiteral("jxc_goods")));
    EXPECT_EQ(sheetRows(r, 1), (QStringList{"g_sn|kc_sl|kc_cbj", "G1|5|2.5"}));
    // The end day is taken whole; a pending sale goes too; the next day's sale does not.
    EXPECT_EQ(sheetRows(r, 2), (QStringList{"gl_djh|ls_dj|ls_sl|a_name|ls_zhje|ls_xsrq",
                                            "XS1|3|2|admin|6|2024-05-06 18:30:00"}));
    EXPECT_EQ(sheetRows(r, 3), QStringList{"gl_djh|th_dj|th_sl|a_name|th_zhje|th_xsrq"});
    EXPECT_EQ(sheetRows(r, 4), (QStringList{"fd_sn|fd_name", "08|东门店"}));

    // A folder that does not exist: nothing written, the day stays.
    exec("UPDATE jxc_fd SET fd_dcrq = '2024-01-01'");
    w.FormActivate();
    Person(&w).fill(w.tpath, home() + QStringLiteral("/missing"));
    // No text is given because the reason after the prefix is not fixed; the prefix is checked
    // below.
    ui->info();
    w.btnOK2->click();
    EXPECT_TRUE(ui->lastText().startsWith(QStringLiteral("导出失败："))) << ui->lastText().toStdString();
    EXPECT_EQ(DBO::QueryValue(QStringLiteral("SELECT fd_dcrq FROM jxc_fd")), QStringLiteral("2024-01-01"));
}

}  // namespace
