/*
 * Runs the fixed asset register against movements in which a positive amount is an increase and a
 * negative one a decrease of the asset with that number. SetUp stores them through
 * Finance::AddAssetMovement; each test then works the window as a person would and compares the
 * grid, the jxc_gdzc table or an exported PDF. The period runs from 1 to 20 March 2024, so the
 * February van stays out of the lists but remains in the table.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>

#include "finance/ExpenseBook.h"
#include "finance/Gdzc.h"
#include "finance/Gdzc_Zj.h"
#include "kit/report/Report.h"
#include "tests/finance/RegisterFixture.h"

namespace {

// The fixed assets of a shop whose today is 20 March 2024: a till bought on 1 March, one sold on the
// 20th, a van from February.
class GdzcTest : public RegisterFixture {
protected:
    void SetUp() override {
        // The base goes first: it logs in the administrator, who is later expected as the operator
        // of these rows, and sets the clock that decides the period.
        RegisterFixture::SetUp();
        movement("ZC001", "收银机", "2024-03-01", 3000, "电子", "台", "门店角落");
        movement("ZC002", "货车", "2024-02-10", 80000, "车辆", "辆", "");
        movement("ZC001", "收银机", "2024-03-20", -1000, "电子", "台", "转让");
    }
    static void movement(const char* number, const char* name, const char* date, double amount,
                         const char* type, const char* unit, const char* note) {
        Finance::AssetMovement m;
        m.number = number;
        m.name = name;
        m.date = date;
        m.amount = amount;
        m.type = type;
        m.unit = unit;
        m.note = note;
        m.dept = QStringLiteral("门店部");
        m.staff = QStringLiteral("默认员工");
        Finance::AddAssetMovement(m);
    }
    TF_Gdzc* open() {
        TF_Gdzc* w = F_Gdzc();
        w->FormActivate();
        return w;
    }
    // The amounts differ from row to row, so by default they serve to identify the rows listed.
    static QStringList listed(const TF_Gdzc& w, const char* field = "zc_je") {
        QStringList out;
        for (int r = 0; r < w.grid()->totalRowCount(); ++r)
            out << w.model()->text(r, QString::fromLatin1(field));
        return out;
    }
};

TEST_F(GdzcTest, ThePeriodTakesItsLastDayAndTheFiltersChooseDirectionAndKeywordColumns) {
    TF_Gdzc* w = open();
    Person p(w);
    EXPECT_EQ(listed(*w), (QStringList{"3000", "-1000"}));  // the 20th is the period's last day
    EXPECT_EQ(w->grid()->footerText("zc_bh"), "记录数：2");
    // 角落 occurs only in the note of the 3000 row. 台 and 门店部 are the unit and department of both
    // rows in the period, yet find nothing, since the keyword does not search those columns.
    const struct {
        const char* direction;
        const char* key;
        QStringList amounts;
    } cases[] = {{"减少", "", {"-1000"}},
                 {"增加", "", {"3000"}},
                 {"全部", "角落", {"3000"}},
                 {"全部", "台", {}} /* unit */,
                 {"全部", "门店部", {}} /* department */};
    for (const auto& c : cases) {
        p.choose("comZC", c.direction);
        p.type("tkey", c.key);
        p.press(Qt::Key_F2);
        EXPECT_EQ(listed(*w), c.amounts) << c.direction << " " << c.key;
    }
    // The last case leaves 门店部 in the field, which would keep the next list empty.
    p.type("tkey", "");
    menuItem(*w, "显示减少资产(&Y)")->trigger();
    EXPECT_EQ(listed(*w), QStringList{"-1000"});
    EXPECT_EQ(p.shown("comZC"), "减少");
}

