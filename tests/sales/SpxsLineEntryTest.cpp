/*
 * Plays a user at the sales window's line entry and checks the rows that end up in jxc_lsxssp.
 * Each dialog is scripted on a UiScript before the key or click that opens it, because the
 * callback has to run while that key or click is still being handled; finished() then confirms the
 * script was used up. The first two tests work on the sale being entered, the third on a saved
 * pending sale. Rights and settings are globals in Comm, so a change to them is followed by
 * FormActivate.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include "core/Comm.h"
#include "core/database/DBO.h"
#include "kit/SqlRowModel.h"
#include "platform/DataGrid.h"
#include "platform/NumberEdit.h"
#include "sales/ModiDateXs.h"
#include "sales/Spxs.h"
#include "sales/SpxsSele.h"
#include "sales/Spxs_Add.h"
#include "tests/sales/SalesFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

const QString kLineEntryPending = QStringLiteral("XS24030410001");

// The sales window's line entry: its picker, line editor and date change opened from its buttons.
class SpxsLineEntryTest : public SalesFixture {
protected:
    TF_Spxs* w = nullptr;

    void SetUp() override {
        SalesFixture::SetUp();
        // Set before FormActivate so that the window comes up with the date right; the pending-tab
        // test later clears the flag and activates the window again to see the button disabled.
        Comm::canChangeDocDate = true;
        w = F_Spxs();
        w->FormActivate();
    }
    // Selects the rows of these goods in the picker's list, as Ctrl-clicks do, and adds them.
    static void addSelected(TF_Spxs_Add& d, Person& person, const QStringList& goods) {
        QItemSelectionModel* sel = d.activeGrid()->view()->selectionModel();
        sel->clearSelection();
        // Select without Clear adds each row to the selection, so all the goods stay selected
        // together; ClearAndSelect would leave just the last one.
        for (const QString& g : goods)
            sel->select(d.activeModel()->index(d.activeModel()->findRow("g_sn", g), 0),
                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        person.click("btnSele");
    }
    // Types a quantity into the line editor and confirms.
    static int typeQuantity(QDialog& dialog, const QString& quantity) {
        // The Person is built on the dialog, not on the window, so the typing and F5 reach the
        // editor's own fields.
        Person person(&dialog);
        person.type("tsl", quantity);
        person.press(Qt::Key_F5);
        return dialog.result();
    }
    static double quantityOf(const QString& number, const char* goods) {
        // Matches by document number and goods without the operator, so it expects a single line
        // of these goods in the document.
        return DBO::QueryDouble("SELECT ls_sl FROM jxc_lsxssp WHERE gl_djh = ? AND g_sn = ?",
                                {number, QString::fromLatin1(goods)});
    }
};

TEST_F(SpxsLineEntryTest, F2PicksGoodsIntoTheSaleAndModifyOpensTheLineEditor) {
    Person person(w);
    UiScript ui;
    ui.modal("TF_Spxs_Add", [](QDialog& dialog) {
        // The downcast is unchecked and relies on the name given to modal() belonging to this
        // class.
        auto& d = static_cast<TF_Spxs_Add&>(dialog);
        EXPECT_EQ(d.windowTitle(), "增加商品(商品销售)");
        EXPECT_EQ(d.pickGhsSn, Comm::argKhSn);
        Person picker(&d);
        addSelected(d, picker, {"G2", "G1"});
        picker.press(Qt::Key_F5);
        return 1;
    });
    person.press(Qt::Key_F2);
    EXPECT_TRUE(ui.finished());
    ASSERT_EQ(w->cxGrid1->rowCount(), 2);
    EXPECT_TRUE(w->btnModi->isVisibleTo(w));
    EXPECT_DOUBLE_EQ(w->tyfje->value(), 20);

    // "修改" on the line under the cursor.
    w->cxGrid1->setCurrentRow(w->linesModel()->findRow("g_sn", "G1"));
    ui.modal("F_Spxs_Sele", [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "商品信息(商品销售)");
        return typeQuantity(d, QStringLiteral("3"));
    });
    person.click("btnModi");
    EXPECT_TRUE(ui.finished());
    EXPECT_DOUBLE_EQ(quantityOf(w->currentDocNo, "G1"), 3);
    // The first total of 20 is one G1 at 10 plus 10 for the G2 line; raising G1 to 3 gives 30 + 10
    // = 40.
    EXPECT_DOUBLE_EQ(w->tyfje->value(), 40);

    // Without any warehouse there is nothing to pick from.
    w->comCk->clear();
    ui.info(QStringLiteral("请添加仓库信息！"));
    person.press(Qt::Key_F2);
    EXPECT_TRUE(ui.finished());
}

TEST_F(SpxsLineEntryTest, AScanOpensTheEditorOnItsLineWhenAskedTo) {
    Person person(w);
    w->btnPanelModi->trigger();  // the item of the barcode panel's menu
    UiScript ui;
    ui.modal("F_Spxs_Sele", [](QDialog& d) { return typeQuantity(d, QStringLiteral("4")); });
    person.click("tSptm");
    person.scan("6902");
    // Lets events queued by the scan run before the script and the row are checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(ui.finished());
    EXPECT_DOUBLE_EQ(quantityOf(w->currentDocNo, "G2"), 4);
}

TEST_F(SpxsLineEntryTest, ThePendingTabAddsModifiesAndRedatesBySalesRights) {
    exec(
        "INSERT INTO jxc_lsxsd (gl_djh, kh_sn, hy_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, ls_yhje, u_sn, "
        "ls_note, "
        "a_name, ls_status, ls_fpno, ls_fpje, ls_dhbz, ls_jsfs) VALUES (?, '200001', '200001', '100001', "
        "'2024-03-04', 20, 0, 0, '100001', '', 'zhao', 0, '', 0, 0, 1)",
        {kLineEntryPending});
    exec(
        "INSERT INTO jxc_lsxssp (gl_djh, g_sn, a_name, ls_sl, ls_dj, ls_dzl, ls_tax, ls_taxdj, ls_je, "
        "ls_taxje, "
        "ls_zje, ls_cbj, ls_zcb, ls_cbj2, ls_cksl, ls_qxsl, ls_bz, t_zp) VALUES (?, 'G1', 'zhao', 2, 10, 1, "
        "0, 10, "
        "20, 0, 20, 6, 12, 6, 2, 0, '', '')",
        {kLineEntryPending});
    w->pageControl->setCurrentIndex(1);
    w->btnSearch2Click();
    // The steps below act on whichever sale is current in the pending list, so the test stops here
    // if it is another one.
    ASSERT_EQ(w->pendingNumber(), kLineEntryPending);
    Person person(w);
    UiScript ui;

    // "新增商品": the picker on the pending sale; no renumbering, the lines go under its number.
    exec("UPDATE jxc_kcsp SET kc_sl = 5, kc_zsl = 5 WHERE g_sn = 'G3'");
    // SpxsTest treats G3 as goods with empty stock, so the update above gives it 5 before it is
    // picked.
    ui.modal("TF_Spxs_Add", [](QDialog& dialog) {
        auto& d = static_cast<TF_Spxs_Add&>(dialog);
        Person picker(&d);
        addSelected(d, picker, {"G2", "G3"});
        picker.press(Qt::Key_F5);
        return 1;
    });
    person.click("btnShAdd");
    EXPECT_TRUE(ui.finished());
    EXPECT_DOUBLE_EQ(quantityOf(kLineEntryPending, "G2"), 1);
    EXPECT_DOUBLE_EQ(quantityOf(kLineEntryPending, "G3"), 1);

    // "修改商品" on zhao's line: the operator's now.
    w->cxGrid3->setCurrentRow(w->pendingLinesModel()->findRow("g_sn", "G1"));
    ui.modal("F_Spxs_Sele", [](QDialog& d) { return typeQuantity(d, QStringLiteral("5")); });
    person.click("btnShModi");
    EXPECT_TRUE(ui.finished());
    EXPECT_DOUBLE_EQ(quantityOf(kLineEntryPending, "G1"), 5);
    EXPECT_EQ(DBO::QueryValue("SELECT a_name FROM jxc_lsxssp WHERE g_sn = 'G1'"), "li");

    // "更改日期": the sale and its lines move to the day chosen.
    ui.modal("F_ModiDateXs", [](QDialog&) {
        TF_ModiDateXs& d = *F_ModiDateXs();
        Person(&d).pickDay(d.dateCg, QDate(2024, 3, 2));
        d.btnSave->click();
        return d.result();
    });
    person.click("btnModiDate");
    EXPECT_TRUE(ui.finished());
    // The date part of the number follows the new day, 240304 becoming 240302, and all three lines
    // (G1, G2, G3) carry the new number.
    EXPECT_EQ(w->pendingNumber(), "XS24030210001");
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_lsxssp WHERE gl_djh = 'XS24030210001'"), 3);

    // Without the sales right 16 and the date right the buttons refuse, whatever reaches them.
    exec("INSERT INTO jxc_role (r_sn, r_name, xsgl) VALUES ('100003', '销售员', '11111111111111101')");
    Comm::roleSn = QStringLiteral("100003");
    Comm::canChangeDocDate = false;
    w->FormActivate();
    w->pageControl->setCurrentIndex(1);
    w->btnSearch2Click();
    EXPECT_FALSE(w->btnShAdd->isEnabled());
    EXPECT_FALSE(w->btnModiDate->isEnabled());
    // click() on a disabled button does nothing in Qt, and no dialog is scripted for either call.
    w->btnShAdd->click();
    w->btnModiDate->click();
    EXPECT_TRUE(ui.finished());
}

}  // namespace
