// A new shop's first day through both programs, as its owner and its cashier work: the back office
// starts on a new home, the owner logs in and opens every window from the main window's menu, the
// till sells by scanning and hands the shift over, and the back office then shows the day's figures.
// After each step the database is read back and compared with what the windows show.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>

#include "core/database/DBO.h"
#include "core/database/InstallSettings.h"
#include "core/posting/BooksCheck.h"
#include "core/schema/DataModule.h"
#include "core/state/CommClock.h"
#include "core/state/CommState.h"
#include "inventory/Kccx.h"
#include "kit/CommCombos.h"
#include "kit/Kept.h"
#include "kit/ListWindow.h"
#include "kit/Openers.h"
#include "kit/SqlRowModel.h"
#include "kit/dialogs/Login.h"
#include "kit/doc/DocumentWindow.h"
#include "kit/doc/GoodsPicker.h"
#include "mainwin/MainForm.h"
#include "mainwin/MainMenu.h"
#include "platform/DataGrid.h"
#include "platform/ProgramExit.h"
#include "platform/Skins.h"
#include "reports/Spxstj.h"
#include "startup/StartUp.h"
#include "terminal/PosMainForm.h"
#include "terminal/Posxs_Th.h"
#include "tests/apps/PanelWindows.h"
#include "tests/masterdata/PrintQString.h"
#include "tests/support/DbFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"
#include "tests/support/WindowPictures.h"

