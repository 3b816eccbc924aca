/*
 * Checks who may do what, what gets written when they do it, and how typed text and passwords are
 * treated. The database tests steer the code through two inputs at once, the Comm globals and rows
 * written with DBO::ExecSqlText, then compare the answer or read the rows back. The sanitiser and
 * key filter tests need no database. Where many inputs share one rule, a table of cases is looped
 * over and the failing case is printed. The password tests lower a process-wide iteration count
 * and must put the old value back before they end.
 */
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QTest>

#include "core/database/CommSanitize.h"
#include "core/database/DBO.h"
#include "core/money/CommShift.h"
#include "core/state/CommChecks.h"
#include "core/state/CommClock.h"
#include "core/state/CommLog.h"
#include "core/state/CommPassword.h"
#include "core/state/CommRights.h"
#include "core/state/CommState.h"
#include "platform/KeyFilter.h"
#include "tests/support/DbFixture.h"

namespace {

// The Comm globals outlive a test, so they are reset on both sides of it. Without that, a role or
// a warehouse binding set in one test would decide the rights seen by the next.
class CommRightsTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        Comm::ResetState();
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the globals go first, while the database of the base fixture is
        // still there.
        Comm::ResetState();
        DbFixture::TearDown();
    }
};

// Pins the order of the modules as well as their content. HasRightByRoleAndBinding fills the role
// columns by index into this catalogue, so a module that moves would put a rights text into the
// wrong column.
TEST(CommRightsCatalogue, ModulesAndCaptions) {
    const auto& modules = Comm::RightsCatalogue();
    // An ASSERT, because the loop below indexes seven modules and must not run on a shorter list.
    ASSERT_EQ(modules.size(), 7u);
    const char* columns[] = {"cggl", "xsgl", "kcgl", "wlzk", "tjgl", "rcgl", "qtcz"};
    const char* captions[] = {"采购管理", "销售管理", "库存管理", "往来帐款",
                              "统计报表", "日常管理", "其它操作"};
    // A right is stored as a position in its module's text, so these sizes are also the lengths of
    // the texts. Adding a right to a module means changing its number here.
    const int sizes[] = {15, 18, 17, 15, 19, 12, 20};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(modules[i].column, QLatin1String(columns[i]));
        EXPECT_EQ(modules[i].caption, QString::fromUtf8(captions[i]));
        EXPECT_EQ(modules[i].rights.size(), sizes[i]) << columns[i];
    }
    // Positions count from one: cggl 1 is the first entry and xsgl 15 the fifteenth of 18.
    // Position 0, a position past the end (rcgl has 12 entries, so 13) and an unknown module give
    // an empty caption instead of an error.
    EXPECT_EQ(Comm::RightCaption(QStringLiteral("cggl"), 1), QStringLiteral("采购进货"));
    EXPECT_EQ(Comm::RightCaption(QStringLiteral("xsgl"), 15), QStringLiteral("允许修改销售成本价"));
    EXPECT_EQ(Comm::RightCaption(QStringLiteral("kcgl"), 5), QStringLiteral("拆分、捆绑"));
    EXPECT_EQ(Comm::RightCaption(QStringLiteral("qtcz"), 13), QStringLiteral("备份/恢复数据库"));
    EXPECT_EQ(Comm::RightCaption(QStringLiteral("qtcz"), 20), QStringLiteral("允许设置商品提成"));
    EXPECT_EQ(Comm::RightCaption(QStringLiteral("rcgl"), 13), QString());
    EXPECT_EQ(Comm::RightCaption(QStringLiteral("cggl"), 0), QString());
    EXPECT_EQ(Comm::RightCaption(QStringLiteral("nope"), 1), QString());

    // HasRight answers false both for a missing right and for an operator bound to no warehouse.
    // The long text names both causes, the short one only the right.
    EXPECT_EQ(Comm::NoRightText(QStringLiteral("采购进货")),
              QStringLiteral("您没有权限进行采购进货！\r\n\r\n或者没有可用的仓库。"));
    EXPECT_EQ(Comm::NoRightShortText(QStringLiteral("清除日志")), QStringLiteral("您没有权限进行清除日志！"));
}

