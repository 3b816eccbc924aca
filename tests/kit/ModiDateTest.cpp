/*
 * Plays a user in the date dialog of a pending stock transfer and checks the number it previews
 * for the picked day, then calls MoveDocument to carry the change into the database. SetUp seeds
 * one transfer and some lines, open() fills and shows the dialog, and rows() reads the tables
 * back. The dialog reports through its result and Comm::argSource, while the date it was left on
 * is what a later MoveDocument uses. A test therefore has to run open() before MoveDocument.
 */
#include <QDateEdit>
#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "core/Comm.h"
#include "core/database/CommErrors.h"
#include "core/database/DBO.h"
#include "core/state/CommState.h"
#include "kit/dialogs/ModiDate.h"
#include "platform/Modal.h"
#include "tests/support/DbFixture.h"
#include "tests/support/Person.h"

namespace {

// The number is DB, the date as yyMMdd and a five-digit serial: 240305 and 10001 here. A day
// without lines starts at 10001.
const QString kDoc = QStringLiteral("DB24030510001");

// The fixed day in the text is the clock set in SetUp, so the two must be changed together.
QString question(const QString& picked) {
    return QStringLiteral("您选择的日期：") + picked +
           QStringLiteral("，\r\n\r\n大于计算机的当前日期：2024-03-20，") +
           QStringLiteral("\r\n\r\n确认继续吗？");
}

// A pending stock transfer of the 5th (operator li, one line of li and one of zhang) and another
// transfer's line of the 8th.
class ModiDateTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        logIn(QStringLiteral("li"));
        Comm::argSource.clear();
        // With today at 20 March, the 1st to the 8th can be picked without a question, while the
        // 21st and 22nd lie in the future.
        Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(9, 30)));
        DBO::ExecSqlText(
            QStringLiteral("INSERT INTO jxc_kcdbd (gl_djh, db_dbrq, db_status, a_name) VALUES (?, ?, 0, ?)"),
            {kDoc, QStringLiteral("2024-03-05"), QStringLiteral("li")});
        addLine(kDoc, QStringLiteral("li"));
        addLine(kDoc, QStringLiteral("zhang"));
        // This takes serial 10004 on the 8th, so the next number offered for that day is
        // DB24030810005.
        addLine(QStringLiteral("DB24030810004"), QStringLiteral("wang"));
    }
    // These Comm values are static and outlive the fixture; left set, they would leak into the
    // next test.
    void TearDown() override {
        Comm::adminName.clear();
        Comm::argSource.clear();
        DbFixture::TearDown();
    }
    // A line alone is enough to occupy a number, even without a row in jxc_kcdbd. The tests use
    // this to take serials.
    static void addLine(const QString& number, const QString& op) {
        DBO::ExecSqlText(QStringLiteral("INSERT INTO jxc_dbsp (gl_djh, a_name) VALUES (?, ?)"), {number, op});
    }

    // What an opener does: fill the fields and show the dialog; `body` plays the user, `prompts` scripts
    // the questions the dialog asks meanwhile.
    int open(std::function<void(TF_ModiDate&)> body, std::function<void()> prompts = {}) {
        // F_ModiDate() hands out the same dialog each time, so both fields are set afresh here to
        // remove what an earlier test left in them.
        TF_ModiDate& dlg = *F_ModiDate();
        dlg.gldjh->setText(kDoc);
        dlg.dateCg->setDate(QDate(2024, 3, 5));
        // The handler runs while the dialog is shown and passes on the dialog's own result, so
        // `body` has to end with a save, exit or Escape of its own.
        ui->modal(QStringLiteral("F_ModiDate"), [&](QDialog&) {
            body(dlg);
            return dlg.result();
        });
        // Prompts must be scripted before Show, because the questions come up while Show is still
        // running.
        if (prompts) prompts();
        return Modal::Show(dlg);
    }
    // Returns just the first column of each row. Tests that check number and date together join
    // them in SQL with ||.
    static QStringList rows(const QString& sql) {
        QStringList out;
        const DBO::Rows r = DBO::OpenSelectSql(sql);
        for (int i = 0; i < r.count(); ++i) out << r.text(i, r.fields.first());
        return out;
    }
};

TEST_F(ModiDateTest, ControlsAndCaptions) {
    TF_ModiDate& dlg = *F_ModiDate();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("修改开单日期"));
    EXPECT_EQ(dlg.btnSave->text(), QStringLiteral("保存(F5)"));
    EXPECT_EQ(dlg.btnExit->text(), QStringLiteral("退出(Esc)"));
    EXPECT_EQ(dlg.dateCg->displayFormat(), QStringLiteral("yyyy-MM-dd"));
    EXPECT_TRUE(dlg.gldjh->font().bold());
    EXPECT_EQ(F_ModiDate(), &dlg);  // kept for the run
}

