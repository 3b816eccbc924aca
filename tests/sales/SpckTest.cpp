#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include "core/database/DBO.h"
#include "core/posting/CommFulfilment.h"
#include "core/state/CommArgs.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/DetailList.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/AuditedQueryTab.h"
#include "platform/DataGrid.h"
#include "platform/NumberEdit.h"
#include "sales/Spck.h"
#include "sales/Spck_Add.h"
#include "tests/sales/SalesFixture.h"
#include "tests/support/DocumentChecks.h"
#include "tests/support/Person.h"
#include "tests/support/PickerRows.h"
#include "tests/support/UiScript.h"

namespace spck_test {

const QString kXs1 = QStringLiteral("XS24030110001");
const QString kXs2 = QStringLiteral("XS24030210001");
const QString kAuditsAtOnce = QStringLiteral(
    "单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“出库查询”功能中取消审核！");
const QString kScanNoStock =
    QStringLiteral("出库数量不能大于库存数量，请使用\r\n\r\n“商品添加”按钮，调整出库数量！");
const QString kShort = QStringLiteral("至少有一种商品库存小于出库数量，\r\n\r\n如：‘G3");

struct Sold {
    const char* goods;
    double sl, issued;
};

class SpckTest : public SalesFixture {
protected:
    TF_Spck* w = nullptr;

