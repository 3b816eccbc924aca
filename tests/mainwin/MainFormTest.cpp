/*
 * Drives the main window through its menu table, panels, status bar, start timer and exit, with a
 * scripted answer for each dialog. The fixture adds a role to jxc_role, and the tests point
 * Comm::roleSn at it and flip single flags, so what the window refuses or opens follows from the
 * database. A test queues the expected dialogs on ui first, then triggers the action, because a
 * modal dialog runs inside the click that opens it. ui->finished() then stands for the queue being
 * used up. Settings changed by SQL take effect only after Comm::LoadSystemParameters().
 */
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <span>

#include "admin/Administration.h"
#include "core/database/DBO.h"
#include "core/state/CommLoad.h"
#include "core/state/CommRights.h"
#include "core/state/CommState.h"
#include "finance/Finance.h"
#include "frontdesk/FrontDesk.h"
#include "inventory/Inventory.h"
#include "kit/Openers.h"
#include "kit/WindowNames.h"
#include "kit/dialogs/Login.h"
#include "mainwin/MainForm.h"
#include "mainwin/MainMenu.h"
#include "masterdata/MasterData.h"
#include "members/Members.h"
#include "platform/FormBase.h"
#include "platform/Modal.h"
#include "platform/ProgramExit.h"
#include "purchasing/Purchasing.h"
#include "reports/Reports.h"
#include "sales/Sales.h"
#include "tests/kit/KitFixture.h"

namespace {

// The r_sn of the fixture's own role. It is free of rights only after SetUp() or revokeAll(),
// since grant() writes to the same row.
const QString kNoRights = QStringLiteral("100009");

// A window standing in for one a later folder builds: it remembers the slots it was shown with.
class ProbeWindow : public FormBase {
public:
    explicit ProbeWindow(const QString& name) { setObjectName(name); }
    void FormActivate() override { docNoSeen = Comm::argDocNo; }
    QString docNoSeen;
};

// Builds a table row around a window the caller owns. The row keeps the bare pointer and returns
// the same window at every call, so the window must outlive the table and the main form built from
// it.
MenuEntry probeRow(const char* panel, const char* control, const char* name, QStringList rights,
                   ProbeWindow* window) {
    MenuEntry e;
    e.panel = QString::fromLatin1(panel);
    e.control = QString::fromLatin1(control);
    // The caption is Chinese text and needs UTF-8; the panel and control names are plain ASCII.
    e.functionName = QString::fromUtf8(name);
    e.rights = std::move(rights);
    e.window = [window] { return static_cast<QWidget*>(window); };
    e.windowClass = WindowName(control);
    return e;
}

// The administrator logged in; role 100009 holds no right at all.
class MainFormTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        // A module column holds one character for each right, '0' meaning not granted. With 60
        // characters, grant() can take positions 1 to 60.
        const QString none(60, QLatin1Char('0'));
        // The role name is a literal in the statement, so eight values are bound: the role number
        // and the same zeros for seven module columns.
        DBO::ExecSqlText(
            QStringLiteral("INSERT INTO jxc_role (r_sn, r_name, cggl, xsgl, kcgl, wlzk, tjgl, rcgl, qtcz) "
                           "VALUES (?, 'none', ?, ?, ?, ?, ?, ?, ?)"),
            {kNoRights, none, none, none, none, none, none, none});
    }
    // Gives role 100009 the one right "module:position".
    static void grant(const QString& right) {
        // "xsgl:5" gives column xsgl and position 5, so flags[4] becomes '1' and the other 59 stay
        // '0'. The whole column is overwritten, which drops an earlier right of the same module
        // but leaves other modules alone. The column goes into the text because SQL cannot bind a
        // name.
        const QString module = right.section(QLatin1Char(':'), 0, 0);
        const int pos = right.section(QLatin1Char(':'), 1).toInt();
        QString flags(60, QLatin1Char('0'));
        // Positions count from 1 and string indexes from 0. A right without a number would give
        // position 0 and an index of -1, so callers must pass the full "module:position" form.
        flags[pos - 1] = QLatin1Char('1');
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_role SET %1 = ? WHERE r_sn = ?").arg(module),
                         {flags, kNoRights});
    }
    static void revokeAll() {
        const QString none(60, QLatin1Char('0'));
        // The columns come from the rights catalogue rather than a fixed list, so a module added
        // there is cleared here too.
        for (const auto& m : Comm::RightsCatalogue())
            DBO::ExecSqlText(QStringLiteral("UPDATE jxc_role SET %1 = ? WHERE r_sn = ?").arg(m.column),
                             {none, kNoRights});
    }
    // Counts the shift rows. The tests read the difference as a sign that the main window was
    // activated again.
    static int shifts() { return DBO::QueryValue(QStringLiteral("SELECT COUNT(*) FROM jxc_jbgl2")).toInt(); }
    // Gives null when the window has no such button. A hidden button is still found, so visibility
    // needs its own check.
    static QToolButton* button(TF_MainForm& w, const QString& name) {
        return w.findChild<QToolButton*>(name);
    }
    static bool onPanel1(TF_MainForm& w) {
        return w.findChild<QStackedWidget*>()->currentWidget()->objectName() ==
               QLatin1String("RzPanel_Menu1");
    }
    // Runs the button and expects its window, or the refusal when `refused`.
    void expectOpens(TF_MainForm& w, const MenuEntry& row, bool refused) {
        SCOPED_TRACE(row.control.toStdString());
        // Taken before the click, so that rows left by earlier openings in the same test do not
        // count.
        const int before = shifts();
        if (refused) {
            ui->info(Comm::NoRightText(row.functionName));
        } else {
            // The factory is called here just to learn the object name under which the dialog is
            // expected; the click below does the opening.
            ui->modal(row.window()->objectName(), [](QDialog&) { return int(QDialog::Accepted); });
        }
        // A panel that is not a number, such as "pos", converts to 0 and falls back to panel 1,
        // while "4" shows panel 4.
        w.showPanel(row.panel.toInt() > 0 ? row.panel.toInt() : 1);
        w.clickControl(row.control);
        EXPECT_TRUE(ui->finished());
        // The return from an opened window is an activation: a new shift row, panel 1 again.
        EXPECT_EQ(shifts(), before + (refused ? 0 : 1));
        if (!refused) {
            EXPECT_TRUE(onPanel1(w));
        }
    }
};

