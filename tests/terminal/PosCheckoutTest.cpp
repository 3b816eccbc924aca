/*
 * Saves till sales through PosCheckout::Save and checks the rows it writes, the number it ends up
 * with and the text message sent afterwards. A test puts working lines into the database,
 * describes the tender in a Sale and calls Save, which takes the goods from those lines and not
 * from the Sale. The refusal and failure tests compare a fingerprint of the touched tables before
 * and after, so that a partly written sale shows up. The message is a separate step that needs the
 * result of Save.
 */
#include <gtest/gtest.h>

#include "core/database/CommErrors.h"
#include "terminal/PosCheckout.h"
#include "tests/support/LoopbackPeers.h"
#include "tests/terminal/CheckoutFixture.h"

namespace {

using PosTender::Tender;

// Adds to the checkout fixture a balanced sale that most cases start from and a snapshot for
// showing that nothing was written.
class PosCheckoutTest : public CheckoutFixture {
protected:
    // A cup and two teas (80) for the card member, 30 in cash and 50 from the card.
    PosCheckout::Sale cardSale() {
        // The two lines go into the database on this call, not at the save. A second call would
        // add them again under the same number, so a test that repeats it must clear the table
        // first.
        line("G1", 1, 50);
        line("G2", 2, 15);
        PosCheckout::Sale s = cardMemberSale("80");
        s.tender[PosTender::Cash] = 30;
        s.tender[PosTender::Stored] = 50;
        return s;
    }
    // What a save may touch, in one text.
    static QString fingerprint() {
        // Counts reveal added rows, while the sums and member figures reveal changes in place. The
        // last two kinds of query on jxc_lsxssp matter for a rollback: ls_cksl is filled when a
        // line is finalised, and the lowest gl_djh shifts when lines are renumbered.
        QStringList parts;
        for (const char* sql :
             {"SELECT count(*) FROM jxc_lsxsd", "SELECT count(*) FROM jxc_goodslist",
              "SELECT count(*) FROM jxc_xjyh", "SELECT count(*) FROM jxc_ysyfk",
              "SELECT COALESCE(sum(kc_sl), 0) FROM jxc_kcsp",
              "SELECT hy_zhje FROM jxc_hyxx WHERE hy_sn = '200001'",
              "SELECT hy_jf FROM jxc_hyxx WHERE hy_sn = '200001'",
              "SELECT hy_zje FROM jxc_hyxx WHERE hy_sn = '200001'",
              "SELECT COALESCE(u_xspl, 0) FROM jxc_user WHERE u_sn = '100001'",
              "SELECT count(*) FROM jxc_lsxssp WHERE ls_cksl IS NOT NULL",
              "SELECT COALESCE(sum(ls_zje), 0) FROM jxc_lsxssp", "SELECT min(gl_djh) FROM jxc_lsxssp"})
            parts << value(QString::fromLatin1(sql));
        return parts.join(QLatin1Char('|'));
    }
};

TEST_F(PosCheckoutTest, TheSaleIsSavedAuditedPostedAndMarked) {
    // One point for each 10 of the amount: 80 gives 8, which joins the 10 the member already has
    // to make 18.
    Comm::jfMfje = "10";
    const int uses = count("SELECT u_xspl FROM jxc_user WHERE u_sn = '100001'");
    PosCheckout::Sale s = cardSale();
    // The stored note loses its outer blanks, and its apostrophe is replaced by a typographic
    // quote.
    s.note = QStringLiteral("  老客户's  ");
    const PosCheckout::Saved saved = PosCheckout::Save(s);
    EXPECT_EQ(saved.saleNo, kSale);
    EXPECT_EQ(saved.points, "8");
    const QString head = QStringLiteral(" FROM jxc_lsxsd WHERE gl_djh = '%1'").arg(kSale);
    const std::pair<const char*, const char*> texts[] = {
        {"kh_sn", "200001"},        {"hy_sn", "200001"},       {"ck_sn", "100001"},
        {"u_sn", "100001"},         {"ls_xsrq", "2024-03-20"}, {"ls_fpno", ""},
        {"a_name", "admin"},        {"ls_note", "老客户‘s"},   {"ls_checker", "admin"},
        {"ls_chkrq", "2024-03-20"}, {"ls_kmmc", "现金"},       {"ls_zt", "pos"}};
    for (const auto& [column, expected] : texts)
        EXPECT_EQ(value(QStringLiteral("SELECT %1").arg(QLatin1String(column)) + head),
                  QString::fromUtf8(expected))
            << column;
    const std::pair<const char*, double> numbers[] = {
        {"ls_yfje", 80}, {"ls_sfje", 80},  {"ls_yhje", 0},   {"ls_fpje", 0},  {"ls_hkje", 0},
        {"ls_th", 0},    {"ls_qk", 0},     {"ls_status", 1}, {"ls_jsfs", 0},  {"ls_dhbz", 1},
        {"pos_zffs", 5}, {"pos_xj", 30},   {"pos_czk", 50},  {"pos_yhk", 0},  {"pos_djq", 0},
        {"pos_wxje", 0}, {"pos_zfbje", 0}, {"pos_zlje", 0},  {"pos_mlje", 0}, {"pos_sdjf", 8},
        {"pos_xfcs", 0}, {"ls_lr", 40}};  // 80 - (30 + 2 x 5)
    for (const auto& [column, expected] : numbers)
        EXPECT_DOUBLE_EQ(num(QStringLiteral("SELECT %1").arg(QLatin1String(column)) + head), expected)
            << column;
    // Every line finalised as issued.
    EXPECT_EQ(
        count("SELECT count(*) FROM jxc_lsxssp WHERE gl_djh = ? AND ls_cksl = ls_sl AND ls_zcb = ls_cbj * "
              "ls_sl AND ls_je = ls_zje AND ls_taxdj = ls_dj AND ls_cbj2 = ls_cbj",
              {kSale}),
        2);
    EXPECT_EQ(
        count("SELECT count(*) FROM jxc_goodslist WHERE gl_djh = ? AND gl_flag = 'xs' AND gl_fdmc = '99'",
              {kSale}),
        2);
    // Repeats the count without the flag and the 99 mark, which proves that the sale left no
    // ledger rows of another kind.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_goodslist WHERE gl_djh = ?", {kSale}), 2);
    // Two teas leave the 10 in stock, and the card pays 50 of its 100. The cash part does not
    // touch the balance.
    EXPECT_DOUBLE_EQ(num("SELECT kc_sl FROM jxc_kcsp WHERE g_sn = 'G2'"), 8);
    EXPECT_DOUBLE_EQ(num("SELECT hy_zhje FROM jxc_hyxx WHERE hy_sn = '200001'"), 50);
    EXPECT_DOUBLE_EQ(num("SELECT hy_jf FROM jxc_hyxx WHERE hy_sn = '200001'"), 18);
    EXPECT_EQ(count("SELECT u_xspl FROM jxc_user WHERE u_sn = '100001'"), uses + 1);
}

TEST_F(PosCheckoutTest, ARoundOffIsSettledAndTheDateKeepsTheTimeWhenSet) {
    Comm::csXsjgts = "1";  // a difference becomes a line of the discount goods
    const struct {
        double roundOff;
        const char* withTime;
        const char* date;
        double received;
        int discountLines;
    } cases[] = {{0, "0", "2024-03-20", 80, 0}, {0.8, "1", "2024-03-20 10:00:00", 79.2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.roundOff);
        // Both cases save under the same number, so the first one's lines and sale have to go. The
        // member is not reset: each pass takes 50 from the card, and the opening balance of 100
        // covers exactly two. A third case would need more balance.
        exec("DELETE FROM jxc_lsxssp");
        exec("DELETE FROM jxc_lsxsd");
        Comm::csCs014 = QLatin1String(c.withTime);
        PosCheckout::Sale s = cardSale();
        // The round-off comes out of the cash, so tender and round-off still add up to the 80 due.
        // In the second case 29.2 + 50 = 79.2 is received and 0.8 is recorded as discount.
        s.tender[PosTender::Cash] = 30 - c.roundOff;
        s.roundOff = c.roundOff;
        PosCheckout::Save(s);
        EXPECT_EQ(value("SELECT ls_xsrq FROM jxc_lsxsd WHERE gl_djh = ?", {kSale}), QLatin1String(c.date));
        EXPECT_DOUBLE_EQ(num("SELECT ls_sfje FROM jxc_lsxsd WHERE gl_djh = ?", {kSale}), c.received);
        EXPECT_DOUBLE_EQ(num("SELECT ls_yhje FROM jxc_lsxsd WHERE gl_djh = ?", {kSale}), c.roundOff);
        EXPECT_DOUBLE_EQ(num("SELECT pos_mlje FROM jxc_lsxsd WHERE gl_djh = ?", {kSale}), c.roundOff);
        EXPECT_EQ(count("SELECT count(*) FROM jxc_lsxssp WHERE gl_djh = ? AND g_sn = '00000000'", {kSale}),
                  c.discountLines);
    }
}

TEST_F(PosCheckoutTest, StoredValueAboveTheBalanceReadAtTheSaveIsRefusedAndNothingIsWritten) {
    PosCheckout::Sale s = cardSale();
    exec("UPDATE jxc_hyxx SET hy_zhje = 40 WHERE hy_sn = '200001'");  // another till spent it meanwhile
    // Taken after the balance is lowered, so that only the writes of Save could make a difference.
    const QString before = fingerprint();
    try {
        PosCheckout::Save(s);
        // Reached only if Save returns. The explicit try is there because the message has to be
        // checked, not just the type thrown.
        ADD_FAILURE() << "saved";
    } catch (const Comm::Refusal& r) {
        EXPECT_EQ(r.message(), "储值卡金额不能大于账户余额，不能保存！");
    }
    EXPECT_EQ(fingerprint(), before);
}

TEST_F(PosCheckoutTest, ASaleWithoutLinesIsRefusedAndNothingIsWritten) {
    // The lines were deleted (closing the till, another station) after the total was shown.
    PosCheckout::Sale s = cardMemberSale("17.5");
    // The cash equals the amount due, which leaves the missing lines as the reason for the
    // refusal.
    s.tender[PosTender::Cash] = 17.5;
    const QString before = fingerprint();
    try {
        PosCheckout::Save(s);
        ADD_FAILURE() << "saved";
    } catch (const Comm::Refusal& r) {
        EXPECT_EQ(r.message(), "单据中没有业务发生，不能保存！");
    }
    EXPECT_EQ(fingerprint(), before);
}

TEST_F(PosCheckoutTest, TheProfitIsStoredAtTheAmountDecimals) {
    // Sets g_pjjj apart from g_jj, which stays 5. The profit must follow g_pjjj: 12 - 6.3 = 5.7,
    // where g_jj would give 12 - 15 = -3.
    exec("UPDATE jxc_goods SET g_pjjj = 2.1 WHERE g_sn = 'G2'");
    line("G2", 3, 4);  // 12 - 3 x 2.1: 5.699999... in binary
    PosCheckout::Sale s = cardMemberSale("12");
    s.tender[PosTender::Cash] = 12;
    PosCheckout::Save(s);
    // Compared as text, because a comparison of doubles would accept 5.699999... as well.
    EXPECT_EQ(value("SELECT ls_lr FROM jxc_lsxsd WHERE gl_djh = ?", {kSale}), "5.7");
}

TEST_F(PosCheckoutTest, ANumberAnotherProgramSavedUnderMovesTheLinesToAFreshOne) {
    // The other program's sale is already saved under the number and has a line of its own there,
    // told apart from this till's lines by a_name.
    exec(
        "INSERT INTO jxc_lsxsd (gl_djh, hy_sn, ls_xsrq, ls_yfje, a_name, ls_zt, ls_status) VALUES (?, "
        "'100001', "
        "'2024-03-20', 9, 'other', 'qtxs', 1)",
        {kSale});
    exec(
        "INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, a_name) VALUES (?, 'G2', 9, 1, 9, "
        "'other')",
        {kSale});
    // cardSale writes its lines under the taken number before Save starts, so Save has to move
    // existing lines and not just pick a number.
    const PosCheckout::Saved saved = PosCheckout::Save(cardSale());
    EXPECT_EQ(saved.saleNo, "XS24032010002");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_lsxssp WHERE gl_djh = 'XS24032010002' AND a_name = 'admin'"),
              2);
    EXPECT_DOUBLE_EQ(num("SELECT ls_yfje FROM jxc_lsxsd WHERE gl_djh = 'XS24032010002'"), 80);
    // The other sale keeps its amount and its single line; neither may be overwritten or carried
    // along.
    EXPECT_DOUBLE_EQ(num("SELECT ls_yfje FROM jxc_lsxsd WHERE gl_djh = ?", {kSale}), 9);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_lsxssp WHERE gl_djh = ?", {kSale}), 1);
}