namespace {

const QString kSupplier = QStringLiteral("青禾茶叶批发");
const QString kTea = QStringLiteral("明前龙井");  // with a barcode
const QString kTeaBarcode = QStringLiteral("6920000000017");
const QString kCup = QStringLiteral("白瓷盖碗");  // without one
const QString kCard = QStringLiteral("VIP001");
const QString kFirstWarehouse = QStringLiteral("主仓库");
const QString kSecondWarehouse = QStringLiteral("二号仓");

class ShopDayTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        // A new home: no database yet, the programs make it at their first start.
        DBO::DisconnectDatabase();
        if (TestDb::onPostgres()) {
            const QString options =
                QStringLiteral("TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'");
            InstallSettings s = InstallSettings::load();
            s.name = createServerDatabase(QStringLiteral("day"), options);
            createServerDatabase(QStringLiteral("day_reg"), options);
            s.registryName = s.name + QStringLiteral("_reg");
            s.save();
        } else {
            for (const char* f : {"jxc.db", "jxc.db-wal", "jxc.db-shm"})
                QFile::remove(home() + QStringLiteral("/data/") + QLatin1String(f));
        }
        setClock(9, 0);
    }
    void TearDown() override {
        endProgram();
        DbFixture::TearDown();
    }
    static void setClock(int hour, int minute) {
        Comm::Clock::set(QDateTime(QDate(2026, 5, 4), QTime(hour, minute)));
    }

    // One start of a program the way scripts/run starts it: splash, main window, the login typed by
    // the user (admin, empty password), then `work` once the main window is on screen.
    void runProgram(const MainWindowFactory& factory, const std::function<void(QWidget&)>& work) {
        ui->modal(QStringLiteral("F_Loading"), [](QDialog&) { return int(QDialog::Accepted); });
        ui->modal(QStringLiteral("F_Login"), [&](QDialog& d) {
            // The tip of the day and the reminders come on a timer: another test drives them.
            DBO::ExecSqlText(QStringLiteral("UPDATE jxc_txdisp SET t_mryt = '0', t_sjtx = '1'"));
            Person p(&d);
            p.type(QStringLiteral("tpwd"), QString());
            p.press(Qt::Key_Return);
            QTimer::singleShot(0, [&] {
                QWidget* main = F_MainForm ? static_cast<QWidget*>(F_MainForm) : F_PosMainForm;
                work(*main);
                QApplication::exit(0);
            });
            return d.result();
        });
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QApplication::exit(1); });
        guard.start(120000);
        EXPECT_EQ(StartProgram(factory, true), 0);
        EXPECT_TRUE(ui->finished()) << ui->shown().join(QLatin1Char('\n')).toStdString();
        endProgram();
    }
    // The program ends: its windows, its connection and what it kept in memory go with it.
    void endProgram() {
        F_MainForm = nullptr;  // the start owned it
        F_PosMainForm = nullptr;
        delete F_DataModule;
        DBO::DisconnectDatabase();
        KeptRegistry::destroyAll();
        Openers::Clear();
        Skins::Reset();
        Comm::ResetState();
        Comm::ResetSharedLists();
        ProgramExit::reset();
    }

    void open(TF_MainForm& main, const char* selector, const char* button, const QString& window,
              const std::function<void(QDialog&, Person&)>& body) {
        OpenFromPanel(*ui, main, selector, button, window, body);
    }

    static QString goodsSn(const QString& name) {
        return DBO::QueryValue(QStringLiteral("SELECT g_sn FROM jxc_goods WHERE g_name = ?"), {name});
    }
    static double stockOf(const QString& name) {
        return DBO::QueryDouble(QStringLiteral("SELECT g_kc FROM jxc_goods WHERE g_name = ?"), {name});
    }
    static double warehouseStock(const QString& name) {
        return DBO::QueryDouble(
            QStringLiteral("SELECT COALESCE(SUM(k.kc_sl), 0) FROM jxc_kcsp k JOIN jxc_goods g ON g.g_sn = "
                           "k.g_sn WHERE g.g_name = ?"),
            {name});
    }
    static double supplierBalance() {
        return DBO::QueryDouble(QStringLiteral("SELECT ghs_lwje FROM jxc_ghsxx WHERE ghs_name = ?"),
                                {kSupplier});
    }
    static double storedValue() {
        return DBO::QueryDouble(QStringLiteral("SELECT hy_zhje FROM jxc_hyxx WHERE hy_bh = ?"), {kCard});
    }
    static double cashAccount(const QString& account) {
        return DBO::QueryDouble(
            QStringLiteral("SELECT xj_ljje FROM jxc_xjyh WHERE xj_kmmc = ? AND xj_chk = '1' "
                           "ORDER BY xj_rq DESC, id DESC LIMIT 1"),
            {account});
    }
    static double averageCost(const QString& name) {
        return DBO::QueryDouble(QStringLiteral("SELECT g_pjjj FROM jxc_goods WHERE g_name = ?"), {name});
    }
    static double ledgerBalance(const QString& name) {
        return DBO::QueryDouble(
            QStringLiteral("SELECT gl_kc FROM jxc_goodslist l JOIN jxc_goods g ON g.g_sn = l.g_sn "
                           "WHERE g.g_name = ? ORDER BY l.id DESC LIMIT 1"),
            {name});
    }
    // Stock as the goods total, the warehouse rows and the goods ledger's running balance hold it.
    static void expectStock(const QString& name, double qty) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_DOUBLE_EQ(stockOf(name), qty);
        EXPECT_DOUBLE_EQ(warehouseStock(name), qty);
        EXPECT_DOUBLE_EQ(ledgerBalance(name), qty);
    }

    // After every step the books agree with each other.
    static void expectBooksAgree(const char* step) {
        const QList<Comm::BooksDisagreement> all = Comm::BooksDisagreements();
        EXPECT_TRUE(all.isEmpty()) << "after " << step << ":\n"
                                   << Comm::BooksDisagreementsText(all).toStdString();
    }

    // The hand-over through 换班: the slip shows `amount`, the cashier confirms, closes the slip's
    // preview and leaves the till for the next cashier through the system menu.
    void handOverShift(TF_PosMainForm& till, Person& cashier, double amount) {
        ui->modal(QStringLiteral("TF_Posxs_Hb"), [&](QDialog& d) {
            Person p(&d);
            EXPECT_DOUBLE_EQ(p.shown(QStringLiteral("tsjje")).toDouble(), amount);
            ui->enter(QStringLiteral("您确认要换班吗？"));
            ui->modal(QStringLiteral("dlgPrintPreview"), [](QDialog& preview) {
                preview.reject();
                return preview.result();
            });
            p.press(Qt::Key_F5);
            ui->enter(QStringLiteral("是否要退出POS系统？"));
            return d.result();
        });
        cashier.click(QStringLiteral("btnXtsz"));
        QMenu* menu = till.menuOf(QStringLiteral("btnXtsz"));
        ASSERT_TRUE(menu && menu->isVisible());
        QTest::keyClick(menu, Qt::Key_Y);
    }

    // ---- The owner's morning in the back office ----

    void addSupplier(TF_MainForm& main) {
        open(main, "menu6_btn", "btn_Menu6_Btn2", QStringLiteral("TF_Ghsgl"), [&](QDialog&, Person& list) {
            ui->modal(QStringLiteral("TF_Ghsgl_Add"), [&](QDialog& d) {
                Person p(&d);
                p.type(QStringLiteral("ghs_name"), kSupplier);
                p.tab();
                p.type(QStringLiteral("ghs_lxr"), QStringLiteral("王师傅"));
                p.type(QStringLiteral("ghs_tele"), QStringLiteral("0571-88886666"));
                p.press(Qt::Key_F5);
                return d.result();
            });
            list.click(QStringLiteral("btnAdd"));
            list.press(Qt::Key_Escape);
        });
        const DBO::Rows s = DBO::OpenSelectSql(
            QStringLiteral("SELECT ghs_lxr, ghs_tele, ghs_jm FROM jxc_ghsxx WHERE ghs_name = ?"),
            {kSupplier});
        ASSERT_EQ(s.count(), 1);
        EXPECT_EQ(s.text(0, "ghs_lxr"), QStringLiteral("王师傅"));
        EXPECT_EQ(s.text(0, "ghs_tele"), QStringLiteral("0571-88886666"));
        EXPECT_EQ(s.text(0, "ghs_jm"), QStringLiteral("QHCYPF"));
    }

    void addMember(TF_MainForm& main) {
        open(main, "menu6_btn", "btn_Menu6_Btn8", QStringLiteral("TF_Hygl"), [&](QDialog&, Person& list) {
            ui->modal(QStringLiteral("TF_Hygl_Add"), [&](QDialog& d) {
                Person p(&d);
                p.type(QStringLiteral("edtBh"), kCard);
                p.type(QStringLiteral("edtName"), QStringLiteral("赵敏"));
                p.type(QStringLiteral("edtMobile"), QStringLiteral("13900001111"));
                p.press(Qt::Key_F5);
                return d.result();
            });
            list.click(QStringLiteral("btnAdd"));
            list.press(Qt::Key_Escape);
        });
        const DBO::Rows m = DBO::OpenSelectSql(
            QStringLiteral("SELECT hy_name, hy_jf, hy_zhje FROM jxc_hyxx WHERE hy_bh = ?"), {kCard});
        ASSERT_EQ(m.count(), 1);
        EXPECT_EQ(m.text(0, "hy_name"), QStringLiteral("赵敏"));
        EXPECT_DOUBLE_EQ(m.num(0, "hy_jf"), 0);
        EXPECT_DOUBLE_EQ(m.num(0, "hy_zhje"), 0);
    }

    void addGoods(TF_MainForm& main) {
        open(main, "menu6_btn", "btn_Menu6_Btn1", QStringLiteral("TF_Spxxgl"), [&](QDialog&, Person& list) {
            const auto add = [&](const QString& name, const QString& barcode, const QString& cost,
                                 const QString& price) {
                ui->modal(QStringLiteral("TF_Spxxgl_Add"), [&](QDialog& d) {
                    Person p(&d);
                    // The class: the panel opens on the first one, 默认类别 in a new shop.
                    p.click(QStringLiteral("gc_name"));
                    p.click(QStringLiteral("btnClassOK"));
                    EXPECT_EQ(p.shown(QStringLiteral("gc_name")), QStringLiteral("默认类别"));
                    p.type(QStringLiteral("g_name"), name);
                    p.type(QStringLiteral("ComDw"), QStringLiteral("个"));
                    if (!barcode.isEmpty()) p.type(QStringLiteral("g_sptm"), barcode);
                    p.type(QStringLiteral("g_jj"), cost);
                    p.tab();
                    p.type(QStringLiteral("g_sj"), price);
                    p.tab();
                    p.press(Qt::Key_F5);
                    return d.result();
                });
                list.click(QStringLiteral("btnAdd2"));
            };
            add(kTea, kTeaBarcode, QStringLiteral("30"), QStringLiteral("48"));
            add(kCup, QString(), QStringLiteral("12.5"), QStringLiteral("25"));
            list.press(Qt::Key_Escape);
        });
        for (const auto& [name, cost, price] : {std::tuple{kTea, 30.0, 48.0}, std::tuple{kCup, 12.5, 25.0}}) {
            SCOPED_TRACE(name.toStdString());
            const DBO::Rows g = DBO::OpenSelectSql(
                QStringLiteral("SELECT g_jj, g_sj, g_kc, dw_name FROM jxc_goods WHERE g_name = ?"), {name});
            ASSERT_EQ(g.count(), 1);
            EXPECT_DOUBLE_EQ(g.num(0, "g_jj"), cost);
            EXPECT_DOUBLE_EQ(g.num(0, "g_sj"), price);
            EXPECT_DOUBLE_EQ(g.num(0, "g_kc"), 0);
            EXPECT_EQ(g.text(0, "dw_name"), QStringLiteral("个"));
        }
        EXPECT_EQ(DBO::QueryValue(QStringLiteral("SELECT g_sptm FROM jxc_goods WHERE g_name = ?"), {kTea}),
                  kTeaBarcode);
    }

    // 10 teas scanned one by one and 6 cups picked from the list, from the new supplier, saved
    // pending and audited from the pending tab; paid in full, or nothing paid and the rest owed.
    void buyStock(TF_MainForm& main, bool onAccount = false) {
        const double tea = stockOf(kTea);
        const double cup = stockOf(kCup);
        const double cash = cashMoved();
        open(main, "menu1_btn", "btn_Menu1_Btn1", QStringLiteral("TF_Cgjh"), [&](QDialog& d, Person& p) {
            auto& w = static_cast<DocumentWindow&>(d);
            p.click(QStringLiteral("tSptm"));
            for (int i = 0; i < 10; ++i) p.scan(kTeaBarcode);
            ui->modal(QStringLiteral("TF_Cgjh_Add"), [&](QDialog& pd) {
                Person pp(&pd);
                pp.type(QStringLiteral("tkey"), QStringLiteral("盖碗"));
                pp.press(Qt::Key_Return);
                ui->modal(QStringLiteral("F_Cgjh_Sele"), [](QDialog& ld) {
                    Person lp(&ld);
                    EXPECT_EQ(lp.shown(QStringLiteral("tdj")),
                              QStringLiteral("￥12.50"));  // its purchase price
                    lp.type(QStringLiteral("tsl"), QStringLiteral("6"));
                    lp.press(Qt::Key_F5);
                    return ld.result();
                });
                pp.press(Qt::Key_F8);
                pp.press(Qt::Key_F5);
                return pd.result();
            });
            p.press(Qt::Key_F2);
            p.type(QStringLiteral("tghs"), QStringLiteral("QHCY"));
            p.press(Qt::Key_F5);  // takes the supplier the list shows
            EXPECT_EQ(p.shown(QStringLiteral("tghs")), kSupplier);
            EXPECT_EQ(p.shown(QStringLiteral("tyfje")), QStringLiteral("￥375.00"));
            if (onAccount) {
                p.choose(QStringLiteral("comJsfs"), QStringLiteral("余款记入应付帐"));
                p.type(QStringLiteral("tsfje"), QStringLiteral("0"));
                p.tab();
            }
            ui->enter();  // saved pending
            p.press(Qt::Key_F5);
            EXPECT_EQ(DBO::QueryInt(QStringLiteral("SELECT COUNT(*) FROM jxc_jhd WHERE j_status = 0")), 1);
            w.pageControl->setCurrentIndex(1);
            p.press(Qt::Key_F2);
            ASSERT_EQ(w.cxGrid2->rowCount(), 1);
            ui->enter();  // audit every listed receipt
            p.click(QStringLiteral("btnCheckAll"));
            EXPECT_EQ(w.cxGrid2->rowCount(), 0);
            p.press(Qt::Key_Escape);
        });
        EXPECT_EQ(DBO::QueryInt(QStringLiteral("SELECT COUNT(*) FROM jxc_jhd WHERE j_status = 1")), 1);
        expectStock(kTea, tea + 10);
        expectStock(kCup, cup + 6);
        // Paid in full at the receipt (the default settlement) the supplier is owed nothing.
        EXPECT_DOUBLE_EQ(supplierBalance(), onAccount ? 375 : 0);
        EXPECT_DOUBLE_EQ(cashMoved() - cash, onAccount ? 0 : -375);
    }
    static double cashMoved() {
        return DBO::QueryDouble(QStringLiteral("SELECT COALESCE(SUM(xj_je), 0) FROM jxc_xjyh"));
    }

    // Two cups to the member at the counter, paid in cash, or `fromCard` of it from the stored value.
    void sellAtTheCounter(TF_MainForm& main, double fromCard = 0) {
        const double cup = stockOf(kCup);
        const double cash = cashMoved();
        const double spent =
            DBO::QueryDouble(QStringLiteral("SELECT hy_zje FROM jxc_hyxx WHERE hy_bh = ?"), {kCard});
        open(main, "menu2_btn", "btn_Menu2_Btn1", QStringLiteral("TF_Qtxs"), [&](QDialog&, Person& desk) {
            desk.type(QStringLiteral("tbh"), kCard);
            desk.press(Qt::Key_Return);
            ui->modal(QStringLiteral("TF_Qtxs_Add"), [&](QDialog& d) {
                Person sale(&d);
                ui->modal(QStringLiteral("TF_Qtxs_Add2"), [&](QDialog& pd) {
                    Person pp(&pd);
                    pp.type(QStringLiteral("tkey"), QStringLiteral("盖碗"));
                    pp.press(Qt::Key_Return);
                    ui->modal(QStringLiteral("TF_Qtxs_Sele"), [](QDialog& ld) {
                        Person lp(&ld);
                        lp.type(QStringLiteral("tsl"), QStringLiteral("2"));
                        lp.press(Qt::Key_F5);
                        return ld.result();
                    });
                    pp.press(Qt::Key_F8);
                    pp.press(Qt::Key_F5);
                    return pd.result();
                });
                sale.press(Qt::Key_F8);
                ui->modal(QStringLiteral("TF_Qtxs_Fk"), [&](QDialog& fd) {
                    Person fp(&fd);
                    if (fromCard > 0) {
                        fp.type(QStringLiteral("tczk"), QString::number(fromCard));
                        fp.tab();
                    }
                    fp.type(QStringLiteral("txj"), QString::number(fromCard > 0 ? 50 - fromCard : 100));
                    fp.tab();
                    fp.press(Qt::Key_F5);
                    return fd.isVisible() ? 0 : fd.result();
                });
                sale.press(Qt::Key_F5);
                return d.result();
            });
            desk.press(Qt::Key_F4);
            desk.press(Qt::Key_Escape);
        });
        const QString member =
            DBO::QueryValue(QStringLiteral("SELECT hy_sn FROM jxc_hyxx WHERE hy_bh = ?"), {kCard});
        const DBO::Rows s = DBO::OpenSelectSql(
            QStringLiteral("SELECT ls_yfje, ls_sfje, ls_status FROM jxc_lsxsd WHERE hy_sn = ?"), {member});
        ASSERT_EQ(s.count(), 1);
        EXPECT_DOUBLE_EQ(s.num(0, "ls_yfje"), 50);
        EXPECT_DOUBLE_EQ(s.num(0, "ls_sfje"), 50);
        EXPECT_EQ(s.integer(0, "ls_status"), 1);
        expectStock(kCup, cup - 2);
        // A new shop earns no points until it sets its rule (one point per 0 spent: none).
        EXPECT_DOUBLE_EQ(
            DBO::QueryDouble(QStringLiteral("SELECT hy_jf FROM jxc_hyxx WHERE hy_sn = ?"), {member}), 0);
        if (fromCard > 0) return;  // the day that pays from the card checks its own cash
        // Cash: 50 taken at the counter.
        EXPECT_DOUBLE_EQ(cashMoved() - cash, 50);
        EXPECT_DOUBLE_EQ(
            DBO::QueryDouble(QStringLiteral("SELECT hy_zje FROM jxc_hyxx WHERE hy_sn = ?"), {member}),
            spent + 50);
    }

    // The supplier, the member and the two goods a new shop starts with.
    void setUpTheShop(TF_MainForm& main) {
        addSupplier(main);
        addMember(main);
        addGoods(main);
    }

    // ---- The till ----

    // The cashier scans one tea, takes 50 in cash and hands the shift over.
    void sellAtTheTill(QWidget& window) {
        auto& till = static_cast<TF_PosMainForm&>(window);
        Person cashier(&till);
        EXPECT_EQ(cashier.shown(QStringLiteral("pos_Name")), QStringLiteral("admin"));
        cashier.click(QStringLiteral("tbh"));
        cashier.scan(kTeaBarcode);
        EXPECT_EQ(till.cxGrid2->rowCount(), 1);
        EXPECT_EQ(till.hjje->text(), QStringLiteral("48"));
        ui->modal(QStringLiteral("TF_Posxs_Fk"), [](QDialog& d) {
            Person p(&d);
            p.type(QStringLiteral("tfkje"), QStringLiteral("50"));
            EXPECT_EQ(p.shown(QStringLiteral("zlje")), QStringLiteral("2.00"));
            p.press(Qt::Key_F5);
            return d.isVisible() ? 0 : d.result();
        });
        cashier.press(Qt::Key_F5);
        // The next customer's goods are scanned without a click.
        EXPECT_EQ(cashier.focus(), till.findChild<QWidget*>(QStringLiteral("tbh")));
        EXPECT_EQ(till.cxGrid2->rowCount(), 0);
        expectStock(kTea, 9);
        const DBO::Rows s = DBO::OpenSelectSql(
            QStringLiteral("SELECT ls_yfje, pos_xj, ls_zt FROM jxc_lsxsd WHERE ls_zt = 'pos'"));
        ASSERT_EQ(s.count(), 1);
        EXPECT_DOUBLE_EQ(s.num(0, "ls_yfje"), 48);

        setClock(18, 0);
        handOverShift(till, cashier, 48);
        EXPECT_EQ(exitRequests(), std::vector<int>{0});  // the till closed for the next cashier
        // 50 taken in cash, 2 given back: 48 to hand over, and handed over.
        const DBO::Rows h = DBO::OpenSelectSql(
            QStringLiteral("SELECT jb_xjje, jb_zlje, jb_xsje, jb_yjje, jb_sjje FROM jxc_poshb"));
        ASSERT_EQ(h.count(), 1);
        EXPECT_DOUBLE_EQ(h.num(0, "jb_xjje"), 50);
        EXPECT_DOUBLE_EQ(h.num(0, "jb_zlje"), 2);
        EXPECT_DOUBLE_EQ(h.num(0, "jb_xsje"), 48);
        EXPECT_DOUBLE_EQ(h.num(0, "jb_yjje"), 48);
        EXPECT_DOUBLE_EQ(h.num(0, "jb_sjje"), 48);
    }

    // The receipt's debt: document payment switched on in the settings, 200 of it paid from the bank in
    // 应付帐表 and the payment audited in 付款登记.
    void payTheSupplier(TF_MainForm& main) {
        open(main, "menu6_btn", "btn_Menu6_Btn4", QStringLiteral("TF_Xtcs"), [&](QDialog& d, Person& p) {
            d.findChild<QTabWidget*>(QStringLiteral("cxPage"))->setCurrentIndex(1);  // "系统参数"
            p.click(QStringLiteral("chkBarunique"));
            p.press(Qt::Key_F5);
        });
        const QString receipt = DBO::QueryValue(QStringLiteral("SELECT j_sn FROM jxc_jhd"));
        open(main, "menu8_btn", "btn_Menu8_Btn6", QStringLiteral("TF_Yfkgl"), [&](QDialog& d, Person& p) {
            const DataGrid& grid = *static_cast<ListWindow&>(d).pageGrid(0);
            int row = -1;
            for (int r = 0; r < grid.rowCount(); ++r)
                if (grid.shownText(r, QStringLiteral("gl_djh")) == receipt) row = r;
            ASSERT_GE(row, 0);
            p.clickCell(QStringLiteral("cxGrid1"), row, QStringLiteral("gl_djh"));
            ui->modal(QStringLiteral("TF_Yfkgl_Fk"), [&](QDialog& fd) {
                Person f(&fd);
                f.choose(QStringLiteral("comYhzh"), QStringLiteral("工行帐号"));
                f.type(QStringLiteral("tje"), QStringLiteral("200"));
                f.press(Qt::Key_F5);
                return fd.result();
            });
            p.click(QStringLiteral("btn_Fukuan"));
            p.press(Qt::Key_Escape);
        });
        open(main, "menu8_btn", "btn_Menu8_Btn5", QStringLiteral("TF_Yfkfk"), [&](QDialog&, Person& p) {
            ui->enter();  // audit every listed payment
            ui->enter(QStringLiteral("审核完成，共 1 个单据，\r\n\r\n审核成功 1 个单据。"));
            p.click(QStringLiteral("btn_Check"));
            p.press(Qt::Key_Escape);
        });
    }

    // 100 put on the member's card in cash from 会员管理.
    void topUpTheCard(TF_MainForm& main) {
        open(main, "menu6_btn", "btn_Menu6_Btn8", QStringLiteral("TF_Hygl"), [&](QDialog&, Person& list) {
            const auto* grid = list.find<DataGrid>(QStringLiteral("cxGrid1"));
            int row = -1;
            for (int r = 0; r < grid->rowCount(); ++r)
                if (grid->shownText(r, QStringLiteral("hy_bh")) == kCard) row = r;
            ASSERT_GE(row, 0);
            list.clickCell(QStringLiteral("cxGrid1"), row, QStringLiteral("hy_bh"));
            ui->modal(QStringLiteral("TF_Hyxf"), [](QDialog& d) {
                Person p(&d);
                p.type(QStringLiteral("edtJe"), QStringLiteral("100"));
                p.press(Qt::Key_F5);
                return d.result();
            });
            ui->modal(QStringLiteral("TF_Hygl_Sf"), [](QDialog& d) {
                Person p(&d);
                p.press(Qt::Key_F5);  // all of it in cash, as offered
                return d.result();
            });
            list.click(QStringLiteral("btnHyxf"));
            list.press(Qt::Key_Escape);
        });
    }

    // F5 at the till and the payment window: `tendered` typed in cash and F5. A member whose card holds
    // less than the sale is asked to pay in cash and says yes.
    void payAtTill(Person& cashier, int tendered, bool memberPaysCash = false) {
        ui->modal(QStringLiteral("TF_Posxs_Fk"), [this, tendered, memberPaysCash](QDialog& d) {
            Person p(&d);
            p.type(QStringLiteral("tfkje"), QString::number(tendered));
            if (memberPaysCash)
                ui->enter(
                    QStringLiteral("该会员卡余额不足，请收取现金，\r\n\r\n或使用联合结账完成结算。"
                                   "\r\n\r\n确认结账吗？"));
            p.press(Qt::Key_F5);
            return d.isVisible() ? 0 : d.result();
        });
        cashier.press(Qt::Key_F5);
    }

    // 退货 with the supervisor's word: sale `sale` loaded, all its lines but the first deleted (each scan
    // is a line of its own, so one tea comes back), refunded in cash as offered.
    void returnAllButOneLine(TF_PosMainForm& till, Person& cashier, const QString& sale) {
        ui->modal(QStringLiteral("TF_Posxs_Login"), [](QDialog& d) {
            Person p(&d);
            p.type(QStringLiteral("tpwd"), QString());
            p.press(Qt::Key_Return);
            return d.result();
        });
        ui->modal(QStringLiteral("TF_Posxs_Th"), [&](QDialog& d) {
            auto& th = static_cast<TF_Posxs_Th&>(d);
            Person p(&d);
            p.type(QStringLiteral("txsdh"), sale);
            p.press(Qt::Key_Return);
            while (th.Q_Posth->rowCount() > 1) {
                EXPECT_TRUE(p.clickCell(QStringLiteral("cxGrid1"), 1, QStringLiteral("g_name")));
                ui->enter(QStringLiteral("您确定要删除该商品信息吗！"));
                p.press(Qt::Key_F3);
            }
            ui->modal(QStringLiteral("TF_Posxs_Thje"), [](QDialog& r) {
                Person rp(&r);
                rp.press(Qt::Key_F5);  // all of it in cash, as offered
                return r.isVisible() ? 0 : r.result();
            });
            p.press(Qt::Key_F5);
            p.press(Qt::Key_Escape);
            return d.result();
        });
        cashier.click(QStringLiteral("btnXtgn"));
        QMenu* menu = till.menuOf(QStringLiteral("btnXtgn"));
        EXPECT_TRUE(menu && menu->isVisible());
        if (menu) QTest::keyClick(menu, Qt::Key_Y);
    }

    // The shift ends at `endHour` with the hand-over of `handOver`, shown and stored.
    void endShift(TF_PosMainForm& till, Person& cashier, double handOver, int endHour) {
        setClock(endHour, 0);
        handOverShift(till, cashier, handOver);
        EXPECT_DOUBLE_EQ(
            DBO::QueryDouble(QStringLiteral("SELECT jb_yjje FROM jxc_poshb ORDER BY id DESC LIMIT 1")),
            handOver);
        expectBooksAgree("a hand-over");
    }

    // A cashier's shift: `teas` scanned and paid with `tendered` in cash, then the hand-over of `handOver`.
    void tillShift(QWidget& window, int teas, int tendered, double handOver, int endHour) {
        auto& till = static_cast<TF_PosMainForm&>(window);
        Person cashier(&till);
        cashier.click(QStringLiteral("tbh"));
        for (int i = 0; i < teas; ++i) cashier.scan(kTeaBarcode);
        payAtTill(cashier, tendered);
        expectBooksAgree("a till sale");
        endShift(till, cashier, handOver, endHour);
    }

    // ---- The shop grows: a second warehouse, returns, wholesale, counts ----

    // The goods' stock row in a warehouse, its unit cost and the balance of its goods ledger card there.
    static DBO::Rows warehouseBooks(const QString& name, const QString& warehouse) {
        return DBO::OpenSelectSql(
            QStringLiteral(
                "SELECT k.kc_sl, k.kc_cbj, (SELECT l.gl_kc FROM jxc_goodslist l WHERE l.g_sn = k.g_sn "
                "AND l.ck_sn = k.ck_sn ORDER BY l.gl_kdrq DESC, l.id DESC LIMIT 1) AS card FROM "
                "jxc_kcsp k JOIN jxc_goods g ON g.g_sn = k.g_sn JOIN jxc_ckxx c ON c.ck_sn = k.ck_sn "
                "WHERE g.g_name = ? AND c.ck_name = ?"),
            {name, warehouse});
    }
    // Stock and unit cost of a goods in each warehouse, as its stock rows and its goods ledger card
    // there hold them, and the totals the goods keep.
    static void expectWarehouses(const QString& name, double first, double second, double cost) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_DOUBLE_EQ(stockOf(name), first + second);
        EXPECT_DOUBLE_EQ(averageCost(name), cost);
        for (const auto& [warehouse, qty] :
             {std::pair{kFirstWarehouse, first}, std::pair{kSecondWarehouse, second}}) {
            SCOPED_TRACE(warehouse.toStdString());
            const DBO::Rows r = warehouseBooks(name, warehouse);
            if (r.isEmpty()) {
                EXPECT_DOUBLE_EQ(qty, 0);
                continue;
            }
            EXPECT_DOUBLE_EQ(r.num(0, "kc_sl"), qty);
            EXPECT_DOUBLE_EQ(r.num(0, "card"), qty);
            EXPECT_DOUBLE_EQ(r.num(0, "kc_cbj"), cost);
        }
    }
    static double receivable() {
        return DBO::QueryDouble(
            QStringLiteral("SELECT k_ljje FROM jxc_ysyfk y JOIN jxc_hyxx m ON m.hy_sn = y.k_ghskh WHERE "
                           "y.k_type = 'kh' AND m.hy_bh = ? ORDER BY y.k_rq DESC, y.id DESC LIMIT 1"),
            {kCard});
    }
    static double points() {
        return DBO::QueryDouble(QStringLiteral("SELECT hy_jf FROM jxc_hyxx WHERE hy_bh = ?"), {kCard});
    }
    // The pending tab of a document window: every listed document audited at once.
    void auditAllPending(QDialog& window, Person& p) {
        auto& w = static_cast<DocumentWindow&>(window);
        w.pageControl->setCurrentIndex(w.tabOf(TabRole::Pending));  // lists what is pending
        ASSERT_GE(w.cxGrid2->rowCount(), 1);
        ui->enter();  // audit every listed document
        p.click(QStringLiteral("btnCheckAll"));
        EXPECT_EQ(w.cxGrid2->rowCount(), 0);
    }

    void addWarehouse(TF_MainForm& main) {
        open(main, "menu6_btn", "btn_Menu6_Btn5", QStringLiteral("TF_Ckgl"), [&](QDialog&, Person& list) {
            ui->modal(QStringLiteral("TF_Ckgl_Add"), [&](QDialog& d) {
                Person p(&d);
                p.type(QStringLiteral("tname"), kSecondWarehouse);
                p.type(QStringLiteral("tfzr"), QStringLiteral("钱多多"));
                // The operators' tree: the owner ticked under its root.
                p.click(QStringLiteral("chkTree"));
                p.press(Qt::Key_Home);
                p.press(Qt::Key_Down);
                p.press(Qt::Key_Space);
                p.press(Qt::Key_F5);
                return d.result();
            });
            list.click(QStringLiteral("btn_Add"));
            list.press(Qt::Key_Escape);
        });
        EXPECT_EQ(DBO::QueryValue(QStringLiteral("SELECT ck_aname FROM jxc_ckxx WHERE ck_name = ?"),
                                  {kSecondWarehouse}),
                  QStringLiteral("admin,"));
    }

    // One point for every 10 spent, from 会员卡设置's points page.
    void setPointsRule(TF_MainForm& main) {
        open(main, "menu6_btn", "btn_Menu6_Btn10", QStringLiteral("TF_Hyksz"), [&](QDialog& d, Person& p) {
            d.findChild<QTabWidget*>(QStringLiteral("cxPage"))->setCurrentIndex(1);  // "积分设置"
            p.choose(QStringLiteral("comJfgz"), QStringLiteral("消费时积分"));
            p.type(QStringLiteral("tmfje"), QStringLiteral("10"));
            p.tab();
            ui->enter(QStringLiteral("保存成功！"));
            p.click(QStringLiteral("btnSave1"));
            p.press(Qt::Key_Escape);
        });
    }

    // Teas sent back through a return window: the party looked up by `party` typed into `partyField`,
    // the teas picked, nothing paid back (the debt falls by `due`); saved pending and audited from the
    // pending tab.
    struct ReturnWindow {
        const char* selector;
        const char* button;
        const char *window, *partyField, *picker, *quantity;
    };
    void returnTeas(TF_MainForm& main, const ReturnWindow& w, const QString& party, int teas,
                    const QString& due) {
        const auto l1 = [](const char* t) { return QString::fromLatin1(t); };
        open(main, w.selector, w.button, l1(w.window), [&](QDialog& d, Person& p) {
            p.type(l1(w.partyField), party);
            p.press(Qt::Key_F5);
            pickGoods(l1(w.picker), l1(w.quantity), byName(QStringLiteral("龙井")), teas, p);
            EXPECT_EQ(p.shown(QStringLiteral("tyfje")), due);
            p.type(QStringLiteral("tsfje"), QStringLiteral("0"));
            p.tab();
            ui->enter();  // saved pending
            p.press(Qt::Key_F5);
            auditAllPending(d, p);
            p.press(Qt::Key_Escape);
        });
    }
    // Two teas back to the supplier at their cost: the debt falls by 60.
    void returnToSupplier(TF_MainForm& main) {
        returnTeas(main, {"menu1_btn", "btn_Menu1_Btn2", "TF_Cgth", "tghs", "TF_Cgth_Add", "F_Cgth_Sele"},
                   QStringLiteral("QHCY"), 2, QStringLiteral("￥60.00"));
    }

    // A wholesale sale to the member of `teas` teas and `cups` cups scanned or picked; `received` paid in
    // cash, the rest on account. Saved pending and audited from the pending tab. Returns its number.
    QString sellWholesale(TF_MainForm& main, int teas, int cups, double received) {
        open(main, "menu2_btn", "btn_Menu2_Btn3", QStringLiteral("TF_Spxs"), [&](QDialog& d, Person& p) {
            p.type(QStringLiteral("tkh"), QStringLiteral("ZM"));
            p.press(Qt::Key_F5);
            p.click(QStringLiteral("tSptm"));
            for (int i = 0; i < teas; ++i) p.scan(kTeaBarcode);
            if (cups > 0)
                pickGoods(QStringLiteral("TF_Spxs_Add"), QStringLiteral("F_Spxs_Sele"),
                          byName(QStringLiteral("盖碗")), cups, p);
            p.choose(QStringLiteral("comJsfs"), QStringLiteral("余款记入应收帐"));
            p.type(QStringLiteral("tsfje"), QString::number(received));
            p.tab();
            ui->enter();  // saved pending
            p.press(Qt::Key_F5);
            auditAllPending(d, p);
            p.press(Qt::Key_Escape);
        });
        return DBO::QueryValue(QStringLiteral("SELECT gl_djh FROM jxc_lsxsd ORDER BY id DESC LIMIT 1"));
    }
    // The goods picker of a document window (F2): the goods found by `find`, `qty` typed in the quantity
    // dialog, added (F8) and taken (F5).
    void pickGoods(const QString& picker, const QString& quantity, const std::function<void(Person&)>& find,
                   int qty, Person& window) {
        ui->modal(picker, [&](QDialog& pd) {
            Person pp(&pd);
            find(pp);
            ui->modal(quantity, [qty](QDialog& ld) {
                Person lp(&ld);
                lp.type(QStringLiteral("tsl"), QString::number(qty));
                lp.press(Qt::Key_F5);
                return ld.result();
            });
            pp.press(Qt::Key_F8);
            pp.press(Qt::Key_F5);
            return pd.result();
        });
        window.press(Qt::Key_F2);
    }
    // Finds goods in a picker by a part of its name typed into the search field.
    static std::function<void(Person&)> byName(const QString& part) {
        return [part](Person& p) {
            p.type(QStringLiteral("tkey"), part);
            p.press(Qt::Key_Return);
        };
    }
    // Finds goods in a picker that lists a warehouse's goods by a click on its row.
    static std::function<void(Person&)> byRow(const QString& goods) {
        return [goods](Person& p) {
            const QString sn = goodsSn(goods);
            const auto* grid = p.find<DataGrid>(QStringLiteral("cxGrid1"));
            int row = -1;
            for (int r = 0; grid && r < grid->rowCount(); ++r)
                if (grid->value(r, QStringLiteral("g_sn")).toString() == sn) row = r;
            EXPECT_GE(row, 0) << goods.toStdString();
            p.clickCell(QStringLiteral("cxGrid1"), row, QStringLiteral("g_sn"));
        };
    }

    // The member brings back one tea of the wholesale sale; nothing paid back, the debt falls by 48.
    void customerReturnsPart(TF_MainForm& main) {
        returnTeas(main, {"menu2_btn", "btn_Menu2_Btn4", "TF_Xsth", "tkh", "TF_Xsth_Add", "F_Xsth_Sele"},
                   QStringLiteral("ZM"), 1, QStringLiteral("￥48.00"));
    }

    // The whole of sale `number` brought back: F7 asks the sales query, the sale is chosen there and
    // returned whole; the return is saved and audited.
    void customerReturnsWhole(TF_MainForm& main, const QString& number) {
        open(main, "menu2_btn", "btn_Menu2_Btn4", QStringLiteral("TF_Xsth"), [&](QDialog& d, Person& p) {
            ui->modal(QStringLiteral("TF_Xsdjcx"), [&](QDialog& q) {
                Person qp(&q);
                qp.press(Qt::Key_F2);
                if (clickDocument(qp, q, QStringLiteral("gl_djh"), number))
                    qp.click(QStringLiteral("btn_Zdth"));
                return q.result();
            });
            p.press(Qt::Key_F7);
            ui->enter();  // saved pending
            p.press(Qt::Key_F5);
            auditAllPending(d, p);
            p.press(Qt::Key_Escape);
        });
    }

    // 收款登记: what the member owes collected in cash, less a write-off of 6.
    void collectWithWriteOff(TF_MainForm& main, double cash, double writeOff) {
        open(main, "menu8_btn", "btn_Menu8_Btn2", QStringLiteral("TF_Ysksk"), [&](QDialog&, Person& p) {
            p.type(QStringLiteral("tKhName1"), QStringLiteral("ZM"));
            p.press(Qt::Key_F5);
            ui->modal(QStringLiteral("TF_Ysksk_Sele"), [&](QDialog& d) {
                Person q(&d);
                EXPECT_DOUBLE_EQ(q.shown(QStringLiteral("lblYe")).toDouble(), cash + writeOff);
                q.type(QStringLiteral("tje"), QString::number(cash));
                q.tab();
                q.type(QStringLiteral("tmlje"), QString::number(writeOff));
                q.tab();
                q.press(Qt::Key_F5);
                return d.result();
            });
            p.click(QStringLiteral("btn_Add"));
            ui->enter();  // audit every listed receipt
            ui->enter();  // what the audit did
            p.click(QStringLiteral("btn_Check"));
            p.press(Qt::Key_Escape);
        });
    }

    // Three teas from the first warehouse to the second, audited from the pending tab.
    void transferTeas(TF_MainForm& main) {
        open(main, "menu3_btn", "btn_Menu3_Btn1", QStringLiteral("TF_Kcdb"), [&](QDialog& d, Person& p) {
            p.choose(QStringLiteral("comCk2"), kSecondWarehouse);
            p.click(QStringLiteral("tSptm"));
            for (int i = 0; i < 3; ++i) p.scan(kTeaBarcode);
            ui->enter();  // saved pending
            p.press(Qt::Key_F5);
            auditAllPending(d, p);
            p.press(Qt::Key_Escape);
        });
    }

    // The second warehouse counted: two teas found where the books hold three. Before the count is
    // audited one tea there is written off as broken; the count then takes only its own difference.
    void countWithALossBeforeItsAudit(TF_MainForm& main) {
        open(main, "menu3_btn", "btn_Menu3_Btn4", QStringLiteral("TF_Kcpd"), [&](QDialog&, Person& p) {
            p.choose(QStringLiteral("comCk"), kSecondWarehouse);
            pickGoods(QStringLiteral("TF_Kcpd_Add"), QStringLiteral("TF_Kcpd_Sele"), byRow(kTea), 2, p);
            ui->enter();  // saved pending
            p.press(Qt::Key_F5);
            p.press(Qt::Key_Escape);
        });
        expectBooksAgree("a count saved pending");
        open(main, "menu3_btn", "btn_Menu3_Btn3", QStringLiteral("TF_Bsby"), [&](QDialog& d, Person& p) {
            p.choose(QStringLiteral("comCk"), kSecondWarehouse);
            pickGoods(QStringLiteral("TF_Bsby_Add"), QStringLiteral("TF_Bsby_Sele"), byRow(kTea), 1, p);
            ui->enter();  // saved pending
            p.press(Qt::Key_F5);
            auditAllPending(d, p);
            p.press(Qt::Key_Escape);
        });
        expectBooksAgree("a loss before the count's audit");
        open(main, "menu3_btn", "btn_Menu3_Btn4", QStringLiteral("TF_Kcpd"), [&](QDialog& d, Person& p) {
            auditAllPending(d, p);
            p.press(Qt::Key_Escape);
        });
    }

    // A cashier's shift with a member: the card typed in, two teas scanned for 100 in cash; a walk-in's
    // tea held while the next customer waits and recalled, 50 in cash; one tea of the member's sale
    // brought back with the supervisor's word and refunded in cash; the hand-over of `handOver`.
    void memberShift(QWidget& window, double handOver, int endHour) {
        auto& till = static_cast<TF_PosMainForm&>(window);
        Person cashier(&till);
        cashier.type(QStringLiteral("hy_bh"), kCard);
        cashier.press(Qt::Key_Return);
        EXPECT_EQ(till.hyName->text(), QStringLiteral("赵敏"));
        cashier.click(QStringLiteral("tbh"));
        for (int i = 0; i < 2; ++i) cashier.scan(kTeaBarcode);
        const QString memberSale = till.currentSaleNo;
        EXPECT_EQ(till.hjje->text(), QStringLiteral("96"));
        payAtTill(cashier, 100, true);
        expectBooksAgree("a member's sale at the till");

        cashier.click(QStringLiteral("tbh"));
        cashier.scan(kTeaBarcode);
        const QString held = till.currentSaleNo;
        ui->info(QStringLiteral("挂单成功！"));
        cashier.press(Qt::Key_F8);
        EXPECT_EQ(till.cxGrid2->rowCount(), 0);
        expectBooksAgree("a held sale");
        ui->modal(QStringLiteral("TF_Posxs_Jg"), [](QDialog& d) {
            Person p(&d);
            p.press(Qt::Key_F5);
            return d.result();
        });
        cashier.press(Qt::Key_F9);
        EXPECT_EQ(till.currentSaleNo, held);
        EXPECT_EQ(till.hjje->text(), QStringLiteral("48"));
        payAtTill(cashier, 50);
        expectBooksAgree("a recalled sale");

        returnAllButOneLine(till, cashier, memberSale);
        expectBooksAgree("a till return");

        endShift(till, cashier, handOver, endHour);
    }

    // A query window's document row by its number, clicked; false when it is not listed.
    static bool clickDocument(Person& p, QDialog& window, const QString& numberField, const QString& number) {
        const DataGrid& grid = *static_cast<ListWindow&>(window).pageGrid(0);
        for (int r = 0; r < grid.rowCount(); ++r)
            if (grid.shownText(r, numberField) == number)
                return p.clickCell(grid.objectName(), r, numberField);
        ADD_FAILURE() << "no document " << number.toStdString();
        return false;
    }
    // The audit of document `number` taken back from its query window.
    void cancelAudit(TF_MainForm& main, const char* selector, const char* button, const QString& window,
                     const QString& numberField, const QString& number) {
        open(main, selector, button, window, [&](QDialog& d, Person& p) {
            p.press(Qt::Key_F2);
            if (!clickDocument(p, d, numberField, number)) return;
            ui->enter();  // the cancel's question
            p.click(QStringLiteral("btn_UnChk"));
            p.press(Qt::Key_Escape);
        });
    }

    // 数据结算 from the maintenance hub: the books closed up to today, without the safety copy.
    void settleThePeriod(TF_MainForm& main) {
        open(main, "menu6_btn", "btn_Menu6_Btn9", QStringLiteral("F_Xtwh"), [&](QDialog&, Person& hub) {
            ui->modal(QStringLiteral("F_Nzjs"), [&](QDialog& d) {
                Person p(&d);
                p.type(QStringLiteral("dateCg"), QStringLiteral("2026-05-04"));
                p.tab();
                p.click(QStringLiteral("chkBackup"));
                ui->enter();  // settle?
                ui->enter(QStringLiteral("结算完成！"));
                p.click(QStringLiteral("btn_OK"));
                p.press(Qt::Key_Escape);
                return d.result();
            });
            hub.click(QStringLiteral("btnJs"));
            hub.press(Qt::Key_Escape);
        });
    }

    // The transfer's audit taken back from its query tab, declined at the negative-stock question.
    void refuseTransferCancel(TF_MainForm& main) {
        open(main, "menu3_btn", "btn_Menu3_Btn1", QStringLiteral("TF_Kcdb"), [&](QDialog& d, Person& p) {
            auto& w = static_cast<DocumentWindow&>(d);
            w.pageControl->setCurrentIndex(w.tabOf(TabRole::Query));
            p.press(Qt::Key_F2);
            ui->enter();  // the cancel's question
            ui->esc(QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“") + goodsSn(kTea) +
                    QStringLiteral("”：出库将会出现负库存，是否继续？"));
            p.click(QStringLiteral("btnUnCheck"));
            p.press(Qt::Key_Escape);
        });
        EXPECT_EQ(DBO::QueryInt(QStringLiteral("SELECT db_status FROM jxc_kcdbd")), 1);
    }

    // ---- The evening in the back office ----

    // Every list and statistics window of the menu, each page searched as it opens: the figures of the
    // day's rows in their display formats.
    static void expectEveryListFormatted() {
        QStringList found;
        int lists = 0;
        int filled = 0;  // grids that showed rows of the day
        for (const MenuEntry& e : MainMenu::Table()) {
            auto* list = e.window ? dynamic_cast<ListWindow*>(e.window()) : nullptr;
            if (!list) continue;
            ++lists;
            list->FormActivate();
            list->show();
            QApplication::processEvents();
            for (int p = 0; p < list->pageCount(); ++p) {
                list->showPage(p);
                QApplication::processEvents();
                for (const DataGrid* g : list->findChildren<DataGrid*>()) {
                    if (!g->isVisible() || !g->model()) continue;
                    if (g->rowCount() > 0) ++filled;
                    for (const QString& f : UnformattedFigures(g))
                        found << QString::fromLatin1(list->metaObject()->className()) + QLatin1Char('.') + f;
                }
            }
            list->hide();
        }
        found.removeDuplicates();
        EXPECT_GT(filled, lists) << "the day's rows reach most lists";
        EXPECT_EQ(found.join(QLatin1Char('\n')).toStdString(), "");
    }

    void readTheFigures(TF_MainForm& main) {
        // The till's cash sale joined the cash book.
        EXPECT_DOUBLE_EQ(DBO::QueryDouble(QStringLiteral("SELECT SUM(xj_je) FROM jxc_xjyh")), -277);
        open(main, "menu4_btn", "btn_Menu4_Btn8", QStringLiteral("TF_Spxstj"), [&](QDialog& d, Person& p) {
            auto& w = static_cast<TF_Spxstj&>(d);
            w.cxPage->setCurrentIndex(TF_Spxstj::GoodsPage);  // the tab "销售商品汇总表"
            p.press(Qt::Key_F2);
            QStringList rows;
            for (int r = 0; r < w.cxGrid2->rowCount(); ++r)
                rows << w.cxGrid2->shownText(r, QStringLiteral("gname")) + QLatin1Char('|') +
                            w.cxGrid2->shownText(r, QStringLiteral("sl")) + QLatin1Char('|') +
                            w.cxGrid2->shownText(r, QStringLiteral("zje"));
            rows.sort();
            EXPECT_EQ(rows, (QStringList{kTea + QStringLiteral("|1.00|￥48.00"),
                                         kCup + QStringLiteral("|2.00|￥50.00")}));
            EXPECT_EQ(w.cxGrid2->footerText(QStringLiteral("zje")), QStringLiteral("98.00"));
            p.press(Qt::Key_Escape);
        });
        open(main, "menu1_btn", "btn_Menu1_Btn5", QStringLiteral("TF_Kccx"), [&](QDialog& d, Person& p) {
            auto& w = static_cast<TF_Kccx&>(d);
            QStringList rows;
            for (int r = 0; r < w.cxGrid1->rowCount(); ++r)
                rows << w.cxGrid1->shownText(r, QStringLiteral("g_name")) + QLatin1Char('|') +
                            w.cxGrid1->shownText(r, QStringLiteral("kcsl"));
            rows.sort();
            EXPECT_EQ(rows, (QStringList{kTea + QStringLiteral("|9.00"), kCup + QStringLiteral("|4.00")}));
            p.press(Qt::Key_Escape);
        });
    }
};