// Walks the real menu table, so a new row is covered without a change here. A row with two rights
// is refused once with none granted, then opened twice, once with each right alone.
TEST_F(MainFormTest, EveryRowIsRefusedWithoutItsRightsAndOpensWithAnyOfThem) {
    TF_MainForm w;
    Comm::roleSn = kNoRights;
    for (const MenuEntry& r : w.table()) {
        if (!r.window || !r.sameAs.isEmpty() || r.control.isEmpty()) continue;  // opened by name only
        // The terminal reports are items of the statistics panel's pop-up, not buttons.
        if (r.panel != QLatin1String("pos")) {
            ASSERT_NE(button(w, r.control), nullptr) << r.control.toStdString();
        }
        revokeAll();
        // A row that lists no rights is open to everyone, so there is no refusal to expect.
        if (!r.rights.isEmpty()) expectOpens(w, r, true);
        // The list with one empty string gives a row without rights a single pass, in which
        // nothing is granted and the window must still open.
        for (const QString& right : r.rights.isEmpty() ? QStringList{QString()} : r.rights) {
            // Cleared before each grant, so an earlier right cannot be what opens the window.
            revokeAll();
            if (!right.isEmpty()) grant(right);
            expectOpens(w, r, false);
        }
    }
    // expectOpens() takes its expected text from Comm::NoRightText, so a change there would change
    // the expectation as well. These literals pin the wording itself.
    EXPECT_TRUE(ui->shown().contains(
        QStringLiteral("系统提示|您没有权限进行采购进货！\r\n\r\n或者没有可用的仓库。")));
    EXPECT_TRUE(ui->shown().contains(
        QStringLiteral("系统提示|您没有权限进行操作员设置！\r\n\r\n或者没有可用的仓库。")));
    EXPECT_TRUE(Comm::argDocNo.isEmpty());  // the purchase row's "0", cleared again by the activation
}

