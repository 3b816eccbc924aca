/*
 * Runs a configured list window against a real table and checks searching, the pop-up menu,
 * rights, editing, deleting, export and printing. The spec from demoList supplies the columns,
 * actions and hooks; the window calls the hooks and reloads its rows, and the tests read the
 * result back through the grid and model. Answers to dialogs are scripted on ui before the step
 * that opens them. Each test activates the window first, since that loads the rows and applies the
 * rights.
 */
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "core/state/CommClock.h"
#include "kit/ListWindow.h"
#include "kit/SqlRowModel.h"
#include "platform/Modal.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/CraftedWorkbook.h"
#include "tests/support/Person.h"

namespace {

// A warehouse list as a window would configure it.
class ListWindowTest : public KitFixture {
protected:
    // Counts the calls of the add and modify hooks, so a test can tell that a button reached its
    // hook or that nothing ran.
    int edits = 0;
    void SetUp() override {
        KitFixture::SetUp();
        // Only warehouse 100001 is kept, and with the three added below each test starts from four
        // rows.
        exec("DELETE FROM jxc_ckxx WHERE ck_sn <> '100001'");
        exec(
            "INSERT INTO jxc_ckxx (ck_sn, ck_name, ck_jm, ck_fzr, ck_tele) VALUES "
            "('100002', '北仓', 'BC', '张三', '0571-1'), ('100003', '南仓', 'NC', '李四', '0571-2'), "
            "('100004', '东仓50%', 'DC', '张三丰', '')");
    }
    // The add and modify hooks capture this fixture, so a window built from the spec must not
    // outlive the test that made it.
    ListSpec demoList() {
        ListSpec s;
        s.className = "TF_TestList";
        s.title = "仓库管理";
        s.sql = "SELECT * FROM jxc_ckxx ORDER BY id";
        s.searchLabel = "请输入仓库的相关信息进行查询：";
        s.searchFields = {"ck_name", "ck_jm", "ck_fzr", "ck_tele"};
        s.layoutName = "ckgl";
        s.columns = {GridColumn::text("ck_name", "仓库名称", 120).count("合计:"),
                     GridColumn::text("ck_fzr", "负责人"), GridColumn::text("ck_tele", "联系电话"),
                     GridColumn::text("ck_sn", "仓库编号")};
        // All has no button and is reached through the pop-up alone, while Export has no menu
        // caption and is missing from the pop-up.
        s.actions = {
            ListAction::of(ListAction::Kind::Add, "btn_Add", "增加", "增加(&T)"),
            ListAction::of(ListAction::Kind::Modify, "btn_Modi", "修改", "修改(&V)", true),
            ListAction::of(ListAction::Kind::Delete, "btn_Dele", "删除", "删除(&W)", true).onlyWhen([] {
                // Reads the role when it is asked, not when the spec is built, so a later change
                // of role takes effect at the next activation.
                return Comm::roleSn == Comm::kAdminRoleSn;
            }),
            ListAction::of(ListAction::Kind::Search, "btn_Search", "查找", "查找(&X)"),
            ListAction::of(ListAction::Kind::All, {}, {}, "全部(&Y)"),
            ListAction::of(ListAction::Kind::Print, "btn_Print", "打印", "打印(&Z)", true),
            ListAction::of(ListAction::Kind::Export, "btn_Export", "导出", {}, true)};
        s.add = [this](ListWindow&) {
            ++edits;
            exec("INSERT INTO jxc_ckxx (ck_sn, ck_name) VALUES ('100005', '新仓')");
        };
        s.modify = [this](ListWindow& w) {
            ++edits;
            exec("UPDATE jxc_ckxx SET ck_fzr = '王五' WHERE ck_sn = ?", {w.currentText("ck_sn")});
        };
        // Returns true only after the row has been deleted. Both the built-in warehouse and a
        // declined question return false, and the built-in one is turned away before the question
        // is asked.
        s.remove = [](ListWindow& w, int row) {
            if (w.model()->text(row, "ck_sn") == "100001") {
                Prompt::Info("该仓库为系统内置仓库，不能删除！");
                return false;
            }
            if (!Prompt::Ask("您确定要删除该仓库信息吗！")) return false;
            exec("DELETE FROM jxc_ckxx WHERE ck_sn = ?", {w.model()->text(row, "ck_sn")});
            return true;
        };
        s.search = [](ListWindow& w) {
            GridFilter f;
            f.join = GridFilter::Join::And;
            // Both conditions must hold: 仓 in the name or short code, and 张三 in the person in
            // charge. 南仓 meets the first but belongs to 李四, so it drops out.
            f.conditions = {{{"ck_name", "ck_jm"}, "仓"}, {{"ck_fzr"}, "张三"}};
            w.applySearch(f, "id", Qt::DescendingOrder);
        };
        return s;
    }
    static QStringList names(ListWindow& w) {
        QStringList out;
        for (int r = 0; r < w.grid()->rowCount(); ++r) out << w.model()->text(r, "ck_name");
        return out;
    }
};

TEST_F(ListWindowTest, SearchesFiltersAndShowsTheFooter) {
    ListWindow w(demoList());
    w.FormActivate();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("仓库管理"));
    EXPECT_EQ(w.grid()->footerText("ck_name"), QStringLiteral("合计:4"));
    // The blanks around the word are ignored and part of a field is enough, so 张三 also finds 张三丰
    // of the third added row.
    Person(&w).fill(w.searchEdit(), " 张三 ");
    QTest::keyClick(w.searchEdit(), Qt::Key_F2);
    EXPECT_EQ(names(w), (QStringList{"北仓", "东仓50%"}));
    EXPECT_EQ(w.grid()->footerText("ck_name"), QStringLiteral("合计:2"));
    Person(&w).fill(w.searchEdit(), "bc");  // short code, letter case ignored
    w.quickSearch();
    EXPECT_EQ(names(w), QStringList{"北仓"});
    // The text is matched as typed: a wildcard of the database is a plain character here.
    w.searchEdit()->clear();
    // As a wildcard pattern 0% would also fit the 0571 telephone numbers of 北仓 and 南仓; only the
    // name with 50% holds the two characters themselves.
    QTest::keyClicks(w.searchEdit(), "0%");
    QTest::keyClick(w.searchEdit(), Qt::Key_Return);
    EXPECT_EQ(names(w), QStringList{"东仓50%"});

