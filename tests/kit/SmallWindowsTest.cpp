/*
 * Drives the small helper windows as an operator would: the toast, the remark dialog, the tip of
 * the day, the sticky note and the quick picker. A dialog test first registers a script with
 * ui->modal, then opens the dialog with Modal::Show, which runs the script while the dialog is up;
 * afterwards the database shows what was stored. The F_ functions hand out dialogs that are opened
 * several times within a test, so state left from one opening can reach the next. Dates come from
 * the program clock, which the fixture sets and resets.
 */
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include "core/database/CommTransaction.h"
#include "core/state/CommClock.h"
#include "kit/SqlRowModel.h"
#include "kit/dialogs/Bqjl.h"
#include "kit/dialogs/DjbzAdd.h"
#include "kit/dialogs/Mryt.h"
#include "kit/dialogs/Tips.h"
#include "kit/doc/QuickPicker.h"
#include "platform/DataGrid.h"
#include "platform/Modal.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/Person.h"

namespace {

class SmallWindowsTest : public KitFixture {
protected:
    // The clock is shared by the whole process, so a day fixed by one test must not survive into
    // the next.
    void TearDown() override {
        Comm::Clock::reset();
        KitFixture::TearDown();
    }
    // Fixes the clock at 10:00 on the given day of March 2024; the tip dates and the note's time
    // stamp below depend on it.
    static void today(int day) { Comm::Clock::set(QDateTime(QDate(2024, 3, day), QTime(10, 0))); }
};

// ---- toast ----

TEST_F(SmallWindowsTest, ToastRisesAtTheBottomRightHoldsThenClosesItself) {
    TF_Tips& tips = *F_Tips();
    tips.move(5, 5);  // a design position it must not keep
    tips.tipMsg = QStringLiteral("商品条码添加操作执行完毕！");
    tips.show();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(tips.Label1->text(), tips.tipMsg);
    // The toast sits one pixel in from the right edge and starts directly below the usable screen
    // area, so at first nothing of it is visible there.
    EXPECT_EQ(tips.x(), area.x() + area.width() - tips.width() - 1);
    EXPECT_EQ(tips.y(), area.y() + area.height());
    int highest = tips.y();
    QElapsedTimer waited;
    waited.start();
    // Polls every millisecond to catch the top of the movement; y shrinks as the window rises,
    // hence the minimum. The five seconds keep a toast that never closes from hanging the test.
    while (tips.isVisible() && waited.elapsed() < 5000) {
        QTest::qWait(1);
        highest = std::min(highest, tips.y());
    }
    EXPECT_FALSE(tips.isVisible());
    // The peak must lie 100 to 103 pixels above the lower edge: with the edge at 1000, a y from
    // 897 to 900 passes.
    EXPECT_LE(highest, area.y() + area.height() - 100);
    EXPECT_GT(highest, area.y() + area.height() - 104);
    EXPECT_EQ(tips.x(), area.x() + area.width() - tips.width() - 1);
}

// ---- remark dialog ----

TEST_F(SmallWindowsTest, RemarkDialogAddsRenamesAndKeepsTextsUnique) {
    exec("INSERT INTO jxc_djbz (dj_sn, dj_name) VALUES ('100001', '月底结清'), ('100002', '送货上门')");
    TF_Djbz_Add& dlg = *F_Djbz_Add();
    // `refusal`: the notice expected, after which the dialog stays open.
    auto open = [&](const QString& flag, const QString& sn, const QString& typed,
                    const QString& refusal = {}) {
        dlg.btnFlag = flag;
        dlg.djSn = sn;
        // The same dialog object is used again and again. Without this reset, an Accepted from an
        // earlier call could pass for success when a save is refused.
        dlg.setResult(QDialog::Rejected);
        ui->modal("F_Djbz_Add", [&](QDialog&) {
            Person(&dlg).fill(dlg.tname, typed);
            dlg.btnSave->click();
            return dlg.result();
        });
        // Registered after the dialog's script because the notice appears while that script is
        // running, on the click on save.
        if (!refusal.isEmpty()) ui->info(refusal);
        return Modal::Show(dlg);
    };
    // Text is trimmed before it is checked: blanks alone count as empty, and 送货上门 with blanks
    // around it still collides with the existing remark.
    EXPECT_EQ(open("1", {}, QStringLiteral("   "), QStringLiteral("备注信息必须填写！")), QDialog::Rejected);
    EXPECT_EQ(open("1", {}, QStringLiteral(" 送货上门 "), QStringLiteral("备注信息不能重复！")),
              QDialog::Rejected);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("增加常用备注信息"));
    // A rename is checked against the other remarks too; 送货上门 belongs to 100002.
    EXPECT_EQ(open("2", "100001", QStringLiteral("送货上门"), QStringLiteral("备注信息不能重复！")),
              QDialog::Rejected);
    EXPECT_EQ(value("SELECT COUNT(*) FROM jxc_djbz"), "2");

