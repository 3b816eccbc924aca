/*
 * Drives the remark picker as a user would and checks what ends up in the field that asked for it.
 * A field is registered under a caller name, and Pick opens the dialog for a name and delivers the
 * chosen text to the field behind it. Because the dialog is modal, pick() queues a script with
 * ui->modal before it calls Pick, and the script runs while the dialog is open. Nested editors and
 * questions are queued the same way, before the click that raises them.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "core/state/CommArgs.h"
#include "kit/SqlRowModel.h"
#include "kit/dialogs/Djbz.h"
#include "kit/dialogs/DjbzAdd.h"
#include "platform/DataGrid.h"
#include "platform/Modal.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/Person.h"

namespace {

class DjbzTest : public KitFixture {
protected:
    QLineEdit note;
    TF_Djbz* dlg = nullptr;

    void SetUp() override {
        KitFixture::SetUp();
        RemarkPicker::RegisterField(QStringLiteral("jh"), &note);
        dlg = F_Djbz();
    }
    // Opens the picker for `caller`; `body` plays the user.
    void pick(const QString& caller, const std::function<void()>& body) {
        // Each body closes the dialog through its own controls, so the script only passes on the
        // result already set.
        ui->modal(QStringLiteral("F_Djbz"), [&](QDialog&) {
            body();
            return dlg->result();
        });
        RemarkPicker::Pick(caller);
        EXPECT_TRUE(ui->finished());
    }
    QStringList column(SqlRowModel* m, const QString& field) const {
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r) out << m->value(r, field).toString();
        return out;
    }
};

TEST_F(DjbzTest, EmptyListModifyAndDeleteDoNothing) {
    pick(QStringLiteral("jh"), [&] {
        EXPECT_EQ(dlg->Q_Djbz->rowCount(), 0);
        // An unscripted question or dialog would fail the test.
        dlg->btnModi->click();
        dlg->btnDele->click();
        // With no row to choose, OK still closes the dialog and leaves the field as it was.
        dlg->btnOK->click();
    });
    EXPECT_TRUE(note.text().isEmpty());
    EXPECT_FALSE(dlg->Q_Djbz->isOpen());  // closing closes both lists
}

TEST_F(DjbzTest, HistoryOffersTheTenOldestNotesThatSaySomething) {
    for (int i = 1; i <= 14; ++i) {
        // Note 2 is empty and note 5 is NULL, and neither may use up one of the ten places. The
        // list therefore runs 1, 3, 4, then 6 to 12, while 13 and 14 fall past the limit.
        const QVariant text = i == 2   ? QVariant(QString())
                              : i == 5 ? QVariant()
                                       : QVariant(QStringLiteral("备注%1").arg(i));
        exec("INSERT INTO jxc_jhd (j_sn, j_note) VALUES (?, ?)", {QStringLiteral("CJ%1").arg(i), text});
    }
    pick(QStringLiteral("jh"), [&] {
        EXPECT_EQ(dlg->pageControl->currentIndex(), 0);
        EXPECT_EQ(column(dlg->Q_DjbzLs, "j_note"),
                  QStringList({"备注1", "备注3", "备注4", "备注6", "备注7", "备注8", "备注9", "备注10",
                               "备注11", "备注12"}));
        // OK takes the text from the page in front, so the history page has to be selected first.
        // Row 2, counted from zero, is 备注4.
        dlg->pageControl->setCurrentIndex(1);
        dlg->cxGrid2->setCurrentRow(2);
        dlg->btnOK->click();
    });
    EXPECT_EQ(note.text(), QStringLiteral("备注4"));
}

TEST_F(DjbzTest, CommonRemarksAreAddedRenamedDeletedAndChosen) {
    exec("INSERT INTO jxc_djbz (dj_sn, dj_name) VALUES ('100001', '月底结清'), ('100002', '送货上门')");
    pick(QStringLiteral("jh"), [&] {
        EXPECT_EQ(column(dlg->Q_Djbz, "dj_name"), QStringList({"月底结清", "送货上门"}));
        // Rename the second: the editor is handed its number and the list shows the new text.
        dlg->cxGrid1->setCurrentRow(1);
        ui->modal(QStringLiteral("F_Djbz_Add"), [&](QDialog&) {
            // btnFlag tells the shared editor its task: 2 changes a remark and starts with the old
            // text, 1 adds a new one.
            EXPECT_EQ(F_Djbz_Add()->btnFlag, "2");
            EXPECT_EQ(F_Djbz_Add()->tname->text(), QStringLiteral("送货上门"));
            Person(F_Djbz_Add()).fill(F_Djbz_Add()->tname, QStringLiteral("自提"));
            F_Djbz_Add()->btnSave->click();
            return F_Djbz_Add()->result();
        });
        dlg->btnModi->click();
        EXPECT_EQ(column(dlg->Q_Djbz, "dj_name"), QStringList({"月底结清", "自提"}));
        // The cursor must stay on the renamed row when the list is refreshed.
        EXPECT_EQ(dlg->cxGrid1->currentRow(), 1);

        ui->modal(QStringLiteral("F_Djbz_Add"), [&](QDialog&) {
            EXPECT_EQ(F_Djbz_Add()->btnFlag, "1");
            Person(F_Djbz_Add()).fill(F_Djbz_Add()->tname, QStringLiteral("开发票"));
            F_Djbz_Add()->btnSave->click();
            return F_Djbz_Add()->result();
        });
        dlg->btnAdd->click();
        EXPECT_EQ(column(dlg->Q_Djbz, "dj_name"), QStringList({"月底结清", "自提", "开发票"}));

        dlg->cxGrid1->setCurrentRow(0);
        // Answering no must leave all three rows in place; the same click with yes removes the
        // first.
        ui->ask(false, QStringLiteral("您确定要删除当前备注信息吗！"));
        dlg->btnDele->click();
        EXPECT_EQ(dlg->Q_Djbz->rowCount(), 3);
        ui->ask(true, QStringLiteral("您确定要删除当前备注信息吗！"));
        dlg->btnDele->click();
        EXPECT_EQ(column(dlg->Q_Djbz, "dj_name"), QStringList({"自提", "开发票"}));

        // After the deletion the rows are 自提 and 开发票, so row 1 is the remark just added.
        dlg->cxGrid1->setCurrentRow(1);
        emit dlg->cxGrid1->rowActivated(1);  // a double click chooses too
    });
    EXPECT_EQ(value("SELECT COUNT(*) FROM jxc_djbz"), "2");
    EXPECT_EQ(note.text(), QStringLiteral("开发票"));
    EXPECT_TRUE(Comm::argCaller.isEmpty());
}

TEST_F(DjbzTest, ChosenTextGoesOnlyToTheCallersField) {
    exec("INSERT INTO jxc_djbz (dj_sn, dj_name) VALUES ('100001', '月底结清')");
    QComboBox comNote;
    // A combo box that is not editable could not show a text missing from its items.
    comNote.setEditable(true);
    RemarkPicker::RegisterField(QStringLiteral("qtxs"), &comNote);
    // zz has no registered field, so its dialog opens and closes but the text goes nowhere, not
    // even to the field of jh.
    for (const QString& caller : {QStringLiteral("qtxs"), QStringLiteral("zz")})
        pick(caller, [&] { dlg->btnOK->click(); });
    EXPECT_EQ(comNote.currentText(), QStringLiteral("月底结清"));
    EXPECT_TRUE(note.text().isEmpty());
    {
        // A field that is gone is forgotten.
        QLineEdit gone;
        RemarkPicker::RegisterField(QStringLiteral("th"), &gone);
    }
    // The line edit was destroyed at the end of the block above, so OK must write nothing instead
    // of following a pointer to it.
    pick(QStringLiteral("th"), [&] { dlg->btnOK->click(); });
}

}  // namespace
