/*
 * Drives the customer list and its add, modify, type and search dialogs, then checks the rows left
 * in the database. The windows come from accessor functions and are activated before use. A modal
 * dialog blocks the call that opens it, so the tests first queue in a UiScript what will happen to
 * the dialog or message, then start the action. The check on finished() afterwards shows that the
 * queued steps really took place.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidgetItem>

#include "core/state/CommArgs.h"
#include "kit/SqlRowModel.h"
#include "masterdata/Khgl.h"
#include "masterdata/Khgl_Add.h"
#include "masterdata/Khgl_Modi.h"
#include "masterdata/Khgl_Search.h"
#include "masterdata/Khgl_Type.h"
#include "platform/DataGrid.h"
#include "platform/NumberEdit.h"
#include "platform/Trees.h"
#include "tests/kit/KitFixture.h"
#include "tests/masterdata/PrintQString.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

// The list's "查找" action, wherever the bar places it.
const ListAction& customerSearch(const ListWindow& w) {
    for (const ListAction& a : w.listSpec().actions)
        if (a.name == QLatin1String("btnSearch")) return a;
    // Reached when no action bears that name. front() needs a non-empty action list.
    return w.listSpec().actions.front();
}

// Works on four staff, so that ticking two of them leaves gaps in the tree; the helpers find
// people by name, not by position.
class KhglTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        // Four staff: 默认员工 (seeded), then A, B, C; the tree lists them by id.
        exec(
            "INSERT INTO jxc_user (u_sn, u_name, u_jy) VALUES ('100002', 'A', 0), ('100003', 'B', 0), "
            "('100004', 'C', 0)");
    }
    static void tick(PeopleCheckTree* tree, const QStringList& names) {
        QTreeWidgetItem* root = tree->topLevelItem(0);
        // Walks the direct children of the first top-level node. The order of names has no effect,
        // an unknown name is skipped, and people not named keep their present state.
        for (int i = 0; i < root->childCount(); ++i)
            if (names.contains(root->child(i)->text(0))) root->child(i)->setCheckState(0, Qt::Checked);
    }
    static QStringList ticked(PeopleCheckTree* tree) {
        QStringList out;
        QTreeWidgetItem* root = tree->topLevelItem(0);
        // Collects in tree order, so comparing the result with a list checks the order as well as
        // the names.
        for (int i = 0; i < root->childCount(); ++i)
            if (root->child(i)->checkState(0) == Qt::Checked) out << root->child(i)->text(0);
        return out;
    }
    // Saves a customer through the add dialog, ticking the given salesmen and choosing a type; name and
    // opening receivable are typed and F5 is pressed in the opening field.
    static void add(const QString& name, const QStringList& salesmen, const QString& type = {},
                    const QString& opening = QStringLiteral("0")) {
        UiScript ui;
        ui.modal("TF_Khgl_Add", [&](QDialog& d) {
            auto& f = static_cast<TF_Khgl_Add&>(d);
            EXPECT_EQ(f.chkTree->topLevelItem(0)->text(0), "选择业务员");
            Person person(&d);
            person.type("kh_name", name);
            // An empty type leaves the box as the dialog opened it.
            if (!type.isEmpty()) person.choose("comType", type);
            tick(f.chkTree, salesmen);
            // Typed last so that the focus is in this field when F5 follows.
            person.type("kh_lwje", opening);
            person.press(Qt::Key_F5);
            return d.result();
        });
        F_Khgl()->FormActivate();
        F_Khgl()->addRecord();
        EXPECT_TRUE(ui.finished());
    }
};

TEST_F(KhglTest, SalesmenAreStoredInTreeOrderAndTickedAgain) {
    // Ticked as C, A but stored as A, C: the lists follow the tree. Names and numbers run in
    // parallel, and every entry ends in a comma, hence "A,C," beside "100002,100004,".
    add("两个业务员", {"C", "A"}, "二级", "200");
    add("没有业务员", {});
    const DBO::Rows r = DBO::OpenSelectSql("SELECT * FROM jxc_khxx WHERE kh_name = '两个业务员'");
    EXPECT_EQ(r.text(0, "kh_uname"), "A,C,");
    EXPECT_EQ(r.text(0, "kh_usn"), "100002,100004,");
    EXPECT_EQ(r.text(0, "kt_name"), "二级");
    EXPECT_EQ(r.text(0, "kt_sn"), "1002");  // so the sales windows' customer list joins its type
    EXPECT_EQ(r.text(0, "ck_sn"), "-1");
    EXPECT_EQ(r.num(0, "kh_lwje"), 200);
    // The opening receivable of 200 stays in the customer's own row; saving it writes nothing to
    // these two tables.
    EXPECT_EQ(value("SELECT count(*) FROM jxc_ysyfk"), "0");
    EXPECT_EQ(value("SELECT count(*) FROM jxc_ysyfk_dj"), "0");
    EXPECT_EQ(value("SELECT kh_uname || '|' || kh_usn FROM jxc_khxx WHERE kh_name = '没有业务员'"), "|");

    // The list shows the stored name list without its closing comma; the modify dialog ticks exactly
    // those two again and keeps the opening receivable, shown disabled.
    TF_Khgl* w = F_Khgl();
    w->FormActivate();
    ASSERT_TRUE(w->grid()->locate("kh_name", "两个业务员"));
    EXPECT_EQ(w->grid()->value(w->currentRow(), "kh_uname").toString(), "A,C,");
    EXPECT_EQ(w->grid()->shownText(w->currentRow(), "kh_uname"), "A,C");
    UiScript ui;
    ui.modal("TF_Khgl_Modi", [](QDialog& d) {
        auto& f = static_cast<TF_Khgl_Modi&>(d);
        EXPECT_EQ(ticked(f.chkTree), QStringList({"A", "C"}));
        EXPECT_FALSE(f.kh_lwje->isEnabled());
        EXPECT_EQ(f.kh_lwje->value(), 200);
        EXPECT_EQ(f.comType->currentText(), "二级");
        // Emptying the type must clear both its name and its number while the salesmen stay, which
        // gives "||100002,100004," below.
        f.comType->setCurrentText("");
        f.btnOKClick();
        return d.result();
    });
    w->modifyRecord();
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(
        value("SELECT kt_name || '|' || kt_sn || '|' || kh_usn FROM jxc_khxx WHERE kh_name = '两个业务员'"),
        "||100002,100004,");
    // Compared as a number, so the text form the database gives for 200 does not matter.
    EXPECT_EQ(value("SELECT kh_lwje FROM jxc_khxx WHERE kh_name = '两个业务员'").toDouble(), 200);

    // A customer without a type still shows in the sales windows' list.
    Comm::OpenCustomerList("0");
    EXPECT_GE(Comm::Q_Khxx()->findRow("kh_name", "两个业务员"), 0);
}

TEST_F(KhglTest, SalesmanListsThatDoNotFitAreRefusedBeforeWriting) {
    // The thirty extra staff alone need 210 characters of numbers (six digits and a comma each)
    // and 230 of names (10 × 7 + 20 × 8).
    for (int i = 0; i < 30; ++i)
        exec("INSERT INTO jxc_user (u_sn, u_name, u_jy) VALUES (?, ?, 0)",
             {QString::number(100010 + i), QStringLiteral("业务员名字%1").arg(i)});
    UiScript ui;
    ui.modal("TF_Khgl_Add", [](QDialog& d) {
        auto& f = static_cast<TF_Khgl_Add&>(d);
        Person(&f).fill(f.kh_name, "客户");
        // Relies on the root passing its tick on to the people below it.
        f.chkTree->topLevelItem(0)->setCheckState(0, Qt::Checked);  // everybody
        f.btnOKClick();
        return d.result();
    });
    ui.info("所选业务员太多，请减少后再保存！");
    F_Khgl()->FormActivate();
    F_Khgl()->addRecord();
    EXPECT_TRUE(ui.finished());
    // The one row is the built-in customer; the refused one left nothing behind.
    EXPECT_EQ(value("SELECT count(*) FROM jxc_khxx"), "1");
}

TEST_F(KhglTest, BuiltInCustomerRefusalDependsOnWalkInSales) {
    TF_Khgl* w = F_Khgl();
    w->FormActivate();
    ASSERT_TRUE(w->grid()->locate("kh_sn", "100001"));
    UiScript ui;
    // Customer 100001 is built in and now has a sale too. The message about the sale wins, so the
    // built-in refusal appears once the sale row is gone.
    exec("INSERT INTO jxc_posxsd (gl_djh, kh_sn) VALUES ('XS30011010001', '100001')");
    ui.info("该客户已发生过业务，不能删除！");
    w->deleteRecord();
    exec("DELETE FROM jxc_posxsd");
    ui.info("该客户为系统内置客户，不能删除！");
    w->deleteRecord();
    EXPECT_TRUE(ui.finished());

    // A customer with neither obstacle is deleted after the question is answered with yes, leaving
    // the built-in one.
    add("临时", {});
    w->FormActivate();
    ASSERT_TRUE(w->grid()->locate("kh_name", "临时"));
    ui.ask(true, "您确定要删除当前客户吗！");
    w->deleteRecord();
    EXPECT_EQ(value("SELECT count(*) FROM jxc_khxx"), "1");
}

TEST_F(KhglTest, NewTypeContinuesTheFourDigitRangeAndIsChosenOnExit) {
    UiScript ui;
    ui.modal("TF_Khgl_Add", [&ui](QDialog& d) {
        auto& f = static_cast<TF_Khgl_Add&>(d);
        // Queued from inside the outer dialog's step, because btnTypeClick opens this second
        // dialog while the first is still running.
        ui.modal("TF_Khgl_Type", [](QDialog& t) {
            auto& type = static_cast<TF_Khgl_Type&>(t);
            type.btnAddClick();
            // Brings up the message queued below and leaves the dialog open, so the name can be
            // filled in and confirmed again.
            type.btnOKClick();  // empty name
            Person(&type).fill(type.tname, "批发");
            type.btnOKClick();
            type.btnExitClick();
            return t.result();
        });
        ui.info("客户类型名称必须填写！");
        f.btnTypeClick();
        EXPECT_EQ(f.comType->currentText(), "批发");
        // The customer is abandoned, yet the type is already stored: its row is found below with
        // 1006, four digits like the 1002 of 二级.
        d.reject();
        return d.result();
    });
    F_Khgl()->FormActivate();
    F_Khgl()->addRecord();
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(value("SELECT kt_sn FROM jxc_khtype WHERE kt_name = '批发'"), "1006");
}

TEST_F(KhglTest, SearchDialogNarrowsByEveryFilledField) {
    add("张记", {});
    add("李记", {});
    // The add helper types no phone number, so it is set directly, before the list is activated.
    exec("UPDATE jxc_khxx SET kh_tele = '123' WHERE kh_name IN ('张记', '李记')");
    TF_Khgl* w = F_Khgl();
    w->FormActivate();
    UiScript ui;
    ui.modal("TF_Khgl_Search", [](QDialog& d) {
        auto& f = static_cast<TF_Khgl_Search&>(d);
        // The blanks around the name must not count, and "12" has to match as a part of "123".
        // Both conditions together leave 张记 and 李记.
        f.edit("tname")->setText(" 记 ");
        f.edit("ttele")->setText("12");
        f.btnOKClick();
        return d.result();
    });
    // The second opening must start with empty fields; nothing is carried over from the first
    // search.
    ui.modal("TF_Khgl_Search", [](QDialog& d) {
        auto& f = static_cast<TF_Khgl_Search&>(d);
        EXPECT_TRUE(f.edit("tname")->text().isEmpty());
        f.btnOKClick();  // nothing filled: every row
        return d.result();
    });
    w->runAction(customerSearch(*w));
    EXPECT_EQ(w->grid()->rowCount(), 2);
    w->runAction(customerSearch(*w));
    // The built-in customer and the two added ones; the footer counts the same three.
    EXPECT_EQ(w->grid()->rowCount(), 3);
    EXPECT_EQ(w->grid()->footerText("kh_name"), "合计：3");
}

}  // namespace
