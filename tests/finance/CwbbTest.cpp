#include <gtest/gtest.h>

#include <QAbstractBarSeries>
#include <QBarSet>
#include <QChart>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPieSeries>
#include <QPieSlice>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include "finance/Cwbb.h"
#include "kit/MonthRange.h"
#include "tests/finance/RegisterFixture.h"
#include "tests/reports/MemberBusiness.h"

namespace cwbb_test {

// Each row of the model as its fields joined by '|'.
QStringList rows(const SqlRowModel& m, const QStringList& fields) {
    QStringList out;
    for (int r = 0; r < m.totalRowCount(); ++r) {
        QStringList cells;
        for (const QString& f : fields) {
            const QVariant v = m.value(r, f);
            cells << (v.typeId() == QMetaType::QString ? v.toString() : QString::number(v.toDouble()));
        }
        out << cells.join('|');
    }
    return out;
}

// RegisterFixture's suppliers 华联 (owing 500) and 百货 (balance 0 though it has ledger rows this month);
// today is 2024-03-20. The members' side is CwbbMembersTest's, entered through the sales windows.
class CwbbTest : public RegisterFixture {
protected:
    void SetUp() override {
        RegisterFixture::SetUp();
        exec("UPDATE jxc_ghsxx SET ghs_lwje = 500 WHERE ghs_sn = '300001'");
        exec("UPDATE jxc_ghsxx SET ghs_lwje = 0 WHERE ghs_sn = '300002'");
        exec("INSERT INTO jxc_user (u_sn, u_name) VALUES ('100002', '钱付款')");
    }