TEST_F(ShopDayTest, ANewShopBuysSellsAtTheCounterAndTheTillAndReadsItsFigures) {
    runProgram([] { return F_MainForm = new TF_MainForm; },
               [&](QWidget& window) {
                   auto& main = static_cast<TF_MainForm&>(window);
                   setUpTheShop(main);
                   buyStock(main);
                   expectBooksAgree("the purchase");
                   sellAtTheCounter(main);
                   expectBooksAgree("the counter sale");
               });
    setClock(10, 0);
    runProgram([] { return F_PosMainForm = new TF_PosMainForm; },
               [&](QWidget& till) {
                   sellAtTheTill(till);
                   expectBooksAgree("the till's shift");
               });
    setClock(19, 0);
    runProgram([] { return F_MainForm = new TF_MainForm; },
               [&](QWidget& window) { readTheFigures(static_cast<TF_MainForm&>(window)); });
}

// The owner settles the books on a working day and goes on buying and selling: the next receipt and
// sale of the day take numbers past the ones the settlement removed, and the goods card goes on from
// its carried balance.
TEST_F(ShopDayTest, DocumentsAfterASettlementOnTheSameDayGetNewNumbers) {
    runProgram(
        [] { return F_MainForm = new TF_MainForm; },
        [&](QWidget& window) {
            auto& main = static_cast<TF_MainForm&>(window);
            setUpTheShop(main);
            buyStock(main);
            sellAtTheCounter(main);
            ASSERT_EQ(DBO::QueryValue(QStringLiteral("SELECT j_sn FROM jxc_jhd")), "CJ26050410001");
            ASSERT_EQ(DBO::QueryValue(QStringLiteral("SELECT gl_djh FROM jxc_lsxsd")), "XS26050410001");
            settleThePeriod(main);
            EXPECT_EQ(DBO::QueryInt(QStringLiteral("SELECT COUNT(*) FROM jxc_jhd")), 0);
            buyStock(main);
            sellAtTheCounter(main);
            EXPECT_EQ(DBO::QueryValue(QStringLiteral("SELECT j_sn FROM jxc_jhd")), "CJ26050410002");
            EXPECT_EQ(DBO::QueryValue(QStringLiteral("SELECT gl_djh FROM jxc_lsxsd")), "XS26050410002");
            expectStock(kTea, 20);
            expectStock(kCup, 8);
            expectBooksAgree("documents after a settlement");
        });
}

