/*
 * Exercises the goods class tree: adding, renaming, deleting and moving classes, and finding the
 * next goods code. A class has its place twice, through gc_key and gc_pid and through gc_sn, which
 * begins with the parent's code and grows by three digits per level. Goods refer to a class by
 * that code, so a move has to rewrite keys, codes and goods together. The tests seed rows
 * directly, call the Comm functions and compare the stored tree, and they expect a refused or
 * failed call to leave it unchanged.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/database/CommErrors.h"
#include "core/database/DBO.h"
#include "core/posting/GoodsClass.h"
#include "tests/support/DbFixture.h"

namespace {

// Builds on the two classes the database starts with: the root at key 1 and, under it, a class at
// key 2 with code 1000.
class GoodsClassTest : public DbFixture {
protected:
    static void cls(int key, int pid, const QString& sn, const QString& name) {
        DBO::ExecSqlText(
            QStringLiteral("INSERT INTO jxc_goodsclass (gc_key, gc_pid, gc_cid, gc_sn, gc_name, gc_jm) "
                           "VALUES (?, ?, ?, ?, ?, '')"),
            {key, pid, key, sn, name});
    }
    static void goods(const QString& gsn, const QString& classSn) {
        DBO::ExecSqlText(QStringLiteral("INSERT INTO jxc_goods (g_sn, g_name, gc_sn) VALUES (?, ?, ?)"),
                         {gsn, QStringLiteral("商品") + gsn, classSn});
    }
    static QString sn(int key) {
        return DBO::QueryValue(QStringLiteral("SELECT gc_sn FROM jxc_goodsclass WHERE gc_key = ?"), {key});
    }
    static QString field(const QString& name, const QString& column) {
        // A column name cannot be bound as a parameter, so it is put into the text. Looking up by
        // gc_name needs names that are unique, or rows that agree in the column asked for.
        return DBO::QueryValue(QStringLiteral("SELECT %1 FROM jxc_goodsclass WHERE gc_name = ?").arg(column),
                               {name});
    }
    static QString goodsClass(const QString& gsn) {
        return DBO::QueryValue(QStringLiteral("SELECT gc_sn FROM jxc_goods WHERE g_sn = ?"), {gsn});
    }
    // Every class as "name:key:pid:code", in key order: the whole tree in one comparable text.
    static QString tree() {
        const DBO::Rows r = DBO::OpenSelectSql(QStringLiteral(
            "SELECT gc_name, gc_key, gc_pid, gc_sn FROM jxc_goodsclass ORDER BY gc_key, gc_pid"));
        QStringList out;
        for (int i = 0; i < r.count(); ++i)
            out << QStringLiteral("%1:%2:%3:%4")
                       .arg(r.text(i, "gc_name"), r.text(i, "gc_key"), r.text(i, "gc_pid"),
                            r.text(i, "gc_sn"));
        return out.join(' ');
    }
    // Gives the message of a Refusal, or an empty text when f went through. Other exceptions pass
    // on to the test.
    static QString refusal(const std::function<void()>& f) {
        try {
            f();
        } catch (const Comm::Refusal& e) {
            return e.message();
        }
        return {};
    }
    // Root children A B C D (keys 2..5, codes 1000..1003); B has a child B1 with goods.
    static void fourSiblings() {
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_goodsclass SET gc_name = 'A' WHERE gc_key = 2"));
        cls(3, 1, "1001", "B");
        cls(4, 1, "1002", "C");
        cls(5, 1, "1003", "D");
        cls(6, 3, "1001100", "B1");
        goods("10010001", "1001");
        goods("10010002", "1001100");
    }
};

TEST_F(GoodsClassTest, AddedClassesGetCodesKeysAndShortCodes) {
    const int top = Comm::AddGoodsClass(1);
    EXPECT_EQ(top, 3);
    EXPECT_EQ(sn(top), "1001");  // the default class already holds 1000
    // A child code is the parent's code plus three digits starting at 100, so the lengths run 4,
    // 7, 10, 13, 16 and the fifth level is the last.
    const int c1 = Comm::AddGoodsClass(top);
    const int c2 = Comm::AddGoodsClass(top);
    EXPECT_EQ(sn(c1), "1001100");
    EXPECT_EQ(sn(c2), "1001101");
    EXPECT_EQ(field("新类别", "gc_jm"), "XLB");
    EXPECT_EQ(DBO::QueryInt("SELECT gc_cid FROM jxc_goodsclass WHERE gc_key = ?", {c2}), c2);

    // Down to the bottom: a 13-character code gets a 16-character child, which gets none.
    const int l3 = Comm::AddGoodsClass(c1);
    const int l4 = Comm::AddGoodsClass(l3);
    const int l5 = Comm::AddGoodsClass(l4);
    EXPECT_EQ(sn(l5), "1001100100100100");
    EXPECT_EQ(refusal([&] { Comm::AddGoodsClass(l5); }), "该类别层数已到底层，不能添加下级类别！");

    Comm::RenameGoodsClass(c1, QStringLiteral("饮料"));
    EXPECT_EQ(field("饮料", "gc_jm"), "YL");
    EXPECT_EQ(sn(c1), "1001100");
}

TEST_F(GoodsClassTest, NewClassNeverKeepsAKeyOfTens) {
    cls(9, 1, "1001", "x");
    EXPECT_EQ(Comm::AddGoodsClass(1), 10);  // ten itself stays
    cls(19, 1, "1002", "y");
    // The key after 19 would be 20, but it is passed over for 21. gc_cid has to follow, and no row
    // may stay behind under 20.
    const int k = Comm::AddGoodsClass(1);
    EXPECT_EQ(k, 21);
    EXPECT_EQ(DBO::QueryInt("SELECT gc_cid FROM jxc_goodsclass WHERE gc_key = 21"), 21);
    EXPECT_FALSE(DBO::RowExists("SELECT 1 FROM jxc_goodsclass WHERE gc_key = 20"));
}

TEST_F(GoodsClassTest, FullLevelIsRefusedBeforeAnythingIsWritten) {
    // 9999 and 1000999 are the last codes their levels can hold, as one more would need another
    // digit. A full level blocks new siblings but not children, which start again at 100.
    cls(3, 1, "9999", "top");
    cls(4, 2, "1000999", "last");
    const QString before = tree();
    EXPECT_EQ(refusal([] { Comm::AddGoodsClass(1); }), "该级类别已满，不能再添加！");
    EXPECT_EQ(refusal([] { Comm::AddGoodsClass(2); }), "该级类别已满，不能再添加！");
    EXPECT_EQ(tree(), before);
    EXPECT_EQ(sn(Comm::AddGoodsClass(4)), "1000999100");  // the levels below are not full
}

TEST_F(GoodsClassTest, NextGoodsCode) {
    struct Case {
        QString prefix;
        QString expected;
    };
    // With no goods stored, the prefix is filled up with zeros to eight characters and the last
    // digit is 1: 21 gives 21000001.
    for (const Case& c :
         {Case{"2", "20000001"}, Case{"21", "21000001"}, Case{"123", "12300001"}, Case{"1234", "12340001"}})
        EXPECT_EQ(Comm::NextGoodsCode(c.prefix), c.expected) << c.prefix.toStdString();

    goods("21000005", "1000");
    goods("2100009A", "1000");   // not numeric: ignored
    goods("210000099", "1000");  // nine characters: ignored
    goods("3000000", "1000");    // seven characters: ignored
    // Prefix 2 also matches 21000005, so 2 and 21 both go on to 21000006, while 22 and 3 find no
    // usable code and start at 1.
    for (const Case& c :
         {Case{"2", "21000006"}, Case{"21", "21000006"}, Case{"22", "22000001"}, Case{"3", "30000001"}})
        EXPECT_EQ(Comm::NextGoodsCode(c.prefix), c.expected) << c.prefix.toStdString();
}

TEST_F(GoodsClassTest, DeleteChecksGoodsByPrefixAndTakesSubClasses) {
    fourSiblings();
    EXPECT_TRUE(Comm::GoodsClassHasGoods(3));
    DBO::ExecSqlText("DELETE FROM jxc_goods WHERE g_sn = '10010001'");
    // Only the sub-class holds goods, and still the class is refused.
    EXPECT_EQ(refusal([] { Comm::DeleteGoodsClass(3); }), "该类别下有商品信息，不能删除！");
    DBO::ExecSqlText("DELETE FROM jxc_goods");
    cls(7, 1, "1010", "unrelated");  // "1010" begins with "10" but not with "1001"
    Comm::DeleteGoodsClass(3);
    EXPECT_FALSE(DBO::RowExists("SELECT 1 FROM jxc_goodsclass WHERE gc_key IN (3, 6)"));
    EXPECT_TRUE(DBO::RowExists("SELECT 1 FROM jxc_goodsclass WHERE gc_key = 7"));
    // No goods are left at this point, so the root is refused for being the root and not for what
    // it holds.
    EXPECT_FALSE(refusal([] { Comm::DeleteGoodsClass(1); }).isEmpty());
}

TEST_F(GoodsClassTest, SameLevelMovesShiftKeysAndRecode) {
    struct Case {
        const char* s;
        const char* t;
        Comm::ClassMove mode;
        const char* expected;
    };
    using M = Comm::ClassMove;
    // s < t and s > t for after and before; B and its child B1 always get fresh codes (1004...).
    const Case cases[] = {
        {"B", "D", M::After, "所有类别:1:0: A:2:1:1000 C:3:1:1002 D:4:1:1003 B:5:1:1004 B1:6:5:1004100"},
        {"D", "A", M::After, "所有类别:1:0: A:2:1:1000 D:3:1:1004 B:4:1:1001 C:5:1:1002 B1:6:4:1001100"},
        {"B", "D", M::Before, "所有类别:1:0: A:2:1:1000 C:3:1:1002 B:4:1:1004 D:5:1:1003 B1:6:4:1004100"},
        {"D", "B", M::Before, "所有类别:1:0: A:2:1:1000 D:3:1:1004 B:4:1:1001 C:5:1:1002 B1:6:4:1001100"},
    };
    // Traced for B after D: C and D step down to keys 3 and 4, B takes 5, and the gc_pid of B1
    // follows from 3 to 5. B gets code 1004, one past the highest sibling code 1003, and B1
    // becomes 1004100. The siblings keep their codes and change just their keys.
    for (const Case& c : cases) {
        DBO::ExecSqlText("DELETE FROM jxc_goods");
        // Key 2 survives the cleanup, as fourSiblings renames that row in place and inserts the
        // others.
        DBO::ExecSqlText("DELETE FROM jxc_goodsclass WHERE gc_key > 2");
        fourSiblings();
        Comm::MoveGoodsClass(field(c.s, "gc_key").toInt(), field(c.t, "gc_key").toInt(), c.mode);
        EXPECT_EQ(tree(), c.expected) << c.s << " " << c.t;
        // Goods name their class by code, so a recoded class would lose its goods unless jxc_goods
        // is rewritten along with it.
        EXPECT_EQ(goodsClass("10010001"), field("B", "gc_sn"));
        EXPECT_EQ(goodsClass("10010002"), field("B1", "gc_sn"));
    }
}

TEST_F(GoodsClassTest, MoveUnderAClassRecodesTheSubTreeAndItsGoods) {
    fourSiblings();
    cls(7, 6, "1001100100", "B11");
    goods("10010003", "1001100100");
    // B goes from 1001 to 1002100, the first child code under C, and the codes below lengthen with
    // it: B11 grows from 10 to 13 characters.
    Comm::MoveGoodsClass(3, 4, Comm::ClassMove::Child);  // B into C
    EXPECT_EQ(field("B", "gc_pid"), "4");
    EXPECT_EQ(field("B", "gc_key"), "3");  // the key stays in this mode
    EXPECT_EQ(field("B", "gc_sn"), "1002100");
    EXPECT_EQ(field("B1", "gc_sn"), "1002100100");
    EXPECT_EQ(field("B11", "gc_sn"), "1002100100100");
    EXPECT_EQ(goodsClass("10010001"), "1002100");
    EXPECT_EQ(goodsClass("10010003"), "1002100100100");
    EXPECT_EQ(DBO::QueryValue("SELECT gc_cid FROM jxc_goodsclass WHERE gc_name = 'B'"), "3");
}

TEST_F(GoodsClassTest, MoveRefusalsLeaveEverythingAsItWas) {
    fourSiblings();
    cls(7, 6, "1001100100", "B11");
    cls(8, 4, "1002100", "C1");
    cls(9, 8, "1002100100", "C11");
    cls(11, 9, "1002100100100", "C111");
    const QString before = tree();
    using M = Comm::ClassMove;
    struct Case {
        int s, t;
        M mode;
        const char* message;
    };
    const Case cases[] = {
        {3, 3, M::Child, "移动的类别不能与目标类别相同，请选择其他类别！"},
        {3, 1, M::After, "当前类别是最高级类别，不能出现同级别的类别！"},
        {3, 6, M::Child, "不能将类别移动到它自己的下级类别中！"},
        {3, 7, M::Before, "不能将类别移动到它自己的下级类别中！"},
        // B holds a third level (10 characters): not into a 7-character class
        {3, 8, M::Child, "类别‘B11’ 层数移动之后超过底层，不能移动到下级类别！"},
        // beside C111 means under C11 (10 characters): B takes 13 characters, so B11 would take 19
        {3, 11, M::After, "类别‘B11’ 层数移动之后超过底层，不能移动！"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(refusal([&] { Comm::MoveGoodsClass(c.s, c.t, c.mode); }), QString::fromUtf8(c.message));
        EXPECT_EQ(tree(), before);
    }
    // A third-level class fits under a top-level one.
    goods("10010003", "1001100100");
    Comm::MoveGoodsClass(7, 2, M::Child);
    EXPECT_EQ(field("B11", "gc_sn"), "1000100");
    EXPECT_EQ(goodsClass("10010003"), "1000100");
    // Beside another class a sub-tree keeps its depth below the moved class: C1 (with C11 and C111)
    // next to B1, and A (with B11 now) down beside C111, where B11 takes the sixteenth character.
    Comm::MoveGoodsClass(8, 6, M::After);
    // C1 is still a 7-character class, now under B, so C111 two levels below it keeps 7 + 3 + 3 =
    // 13.
    EXPECT_EQ(field("C111", "gc_sn").size(), 13);
    Comm::MoveGoodsClass(2, 11, M::After);
    // A lands beside C111 with 13 characters, and B11 directly below it gets 16, the longest code
    // a class can have.
    EXPECT_EQ(field("B11", "gc_sn").size(), 16);
    EXPECT_EQ(goodsClass("10010003"), field("B11", "gc_sn"));
}

TEST_F(GoodsClassTest, FailedMoveLeavesClassesAndGoodsAsBefore) {
    fourSiblings();
    // Moving B has to recode the goods of B and B1, so refusing updates on jxc_goods makes the
    // move fail. The class changes must not stay either, or the goods would point to codes that no
    // class has.
    TestDb::RefuseWrites(QStringLiteral("goods_refuse"), QStringLiteral("jxc_goods"),
                         QStringLiteral("UPDATE"));
    const QString before = tree();
    EXPECT_THROW(Comm::MoveGoodsClass(3, 5, Comm::ClassMove::After), DbError);
    EXPECT_EQ(tree(), before);
    EXPECT_EQ(goodsClass("10010002"), "1001100");
}

}  // namespace