    // Renaming to its own text is accepted; the rename dialog shows the remark's text.
    ui->modal("F_Djbz_Add", [&](QDialog&) {
        EXPECT_EQ(dlg.tname->text(), QStringLiteral("月底结清"));
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("修改常用备注信息"));
        dlg.btnSave->click();
        return dlg.result();
    });
    dlg.btnFlag = "2";
    dlg.djSn = "100001";
    EXPECT_EQ(Modal::Show(dlg), QDialog::Accepted);
    EXPECT_EQ(open("2", "100001", QStringLiteral("货到付款")), QDialog::Accepted);
    EXPECT_EQ(value("SELECT dj_name FROM jxc_djbz WHERE dj_sn = '100001'"), QStringLiteral("货到付款"));

    // The new remark gets the number after the highest one, 100002 + 1 = 100003, and is stored
    // without its blanks.
    EXPECT_EQ(open("1", {}, QStringLiteral(" 开发票 ")), QDialog::Accepted);
    EXPECT_EQ(value("SELECT dj_name FROM jxc_djbz WHERE dj_sn = '100003'"), QStringLiteral("开发票"));
    EXPECT_TRUE(ui->finished());
}

// ---- tip of the day ----

TEST_F(SmallWindowsTest, TipRotationOnTheDeliveredTips) {
    const int count = value("SELECT COUNT(*) FROM jxc_mryt").toInt();
    // The steps below address tips as low, low + 1 and low + 2, so they need at least three tips
    // with consecutive ids at the start.
    ASSERT_GE(count, 3);
    const int low = value("SELECT MIN(id) FROM jxc_mryt").toInt();
    const int high = value("SELECT MAX(id) FROM jxc_mryt").toInt();
    TF_Mryt& dlg = *F_Mryt();
    // Plays one program start on the given day and returns the id of the tip that came up. The id
    // is read inside the script, while the dialog is open.
    auto start = [&](int day) {
        today(day);
        int shown = 0;
        ui->modal("F_Mryt", [&](QDialog&) {
            shown = dlg.currentId();
            dlg.btnExit->click();
            return 0;
        });
        Modal::Show(dlg);
        return shown;
    };
    // All unmarked and dated long ago: the second, the third, then the second again.
    EXPECT_EQ(start(1), low + 1);
    EXPECT_EQ(dlg.lMsg->text(), value("SELECT mr_ts FROM jxc_mryt WHERE id = ?", {low + 1}));
    // Merely showing a tip writes to the table: it receives the day's date and the mark '1'.
    EXPECT_EQ(value("SELECT mr_rq FROM jxc_mryt WHERE id = ?", {low + 1}), "2024-03-01");
    EXPECT_EQ(value("SELECT COUNT(*) FROM jxc_mryt WHERE mr_state = '1'"), "1");
    EXPECT_EQ(start(2), low + 2);
    EXPECT_EQ(start(3), low + 1);

    // "下一贴" / "上一贴" wrap around, each marks the tip it shows.
    today(4);
    // Going back twice from low + 2 reaches low, once more wraps to the highest id, and going
    // forward from there wraps to low again.
    ui->modal("F_Mryt", [&](QDialog&) {
        EXPECT_EQ(dlg.currentId(), low + 2);
        dlg.btnPrev->click();
        dlg.btnPrev->click();
        EXPECT_EQ(dlg.currentId(), low);
        dlg.btnPrev->click();
        EXPECT_EQ(dlg.currentId(), high);
        EXPECT_EQ(value("SELECT mr_state FROM jxc_mryt WHERE id = ?", {high}), "1");
        dlg.btnNext->click();
        EXPECT_EQ(dlg.currentId(), low);
        dlg.btnNext->click();
        EXPECT_EQ(dlg.currentId(), low + 1);
        return 0;
    });
    Modal::Show(dlg);

    // A tip first in order and shown today is shown again.
    exec("UPDATE jxc_mryt SET mr_state = '0', mr_rq = '2024-03-04' WHERE id = ?", {low});
    EXPECT_EQ(start(4), low);
}