TEST_F(GdzcTest, AKnownNumberFillsTheMovementAndResetsTheAmount) {
    TF_Gdzc* w = open();
    Person p(w);
    ui->modal("TF_Gdzc_Zj", [this](QDialog& d) {
        Person q(&d);
        q.type("tje", "500");
        // The amount is already 500 here, so the missing number alone stops the save.
        ui->info("资产编号不能为空！");
        q.press(Qt::Key_F5);
        q.type("tbh", "ZC0011234567890123");  // a 17th character does not enter
        EXPECT_EQ(q.shown("tbh"), "ZC00112345678901");
        q.type("tbh", "ZC001");
        // Leaving the field starts the lookup. ZC001 has two movements, and the values come from
        // the purchase of 1 March, not from the sale of the 20th with its note 转让.
        q.tab();
        EXPECT_EQ(q.shown("tmc"), "收银机");
        EXPECT_EQ(q.shown("tnote"), "门店角落");
        EXPECT_EQ(q.find<QDateEdit>("dateCg")->date(), QDate(2024, 3, 1));
        // The lookup has cleared the 500 typed earlier, so saving is refused until an amount is
        // entered again.
        ui->info("金额不能为0！");
        q.press(Qt::Key_F5);
        // No other row has this date, so the queries below use it to find the new movement.
        q.pickDay(q.find<QDateEdit>("dateCg"), QDate(2024, 3, 15));
        q.type("tje", "-500");
        q.type("tnote", "报废一台");
        q.press(Qt::Key_F5);
        return d.result();
    });
    p.click("btn_Add");
    // Type, unit, department and staff were not typed; they come from the lookup of ZC001.
    EXPECT_EQ(
        text("SELECT zc_bh || zc_mc || zc_rq || zc_lx || zc_dw || zc_bm || u_name || a_name || zc_note FROM "
             "jxc_gdzc WHERE zc_rq = '2024-03-15'"),
        "ZC001收银机2024-03-15电子台门店部默认员工admin报废一台");
    EXPECT_EQ(num("SELECT zc_je FROM jxc_gdzc WHERE zc_rq = '2024-03-15'"), -500);
    // The new row stands last although its date is before that of the -1000 row, and it becomes
    // the current row.
    EXPECT_EQ(listed(*w), (QStringList{"3000", "-1000", "-500"}));
    EXPECT_EQ(w->currentText("zc_rq"), "2024-03-15");
}

TEST_F(GdzcTest, ModifyKeepsTheOperatorAndDeleteNeedsTheAssetRight) {
    // A different operator from the one who stored the rows, so that a_name would show it if
    // modifying replaced the operator.
    logIn(QStringLiteral("店长"));
    TF_Gdzc* w = open();
    Person p(w);
    p.clickCell("cxGrid1", 0, "zc_bh");
    dialog("TF_Gdzc_Zj", [](Person& q) {
        EXPECT_EQ(q.shown("tmc"), "收银机");
        q.type("tmc", "收银一体机");
        q.type("tje", "3200");
    });
    p.click("btn_Modi");
    EXPECT_EQ(text("SELECT zc_mc || a_name FROM jxc_gdzc WHERE zc_je = 3200"), "收银一体机admin");

    // Only the seventh position of rcgl is set here, and deleting is refused before any question
    // is asked. The update below sets only the eighth, which allows it in the same open window.
    exec("INSERT INTO jxc_role (r_sn, r_name, rcgl) VALUES ('100002', '店员', '000000100000')");
    Comm::roleSn = QStringLiteral("100002");
    ui->info("您没有权限进行删除！");
    p.click("btn_Dele");
    exec("UPDATE jxc_role SET rcgl = '000000010000' WHERE r_sn = '100002'");
    ui->enter("您确定要删除当前固定资产信息吗！");
    p.click("btn_Dele");
    // Three rows were stored and one deleted; the van is counted although the list does not show
    // it.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_gdzc"), 2);
}

TEST_F(GdzcTest, AnEmptyListStillPrintsItsRegisterWithAZeroTotal) {
    TF_Gdzc* w = open();
    Person p(w);
    p.type("tkey", "没有这种资产");
    p.press(Qt::Key_F2);
    // The preview is merely dismissed; what the register prints is checked through the PDF below.
    expectPreview();
    p.click("btn_Prin");
    Report report;
    ASSERT_TRUE(w->preparePageReport(0, report));
    const QString file = QDir::temp().filePath(QStringLiteral("gdzc-empty.pdf"));
    ASSERT_TRUE(report.exportPdf(file));
    // Needs pdftotext on the path; without it the output is empty and the checks below fail. The
    // dash sends the text to standard output.
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    tool.waitForFinished();
    QString shown = QString::fromUtf8(tool.readAllStandardOutput());
    // Extraction may put spaces or line breaks inside a phrase, so all whitespace goes before the
    // search.
    shown.remove(QRegularExpression(QStringLiteral("\\s")));
    // The title, the period, the total (the font's radicals aside).
    for (const char* part : {"固定资产台账", "2024-03-01", "2024-03-20", "合计：", "0.00"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(part))) << part << " in " << shown.toStdString();
}

}  // namespace
