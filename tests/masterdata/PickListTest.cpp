/*
 * Drives the small name lists behind the goods editors, units and colours, through their own
 * dialogs and checks both the table and the editor's combo box. A change made in a list travels
 * back to the open goods editor, so the editor must be activated before the list is used. Dialog
 * answers are queued in the ui script before the call that opens the dialogs, and ui->finished()
 * confirms that all of them were used.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "core/state/CommState.h"
#include "masterdata/GoodsEdit.h"
#include "masterdata/PickList.h"
#include "masterdata/Spxxgl_Add.h"
#include "masterdata/Spxxgl_Modi.h"
#include "tests/support/DbFixture.h"
#include "tests/support/Person.h"

namespace {

class PickListTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        logIn();
    }
    // Keeps the order of the box, so comparing the result checks positions as well as names.
    static QStringList items(const QComboBox* box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
        return out;
    }
};

TEST_F(PickListTest, UnitAddedFromTheNewGoodsDialogIsSelectedBelowTheNewUnitItem) {
    Comm::argDocKind = "spxxgl";
    TF_Spxxgl_Add* d = F_Spxxgl_Add();
    d->FormActivate();
    EXPECT_EQ(items(d->ComDw), QStringList({MasterData::kNewUnitItem, "套", "件"}));  // newest first
    // Two dialogs nest here: the first entry of ComDw opens the unit list, and its add button
    // opens the add dialog. Both handlers must be in place before ComDwChange runs.
    ui->modal("TF_Dwgl", [this](QDialog& list) {
        ui->modal("TF_Dwgl_Add", [this](QDialog& add) {
            auto* a = static_cast<PickListAdd*>(&add);
            ui->info("单位名称必须填写！");
            // Saving with no name yields the message and leaves the dialog usable for a second
            // try. The blanks around the new name are gone in the table, as the last query finds
            // it without them.
            a->btnSaveClick();
            Person(a).fill(a->tname, " 箱 ");
            a->btnSaveClick();
            return a->result();
        });
        static_cast<PickListWindow*>(&list)->btnAddClick();
        list.reject();  // 退出 keeps what the add dialog preset
        return 0;
    });
    d->ComDw->setCurrentIndex(0);
    d->ComDwChange();
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(items(d->ComDw), QStringList({MasterData::kNewUnitItem, "箱", "套", "件"}));
    // Index 0 is the entry for a new unit, so the newest unit sits at 1.
    EXPECT_EQ(d->ComDw->currentIndex(), 1);
    EXPECT_EQ(DBO::QueryValue("SELECT dw_sn FROM jxc_dw WHERE dw_name = '箱'"), "100003");
}

TEST_F(PickListTest, NamesAreStoredWithFullWidthLookAlikesAndNeedNotBeUnique) {
    Comm::argCaller = "other";  // the table only
    TF_Color_Add* a = F_Color_Add();
    for (const char* name : {"深'红+", "蓝", "蓝"}) {
        a->FormActivate();
        Person(a).fill(a->tname, QString::fromUtf8(name));
        a->btnSaveClick();
    }
    // The condition id > 2 leaves out the colours present from the start, so the three saves give
    // exactly three rows.
    const DBO::Rows r =
        DBO::OpenSelectSql("SELECT color_sn, color_name FROM jxc_color WHERE id > 2 ORDER BY id");
    ASSERT_EQ(r.count(), 3);
    EXPECT_EQ(r.text(0, "color_name"), QString::fromUtf8("深\u2018红\uFF0B"));
    EXPECT_EQ(r.text(1, "color_name") + r.text(2, "color_name"), "蓝蓝");
    EXPECT_NE(r.text(1, "color_sn"), r.text(2, "color_sn"));
    EXPECT_EQ(F_Color_Add()->tname->maxLength(), 16);
}

TEST_F(PickListTest, DeletingAUnitInUseKeepsTheGoodsTextAndRefillsTheEditor) {
    DBO::ExecSqlText("INSERT INTO jxc_dw (dw_sn, dw_name) VALUES ('100003', '箱')");
    DBO::ExecSqlText(
        "INSERT INTO jxc_goods (g_sn, g_name, gc_sn, gc_cid, dw_name) VALUES ('10000001', '纸巾', '1000', 2, "
        "'箱')");
    TF_Spxxgl_Modi* m = F_Spxxgl_Modi();
    m->FormActivate();  // the editor the lists answer to
    m->loadGoods(DBO::QueryInt("SELECT id FROM jxc_goods WHERE g_sn = '10000001'"));
    TF_Dwgl* list = F_Dwgl();
    list->FormActivate();
    list->grid()->locate("dw_name", "箱");
    // The answers are used in order: the first click is refused and all three units remain, the
    // second one deletes.
    ui->ask(false, "您确定要删除该单位信息吗！").ask(true, "您确定要删除该单位信息吗！");
    list->btnDeleClick();
    EXPECT_EQ(DBO::QueryInt("SELECT COUNT(*) FROM jxc_dw"), 3);
    list->btnDeleClick();
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(DBO::QueryInt("SELECT COUNT(*) FROM jxc_dw WHERE dw_name = '箱'"), 0);
    // Goods hold their unit as text in dw_name, which is why the name outlives its row in jxc_dw.
    EXPECT_EQ(DBO::QueryValue("SELECT dw_name FROM jxc_goods WHERE g_sn = '10000001'"), "箱");
    EXPECT_EQ(items(m->ComDw), QStringList({MasterData::kNewUnitItem, "套", "件"}));
    // After the deletion the editor follows the row the list has in focus.
    EXPECT_EQ(m->ComDw->currentText(), list->currentText("dw_name"));

    // 确定 presets the editor to the focused name and closes.
    list->grid()->locate("dw_name", "件");
    list->btnOKClick();
    EXPECT_EQ(m->ComDw->currentText(), "件");
    EXPECT_EQ(list->result(), QDialog::Accepted);
}

}  // namespace
