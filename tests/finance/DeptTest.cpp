/*
 * Walks through the department list and its edit dialog with scripted clicks and keys, then reads
 * jxc_dept and jxc_yyfy to see what was stored. Handlers for modal windows and messages are set up
 * before the click that raises them, since the window runs inside that click; a nested window is
 * prepared inside the handler of the one that opens it.
 */
#include <gtest/gtest.h>

#include "finance/Dept.h"
#include "tests/finance/ExpenseFixture.h"

namespace {

class DeptTest : public ExpenseFixture {};

TEST_F(DeptTest, ANewDepartmentAddedFromTheVoucherDialogIsSelectedThere) {
    // The same name as the one typed later, so only the number can tell the old department
    // (100002) from the new one (100003).
    exec("INSERT INTO jxc_dept (de_sn, de_name) VALUES ('100002', '门店')");
    TF_Fyjsr* w = open();
    Person p(w);
    ui->modal("TF_Fyjsr_Add", [this](QDialog& d) {
        Person q(&d);
        q.type("tfyje", "60");
        ui->modal("TF_Dept", [this](QDialog& list) {
            Person l(&list);
            dialog("TF_Dept_Sele", [this](Person& s) {
                EXPECT_EQ(s.shown("tname"), "");
                // F5 with an empty name brings this message and leaves the dialog open, so a name
                // can still be typed into it.
                ui->info("部门名称必须填写！");
                s.press(Qt::Key_F5);
                s.type("tname", "门店");  // two departments may share a name
            });
            l.click("btnAdd");
            l.click("btnOK");
            return list.result();
        });
        chooseNewDepartment(q);
        EXPECT_EQ(KeyedCombo::currentKey(q.find<QComboBox>("comDept")), "100003");
        q.press(Qt::Key_F5);
        return d.result();
    });
    p.click("btn_Zjfy");
    EXPECT_EQ(text("SELECT de_name FROM jxc_dept WHERE de_sn = '100003'"), "门店");
    EXPECT_EQ(text("SELECT de_sn FROM jxc_yyfy"), "100003");
    // A modify keeps the voucher's own department though another has its name.
    w->showPage(TF_Fyjsr::Register);
    p.clickCell("cxGrid1", 0, "gl_djh");
    dialog("TF_Fyjsr_Add", [](Person& q) {
        EXPECT_EQ(KeyedCombo::currentKey(q.find<QComboBox>("comDept")), "100003");
        q.type("tfyje", "65");
    });
    p.click("btn_Modi");
    EXPECT_EQ(text("SELECT de_sn FROM jxc_yyfy"), "100003");
    // Expenses are stored negative: 65 typed becomes -65.
    EXPECT_EQ(num("SELECT fy_je FROM jxc_yyfy"), -65);
}

TEST_F(DeptTest, TheBuiltInAndUsedDepartmentsStayAnUnusedOneGoesAfterTheQuestion) {
    exec("INSERT INTO jxc_dept (de_sn, de_name) VALUES ('100002', '仓储'), ('100003', '门店')");
    const QString number = voucher(false, 20, "费用");
    // Row 1 becomes a used department, while row 2 (100003) stays free to be deleted.
    exec("UPDATE jxc_yyfy SET de_sn = '100002' WHERE gl_djh = ?", {number});
    TF_Dept* w = F_Dept();
    w->FormActivate();
    Person p(w);
    const struct {
        int row;
        const char* message;
    } kept[] = {{0, "该部门是系统内置部门，不能删除！"}, {1, "该部门已经在使用，不能删除！"}};
    for (const auto& k : kept) {
        p.clickCell("cxGrid1", k.row, "de_name");
        ui->info(k.message);
        p.click("btnDele");
    }
    p.clickCell("cxGrid1", 2, "de_name");
    ui->enter("您确定要删除该部门信息吗！");
    p.click("btnDele");
    // Three at the start, the default one and the two inserted, less the one deleted.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_dept"), 2);
    // A rename changes the department alone.
    p.clickCell("cxGrid1", 1, "de_name");
    dialog("TF_Dept_Sele", [](Person& s) { s.type("tname", "物流部"); });
    p.click("btn_Modi");
    EXPECT_EQ(text("SELECT de_name FROM jxc_dept WHERE de_sn = '100002'"), "物流部");
}

}  // namespace
