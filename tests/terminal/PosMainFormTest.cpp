/*
 * Drives the till's main window the way a cashier does and checks what reaches the screen, the
 * database and the attached devices. A test writes its settings and rows first, because the
 * window's start reads them; till(false) leaves that start to the test, which then calls FormShow
 * itself. Dialogs are modal, so the answer to one is queued on ui before the action that opens it,
 * and ui->finished() tells that the queue was used up. Lines put in with addLine go past the
 * window, and updateBottomHjje makes it take them up.
 */
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFontDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <atomic>
#include <thread>

#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "core/state/CommPassword.h"
#include "core/state/CommSettings.h"
#include "kit/SqlRowModel.h"
#include "platform/DataGrid.h"
#include "platform/NumberEdit.h"
#include "platform/Skins.h"
#include "platform/Timings.h"
#include "terminal/PosMainForm.h"
#include "tests/support/LoopbackPeers.h"
#include "tests/support/Person.h"
#include "tests/terminal/TerminalFixture.h"

namespace {

// The helpers put plain files in the place of ports, so that the bytes sent to a printer or drawer
// can be read back and compared.
class PosMainFormTest : public TerminalFixture {
protected:
    static QByteArray fileBytes(const QString& path) {
        // An unreadable file gives the same empty array as an empty one, so a check that nothing
        // was sent means something only after deviceFile has made the file.
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A file standing for a device, empty and present.
    QString deviceFile(const char* name) {
        const QString path = home() + QLatin1Char('/') + QLatin1String(name);
        QFile f(path);
        // Opening for writing creates the file, and the local QFile closes it again on return,
        // before the till opens the same path.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return path;
    }
    // The start's login, answered as the administrator (no password) does.
    void logInAtTheTill() {
        // This only queues the answer: the lambda runs when F_Login shows during FormShow, so the
        // call has to come before FormShow.
        ui->modal("F_Login", [](QDialog& d) {
            Person p(&d);
            p.type("tpwd", "");
            p.press(Qt::Key_Return);
            return d.result();
        });
    }
    static QStringList visibleItems(QMenu* menu) {
        QStringList out;
        // The texts keep their &, so a caller can check the access letters along with the wording
        // and the order.
        for (QAction* a : menu->actions())
            if (a->isVisible()) out << a->text();
        return out;
    }
};

TEST_F(PosMainFormTest, ACashierWithoutTheTillRightIsToldAndTheProgramEnds) {
    // The only 0 among these rights stands inside xsgl.
    exec(
        "INSERT INTO jxc_role (r_sn, r_name, cggl, xsgl, kcgl, tjgl, rcgl, qtcz, wlzk) VALUES "
        "('100002', '仓管', '1111', '11111111111111111011111', '1', '1', '1', '1', '1')");
    // The role has to be in place before till(), whose start checks the right.
    Comm::roleSn = "100002";
    ui->info("您没有使用POS系统的权限，系统将退出！");
    TF_PosMainForm* w = till();
    // The end is asked for once, with code 0, and the start goes no further: no sale number is
    // drawn and the window stays hidden.
    EXPECT_EQ(exitRequests(), std::vector<int>{0});
    EXPECT_TRUE(w->currentSaleNo.isEmpty());
    EXPECT_FALSE(w->isVisible());
}

TEST_F(PosMainFormTest, LoginThenStartUpOpensTheFirstSaleAndShowsZeroOnThePole) {
    // With pos_kxjk at 3 the till writes to COM3, which is mapped to the slave side of this pseudo
    // terminal; the test reads the same bytes from the other side.
    PseudoTerminal pole;
    mapDevice("COM3", pole.slavePath());
    exec("UPDATE jxc_poscs SET pos_kxjk = 3");
    exec("UPDATE jxc_company SET c_jc = '东城店'");
    // The warehouses already there lose the terminal mark, so the row added next is the only one
    // with ck_pos 1. It is not the default warehouse either, so the box can only show it because
    // of that mark.
    exec("UPDATE jxc_ckxx SET ck_pos = 0");
    exec("INSERT INTO jxc_ckxx (ck_sn, ck_name, ck_pos, ck_default) VALUES ('100002', '门店仓', 1, 0)");
    TF_PosMainForm* w = till(false);
    logInAtTheTill();
    w->FormShow();
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_log WHERE log_note = '登录POS系统' AND a_name = 'admin'"), 1);
    EXPECT_TRUE(w->isFullScreen());
    // The number is XS, the date as 240320, then 10001 for the first sale.
    EXPECT_EQ(w->currentSaleNo, "XS24032010001");
    EXPECT_EQ(w->currentMemberSn, "100001");
    EXPECT_EQ(w->pos_Name->text(), "admin");
    EXPECT_EQ(w->comUser->currentText(), "默认员工");
    EXPECT_EQ(w->comCk->currentText(), "门店仓");  // the terminal's warehouse
    EXPECT_EQ(w->compName->text(), "东城店");
    EXPECT_EQ(w->windowTitle(), "SennaroVelmora用品进销存POS管理系统 2021V2");
    EXPECT_EQ(w->pos_Status->text(), "待销售状态");
    // Without a sale record of today the shift starts at the current time, which the fixture's
    // clock holds at 10:00:00.
    EXPECT_EQ(w->shiftStart, "2024-03-20 10:00:00");
    EXPECT_EQ(w->keyNames.front()->text(), "=");
    EXPECT_EQ(w->keyNames.size(), 13u);
    EXPECT_EQ(w->terminalFunctionKeys.of("选择会员"), 113);
    EXPECT_FALSE(w->cxGrid2->isColumnVisible("ls_dzl"));
    EXPECT_FALSE(w->cxGrid2->isColumnVisible("ls_dhdj"));
    // The pole is written to as the sale opens, before there is a line: the amount 0.00 stands
    // between ESC Q A and a carriage return.
    EXPECT_EQ(pole.received(), QByteArray("\x0C\x1Bs2\x1BQA0.00\r"));
}

// Another computer posts a long document while the till starts, longer than the till's lock wait: the
// till waits, the cashier is told once, and the till opens its first sale once the posting is done;
// nothing ends.
TEST_F(PosMainFormTest, ATillStartedDuringAnotherComputersPostingSaysSoOnceAndStarts) {
    // The till has only to meet the lock: a short wait, given to the connection as it opens.
    Timings::current().lockWaitMs = 100;
    DBO::DisconnectDatabase();
    DBO::ConnectDatabase(QStringLiteral("jxc.db"));
    // The flags set the order between the two threads: the till starts after holding, the poster
    // lets go after posted, and the cashier's message is left after released. The till therefore
    // meets the lock for certain and finds it gone when it tries again.
    std::atomic<bool> holding{false}, posted{false}, released{false};
    // Qt allows a connection to be used only in the thread that made it, so its details are copied
    // here and the poster opens its own from the copies. The false keeps this lookup from opening
    // the connection.
    const QSqlDatabase main = QSqlDatabase::database(DBO::kMain, false);
    const QString driver = main.driverName(), name = main.databaseName(), host = main.hostName(),
                  user = main.userName(), password = main.password();
    const int port = main.port();
    const bool postgres = DBO::Dialect::isPostgres();
    // Another program: its own connection, made and used in its own thread.
    std::thread poster([&] {
        {
            QSqlDatabase other = QSqlDatabase::addDatabase(driver, QStringLiteral("t_poster"));
            other.setDatabaseName(name);
            if (postgres) {
                other.setHostName(host);
                other.setPort(port);
                other.setUserName(user);
                other.setPassword(password);
            }
            EXPECT_TRUE(other.open());
            QSqlQuery q(other);
            // Each database gets a lock that lasts until the transaction ends: an advisory lock on
            // PostgreSQL, and on SQLite the write lock, which BEGIN IMMEDIATE takes at once and
            // not at the first write.
            const QStringList posting = postgres
                                            ? QStringList{"BEGIN", "SELECT pg_advisory_xact_lock(7315000)"}
                                            : QStringList{"BEGIN IMMEDIATE"};
            for (const QString& sql : posting) EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
            // This is reached even if a statement above failed, since EXPECT carries on; otherwise
            // the main thread would wait for holding without end.
            holding = true;
            while (!posted) QThread::msleep(5);
            // Ending the transaction frees either kind of lock, so released may be set only after
            // it.
            EXPECT_TRUE(q.exec(QStringLiteral("ROLLBACK")));
            released = true;
            // The query holds on to the connection. It is emptied before the close, and the block
            // ends before removeDatabase, because Qt warns about removing a connection that is
            // still in use.
            q = QSqlQuery();
            other.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("t_poster"));
    });
    while (!holding) QThread::msleep(5);
    TF_PosMainForm* w = till(false);
    logInAtTheTill();
    // The posting ends while the cashier reads the message.
    ui->info("其他电脑正在过账，请稍后再试", [&] {
        // Waiting for released inside the message keeps the till from trying again while the lock
        // is still held, which would bring up a second message.
        posted = true;
        while (!released) QThread::msleep(5);
    });
    w->FormShow();
    // Set once more in case the message never came: the poster would then still be waiting, and
    // join would hang instead of the test failing.
    posted = true;
    poster.join();
    EXPECT_TRUE(ui->finished());
    EXPECT_TRUE(exitRequests().empty());
    EXPECT_TRUE(w->isFullScreen());
    EXPECT_EQ(w->currentSaleNo, "XS24032010001");
}

// The shift starts at the cashier's first record of today that has a time and follows the last
// record of another cashier; if there is none, it starts now.
TEST_F(PosMainFormTest, ShiftStartsAtTheCashiersFirstTimedRecordAfterAnotherCashier) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> rows;  // cashier, pos_xsrq, in id order
        const char* start;
    };
    // In "after another cashier" the last foreign record is 小王's of 08:30, so admin's 07:00
    // belongs to an earlier shift and 09:15, the first after it, counts. In "another cashier last"
    // nothing of admin's follows 08:30, so the clock's 10:00 is taken.
    const Case cases[] = {
        {"no record today", {{"admin", "2024-03-19 08:00:00"}}, "2024-03-20 10:00:00"},
        {"own first timed record",
         {{"admin", "2024-03-20 08:00:00"}, {"admin", "2024-03-20 09:00:00"}},
         "2024-03-20 08:00:00"},
        {"after another cashier",
         {{"admin", "2024-03-20 07:00:00"},
          {"小王", "2024-03-20 08:30:00"},
          {"admin", "2024-03-20 09:15:00"},
          {"admin", "2024-03-20 09:40:00"}},
         "2024-03-20 09:15:00"},
        {"holds carry no time",
         {{"admin", "2024-03-20"}, {"admin", "2024-03-20 08:05:00"}},
         "2024-03-20 08:05:00"},
        {"another cashier last",
         {{"admin", "2024-03-20 07:00:00"}, {"小王", "2024-03-20 08:30:00"}},
         "2024-03-20 10:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows left from the case before would count as today's records and move the start.
        exec("DELETE FROM jxc_posxsd");
        for (const auto& r : c.rows)
            exec("INSERT INTO jxc_posxsd (gl_djh, pos_xsrq, a_name, pos_note) VALUES ('XS1', ?, ?, '')",
                 {QString::fromUtf8(r.second), QString::fromUtf8(r.first)});
        EXPECT_EQ(till()->shiftStart, QString::fromUtf8(c.start));
    }
}

TEST_F(PosMainFormTest, StartingASaleNeedsASalesmanAndAWarehouse) {
    // 张三 can be chosen because u_xs is 1 and u_jy is 0. Further down u_jy 1 takes him alone off
    // the list, and u_xs 0 takes off everybody.
    exec("INSERT INTO jxc_user (u_sn, u_name, u_xs, u_jy, ck_sn) VALUES ('100002', '张三', 1, 0, '-1')");
    exec("UPDATE jxc_ckxx SET ck_pos = 0");
    exec("INSERT INTO jxc_ckxx (ck_sn, ck_name, ck_pos, ck_default) VALUES ('100002', '门店仓', 0, 0)");
    TF_PosMainForm* w = till();
    // Without a terminal warehouse the first of the list sells.
    EXPECT_EQ(w->comCk->currentText(), "主仓库");
    Person(w).choose("comUser", "张三");
    // A salesman removed since the last sale leaves the box without a choice.
    exec("UPDATE jxc_user SET u_jy = 1 WHERE u_sn = '100002'");
    // The next sale fills the box anew. The earlier choice is no longer in it, and the box stays
    // at -1 instead of moving on to another salesman unasked.
    w->setInitValue();
    EXPECT_EQ(w->comUser->currentIndex(), -1);
    // A query text here shows that the start got as far as the sales query; the empty texts below
    // show that it was cut short.
    EXPECT_FALSE(w->Q_Posxs->sql().isEmpty());

    exec("UPDATE jxc_user SET u_xs = 0");
    ui->info("请添加营业员信息！");
    TF_PosMainForm* noStaff = till();
    EXPECT_TRUE(noStaff->Q_Posxs->sql().isEmpty());  // the rest of the start was skipped
    EXPECT_TRUE(noStaff->isEnabled());

    // The staff comes back first, so that the warehouse is the only thing missing in the third
    // start.
    exec("UPDATE jxc_user SET u_xs = 1");
    exec("DELETE FROM jxc_ckxx");
    ui->info("请添加仓库信息！");
    TF_PosMainForm* noWarehouse = till();
    EXPECT_TRUE(noWarehouse->Q_Posxs->sql().isEmpty());
    EXPECT_TRUE(ui->finished());
}

TEST_F(PosMainFormTest, KeysRunTheirFunctionsAndAreConsumed) {
    addGoods();
    const QString printer = deviceFile("receipt");
    mapDevice("ReceiptPrinter", printer);
    // With pos_qxjk at 1 the drawer pulse goes to the device mapped as ReceiptPrinter.
    exec("UPDATE jxc_poscs SET pos_qxjk = 1, pos_dkqx = 0");
    TF_PosMainForm* w = till();
    int checkouts = 0;
    // The dialog is replaced by a counter. It looks at the arguments while it runs, because the
    // till clears them as soon as it returns.
    w->checkoutDialog = [&] {
        ++checkouts;
        EXPECT_EQ(Comm::argMode, w->currentSaleNo);
        EXPECT_EQ(Comm::argExtra, "1");
        EXPECT_EQ(Comm::checkoutKeyBusy, "1");
        // A checkout key while this checkout shows does nothing.
        EXPECT_TRUE(w->FormKeyDown(187));
    };
    Person p(w);
    p.type("tbh", "6901");
    p.press(Qt::Key_Equal);  // no lines: nothing to check out, the field is cleared all the same
    EXPECT_EQ(checkouts, 0);
    EXPECT_EQ(p.shown("tbh"), "");

    addLine(w, 1, 12.5);
    w->updateBottomHjje();
    p.type("tbh", "6901");
    p.press(Qt::Key_Equal);
    EXPECT_EQ(checkouts, 1);
    EXPECT_EQ(p.shown("tbh"), "");  // "=" never lands in the field
    EXPECT_TRUE(Comm::checkoutKeyBusy.isEmpty());
    EXPECT_TRUE(Comm::argMode.isEmpty());
    p.press(Qt::Key_F5);
    EXPECT_EQ(checkouts, 2);

    p.press(Qt::Key_F2);
    EXPECT_EQ(p.focus(), w->hy_bh);
    p.press(Qt::Key_F11);
    EXPECT_EQ(p.focus(), w->tbh);
    p.press(Qt::Key_F10);
    EXPECT_EQ(p.focus(), w->comUser);
    p.press(Qt::Key_Insert);
    EXPECT_EQ(p.focus(), static_cast<QWidget*>(w->tjf));

    p.press(Qt::Key_F6);
    // The length is given because the pulse contains a zero byte; without it QByteArray would stop
    // there and compare only the first two bytes.
    EXPECT_EQ(fileBytes(printer), QByteArray("\x1B\x70\x00\x80\x80", 5));
    // A drawer that is not there: nothing shows (an unscripted message would fail the test).
    mapDevice("ReceiptPrinter", home() + "/gone/lp0");
    p.press(Qt::Key_F6);

    // A key that runs nothing reaches the field as before (letters raised there).
    p.click("tbh");
    p.keys("ab");
    EXPECT_EQ(p.shown("tbh"), "AB");
    // F1 switches the lower panel off and, pressed again, back on.
    p.press(Qt::Key_F1);
    EXPECT_FALSE(w->RzPanel_Bottom2->isVisible());
    p.press(Qt::Key_F1);
    EXPECT_TRUE(w->RzPanel_Bottom2->isVisible());
}

TEST_F(PosMainFormTest, TotalsFollowTheLinesAndReachThePole) {
    addGoods();
    PseudoTerminal pole;
    mapDevice("COM3", pole.slavePath());
    exec("UPDATE jxc_poscs SET pos_kxjk = 3");
    TF_PosMainForm* w = till();
    // Takes away what the start sent, so that the next read holds the new total alone.
    pole.received(200);
    addLine(w, 1, 12.5);
    w->updateBottomHjje();
    // The total goes out without padding, as 12.5, unlike the 0.00 of an empty sale.
    EXPECT_EQ(pole.received(), QByteArray("\x0C\x1Bs2\x1BQA12.5\r"));
    EXPECT_EQ(w->hjje->text(), "12.5");
    EXPECT_EQ(w->hjsl->text(), "1");
    EXPECT_EQ(w->pos_Status->text(), "销售状态");
    // The warehouse is fixed once the sale has a line.
    EXPECT_FALSE(w->comCk->isEnabled());
    EXPECT_EQ(w->cxGrid2->rowCount(), 1);
    EXPECT_EQ(w->cxGrid2->value(0, "g_name").toString(), "龙井茶");
}

TEST_F(PosMainFormTest, CheckoutStopsAtAShortageAndOpensTheDrawerFirst) {
    addGoods();
    const QString lpt = deviceFile("lpt1");
    mapDevice("LPT1", lpt);
    // Here the pulse goes to LPT1, and pos_dkqx at 1 makes the checkout itself send it.
    exec("UPDATE jxc_poscs SET pos_qxjk = 2, pos_dkqx = 1");
    exec("UPDATE jxc_xtcs SET cs_kc = 0");
    TF_PosMainForm* w = till();
    int checkouts = 0;
    w->checkoutDialog = [&] { ++checkouts; };
    addLine(w, 11, 12.5);  // ten in stock
    w->updateBottomHjje();
    // Stock may not go below zero: a notice; else a question whose No stops too.
    ui->enter();
    Person(w).press(Qt::Key_F5);
    EXPECT_TRUE(ui->lastText().contains("库存不足"));
    // Set in memory, so the open till takes the new rule without another start. The same shortage
    // now brings a question, which Escape answers with No.
    Comm::settings.csKc = "1";
    ui->esc();
    Person(w).press(Qt::Key_F5);
    EXPECT_EQ(checkouts, 0);
    // The stock check comes before the drawer: neither refused attempt sent a byte.
    EXPECT_TRUE(fileBytes(lpt).isEmpty());
    ui->enter();
    Person(w).press(Qt::Key_F5);
    EXPECT_EQ(checkouts, 1);
    // The replaced dialog does nothing but count, so this pulse comes from the till's own checkout
    // step.
    EXPECT_EQ(fileBytes(lpt), QByteArray("\x1B\x70\x00\x80\x80", 5));
    EXPECT_TRUE(ui->finished());
}

TEST_F(PosMainFormTest, ClosingAsksAboutTheLinesThenAboutLeaving) {
    addGoods();
    struct Case {
        const char* name;
        bool lines;
        Prompt::Answer save;  // the first question's answer (with lines)
        bool leave;           // the second question's answer, when it comes
        bool asked;           // whether the second question comes
        int linesLeft;
        bool ends;
    };
    // Cancel stops at the first question and keeps the line. No deletes the line at once, so a
    // cashier who then stays has an empty sale. Yes runs the checkout, and the line is gone
    // afterwards even though the replaced dialog saves nothing.
    const Case cases[] = {
        {"cancel", true, Prompt::Answer::Cancel, false, false, 1, false},
        {"no, then stay", true, Prompt::Answer::No, false, true, 0, false},
        {"yes checks out, then leave", true, Prompt::Answer::Yes, true, true, 0, true},
        {"no lines, stay", false, Prompt::Answer::No, false, true, 0, false},
        {"no lines, leave", false, Prompt::Answer::No, true, true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM jxc_lsxssp");
        // The log is emptied so that the count at the end speaks for this case alone.
        exec("DELETE FROM jxc_log");
        TF_PosMainForm* w = till();
        int checkouts = 0;
        w->checkoutDialog = [&] { ++checkouts; };
        if (c.lines) {
            addLine(w, 1, 12.5);
            w->updateBottomHjje();
            // Queued before the question about leaving, in the order in which the two come up.
            ui->askYesNoCancel(c.save, "所选商品还未保存，是否保存？");
        }
        if (c.asked) ui->ask(c.leave, "是否要退出POS系统？");
        // Exit requests pile up over the cases, so only the increase is compared.
        const size_t exitsBefore = exitRequests().size();
        Person p(w);
        p.press(Qt::Key_Escape);
        EXPECT_TRUE(ui->finished());
        EXPECT_EQ(w->isVisible(), !c.ends);
        EXPECT_EQ(exitRequests().size() - exitsBefore, c.ends ? 1u : 0u);
        EXPECT_EQ(checkouts, c.lines && c.save == Prompt::Answer::Yes ? 1 : 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_lsxssp"), c.linesLeft);
        EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_log WHERE log_note = '退出POS系统'"), c.ends ? 1 : 0);
    }
}

TEST_F(PosMainFormTest, MenusOfferWhatActsAndDropBelowTheirButtons) {
    TF_PosMainForm* w = till();
    // Both menus are compared with their letters, since the same item can have another one in
    // each: 补打小票 is Q here and S in the next.
    EXPECT_EQ(visibleItems(w->menuOf("btnXtsz")),
              (QStringList{"商品列表字体设置(&L)", "打印当前收银员明细(&M)", "快捷键设置(&N)", "打印设置(&O)",
                           "修改密码(&P)", "补打小票(&Q)", "挂账查询(&R)", "增加会员(&T)", "会员充值(&U)",
                           "入款(&V)", "出款(&W)", "客显设置(&K)", "换班(&Y)", "退出(&Z)"}));
    EXPECT_EQ(visibleItems(w->menuOf("btnXtgn")),
              (QStringList{"打印当前收银员明细(&R)", "补打小票(&S)", "挂账查询(&T)", "兑换赠品(&U)",
                           "入款(&W)", "出款(&X)", "退货(&Y)", "锁定屏幕(&Z)"}));
    Person p(w);
    EXPECT_TRUE(w->btnXtgn->isVisible());
    EXPECT_FALSE(w->btnBbsj->isVisible());
    p.click("btnXtsz");
    QMenu* menu = w->menuOf("btnXtsz");
    EXPECT_TRUE(menu->isVisible());
    // The menu's position is a global one; it opens 25 pixels below the button's upper left
    // corner.
    EXPECT_EQ(menu->pos(), w->btnXtsz->mapToGlobal(QPoint(0, 25)));
    menu->hide();
}

// A cashier drops a menu and presses an item's letter. Two items with one letter would only take
// turns being highlighted: each letter of a menu opens one item.
TEST_F(PosMainFormTest, EachMenuLetterOpensItsItem) {
    TF_PosMainForm* w = till();
    for (const char* button : {"btnXtsz", "btnXtgn"}) {
        QStringList letters;
        for (const QString& item : visibleItems(w->menuOf(button)))
            letters << item.mid(item.indexOf(QLatin1Char('&')) + 1, 1);
        const QString all = letters.join(QLatin1Char(' '));
        // removeDuplicates returns how many entries it took out, so 0 means that no letter came
        // twice.
        EXPECT_EQ(letters.removeDuplicates(), 0) << button << ": " << all.toStdString();
    }
    // A null title leaves the window title unchecked.
    const struct {
        const char* button;
        Qt::Key key;
        const char* window;
        const char* title;
    } cases[] = {
        {"btnXtsz", Qt::Key_V, "TF_Posxs_Login", "入款-柜长授权"},
        {"btnXtsz", Qt::Key_W, "TF_Posxs_Login", "出款-柜长授权"},
        {"btnXtgn", Qt::Key_Y, "TF_Posxs_Login", "退货-柜长授权"},
        {"btnXtsz", Qt::Key_K, "TF_Posxs_Kx", nullptr},
    };
    Person p(w);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        ui->modal(c.window, [&](QDialog& d) {
            if (c.title) {
                EXPECT_EQ(d.windowTitle(), QString::fromUtf8(c.title));
            }
            Person(&d).press(Qt::Key_Escape);
            return d.result();
        });
        p.click(c.button);
        QMenu* menu = w->menuOf(c.button);
        // Must be fatal, because the key is sent to this pointer next.
        ASSERT_TRUE(menu && menu->isVisible());
        // The key goes straight to the menu, without Alt, as it does while a menu is open.
        QTest::keyClick(menu, c.key);
        EXPECT_TRUE(ui->finished());
        menu->hide();
    }
}

// The running till applies its skin before it sets the list font; headers and rows must take the font
// either way, and rows must be tall enough for it, at start and after 商品列表字体设置.
TEST_F(PosMainFormTest, TheListFontReachesHeadersAndRowsWhetherTheSkinCameFirstOrNot) {
    addGoods();
    exec("UPDATE jxc_posfont SET font_size = '20'");
    for (const bool skinFirst : {true, false}) {
        SCOPED_TRACE(skinFirst ? "skin first" : "font first");
        if (skinFirst) Skins::Apply(Skins::kDefaultSkin);
        TF_PosMainForm* w = till();
        addLine(w, 2, 12.5);
        w->updateBottomHjje();
        if (!skinFirst) Skins::Apply(Skins::kDefaultSkin);
        w->show();
        // Fonts and row heights settle through events, so these have to run before anything is
        // measured.
        QApplication::processEvents();
        QTableView* v = w->cxGrid2->view();
        // The view pointer is captured once and serves both calls, as the font change keeps the
        // same view.
        const auto expectFont = [v](int size) {
            EXPECT_EQ(v->font().pointSize(), size);
            EXPECT_EQ(v->horizontalHeader()->font().pointSize(), size);
            EXPECT_EQ(v->verticalHeader()->font().pointSize(), size);
            // Leaves only the lambda, not the test. Without a row the height read below would say
            // nothing about the font.
            ASSERT_GE(v->model()->rowCount(), 1);
            const int line = v->fontMetrics().height();
            // Compared with the height of a text line in the view's own font, so the check holds
            // for 20 and 28 points alike.
            EXPECT_GT(v->rowHeight(0), line + 2) << line;
            EXPECT_GT(v->horizontalHeader()->height(), line) << line;
        };
        expectFont(20);
        ui->modal("dlgFont", [](QDialog& d) {
            auto& font = static_cast<QFontDialog&>(d);
            QFont f = font.currentFont();
            f.setPointSize(28);
            font.setCurrentFont(f);
            font.accept();
            return int(QDialog::Accepted);
        });
        w->findChild<QAction*>("miFont")->trigger();
        expectFont(28);
        w->hide();
        // The second round needs a till without a skin and the stored size back at 20, since the
        // menu has just saved 28.
        Skins::Reset();
        exec("UPDATE jxc_posfont SET font_size = '20'");
    }
}

TEST_F(PosMainFormTest, FontSizeReceiptSettingsAndNewMembersFromTheMenu) {
    exec("INSERT INTO jxc_posfont (font_size) VALUES ('9')");
    TF_PosMainForm* w = till();
    ui->modal("dlgFont", [](QDialog& d) {
        auto& font = static_cast<QFontDialog&>(d);
        QFont f = font.currentFont();
        f.setPointSize(20);
        font.setCurrentFont(f);
        font.accept();
        return int(QDialog::Accepted);
    });
    w->findChild<QAction*>("miFont")->trigger();
    // However many rows were there before, saving leaves a single one with the new size.
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_posfont"), 1);
    EXPECT_EQ(text("SELECT font_size FROM jxc_posfont"), "20");
    EXPECT_EQ(w->cxGrid2->view()->font().pointSize(), 20);

    ui->modal("TF_PosPrinSet", [](QDialog& d) {
        // The dialog learns its caller from argCaller, which the till has to clear again
        // afterwards.
        EXPECT_EQ(Comm::argCaller, "posxs");
        return d.result();
    });
    w->findChild<QAction*>("miPrinSet")->trigger();
    EXPECT_TRUE(Comm::argCaller.isEmpty());
    // A member added from the till is confirmed; a left dialog says nothing.
    ui->modal("TF_Hygl_Add", [](QDialog& d) {
        // Success is reported through argCaller and not through the dialog's result, so setting it
        // here is enough to bring the confirmation.
        Comm::argCaller = "ok";
        return d.result();
    });
    ui->info("会员添加成功！");
    w->findChild<QAction*>("miHyAdd")->trigger();
    EXPECT_TRUE(Comm::argCaller.isEmpty());
    // No message is queued this time, so a confirmation after a dialog that was left would fail
    // the test.
    ui->modal("TF_Hygl_Add", [](QDialog& d) { return d.result(); });
    w->findChild<QAction*>("miHyAdd")->trigger();
    EXPECT_TRUE(ui->finished());
}

TEST_F(PosMainFormTest, CashInNeedsASupervisorsPassword) {
    // The administrator starts without a password; one is needed here for a wrong entry to be
    // refused.
    exec("UPDATE jxc_admin SET a_pwd = ? WHERE a_name = 'admin'", {Comm::HashPassword("8888")});
    TF_PosMainForm* w = till();
    // A wrong password, then giving up: no cash dialog.
    ui->modal("TF_Posxs_Login", [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "入款-柜长授权");
        Person p(&d);
        p.type("tpwd", "1234");
        // Queued before Return, because the refusal opens on top of the login while that key is
        // still being handled.
        ui->enter("用户密码不正确，请重新输入！");
        p.press(Qt::Key_Return);
        p.press(Qt::Key_Escape);
        return d.result();
    });
    w->findChild<QAction*>("miRk")->trigger();
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_crk"), 0);

    ui->modal("TF_Posxs_Login", [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "出款-柜长授权");
        Person p(&d);
        p.type("tpwd", "8888");
        p.press(Qt::Key_Return);
        return d.result();
    });
    // Queued after the login, as it opens only once the password was accepted.
    ui->modal("TF_Posxs_Ck", [&](QDialog& d) {
        // The supervisor's name is there just while the cash dialog runs, and both name and role
        // are empty again afterwards.
        EXPECT_EQ(Comm::supervisorName, "admin");
        Person p(&d);
        p.type("tje", "35.5");
        p.press(Qt::Key_Return);
        return d.result();
    });
    w->findChild<QAction*>("miCk")->trigger();
    EXPECT_TRUE(ui->finished());
    EXPECT_TRUE(Comm::supervisorName.isEmpty());
    EXPECT_TRUE(Comm::supervisorRole.isEmpty());
    // Paying out is stored with flag c and gets a CK number built like a sale's: the date, then
    // 10001.
    EXPECT_EQ(text("SELECT gl_djh FROM jxc_crk WHERE crk_flag = 'c' AND crk_je = 35.5"), "CK24032010001");
}