TEST_F(PosCheckoutTest, AnotherTillsOpenLinesUnderTheNumberStayOutOfTheSale) {
    // No saved sale holds the number here. Another operator's open line under it is enough to make
    // Save take a new one.
    line("G2", 3, 15, kSale, "till2");  // the other till drew the same number and is still scanning
    const PosCheckout::Saved saved = PosCheckout::Save(cardSale());
    EXPECT_EQ(saved.saleNo, "XS24032010002");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_goodslist WHERE gl_djh = 'XS24032010002'"), 2);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_goodslist WHERE gl_djh = ?", {kSale}), 0);
    // Only this sale's two teas are issued, 10 - 2 = 8. Had the other till's three been swept in,
    // 5 would remain.
    EXPECT_DOUBLE_EQ(num("SELECT kc_sl FROM jxc_kcsp WHERE g_sn = 'G2'"), 8);
    EXPECT_EQ(
        count("SELECT count(*) FROM jxc_lsxssp WHERE gl_djh = ? AND a_name = 'till2' AND ls_cksl IS NULL",
              {kSale}),
        1);
}

TEST_F(PosCheckoutTest, AFailureAtAnyStepLeavesTheDatabaseAsItWas) {
    // Each pair names a write that Save must perform for this sale. A pair that Save does not
    // reach would let it succeed and fail the EXPECT_THROW below.
    const std::pair<const char*, const char*> steps[] = {
        {"jxc_lsxssp", "UPDATE"}, {"jxc_user", "UPDATE"},      {"jxc_lsxsd", "INSERT"},
        {"jxc_lsxsd", "UPDATE"},  {"jxc_goodslist", "INSERT"}, {"jxc_goodslist", "UPDATE"},
        {"jxc_kcsp", "UPDATE"},   {"jxc_hyxx", "UPDATE"},      {"jxc_xjyh", "INSERT"}};
    PosCheckout::Sale s = cardSale();
    // Cash 29.2, card 50 and round-off 0.8 still make up the 80 due, so the sale itself gives no
    // ground for refusal.
    s.tender[PosTender::Cash] = 29.2;
    s.roundOff = 0.8;
    const QString before = fingerprint();
    int step = 0;
    for (const auto& [table, event] : steps) {
        SCOPED_TRACE(std::string(table) + " " + event);
        const QString name = QStringLiteral("refuse_step%1").arg(++step);
        TestDb::RefuseWrites(name, QLatin1String(table), QLatin1String(event));
        EXPECT_THROW(PosCheckout::Save(s), std::exception);
        // Lifted before the next round, so that just one write is refused at a time and a failure
        // can be traced to its step.
        TestDb::DropRefusal(name, QLatin1String(table));
        EXPECT_EQ(fingerprint(), before);
    }
    // The same Sale goes through once the refusals are lifted. This shows that they caused the
    // failures and that a failed save can simply be repeated.
    PosCheckout::Save(s);
    EXPECT_NE(fingerprint(), before);
}

