/*
 * Drives the two goods dialogs, the one for new goods and the one for modification, together with
 * the goods list that opens them, against a test database, and then reads the tables and the
 * picture folder to see what a save left there. The save checks are also called directly on a
 * GoodsEntry, without a dialog. In the dialog cases a class or a stored goods is loaded first,
 * fields are filled next and a save comes last. Message boxes, questions, file choices and modal
 * dialogs are scripted on the ui object before the action that raises them. Settings, the role and
 * dialog arguments travel through shared Comm variables, so they are set before the step that
 * reads them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <cmath>
#include <functional>

#include "core/database/CommErrors.h"
#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommState.h"
#include "kit/GoodsClassTree.h"
#include "kit/Pictures.h"
#include "kit/dialogs/Spxxgl_Pic.h"
#include "masterdata/GoodsEdit.h"
#include "masterdata/Spxxgl.h"
#include "masterdata/Spxxgl_Add.h"
#include "masterdata/Spxxgl_Modi.h"
#include "platform/AppPaths.h"
#include "platform/Camera.h"
#include "platform/Modal.h"
#include "platform/NumberEdit.h"
#include "platform/Skins.h"
#include "tests/support/DbFixture.h"
#include "tests/support/Person.h"

namespace {

using MasterData::GoodsEntry;
using MasterData::SaveCheck;

// R and Q build the expected checks of the table below. A refusal and a question with the same
// text are different results, so the kind is part of each expectation.
SaveCheck R(const char* text) { return {SaveCheck::Kind::Refusal, QString::fromUtf8(text)}; }
SaveCheck Q(const QString& text) { return {SaveCheck::Kind::Question, text}; }
SaveCheck Q(const char* text) { return Q(QString::fromUtf8(text)); }

// Flattens a list of checks into one string, such as "R:text Q:text ", so that a single comparison
// covers kind, text and order, and a failure prints both lists in readable form. No checks give an
// empty string.
std::string describe(const std::vector<SaveCheck>& checks) {
    std::string out;
    for (const SaveCheck& c : checks)
        out += (c.kind == SaveCheck::Kind::Refusal ? "R:" : "Q:") + c.text.toStdString() + " ";
    return out;
}

// Gives each test the same settings, clock, classes and goods, plus helpers that work the dialogs.
// The helpers taking a GoodsEditor serve both dialogs, since both derive from it.
class GoodsEditorTest : public DbFixture {
protected:
    // The base fixture has to run first, because the inserts below need its database. The settings
    // are shared variables, so they are set again here for each test instead of relying on what
    // the previous one left.
    void SetUp() override {
        DbFixture::SetUp();
        logIn();
        Comm::csJews = "2";
        // With "1" taking a class also draws a goods code. The class panel test switches it to "0"
        // and then expects an empty code box.
        Comm::csSpbh = "1";
        Comm::csTmzdsc = "0";
        // A fixed day makes the dates written by a save predictable: month "2026-03" for the stock
        // total and "2026-03-15" for the ledger's gl_chkrq.
        Comm::Clock::set(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
        // Class 4 lies below class 3, and its number 1001100 begins with its parent's number 1001.
        // Code that picks the goods of a class by prefix would therefore also reach the sub-class.
        exec(
            "INSERT INTO jxc_goodsclass (gc_key, gc_pid, gc_cid, gc_sn, gc_name, gc_jm) VALUES "
            "(3, 1, 3, '1001', '饮料', 'YL'), (4, 3, 4, '1001100', '果汁', 'GZ')");
        // The first goods has every field filled, including barcode, commission and retail price,
        // so that a copy shows what is taken over and what is not. The second leaves size, colour,
        // maker and remark empty and has purchase price 3.
        exec(
            "INSERT INTO jxc_goods (g_sn, g_name, g_sptm, gc_sn, gc_cid, dw_name, gg_name, color_name, g_jj, "
            "g_sj, "
            "g_lsj, g_zdkc, g_tclb, g_tc, g_sccs, g_bz, g_jy, g_kc, g_zhxs) VALUES "
            "('10010001', '可乐', '6901', '1001', 3, '瓶', '330ml', '红色', 2.5, 3.5, 9, 4, 1, 0.5, "
            "'可口可乐', "
            "'冷藏', 0, 0, 1), "
            "('10010002', '橙汁', '6902', '1001', 3, '瓶', '', '', 3, 4, 0, 0, 0, 0, '', '', 0, 0, 1)");
    }
    void TearDown() override {
        CameraView::setStandInFrame({});
        DbFixture::TearDown();
    }
    // Tests name goods by code while the dialogs load them by id, so the id is looked up at the
    // moment of use. After a changed code the lookup must use the new one.
    static int idOf(const QString& sn) {
        return DBO::QueryInt("SELECT id FROM jxc_goods WHERE g_sn = ?", {sn});
    }
    static QString pictures() { return AppPaths::path(QStringLiteral("picture")); }

    // The new-goods dialog opened from the goods list, its class taken from the panel.
    TF_Spxxgl_Add* openAdd(const QString& classKey = QStringLiteral("3")) {
        // The document kind is set before the dialog is fetched and activated. "spxxgl" is the
        // goods list's own mode, where the opening stock can be typed and a save leaves the dialog
        // open; compare the "cgjh" case further down.
        Comm::argDocKind = QStringLiteral("spxxgl");
        TF_Spxxgl_Add* d = F_Spxxgl_Add();
        d->FormActivate();
        takeClass(d, classKey);
        return d;
    }
    // Goes the way a user does: open the panel, select the tree node, confirm. Confirming is the
    // step that hands the class to the dialog, and with it the code and barcode where the settings
    // ask for them.
    static void takeClass(GoodsEditor* d, const QString& classKey) {
        d->showClassPanel();
        d->classTree->selectKey(classKey);
        d->btnClassOKClick();
    }
    // Typed into the field and left with Tab, as a person fills the dialog.
    static void enter(QWidget* d, QWidget* field, const QString& text) {
        // The closing Tab takes the focus out of the field, so whatever the dialog does on leaving
        // a field has happened before the caller goes on.
        Person p(d);
        p.type(field, text);
        p.tab();
    }
    // Fills name, unit and purchase price, which together with a class and a code are enough for a
    // save without refusal. The class must already have been taken, as openAdd does.
    static void fillNew(GoodsEditor* d, const QString& name, double price) {
        enter(d, d->g_name, name);
        d->ComDw->setEditText(QStringLiteral("瓶"));
        enter(d, d->g_jj, QString::number(price));
    }
};

// ---- The save checks of both dialogs, in their order ----

TEST_F(GoodsEditorTest, SaveChecksInTheDialogsOrder) {
    // One row changes a valid entry in a single respect and names the checks expected from each
    // dialog. Two lists are needed because the dialogs differ in wording, in order and in which
    // checks they make at all.
    struct Case {
        const char* what;
        std::function<void(GoodsEntry&)> change;
        std::vector<SaveCheck> onNew, onModify;
    };
    const QString kZero = MasterData::kZeroCostQuestion;
    // Expected lists are compared whole, so a row with {} also proves that no other check speaks
    // up.
    const std::vector<Case> cases = {
        {"valid", [](GoodsEntry&) {}, {}, {}},
        {"no class",
         [](GoodsEntry& e) { e.className.clear(); },
         {R("类别名称必须填写！")},
         {R("类别名称必须填写！")}},
        {"blank code",
         [](GoodsEntry& e) { e.sn = "  "; },
         {R("商品编号必须填写！")},
         {R("商品编号必须填写！")}},
        {"blank name",
         [](GoodsEntry& e) { e.name = " "; },
         {R("商品名称必须填写！")},
         {R("商品名称必须填写！")}},
        {"no unit",
         [](GoodsEntry& e) { e.unit.clear(); },
         {R("商品单位必须填写！")},
         {R("商品单位必须填写！")}},
        {"unit item",
         [](GoodsEntry& e) { e.unit = MasterData::kNewUnitItem; },
         {R("商品单位必须填写！")},
         {R("商品单位必须填写！")}},
        {"size item",
         [](GoodsEntry& e) { e.size = MasterData::kNewSizeItem; },
         {R("商品规格型号错误，请重新填写！")},
         {R("商品规格型号错误，请重新填写！")}},
        {"colour item",
         [](GoodsEntry& e) { e.colour = MasterData::kNewColourItem; },
         {R("商品颜色错误，请重新填写！")},
         {R("商品颜色错误，请重新填写！")}},
        {"negative commission",
         [](GoodsEntry& e) {
             // The sign is only looked at when a commission type is set. The next row has the same
             // -1 with type 0 and passes in both dialogs.
             e.commissionType = 1;
             e.commission = -1;
         },
         {R("提成数据不能为负数！")},
         {R("提成数据不能为负数！")}},
        {"negative value without commission", [](GoodsEntry& e) { e.commission = -1; }, {}, {}},
        {"code of other goods",
         [](GoodsEntry& e) { e.sn = "10010001 "; },
         {R("商品编号已经存在，请重新输入！")},
         {R("商品编号已存在！")}},
        {"barcode of other goods",
         [](GoodsEntry& e) { e.barcode = "6901"; },
         {Q("商品条码已经存在，确认输入吗？")},
         {Q("商品条码已经存在，确认输入吗？")}},
        {"own barcode", [](GoodsEntry& e) { e.barcode = "6902"; }, {Q("商品条码已经存在，确认输入吗？")}, {}},
        {"same name, warned",
         [](GoodsEntry& e) {
             // 可乐 is the name of goods 10010001. Equal names are allowed and only lead to a
             // question when warnSameName is set, as the row after this one shows; the question's
             // wording differs between the dialogs.
             e.name = "可乐";
             e.warnSameName = true;
         },
         {Q("商品名称已经存在，确认输入吗？")},
         {Q("商品名称已经存在，确认修改吗？")}},
        {"same name, not warned", [](GoodsEntry& e) { e.name = "可乐"; }, {}, {}},
        {"zero price with opening stock",
         [](GoodsEntry& e) {
             // Zero cost matters only when opening stock is booked with it, here 5 pieces at price
             // 0. A modification books no opening stock, so it expects no question.
             e.purchase = 0;
             e.openingQty = 5;
         },
         {Q(kZero)},
         {}},
        {"zero price without opening stock", [](GoodsEntry& e) { e.purchase = 0; }, {}, {}},
        {"negative opening stock", [](GoodsEntry& e) { e.openingQty = -5; }, {R("期初库存不能为负数！")}, {}},
        {"price that is no number",
         [](GoodsEntry& e) { e.purchase = std::nan(""); },
         {R("预设进价不是有效数字！")},
         {R("预设进价不是有效数字！")}},
        {"sale price beyond the column",
         [](GoodsEntry& e) { e.sale = 1e20; },
         {R("预设售价不是有效数字！")},
         {R("预设售价不是有效数字！")}},
        // New goods refuse the commission before asking; the modification asks first.
        {"barcode and negative commission",
         [](GoodsEntry& e) {
             // Barcode 6901 alone gives a question and type 2 with -3 alone gives a refusal.
             // Together, new goods return just the refusal, while a modification returns the
             // question first and the refusal after it.
             e.barcode = "6901";
             e.commissionType = 2;
             e.commission = -3;
         },
         {R("提成数据不能为负数！")},
         {Q("商品条码已经存在，确认输入吗？"), R("提成数据不能为负数！")}},
        {"all three questions",
         [](GoodsEntry& e) {
             // Questions do not stop the checks, so they come back together and in this order:
             // barcode, name, zero cost. The modification lacks the third.
             e.barcode = "6901";
             e.name = "可乐";
             e.warnSameName = true;
             e.purchase = 0;
             e.openingQty = 1;
         },
         {Q("商品条码已经存在，确认输入吗？"), Q("商品名称已经存在，确认输入吗？"), Q(kZero)},
         {Q("商品条码已经存在，确认输入吗？"), Q("商品名称已经存在，确认修改吗？")}},
    };
    for (const Case& c : cases) {
        // A new valid entry for each row keeps one row's change from reaching the next.
        GoodsEntry e;
        e.className = "饮料";
        e.gcSn = "1001";
        e.gcCid = "3";
        e.sn = "10010002";
        e.name = "雪碧";
        e.unit = "瓶";
        e.purchase = 2;
        e.warehouseSn = "100001";
        c.change(e);
        // New goods are checked on a copy, because their code may have to differ from the one the
        // modification needs. Codes that a row changed itself, such as "10010001 " or blanks, are
        // kept.
        GoodsEntry fresh = e;
        if (fresh.sn == "10010002") fresh.sn = "10010009";  // the new goods' own code is free
        EXPECT_EQ(describe(MasterData::NewGoodsChecks(fresh)), describe(c.onNew)) << c.what;
        // These two tie the entry to the stored row 10010002, so its own code and barcode do not
        // count as duplicates. That is why "own barcode" asks for new goods but expects nothing
        // here.
        e.id = idOf("10010002");
        e.loadedSn = "10010002";
        EXPECT_EQ(describe(MasterData::ModifiedGoodsChecks(e)), describe(c.onModify)) << c.what;
    }
}

// Two programs save one new code at once: both pass the dialog's check, the second save finds the
// code taken under the write lock and is refused; the database itself takes no second row either.
TEST_F(GoodsEditorTest, TwoProgramsSavingOneCodeStoreItOnce) {
    GoodsEntry e;
    e.className = "饮料";
    e.gcSn = "1001";
    e.gcCid = "3";
    e.sn = "10010003";
    e.name = "雪碧";
    e.unit = "瓶";
    e.warehouseSn = "100001";
    ASSERT_TRUE(MasterData::NewGoodsChecks(e).empty());
    {
        // A second named connection to the same database plays the other program. Its row arrives
        // after the check above has passed and before InsertGoods runs, which is the gap being
        // tested.
        QSqlDatabase other = QSqlDatabase::cloneDatabase(DBO::kMain, QStringLiteral("t_other_program"));
        ASSERT_TRUE(other.open());
        QSqlQuery q(other);
        EXPECT_TRUE(q.exec("INSERT INTO jxc_goods (g_sn, g_name) VALUES ('10010003', '七喜')"));
        // the database refuses a second row of a code however it comes
        EXPECT_FALSE(q.exec("INSERT INTO jxc_goods (g_sn, g_name) VALUES ('10010003', '七喜')"));
        q.finish();
        other.close();
    }
    // Qt wants no QSqlDatabase or QSqlQuery of a connection to be alive when it is removed. The
    // block above exists to destroy both first.
    QSqlDatabase::removeDatabase(QStringLiteral("t_other_program"));
    try {
        MasterData::InsertGoods(e);
        // Reached only when InsertGoods returns normally; without this line a second save that
        // went through would pass unnoticed.
        ADD_FAILURE() << "saved a code twice";
    } catch (const Comm::Refusal& r) {
        EXPECT_EQ(r.message(), QStringLiteral("商品编号已经存在，请重新输入！"));
    }
    // A modification onto a code another program has just taken is refused the same way.
    GoodsEntry m = MasterData::ReadGoods(idOf("10010002"));
    // Only the code changes, the entry still refers to row 10010002. The counts below show that
    // the refused update left that row in place and the taken code with its single owner.
    m.sn = "10010003";
    EXPECT_THROW(MasterData::UpdateGoods(m), Comm::Refusal);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_goods WHERE g_sn = '10010003'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_goods WHERE g_sn = '10010002'"), 1);
}

// ---- Class panel, automatic code and barcode ----

TEST_F(GoodsEditorTest, ClassPanelGivesCodeAndBarcodeButAnExistingCodeIsRefused) {
    exec(
        "INSERT INTO jxc_goodsclass (gc_key, gc_pid, gc_cid, gc_sn, gc_name, gc_jm) VALUES "
        "(21, 1, 21, '1002', '日化', 'RH')");
    exec(
        "INSERT INTO jxc_goods (g_sn, g_name, gc_sn, gc_cid, g_jy) VALUES ('21000001', '香皂', '1002', 21, "
        "0)");
    // Switches the automatic barcode on; csTmscff then picks its rule. "1" puts the class number
    // before the code, 2 and 21000002 giving 221000002, and "0" uses the code alone.
    Comm::csTmzdsc = "1";
    Comm::csTmscff = "1";
    TF_Spxxgl_Add* d = openAdd("2");  // class number 2 shares the prefix of class 21's codes
    EXPECT_EQ(d->gc_name->text(), "默认类别");
    // The stored 21000001 belongs to class 21 but also begins with 2, so numbering goes on after
    // it. Starting class 2 at its own first number would ignore that code.
    EXPECT_EQ(d->g_sn->text(), "21000002");
    EXPECT_EQ(d->g_sptm->text(), "221000002");  // class number + code
    EXPECT_TRUE(d->RzPanel_Class->isHidden());

    // The root is no class: taking it changes nothing.
    d->showClassPanel();
    d->classTree->selectKey("1");
    d->btnClassOKClick();
    EXPECT_EQ(d->gc_name->text(), "默认类别");

    // The dialog already shows 21000002 when this row takes the same code, so the save below must
    // notice a code that was free when it was drawn.
    exec(
        "INSERT INTO jxc_goods (g_sn, g_name, gc_sn, gc_cid, g_jy) VALUES ('21000002', '牙膏', '1002', 21, "
        "0)");
    fillNew(d, "洗发水", 10);
    // Scripted before the click, because the message appears while btnSaveClick is still running.
    // ui->finished() at the end confirms that the scripted messages really came.
    ui->info("商品编号已经存在，请重新输入！");
    d->btnSaveClick();

    // Typing a code runs the barcode rule ("0": the code itself).
    Comm::csTmscff = "0";
    d->g_sn->clear();
    // Key events are sent instead of setting the text, since the rule under test belongs to
    // typing. It has to follow each key, otherwise the barcode would stop at "A".
    QTest::keyClicks(d->g_sn, "A7");
    EXPECT_EQ(d->g_sptm->text(), "A7");

    // Without automatic codes the code box stays empty.
    Comm::csSpbh = "0";
    // Opened again so that the class is taken under the changed setting; the code is drawn at that
    // step.
    d = openAdd("2");
    EXPECT_EQ(d->g_sn->text(), "");
    fillNew(d, "洗发水", 10);
    ui->info("商品编号必须填写！");
    d->btnSaveClick();
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_goods WHERE g_name = '洗发水'"), 0);
}

// ---- Opening stock ----

TEST_F(GoodsEditorTest, OpeningStockBooksStockRowMonthTotalAndDatedLedgerRow) {
    // One save must write four places that agree with each other: the goods, its stock row, the
    // month total and a ledger row. The quantity 3 and price 0.35 are followed through all of
    // them.
    TF_Spxxgl_Add* d = openAdd();
    const QString code = d->g_sn->text();
    // The price 0 is only a placeholder here and is overwritten with 0.35 below.
    fillNew(d, "雪碧", 0);
    d->comGgxh->setEditText("500ml");
    d->comColor->setEditText("绿色");
    // The blanks around the remark must be gone in both the goods row and the ledger row.
    enter(d, d->g_bz, " 期初备注 ");
    Person(d).click(d->chkGdcbj);
    {
        // Prices and stock typed, F5 while the stock still has the focus.
        Person person(d);
        person.type("g_jj", "0.35");
        person.type("g_sj", "1");
        person.type("g_kc", "3");
        // No Tab is sent before the save. A number field that gave up its text only on losing the
        // focus would store 0 here instead of 3.
        person.press(Qt::Key_F5);
    }

    const DBO::Rows g = DBO::OpenSelectSql("SELECT * FROM jxc_goods WHERE g_sn = ?", {code});
    ASSERT_EQ(g.count(), 1);
    EXPECT_EQ(g.text(0, "g_name") + "|" + g.text(0, "g_jm") + "|" + g.text(0, "dw_name2") + "|" +
                  g.text(0, "gc_sn") + "|" + g.text(0, "ghs_sn") + "|" + g.text(0, "g_bz"),
              "雪碧|XB|瓶|1001|100001|期初备注");
    // For new goods the preset purchase price is the only cost known, so all four cost columns
    // start from it.
    for (const char* f : {"g_jj", "g_scjj", "g_cbj", "g_pjjj"}) EXPECT_DOUBLE_EQ(g.num(0, f), 0.35) << f;
    for (const char* f : {"g_zhxs", "g_dzll", "g_gdcbj"}) EXPECT_DOUBLE_EQ(g.num(0, f), 1) << f;
    EXPECT_DOUBLE_EQ(g.num(0, "g_kc"), 3);
    for (const char* f : {"g_jy", "g_tjsp", "g_tc", "g_hyj", "g_iszp", "g_tsjf"})
        EXPECT_DOUBLE_EQ(g.num(0, f), 0) << f;

    const DBO::Rows kc =
        DBO::OpenSelectSql("SELECT kc_sl, kc_zsl, kc_cbj, ck_sn FROM jxc_kcsp WHERE g_sn = ?", {code});
    ASSERT_EQ(kc.count(), 1);
    // Adds the three columns into one check: 3 + 3 + 0.35 = 6.35.
    EXPECT_DOUBLE_EQ(kc.num(0, "kc_sl") + kc.num(0, "kc_zsl") + kc.num(0, "kc_cbj"), 6.35);
    const DBO::Rows js =
        DBO::OpenSelectSql("SELECT js_sl, js_zje FROM jxc_kcjs WHERE js_rq = '2026-03' AND ck_sn = '100001'");
    ASSERT_EQ(js.count(), 1);
    EXPECT_DOUBLE_EQ(js.num(0, "js_sl"), 3);
    // Amount of the month: 3 * 0.35 = 1.05, compared with a tolerance because it is a
    // floating-point product.
    EXPECT_NEAR(js.num(0, "js_zje"), 1.05, 1e-9);

    const DBO::Rows l = DBO::OpenSelectSql("SELECT * FROM jxc_goodslist WHERE g_sn = ?", {code});
    ASSERT_EQ(l.count(), 1);
    QStringList texts;
    // The texts are joined in this order, so an empty column shows up as "||" in the expected
    // string. The date 2021-01-01 stands in gl_kdrq, whereas the clock's day is found in gl_chkrq.
    for (const char* f :
         {"gl_flag", "gl_djh", "gl_kdrq", "g_name", "g_jm", "dw_name", "u_name", "a_name", "ck_sn", "ck_name",
          "ghs_sn", "ghs_name", "gg_name", "color_name", "gl_fdmc", "gl_checker", "gl_chkrq", "gl_note"})
        texts << l.text(0, f);
    EXPECT_EQ(texts.join("|"),
              "qc||2021-01-01|雪碧|XB|瓶|默认员工|admin|100001|主仓库||期初建账|500ml|绿色||admin|"
              "2026-03-15|期初备注");
    // The amounts repeat 3 * 0.35 = 1.05. With tax 0 the taxed price equals the plain price, 0.35,
    // and the stock after the row is the whole opening quantity.
    const std::pair<const char*, double> numbers[] = {
        {"gl_dj", 0.35}, {"gl_sl", 3},   {"gl_zje", 1.05}, {"gl_lr", 0},       {"gl_dzl", 1},
        {"gl_sysl", 3},  {"gl_dqkc", 0}, {"gl_kc", 3},     {"gl_pjjj", 0.35},  {"gl_kczje", 1.05},
        {"gl_sqsl", 0},  {"gl_sqje", 0}, {"gl_tax", 0},    {"gl_taxdj", 0.35}, {"gl_taxje", 0},
        {"gl_je", 1.05}, {"gl_lsj", 0}};
    for (const auto& [f, v] : numbers) EXPECT_DOUBLE_EQ(l.num(0, f), v) << f;

    // The dialog stays for the next goods of the class: class and unit stay, a fresh code is drawn.
    EXPECT_EQ(d->gc_name->text(), "饮料");
    EXPECT_EQ(d->ComDw->currentText(), "瓶");
    EXPECT_EQ(d->g_name->text(), "");
    EXPECT_EQ(d->comGgxh->currentText(), "");
    EXPECT_DOUBLE_EQ(d->g_kc->value(), 0);
    // The previous code is now stored, so keeping it in the box would have the next save refused.
    EXPECT_NE(d->g_sn->text(), code);

    // Price 0 with stock asks; "no" writes nothing. Quantity 0 neither asks nor books stock.
    fillNew(d, "芬达", 0);
    enter(d, d->g_kc, "5");
    // The first argument is the answer given. After "no" the dialog keeps its contents, which is
    // why changing the quantity alone is enough for the next save.
    ui->ask(false, MasterData::kZeroCostQuestion);
    d->btnSaveClick();
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_goods WHERE g_name = '芬达'"), 0);
    enter(d, d->g_kc, "0");
    d->btnSaveClick();
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_goods WHERE g_name = '芬达'"), 1);
    // The single row left is the one of the first goods. Stock rows under code 00000000 are not
    // counted.
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_kcsp WHERE g_sn <> '00000000'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_goodslist"), 1);
}

TEST_F(GoodsEditorTest, ANegativeOpeningStockIsRefusedAndNothingIsStored) {
    TF_Spxxgl_Add* d = openAdd();
    fillNew(d, "雪碧", 2);
    d->show();
    // Qt gives a widget the keyboard focus only inside the active window, so the dialog is
    // activated and waited for before the focus is checked.
    QApplication::setActiveWindow(d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    d->g_kc->setFocus();
    ASSERT_TRUE(d->g_kc->hasFocus());
    // The field already holds a value; selecting it makes the typed "-5" replace it instead of
    // being added to it.
    d->g_kc->selectAll();
    QTest::keyClicks(d->g_kc, "-5");
    QTest::keyClick(d->g_kc, Qt::Key_Tab);
    // A local script that hides the fixture's ui pointer inside this test, hence the dots instead
    // of arrows.
    UiScript ui;
    ui.info("期初库存不能为负数！");
    // Tab has moved the focus on, so F5 is sent to whichever widget holds it now, as a keyboard
    // would.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(count("SELECT count(*) FROM jxc_goods WHERE g_name = '雪碧'"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_kcsp WHERE kc_sl < 0"), 0);
}

TEST_F(GoodsEditorTest, PurchaseReceiptModeReturnsTheNewCodeAndQuantity) {
    // Under "cgjh" the dialog answers its caller: the opening stock is hidden, a save ends the
    // dialog, and the new code and a quantity come back in argGoodsSn and argFlag.
    Comm::ArgGuard args(Comm::argDocKind, QStringLiteral("cgjh"));
    QString code;
    // The callback runs while Modal::Show is waiting further down, and what it returns becomes the
    // dialog's answer. Code typed here therefore works on the dialog as its caller opened it.
    ui->modal("TF_Spxxgl_Add", [&](QDialog& dlg) {
        auto* d = static_cast<TF_Spxxgl_Add*>(&dlg);
        // isVisibleTo asks whether the field would show if the dialog did, so the answer does not
        // depend on the window being on screen.
        EXPECT_FALSE(d->g_kc->isVisibleTo(d));
        takeClass(d, "3");
        fillNew(d, "雪碧", 2);
        code = d->g_sn->text();
        d->btnSaveClick();
        return d->result();
    });
    EXPECT_EQ(Modal::Show(*F_Spxxgl_Add()), QDialog::Accepted);
    EXPECT_EQ(Comm::argGoodsSn, code);
    EXPECT_EQ(Comm::argFlag, "0");
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_kcsp WHERE g_sn = ?", {code}), 0);

    // Leaving without a save answers nothing, even after a class was taken.
    Comm::argGoodsSn.clear();
    // argGoodsSn was emptied just before, so a code found there afterwards could only come from
    // this unsaved showing.
    ui->modal("TF_Spxxgl_Add", [&](QDialog& dlg) {
        takeClass(static_cast<TF_Spxxgl_Add*>(&dlg), "3");
        dlg.reject();
        return dlg.result();
    });
    Modal::Show(*F_Spxxgl_Add());
    EXPECT_EQ(Comm::argGoodsSn, "");
}

TEST_F(GoodsEditorTest, TwoDimensionalScanFillsOnlyFromFiveParts) {
    TF_Spxxgl_Add* d = openAdd();
    // The scans run one after another in the same dialog. Only the first is usable, so the others
    // expect its values to be still there.
    const struct {
        const char* scan;
        const char* name;
        const char* size;
        const char* maker;
    } cases[] = {
        {" X01 雪碧 500ml 可口可乐公司 021-5550123 ", "雪碧", "500ml", "可口可乐公司 021-5550123"},
        {"X01 芬达 330ml 可口可乐公司", "雪碧", "500ml", "可口可乐公司 021-5550123"},   // four parts
        {"X01 芬达 330ml 可口 可乐 021", "雪碧", "500ml", "可口可乐公司 021-5550123"},  // six parts
        {"X01  芬达 330ml 可口可乐 021", "雪碧", "500ml", "可口可乐公司 021-5550123"},  // a double space
    };
    for (const auto& c : cases) {
        {
            Person p(d);
            // The text is trimmed and cut at each single blank. Five parts are used as follows:
            // the second is the name, the third the size, the fourth and fifth together the maker.
            // The double space in the last scan makes an empty part, so it counts six.
            p.type(d->tewm, QString::fromUtf8(c.scan));
            p.press(Qt::Key_Return);
        }
        EXPECT_EQ(d->g_name->text(), QString::fromUtf8(c.name)) << c.scan;
        EXPECT_EQ(d->comGgxh->currentText(), QString::fromUtf8(c.size)) << c.scan;
        EXPECT_EQ(d->g_sccs->text(), QString::fromUtf8(c.maker)) << c.scan;
    }
    EXPECT_EQ(d->tewm->text(), "X01  芬达 330ml 可口可乐 021");  // only a used scan is cleared
}

// ---- The goods list's commands ----

TEST_F(GoodsEditorTest, PastePresetsTheCopiedGoodsWithAFreshCode) {
    TF_Spxxgl* w = F_Spxxgl();
    w->FormActivate();
    // Builds the menu anew at each call, because the item's state depends on whether a copy is
    // held at that moment.
    auto pasteItem = [w] {
        for (QAction* a : w->buildMenu()->actions())
            if (a->text() == "粘贴(&P)") return a->isEnabled();
        return false;
    };
    EXPECT_FALSE(pasteItem());
    // copyGoods takes the current row, so the goods has to be located first.
    w->grid()->locate("g_sn", "10010001");
    w->copyGoods();
    EXPECT_TRUE(pasteItem());
    ui->modal("TF_Spxxgl_Add", [](QDialog& dlg) {
        auto* d = static_cast<TF_Spxxgl_Add*>(&dlg);
        EXPECT_EQ(d->gc_name->text(), "饮料");
        EXPECT_EQ(d->g_sn->text(), "30000001");  // NextGoodsCode of class number 3
        EXPECT_EQ(d->g_name->text(), "可乐");
        EXPECT_EQ(d->comGgxh->currentText() + d->ComDw->currentText() + d->comColor->currentText(),
                  "330ml瓶红色");
        EXPECT_EQ(d->g_sccs->text() + d->g_bz->text(), "可口可乐冷藏");
        // Purchase price, sale price and the g_zdkc value of the copied goods: 2.5 + 3.5 + 4 = 10.
        EXPECT_DOUBLE_EQ(d->g_jj->value() + d->g_sj->value() + d->g_zdkc->value(), 10);
        // Not copied: barcode, commission, retail price.
        EXPECT_EQ(d->g_sptm->text(), "");
        // The copied goods has commission type 1 and retail price 9, so index 0 here and 0 below
        // show that neither came along.
        EXPECT_EQ(d->comTcbl->currentIndex(), 0);
        EXPECT_DOUBLE_EQ(d->g_lsj->value(), 0);
        // In this mode a save leaves the dialog open for the next goods, so it is closed with an
        // explicit reject.
        d->btnSaveClick();
        dlg.reject();
        return 0;
    });
    w->pasteGoods();
    EXPECT_FALSE(pasteItem());  // the copy is used up
    EXPECT_EQ(DBO::QueryValue("SELECT g_name FROM jxc_goods WHERE g_sn = '30000001'"), "可乐");
    EXPECT_TRUE(w->grid()->locate("g_sn", "30000001"));  // the list shows the new goods

    // 增加 after a copy starts empty; without a warehouse it is refused.
    w->copyGoods();
    ui->modal("TF_Spxxgl_Add", [](QDialog& dlg) {
        EXPECT_EQ(static_cast<TF_Spxxgl_Add*>(&dlg)->g_name->text(), "");
        return 0;
    });
    w->addRecord();
    // No modal is scripted for the next call: the refusal has to come before a dialog opens.
    exec("DELETE FROM jxc_ckxx");
    ui->info("请先添加仓库信息！");
    w->addRecord();

    // A double click edits the goods, with its code in argMode; 查看图片 says when there is none.
    ASSERT_TRUE(w->grid()->locate("g_sn", "10010002"));
    ui->modal("TF_Spxxgl_Modi", [](QDialog& dlg) {
        EXPECT_EQ(static_cast<TF_Spxxgl_Modi*>(&dlg)->g_name->text(), "橙汁");
        EXPECT_EQ(Comm::argMode, "10010002");
        return 0;
    });
    // The grid's signal stands in for the double click. argMode carries the code only while the
    // dialog is open and is empty again afterwards.
    emit w->grid()->rowActivated(w->currentRow());
    EXPECT_EQ(Comm::argMode, "");
    ui->info("图片不存在！").modal("TF_Spxxgl_Pic2", [](QDialog&) { return 0; });
    w->viewPicture();
    EXPECT_TRUE(ui->finished());
}

// ---- Modification ----

TEST_F(GoodsEditorTest, CodeIsLockedByAPurchaseLineOrAStockRow) {
    // This goods gets neither a purchase line nor a stock row and is the one whose code may still
    // be changed.
    exec(
        "INSERT INTO jxc_goods (g_sn, g_name, gc_sn, gc_cid, dw_name) VALUES ('10010003', '雪碧', '1001', 3, "
        "'瓶')");
    exec("INSERT INTO jxc_jhsp (j_sn, g_sn) VALUES ('CJ2603150001', '10010001')");
    // The quantity is 0 on purpose: the existence of a stock row locks the code, not the amount in
    // it.
    exec("INSERT INTO jxc_kcsp (g_sn, ck_sn, kc_sl) VALUES ('10010002', '100001', 0)");
    TF_Spxxgl_Modi* d = F_Spxxgl_Modi();
    d->FormActivate();
    // One dialog loads all three in turn, the free goods last, so the lock must also be lifted
    // again on loading.
    for (const auto& [sn, locked] : {std::pair{"10010001", true}, {"10010002", true}, {"10010003", false}}) {
        d->loadGoods(idOf(sn));
        EXPECT_EQ(d->g_sn->isEnabled(), !locked) << sn;
    }
}

// As the shop sees them under the skin: the fields begin level with the picture caption in both dialogs
// (the modification has fewer rows, which once left them floating lower), and the empty picture box
// shows its edge.
TEST_F(GoodsEditorTest, FieldsStartBesideThePictureCaptionAndThePictureBoxShowsItsEdge) {
    Skins::Apply(Skins::kDefaultSkin);
    Comm::argDocKind = QStringLiteral("spxxgl");
    TF_Spxxgl_Modi* modi = F_Spxxgl_Modi();
    modi->FormActivate();
    modi->loadGoods(idOf("10010002"));
    for (GoodsEditor* d : std::initializer_list<GoodsEditor*>{F_Spxxgl_Add(), modi}) {
        SCOPED_TRACE(d->objectName().toStdString());
        // The modification was activated above, before its goods was loaded; only the new-goods
        // dialog still needs it.
        if (d == F_Spxxgl_Add()) d->FormActivate();
        Person person(d);
        QLabel* caption = nullptr;
        for (QLabel* l : d->findChildren<QLabel*>())
            if (l->text() == QStringLiteral("商品图片：")) caption = l;
        ASSERT_TRUE(caption);
        // Both positions are converted to the dialog's coordinates, since the field and the
        // caption need not share a parent widget.
        const int fieldsTop = d->gc_name->mapTo(d, QPoint(0, 0)).y();
        const int captionTop = caption->mapTo(d, QPoint(0, 0)).y();
        EXPECT_LE(std::abs(fieldsTop - captionTop), 6) << fieldsTop << " / " << captionTop;
        const QImage box = d->Image_Pic->grab().toImage();
        // Compares a pixel in the middle of the left edge with the one at the centre. If they were
        // equal, an empty box could not be told from its background.
        EXPECT_NE(box.pixel(0, box.height() / 2), box.pixel(box.width() / 2, box.height() / 2));
    }
    // The skin was applied for the whole application and would otherwise still be on in the tests
    // that follow.
    Skins::Reset();
}

TEST_F(GoodsEditorTest, RenamesReachOnlyLedgerRowsThatStillHoldTheOldText) {
    // The first row holds all four old texts. The second has the same code but its own name, unit
    // and colour, and the third has the old texts under another code. Only the first may change
    // completely.
    exec(
        "INSERT INTO jxc_goodslist (gl_flag, g_sn, g_name, dw_name, gg_name, color_name) VALUES "
        "('cj', '10010001', '可乐', '瓶', '330ml', '红色'), ('xs', '10010001', '可口可乐', '听', '330ml', "
        "'红'), "
        "('cj', '10010002', '可乐', '瓶', '330ml', '红色')");
    TF_Spxxgl_Modi* d = F_Spxxgl_Modi();
    d->FormActivate();
    d->loadGoods(idOf("10010001"));
    enter(d, d->g_name, "可乐330");
    d->ComDw->setEditText("罐");
    d->comGgxh->setEditText("355ml");
    d->comColor->setEditText("黑色");
    d->btnSaveClick();
    // Reads the row with the lowest id, the fully matching one, as a single comma-separated
    // string.
    const QString rows = DBO::QueryValue(
        "SELECT " + QStringList({"g_name", "dw_name", "gg_name", "color_name"}).join(" || ',' || ") +
        " FROM jxc_goodslist WHERE id = (SELECT MIN(id) FROM jxc_goodslist)");
    EXPECT_EQ(rows, "可乐330,罐,355ml,黑色");
    const DBO::Rows others =
        DBO::OpenSelectSql("SELECT g_name, dw_name, color_name FROM jxc_goodslist ORDER BY id");
    // The size is left out for this row: its 330ml equals the old size, unlike the other three
    // texts.
    EXPECT_EQ(others.text(1, "g_name") + others.text(1, "dw_name") + others.text(1, "color_name"),
              "可口可乐听红");
    EXPECT_EQ(others.text(2, "g_name"), "可乐");  // another goods' row

    // Every save sets the cost columns to the preset purchase price, changed or not.
    exec("UPDATE jxc_goods SET g_scjj = 1, g_pjjj = 1 WHERE g_sn = '10010002'");
    // The purchase price of this goods is 3, so saving it unchanged turns the columns from 1 + 1
    // into 3 + 3 = 6.
    d->loadGoods(idOf("10010002"));
    d->btnSaveClick();
    EXPECT_DOUBLE_EQ(DBO::QueryDouble("SELECT g_scjj + g_pjjj FROM jxc_goods WHERE g_sn = '10010002'"), 6);
}

TEST_F(GoodsEditorTest, ChangedCodeFollowsIntoFurtherUnitsAndBarcodes) {
    exec(
        "INSERT INTO jxc_goods (g_sn, g_name, gc_sn, gc_cid, dw_name) VALUES ('10010003', '雪碧', '1001', 3, "
        "'瓶')");
    exec("INSERT INTO jxc_goodslist (gl_flag, g_sn, g_name) VALUES ('xs', '10010003', '雪碧')");
    TF_Spxxgl_Modi* d = F_Spxxgl_Modi();
    d->FormActivate();
    // Without the optional tables the change simply goes through.
    d->loadGoods(idOf("10010003"));
    enter(d, d->g_sn, "10010033");
    d->btnSaveClick();
    EXPECT_GT(idOf("10010033"), 0);
    EXPECT_EQ(DBO::QueryValue("SELECT g_sn FROM jxc_goodslist"),
              "10010003");  // the ledger keeps the old code

    // Tables for further units and further barcodes are created only now, so the save above ran
    // without them and the next one must find them.
    exec("CREATE TABLE jxc_goodsdw (id integer, g_sn varchar(32), dw_name varchar(64), g_zhxs real)");
    exec("CREATE TABLE jxc_goodstm (id integer, g_sn varchar(32), g_sptm varchar(64))");
    // Statements prepared before the tables existed are dropped, so that later ones are prepared
    // against the new schema.
    DBO::ForgetPreparedStatements();
    exec("INSERT INTO jxc_goodsdw VALUES (1, '10010033', '箱', 12)");
    exec("INSERT INTO jxc_goodstm VALUES (1, '10010033', '69012')");
    d->loadGoods(idOf("10010033"));
    enter(d, d->g_sn, "10010034");
    d->btnSaveClick();
    // Both tables must show the new code; joined together that reads 10010034 twice.
    EXPECT_EQ(
        DBO::QueryValue("SELECT g_sn FROM jxc_goodsdw") + DBO::QueryValue("SELECT g_sn FROM jxc_goodstm"),
        "1001003410010034");
    // The save also brought the further unit and its factor 12 from jxc_goodsdw into the goods
    // row.
    EXPECT_EQ(DBO::QueryValue("SELECT dw_name2 FROM jxc_goods WHERE g_sn = '10010034'"), "箱");
    EXPECT_DOUBLE_EQ(DBO::QueryDouble("SELECT g_zhxs FROM jxc_goods WHERE g_sn = '10010034'"), 12);
}

TEST_F(GoodsEditorTest, ChangedCodeTakesItsPictureAlongAndADamagedImageIsRefused) {
    exec(
        "INSERT INTO jxc_goods (g_sn, g_name, gc_sn, gc_cid, dw_name) VALUES ('10010003', '雪碧', '1001', 3, "
        "'瓶')");
    QDir().mkpath(pictures());
    // One plain colour, so that a single pixel is enough to recognise the picture after it has
    // been renamed.
    QImage img(20, 20, QImage::Format_RGB32);
    img.fill(Qt::blue);
    ASSERT_TRUE(img.save(pictures() + "/10010003.jpg"));
    TF_Spxxgl_Modi* d = F_Spxxgl_Modi();
    d->FormActivate();
    d->loadGoods(idOf("10010003"));

    // A picture cut short is refused when chosen; the goods keeps its own.
    const QString cut = AppPaths::home() + "/cut.jpg";
    {
        QFile whole(pictures() + "/10010003.jpg"), part(cut);
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly) && part.open(QIODevice::WriteOnly));
        // Dropping the last 40 bytes leaves a file that begins like a proper JPEG but ends early.
        // The block closes both files, so the data is on disk before the dialog reads it.
        part.write(whole.readAll().chopped(40));
    }
    UiScript ui;
    ui.choose(cut).info("图片文件不能读取：" + QDir::toNativeSeparators(cut));
    d->browsePicture();
    EXPECT_TRUE(ui.finished());
    // The refused file must not remain as the chosen picture, or the save below would try to file
    // it.
    EXPECT_TRUE(d->tpic->text().isEmpty());

    enter(d, d->g_sn, "10010033");
    d->btnSaveClick();
    EXPECT_GT(idOf("10010033"), 0);
    EXPECT_FALSE(QFile::exists(pictures() + "/10010003.jpg"));
    const QColor moved = QImage(pictures() + "/10010033.jpg").pixelColor(5, 5);
    // JPEG is lossy, so the colour is tested with limits instead of an exact blue.
    EXPECT_GT(moved.blue(), 200);
    EXPECT_LT(moved.red(), 50);
}

TEST_F(GoodsEditorTest, ModificationKeepsALongerStoredMakerAndRemarkWhole) {
    // Both texts are longer than what the dialog lets a user type. A field that cut them on
    // loading would destroy stored text when only the name was changed.
    const QString maker(60, QChar(0x5382)), remark(200, QChar(0x6CE8));
    exec("UPDATE jxc_goods SET g_sccs = ?, g_bz = ? WHERE g_sn = '10010002'", {maker, remark});
    TF_Spxxgl_Modi* d = F_Spxxgl_Modi();
    d->FormActivate();
    d->loadGoods(idOf("10010002"));
    enter(d, d->g_name, "橙汁饮料");
    d->btnSaveClick();
    const DBO::Rows r =
        DBO::OpenSelectSql("SELECT g_name, g_sccs, g_bz FROM jxc_goods WHERE g_sn = '10010002'");
    ASSERT_EQ(r.count(), 1);
    EXPECT_EQ(r.text(0, "g_name"), "橙汁饮料");
    EXPECT_EQ(r.text(0, "g_sccs"), maker);
    EXPECT_EQ(r.text(0, "g_bz"), remark);
    // A goods with short texts is held to the dialog's own limits again.
    d->loadGoods(idOf("10010001"));
    // The 200-character remark needed a larger limit while it was loaded. The limit belongs to the
    // goods shown, so it must return to 32.
    EXPECT_EQ(d->g_bz->maxLength(), 32);
}

TEST_F(GoodsEditorTest, SameClassCommissionReachesThatClassOnly) {
    // Goods of the sub-class 1001100, whose number begins with 1001. It would be hit if the class
    // were matched by prefix.
    exec(
        "INSERT INTO jxc_goods (g_sn, g_name, gc_sn, gc_cid, dw_name) VALUES ('10011001', '苹果汁', "
        "'1001100', 4, '瓶')");
    TF_Spxxgl_Modi* d = F_Spxxgl_Modi();
    // Without right 20 of qtcz the commission cannot be touched.
    exec("INSERT INTO jxc_role (r_sn, r_name, qtcz) VALUES ('100002', '收银员', ?)",
         {QString(19, QLatin1Char('1')) + QStringLiteral("0") + QString(40, QLatin1Char('1'))});
    // The role's string is 19 ones, a 0 in place 20 and 40 more ones, so just that one right is
    // missing. The role is set before FormActivate, and the same order is repeated below when the
    // admin role returns.
    Comm::roleSn = "100002";
    d->FormActivate();
    d->loadGoods(idOf("10010001"));
    EXPECT_FALSE(d->comTcbl->isEnabled() || d->tTcbl->isEnabled() || d->chkTclb->isEnabled());
    Comm::roleSn = Comm::kAdminRoleSn;
    d->FormActivate();
    d->loadGoods(idOf("10010002"));
    ASSERT_TRUE(d->comTcbl->isEnabled());
    {
        Person person(d);
        person.choose("comTcbl", d->comTcbl->itemText(2));
        EXPECT_EQ(d->lTctxt->text(), "提成比例：");
        // With this box ticked the save gives type 2 and value 5 to the whole class. Each of its
        // two goods then counts 2 * 10 + 5 = 25 in the sum below, 50 together; a single changed
        // goods would give another total.
        person.click(d->chkTclb);
        person.type("tTcbl", "5");
        person.press(Qt::Key_F5);
    }
    // Both goods of class 1001 (type 2, value 5); the sub-class's goods keep theirs.
    EXPECT_DOUBLE_EQ(DBO::QueryDouble("SELECT SUM(g_tclb * 10 + g_tc) FROM jxc_goods WHERE gc_sn = '1001'"),
                     50);
    EXPECT_DOUBLE_EQ(DBO::QueryDouble("SELECT g_tclb + g_tc FROM jxc_goods WHERE g_sn = '10011001'"), 0);
}

TEST_F(GoodsEditorTest, AFailureInTheMiddleLeavesEverythingAsBefore) {
    exec("INSERT INTO jxc_goodslist (gl_flag, g_sn, g_name) VALUES ('xs', '10010001', '可乐')");
    // The ledger cannot be written: the goods row was already updated when the rename fails.
    exec("ALTER TABLE jxc_goodslist RENAME TO jxc_goodslist_away");
    // A statement prepared earlier could still be tied to the table under its former name, so the
    // prepared ones are dropped after the rename.
    DBO::ForgetPreparedStatements();
    TF_Spxxgl_Modi* m = F_Spxxgl_Modi();
    m->FormActivate();
    m->loadGoods(idOf("10010001"));
    enter(m, m->g_name, "百事可乐");
    enter(m, m->g_jj, "9");
    // The exception must reach the caller, and name and price must both read as before. This holds
    // only if the goods update and the ledger rename share one transaction.
    EXPECT_THROW(m->btnSaveClick(), std::exception);
    EXPECT_EQ(DBO::QueryValue("SELECT g_name FROM jxc_goods WHERE g_sn = '10010001'"), "可乐");
    EXPECT_DOUBLE_EQ(DBO::QueryDouble("SELECT g_jj FROM jxc_goods WHERE g_sn = '10010001'"), 2.5);

    // New goods with opening stock: neither the goods, its stock row nor the month total remain.
    TF_Spxxgl_Add* d = openAdd();
    fillNew(d, "雪碧", 2);
    // Opening stock is needed for the failure: without a quantity no ledger row is written and the
    // save would go through.
    enter(d, d->g_kc, "4");
    EXPECT_THROW(d->btnSaveClick(), std::exception);
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_goods WHERE g_name = '雪碧'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_kcsp WHERE g_sn <> '00000000'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_kcjs"), 0);
}

// ---- Pictures in the editors ----

TEST_F(GoodsEditorTest, ChosenPictureIsFiledAfterTheSaveAndABadCodeFilesNone) {
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::yellow);
    const QString png = home() + "/shelf.png";
    ASSERT_TRUE(img.save(png));
    TF_Spxxgl_Add* d = openAdd();
    const QString code = d->g_sn->text();
    fillNew(d, "雪碧", 2);
    ui->choose(png);
    d->browsePicture();
    // The chosen path waits in tpic until the save. The picture is filed under the goods code,
    // which is final only then, and the box is emptied afterwards.
    EXPECT_EQ(d->tpic->text(), png);
    d->btnSaveClick();
    // The source was a PNG, so it must have been converted: a file that was merely copied under a
    // .jpg name would be reported as png.
    EXPECT_EQ(QImageReader(pictures() + "/" + code + ".jpg").format(), "jpeg");
    EXPECT_EQ(d->tpic->text(), "");

    // A code that would leave the folder keeps the goods but files no picture.
    enter(d, d->g_sn, "../x1");
    fillNew(d, "芬达", 2);
    ui->choose(png);
    d->browsePicture();
    // The message concerns the picture only. The goods row is already stored by then and stays, as
    // the count below shows.
    ui->info(Pictures::kBadNameText);
    d->btnSaveClick();
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_goods WHERE g_sn = '../x1'"), 1);
    EXPECT_FALSE(QFile::exists(home() + "/x1.jpg"));
    // The folder still holds just the first goods' picture, so nothing was filed under a changed
    // name either.
    EXPECT_EQ(QDir(pictures()).entryList(QDir::Files), QStringList({code + ".jpg"}));
}

TEST_F(GoodsEditorTest, CameraPhotoIsRenamedAtSaveAndForgottenWhenLeftUnsaved) {
    QImage frame(64, 48, QImage::Format_RGB32);
    frame.fill(Qt::green);
    CameraView::setStandInFrame(frame);
    // A photo waits under this one fixed name until a save renames it to the goods code, so a
    // leftover would be picked up by whichever goods is saved next.
    const QString pending = pictures() + "/jxc.jpg";
    // The camera dialog is scripted first, because triggering the menu action opens it and returns
    // only once it is closed. Inside it a frame has to be taken before it can be saved.
    auto shoot = [this](GoodsEditor* d) {
        ui->modal("TF_Spxxgl_Pic", [](QDialog& dlg) {
            auto* p = static_cast<TF_Spxxgl_Pic*>(&dlg);
            p->btnGetClick();
            p->btnSaveClick();
            return p->result();
        });
        d->findChild<QMenu*>("pmPicture")->actions().at(0)->trigger();  // 拍照(&X)
    };
    TF_Spxxgl_Add* d = openAdd();
    const QString code = d->g_sn->text();
    shoot(d);
    EXPECT_EQ(d->cameraPhoto(), pending);
    EXPECT_TRUE(QFile::exists(pending));
    fillNew(d, "雪碧", 2);
    d->btnSaveClick();
    EXPECT_TRUE(QFile::exists(pictures() + "/" + code + ".jpg"));
    EXPECT_FALSE(QFile::exists(pending));

    // A photo of a showing closed without saving does not reach the next goods.
    shoot(d);
    d->reject();
    // Opening the dialog again must both forget the photo's path and remove the waiting file.
    d = openAdd();
    EXPECT_EQ(d->cameraPhoto(), "");
    EXPECT_FALSE(QFile::exists(pending));
    const QString next = d->g_sn->text();
    fillNew(d, "芬达", 2);
    d->btnSaveClick();
    // This goods was saved without taking a photo, so a picture under its code could only be the
    // abandoned one.
    EXPECT_FALSE(QFile::exists(pictures() + "/" + next + ".jpg"));
    EXPECT_TRUE(ui->finished());
}

TEST_F(GoodsEditorTest, ModificationClearsTheStoredPictureAfterTheQuestion) {
    // WriteJpeg returns an error text, so an empty string means the file was written.
    ASSERT_EQ(Pictures::WriteJpeg(QImage(8, 8, QImage::Format_RGB32), "10010002.jpg"), "");
    TF_Spxxgl_Modi* d = F_Spxxgl_Modi();
    d->FormActivate();
    d->loadGoods(idOf("10010002"));
    EXPECT_FALSE(d->Image_Pic->pixmap().isNull());
    // Two answers are lined up for the two clearPicture calls: the first "no" must leave the file
    // alone, the "yes" after it deletes the file and empties the box.
    ui->ask(false, "您确定要删除当前会员的照片吗？").ask(true, "您确定要删除当前会员的照片吗？");
    d->clearPicture();
    EXPECT_TRUE(QFile::exists(pictures() + "/10010002.jpg"));
    d->clearPicture();
    EXPECT_FALSE(QFile::exists(pictures() + "/10010002.jpg"));
    EXPECT_TRUE(d->Image_Pic->pixmap().isNull());
    EXPECT_TRUE(ui->finished());
}

}  // namespace
