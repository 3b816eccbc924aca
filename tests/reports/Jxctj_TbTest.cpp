#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>

#include "core/state/CommClock.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "reports/Jxctj_Tb.h"
#include "tests/reports/LedgerRows.h"
#include "tests/reports/ReportsFixture.h"
#include "tests/support/OtherDesk.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace jxctj_tb_test {

using LedgerRows::Add;

// February 2024 of tea 10000001: a receipt of 10 at 10, a sale of 4 costed at 10, then a receipt of 10 at
// 16 back-dated before the sale (the average became 13), a loss already priced at 13 without its average,
// a department issue at 10; a loss in January before the start date, a count and a transfer in February.
class Jxctj_TbTest : public ReportsFixture {
protected:
    void SetUp() override {
        ReportsFixture::SetUp();
        Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
        // clang-format off
        Add({"bs", "BS24012010001", "2024-01-20", "10000001", "200001", -1, 5, -5, 0, 0, 0, 5});
        Add({"cj", "CJ24020110001", "2024-02-01", "10000001", "200001", 10, 10, 100, 0, 10, 100, 10});
        Add({"xs", "XS24021010001", "2024-02-10", "10000001", "200001", 4, 20, 80, 10, 16, 208, 13});
        Add({"cj", "CJ24020510001", "2024-02-05", "10000001", "200001", 10, 16, 160, 0, 20, 260, 13});
        Add({"bs", "BS24021210001", "2024-02-12", "10000001", "200001", -1, 13, -13, 0, 15, 0, 0});
        Add({"ly", "LY24021510001", "2024-02-15", "10000001", "200001", 2, 10, 20, 0, 13, 169, 13});
        Add({"pd", "PD24021610001", "2024-02-16", "10000001", "200001", 1, 9, 9, 0, 14, 182, 13});
        Add({"db", "DB24021710001", "2024-02-17", "10000001", "200001", -1, 9, -9, 0, 13, 169, 13});
        // clang-format on
        exec(
            "INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_je, ls_zje, ls_cbj, ls_zcb, a_name) "
            "VALUES "
            "('XS24021010001', '10000001', 20, 4, 80, 80, 10, 40, 'admin')");
        // No creation routine makes the department issue tables; a shop may have them.
        exec("CREATE TABLE jxc_bmlyd (id integer, gl_djh varchar(16), ly_zje numeric)");
        exec(
            "CREATE TABLE jxc_bmlysp (id integer, gl_djh varchar(16), g_sn varchar(32), ly_dj numeric, "
            "ly_sl numeric, ly_zje numeric)");
        exec("INSERT INTO jxc_bmlyd VALUES (1, 'LY24021510001', 25)");
        exec(
            "INSERT INTO jxc_bmlysp VALUES (1, 'LY24021510001', '10000001', 10, 2, 20), "
            "(2, 'LY24021510001', '10000002', 5, 1, 5)");
    }

    // The ledger's prices by document, "number:price/cost/average".
    static QStringList ledger(const char* goods = "10000001") {
        const DBO::Rows r = DBO::OpenSelectSql(
            "SELECT gl_djh, gl_dj, gl_cbj, gl_pjjj, gl_zje, gl_zcb, gl_lr, gl_kczje FROM jxc_goodslist "
            "WHERE g_sn = ? ORDER BY id",
            {QString::fromLatin1(goods)});
        QStringList out;
        for (int i = 0; i < r.count(); ++i) {
            QStringList v;
            for (const char* c : {"gl_dj", "gl_cbj", "gl_pjjj", "gl_zje", "gl_zcb", "gl_lr", "gl_kczje"})
                v << QString::number(std::round(r.value(i, c).toDouble() * 100) / 100);
            out << r.text(i, "gl_djh") + ":" + v.join('/');
        }
        return out;
    }

    // Opens the dialog, ticks the box when asked and confirms with F5 and Enter.
    static void run(bool lines, const QString& done = QStringLiteral("单价同步完成！")) {
        TF_Jxctj_Tb* d = F_Jxctj_Tb();
        d->FormActivate();
        Person p(d);
        EXPECT_EQ(p.shown("tdate1"), "2024-02-01");
        if (lines) p.click("chkJg");
        UiScript ui;
        ui.enter("价格同步会修改数据，\r\n\r\n并且不可恢复。现在是否同步？").info(done);
        p.press(Qt::Key_F5);
        EXPECT_TRUE(ui.finished());
    }
};

TEST_F(Jxctj_TbTest, RepricesOutgoingRowsFromTheStartDateOnly) {
    const QStringList before = ledger();
    run(false);
    EXPECT_EQ(ledger(),
              (QStringList{"BS24012010001:5/0/5/-5/0/-5/0",        // before the start date
                           "CJ24020110001:10/0/10/100/0/100/100",  // purchases keep their prices
                           "XS24021010001:20/13/13/80/52/28/208",  // the back-dated receipt's average
                           "CJ24020510001:16/0/13/160/0/160/260",
                           "BS24021210001:13/0/13/-13/0/-13/195",  // its average and value set
                           "LY24021510001:13/0/13/26/0/20/169",    // price and amount rewritten
                           "PD24021610001:9/0/13/9/0/9/182",       // counts and transfers untouched
                           "DB24021710001:9/0/13/-9/0/-9/169"}));
    EXPECT_NE(before, ledger());
    // Without the box the documents keep their prices.
    EXPECT_EQ(num("SELECT ls_cbj FROM jxc_lsxssp"), 10);
    EXPECT_EQ(num("SELECT ly_zje FROM jxc_bmlyd"), 25);
}