TEST_F(PosCheckoutTest, TheMemberGetsTheConsumptionMessageAndTheWalkInNone) {
    SmsGatewayStub stub;
    // The stub must exist first, because its port goes into the gateway setting.
    smsGateway(stub.port());
    Comm::jfMfje = "10";
    Comm::smsXfnote = QStringLiteral("{HYNAME}消费{xfje}元，积分{bcjf}，余额{czkje}，共{zjf}分");
    PosCheckout::Sale s = cardSale();
    s.tender[PosTender::Cash] = 29.5;
    s.roundOff = 0.5;
    exec("UPDATE jxc_admin SET a_zreoje = 1");
    // Save runs first as the argument, so the message can report the figures after the sale: 29.5
    // + 50 = 79.5 paid, 7 points for the full tens, 10 + 7 = 17 in total and 100 - 50 = 50 left on
    // the card.
    PosCheckout::SendSaleSms(s, PosCheckout::Save(s));
    line("G2", 1, 15, "XS24032010002");
    PosCheckout::Sale walkIn;
    walkIn.saleNo = "XS24032010002";
    walkIn.memberSn = "100001";
    walkIn.ckSn = walkIn.uSn = "100001";
    walkIn.dueText = "15";
    walkIn.tender[PosTender::Cash] = 15;
    PosCheckout::SendSaleSms(walkIn, PosCheckout::Save(walkIn));
    // Both sales are saved but one message row and one gateway request exist, so the walk-in's
    // sale was passed over without trying to send.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_lsxsd"), 2);
    ASSERT_EQ(count("SELECT count(*) FROM jxc_smshy"), 1);
    EXPECT_EQ(value("SELECT sms_note FROM jxc_smshy"), "张三消费79.5元，积分7，余额50，共17分【茶铺】");
    EXPECT_EQ(value("SELECT hy_mobile FROM jxc_smshy"), "13900000001");
    EXPECT_EQ(stub.requests().size(), 1);
}

}  // namespace
