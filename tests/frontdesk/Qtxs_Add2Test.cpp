#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>

#include "core/state/CommSettings.h"
#include "frontdesk/Qtxs_Add.h"
#include "frontdesk/Qtxs_Add2.h"
#include "kit/SqlRowModel.h"
#include "platform/DataGrid.h"
#include "platform/NumberEdit.h"
#include "tests/frontdesk/DeskFixture.h"
#include "tests/support/PickerRows.h"

namespace {

// The sale window of member 200001 with its picker. Besides the cup (sold 5 times) and the tea (9):
// G3 out of stock, G4 with half a unit (sold 3 times), G5 kept nowhere, G6 out of use.
class Qtxs_Add2Test : public DeskFixture {
protected:
    void SetUp() override {
        DeskFixture::SetUp();
        exec(
            "INSERT INTO jxc_goods (g_sn, g_name, dw_name, gc_sn, g_jy, g_sj, g_jj, g_lsj, g_xspl, g_tjsp, "
            "g_tjqx, "
            "g_hyj) VALUES "
            "('G3', '茶盘', '个', '1000', 0, 60, 20, 60, 1, 0, 0, 0), "
            "('G4', '茶壶', '把', '1000', 0, 80, 20, 90, 3, 1, 0, 50), "
            "('G5', '茶巾', '条', '1000', 0, 5, 1, 5, 20, 0, 0, 0), "
            "('G6', '旧茶罐', '个', '1000', 1, 9, 1, 9, 30, 0, 0, 0)");
        exec(
            "INSERT INTO jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj) VALUES ('G3', '100001', 0, 0, 20), "
            "('G4', '100001', 0.5, 0.5, 20), ('G6', '100001', 4, 4, 1)");
        w = std::make_unique<TF_Qtxs_Add>();
        w->setMember(QStringLiteral("200001"), false);
        w->FormActivate();
        person = std::make_unique<Person>(w.get());
    }
    void TearDown() override {
        person.reset();
        w.reset();
        DeskFixture::TearDown();
    }
    // Opens the picker with F8 and runs `body` while it is open.
    void pick(const std::function<int(TF_Qtxs_Add2&, Person&)>& body) {
        UiScript ui;
        ui.modal("TF_Qtxs_Add2", [&](QDialog& d) {
            Person p(&d);
            return body(static_cast<TF_Qtxs_Add2&>(d), p);
        });
        person->press(Qt::Key_F8);
        EXPECT_TRUE(ui.finished());
    }
    static void doubleClick(GoodsPicker& d, const QString& goods) {
        const int row = d.activeModel()->findRow("g_sn", goods);
        ASSERT_GE(row, 0);
        QTableView* v = d.activeGrid()->view();
        const QRect cell = v->visualRect(d.activeModel()->index(row, 1));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, cell.center());
    }
    static QStringList basket(const char* member) {
        QStringList out;
        const DBO::Rows r = DBO::OpenSelectSql(
            "SELECT g_sn FROM jxc_tempspxf WHERE a_name = 'admin' AND COALESCE(hy_sn, '') = ? ORDER BY id",
            {QString::fromLatin1(member)});
        for (int i = 0; i < r.count(); ++i) out << r.text(i, "g_sn");
        return out;
    }

    std::unique_ptr<TF_Qtxs_Add> w;
    std::unique_ptr<Person> person;
};

TEST_F(Qtxs_Add2Test, TheListsFollowTheStockSettingAndTheMembersGoods) {
    // Member 200001 bought the tea here, the teapot in another warehouse; the cup is on a pending sale.
    exec("INSERT INTO jxc_ckxx (ck_sn, ck_name) VALUES ('100002', '分店')");
    exec(
        "INSERT INTO jxc_lsxsd (gl_djh, kh_sn, hy_sn, ck_sn, ls_status) VALUES "
        "('XS24030110001', '200001', '200001', '100001', 1), ('XS24030110002', '200001', '200001', '100002', "
        "1), "
        "('XS24030110003', '200001', '200001', '100001', 0)");
    exec(
        "INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_sl) VALUES ('XS24030110001', 'G2', 1), "
        "('XS24030110002', 'G4', 1), ('XS24030110003', 'G1', 1)");
    struct Case {
        const char* kc;
        bool member;
        QStringList goods;
    };
    const Case cases[] = {
        {"0", false, {"G2", "G1", "G4"}},
        {"False", false, {"G2", "G1", "G4"}},
        {"1", false, {"G2", "G1", "G4", "G3"}},
        {"", false, {"G2", "G1", "G4", "G3"}},
        {"1", true, {"G2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kc);
        Comm::csKc = QLatin1String(c.kc);
        pick([&](TF_Qtxs_Add2& d, Person& p) {
            if (d.chkKh()->isChecked() != c.member) p.click(d.chkKh());
            EXPECT_EQ(ListedGoods(d), c.goods);
            EXPECT_EQ(d.goodsModel1()->totalRowCount(), c.goods.size());
            p.type("tkey", "hc");  // the short code of the tea
            EXPECT_EQ(ListedGoods(d), QStringList{"G2"});
            p.press(Qt::Key_Escape);
            return 0;
        });
    }
    // The box keeps its state into the next opening.
    pick([&](TF_Qtxs_Add2& d, Person& p) {
        EXPECT_TRUE(d.chkKh()->isChecked());
        EXPECT_EQ(ListedGoods(d), QStringList{"G2"});
        p.press(Qt::Key_Escape);
        return 0;
    });
}

// The search looks in six columns, letter case aside, and a list sorted by its header stays sorted.
TEST_F(Qtxs_Add2Test, TheSearchLooksInSixColumnsAndKeepsTheHeaderSort) {
    exec(
        "UPDATE jxc_goods SET gg_name = '250ml', color_name = '青花瓷', g_sptm = '6901234500017' "
        "WHERE g_sn = 'G1'");
    exec(
        "UPDATE jxc_goods SET gg_name = '500ML', g_sptm = '6901234500024', g_name = '红茶青花瓷罐' "
        "WHERE g_sn = 'G2'");
    Comm::csKc = "1";
    const struct {
        const char* typed;
        QStringList goods;
    } cases[] = {
        {"青花瓷", {"G2", "G1"}},          // a colour and a name
        {"0ML", {"G2", "G1"}},             // a size in either letter case
        {"6901234500024", {"G2"}},         // a barcode
        {"12345", {"G2", "G1"}},           // inside barcodes
        {"茶", {"G2", "G1", "G4", "G3"}},  // one character: scanned, the same rows
        {"茶杯大", {}},                    // a name and a size run together are no text of one column
    };
    pick([&](TF_Qtxs_Add2& d, Person& p) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed);
            p.type("tkey", c.typed);
            EXPECT_EQ(ListedGoods(d), c.goods);
            EXPECT_EQ(d.goodsModel1()->totalRowCount(), c.goods.size());
        }
        // Sorted by code, where the list's own order has the most sold first: the next search keeps it.
        QHeaderView* header = d.cxGrid1->view()->horizontalHeader();
        const int code = d.goodsModel1()->fieldIndex("g_sn");
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(code) + 5, header->height() / 2));
        p.type("tkey", "青花瓷");
        EXPECT_EQ(ListedGoods(d), QStringList({"G1", "G2"}));
        p.type("tkey", "2345000");
        EXPECT_EQ(ListedGoods(d), QStringList({"G1", "G2"}));
        p.press(Qt::Key_Escape);
        return 0;
    });
}

