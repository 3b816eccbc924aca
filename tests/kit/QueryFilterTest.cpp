/*
 * Tests a query filter dialog that gathers dates, warehouse, operator, goods class and supplier,
 * together with the picker it opens for suppliers. FormActivate resets the fields and the user's
 * choices count only after F5, which sets Comm::argContext to "1"; criteria() then gives the
 * values for the query. Role, operator and chosen class travel through Comm values shared by the
 * tests' dialogs, so the tests set them before activating the filter.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/ClassPanel.h"
#include "kit/GoodsClassTree.h"
#include "kit/Openers.h"
#include "kit/QueryFilter.h"
#include "kit/SqlRowModel.h"
#include "kit/WindowNames.h"
#include "platform/Modal.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

// A filter over suppliers, as the purchase query configures it, with a class 茶叶 below the root and a
// second warehouse bound to operator 100009.
class QueryFilterTest : public KitFixture {
protected:
    // The warehouse, class and suppliers are stored first, then the picker and the filter are
    // built on them.
    void SetUp() override {
        KitFixture::SetUp();
        // From 15 March the default range runs from the first day of the previous month, 1
        // February, up to today.
        Comm::Clock::set(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        exec("INSERT INTO jxc_ckxx (ck_sn, ck_name, ck_asn) VALUES ('100002', '二号仓', '100009')");
        exec(
            "INSERT INTO jxc_goodsclass (gc_key, gc_pid, gc_cid, gc_sn, gc_name, gc_jm) VALUES "
            "(3, 1, 3, '1001', '茶叶', 'CY')");
        // The third supplier is marked forbidden and must not appear, since the picker's statement
        // selects ghs_forbid = 0.
        exec(
            "INSERT INTO jxc_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_tele, ghs_address, ghs_forbid) VALUES "
            "('200001', '绿野茶庄', 'LYCZ', '0571', '杭州', 0), ('200002', '青山瓷器', 'QSCQ', '', '', 0), "
            "('200003', '停用商行', 'TYSH', '', '', 1)");
        PartyPickSetup pick;
        pick.className = "TF_PickDemo";
        pick.searchLabel = "查找供货商(F2)：";
        pick.sql = "SELECT * FROM jxc_ghsxx WHERE ghs_forbid = 0 ORDER BY id";
        pick.columns = {GridColumn::text("ghs_sn", "编号"), GridColumn::text("ghs_name", "供货商名称")};
        // The search text is compared with name, short code and number, so both "qs" and "200001"
        // can find a supplier.
        pick.searchFields = {"ghs_name", "ghs_jm", "ghs_sn"};
        pick.nameField = "ghs_name";
        pick.snField = "ghs_sn";
        pick.editor = WindowNames::TF_Ghsgl_Modi;
        // The filter asks for the picker through a lambda that reads this member when called, so
        // the picker has to exist before the filter's button is used.
        picker = std::make_unique<PartyPickDialog>(pick);
        filter = std::make_unique<QueryFilterDialog>(
            QueryFilterSetup{"TF_FilterDemo", "供  货  商：", "tghs", [this] { return picker.get(); }});
    }
    static QStringList items(const QComboBox* box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
        return out;
    }
    // Declared before the filter, so it is destroyed after it and the filter never outlives the
    // picker it refers to.
    std::unique_ptr<PartyPickDialog> picker;
    std::unique_ptr<QueryFilterDialog> filter;
};

TEST_F(QueryFilterTest, OpensOnLastMonthWithTheOperatorsWarehouses) {
    struct Case {
        const char* role;
        QStringList warehouses;
    };
    // The administrator sees "所有仓库" first; a bound operator his own only; one bound to none nothing.
    const Case cases[] = {{"100001", {"所有仓库", "主仓库", "二号仓"}}, {"100002", {"二号仓"}}};
    Comm::csCgyh = "1";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.role);
        Comm::roleSn = c.role;
        // Both cases use the same operator, so the difference in the warehouse lists comes from
        // the role alone.
        Comm::adminSn = "100009";
        // Set beforehand so that the check below proves FormActivate clears an answer left by an
        // earlier query.
        Comm::argContext = "1";
        filter->FormActivate();
        EXPECT_EQ(filter->tdate1->date(), QDate(2024, 2, 1));
        EXPECT_EQ(filter->tdate2->date(), QDate(2024, 3, 15));
        EXPECT_EQ(items(filter->comCk).mid(0, c.warehouses.size()), c.warehouses);
        EXPECT_EQ(filter->comCk->count(), c.warehouses.size());
        EXPECT_EQ(filter->comAdmin->currentText(), "所有操作员");
        EXPECT_TRUE(items(filter->comAdmin).contains("admin"));
        EXPECT_TRUE(Comm::argContext.isEmpty());
    }
    // The role is still 100002 from the last case, and no warehouse is bound to this operator, so
    // the list stays empty.
    Comm::adminSn = "100008";
    filter->FormActivate();
    EXPECT_EQ(filter->comCk->count(), 0);
}

TEST_F(QueryFilterTest, ClassAndCriteriaReachTheQueryOnlyThroughF5) {
    filter->FormActivate();
    filter->show();
    Person p(filter.get());
    p.click("tsplb");
    ASSERT_TRUE(filter->classPanel->isVisible());
    // The panel stays inside the small dialog.
    EXPECT_LE(filter->classPanel->geometry().bottom(), filter->height());
    filter->classPanel->tree()->findClass("茶叶");
    p.click("btnOk2");
    EXPECT_FALSE(filter->classPanel->isVisible());
    EXPECT_EQ(p.shown("tsplb"), "茶叶");
    // The field shows the class name, while the shared value carries its gc_sn.
    EXPECT_EQ(Comm::argGoodsSn, "1001");
    // Typed characters a statement could choke on are dropped.
    p.type("tghs", " 绿野'% ");
    p.choose("comAdmin", "admin");
    p.press(Qt::Key_Escape);
    // Escape leaves the signal empty, so the opener does not run a query with the half-entered
    // criteria.
    EXPECT_TRUE(Comm::argContext.isEmpty());

    Comm::argGoodsSn.clear();
    // Activating again must wipe the class, supplier and operator left from the cancelled round.
    filter->FormActivate();
    filter->show();
    EXPECT_TRUE(p.shown("tsplb").isEmpty());
    EXPECT_TRUE(p.shown("tghs").isEmpty());
    p.type("tghs", " 绿野 ");
    p.choose("comCk", "二号仓");
    p.press(Qt::Key_F5);
    EXPECT_EQ(Comm::argContext, "1");
    EXPECT_TRUE(Comm::argGoodsSn.isEmpty());
    // The party name arrives without its outer blanks, and the warehouse as its ck_sn rather than
    // the name shown. The operator is empty because activation went back to "所有操作员", which means
    // no restriction.
    const DocQueryCriteria c = filter->criteria();
    EXPECT_EQ(c.party, "绿野");
    EXPECT_EQ(c.warehouseKey, "100002");
    EXPECT_TRUE(c.operatorName.isEmpty());
    EXPECT_EQ(c.from, QDate(2024, 2, 1));
}

TEST_F(QueryFilterTest, PickerBelowTheDialogWritesTheNameAndEditsOnF9) {
    filter->FormActivate();
    filter->show();
    // This local script hides the fixture's member of the same name for the rest of the test.
    UiScript ui;
    ui.modal("TF_PickDemo", [this](QDialog& d) {
        EXPECT_EQ(d.pos(), filter->mapToGlobal(QPoint(0, 0)) + QPoint(-80, 45));
        EXPECT_EQ(picker->grid->rowCount(), 3);  // the default and two: the disabled one is not offered
        Person p(&d);
        p.type("tkey", "qs");
        // Lower-case "qs" matches the short code QSCQ, so one row remains and F5 takes it.
        EXPECT_EQ(picker->grid->rowCount(), 1);
        p.press(Qt::Key_F5);
        return d.result();
    });
    Person(filter.get()).click("btnGhs");
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(Person(filter.get()).shown("tghs"), "青山瓷器");

    // F9 opens the editor on the supplier under the cursor; Esc leaves the text alone.
    QDialog editor;
    editor.setObjectName("TF_EditorDemo");
    Openers::Register(WindowNames::TF_Ghsgl_Modi, [&editor] { return &editor; });
    ui.modal("TF_PickDemo", [](QDialog& d) {
        Person p(&d);
        p.type("tkey", "200001");
        p.press(Qt::Key_F9);
        p.press(Qt::Key_Escape);
        return d.result();
    });
    ui.modal("TF_EditorDemo", [](QDialog&) {
        // The picker passes the number of the supplier under the cursor to the editor through
        // argExtra.
        EXPECT_EQ(Comm::argExtra, "200001");
        return 0;
    });
    Person(filter.get()).click("btnGhs");
    EXPECT_TRUE(ui.finished());
    // The second visit ended with Escape, so the name chosen in the first one is still there.
    EXPECT_EQ(Person(filter.get()).shown("tghs"), "青山瓷器");
    filter->hide();
}

}  // namespace
