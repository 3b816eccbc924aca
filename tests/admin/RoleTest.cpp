/*
 * Checks the role list and the editor it opens. A role's rights are kept as one text per module,
 * with one '0' or '1' per right, and the editor shows them as a tree of ticks. The tests save
 * roles through the editor and compare the stored texts, then go through the refusals for names,
 * for the administrator role and for roles in use. The list passes the mode and the role number to
 * the editor as shared arguments, which some tests set themselves to open the editor directly.
 */
#include <QCheckBox>
#include <QLineEdit>

#include "admin/Role.h"
#include "admin/Role_Add.h"
#include "core/state/CommArgs.h"
#include "core/state/CommRights.h"
#include "platform/Trees.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

class RoleTest : public KitFixture {
protected:
    // The stored texts are shorter than their modules are now: '101' stands in cggl, which has 15
    // positions, and some are empty. Reading and saving must cope with both.
    void SetUp() override {
        KitFixture::SetUp();
        // A role saved before its modules had all their rights: shorter texts.
        exec(
            "INSERT INTO jxc_role (r_sn, r_name, cggl, xsgl, kcgl, wlzk, tjgl, rcgl, qtcz) VALUES "
            "('100002', '收银员', '101', '', '1', '', '', '', '00000000000001')");
    }
    static DBO::Rows role(const QString& name) {
        return DBO::OpenSelectSql("SELECT * FROM jxc_role WHERE r_name = ?", {name});
    }
    // Opens the editor from the list's button, scripted by `body`.
    static void edit(TF_Role& w, const char* button, std::function<void(TF_Role_Add&)> body) {
        // The handler has to be in place before runAction, because the dialog opens and closes
        // within that call. body acts as the user inside it, and d.result() hands back the outcome
        // its clicks produced.
        UiScript ui;
        ui.modal("TF_Role_Add", [&](QDialog& d) {
            body(static_cast<TF_Role_Add&>(d));
            return d.result();
        });
        // The action is looked up by name and used at once, so `button` must be the name of an
        // action this list has.
        w.runAction(*std::find_if(w.listSpec().actions.begin(), w.listSpec().actions.end(),
                                  [&](const ListAction& a) { return a.name == button; }));
        EXPECT_TRUE(ui.finished()) << "the editor did not open";
    }
};

TEST_F(RoleTest, NewRoleHasEveryRightAtItsPosition) {
    TF_Role w;
    w.FormActivate();
    // The fixture's database already holds role 100001, so with the one added in SetUp there are
    // two, and the new role gets 100003.
    EXPECT_EQ(w.grid()->footerText("r_sn"), "记录数：2");
    edit(w, "btn_Add", [](TF_Role_Add& d) {
        EXPECT_TRUE(d.chkSele->isChecked());
        EXPECT_EQ(d.chkTree->topLevelItemCount(), 7);
        Person(&d).fill(d.tname, " 店长 ");
        d.btnOKClick();
    });
    const DBO::Rows r = role("店长");
    ASSERT_EQ(r.count(), 1);
    EXPECT_EQ(r.text(0, "r_sn"), "100003");
    // The length of a text equals the number of rights in its module, and the seven columns match
    // the seven top-level branches of the tree. A right added to a module changes its length here.
    const struct {
        const char* column;
        int length;
    } lengths[] = {{"cggl", 15}, {"xsgl", 18}, {"kcgl", 17}, {"wlzk", 15},
                   {"tjgl", 19}, {"rcgl", 12}, {"qtcz", 20}};
    for (const auto& l : lengths) EXPECT_EQ(r.text(0, l.column), QString(l.length, '1')) << l.column;

    // Unticking a right writes a "0" at its position, and the text reads back the same.
    w.grid()->locate("r_sn", "100003");
    // Positions count from 1. Clearing qtcz 15 leaves 14 ones before the zero and 5 after it;
    // clearing cggl 1 puts the zero in front.
    edit(w, "btn_Modi", [](TF_Role_Add& d) {
        EXPECT_EQ(d.tname->text(), "店长");
        d.chkTree->setChecked(TF_Role_Add::rightKey("qtcz", 15), false);
        d.chkTree->setChecked(TF_Role_Add::rightKey("cggl", 1), false);
        d.btnOKClick();
    });
    EXPECT_EQ(role("店长").text(0, "qtcz"), "11111111111111011111");
    EXPECT_EQ(role("店长").text(0, "cggl"), "011111111111111");
    // Stands in for the list: the editor reads the mode and the role number from these arguments
    // when it is activated. The ticks it loads are turned back into text, which has to equal the
    // stored one.
    Comm::ArgGuard args{{Comm::argMode, "modi"}, {Comm::argExtra, "100003"}};
    TF_Role_Add d;
    d.FormActivate();
    const QStringList keys = d.chkTree->checkedKeys();
    EXPECT_EQ(TF_Role_Add::flagText(*Comm::FindRightsModule("qtcz"), QSet<QString>(keys.begin(), keys.end())),
              "11111111111111011111");
}

