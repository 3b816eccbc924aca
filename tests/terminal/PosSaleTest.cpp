#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "core/state/CommArgs.h"
#include "core/state/CommMemberSettings.h"
#include "core/state/CommPassword.h"
#include "core/state/CommSettings.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/QuickPicker.h"
#include "platform/DataGrid.h"
#include "platform/NumberEdit.h"
#include "terminal/PosMainForm.h"
#include "terminal/PosSale.h"
#include "tests/support/OtherDesk.h"
#include "tests/support/Person.h"
#include "tests/terminal/TerminalFixture.h"

namespace {

// Goods of the main warehouse: 100001 龙井茶 (barcode 6901000000011, 12.5, cost 8) and whatever a test
// adds; the till started, its barcode field focused.
class PosSaleTest : public TerminalFixture {
protected:
    void SetUp() override {
        TerminalFixture::SetUp();
        addGoods();
        exec("UPDATE jxc_goods SET g_sptm = '6901000000011', g_lsj = 15 WHERE g_sn = '100001'");
    }
    static void goods(const char* sn, const char* name, const char* barcode, double price, double stock,
                      double cost = 1) {
        exec(
            "INSERT INTO jxc_goods (g_sn, g_name, g_jm, g_sptm, g_sj, g_kc, g_jy) VALUES (?, ?, '', ?, ?, ?, "
            "0)",
            {QString::fromLatin1(sn), QString::fromUtf8(name), QString::fromLatin1(barcode), price, stock});
        exec("INSERT INTO jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj) VALUES (?, '100001', ?, ?, ?)",
             {QString::fromLatin1(sn), stock, stock, cost});
    }
    // The open sale's lines of the cashier as "goods quantity price discount amount gift-mark".
    using Line = std::string;
    std::vector<Line> lines(TF_PosMainForm* w) {
        const DBO::Rows r = DBO::OpenSelectSql(
            QStringLiteral(
                "SELECT g_sn, ls_sl, ls_dj, ls_dzl, ls_zje, COALESCE(t_zp, '') AS t_zp FROM jxc_lsxssp "
                "WHERE gl_djh = ? AND a_name = ? ORDER BY id"),
            {w->currentSaleNo, Comm::adminName});
        std::vector<Line> out;
        for (int i = 0; i < r.count(); ++i)
            out.push_back(line(r.text(i, "g_sn").toLatin1().constData(), r.num(i, "ls_sl"), r.num(i, "ls_dj"),
                               r.num(i, "ls_dzl"), r.num(i, "ls_zje"),
                               r.text(i, "t_zp").toUtf8().constData()));
        return out;
    }
    static Line line(const char* g, double sl, double dj, double dzl, double zje, const char* zp = "") {
        return QStringLiteral("%1 %2 %3 %4 %5 %6")
            .arg(QString::fromLatin1(g))
            .arg(sl)
            .arg(dj)
            .arg(dzl)
            .arg(zje)
            .arg(QString::fromUtf8(zp))
            .trimmed()
            .toStdString();
    }
};

TEST_F(PosSaleTest, AScanStoresAPricedLineAndTheTotalsFollow) {
    exec("UPDATE jxc_goods SET g_dzll = 0.8 WHERE g_sn = '100001'");
    exec("UPDATE jxc_jfsz SET jf_mfje = '5'");
    TF_PosMainForm* w = till();
    Person p(w);
    p.click("tbh");
    p.scan("6901000000011");
    const DBO::Rows r = DBO::OpenSelectSql(QStringLiteral("SELECT * FROM jxc_lsxssp"));
    ASSERT_EQ(r.count(), 1);
    EXPECT_EQ(r.text(0, "gl_djh"), "XS24032010001");
    EXPECT_EQ(r.text(0, "a_name"), "admin");
    EXPECT_DOUBLE_EQ(r.num(0, "ls_dj"), 12.5);
    EXPECT_DOUBLE_EQ(r.num(0, "ls_dzl"), 0.8);
    EXPECT_DOUBLE_EQ(r.num(0, "ls_dhdj"), 10);
    EXPECT_DOUBLE_EQ(r.num(0, "ls_taxdj"), 12.5);
    for (const char* f : {"ls_zje", "ls_zhje", "ls_je"}) EXPECT_DOUBLE_EQ(r.num(0, f), 10) << f;
    for (const char* f : {"ls_sl", "ls_cksl"}) EXPECT_DOUBLE_EQ(r.num(0, f), 1) << f;
    EXPECT_DOUBLE_EQ(r.num(0, "ls_lsj"), 15);
    for (const char* f : {"ls_cbj", "ls_cbj2", "ls_zcb"}) EXPECT_DOUBLE_EQ(r.num(0, f), 8) << f;
    EXPECT_EQ(w->hjsl->text(), "1");
    EXPECT_EQ(w->hjje->text(), "10");
    EXPECT_EQ(w->labelJf->text(), "本次消费共积2分");
    EXPECT_EQ(w->pos_Status->text(), "销售状态");
    EXPECT_FALSE(w->comCk->isEnabled());
    EXPECT_TRUE(w->tbh->text().isEmpty());
    EXPECT_EQ(p.focus(), w->tbh);

    // Without the repeat setting a second scan is a second line.
    p.scan("6901000000011");
    EXPECT_EQ(lines(w).size(), 2u);
    EXPECT_EQ(w->hjje->text(), "20");
}

TEST_F(PosSaleTest, ARepeatedScanGrowsTheFirstLineEvenAGiftOne) {
    goods("100002", "玻璃茶杯", "6901000000028", 6, 40);
    TF_PosMainForm* w = till();
    Comm::settings.csPossk = "1";
    Person p(w);
    p.click("tbh");
    p.scan("6901000000011");
    p.scan("6901000000011");
    p.scan("6901000000028");
    EXPECT_EQ(lines(w), (std::vector<Line>{line("100001", 2, 12.5, 1, 25), line("100002", 1, 6, 1, 6)}));
    EXPECT_DOUBLE_EQ(num("SELECT ls_zcb FROM jxc_lsxssp WHERE g_sn = '100001'"), 16);
    p.press(Qt::Key_F4);  // the cup, the current line, becomes a gift
    p.scan("6901000000028");
    EXPECT_EQ(lines(w),
              (std::vector<Line>{line("100001", 2, 12.5, 1, 25), line("100002", 2, 0, 1, 0, "(赠品)")}));
    EXPECT_EQ(w->hjsl->text(), "4");
    EXPECT_EQ(w->hjje->text(), "25");
}

TEST_F(PosSaleTest, TheBarcodeFieldRaisesLettersCutsAtTheFullWidthCommaAndSearchesContains) {
    goods("100002", "茶AB12礼盒", "", 30, 5);
    goods("100003", "ab12杯", "", 8, 5);
    goods("100004", "无库存AB12", "", 8, 0);
    TF_PosMainForm* w = till();
    Comm::settings.csKc = "0";
    Person p(w);
    p.type("tbh", "ab12，x");
    EXPECT_EQ(w->tbh->text(), "AB12，X");
    p.press(Qt::Key_Return);
    // Two goods with stock contain it, letter case aside: the pick panel takes the focus.
    ASSERT_TRUE(w->RzPanel_Goods->isVisible());
    EXPECT_EQ(w->cxGrid1->totalRowCount(), 2);
    EXPECT_EQ(p.focus(), w->cxGrid1->view());
    EXPECT_TRUE(lines(w).empty());
    p.press(Qt::Key_Down);
    p.press(Qt::Key_Return);
    EXPECT_EQ(lines(w), std::vector<Line>{line("100003", 1, 8, 1, 8)});
    EXPECT_FALSE(w->RzPanel_Goods->isVisible());

    // A text found once is added at once; nothing found is said.
    p.type("tbh", "XYZ9");
    ui->info("仓库里没有所查询的商品信息，请重新输入！");
    p.press(Qt::Key_Return);
    p.type("tbh", "礼盒");
    p.press(Qt::Key_Return);
    EXPECT_EQ(lines(w).size(), 2u);
    EXPECT_TRUE(ui->finished());

    // Stock may go below zero: goods without stock are found too.
    Comm::settings.csKc = "1";
    p.type("tbh", "无库存");
    p.press(Qt::Key_Return);
    EXPECT_EQ(lines(w).size(), 3u);
}

// A scanned code naming one goods is added at once only where no other goods of the warehouse holds
// it anywhere; otherwise the pick panel lists them all, as for any other text.
TEST_F(PosSaleTest, AScannedCodeOpensThePickPanelWhereOtherGoodsAlsoHoldIt) {
    goods("100002", "玻璃茶杯", "69010000000112", 6, 40);  // its barcode holds 龙井茶's
    goods("100003", "礼盒6901000000035", "", 30, 5);       // its name holds the tea caddy's barcode
    goods("100004", "茶叶罐", "6901000000035", 9, 5);
    goods("20000001", "散装茶", "", 7, 5);              // a goods code of digits
    goods("100005", "无货茶", "6901000000042", 5, 0);   // the barcode's own goods has no stock,
    goods("100006", "有货茶", "16901000000042", 4, 5);  // another holding it has
    goods("100007", "茶饼", "6901000000059", 8, 5);
    goods("100008", "茶托", "", 3, 5);  // its short code holds 茶饼's barcode
    exec("UPDATE jxc_goods SET g_jm = 'X6901000000059' WHERE g_sn = '100008'");
    goods("100009", "茶盘", "6901000000066", 8, 5);
    goods("100010", "茶巾", "", 3, 5);  // only its size holds 茶盘's, and the till does not look there
    exec("UPDATE jxc_goods SET gg_name = '6901000000066' WHERE g_sn = '100010'");
    TF_PosMainForm* w = till();
    Comm::settings.csKc = "0";
    Person p(w);
    p.click("tbh");
    const struct {
        const char* scanned;
        int listed;         // 0: added at once
        const char* added;  // at once, or the first listed after Enter
    } cases[] = {
        {"6901000000011", 2, "100001"}, {"69010000000112", 0, "100002"}, {"6901000000035", 2, "100003"},
        {"20000001", 0, "20000001"},    {"6901000000042", 0, "100006"},  {"01000000011", 2, "100001"},
        {"6901000000059", 2, "100007"}, {"6901000000066", 0, "100009"},
    };
    size_t count = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scanned);
        p.scan(QString::fromLatin1(c.scanned));
        if (c.listed > 0) {
            ASSERT_TRUE(w->RzPanel_Goods->isVisible());
            EXPECT_EQ(w->cxGrid1->totalRowCount(), c.listed);
            EXPECT_EQ(p.focus(), w->cxGrid1->view());
            EXPECT_EQ(lines(w).size(), count);
            p.press(Qt::Key_Return);
        }
        EXPECT_FALSE(w->RzPanel_Goods->isVisible());
        const std::vector<Line> now = lines(w);
        ASSERT_EQ(now.size(), ++count);
        EXPECT_EQ(now.back().substr(0, now.back().find(' ')), c.added);
    }
    // Added at once, the line is priced and costed as from the pick panel.
    EXPECT_DOUBLE_EQ(num("SELECT ls_cbj FROM jxc_lsxssp WHERE g_sn = '100002'"), 1);
    EXPECT_EQ(lines(w)[1], line("100002", 1, 6, 1, 6));
}