TEST_F(PosMainFormTest, F12LocksTheScreenAndAShiftChangeNeedsAnEmptySale) {
    addGoods();
    TF_PosMainForm* w = till();
    ui->modal("F_Xtsd", [](QDialog&) { return int(QDialog::Accepted); });
    Person p(w);
    p.type("tbh", "69");
    p.press(Qt::Key_F12);
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(p.shown("tbh"), "");

    int handOvers = 0;
    // Stands for a completed hand-over: the 1 in argContext is what tells the till to begin a new
    // shift.
    w->handOverDialog = [&] {
        ++handOvers;
        Comm::argContext = "1";  // the hand-over was completed
    };
    addLine(w, 1, 12.5);
    w->updateBottomHjje();
    ui->info("系统处于销售状态，不能换班！");
    w->btnHuanbanClick();
    EXPECT_EQ(handOvers, 0);
    // The row is deleted directly, so updateBottomHjje has to run for the till to leave its
    // selling state.
    exec("DELETE FROM jxc_lsxssp");
    w->updateBottomHjje();
    // The clock moves on from 10:00, so the new shift start can be told from the old one.
    Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(18, 0)));
    // A completed hand-over goes on to close the till, which asks its usual question.
    ui->ask(true, "是否要退出POS系统？");
    w->btnHuanbanClick();
    EXPECT_EQ(handOvers, 1);
    EXPECT_EQ(w->shiftStart, "2024-03-20 18:00:00");
    EXPECT_TRUE(Comm::argContext.isEmpty());
    EXPECT_EQ(exitRequests(), std::vector<int>{0});
    EXPECT_TRUE(ui->finished());
}

}  // namespace
