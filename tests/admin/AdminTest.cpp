/*
 * Drives the operator list, its add and edit dialogs and the password dialog against a test
 * database, and checks the stored rows afterwards. SetUp adds two operators to the one the base
 * fixture supplies. A UiScript gets the expected messages or dialogs before the action that raises
 * them, and finished() tells whether they came. Who is logged in is global state: tests set
 * Comm::roleSn or Comm::adminName to act as someone else.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>

#include "admin/Admin.h"
#include "admin/Admin_Add.h"
#include "admin/Admin_Modi.h"
#include "core/state/CommPassword.h"
#include "core/state/CommRights.h"
#include "core/state/CommRoutines.h"
#include "kit/SqlRowModel.h"
#include "kit/dialogs/PwdModi.h"
#include "platform/KeyedCombo.h"
#include "platform/Modal.h"
#include "platform/NumberEdit.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

class AdminTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        exec("INSERT INTO jxc_role (r_sn, r_name, cggl) VALUES ('100002', '收银员', '1')");
        // The second name begins with the first, which lets the tests tell a match on the whole
        // name from a match on its beginning.
        exec(
            "INSERT INTO jxc_admin (a_sn, a_name, r_sn, a_pwd, a_zreoje, a_pos, a_jy, a_jyt) VALUES "
            "('100002', '张三', '100002', ?, 0.5, 0, 0, 0), ('100003', '张三丰', '100002', '', 0, 0, 0, 0)",
            {Comm::HashPassword("abc")});
        exec("UPDATE jxc_ckxx SET ck_aname = 'admin,张三,张三丰,'");
    }
    // Fills the open dialog's fields and presses its confirm button.
    static void fill(AdminForm& d, const QString& name, const QString& pwd, const QString& pwd1,
                     const QString& role = {}) {
        Person(&d).fill(d.tname, name);
        Person(&d).fill(d.tpwd, pwd);
        Person(&d).fill(d.tpwd1, pwd1);
        // An empty role leaves the combo as the dialog set it.
        if (!role.isEmpty()) KeyedCombo::selectKey(d.comRole, role);
        d.btnOKClick();
    }
    // Opens the list's editor for the operator `sn` through the list, scripted by `body`.
    static void modify(TF_Admin& w, const QString& sn, std::function<void(TF_Admin_Modi&)> body) {
        UiScript ui;
        // The list edits its current row, so the row is located first.
        w.grid()->locate("a_sn", sn);
        ui.modal("TF_Admin_Modi", [&](QDialog& d) {
            body(static_cast<TF_Admin_Modi&>(d));
            // Passes on the code the body left: accepted after a successful save, rejected when
            // the body did not save.
            return d.result();
        });
        w.modifyRecord();
        EXPECT_TRUE(ui.finished()) << "the editor did not open";
    }
};

TEST_F(AdminTest, AddChecksNamesAndPasswordsAndHashes) {
    TF_Admin_Add& d = *F_Admin_Add();
    // The blank name counts as empty, and the name with spaces around it is refused as a
    // duplicate, so the name is trimmed before both checks.
    const struct {
        const char* name;
        const char* pwd;
        const char* pwd1;
        const char* message;
    } refused[] = {
        {"  ", "a", "a", "用户名称必须填写！"},
        {"李四", "a", "b", "两次密码输入不一致！"},
        {" 张三 ", "", "", "用户名称不能重复！"},
    };
    for (const auto& c : refused) {
        UiScript ui;
        d.FormActivate();
        ui.info(c.message);
        fill(d, c.name, c.pwd, c.pwd1);
        EXPECT_TRUE(ui.finished()) << c.message;
    }
    // Still the base operator and the two from SetUp: no refused case wrote a row.
    EXPECT_EQ(value("SELECT COUNT(*) FROM jxc_admin"), "3");

    d.FormActivate();
    EXPECT_EQ(d.tzreoje->value(), 0);
    EXPECT_EQ(KeyedCombo::currentKey(d.comRole), "100001");
    // Spaces around the name and the password are dropped: the two password entries differ as
    // typed and still agree.
    fill(d, " 李四 ", " pw1 ", "pw1", "100002");
    const DBO::Rows r =
        DBO::OpenSelectSql("SELECT a_sn, r_sn, a_pwd, a_jyt FROM jxc_admin WHERE a_name = '李四'");
    ASSERT_EQ(r.count(), 1);
    // The highest number so far was 100003, so the new operator gets the next one.
    EXPECT_EQ(r.text(0, "a_sn"), "100004");
    EXPECT_EQ(r.text(0, "r_sn"), "100002");
    EXPECT_NE(r.text(0, "a_pwd"), "pw1");
    EXPECT_TRUE(Comm::CheckPassword(Comm::PasswordNormalForm(" pw1"), r.text(0, "a_pwd")));
    EXPECT_EQ(r.text(0, "a_jyt"), "0");
    EXPECT_EQ(value("SELECT log_note FROM jxc_log ORDER BY id DESC"), "增加操作员：李四");

    // Empty passwords give an operator without a password.
    d.FormActivate();
    fill(d, "王五", "", "", "100002");
    EXPECT_EQ(value("SELECT a_pwd FROM jxc_admin WHERE a_name = '王五'"), "");
}

TEST_F(AdminTest, ModifyKeepsAnEmptyPasswordAndRenamesWarehouseEntries) {
    TF_Admin w;
    w.FormActivate();
    EXPECT_EQ(w.grid()->footerText("a_sn"), "数量：3");
    const QString oldHash = value("SELECT a_pwd FROM jxc_admin WHERE a_sn = '100002'");
    modify(w, "100002", [&](TF_Admin_Modi& d) {
        EXPECT_EQ(d.tname->text(), "张三");
        EXPECT_TRUE(d.tpwd->text().isEmpty());  // the hash never reaches the field
        EXPECT_EQ(d.tzreoje->value(), 0.5);
        Person(&d).tick(d.chkJy, true);
        // Empty password fields mean no change, which the comparison with oldHash confirms below.
        fill(d, "张三三", "", "");
    });
    EXPECT_EQ(value("SELECT a_pwd FROM jxc_admin WHERE a_sn = '100002'"), oldHash);
    EXPECT_EQ(value("SELECT a_jyt FROM jxc_admin WHERE a_sn = '100002'"), "1");
    // Only the renamed operator's entry changes, not the longer name it begins.
    EXPECT_EQ(value("SELECT ck_aname FROM jxc_ckxx"), "admin,张三三,张三丰,");
    // The list stays on the edited operator although disabling it moved the row to the end.
    EXPECT_EQ(w.currentText("a_name"), "张三三");
    EXPECT_EQ(w.model()->text(w.grid()->rowCount() - 1, "a_sn"), "100002");  // disabled ones last

    modify(w, "100003", [&](TF_Admin_Modi& d) {
        // A second script inside the open editor: the refusal leaves the editor open, so the next
        // fill can try again with another name.
        UiScript inner;
        inner.info("用户名称不能重复！");
        fill(d, "张三三", "", "");
        EXPECT_TRUE(inner.finished());
        fill(d, "张三丰", "new", "new");  // its own name again is fine
    });
    EXPECT_TRUE(Comm::CheckPassword("new", value("SELECT a_pwd FROM jxc_admin WHERE a_sn = '100003'")));
}

TEST_F(AdminTest, AdministratorRoleRule) {
    // The built-in administrator keeps its role and cannot be disabled, even by an administrator.
    TF_Admin w;
    w.FormActivate();
    modify(w, "100001", [&](TF_Admin_Modi& d) {
        EXPECT_FALSE(d.comRole->isEnabled());
        EXPECT_FALSE(d.chkJy->isEnabled());
        EXPECT_TRUE(d.btnOK->isEnabled());
    });

    // An operator with the operators right but another role: no operator of the administrator role
    // (the built-in one or another) may be edited, deleted or copied into a new one, or anyone with
    // that right could give it a password of his own and log in as the administrator.
    exec("INSERT INTO jxc_admin (a_sn, a_name, r_sn, a_pwd, a_jyt) VALUES ('100004', '店长', '100001', ?, 0)",
         {Comm::HashPassword("boss")});
    const QString bossPwd = value("SELECT a_pwd FROM jxc_admin WHERE a_sn = '100004'");
    w.FormActivate();
    // From here the current user has the cashier role, which is not the administrator role 100001.
    Comm::roleSn = "100002";
    for (const char* sn : {"100001", "100004"}) {
        SCOPED_TRACE(sn);
        UiScript refused;
        refused.info(Comm::kAdminOnlyText);
        w.grid()->locate("a_sn", sn);
        w.modifyRecord();  // the editor does not open
        EXPECT_TRUE(refused.finished());
    }
    {
        UiScript refused;
        refused.info(Comm::kAdminOnlyText);
        w.grid()->locate("a_sn", "100004");
        w.deleteRecord();
        EXPECT_TRUE(refused.finished());
    }
    // An editor opened before the role changed saves nothing either.
    Comm::roleSn = "100001";
    modify(w, "100004", [&](TF_Admin_Modi& d) {
        // The check at opening has passed by now, so a refusal here must come from the check at
        // saving.
        Comm::roleSn = "100002";
        UiScript inner;
        inner.info(Comm::kAdminOnlyText);
        fill(d, "店长", "mine", "mine");
        EXPECT_TRUE(inner.finished());
        // The role is put back so that the list finishes as an administrator, and reject closes
        // the editor that the refusal left open.
        Comm::roleSn = "100001";
        d.reject();
    });
    Comm::roleSn = "100002";
    EXPECT_EQ(value("SELECT a_pwd FROM jxc_admin WHERE a_sn = '100004'"), bossPwd);
    EXPECT_EQ(value("SELECT COUNT(*) FROM jxc_admin"), "4");
    modify(w, "100002", [&](TF_Admin_Modi& d) {
        auto* m = qobject_cast<QStandardItemModel*>(d.comRole->model());
        EXPECT_FALSE(m->item(KeyedCombo::indexOfKey(d.comRole, "100001"))->isEnabled());
        UiScript inner;
        inner.info("只有系统管理员才能使用此功能！");
        // A disabled entry can still be selected by code, which is how the test reaches the role
        // check at saving.
        fill(d, "张三", "", "", "100001");
        EXPECT_TRUE(inner.finished());
    });
    EXPECT_EQ(value("SELECT r_sn FROM jxc_admin WHERE a_sn = '100002'"), "100002");

    // Pasting a copy of an administrator would give the role too.
    w.grid()->locate("a_sn", "100001");
    // Copying is let through; the refusal comes at the paste.
    w.btnRCopyClick();
    UiScript ui;
    ui.info("只有系统管理员才能使用此功能！");
    w.btnRPasteClick();
    EXPECT_EQ(value("SELECT COUNT(*) FROM jxc_admin"), "4");
}

TEST_F(AdminTest, CopyPasteAndDelete) {
    TF_Admin w;
    w.FormActivate();
    // Builds the menu anew at each call, so the item shows whether pasting is possible at that
    // moment.
    auto pasteItem = [&] {
        for (QAction* a : w.buildMenu()->actions())
            if (a->text() == "粘贴操作员(&Z)") return a;
        return static_cast<QAction*>(nullptr);
    };
    ASSERT_NE(pasteItem(), nullptr);
    EXPECT_FALSE(pasteItem()->isEnabled());
    w.grid()->locate("a_sn", "100002");
    w.btnRCopyClick();
    EXPECT_TRUE(pasteItem()->isEnabled());
    pasteItem()->trigger();
    const DBO::Rows r = DBO::OpenSelectSql(
        "SELECT a_name, r_sn, a_pwd, a_zreoje, a_pos, a_jy FROM jxc_admin "
        "WHERE a_sn = '100004'");
    ASSERT_EQ(r.count(), 1);
    // The copy gets the prefix, the old name and its own new number 100004, which keeps its name
    // apart from the original.
    EXPECT_EQ(r.text(0, "a_name"), "复制 张三100004");
    EXPECT_EQ(r.text(0, "r_sn"), "100002");
    // The password comes along with the copy, so the one of the original operator opens the new
    // account too.
    EXPECT_TRUE(Comm::CheckPassword("abc", r.text(0, "a_pwd")));
    EXPECT_EQ(r.num(0, "a_zreoje"), 0.5);
    EXPECT_EQ(r.text(0, "a_pos") + r.text(0, "a_jy"), "00");
    w.FormActivate();
    EXPECT_FALSE(pasteItem()->isEnabled());

    // One sale under this name is enough to make the operator undeletable in the first case.
    exec("INSERT INTO jxc_lsxsd (a_name) VALUES ('张三丰')");
    // Order matters: four operators exist after the paste, the answer no keeps them, and the
    // confirmed deletion comes last and leaves three.
    const struct {
        const char* sn;
        const char* message;
        bool yes;
        const char* left;
    } cases[] = {
        {"100003", "该操作员已发生过业务，不能删除！", false, "4"},
        {"100001", "内置系统管理员不能删除！", false, "4"},
        {"100004", "您确定要删除当前操作员吗！", false, "4"},
        {"100004", "您确定要删除当前操作员吗！", true, "3"},
    };
    for (const auto& c : cases) {
        UiScript ui;
        if (QString(c.message).startsWith("您确定"))
            ui.ask(c.yes, c.message);
        else
            ui.info(c.message);
        w.grid()->locate("a_sn", c.sn);
        w.deleteRecord();
        EXPECT_TRUE(ui.finished()) << c.sn;
        EXPECT_EQ(value("SELECT COUNT(*) FROM jxc_admin"), c.left) << c.sn;
    }
}

TEST_F(AdminTest, PasswordChange) {
    // Set before activation, since the dialog shows this user and changes this user's password.
    Comm::adminName = "张三";
    TF_PwdModi& d = *F_PwdModi();
    // The first two cases each have one wrong input. The last succeeds with stray spaces in each
    // entry, so they are dropped before the old password is checked and the new ones are compared.
    const struct {
        const char* old;
        const char* pwd;
        const char* pwd2;
        const char* message;
    } cases[] = {
        {"abc", "x1", "x2", "两次密码输入不一致，不能修改密码！"},
        {"abd", "x1", "x1", "当前密码错误，不能修改密码！"},
        {" abc ", " x1", "x1 ", "密码修改成功！"},
    };
    for (const auto& c : cases) {
        UiScript ui;
        d.FormActivate();
        EXPECT_EQ(d.aname->text(), "张三");
        Person(&d).fill(d.tOldPwd, c.old);
        Person(&d).fill(d.tnewpwd, c.pwd);
        Person(&d).fill(d.tnewpwd2, c.pwd2);
        ui.info(c.message);
        d.btnOKClick();
        EXPECT_TRUE(ui.finished()) << c.message;
    }
    const QString stored = value("SELECT a_pwd FROM jxc_admin WHERE a_name = '张三'");
    EXPECT_TRUE(Comm::CheckPassword("x1", stored));
    EXPECT_FALSE(Comm::CheckPassword("abc", stored));
}

TEST(AdminListEntry, RenamesWholeEntriesOnly) {
    EXPECT_EQ(Comm::RenameListEntry("admin,张三,张三丰,", "张三", "李四"), "admin,李四,张三丰,");
    // The entry only begins with the old name, so it is left as it is.
    EXPECT_EQ(Comm::RenameListEntry("张三丰,", "张三", "李四"), "张三丰,");
    EXPECT_EQ(Comm::RenameListEntry("", "张三", "李四"), "");
}

}  // namespace