TEST_F(PosSaleTest, ScaleLabelsTypedAsAScannerDoes) {
    exec("UPDATE jxc_poscs SET pos_tmlx = 1, pos_jzqz = '24', pos_jsqz = '25', pos_zlws = 3");
    goods("100002", "散称红枣", "12345", 20, 50, 11);
    goods("100003", "散称核桃", "54321", 30, 0, 11);
    TF_PosMainForm* w = till();
    Person p(w);
    p.click("tbh");
    p.scan("2412345012507");
    const DBO::Rows r = DBO::OpenSelectSql(QStringLiteral("SELECT * FROM jxc_lsxssp"));
    ASSERT_EQ(r.count(), 1);
    EXPECT_DOUBLE_EQ(r.num(0, "ls_sl"), 1.25);
    EXPECT_DOUBLE_EQ(r.num(0, "ls_cksl"), 1.25);
    EXPECT_DOUBLE_EQ(r.num(0, "ls_zje"), 25);
    EXPECT_DOUBLE_EQ(r.num(0, "ls_dj"), 20);
    EXPECT_DOUBLE_EQ(r.num(0, "ls_cbj"), 11);
    EXPECT_DOUBLE_EQ(r.num(0, "ls_zcb"), 13.75);
    EXPECT_TRUE(r.text(0, "ls_cbj2").isEmpty());
    EXPECT_EQ(w->hjje->text(), "25");

    // Goods without stock: the label is not read, and the search of the whole code finds nothing either.
    ui->info("仓库里没有所查询的商品信息，请重新输入！").info("仓库里没有所查询的商品信息，请重新输入！");
    p.scan("2454321012507");
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_lsxssp"), 1);
}