// Each case sets the three globals and the warehouse list, then asks HasRight once. The answer
// depends on two conditions that must both hold: the role grants the position, and the operator is
// either not bound or is listed by a warehouse.
TEST_F(CommRightsTest, HasRightByRoleAndBinding) {
    // A role saved by the rights editor: one character per entry; cggl 1 on, cggl 2 off.
    QStringList texts;
    // Builds one text per module, as long as its list of rights. For cggl that is 15 characters,
    // which is why position 15 is granted below and 16 is not.
    for (const Comm::RightsModule& m : Comm::RightsCatalogue())
        texts << QString(m.rights.size(), QLatin1Char('1'));
    // Index 1 of the string is position 2, so only cggl 2 is switched off.
    texts[0][1] = '0';
    // The columns are named in catalogue order, so texts[0] lands in cggl and texts[6] in qtcz.
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_role (r_sn, r_name, cggl, xsgl, kcgl, wlzk, tjgl, rcgl, qtcz) "
                       "VALUES ('100002', ?, ?, ?, ?, ?, ?, ?, ?)"),
        {QStringLiteral("收银员"), texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], texts[6]});
    DBO::ExecSqlText(QStringLiteral("INSERT INTO jxc_role (r_sn, r_name, cggl) VALUES ('100003', ?, NULL)"),
                     {QStringLiteral("空角色")});

    // The fields role, op and cgyh go into roleSn, adminSn and csCgyh. Role and operator numbers
    // are separate things: the cases that pair role 100001 with operator 100005 show that the
    // administrator's rights come from the role.
    struct Case {
        const char* role;
        const char* op;
        const char* cgyh;
        const char* list;  // ck_asn of the only warehouse
        const char* module;
        int position;
        bool expected;
    };
    // Two pairs are worth tracing. Operator 100005 is bound and missing from the list "100001,",
    // yet passes because role 100001 is exempt from the binding. Operator 100002 is bound and
    // fails on "1100002,", although the text "100002," occurs inside it, because the entry as a
    // whole is another number.
    const Case cases[] = {
        // The administrator holds sixty rights in every module, bound or not.
        {"100001", "100001", "0", "100001,", "cggl", 60, true},
        {"100001", "100005", "1", "100001,", "qtcz", 60, true},
        {"100001", "100005", "1", "100001,", "rcgl", 13, true},
        {"100001", "100001", "0", "100001,", "cggl", 61, false},
        // An editor-made role: by character, nothing past its text.
        {"100002", "100002", "0", "100001,", "cggl", 1, true},
        {"100002", "100002", "0", "100001,", "cggl", 2, false},
        {"100002", "100002", "0", "100001,", "cggl", 15, true},
        {"100002", "100002", "0", "100001,", "cggl", 16, false},
        {"100002", "100002", "0", "100001,", "rcgl", 12, true},
        {"100002", "100002", "0", "100001,", "rcgl", 13, false},
        {"100002", "100002", "0", "100001,", "qtcz", 0, false},
        {"100002", "100002", "0", "100001,", "role", 1, false},  // not a module column
        // The binding: the number must be a whole entry of some warehouse's list.
        {"100002", "100002", "1", "100001,100002,", "cggl", 1, true},
        {"100002", "100002", "1", "100002", "cggl", 1, true},  // last entry without its comma
        {"100002", "100002", "1", "100001,", "cggl", 1, false},
        {"100002", "100002", "1", "1100002,", "cggl", 1, false},  // a substring is not an entry
        {"100002", "100002", "1", "1000021,", "cggl", 1, false},
        {"100002", "100002", "1", "", "cggl", 1, false},
        {"100002", "100002", "2", "", "cggl", 1, true},   // only "1" binds
        {"100003", "100003", "0", "", "cggl", 1, false},  // NULL rights text
        {"100009", "100009", "0", "", "cggl", 1, false},  // no role row
        {"", "", "0", "", "cggl", 1, false},              // nobody logged in
    };
    for (const Case& c : cases) {
        Comm::roleSn = QString::fromUtf8(c.role);
        Comm::adminSn = QString::fromUtf8(c.op);
        Comm::csCgyh = QString::fromUtf8(c.cgyh);
        // Sets the list in all rows of the table. Every case overwrites it together with the
        // globals, so no case depends on the one before it and they can be reordered.
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_ckxx SET ck_asn = ?"), {QString::fromUtf8(c.list)});
        EXPECT_EQ(Comm::HasRight(QString::fromUtf8(c.module), c.position), c.expected)
            << "role " << c.role << " op " << c.op << " cgyh " << c.cgyh << " list '" << c.list << "' "
            << c.module << " " << c.position;
    }
}

