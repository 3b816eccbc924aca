/*
 * Covers the goods list window: which goods it shows for a class, a search text and the disabled
 * switch, and what its commands do to the selection. Comm::csHcj picks the search mode and is read
 * on activation, so the tests set it before FormActivate. Commands that open dialogs are answered
 * by a UiScript filled beforehand, and results are then read from both the list and the database.
 * The rest covers price labels, the goods report, sorting by header, the picture preview and the
 * pop-up menu.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>

#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "core/state/CommState.h"
#include "kit/GoodsClassTree.h"
#include "kit/SqlRowModel.h"
#include "kit/report/Report.h"
#include "masterdata/PickList.h"
#include "masterdata/Spxxgl.h"
#include "masterdata/Spxxgl_Add.h"
#include "masterdata/Spxxgl_Class.h"
#include "masterdata/Spxxgl_Dele.h"
#include "masterdata/Spxxgl_JmModi.h"
#include "masterdata/Spxxgl_Modi.h"
#include "masterdata/Spxxgl_Move.h"
#include "masterdata/Spxxgl_Pfj.h"
#include "masterdata/Spxxgl_Zdkc.h"
#include "platform/AppPaths.h"
#include "platform/Modal.h"
#include "tests/support/DbFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

class SpxxglTest : public DbFixture {
protected:
    TF_Spxxgl* w = nullptr;
    void SetUp() override {
        DbFixture::SetUp();
        logIn();
        // A class code starts with its parent's code: 1001 holds 1001100, and 1100 holds 1100100.
        // gc_pid gives the parent's gc_key, with 1 above the top classes.
        exec(
            "INSERT INTO jxc_goodsclass (gc_key, gc_pid, gc_cid, gc_sn, gc_name, gc_jm) VALUES "
            "(3, 1, 3, '1001', '饮料', 'YL'), (4, 3, 4, '1001100', '果汁', 'GZ'), (5, 1, 5, '1100', '烟酒', "
            "'YJ'), "
            "(6, 5, 6, '1100100', '白酒', 'BJ')");
        // The stock figures make a sum reveal its members: the goods in use give 5 + 7 + 11 = 23,
        // and the disabled one would lift that to 123.
        exec(
            "INSERT INTO jxc_goods (g_sn, g_name, gc_sn, g_kc, g_jy, g_zhxs) VALUES "
            "('10010001', '可乐', '1001', 5, 0, 0), ('10010002', '橙汁', '1001100', 7, 0, 2), "
            "('11000001', '二锅头', '1100100', 11, 0, 1), ('11000002', '旧酒', '1100', 100, 1, 1)");
        w = F_Spxxgl();
    }
    // Reads the model rather than the table on screen, so the window need not be shown.
    QStringList codes() const {
        QStringList out;
        for (int r = 0; r < w->model()->rowCount(); ++r) out << w->model()->text(r, "g_sn");
        return out;
    }
    // Runs the list's pop-up item of that caption, which opens its dialog on the list's goods.
    void runMenu(const QString& caption) {
        for (const ListAction& a : w->listSpec().actions)
            if (a.menu == caption) return w->runAction(a);
        // Reached when no action has the caption; without it a misspelt caption would pass as a
        // command that did nothing.
        ADD_FAILURE() << caption.toStdString();
    }
};

TEST_F(SpxxglTest, ClassesSearchModesFooterAndDisabled) {
    Comm::csHcj = "0";  // live filter
    w->FormActivate();
    EXPECT_EQ(codes(), QStringList({"10010001", "10010002", "11000001"}));
    EXPECT_EQ(w->grid()->footerText("g_kc"), "23.00");
    // Brings in the sub-class too: 10010002 belongs to 1001100, not to 1001 itself.
    w->tree->selectKey("3");
    EXPECT_EQ(codes(), QStringList({"10010001", "10010002"}));
    // With the live filter the text narrows the chosen class instead of replacing it.
    Person(w).fill(w->searchEdit(), "橙");
    w->quickSearch();
    EXPECT_EQ(codes(), QStringList({"10010002"}));

    // Query mode: the search ignores the chosen class.
    Comm::csHcj = "1";
    // Activated again so that the changed mode takes effect.
    w->FormActivate();
    w->tree->selectKey("6");
    EXPECT_EQ(codes(), QStringList({"11000001"}));
    // Neither hit belongs to the chosen class 6, which shows that the text alone decides.
    Person(w).fill(w->searchEdit(), "1001");
    w->quickSearch();
    EXPECT_EQ(codes(), QStringList({"10010001", "10010002"}));

    // Disabled goods shown, the discount goods too; the stock sum stays with goods in use.
    w->searchEdit()->clear();
    Person(w).tick(w->chkDisp, true);
    EXPECT_TRUE(codes().contains("11000002"));
    EXPECT_TRUE(codes().contains("00000000"));
    EXPECT_EQ(w->grid()->footerText("g_kc"), "23.00");
    EXPECT_EQ(w->model()->text(codes().indexOf("10010001"), "fzkc"), "0");  // no second unit
}

TEST_F(SpxxglTest, FocusedClassMatchesByPrefixOnly) {
    // Built to catch a match in the middle of a code: 1100101 without its first digit is 100101,
    // which starts with 1001. Looking for the code anywhere would add 11000003 to the result.
    exec(
        "INSERT INTO jxc_goodsclass (gc_key, gc_pid, gc_cid, gc_sn, gc_name, gc_jm) VALUES "
        "(7, 5, 7, '1100101', '啤酒', 'PJ')");
    exec("INSERT INTO jxc_goods (g_sn, g_name, gc_sn, g_jy) VALUES ('11000003', '啤酒', '1100101', 0)");
    Comm::csHcj = "0";
    w->FormActivate();
    w->grid()->locate("g_sn", "10010001");  // class "1001" lies inside "1100101"
    w->showFocusedClass();
    EXPECT_EQ(codes(), QStringList({"10010001", "10010002"}));
}

TEST_F(SpxxglTest, DeleteDisableAndClassChange) {
    Comm::csHcj = "0";
    w->FormActivate();
    // One document line is enough to block deletion, and its number has to appear in the refusal.
    exec("INSERT INTO jxc_jhsp (j_sn, g_sn) VALUES ('JH-7', '10010001')");
    w->grid()->locate("g_sn", "10010001");
    {
        UiScript ui;
        // The refusal comes without a question first, so the confirmation queued below belongs to
        // the second goods.
        ui.info("该商品已发生过业务，单据号：JH-7 不能删除！");
        w->deleteGoods();
        w->grid()->locate("g_sn", "11000001");
        ui.ask(true, "您确定要删除该商品信息吗！");
        w->deleteGoods();
        EXPECT_TRUE(ui.finished());
    }
    EXPECT_FALSE(codes().contains("11000001"));

    w->grid()->locate("g_sn", "10010002");
    w->toggleDisabled();
    // Disabling also ticks the switch for disabled goods, which keeps the goods just changed in
    // view.
    EXPECT_TRUE(w->chkDisp->isChecked());
    EXPECT_EQ(DBO::QueryInt("SELECT g_jy FROM jxc_goods WHERE g_sn = '10010002'"), 1);

    // Esc in the class dialog changes nothing; a chosen class moves the goods.
    w->grid()->locate("g_sn", "10010001");
    {
        UiScript ui;
        // The comma operator rejects the dialog first and then hands back 0 as its result.
        ui.modal("TF_Spxxgl_Class", [](QDialog& d) { return d.reject(), 0; });
        w->changeClass();
        ui.modal("TF_Spxxgl_Class", [](QDialog& d) {
            auto& c = static_cast<TF_Spxxgl_Class&>(d);
            c.tree->selectKey("6");
            c.btnOKClick();
            return 1;
        });
        w->changeClass();
        EXPECT_TRUE(ui.finished());
    }
    // Code and key of the class must change together, or the goods would point at two different
    // classes.
    EXPECT_EQ(DBO::QueryValue("SELECT gc_sn || ':' || gc_cid FROM jxc_goods WHERE g_sn = '10010001'"),
              "1100100:6");
}

// Moves class 1001 with its sub-class below 1100. As 1100100 is taken, it becomes 1100101, and the
// sub-class keeps its own last three digits: 1001100 turns into 1100101100.
TEST_F(SpxxglTest, MoveDialogRecodesAndRefreshesTheList) {
    Comm::csHcj = "0";
    w->FormActivate();
    UiScript ui;
    ui.modal("TF_Spxxgl_Move", [](QDialog& d) {
        auto& m = static_cast<TF_Spxxgl_Move&>(d);
        m.tree->selectKey("5");
        m.comLb->setCurrentIndex(0);
        m.btnOKClick();
        return 1;
    });
    ui.info("类别移动成功！");
    w->tree->selectKey("3");
    // Raises the request directly for key 3, with no menu or mouse involved.
    w->tree->moveRequested(3);
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(DBO::QueryValue("SELECT gc_sn FROM jxc_goods WHERE g_sn = '10010002'"), "1100101100");
    // The tree is back at 1, the key above the top classes.
    EXPECT_EQ(w->tree->currentClassKey(), 1);
}

}  // namespace

namespace {

TEST_F(SpxxglTest, BatchDialogsWorkOnTheSelection) {
    Comm::csHcj = "0";
    // Makes 10010002 undeletable, so the batch has both successes and a refusal.
    exec("INSERT INTO jxc_lsxssp (gl_djh, g_sn) VALUES ('LS-5', '10010002')");
    w->FormActivate();
    w->grid()->findChild<QTableView*>()->selectAll();
    {
        UiScript ui;
        ui.modal("TF_Spxxgl_Dele", [this](QDialog& d) {
            auto& dele = static_cast<TF_Spxxgl_Dele&>(d);
            // Three goods are selected because the disabled one is not listed. Two of them go and
            // one is refused.
            EXPECT_EQ(dele.lCount->text(), "3");
            dele.btnOKClick();
            // The list behind has reloaded while the dialog stays open with the refusals.
            EXPECT_EQ(codes(), QStringList({"10010002"}));
            return 0;
        });
        // Queued after the dialog's handler but used inside it, when btnOKClick asks and then
        // reports.
        ui.ask(true, "您确定要删除选中商品信息吗！").info("成功删除：2  个商品信息。");
        runMenu("批量删除(&R)");
        EXPECT_TRUE(ui.finished());
    }
    // The refusals can still be read after closing, since the dialog object lives on behind
    // F_Spxxgl_Dele.
    EXPECT_EQ(F_Spxxgl_Dele()->mResult->toPlainText(),
              "商品编号：10010002 商品名称：橙汁  已发生过业务，单据号：LS-5 不能删除！");
    EXPECT_EQ(codes(), QStringList({"10010002"}));

    w->grid()->locate("g_sn", "10010002");
    {
        UiScript ui;
        ui.modal("TF_Spxxgl_JmModi", [](QDialog& d) {
            auto& jm = static_cast<TF_Spxxgl_JmModi&>(d);
            Person(&jm).fill(jm.tjm, "cz ");
            jm.btnOKClick();
            return d.result();
        });
        runMenu("修改简码(&U)");
        EXPECT_TRUE(ui.finished());
    }
    // The trailing blank is dropped and the letters become capitals.
    EXPECT_EQ(DBO::QueryValue("SELECT g_jm FROM jxc_goods WHERE g_sn = '10010002'"), "CZ");

    w->grid()->findChild<QTableView*>()->selectAll();
    {
        UiScript ui;
        ui.modal("TF_Spxxgl_Zdkc", [](QDialog& d) {
            auto& zdkc = static_cast<TF_Spxxgl_Zdkc&>(d);
            Person person(&d);
            person.type(zdkc.tsl, QStringLiteral("6"));
            // Leaves the number field before saving, as a user would, so the typed text is taken
            // over as its value.
            person.tab();
            zdkc.btnOKClick();
            return d.result();
        });
        ui.ask(true).info("成功修改：1  个商品信息。");
        runMenu("修改最低库存(&I)");
        EXPECT_TRUE(ui.finished());
    }
    EXPECT_EQ(DBO::QueryInt("SELECT g_zdkc FROM jxc_goods WHERE g_sn = '10010002'"), 6);

    // Prices all goods, also the one in the other class. Its retail price staying 0 then proves it
    // was skipped, as a base price of 0 would give 0 anyway.
    exec("UPDATE jxc_goods SET g_sj = 10");
    w->grid()->locate("g_sn", "10010002");
    {
        UiScript ui;
        ui.modal("TF_Spxxgl_Pfj", [](QDialog& d) {
            auto& pfj = static_cast<TF_Spxxgl_Pfj&>(d);
            Person person(&d);
            person.type(pfj.tjgbl, QStringLiteral("1.1"));
            person.tab();
            pfj.btnOKClick();
            return d.result();
        });
        runMenu("批量定义零售价(&W)");
        EXPECT_TRUE(ui.finished());
    }
    // 10 * 1.1 = 11.
    EXPECT_DOUBLE_EQ(DBO::QueryDouble("SELECT g_lsj FROM jxc_goods WHERE g_sn = '10010002'"), 11);
    EXPECT_DOUBLE_EQ(DBO::QueryDouble("SELECT g_lsj FROM jxc_goods WHERE g_sn = '11000002'"),
                     0);  // other class
}

}  // namespace

namespace {

// Gathers the goods numbers a label print would contain; all chooses between the list's scope and
// the focused goods. A scope without goods still has to prepare successfully and gives an empty
// list. EXPECT is used because gtest's ASSERT macros need a function returning void.
QStringList labelCodes(TF_Spxxgl* w, bool all) {
    Report r;
    EXPECT_TRUE(w->preparePriceLabels(r, all));
    QStringList out;
    for (int i = 0; i < r.lines().count(); ++i) out << r.lines().text(i, "g_sn");
    return out;
}

TEST_F(SpxxglTest, PriceLabelsTakeTheFocusedGoodsTheSearchOrExactlyTheClass) {
    Comm::csHcj = "0";
    Comm::companyShortName = "好邻居";
    // Has to come before the labels are prepared, which draw on the templates.
    Report::installShippedTemplates();
    w->FormActivate();
    w->tree->selectKey("3");  // 饮料 1001: its own goods, not those of its sub-class 果汁 1001100
    EXPECT_EQ(labelCodes(w, true), QStringList({"10010001"}));
    w->tree->selectKey("5");  // 烟酒 1100: its only goods is disabled
    EXPECT_EQ(labelCodes(w, true), QStringList());
    Person(w).tick(w->chkDisp, true);
    EXPECT_EQ(labelCodes(w, true), QStringList({"11000002"}));
    // The blanks around the text do not prevent the match, and the goods found lies outside the
    // chosen class 5.
    Person(w).fill(w->searchEdit(), " 二锅 ");  // the text wins over the class
    EXPECT_EQ(labelCodes(w, true), QStringList({"11000001"}));
    // Choosing the root also ends the effect of the text typed before. The disabled goods is
    // included because its switch is still ticked.
    w->tree->selectRoot();  // every class; the discount goods never prints
    EXPECT_EQ(labelCodes(w, true), QStringList({"10010001", "10010002", "11000001", "11000002"}));

    w->grid()->locate("g_sn", "10010002");
    Report one;
    // Ignores class and search text and takes the focused row alone.
    ASSERT_TRUE(w->preparePriceLabels(one, false));
    ASSERT_EQ(one.lines().count(), 1);
    EXPECT_EQ(one.lines().text(0, "gc_name"), "果汁");
    EXPECT_TRUE(one.prepare().plainText().contains("好邻居"));
    EXPECT_TRUE(one.prepare().plainText().contains("橙汁"));
}

TEST_F(SpxxglTest, GoodsReportListsTheShownGoodsUnderTheirClass) {
    Comm::csHcj = "0";
    w->FormActivate();
    w->tree->selectKey("3");
    Report r;
    w->prepareGoodsReport(r);
    EXPECT_EQ(r.variables().value("goodsclass"), "饮料");
    ASSERT_EQ(r.lines().count(), 2);
    // The prepared text must hold headings, goods and totals; the stock total is 5 + 7 = 12.00.
    const QString text = r.prepare().plainText();
    for (const char* shown :
         {"商品基本信息", "商品类别：饮料", "序号", "库存数量", "可乐", "橙汁", "商品数：2", "12.00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown;
    EXPECT_FALSE(text.contains("二锅头"));
}

// A header click orders every goods by that column in the database, not the page already read.
TEST_F(SpxxglTest, HeaderClickReordersAllGoodsInTheDatabase) {
    exec("DELETE FROM jxc_goods WHERE g_sn <> '00000000'");
    // Codes run from 20000000 to 20000249 in insertion order, while g_kc is scrambled: i = 1 gives
    // 37, i = 3 gives 111 % 101 = 10. Values repeat after 101 rows, so there are ties and the id
    // in the sort order matters.
    for (int i = 0; i < 250; ++i)
        DBO::ExecSqlText(
            "INSERT INTO jxc_goods (g_sn, g_name, gc_sn, g_kc, g_jy, g_zhxs) VALUES (?, ?, '1001', ?, 0, 1)",
            {QStringLiteral("2%1").arg(i, 7, 10, QLatin1Char('0')), QStringLiteral("商品%1").arg(i),
             (i * 37) % 101});
    Comm::csHcj = "0";
    w->resize(1000, 620);
    // The header needs a real layout before a click can be aimed at one of its sections.
    w->show();
    w->FormActivate();
    QApplication::processEvents();
    // Asks the database for the same goods in the given order, so the list is compared with SQL's
    // own sorting.
    const auto expected = [](const char* order) {
        QStringList out;
        const DBO::Rows r = DBO::OpenSelectSql(
            QStringLiteral("SELECT g_sn FROM jxc_goods WHERE g_jy = 0 AND g_sn <> '00000000' ORDER BY %1")
                .arg(order));
        for (int i = 0; i < r.count(); ++i) out << r.text(i, "g_sn");
        return out;
    };
    QHeaderView* h = w->grid()->view()->horizontalHeader();
    const auto clickHeader = [&](Qt::KeyboardModifiers mods = {}) {
        const int l = w->model()->fieldIndex("g_kc");
        // Mouse events of a header arrive at its viewport, and the position is worked out per
        // click because scrolling moves the section.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, mods,
                          QPoint(h->sectionViewportPosition(l) + 4, h->height() / 2));
    };
    // Scrolls the column into view first; a click on a section outside the visible part would miss
    // it.
    w->grid()->view()->scrollTo(w->model()->index(0, w->model()->fieldIndex("g_kc")));
    EXPECT_EQ(codes(), expected("g_sn"));
    clickHeader();
    EXPECT_EQ(codes(), expected("g_kc, id"));
    clickHeader();
    // The tie-breaker turns round with the column, so descending is the exact reverse of
    // ascending.
    EXPECT_EQ(codes(), expected("g_kc DESC, id DESC"));
    EXPECT_EQ(w->grid()->footerText("g_name"), "250");
    clickHeader(Qt::ControlModifier);  // cleared: the statement's own order again
    EXPECT_EQ(codes(), expected("g_sn"));
    w->hide();
}

// The preview shows only picture/<code>.jpg; a code that would name a file elsewhere shows nothing.
TEST_F(SpxxglTest, PicturePreviewStaysInsideThePictureFolder) {
    // Two of the numbers contain path parts and one is ordinary but has no picture file.
    exec(
        "INSERT INTO jxc_goods (g_sn, g_name, gc_sn, g_jy) VALUES ('../secret', '越界', '1001', 0), "
        "('sub/a', '子目录', '1001', 0), ('10010009', '无图', '1001', 0)");
    const QString home = AppPaths::home();
    QDir(home).mkpath("picture/sub");
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(Qt::red);
    // The files for both path-like numbers really exist, so a hidden preview cannot be explained
    // by a missing file. For example, picture/../secret.jpg leads to secret.jpg in the home
    // folder. The content is PNG despite the names, so no JPEG writer is needed.
    for (const char* file : {"picture/10010001.jpg", "secret.jpg", "picture/sub/a.jpg"})
        ASSERT_TRUE(img.save(home + "/" + file, "PNG")) << file;
    Comm::csHcj = "0";
    w->FormActivate();
    const auto shownFor = [&](const char* code) {
        w->grid()->locate("g_sn", code);
        w->showPicture(w->grid()->currentRow());
        // isHidden reports the label's own state. isVisible would be false throughout, as the
        // window itself is not shown here.
        return !w->Image_Pic->isHidden();
    };
    EXPECT_FALSE(shownFor("10010001"));  // not ticked: a click shows nothing
    Person(w).tick(w->chkPic, true);
    // The first number comes back at the end to show that the preview recovers after the refusals.
    const std::pair<const char*, bool> cases[] = {
        {"10010001", true}, {"10010009", false}, {"../secret", false}, {"sub/a", false}, {"10010001", true}};
    for (const auto& [code, shown] : cases) EXPECT_EQ(shownFor(code), shown) << code;
    // A click on the picture puts it away, while the switch stays on and the next row brings it
    // back.
    QTest::mouseClick(w->Image_Pic, Qt::LeftButton);
    EXPECT_TRUE(w->Image_Pic->isHidden());
    EXPECT_TRUE(shownFor("10010001"));
    w->FormActivate();  // activation unticks and hides
    EXPECT_FALSE(w->chkPic->isChecked());
    EXPECT_TRUE(w->Image_Pic->isHidden());
}

TEST_F(SpxxglTest, PopupItemsAndSearchKey) {
    Comm::csHcj = "1";
    w->FormActivate();
    // The caption is the one for query mode, where Enter starts the search, so csHcj is set to "1"
    // above.
    EXPECT_EQ(w->findChild<QLabel*>("lblSearch")->text(), "输入商品相关信息,回车查询(F6)：");
    QStringList items;
    for (QAction* a : w->buildMenu()->actions())
        if (!a->isSeparator()) items << a->text();
    // Compared as a whole list, so a moved, renamed or added item fails as well as a lost one.
    EXPECT_EQ(items, QStringList({"增加(&J)",
                                  "修改(&L)",
                                  "删除(&M)",
                                  "复制(&N)",
                                  "粘贴(&P)",
                                  "修改类别(&Q)",
                                  "批量删除(&R)",
                                  "修改最低库存(&I)",
                                  "禁用(&S)",
                                  "批量禁用(&T)",
                                  "修改简码(&U)",
                                  "显示该类别商品(&V)",
                                  "批量定义零售价(&W)",
                                  "预设进价作为销售成本价(&G)",
                                  "取消预设进价作为销售成本价(&H)",
                                  "打印被选择商品的标价签(&X)",
                                  "打印所有商品的标价签(&Y)",
                                  "打印商品信息(&Z)",
                                  "查看图片(&D)",
                                  "定义列表布局(&B)"}));
    w->show();
    // Keyboard focus needs a shown and active window; without these steps hasFocus could not
    // become true.
    QApplication::setActiveWindow(w);
    w->grid()->view()->setFocus();
    // Sent to the table, so the key has to work while the list has the focus.
    QTest::keyClick(w->grid()->view(), Qt::Key_F6);
    EXPECT_TRUE(w->searchEdit()->hasFocus());
    w->hide();
}

}  // namespace