TEST_F(PosSaleTest, TotalsRoundLineAmountsOnlyWhenAskedAndTheSumAlwaysToTwoPlaces) {
    goods("100002", "称重", "", 1.3333, 100);
    TF_PosMainForm* w = till();
    Person p(w);
    p.click("tbh");
    for (int i = 0; i < 3; ++i) p.scan("称重");
    // 3 × 1.3333 = 3.9999 shows as 4.
    EXPECT_EQ(w->hjje->text(), "4");
    EXPECT_DOUBLE_EQ(num("SELECT ls_zje FROM jxc_lsxssp ORDER BY id LIMIT 1"), 1.3333);
    Comm::settings.csZjews = "1";
    Comm::settings.csJews = "1";
    w->updateBottomHjje();
    EXPECT_DOUBLE_EQ(num("SELECT ls_zje FROM jxc_lsxssp ORDER BY id LIMIT 1"), 1.3);
    EXPECT_EQ(w->hjje->text(), "3.9");
}

class PosLineEditTest : public PosSaleTest {
protected:
    // Two lines of the cashier (tea 12.5, a cup as a gift) and one of another cashier under the number.
    TF_PosMainForm* sale(Person& p, TF_PosMainForm* w) {
        goods("100002", "玻璃茶杯", "6901000000028", 6, 40);
        p.click("tbh");
        p.scan("6901000000028");
        p.press(Qt::Key_F4);
        p.scan("6901000000011");
        exec(
            "INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_taxdj, ls_sl, ls_zje, ls_dzl, ls_dhdj, a_name, "
            "t_zp) "
            "VALUES (?, '100001', 12.5, 12.5, 1, 12.5, 1, 12.5, '小王', '')",
            {w->currentSaleNo});
        return w;
    }
};

