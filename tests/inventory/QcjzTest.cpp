/*
 * Exercises the entry, change, bulk entry and deletion of opening stock, both through the windows
 * and by calling the core functions directly. Each test starts from the seeded goods, acts, and
 * then compares the stock rows, the 'qc' ledger rows, the goods' prices and the month figures with
 * expected text. Dialog answers are queued in a UiScript before the key or click that opens the
 * dialog, and finished() then shows that the script was used up. Month figures are compared as
 * differences from values read beforehand, so the fixture's own stock does not matter.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QPlainTextEdit>
#include <QTableView>

#include "core/database/CommErrors.h"
#include "core/posting/CommStock.h"
#include "core/posting/OpeningStock.h"
#include "inventory/Qcjz.h"
#include "inventory/Qcjz_Add.h"
#include "inventory/Qcjz_Dele.h"
#include "inventory/Qcjz_Pl.h"
#include "kit/Openers.h"
#include "kit/SqlRowModel.h"
#include "masterdata/GoodsEdit.h"
#include "masterdata/MasterData.h"
#include "platform/DataGrid.h"
#include "tests/inventory/InventoryFixture.h"
#include "tests/support/OtherDesk.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

// The stock fixture with two goods of the default class not stocked anywhere (B1 at a preset price of
// 4, B2 of 6) and 水杯 sold from the first warehouse: it has had business there.
class QcjzTest : public InventoryFixture {
protected:
    // The order counts: the UPDATE runs before B1 and B2 exist, so their g_scjj and g_pjjj stay
    // empty until an entry fills them. The sale of A1 is what later makes its opening stock fixed.
    void SetUp() override {
        InventoryFixture::SetUp();
        exec("UPDATE jxc_goods SET g_jj = g_scjj, g_jy = COALESCE(g_jy, 0)");
        exec(
            "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, gg_name, g_kc, g_jj, g_jy, gc_sn, g_bz) "
            "VALUES "
            "('B1', '瓷碗', 'CW', '只', '小', 0, 4, 0, '1000', '青花'), "
            "('B2', '瓷碟', 'CD', '只', '', 0, 6, 0, '1000', '')");
        exec(
            "INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, ck_sn, gl_sl) VALUES "
            "('xs', 'XS1', '2024-03-01', 'A1', '100001', 3)");
        // month() reads the 2024-03 rows, so they are asked for here, before a test takes its
        // starting figures.
        Comm::EnsureMonthStockRows(QStringLiteral("2024-03"));
    }
    // The column name is spliced into the statement because a column cannot be a bound parameter,
    // so pass a literal column name. The warehouse is bound.
    static double month(const char* field, const char* ck) {
        return num(QStringLiteral("SELECT %1 FROM jxc_kcjs WHERE js_rq = '2024-03' AND ck_sn = ?")
                       .arg(QString::fromLatin1(field)),
                   {QString::fromLatin1(ck)});
    }
    // Every row of a statement, fields joined by "|", rows by " ".
    static QString rows(const QString& sql, const DBO::Params& params = {}) {
        // No rows give an empty string and an empty field leaves nothing between its bars, as in
        // "0|4||" for goods without the last two prices.
        const DBO::Rows r = DBO::OpenSelectSql(sql, params);
        QStringList out;
        for (int i = 0; i < r.count(); ++i) {
            QStringList fields;
            for (const QString& f : r.fields) fields << r.text(i, f);
            out << fields.join(QLatin1Char('|'));
        }
        return out.join(QLatin1Char(' '));
    }
    // A second opening row for the same goods and warehouse would be appended after a space, so
    // comparing with a single row also proves that there is no duplicate.
    static QString qcRow(const char* gSn, const char* ck) {
        return rows(
            "SELECT gl_kdrq, gl_sl, gl_dj, gl_zje, gl_kc, gl_kczje, gl_je, ghs_name, gl_note FROM "
            "jxc_goodslist "
            "WHERE gl_flag = 'qc' AND g_sn = ? AND ck_sn = ?",
            {QString::fromLatin1(gSn), QString::fromLatin1(ck)});
    }
    static QString prices(const char* gSn) {
        return rows("SELECT g_kc, g_jj, g_scjj, g_pjjj FROM jxc_goods WHERE g_sn = ?",
                    {QString::fromLatin1(gSn)});
    }
    // The entry dialog as a person fills it: quantity, Tab, cost, F5.
    static std::function<int(QDialog&)> typed(const char* quantity, const char* cost) {
        // The closure copies the two pointers, not the text, so the arguments must outlive the
        // dialog; string literals do.
        return [=](QDialog& d) {
            Person m(&d);
            m.type("tsl", QString::fromLatin1(quantity));
            m.tab();
            m.type("tcbj", QString::fromLatin1(cost));
            m.press(Qt::Key_F5);
            return d.result();
        };
    }
};

// Two fixed decimals keep rounding noise in a difference of doubles from failing a comparison.
QString num2(double v) { return QString::number(v, 'f', 2); }

TEST_F(QcjzTest, EntryAndChangeMoveStockPricesMonthAndTheOpeningRow) {
    Comm::csJews = QStringLiteral("2");
    Comm::csZjews = QStringLiteral("1");
    TF_Qcjz* w = F_Qcjz();
    w->FormActivate();
    Person p(w);
    p.choose("comCkxx", "二号仓");
    // Both later checks subtract these same starting figures, so the second one measures entry and
    // change together.
    const double sl = month("js_sl", "100002"), zje = month("js_zje", "100002");
    const double cgsl = month("js_cgsl", "100002"), cgje = month("js_cgje", "100002");
    ASSERT_TRUE(p.clickCell("cxGrid1", w->Q_Goods1->findRow("g_sn", "B1"), "g_name"));
    UiScript ui;
    ui.modal("TF_Qcjz_Add", [](QDialog& d) {
        Person m(&d);
        EXPECT_EQ(m.shown("gname"), "瓷碗");
        EXPECT_EQ(m.shown("ckname"), "二号仓");
        return typed("10", "2.5")(d);
    });
    p.press(Qt::Key_F2);
    EXPECT_TRUE(ui.finished());
    // The entered cost 2.5 replaces the preset price of 4 and fills the other two price columns as
    // well.
    EXPECT_EQ(prices("B1"), "10|2.5|2.5|2.5");
    EXPECT_EQ(num2(month("js_sl", "100002") - sl), "10.00");
    EXPECT_EQ(num2(month("js_zje", "100002") - zje), "25.00");
    // The date is the first of January five years before 2024, the amounts are 10 × 2.5 = 25, and
    // the note 青花 comes from the goods' own g_bz.
    EXPECT_EQ(qcRow("B1", "100002"), "2019-01-01|10|2.5|25|10|25|25|期初建账|青花");
    EXPECT_EQ(rows("SELECT kc_sl, kc_zsl, kc_cbj FROM jxc_kcsp WHERE g_sn = 'B1'"), "10|10|2.5");
    // Now stocked: red in the goods list, listed in the stock.
    const int listed = w->Q_Goods1->findRow("g_sn", "B1");
    EXPECT_EQ(w->Q_Goods1->value(listed, QStringLiteral("gsn")).toString(), "B1");
    const int stocked = w->Q_Kcsp->findRow("g_sn", "B1");
    ASSERT_GE(stocked, 0);

    ASSERT_TRUE(p.clickCell("cxGrid3", stocked, "g_name"));
    ui.modal("TF_Qcjz_Add", [](QDialog& d) {
        // The change dialog opens with the quantity entered before; the new figures are typed over
        // it.
        EXPECT_EQ(Person(&d).shown("tsl"), "10");
        return typed("12", "3")(d);
    });
    p.press(Qt::Key_F3);
    EXPECT_TRUE(ui.finished());
    // A change replaces the opening figures instead of adding to them: 12 at 3, not 10 + 12 = 22.
    // The month therefore stands 12 pieces and 12 × 3 = 36 above its start, a step of 2 pieces and
    // 11 in value from the first entry.
    EXPECT_EQ(prices("B1"), "12|3|3|3");
    EXPECT_EQ(num2(month("js_sl", "100002") - sl), "12.00");
    EXPECT_EQ(num2(month("js_zje", "100002") - zje), "36.00");
    EXPECT_EQ(qcRow("B1", "100002"), "2019-01-01|12|3|36|12|36|36|期初建账|青花");
    // The opening stock is no purchase.
    EXPECT_EQ(month("js_cgsl", "100002"), cgsl);
    EXPECT_EQ(month("js_cgje", "100002"), cgje);
}

// The date follows the clock's year alone: 9 July 2021 gives 2021 − 5 = 2016, on 1 January.
TEST_F(QcjzTest, OpeningRowsAreDatedFiveYearsBack) {
    const struct {
        int year;
        const char* date;
    } cases[] = {{2021, "2016-01-01"}, {2024, "2019-01-01"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        Comm::Clock::set(QDateTime(QDate(c.year, 7, 9), QTime(9, 0)));
        // The stock row has to go before the second round, or the entry would be refused as a
        // repeat. The ledger row goes too, so that the query finds the new one.
        exec("DELETE FROM jxc_kcsp WHERE g_sn = 'B2'");
        exec("DELETE FROM jxc_goodslist WHERE g_sn = 'B2'");
        Comm::EnterOpeningStock("B2", "100001", 1, 6);
        EXPECT_EQ(text("SELECT gl_kdrq FROM jxc_goodslist WHERE g_sn = 'B2'"), c.date);
    }
}

TEST_F(QcjzTest, StockedGoodsAndGoodsWithBusinessAreRefused) {
    TF_Qcjz* w = F_Qcjz();
    w->FormActivate();
    Person p(w);
    UiScript ui;
    // 茶盘 is stocked in the first warehouse already.
    ASSERT_TRUE(p.clickCell("cxGrid1", w->Q_Goods1->findRow("g_sn", "A2"), "g_name"));
    // The script expects this message and answers it with Enter; no entry dialog is queued, since
    // the refusal has to come before one opens.
    ui.enter("当前仓库中已存在该商品，不能重复建账！");
    p.press(Qt::Key_F2);
    // 水杯 was sold there: green and fixed.
    const int sold = w->Q_Kcsp->findRow("g_sn", "A1");
    // A filled ggsn marks goods with business in the warehouse; for A2, stocked but without
    // business there, it is empty.
    EXPECT_EQ(w->Q_Kcsp->value(sold, QStringLiteral("ggsn")).toString(), "A1");
    EXPECT_EQ(w->Q_Kcsp->value(w->Q_Kcsp->findRow("g_sn", "A2"), QStringLiteral("ggsn")).toString(), "");
    ASSERT_TRUE(p.clickCell("cxGrid3", sold, "g_name"));
    ui.enter("该商品发生过业务，不能修改建账信息！");
    p.press(Qt::Key_F3);
    EXPECT_TRUE(ui.finished());
    // The core asks again under the write lock, whatever a window showed.
    EXPECT_THROW(Comm::ChangeOpeningStock("A1", "100001", 1, 1), Comm::Refusal);
    EXPECT_THROW(Comm::EnterOpeningStock("A2", "100001", 1, 1), Comm::Refusal);
    // The refused change asked for 1, so the 5 still there shows that nothing was written.
    EXPECT_EQ(text("SELECT kc_sl FROM jxc_kcsp WHERE g_sn = 'A1' AND ck_sn = '100001'"), "5");
}

TEST_F(QcjzTest, AnotherDesksEntryFirstRefusesThisOne) {
    // Starts false, so the test also fails when the entry goes through without an exception or is
    // refused with another message.
    bool refused = false;
    ASSERT_TRUE(MeanwhileOnAnotherConnection({"INSERT INTO jxc_kcsp (g_sn, ck_sn, kc_sl, kc_cbj, kc_zsl, "
                                              "kc_xssl) VALUES ('B1', '100001', 7, 4, 7, 0)"},
                                             [&] {
                                                 try {
                                                     Comm::EnterOpeningStock("B1", "100001", 10, 4);
                                                 } catch (const Comm::Refusal& e) {
                                                     refused = e.message() ==
                                                               "当前仓库中已存在该商品，不能重复建账！";
                                                 }
                                             }));
    EXPECT_TRUE(refused);
    // The one row left is the other desk's. The goods total is still 0 and no ledger row exists,
    // so the refusal left no half-made entry behind.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_kcsp WHERE g_sn = 'B1'"), 1);
    EXPECT_EQ(num("SELECT g_kc FROM jxc_goods WHERE g_sn = 'B1'"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_goodslist WHERE g_sn = 'B1'"), 0);
}

TEST_F(QcjzTest, BulkEntryOfAllGoodsTakesDisabledOnesEachAtItsPresetPrice) {
    TF_Qcjz* w = F_Qcjz();
    w->FormActivate();
    Person p(w);
    p.choose("comCkxx", "二号仓");
    ASSERT_TRUE(p.clickCell("cxGrid1", w->Q_Goods1->findRow("g_sn", "B1"), "g_name"));
    UiScript ui;
    // The dialog takes its class from the goods under the cursor and proposes a quantity of 1.
    // Choosing 全部商品 widens the run beyond that class.
    ui.modal("TF_Qcjz_Pl", [](QDialog& d) {
        Person m(&d);
        EXPECT_EQ(m.shown("lblClass"), "默认类别");
        EXPECT_EQ(m.shown("tsl"), "1");
        m.type("tsl", "3");
        m.tab();
        m.choose("comFw", "全部商品");
        m.press(Qt::Key_F5);
        return d.result();
    });
    p.click("btnPl");
    EXPECT_TRUE(ui.finished());
    // 水杯 was there; the disabled 托盘 is entered too, the discount goods never.
    EXPECT_EQ(
        rows(
            "SELECT g_sn, kc_sl, kc_cbj FROM jxc_kcsp WHERE ck_sn = '100002' AND g_sn <> '00000000' ORDER BY "
            "g_sn"),
        "A1|-2| A2|3|8 A3|3|20 A4|3|3 B1|3|4 B2|3|6");
    // Five entries: A2, A3, A4, B1 and B2. A1 keeps its −2 and gets no opening row. The query
    // above filters out '00000000', so an entry made for it would show up in this count.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_goodslist WHERE gl_flag = 'qc' AND ck_sn = '100002'"), 5);
    EXPECT_EQ(w->Q_Kcsp->totalRowCount(), 5);  // the disabled goods is not listed
}

TEST_F(QcjzTest, AFailingGoodsInABulkRunKeepsTheOthers) {
    // The refusal hits B1's ledger row, not its stock row. That B1 has no stock row afterwards
    // proves that one goods' writes are undone together, while B2's entry stays.
    TestDb::RefuseWrites("qc_b1", "jxc_goodslist", "INSERT", "NEW.g_sn = 'B1'");
    const Comm::OpeningBulkResult r = Comm::EnterOpeningStockBulk("100002", "1000", 2);
    TestDb::DropRefusal("qc_b1", "jxc_goodslist");
    EXPECT_EQ(r.entered, 1);
    ASSERT_EQ(r.failed.size(), 1);
    EXPECT_TRUE(r.failed[0].startsWith("B1 瓷碗：")) << r.failed[0].toStdString();
    EXPECT_EQ(
        rows("SELECT g_sn, kc_sl FROM jxc_kcsp WHERE ck_sn = '100002' AND g_sn LIKE 'B%' ORDER BY g_sn"),
        "B2|2");
    EXPECT_EQ(prices("B1"), "0|4||");
    // Repeating the run enters what is left.
    EXPECT_EQ(Comm::EnterOpeningStockBulk("100002", "1000", 2).entered, 1);
    EXPECT_EQ(prices("B1"), "2|4|4|4");
}

// A shop's goods entered in bulk into a stock table whose statistics were gathered while it held a few
// rows: they are gathered again as the table fills, or SQLite goes on planning for those few rows and
// reads every stock row entered so far to check each goods' own.
TEST_F(QcjzTest, ABulkEntryKeepsTheStatisticsOfTheStockItFills) {
    // The check reads sqlite_stat1, a table that exists only in SQLite.
    SKIP_ON_POSTGRES("the server's autovacuum keeps its statistics");
    for (int i = 0; i < 300; ++i) {
        MasterData::GoodsEntry e;
        e.gcSn = QStringLiteral("1000");
        e.sn = QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0'));
        e.name = QStringLiteral("货品%1").arg(i);
        e.unit = QStringLiteral("个");
        e.purchase = 2;
        MasterData::InsertGoods(e);
    }
    // Gathers the statistics while the stock table is still small, which is the stale state the
    // bulk run has to get over.
    DBO::RefreshStatistics({QStringLiteral("jxc_kcsp"), QStringLiteral("jxc_goodslist")});
    // A stat text begins with the row count: from "305 61 1" the part before the first space is
    // cut out and read as 305. The maximum is taken over the table's entries.
    const auto counted = [](const char* table) {
        return DBO::QueryInt(
            QStringLiteral("SELECT max(CAST(substr(stat, 1, instr(stat, ' ') - 1) AS INTEGER)) FROM "
                           "sqlite_stat1 WHERE tbl = ?"),
            {QString::fromLatin1(table)});
    };
    ASSERT_LT(counted("jxc_kcsp"), 20);
    int stockCounted = 0, ledgerCounted = 0;
    // The empty class stands for goods of every class. The callback takes its reading at the last
    // step, when done equals total.
    const Comm::OpeningBulkResult r =
        Comm::EnterOpeningStockBulk(QStringLiteral("100002"), QString(), 1, [&](int done, int total) {
            // Before the run's own gathering at its end.
            if (done < total) return;
            stockCounted = counted("jxc_kcsp");
            ledgerCounted = counted("jxc_goodslist");
        });
    EXPECT_EQ(r.entered, 305);  // with the fixture's goods not yet in that warehouse
    // Gathered as the tables doubled, not at each goods.
    EXPECT_GT(stockCounted, 100);
    EXPECT_GT(ledgerCounted, 100);
}

TEST_F(QcjzTest, BulkDeletionSkipsGoodsWithBusinessAndLowersOnlyTheStock) {
    Comm::EnterOpeningStock("B1", "100001", 5, 4);
    Comm::EnterOpeningStock("B2", "100001", 0, 6);
    // Read after the two entries, so the differences below measure the deletion alone.
    const double sl = month("js_sl", "100001"), zje = month("js_zje", "100001");
    const double cgsl = month("js_cgsl", "100001"), cgje = month("js_cgje", "100001");
    TF_Qcjz* w = F_Qcjz();
    w->FormActivate();
    Person p(w);
    // 水杯 (received on CJ1 and sold), then 瓷碟 at 0, then 瓷碗, in that order of selection.
    QItemSelectionModel* sel = w->cxGrid3->view()->selectionModel();
    // A1, which cannot be deleted, comes first to show that the run goes on past it to the other
    // two.
    for (const char* g : {"A1", "B2", "B1"})
        sel->select(w->cxGrid3->view()->model()->index(w->Q_Kcsp->findRow("g_sn", QString::fromLatin1(g)), 0),
                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    UiScript ui;
    QString result;
    ui.modal("TF_Qcjz_Dele", [&](QDialog& d) {
        Person m(&d);
        EXPECT_EQ(m.shown("lblCount"), "3");
        // These two answers are queued inside the handler because the question and the closing
        // message appear after its own F5.
        ui.enter("您确定要删除选中期初建账商品信息吗！");
        ui.enter("成功删除：2  个商品信息。");
        m.press(Qt::Key_F5);
        // The list of refusals is read while the dialog is still open, before Escape leaves it.
        result = static_cast<TF_Qcjz_Dele&>(d).mResult->toPlainText();
        m.press(Qt::Key_Escape);
        return d.result();
    });
    w->actDele->trigger();
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(result, "商品编号：A1 商品名称：水杯  已发生过业务，单据号：CJ1 不能删除！");
    EXPECT_EQ(rows("SELECT g_sn FROM jxc_kcsp WHERE ck_sn = '100001' AND g_sn LIKE 'B%'"), "");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_goodslist WHERE g_sn LIKE 'B%'"), 0);
    EXPECT_EQ(rows("SELECT g_kc FROM jxc_goods WHERE g_sn LIKE 'B%' ORDER BY g_sn"), "0 0");
    // B1 takes away 5 pieces and 5 × 4 = 20; B2, entered at quantity 0, takes away nothing.
    EXPECT_EQ(num2(sl - month("js_sl", "100001")), "5.00");
    EXPECT_EQ(num2(zje - month("js_zje", "100001")), "20.00");
    EXPECT_EQ(month("js_cgsl", "100001"), cgsl);
    EXPECT_EQ(month("js_cgje", "100001"), cgje);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_log WHERE log_note LIKE '删除期初建账商品数据商品编号：B1%'"),
              1);
    EXPECT_EQ(w->Q_Kcsp->findRow("g_sn", "B1"), -1);
}

TEST_F(QcjzTest, WithoutWarehousesTheWarehouseListComesInstead) {
    exec("DELETE FROM jxc_ckxx");
    QDialog warehouses;
    warehouses.setObjectName("TF_Ckgl");
    // A plain dialog stands in for the warehouse window; its object name is what the script
    // matches.
    Openers::Register(MasterData::Names::TF_Ckgl,
                      [&warehouses] { return static_cast<QWidget*>(&warehouses); });
    UiScript ui;
    ui.enter("没有仓库信息，需要先添加仓库信息！");
    ui.modal("TF_Ckgl", [](QDialog&) { return int(QDialog::Rejected); });
    TF_Qcjz* w = F_Qcjz();
    // Shown first, so that the final check proves the window was closed and not merely never
    // opened.
    w->show();
    w->FormActivate();
    // Runs events still waiting in the queue before visibility is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(ui.finished());
    EXPECT_FALSE(w->isVisible());
}

}  // namespace
