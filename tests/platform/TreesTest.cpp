/*
 * Checks the two tree widgets: ClassTree, which builds a hierarchy from rows of key, parent key,
 * name and initials, and PeopleCheckTree, which turns ticked people into comma-terminated lists.
 * Each test fills a tree, drives it through its public methods and reads the result from the items
 * or from signal spies.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QStyle>

#include "platform/Trees.h"

namespace {

TEST(TreesTest, ClassTreeMarksFindsAndRenames) {
    ClassTree tree;
    tree.setRows(
        {{QStringLiteral("0"), QString(), QStringLiteral("所有类别"), QStringLiteral("SYLB")},
         {QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("食品"), QStringLiteral("SP")},
         {QStringLiteral("11"), QStringLiteral("1"), QStringLiteral("饮料"), QStringLiteral("YL")},
         {QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("日用品"), QStringLiteral("RYP")}});
    EXPECT_FALSE(tree.isLeaf(QStringLiteral("1")));
    EXPECT_TRUE(tree.isLeaf(QStringLiteral("11")));
    QSignalSpy chosen(&tree, &ClassTree::nodeChosen);
    // A hit becomes the current item, is announced once through nodeChosen and is shown in bold
    // red.
    ASSERT_TRUE(tree.findNext(QStringLiteral("yl")));  // by initials, any letter case
    EXPECT_EQ(tree.currentKey(), QStringLiteral("11"));
    EXPECT_EQ(chosen.count(), 1);
    EXPECT_TRUE(tree.currentItem()->font(0).bold());
    EXPECT_EQ(tree.currentItem()->foreground(0).color(), QColor(Qt::red));
    // Part of a name is enough: the text is found inside 日用品.
    ASSERT_TRUE(tree.findNext(QStringLiteral("用品")));  // by name
    EXPECT_EQ(tree.currentKey(), QStringLiteral("2"));
    EXPECT_FALSE(tree.findNext(QStringLiteral("电器")));

    tree.setRenamable(true);
    QSignalSpy renamed(&tree, &ClassTree::nodeRenamed);
    // Changing the item's text stands for the user's edit in place. The signal carries the key,
    // which does not change, and then the new name.
    tree.currentItem()->setText(0, QStringLiteral("日用百货"));
    ASSERT_EQ(renamed.count(), 1);
    EXPECT_EQ(renamed.at(0).at(0).toString(), QStringLiteral("2"));
    EXPECT_EQ(renamed.at(0).at(1).toString(), QStringLiteral("日用百货"));
}

// Nodes and leaves keep their own marks through rebuilds and a skin change (the marks are read once).
TEST(TreesTest, ClassTreeMarksSurviveRebuildsAndSkinChange) {
    ClassTree tree;
    const std::vector<ClassTree::Row> rows = {
        {QStringLiteral("0"), QString(), QStringLiteral("所有类别"), QString()},
        {QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("食品"), QString()}};
    // Depth 0 is the root and any other value its first child. The icons are drawn to images
    // because QIcon has no comparison of its own.
    const auto mark = [&tree](int depth) {
        QTreeWidgetItem* it = tree.topLevelItem(0);
        if (depth) it = it->child(0);
        return it->icon(0).pixmap(16).toImage();
    };
    // The empty skin comes twice so that a plain rebuild is covered before the one with a new
    // style sheet.
    for (const QString& skin : {QString(), QString(), QStringLiteral("QTreeView { color: navy; }")}) {
        tree.setStyleSheet(skin);
        tree.setRows(rows);
        EXPECT_EQ(mark(0), tree.style()->standardIcon(QStyle::SP_DirIcon).pixmap(16).toImage());
        EXPECT_EQ(mark(1), tree.style()->standardIcon(QStyle::SP_FileIcon).pixmap(16).toImage());
        EXPECT_NE(mark(0), mark(1));
    }
}

TEST(TreesTest, PeopleTreeMakesCommaTerminatedListsAndTicksStoredNamesInOrder) {
    PeopleCheckTree tree;
    tree.setPeople(QStringLiteral("选择操作员"), {{QStringLiteral("admin"), QStringLiteral("100001")},
                                                  {QStringLiteral("张三"), QStringLiteral("100002")},
                                                  {QStringLiteral("张三丰"), QStringLiteral("100003")},
                                                  {QStringLiteral("李四"), QStringLiteral("100004")}});
    EXPECT_FALSE(tree.anyChecked());
    // The blank after the first comma must not prevent the match, and 张三 must stay unticked
    // although 张三丰 begins with it.
    tree.checkNames(QStringLiteral("admin, 张三丰,李四,"));
    EXPECT_EQ(tree.nameList(), QStringLiteral("admin,张三丰,李四,"));
    EXPECT_EQ(tree.numberList(), QStringLiteral("100001,100003,100004,"));
    // A stored name that is out of order stops the matching there, as the stored list is walked once.
    tree.checkNames(QStringLiteral("李四,admin,"));
    // The ticks of the earlier call are gone, so checkNames() replaces the selection and does not
    // add to it.
    EXPECT_EQ(tree.nameList(), QStringLiteral("李四,"));
    tree.setAllChecked(true);
    EXPECT_EQ(tree.numberList(), QStringLiteral("100001,100002,100003,100004,"));
}

}  // namespace

namespace {

// Two rows naming each other as parent (a looping referral chain) both stay in the tree: the one
// that closes the loop is a top node.
TEST(TreesTest, RowsThatLoopStayInTheTree) {
    ClassTree tree;
    tree.setRows({{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("甲"), {}},
                  {QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("乙"), {}},
                  {QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("丙"), {}}});
    // A is placed under B and C under A. B would close the loop, so it becomes the single top
    // node.
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    EXPECT_EQ(tree.topLevelItem(0)->text(0), QStringLiteral("乙"));
    EXPECT_TRUE(tree.selectKey(QStringLiteral("A")));
    EXPECT_TRUE(tree.selectKey(QStringLiteral("C")));
    EXPECT_EQ(tree.currentItem()->parent()->text(0), QStringLiteral("甲"));
}

}  // namespace