// OperatorHasRight starts from a name: it finds the operator's row, follows r_sn to the role and
// reads the module's text there. This lets the rights of someone other than the logged-in operator
// be asked for.
TEST_F(CommRightsTest, OperatorHasRightReadsTheNamedOperatorsRole) {
    // The text has its ones at positions 1 and 10 and is 15 long, so 1 and 10 are granted, 2 is
    // refused and 16 lies past the end. xsgl is left out of the insert and must read as no right.
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_role (r_sn, r_name, cggl) VALUES ('100002', ?, '100000000100000')"),
        {QStringLiteral("采购")});
    DBO::ExecSqlText(
        QStringLiteral(
            "INSERT INTO jxc_admin (a_sn, a_name, r_sn, a_pwd) VALUES ('100002', ?, '100002', '')"),
        {QStringLiteral("张三")});
    // The logged-in operator and the binding play no part.
    Comm::roleSn = QStringLiteral("100001");
    // Role 100001 holds sixty rights in each module, so the refusals below would turn into grants
    // if the global role were read by mistake.
    Comm::adminSn = QStringLiteral("100001");
    Comm::csCgyh = QStringLiteral("1");
    const QString zhang = QStringLiteral("张三");
    EXPECT_TRUE(Comm::OperatorHasRight(QStringLiteral("cggl"), 1, zhang));
    EXPECT_FALSE(Comm::OperatorHasRight(QStringLiteral("cggl"), 2, zhang));
    EXPECT_TRUE(Comm::OperatorHasRight(QStringLiteral("cggl"), 10, zhang));
    EXPECT_FALSE(Comm::OperatorHasRight(QStringLiteral("cggl"), 16, zhang));
    EXPECT_FALSE(Comm::OperatorHasRight(QStringLiteral("xsgl"), 1, zhang));
    // The admin row is not inserted here but comes with the database. Position 60 shows that the
    // administrator's wider range applies on this path too, and a name without a row gets no
    // right.
    EXPECT_TRUE(Comm::OperatorHasRight(QStringLiteral("xsgl"), 60, QStringLiteral("admin")));
    EXPECT_FALSE(Comm::OperatorHasRight(QStringLiteral("cggl"), 1, QStringLiteral("nobody")));
}