TEST_F(MainFormTest, ButtonsWithoutTheirWindowAreLeftOutAndShortcutsFollowTheirTarget) {
    {
        TF_MainForm w;
        // The top bar's business analysis follows its row on the statistics panel.
        EXPECT_NE(button(w, QStringLiteral("btn_Menu4_BtnA")), nullptr);
        EXPECT_NE(button(w, QStringLiteral("btn_Xsfx")), nullptr);
        EXPECT_NE(button(w, QStringLiteral("btn_Menu1_Right1")), nullptr);  // the goods list's shortcut
        EXPECT_NE(button(w, QStringLiteral("btn_Menu1_Right5")), nullptr);  // the skin window
    }
    TF_MainForm w;
    // All four panels carry a shortcut to the same goods window, so one answer is queued for each
    // click.
    for (const char* shortcut :
         {"btn_Menu1_Right1", "btn_Menu2_Right1", "btn_Menu3_Right1", "btn_Menu4_Right1"}) {
        ASSERT_NE(button(w, QString::fromLatin1(shortcut)), nullptr) << shortcut;
        ui->modal(QStringLiteral("TF_Spxxgl"), [](QDialog&) { return int(QDialog::Accepted); });
        button(w, QString::fromLatin1(shortcut))->click();
    }
    // The pop-up's reports: their own rights, the caption without its accelerator in the refusal.
    EXPECT_NE(button(w, QStringLiteral("btn_Menu4_BtnB")), nullptr);
    // Compared as a whole list, so a missing, extra or reordered item fails the test.
    QStringList reports;
    for (const QAction* a : w.findChild<QMenu*>("PopupMenu_Pos")->actions()) reports << a->text();
    EXPECT_EQ(reports,
              (QStringList{"POS销售流水账(&T)", "POS商品销售统计(&U)", "POS销售排行(&V)", "会员消费统计(&W)",
                           "收银员收银统计(&X)", "收银员出入款管理(&Y)", "POS销售提成(&Z)"}));
    // Switched only now, because the shortcuts above are opened with the administrator's rights.
    Comm::roleSn = kNoRights;
    revokeAll();
    ui->info(QStringLiteral("您没有权限进行POS销售流水账！\r\n\r\n或者没有可用的仓库。"));
    w.clickControl(QStringLiteral("PosLsz"));
    EXPECT_TRUE(ui->finished());
}

TEST_F(MainFormTest, EveryButtonShowsItsPicture) {
    // A name the icon theme lacks leaves a bare caption among the pictures.
    TF_MainForm w;
    // Collects the names instead of stopping at the first, so a single run reports every missing
    // picture.
    QStringList bare;
    for (const MenuEntry& r : w.table()) {
        if (r.icon.isEmpty()) continue;
        // A row may have an icon but no button in this window; the null check passes over it.
        if (const QToolButton* b = button(w, r.control); b && b->icon().isNull()) bare << r.control;
    }
    // The panel selectors are listed apart from the menu table and need their own pass.
    for (const MainMenu::Panel& p : MainMenu::Panels()) {
        const QToolButton* b = button(w, QString::fromLatin1(p.selector));
        if (b && b->icon().isNull()) bare << QString::fromLatin1(p.selector);
    }
    EXPECT_TRUE(bare.isEmpty()) << bare.join(QLatin1Char(' ')).toStdString();
}

TEST_F(MainFormTest, SettingsChooseBetweenButtonsThatShareAPlace) {
    // Declared before the main form, so they are destroyed after it and the pointers in the table
    // stay valid.
    ProbeWindow stock(QStringLiteral("F_Stock")), issue(QStringLiteral("F_Issue"));
    std::vector<MenuEntry> table = MainMenu::Table();
    MenuEntry query = probeRow("2", "btn_Menu2_Btn7", "当前库存查询", {"xsgl:5"}, &stock);
    // The two conditions are exact opposites, so one of the two buttons shows at any time. They
    // read Comm::settings when called, not when the row is built.
    query.shown = [] { return !Comm::settings.goodsIssueOn(); };
    MenuEntry goodsIssue = probeRow("2", "btn_Menu2_Btn8", "商品出库", {"xsgl:9"}, &issue);
    goodsIssue.shown = [] { return Comm::settings.goodsIssueOn(); };
    table.push_back(query);
    table.push_back(goodsIssue);
    TF_MainForm w(table);
    for (const bool on : {false, true}) {
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_xtcs SET cs_spck = ?"), {on ? 1 : 0});
        Comm::LoadSystemParameters();
        // Shown again after the reload, since the same window has to follow the changed setting
        // without being rebuilt.
        w.showPanel(2);
        // The main form itself is never shown here, so isVisible() would be false for both
        // buttons. isVisibleTo() asks whether the button would appear if the form did.
        EXPECT_EQ(button(w, QStringLiteral("btn_Menu2_Btn8"))->isVisibleTo(&w), on);
        EXPECT_EQ(button(w, QStringLiteral("btn_Menu2_Btn7"))->isVisibleTo(&w), !on);
    }
}