TEST_F(SmallWindowsTest, TipStartFlagFollowsTheBox) {
    TF_Mryt& dlg = *F_Mryt();
    ui->modal("F_Mryt", [&](QDialog&) {
        EXPECT_TRUE(dlg.chkDisp->isChecked());
        Person(&dlg).tick(dlg.chkDisp, false);
        dlg.btnExit->click();
        return 0;
    });
    // The box is stored on leaving by the exit button; the next opening has to read it back as
    // unticked.
    Modal::Show(dlg);
    EXPECT_EQ(value("SELECT t_mryt FROM jxc_txdisp"), "0");
    ui->modal("F_Mryt", [&](QDialog&) {
        EXPECT_FALSE(dlg.chkDisp->isChecked());
        Person(&dlg).tick(dlg.chkDisp, true);
        dlg.btnNext->click();  // marking stores the flag as well
        EXPECT_EQ(value("SELECT t_mryt FROM jxc_txdisp"), "1");
        Person(&dlg).tick(dlg.chkDisp, false);
        // Leaving by Esc must store the box as well. The click on next had just written 1, so the
        // 0 found afterwards can only come from this step.
        dlg.reject();  // Esc
        return 0;
    });
    Modal::Show(dlg);
    EXPECT_EQ(value("SELECT t_mryt FROM jxc_txdisp"), "0");

    // With no tips the current id is 0 and the text is empty, and the next button must cope with
    // having nowhere to go.
    exec("DELETE FROM jxc_mryt");
    ui->modal("F_Mryt", [&](QDialog&) {
        EXPECT_EQ(dlg.currentId(), 0);
        EXPECT_TRUE(dlg.lMsg->text().isEmpty());
        dlg.btnNext->click();
        EXPECT_EQ(dlg.currentId(), 0);
        return 0;
    });
    Modal::Show(dlg);
}

// ---- sticky note ----

TEST_F(SmallWindowsTest, NoteSavedAsHtmlReloadedAndEmptyBecomesNoContent) {
    today(5);
    TF_Bqjl& dlg = *F_Bqjl();
    ui->modal("F_Bqjl", [&](QDialog&) {
        EXPECT_EQ(value("SELECT COUNT(*) FROM jxc_bqjl"), "0");  // no row before the first save
        Person(&dlg).type(dlg.bqNote, QStringLiteral("进货 "));
        // Puts the caret behind the typed text, so that bold and the time stamp apply there and do
        // not land in front of it.
        dlg.bqNote->moveCursor(QTextCursor::End);
        Person(&dlg).tick(dlg.btnBold, true);
        dlg.btnTimeClick();
        // The note has no save step in this test: closing the window is what writes it.
        dlg.reject();
        return 0;
    });
    Modal::Show(dlg);
    EXPECT_EQ(value("SELECT COUNT(*) FROM jxc_bqjl"), "1");
    const QString html = value("SELECT bq_txt FROM jxc_bqjl");
    EXPECT_TRUE(html.contains(QStringLiteral("2024-03-05 10:00")));
    EXPECT_TRUE(html.contains(QStringLiteral("font-weight")));

    ui->modal("F_Bqjl", [&](QDialog&) {
        // What was stored as HTML must come back as the same plain text, without visible tags.
        EXPECT_EQ(dlg.bqNote->toPlainText(), QStringLiteral("进货 2024-03-05 10:00"));
        dlg.bqNote->clear();
        dlg.reject();
        return 0;
    });
    Modal::Show(dlg);
    // Saving the emptied note reuses the existing row; the table keeps a single note.
    EXPECT_EQ(value("SELECT COUNT(*) FROM jxc_bqjl"), "1");

    // A stored text that is not HTML shows as it is.
    exec("UPDATE jxc_bqjl SET bq_txt = 'a < b'");
    ui->modal("F_Bqjl", [&](QDialog&) {
        EXPECT_EQ(dlg.bqNote->toPlainText(), QStringLiteral("a < b"));
        dlg.bqNote->clear();
        dlg.reject();
        return 0;
    });
    Modal::Show(dlg);
    // The previous opening was closed with an empty editor, so this one has to show the
    // placeholder text instead of nothing.
    ui->modal("F_Bqjl", [&](QDialog&) {
        EXPECT_EQ(dlg.bqNote->toPlainText(), QStringLiteral("无内容"));
        return 0;
    });
    Modal::Show(dlg);
}