// A whole day's money and stock across the windows, with the books checked after every step and the
// figures a shop checks computed by hand. Teas cost 30 and sell at 48, cups cost 12.50 and sell at 25.
// Morning: 10 teas and 6 cups bought on account (375 owed), 200 of it paid from the bank, 2 teas sent
// back (115 owed); 100 put on the member's card, two cups sold at the counter for 50 (30 from the card,
// 20 in cash); one point for every 10 spent from now on; 2 teas sold wholesale to the member on account
// (96 owed, 9 points), one brought back (48 owed); a cup sold wholesale for 25 in cash and brought back
// whole; 42 collected in cash and 6 written off (nothing owed); 3 teas moved to the second warehouse,
// counted there as 2 with one broken before the count's audit (1 left there).
// The till: the member's 2 teas for 96, a held and recalled tea for 48, one of the member's teas back;
// then a second shift selling one tea. Evening: the return to the supplier and the cup's return are
// cancelled, the transfer's cancel is declined at its negative-stock question, and the period is
// settled.
TEST_F(ShopDayTest, AMoneyDayAndTwoTillShiftsKeepTheBooksInAgreement) {
    const auto cash = [] { return cashAccount(QStringLiteral("现金")); };
    QString cupSale, cupReturn;
    runProgram([] { return F_MainForm = new TF_MainForm; },
               [&](QWidget& window) {
                   auto& main = static_cast<TF_MainForm&>(window);
                   setUpTheShop(main);
                   addWarehouse(main);
                   expectBooksAgree("setting up the shop");
                   buyStock(main, true);
                   expectBooksAgree("a purchase on account");
                   payTheSupplier(main);
                   EXPECT_DOUBLE_EQ(supplierBalance(), 175);
                   EXPECT_DOUBLE_EQ(cashAccount(QStringLiteral("工行帐号")), -200);
                   expectBooksAgree("the supplier's payment");
                   returnToSupplier(main);
                   expectWarehouses(kTea, 8, 0, 30);
                   EXPECT_DOUBLE_EQ(supplierBalance(), 115);
                   expectBooksAgree("a return to the supplier");
                   topUpTheCard(main);
                   EXPECT_DOUBLE_EQ(storedValue(), 100);
                   expectBooksAgree("a stored-value top-up");
                   sellAtTheCounter(main, 30);
                   EXPECT_DOUBLE_EQ(storedValue(), 70);
                   EXPECT_DOUBLE_EQ(cash(), 120);  // 100 topped up, 20 at the counter
                   expectBooksAgree("a counter sale partly from the card");
                   setPointsRule(main);
                   sellWholesale(main, 2, 0, 0);
                   expectWarehouses(kTea, 6, 0, 30);
                   EXPECT_DOUBLE_EQ(receivable(), 96);
                   EXPECT_DOUBLE_EQ(points(), 9);
                   expectBooksAgree("a wholesale sale on account");
                   customerReturnsPart(main);
                   expectWarehouses(kTea, 7, 0, 30);
                   EXPECT_DOUBLE_EQ(receivable(), 48);
                   EXPECT_DOUBLE_EQ(points(), 4);  // a return takes 4.8 back, rounded
                   expectBooksAgree("a part of it brought back");
                   cupSale = sellWholesale(main, 0, 1, 25);
                   expectWarehouses(kCup, 3, 0, 12.5);
                   EXPECT_DOUBLE_EQ(cash(), 145);
                   expectBooksAgree("a wholesale sale in cash");
                   customerReturnsWhole(main, cupSale);
                   cupReturn = DBO::QueryValue(
                       QStringLiteral("SELECT gl_djh FROM jxc_xsthd ORDER BY id DESC LIMIT 1"));
                   expectWarehouses(kCup, 4, 0, 12.5);
                   EXPECT_DOUBLE_EQ(cash(), 120);
                   EXPECT_DOUBLE_EQ(points(), 3);  // 2 earned, 2.5 taken back rounded
                   expectBooksAgree("a sale brought back whole");
                   collectWithWriteOff(main, 42, 6);
                   EXPECT_DOUBLE_EQ(receivable(), 0);
                   EXPECT_DOUBLE_EQ(cash(), 162);
                   expectBooksAgree("a collection with a write-off");
                   transferTeas(main);
                   expectWarehouses(kTea, 4, 3, 30);
                   expectBooksAgree("a transfer");
                   countWithALossBeforeItsAudit(main);
                   expectWarehouses(kTea, 4, 1, 30);
                   expectBooksAgree("a count");
               });
    setClock(10, 0);
    // The first hand-over counts every row of its operator's day: the morning's top-up of 100 too.
    runProgram([] { return F_PosMainForm = new TF_PosMainForm; },
               [&](QWidget& till) { memberShift(till, 100 + 96 + 48 - 48, 14); });
    setClock(15, 0);
    runProgram([] { return F_PosMainForm = new TF_PosMainForm; },
               [&](QWidget& till) { tillShift(till, 1, 50, 48, 18); });
    setClock(19, 0);
    runProgram([] { return F_MainForm = new TF_MainForm; },
               [&](QWidget& window) {
                   auto& main = static_cast<TF_MainForm&>(window);
                   expectWarehouses(kTea, 1, 1, 30);
                   EXPECT_DOUBLE_EQ(cash(), 306);  // 162, then 96 + 48 - 48 and 48 at the till
                   EXPECT_DOUBLE_EQ(points(), 7);  // 9 for the member's teas, 5 for the one back
                   const QString supplierReturn =
                       DBO::QueryValue(QStringLiteral("SELECT gl_djh FROM jxc_thd WHERE th_status = 1"));
                   cancelAudit(main, "menu1_btn", "btn_Menu1_Btn4", QStringLiteral("TF_Jthcx"),
                               QStringLiteral("djh"), supplierReturn);
                   expectWarehouses(kTea, 3, 1, 30);
                   EXPECT_DOUBLE_EQ(supplierBalance(), 175);
                   expectBooksAgree("the return to the supplier cancelled");
                   cancelAudit(main, "menu2_btn", "btn_Menu2_Btn6", QStringLiteral("TF_Xsdjcx"),
                               QStringLiteral("gl_djh"), cupReturn);
                   expectWarehouses(kCup, 3, 0, 12.5);
                   EXPECT_DOUBLE_EQ(cash(), 331);
                   EXPECT_DOUBLE_EQ(points(), 10);
                   expectBooksAgree("the cup's return cancelled");
                   // The transfer's cancel would take 3 teas from a warehouse holding 1: the owner
                   // declines the negative stock and nothing moves.
                   refuseTransferCancel(main);
                   expectWarehouses(kTea, 3, 1, 30);
                   expectBooksAgree("a declined cancel of the transfer");
                   expectEveryListFormatted();
                   settleThePeriod(main);
                   // The day's documents are gone into the settlement's summary; the books carry on.
                   EXPECT_EQ(DBO::QueryInt(QStringLiteral("SELECT COUNT(*) FROM jxc_lsxsd")), 0);
                   EXPECT_GT(DBO::QueryInt(QStringLiteral("SELECT COUNT(*) FROM jxc_nj")), 0);
                   expectBooksAgree("the period settled");
                   expectWarehouses(kTea, 3, 1, 30);
                   expectWarehouses(kCup, 3, 0, 12.5);
                   EXPECT_DOUBLE_EQ(supplierBalance(), 175);
                   EXPECT_DOUBLE_EQ(storedValue(), 70);
                   EXPECT_DOUBLE_EQ(points(), 10);
                   EXPECT_DOUBLE_EQ(receivable(), 0);
                   EXPECT_DOUBLE_EQ(cash(), 331);
                   EXPECT_DOUBLE_EQ(cashAccount(QStringLiteral("工行帐号")), -200);
               });
}

}  // namespace