    void SetUp() override {
        SalesFixture::SetUp();
        Comm::csSpck = "1";
        Comm::csShdj = "1";
        Comm::csKc = "1";
        exec(
            "INSERT INTO jxc_hyxx (hy_sn, hy_bh, hy_name, hy_jm, hl_sn, hh_sn, hy_status, hy_jf, hy_zjf, "
            "hy_zhje, hy_ye, hy_zje, hy_sj, hy_mobile, hy_dqrq) VALUES ('200002', 'K002', '李四茶庄', "
            "'LSCZ', '100002', '100001', 1, 0, 0, 0, 0, 0, 0, '', '')");
        // Sold 10 of G1 with 4 issued and 2 of G3 (none in stock) to one member; 3 of G2 to another.
        sale(kXs1, "200001", "2024-03-01", {{"G1", 10, 4}, {"G3", 2, 0}});
        sale(kXs2, "200002", "2024-03-02", {{"G2", 3, 0}});
        w = F_Spck();
        w->FormActivate();
    }
    static void sale(const QString& no, const char* member, const char* date,
                     const std::vector<Sold>& lines) {
        exec(
            "INSERT INTO jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, u_sn, ls_note, a_name, "
            "gl_djh2, ls_status, ls_jsfs, ls_kmmc, ls_crk, ls_checker, ls_chkrq) VALUES (?, ?, '100001', ?, "
            "100, 0, '100001', '送货上门', 'li', '', 1, 1, '现金', 0, 'li', ?)",
            {no, QString::fromLatin1(member), QString::fromLatin1(date), QString::fromLatin1(date)});
        for (const Sold& s : lines)
            exec(
                "INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_je, ls_tax, ls_taxdj, "
                "ls_taxje, ls_cksl, ls_qxsl, ls_dzl, a_name, ls_lsj, ls_cbj, ls_zcb) VALUES (?, ?, 10, ?, ?, "
                "?, "
                "0, 10, 0, ?, 0, 1, 'li', 12, 6, ?)",
                {no, QString::fromLatin1(s.goods), s.sl, 10 * s.sl, 10 * s.sl, s.issued, 6 * s.sl});
        exec("UPDATE jxc_lsxssp SET id2 = id WHERE id2 IS NULL");
    }
    QString working() const {
        const DBO::Rows r = DBO::OpenSelectSql(
            QStringLiteral("SELECT g_sn, ck_sl, gl_djh2 FROM jxc_cksp WHERE gl_djh = ? ORDER BY id"),
            {w->currentDocNo});
        QStringList out;
        for (int i = 0; i < r.count(); ++i)
            out << r.text(i, "g_sn") + ':' + r.text(i, "ck_sl") + ':' + r.text(i, "gl_djh2");
        return out.join(' ');
    }
    static QString crk(const QString& no) {
        return value("SELECT ls_crk FROM jxc_lsxsd WHERE gl_djh = ?", {no});
    }
    void showTab(AuditedQueryTab* tab) { w->pageControl->setCurrentWidget(tab); }
    int sourceRow(const QString& no) const { return w->sourceTab->model(0)->findRow("gl_djh", no); }
};

// Scan after scan: a sold goods the warehouse does not hold is refused even though negative stock is
// allowed; F5 saves and audits at once, the physical stock goes down, the books stay.
TEST_F(SpckTest, ScansIssueTheOldestOutstandingLineButNeverWhatIsNotInStock) {
    Person p(w);
    UiScript ui;
    p.click(w->tSptm);
    ui.info(kScanNoStock);
    p.scan(QStringLiteral("6903"));
    ui.info(QStringLiteral("没有找到与该条码匹配的商品，\r\n\r\n或出库已完成。请检查！"));
    p.scan(QStringLiteral("6904"));
    p.scan(QStringLiteral("6901"));
    w->flushLines();
    EXPECT_EQ(working(), "G1:1:" + kXs1);
    EXPECT_DOUBLE_EQ(w->trksl->value(), 1);
    ui.ask(true, kAuditsAtOnce);
    p.press(Qt::Key_F5);
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(value("SELECT ck_status || '/' || kh_sn FROM jxc_ckd"), "1/");
    EXPECT_DOUBLE_EQ(num("SELECT ck_zsl FROM jxc_ckd"), 1);
    EXPECT_DOUBLE_EQ(num("SELECT kc_sl FROM jxc_kcsp WHERE g_sn = 'G1'"), 99);
    EXPECT_DOUBLE_EQ(num("SELECT kc_zsl FROM jxc_kcsp WHERE g_sn = 'G1'"), 100);
    EXPECT_DOUBLE_EQ(num("SELECT g_kc FROM jxc_goods WHERE g_sn = 'G1'"), 99);
    EXPECT_DOUBLE_EQ(num("SELECT ls_cksl FROM jxc_lsxssp WHERE g_sn = 'G1'"), 5);
}

// "整单出库" of the second sale replaces the scanned line by the sale's rest; the audit completes the
// sale, which leaves the list until the issue's audit is cancelled.
TEST_F(SpckTest, WholeIssueCompletesTheSaleUntilTheIssueIsCancelled) {
    Person p(w);
    p.click(w->tSptm);
    p.scan(QStringLiteral("6901"));
    showTab(w->sourceTab);
    ASSERT_EQ(w->sourceTab->model(0)->rowCount(), 2);
    w->sourceTab->grid(0)->setCurrentRow(sourceRow(kXs2));
    p.click(w->sourceTab->actionButton(0));
    EXPECT_EQ(w->pageControl->currentIndex(), w->tabOf(TabRole::Entry));
    EXPECT_EQ(working(), "G2:3:" + kXs2);
    EXPECT_EQ(w->tnote->text(), "送货上门");
    UiScript ui;
    ui.ask(true, kAuditsAtOnce);
    p.press(Qt::Key_F5);
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(crk(kXs2), "1");
    EXPECT_EQ(crk(kXs1), "0");
    showTab(w->sourceTab);
    EXPECT_EQ(w->sourceTab->model(0)->rowCount(), 1);

    showTab(w->queryTab);
    ASSERT_EQ(w->queryTab->model(0)->rowCount(), 1);
    ui.ask(true, QStringLiteral("您的操作将取消当前已审核的单据，确认吗？"));
    p.click(w->queryTab->cancelButton());
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(crk(kXs2), "0");
    EXPECT_DOUBLE_EQ(num("SELECT kc_sl FROM jxc_kcsp WHERE g_sn = 'G2'"), 100);
    showTab(w->sourceTab);
    EXPECT_EQ(w->sourceTab->model(0)->rowCount(), 2);
}

// The audited list keeps to the warehouse chosen in its box; "所有仓库" shows them all again.
TEST_F(SpckTest, AuditedIssuesKeepToTheChosenWarehouse) {
    exec(
        "INSERT INTO jxc_ckxx (ck_sn, ck_name, ck_asn, ck_default, ck_pos) VALUES ('100002', '二号仓', '', "
        "0, 0)");
    for (const char* no : {"CK1", "CK2"})
        exec(
            "INSERT INTO jxc_ckd (gl_djh, ck_sn, ck_zsl, ck_rq, u_sn, ck_note, a_name, ck_status, "
            "ck_checker, ck_chkrq) VALUES (?, ?, 1, '2024-03-05', '100001', '', 'li', 1, 'li', '2024-03-05')",
            {QString::fromLatin1(no), QString::fromLatin1(no[2] == '1' ? "100001" : "100002")});
    w->FormActivate();
    showTab(w->queryTab);
    Person p(w);
    const auto listed = [&] {
        QStringList out;
        const SqlRowModel* m = w->queryTab->model(0);
        for (int r = 0; r < m->rowCount(); ++r) out << m->text(r, QStringLiteral("gl_djh"));
        return out.join(QLatin1Char(' '));
    };
    EXPECT_EQ(listed(), "CK2 CK1");
    p.choose(w->queryTab->warehouseBox()->objectName(), "二号仓");
    p.press(Qt::Key_F2);
    EXPECT_EQ(listed(), "CK2");
    p.choose(w->queryTab->warehouseBox()->objectName(), "所有仓库");
    p.press(Qt::Key_F2);
    EXPECT_EQ(listed(), "CK2 CK1");
}

// A sale with a line above the stock: refused (and the window closed) without negative stock, asked
// with it; declined, the window closes too; accepted, each rest becomes a line.
TEST_F(SpckTest, WholeIssueOfASaleShortOfStockIsRefusedOrAsked) {
    struct Case {
        const char* csKc;
        bool ask, yes;
        const char* lines;
    };
    for (const Case& c : {Case{"0", false, false, ""}, Case{"1", true, false, ""},
                          Case{"1", true, true, "G1:6:XS24030110001 G3:2:XS24030110001"}}) {
        SCOPED_TRACE(std::string(c.csKc) + (c.yes ? " yes" : " no"));
        Comm::csKc = QString::fromLatin1(c.csKc);
        w->show();
        showTab(w->sourceTab);
        w->sourceTab->grid(0)->setCurrentRow(sourceRow(kXs1));
        UiScript ui;
        if (c.ask)
            ui.ask(c.yes, kShort + "’继续出库吗？");
        else
            ui.info(kShort + "’不能整单出库！");
        Person p(w);
        p.click(w->sourceTab->actionButton(0));
        EXPECT_TRUE(ui.finished());
        EXPECT_EQ(w->isVisible(), c.yes);
        EXPECT_EQ(working(), QString::fromLatin1(c.lines));
        exec("DELETE FROM jxc_cksp");
        w->hide();
    }
}

// The list of sales to issue is found by the member's name, initials or number and by the sale's number;
// amounts show only to those who may see sale prices.
TEST_F(SpckTest, SalesToIssueAreFoundByTheirMemberAndShowAmountsOnlyWithThePriceRight) {
    showTab(w->sourceTab);
    Person p(w);
    for (const auto& [key, found] :
         {std::pair{"张三", kXs1}, std::pair{"ZS", kXs1}, std::pair{"200002", kXs2}, std::pair{"李四", kXs2},
          std::pair{"0110001", kXs1}}) {
        SCOPED_TRACE(key);
        p.type(w->sourceTab->keyEdit(), QString::fromUtf8(key));
        p.press(Qt::Key_F2);
        ASSERT_EQ(w->sourceTab->model(0)->rowCount(), 1);
        EXPECT_EQ(w->sourceTab->model(0)->text(0, "gl_djh"), found);
    }
    EXPECT_TRUE(w->sourceTab->grid(0)->isColumnVisible("ls_yfje"));
    Comm::canSeeSalePrice = false;
    w->FormActivate();
    showTab(w->sourceTab);
    for (const char* f : {"ls_yfje", "ls_sfje"}) EXPECT_FALSE(w->sourceTab->grid(0)->isColumnVisible(f)) << f;
    for (const char* f : {"ls_taxdj", "ls_zje"})
        EXPECT_FALSE(w->sourceTab->lines(0)->grid()->isColumnVisible(f)) << f;
    EXPECT_TRUE(w->sourceTab->lines(0)->grid()->isColumnVisible("ls_sl"));
}

// "取消出库" books an audited return, so it needs the cancel right; the sale then leaves the list.
TEST_F(SpckTest, GiveUpNeedsTheCancelRightAndBooksTheReturn) {
    ExpectGiveUpNeedsTheCancelRight(
        {"goods issue", w, "xsgl", "000000001110", QStringLiteral("您没有权限进行取消出库！"),
         QStringLiteral(
             "您的操作将取消当前未出库的单据，\r\n\r\n未出库的商品数量将不再出库，\r\n\r\n将会自动生成一"
             "个新的销售单据\r\n\r\n冲平未出库商品的数量，确认吗？"),
         "jxc_xsthd", [this] { w->sourceTab->grid(0)->setCurrentRow(sourceRow(kXs1)); }});
    const DBO::Rows l = DBO::OpenSelectSql(QStringLiteral("SELECT g_sn, th_sl FROM jxc_xsthsp ORDER BY id"));
    ASSERT_EQ(l.count(), 2);
    EXPECT_EQ(
        l.text(0, "g_sn") + ':' + l.text(0, "th_sl") + ' ' + l.text(1, "g_sn") + ':' + l.text(1, "th_sl"),
        "G1:6 G3:2");
    EXPECT_EQ(value("SELECT kh_sn FROM jxc_xsthd"), "200001");
    EXPECT_EQ(w->sourceTab->model(0)->rowCount(), 1);
    EXPECT_EQ(crk(kXs1), "1");
}

// ---- the picker and the line dialog ----

class SpckAddTest : public SpckTest {
protected:
    TF_Spck_Add* picker = nullptr;
    void SetUp() override {
        SpckTest::SetUp();
        picker = F_Spck_Add();
        picker->setWindow(w);
        Comm::argDocKind = QStringLiteral("spck");
        picker->FormActivate();
    }
    int rowOf(const char* goods) const {
        return picker->goodsModel1()->findRow("g_sn", QString::fromLatin1(goods));
    }
    static QString basket() {
        const DBO::Rows r =
            DBO::OpenSelectSql(QStringLiteral("SELECT g_sn, ts_sl, t_zp FROM jxc_tempspxf ORDER BY id"));
        QStringList out;
        for (int i = 0; i < r.count(); ++i)
            out << r.text(i, "g_sn") + ':' + r.text(i, "ts_sl") + ':' + r.text(i, "t_zp");
        return out.join(' ');
    }
    // Types `typed` into the line dialog and confirms with F5 (the script of the test answers what it
    // shows: one script, since a second one would take the modal handler with it when it ends).
    static void confirmTyped(QDialog& d, const QString& typed) {
        auto& dialog = static_cast<TF_Spck_Sele&>(d);
        Person q(&dialog);
        q.type(dialog.tsl, typed);
        q.press(Qt::Key_F5);
    }
};

// 10 sold with 4 issued is offered at 6, every customer's sales of the warehouse listed. With 5 in
// stock the direct add refuses; the dialog refuses 7 and 0, closes on 6 (above the stock, negative
// stock off) and takes 5.
TEST_F(SpckAddTest, TheRestIsOfferedAndTheDialogKeepsToTheSaleAndTheStock) {
    Comm::csKc = "0";
    exec("UPDATE jxc_kcsp SET kc_sl = 5 WHERE g_sn = 'G1'");
    ASSERT_EQ(picker->goodsModel1()->rowCount(), 3);
    EXPECT_NE(rowOf("G2"), -1);  // the other member's sale
    picker->cxGrid1->setCurrentRow(rowOf("G1"));
    UiScript ui;
    ui.info(QStringLiteral("出库数量不能大于库存数量，请使用\r\n\r\n“加入所选商品”按钮，调整出库数量！"));
    picker->AutoSelect();
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(basket(), "");

    ui.modal(QStringLiteral("TF_Spck_Sele"), [&](QDialog& d) {
        auto& dialog = static_cast<TF_Spck_Sele&>(d);
        EXPECT_DOUBLE_EQ(dialog.tsl->value(), 6);
        EXPECT_EQ(dialog.lblJsn->text(), kXs1);
        for (const char* typed : {"7", "0", "6"}) confirmTyped(d, QString::fromLatin1(typed));
        return d.result();
    });
    ui.info(QStringLiteral("出库数量不能大于销售数量！"));
    ui.info(QStringLiteral("数量必须大于0！"));
    ui.info(QStringLiteral("出库数量不能大于库存数量！"));
    picker->btnSeleClick();
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(basket(), "");
    ui.modal(QStringLiteral("TF_Spck_Sele"), [&](QDialog& d) {
        confirmTyped(d, QStringLiteral("5"));
        return d.result();
    });
    picker->btnSeleClick();
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(basket(), "G1:5:" + kXs1);
    EXPECT_TRUE(picker->btnZdrk->isHidden());  // something is picked
}

// Above the stock with negative stock allowed the dialog asks; no closes it without a row.
TEST_F(SpckAddTest, AboveTheStockTheDialogAsksWhenNegativeStockIsAllowed) {
    picker->cxGrid1->setCurrentRow(rowOf("G3"));
    UiScript ui;
    for (bool yes : {false, true}) {
        ui.modal(QStringLiteral("TF_Spck_Sele"), [&](QDialog& d) {
            Person q(&d);
            q.press(Qt::Key_F5);
            return d.result();
        });
        ui.ask(yes, QStringLiteral("出库数量大于库存数量，出库后库存会出现负数，继续吗？"));
        picker->btnSeleClick();
        EXPECT_TRUE(ui.finished());
        EXPECT_EQ(basket(), yes ? "G3:2:" + kXs1 : QString());
    }
}

// Three picked at once, two already in the basket: one added, the message once; the copy writes
// issue lines pointing to their sales lines.
TEST_F(SpckAddTest, ARepeatIsToldOnceAndTheCopyPointsToTheSalesLines) {
    exec("UPDATE jxc_kcsp SET kc_sl = 5 WHERE g_sn = 'G3'");
    ASSERT_EQ(picker->goodsModel1()->rowCount(), 3);
    ExpectARepeatIsToldOnce("goods issue", *picker, {rowOf("G1"), rowOf("G2")});
    picker->btnOKClick();
    EXPECT_EQ(count("SELECT count(*) FROM jxc_cksp WHERE gl_djh = ?", {w->currentDocNo}), 3);
    EXPECT_EQ(value("SELECT id2 FROM jxc_cksp WHERE g_sn = 'G2'"),
              value("SELECT id2 FROM jxc_lsxssp WHERE g_sn = 'G2'"));
    EXPECT_EQ(count("SELECT count(*) FROM jxc_tempspxf"), 0);
}

// The picker's "整单出库": the same stock test; refused, the picker closes without a line; accepted,
// each rest becomes a line and the button is gone once the issue has lines.
TEST_F(SpckAddTest, WholeIssueFromThePickerTestsTheStockFirst) {
    EXPECT_FALSE(picker->btnZdrk->isHidden());
    picker->cxGrid1->setCurrentRow(rowOf("G1"));
    Comm::csKc = "0";
    UiScript ui;
    ui.info(kShort + "’不能整单出库！");
    picker->btnZdrk->click();
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(working(), "");
    Comm::csKc = "1";
    picker->FormActivate();
    picker->cxGrid1->setCurrentRow(rowOf("G1"));
    ui.ask(true, kShort + "’继续出库吗？");
    picker->btnZdrk->click();
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(working(), "G1:6:" + kXs1 + " G3:2:" + kXs1);
    picker->FormActivate();
    EXPECT_TRUE(picker->btnZdrk->isHidden());
}

}  // namespace spck_test