TEST_F(RoleTest, ShortTextsReadUntickedAndGrowOnSave) {
    Comm::ArgGuard args{{Comm::argMode, "modi"}, {Comm::argExtra, "100002"}};
    TF_Role_Add d;
    d.FormActivate();
    EXPECT_FALSE(d.chkSele->isChecked());
    d.btnOKClick();  // unchanged under its own name
    const DBO::Rows r = role("收银员");
    // Missing positions read as not granted and are filled with zeros on save: '101' grows to 15
    // characters. The 14 characters of qtcz grow to 20, and the right at position 14 is kept.
    EXPECT_EQ(r.text(0, "cggl"), "101000000000000");
    EXPECT_EQ(r.text(0, "xsgl"), QString(18, '0'));
    EXPECT_EQ(r.text(0, "qtcz"), "00000000000001000000");
}

TEST_F(RoleTest, RefusalsOfNamesAndDeletion) {
    TF_Role w;
    w.FormActivate();
    edit(w, "btn_Add", [](TF_Role_Add& d) {
        // This script answers the messages raised while the editor is open. The first click meets
        // an empty name, the second the name of an existing role.
        UiScript ui;
        ui.info("角色名称必须填写！").info("角色名称已经存在，请重新输入！");
        d.btnOKClick();
        Person(&d).fill(d.tname, "收银员");
        d.btnOKClick();
        EXPECT_TRUE(ui.finished());
    });
    w.grid()->locate("r_sn", "100002");
    edit(w, "btn_Modi", [](TF_Role_Add& d) {
        UiScript ui;
        // A changed name is checked against the other roles too, while saving under the role's own
        // name is accepted, as the test before shows.
        ui.info("角色名称已经存在，请重新输入！");
        Person(&d).fill(d.tname, "系统管理员");
        d.btnOKClick();
        EXPECT_TRUE(ui.finished());
    });
    // None of the refused saves may have added a role.
    EXPECT_EQ(DBO::QueryInt("SELECT COUNT(*) FROM jxc_role"), 2);

    {
        UiScript ui;
        ui.info("系统管理员不能修改！");
        w.grid()->locate("r_sn", "100001");
        w.modifyRecord();
    }
    // A user who holds role 100002 puts it in use, so the deletion is refused by a message without
    // asking first.
    exec(
        "INSERT INTO jxc_admin (a_sn, a_name, r_sn, a_pwd, a_jyt) VALUES ('100002', '张三', '100002', '', "
        "0)");
    const struct {
        const char* sn;
        const char* message;
        bool yes;
        int left;
    } cases[] = {
        {"100002", "该角色已在使用，不能删除！", false, 2},
        {"100001", "该角色已在使用，不能删除！", false, 2},
    };
    for (const auto& c : cases) {
        UiScript ui;
        ui.info(c.message);
        w.grid()->locate("r_sn", c.sn);
        w.deleteRecord();
        EXPECT_EQ(DBO::QueryInt("SELECT COUNT(*) FROM jxc_role"), c.left);
    }
    // With that user gone nothing holds the role any more, so the question appears and a yes
    // deletes it.
    exec("DELETE FROM jxc_admin WHERE a_sn = '100002'");
    UiScript ui;
    ui.ask(true, "您确定要删除选中的角色吗？");
    w.grid()->locate("r_sn", "100002");
    w.deleteRecord();
    EXPECT_EQ(DBO::QueryInt("SELECT COUNT(*) FROM jxc_role"), 1);
}

}  // namespace