TEST_F(ModiDateTest, PickedDateShowsItsNumberAndSavingMovesTheDocument) {
    QStringList seen;
    const int result = open([&](TF_ModiDate& d) {
        // Setting the fields before showing drew nothing.
        seen << d.gldjh->text();
        Person p(&d);
        // The highest serial on the 8th is 10004, so the preview becomes 10005.
        p.pickDay(d.dateCg, QDate(2024, 3, 8));
        seen << d.gldjh->text();
        p.pickDay(d.dateCg, QDate(2024, 3, 5));  // back to the opening date: the opening number
        seen << d.gldjh->text();
        // No line exists for the 1st, so its numbering starts at 10001.
        p.pickDay(d.dateCg, QDate(2024, 3, 1));
        seen << d.gldjh->text();
        d.btnSave->click();
    });
    EXPECT_EQ(seen,
              QStringList({kDoc, QStringLiteral("DB24030810005"), kDoc, QStringLiteral("DB24030110001")}));
    EXPECT_EQ(result, QDialog::Accepted);
    // "1" tells the opener that the user saved; the Escape and exit tests below expect it to stay
    // empty.
    EXPECT_EQ(Comm::argSource, QStringLiteral("1"));
    // The dialog itself writes nothing.
    EXPECT_EQ(rows(QStringLiteral("SELECT gl_djh FROM jxc_kcdbd")), QStringList({kDoc}));

    // The new date comes from the closed dialog, which still holds 1 March. The arguments name the
    // register, its date column and the old number, and the new number is returned.
    EXPECT_EQ(F_ModiDate()->MoveDocument(QStringLiteral("jxc_kcdbd"), QStringLiteral("db_dbrq"), kDoc),
              QStringLiteral("DB24030110001"));
    EXPECT_EQ(rows(QStringLiteral("SELECT gl_djh || ' ' || db_dbrq FROM jxc_kcdbd")),
              QStringList({QStringLiteral("DB24030110001 2024-03-01")}));
    // Lines of every operator follow; the other document's line stays.
    EXPECT_EQ(rows(QStringLiteral("SELECT gl_djh FROM jxc_dbsp ORDER BY id")),
              QStringList({QStringLiteral("DB24030110001"), QStringLiteral("DB24030110001"),
                           QStringLiteral("DB24030810004")}));
}

TEST_F(ModiDateTest, FutureDateIsAskedAndNoRestoresDateAndNumber) {
    QStringList seen;
    const int result = open(
        [&](TF_ModiDate& d) {
            // Each day clicked on the calendar is asked about once.
            Person p(&d);
            p.pickDay(d.dateCg, QDate(2024, 3, 22));
            seen << d.dateCg->date().toString(Qt::ISODate) + QLatin1Char(' ') + d.gldjh->text();
            p.pickDay(d.dateCg, QDate(2024, 3, 21));
            seen << d.dateCg->date().toString(Qt::ISODate) + QLatin1Char(' ') + d.gldjh->text();
            // Escape drops even the future date that was just confirmed: the result is Rejected
            // and argSource stays empty.
            QTest::keyClick(&d, Qt::Key_Escape);
        },
        [&] {
            // The answers follow the order of the picks. No to the 22nd brings back the 5th and
            // its number; yes to the 21st keeps that day and shows serial 10001.
            ui->ask(false, question(QStringLiteral("2024-03-22")))
                .ask(true, question(QStringLiteral("2024-03-21")));
        });
    EXPECT_EQ(seen, QStringList(
                        {QStringLiteral("2024-03-05 ") + kDoc, QStringLiteral("2024-03-21 DB24032110001")}));
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_TRUE(Comm::argSource.isEmpty());
}