    w.findChild<QPushButton*>("btn_Search")->click();  // the dialog's AND filter, newest first
    EXPECT_EQ(names(w), (QStringList{"东仓50%", "北仓"}));
    EXPECT_TRUE(w.searchEdit()->text().isEmpty());
    QMenu* menu = w.buildMenu();
    QStringList items;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) items << a->text();
    EXPECT_EQ(items, (QStringList{"增加(&T)", "修改(&V)", "删除(&W)", "查找(&X)", "全部(&Y)", "打印(&Z)",
                                  "定义列表布局(&B)"}));
    // Positions in actions() count separators too, unlike the items list above, so adding one
    // before this entry would shift the index.
    menu->actions().at(4)->trigger();  // 全部
    EXPECT_EQ(names(w).size(), 4);

    // Rights are applied on activation.
    Comm::roleSn = "100002";
    w.FormActivate();
    EXPECT_FALSE(w.findChild<QPushButton*>("btn_Dele")->isEnabled());
    // The menu is built again because its entries take their state from the rights at that moment.
    EXPECT_FALSE(w.buildMenu()->actions().at(2)->isEnabled());
}

TEST_F(ListWindowTest, EditorsRefreshAndDeleteGoesThroughItsHook) {
    ListWindow w(demoList());
    w.FormActivate();
    // Locating a record makes it the current row, which is the one the buttons act on.
    w.grid()->locate("ck_sn", "100003");
    w.findChild<QPushButton*>("btn_Modi")->click();
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(w.currentText("ck_fzr"), QStringLiteral("王五"));  // reloaded, same row
    emit w.grid()->rowActivated(w.currentRow());                 // double click = modify
    EXPECT_EQ(edits, 2);
    w.findChild<QPushButton*>("btn_Add")->click();
    EXPECT_TRUE(names(w).contains("新仓"));

    w.grid()->locate("ck_sn", "100001");
    // The expected message has to be queued before the click, because the dialog is answered while
    // the click is still running.
    ui->info("该仓库为系统内置仓库，不能删除！");
    w.findChild<QPushButton*>("btn_Dele")->click();
    // Five are the four rows of the setup and the one added above; the refused deletion took none
    // away.
    EXPECT_EQ(names(w).size(), 5);
    w.grid()->locate("ck_sn", "100002");
    ui->ask(false, "您确定要删除该仓库信息吗！");
    w.deleteRecord();
    EXPECT_EQ(names(w).size(), 5);
    ui->ask(true);
    w.deleteRecord();
    EXPECT_FALSE(names(w).contains("北仓"));
    // Holds only when each scripted dialog was really shown, so a deletion that skipped its
    // question would fail here.
    EXPECT_TRUE(ui->finished());

    // An empty list: the row actions do nothing.
    exec("DELETE FROM jxc_ckxx");
    // The rows were deleted behind the window's back, so it shows them until it is told to reload.
    w.refresh();
    w.findChild<QPushButton*>("btn_Modi")->click();
    w.findChild<QPushButton*>("btn_Dele")->click();
    EXPECT_EQ(edits, 3);  // the two modifications and the addition above
}

TEST_F(ListWindowTest, ExportsAndPrintsWhatTheListShows) {
    ListWindow w(demoList());
    w.FormActivate();
    // The telephone numbers of 北仓 and 南仓 contain this text, which leaves two of the four rows to
    // export.
    Person(&w).fill(w.searchEdit(), "0571");
    w.quickSearch();
    const QString path = home() + "/仓库";
    ui->choose(path + ".txt");  // another extension typed: the workbook's replaces it
    // The suggested file name contains the current date, so the clock is set before the export
    // starts.
    Comm::Clock::set(QDateTime(QDate(2030, 1, 10), QTime(9, 0)));
    w.findChild<QPushButton*>("btn_Export")->click();
    EXPECT_EQ(ui->lastSuggestion().toStdString(), (home() + "/仓库管理_2030-01-10.xlsx").toStdString());
    EXPECT_FALSE(QFile::exists(path + ".txt.xlsx"));
    const std::vector<QStringList> rows = CraftedWorkbook::Rows(path + ".xlsx");
    // Four lines are the captions, the two rows found and the footer.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], (QStringList{"仓库名称", "负责人", "联系电话", "仓库编号"}));
    EXPECT_EQ(rows[1], (QStringList{"北仓", "张三", "0571-1", "100002"}));
    EXPECT_EQ(rows[3], QStringList{"2"});  // the count is a number; "合计:" lives in its cell format
    // An empty path stands for a cancelled file dialog.
    ui->choose({});                        // cancelled: nothing written
    w.exportList();

    ui->modal("dlgPrintPreview", [](QDialog&) { return int(QDialog::Accepted); });
    w.findChild<QPushButton*>("btn_Print")->click();
    EXPECT_TRUE(ui->finished());
    exec("DELETE FROM jxc_ckxx");
    w.refresh();
    w.printList();  // an empty list prints nothing
}

}  // namespace
