/*
 * Exercises the goods picker that the purchase return form opens, driving real widgets against a
 * test database. The fixture seeds goods, suppliers, receipts and stock, opens the form and
 * chooses a supplier. Each test then sets Comm's shared static settings, opens the picker through
 * pick() and checks both what the picker shows and what confirming writes to the return tables.
 * Dialogs are answered by scripts that must be set up before the click that opens them, because
 * the dialog runs its course inside that click. The last test compares the paged list with a plain
 * SQL statement over more than two hundred goods.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "core/Comm.h"
#include "core/database/DBO.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/QuickPicker.h"
#include "platform/NumberEdit.h"
#include "purchasing/Cgth.h"
#include "purchasing/CgthSele.h"
#include "purchasing/Cgth_Add.h"
#include "tests/purchasing/PurchaseFixture.h"
#include "tests/support/Person.h"
#include "tests/support/PickerRows.h"
#include "tests/support/UiScript.h"

namespace return_picker_test {

// Shown when csKc is "0": goods with too little stock are left out of the basket.
const QString kLowRefused = QStringLiteral("库存数量小于退货数量，不能退货！");
// Shown when csKc is "1": a yes lets the goods in although their stock will go below zero.
const QString kLowAsked = QStringLiteral("库存数量小于退货数量，退货后将产生负库存，继续退货吗?");

// Holds the seed data and the one return form all tests share in shape: G1 to G4 carry falling
// g_cgpl values (4, 3, 2, 1), which fixes their list order, and three different cost prices each,
// so a line's price tells which column it came from.
class CgthAddTest : public PurchaseFixture {
protected:
    TF_Cgth* w = nullptr;

    void SetUp() override {
        PurchaseFixture::SetUp();
        Comm::csHcj = "0";
        Comm::csTmzdsc = "0";
        Comm::csCgyh = "0";
        Comm::csCt = "1";
        Comm::csKc = "0";
        // G4 gets neither a receipt nor a stock row below, so it stands for goods that no supplier
        // delivered and whose stock has to be shown as 0 rather than dropped.
        exec(
            "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, g_sptm, g_pjjj, g_scjj, g_jj, g_kc, g_cgpl, "
            "g_jy, gc_sn) VALUES ('G1', '青禾茶', 'QHC', '盒', '6901', 10.004, 12, 11, 0, 4, 0, '1001'), "
            "('G2', '白瓷杯', 'BCB', '个', '6902', 5, 6, 4.5, 0, 3, 0, '1001'), "
            "('G3', '竹茶盘', 'ZCP', '个', '6903', 20, 21, 22, 0, 2, 0, '1001'), "
            "('G4', '紫砂壶', 'ZSH', '把', '6904', 30, 31, 32, 0, 1, 0, '1001')");
        exec(
            "INSERT INTO jxc_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_lwje, ghs_forbid) VALUES "
            "('200001', '青禾批发', 'QHPF', 0, 0), ('200002', '竹器行', 'ZQH', 0, 0)");
        exec(
            "INSERT INTO jxc_ckxx (ck_sn, ck_name, ck_asn, ck_default, ck_pos) VALUES ('100002', '二号仓', "
            "'', 0, 0)");
        // 200001 bought G1 into the main warehouse and G2 into the second; 200002 bought G3.
        receipt("CJ24030110001", "200001", "100001", "G1");
        receipt("CJ24030110002", "200001", "100002", "G2");
        receipt("CJ24030110003", "200002", "100001", "G3");
        // Stock is set by hand because receipt() writes only the document and its line. All of it
        // lies in warehouse 100001, even for G2, whose receipt went into 100002.
        stock("G1", 5);
        stock("G2", 0);
        stock("G3", 2);
        w = F_Cgth();
        w->FormActivate();
        // The supplier picked as a person does: its short name typed, Enter takes the one match.
        Person p(w);
        p.type(w->partyEdit, QStringLiteral("QHPF"));
        p.press(Qt::Key_Return);
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs without
        // its supplier chosen.
        ASSERT_EQ(Comm::argGhsSn, QStringLiteral("200001"));
    }
    // Writes a receipt header with j_status 1 and a single line of quantity 1. The status matters:
    // the comparison statements in the paging test count only receipts with j_status 1 as bought.
    static void receipt(const char* sn, const char* supplier, const char* warehouse, const char* goods) {
        exec(
            "INSERT INTO jxc_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, j_status, a_name) VALUES (?, "
            "?, "
            "?, '2024-03-01', 0, 0, 1, 'li')",
            {QString::fromLatin1(sn), QString::fromLatin1(supplier), QString::fromLatin1(warehouse)});
        exec("INSERT INTO jxc_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_zje, a_name) VALUES (?, ?, 1, 1, 1, 'li')",
             {QString::fromLatin1(sn), QString::fromLatin1(goods)});
    }
    // Replaces rather than adds: the goods' rows in every warehouse go first, then one row for
    // 100001 is written, so a test can call it again to override the figure from SetUp.
    static void stock(const char* goods, double qty) {
        exec("DELETE FROM jxc_kcsp WHERE g_sn = ?", {QString::fromLatin1(goods)});
        exec(
            "INSERT INTO jxc_kcsp (kc_sl, kc_cbj, kc_zsl, kc_xssl, g_sn, ck_sn) VALUES (?, 1, ?, 0, ?, "
            "'100001')",
            {qty, qty, QString::fromLatin1(goods)});
    }
    // Opens the picker from the entry tab, or from the pending tab when pending is true, and runs
    // body inside the open dialog. The body returns the dialog result, in Qt's terms 1 for
    // accepted and 0 for rejected. The cast is unchecked, so the scripted name and the cast type
    // have to agree.
    void pick(const std::function<int(TF_Cgth_Add&)>& body, bool pending = false) {
        UiScript ui;
        ui.modal("TF_Cgth_Add", [&](QDialog& d) { return body(static_cast<TF_Cgth_Add&>(d)); });
        (pending ? w->btnShAdd : w->btnAdd)->click();
        EXPECT_TRUE(ui.finished());
    }
};

TEST_F(CgthAddTest, ListsFollowSupplierOnlyAndNegativeStockSettings) {
    // Each goods entry reads "number=stock", in the order the list must show them.
    struct Case {
        const char *ct, *kc;
        QStringList goods;
    };
    // Off is written both as "0" and as "False". With csCt off, G3 from the other supplier and the
    // never-bought G4 appear too; with csKc "0", goods without positive stock drop out, which
    // removes G2 and G4.
    const Case cases[] = {
        {"1", "1", {"G1=5", "G2=0"}},  // the supplier's goods, any warehouse they went into
        {"", "1", {"G1=5", "G2=0"}},   // an empty setting counts as on
        {"1", "0", {"G1=5"}},          // bought into this warehouse and in stock here
        {"0", "1", {"G1=5", "G2=0", "G3=2", "G4=0"}},
        {"False", "0", {"G1=5", "G3=2"}},
    };
    // The same form serves all cases and only the statics change, so this also proves that the
    // settings are read again at each opening.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ct) + "/" + c.kc);
        Comm::csCt = QString::fromLatin1(c.ct);
        Comm::csKc = QString::fromLatin1(c.kc);
        pick([&](TF_Cgth_Add& d) {
            EXPECT_EQ(d.windowTitle(), "增加商品(采购退货)");
            EXPECT_EQ(ListedGoods(d, "kc_sl"), c.goods);
            return 0;
        });
    }
}

TEST_F(CgthAddTest, LowStockIsRefusedOnceARunAndConfirmCopiesIntoTheReturn) {
    Comm::csCt = "0";
    // With csKc "0" goods at zero stock are not listed at all. The refusal can only be reached
    // with stock above 0 but below the returned quantity of 1, hence 0.5 and 0.2.
    stock("G2", 0.5);
    stock("G3", 0.2);
    pick([&](TF_Cgth_Add& d) {
        // Two of the three goods are short, yet only one notice is scripted. G1, with 5 in stock,
        // must still reach the basket, so a refusal skips its goods without ending the run.
        SelectGoods(d, {"G2", "G1", "G3"});
        UiScript ui;
        ui.info(kLowRefused);
        d.btnSeleClick();
        EXPECT_TRUE(ui.finished());
        EXPECT_EQ(d.basketModel()->rowCount(), 1);
        d.btnOKClick();
        return 1;
    });
    // No WHERE clause, so the count of one also shows that the refused goods left no line behind.
    const DBO::Rows l = DBO::OpenSelectSql(
        "SELECT gl_djh, g_sn, a_name, th_dj, th_sl, th_taxdj, th_tax, th_zje, th_je, th_dzl FROM jxc_thsp");
    ASSERT_EQ(l.count(), 1);
    EXPECT_EQ(l.text(0, "gl_djh"), w->currentDocNo);
    EXPECT_EQ(l.text(0, "g_sn"), "G1");
    EXPECT_EQ(l.text(0, "a_name"), "li");
    EXPECT_DOUBLE_EQ(l.num(0, "th_dj"), 10);  // g_pjjj to two decimals
    EXPECT_DOUBLE_EQ(l.num(0, "th_sl"), 1);
    EXPECT_DOUBLE_EQ(l.num(0, "th_zje"), 10);
    EXPECT_DOUBLE_EQ(l.num(0, "th_tax"), 0);
    EXPECT_DOUBLE_EQ(l.num(0, "th_dzl"), 1);
    // Confirming leaves no rows in this table.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_tempspxf"), 0);
    // The form itself has to follow the database: it shows the new line and its total, and the
    // warehouse can no longer be changed once the return has a line.
    EXPECT_EQ(w->workingLineCount(), 1);
    EXPECT_DOUBLE_EQ(w->tyfje->value(), 10);
    EXPECT_FALSE(w->comCk->isEnabled());

    // Negative stock allowed: asked once, "yes" lets every low-stock goods of the run in.
    Comm::csKc = "1";
    // Moves the price source to g_jj: G3 has 20, 21 and 22 in its three price columns, and the
    // line must carry 22.
    Comm::csCgdj = "2";
    pick([&](TF_Cgth_Add& d) {
        SelectGoods(d, {"G2", "G3"});
        UiScript ui;
        ui.ask(true, kLowAsked);
        d.btnSeleClick();
        EXPECT_TRUE(ui.finished());
        EXPECT_EQ(d.basketModel()->rowCount(), 2);
        d.btnOKClick();
        return 1;
    });
    // The line from the first run plus the two let in here.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_thsp"), 3);
    EXPECT_DOUBLE_EQ(num("SELECT th_dj FROM jxc_thsp WHERE g_sn = 'G3'"), 22);
}

TEST_F(CgthAddTest, NoSupplierIsRefusedAndAPendingReturnTakesLinesUnderItsNumber) {
    {
        // Blanks in the supplier field must count as no supplier. Clicking the note field moves
        // the focus away, so the entry is finished before the add button is tried.
        Person p(w);
        p.type(w->partyEdit, QStringLiteral("  "));
        if (w->partyPicker->isVisible()) p.press(Qt::Key_Escape);  // the lookup panel typing opened
        p.click(w->tnote);
    }
    {
        UiScript ui;
        ui.info("请选择供货商！");
        w->btnAdd->click();
        EXPECT_TRUE(ui.finished());
    }
    // A return's header amount is negative while its lines are positive: the line of 5 below
    // belongs to a th_yfje of -5.
    exec(
        "INSERT INTO jxc_thd (gl_djh, ghs_sn, ck_sn, th_thrq, th_yfje, th_sfje, th_hkje, u_sn, th_note, "
        "th_status, th_checker, th_chkrq, th_jsfs, th_kmmc, th_fpno, th_fpje, a_name, th_qk) VALUES "
        "('CT24030410001', '200001', '100001', '2024-03-04', -5, -5, 0, '100001', '', 0, '', '', 1, '', '', "
        "0, "
        "'li', 0)");
    exec(
        "INSERT INTO jxc_thsp (gl_djh, g_sn, th_dj, th_sl, th_dzl, th_bz, th_je, th_tax, th_taxdj, th_taxje, "
        "th_zje, a_name) VALUES ('CT24030410001', 'G2', 5, 1, 1, '', 5, 0, 5, 0, 5, 'li')");
    // The pending return was inserted behind the form's back, so the tab has to be searched again
    // before its add button has a document to work on.
    w->pageControl->setCurrentIndex(w->tabOf(TabRole::Pending));
    w->btnSearch2Click();
    pick(
        [&](TF_Cgth_Add& d) {
            EXPECT_EQ(d.kind, "cgthsh");
            // The supplier comes from the pending return, since the entry field was blanked above.
            EXPECT_EQ(d.pickGhsSn, "200001");
            // A single pick goes through the line editor, on the pending return's warehouse.
            SelectGoods(d, {"G1"});
            // A second script nested in the first, because the editor opens while the picker is
            // still open.
            UiScript editor;
            editor.modal("F_Cgth_Sele", [](QDialog& e) {
                auto& sele = static_cast<TF_Cgth_Sele&>(e);
                EXPECT_EQ(sele.seleCkSn, "100001");
                EXPECT_EQ(Comm::argMode, "cgth_add");
                sele.btnOKClick();
                return sele.result();
            });
            d.btnSeleClick();
            EXPECT_TRUE(editor.finished());
            EXPECT_EQ(d.basketModel()->rowCount(), 1);
            d.btnOKClick();
            return 1;
        },
        true);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_thsp WHERE gl_djh = 'CT24030410001'"), 2);
    // The added G1 line is worth 10, so the header goes from -5 to -15.
    EXPECT_NEAR(num("SELECT th_yfje FROM jxc_thd"), -15, 1e-9);
    EXPECT_EQ(Comm::argDocKind, "cgth");
}

// More of the supplier's goods than a page: the first page brings the true count along, and page after
// page the list holds what the plain joined statement holds, in its order, with the same stock; a
// search and a header sort by stock still see the whole list.
TEST_F(CgthAddTest, ASuppliersLongListPagesAsThePlainStatementDoes) {
    // Makes R001 to R230; adding 1000 and cutting the first digit pads the number, so 7 gives
    // R007. Every 31st goods is disabled through g_jy, seven in all, leaving 223. With only 17
    // different g_cgpl values there are many ties, which the id must settle the same way on every
    // page.
    exec(
        "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, g_jj, g_kc, g_cgpl, g_jy, gc_sn) SELECT "
        "'R' || substr(CAST(1000 + n AS TEXT), 2), '退货品' || substr(CAST(1000 + n AS TEXT), 2), 'THP', "
        "'个', 1, "
        "0, n % 17, CASE WHEN n % 31 = 0 THEN 1 ELSE 0 END, '1001' FROM (WITH RECURSIVE c(n) AS (SELECT 1 "
        "UNION ALL SELECT n + 1 FROM c WHERE n < 230) SELECT n FROM c) x");
    exec(
        "INSERT INTO jxc_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, j_status, a_name) VALUES "
        "('CJ24030120001', '200001', '100001', '2024-03-01', 0, 0, 1, 'li')");
    // Each goods bought twice on the receipt; stock rows in this warehouse for two goods in three.
    exec(
        "INSERT INTO jxc_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_zje, a_name) SELECT 'CJ24030120001', g_sn, 1, 1, "
        "1, 'li' FROM jxc_goods WHERE g_sn LIKE 'R%' UNION ALL SELECT 'CJ24030120001', g_sn, 1, 1, 1, 'li' "
        "FROM jxc_goods WHERE g_sn LIKE 'R%'");
    // Stock runs from 0 to 3. Among twelve consecutive ids eight get a row and six of those are
    // above zero, so about half the goods remain with csKc "0", still more than one page.
    exec(
        "INSERT INTO jxc_kcsp (kc_sl, kc_cbj, kc_zsl, kc_xssl, g_sn, ck_sn) SELECT id % 4, 1, id % 4, 0, "
        "g_sn, '100001' FROM jxc_goods WHERE g_sn LIKE 'R%' AND id % 3 <> 0");
    // The %1 takes an extra condition after the status: empty text leaves "h.j_status = 1)", and
    // the second case adds the warehouse.
    const QString bought =
        "g.g_sn IN (SELECT s.g_sn FROM jxc_jhd h JOIN jxc_jhsp s ON s.j_sn = h.j_sn WHERE h.ghs_sn = "
        "'200001' AND h.j_status = 1%1)";
    const struct {
        const char* kc;
        QString plain;
    } cases[] = {
        {"1",
         "SELECT g.g_sn || '=' || CAST(COALESCE(k.kc_sl, 0) AS TEXT) FROM jxc_goods g LEFT JOIN jxc_kcsp k "
         "ON k.g_sn = g.g_sn AND k.ck_sn = '100001' WHERE g.g_jy = 0 AND g.g_sn <> '00000000' AND " +
             bought.arg("") + " ORDER BY g.g_cgpl DESC, g.id"},
        {"0",
         "SELECT g.g_sn || '=' || CAST(k.kc_sl AS TEXT) FROM jxc_goods g JOIN jxc_kcsp k ON k.g_sn = g.g_sn "
         "AND k.ck_sn = '100001' WHERE g.g_jy = 0 AND g.g_sn <> '00000000' AND k.kc_sl > 0 AND " +
             bought.arg(" AND h.ck_sn = '100001'") + " ORDER BY g.g_cgpl DESC, g.id"},
    };
    int readBefore = 0;  // the picker is kept: what its model read at earlier showings
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kc);
        Comm::csKc = QString::fromLatin1(c.kc);
        QStringList expected;
        const DBO::Rows plain = DBO::OpenSelectSql(c.plain);
        // Stock figures as the grid's text shows them (5 and 5.0 alike).
        for (int r = 0; r < plain.count(); ++r)
            expected << plain.data[r][0].toString().replace(QStringLiteral(".0"), QString());
        // Guards the test itself: with 100 rows or fewer, a single page would hold everything and
        // paging would go unproved.
        ASSERT_GT(expected.size(), 100);
        pick([&](TF_Cgth_Add& d) {
            SqlRowModel* m = d.activeModel();
            EXPECT_FALSE(m->countPending());
            // These checks come before ListedGoods walks the list: the row count is already the
            // full one although only the first 100 rows have been read.
            EXPECT_EQ(m->rowCount(), expected.size());
            EXPECT_EQ(m->rowsRead() - readBefore, 100);
            QStringList got = ListedGoods(d, "kc_sl");
            for (QString& g : got) g.replace(QStringLiteral(".0"), QString());
            EXPECT_EQ(got, expected);
            // EXPLAIN QUERY PLAN and its detail column are SQLite's own, so the check is left out
            // on PostgreSQL.
            if (!TestDb::onPostgres()) {
                // Each bought goods is checked and ordered from the index alone, not from its row.
                const DBO::Rows plan = DBO::OpenSelectSql("EXPLAIN QUERY PLAN " + m->sql(), m->params());
                QStringList steps;
                for (int r = 0; r < plan.count(); ++r) steps << plan.text(r, "detail");
                EXPECT_TRUE(steps.join('\n').contains("COVERING INDEX ix_jxc_goods_g_sn_g_jy_g_cgpl"))
                    << steps.join('\n').toStdString();
            }

            Person person(&d);
            person.type(d.tkey, "R01");
            person.press(Qt::Key_Return);
            // Counted from the expected list, so it holds for both settings. With csKc "1" it is
            // ten, R010 to R019.
            const int found = static_cast<int>(expected.filter(QRegularExpression("^R01")).size());
            EXPECT_EQ(m->totalRowCount(), found);
            person.type(d.tkey, "");
            person.press(Qt::Key_Return);
            EXPECT_EQ(m->totalRowCount(), expected.size());

            QHeaderView* header = d.cxGrid1->view()->horizontalHeader();
            const int stockColumn = m->fieldIndex("kc_sl");
            // The second click on the same header turns the order round, leaving the largest stock
            // on top.
            for (int click = 0; click < 2; ++click)
                QTest::mouseClick(
                    header->viewport(), Qt::LeftButton, {},
                    QPoint(header->sectionViewportPosition(stockColumn) + 5, header->height() / 2));
            // The highest figure is G1's 5, as the R goods stop at 3. With csKc "1" more than 150
            // goods have a higher g_cgpl than G1, so it lies beyond the first page and sorting
            // only that page would miss it.
            double highest = 0;
            for (const QString& e : expected) highest = std::max(highest, e.section('=', 1).toDouble());
            EXPECT_EQ(m->totalRowCount(), expected.size());
            EXPECT_EQ(m->value(0, "kc_sl").toDouble(), highest);
            readBefore = m->rowsRead();
            return 0;
        });
    }
}

}  // namespace return_picker_test