TEST_F(PosLineEditTest, TheWholeSaleDiscountReachesTheCashiersOwnLinesAndLeavesGiftsAtZero) {
    TF_PosMainForm* w = till();
    Comm::settings.csPosdj = "1";
    Person p(w);
    sale(p, w);
    p.press(Qt::Key_F3);
    ASSERT_TRUE(w->RzPanel_Yxsp->isVisible());
    EXPECT_EQ(p.focus(), w->yxZk);
    EXPECT_EQ(w->yxName->text(), "龙井茶");
    p.keys("0.8");
    EXPECT_DOUBLE_EQ(w->yxDj->value(), 10);
    p.press(Qt::Key_F8);
    EXPECT_TRUE(w->cbZdzk->isChecked());
    p.press(Qt::Key_F5);
    EXPECT_FALSE(w->RzPanel_Yxsp->isVisible());
    EXPECT_EQ(lines(w),
              (std::vector<Line>{line("100002", 1, 0, 0.8, 0, "(赠品)"), line("100001", 1, 12.5, 0.8, 10)}));
    EXPECT_DOUBLE_EQ(num("SELECT ls_zje FROM jxc_lsxssp WHERE a_name = '小王'"), 12.5);
    EXPECT_EQ(w->hjje->text(), "10");
    EXPECT_EQ(p.focus(), w->tbh);
}

