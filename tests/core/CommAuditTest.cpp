/*
 * Runs Comm::AuditDocument on a register of receipts and checks what it leaves in the row and
 * whether the posting ran. The fixture logs in as li and fixes the clock at 5 March 2024, so the
 * checker and date written by the audit can be compared exactly. Tests add a pending row, then
 * audit it through two callbacks: one adds a field to the update, the other does the posting. They
 * cover a success, a repeat on a number already audited, and a posting that throws.
 */
#include <QDateTime>
#include <stdexcept>

#include "core/Comm.h"
#include "core/database/DBO.h"
#include "core/state/CommAudit.h"
#include "tests/support/DbFixture.h"

namespace {

const QString kNo = QStringLiteral("SK24030510001");

// The skeleton on a register that is not a goods document: receipts audit through k_check,
// k_checker and k_chkrq.
class CommAuditTest : public DbFixture {
protected:
    const Comm::AuditTarget register_{QStringLiteral("jxc_ysyfk_dj"), QStringLiteral("gl_djh"),
                                      QStringLiteral("k_check"),      QStringLiteral("k_checker"),
                                      QStringLiteral("k_chkrq"),      QString()};
    QStringList posted;

    void SetUp() override {
        DbFixture::SetUp();
        logIn(QStringLiteral("li"));
        Comm::Clock::set(QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
    }
    void addRow(int check, const QString& owner = QStringLiteral("li")) {
        exec(
            "INSERT INTO jxc_ysyfk_dj (gl_djh, k_rq, k_sfje, k_check, k_checker, k_chkrq, a_name) "
            "VALUES (?, '2024-03-05', 50, ?, '', '', ?)",
            {kNo, check, owner});
    }
    bool audit() {
        return Comm::AuditDocument(
            register_, kNo,
            [](const DBO::Rows&, DBO::FieldValues& f) {
                // Fields appended here are written to the row along with the audit mark, which is
                // how k_yhje becomes 2.
                f.push_back({"k_yhje", 2});
            },
            [this](const DBO::Rows& header) { posted << header.text(0, "gl_djh"); });
    }
};

TEST_F(CommAuditTest, MarksTheRegistersOwnColumnsAndPostsOnce) {
    addRow(0);
    EXPECT_TRUE(audit());
    const DBO::Rows r = DBO::OpenSelectSql("SELECT * FROM jxc_ysyfk_dj");
    ASSERT_EQ(r.count(), 1);
    EXPECT_EQ(r.integer(0, "k_check"), 1);
    EXPECT_EQ(r.text(0, "k_checker"), "li");
    EXPECT_EQ(r.text(0, "k_chkrq"), "2024-03-05");
    EXPECT_EQ(r.num(0, "k_yhje"), 2);
    EXPECT_EQ(posted, QStringList{kNo});

    // Audited meanwhile by someone else: a stray pending copy goes, nothing is posted again.
    addRow(0, QStringLiteral("wang"));
    EXPECT_FALSE(audit());
    EXPECT_EQ(count("SELECT count(*) FROM jxc_ysyfk_dj"), 1);
    EXPECT_EQ(posted.size(), 1);
}

TEST_F(CommAuditTest, AFailingPostingLeavesTheRowPending) {
    addRow(0);
    EXPECT_THROW(
        Comm::AuditDocument(register_, kNo, {},
                            [](const DBO::Rows&) { throw Comm::Refusal(QStringLiteral("余额不足")); }),
        Comm::Refusal);
    // The refusal passes out through AuditDocument, so the mark must still read 0 and the checker
    // blank. A depth of 0 shows that no transaction stays open behind the exception.
    EXPECT_EQ(count("SELECT k_check FROM jxc_ysyfk_dj"), 0);
    EXPECT_TRUE(value("SELECT k_checker FROM jxc_ysyfk_dj").isEmpty());
    EXPECT_EQ(Comm::Transaction::depth(), 0);
}

}  // namespace