TEST_F(Jxctj_TbTest, TheBoxRewritesSaleLinesAndADepartmentIssueWithItsTotal) {
    run(true);
    EXPECT_EQ(num("SELECT ls_cbj FROM jxc_lsxssp"), 13);
    EXPECT_EQ(num("SELECT ls_zcb FROM jxc_lsxssp"), 52);
    EXPECT_EQ(num("SELECT ly_zje FROM jxc_bmlysp WHERE g_sn = '10000001'"), 26);
    EXPECT_EQ(num("SELECT ly_zje FROM jxc_bmlysp WHERE g_sn = '10000002'"), 5);  // another goods' line
    EXPECT_EQ(num("SELECT ly_zje FROM jxc_bmlyd"), 31);
}

TEST_F(Jxctj_TbTest, EscOnTheQuestionChangesNothing) {
    const QStringList before = ledger();
    TF_Jxctj_Tb* d = F_Jxctj_Tb();
    d->FormActivate();
    Person p(d);
    UiScript ui;
    ui.esc("价格同步会修改数据，\r\n\r\n并且不可恢复。现在是否同步？");
    p.click("btnSave");
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(ledger(), before);
}

TEST_F(Jxctj_TbTest, AFailedPairStaysWholeAndASecondRunCompletes) {
    exec("INSERT INTO jxc_goods (g_sn, g_name, dw_name) VALUES ('G3', '碧螺春', '盒'), ('G4', '毛峰', '盒')");
    for (const char* g : {"10000002", "G3", "G4"}) {
        Add({"cj", "CJ24020210001", "2024-02-02", g, "200001", 10, 8, 80, 0, 10, 80, 8});
        Add({"xs", "XS24020310001", "2024-02-03", g, "200001", 1, 20, 20, 5, 9, 72, 8});
        Add({"bs", "BS24020410001", "2024-02-04", g, "200001", -1, 5, -5, 0, 8, 64, 8});
    }
    // The third pair's loss fails after its sale was re-priced.
    TestDb::RefuseWrites("refuse_g3", "jxc_goodslist", "UPDATE", "OLD.g_sn = 'G3' AND OLD.gl_flag = 'bs'");
    {
        TF_Jxctj_Tb* d = F_Jxctj_Tb();
        d->FormActivate();
        Person p(d);
        UiScript ui;
        ui.enter().info();
        p.press(Qt::Key_F5);
        EXPECT_TRUE(ui.finished());
        EXPECT_TRUE(ui.lastText().startsWith("单价同步未完成：已同步 2 个商品（仓库），共 4 个。"))
            << ui.lastText().toStdString();
    }
    const QString repriced = "XS24020310001:20/8/8/20/8/12/72";
    EXPECT_EQ(ledger("10000002").at(1), repriced);
    EXPECT_EQ(ledger("G3").at(1), "XS24020310001:20/5/8/20/5/15/72");  // rolled back with its loss
    EXPECT_EQ(ledger("G4").at(1), "XS24020310001:20/5/8/20/5/15/72");  // never reached
    TestDb::DropRefusal("refuse_g3", "jxc_goodslist");
    run(false);
    for (const char* g : {"10000002", "G3", "G4"}) {
        EXPECT_EQ(ledger(g).at(1), repriced) << g;
        EXPECT_EQ(ledger(g).at(2), "BS24020410001:8/0/8/-8/0/-5/64") << g;
    }
}

TEST_F(Jxctj_TbTest, ATillsSaleAndTheRunBothLand) {
    // The till holds the write lock with a sale when the run starts: the run waits for it, not fails.
    const QString sale = QStringLiteral(
        "INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, ck_sn, gl_sl, gl_dj, gl_je, gl_zje, "
        "gl_cbj, gl_kc, gl_pjjj) VALUES ('xs', 'XS24031510001', '2024-03-15', '10000001', '200001', 1, 20, "
        "20, "
        "20, 1, 12, 13)");
    TF_Jxctj_Tb* d = F_Jxctj_Tb();
    d->FormActivate();
    TF_Jxctj_Tb::Run run;
    ASSERT_TRUE(MeanwhileOnAnotherConnection({sale}, [&] { run = d->reprice("2024-02-01", "-1"); }));
    EXPECT_EQ(run.done, 1);
    EXPECT_TRUE(run.failure.isEmpty());
    EXPECT_EQ(count("SELECT count(*) FROM jxc_goodslist WHERE gl_djh = 'XS24031510001'"), 1);
    EXPECT_EQ(ledger().at(2), "XS24021010001:20/13/13/80/52/28/208");
}

TEST_F(Jxctj_TbTest, ABoundOperatorChoosesAmongHisWarehousesOnly) {
    exec("INSERT INTO jxc_ckxx (ck_sn, ck_name, ck_asn) VALUES ('200002', '分仓', '100002,')");
    exec("UPDATE jxc_ckxx SET ck_asn = '' WHERE ck_sn = '200001'");
    exec(
        "INSERT INTO jxc_role (r_sn, r_name, kcgl, tjgl) VALUES ('100002', '库管', '1111111111111111111', "
        "'1111111111111')");
    Comm::csCgyh = QStringLiteral("1");
    Comm::adminSn = QStringLiteral("100002");
    Comm::roleSn = QStringLiteral("100002");
    TF_Jxctj_Tb* d = F_Jxctj_Tb();
    d->FormActivate();
    ASSERT_EQ(d->comCk->count(), 1);
    EXPECT_EQ(d->comCk->itemText(0), "分仓");
    // Nothing of the other warehouse is re-priced.
    const QStringList before = ledger();
    run(false);
    EXPECT_EQ(ledger(), before);
}

}  // namespace jxctj_tb_test
