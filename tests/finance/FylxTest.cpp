/*
 * Drives the list of income and expense types through its windows, once from the type button
 * inside the income dialog and once opened directly with a caller set. Each expected dialog or
 * message is scripted on ui before the click or key that raises it, so a nested dialog is scripted
 * inside its parent's handler. Results are read from the grid and from the tables jxc_fylx and
 * jxc_yyfy.
 */
#include <gtest/gtest.h>

#include "finance/Fylx.h"
#include "tests/finance/ExpenseFixture.h"

namespace {

class FylxTest : public ExpenseFixture {
protected:
    // Keeps the grid's row order, so comparisons check the order of the types as well as their
    // names.
    static QStringList types(const TF_Fylx& w) {
        QStringList out;
        for (int r = 0; r < w.grid()->totalRowCount(); ++r) out << w.model()->text(r, "fy_lx");
        return out;
    }
};

// The type button of the income dialog: the income types alone; a name of either direction is taken.
TEST_F(FylxTest, TheTypeButtonAddsATypeOfItsDirectionAndRefillsTheDialog) {
    TF_Fyjsr* w = open();
    Person p(w);
    ui->modal("TF_Fyjsr_Add1", [this](QDialog& d) {
        Person q(&d);
        ui->modal("TF_Fylx", [this](QDialog& list) {
            Person l(&list);
            EXPECT_EQ(types(static_cast<TF_Fylx&>(list)), QStringList{"收入"});
            dialog("TF_Fylx_Sele", [this](Person& s) {
                // The surrounding blanks do not make the name new: it still collides with 运费, an
                // expense type that this list does not show.
                s.type("tname", " 运费 ");
                ui->info("类型已经存在，不能加入！");
                s.press(Qt::Key_F5);
                s.type("tname", "");
                s.press(Qt::Key_F5);  // an empty name: nothing at all
                s.type("tname", "租金收入");
                s.type("tnote", "门面出租");
            });
            l.click("btn_Add");
            EXPECT_EQ(types(static_cast<TF_Fylx&>(list)), (QStringList{"收入", "租金收入"}));
            // Leaving with Escape does not undo the addition, which was saved by its own dialog;
            // the combo box below therefore offers two types.
            l.press(Qt::Key_Escape);
            return list.result();
        });
        q.click("btnType");
        EXPECT_EQ(q.find<QComboBox>("comFy")->count(), 2);
        EXPECT_EQ(q.shown("comFy"), "收入");
        q.choose("comFy", "租金收入");
        q.type("tfyje", "300");
        q.press(Qt::Key_F5);
        return d.result();
    });
    p.click("btn_Zjsr");
    // The leading 1 is fy_fx, the direction stored for an income type, followed by the note.
    EXPECT_EQ(text("SELECT fy_fx || fy_note FROM jxc_fylx WHERE fy_lx = '租金收入'"), "1门面出租");
    EXPECT_EQ(text("SELECT fy_lx FROM jxc_yyfy"), "租金收入");
}

TEST_F(FylxTest, BuiltInAndUsedTypesStayAndARenameLeavesVouchersWithTheOldName) {
    // The audited voucher makes 运费 a used type, while 包装费 stays unused and can be deleted below.
    Finance::AuditExpenseVoucher(voucher(false, 20, "运费"));
    Comm::argCaller = QStringLiteral("add");
    TF_Fylx* w = F_Fylx();
    w->FormActivate();
    Person p(w);
    EXPECT_EQ(types(*w), (QStringList{"费用", "运费", "包装费", "应付工资"}));
    const struct {
        int row;
        const char* message;
    } kept[] = {{0, "系统内置类型，不能删除！"}, {1, "该项目类型已发生业务，不能删除！"}};
    for (const auto& k : kept) {
        p.clickCell("cxGrid1", k.row, "fy_lx");
        ui->info(k.message);
        p.click("btn_Dele");
    }
    p.clickCell("cxGrid1", 2, "fy_lx");
    // Escape declines the question and the row stays current, so the second click asks about 包装费
    // again.
    ui->esc("您确定要删除该类型信息吗！");
    p.click("btn_Dele");
    ui->enter("您确定要删除该类型信息吗！");
    p.click("btn_Dele");
    EXPECT_EQ(types(*w), (QStringList{"费用", "运费", "应付工资"}));

    // Row 1 is still 运费, because the deleted row stood below it.
    p.clickCell("cxGrid1", 1, "fy_lx");
    dialog("TF_Fylx_Sele", [](Person& s) {
        EXPECT_EQ(s.shown("tname"), "运费");
        s.type("tname", "物流费");
    });
    p.click("btn_Modi");
    EXPECT_EQ(text("SELECT fy_lx FROM jxc_yyfy"), "运费");
    // The summary joins types by name: the renamed type's vouchers drop out of it.
    TF_Fyjsr* f = open();
    Person q(f);
    q.click("rHzb");
    EXPECT_EQ(f->pageGrid(TF_Fyjsr::Statistics)->totalRowCount(), 0);
    EXPECT_EQ(f->pageGrid(TF_Fyjsr::Statistics)->footerText("de_name"), "记录数：0");
}

}  // namespace