// The same rule exists twice, in memory as OperatorListHolds and in SQL as OperatorHasWarehouse.
// Each case runs through both, so a change to one that is not made in the other fails here.
TEST_F(CommRightsTest, OperatorListMatchesWholeEntries) {
    struct Case {
        const char* list;
        const char* sn;
        bool expected;
    };
    // The comma is the separator and may be missing after the last entry. An empty number is
    // refused even for "100001,,", where it would fit between the two commas. An underscore or a
    // percent sign has to match literally: as a LIKE pattern, "10000_" would match 100001.
    const Case cases[] = {
        {"100001,", "100001", true},
        {"100001,100002,", "100002", true},
        {"100002,100001,", "100002", true},
        {"100001", "100001", true},
        {"1100001,", "100001", false},
        {"1000011,", "100001", false},
        {"100001,", "10000", false},
        {"", "100001", false},
        {"100001,,", "", false},  // an empty number is no operator
        {"100001,", "100001,", false},
        {"10000_,", "100001", false},  // LIKE wildcards in the data
        {"100001,", "10000_", false},  // and in the number
        {"1%,", "1%", true},
    };
    for (const Case& c : cases) {
        const QString list = QString::fromUtf8(c.list);
        const QString sn = QString::fromUtf8(c.sn);
        EXPECT_EQ(Comm::OperatorListHolds(list, sn), c.expected) << "'" << c.list << "' / '" << c.sn << "'";
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_ckxx SET ck_asn = ?"), {list});
        EXPECT_EQ(Comm::OperatorHasWarehouse(sn), c.expected) << "SQL '" << c.list << "' / '" << c.sn << "'";
    }
    // A list column named through its table's alias, as lists that join the warehouse write it.
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_ckxx SET ck_asn = '100001,'"));
    // The condition and its parameter belong together: OperatorListCondition gives the SQL text
    // with a placeholder, and OperatorListParam gives the value to bind to it. All warehouses hold
    // the same list at this point, so the filtered count must equal the full count.
    EXPECT_EQ(DBO::QueryValue(QStringLiteral("SELECT count(*) FROM jxc_ckxx c WHERE ") +
                                  Comm::OperatorListCondition(QStringLiteral("c.ck_asn")),
                              {Comm::OperatorListParam(QStringLiteral("100001"))}),
              DBO::QueryValue(QStringLiteral("SELECT count(*) FROM jxc_ckxx")));
    // A column name cannot be bound and goes into the statement as text, so anything that is not a
    // plain column name has to be refused with an exception.
    EXPECT_THROW(Comm::OperatorListCondition(QStringLiteral("c.ck_asn; DROP TABLE x")), DbError);
    // A warehouse whose list was never filled holds NULL, which must count as listing nobody.
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_ckxx SET ck_asn = NULL"));
    EXPECT_FALSE(Comm::OperatorHasWarehouse(QStringLiteral("100001")));
}