// 微信支付宝查询 stands on the statistics panel only while scan-code payment is switched on.
TEST_F(MainFormTest, TheScanCodePaymentQueryFollowsItsSetting) {
    TF_MainForm w;
    // Off comes first, then on, with one window, so the button has to appear during the window's
    // life.
    for (const bool on : {false, true}) {
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_xtcs SET cs_wxzf = ?"), {on ? 1 : 0});
        Comm::LoadSystemParameters();
        w.showPanel(4);
        EXPECT_EQ(button(w, QStringLiteral("btn_Menu4_BtnC"))->isVisibleTo(&w), on);
    }
}

TEST_F(MainFormTest, TheFirstShowingLogsInAndFillsTheStatusBar) {
    // Drops the login made by the fixture; otherwise the first showing would have an operator
    // already.
    Comm::session = {};
    TF_MainForm w;
    ui->modal(QStringLiteral("F_Login"), [](QDialog& d) {
        auto& login = static_cast<TF_Login&>(d);
        login.btnOK->click();  // admin, empty password
        // Returns the result the dialog set for itself, so a rejected login is not turned into a
        // success by the script.
        return login.result();
    });
    w.FormShow();
    EXPECT_EQ(Comm::adminName, QStringLiteral("admin"));
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("RzStatusPane_Admin"))->text(),
              QStringLiteral("操作员：admin"));
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("RzStatusPane_Rj"))->text(),
              QStringLiteral("当前帐套:") + Comm::accountSetName);
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("RzStatusPane_Btns"))->text(),
              QStringLiteral("按F2键锁定屏幕"));
    EXPECT_TRUE(w.windowTitle().contains(QStringLiteral("[") + Comm::companyShortName + QStringLiteral("]")));
    // An absolute count: the first showing leaves exactly one shift row, not one for the login and
    // another for the activation.
    EXPECT_EQ(shifts(), 1);
}

TEST_F(MainFormTest, AChangeOfOperatorCancelledKeepsTheOldOne) {
    TF_MainForm w;
    ui->modal(QStringLiteral("F_Login"), [](QDialog& d) {
        // The mode tells the login dialog that it is a change of operator. It must be set while
        // the dialog runs and empty again afterwards, or a later window would read it.
        EXPECT_EQ(Comm::argMode, QStringLiteral("hb"));
        static_cast<TF_Login&>(d).btnCancel->click();
        return d.result();
    });
    button(w, QStringLiteral("btn_Hbgl"))->click();
    EXPECT_EQ(Comm::adminName, QStringLiteral("admin"));
    EXPECT_TRUE(Comm::argMode.isEmpty());
    // Cancelling here returns to work under the old operator; it must not be taken for leaving the
    // program.
    EXPECT_TRUE(exitRequests().empty());
}

TEST_F(MainFormTest, EscAsksBeforeLeavingAndOnlyYesLogsTheExit) {
    TF_MainForm w;
    w.show();
    const auto exitLines = [] {
        return DBO::QueryValue(QStringLiteral("SELECT COUNT(*) FROM jxc_log WHERE log_note = '退出系统'"))
            .toInt();
    };
    ui->ask(false, QStringLiteral("是否要退出系统？"));
    // The key goes to a button inside the window, so Esc has to work from a child that holds the
    // focus as well.
    QTest::keyClick(w.findChild<QToolButton*>(QStringLiteral("btn_Hbgl")), Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(exitLines(), 0);
    EXPECT_TRUE(exitRequests().empty());
    ui->ask(true, QStringLiteral("是否要退出系统？"));
    // The second way out, the exit button, has to put the same question as Esc.
    button(w, QStringLiteral("btn_Tcxt"))->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(exitLines(), 1);
    EXPECT_EQ(exitRequests().size(), 1u);
}

// The backup at exit and on the timer runs in the middle of work: a failure is logged, never shown.
TEST_F(MainFormTest, TheExitBackupWritesTheBackupOrLogsWhyItFailed) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto failures = [] {
        return DBO::QueryValue(
            QStringLiteral("SELECT log_note FROM jxc_log WHERE log_note LIKE '自动备份失败%'"));
    };
    // The existing folder comes first. The log is not emptied between the rounds, so a failure
    // line from the missing folder would otherwise be found in the good round.
    for (const bool folderExists : {true, false}) {
        SCOPED_TRACE(folderExists);
        ProgramExit::reset();
        DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_backup"));
        // The old row was deleted first, so this is the only backup setting. The "/gone" folder is
        // never created, which makes the second round fail.
        DBO::ExecSqlText(
            QStringLiteral("INSERT INTO jxc_backup (back_path, back_auto, back_sj, back_days, back_exit) "
                           "VALUES (?, 0, 1, 0, 1)"),
            {folderExists ? folder.path() : folder.path() + QStringLiteral("/gone")});
        // Must come before the window is closed, so that the exit works with the row just written.
        Comm::LoadSystemParameters();
        TF_MainForm w;
        w.show();
        ui->ask(true, QStringLiteral("是否要退出系统？"));
        w.close();
        EXPECT_TRUE(ui->finished());
        if (folderExists) {
            EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 1);
            EXPECT_EQ(failures(), QString());
        } else {
            EXPECT_EQ(failures(), QStringLiteral("自动备份失败：备份文件夹不存在！"));
        }
    }
}

