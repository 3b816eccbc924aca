/*
 * Drives the system settings window through its widgets and checks the result in the database, in
 * the reloaded Comm settings and in the mail that a loopback SMTP server receives. SetUp gets one
 * window from F_Xtcs, and FormActivate loads the stored rows into its fields. A test then edits
 * fields, saves, restores the defaults or sends a test mail, and reads the tables back. The window
 * is reused within a test, so FormActivate runs again wherever the fields have to match the
 * tables. Expected message boxes are scripted in a UiScript before the click that raises them.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <functional>

#include "admin/Xtcs.h"
#include "core/database/CommSanitize.h"
#include "core/database/InstallSettings.h"
#include "core/members/CommMail.h"
#include "core/schema/DComm.h"
#include "core/state/CommSettings.h"
#include "platform/NumberEdit.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/LoopbackPeers.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

// Every row of a table, for comparing before and after.
std::vector<QVariantList> rowsOf(const QString& table) {
    // The table name is inserted as text because SQL cannot bind an identifier as a parameter.
    // Sorting by id lets two snapshots be compared position by position, so a table passed here
    // needs an id column.
    return DBO::OpenSelectSql(QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(table)).data;
}

class XtcsTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        // The save checks refuse an empty company name or short name. Without this row content,
        // saves in the tests below would stop at the first check.
        exec("UPDATE jxc_company SET c_name = ?, c_jc = ?",
             {QStringLiteral("老街百货有限公司"), QStringLiteral("老街百货")});
        w = F_Xtcs();
        // Runs after the UPDATE so that the fields pick up the two names just stored.
        w->FormActivate();
    }
    // findChild returns null for an unknown object name and the callers use the result directly,
    // so the name has to match exactly. Looking boxes up by name lets the table-driven tests below
    // keep them as plain strings.
    QCheckBox* box(const char* name) const { return w->findChild<QCheckBox*>(QLatin1String(name)); }
    // Makes the mailbox an own one that passes the checks.
    void ownMailbox(const QString& smtp = QStringLiteral("smtp.example.com")) {
        // Item 0 of comLx means no mailbox, item 1 an own one and item 2 the shared one. The type
        // is chosen first because the SMTP fields are hidden while item 2 is selected. The code
        // field tsqpwd stays untouched, so a mail sent after this logs in with the code stored in
        // e_sqpwd.
        Person(w).choose(QStringLiteral("comLx"), w->comLx->itemText(1));
        Person(w).fill(w->temail, QStringLiteral("shop@example.com"));
        Person(w).fill(w->tsmtp, smtp);
    }
    static void setMailIni(const QString& key, const QVariant& v) {
        // The local object writes its pending change to the ini file when it is destroyed at the
        // end of the call. The value then stays there until another call replaces it.
        QSettings ini(InstallSettings::filePath(), QSettings::IniFormat);
        ini.setValue(key, v);
    }
    TF_Xtcs* w = nullptr;
};

TEST_F(XtcsTest, SaveStoresEveryTabReloadsTheSettingsAndKeepsWhatItDoesNotShow) {
    // The test touches no widget for these columns. A save that rewrote the whole row from the
    // form would lose them; the last six entries of the stored table below check that they
    // survive.
    exec(
        "UPDATE jxc_xtcs SET cs_shtc = 1, cs_cs007 = 1, cs_tmscff = 2, cs_wxzf = 1, cs_mchid = 'M-77', "
        "cs_employdate = '2021-07-15'");
    // A date far ahead, so that the empty e_date found at the end can come only from the save.
    exec("UPDATE jxc_email SET e_date = '2031-01-01'");
    w->FormActivate();
    EXPECT_EQ(w->cxPage->currentIndex(), 0);
    EXPECT_EQ(w->tname->text(), "老街百货有限公司");

    Person(w).fill(w->tjc, QStringLiteral("一二三四五六七八九十一二三四五六七八"));  // 18 characters
    Person(w).fill(w->ttele, QStringLiteral(" 0571-8888'6666 "));
    // Items are picked by the text at an index, which keeps the captions out of the test. The
    // index itself is stored: item 2 here becomes cs_cgdj = 2, and item 3 of comTmlx becomes
    // pos_tmlx = 3.
    Person(w).choose(QStringLiteral("comCgdj"), w->comCgdj->itemText(2));
    Person(w).choose(QStringLiteral("comKxsl"), w->comKxsl->itemText(0));
    Person(w).choose(QStringLiteral("comTmlx"), w->comTmlx->itemText(3));
    box("chkShdj")->setChecked(true);
    box("chkKc")->setChecked(false);
    box("chkPossk")->setChecked(true);
    Person(w).tick(w->chkDkqx, false);
    Person(w).tick(w->chkCgyh, true);
    // Three decimals here against four in tzjews below: the two differ so that the check of
    // Comm::csJews can tell which of them was used.
    Person(w).fill(w->tXsws, QString::number(3));
    Person(w).fill(w->tCbjs, QString::number(4));
    Person(w).fill(w->tPosfkws, QString::number(1));
    Person(w).fill(w->tXshbfh, QStringLiteral(" $ "));
    Person(w).fill(w->tjzqz, QStringLiteral("21"));
    Person(w).fill(w->tjsqz, QStringLiteral("22"));
    // Three is the largest value the checks accept for the POS decimals; the refusal test below
    // shows four being turned down for another of these fields.
    Person(w).fill(w->tjews, QString::number(3));

    // Values that only count while their tick is on: stored as 0 without it.
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "ticked" : "unticked");
        Person(w).tick(w->chkJhzk, on);
        // The number is typed in the unticked pass as well. The 0 expected there therefore shows
        // that the save drops a typed 0.85, not merely that the field was empty.
        Person(w).fill(w->tzdzk, QString::number(0.85));
        Person(w).tick(w->chkHs, on);
        Person(w).fill(w->tTax, QString::number(13));
        Person(w).tick(w->chkZjews, on);
        Person(w).fill(w->tzjews, QString::number(4));
        Person(w).tick(w->chkXsdhs, on);
        Person(w).fill(w->txsdhs, QString::number(20));
        Person(w).tick(w->chkCgdhs, on);
        Person(w).fill(w->tcgdhs, QString::number(30));
        w->btnOKClick();
        EXPECT_EQ(w->result(), QDialog::Accepted);
        const DBO::Rows r = DBO::OpenSelectSql(
            "SELECT cs_zdzk, cs_jhzk, cs_tax, cs_hs, cs_jews, cs_zjews, cs_cs005, cs_cs015, cs_cs006, "
            "cs_cs019 "
            "FROM jxc_xtcs");
        EXPECT_EQ(r.text(0, "cs_zdzk"), on ? "0.85" : "0");
        EXPECT_EQ(r.text(0, "cs_tax"), on ? "13" : "0");
        EXPECT_EQ(r.text(0, "cs_jews"), on ? "4" : "0");
        EXPECT_EQ(r.text(0, "cs_cs005"), on ? "20" : "0");
        EXPECT_EQ(r.text(0, "cs_cs006"), on ? "30" : "0");
        const QString tick = on ? "1" : "0";
        // The ticks are stored in columns of their own beside the numbers, so a number of 0 and a
        // flag of 0 have to arrive together in the unticked pass.
        for (const char* flag : {"cs_jhzk", "cs_hs", "cs_zjews", "cs_cs015", "cs_cs019"})
            EXPECT_EQ(r.text(0, flag), tick) << flag;
        // The settings are loaded again at once: total decimals follow the amount decimals when off.
        EXPECT_EQ(Comm::csJews, on ? "4" : "3");
        EXPECT_EQ(Comm::settings.lowestDiscount(), on ? 0.85 : 0.0);
        w->FormActivate();  // the next pass starts from what this one saved
    }
    // A negative lowest discount is never stored.
    w->FormActivate();
    // The reload has just brought back the ticked state of the last pass, so chkJhzk is on. The 0
    // found afterwards therefore comes from the rule on negative numbers and not from a missing
    // tick.
    Person(w).fill(w->tzdzk, QString::number(-0.5));
    w->btnOKClick();
    EXPECT_EQ(value("SELECT cs_zdzk FROM jxc_xtcs"), "0");

    const DBO::Rows c = DBO::OpenSelectSql("SELECT c_name, c_jc, c_tele FROM jxc_company");
    EXPECT_EQ(c.text(0, "c_name"), "老街百货有限公司");
    // Eighteen characters were typed and sixteen are stored: the final 七八 is cut off. The reloaded
    // Comm::companyShortName has to show the same shortened text.
    EXPECT_EQ(c.text(0, "c_jc"), QStringLiteral("一二三四五六七八九十一二三四五六"));
    // trimmed and sanitised: no quote reaches the table
    EXPECT_EQ(c.text(0, "c_tele"), Comm::SanitizeInputKeepMath("0571-8888'6666"));
    // The expected value above comes from the sanitiser itself and would follow any change in it.
    // This line fixes the one property that matters whatever the sanitiser puts in place of the
    // quote.
    EXPECT_FALSE(c.text(0, "c_tele").contains('\''));
    EXPECT_EQ(Comm::companyShortName, QStringLiteral("一二三四五六七八九十一二三四五六"));
    const DBO::Rows x = DBO::OpenSelectSql("SELECT * FROM jxc_xtcs");
    // Pairs of column and expected text. The entries up to cs_hbfh were written from widgets, with
    // \" $ \" trimmed to \"$\"; those from cs_shtc on were set by the UPDATE at the start and must
    // come through several saves unchanged.
    const std::pair<const char*, const char*> stored[] = {
        {"cs_cgdj", "2"},    {"cs_cs004", "0"}, {"cs_shdj", "1"},     {"cs_kc", "0"},
        {"cs_possk", "1"},   {"cs_cgyh", "1"},  {"cs_xsws", "3"},     {"cs_cbjs", "4"},
        {"cs_posfkws", "1"}, {"cs_hbfh", "$"},  {"cs_shtc", "1"},     {"cs_cs007", "1"},
        {"cs_tmscff", "2"},  {"cs_wxzf", "1"},  {"cs_mchid", "M-77"}, {"cs_employdate", "2021-07-15"},
    };
    for (const auto& [column, expected] : stored) EXPECT_EQ(x.text(0, column), expected) << column;
    const DBO::Rows p =
        DBO::OpenSelectSql("SELECT pos_tmlx, pos_jzqz, pos_jsqz, pos_jews, pos_dkqx FROM jxc_poscs");
    // Joining the five columns into one string makes a failure show them together. The parts are
    // item 3 of comTmlx, the two prefixes, the decimals and the cleared chkDkqx.
    EXPECT_EQ(p.text(0, "pos_tmlx") + "|" + p.text(0, "pos_jzqz") + "|" + p.text(0, "pos_jsqz") + "|" +
                  p.text(0, "pos_jews") + "|" + p.text(0, "pos_dkqx"),
              "3|21|22|3|0");
    // Every save makes the daily mail due again.
    EXPECT_EQ(value("SELECT e_date FROM jxc_email"), "");
    // The table holds the list index 0 in cs_cs004, while the reloaded setting holds 2400. The
    // translation happens on loading, so code that reads the column directly sees a different
    // number.
    EXPECT_EQ(Comm::csCs004, "2400");
    EXPECT_EQ(Comm::csHbfh, "$");
    EXPECT_EQ(Comm::AmountDecimals(), 3);
    EXPECT_TRUE(Comm::settings.auditOnSave());
    EXPECT_FALSE(Comm::settings.issueAtZeroStock());
    EXPECT_EQ(value("SELECT log_note FROM jxc_log ORDER BY id DESC LIMIT 1"), "修改系统设置");

    // So far the tables were checked; this covers the way back, from the stored rows into the
    // combo boxes, ticks, text and number fields.
    w->FormActivate();
    EXPECT_EQ(w->comCgdj->currentIndex(), 2);
    EXPECT_EQ(w->comTmlx->currentIndex(), 3);
    EXPECT_TRUE(box("chkShdj")->isChecked());
    EXPECT_TRUE(w->chkCgyh->isChecked());
    EXPECT_EQ(w->tjzqz->text(), "21");
    EXPECT_EQ(w->tXsws->value(), 3);
}

TEST_F(XtcsTest, F5SavesANumberTypedButNotYetConfirmed) {
    w->show();
    QApplication::setActiveWindow(w);
    // tzdzk can take the focus only while its tab page is the current one, so the page is switched
    // before setFocus.
    w->cxPage->setCurrentIndex(1);
    // Without this tick the discount would be stored as 0 and the test could not see whether the
    // typed number arrived.
    Person(w).tick(w->chkJhzk, true);
    w->tzdzk->setFocus();
    // Focus takes effect only in an active window. Both conditions are asserted, because otherwise
    // the field would not be in the middle of an edit when F5 arrives.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    ASSERT_TRUE(w->tzdzk->hasFocus());
    // No Enter and no change of focus follows the typing, so the number is still pending. The F5
    // handling has to take it over before it saves, or the old value would be stored.
    QTest::keyClicks(w->tzdzk, "0.8");
    QTest::keyClick(w->tzdzk, Qt::Key_F5);
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(value("SELECT cs_zdzk FROM jxc_xtcs"), "0.8");
}

TEST_F(XtcsTest, ChecksRefuseInOrderAndLeaveEveryTableUntouched) {
    // Each case starts from freshly loaded, valid fields, breaks what its lambda names and expects
    // the matching message. The lambdas take the window as a parameter, so the table needs no
    // access to the fixture.
    const struct {
        const char* message;
        std::function<void(TF_Xtcs&)> set;
    } cases[] = {
        {"公司信息必须填写！", [](TF_Xtcs& x) { x.tname->setText("  "); }},
        {"公司信息必须填写！", [](TF_Xtcs& x) { x.tjc->clear(); }},
        {"POS金额小数位数、POS单价小数位数、\r\n\r\nPOS重量小数位数，不能超过3位",
         [](TF_Xtcs& x) { x.tzlws->setValue(4); }},
        {"计重前缀和计数前缀不能相同！", [](TF_Xtcs& x) { x.tjsqz->setText(x.tjzqz->text()); }},
        {"邮箱地址必须输入！", [](TF_Xtcs& x) { x.comLx->setCurrentIndex(2); }},
        {"邮箱地址不对，请重新输入！",
         [](TF_Xtcs& x) {
             Person(&x).choose(QStringLiteral("comLx"), x.comLx->itemText(2));
             // The domain has no dot. The same address with .com added gets past this check in the
             // cases that follow.
             Person(&x).fill(x.temail, "shop@example");
         }},
        {"SMTP邮件服务器和邮箱授权密码必须输入！",
         [](TF_Xtcs& x) {
             Person(&x).choose(QStringLiteral("comLx"), x.comLx->itemText(1));
             Person(&x).fill(x.temail, "shop@example.com");
             Person(&x).fill(x.tsmtp, "smtp.example.com");
         }},
        {"SMTP邮件服务器不正确，请重新输入！",
         [](TF_Xtcs& x) {
             Person(&x).choose(QStringLiteral("comLx"), x.comLx->itemText(1));
             Person(&x).fill(x.temail, "shop@example.com");
             Person(&x).fill(x.tsmtp, "localhost");
             // A code is typed so that the check for missing server or code passes and the one on
             // the server's form is reached. \"localhost\" fails that one because of its form, not
             // because it is empty.
             Person(&x).fill(x.tsqpwd, "code");
         }},
        {"SMTP邮件服务器不正确，请重新输入！",
         [](TF_Xtcs& x) {
             Person(&x).choose(QStringLiteral("comLx"), x.comLx->itemText(1));
             Person(&x).fill(x.temail, "shop@example.com");
             // The host part is fine here; the port, 4650x, is not a number.
             Person(&x).fill(x.tsmtp, "smtp.qq.com:4650x");
             Person(&x).fill(x.tsqpwd, "code");
         }},
    };
    // The log is in the list as well, since a refused save must not leave an entry about changed
    // settings.
    const QStringList tables = {"jxc_company", "jxc_xtcs", "jxc_poscs", "jxc_email", "jxc_log"};
    std::vector<std::vector<QVariantList>> before;
    for (const QString& t : tables) before.push_back(rowsOf(t));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Reloading undoes what the previous case did to the fields, so one broken value cannot
        // cause the next case's message.
        w->FormActivate();
        // Clears the dialog result so that the check after the click speaks for this case alone.
        w->setResult(0);
        c.set(*w);
        UiScript ui;
        // The message has to be scripted first, because the box opens while btnOKClick is still
        // running.
        ui.info(QString::fromUtf8(c.message));
        w->btnOKClick();
        EXPECT_TRUE(ui.finished());
        EXPECT_NE(w->result(), QDialog::Accepted);
    }
    // Switching separate goods receipts on asks first; "no" unticks the box and stops.
    for (const char* name : {"chkSprk", "chkSpck"}) {
        w->FormActivate();
        // The tick is set in the form while the stored flag is still off, and this step from off
        // to on is what raises the question.
        box(name)->setChecked(true);
        UiScript ui;
        ui.ask(false);
        w->btnOKClick();
        EXPECT_TRUE(ui.finished());
        EXPECT_TRUE(ui.lastText().contains(QStringLiteral("确认启用商品")));
        EXPECT_FALSE(box(name)->isChecked());
    }
    // The snapshot was taken once, before the first case, so a write by any refusal or by a
    // declined question would show up here.
    for (int i = 0; i < tables.size(); ++i)
        EXPECT_EQ(rowsOf(tables[i]), before[i]) << tables[i].toStdString();
}

// Outstanding lines: switching the function off is refused while it was on; lines left over while it
// was off are completed, and their documents with them.
TEST_F(XtcsTest, SwitchingReceiptsOrIssuesOffWithOutstandingLines) {
    // In both data sets G1 is complete, while G2 (5 ordered, 2 done, 1 in the qxsl column) and G3
    // (4 ordered, 0 done) are open. The refusal names a single line, the one with G3 on the second
    // document.
    const struct {
        const char* flag;
        const char* column;
        const char* lines;
        const char* header;
        const char* refusal;
    } kinds[] = {
        {"chkSprk", "cs_sprk",
         "INSERT INTO jxc_jhsp (j_sn, g_sn, jh_sl, jh_rksl, jh_qxsl) VALUES "
         "('CJ1', 'G1', 5, 5, 0), ('CJ1', 'G2', 5, 2, 1), ('CJ2', 'G3', 4, 0, 0)",
         "INSERT INTO jxc_jhd (j_sn, j_crk) VALUES ('CJ1', 0), ('CJ2', 0)",
         "至少有一种商品没有完成入库，\r\n\r\n单据号：CJ2，商品编号：G3\r\n\r\n不能取消商品入库功能！"},
        {"chkSpck", "cs_spck",
         "INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_sl, ls_cksl, ls_qxsl) VALUES "
         "('XS1', 'G1', 5, 5, 0), ('XS1', 'G2', 5, 2, 1), ('XS2', 'G3', 4, 0, 0)",
         "INSERT INTO jxc_lsxsd (gl_djh, ls_crk) VALUES ('XS1', 0), ('XS2', 0)",
         "至少有一种商品没有完成出库，\r\n\r\n单据号：XS2，商品编号：G3\r\n\r\n不能取消商品出库功能！"},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.flag);
        exec(k.lines);
        exec(k.header);
        // Stored as on, loaded, then unticked: the save sees a change from on to off and refuses
        // while open lines exist.
        exec(QStringLiteral("UPDATE jxc_xtcs SET %1 = 1").arg(k.column));
        w->FormActivate();
        box(k.flag)->setChecked(false);
        {
            UiScript ui;
            ui.info(QString::fromUtf8(k.refusal));
            w->btnOKClick();
            EXPECT_TRUE(ui.finished());
        }
        EXPECT_EQ(value(QStringLiteral("SELECT %1 FROM jxc_xtcs").arg(k.column)), "1");

        // Now the stored flag is off before the form loads, so the save sees no change. It accepts
        // and completes the lines that the refusal left open.
        exec(QStringLiteral("UPDATE jxc_xtcs SET %1 = 0").arg(k.column));
        w->FormActivate();
        w->btnOKClick();
        EXPECT_EQ(w->result(), QDialog::Accepted);
    }
    // G2 goes from 2 to 5 with its qxsl column back at 0, and G3 from 0 to 4. Together with the
    // untouched G1 that makes three complete lines.
    EXPECT_EQ(value("SELECT COUNT(*) FROM jxc_jhsp WHERE jh_rksl = jh_sl AND jh_qxsl = 0"), "3");
    EXPECT_EQ(value("SELECT COUNT(*) FROM jxc_lsxssp WHERE ls_cksl = ls_sl AND ls_qxsl = 0"), "3");
    // Completing the lines also has to mark their documents: both headers started with 0 in this
    // column.
    EXPECT_EQ(value("SELECT COUNT(*) FROM jxc_jhd WHERE j_crk = 1"), "2");
    EXPECT_EQ(value("SELECT COUNT(*) FROM jxc_lsxsd WHERE ls_crk = 1"), "2");
}

TEST_F(XtcsTest, MailCodeIsNeverShownAndAnUntouchedFieldKeepsIt) {
    // e_fj1 is switched on here for the end of the test, where turning the mail off has to clear
    // it.
    exec(
        "UPDATE jxc_email SET e_lx = 1, e_email = 'shop@example.com', e_smtp = 'smtp.example.com', "
        "e_sqpwd = 'auth-code-1', e_fj1 = 1");
    exec("UPDATE jxc_xtcs SET cs_key = 'merchant-key-9'");
    w->FormActivate();
    EXPECT_EQ(w->tsqpwd->echoMode(), QLineEdit::Password);
    // The search is recursive and covers fields on every tab. Password echo hides a text only on
    // screen, and text() would still return it, so the codes must not be loaded into a field at
    // all.
    for (QLineEdit* e : w->findChildren<QLineEdit*>()) {
        EXPECT_FALSE(e->text().contains("auth-code-1")) << e->objectName().toStdString();
        EXPECT_FALSE(e->text().contains("merchant-key-9")) << e->objectName().toStdString();
    }
    EXPECT_FALSE(w->tsqpwd->placeholderText().isEmpty());  // says a code is set
    // Saved with the code field left blank: blank means keep the stored code, not erase it. The
    // merchant key, which the form does not show either, has to survive in the same way.
    w->btnOKClick();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(value("SELECT e_sqpwd FROM jxc_email"), "auth-code-1");
    EXPECT_EQ(value("SELECT e_send FROM jxc_email"), "1");
    EXPECT_EQ(value("SELECT cs_key FROM jxc_xtcs"), "merchant-key-9");

    w->FormActivate();
    // The blanks around the new code are trimmed before it replaces the old one.
    Person(w).fill(w->tsqpwd, QStringLiteral(" auth-code-2 "));
    w->btnOKClick();
    EXPECT_EQ(value("SELECT e_sqpwd FROM jxc_email"), "auth-code-2");

    // Turning the mail off stops the daily sending and its attachments.
    w->FormActivate();
    Person(w).choose(QStringLiteral("comLx"), w->comLx->itemText(0));
    w->btnOKClick();
    EXPECT_EQ(value("SELECT e_send || '|' || e_fj1 FROM jxc_email"), "0|0");
}

TEST_F(XtcsTest, RestoreDefaultsThenTheUpgradeLadderKeepsUserData) {
    DComm::UpgradeDatabase();  // a current database, as after the first login
    // What the shop entered since: goods with special points, its own courier, a contract, a role,
    // documents with stored amounts, company details.
    exec("UPDATE jxc_goods SET g_tssp = 1, g_tsjf = 3");
    exec("INSERT INTO jxc_goods (g_sn, g_name, g_tssp, g_tsjf) VALUES ('G9', '特价毛巾', 1, 2)");
    // Removes a courier from the list. If the upgrade put it back, the comparison of jxc_kdgs at
    // the end would fail.
    exec("DELETE FROM jxc_kdgs WHERE kg_sn = '1018'");
    exec("INSERT INTO jxc_kdgs (kg_sn, kg_name) VALUES ('2001', '同城快递')");
    exec("INSERT INTO jxc_htgl (gl_djh, ht_name, a_name) VALUES ('HT1', '年度合同', 'admin')");
    exec("INSERT INTO jxc_role (r_sn, r_name, cggl, xsgl) VALUES ('100002', '收银员', '1010', '0110')");
    // The amounts of this document are stored as given; an upgrade step that recalculated them
    // would change the row.
    exec("INSERT INTO jxc_jhd (j_sn, j_status, j_yfje, j_sfje, j_yhje) VALUES ('JH9', 1, 100, 100, 5)");
    exec("INSERT INTO jxc_xjyh (gl_djh, xj_je) VALUES ('FK0009', 30)");
    exec("UPDATE jxc_gnb SET gn_jz = 999");
    // Values the restore has to replace: the number of decimals goes from 4 back to 2, and chkSpbh
    // comes back ticked.
    exec("UPDATE jxc_xtcs SET cs_spbh = 0, cs_xsws = 4, cs_key = 'merchant-key-9'");
    exec("UPDATE jxc_poscs SET pos_jzqz = '27'");
    exec("UPDATE jxc_email SET e_lx = 1, e_sqpwd = 'auth-code-1'");
    // jxc_xtcs, jxc_poscs and jxc_email are left out because the restore is meant to change them.
    // The snapshot is taken before the restore, so the final comparison covers both the restore
    // and the second upgrade.
    const QStringList kept = {"jxc_goods", "jxc_kdgs", "jxc_htgl", "jxc_role",
                              "jxc_jhd",   "jxc_xjyh", "jxc_gnb",  "jxc_company"};
    std::vector<std::vector<QVariantList>> before;
    for (const QString& t : kept) before.push_back(rowsOf(t));

    w->FormActivate();
    {
        UiScript ui;
        ui.ask(false, QStringLiteral("您的操作要恢复系统默认设置，确认吗？"));
        w->btnDefaultClick();
        EXPECT_TRUE(ui.finished());
    }
    EXPECT_EQ(value("SELECT cs_xsws FROM jxc_xtcs"), "4");
    {
        UiScript ui;
        ui.ask(true).info(QStringLiteral("默认系统设置已恢复！"));
        w->btnDefaultClick();
        EXPECT_TRUE(ui.finished());
    }
    EXPECT_EQ(w->cxPage->currentIndex(), 1);
    // FormActivate is not called after the restore, so btnDefaultClick itself has to refresh the
    // fields and the loaded settings.
    EXPECT_EQ(w->tXsws->value(), 2);
    EXPECT_TRUE(box("chkSpbh")->isChecked());
    EXPECT_EQ(w->tjzqz->text(), "24");
    EXPECT_EQ(w->comLx->currentIndex(), 0);
    EXPECT_EQ(Comm::AmountDecimals(), 2);
    EXPECT_EQ(value("SELECT cs_employdate || '|' || cs_key FROM jxc_xtcs"), "1900-01-01|");
    EXPECT_EQ(value("SELECT e_sqpwd FROM jxc_email"), "");
    // The settings live in a single row; a restore that added a second one would leave readers
    // with two to choose from.
    EXPECT_EQ(value("SELECT COUNT(*) FROM jxc_xtcs"), "1");
    EXPECT_EQ(value("SELECT log_note FROM jxc_log ORDER BY id DESC LIMIT 1"), "恢复默认系统设置");

    // The next login runs the whole ladder again over the current database.
    DComm::UpgradeDatabase();
    for (int i = 0; i < kept.size(); ++i) EXPECT_EQ(rowsOf(kept[i]), before[i]) << kept[i].toStdString();
    EXPECT_EQ(value("SELECT cs_xsws FROM jxc_xtcs"), "2");
    // The restore leaves the placeholder date 1900-01-01, and the upgrade run replaces it with
    // another one.
    EXPECT_NE(value("SELECT cs_employdate FROM jxc_xtcs"), "1900-01-01");
}

TEST_F(XtcsTest, RestoreIsRefusedWhileGoodsAwaitTheirReceipt) {
    exec("INSERT INTO jxc_jhsp (j_sn, g_sn, jh_sl, jh_rksl, jh_qxsl) VALUES ('CJ7', 'G7', 3, 1, 0)");
    exec("UPDATE jxc_xtcs SET cs_sprk = 1");
    // The form is not reloaded after the UPDATE, so the refusal has to come from the tables and
    // not from the ticks loaded in SetUp. No question is scripted: the open line, 1 of 3 received,
    // stops the restore before it asks.
    UiScript ui;
    ui.info(QStringLiteral(
        "至少有一种商品没有完成入库，\r\n\r\n单据号：CJ7，商品编号：G7\r\n\r\n不能取消商品入库功能！"));
    w->btnDefaultClick();
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(value("SELECT cs_sprk FROM jxc_xtcs"), "1");
}

TEST_F(XtcsTest, TestMailGoesThroughTheSmtpClientWithTheStoredCode) {
    exec("UPDATE jxc_email SET e_sqpwd = 'auth-code-1'");
    // The first flag makes the server offer encryption, the second makes it refuse the mail. The
    // port is known only at run time, which is why the host text is built from sink.port().
    SmtpSink sink({true, false});
    // Lets the client check the test server's certificate during STARTTLS.
    setMailIni("Mail/CaFile", TestCertificate::get().certFile);
    const QString sinkHost = QStringLiteral("127.0.0.1:%1").arg(sink.port());
    w->FormActivate();
    ownMailbox(sinkHost);
    {
        UiScript ui;
        ui.info(QStringLiteral("邮件发送成功！"));
        w->btnEmailClick();
        EXPECT_TRUE(ui.finished());
    }
    // An assertion that stops the test, because the next line reads the first element.
    ASSERT_EQ(sink.mails().size(), 1);
    const ReceivedMail mail = sink.mails()[0];
    EXPECT_EQ(mail.subject(), QStringLiteral("测试邮件"));
    EXPECT_TRUE(mail.startTls);
    EXPECT_EQ(mail.mailFrom, "shop@example.com");
    EXPECT_EQ(mail.rcptTo, "shop@example.com");
    EXPECT_EQ(mail.authUser, "shop@example.com");
    EXPECT_EQ(mail.authPassword, "auth-code-1");
    EXPECT_TRUE(mail.headers.value("x-priority").startsWith("2"));
    EXPECT_EQ(QString::fromUtf8(mail.parts.value(0).content), QStringLiteral("测试邮件，没有其他信息了。"));
    EXPECT_EQ(value("SELECT e_lx FROM jxc_email"), "0") << "the test mail saves nothing";

    // The shared mailbox logs in with the installation's account and mails the address typed here.
    setMailIni("Mail/Sender", QStringLiteral("sender@example.com"));
    setMailIni("Mail/Host", sinkHost);
    setMailIni("Mail/Code", QStringLiteral("shared-code"));
    // Leaves smtp.example.com in the own-server field before switching to the shared mailbox. The
    // mail still reaches the sink, which shows that the host came from the ini file.
    ownMailbox();
    Person(w).choose(QStringLiteral("comLx"), w->comLx->itemText(2));
    Person(w).fill(w->temail, QStringLiteral("owner@example.com"));
    {
        UiScript ui;
        ui.info(QStringLiteral("邮件发送成功！"));
        w->btnEmailClick();
        EXPECT_TRUE(ui.finished());
    }
    ASSERT_EQ(sink.mails().size(), 2);
    EXPECT_EQ(sink.mails()[1].authUser, "sender@example.com");
    EXPECT_EQ(sink.mails()[1].authPassword, "shared-code");
    EXPECT_EQ(sink.mails()[1].mailFrom, "sender@example.com");
    EXPECT_EQ(sink.mails()[1].rcptTo, "owner@example.com");
    setMailIni("Mail/Code", QString());

    // What the user sees when the mail cannot go out.
    SmtpSink refusing({true, true});
    SmtpSink plain({false, false});
    const struct {
        const char* expected;
        std::function<void()> set;
        bool withReason;
    } cases[] = {
        {"邮箱地址不对，请重新输入！",
         [&] {
             ownMailbox();
             Person(w).fill(w->temail, "shop");
         },
         false},
        {"系统邮箱未配置",
         [&] {
             ownMailbox();
             Person(w).choose(QStringLiteral("comLx"), w->comLx->itemText(2));
         },
         false},
        {"邮件发送失败！", [&] { ownMailbox(QStringLiteral("127.0.0.1:%1").arg(refusing.port())); }, true},
        {"邮件发送失败！", [&] { ownMailbox(QStringLiteral("127.0.0.1:%1").arg(ClosedLoopbackPort())); },
         true},
        {"邮件发送失败！", [&] { ownMailbox(QStringLiteral("127.0.0.1:%1").arg(plain.port())); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        w->FormActivate();
        c.set();
        UiScript ui;
        // Accepts any text; the message is compared below through lastText(), since some cases end
        // with a reason that cannot be given in advance.
        ui.info();
        w->btnEmailClick();
        EXPECT_TRUE(ui.finished());
        const QString expected = QString::fromUtf8(c.expected);
        // Only the fixed first part is compared exactly. The reason after the blank line differs
        // with the failure, so it merely has to be there.
        if (c.withReason) {
            const QString head = expected + QStringLiteral("\r\n\r\n");
            EXPECT_TRUE(ui.lastText().startsWith(head) && ui.lastText().size() > head.size())
                << ui.lastText().toStdString();
        } else {
            EXPECT_EQ(ui.lastText(), expected);
        }
        EXPECT_FALSE(ui.lastText().contains("auth-code-1"));
    }
    // No mailbox chosen: the button does nothing at all (no note, no mail).
    w->FormActivate();
    ownMailbox();
    Person(w).choose(QStringLiteral("comLx"), w->comLx->itemText(0));
    {
        UiScript ui;
        w->btnEmailClick();
        EXPECT_TRUE(ui.shown().isEmpty()) << ui.shown().join(' ').toStdString();
    }
    EXPECT_EQ(sink.mails().size(), 2);
    EXPECT_TRUE(refusing.mails().isEmpty());
    // Without encryption on offer the client has to give up before logging in; commands() records
    // what it sent to the server.
    EXPECT_FALSE(plain.commands().contains("AUTH")) << "the code went to a server without encryption";
}

TEST_F(XtcsTest, MailGroupOnlyForTheAdministratorAndTheSharedMailboxHidesTheOwnAccountFields) {
    Person(w).choose(QStringLiteral("comLx"), w->comLx->itemText(2));
    // The window is not shown in this test, so isVisible() would be false for any field.
    // isHidden() reports whether the field itself was hidden.
    EXPECT_TRUE(w->tsmtp->isHidden());
    EXPECT_TRUE(w->tsqpwd->isHidden());
    EXPECT_TRUE(w->btnMenu->isHidden());
    Person(w).choose(QStringLiteral("comLx"), w->comLx->itemText(1));
    EXPECT_FALSE(w->tsmtp->isHidden());
    w->fillProviderSmtp(1);
    EXPECT_EQ(w->tsmtp->text(), "smtp.qq.com");
    EXPECT_FALSE(w->RzGroupBox_EMail->isHidden());
    // The role is read when the form loads, so the mail group disappears with the next
    // FormActivate and not with this assignment.
    Comm::roleSn = QStringLiteral("100002");
    w->FormActivate();
    EXPECT_TRUE(w->RzGroupBox_EMail->isHidden());
}

}  // namespace
