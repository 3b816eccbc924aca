/*
 * Drives the goods receipt window, its picker and its line dialog with scripted keys, clicks and
 * expected messages, then checks the result in the database. SetUp books one purchase on which 6
 * of G1, none of G2 and 3 of G3 are still to come. Working lines go to jxc_rksp under the window's
 * current number; saving adds a header in jxc_rkd, and the audit raises the received quantity on
 * the purchase line. The picker fixture builds on the window fixture and collects its choices in
 * jxc_tempspxf before they become working lines. Settings, role and operator are globals in Comm,
 * so a test that changes them activates the window or searches again before it looks.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include "core/database/DBO.h"
#include "core/posting/CommFulfilment.h"
#include "core/posting/CommPurchasePost.h"
#include "core/state/CommArgs.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/DetailList.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/AuditedQueryTab.h"
#include "platform/DataGrid.h"
#include "platform/KeyedCombo.h"
#include "platform/NumberEdit.h"
#include "purchasing/Cgrk.h"
#include "purchasing/Cgrk_Add.h"
#include "tests/purchasing/PurchaseFixture.h"
#include "tests/support/DocumentChecks.h"
#include "tests/support/Person.h"
#include "tests/support/PickerRows.h"
#include "tests/support/UiScript.h"

namespace cgrk_test {

// The purchase booked by SetUp. working() prints this number behind each line, which shows that
// the line is tied to the purchase.
const QString kCj = QStringLiteral("CJ24030110001");
// Shown when a purchase line is entered a second time, by a scan as well as by a pick.
const QString kRepeated = QStringLiteral("该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！");
// The question F5 asks while Comm::csShdj is "1": saving and auditing are then one step.
const QString kAuditsAtOnce = QStringLiteral(
    "单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“入库查询”功能中取消审核！");

// One purchase line: the quantity bought and how much of it counts as received. The rest is sl
// minus received, so {"G1", 10, 4} leaves 6 to come.
struct Bought {
    const char* goods;
    double sl, received;
};

class CgrkTest : public PurchaseFixture {
protected:
    TF_Cgrk* w = nullptr;

    void SetUp() override {
        PurchaseFixture::SetUp();
        // Set before the purchase is posted. With these settings the posting leaves the stock
        // alone: the scan test ends with exactly one G3 in stock after receiving one.
        Comm::csSprk = "1";
        Comm::csShdj = "1";
        exec("UPDATE jxc_user SET u_cg = 1");
        // The barcode is 690 plus the last character of the goods number, so G1 is scanned as 6901
        // and G3 as 6903.
        for (const char* g : {"G1", "G2", "G3"})
            exec(
                "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, g_pjjj, g_kc, g_jy, g_sptm, gc_sn) "
                "VALUES (?, ?, 'JM', '个', 0, 0, 0, ?, '')",
                {QString::fromLatin1(g), QStringLiteral("商品") + QString::fromLatin1(g),
                 QStringLiteral("690") + QString::fromLatin1(g).right(1)});
        // Bought 10 with 4 received, 5 all received, 3 none: the Part's whole-receipt figures.
        purchase(kCj, {{"G1", 10, 4}, {"G2", 5, 5}, {"G3", 3, 0}});
        // The window is activated only after goods and purchase exist, so it starts with them in
        // place.
        w = F_Cgrk();
        w->FormActivate();
    }
    // Books an audited purchase in three steps: header and lines, the posting, then the received
    // quantities. It writes no receipt document, so jxc_rkd is still empty when a test begins.
    static void purchase(const QString& no, const std::vector<Bought>& lines) {
        exec(
            "INSERT INTO jxc_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, u_sn, j_note, a_name, j_sn2, "
            "j_fpno, j_fpje, j_status, j_jsfs, j_kmmc, j_chkrq, j_checker, j_hkje, j_crk) VALUES (?, ?, "
            "'100001', '2024-03-01', 0, 0, '100001', '到货备注', 'li', '', '', 0, 1, 1, '现金', "
            "'2024-03-01', "
            "'li', 0, 0)",
            {no, Comm::DefaultSupplierSn()});
        for (const Bought& b : lines)
            exec(
                "INSERT INTO jxc_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_zje, jh_je, jh_tax, jh_taxdj, jh_taxje, "
                "jh_rksl, jh_qxsl, jh_dzl, jh_bz, a_name) VALUES (?, ?, 2, ?, 0, 0, 0, 2, 0, 0, 0, 1, '', "
                "'li')",
                {no, QString::fromLatin1(b.goods), b.sl});
        Comm::PostPurchase(no);
        // The lines are inserted with jh_rksl 0 and get their received figure only after the
        // posting, so the posting sees an untouched purchase. G1 goes from 0 to 4 here.
        for (const Bought& b : lines)
            exec("UPDATE jxc_jhsp SET jh_rksl = ? WHERE j_sn = ? AND g_sn = ?",
                 {b.received, no, QString::fromLatin1(b.goods)});
    }
    static double received(const char* goods) {
        return num("SELECT jh_rksl FROM jxc_jhsp WHERE j_sn = ? AND g_sn = ?",
                   {kCj, QString::fromLatin1(goods)});
    }
    // Gives the working lines as "goods:quantity:purchase" in order of entry, for instance
    // "G1:6:CJ24030110001 G3:3:CJ24030110001". It reads the table under the current document
    // number, not the grid, so it sees only what has been written.
    QString working() const {
        const DBO::Rows r = DBO::OpenSelectSql(
            QStringLiteral("SELECT g_sn, rk_sl, j_sn FROM jxc_rksp WHERE gl_djh = ? ORDER BY id"),
            {w->currentDocNo});
        QStringList out;
        for (int i = 0; i < r.count(); ++i)
            out << r.text(i, "g_sn") + QLatin1Char(':') + r.text(i, "rk_sl") + QLatin1Char(':') +
                       r.text(i, "j_sn");
        return out.join(QLatin1Char(' '));
    }
    void showTab(AuditedQueryTab* tab) { w->pageControl->setCurrentWidget(tab); }
};

// Scan after scan: unknown codes, the part before a full-width comma, the same purchase line twice;
// then F5 saves and audits at once.
TEST_F(CgrkTest, ScansReceiveTheOldestOutstandingLineAndF5SavesAudited) {
    Person p(w);
    UiScript ui;
    // scan() names no field, so the barcode box is clicked first to take the keystrokes.
    p.click(w->tSptm);
    // An expected message is queued before the action that raises it, because a message box holds
    // up that action until it is answered.
    ui.info(QStringLiteral("没有找到与该条码匹配的商品，\r\n\r\n或收货已完成。请检查！"));
    p.scan(QStringLiteral("6902"));  // G2 is received in full
    p.scan(QStringLiteral("6901，批次7"));
    EXPECT_EQ(w->tSptm->text(), QString());
    // G1 still has 5 of its 6 outstanding after the first scan, yet a second scan neither adds a
    // line nor raises the quantity: working() below still shows G1:1.
    ui.info(kRepeated);
    p.scan(QStringLiteral("6901"));
    p.scan(QStringLiteral("6903"));
    // working() reads the database, so the window's lines are flushed before the comparison.
    w->flushLines();
    EXPECT_EQ(working(), "G1:1:" + kCj + " G3:1:" + kCj);
    EXPECT_DOUBLE_EQ(w->trksl->value(), 2);

    ui.ask(true, kAuditsAtOnce);
    p.press(Qt::Key_F5);
    EXPECT_TRUE(ui.finished());
    const DBO::Rows h = DBO::OpenSelectSql(QStringLiteral("SELECT rk_status, rk_zsl, ghs_sn FROM jxc_rkd"));
    ASSERT_EQ(h.count(), 1);
    EXPECT_EQ(h.text(0, "rk_status"), "1");
    EXPECT_DOUBLE_EQ(h.num(0, "rk_zsl"), 2);
    EXPECT_EQ(h.text(0, "ghs_sn"), Comm::DefaultSupplierSn());
    // The audit adds the scanned piece to the 4 already received. G3 had no stock before, so its
    // one piece is the whole stock.
    EXPECT_DOUBLE_EQ(received("G1"), 5);
    EXPECT_DOUBLE_EQ(num("SELECT kc_sl FROM jxc_kcsp WHERE g_sn = 'G3'"), 1);
}

// "整单入库" on a partly received purchase: the outstanding rest of each line replaces what was entered,
// and the entry tab takes the purchase's supplier, warehouse, handler and note.
TEST_F(CgrkTest, WholeReceiptFromTheSourceTabReplacesTheWorkingLines) {
    Person p(w);
    p.click(w->tSptm);
    // This line of 1 must vanish: the whole receipt below gives G3:3, not a second line and not 4.
    p.scan(QStringLiteral("6903"));
    showTab(w->sourceTab);
    ASSERT_EQ(w->sourceTab->model(0)->rowCount(), 1);
    EXPECT_EQ(w->sourceTab->lines(0)->model()->rowCount(), 2);  // the outstanding lines only
    p.click(w->sourceTab->actionButton(0));
    EXPECT_EQ(w->pageControl->currentIndex(), w->tabOf(TabRole::Entry));
    // The rests are 10 - 4 = 6 and 3 - 0 = 3, 9 in total. G2 has no rest and gets no line.
    EXPECT_EQ(working(), "G1:6:" + kCj + " G3:3:" + kCj);
    EXPECT_EQ(w->tnote->text(), "到货备注");
    EXPECT_DOUBLE_EQ(w->trksl->value(), 9);

    // Given up since on another machine: the save's audit refuses and leaves the receipt pending.
    exec("UPDATE jxc_jhsp SET jh_qxsl = 3 WHERE g_sn = 'G3'");
    // With 3 given up, nothing of G3 is left to receive, so its working line of 3 is too much.
    UiScript ui;
    ui.ask(true, kAuditsAtOnce);
    ui.info("采购进货单【" + kCj +
            "】的商品【G3】\r\n\r\n已经完成入库或入库数量大于采购数量或已经取消入库，\r\n\r\n不能重复入库，请"
            "检查！");
    p.press(Qt::Key_F5);
    EXPECT_TRUE(ui.finished());
    // The header is saved before the audit refuses, hence status 0. G1 would have passed on its
    // own but is not posted either: it stays at 4 instead of 10.
    EXPECT_EQ(value("SELECT rk_status FROM jxc_rkd"), "0");
    EXPECT_DOUBLE_EQ(received("G1"), 4);
}

// "全部取消" passes over a receipt audited by an operator whose role may not let others cancel it and
// reports the listed and the cancelled counts; the single cancel shows that refusal.
TEST_F(CgrkTest, CancelAllSkipsAnotherAuditorsReceiptAndCounts) {
    // Writes a pending receipt for one G1, copies the link to the purchase line, audits it and
    // then puts the wanted auditor's name over the stamp. Three calls bring G1 from 4 to 7
    // received.
    const auto saved = [&](const char* no, const char* checker) {
        exec(
            "INSERT INTO jxc_rkd (gl_djh, rk_rq, rk_zsl, ck_sn, ghs_sn, u_sn, rk_note, a_name, rk_status, "
            "rk_checker, rk_chkrq) VALUES (?, '2024-03-05', 1, '100001', '', '100001', '', 'li', 0, '', '')",
            {QString::fromLatin1(no)});
        exec(
            "INSERT INTO jxc_rksp (gl_djh, rk_sl, g_sn, a_name, j_sn, id2, t_jhrq) SELECT ?, 1, g_sn, 'li', "
            "j_sn, "
            "id2, '2024-03-05' FROM jxc_jhsp WHERE g_sn = 'G1'",
            {QString::fromLatin1(no)});
        // A failed ASSERT leaves only the lambda, not the test, and it compiles here only because
        // the lambda returns nothing.
        ASSERT_TRUE(Comm::AuditFulfilment(Comm::GoodsReceiptKind(), QString::fromLatin1(no)));
        exec("UPDATE jxc_rkd SET rk_checker = ? WHERE gl_djh = ?",
             {QString::fromUtf8(checker), QString::fromLatin1(no)});
    };
    saved("RK1", "li");
    saved("RK2", "王五");
    saved("RK3", "li");
    // The operator may cancel (12) but not others' audits (10); the other auditor's role lacks 10 too.
    exec("INSERT INTO jxc_role (r_sn, r_name, cggl) VALUES ('100003', '主管', '000000011001')");
    exec("INSERT INTO jxc_role (r_sn, r_name, cggl) VALUES ('100005', '收货员', '00000001100')");
    // The receipt stores its auditor by name, so this row is what leads from that name to a role
    // and its rights.
    exec("INSERT INTO jxc_admin (a_sn, a_name, r_sn, a_pwd) VALUES ('100003', '王五', '100005', '')");
    Comm::roleSn = QStringLiteral("100003");
    // The role was changed after SetUp had activated the window, so it is activated again under
    // the new rights.
    w->FormActivate();
    showTab(w->queryTab);
    ASSERT_EQ(w->queryTab->model(0)->rowCount(), 3);
    Person p(w);
    UiScript ui;
    w->queryTab->grid(0)->setCurrentRow(1);  // newest first: RK2
    ui.info(QStringLiteral("单据：RK2，的审核人：王五\r\n\r\n不允许其他人取消审核！"));
    p.click(w->queryTab->cancelButton());
    // No text is given, so only the answer to this question is scripted and its wording is not
    // tested.
    ui.ask(true);
    ui.info(QStringLiteral(
        "取消审核完成，共 3 个单据，\r\n\r\n取消审核 2 个单据，\r\n\r\n如果有未取消审核的单据，"
        "\r\n\r\n请单独取消审核！"));
    p.click(w->queryTab->actionButton(0));
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(value("SELECT gl_djh FROM jxc_rkd WHERE rk_status = 1"), "RK2");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_rkd WHERE rk_status = 1"), 1);
    // Three audits had raised G1 from 4 to 7; the two cancelled ones take it back to 5.
    EXPECT_DOUBLE_EQ(received("G1"), 5);
}

// The query's warehouse box narrows every view; the goods filter shows in the two goods views only and
// narrows them by number, name or short code.
TEST_F(CgrkTest, QueryNarrowsByWarehouseAndByGoodsInTheGoodsViews) {
    exec(
        "INSERT INTO jxc_ckxx (ck_sn, ck_name, ck_asn, ck_default, ck_pos) VALUES ('100002', '二号仓', '', "
        "0, 0)");
    // The short codes become SPGG1 to SPGG3. The filter "spgg3" used below can match neither a
    // goods number nor a name, so a hit proves the search by short code.
    exec("UPDATE jxc_goods SET g_jm = 'SPG' || g_sn");
    // Books and audits a receipt in the given warehouse with one piece of each goods, linked to
    // the purchase lines by j_sn and id2.
    const auto audited = [&](const char* no, const char* ck, const QStringList& goods) {
        exec(
            "INSERT INTO jxc_rkd (gl_djh, rk_rq, rk_zsl, ck_sn, ghs_sn, u_sn, rk_note, a_name, rk_status, "
            "rk_checker, rk_chkrq) VALUES (?, '2024-03-05', 1, ?, '', '100001', '', 'li', 0, '', '')",
            {QString::fromLatin1(no), QString::fromLatin1(ck)});
        for (const QString& g : goods)
            exec(
                "INSERT INTO jxc_rksp (gl_djh, rk_sl, g_sn, a_name, j_sn, id2, t_jhrq) SELECT ?, 1, g_sn, "
                "'li', j_sn, id2, '2024-03-05' FROM jxc_jhsp WHERE g_sn = ?",
                {QString::fromLatin1(no), g});
        ASSERT_TRUE(Comm::AuditFulfilment(Comm::GoodsReceiptKind(), QString::fromLatin1(no)));
    };
    // G1 lies in both warehouses and G3 only in the first, so each filter below has something to
    // leave out.
    audited("RK1", "100001", {"G1", "G3"});
    audited("RK2", "100002", {"G1"});
    w->FormActivate();
    showTab(w->queryTab);
    Person p(w);
    // Joins one field over the rows of a view, in the order displayed. View 0 holds receipts, view
    // 1 sums per goods and view 2 single lines.
    const auto listed = [&](int view, const char* field) {
        QStringList out;
        const SqlRowModel* m = w->queryTab->model(view);
        for (int r = 0; r < m->rowCount(); ++r) out << m->text(r, QLatin1String(field));
        return out.join(QLatin1Char(' '));
    };
    auto* key2 = w->queryTab->findChild<QLineEdit*>("tKey3");
    ASSERT_NE(key2, nullptr);
    EXPECT_EQ(w->queryTab->warehouseBox()->objectName(), "comCk3");
    EXPECT_EQ(w->queryTab->warehouseBox()->currentText(), "所有仓库");
    EXPECT_FALSE(key2->isVisible());
    EXPECT_EQ(listed(0, "gl_djh"), "RK2 RK1");
    // Choosing a warehouse is followed by F2, which runs the search.
    p.choose("comCk3", "二号仓");
    p.press(Qt::Key_F2);
    EXPECT_EQ(listed(0, "gl_djh"), "RK2");

    p.click("rHzb3");
    EXPECT_TRUE(key2->isVisible());
    // The warehouse filter still holds after the change of view: G1 counts 1 from RK2, where both
    // warehouses together would give 2.
    EXPECT_EQ(listed(1, "g_sn") + "/" + listed(1, "rksl"), "G1/1");
    p.choose("comCk3", "所有仓库");
    p.type(key2, "spgg3");  // the short code, letter case ignored
    p.press(Qt::Key_F2);
    EXPECT_EQ(listed(1, "g_sn") + "/" + listed(1, "rksl"), "G3/1");
    p.click("rMxb3");
    // The goods filter is carried over as well, and only RK1 contains G3.
    EXPECT_EQ(listed(2, "gl_djh") + "/" + listed(2, "g_sn"), "RK1/G3");
    p.type(key2, "商品G1");
    p.press(Qt::Key_F2);
    // This view lists RK1 before RK2, the reverse of the receipts view.
    EXPECT_EQ(listed(2, "gl_djh"), "RK1 RK2");
}

// "取消入库" books the return only for an operator who may cancel; then the purchase leaves the list.
TEST_F(CgrkTest, GiveUpNeedsTheCancelRightAndEmptiesTheSourceList) {
    // The rights string has eleven positions, so the cancel right at position 12 is absent from
    // it.
    ExpectGiveUpNeedsTheCancelRight(
        {"goods receipt",
         w,
         "cggl",
         "00000001100",
         QStringLiteral("您没有权限进行取消入库！"),
         QStringLiteral(
             "您的操作将取消当前单据所有未入库的商品，\r\n\r\n未入库的商品数量将不再入库，\r\n\r\n将会自动"
             "生成一个新的采购退货单据\r\n\r\n冲平本单据未入库商品的数量，确认吗？"),
         "jxc_thd",
         {}});
    // The generated return takes back exactly what was never received: 10 - 4 = 6 of G1 and all 3
    // of G3. G2 was complete and gets no return line.
    EXPECT_DOUBLE_EQ(num("SELECT th_sl FROM jxc_thsp WHERE g_sn = 'G1'"), 6);
    EXPECT_DOUBLE_EQ(num("SELECT th_sl FROM jxc_thsp WHERE g_sn = 'G3'"), 3);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_thsp"), 2);
    EXPECT_EQ(w->sourceTab->model(0)->rowCount(), 0);
}

// An operator bound to warehouses receives only into his own and sees only their purchases and receipts.
TEST_F(CgrkTest, ABoundOperatorSeesOnlyHisWarehouses) {
    // ck_asn holds the operators bound to a warehouse. This one belongs to operator 100003, while
    // the main warehouse is cleared of any binding and so drops out of his list.
    exec(
        "INSERT INTO jxc_ckxx (ck_sn, ck_name, ck_asn, ck_default, ck_pos) VALUES ('100002', '二号仓', "
        "'100003', "
        "0, 0)");
    exec("UPDATE jxc_ckxx SET ck_asn = '' WHERE ck_sn = '100001'");
    exec("INSERT INTO jxc_role (r_sn, r_name, cggl) VALUES ('100003', '收货员', '000000011001')");
    Comm::csCgyh = "1";
    Comm::roleSn = QStringLiteral("100003");
    Comm::adminSn = QStringLiteral("100003");
    w->FormActivate();
    ASSERT_EQ(w->comCk->count(), 1);
    EXPECT_EQ(w->comCk->currentText(), "二号仓");
    showTab(w->sourceTab);
    EXPECT_EQ(w->sourceTab->model(0)->rowCount(), 0);  // the purchase is the main warehouse's
    // The search reads the switch each time it runs, so turning it off brings the purchase back
    // without another activation.
    Comm::csCgyh = "0";
    w->sourceTab->search();
    EXPECT_EQ(w->sourceTab->model(0)->rowCount(), 1);
}

// ---- the picker and the line dialog ----

class CgrkAddTest : public CgrkTest {
protected:
    TF_Cgrk_Add* picker = nullptr;
    void SetUp() override {
        CgrkTest::SetUp();
        picker = F_Cgrk_Add();
        // The picker needs the window whose receipt it fills and the document kind before it is
        // activated.
        picker->setWindow(w);
        Comm::argDocKind = QStringLiteral("cgjh");
        picker->FormActivate();
    }
    // Finds the row by goods number so that the tests do not depend on the order of the picker's
    // list.
    int rowOf(const char* goods) const {
        return picker->goodsModel1()->findRow(QStringLiteral("g_sn"), QString::fromLatin1(goods));
    }
    // Gives the picked but not yet confirmed rows as "goods:quantity" in order of picking, such as
    // "G1:6".
    QString basket() const {
        const DBO::Rows r =
            DBO::OpenSelectSql(QStringLiteral("SELECT g_sn, ts_sl FROM jxc_tempspxf ORDER BY id"));
        QStringList out;
        for (int i = 0; i < r.count(); ++i) out << r.text(i, "g_sn") + QLatin1Char(':') + r.text(i, "ts_sl");
        return out.join(QLatin1Char(' '));
    }
};

// 10 bought with 4 received is offered at 6; the dialog refuses 6.5 typed and takes 6.
TEST_F(CgrkAddTest, SinglePickProposesTheRestAndRefusesMore) {
    ASSERT_EQ(picker->goodsModel1()->rowCount(), 2);  // G2 is received in full
    picker->cxGrid1->setCurrentRow(rowOf("G1"));
    UiScript ui;
    ui.modal(QStringLiteral("TF_Cgrk_Sele"), [&](QDialog& d) {
        auto& dialog = static_cast<TF_Cgrk_Sele&>(d);
        EXPECT_DOUBLE_EQ(dialog.tsl->value(), 6);
        EXPECT_EQ(dialog.lblJsn->text(), kCj);
        Person q(&dialog);
        // The outer script is busy with this dialog, so the message raised inside it gets a script
        // of its own.
        UiScript inner;
        inner.info(QStringLiteral("入库数量不能大于进货数量！"));
        q.type(dialog.tsl, QStringLiteral("6.5"));
        q.press(Qt::Key_F5);
        EXPECT_TRUE(inner.finished());
        q.type(dialog.tsl, QStringLiteral("6"));
        q.press(Qt::Key_F5);
        return d.result();
    });
    picker->btnSeleClick();
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(basket(), "G1:6");
    // Only the message is queued this time: the repeat is refused before the line dialog would
    // open.
    ui.info(kRepeated);  // the same purchase line again
    picker->btnSeleClick();
    EXPECT_TRUE(ui.finished());
}

// Three selected, two already in the basket: one added, the message once.
TEST_F(CgrkAddTest, QuickAddOfSeveralTellsARepeatOnce) {
    exec(
        "INSERT INTO jxc_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_rksl, jh_qxsl, jh_dzl, a_name) VALUES (?, 'G2', "
        "2, 4, 0, "
        "0, 1, 'li')",
        {kCj});
    // A line inserted directly has no id2, the key by which receipt lines refer to purchase lines,
    // so it is filled from the row's own id.
    exec("UPDATE jxc_jhsp SET id2 = id WHERE id2 IS NULL");
    picker->FormActivate();
    ASSERT_EQ(picker->goodsModel1()->rowCount(), 3);
    ExpectARepeatIsToldOnce("goods receipt", *picker, {0, 1});
}

// "整单入库" inserts each outstanding rest (6 and 3) and closes; hidden once the basket holds a row.
TEST_F(CgrkAddTest, WholeReceiptInsertsTheRestsAndHidesOnceSomethingIsPicked) {
    EXPECT_FALSE(picker->btnZdrk->isHidden());
    // The current row does not limit the button: both lines are inserted, not just the first.
    picker->cxGrid1->setCurrentRow(0);
    picker->btnZdrk->click();
    EXPECT_EQ(working(), "G1:6:" + kCj + " G3:3:" + kCj);
    picker->FormActivate();
    EXPECT_TRUE(picker->btnZdrk->isHidden());  // the receipt has lines now
    // Removing the receipt's lines leaves the basket as the only reason for the button to be
    // hidden.
    exec("DELETE FROM jxc_rksp");
    picker->FormActivate();
    picker->AutoSelect();
    EXPECT_TRUE(picker->btnZdrk->isHidden());
    // A line given up entirely is not offered at all.
    exec("UPDATE jxc_jhsp SET jh_qxsl = 6 WHERE g_sn = 'G1'");
    // 4 received and 6 given up use up the 10 of G1, which leaves G3 as the only row.
    picker->FormActivate();
    EXPECT_EQ(picker->goodsModel1()->rowCount(), 1);
}

// The copy writes receipt lines that point to their purchase lines.
TEST_F(CgrkAddTest, ConfirmCopiesTheBasketAsLinesOfThePurchaseLines) {
    picker->cxGrid1->setCurrentRow(rowOf("G3"));
    // AutoSelect asks nothing and takes the whole rest, here 3.
    picker->AutoSelect();
    picker->btnOKClick();
    EXPECT_EQ(working(), "G3:3:" + kCj);
    // One purchase can hold two lines of the same goods, so only id2 tells which of them is being
    // received.
    EXPECT_EQ(value("SELECT id2 FROM jxc_rksp"), value("SELECT id2 FROM jxc_jhsp WHERE g_sn = 'G3'"));
    EXPECT_EQ(count("SELECT count(*) FROM jxc_tempspxf"), 0);
}

}  // namespace cgrk_test