// Both routines take the time from Comm::Clock and the operator from adminName, so fixing these
// two makes the stored rows predictable to the second.
TEST_F(CommRightsTest, WriteLogAndOpenShift) {
    Comm::Clock::set(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    Comm::adminName = QStringLiteral("张三");
    Comm::WriteLog(QStringLiteral("登录系统"));
    // The 250 characters are outside ASCII, so the limit of 200 is shown to count characters and
    // not bytes. In UTF-8 the cut text still takes 600 bytes.
    const QString longSentence = QString(250, QChar(0x5355));
    Comm::WriteLog(longSentence);
    DBO::Rows log =
        DBO::OpenSelectSql(QStringLiteral("SELECT log_time, a_name, log_note FROM jxc_log ORDER BY id"));
    // The checks below read rows 0 and 1, so the test stops here if either is missing.
    ASSERT_EQ(log.count(), 2);
    EXPECT_EQ(log.text(0, QStringLiteral("log_time")), QStringLiteral("2024-03-05 14:07:09"));
    EXPECT_EQ(log.text(0, QStringLiteral("a_name")), QStringLiteral("张三"));
    EXPECT_EQ(log.text(0, QStringLiteral("log_note")), QStringLiteral("登录系统"));
    // A sentence longer than the column is cut, not refused.
    EXPECT_EQ(log.text(1, QStringLiteral("log_note")), longSentence.left(200));

    // Raised first, so that finding it false afterwards proves that OpenShift cleared it.
    Comm::tmpFlag2 = true;
    Comm::OpenShift();
    // Moving the clock gives the second shift a start time of its own. Opening it neither reuses
    // the first row nor closes it: two rows are expected, and the first still has no end time.
    Comm::Clock::set(QDateTime(QDate(2024, 3, 5), QTime(21, 0, 0)));
    Comm::OpenShift();
    EXPECT_FALSE(Comm::tmpFlag2);
    // Adds up the eight amounts of a new shift. In SQL a single NULL makes the whole sum NULL, so
    // totals computed this way need every amount to start as a stored 0.
    const DBO::Rows shifts = DBO::OpenSelectSql(
        QStringLiteral("SELECT jb_begintime, jb_endtime, a_name, jb_xjje + jb_czkje + jb_yhkje + jb_djqje + "
                       "jb_xfje + jb_xjxf + "
                       "jb_yhkxf + jb_djqxf AS total, jb_djqxf FROM jxc_jbgl2 ORDER BY id"));
    ASSERT_EQ(shifts.count(), 2);
    EXPECT_EQ(shifts.text(0, QStringLiteral("jb_begintime")), QStringLiteral("2024-03-05 14:07:09"));
    EXPECT_EQ(shifts.text(1, QStringLiteral("jb_begintime")), QStringLiteral("2024-03-05 21:00:00"));
    EXPECT_EQ(shifts.text(1, QStringLiteral("a_name")), QStringLiteral("张三"));
    EXPECT_TRUE(shifts.value(0, QStringLiteral("jb_endtime")).isNull());
    EXPECT_EQ(shifts.num(0, QStringLiteral("total")), 0.0);
    EXPECT_FALSE(shifts.value(0, QStringLiteral("jb_djqxf")).isNull());

    // Both checks answer "ok" here, even for a date in 2099 while the clock stands at 2024, and
    // for an empty argument.
    EXPECT_EQ(Comm::CheckDocumentDate(QStringLiteral("CJ24030510001"), QStringLiteral("2099-01-01")),
              QStringLiteral("ok"));
    EXPECT_EQ(Comm::CheckCancelAudit(QString()), QStringLiteral("ok"));
}

// Two variants of one mapping. Both turn reserved characters into full-width or curly forms and
// drop ^ and `. They differ only in ( ) + - and /, which the KeepMath variant leaves alone, so
// "(1+2)-3/4" passes through it unchanged.
TEST(CommSanitize, Mappings) {
    struct Case {
        const char* in;
        const char* full;      // SanitizeInput
        const char* keepMath;  // SanitizeInputKeepMath
    };
    // A quote becomes the opening curly quote wherever it stands, so the closing one in "Ltd" is
    // also U+201C. Passwords are compared in a mapped form, so changing a mapping also changes
    // which stored passwords match.
    const Case cases[] = {
        {"'", "\u2018", "\u2018"},
        {"?%!$&,@~", "？％！￥＆，＠～", "？％！￥＆，＠～"},
        {"\"", "\u201C", "\u201C"},
        {"a^b`c^^", "abc", "abc"},
        {"(1+2)-3/4", "（1＋2）－3／4", "(1+2)-3/4"},
        {"O'Brien, \"Ltd\"", "O\u2018Brien， \u201CLtd\u201C", "O\u2018Brien， \u201CLtd\u201C"},
        {"x' OR '1'='1", "x\u2018 OR \u20181\u2018=\u20181", "x\u2018 OR \u20181\u2018=\u20181"},
        {"=[]\\;:<>#*_", "=[]\\;:<>#*_", "=[]\\;:<>#*_"},  // not in the list
        {"张三 abc 123", "张三 abc 123", "张三 abc 123"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const QString in = QString::fromUtf8(c.in);
        EXPECT_EQ(Comm::SanitizeInput(in), QString::fromUtf8(c.full)) << c.in;
        EXPECT_EQ(Comm::SanitizeInputKeepMath(in), QString::fromUtf8(c.keepMath)) << c.in;
        // Applying a sanitiser twice changes nothing more.
        EXPECT_EQ(Comm::SanitizeInput(Comm::SanitizeInput(in)), Comm::SanitizeInput(in)) << c.in;
    }
}

// Follows one password through hashing, checking, a changed iteration count and damaged stored
// values.
TEST(CommPasswords, HashAndCheck) {
    // The count is shared by the whole process. It is remembered here and restored in the last
    // line, which is reached after a failed EXPECT too, since only an ASSERT leaves the function.
    const int kept = Comm::PasswordIterations();
    Comm::SetPasswordIterations(50);
    // The stored text starts with the scheme and the iteration count, which makes it complete in
    // itself: a later check needs no other setting. The password contains ( ) + - and / on
    // purpose, as these are kept and not mapped.
    const QString stored = Comm::HashPassword(QStringLiteral("a-b(c)+1/2"));
    EXPECT_TRUE(stored.startsWith(QStringLiteral("pbkdf2-sha256$50$")));
    EXPECT_LE(stored.size(), 128);
    EXPECT_FALSE(stored.contains(QStringLiteral("a-b")));
    EXPECT_NE(Comm::HashPassword(QStringLiteral("a-b(c)+1/2")), stored);  // salted

    struct Case {
        const char* typed;
        bool expected;
    };
    // Blanks are trimmed at both ends only. One different character, another letter case or an
    // empty entry must fail.
    const Case cases[] = {
        {"a-b(c)+1/2", true},  {"  a-b(c)+1/2 ", true},  // surrounding blanks are not part of the password
        {"a-b(c)+1/3", false}, {"A-B(C)+1/2", false},   {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Comm::CheckPassword(QString::fromUtf8(c.typed), stored), c.expected) << c.typed;

    // A stored hash keeps its own iteration count.
    Comm::SetPasswordIterations(70);
    // The global count is 70 now while the stored text says 50. A check that used the global count
    // would derive a different key, and raising the setting would lock out everyone with an older
    // hash.
    EXPECT_TRUE(Comm::CheckPassword(QStringLiteral("a-b(c)+1/2"), stored));

    // Characters the normal form replaces compare in that form.
    const QString quoted = Comm::HashPassword(QStringLiteral("it's"));
    // HashPassword maps ' to U+2018 before hashing, so typing the curly quote directly leads to
    // the same key.
    EXPECT_TRUE(Comm::CheckPassword(QStringLiteral("it\u2018s"), quoted));

    // An empty password stays empty and matches only an empty (or blank) one.
    EXPECT_EQ(Comm::HashPassword(QStringLiteral("   ")), QString());
    EXPECT_TRUE(Comm::CheckPassword(QString(), QString()));
    EXPECT_TRUE(Comm::CheckPassword(QStringLiteral("  "), QString()));
    EXPECT_FALSE(Comm::CheckPassword(QStringLiteral("x"), QString()));

    // Anything that is not one of our hashes matches nothing, the clear text included.
    QString tampered = stored;
    // Swaps one character near the end for a different one: an A becomes B, and anything else
    // becomes A. Writing a fixed letter could leave the hash unchanged by chance.
    tampered[tampered.size() - 3] = tampered[tampered.size() - 3] == QLatin1Char('A') ? 'B' : 'A';
    // Each entry breaks another part of the format: no scheme at all, nothing after the count, a
    // different scheme name, and an iteration count far above those in use. All must give false,
    // not an exception.
    const char* foreign[] = {"a-b(c)+1/2", "pbkdf2-sha256$50$$", "md5$1$x$y",
                             "pbkdf2-sha256$999999999$c2FsdA==$a2V5"};
    EXPECT_FALSE(Comm::CheckPassword(QStringLiteral("a-b(c)+1/2"), tampered));
    for (const char* f : foreign)
        EXPECT_FALSE(Comm::CheckPassword(QStringLiteral("a-b(c)+1/2"), QString::fromUtf8(f))) << f;
    Comm::SetPasswordIterations(kept);
}

// Sends a hash through the real column and back. If the column were too short for it, the value
// would be refused or cut, and the check at the end could not succeed.
TEST_F(CommRightsTest, HashedPasswordFitsTheOperatorTable) {
    const int kept = Comm::PasswordIterations();
    Comm::SetPasswordIterations(50);
    const QString stored = Comm::HashPassword(QStringLiteral("秘密-123"));
    // The setting can go back as soon as the hash exists, because the check below reads the count
    // 50 out of the stored value.
    Comm::SetPasswordIterations(kept);
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_admin SET a_pwd = ? WHERE a_name = 'admin'"), {stored});
    const QString back =
        DBO::QueryValue(QStringLiteral("SELECT a_pwd FROM jxc_admin WHERE a_name = 'admin'"));
    EXPECT_TRUE(Comm::CheckPassword(QStringLiteral(" 秘密-123"), back));
}

TEST(KeyFilterTest, ReservedCharactersNeverReachTheField) {
    QLineEdit edit;
    KeyFilter::Install(&edit);
    QTest::keyClicks(&edit, QStringLiteral("a!b%c&d'e,f=g?h@i[j\\k]l^m\"n(o)-p/q#r "));
    EXPECT_EQ(edit.text(), QStringLiteral("abcdefghijklmn(o)-p/q#r "));

    // Pasted text keeps everything but the reserved characters; the cursor stays after it.
    edit.setText(QStringLiteral("xy"));
    // The cursor stands between x and y. Of the five inserted characters, ' and the comma go and
    // three remain, so the cursor ends at 1 + 3 = 4. Counting the removed ones would put it past
    // the y.
    edit.setCursorPosition(1);
    edit.insert(QStringLiteral("1'张,3"));
    EXPECT_EQ(edit.text(), QStringLiteral("x1张3y"));
    EXPECT_EQ(edit.cursorPosition(), 4);

    QComboBox search;
    search.setEditable(true);
    // A combo box has a line edit only while it is editable, so setEditable must come before
    // Install for the filter to have something to attach to.
    KeyFilter::Install(&search);
    QTest::keyClicks(search.lineEdit(), QStringLiteral("10%0='1"));
    EXPECT_EQ(search.currentText(), QStringLiteral("1001"));

    // A barcode field raises a to z as they arrive, typed or pasted; other letters stay as they are.
    QLineEdit barcode;
    // Raising covers a to z only, and works together with the filter: "ab1,z" becomes AB1Z, and
    // the inserted é keeps its case while the q after it is raised.
    KeyFilter::Install(&barcode, KeyFilter::Letters::Raise);
    QTest::keyClicks(&barcode, QStringLiteral("ab1,z"));
    barcode.insert(QStringLiteral("é'q"));
    EXPECT_EQ(barcode.text(), QStringLiteral("AB1Zé"
                                             "Q"));

    QComboBox fixed;
    // lineEdit() is null for a combo box that is not editable. Install has to cope with that, and
    // getting past this call is the whole check.
    KeyFilter::Install(&fixed);  // a fixed list has nothing to filter
    EXPECT_EQ(KeyFilter::Strip(QStringLiteral("[a]=\"b\"")), QStringLiteral("ab"));
}

}  // namespace

// Member passwords may be stored as a hash or as clear text, and CheckMemberPassword must open
// both. The typed text is brought to its normal form first, whichever kind is stored.
TEST(CommPasswords, MemberCheckAcceptsHashesAndValuesWrittenBeforeHashing) {
    const int kept = Comm::PasswordIterations();
    Comm::SetPasswordIterations(30);
    // The input is already in normal form when HashPassword applies that form again. This works
    // because a second pass changes nothing.
    const QString hashed = Comm::HashPassword(Comm::PasswordNormalForm(QStringLiteral(" 1+2=3'x ")));
    EXPECT_NE(Comm::HashPassword(QStringLiteral("1+2=3'x")), hashed);  // two hashes of one password differ
    // A stored value is compared as clear text only if it does not look like a hash. The last case
    // types exactly what is stored and is still refused: with a fallback to clear text, a damaged
    // hash would become a password that can be read from the table.
    const struct {
        const char* typed;
        QString stored;
        bool opens;
    } cases[] = {
        {"1+2=3'x", hashed, true},       // trimmed, the math characters kept
        {"1+2=3\u2018x", hashed, true},  // the reserved quote compares in its normal form
        {"1+2=3'y", hashed, false},
        {"", hashed, false},
        {"", QString(), true},  // no password
        {"  ", QString(), true},
        {"x", QString(), false},
        {" abc ", QStringLiteral("abc"), true},  // a clear value from before hashing
        {"abd", QStringLiteral("abc"), false},
        {"it's", QStringLiteral("it\u2018s"), true},  // a clear value stored in the normal form
        {"pbkdf2-sha256$1$$", QStringLiteral("pbkdf2-sha256$1$$"), false},  // a broken hash is no clear value
    };
    for (const auto& c : cases)
        EXPECT_EQ(Comm::CheckMemberPassword(QString::fromUtf8(c.typed), c.stored), c.opens)
            << c.typed << " / " << c.stored.toStdString();
    Comm::SetPasswordIterations(kept);
}