TEST_F(ModiDateTest, F5SavesAndAShownNumberTakenMeanwhileIsReplaced) {
    QString whileTyping;
    const int result = open([&](TF_ModiDate& d) {
        // The day typed into the field and F5 pressed at once: the number follows the date saved.
        d.dateCg->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(d.dateCg, QStringLiteral("08"));
        whileTyping = d.dateCg->text() + QLatin1Char(' ') + d.gldjh->text();
        QTest::keyClick(&d, Qt::Key_F5);
    });
    // Typing changes the date at once but not yet the number, so the field still shows the opening
    // number. F5 has to bring the number up to date before it closes the dialog.
    EXPECT_EQ(whileTyping, QStringLiteral("2024-03-08 ") + kDoc);
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(Comm::argSource, QStringLiteral("1"));
    EXPECT_EQ(F_ModiDate()->gldjh->text(), QStringLiteral("DB24030810005"));

    // Another operator started a transfer on the shown number while the dialog was open.
    addLine(QStringLiteral("DB24030810005"), QStringLiteral("zhao"));
    // Serial 10005 was free when shown but now belongs to zhao's line, so the move takes 10006
    // instead of mixing two transfers under one number.
    EXPECT_EQ(F_ModiDate()->MoveDocument(QStringLiteral("jxc_kcdbd"), QStringLiteral("db_dbrq"), kDoc),
              QStringLiteral("DB24030810006"));
    EXPECT_EQ(rows(QStringLiteral("SELECT gl_djh || ' ' || db_dbrq FROM jxc_kcdbd")),
              QStringList({QStringLiteral("DB24030810006 2024-03-08")}));
    // Just the two lines of the moved transfer are found here; zhao's stays on 10005.
    EXPECT_EQ(rows(QStringLiteral("SELECT a_name FROM jxc_dbsp WHERE gl_djh = 'DB24030810006' ORDER BY id")),
              QStringList({QStringLiteral("li"), QStringLiteral("zhang")}));
}

TEST_F(ModiDateTest, ADocumentAuditedMeanwhileKeepsItsDateAndNumber) {
    ASSERT_EQ(open([](TF_ModiDate& d) {
                  Person(&d).pickDay(d.dateCg, QDate(2024, 3, 8));
                  d.btnSave->click();
              }),
              QDialog::Accepted);
    // Another workstation audits the transfer while the dialog is open.
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_kcdbd SET db_status = 1 WHERE gl_djh = ?"), {kDoc});
    // The status is checked at the time of the move, not when the dialog opened. ADD_FAILURE is
    // reached only if no Refusal is thrown.
    try {
        F_ModiDate()->MoveDocument(QStringLiteral("jxc_kcdbd"), QStringLiteral("db_dbrq"), kDoc);
        ADD_FAILURE() << "an audited document was moved";
    } catch (const Comm::Refusal& r) {
        EXPECT_EQ(r.message(), QStringLiteral("单据") + kDoc + QStringLiteral("已审核，不能更改日期！"));
    }
    // A refused move must leave both tables alone: the register row keeps its date and number, and
    // both lines keep the old number.
    EXPECT_EQ(rows(QStringLiteral("SELECT gl_djh || ' ' || db_dbrq FROM jxc_kcdbd")),
              QStringList({kDoc + QStringLiteral(" 2024-03-05")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM jxc_dbsp WHERE gl_djh = 'DB24030510001'")),
              QStringList({QStringLiteral("2")}));
}

TEST_F(ModiDateTest, SavingTheSameNumberOnlyRewritesTheDate) {
    // zhang's line would make the number "taken", but it is the document's own number.
    ASSERT_EQ(open([](TF_ModiDate& d) { d.btnSave->click(); }), QDialog::Accepted);
    // The date is still the 5th, so the document keeps 10001 rather than stepping to 10002, and
    // its two lines stay attached.
    EXPECT_EQ(F_ModiDate()->MoveDocument(QStringLiteral("jxc_kcdbd"), QStringLiteral("db_dbrq"), kDoc), kDoc);
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM jxc_dbsp WHERE gl_djh = 'DB24030510001'")),
              QStringList({QStringLiteral("2")}));
}

TEST_F(ModiDateTest, UsedUpDayIsShownAndTheOpeningDateComesBack) {
    // 99999 is the last five-digit serial, so the 2nd has no number left to give.
    addLine(QStringLiteral("DB24030299999"), QStringLiteral("wang"));
    QString shown;
    const int result = open(
        [&](TF_ModiDate& d) {
            Person(&d).pickDay(d.dateCg, QDate(2024, 3, 2));
            // Once the message is dismissed, the dialog is back on the opening date and number,
            // not on a day without a number.
            shown = d.dateCg->date().toString(Qt::ISODate) + QLatin1Char(' ') + d.gldjh->text();
            d.btnExit->click();
        },
        [&] { ui->info(QStringLiteral("该类单据今日编号已用完，请改日期后再开单！")); });
    EXPECT_EQ(shown, QStringLiteral("2024-03-05 ") + kDoc);
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_TRUE(Comm::argSource.isEmpty());
}

}  // namespace