TEST_F(Qtxs_Add2Test, QuickAddTakesOneAtThePresetPriceAndAsksAboutStockBelowOne) {
    Comm::csTmzdsc = "1";
    Comm::csKc = "0";
    pick([&](TF_Qtxs_Add2& d, Person& p) {
        UiScript ui;
        ui.info(QStringLiteral("库存数量小于销售数量，不能销售！"));
        doubleClick(d, "G4");
        EXPECT_TRUE(ui.finished());
        EXPECT_TRUE(basket("").isEmpty());
        p.press(Qt::Key_Escape);
        return 0;
    });
    Comm::csKc = "1";
    pick([&](TF_Qtxs_Add2& d, Person& p) {
        UiScript ui;
        ui.enter(QStringLiteral("库存数量小于销售数量，销售后将产生负库存，继续销售吗?"));
        doubleClick(d, "G4");
        EXPECT_TRUE(ui.finished());
        EXPECT_EQ(d.basketModel()->rowCount(), 1);
        expectBasketFillsItsGrid(d);
        p.press(Qt::Key_F5);
        return 1;
    });
    EXPECT_EQ(basket("200001"), QStringList{"G4"});
    // The member price of the teapot does not apply to a quick add.
    const DBO::Rows r = DBO::OpenSelectSql("SELECT * FROM jxc_tempspxf");
    EXPECT_DOUBLE_EQ(r.num(0, "ts_dj"), 80);
    EXPECT_DOUBLE_EQ(r.num(0, "ts_sl"), 1);
    EXPECT_DOUBLE_EQ(r.num(0, "ts_dzl"), 1);
    EXPECT_DOUBLE_EQ(r.num(0, "ts_zje"), 80);
    EXPECT_DOUBLE_EQ(r.num(0, "ts_cbj"), 20);
    EXPECT_EQ(w->cxGrid1->rowCount(), 1);
    EXPECT_DOUBLE_EQ(w->thjje->value(), 80);
    EXPECT_FALSE(w->comCk->isEnabled());
}

TEST_F(Qtxs_Add2Test, ASecondOpeningKeepsTheBasketAndNoDropsOnlyItsOwnPicks) {
    Comm::csTmzdsc = "1";
    basketRow("200001", "G2", 20.5, 1);
    pick([&](TF_Qtxs_Add2& d, Person& p) {
        EXPECT_EQ(d.basketModel()->rowCount(), 0);  // the sale's rows are not the picker's
        doubleClick(d, "G1");
        EXPECT_EQ(basket(""), QStringList{"G1"});
        UiScript ui;
        ui.askYesNoCancel(Prompt::Answer::Cancel, QStringLiteral("所选商品还未保存，是否保存？"));
        p.press(Qt::Key_Escape);
        EXPECT_TRUE(d.isVisible());
        ui.askYesNoCancel(Prompt::Answer::No, QStringLiteral("所选商品还未保存，是否保存？"));
        p.press(Qt::Key_Escape);
        EXPECT_TRUE(ui.finished());
        return 0;
    });
    EXPECT_TRUE(basket("").isEmpty());
    EXPECT_EQ(basket("200001"), QStringList{"G2"});
    // Yes on closing keeps the picks as the sale's.
    pick([&](TF_Qtxs_Add2& d, Person& p) {
        doubleClick(d, "G1");
        UiScript ui;
        ui.askYesNoCancel(Prompt::Answer::Yes, QStringLiteral("所选商品还未保存，是否保存？"));
        p.press(Qt::Key_Escape);
        EXPECT_TRUE(ui.finished());
        return 1;
    });
    EXPECT_EQ(basket("200001"), QStringList({"G2", "G1"}));
    EXPECT_DOUBLE_EQ(w->thjje->value(), 120.5);
}

}  // namespace