    static void ledger(const char* no, const char* date, const char* type, const char* kind,
                       const char* party, double owed, double paid, double balance = 0) {
        exec(
            "INSERT INTO jxc_ysyfk (gl_djh, k_rq, k_type, k_djlx, k_djtxt, k_ghskh, k_yfje, k_sfje, k_qcje, "
            "k_ljje, u_sn, a_name, k_note) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?, '100002', 'admin', '')",
            {QString::fromLatin1(no), QString::fromLatin1(date), QString::fromLatin1(type),
             QString::fromLatin1(kind), QString::fromLatin1(kind) + QStringLiteral("单"),
             QString::fromLatin1(party), owed, paid, balance});
    }
    static void cost(const char* date, const char* kind, const char* type, double amount) {
        exec(
            "INSERT INTO jxc_yyfy (fy_rq, gl_djh, fy_lx, fy_je, fy_sc, fy_chk, u_sn, fy_note) "
            "VALUES (?, '', ?, ?, ?, '1', '100002', '')",
            {QString::fromLatin1(date), QString::fromUtf8(type), amount, QString::fromUtf8(kind)});
    }
    static void goodsRow(const char* flag, const char* date, double cost, double total, double profit) {
        exec(
            "INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, ck_sn, gl_sl, gl_zcb, "
            "gl_zje, gl_je, "
            "gl_lr, u_name) VALUES (?, 'XS1', ?, '10000001', '西湖龙井', '100001', 1, ?, ?, ?, ?, '钱付款')",
            {QString::fromLatin1(flag), QString::fromLatin1(date), cost, total, total, profit});
    }
    static void clickTreeItem(QTreeWidget* tree, int index) {
        QTreeWidgetItem* item = tree->topLevelItem(index);
        const QRect rect = tree->visualItemRect(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
    }
};

TEST_F(CwbbTest, PartiesByPrefixWithTheirLedgerRows) {
    ledger("CJ24030110001", "2024-03-01", "ghs", "YF", "300001", 500, 0);
    ledger("FK24030510001", "2024-03-05", "ghs", "FK", "300001", 0, 200);
    ledger("CJ24030610001", "2024-03-06", "ghs", "YF", "300001", 300, 300);
    ledger("CJ24021010001", "2024-02-10", "ghs", "YF", "300001", 70, 0);
    ledger("CJ24030710001", "2024-03-07", "ghs", "YF", "300002", 80, 0);
    exec("UPDATE jxc_ghsxx SET ghs_lwje = 60, ghs_forbid = 1 WHERE ghs_sn = '300002'");
    exec(
        "INSERT INTO jxc_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_lwje, ghs_forbid) VALUES ('300003', "
        "'百货商场', 'BHSC', 80, 0)");
    TF_Cwbb* w = F_Cwbb();
    w->FormActivate();
    Person p(w);
    // By number within the type; a balance of 0 and a disabled party are left out.
    EXPECT_EQ(rows(*w->pageModel(TF_Cwbb::Parties), {"dwname", "dwlx", "ysje", "yfje"}),
              (QStringList{"华联|供货商|0|500", "百货商场|供货商|0|80"}));
    // The first party's rows of this month, newest first, with the handler's name.
    EXPECT_EQ(p.find<QLabel>("dwname")->text(), "华联");
    EXPECT_EQ(
        rows(*w->pageLinesModel(TF_Cwbb::Parties), {"djh", "wfje", "u_name"}),
        (QStringList{"CJ24030610001|0|钱付款", "FK24030510001|-200|钱付款", "CJ24030110001|500|钱付款"}));
    p.choose("comGl", "仅欠款单据");
    EXPECT_EQ(rows(*w->pageLinesModel(TF_Cwbb::Parties), {"djh"}),
              (QStringList{"FK24030510001", "CJ24030110001"}));
    p.choose("comGl", "不欠款的单据");
    EXPECT_EQ(rows(*w->pageLinesModel(TF_Cwbb::Parties), {"djh"}), QStringList{"CJ24030610001"});
    // The arrow key moves to the next party and reloads: no rows of its own this month.
    p.choose("comGl", "所有单据");
    ASSERT_TRUE(p.clickCell("cxGrid11", 0, "dwname"));
    p.press(Qt::Key_Down);
    EXPECT_EQ(p.find<QLabel>("dwname")->text(), "百货商场");
    EXPECT_EQ(rows(*w->pageLinesModel(TF_Cwbb::Parties), {"djh"}), QStringList{});
    // A keyword finds what begins with it (number, name or short code), not what merely contains it.
    for (auto [typed, found] :
         {std::pair{"百", "百货商场"}, {"hl", "华联"}, {"300003", "百货商场"}, {"货", ""}}) {
        p.type("tkey", QString::fromUtf8(typed));
        p.click("btnSearch1");
        EXPECT_EQ(rows(*w->pageModel(TF_Cwbb::Parties), {"dwname"}).join(','), QString::fromUtf8(found))
            << typed;
    }
    EXPECT_EQ(p.find<QLabel>("dwname")->text(), "");
}

// The statement's rows: sales income, cost, payables, and an income and an expense type of one name.
class CwbbStatementTest : public CwbbTest {
protected:
    void SetUp() override {
        CwbbTest::SetUp();
        ledger("XS24030510001", "2024-03-05 10:00:00", "kh", "XS", "400001", 1000, 0);
        ledger("YS24020110001", "2024-02-01", "kh", "YS", "400001", 200, 0);
        ledger("CJ24031010001", "2024-03-10", "ghs", "YF", "300001", 400, 100);
        goodsRow("xs", "2024-03-05 10:00:00", 600, 1000, 400);
        goodsRow("xt", "2024-02-03", -100, -150, -50);
        cost("2024-03-06", "收入", "租金", 50);
        cost("2024-03-07", "费用", "租金", -30);
        cost("2024-02-07", "费用", "水电", -20);
        // Another operator's scratch rows and this one's stay as they are.
        exec(
            "INSERT INTO jxc_tempspxf (g_sn, ts_note, ts_zje, a_name) VALUES ('10000001', '购物篮', 5, "
            "'admin')");
    }
};

TEST_F(CwbbStatementTest, PeriodBesideAccumulatedWithTypesByCodeRange) {
    TF_Cwbb* w = F_Cwbb();
    w->FormActivate();
    Person p(w);
    p.find<QTabWidget>("PageControl1")->setCurrentIndex(TF_Cwbb::Statement);
    EXPECT_EQ(w->pageFrom(TF_Cwbb::Statement)->date(), QDate(2024, 3, 1));
    // No outsourced receipts: no row 203. The expense of 30 shows as 30 and lowers the profit.
    EXPECT_EQ(rows(*w->pageModel(TF_Cwbb::Statement), {"g_sn", "ts_note", "ts_dj", "ts_zje"}),
              (QStringList{"100|[收入类]|1050|1250", "101|  销售收入|1000|1200", "102|  其他收入|50|50",
                           "102101|    租金|50|50", "200|[支出类]|930|850", "201|  销售成本|600|500",
                           "202|  其他费用|30|50", "202101|    水电|0|20", "202102|    租金|30|30",
                           "204|  应付款项|300|300", "300|[总利润]|120|400"}));
    // The expense type's rows alone below it; a category row leaves them.
    ASSERT_TRUE(p.clickCell("cxGrid21", 8, "ts_note"));
    EXPECT_EQ(rows(*w->pageLinesModel(TF_Cwbb::Statement), {"rq", "sm", "je", "u_name"}),
              QStringList{"2024-03-07|租金|-30|钱付款"});
    ASSERT_TRUE(p.clickCell("cxGrid21", 0, "ts_note"));
    EXPECT_EQ(w->pageLinesModel(TF_Cwbb::Statement)->totalRowCount(), 1);
    ASSERT_TRUE(p.clickCell("cxGrid21", 5, "ts_note"));
    EXPECT_EQ(rows(*w->pageLinesModel(TF_Cwbb::Statement), {"sm", "je", "bz"}),
              QStringList{"销售或顾客退货|600|西湖龙井"});
    // An outsourced receipt on the supplier's ledger adds row 203 and its detail.
    ledger("WS24031210001", "2024-03-12", "ghs", "WS", "300001", 80, 0);
    p.press(Qt::Key_F2);
    SqlRowModel* m = w->pageModel(TF_Cwbb::Statement);
    EXPECT_EQ(rows(*m, {"g_sn", "ts_dj", "ts_zje"}).filter(QRegularExpression("^(200|203|300)\\|")),
              (QStringList{"200|1010|930", "203|80|80", "300|40|320"}));
    ASSERT_TRUE(p.clickCell("cxGrid21", 9, "ts_note"));
    EXPECT_EQ(rows(*w->pageLinesModel(TF_Cwbb::Statement), {"djh", "sm", "je"}),
              QStringList{"WS24031210001|外发收货单|80"});
    EXPECT_EQ(DBO::QueryValue("SELECT COUNT(*) FROM jxc_tempspxf WHERE a_name = 'admin'"), "1");
}

TEST_F(CwbbTest, BalanceAtADayTakesEachAccountsAndPartysLatestRow) {
    exec("INSERT INTO jxc_goods (g_sn, g_name) VALUES ('10000001', '西湖龙井')");
    exec("INSERT INTO jxc_kcsp (g_sn, ck_sn, kc_sl, kc_cbj) VALUES ('10000001', '100001', 10, 18.5)");
    exec(
        "INSERT INTO jxc_gdzc (zc_bh, zc_rq, zc_je) VALUES ('Z1', '2024-03-01', 1000), ('Z1', '2024-03-15 "
        "09:00:00', -200)");
    exec(
        "INSERT INTO jxc_xjyh (xj_rq, xj_kmmc, xj_je, xj_ljje, xj_chk) VALUES "
        "('2024-03-02', '现金', 500, 500, '1'), ('2024-03-10', '现金', 300, 800, '1'), "
        "('2024-03-12', '现金', 9000, 9800, '0'), ('2024-03-05', '工行帐号', 300, 300, '1'), "
        "('2024-03-05', '工行帐号', 50, 350, '1'), ('2024-03-16', '工行帐号', 50, 400, '1')");
    ledger("XS24030110001", "2024-03-01", "kh", "XS", "400001", 100, 0, 100);
    ledger("XS24031010001", "2024-03-10", "kh", "XS", "400001", 50, 0, 150);
    ledger("CJ24030510001", "2024-03-05", "ghs", "YF", "300001", 700, 0, 700);
    TF_Cwbb* w = F_Cwbb();
    w->FormActivate();
    Person p(w);
    p.find<QTabWidget>("PageControl1")->setCurrentIndex(TF_Cwbb::Balance);
    EXPECT_EQ(w->tdate31->date(), QDate(2024, 3, 20));
    const QStringList fields{"g_sn", "ts_note", "ts_zje"};
    for (auto [day, expected] :
         {std::pair{"2024-03-15",
                    QStringList{"100|[资产合计]|2285", "101|  库存商品总值|185", "102|  固定资产总值|800",
                                "103|  现金|800", "104|  全部银行合计|350", "1041|    工行帐号|350",
                                "109|  应收款合计|150", "200|[负债合计]|700", "201|  应付款合计|700"}},
          // Before any cash movement: no cash, yet today's stock value.
          {"2024-03-01", QStringList{"100|[资产合计]|1285", "101|  库存商品总值|185",
                                     "102|  固定资产总值|1000", "103|  现金|0", "104|  全部银行合计|0",
                                     "109|  应收款合计|100", "200|[负债合计]|0", "201|  应付款合计|0"}}}) {
        // Reached with Tab: a click on a date field with a calendar steps the year it lands on.
        p.find<QDateEdit>("tdate31")->setFocus(Qt::TabFocusReason);
        p.type("tdate31", day);
        p.press(Qt::Key_F2);
        EXPECT_EQ(rows(*w->pageModel(TF_Cwbb::Balance), fields), expected) << day;
        EXPECT_EQ(w->zcfzr->text(), QStringLiteral("资产负债日：") + day);
    }
}

TEST_F(CwbbTest, ChartsDrawThePiesAndTheMonthsBetweenTheirBounds) {
    exec("INSERT INTO jxc_lsxsd (gl_djh, ls_xsrq, ls_yfje, ls_status) VALUES ('XS1', '2024-03-01', 300, 0)");
    exec("INSERT INTO jxc_xsthd (gl_djh, th_xsrq, th_yfje, th_status) VALUES ('XT1', '2024-03-02', -50, 1)");
    cost("2024-03-06", "收入", "租金", 40);
    cost("2021-05-07", "费用", "水电", -20);
    goodsRow("xs", "2020-12-31", 10, 20, 10);
    goodsRow("xs", "2021-01-01", 10, 25, 15);
    goodsRow("xs", "2021-12-31 23:59:59", 10, 40, 30);
    goodsRow("xs", "2022-01-01", 10, 50, 40);
    TF_Cwbb* w = F_Cwbb();
    w->FormActivate();
    Person p(w);
    p.find<QTabWidget>("PageControl1")->setCurrentIndex(TF_Cwbb::Charts);
    // Entering the tab draws the income pie: sales and returns of any status, and each income type.
    auto* pie = qobject_cast<QPieSeries*>(w->pieChart()->series().value(0));
    ASSERT_TRUE(pie);
    QStringList slices;
    for (QPieSlice* s : pie->slices()) slices << QString::number(s->value());
    EXPECT_EQ(slices, (QStringList{"250", "40"}));
    EXPECT_EQ(w->pieChart()->title(), "收入类饼图");
    // The monthly profit from January to December 2021, typed.
    clickTreeItem(w->xmTreeView, 2);
    EXPECT_EQ(p.find<QSpinBox>("nian1")->value(), 2024);
    for (auto [field, value] : {std::pair{"nian1", "2021"}, {"yue1", "1"}, {"nian2", "2021"}, {"yue2", "12"}})
        p.type(field, value);
    p.click("btnSearch4");
    EXPECT_EQ(w->months().fromMonth(), "2021-01");
    EXPECT_EQ(w->months().toMonth(), "2021-12");
    auto* bars = qobject_cast<QAbstractBarSeries*>(w->monthChart()->series().value(0));
    ASSERT_TRUE(bars);
    QList<double> values;
    for (QBarSet* set : bars->barSets()) values << set->sum();  // one set per bar, for its colour
    EXPECT_EQ(values, (QList<double>{15, 30}));
    EXPECT_TRUE(w->monthPanel()->isVisibleTo(w));
    // The expense pie shows the sales cost beside each expense type.
    clickTreeItem(w->xmTreeView, 1);
    pie = qobject_cast<QPieSeries*>(w->pieChart()->series().value(0));
    ASSERT_TRUE(pie);
    slices.clear();
    for (QPieSlice* s : pie->slices())
        slices << s->label().section(' ', 0, 0) + "=" + QString::number(s->value());
    EXPECT_EQ(slices.size(), 2);
    EXPECT_EQ(pie->slices().value(0)->value(), 40);
    EXPECT_EQ(pie->slices().value(1)->value(), 20);
}

// The receivables of the members who bought: each member's newest ledger balance (王小明 60 on account
// less the 50 owed back for his return, 李四 30), the walk-in customer's paid till sale at 0 left out.
// The customer 百货商店 sharing 王小明's number, with a stale balance of its own, is never shown.
class CwbbMembersTest : public MemberBusiness {};

TEST_F(CwbbMembersTest, MembersAreListedWithTheirNewestBalanceAndTheirOwnRows) {
    TF_Cwbb* w = F_Cwbb();
    w->FormActivate();
    Person p(w);
    EXPECT_EQ(rows(*w->pageModel(TF_Cwbb::Parties), {"dwsn", "dwname", "dwlx", "ysje", "yfje"}),
              (QStringList{"200001|王小明|客户|10|0", "200002|李四|客户|30|0"}));
    EXPECT_EQ(p.find<QLabel>("dwname")->text(), "王小明");
    EXPECT_EQ(rows(*w->pageLinesModel(TF_Cwbb::Parties), {"djh", "yfje", "sfje", "wfje", "u_name"}),
              (QStringList{QStringLiteral("XT24032010001|-50|0|-50|默认员工"),
                           QStringLiteral("XS24032010001|100|40|60|赵业务")}));
    // Found by the member's short code or number; the customer's short code finds nothing.
    for (auto [typed, found] : {std::pair{"WX", "王小明"}, {"2000", "王小明,李四"}, {"BHSD", ""}}) {
        p.type("tkey", QString::fromUtf8(typed));
        p.click("btnSearch1");
        EXPECT_EQ(rows(*w->pageModel(TF_Cwbb::Parties), {"dwname"}).join(','), QString::fromUtf8(found))
            << typed;
    }
    // A card no longer in use leaves the list, as a disabled supplier does.
    exec("UPDATE jxc_hyxx SET hy_status = 0 WHERE hy_sn = '200002'");
    p.type("tkey", "");
    p.click("btnSearch1");
    EXPECT_EQ(rows(*w->pageModel(TF_Cwbb::Parties), {"dwname"}), QStringList{"王小明"});
}

}  // namespace cwbb_test