TEST_F(SmallWindowsTest, NoteFindsAWordAtTheVeryStartAndFurtherOn) {
    TF_Bqjl& dlg = *F_Bqjl();
    ui->modal("F_Bqjl", [&](QDialog&) {
        Person(&dlg).type(dlg.bqNote, QStringLiteral("供货商电话 见下方 供货"));
        const struct {
            QString word;
            int anchor;  // -1: not found, the caret stays
        } cases[] = {{"供货", 0}, {" 见下 ", 6}, {"没有", -1}, {"  ", -1}};
        // The caret starts at 3 every time. 供货 occurs at 0 and at 10, and finding it at 0 shows
        // that the search begins at the start of the text, not at the caret. The blanks around 见下
        // are ignored, which gives 6. A hit selects one character only, so the position is the
        // anchor plus 1.
        for (const auto& c : cases) {
            QTextCursor reset = dlg.bqNote->textCursor();
            reset.setPosition(3);
            dlg.bqNote->setTextCursor(reset);
            Person(&dlg).fill(dlg.tword, c.word);
            dlg.btnFind->click();
            const QTextCursor cur = dlg.bqNote->textCursor();
            EXPECT_EQ(cur.anchor(), c.anchor < 0 ? 3 : c.anchor) << c.word.toStdString();
            EXPECT_EQ(cur.position(), c.anchor < 0 ? 3 : c.anchor + 1) << c.word.toStdString();
        }
        dlg.reject();
        return 0;
    });
    Modal::Show(dlg);
}

// ---- quick picker ----

TEST_F(SmallWindowsTest, QuickPickerFiltersAsTypedAndTakesTheRow) {
    exec(
        "INSERT INTO jxc_goods (g_sn, g_name, g_jm) VALUES ('10001', '可口可乐', 'KKKL'), "
        "('10002', '百事可乐', 'BSKL'), ('20001', '矿泉水', 'KQS')");
    QWidget owner;
    QuickPicker picker(&owner);
    // The last list names the searched fields, and g_jm is among them though it is not a visible
    // column. That is why kq can find 矿泉水.
    picker.setSource("SELECT g_sn, g_name, g_jm FROM jxc_goods WHERE g_sn <> '00000000' ORDER BY g_sn", {},
                     {GridColumn::text("g_sn", "商品编号"), GridColumn::text("g_name", "商品名称")},
                     {"g_sn", "g_name", "g_jm"});
    EXPECT_TRUE(picker.isHidden());
    // While the panel is hidden the save key is not taken, and the caller learns this from the
    // false result.
    EXPECT_FALSE(picker.handleSave());
    QSignalSpy spy(&picker, &QuickPicker::picked);

    const struct {
        QString typed;
        int rows;
    } cases[] = {{"可乐", 2}, {"kq", 1}, {"2000", 1}, {"", 3}, {"咖啡", 0}};
    // The texts match by name, by g_jm in either case, and by part of the number. An empty text
    // lists the three goods, and a search without hits keeps the panel open with no rows.
    for (const auto& c : cases) {
        picker.search(c.typed);
        EXPECT_FALSE(picker.isHidden());
        EXPECT_EQ(picker.grid->rowCount(), c.rows) << c.typed.toStdString();
    }
    EXPECT_FALSE(picker.pick());  // nothing to take
    EXPECT_TRUE(spy.isEmpty());

    picker.search("bskl");
    EXPECT_TRUE(picker.handleSave());
    ASSERT_EQ(spy.count(), 1);
    // The signal carries a row index of the grid, not a key, so the value must be read before
    // another search refills the rows.
    EXPECT_EQ(picker.grid->value(spy.at(0).at(0).toInt(), "g_sn").toString(), "10002");
    EXPECT_TRUE(picker.isHidden());

    picker.search("可乐");
    emit picker.grid->rowActivated(0);
    EXPECT_EQ(spy.count(), 2);
    picker.search("可乐");
    // Leaving closes the panel and reports the key as handled, but emits nothing: the count stays
    // at 2.
    EXPECT_TRUE(picker.handleExit());
    EXPECT_TRUE(picker.isHidden());
    EXPECT_EQ(spy.count(), 2);
}

