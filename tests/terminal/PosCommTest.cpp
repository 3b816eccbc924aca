/*
 * Checks the till's shared helpers: key codes and their names, the function key table, filling a
 * combo box from a query, and the clean-up of ended special prices and old held sales. Most tests
 * seed rows, call one helper and read the result back. The reset test instead covers state in
 * Comm, which the helpers and the till share and which would otherwise carry over.
 */
#include <QComboBox>
#include <QStringList>

#include "core/state/CommSettings.h"
#include "terminal/PosComm.h"
#include "tests/terminal/TerminalFixture.h"

namespace {

class PosCommTest : public TerminalFixture {};

TEST_F(PosCommTest, KeysMapToStoredCodesAndTheirNames) {
    struct Case {
        int qtKey;
        bool keypad;
        int code;
        const char* name;
    };
    // The keypad flag decides between keys that Qt reports alike: Plus is 187 on the main keys and
    // 107 on the keypad. A key that cannot be assigned still has its code, but its name is empty,
    // so callers must test the name and not the code.
    const Case cases[] = {
        {Qt::Key_F2, false, 113, "F2"},
        {Qt::Key_F12, false, 123, "F12"},
        {Qt::Key_Equal, false, 187, "="},
        {Qt::Key_Plus, false, 187, "="},  // Shift+= on the main keys
        {Qt::Key_Plus, true, 107, "+"},
        {Qt::Key_Minus, true, 109, "-"},
        {Qt::Key_Minus, false, 189, "-"},
        {Qt::Key_Slash, true, 111, "/"},
        {Qt::Key_Slash, false, 191, "/"},
        {Qt::Key_Delete, false, 46, "Delete"},
        {Qt::Key_PageDown, false, 34, "Page Down"},
        {Qt::Key_Insert, false, 45, "Insert"},
        {Qt::Key_Left, false, 37, "←"},
        {Qt::Key_Backslash, false, 220, "\\"},
        // Letters, digits, Enter and the up and down arrows cannot be assigned.
        {Qt::Key_A, false, 65, ""},
        {Qt::Key_5, false, 53, ""},
        {Qt::Key_5, true, 101, ""},
        {Qt::Key_Return, false, 13, ""},
        {Qt::Key_Up, false, 38, ""},
        {Qt::Key_Down, false, 40, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(PosComm::KeyCode(c.qtKey, c.keypad), c.code);
        EXPECT_EQ(PosComm::KeyCodeName(c.code), QString::fromUtf8(c.name));
    }
    // A key with no entry in the mapping gives 0.
    EXPECT_EQ(PosComm::KeyCode(Qt::Key_Dead_Grave, false), 0);
    // The seeded functions; 修改折扣 has no row.
    EXPECT_EQ(PosComm::FunctionKeyName("付款结账"), "=");
    EXPECT_EQ(PosComm::FunctionKeyName("修改数量"), "/");
    EXPECT_EQ(PosComm::FunctionKeyName("打开钱箱"), "F6");
    // A function without a row yields an empty name and code 0, the same 0 as an unmapped key. A
    // caller comparing the two codes must rule out 0 first.
    EXPECT_EQ(PosComm::FunctionKeyName("修改折扣"), "");
    EXPECT_EQ(PosComm::FunctionKeyCode("修改折扣"), 0);
}

TEST_F(PosCommTest, TheTillsSlotsResetWithCommsGroups) {
    // The slots are filled beforehand, since the checks for empty would otherwise pass even if
    // ResetState did nothing.
    Comm::supervisorName = "admin";
    Comm::supervisorRole = "100001";
    Comm::checkoutKeyBusy = "1";
    Comm::argMode = "XS1";
    Comm::ResetState();
    EXPECT_TRUE(Comm::supervisorName.isEmpty());
    EXPECT_TRUE(Comm::supervisorRole.isEmpty());
    EXPECT_TRUE(Comm::checkoutKeyBusy.isEmpty());
    EXPECT_TRUE(Comm::argMode.isEmpty());
}

TEST_F(PosCommTest, CxComboWhereFillsBlankExtraAndRowsInTheirPlaces) {
    exec(
        "INSERT INTO jxc_admin (a_sn, a_name, r_sn, a_pwd, a_pos, a_jyt) VALUES "
        "('100002', '柜长乙', '100001', '', 1, 0), ('100003', '收银丙', '100001', '', 0, 0)");
    struct Case {
        const char* where;
        const char* blank;
        const char* extra;
        QStringList items;
    };
    // The blank entry, switched on by "1", comes first. The extra entry stands before the rows
    // when there is no condition and after them when there is one. With a_pos <> 0 the third
    // person, seeded with 0, drops out.
    const Case cases[] = {
        {"a_pos <> 0", "0", "", {"admin", "柜长乙"}},
        {"a_pos <> 0", "1", "所有", {"", "admin", "柜长乙", "所有"}},
        {"", "0", "所有", {"所有", "admin", "柜长乙", "收银丙"}},
        {"", "1", "所有", {"", "所有", "admin", "柜长乙", "收银丙"}},
    };
    QComboBox box;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // The box is shared by the cases and gets a stray item before each fill, so a fill that
        // appended instead of replacing would show.
        box.addItem("left over");
        PosComm::FillCxComboWhere(&box, "jxc_admin", "a_name", "id", c.where, c.blank, c.extra);
        QStringList items;
        for (int i = 0; i < box.count(); ++i) items << box.itemText(i);
        EXPECT_EQ(items, c.items);
    }
}

TEST_F(PosCommTest, EndedTimeLimitedSpecialPricesAreSwitchedOff) {
    // E1 ended the day before and is the one to be switched off. E2 ends later on the test's own
    // day, E3 has a past end but no time limit (g_tjqx 0), and E4 has no special price set (g_tjsp
    // 0).
    exec(
        "INSERT INTO jxc_goods (g_sn, g_name, g_tjsp, g_tjqx, g_tj, g_ks, g_js) VALUES "
        "('E1', '已过期', 1, 1, 5, '2024-03-01 00:00:00', '2024-03-19 23:59:59'), "
        "('E2', '今天到期', 1, 1, 5, '2024-03-01 00:00:00', '2024-03-20 18:00:00'), "
        "('E3', '长期特价', 1, 0, 5, '2024-03-01 00:00:00', '2024-03-01 00:00:00'), "
        "('E4', '未设特价', 0, 1, 5, '2024-03-01 00:00:00', '2024-03-01 00:00:00')");
    PosComm::ExpireSpecialPrices();
    const DBO::Rows r = DBO::OpenSelectSql(
        "SELECT g_sn, g_tjsp, g_tjqx, g_ks, g_js FROM jxc_goods WHERE g_sn LIKE 'E%' ORDER BY g_sn");
    ASSERT_EQ(r.count(), 4);
    // Both flags must be 0 for the sum to be 0, and the start and end go back to null.
    EXPECT_EQ(r.integer(0, "g_tjsp") + r.integer(0, "g_tjqx"), 0);
    EXPECT_TRUE(r.value(0, "g_ks").isNull());
    EXPECT_TRUE(r.value(0, "g_js").isNull());
    // The other three keep their end dates, even the two whose dates have passed.
    for (int i = 1; i < 4; ++i) EXPECT_FALSE(r.value(i, "g_js").isNull()) << r.text(i, "g_sn").toStdString();
    EXPECT_EQ(r.integer(1, "g_tjsp"), 1);
}

TEST_F(PosCommTest, OldHeldSalesGoWithTheirLinesUnlessEveryDayIsKept) {
    // Only "0" and "False" keep earlier days' holds; empty reads as on.
    const std::pair<const char*, bool> flags[] = {{"0", true}, {"False", true}, {"", false}, {"1", false}};
    for (const auto& [flag, kept] : flags) {
        SCOPED_TRACE(flag);
        // Every round starts from the same three rows, because a round that purges has removed one
        // of them and one that keeps would collide with the next insert or double its counts.
        exec("DELETE FROM jxc_posxsd");
        exec("DELETE FROM jxc_posxssp");
        // Two held sales marked gd, one from yesterday and one from today, and a third entry from
        // yesterday with an XT number and no mark. Age alone must not be enough to remove a row.
        exec(
            "INSERT INTO jxc_posxsd (gl_djh, pos_xsrq, pos_note, a_name) VALUES "
            "('XS24031910001', '2024-03-19', 'gd', 'admin'), ('XS24032010001', '2024-03-20', 'gd', 'admin'), "
            "('XT24031910001', '2024-03-19 09:00:00', '', 'admin')");
        exec(
            "INSERT INTO jxc_posxssp (gl_djh, g_sn, pos_sl, a_name) VALUES "
            "('XS24031910001', '1', 1, 'admin'), ('XS24032010001', '1', 1, 'admin'), "
            "('XT24031910001', '1', 1, 'admin')");
        Comm::settings.csPoshooktoday = QString::fromLatin1(flag);
        PosComm::PurgeOldHeldSales();
        EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_posxsd WHERE gl_djh = 'XS24031910001'"), kept ? 1 : 0);
        // The lines have to share the fate of their head; lines left behind would belong to no
        // held sale.
        EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_posxssp WHERE gl_djh = 'XS24031910001'"), kept ? 1 : 0);
        // Today's hold and the return of yesterday stay either way.
        EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_posxsd WHERE gl_djh <> 'XS24031910001'"), 2);
        EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_posxssp WHERE gl_djh <> 'XS24031910001'"), 2);
    }
}

}  // namespace
