/*
 * Covers suppliers from the list window down to the tables: adding, modifying, deleting,
 * searching, short codes, types and zones. Dialogs are opened from the list and answered through
 * UiScript, which runs the queued body while addRecord or modifyRecord is still executing; other
 * steps call Partners directly. An amount owed passes through several tables, so tests compare the
 * supplier row with jxc_ysyfk, its document table jxc_ysyfk_dj and the cash rows in jxc_xjyh. The
 * list window from F_Ghsgl() is shared between calls, and FormActivate reloads it before a row is
 * located.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/QuickPicker.h"
#include "masterdata/Ghsgl.h"
#include "masterdata/Ghsgl_Add.h"
#include "masterdata/Ghsgl_Jm.h"
#include "masterdata/Ghsgl_Modi.h"
#include "masterdata/Ghsgl_Search.h"
#include "masterdata/Ghsgl_Type.h"
#include "masterdata/PartnerOps.h"
#include "masterdata/Zone.h"
#include "platform/DataGrid.h"
#include "platform/NumberEdit.h"
#include "tests/kit/KitFixture.h"
#include "tests/masterdata/PrintQString.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

// The list's "查找" action, wherever the bar places it.
const ListAction& supplierSearch(const ListWindow& w) {
    for (const ListAction& a : w.listSpec().actions)
        if (a.name == QLatin1String("btnSearch")) return a;
    // Falls back to the first action so that a reference can be returned in any case; the action
    // list must not be empty.
    return w.listSpec().actions.front();
}

// Fixes the date at 2030-01-10, which document numbers carry as 300110, and gives the tests two
// helpers that go through the dialogs.
class GhsglTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        Comm::Clock::set(QDateTime(QDate(2030, 1, 10), QTime(9, 0)));
    }
    // Saves a new supplier through the add dialog as a user would: the opening payable typed last and
    // F5 pressed while it still has the focus.
    static QString addThroughDialog(const QString& name, const QString& opening) {
        UiScript ui;
        ui.modal("TF_Ghsgl_Add", [&](QDialog& d) {
            Person person(&d);
            person.type("ghs_name", name);
            person.type("ghs_lwje", opening);
            person.press(Qt::Key_F5);
            return d.result();
        });
        F_Ghsgl()->FormActivate();
        F_Ghsgl()->addRecord();
        EXPECT_TRUE(ui.finished());
        // Names may repeat, so the highest id picks the supplier just saved.
        return value("SELECT ghs_sn FROM jxc_ghsxx WHERE ghs_name = ? ORDER BY id DESC", {name});
    }
    // Opens the modify dialog on a supplier and hands it to `body` (which may save).
    static void modify(const QString& sn, const std::function<void(TF_Ghsgl_Modi&)>& body) {
        // Reloads the list so that a supplier added through Partners, without the window knowing,
        // can be located.
        F_Ghsgl()->FormActivate();
        // A failed ASSERT leaves this helper but not the calling test, and gtest allows it here
        // because the helper returns void.
        ASSERT_TRUE(F_Ghsgl()->grid()->locate("ghs_sn", sn));
        UiScript ui;
        ui.modal("TF_Ghsgl_Modi", [&](QDialog& d) {
            body(static_cast<TF_Ghsgl_Modi&>(d));
            return d.result();
        });
        F_Ghsgl()->modifyRecord();
        EXPECT_TRUE(ui.finished());
    }
};

TEST_F(GhsglTest, OpeningPayableIsBookedOnlyWhenNotZeroAndSharesTheDailySequence) {
    // The two tables are seeded with different last numbers, 10007 here and 10003 in jxc_ysyfk, to
    // show that the next number follows the higher one.
    exec(
        "INSERT INTO jxc_ysyfk_dj (gl_djh, k_type, k_ghskh, k_rq) VALUES ('YF30011010007', 'ghs', '100001', "
        "'2030-01-10')");
    exec(
        "INSERT INTO jxc_ysyfk (gl_djh, k_type, k_ghskh, k_rq) VALUES ('YF30011010003', 'ghs', '100001', "
        "'2030-01-10')");
    // A zero opening writes no row and uses up no number: the next supplier still gets 10008.
    const QString none = addThroughDialog("零期初", "0");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_ysyfk WHERE k_ghskh = ?", {none}), 0);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_ysyfk_dj WHERE k_ghskh = ?", {none}), 0);
    // With no opening row to correct, the amount cannot be edited.
    modify(none, [](TF_Ghsgl_Modi& f) { EXPECT_FALSE(f.ghs_lwje->isEnabled()); });

    const QString owed = addThroughDialog("负期初", "-50.5");
    for (const char* table : {"jxc_ysyfk", "jxc_ysyfk_dj"}) {
        SCOPED_TRACE(table);
        const DBO::Rows r = DBO::OpenSelectSql(
            QStringLiteral("SELECT * FROM %1 WHERE k_ghskh = ?").arg(QString::fromLatin1(table)), {owed});
        ASSERT_EQ(r.count(), 1);
        // YF, then the date 300110, then 10008, one above the seeded 10007.
        EXPECT_EQ(r.text(0, "gl_djh"), "YF30011010008");
        EXPECT_EQ(r.num(0, "k_yfje"), -50.5);
        // This is the supplier's first ledger row, so its running balance equals its amount,
        // negative included.
        EXPECT_EQ(r.num(0, "k_ljje"), -50.5);
        EXPECT_EQ(r.text(0, "k_djlx"), "YF");
        EXPECT_EQ(r.text(0, "k_djtxt"), "期初应付款");
        EXPECT_EQ(r.text(0, "k_rq"), "2030-01-10");
        EXPECT_EQ(r.text(0, "a_name"), "admin");
    }
    // The opening document is written as already checked, by the signed-in operator.
    EXPECT_EQ(value("SELECT k_check || '/' || k_checker FROM jxc_ysyfk_dj WHERE k_ghskh = ?", {owed}),
              "1/admin");
    EXPECT_EQ(value("SELECT ghs_lwje FROM jxc_ghsxx WHERE ghs_sn = ?", {owed}), "-50.5");
}

TEST_F(GhsglTest, SavedTextsZoneAndVisibilityToABoundOperator) {
    Partners::SupplierInput in;
    in.name = "  华联(总店)!  ";
    in.address = "路(1)号";
    in.note = QString(100, QLatin1Char('x'));
    in.zone = "新区";
    in.isDefault = true;
    const QString sn = Partners::AddSupplier(in);
    const DBO::Rows r = DBO::OpenSelectSql("SELECT * FROM jxc_ghsxx WHERE ghs_sn = ?", {sn});
    EXPECT_EQ(r.text(0, "ghs_note").size(), 64);
    EXPECT_EQ(r.text(0, "ghs_address"), "路（1）号");  // the full set: brackets become full-width
    EXPECT_EQ(r.text(0, "ghs_name"), "华联(总店)！");  // names keep them
    // The short code is built from the cleaned name: 华联 and 总店 give HL and ZD, and the signs pass
    // through unchanged.
    EXPECT_EQ(r.text(0, "ghs_jm"), "HL(ZD)！");
    // A supplier added this way is tied to no single warehouse: -1 goes with the text 所有仓库.
    EXPECT_EQ(r.text(0, "ck_sn"), "-1");
    EXPECT_EQ(r.text(0, "ck_name"), "所有仓库");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_ghsxx WHERE ghs_default = 1"), 1);  // the built-in one lost it
    // An unknown zone name creates the zone, numbered after the three existing ones, with its own
    // short code and not as the default.
    EXPECT_EQ(value("SELECT z_sn || '/' || z_jm || '/' || z_default FROM jxc_zone WHERE z_name = '新区'"),
              "100004/XQ/0");
    in.zone = "";
    in.name = "无地区";
    Partners::AddSupplier(in);
    // An empty zone creates nothing, so the count stays at three plus 新区.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_zone"), 4);

    // An operator bound to warehouses still finds the new supplier in the purchase windows' list.
    Comm::csShtc = "1";
    Comm::roleSn = "100002";
    Comm::adminSn = "100009";
    Comm::OpenSupplierList("1");
    EXPECT_GE(Comm::Q_Ghsxx()->findRow("ghs_sn", sn), 0);
}

TEST_F(GhsglTest, ModifyCorrectsTheOpeningOnlyWhileItIsTheNewestRowAndRenamesOnlyThisSupplier) {
    Partners::SupplierInput in;
    in.name = "甲";
    in.opening = 300;
    const QString a = Partners::AddSupplier(in);
    in.opening = 0;
    const QString b = Partners::AddSupplier(in);  // the same name, another supplier
    // Both suppliers get the same rows apart from ghs_sn, so a rename that matched by name would
    // also change b's.
    for (const QString& sn : {a, b}) {
        exec("INSERT INTO jxc_goodslist (g_sn, ghs_sn, ghs_name) VALUES ('1', ?, '甲')", {sn});
        exec(
            "INSERT INTO jxc_xjyh (xj_rq, gl_djh, xj_je, xj_ljje, xj_chk, ghs_sn, ghs_name, xj_kmmc) "
            "VALUES ('2030-01-10', 'FK30011010001', 0, 0, '1', ?, '甲', '现金')",
            {sn});
    }
    // The opening is still the newest ledger row of a, so the amount is open to correction.
    modify(a, [](TF_Ghsgl_Modi& f) {
        EXPECT_TRUE(f.ghs_lwje->isEnabled());
        Person person(&f);
        EXPECT_EQ(person.shown("ghs_lwje"), "￥300.00");
        person.type("ghs_name", "甲二");
        person.type("ghs_lwje", "320");
        person.press(Qt::Key_F5);
    });
    for (const char* table : {"jxc_ysyfk", "jxc_ysyfk_dj"}) {
        const DBO::Rows r = DBO::OpenSelectSql(
            QStringLiteral("SELECT k_yfje, k_ljje FROM %1 WHERE k_ghskh = ?").arg(QString::fromLatin1(table)),
            {a});
        // The correction updates the row in place: still one row per table, with amount and
        // balance both moved from 300 to 320.
        ASSERT_EQ(r.count(), 1) << table;
        EXPECT_EQ(r.num(0, "k_yfje"), 320) << table;
        EXPECT_EQ(r.num(0, "k_ljje"), 320) << table;
    }
    EXPECT_EQ(value("SELECT ghs_name FROM jxc_goodslist WHERE ghs_sn = ?", {a}), "甲二");
    EXPECT_EQ(value("SELECT ghs_name FROM jxc_xjyh WHERE ghs_sn = ?", {a}), "甲二");
    EXPECT_EQ(value("SELECT ghs_name FROM jxc_goodslist WHERE ghs_sn = ?", {b}), "甲");
    EXPECT_EQ(value("SELECT ghs_name FROM jxc_xjyh WHERE ghs_sn = ?", {b}), "甲");

    // A purchase booked after the opening: the amount is shown disabled and the ledger stays.
    exec(
        "INSERT INTO jxc_ysyfk (gl_djh, k_type, k_ghskh, k_rq, k_djtxt, k_yfje, k_ljje) "
        "VALUES ('CJ30011010001', 'ghs', ?, '2030-01-10', '采购进货', 80, 400)",
        {a});
    // The purchase brought the balance to 320 + 80 = 400. A changed opening would no longer fit
    // that later balance, so saving must leave both alone.
    modify(a, [](TF_Ghsgl_Modi& f) {
        EXPECT_FALSE(f.ghs_lwje->isEnabled());
        f.btnOKClick();
    });
    EXPECT_EQ(value("SELECT k_yfje FROM jxc_ysyfk_dj WHERE k_ghskh = ?", {a}), "320");
    EXPECT_EQ(value("SELECT k_ljje FROM jxc_ysyfk WHERE gl_djh = 'CJ30011010001'"), "400");
}

TEST_F(GhsglTest, RepeatedNameIsSavedOnlyAfterYes) {
    UiScript ui;
    // The three clicks meet the three answers queued below in order: the missing-name message, No,
    // then Yes. The dialog stays open after the first two.
    ui.modal("TF_Ghsgl_Add", [](QDialog& d) {
        auto& f = static_cast<TF_Ghsgl_Add&>(d);
        f.btnOKClick();  // no name
        Person(&f).fill(f.ghs_name, " 普通供货商 ");
        f.btnOKClick();  // No
        f.btnOKClick();  // Yes
        return d.result();
    });
    ui.info("供货商名称必须填写！");
    ui.ask(false, "供货商名称已经存在，确认重复添加吗？");
    ui.ask(true, "供货商名称已经存在，确认重复添加吗？");
    F_Ghsgl()->FormActivate();
    F_Ghsgl()->addRecord();
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(count("SELECT count(*) FROM jxc_ghsxx WHERE ghs_name = '普通供货商'"), 2);
}

TEST_F(GhsglTest, DeleteChecksBusinessFirstAndTakesPaymentsWithItsCashBalances) {
    exec("INSERT INTO jxc_jhd (j_sn, ghs_sn, j_status) VALUES ('CJ30011010001', '100001', 1)");
    F_Ghsgl()->FormActivate();
    {
        UiScript ui;
        ui.info("该供货商已发生过业务，不能删除！");
        // 100001 is built in as well, yet the message about business comes first.
        EXPECT_FALSE(Partners::DeleteSupplier("100001"));
        exec("DELETE FROM jxc_jhd");
        // a return with its payable row is business as well
        exec("INSERT INTO jxc_thd (gl_djh, ghs_sn, th_status) VALUES ('CT30011010001', '100001', 0)");
        ui.info("该供货商已发生过业务，不能删除！");
        // A return with status 0 already counts as business.
        EXPECT_FALSE(Partners::DeleteSupplier("100001"));
        exec("DELETE FROM jxc_thd");
        ui.info("该供货商为系统内置供货商，不能删除！");
        EXPECT_FALSE(Partners::DeleteSupplier("100001"));
        EXPECT_TRUE(ui.finished());
    }

    Partners::SupplierInput in;
    in.name = "乙";
    in.opening = 300;
    const QString sn = Partners::AddSupplier(in);
    // Cash balances run -100, then -100 + 50 = -50. The first row is this supplier's; the second
    // belongs to 100009 and has to survive with a recalculated balance.
    exec(
        "INSERT INTO jxc_xjyh (xj_rq, gl_djh, xj_je, xj_ljje, xj_chk, ghs_sn, xj_kmmc) VALUES "
        "('2030-01-10', 'FK30011010001', -100, -100, '1', ?, '现金'), "
        "('2030-01-11', 'SK30011110001', 50, -50, '1', '100009', '现金')",
        {sn});
    // A return payable keeps the supplier and every row of its ledger.
    exec(
        "INSERT INTO jxc_ysyfk (gl_djh, k_ghskh, k_type, k_djlx, k_djtxt, k_rq) "
        "VALUES ('CT30011010002', ?, 'ghs', 'CT', '采购退货单', '2030-01-10')",
        {sn});
    {
        UiScript ui;
        ui.info("该供货商已发生过业务，不能删除！");
        EXPECT_FALSE(Partners::DeleteSupplier(sn));
        EXPECT_TRUE(ui.finished());
    }
    // Two rows remain, the opening and the return, so the refusal came before anything was
    // deleted.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_ysyfk WHERE k_ghskh = ?", {sn}), 2);
    // With the return gone the opening row remains, and on its own it does not block deletion.
    exec("DELETE FROM jxc_ysyfk WHERE gl_djh = 'CT30011010002'");
    F_Ghsgl()->FormActivate();
    ASSERT_TRUE(F_Ghsgl()->grid()->locate("ghs_sn", sn));
    UiScript ui;
    ui.ask(true, "您确定要删除当前供货商吗！");
    F_Ghsgl()->deleteRecord();
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(count("SELECT count(*) FROM jxc_ghsxx WHERE ghs_sn = ?", {sn}), 0);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_ysyfk WHERE k_ghskh = ?", {sn}), 0);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_ysyfk_dj WHERE k_ghskh = ?", {sn}), 0);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_xjyh WHERE gl_djh = 'FK30011010001'"), 0);
    // Without the payment of 100 the later balance rises from -50 to 50.
    EXPECT_EQ(value("SELECT xj_ljje FROM jxc_xjyh WHERE gl_djh = 'SK30011110001'"), "50");
}

TEST_F(GhsglTest, QuickSearchSearchDialogForbidAndShortCode) {
    // 100002 is disabled and has the code XAB; 100003 is active, with another zone and an empty
    // type.
    exec(
        "INSERT INTO jxc_ghsxx (ghs_sn, ghs_name, ghs_jm, z_name, gt_name, ghs_forbid, ghs_default) VALUES "
        "('100002', '某甲', 'XAB', '省会地区', 'A级供货商', 1, 0), ('100003', '某乙', 'MY', '地市区域', '', "
        "0, 0)");
    TF_Ghsgl* w = F_Ghsgl();
    w->FormActivate();
    EXPECT_EQ(w->grid()->rowCount(), 3);  // the disabled one included
    EXPECT_EQ(w->grid()->footerText("ghs_sn"), "记录数");
    EXPECT_EQ(w->grid()->footerText("ghs_name"), "3");
    // The blanks are trimmed and case is ignored, so ab matches inside XAB.
    Person(w).fill(w->searchEdit(), " ab ");
    w->quickSearch();
    ASSERT_EQ(w->grid()->rowCount(), 1);
    EXPECT_EQ(w->model()->text(0, "ghs_sn"), "100002");

    UiScript ui;
    ui.modal("TF_Ghsgl_Search", [](QDialog& d) {
        auto& f = static_cast<TF_Ghsgl_Search&>(d);
        f.combo("comZone")->setCurrentText("地市区域");
        f.btnOKClick();
        return d.result();
    });
    // The dialog's filter replaces the quick search: 100003 has the code MY and would not pass ab.
    w->runAction(supplierSearch(*w));  // 查找
    ASSERT_EQ(w->grid()->rowCount(), 1);
    EXPECT_EQ(w->model()->text(0, "ghs_sn"), "100003");
    // The filter is dropped so that 100002 can be located again.
    w->showAll();

    // The check item follows the row, and unticking it makes the supplier pickable again.
    ASSERT_TRUE(w->grid()->locate("ghs_sn", "100002"));
    QAction* forbid = nullptr;
    // The menu is built for the current row, so its check mark reflects the supplier located
    // above.
    for (QAction* a : w->buildMenu()->actions())
        if (a->text() == "禁用(&V)") forbid = a;
    ASSERT_NE(forbid, nullptr);
    EXPECT_TRUE(forbid->isChecked());
    forbid->trigger();
    EXPECT_EQ(value("SELECT ghs_forbid FROM jxc_ghsxx WHERE ghs_sn = '100002'"), "0");

    // Short code: saved upper-cased; leaving with Esc right after changes nothing.
    ASSERT_TRUE(w->grid()->locate("ghs_sn", "100002"));
    // Two dialogs of the same name are queued and used in order, one for each modifyShortCode call
    // below.
    ui.modal("TF_Ghsgl_Jm", [](QDialog& d) {
        auto& f = static_cast<TF_Ghsgl_Jm&>(d);
        EXPECT_EQ(f.tjm->text(), "XAB");
        Person(&f).fill(f.tjm, " xyz ");
        f.btnOKClick();
        return d.result();
    });
    ui.modal("TF_Ghsgl_Jm", [](QDialog& d) {
        static_cast<TF_Ghsgl_Jm&>(d).tjm->setText("QQQ");
        d.reject();
        return d.result();
    });
    w->modifyShortCode();
    w->modifyShortCode();
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(value("SELECT ghs_jm FROM jxc_ghsxx WHERE ghs_sn = '100002'"), "XYZ");
    EXPECT_TRUE(Comm::argGoodsSn.isEmpty());
}

TEST_F(GhsglTest, EveryStoredNameIsFoundByTypingIt) {
    // Stored as a save or an import leaves them: signs kept, the quote of a typed name made "‘".
    const QStringList stored = {"华-联(东区)", "B/2", "(大)", "1+1", "50%折", "A_B", "AxB", "华'联", "老‘王"};
    int sn = 200000;
    // The short code is left empty, so a hit can come from the name alone.
    for (const QString& name : stored)
        exec(
            "INSERT INTO jxc_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_forbid, ghs_default) VALUES (?, ?, '', 0, "
            "0)",
            {QString::number(++sn), name});
    // A_B and AxB are there together because an underscore taken as a wildcard would return both
    // for A_B. The last pair shows the second spelling: a typed ' also has to find a stored ‘,
    // while 华'联 must still match as it is.
    const struct {
        const char* typed;
        const char* found;
    } cases[] = {
        {"华-联(东区)", "华-联(东区)"},
        {"B/2", "B/2"},
        {"(大)", "(大)"},
        {"1+1", "1+1"},
        {"50%折", "50%折"},
        {"A_B", "A_B"},
        {"AxB", "AxB"},
        {"华'联", "华'联"},
        {"老‘王", "老‘王"},
        {"老'王", "老‘王"},  // typed as it was typed when saved
    };
    TF_Ghsgl* w = F_Ghsgl();
    w->FormActivate();
    for (const auto& c : cases) {
        w->searchEdit()->clear();
        // Key by key, Chinese characters too, as an input method hands them over.
        for (const QChar ch : QString::fromUtf8(c.typed)) {
            // The key code is unknown because a Chinese character has none; the line edit inserts
            // the event's text.
            QTest::sendKeyEvent(QTest::Press, w->searchEdit(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, w->searchEdit(), Qt::Key_unknown, QString(ch),
                                Qt::NoModifier);
        }
        ASSERT_EQ(w->searchEdit()->text(), QString::fromUtf8(c.typed));
        QTest::keyClick(w->searchEdit(), Qt::Key_Return);
        QStringList names;
        for (int r = 0; r < w->grid()->rowCount(); ++r) names << w->model()->text(r, "ghs_name");
        // Exactly one row must come back, so a search that is too wide fails as well.
        EXPECT_EQ(names, QStringList{QString::fromUtf8(c.found)}) << c.typed;
    }
}

TEST_F(GhsglTest, TypesAndZonesShareTheEditPanelPattern) {
    exec("INSERT INTO jxc_khxx (kh_sn, kh_name, z_name) VALUES ('100002', '客', '其他区域')");
    exec("UPDATE jxc_ghsxx SET gt_name = 'B级供货商' WHERE ghs_sn = '100001'");
    UiScript ui;
    // From the supplier editor: a new default type, then "退出" selects it in the editor's combo.
    ui.modal("TF_Ghsgl_Add", [&ui](QDialog& d) {
        auto& f = static_cast<TF_Ghsgl_Add&>(d);
        ui.modal("TF_Ghsgl_Type", [](QDialog& t) {
            auto& type = static_cast<TF_Ghsgl_Type&>(t);
            type.btnAddClick();
            EXPECT_FALSE(type.btnAdd->isEnabled());
            Person(&type).fill(type.tname, " D级 ");
            Person(&type).tick(type.chkDefault, true);
            type.btnOKClick();
            EXPECT_TRUE(type.pnlEdit->isHidden());
            type.btnExitClick();
            return t.result();
        });
        f.btnTypeClick();
        EXPECT_EQ(f.comType->currentText(), "D级");
        // The blank first entry must survive the refill, so that a supplier can still be left
        // without a type.
        EXPECT_EQ(f.comType->itemText(0), "");
        // The supplier is abandoned, but the type was saved by its own dialog and stays.
        d.reject();
        return d.result();
    });
    F_Ghsgl()->FormActivate();
    F_Ghsgl()->addRecord();
    EXPECT_EQ(value("SELECT gt_sn || '/' || gt_default FROM jxc_ghstype WHERE gt_name = 'D级'"), "100004/1");

    // Deleting a type in use is refused; renaming leaves the old text on its suppliers.
    TF_Ghsgl_Type* types = F_Ghsgl_Type();
    types->FormActivate();
    ASSERT_TRUE(types->grid->locate("gt_name", "B级供货商"));
    ui.info("该类型供货商在使用，不能删除！");
    types->btnDeleClick();
    types->btnModiClick();
    Person(types).fill(types->tname, "乙级");
    types->btnOKClick();
    EXPECT_EQ(value("SELECT gt_name FROM jxc_ghsxx WHERE ghs_sn = '100001'"), "B级供货商");

    // Zones: the first new one is 100004 with its short code; one used only by a customer is refused
    // with the supplier wording; a free one goes after the question under "系统提示".
    TF_Zone* zones = F_Zone();
    zones->FormActivate();
    zones->btnAddClick();
    Person(zones).fill(zones->tname, "东区");
    zones->btnOKClick();
    EXPECT_EQ(value("SELECT z_sn || '/' || z_jm FROM jxc_zone WHERE z_name = '东区'"), "100004/DQ");
    // qtdq is the short code of 其他区域. Typing filters at once, and the delete acts on the one row
    // left.
    Person(zones).fill(zones->tKey, "qtdq");
    ASSERT_EQ(zones->grid->rowCount(), 1);
    ui.info("该地区供货商在使用，不能删除！");
    zones->btnDeleClick();
    Person(zones).fill(zones->tKey, "东");
    ui.ask(true, "您确定要删除当前地区吗！");
    zones->btnDeleClick();
    EXPECT_TRUE(ui.finished());
    // A shown entry joins title and text with a bar, which lets the title be checked too.
    EXPECT_TRUE(ui.shown().contains("系统提示|您确定要删除当前地区吗！"));
    EXPECT_EQ(count("SELECT count(*) FROM jxc_zone WHERE z_name = '东区'"), 0);
}

TEST_F(GhsglTest, ZonePanelFiltersAndTakesAZone) {
    UiScript ui;
    ui.modal("TF_Ghsgl_Add", [](QDialog& d) {
        auto& f = static_cast<TF_Ghsgl_Add&>(d);
        f.btnZoneClick();
        // isVisibleTo asks whether the panel would show once the dialog does, so the check does
        // not depend on the dialog being on screen.
        EXPECT_TRUE(f.cxPanelZone->isVisibleTo(&f));
        // dsdq is the short code of 地市区域 and leaves one row, whose name pick() puts in the field
        // before the panel hides.
        Person(&f).fill(f.tZone, "dsdq");
        EXPECT_EQ(f.cxPanelZone->grid->rowCount(), 1);
        f.cxPanelZone->pick();
        EXPECT_EQ(f.tZone->text(), "地市区域");
        EXPECT_FALSE(f.cxPanelZone->isVisibleTo(&f));
        d.reject();
        return d.result();
    });
    F_Ghsgl()->FormActivate();
    F_Ghsgl()->addRecord();
    EXPECT_TRUE(ui.finished());
}

}  // namespace