TEST_F(MainFormTest, F2LocksTheScreenUntilThePasswordIsGiven) {
    TF_MainForm w;
    w.show();
    // Queued before the key press, because the lock dialog runs inside keyClick() and would
    // otherwise wait without an answer.
    ui->modal(QStringLiteral("F_Xtsd"), [](QDialog& d) {
        d.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();  // admin's empty password
        return d.result();
    });
    QTest::keyClick(w.findChild<QToolButton*>(QStringLiteral("menu1_btn")), Qt::Key_F2);
    EXPECT_TRUE(ui->finished());
}

// Every name a window may be opened by is a constant of a face or of kit's list. The main window
// registers each built one from its table; one marked Later stays unregistered until its folder is
// written, and is then to be marked built.
TEST_F(MainFormTest, EveryWindowNameIsRegisteredExactlyWhenBuilt) {
    TF_MainForm w;
    // Pairs each list with its header's path, which the trace below prints to show where a failing
    // name is declared.
    const struct {
        const char* list;
        std::span<const WindowName> names;
    } lists[] = {
        {"kit/WindowNames.h", WindowNames::All},
        {"purchasing/Purchasing.h", Purchasing::Names::All},
        {"sales/Sales.h", Sales::Names::All},
        {"masterdata/MasterData.h", MasterData::Names::All},
        {"members/Members.h", Members::Names::All},
        {"admin/Administration.h", Administration::Names::All},
        {"frontdesk/FrontDesk.h", FrontDesk::Names::All},
        {"finance/Finance.h", Finance::Names::All},
        {"reports/Reports.h", Reports::Names::All},
        {"inventory/Inventory.h", Inventory::Names::All},
        {"mainwin/MainMenu.h", MainMenu::Names::All},
    };
    // Gathers the names over all lists; it catches duplicates in the loop and serves as the known
    // set for the menu table afterwards.
    QStringList seen;
    for (const auto& l : lists) {
        for (const WindowName& name : l.names) {
            SCOPED_TRACE(std::string(l.list) + ": " + name.latin1());
            EXPECT_FALSE(seen.contains(name.text())) << "named in two lists";
            seen << name.text();
            // Checks both directions: a built name must have an opener, and a name marked Later
            // must not have one yet.
            EXPECT_EQ(Openers::IsRegistered(name), !name.later())
                << (name.later() ? "registered: mark it Built" : "built but not registered");
        }
    }
    // The menu table names its windows from these lists only.
    for (const MenuEntry& e : MainMenu::Table())
        EXPECT_TRUE(e.windowClass.isEmpty() || seen.contains(e.windowClass.text())) << e.windowClass.latin1();
}

}  // namespace

namespace {

TEST_F(MainFormTest, StartTimerShowsTheTipAndTheRemindersAsTheFlagsSayAndTheTopBarOpensTheNote) {
    TF_MainForm w;
    // The delivered flags show both, the tip first.
    ui->modal(QStringLiteral("F_Mryt"), [](QDialog&) { return int(QDialog::Rejected); });
    ui->modal(QStringLiteral("F_Sjtx"), [](QDialog&) { return int(QDialog::Rejected); });
    w.Timer1Timer();
    EXPECT_TRUE(ui->finished());
    // The two flags read in opposite senses: '0' in t_mryt stops the tip, while '1' in t_sjtx
    // stops the reminders.
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_txdisp SET t_mryt = '0'"));
    ui->modal(QStringLiteral("F_Sjtx"), [](QDialog&) { return int(QDialog::Rejected); });
    w.Timer1Timer();
    EXPECT_TRUE(ui->finished());
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_txdisp SET t_sjtx = '1'"));
    w.Timer1Timer();  // nothing scripted: an unexpected window would fail here

    ASSERT_NE(button(w, QStringLiteral("btn_Bqjl")), nullptr);
    ui->modal(QStringLiteral("F_Bqjl"), [](QDialog&) { return int(QDialog::Rejected); });
    w.clickControl(QStringLiteral("btn_Bqjl"));
    EXPECT_TRUE(ui->finished());
}

}  // namespace
