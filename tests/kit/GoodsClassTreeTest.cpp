/*
 * Runs the goods class tree on a small seeded hierarchy and checks its menu, its edits and its
 * search. SetUp inserts the classes first and reloads the tree after, so a test starts with the
 * root, key 1, as the current class. The tests then select a class by key, act through the menu or
 * a direct call, and compare the tree's current class with the stored rows.
 */
#include <QAction>
#include <QMenu>

#include "kit/GoodsClassTree.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/UiScript.h"

namespace {

class GoodsClassTreeTest : public KitFixture {
protected:
    GoodsClassTree tree;
    void SetUp() override {
        KitFixture::SetUp();
        exec(
            "INSERT INTO jxc_goodsclass (gc_key, gc_pid, gc_cid, gc_sn, gc_name, gc_jm) VALUES "
            "(3, 1, 3, '1001', '饮料', 'YL'), (4, 3, 4, '1001100', '果汁', 'GZ'), (5, 1, 5, '1002', '烟酒', "
            "'YJ')");
        tree.setMenu(GoodsClassTree::listMenu());
        tree.reload();
    }
    // The caption must match exactly, mnemonic included. One that is not found is reported by its
    // text before null is returned.
    QAction* item(QMenu* m, const QString& caption) {
        for (QAction* a : m->actions())
            if (a->text() == caption) return a;
        ADD_FAILURE() << caption.toStdString();
        return nullptr;
    }
};

TEST_F(GoodsClassTreeTest, MenuFollowsTheRootRule) {
    EXPECT_EQ(tree.currentClassKey(), 1);
    QMenu* m = tree.buildMenu();
    EXPECT_TRUE(item(m, "创建类别(&W)")->isEnabled());
    for (const char* c : {"重命名(&X)", "删除类别(&Y)", "类别移动(&Z)"})
        EXPECT_FALSE(item(m, c)->isEnabled()) << c;
    tree.selectKey("4");
    m = tree.buildMenu();
    for (const char* c : {"重命名(&X)", "删除类别(&Y)", "类别移动(&Z)"})
        EXPECT_TRUE(item(m, c)->isEnabled()) << c;
}

TEST_F(GoodsClassTreeTest, AddRenameDeleteThroughTheMenu) {
    tree.selectKey("3");
    item(tree.buildMenu(), "创建类别(&W)")->trigger();
    EXPECT_EQ(tree.currentClassKey(), 6);
    EXPECT_EQ(tree.currentName(), "新类别");
    // The code goes one past the sibling 1001100 already under class 3, and the key one past the
    // highest seeded, 5.
    EXPECT_EQ(tree.currentCode(), "1001101");
    // The in-place edit ends with the new caption.
    tree.currentItem()->setText(0, "茶饮");
    EXPECT_EQ(tree.currentName(), "茶饮");
    // Renaming rewrites the stored short code too: 茶饮 gives CY.
    EXPECT_EQ(DBO::QueryValue("SELECT gc_jm FROM jxc_goodsclass WHERE gc_key = 6"), "CY");

    // The goods belongs to the child class 1001100, yet deleting its parent, key 3, is refused:
    // goods in the classes below count as well.
    exec("INSERT INTO jxc_goods (g_sn, g_name, gc_sn) VALUES ('10010001', '橙汁', '1001100')");
    tree.selectKey("3");
    {
        UiScript ui;
        ui.info("该类别下有商品信息，不能删除！");
        item(tree.buildMenu(), "删除类别(&Y)")->trigger();
        EXPECT_TRUE(ui.finished());
    }
    tree.selectKey("5");
    {
        UiScript ui;
        ui.ask(false, "您确定要删除当前类别吗?");
        tree.deleteClass();
        ui.ask(true, "您确定要删除当前类别吗?");
        tree.deleteClass();
        EXPECT_TRUE(ui.finished());
    }
    EXPECT_EQ(DBO::QueryValue("SELECT COUNT(*) FROM jxc_goodsclass WHERE gc_key = 5"), "0");
    // After the delete the current class is the parent of the deleted one, here the root.
    EXPECT_EQ(tree.currentClassKey(), 1);
}

TEST_F(GoodsClassTreeTest, FindsByShortCodeOrNameBeginning) {
    // Lower case finds the short code GZ, so case does not matter here.
    EXPECT_TRUE(tree.findClass("g"));
    EXPECT_EQ(tree.currentName(), "果汁");
    EXPECT_TRUE(tree.findClass("烟"));
    EXPECT_EQ(tree.currentClassKey(), 5);
    EXPECT_FALSE(tree.findClass("LB"));  // the root's own short code is not searched
    EXPECT_FALSE(tree.findClass("汁"));  // a name matches at its beginning only
}

}  // namespace