TEST_F(PosLineEditTest, PriceAndQuantityEditsTheirRefusalsAndThePermanentPrice) {
    TF_PosMainForm* w = till();
    Comm::settings.csPosdj = "1";
    Comm::settings.csZdzk = "0.7";
    Person p(w);
    sale(p, w);
    struct Refusal {
        Qt::Key key;
        std::vector<std::pair<const char*, const char*>> typed;  // field, text
        const char* message;
    };
    const char* range = "折扣率必须大于0且不能大于1，请重新输入！";
    const Refusal refusals[] = {
        {Qt::Key_F3, {{"yxZk", "0.5"}}, "商品的最低折扣为：“0.7”，\r\n\r\n打折率不能低于最低折扣！"},
        {Qt::Key_F3, {{"yxDj", "-1"}}, "单价不能为负数，请重新输入！"},
        {Qt::Key_Slash, {{"yxXsl", "0"}}, "数量必须大于0，请重新输入！"},
        // A discount is a factor in (0, 1]: 100 is not "100 per cent off" but a hundred times the price.
        {Qt::Key_F3, {{"yxZk", "100"}}, range},
        {Qt::Key_F3, {{"yxZk", "0"}}, range},
        {Qt::Key_F3, {{"yxZk", "1.2"}}, range},
        // The fields take as many characters as the back office's; a product the columns cannot hold
        // is refused.
        {Qt::Key_F3, {{"yxDj", "9999999999999"}, {"yxXsl", "99999"}}, "金额超出范围，请重新输入！"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.message);
        p.press(r.key);
        for (const auto& [field, text] : r.typed) p.type(QLatin1String(field), QLatin1String(text));
        p.press(Qt::Key_F7);
        ui->info(QString::fromUtf8(r.message));
        p.press(Qt::Key_F5);
        EXPECT_TRUE(ui->finished());
        EXPECT_TRUE(w->RzPanel_Yxsp->isVisible());
        p.press(Qt::Key_Escape);
        EXPECT_FALSE(w->RzPanel_Yxsp->isVisible());
        EXPECT_EQ(p.focus(), w->tbh);
    }
    EXPECT_EQ(lines(w).back(), line("100001", 1, 12.5, 1, 12.5));
    EXPECT_DOUBLE_EQ(num("SELECT g_sj FROM jxc_goods WHERE g_sn = '100001'"), 12.5);
    // A number longer than the back office's price field is cut to its length as typed.
    p.press(Qt::Key_F3);
    p.type("yxDj", "1000000000000000000000000000000");
    EXPECT_EQ(w->yxDj->text().size(), w->yxDj->maxLength());
    p.press(Qt::Key_Escape);

    // Quantity mode: price, discount and the boxes are shut; Enter in the new quantity saves.
    p.press(Qt::Key_Slash);
    EXPECT_FALSE(w->yxDj->isEnabled());
    EXPECT_FALSE(w->cbYjgb->isEnabled());
    EXPECT_EQ(p.focus(), w->yxXsl);
    p.keys("3");
    p.press(Qt::Key_Return);
    EXPECT_EQ(lines(w).back(), line("100001", 3, 12.5, 1, 37.5));
    EXPECT_DOUBLE_EQ(num("SELECT ls_zcb FROM jxc_lsxssp WHERE g_sn = '100001' AND a_name = 'admin'"), 24);

    // A price typed moves the discount; F7 keeps the price for the goods.
    p.press(Qt::Key_F3);
    p.type("yxDj", "11");
    EXPECT_DOUBLE_EQ(w->yxZk->value(), 0.88);
    p.press(Qt::Key_F7);
    p.press(Qt::Key_F5);
    EXPECT_EQ(lines(w).back(), line("100001", 3, 12.5, 0.88, 33));
    EXPECT_DOUBLE_EQ(num("SELECT g_sj FROM jxc_goods WHERE g_sn = '100001'"), 11);
    // A price typed above the original is the new price at no discount.
    p.press(Qt::Key_F3);
    p.type("yxDj", "15");
    p.press(Qt::Key_F5);
    EXPECT_EQ(lines(w).back(), line("100001", 3, 15, 1, 45));

    // A discount already below the lowest is refused in quantity mode too.
    exec("UPDATE jxc_lsxssp SET ls_dzl = 0.5 WHERE g_sn = '100001' AND a_name = 'admin'");
    w->openGridViewData(w->currentSaleNo);
    w->cxGrid2->setCurrentRow(1);
    p.press(Qt::Key_Slash);
    ui->info("商品的最低折扣为：“0.7”，\r\n\r\n打折率不能低于最低折扣！");
    p.press(Qt::Key_F5);
    EXPECT_TRUE(ui->finished());
}

