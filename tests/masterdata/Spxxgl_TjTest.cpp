/*
 * Exercises a price change at three levels: the sentence that describes it, the window that stores
 * it and logs it, and the discount dialogs opened from that window. The fixture seeds one goods
 * and two member levels, stops the clock and puts the goods number into Comm::argGoodsSn before
 * the window is activated. The tests then act through fields, clicks and scripted modal dialogs,
 * and read the result back from the tables. Dialogs pass values through shared Comm arguments, so
 * several checks are about when those are filled and when they are emptied again.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTimeEdit>

#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommSession.h"
#include "masterdata/PriceRules.h"
#include "masterdata/Spxxgl_Dxdz.h"
#include "masterdata/Spxxgl_Dxdz2.h"
#include "masterdata/Spxxgl_Tj.h"
#include "platform/DataGrid.h"
#include "platform/NumberEdit.h"
#include "tests/support/DbFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

using MasterData::PriceState;

TEST(PriceChangeSentenceTest, PiecesInTheirOrderWithStraightQuotes) {
    PriceState base;
    base.jj = 8;
    base.sj = 10;
    base.dzll = 1;
    // Copies base and applies one change to the copy, so a case differs from base in just the
    // fields its lambda names.
    auto with = [&](auto change) {
        PriceState s = base;
        change(s);
        return s;
    };
    struct Case {
        const char* what;
        PriceState stored;
        PriceState entered;
        QString item;
        QString sentence;
    };
    // A piece appears when its own field differs. "To special" leaves tj at 0, so the member price
    // alone follows; "to not special" drops tj from 9 to 0 and still reports no price.
    const Case cases[] = {
        {"nothing changed", base, base, "", ""},
        {"sale price", base, with([](PriceState& s) { s.sj = 12; }), "", "\"预设售价\"由\"10\"调为\"12\";"},
        {"purchase price and discount", base, with([](PriceState& s) { s.jj = 8.5, s.dzll = 0.95; }), "",
         "\"预设进价\"由\"8\"调为\"8.5\";\"折扣率\"由\"1\"调为\"0.95\";"},
        {"out of use", base, with([](PriceState& s) { s.jy = true; }), "", "由\"使用\"调为\"停止使用\";"},
        {"back into use", with([](PriceState& s) { s.jy = true; }), base, "", "由\"停止使用\"调为\"使用\";"},
        {"to special", base, with([](PriceState& s) { s.tjsp = true, s.tj = 0, s.hyj = 5; }), "",
         "调为\"特价商品\";\"会员价\"由\"0\"调为\"5\";"},
        {"to not special", with([](PriceState& s) { s.tjsp = true, s.tj = 9; }), base, "",
         "调为\"非特价商品\";"},
        {"to a period", base, with([](PriceState& s) {
             // Switching a period on quotes both ends in full and closes with a full stop; the
             // next case shows that switching it off mentions no dates.
             s.tjqx = true, s.ks = "2026-05-01 00:00:00", s.js = "2026-05-31 23:59:00";
         }),
         "", "调为\"有特价期限\";期限从\"2026-05-01 00:00:00\"至\"2026-05-31 23:59:00\"."},
        {"no period", with([](PriceState& s) { s.tjqx = true; }), base, "", "调为\"无特价期限\";"},
        {"per-item discount first", base, with([](PriceState& s) { s.sj = 11; }), "0.85",
         "商品单项打折，单项折扣调整为：0.85\"预设售价\"由\"10\"调为\"11\";"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MasterData::PriceChangeSentence(c.stored, c.entered, c.item), c.sentence) << c.what;
}

// Opens the price window on goods 10010001, with the shop manager logged in and 2026-05-20 as
// today.
class Spxxgl_TjTest : public DbFixture {
protected:
    TF_Spxxgl_Tj* w = nullptr;
    void SetUp() override {
        DbFixture::SetUp();
        logIn("店长");
        Comm::Clock::set(QDateTime(QDate(2026, 5, 20), QTime(10, 0)));
        // Levels already in the database would add rows to the discount dialog, and the tests
        // address its rows by number.
        exec("DELETE FROM jxc_hyfl");
        exec(
            "INSERT INTO jxc_hyfl (hl_sn, hl_name, hl_zk, hl_jfxx, hl_jfsx, hl_pfsp) VALUES "
            "('L1', '金卡', 0.8, 0, 0, 0), ('L2', '普卡', 0.95, 0, 0, 0)");
        // The three purchase prices start apart, at 8, 7 and 7.5, so a save that sets them all to
        // one value can be told from one that sets g_jj alone.
        exec(
            "INSERT INTO jxc_goods (g_sn, g_name, gc_sn, g_jj, g_scjj, g_pjjj, g_sj, g_dzll, g_jy, g_tjsp, "
            "g_tj, "
            "g_hyj, g_tjqx, g_dxdz) VALUES ('10010001', '可乐', '1001', 8, 7, 7.5, 10, 1, 0, 0, 0, 0, 0, 0)");
        // One level owns a discount beforehand while the goods' g_dxdz mark is 0; the undo test
        // needs both as they are here.
        exec("INSERT INTO jxc_dxdz (g_sn, hl_sn, hl_dxzk) VALUES ('10010001', 'L2', 0.9)");
        // Has to be set before FormActivate below, since the window gets no other hint about which
        // goods to show.
        Comm::argGoodsSn = "10010001";
        w = F_Spxxgl_Tj();
        w->FormActivate();
    }
    static int logRows() { return DBO::QueryInt("SELECT count(*) FROM jxc_sptjb"); }
    // The column name is pasted into the SQL because a column can't be a bound value; callers pass
    // literals.
    static QString col(const char* c) {
        return DBO::QueryValue(QStringLiteral("SELECT %1 FROM jxc_goods WHERE g_sn = '10010001'").arg(c));
    }
    // Sets one level's per-item discount through the discount dialog and its entry dialog.
    static void setLevelDiscount(int row, const QString& discount) {
        // Expects the discount dialog to be activated already and its accessor to return that same
        // dialog, so the row chosen here is the one btnModiClick edits.
        TF_Spxxgl_Dxdz* d = F_Spxxgl_Dxdz();
        d->grid->setCurrentRow(row);
        UiScript ui;
        // Queued before the click, because the entry dialog is modal and btnModiClick does not
        // return until it has closed.
        ui.modal("TF_Spxxgl_Dxdz2", [discount](QDialog&) {
            TF_Spxxgl_Dxdz2* e = F_Spxxgl_Dxdz2();
            // Activation leaves this box clear, as the entry dialog's own test shows, so one click
            // ticks it. Unticked, the dialog would answer nothing.
            e->chkDz->click();
            Person person(e);
            person.type("tdxzk", discount);
            person.press(Qt::Key_F5);
            return 1;
        });
        d->btnModiClick();
        EXPECT_TRUE(ui.finished());
    }
};

TEST_F(Spxxgl_TjTest, RefusalsSaveNothing) {
    Person person(w);
    person.type("g_dzll", "0");
    UiScript ui;
    ui.info("商品折扣必须大于0！");
    person.press(Qt::Key_F5);
    // Puts the discount right again so that the next refusal can come from the special price
    // alone.
    person.type("g_dzll", "1");
    w->chkTjsp->click();  // fills both with the sale price
    EXPECT_EQ(w->g_tj->value(), 10);
    person.type("g_tj", "0");
    // Both prices must be zero to be refused here: the next test saves a special price of 0
    // together with a member price of 5.
    person.type("g_hyj", "0");
    ui.info("商品特价不能为0或负数！");
    person.press(Qt::Key_F5);
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(logRows(), 0);
    // The ticked box must not have reached the table either, as the refusal comes before anything
    // is written.
    EXPECT_EQ(col("g_tjsp"), "0");
}

TEST_F(Spxxgl_TjTest, SaveStoresPricesAndLogsOnlyChanges) {
    w->btnSaveClick();  // nothing changed
    EXPECT_EQ(logRows(), 0);

    // Loads the goods afresh after the first save, so the edits below are compared with the stored
    // prices.
    w->FormActivate();
    {
        // The prices typed, F5 while the member price still has the focus.
        Person person(w);
        person.type("g_jj", "9");
        person.type("g_sj", "12");
        Person(w).tick(w->chkJy, true);
        // The clicks depend on each other: special goods enables the period box, and the period
        // box enables the dates.
        w->chkTjsp->click();
        EXPECT_TRUE(w->chkTjqx->isEnabled());
        w->chkTjqx->click();
        EXPECT_TRUE(w->g_ks->isEnabled());
        w->g_ks->setDate(QDate(2026, 6, 1));
        // Only the days are set. The times keep their defaults, which is why 00:00:00 and 23:59:00
        // are expected in the stored period.
        w->g_js->setDate(QDate(2026, 6, 30));
        // Typed after the special box is clicked, because that click fills both prices with the
        // sale price and would overwrite earlier input.
        person.type("g_tj", "0");
        person.type("g_hyj", "5");
        person.press(Qt::Key_F5);
    }
    EXPECT_EQ(col("g_jj"), "9");
    // The single purchase price typed, 9, replaces the former 7 here and the 7.5 in g_pjjj.
    EXPECT_EQ(col("g_scjj"), "9");
    EXPECT_EQ(col("g_pjjj"), "9");
    EXPECT_EQ(col("g_sj"), "12");
    EXPECT_EQ(col("g_jy"), "1");
    EXPECT_EQ(col("g_tjsp"), "1");
    EXPECT_EQ(col("g_tj"), "0");
    EXPECT_EQ(col("g_hyj"), "5");
    EXPECT_EQ(col("g_ks"), "2026-06-01 00:00:00");
    EXPECT_EQ(col("g_js"), "2026-06-30 23:59:00");
    const DBO::Rows log = DBO::OpenSelectSql("SELECT g_sn, tj_rq, tj_nr, a_name FROM jxc_sptjb");
    // The unchanged save at the start logged nothing, so the one row belongs to the second save.
    ASSERT_EQ(log.count(), 1);
    EXPECT_EQ(log.text(0, "tj_rq"), "2026-05-20");
    EXPECT_EQ(log.text(0, "a_name"), "店长");
    // All changes of one save form one sentence. The special price went from 0 to 0 and is
    // therefore left out.
    EXPECT_EQ(log.text(0, "tj_nr"),
              "\"预设进价\"由\"8\"调为\"9\";\"预设售价\"由\"10\"调为\"12\";由\"使用\"调为\"停止使用\";"
              "调为\"特价商品\";\"会员价\"由\"0\"调为\"5\";"
              "调为\"有特价期限\";期限从\"2026-06-01 00:00:00\"至\"2026-06-30 23:59:00\".");

    // Reopened, the special goods shows its prices and period; dropping both clears the dates.
    w->FormActivate();
    EXPECT_TRUE(w->chkTjsp->isChecked());
    EXPECT_EQ(w->g_hyj->value(), 5);
    EXPECT_TRUE(w->chkTjqx->isChecked());
    EXPECT_EQ(w->g_js->date(), QDate(2026, 6, 30));
    EXPECT_EQ(w->g_jstime->time(), QTime(23, 59));
    w->chkTjsp->click();
    w->chkTjqx->click();
    w->btnSaveClick();
    EXPECT_EQ(col("g_hyj"), "0");
    // Tested with IS NULL because an empty string left in the column would otherwise look the same
    // as text.
    EXPECT_TRUE(DBO::RowExists("SELECT 1 FROM jxc_goods WHERE g_sn = '10010001' AND g_ks IS NULL"));
}

TEST_F(Spxxgl_TjTest, UnsavedDiscountDialogPutsEveryChangedLevelBack) {
    TF_Spxxgl_Dxdz* d = F_Spxxgl_Dxdz();
    // This dialog takes its goods number from argGhsSn, not from the argGoodsSn that the price
    // window uses.
    Comm::argGhsSn = "10010001";
    d->FormActivate();
    // Walk-in, 金卡 (no per-item), 普卡 (0.9).
    ASSERT_EQ(d->grid->rowCount(), 3);
    EXPECT_EQ(d->grid->value(2, "sp_zzzk").toDouble(), 0.9);
    // The two levels need different undoing: the first had no row, so its new one must be deleted;
    // the second had 0.9, which must return even after two changes in a row.
    setLevelDiscount(1, "0.7");
    setLevelDiscount(2, "0.6");
    setLevelDiscount(2, "0.65");
    // The single price follows from the sale price: 10 × 0.7 = 7.
    EXPECT_EQ(d->grid->value(1, "sp_zzdj").toDouble(), 7);
    EXPECT_EQ(Comm::argSource, "0.65");
    d->reject();
    EXPECT_EQ(DBO::QueryInt("SELECT count(*) FROM jxc_dxdz WHERE hl_sn = 'L1'"), 0);
    EXPECT_EQ(DBO::QueryValue("SELECT hl_dxzk FROM jxc_dxdz WHERE hl_sn = 'L2'"), "0.9");
    // The row count also rules out a second row left behind for the level that was changed twice.
    EXPECT_EQ(DBO::QueryInt("SELECT count(*) FROM jxc_dxdz"), 1);
    // The last discount entered is forgotten with the rows it belonged to, and the goods stay
    // unmarked.
    EXPECT_TRUE(Comm::argSource.isEmpty());
    EXPECT_EQ(col("g_dxdz"), "0");
}

TEST_F(Spxxgl_TjTest, SavedDiscountsMarkTheGoodsAndTheNextSaveLogsThem) {
    UiScript ui;
    // The script runs inside btnDxdzClick further down, with setLevelDiscount nesting a second
    // modal dialog in this one.
    ui.modal("TF_Spxxgl_Dxdz", [](QDialog&) {
        TF_Spxxgl_Dxdz* d = F_Spxxgl_Dxdz();
        setLevelDiscount(0, "0.88");  // walk-in: stored with an empty level
        setLevelDiscount(1, "0.85");
        d->btnSaveClick();
        return 1;
    });
    w->btnDxdzClick();
    EXPECT_TRUE(ui.finished());
    // The button clears the goods number it lent to the dialog once that has closed.
    EXPECT_TRUE(Comm::argGhsSn.isEmpty());
    EXPECT_EQ(col("g_dxdz"), "1");
    EXPECT_EQ(DBO::QueryValue("SELECT hl_dxzk FROM jxc_dxdz WHERE hl_sn = ''"), "0.88");
    EXPECT_EQ(DBO::QueryValue("SELECT hl_dxzk FROM jxc_dxdz WHERE hl_sn = 'L1'"), "0.85");
    w->btnSaveClick();
    // A discount alone is enough for a log row, even with all prices unchanged. It names the last
    // one entered, 0.85, and not the walk-in's 0.88.
    EXPECT_EQ(DBO::QueryValue("SELECT tj_nr FROM jxc_sptjb"), "商品单项打折，单项折扣调整为：0.85");
}

TEST_F(Spxxgl_TjTest, EntryDialogConvertsBetweenSinglePriceAndDiscount) {
    TF_Spxxgl_Dxdz2* e = F_Spxxgl_Dxdz2();
    // The sale price is the base of both conversions and is given before activation.
    e->setSalePrice(50);
    e->FormActivate();
    EXPECT_FALSE(e->tsj->isEnabled());
    e->chkDz->click();
    Person(e).fill(e->tsj, "45");
    e->tsjChange();
    // 45 / 50 = 0.9; the other way round below, 50 × 0.8 = 40.
    EXPECT_DOUBLE_EQ(e->tdxzk->value(), 0.9);
    Person(e).fill(e->tdxzk, "0.8");
    e->tdxzkChange();
    EXPECT_DOUBLE_EQ(e->tsj->value(), 40);
    // Not ticked: nothing is answered.
    e->FormActivate();
    e->btnSaveClick();
    // An empty argMode tells the caller that no discount was given.
    EXPECT_TRUE(Comm::argMode.isEmpty());
    // Without a sale price the discount takes the sale price instead of dividing by it.
    e->setSalePrice(0);
    e->FormActivate();
    e->chkDz->click();
    Person(e).fill(e->tsj, "5");
    e->tsjChange();
    // The sale price is 0, so the discount becomes 0 instead of the result of 5 / 0.
    EXPECT_DOUBLE_EQ(e->tdxzk->value(), 0);
}

}  // namespace
