/*
 * Checks the window that closes a cashier's shift: it adds up sales, top-ups, returns and cash
 * entries, stores a jxc_poshb row and prints a slip with its figures. The tests insert the source
 * rows with the fixture's helpers, call open() with the start of the shift and press keys as the
 * cashier would. The second page of the same window lists earlier hand-overs. The last test goes
 * through the till's own menu, to see how the start time passes into the window and how the till
 * carries on afterwards.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QTabWidget>

#include "core/state/CommArgs.h"
#include "kit/PeriodMenu.h"
#include "kit/SqlRowModel.h"
#include "kit/report/Report.h"
#include "platform/AppPaths.h"
#include "platform/DataGrid.h"
#include "terminal/PosHandOver.h"
#include "terminal/Posxs_Hb.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"
#include "tests/terminal/TerminalFixture.h"

namespace {

// The hand-over at 18:00 of a shift the till started at 14:00, slips printed to files.
class Posxs_HbTest : public TerminalFixture {
protected:
    void SetUp() override {
        TerminalFixture::SetUp();
        // Set after the base SetUp so that 18:00 is the time that holds in the tests. It becomes
        // the end of the shift, and later sales must not be counted.
        Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(18, 0)));
        Report::installShippedTemplates();
        Report::capturePrintsInto(home());
        // At 0 a print goes straight to the captured jobs; the history test sets 1 and gets the
        // preview dialog instead.
        exec("UPDATE jxc_posprint SET pp_bzxx = 0");
    }
    void TearDown() override {
        Report::capturePrintsInto({});
        TerminalFixture::TearDown();
    }
    // `due` fills both amount columns, `card` goes to pos_yhk and `roundOff` to ls_yhje, and the
    // remaining tenders are fixed at 0. Tenders are not checked against the due, so a caller can
    // store odd rows, such as 5 in cash with nothing due.
    static void sale(const char* no, const char* when, const char* op, const char* channel, double due,
                     double cash, double card, double weChat, double change, double roundOff) {
        exec(
            "INSERT INTO jxc_lsxsd (gl_djh, ls_xsrq, a_name, ls_zt, ls_yfje, ls_sfje, pos_xj, pos_czk, "
            "pos_yhk, "
            "pos_djq, pos_wxje, pos_zfbje, pos_zlje, ls_yhje, ls_status) VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?, "
            "0, ?, "
            "0, ?, ?, 1)",
            {no, when, QString::fromUtf8(op), channel, due, due, cash, card, weChat, change, roundOff});
    }
    // `flag` is "r" for money put in and "c" for money taken out; the callers pass a positive
    // amount for both.
    static void cash(const char* flag, const char* when, const char* op, double amount) {
        exec(
            "INSERT INTO jxc_crk (gl_djh, crk_rq, crk_flag, crk_je, crk_note, a_name, a_name2) VALUES "
            "('', ?, ?, ?, '', ?, '')",
            {when, flag, amount, QString::fromUtf8(op)});
    }
    // `card` is stored in xf_xyk here, unlike in sale(), and the change is fixed at 0, so cash and
    // card should add up to the amount: 200 + 100 = 300.
    static void topUp(const char* when, const char* op, double amount, double cash, double card) {
        exec(
            "INSERT INTO jxc_hyxf (gl_djh, hy_sn, xf_rq, xf_je, xf_xj, xf_xyk, xf_wxje, xf_zfbje, xf_zlje, "
            "a_name) VALUES ('', '100001', ?, ?, ?, ?, 0, 0, 0, ?)",
            {when, amount, cash, card, QString::fromUtf8(op)});
    }
    // `refund` is passed as a negative amount and fills three columns. The time is fixed at 16:30,
    // inside the shift, so the operator decides whether the return counts.
    static void tillReturn(const char* no, const char* op, double refund) {
        exec(
            "INSERT INTO jxc_posxsd (gl_djh, pos_xsrq, a_name, pos_yfje, pos_sfje, pos_xj, pos_note) VALUES "
            "(?, '2024-03-20 16:30:00', ?, ?, ?, ?, '')",
            {no, QString::fromUtf8(op), refund, refund, refund});
    }
    // The shift in the window, shown as the till shows it.
    TF_Posxs_Hb* open(const QString& start = QStringLiteral("2024-03-20 14:00:00")) {
        TF_Posxs_Hb* w = F_Posxs_Hb();
        // The start goes in before activation, so that the figures shown afterwards belong to this
        // shift.
        w->setShiftStart(start);
        w->FormActivate();
        return w;
    }
    // `figure` must be one of the window's own names: value() gives a null label for an unknown
    // one.
    static QString shown(TF_Posxs_Hb* w, const char* figure) {
        return w->figureLabels.value(QString::fromLatin1(figure))->text();
    }
};

TEST_F(Posxs_HbTest, CountsTheCashiersShiftFromItsStartDayAndStoresAndPrintsTheSlip) {
    // The cashier's sales of 1000, partly by card and WeChat: one at 09:30 of a shift started at 14:00.
    sale("XS24032010001", "2024-03-20 09:30:00", "admin", "pos", 600, 620, 0, 0, 20, 0);
    // Here 300 + 100 meets the 400 without cash. The 0.5 must be reported as mlje and leave the
    // totals alone.
    sale("XS24032010002", "2024-03-20 15:00:00", "admin", "pos", 400, 0, 300, 100, 0, 0.5);
    // Not counted: the day before, after now, another cashier, the back office, nothing due.
    sale("XS24031910001", "2024-03-19 13:00:00", "admin", "pos", 999, 999, 0, 0, 0, 0);
    sale("XS24032010003", "2024-03-20 19:00:00", "admin", "pos", 888, 888, 0, 0, 0, 0);
    sale("XS24032010004", "2024-03-20 15:00:00", "小李", "pos", 777, 777, 0, 0, 0, 0);
    sale("XS24032010005", "2024-03-20", "admin", "qtxs", 666, 666, 0, 0, 0, 0);
    // Its cash of 5 would raise xj from 620 to 625 if the sale were counted.
    sale("XS24032010006", "2024-03-20 16:00:00", "admin", "pos", 0, 5, 0, 0, 0, 0);
    cash("r", "2024-03-20 15:10:00", "admin", 200);
    cash("c", "2024-03-20 17:00:00", "admin", 50);
    cash("r", "2024-03-20 15:10:00", "小李", 70);
    cash("c", "2024-03-19 17:00:00", "admin", 30);
    topUp("2024-03-20 16:00:00", "admin", 300, 200, 100);
    topUp("2024-03-20 16:00:00", "小李", 500, 500, 0);
    tillReturn("XT24032010009", "小李", -40);
    // Held sales share this table with the till returns, so the 55 must not turn up in thje.
    exec(
        "INSERT INTO jxc_posxsd (gl_djh, pos_xsrq, a_name, pos_yfje, pos_note) VALUES "
        "('XS24032010009', '2024-03-20', 'admin', 55, 'gd')");  // a held sale

    TF_Posxs_Hb* w = open();
    EXPECT_EQ(w->aname->text(), "admin");
    // Cash of 620 less 20 in change, 300 by card and 100 by WeChat make up the sales of 1000. The
    // amount to hand over is 1000 + 300 in top-ups + 200 put in − 50 taken out = 1450.
    const std::pair<const char*, const char*> counted[] = {
        {"xj", "620"},   {"czk", "0"},     {"yhk", "300"},  {"djq", "0"},    {"wx", "100"},
        {"zfb", "0"},    {"xsje", "1000"}, {"mlje", "0.5"}, {"zlje", "20"},  {"thje", "0"},
        {"rkje", "200"}, {"ckje", "50"},   {"xj2", "200"},  {"yhk2", "100"}, {"wx2", "0"},
        {"zfb2", "0"},   {"xsje2", "300"}, {"zlje2", "0"},  {"yjje", "1450"}};
    for (const auto& [figure, expected] : counted) EXPECT_EQ(shown(w, figure), expected) << figure;
    Person p(w);
    // The counted amount starts out equal to the expected one, so it needs typing only when the
    // two differ.
    EXPECT_EQ(p.shown("tsjje").toDouble(), 1450);

    // A till return of 100 lowers the amount to hand over; F3 counts again.
    tillReturn("XT24032010001", "admin", -100);
    p.press(Qt::Key_F3);
    EXPECT_EQ(shown(w, "thje"), "-100");
    // The return is stored with its minus sign and added as it is: 1450 + (−100) = 1350.
    EXPECT_EQ(shown(w, "yjje"), "1350");

    p.type("tsjje", "1340");
    p.tab();
    // The blanks around the note must be trimmed; the row and the slip carry it without them.
    p.type("tnote", " 短款10元 ");
    ui->ask(true, "您确认要换班吗？");
    p.press(Qt::Key_F5);
    EXPECT_TRUE(ui->finished());
    // "1" after a completed hand-over; after a No it stays empty, as the next test checks.
    EXPECT_EQ(Comm::argContext, "1");
    const DBO::Rows r = DBO::OpenSelectSql(QStringLiteral("SELECT * FROM jxc_poshb"));
    ASSERT_EQ(r.count(), 1);
    // The row keeps the exact start of 14:00 although the 09:30 sale is part of its figures:
    // counting reaches back to the beginning of the start day, the stored time does not.
    const std::pair<const char*, const char*> stored[] = {{"jb_begintime", "2024-03-20 14:00:00"},
                                                          {"jb_endtime", "2024-03-20 18:00:00"},
                                                          {"a_name", "admin"},
                                                          {"jb_xjje", "620"},
                                                          {"jb_yhkje", "300"},
                                                          {"jb_wxje", "100"},
                                                          {"jb_thje", "-100"},
                                                          {"jb_rkje", "200"},
                                                          {"jb_ckje", "50"},
                                                          {"jb_xsje", "1000"},
                                                          {"jb_mlje", "0.5"},
                                                          {"jb_zlje", "20"},
                                                          {"jb_xjje2", "200"},
                                                          {"jb_yhkje2", "100"},
                                                          {"jb_xfje", "300"},
                                                          {"jb_yjje", "1350"},
                                                          {"jb_sjje", "1340"},
                                                          {"jb_note", "短款10元"}};
    for (const auto& [column, expected] : stored)
        EXPECT_EQ(r.text(0, QString::fromLatin1(column)), QString::fromUtf8(expected)) << column;

    // One slip of the row, with the row's figures.
    ASSERT_EQ(Report::printJobs().size(), 1u);
    EXPECT_EQ(Report::printJobs().back().copies, 1);
    EXPECT_TRUE(QFile::exists(Report::printJobs().back().file));
    const Comm::PrintVariables& v = w->slipReport().variables();
    EXPECT_EQ(v.value("aname"), "admin");
    EXPECT_EQ(v.value("stime"), "2024-03-20 14:00:00");
    EXPECT_EQ(v.value("thje"), "-100");
    EXPECT_EQ(v.value("xsje2"), "300");
    EXPECT_EQ(v.value("yjje"), "1350");
    EXPECT_EQ(v.value("sjje"), "1340");
    EXPECT_EQ(v.value("note"), "短款10元");
}

TEST_F(Posxs_HbTest, AQuietShiftShowsNoughtsAndNoToTheQuestionWritesNothing) {
    TF_Posxs_Hb* w = open();
    // Going through FigureNames() covers figures added to that list later as well.
    for (const QString& figure : PosHandOver::FigureNames())
        EXPECT_EQ(w->figureLabels.value(figure)->text(), "0") << figure.toStdString();
    Person p(w);
    p.press(Qt::Key_F4);  // no slip this time
    EXPECT_FALSE(w->cbPrint->isChecked());
    ui->ask(false, "您确认要换班吗？");
    p.press(Qt::Key_F5);
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(count("SELECT count(*) FROM jxc_poshb"), 0);
    EXPECT_TRUE(Comm::argContext.isEmpty());
    // The tick was still off after the No, so this F4 turns it on again.
    p.press(Qt::Key_F4);
    EXPECT_TRUE(w->cbPrint->isChecked());
}

// Another till's hand-over lands between writing ours and printing it (a trigger plays that till):
// the slip is still ours. Without its template the hand-over prints nothing and says nothing.
TEST_F(Posxs_HbTest, TheSlipIsTheRowJustWrittenAndAMissingTemplatePrintsNothing) {
    // Both branches set up the same trigger: PostgreSQL wants the body in a function, the other
    // dialect takes it inline. The condition on a_name keeps the trigger from answering its own
    // insert for 小李.
    if (DBO::Dialect::isPostgres()) {
        exec(
            "CREATE FUNCTION other_till() RETURNS trigger AS $$ BEGIN IF NEW.a_name = 'admin' THEN "
            "INSERT INTO jxc_poshb (a_name, jb_sjje) VALUES ('小李', 99); END IF; RETURN NEW; END $$ "
            "LANGUAGE plpgsql");
        exec(
            "CREATE TRIGGER other_till AFTER INSERT ON jxc_poshb FOR EACH ROW EXECUTE FUNCTION "
            "other_till()");
    } else {
        exec(
            "CREATE TRIGGER other_till AFTER INSERT ON jxc_poshb WHEN NEW.a_name = 'admin' BEGIN "
            "INSERT INTO jxc_poshb (a_name, jb_sjje) VALUES ('小李', 99); END");
    }
    TF_Posxs_Hb* w = open();
    Person p(w);
    p.type("tsjje", "12");
    ui->ask(true, "您确认要换班吗？");
    p.press(Qt::Key_F5);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_poshb"), 2);
    ASSERT_EQ(Report::printJobs().size(), 1u);
    // The trigger's row is the newer of the two. Printing whichever row came last would show 小李
    // and 99 here.
    EXPECT_EQ(w->slipReport().variables().value("aname"), "admin");
    EXPECT_EQ(w->slipReport().variables().value("sjje"), "12");

    // pp_kd is set to go with the template that is removed next, so the following hand-over finds
    // nothing to print with.
    exec("UPDATE jxc_posprint SET pp_kd = '0'");
    QFile::remove(AppPaths::path(QStringLiteral("report/jbxp58.fr3")));
    w = open();
    ui->ask(true, "您确认要换班吗？");
    Person(w).press(Qt::Key_F5);
    EXPECT_TRUE(ui->finished());
    // The one job is still that of the first hand-over. The second admin row below shows that the
    // shift is stored even without a slip; the filter leaves out the rows added by the trigger.
    EXPECT_EQ(Report::printJobs().size(), 1u);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_poshb WHERE a_name = 'admin'"), 2);
}

TEST_F(Posxs_HbTest, TheHistoryListsHandOversByOperatorAndPeriodExportsAndReprints) {
    // `begin` is stored as the end too, since the checks below look at the start.
    const auto handOver = [](const char* begin, const char* op) {
        exec(
            "INSERT INTO jxc_poshb (jb_begintime, jb_endtime, a_name, jb_xsje, jb_yjje, jb_sjje, jb_note) "
            "VALUES (?, ?, ?, 100, 100, 100, '')",
            {begin, begin, QString::fromUtf8(op)});
    };
    handOver("2024-03-05 08:00:00", "admin");
    handOver("2024-03-18 08:00:00", "小李");
    handOver("2024-02-10 08:00:00", "admin");
    exec("INSERT INTO jxc_admin (a_sn, a_name, r_sn, a_pwd) VALUES ('100002', '小李', '100002', '')");

    TF_Posxs_Hb* w = open();
    EXPECT_EQ(w->comAdmin->itemText(0), "所有操作员");
    EXPECT_EQ(w->comAdmin->currentText(), "admin");
    w->cxPage->setCurrentIndex(1);  // turning to the history searches
    // Of the three rows, 18 March belongs to 小李 and 10 February lies outside the period set at
    // first, which leaves 5 March.
    EXPECT_EQ(w->Q_Jbgl->rowCount(), 1);
    Person p(w);
    p.choose("comAdmin", "所有操作员");
    p.press(Qt::Key_F2);
    // All operators adds 18 March. Choosing all time then brings in February without another F2.
    EXPECT_EQ(w->Q_Jbgl->rowCount(), 2);
    EXPECT_EQ(w->cxGrid1->footerText("jb_begintime"), "记录数：2");
    w->btnPeriod->choose(Period::Preset::AllTime);
    EXPECT_EQ(w->Q_Jbgl->rowCount(), 3);

    const QString file = home() + QStringLiteral("/handovers.xlsx");
    ui->choose(file);
    p.click("btn_Export");
    EXPECT_TRUE(QFile::exists(file));
    exec("UPDATE jxc_posprint SET pp_bzxx = 1");
    // The preview is a dialog and would block the click below, so its script is queued first.
    // Previewing adds no print job.
    ui->modal("dlgPrintPreview", [](QDialog&) { return 0; });
    // Rows count from 0, so 2 is the February hand-over, whose start the slip must carry.
    ASSERT_TRUE(p.clickCell("cxGrid1", 2, "jb_begintime"));
    p.click("btn_ChaKan");
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(w->slipReport().variables().value("stime"), "2024-02-10 08:00:00");
    EXPECT_TRUE(Report::printJobs().empty());

    // Another cashier sees his own hand-overs only.
    logIn(QStringLiteral("小李"));
    Comm::roleSn = QStringLiteral("100002");
    w = open();
    EXPECT_EQ(w->comAdmin->count(), 1);
    EXPECT_EQ(w->comAdmin->currentText(), "小李");
    w->cxPage->setCurrentIndex(1);
    EXPECT_EQ(w->Q_Jbgl->rowCount(), 1);
}

TEST_F(Posxs_HbTest, TheTillsShiftChangeSeedsTheStartAndClosesAfterTheHandOver) {
    TF_PosMainForm* t = till();
    // Seconds other than zero show that the time reaches the window and the stored row without
    // being cut.
    t->shiftStart = QStringLiteral("2024-03-20 08:15:30");
    ui->modal("TF_Posxs_Hb", [](QDialog& d) {
        auto& w = static_cast<TF_Posxs_Hb&>(d);
        Person p(&w);
        EXPECT_EQ(p.shown("tsdate"), "2024-03-20");
        EXPECT_EQ(p.shown("tstime"), "08:15:30");
        EXPECT_EQ(p.shown("tetime"), "18:00:00");
        p.press(Qt::Key_F5);
        return d.result();
    });
    // The first question comes up inside the dialog, in answer to its F5; the second, about
    // leaving the till, follows the hand-over. Both are queued before the menu action that sets it
    // all off.
    ui->ask(true, "您确认要换班吗？");
    ui->ask(true, "是否要退出POS系统？");
    t->findChild<QAction*>("miHb")->trigger();
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(text("SELECT jb_begintime FROM jxc_poshb"), "2024-03-20 08:15:30");
    // The end of the closed shift becomes the start of the next one.
    EXPECT_EQ(t->shiftStart, "2024-03-20 18:00:00");
    EXPECT_EQ(exitRequests(), std::vector<int>{0});

    // Cancelling leaves the shift going on.
    ui->modal("TF_Posxs_Hb", [](QDialog& d) {
        Person(&d).press(Qt::Key_Escape);
        return d.result();
    });
    t->findChild<QAction*>("miHb")->trigger();
    EXPECT_TRUE(ui->finished());
    // Still the one row and the one exit request from before: Escape neither stores a shift nor
    // asks the till to close.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_poshb"), 1);
    EXPECT_EQ(exitRequests(), std::vector<int>{0});
}

}  // namespace
