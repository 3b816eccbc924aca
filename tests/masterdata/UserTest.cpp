/*
 * Covers the life of a staff record: adding, changing, deleting and finding it. Dialogs and list
 * work on jxc_user, while Staff holds the checks and the writes that reach other tables, such as
 * ledgers and the name lists of customers. Two seeded people join the built-in one, so tests can
 * count on three. Renaming and deleting matter most, because other tables refer to staff partly by
 * name and partly by number.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "core/state/CommState.h"
#include "kit/SqlRowModel.h"
#include "masterdata/Staff.h"
#include "masterdata/User.h"
#include "masterdata/User_Add.h"
#include "masterdata/User_Modi.h"
#include "masterdata/User_Search.h"
#include "platform/NumberEdit.h"
#include "tests/support/DbFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

class UserTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        logIn();
        // The first person gets uncommon values, such as 7 and 9 for the two u_*pl columns and
        // commission by profit, so that a save which resets or keeps them can be seen.
        exec(
            "INSERT INTO jxc_user (u_sn, u_name, u_jm, u_duty, u_tele, u_address, u_tc, u_cgpl, u_xspl, "
            "u_cg, u_xs, "
            "u_kc, u_jy, u_tcfs, u_zdlr, u_tctxt, ck_sn, ck_name) VALUES "
            "('100002', 'Tom', 'TOM', '采购', '555', '北街', 3, 7, 9, 1, 0, 0, 0, 1, 2.5, '按毛利提成', "
            "'-1', '所有仓库'), "
            "('100003', '张三丰', 'ZSF', '销售', '666', '南街', 0, 0, 0, 0, 1, 0, 0, 0, 0, '按销售额提成', "
            "'-1', '所有仓库')");
    }
    // Staff functions take the row id, which the database assigns, so it is looked up by name
    // instead of being assumed.
    static QString idOf(const QString& name) {
        return value("SELECT id FROM jxc_user WHERE u_name = ?", {name});
    }
    // Reads the shared list window in its current order and filter, not the table.
    static QStringList names() {
        QStringList out;
        for (int r = 0; r < F_User()->model()->rowCount(); ++r) out << F_User()->model()->text(r, "u_name");
        return out;
    }
};

TEST_F(UserTest, AddingRefusesAnEmptyOrTakenNameAndStoresANewPersonOfAllWarehouses) {
    TF_User_Add& d = *F_User_Add();
    // Blanks alone count as an empty name, and an existing name is refused; each case starts from
    // a freshly activated dialog.
    for (const auto& [name, message] :
         {std::pair{"  ", "员工姓名必须填写！"}, std::pair{"Tom", "员工姓名不能重复！"}}) {
        d.FormActivate();
        Person(&d).fill(d.tname, QString::fromUtf8(name));
        UiScript ui;
        ui.info(QString::fromUtf8(message));
        EXPECT_FALSE(d.saveValue());
        EXPECT_TRUE(ui.finished());
    }
    d.FormActivate();
    // Activation restores the defaults for a new person: all three areas ticked and commission by
    // sales.
    EXPECT_TRUE(d.chkCg->isChecked() && d.chkXs->isChecked() && d.chkKc->isChecked());
    EXPECT_EQ(d.comTcfs->currentText(), "按销售额提成");
    // Surrounding blanks and the straight quote are both deliberate: the name is stored trimmed,
    // with ‘ in place of '.
    Person(&d).fill(d.tname, " 李'四 ");
    Person(&d).fill(d.tduty, "库管");
    Person(&d).tick(d.chkXs, false);
    {
        // The commission rate typed, F5 while it has the focus.
        Person person(&d);
        // The value is still in the editor when F5 arrives, so saving has to take it over without
        // the field losing focus first.
        person.type("ttc", "5");
        person.press(Qt::Key_F5);
    }
    // The new number continues after the highest seeded one, 100003.
    const DBO::Rows r = DBO::OpenSelectSql("SELECT * FROM jxc_user WHERE u_sn = '100004'");
    ASSERT_EQ(r.count(), 1);
    EXPECT_EQ(r.text(0, "u_name"), "李‘四");
    EXPECT_EQ(r.text(0, "u_duty"), "库管");
    EXPECT_EQ(r.num(0, "u_tc"), 5);
    // The digits are purchase 1, sales 0 because it was unticked, stock 1, and disabled 0.
    EXPECT_EQ(r.text(0, "u_cg") + r.text(0, "u_xs") + r.text(0, "u_kc") + r.text(0, "u_jy"), "1010");
    // -1 is the number stored for all warehouses, with the matching name beside it.
    EXPECT_EQ(r.text(0, "ck_sn") + r.text(0, "ck_name"), "-1所有仓库");
    EXPECT_EQ(r.text(0, "u_tcfs") + r.text(0, "u_tctxt"), "0按销售额提成");
    EXPECT_EQ(r.num(0, "u_cgpl") + r.num(0, "u_xspl"), 0);
}

TEST_F(UserTest, RenameFollowsIntoLedgersAndExactlyTheMatchingCustomerEntries) {
    // The second name begins with the first, which would catch an update that matches by prefix.
    exec(
        "INSERT INTO jxc_goodslist (gl_djh, g_sn, u_name) VALUES ('XS1', '1', 'Tom'), ('XS2', '1', 'Tommy')");
    exec("INSERT INTO jxc_xjyh (gl_djh, u_name) VALUES ('XS1', 'Tom')");
    exec("INSERT INTO jxc_zcmx (zc_rq, u_name) VALUES ('2024-01-01', 'Tom')");
    // Customers keep their staff as names that each end in a comma. TOM differs from the stored
    // name in case and must still be replaced.
    exec(
        "INSERT INTO jxc_khxx (kh_sn, kh_name, kh_uname, kh_forbid) VALUES "
        "('1', '甲', 'Tommy,TOM,张三丰,', 0), ('2', '乙', 'Tommy,', 0), ('3', '丙', '', 0)");
    F_User()->FormActivate();
    // modifyRecord works on the current row of the list, so the person is selected first.
    ASSERT_TRUE(F_User()->grid()->locate("u_name", "Tom"));
    UiScript ui;
    ui.modal("TF_User_Modi", [](QDialog& dlg) {
        auto& d = static_cast<TF_User_Modi&>(dlg);
        EXPECT_EQ(d.tname->text(), "Tom");
        EXPECT_EQ(d.comTcfs->currentText(), "按毛利提成");
        EXPECT_EQ(d.tzdlr->value(), 2.5);
        EXPECT_FALSE(d.chkXs->isChecked());
        Person(&d).fill(d.tname, "Thomas");
        d.btnOKClick();
        return d.result();
    });
    F_User()->modifyRecord();
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(
        value("SELECT u_name || u_cgpl || u_xspl || u_tcfs || u_tctxt FROM jxc_user WHERE u_sn = '100002'"),
        "Thomas001按毛利提成");
    EXPECT_EQ(value("SELECT u_name FROM jxc_goodslist WHERE gl_djh = 'XS1'"), "Thomas");
    EXPECT_EQ(value("SELECT u_name FROM jxc_goodslist WHERE gl_djh = 'XS2'"), "Tommy");
    EXPECT_EQ(value("SELECT u_name FROM jxc_xjyh WHERE gl_djh = 'XS1'"), "Thomas");
    EXPECT_EQ(value("SELECT u_name FROM jxc_zcmx WHERE zc_rq = '2024-01-01'"), "Thomas");
    // Only the whole middle entry changes; its neighbours, their order and the closing comma stay.
    EXPECT_EQ(value("SELECT kh_uname FROM jxc_khxx WHERE kh_sn = '1'"), "Tommy,Thomas,张三丰,");
    EXPECT_EQ(value("SELECT kh_uname FROM jxc_khxx WHERE kh_sn = '2'"), "Tommy,");
    // After the change the list shows the new name and still stands on that person.
    EXPECT_EQ(F_User()->currentText("u_name"), "Thomas");
}

TEST_F(UserTest, SavingUnderTheOwnNameIsAcceptedAndRewritesNothingElse) {
    exec("INSERT INTO jxc_khxx (kh_sn, kh_name, kh_uname, kh_forbid) VALUES ('1', '甲', 'TOM,', 0)");
    Staff::Person s;
    // Just these two fields are set, so the rest of the record is saved with the defaults of
    // Staff::Person.
    s.name = "Tom";
    s.tctxt = "按销售额提成";
    // The id excludes the person's own row from the duplicate check; otherwise no one could be
    // saved under an unchanged name.
    EXPECT_TRUE(Staff::CheckStaff(s, idOf("Tom")));
    Staff::ModifyStaff(idOf("Tom"), s);
    // A rename would have turned this entry into "Tom,". It stays in capitals because the name did
    // not change.
    EXPECT_EQ(value("SELECT kh_uname FROM jxc_khxx WHERE kh_sn = '1'"), "TOM,");
    // The seeded 7 + 9 becomes 0, since a modification resets both columns.
    EXPECT_EQ(value("SELECT u_cgpl + u_xspl FROM jxc_user WHERE u_name = 'Tom'"), "0");
}

TEST_F(UserTest, DeleteRefusesTheBuiltInAndUsedPeopleThenAsks) {
    // One person is used by name and the other by number, and either kind of reference must block
    // deletion.
    exec("INSERT INTO jxc_xjyh (gl_djh, u_name) VALUES ('SK1', '张三丰')");
    exec("INSERT INTO jxc_ysyfk (gl_djh, u_sn) VALUES ('SK2', '100002')");
    UiScript ui;
    ui.info("系统内置员工，不能删除！");
    EXPECT_FALSE(Staff::DeleteStaff(idOf("默认员工")));
    // Two refusals are queued in advance, one for each of the next two calls.
    ui.info("该员工已发生过业务，不能删除！").info("该员工已发生过业务，不能删除！");
    EXPECT_FALSE(Staff::DeleteStaff(idOf("张三丰")));
    EXPECT_FALSE(Staff::DeleteStaff(idOf("Tom")));
    // With the last reference gone, the same person reaches the question and can be deleted.
    exec("DELETE FROM jxc_xjyh WHERE gl_djh = 'SK1'");
    ui.ask(true, "您确定要删除当前员工吗！");
    EXPECT_TRUE(Staff::DeleteStaff(idOf("张三丰")));
    EXPECT_TRUE(ui.finished());
    // Of the three people, the built-in one and the one still in use remain.
    EXPECT_EQ(value("SELECT COUNT(*) FROM jxc_user"), "2");
}

TEST_F(UserTest, QuickSearchIgnoresCaseTheSearchDialogJoinsItsFieldsWithOr) {
    TF_User& list = *F_User();
    list.FormActivate();
    EXPECT_EQ(list.grid()->footerText("u_name"), "合计人数：3");
    // The rate is stored as a plain number and gets its two decimals and percent sign in the grid
    // only.
    EXPECT_EQ(list.grid()->shownText(0, "u_tc"), "0.00%");
    Person(&list).fill(list.searchEdit(), "tom");
    list.quickSearch();
    // Lower-case input finds the person, and the built-in and the third person drop out.
    EXPECT_EQ(names(), QStringList({"Tom"}));
    // The dialog hands its filter back; the list applies it.
    const auto search = [&list](const std::function<void(TF_User_Search&)>& fill) {
        UiScript ui;
        ui.modal("TF_User_Search", [&fill](QDialog& d) {
            auto& s = static_cast<TF_User_Search&>(d);
            fill(s);
            s.btnOKClick();
            return d.result();
        });
        // The button is found by its object name, and the click blocks until the scripted search
        // dialog has closed.
        list.findChild<QPushButton*>("btn_Search")->click();
        EXPECT_TRUE(ui.finished());
    };
    search([](TF_User_Search& s) {
        Person(&s).fill(s.tname, "zsf");
        Person(&s).fill(s.ttele, "555");
    });
    // The short code fits one person and the phone number the other; joined with AND they would
    // find nobody. The result also replaces the quick search for "tom".
    EXPECT_EQ(names(), QStringList({"Tom", "张三丰"}));
    // Confirming an empty dialog removes the filter, so everyone is listed again.
    search([](TF_User_Search&) {});
    EXPECT_EQ(names(), QStringList({"默认员工", "Tom", "张三丰"}));
}

}  // namespace
