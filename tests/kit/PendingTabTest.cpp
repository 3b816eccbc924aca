/*
 * Runs the pending tab on a receipts register: it lists open rows through a configured statement,
 * narrows them by a search text and audits them one at a time. SetUp stores three unaudited
 * receipts, and registerSetup() tells the tab which columns hold number, date and search text. The
 * audit step feeds the tab a check and an action, then confirms in the database that a refusal of
 * one document does not stop the others.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/Comm.h"
#include "core/state/CommAudit.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/PendingTab.h"
#include "platform/DataGrid.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

// The pending tab on a register that is no goods document: receipts against one document, listed by
// a statement of their own and audited through the register's k_check columns.
class PendingTabTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        Comm::Clock::set(QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
        // Each entry holds number and note, split at the bar. The notes differ so that a search
        // can pick out one receipt, and the last digits decide the audit outcome below.
        for (const char* row :
             {"SK24030510001|月初收款", "SK24030510002|月中收款", "SK24030510003|月底收款"}) {
            const QStringList f = QString::fromUtf8(row).split('|');
            exec(
                "INSERT INTO jxc_ysyfk_dj (gl_djh, k_rq, k_sfje, k_note, k_check, k_checker, k_chkrq, "
                "a_name) "
                "VALUES (?, '2024-03-05', 50, ?, 0, '', '', 'admin')",
                {f[0], f[1]});
        }
    }
    static PendingSetup registerSetup() {
        PendingSetup s;
        // Audited rows drop out through k_check = 0, which is why the list shrinks when it is read
        // again after an audit.
        s.statement = QStringLiteral("SELECT a.*, '' AS ck_asn FROM jxc_ysyfk_dj a WHERE a.k_check = 0");
        s.numberColumn = QStringLiteral("gl_djh");
        s.dateColumn = QStringLiteral("k_rq");
        s.keyColumns = {QStringLiteral("gl_djh"), QStringLiteral("k_note")};
        // The placeholder takes the number of the current document. The lines come from the
        // register itself, so each receipt shows exactly one.
        s.linesStatement = QStringLiteral("SELECT * FROM jxc_ysyfk_dj WHERE gl_djh = ?");
        s.columns = {{"gl_djh", "单据号", DocColumn::Format::Text, 140, ShownWhen::Always, false,
                      GridColumn::Footer::Count},
                     {"k_note", "备注", DocColumn::Format::Text, 120}};
        s.lineColumns = {{"k_sfje", "金额", DocColumn::Format::Amount, 80}};
        s.searchKey = QStringLiteral("请输入单据相关信息进行查询：");
        s.search = QStringLiteral("查询(F2)");
        s.auditAll = QStringLiteral("审核全部");
        return s;
    }
};

TEST_F(PendingTabTest, RegisterListedByItsStatementSearchedAndAuditedOneByOne) {
    PendingTab tab;
    tab.configure(registerSetup());
    Person p(&tab);
    EXPECT_FALSE(tab.partyEdit->isVisible());  // no party filter configured
    tab.search();
    ASSERT_EQ(tab.grid->rowCount(), 3);
    // After a search the cursor stands on the first row, and its lines are already loaded.
    EXPECT_EQ(tab.number(), "SK24030510001");
    EXPECT_EQ(tab.lines->rowCount(), 1);
    // The text matches k_note, one of the two key columns, and so leaves only receipt 2.
    p.type("tkey", "月中");
    p.press(Qt::Key_Return);
    ASSERT_EQ(tab.grid->rowCount(), 1);
    EXPECT_EQ(tab.number(), "SK24030510002");
    p.type("tkey", "");
    p.press(Qt::Key_Delete);  // the selected text goes
    p.click("btnSearch2");
    ASSERT_EQ(tab.grid->rowCount(), 3);

    const Comm::AuditTarget target{"jxc_ysyfk_dj", "gl_djh", "k_check", "k_checker", "k_chkrq", {}};
    QStringList checked;
    {
        UiScript ui;
        // Two messages are expected: the first from the check on receipt 1, the second from the
        // Refusal thrown for receipt 2.
        ui.info("该日期已经结账，不能审核！").info("余额不足");
        // The first callback returns a reason to refuse, or an empty string to go on to the
        // second, which does the audit. Receipt 1 stops at the check, 2 fails inside AuditDocument
        // and 3 goes through.
        tab.auditEach(
            [&](const QString& number, const QString& date) {
                checked << number + " " + date;
                return number.endsWith('1') ? QStringLiteral("该日期已经结账，不能审核！") : QString();
            },
            [&](const QString& number) {
                Comm::AuditDocument(target, number, {}, [&](const DBO::Rows&) {
                    if (number.endsWith('2')) throw Comm::Refusal(QStringLiteral("余额不足"));
                });
            });
        EXPECT_TRUE(ui.finished());
    }
    // All three were checked, so neither kind of refusal ends the loop.
    EXPECT_EQ(checked, (QStringList{"SK24030510001 2024-03-05", "SK24030510002 2024-03-05",
                                    "SK24030510003 2024-03-05"}));
    EXPECT_EQ(value("SELECT k_checker FROM jxc_ysyfk_dj WHERE k_check = 1"), "admin");
    // Receipt 2 is not marked as audited, although its audit had begun when the Refusal was
    // thrown.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_ysyfk_dj WHERE k_check = 1"), 1);
    ASSERT_EQ(tab.grid->rowCount(), 2);  // read again: the two still pending
    EXPECT_EQ(tab.grid->footerText("gl_djh"), "记录数：2");
}

}  // namespace