TEST_F(SmallWindowsTest, APagedQuickPickerReadsAPageSearchesTheStatementAndTakesSeveralRows) {
    {
        // One transaction around the 250 inserts avoids a separate commit for every row.
        Comm::Transaction t;
        // The counter is padded to four digits, giving 30001 to 30250, so that sorting the numbers
        // as text equals counting order.
        for (int i = 1; i <= 250; ++i)
            exec("INSERT INTO jxc_goods (g_sn, g_name, g_jm) VALUES (?, ?, ?)",
                 {QStringLiteral("3%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("商品%1").arg(i),
                  QStringLiteral("SP%1").arg(i)});
        t.commit();
    }
    QWidget owner;
    owner.resize(600, 400);
    QuickPicker picker(&owner);
    picker.setPaged(true, 50);
    picker.setMultiSelect(true);
    picker.setSource("SELECT id, g_sn, g_name, g_jm FROM jxc_goods WHERE g_sn LIKE '3%' ORDER BY g_sn", {},
                     {GridColumn::text("g_sn", "商品编号"), GridColumn::text("g_name", "商品名称")},
                     {"g_sn", "g_name", "g_jm"});
    // The panel needs a visible owner, because the clicks below are aimed at real row positions.
    owner.show();
    QSignalSpy spy(&picker, &QuickPicker::pickedRows);
    picker.search({});
    auto* model = static_cast<SqlRowModel*>(picker.grid->model());
    EXPECT_LT(model->rowsRead(), 250);  // the first page, not the whole table
    // The total is that of the whole result, although only part of it has been read.
    EXPECT_EQ(picker.grid->totalRowCount(), 250);
    // SP240 to SP249 lie far beyond the first page of 50, so they are found only if the search
    // goes to the database and not just through the rows already read.
    picker.search("sp24");  // 24 and 240..249
    EXPECT_EQ(picker.grid->totalRowCount(), 11);

    // Nothing selected (not even a current row): the owner hears of it and the panel stays.
    picker.grid->view()->setCurrentIndex(QModelIndex());
    picker.grid->view()->clearSelection();
    // In multi-select mode an empty choice still emits the signal, with an empty list, while
    // pick() returns false.
    EXPECT_FALSE(picker.pick());
    ASSERT_EQ(spy.count(), 1);
    EXPECT_TRUE(spy.at(0).at(0).value<std::vector<int>>().empty());
    EXPECT_FALSE(picker.isHidden());

    // A click on the second row, Shift and a click on the fourth take three rows.
    QTableView* view = picker.grid->view();
    // The model also holds id, which is not among the configured columns, so the column to click
    // is looked up by its field name.
    const int shownColumn = model->fieldIndex("g_sn");
    const auto clickRow = [view, shownColumn](int row, Qt::KeyboardModifiers mods) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, mods,
                          view->visualRect(view->model()->index(row, shownColumn)).center());
    };
    // The found rows are 30024, 30240, 30241, 30242 and so on. Rows 1 to 3, counted from 0, are
    // therefore 30240 to 30242.
    clickRow(1, Qt::NoModifier);
    clickRow(3, Qt::ShiftModifier);
    EXPECT_TRUE(picker.handleSave());
    // The first signal was the empty one from above, so the three rows are in the second.
    ASSERT_EQ(spy.count(), 2);
    QStringList taken;
    for (int row : spy.at(1).at(0).value<std::vector<int>>())
        taken << picker.grid->value(row, "g_sn").toString();
    EXPECT_EQ(taken, (QStringList{"30240", "30241", "30242"}));
    EXPECT_TRUE(picker.isHidden());
}

}  // namespace
