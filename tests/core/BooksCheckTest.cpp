/*
 * Checks the comparison of the shop's books with each other, first on books that agree and then on
 * books damaged in one known way at a time. The fixture builds them through the program's own
 * posting routines, so a disagreement in the clean state points at a posting or at the check
 * itself. The second test damages them with direct SQL or a repeated posting inside a transaction
 * that is never committed, looks for the expected key and figures, and lets the rollback restore
 * agreement before the next case.
 */
#include <QDateTime>
#include <functional>
#include <optional>

#include "core/Comm.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/members/MemberIssue.h"
#include "core/members/MemberPayment.h"
#include "core/money/CashBook.h"
#include "core/money/CommPosting.h"
#include "core/posting/BooksCheck.h"
#include "core/posting/CommStock.h"
#include "core/posting/OpeningStock.h"
#include "tests/support/DbFixture.h"

namespace {

// Books made by the program's own routines: two goods entered as opening stock in two warehouses, a
// member card issued with stored value and topped up, a cash receipt audited.
class BooksCheckTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        logIn(QStringLiteral("li"));
        // The month matters: the later case on the month total looks for 2026-05, the month of
        // this clock.
        Comm::Clock::set(QDateTime(QDate(2026, 5, 4), QTime(9, 30)));
        exec("INSERT INTO jxc_ckxx (ck_sn, ck_name, ck_jm) VALUES ('100002', '门店仓', 'MDC')");
        for (const char* g : {"G1", "G2"})
            exec(
                "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, g_jj, g_sj, g_pjjj, g_kc) VALUES (?, ?, "
                "'JM', '个', 4, 10, 0, 0)",
                {QLatin1String(g), QStringLiteral("商品") + QLatin1String(g)});
        // G1 has 10 + 5 = 15 pieces over two warehouses, and warehouse 100001 holds 10 + 8 = 18
        // pieces of both goods. The expected figures below rest on these sums.
        Comm::EnterOpeningStock(QStringLiteral("G1"), QStringLiteral("100001"), 10, 4);
        Comm::EnterOpeningStock(QStringLiteral("G1"), QStringLiteral("100002"), 5, 4);
        Comm::EnterOpeningStock(QStringLiteral("G2"), QStringLiteral("100001"), 8, 6);
        Comm::NewMemberCard card;
        card.card = QStringLiteral("VIP9");
        card.name = QStringLiteral("赵敏");
        card.storedValue = 50;
        Comm::MemberTenders cash;
        // The tender equals the stored value sold. With the top-up of 30 the card reaches 80, and
        // with the receipt of 120 the cash account reaches 50 + 30 + 120 = 200.
        cash.cash = 50;
        m_member = Comm::IssueMemberCard(card, cash).hySn;
        Comm::MemberPayment topUp;
        topUp.hySn = m_member;
        topUp.paid = 30;
        topUp.tenders.cash = 30;
        Comm::RecordMemberPayment(topUp);
        Comm::CashDocument receipt;
        receipt.kind = QStringLiteral("XJ");
        receipt.date = QStringLiteral("2026-05-04");
        receipt.account = QStringLiteral("现金");
        receipt.amount = 120;
        Comm::AuditCashDocument(Comm::SaveCashDocument(receipt));
    }

    // Reduces the disagreements to "what key" texts, the same form as Case::expected.
    static QStringList found() {
        QStringList out;
        for (const Comm::BooksDisagreement& d : Comm::BooksDisagreements())
            out << d.what + QLatin1Char(' ') + d.key;
        return out;
    }

    QString m_member;
};

TEST_F(BooksCheckTest, BooksMadeByThePostingsAgree) {
    const QList<Comm::BooksDisagreement> all = Comm::BooksDisagreements();
    EXPECT_TRUE(all.isEmpty()) << Comm::BooksDisagreementsText(all).toStdString();
    EXPECT_DOUBLE_EQ(num("SELECT hy_zhje FROM jxc_hyxx WHERE hy_sn = ?", {m_member}), 80);
}

