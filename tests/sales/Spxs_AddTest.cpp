/*
 * Drives the goods picker TF_Spxs_Add the way an operator does, opened from the add button of the
 * sales document window, and checks both the screen and the database. Goods picked in the list go
 * first into the basket table jxc_tempspxf, and confirming with F5 copies them as working lines
 * into jxc_lsxssp under the document's number. The settings in Comm decide what is listed, asked,
 * priced and editable, so a test sets them before it opens the picker. Answers to dialogs are
 * scripted before the click or key that raises them, and the expectations inside a picker run
 * while it is still open.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "core/Comm.h"
#include "core/database/DBO.h"
#include "kit/SqlRowModel.h"
#include "platform/NumberEdit.h"
#include "sales/SpxsSele.h"
#include "sales/Spxs_Add.h"
#include "tests/sales/SalesLineFixture.h"
#include "tests/support/Person.h"
#include "tests/support/PickerRows.h"
#include "tests/support/UiScript.h"

namespace {

// Expected when csKc is "1" and a picked good has less than 1 in stock. Under "0" the refusal
// below is expected instead, with nothing to answer.
const QString kStockQuestion = QStringLiteral("库存数量小于销售数量，销售后将产生负库存，继续销售吗?");
const QString kStockRefused = QStringLiteral("库存数量小于销售数量，不能销售！");
const QString kRepeat = QStringLiteral("该商品已添加，需要重复添加吗？");

// Adds to the sales line fixture the steps these tests share: opening the picker, reading the
// operator's basket, and putting a line on the current document.
class SpxsAddTest : public SalesLineFixture {
protected:
    // Opens the picker from "商品添加(F2)" and runs `body` while it is open.
    void pick(const std::function<int(TF_Spxs_Add&)>& body) {
        // The handler has to be registered before the click, because the click does not return
        // until the modal picker has closed. The cast is unchecked and rests on the dialog name
        // given here. Bodies that confirm with F5 return 1, the others 0.
        UiScript ui;
        ui.modal("TF_Spxs_Add", [&](QDialog& d) { return body(static_cast<TF_Spxs_Add&>(d)); });
        w->btnAdd->click();
        EXPECT_TRUE(ui.finished());
    }
    // Reads the table, not the picker's grid, in insertion order, which is the pick order. Rows of
    // operator li that wait for a member are included, so the result can hold more than the picker
    // shows.
    static QStringList basket() {
        return column("SELECT g_sn FROM jxc_tempspxf WHERE a_name = 'li' ORDER BY id");
    }
    // The line goes under the number the window shows at the moment of the call. Passing another
    // operator in `by` puts a foreign line on the same document.
    void workingLine(const QString& goods, const QString& by = QStringLiteral("li")) {
        exec(
            "INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_dzl, a_name) VALUES (?, ?, 1, 1, "
            "1, 1, ?)",
            {w->currentDocNo, goods, by});
    }
};

TEST_F(SpxsAddTest, ListsFollowTheBoxesAndTheStockSetting) {
    // Member 200001 bought G1 and G3 from this warehouse, G4 from the other; G5 only on a pending sale;
    // another member bought G2.
    sale("XS24030110001", "200001", "100001", 1, {"G1", "G3"});
    sale("XS24030110002", "200001", "100002", 1, {"G4"});
    sale("XS24030110003", "200001", "100001", 0, {"G5"});
    sale("XS24030110004", "200002", "100001", 1, {"G2"});
    struct Case {
        // Value for Comm::csKc. "0" lists only goods in stock in this warehouse, "1" also those
        // without stock. The kept box is visible only under "1", so there is no "0" case with kept
        // set.
        const char* kc;
        bool member, kept;
        QStringList goods, byStock;  // as listed, and after "库存数" sorts most stock first
    };
    // For the member who bought G1, G3 and G4, "0" leaves G1 alone, "1" gives all three, and
    // ticking the kept box as well drops G4, which this warehouse has no stock record for. G5
    // never shows in a member's list, as its sale is still pending.
    const Case cases[] = {
        {"0", false, false, {"G5", "G2", "G1"}, {"G1", "G5", "G2"}},  // in stock here only
        {"0", true, false, {"G1"}, {"G1"}},                           // bought here, still in stock
        {"1", false, false, {"G5", "G4", "G3", "G2", "G1"}, {"G1", "G5", "G2", "G4", "G3"}},
        {"1", false, true, {"G5", "G3", "G2", "G1"}, {"G1", "G5", "G2", "G3"}},  // kept here
        {"1", true, false, {"G4", "G3", "G1"}, {"G1", "G4", "G3"}},              // bought anywhere
        {"1", true, true, {"G3", "G1"}, {"G1", "G3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kc) + (c.member ? " member" : "") + (c.kept ? " kept" : ""));
        Comm::csKc = QString::fromLatin1(c.kc);
        pick([&](TF_Spxs_Add& d) {
            EXPECT_EQ(d.windowTitle(), "增加商品(商品销售)");
            EXPECT_EQ(d.chkCk()->isVisibleTo(&d), c.kc == QLatin1String("1"));
            // The member box must start unticked on each opening, also after a case that ticked
            // it.
            EXPECT_FALSE(d.chkKh()->isChecked());
            Person person(&d);
            if (c.member) person.click(d.chkKh());
            if (c.kept) person.click(d.chkCk());
            EXPECT_EQ(ListedGoods(d), c.goods);
            EXPECT_EQ(d.cxGrid1->footerText("g_sn"), "商品数：");
            // The footer shows its label under g_sn and the number of goods under g_name.
            EXPECT_EQ(d.cxGrid1->footerText("g_name"), QString::number(c.goods.size()));
            d.activeModel()->sortBy("kc_sl", Qt::DescendingOrder);
            EXPECT_EQ(ListedGoods(d), c.byStock);
            d.activeModel()->sortBy("kc_sl", Qt::AscendingOrder);
            // Ascending order is checked by row count and by stock never falling from one row to
            // the next, so the order among equal stocks is left open.
            EXPECT_EQ(ListedGoods(d).size(), c.goods.size());
            for (int r = 1; r < d.activeGrid()->rowCount(); ++r)
                EXPECT_LE(d.activeModel()->value(r - 1, "kc_sl").toDouble(),
                          d.activeModel()->value(r, "kc_sl").toDouble());
            return 0;
        });
    }
    // Goods the warehouse does not keep show stock 0; "%" typed into the search changes nothing, a
    // barcode or a colour finds its goods.
    pick([&](TF_Spxs_Add& d) {
        // csKc is still "1" from the last case, so the list holds all five goods, including G4,
        // which has no stock here.
        EXPECT_DOUBLE_EQ(d.activeModel()->value(d.activeModel()->findRow("g_sn", "G4"), "kc_sl").toDouble(),
                         0);
        Person person(&d);
        person.type("tkey", "%");
        EXPECT_EQ(ListedGoods(d).size(), 5);
        person.type("tkey", "6904");
        EXPECT_EQ(ListedGoods(d), QStringList({"G4"}));
        person.type("tkey", "白");
        EXPECT_EQ(ListedGoods(d), QStringList({"G2"}));
        person.type("tkey", "");
        EXPECT_EQ(ListedGoods(d).size(), 5);
        return 0;
    });
}

// A member who bought more goods than a page: each of the member's lists holds, page after page, what
// a plain statement written another way holds, in its order and with its stock, and the footer counts
// them all. A list that fits its page is read and counted by one statement.
TEST_F(SpxsAddTest, AMembersLongListsPageAsAPlainStatementDoes) {
    // M001..M650, most sold in sevens (ties broken by row), one in 37 stopped; this warehouse keeps
    // four in five, at stock 0 to 3. The member bought M001..M600 here; M601..M650 only on a pending
    // sale and by another member.
    exec(
        "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, g_sj, g_jj, g_kc, g_xspl, g_jy, gc_sn) SELECT "
        "'M' || substr(CAST(1000 + n AS TEXT), 2), '会员品', 'HYP', '个', 2, 1, 0, n % 7, CASE WHEN n % 37 = "
        "0 THEN 1 ELSE 0 END, '1001' FROM (WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c "
        "WHERE n < 650) SELECT n FROM c) x");
    // Gets n back from the goods number: n = 7 was stored as 'M' plus the last three digits of
    // 1007, 'M007', and position 2 onwards casts to 7 again.
    const QString number = "CAST(substr(g_sn, 2) AS INTEGER)";
    // Stock is n % 4, and multiples of five get no row. M008 is kept at stock 0 while M005 is not
    // kept at all, so the lists can tell the two apart.
    exec("INSERT INTO jxc_kcsp (kc_sl, kc_cbj, kc_zsl, kc_xssl, g_sn, ck_sn) SELECT " + number + " % 4, 1, " +
         number + " % 4, 0, g_sn, '100001' FROM jxc_goods WHERE g_sn LIKE 'M%' AND " + number + " % 5 <> 0");
    // The three sales are made without goods, since their lines are inserted in bulk below under
    // the same numbers.
    sale("XS24030110001", "200001", "100001", 1, {});
    sale("XS24030110002", "200001", "100001", 0, {});
    sale("XS24030110003", "200002", "100001", 1, {});
    const QString lines =
        "INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_je, ls_tax, ls_taxdj, ls_taxje, "
        "ls_dzl, ls_cksl, ls_qxsl, ls_cbj, ls_zcb, ls_cbj2, a_name) SELECT ?, g_sn, 1, 1, 1, 1, 0, 1, 0, 1, "
        "1, 0, 1, 1, 1, 'li' FROM jxc_goods WHERE g_sn LIKE 'M%' AND " +
        number;
    exec(lines + " <= 600", {"XS24030110001"});
    // M601 to M650 are on a pending sale of this member and on a finished sale of another. A list
    // that ignored the status or the member would show them.
    exec(lines + " > 600", {"XS24030110002"});
    exec(lines + " > 600", {"XS24030110003"});

    // EXISTS yields a good once however often it was bought. The %1 takes an extra condition: the
    // "0" case limits the purchases to warehouse 100001, the others pass an empty string and
    // accept purchases from any warehouse.
    const QString bought =
        "EXISTS (SELECT 1 FROM jxc_lsxssp s JOIN jxc_lsxsd h ON h.gl_djh = s.gl_djh WHERE s.g_sn = g.g_sn "
        "AND h.kh_sn = '200001' AND h.ls_status = 1%1)";
    // The lists come to 351, 584 and 467 goods. For the last: 600 bought, less 120 not kept here,
    // less 13 stopped ones among the rest. Ordering by g_xspl, which is n % 7, puts M006 first and
    // M013 next, with ties in row order.
    const struct {
        const char* kc;
        bool kept;
        QString plain;
    } cases[] = {
        {"0", false,
         "SELECT g.g_sn, k.kc_sl FROM jxc_goods g JOIN jxc_kcsp k ON k.g_sn = g.g_sn AND k.ck_sn = '100001' "
         "WHERE g.g_jy = 0 AND g.g_sn <> '00000000' AND k.kc_sl > 0 AND " +
             bought.arg(" AND h.ck_sn = '100001'") + " ORDER BY g.g_xspl DESC, g.id"},
        {"1", false,
         "SELECT g.g_sn, COALESCE(k.kc_sl, 0) FROM jxc_goods g LEFT JOIN jxc_kcsp k ON k.g_sn = g.g_sn AND "
         "k.ck_sn = '100001' WHERE g.g_jy = 0 AND g.g_sn <> '00000000' AND " +
             bought.arg("") + " ORDER BY g.g_xspl DESC, g.id"},
        {"1", true,
         "SELECT g.g_sn, k.kc_sl FROM jxc_goods g JOIN jxc_kcsp k ON k.g_sn = g.g_sn AND k.ck_sn = '100001' "
         "WHERE g.g_jy = 0 AND g.g_sn <> '00000000' AND " +
             bought.arg("") + " ORDER BY g.g_xspl DESC, g.id"},
    };
    // Joins number and stock into one string such as "M006=2". The grid's rows are put together
    // the same way below, so one comparison covers order, content and stock.
    const auto listed = [](const DBO::Rows& rows) {
        QStringList out;
        for (int r = 0; r < rows.count(); ++r)
            out << rows.data[r][0].toString() + '=' + QString::number(rows.data[r][1].toDouble());
        return out;
    };
    // Counts the lists of at most 400 rows. Without the check at the end, the single-statement
    // expectation could stop being exercised unnoticed if the test data changed.
    int fitting = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kc) + (c.kept ? " kept" : ""));
        Comm::csKc = QString::fromLatin1(c.kc);
        const QStringList expected = listed(DBO::OpenSelectSql(c.plain));
        ASSERT_GT(expected.size(), 300);
        fitting += expected.size() <= 400 ? 1 : 0;
        pick([&](TF_Spxs_Add& d) {
            Person person(&d);
            if (c.kept) person.click(d.chkCk());
            SqlRowModel* m = d.activeModel();
            // Taken after the kept box was clicked, so the difference counts only the statements
            // caused by ticking the member box.
            const int before = m->statementsRun();
            person.click(d.chkKh());
            // Lets queued events run before the footer and the statement counter are read.
            QCoreApplication::processEvents();
            EXPECT_EQ(d.cxGrid1->footerText("g_name"), QString::number(expected.size()));
            if (expected.size() <= 400) {
                EXPECT_EQ(m->statementsRun() - before, 1);
            }
            QStringList got;
            // Reads the rows from first to last, so the lists of 584 and 467 goods are followed
            // beyond the first 400 rows.
            for (int r = 0; r < d.activeGrid()->rowCount(); ++r)
                got << m->text(r, "g_sn") + '=' + QString::number(m->value(r, "kc_sl").toDouble());
            EXPECT_EQ(got, expected);
            return 0;
        });
    }
    EXPECT_EQ(fitting, 1);  // one list fits a page, two do not
}

TEST_F(SpxsAddTest, StockAndRepeatQuestionsHoldForTheRun) {
    struct Case {
        const char* name;
        const char* kc;
        QStringList picked;
        QStringList onDocument;  // working lines before the run
        std::function<void(UiScript&)> answers;
        QStringList basket;
    };
    // In the first case G2 is below 1 and raises the question. After "no", G2 is left out, G1 goes
    // in, G3 at 0.2 is skipped without a second question, and G5 goes in. The answer thus holds
    // for the rest of the run, but only for goods short of stock.
    const Case cases[] = {
        // Stock 3 at default quantity 5 is not asked about: stock is compared with 1.
        {"no to the first low stock skips the later ones",
         "1",
         {"G2", "G1", "G3", "G5"},
         {},
         [](UiScript& ui) { ui.ask(false, kStockQuestion); },
         {"G1", "G5"}},
        {"yes lets every low stock through",
         "1",
         {"G2", "G1", "G3", "G5"},
         {},
         [](UiScript& ui) { ui.ask(true, kStockQuestion); },
         {"G2", "G1", "G3", "G5"}},
        {"without negative stock refused once a run",
         "0",
         {"G2", "G1", "G3"},
         {},
         [](UiScript& ui) { ui.info(kStockRefused); },
         {"G1"}},
        {"no to the first repeat skips the later ones",
         "1",
         {"G1", "G5"},
         {"G1", "G5"},
         [](UiScript& ui) { ui.ask(false, kRepeat); },
         {}},
        {"yes to the repeat takes them all",
         "1",
         {"G1", "G5"},
         {"G1", "G5"},
         [](UiScript& ui) { ui.ask(true, kRepeat); },
         {"G1", "G5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lines left by the case before would count as repeats in this one.
        exec("DELETE FROM jxc_lsxssp");
        // 0.2 is above zero yet below 1, so G3 counts as short although some stock exists.
        exec("UPDATE jxc_kcsp SET kc_sl = 0.2 WHERE g_sn = 'G3' AND ck_sn = '100001'");
        Comm::csKc = QString::fromLatin1(c.kc);
        // The lines belong to another operator, so the repeat question must go by the document and
        // not by who added the line.
        for (const QString& g : c.onDocument) workingLine(g, QStringLiteral("zhao"));
        pick([&](TF_Spxs_Add& d) {
            Person person(&d);
            person.type("tsl", "5");
            SelectGoods(d, c.picked);
            // A second script, apart from the one in pick(), for the prompts raised while the
            // picker is open. It has to be filled before the click, since they come up during it.
            UiScript ui;
            c.answers(ui);
            person.click("btnSele");
            EXPECT_TRUE(ui.finished());
            // Compares the operator's whole basket, so picks left over from an earlier case would
            // show up here.
            EXPECT_EQ(basket(), c.basket);
            return 0;
        });
    }
    // A default quantity of 0 with several goods refuses and adds nothing.
    pick([&](TF_Spxs_Add& d) {
        Person person(&d);
        person.type("tsl", "0");
        SelectGoods(d, {"G1", "G5"});
        UiScript ui;
        // G1 and G5 are still on the document from the last case, yet only this message is
        // scripted: the quantity is checked before the repeat question is reached.
        ui.info(QStringLiteral("默认添加数量必须大于0！"));
        person.click("btnSele");
        EXPECT_TRUE(ui.finished());
        EXPECT_TRUE(basket().isEmpty());
        return 0;
    });
}

TEST_F(SpxsAddTest, DirectAddsPriceAtTheDocumentsDateAndTheCopyRenewsATakenNumber) {
    // With this setting G1 is expected at its last sale price of 16.5, although another member
    // paid it. The basket cell test below reckons with 18.
    Comm::csXsdj = "1";
    Comm::csTax = "13";
    // G1 last sold at 16.5; its average cost was 9.5 on the 1st and 12 from the 4th.
    sale("XS24030110001", "200002", "100001", 1, {"G1"}, 16.5);
    exec(
        "INSERT INTO jxc_goodslist (g_sn, ck_sn, gl_kdrq, gl_pjjj) VALUES ('G1', '100001', '2024-03-01', "
        "9.5), "
        "('G1', '100001', '2024-03-04', 12)");
    // The number carries the document's day, 240303 in XS24030310001, so the day has to be picked
    // before the number is read.
    Person(w.get()).pickDay(w->dateCg, QDate(2024, 3, 3));
    const QString first = w->currentDocNo;
    ASSERT_EQ(first, "XS24030310001");
    workingLine("G3");  // the operator's earlier line
    pick([&](TF_Spxs_Add& d) {
        Person person(&d);
        person.type("tsl", "2");
        SelectGoods(d, {"G5", "G1"});
        person.click("btnSele");
        EXPECT_EQ(d.basketModel()->rowCount(), 2);
        const DBO::Rows r = DBO::OpenSelectSql("SELECT * FROM jxc_tempspxf WHERE g_sn = 'G1'");
        EXPECT_DOUBLE_EQ(r.num(0, "ts_dj"), 16.5);
        EXPECT_DOUBLE_EQ(r.num(0, "ts_tax"), 13);
        // 16.5 plus 13 percent is 18.645, rounded to 18.65. The total below is 33 plus 4.29 tax,
        // 37.29, and not twice the rounded price, which would be 37.30.
        EXPECT_DOUBLE_EQ(r.num(0, "ts_taxdj"), 18.65);
        EXPECT_DOUBLE_EQ(r.num(0, "ts_zje"), 37.29);
        EXPECT_DOUBLE_EQ(r.num(0, "ts_je"), 33);
        EXPECT_DOUBLE_EQ(r.num(0, "ts_taxje"), 4.29);
        EXPECT_DOUBLE_EQ(r.num(0, "ts_dzl"), 1);
        EXPECT_DOUBLE_EQ(r.num(0, "ts_lsj"), 20);
        // The document is dated the 3rd, so the cost of 9.5 from the 1st applies and the 12 from
        // the 4th does not. Two pieces make a total cost of 19.
        EXPECT_DOUBLE_EQ(r.num(0, "ts_cbj"), 9.5);
        EXPECT_DOUBLE_EQ(r.num(0, "ts_zcb"), 19);
        // Meanwhile another operator started a sale under the shown number.
        workingLine("G2", QStringLiteral("zhao"));
        // The shown number now holds a line of zhao, so confirming has to move this operator's
        // lines to the next number, ending in 10002.
        person.press(Qt::Key_F5);
        return 1;
    });
    const QString fresh = QStringLiteral("XS24030310002");
    EXPECT_EQ(w->currentDocNo, fresh);
    EXPECT_EQ(w->jsn->text(), fresh);
    // The picks in pick order after the earlier line, which came along; the other operator's line stays.
    EXPECT_EQ(column("SELECT g_sn FROM jxc_lsxssp WHERE gl_djh = ? ORDER BY id", {fresh}),
              QStringList({"G3", "G5", "G1"}));
    // Only zhao's line may remain under the old number; li's earlier G3 has moved away with the
    // picks.
    EXPECT_EQ(column("SELECT a_name FROM jxc_lsxssp WHERE gl_djh = ?", {first}), QStringList({"zhao"}));
    const DBO::Rows l =
        DBO::OpenSelectSql("SELECT * FROM jxc_lsxssp WHERE g_sn = 'G1' AND gl_djh = ?", {fresh});
    EXPECT_DOUBLE_EQ(l.num(0, "ls_sl"), 2);
    EXPECT_DOUBLE_EQ(l.num(0, "ls_cksl"), 2);
    EXPECT_DOUBLE_EQ(l.num(0, "ls_zhje"), 37.29);
    EXPECT_DOUBLE_EQ(l.num(0, "ls_cbj2"), 9.5);
    // A successful copy empties the operator's basket.
    EXPECT_TRUE(basket().isEmpty());
}

TEST_F(SpxsAddTest, BasketCellsFollowTheSalesRules) {
    Comm::csZdzk = "0.8";
    struct Case {
        const char* field;
        const char* typed;
        const char* message;  // shown, or empty
        // The column read back, which may differ from the typed one: a discount of 0.9 is judged
        // by the total it produces.
        const char* column;
        double stored;
        double totalCost;
    };
    // G1 starts at quantity 1, price 18 and cost 10. A discount of 0.9 gives 16.2 and a quantity
    // of 3 gives 54. An empty or negative quantity ends as 1, a negative price as 0. The total
    // cost follows the quantity alone: 30 for three pieces, otherwise 10.
    const Case cases[] = {
        {"ts_dzl", "0.5",
         "商品的最低折扣为：“0.8”，\r\n\r\n打折率不能低于最低折扣！\r\n\r\n已恢复到无折扣状态！", "ts_dzl", 1,
         10},
        {"ts_dzl", "0.9", "", "ts_zje", 16.2, 10},
        {"ts_sl", "", "", "ts_sl", 1, 10},
        {"ts_sl", "-2", "", "ts_sl", 1, 10},
        {"ts_sl", "3", "", "ts_zje", 54, 30},
        {"ts_dj", "-3", "", "ts_dj", 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        // Each case opens its own picker and picks again, so an edit does not build on the one
        // before.
        pick([&](TF_Spxs_Add& d) {
            Person person(&d);
            SelectGoods(d, {"G1", "G5"});
            person.click("btnSele");
            const int row = d.basketModel()->findRow("g_sn", "G1");
            UiScript ui;
            if (*c.message) ui.info(QString::fromUtf8(c.message));
            // A click on the row under the cursor only arms the view's delayed edit; a person's comes
            // from elsewhere.
            d.cxGrid3->view()->clearSelection();
            person.typeInCell("cxGrid3", row, c.field, QString::fromLatin1(c.typed));
            // Lets events queued by the edit run before the table is read.
            QCoreApplication::processEvents();
            EXPECT_TRUE(ui.finished());
            const DBO::Rows r = DBO::OpenSelectSql("SELECT * FROM jxc_tempspxf WHERE g_sn = 'G1'");
            EXPECT_DOUBLE_EQ(r.num(0, c.column), c.stored);
            EXPECT_DOUBLE_EQ(r.num(0, "ts_zcb"), c.totalCost);
            return 0;
        });
    }
}

TEST_F(SpxsAddTest, BasketPricesAreTypedOnlyWhereSalePricesMayChange) {
    for (const char* xgdj : {"1", "0"}) {
        SCOPED_TRACE(xgdj);
        Comm::csXgdj = QString::fromLatin1(xgdj);
        pick([&](TF_Spxs_Add& d) {
            Person person(&d);
            SelectGoods(d, {"G1", "G5"});
            person.click("btnSele");
            // Asks the model for the flags of the first basket row, which is why goods are picked
            // first.
            const auto editable = [&](const char* field) {
                return bool(d.basketModel()->flags(d.basketModel()->index(
                                0, d.basketModel()->fieldIndex(QLatin1String(field)))) &
                            Qt::ItemIsEditable);
            };
            // The std::string makes this a comparison of text; two char pointers would be compared
            // by address. Both price columns, without and with tax, follow the setting.
            EXPECT_EQ(editable("ts_dj"), xgdj == std::string("1"));
            EXPECT_EQ(editable("ts_taxdj"), xgdj == std::string("1"));
            EXPECT_TRUE(editable("ts_sl"));
            EXPECT_TRUE(editable("ts_dzl"));
            return 0;
        });
    }
}

TEST_F(SpxsAddTest, ClosingWithPickedGoodsAsksAndRowsKeptForAMemberStay) {
    // A counter sale of the operator waiting for member 200009.
    exec(
        "INSERT INTO jxc_tempspxf (g_sn, ts_dj, ts_sl, ts_zje, ts_dzl, a_name, hy_sn) VALUES "
        "('G2', 9, 1, 9, 1, 'li', '200009')");
    const QStringList waiting = {"G2"};
    pick([&](TF_Spxs_Add& d) {
        // The waiting row is in the table under the same operator, but its member number in hy_sn
        // keeps it out of the picker's basket.
        EXPECT_EQ(basket(), waiting);
        EXPECT_EQ(d.basketModel()->rowCount(), 0);
        Person person(&d);
        SelectGoods(d, {"G1", "G5"});
        person.click("btnSele");
        UiScript ui;
        ui.askYesNoCancel(Prompt::Answer::Cancel, QStringLiteral("所选商品还未保存，是否保存？"));
        person.press(Qt::Key_Escape);
        EXPECT_TRUE(ui.finished());
        // Cancel must leave the picker open and the picks in place, so the same Escape can be
        // tried again with another answer.
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(basket(), QStringList({"G2", "G1", "G5"}));
        ui.askYesNoCancel(Prompt::Answer::No, QStringLiteral("所选商品还未保存，是否保存？"));
        person.press(Qt::Key_Escape);
        EXPECT_TRUE(ui.finished());
        // Answering no deletes the picks G1 and G5 but not the row waiting for the member.
        EXPECT_EQ(basket(), waiting);
        return 0;
    });
    // Leaving with no must not have written any sales line.
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_lsxssp"), 0);
    // Picked and confirmed: only the picker's rows become lines.
    pick([&](TF_Spxs_Add& d) {
        Person person(&d);
        SelectGoods(d, {"G1", "G5"});
        person.click("btnSele");
        person.press(Qt::Key_F5);
        return 1;
    });
    EXPECT_EQ(column("SELECT g_sn FROM jxc_lsxssp ORDER BY id"), QStringList({"G1", "G5"}));
    EXPECT_EQ(basket(), waiting);
}

TEST_F(SpxsAddTest, ACopyFailingHalfWayLeavesBasketAndLinesAsTheyWere) {
    // An earlier line gives the failed copy something it could damage.
    workingLine("G3");
    pick([&](TF_Spxs_Add& d) {
        Person person(&d);
        SelectGoods(d, {"G1", "G5"});
        person.click("btnSele");
        // Makes inserts into the lines table fail, so the error strikes after the confirmation has
        // begun.
        TestDb::RefuseWrites(QStringLiteral("no_sales_line"), QStringLiteral("jxc_lsxssp"),
                             QStringLiteral("INSERT"));
        // Called directly instead of through F5, so that the exception reaches this check without
        // having to pass through Qt's event delivery.
        EXPECT_ANY_THROW(d.btnOKClick());
        // Lifted while the picker is still open, so the refusal does not affect what follows.
        TestDb::DropRefusal(QStringLiteral("no_sales_line"), QStringLiteral("jxc_lsxssp"));
        EXPECT_EQ(basket(), QStringList({"G1", "G5"}));
        EXPECT_EQ(column("SELECT g_sn FROM jxc_lsxssp"), QStringList({"G3"}));
        return 0;
    });
}

TEST_F(SpxsAddTest, NoWarehouseNoPicker) {
    // With no warehouse to choose, the button must answer with the message alone. pick() is not
    // used, since it expects the picker to open.
    w->comCk->clear();
    UiScript ui;
    ui.info(QStringLiteral("请添加仓库信息！"));
    w->btnAdd->click();
    EXPECT_TRUE(ui.finished());
}

}  // namespace