TEST_F(PosSaleTest, ScansAfterALineEditReachTheBarcodeField) {
    goods("100002", "玻璃茶杯", "6901000000028", 6, 40);
    goods("100003", "茶盘", "6901000000035", 30, 5);
    TF_PosMainForm* w = till();
    Person p(w);
    p.click("tbh");
    p.scan("6901000000011");
    // 修改数量, saved with a click on its button.
    p.press(Qt::Key_Slash);
    p.keys("2");
    p.click("btnYxSave");
    EXPECT_EQ(p.focus(), w->tbh);
    p.scan("6901000000028");
    // A line picked in the grid, then 修改数量 saved with Enter.
    ASSERT_TRUE(p.clickCell("cxGrid2", 0, QStringLiteral("g_name")));
    EXPECT_EQ(p.focus(), w->tbh);
    p.press(Qt::Key_Slash);
    p.keys("3");
    p.press(Qt::Key_Return);
    EXPECT_EQ(p.focus(), w->tbh);
    p.scan("6901000000035");
    EXPECT_EQ(lines(w), (std::vector<Line>{line("100001", 3, 12.5, 1, 37.5), line("100002", 1, 6, 1, 6),
                                           line("100003", 1, 30, 1, 30)}));
}

TEST_F(PosLineEditTest, PriceChangesNeedASupervisorWhileTheTillMayNotChangePrices) {
    exec("UPDATE jxc_admin SET a_pwd = ?, a_pos = 1 WHERE a_name = 'admin'", {Comm::HashPassword("8888")});
    TF_PosMainForm* w = till();
    Comm::settings.csPosdj = "0";
    Person p(w);
    sale(p, w);
    ui->modal("TF_Posxs_Login", [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "修改售价-柜长授权");
        Person s(&d);
        s.press(Qt::Key_Escape);
        return d.result();
    });
    p.press(Qt::Key_F3);
    EXPECT_FALSE(w->RzPanel_Yxsp->isVisible());
    ui->modal("TF_Posxs_Login", [](QDialog& d) {
        Person s(&d);
        s.type("tpwd", "8888");
        s.press(Qt::Key_Return);
        return d.result();
    });
    p.press(Qt::Key_F3);
    EXPECT_TRUE(w->RzPanel_Yxsp->isVisible());
    EXPECT_TRUE(ui->finished());
}