// Each fault as a known slip leaves it: a book moved by one path and not by the one that should follow,
// or a row booked twice. Each is found under its own key, with the figures the two books hold.
TEST_F(BooksCheckTest, EachKnownSlipIsFoundWithItsKey) {
    struct Case {
        const char* name;
        std::function<void()> slip;
        QString expected;  // "what key"
        // shouldBe is compared with the disagreement's expected figure and holds with its found
        // one. For the changed cash amount the movements add up to 50 + 30 + 168 = 248 while the
        // running balance still says 200.
        double shouldBe, holds;
    };
    // A local copy, so that the lambdas capture the number by value.
    const QString member = m_member;
    const std::vector<Case> cases{
        {"stock row moved without its card",
         [] {
             exec(
                 "UPDATE jxc_kcsp SET kc_zsl = kc_zsl - 1, kc_sl = kc_sl - 1 WHERE g_sn = 'G1' AND ck_sn = "
                 "'100002'");
         },
         QStringLiteral("stock card G1@100002"), 5, 4},
        {"current quantity left behind the book one",
         [] { exec("UPDATE jxc_kcsp SET kc_sl = kc_sl + 2 WHERE g_sn = 'G2' AND ck_sn = '100001'"); },
         QStringLiteral("current stock G2@100001"), 8, 10},
        {"goods total not raised", [] { exec("UPDATE jxc_goods SET g_kc = 10 WHERE g_sn = 'G1'"); },
         QStringLiteral("goods total G1"), 15, 10},
        {"month total counted twice",
         [] { Comm::AddToMonthTotal(QStringLiteral("100001"), QStringLiteral("2026-05"), 8, 48); },
         QStringLiteral("month quantity 100001 2026-05"), 18, 26},
        {"cash amount changed without its running balance",
         [] { exec("UPDATE jxc_xjyh SET xj_je = xj_je + 48 WHERE xj_je = 120"); },
         QStringLiteral("cash account 现金"), 248, 200},
        {"stored value credited without a movement",
         [member] { exec("UPDATE jxc_hyxx SET hy_zhje = hy_zhje + 20 WHERE hy_sn = ?", {member}); },
         QStringLiteral("stored value ") + member, 80, 100},
        {"supplier balance not following its ledger",
         [] {
             // The same MIN query picks the supplier here and in the expected key. It has no
             // ledger rows in these books, so 0 is expected against the 75 written.
             exec("UPDATE jxc_ghsxx SET ghs_lwje = 75 WHERE ghs_sn = (SELECT MIN(ghs_sn) FROM jxc_ghsxx)");
         },
         QStringLiteral("supplier balance ") + value("SELECT MIN(ghs_sn) FROM jxc_ghsxx"), 0, 75},
        {"ledger rows of a document that was never audited",
         [] { exec("UPDATE jxc_goodslist SET gl_flag = 'xs', gl_djh = 'XS9' WHERE g_sn = 'G2'"); },
         QStringLiteral("rows without document xs XS9"), 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<Comm::Transaction> undone(std::in_place);  // never committed: each slip alone
        c.slip();
        const QList<Comm::BooksDisagreement> all = Comm::BooksDisagreements();
        bool seen = false;
        for (const Comm::BooksDisagreement& d : all) {
            // Other disagreements are passed over, since one slip can upset more than one
            // comparison; lowering a stock row, for instance, also changes what the goods total is
            // measured against.
            if (d.what + QLatin1Char(' ') + d.key != c.expected) continue;
            seen = true;
            EXPECT_DOUBLE_EQ(d.expected, c.shouldBe);
            EXPECT_DOUBLE_EQ(d.found, c.holds);
        }
        EXPECT_TRUE(seen) << Comm::BooksDisagreementsText(all).toStdString();
        // Rolls the slip back before the books are read again. The check after it proves that the
        // next case starts from agreeing books.
        undone.reset();
        EXPECT_EQ(found(), QStringList{});
    }
}

}  // namespace
