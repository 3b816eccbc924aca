/*
 * Exercises the warehouse list, its add, modify and search dialogs, and the save and delete
 * functions in Warehouses beneath them. Tests fill the dialogs through Person, answer message
 * boxes and modals through UiScript, then read the tables to see what was written. A dialog opened
 * from the list runs inside the call that opens it, so its script is queued first. Two flags,
 * ck_default and ck_pos, run through the tests: saving a warehouse with one of them ticked takes
 * it from the previous holder.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "core/database/DBO.h"
#include "core/state/CommClock.h"
#include "core/state/CommState.h"
#include "kit/SqlRowModel.h"
#include "kit/report/ListReport.h"
#include "masterdata/Ckgl.h"
#include "masterdata/Ckgl_Add.h"
#include "masterdata/Ckgl_Modi.h"
#include "masterdata/Ckgl_Search.h"
#include "masterdata/Warehouses.h"
#include "platform/Trees.h"
#include "tests/support/DbFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

// Starts with the built-in warehouse 100001, which holds both flags, and adds 100002 with neither,
// plus two operators whose roles sort the opposite way to their numbers.
class CkglTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        logIn();
        // The fixed month is what later shows up as 2024-05 in jxc_kcjs.
        Comm::Clock::set(QDateTime(QDate(2024, 5, 17), QTime(9, 0)));
        // Operators of two roles: the tree lists them by role, then as added.
        exec(
            "INSERT INTO jxc_admin (a_sn, a_name, r_sn, a_pwd, a_jy, a_jyt) VALUES "
            "('100002', '收银员', '100003', '', 0, 0), ('100003', '李四', '100002', '', 0, 0)");
        exec(
            "INSERT INTO jxc_ckxx (ck_sn, ck_name, ck_jm, ck_fzr, ck_aname, ck_asn, ck_default, ck_pos) "
            "VALUES "
            "('100002', '门店仓', 'MDC', '王五', '李四,', '100003,', 0, 0)");
    }
    // Writes each warehouse as number, colon, ck_default, ck_pos, in order of insertion: 100001:10
    // holds the default but not ck_pos.
    static QString flags() {
        QStringList out;
        const DBO::Rows r = DBO::OpenSelectSql("SELECT ck_sn, ck_default, ck_pos FROM jxc_ckxx ORDER BY id");
        for (int i = 0; i < r.count(); ++i)
            out << r.text(i, "ck_sn") + ":" + r.text(i, "ck_default") + r.text(i, "ck_pos");
        return out.join(' ');
    }
    // Keeps the model's row order, so a comparison checks sorting as well as content.
    static QStringList names(const ListWindow& w) {
        QStringList out;
        for (int r = 0; r < w.model()->rowCount(); ++r) out << w.model()->text(r, "ck_name");
        return out;
    }
};

TEST_F(CkglTest, AddingTakesTheTickedOperatorsInTreeOrderMovesTheDefaultAndOpensTheMonth) {
    TF_Ckgl_Add& d = *F_Ckgl_Add();
    d.FormActivate();
    EXPECT_EQ(d.chkTree->topLevelItem(0)->text(0), "选择操作员");
    // Role 100001 first, then 100002, then 100003.
    QStringList shown;
    for (int i = 0; i < d.chkTree->topLevelItem(0)->childCount(); ++i)
        shown << d.chkTree->topLevelItem(0)->child(i)->text(0);
    EXPECT_EQ(shown, QStringList({"admin", "李四", "收银员"}));
    Person(&d).fill(d.tname, "  二号仓 ");
    Person(&d).fill(d.tfzr, "赵六");
    Person(&d).tick(d.chkDefault, true);
    // Tree keys are row positions as text. The ticks are made bottom first, so the stored
    // "admin,收银员," shows that tree order decides and not click order.
    d.chkTree->setChecked("2", true);  // 收银员
    d.chkTree->setChecked("0", true);  // admin
    ASSERT_TRUE(d.saveValue());
    const DBO::Rows r = DBO::OpenSelectSql("SELECT * FROM jxc_ckxx WHERE ck_name = '二号仓'");
    ASSERT_EQ(r.count(), 1);
    EXPECT_EQ(r.text(0, "ck_sn"), "100003");
    EXPECT_EQ(r.text(0, "ck_jm"), "EHC");
    EXPECT_EQ(r.text(0, "ck_aname"), "admin,收银员,");
    EXPECT_EQ(r.text(0, "ck_asn"), "100001,100002,");
    // The default moved from 100001 to the new warehouse while ck_pos, which was not ticked,
    // stayed where it was.
    EXPECT_EQ(flags(), "100001:01 100002:00 100003:10");
    // Adding also opens a jxc_kcjs row for the clock's month with js_sl at 0.
    EXPECT_EQ(value("SELECT js_rq || ':' || CAST(js_sl AS INTEGER) FROM jxc_kcjs WHERE ck_sn = '100003'"),
              "2024-05:0");
}

TEST_F(CkglTest, RefusedSavesWriteNothing) {
    // Enough operators that their names overflow the 200-character list.
    for (int i = 0; i < 30; ++i)
        exec(
            "INSERT INTO jxc_admin (a_sn, a_name, r_sn, a_pwd, a_jy, a_jyt) VALUES (?, ?, '100002', '', 0, "
            "0)",
            {QString::number(200001 + i), QString("操作员%1号名字较长的").arg(i)});
    // 33 is the three operators of the fixture plus the thirty above. Ten of those names have 10
    // characters and twenty have 11, so with a comma each they take 350. A name made of blanks
    // counts as missing.
    const struct {
        const char* name;
        int ticked;  // how many operators, from the top of the tree
        const char* message;
    } cases[] = {{"  ", 1, "仓库名称必须填写！"},
                 {"三号仓", 0, "必须选择操作员！"},
                 {"三号仓", 33, "所选操作员太多，请减少后再保存！"}};
    for (const auto& c : cases) {
        TF_Ckgl_Add& d = *F_Ckgl_Add();
        d.FormActivate();
        Person(&d).fill(d.tname, QString::fromUtf8(c.name));
        // Both flags are ticked so that a save which cleared the old holders before validating
        // would show in flags().
        Person(&d).tick(d.chkDefault, true);
        Person(&d).tick(d.chkPos, true);
        for (int i = 0; i < c.ticked; ++i) d.chkTree->setChecked(QString::number(i), true);
        UiScript ui;
        ui.info(QString::fromUtf8(c.message));
        EXPECT_FALSE(d.saveValue()) << c.message;
        EXPECT_TRUE(ui.finished());
        EXPECT_EQ(flags(), "100001:11 100002:00") << c.message;
        EXPECT_EQ(value("SELECT COUNT(*) FROM jxc_kcjs"), "0");
    }
}

TEST_F(CkglTest, ModifyingReticksTheStoredOperatorsAndCarriesTheNameIntoTheLedgers) {
    exec("UPDATE jxc_ckxx SET ck_aname = '李四,admin,收银员,' WHERE ck_sn = '100002'");
    // CJ2 belongs to the other warehouse and must keep its name through the rename.
    exec(
        "INSERT INTO jxc_goodslist (gl_djh, g_sn, ck_sn, ck_name) VALUES ('CJ1', '1', '100002', '门店仓'), "
        "('CJ2', '1', '100001', '主仓库')");
    exec("INSERT INTO jxc_xjyh (gl_djh, ck_name) VALUES ('CJ1', '门店仓')");
    TF_Ckgl& list = *F_Ckgl();
    list.FormActivate();
    ASSERT_TRUE(list.grid()->locate("ck_sn", "100002"));
    UiScript ui;
    ui.modal("TF_Ckgl_Modi", [](QDialog& dlg) {
        auto& d = static_cast<TF_Ckgl_Modi&>(dlg);
        EXPECT_EQ(d.chkTree->topLevelItem(0)->text(0), "选择负责人");
        EXPECT_EQ(d.tname->text(), "门店仓");
        // Stored "李四,admin,收银员" against the tree's admin, 李四, 收银员: each person must be the next
        // stored name not yet matched, so after 李四 only admin could match, and it came earlier.
        EXPECT_EQ(d.chkTree->nameList(), "李四,");
        // The quote ends up in two spellings: the warehouse row keeps ' as typed, the ledgers
        // receive ‘.
        Person(&d).fill(d.tname, "门店'仓");
        Person(&d).tick(d.chkPos, true);
        d.btnSaveClick();
        return d.result();
    });
    list.modifyRecord();
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(value("SELECT ck_name FROM jxc_ckxx WHERE ck_sn = '100002'"), "门店'仓");
    // Both lists are rebuilt from the ticks, so the names that found no match drop out on saving.
    EXPECT_EQ(value("SELECT ck_aname || ck_asn FROM jxc_ckxx WHERE ck_sn = '100002'"), "李四,100003,");
    EXPECT_EQ(flags(), "100001:10 100002:01");
    EXPECT_EQ(value("SELECT ck_name FROM jxc_goodslist WHERE gl_djh = 'CJ1'"), "门店‘仓");
    EXPECT_EQ(value("SELECT ck_name FROM jxc_goodslist WHERE gl_djh = 'CJ2'"), "主仓库");
    EXPECT_EQ(value("SELECT ck_name FROM jxc_xjyh WHERE gl_djh = 'CJ1'"), "门店‘仓");
    EXPECT_EQ(list.currentText("ck_name"), "门店'仓");

    // Saved again unchanged: the sanitised name differs from the stored one, so the ledgers are
    // written again (to the same text); a plain name leaves them alone.
    exec("UPDATE jxc_goodslist SET ck_name = '门店''仓' WHERE gl_djh = 'CJ1'");
    Warehouses::Warehouse w;
    w.name = "门店'仓";
    w.nameList = "李四,";
    w.numberList = "100003,";
    Warehouses::ModifyWarehouse("100002", "门店'仓", w);
    EXPECT_EQ(value("SELECT ck_name FROM jxc_goodslist WHERE gl_djh = 'CJ1'"), "门店‘仓");
    // w leaves the default flag unset, and saving writes that to 100001, which gives up the
    // default it held. The single 主仓库 ledger row is CJ2's from the start.
    w.name = "主仓库";
    Warehouses::ModifyWarehouse("100001", "主仓库", w);
    EXPECT_EQ(value("SELECT ck_default FROM jxc_ckxx WHERE ck_sn = '100001'"), "0");
    EXPECT_EQ(value("SELECT COUNT(*) FROM jxc_goodslist WHERE ck_name = '主仓库'"), "1");
}

TEST_F(CkglTest, DeleteRefusesUsedWarehousesFirstThenTheBuiltInOneThenAsks) {
    // This row makes both refusals apply to 100001, and the message about use is the one that
    // wins.
    exec("INSERT INTO jxc_goodslist (gl_djh, g_sn, ck_sn) VALUES ('CJ1', '1', '100001')");
    UiScript ui;
    ui.info("该仓库中有商品，或已发生过业务，不能删除！");
    EXPECT_FALSE(Warehouses::DeleteWarehouse("100001"));
    exec("DELETE FROM jxc_goodslist");
    ui.info("该仓库为系统内置仓库，不能删除！");
    EXPECT_FALSE(Warehouses::DeleteWarehouse("100001"));
    // A month row alone does not count as use: the delete still gets as far as asking, and the row
    // outlives the warehouse.
    exec("INSERT INTO jxc_kcjs (js_rq, ck_sn) VALUES ('2024-05', '100002')");
    // No returns false and leaves the warehouse for the second call; Yes deletes it.
    ui.ask(false, "您确定要删除该仓库信息吗！").ask(true, "您确定要删除该仓库信息吗！");
    EXPECT_FALSE(Warehouses::DeleteWarehouse("100002"));
    EXPECT_TRUE(Warehouses::DeleteWarehouse("100002"));
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(value("SELECT COUNT(*) FROM jxc_ckxx"), "1");
    EXPECT_EQ(value("SELECT COUNT(*) FROM jxc_kcjs WHERE ck_sn = '100002'"), "1");
}

TEST_F(CkglTest, QuickSearchListsOldestFirstTheSearchDialogNewestFirstWithAllItsFields) {
    exec(
        "INSERT INTO jxc_ckxx (ck_sn, ck_name, ck_jm, ck_fzr, ck_address, ck_default, ck_pos) VALUES "
        "('100003', '东区仓', 'DQC', '王五', '东街', 0, 0)");
    TF_Ckgl& list = *F_Ckgl();
    list.FormActivate();
    EXPECT_EQ(list.grid()->footerText("ck_name"), "合计:3");
    Person(&list).fill(list.searchEdit(), "王五");
    list.quickSearch();
    EXPECT_EQ(names(list), QStringList({"门店仓", "东区仓"}));

    // The dialog hands its filter back; the list applies it.
    const auto search = [&list](const std::function<void(TF_Ckgl_Search&)>& fill) {
        // The script is local to each search. The button click runs the dialog to its end, so the
        // list is already filtered on return.
        UiScript ui;
        ui.modal("TF_Ckgl_Search", [&fill](QDialog& d) {
            auto& s = static_cast<TF_Ckgl_Search&>(d);
            fill(s);
            s.btnOKClick();
            return d.result();
        });
        list.findChild<QPushButton*>("btn_Search")->click();
        EXPECT_TRUE(ui.finished());
    };
    search([](TF_Ckgl_Search& s) {
        // MDC and DQC both contain c, and both warehouses have 王五 in ck_fzr, so what remains to be
        // tested is the order, newest first.
        Person(&s).fill(s.tname, "c");  // the short code, letter case ignored
        Person(&s).fill(s.tfzr, "王");
    });
    EXPECT_EQ(names(list), QStringList({"东区仓", "门店仓"}));
    EXPECT_TRUE(list.searchEdit()->text().isEmpty());
    // 门店仓 was inserted without an address, so it falls out.
    search([](TF_Ckgl_Search& s) { s.taddress->setText("东"); });
    EXPECT_EQ(names(list), QStringList({"东区仓"}));
}

TEST_F(CkglTest, TheReportListsTheFilteredRowsUnderItsOwnColumns) {
    TF_Ckgl& list = *F_Ckgl();
    list.FormActivate();
    Person(&list).fill(list.searchEdit(), "门店");
    list.quickSearch();
    // FromFields reads the grid as it is filtered now; each pair gives a column heading and the
    // field under it.
    const ListReport::Data data =
        ListReport::FromFields(*list.grid(), "仓库信息", {}, {{"仓库名称", "ck_name"}, {"负责人", "ck_fzr"}});
    ASSERT_EQ(data.rows.size(), 1u);
    EXPECT_EQ(data.rows[0], QStringList({"门店仓", "王五"}));
    UiScript ui;
    ui.modal("dlgPrintPreview", [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "仓库信息");
        return 0;
    });
    list.btnPrintClick();
    EXPECT_TRUE(ui.finished());
}

}  // namespace