TEST_F(PosLineEditTest, DeleteKeysRemoveTheCashiersLines) {
    TF_PosMainForm* w = till();
    Person p(w);
    sale(p, w);
    p.press(Qt::Key_Delete);  // the tea, the current line
    EXPECT_EQ(lines(w), std::vector<Line>{line("100002", 1, 0, 1, 0, "(赠品)")});
    ui->ask(false, "您确定要删除所有信息吗！");
    p.press(Qt::Key_PageDown);
    EXPECT_EQ(lines(w).size(), 1u);
    ui->ask(true, "您确定要删除所有信息吗！");
    p.press(Qt::Key_PageDown);
    EXPECT_TRUE(ui->finished());
    EXPECT_TRUE(lines(w).empty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_lsxssp WHERE a_name = '小王'"), 1);
    EXPECT_EQ(w->pos_Status->text(), "待销售状态");
    EXPECT_TRUE(w->comCk->isEnabled());
    // With no line the key leaves the barcode field alone.
    p.type("tbh", "69");
    p.press(Qt::Key_Delete);
    EXPECT_EQ(w->tbh->text(), "69");
}

TEST_F(PosSaleTest, TwoTillsStartingOneNumberEndWithTwoSales) {
    for (const char* other : {"小王", "admin"}) {
        SCOPED_TRACE(other);
        exec("DELETE FROM jxc_lsxssp");
        TF_PosMainForm* w = till();
        ASSERT_EQ(w->currentSaleNo, "XS24032010001");
        Person p(w);
        p.click("tbh");
        // The other till writes its first line under the same number while this one scans.
        const bool done = MeanwhileOnAnotherConnection(
            {QStringLiteral("INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_sl, ls_zje, a_name) VALUES "
                            "('XS24032010001', '100001', 1, 12.5, '") +
             QString::fromUtf8(other) + QStringLiteral("')")},
            [&] { p.scan("6901000000011"); });
        ASSERT_TRUE(done);
        EXPECT_EQ(w->currentSaleNo, "XS24032010002");
        EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_lsxssp WHERE gl_djh = 'XS24032010001'"), 1);
        EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_lsxssp WHERE gl_djh = 'XS24032010002'"), 1);
        EXPECT_EQ(lines(w).size(), 1u);
    }
}

// In the middle of a sale the number gives way only to someone else's row under it: the cashier's lines
// then move with the new one to a fresh number; his own line written from another till stays in the sale.
TEST_F(PosSaleTest, ANumberTakenInTheMiddleOfASaleMovesTheCashiersLines) {
    const struct {
        const char* written;
        const char* saleNo;  // the number of the sale after the next scan
        int left;            // rows left under the first number in the line table
    } cases[] = {
        {"INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_sl, ls_zje, a_name) VALUES (?, '100001', 1, 12.5, '小王')",
         "XS24032010002", 1},
        {"INSERT INTO jxc_posxssp (gl_djh, g_sn, a_name) VALUES (?, '100001', 'admin')", "XS24032010002", 0},
        {"INSERT INTO jxc_lsxssptemp (gl_djh, g_sn, a_name) VALUES (?, '100001', 'admin')", "XS24032010002",
         0},
        {"INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_sl, ls_zje, a_name) VALUES (?, '100001', 1, 12.5, "
         "'admin')",
         "XS24032010001", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        for (const char* t : {"jxc_lsxssp", "jxc_posxssp", "jxc_lsxssptemp"})
            exec(QStringLiteral("DELETE FROM ") + t);
        TF_PosMainForm* w = till();
        Person p(w);
        p.click("tbh");
        p.scan("6901000000011");
        ASSERT_EQ(w->currentSaleNo, "XS24032010001");
        exec(QString::fromUtf8(c.written), {w->currentSaleNo});
        p.scan("6901000000011");
        EXPECT_EQ(w->currentSaleNo, QString::fromLatin1(c.saleNo));
        EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_lsxssp WHERE gl_djh = 'XS24032010001'"), c.left);
        EXPECT_EQ(lines(w).size(), c.left == 3 ? 3u : 2u);
        EXPECT_EQ(w->hjsl->text(), c.left == 3 ? "3" : "2");
    }
}

class PosMemberTest : public PosSaleTest {
protected:
    void SetUp() override {
        PosSaleTest::SetUp();
        exec("INSERT INTO jxc_hyfl (hl_sn, hl_name, hl_zk) VALUES ('100009', '金卡', 0.9)");
        const char* rows[][6] = {
            {"100011", "8801", "张三", "13900001111", "", "2099-12-31"},
            {"100012", "8802", "李四", "13900002222", "", "2099-12-31"},
            {"100013", "8803", "王五", "13700003333", "1", "2099-12-31"},
            {"100014", "8804", "赵六", "13600004444", "", "2020-01-01"},
        };
        for (const auto& r : rows)
            exec(
                "INSERT INTO jxc_hyxx (hy_sn, hy_bh, hy_name, hy_mobile, hy_tele, hl_sn, hh_sn, hy_status, "
                "hy_dqrq, hy_jf, hy_zhje, hy_mm) VALUES (?, ?, ?, ?, '', '100009', '100001', 1, ?, 50, 100, "
                "?)",
                {r[0], r[1], QString::fromUtf8(r[2]), r[3], r[5],
                 QString::fromLatin1(r[4]).isEmpty() ? QString() : Comm::HashPassword("123")});
    }
};

TEST_F(PosMemberTest, APartOfAMobileFindsOneMemberAndRepricesTheLines) {
    TF_PosMainForm* w = till();
    Person p(w);
    p.click("tbh");
    p.scan("6901000000011");
    EXPECT_EQ(w->currentMemberSn, "100001");
    p.press(Qt::Key_F2);
    EXPECT_EQ(p.focus(), w->hy_bh);
    p.keys("0001111");
    p.press(Qt::Key_Return);
    EXPECT_EQ(w->hy_bh->text(), "8801");
    EXPECT_EQ(w->currentMemberSn, "100011");
    EXPECT_EQ(w->hyName->text(), "张三");
    EXPECT_EQ(w->hyLevel->text(), "金卡");
    EXPECT_EQ(w->hyBalance->text(), "100");
    EXPECT_EQ(lines(w), std::vector<Line>{line("100001", 1, 12.5, 0.9, 11.25)});
    EXPECT_EQ(w->hjje->text(), "11.25");

    // Nothing found keeps the member; several show the list, a pick applies.
    p.type("hy_bh", "555");
    ui->info("会员信息不存在！");
    p.press(Qt::Key_Return);
    EXPECT_EQ(w->currentMemberSn, "100011");
    p.type("hy_bh", "139");
    p.press(Qt::Key_Return);
    ASSERT_TRUE(w->hyPicker->isVisible());
    EXPECT_EQ(w->hyPicker->grid->totalRowCount(), 2);  // the lapsed card is not listed
    w->hyPicker->grid->setCurrentRow(1);
    p.click(w->hyPicker->btnOK);
    EXPECT_FALSE(w->hyPicker->isVisible());
    EXPECT_EQ(w->currentMemberSn, "100012");
    EXPECT_TRUE(ui->finished());
}

TEST_F(PosMemberTest, ACancelledPasswordAppliesTheWalkInAndALapsedCardStillApplies) {
    TF_PosMainForm* w = till();
    Person p(w);
    p.type("hy_bh", "8803");
    ui->modal("TF_Posxs_HyPwd", [](QDialog& d) {
        Person s(&d);
        s.press(Qt::Key_Escape);
        return d.result();
    });
    p.press(Qt::Key_Return);
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(w->currentMemberSn, "100001");
    EXPECT_EQ(w->hyName->text(), "无卡客户");

    // A recalled sale names the card itself: the look-up ignores status and expiry.
    w->hy_bh->setText("8804");
    w->setHyxx();
    EXPECT_EQ(w->currentMemberSn, "100014");
}

TEST_F(PosMemberTest, AMemberDayGivesEveryLineTheDayFactor) {
    TF_PosMainForm* w = till();
    Comm::isMemberDay = "1";
    Comm::jfHyrzk = "0.85";
    Person p(w);
    p.click("tbh");
    p.scan("6901000000011");
    p.scan("6901000000011");
    p.press(Qt::Key_F4);
    p.type("hy_bh", "8801");
    p.press(Qt::Key_Return);
    EXPECT_EQ(lines(w), (std::vector<Line>{line("100001", 1, 12.5, 0.85, 10.625),
                                           line("100001", 1, 0, 0.85, 0, "(赠品)")}));
}

TEST_F(PosMemberTest, TopUpNeedsAMemberAndShowsTheNewBalance) {
    TF_PosMainForm* w = till();
    ui->info("请先选中会员，然后才能充值！");
    w->menuHyxfClick();
    Person p(w);
    p.type("hy_bh", "8801");
    p.press(Qt::Key_Return);
    ui->modal("TF_Hyxf",
              [](QDialog& d) {
                  EXPECT_EQ(Comm::argMode, "100011");
                  Person s(&d);
                  s.type("edtJe", "50");
                  s.press(Qt::Key_F5);
                  return d.result();
              })
        .modal("TF_Hygl_Sf",
               [](QDialog& c) {
                   Person cashier(&c);
                   cashier.press(Qt::Key_F5);
                   return c.result();
               })
        .info("会员充值成功！");
    w->menuHyxfClick();
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(w->hyBalance->text(), "150");
}

}  // namespace

// A scanned code's goods lead the look-up even where the database has no statistics yet (a new or
// just-filled shop): walking the warehouse's stock rows first grows with the goods.
TEST_F(PosSaleTest, AScanLooksUpTheGoodsBeforeTheirStockWithoutStatistics) {
    SKIP_ON_POSTGRES("the server plans with its autovacuum's statistics");
    exec("DELETE FROM sqlite_stat1");
    exec("ANALYZE sqlite_schema");  // the planner forgets what it had read
    DBO::Params params;
    const QString sql = PosSale::ScannedGoodsSql(QStringLiteral("6901000000011"), QStringLiteral("100001"),
                                                 false, QString(), QStringLiteral("2024-03-05"), params);
    const DBO::Rows plan = DBO::OpenSelectSql(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params);
    QStringList loops;
    for (int i = 0; i < plan.count(); ++i) {
        const QString detail = plan.text(i, "detail");
        if (plan.integer(i, "parent") == 0 && !detail.contains(QLatin1String("SUBQUERY"))) loops << detail;
    }
    ASSERT_FALSE(loops.isEmpty());
    std::string all = loops.join(QStringLiteral(" | ")).toStdString();
    // The first loop reads the goods by their code (one index or each of the two).
    EXPECT_TRUE(loops.first().contains(QLatin1String("MULTI-INDEX OR")) ||
                loops.first().startsWith(QLatin1String("SEARCH g ")))
        << all;
    EXPECT_FALSE(loops.first().contains(QLatin1String(" k "))) << all;
}
