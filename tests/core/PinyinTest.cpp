/*
 * Checks the turning of Chinese text into pinyin initials at three levels: whole strings, one
 * character, and raw positions in the reading table. The string functions give upper-case main
 * readings, while the lookup and the table give lower-case letters with further readings after the
 * main one. Table positions come from entryIndex, which ties a code point to its slot. The first
 * three tests use hand-picked cases, and the last one walks the whole block and checks that lookup
 * and table agree for each character.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <QString>

#include "core/database/PYComm.h"

namespace {

// Reads up to the terminating zero. A character beyond U+FFFF, such as U+20000, arrives as two
// QChars, which the surrogate cases rely on.
QString text(const char16_t* s) { return QString::fromUtf16(s); }

constexpr char16_t kFirst = 0x4E00;
constexpr char16_t kLast = 0x9FA5;

// Positions count from 1 and each character takes three of them: U+4E00 is at 1, U+4E01 at 1 * 3 +
// 1 = 4, and U+9FA5 at 20901 * 3 + 1 = 62704.
int entryIndex(char16_t codePoint) { return (codePoint - kFirst) * 3 + 1; }

struct CodeCase {
    const char* name;
    QString input;
    QString expected;
};

TEST(PinyinInitials, ShortCodes) {
    // 0xD840 is also the first half of U+20000, so the two surrogate cases differ only in whether
    // the second half follows.
    const QChar high(0xD840);  // a lone half of a surrogate pair
    const CodeCase cases[] = {
        {"empty", QString(), QString()},
        {"first characters", text(u"\u4E00\u4E01\u4E07"), QStringLiteral("YDW")},
        {"last of the block", text(u"\u9FA5"), QStringLiteral("Y")},
        {"just outside the block", text(u"\u4DFF\u9FA6"), text(u"\u4DFF\u9FA6")},
        {"ASCII then Chinese", text(u"abc\u4E2D"), QStringLiteral("ABCZ")},
        {"digits, blanks, punctuation", QStringLiteral("abc 12(x)-?"), QStringLiteral("ABC 12(X)-?")},
        {"a name", text(u"\u4E2D\u534E\u4EBA\u6C11\u5171\u548C\u56FD"), QStringLiteral("ZHRMGHG")},
        {"goods with a size", text(u"\u53EF\u53E3\u53EF\u4E50 500ml"), QStringLiteral("KKKL 500ML")},
        {"main reading only", text(u"\u4E07\u4E0D\u884C"), QStringLiteral("WBX")},
        {"full-width and CJK punctuation", text(u"\uFF41\uFF21\uFF11\uFF08\u3001\u4E00\uFF09"),
         text(u"\uFF41\uFF21\uFF11\uFF08\u3001Y\uFF09")},
        {"supplementary character", text(u"x\U00020000y"), text(u"X\U00020000Y")},
        {"lone surrogate", QString(high) + QStringLiteral("a"), QString(high) + QStringLiteral("A")},
        {"no Mandarin reading in the data", text(u"\u5159\u55E7\u7505"), QStringLiteral("SJL")},
    };
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PYComm::PinyinInitials(c.input), c.expected);
        // Both functions must give the same text for every case, so one expected value serves the
        // two.
        EXPECT_EQ(PYComm::PinyinInitialsAnsi(c.input), c.expected);
    }
}

TEST(PinyinLookup, OneCharacter) {
    const struct {
        const char* name;
        QString ch;
        bool firstOnly;
        QString expected;
    } cases[] = {
        {"empty", QString(), false, QString()},
        {"single reading", text(u"\u4E00"), false, QStringLiteral("y")},
        {"two readings", text(u"\u4E01"), false, QStringLiteral("dz")},
        {"two readings, first only", text(u"\u4E01"), true, QStringLiteral("d")},
        {"readings in order", text(u"\u4E07"), false, QStringLiteral("wm")},
        {"further reading from the dictionary", text(u"\u4E0D"), false, QStringLiteral("bf")},
        {"only the first character counts", text(u"\u4E03\u4E00"), false, QStringLiteral("q")},
        {"ASCII stays as it is", QStringLiteral("a"), false, QStringLiteral("a")},
        {"outside the block", text(u"\u9FA6"), false, text(u"\u9FA6")},
        {"full-width letter", text(u"\uFF41"), true, text(u"\uFF41")},
        {"supplementary character kept whole", text(u"\U00020000"), false, text(u"\U00020000")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An unknown character comes back unchanged, not as an empty string; only empty input
        // gives an empty result.
        EXPECT_EQ(PYComm::PinyinLookup(c.ch, c.firstOnly), c.expected);
    }
}

TEST(PinyinTableEntry, Positions) {
    EXPECT_EQ(PYComm::PinyinTableEntry(1, false), QStringLiteral("y"));
    EXPECT_EQ(PYComm::PinyinTableEntry(entryIndex(0x4E01), false), QStringLiteral("dz"));
    EXPECT_EQ(PYComm::PinyinTableEntry(entryIndex(0x4E01), true), QStringLiteral("d"));
    EXPECT_EQ(PYComm::PinyinTableEntry(entryIndex(0x4E03), false), QStringLiteral("q"));
    EXPECT_EQ(PYComm::PinyinTableEntry(entryIndex(0x4E0A), false), QStringLiteral("s"));
    EXPECT_EQ(PYComm::PinyinTableEntry(entryIndex(0x4E1C), false), QStringLiteral("d"));
    EXPECT_EQ(PYComm::PinyinTableEntry(entryIndex(kLast), false), QStringLiteral("y"));
    // Outside the table: nothing, never a read past either end.
    for (int index : {0, -1, entryIndex(kLast) + 3, 1 << 30}) {
        // 62704 + 3 = 62707 is the first position after the last entry, so it catches a bound that
        // is off by one entry.
        SCOPED_TRACE(index);
        EXPECT_TRUE(PYComm::PinyinTableEntry(index, false).isEmpty());
        EXPECT_TRUE(PYComm::PinyinTableEntry(index, true).isEmpty());
    }
}

// Every entry of the generated table: one to three distinct lower-case initials that pinyin can start with.
TEST(PinyinTableEntry, WholeTableIsWellFormed) {
    // The loop can end because kLast is below 0xFFFF; with that as the limit, ++cp would wrap to 0
    // and run forever.
    for (char16_t cp = kFirst; cp <= kLast; ++cp) {
        const QString all = PYComm::PinyinTableEntry(entryIndex(cp), false);
        const QString first = PYComm::PinyinTableEntry(entryIndex(cp), true);
        // ASSERT stops at the first bad entry, and the code point is printed in hex to find it in
        // the table.
        ASSERT_GE(all.size(), 1) << std::hex << int(cp);
        ASSERT_LE(all.size(), 3) << std::hex << int(cp);
        ASSERT_EQ(first, all.left(1)) << std::hex << int(cp);
        // A set drops repeats, so equal sizes prove that no initial is listed twice.
        ASSERT_EQ(QSet<QChar>(all.begin(), all.end()).size(), all.size()) << std::hex << int(cp);
        for (const QChar letter : all) {
            ASSERT_TRUE(letter >= u'a' && letter <= u'z') << std::hex << int(cp);
            // Pinyin spells such syllables with y or w in front, as in yi and wu.
            ASSERT_FALSE(letter == u'i' || letter == u'u' || letter == u'v') << std::hex << int(cp);
        }
        ASSERT_EQ(PYComm::PinyinLookup(QString(QChar(cp)), false), all) << std::hex << int(cp);
    }
}

}  // namespace
