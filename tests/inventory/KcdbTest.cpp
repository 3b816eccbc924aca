#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTableView>

#include "core/database/DBO.h"
#include "core/posting/CommCancel.h"
#include "core/posting/CommStock.h"
#include "core/state/CommArgs.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "inventory/Bsby.h"
#include "inventory/Kcdb.h"
#include "inventory/Kcdb_Cx.h"
#include "inventory/Kcpd.h"
#include "kit/DetailList.h"
#include "kit/SqlRowModel.h"
#include "kit/dialogs/ModiDate.h"
#include "kit/doc/AuditedQueryTab.h"
#include "platform/DataGrid.h"
#include "platform/KeyedCombo.h"
#include "tests/inventory/TransferFixture.h"
#include "tests/support/DbFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace transfer_test {

const QString kStaysPending = QStringLiteral(
    "单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的调拨单，可以在“待审核调\r\n\r\n"
    "拨单”面板中，进行修改及审核操作！");
const QString kAuditsAtOnce = QStringLiteral(
    "单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“库存调拨查询”功能中取消审核！");
const QString kFirst = QStringLiteral("DB24032010001");

class KcdbTest : public TransferFixture {
protected:
    TF_Kcdb* w = nullptr;

    void SetUp() override {
        TransferFixture::SetUp();
        w = F_Kcdb();
        w->FormActivate();
    }
    // A working line as the picker leaves it.
    void line(const char* goods, double qty, double dj, double sj = 0) {
        exec(
            "INSERT INTO jxc_dbsp (gl_djh, g_sn, db_sl, db_dj, db_sj, db_zje, a_name, t_ph, t_scrq) "
            "VALUES (?, ?, ?, ?, ?, ?, 'admin', '', '')",
            {w->currentDocNo, QString::fromLatin1(goods), qty, dj, sj, qty * dj});
        w->openGridViewData(w->currentDocNo);
    }
    void target(const char* name) { KeyedCombo::selectText(w->comCk2, QString::fromUtf8(name)); }
    // Saves the entry tab with F5 and answers the confirmation.
    void save(const QString& question = kStaysPending) { saveEntry(w, question); }
    // "审核单据(&Y)" on the pending list's first transfer, answered yes.
    void auditFirstPending(const std::function<void(UiScript&)>& more = {}) {
        w->pageControl->setCurrentIndex(w->tabOf(TabRole::Pending));
        UiScript ui;
        ui.ask(true, QStringLiteral("您确定要审核当前选中的单据吗！"));
        if (more) more(ui);
        for (QAction* a : w->pendingMenu()->actions())
            if (a->text() == QStringLiteral("审核单据(&Y)")) a->trigger();
        EXPECT_TRUE(ui.finished());
    }
    // Every table an audit and its cancel touch, as text.
    static QString everything() {
        QStringList out;
        for (const char* sql :
             {"SELECT g_sn || ':' || ck_sn || ':' || kc_sl || ':' || kc_zsl || ':' || kc_cbj FROM jxc_kcsp "
              "WHERE kc_sl <> 0 OR kc_zsl <> 0 ORDER BY g_sn, ck_sn",
              "SELECT count(*) FROM jxc_goodslist",
              "SELECT g_sn || ':' || g_kc || ':' || g_pjjj FROM jxc_goods",
              "SELECT ck_sn || ':' || js_rq || ':' || COALESCE(js_sl, 0) || ':' || COALESCE(js_zje, 0) FROM "
              "jxc_kcjs ORDER BY ck_sn, js_rq"}) {
            const DBO::Rows r = DBO::OpenSelectSql(QString::fromLatin1(sql));
            for (int i = 0; i < r.count(); ++i) out << r.value(i, r.fields.first()).toString();
        }
        return out.join(' ');
    }
};

// The refusals come in their order and write nothing; the same warehouse twice is refused before the
// stock is even looked at (20 水杯 exceed the source's 10).
TEST_F(KcdbTest, SaveRefusalsInOrderSameWarehouseBeforeStock) {
    Person p(w);
    UiScript ui;
    ui.info(QStringLiteral("没有调拨商品，不能保存！"));
    p.press(Qt::Key_F5);
    line("T1", 20, 4);
    w->comUser->setCurrentIndex(-1);
    ui.info(QStringLiteral("请选择经办人！"));
    p.press(Qt::Key_F5);
    w->comUser->setCurrentIndex(0);
    w->comCk2->setCurrentIndex(-1);
    ui.info(QStringLiteral("请选择调入仓库！"));
    p.press(Qt::Key_F5);
    target("主仓库");
    ui.info(QStringLiteral("调出仓库与调入仓库不能相同！"));
    p.press(Qt::Key_F5);
    ui.info(QStringLiteral("调出仓库与调入仓库不能相同！"));  // nor can it be printed
    w->printEntry(true);
    target("二号仓");
    ui.info(QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“T1”：不能出库！"));  // the shortage, last
    p.press(Qt::Key_F5);
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(count("SELECT count(*) FROM jxc_kcdbd"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_log"), 0);
}

// Scans price by the setting's basis: average cost of the source (amount from the sale price under
// "1"), or the preset purchase price under "2"; a code is cut at its full-width comma, and with
// rescans adding up the second scan adds to the first line.
TEST_F(KcdbTest, ScansPriceByTheBasisAndRescansAddUp) {
    struct Case {
        const char* basis;
        double dj, sj, zje;
    };
    for (const Case& c : {Case{"0", 4, 8, 8}, Case{"1", 4, 8, 16}, Case{"2", 3, 8, 6}}) {
        SCOPED_TRACE(c.basis);
        exec("DELETE FROM jxc_dbsp");
        Comm::csDbdj = c.basis;
        Comm::csPossk = "1";
        w->FormActivate();
        Person p(w);
        ASSERT_EQ(p.focus(), w->tSptm);
        p.scan(QStringLiteral("6901，水杯一个"));
        p.scan(QStringLiteral("6901"));
        const DBO::Rows l = DBO::OpenSelectSql("SELECT * FROM jxc_dbsp");
        ASSERT_EQ(l.count(), 1);
        EXPECT_EQ(l.text(0, "gl_djh"), kFirst);
        EXPECT_EQ(l.num(0, "db_sl"), 2);
        EXPECT_EQ(l.num(0, "db_dj"), c.dj);
        EXPECT_EQ(l.num(0, "db_sj"), c.sj);
        EXPECT_EQ(l.num(0, "db_zje"), c.zje);
        EXPECT_TRUE(w->tSptm->text().isEmpty());
        // Under the sale-price basis the cost stays out of sight, the sale price shows.
        EXPECT_EQ(w->cxGrid1->isColumnVisible("db_dj"), c.basis != QLatin1String("1"));
        EXPECT_EQ(w->cxGrid1->isColumnVisible("db_sj"), c.basis == QLatin1String("1"));
    }
}

// Only goods with stock in the source are found; below one piece the scan is refused, or asked about
// when stock may go below zero.
TEST_F(KcdbTest, ScansFindOnlyTheSourcesGoodsAndAskBelowOnePiece) {
    Person p(w);
    UiScript ui;
    ui.info(QStringLiteral("当前仓库中没有找到与该条码匹配的商品，请检查！"));
    p.scan(QStringLiteral("6903"));  // 茶壶 is in 二号仓 only
    ui.info(QStringLiteral("库存数量小于出库数量，不能出库！"));
    p.scan(QStringLiteral("6904"));  // 托盘: half a piece
    Comm::csKc = "1";
    ui.esc(QStringLiteral("库存数量小于出库数量，调拨后将产生负库存，继续调拨吗?"));
    p.scan(QStringLiteral("6904"));
    EXPECT_EQ(count("SELECT count(*) FROM jxc_dbsp"), 0);
    ui.enter(QStringLiteral("库存数量小于出库数量，调拨后将产生负库存，继续调拨吗?"));
    p.scan(QStringLiteral("6904"));
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(text("SELECT g_sn FROM jxc_dbsp"), "T4");
}

// Audit from the pending tab: per line an incoming row in the target, then an outgoing one in the
// source; stock moves between the two (a missing target row made at the line price), the month
// totals follow, g_kc stays. A second audit posts nothing; the cancel leaves every table as before.
TEST_F(KcdbTest, AuditMovesBothWarehousesOnceAndItsCancelTakesItAllBack) {
    Comm::EnsureMonthStockRows(QStringLiteral("2024-03"));
    const double monthBefore = num("SELECT js_sl FROM jxc_kcjs WHERE ck_sn = '100003' AND js_rq = '2024-03'");
    const QString before = everything();
    line("T1", 3, 4);
    line("T2", 2, 6);
    target("三号仓");
    {
        Person p(w);
        p.type(w->tnote, QStringLiteral("补货"));
        p.tab();
    }
    save();
    EXPECT_EQ(text("SELECT log_note FROM jxc_log"), "增加未审核库存调拨单" + kFirst + "，共2种商品");
    auditFirstPending();
    const DBO::Rows h = DBO::OpenSelectSql("SELECT * FROM jxc_kcdbd");
    ASSERT_EQ(h.count(), 1);
    EXPECT_EQ(h.integer(0, "db_status"), 1);
    EXPECT_EQ(h.text(0, "db_checker"), "admin");
    EXPECT_EQ(h.text(0, "db_chkrq"), "2024-03-20");
    const DBO::Rows gl = DBO::OpenSelectSql(
        "SELECT g_sn, ck_sn, ck_name, gl_sl, gl_je, ghs_name, gl_sysl, gl_note FROM jxc_goodslist ORDER BY "
        "id");
    ASSERT_EQ(gl.count(), 4);
    const char* expected[][4] = {{"T1", "100003", "3", "调拨入库"},
                                 {"T2", "100003", "2", "调拨入库"},
                                 {"T1", "100001", "-3", "调拨出库"},
                                 {"T2", "100001", "-2", "调拨出库"}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(gl.text(i, "g_sn"), expected[i][0]);
        EXPECT_EQ(gl.text(i, "ck_sn"), expected[i][1]);
        EXPECT_EQ(gl.num(i, "gl_sl"), QString::fromLatin1(expected[i][2]).toDouble());
        EXPECT_EQ(gl.text(i, "ghs_name"), QString::fromUtf8(expected[i][3]));
        EXPECT_EQ(gl.num(i, "gl_sysl"), std::abs(gl.num(i, "gl_sl")));
        EXPECT_EQ(gl.text(i, "gl_note"), "补货");
    }
    EXPECT_EQ(stock("T1", "100001"), 7);
    EXPECT_EQ(stock("T1", "100003"), 3);
    EXPECT_EQ(num("SELECT kc_cbj FROM jxc_kcsp WHERE g_sn = 'T1' AND ck_sn = '100003'"), 4);
    EXPECT_EQ(num("SELECT js_sl FROM jxc_kcjs WHERE ck_sn = '100003' AND js_rq = '2024-03'"),
              monthBefore + 5);
    EXPECT_EQ(num("SELECT g_kc FROM jxc_goods WHERE g_sn = 'T1'"), 100);
    EXPECT_EQ(text("SELECT log_note FROM jxc_log ORDER BY id DESC LIMIT 1"),
              "增加已审核库存调拨单" + kFirst + "，共2种商品");

    // A pending copy of the number left by another machine: auditing again only clears it.
    exec(
        "INSERT INTO jxc_kcdbd (gl_djh, ck_out, ck_in, db_dbrq, db_status) VALUES (?, '100001', '100003', "
        "'2024-03-20', 0)",
        {kFirst});
    w->checkDj(kFirst);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_goodslist"), 4);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_kcdbd"), 1);

    // The query tab finds it and takes the audit back.
    w->pageControl->setCurrentIndex(w->tabOf(TabRole::Query));
    ASSERT_EQ(w->queryTab->grid(0)->rowCount(), 1);
    Person p(w);
    UiScript ui;
    ui.enter(QStringLiteral("您的操作将取消当前选中的已审核单据：") + kFirst + QStringLiteral("，确认吗？"));
    p.click("btnUnCheck");
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(w->queryTab->grid(0)->rowCount(), 0);
    EXPECT_EQ(text("SELECT db_status FROM jxc_kcdbd"), "0");
    EXPECT_EQ(everything(), before);
}

// 茶壶 has no stock row in the source: refused while stock may not go below zero; with it allowed the
// save and the audit ask, and the audit makes the source row negative at the line price.
TEST_F(KcdbTest, GoodsWithoutSourceRowRefusedOrAskedThenGoNegative) {
    line("T3", 2, 20);
    const QString shortage = QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“T3");
    {
        Person p(w);
        UiScript ui;
        ui.info(shortage + QStringLiteral("”：不能出库！"));
        p.press(Qt::Key_F5);
        EXPECT_TRUE(ui.finished());
    }
    EXPECT_EQ(count("SELECT count(*) FROM jxc_kcdbd"), 0);
    Comm::csKc = "1";
    {
        Person p(w);
        UiScript ui;
        ui.enter(shortage + QStringLiteral("”：出库将会出现负库存，是否继续？")).enter(kStaysPending);
        p.press(Qt::Key_F5);
        EXPECT_TRUE(ui.finished());
    }
    auditFirstPending(
        [&](UiScript& ui) { ui.enter(shortage + QStringLiteral("”：出库将会出现负库存，是否继续？")); });
    EXPECT_EQ(stock("T3", "100001"), -2);
    EXPECT_EQ(num("SELECT kc_cbj FROM jxc_kcsp WHERE g_sn = 'T3' AND ck_sn = '100001'"), 20);
    EXPECT_EQ(stock("T3", "100002"), 9);
}

// A write refused half-way through the audit (the month totals) leaves the transfer pending and both
// warehouses, the ledger and the log as they were.
TEST_F(KcdbTest, AuditFailingHalfWayLeavesEverythingAsBefore) {
    Comm::EnsureMonthStockRows(QStringLiteral("2024-03"));
    line("T1", 3, 4);
    save();
    const QString before = everything();
    const int logs = count("SELECT count(*) FROM jxc_log");
    TestDb::RefuseWrites(QStringLiteral("no_month"), QStringLiteral("jxc_kcjs"), QStringLiteral("UPDATE"));
    w->pageControl->setCurrentIndex(w->tabOf(TabRole::Pending));
    {
        UiScript ui;
        ui.ask(true, QStringLiteral("您确定要审核当前选中的单据吗！")).info();  // the database's refusal
        for (QAction* a : w->pendingMenu()->actions())
            if (a->text() == QStringLiteral("审核单据(&Y)")) a->trigger();
        EXPECT_TRUE(ui.finished());
    }
    TestDb::DropRefusal(QStringLiteral("no_month"), QStringLiteral("jxc_kcjs"));
    EXPECT_EQ(text("SELECT db_status FROM jxc_kcdbd"), "0");
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_log"), logs);
}

// The last line of a pending transfer takes the header with it and logs nothing; without the adding
// right the pending tab's line and document deletes do nothing.
TEST_F(KcdbTest, PendingLineDeletesNeedTheAddingRightAndTheLastTakesTheHeader) {
    line("T1", 1, 4);
    save();
    exec("INSERT INTO jxc_role (r_sn, r_name, kcgl) VALUES ('100002', '仓管', '000000011111')");
    Comm::roleSn = "100002";
    w->FormActivate();
    w->pageControl->setCurrentIndex(w->tabOf(TabRole::Pending));
    ASSERT_EQ(w->cxGrid3->rowCount(), 1);
    EXPECT_FALSE(w->btnShDele->isEnabled());
    EXPECT_FALSE(w->btnDeleDoc->isEnabled());
    w->cxGrid3->setCurrentRow(0);
    w->deletePendingLine();
    w->deleteDocument();
    EXPECT_EQ(count("SELECT count(*) FROM jxc_dbsp"), 1);
    Comm::roleSn = Comm::kAdminRoleSn;
    w->FormActivate();
    w->pageControl->setCurrentIndex(w->tabOf(TabRole::Pending));
    const int logs = count("SELECT count(*) FROM jxc_log");
    Person p(w);
    ASSERT_TRUE(p.clickCell("cxGrid3", 0, "g_sn"));
    UiScript ui;
    ui.enter(QStringLiteral("您确定要删除当前选中的商品吗！"));
    p.click("btnShDele");
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(count("SELECT count(*) FROM jxc_dbsp"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_kcdbd"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_log"), logs);
}

// Audited transfers of 二号仓 and 主仓库 in two directions and one of February: the query tab's views
// keep to the month, the advanced filter narrows them until the view changes, "退出(Esc)" keeps the
// filters in force, and F2 searches the tab.
TEST_F(KcdbTest, QueryTabViewsWithAndWithoutAdvancedFilters) {
    exec(
        "INSERT INTO jxc_kcdbd (gl_djh, ck_out, ck_in, db_dbrq, db_status, u_sn, db_note, a_name) VALUES "
        "('DB24030110001', '100001', '100002', '2024-03-01', 1, '100001', '', 'admin'), "
        "('DB24030510001', '100002', '100001', '2024-03-05', 1, '100001', '', 'admin'), "
        "('DB24022010001', '100001', '100002', '2024-02-20', 1, '100001', '', 'admin'), "
        "('DB24031810001', '100001', '100003', '2024-03-18', 0, '100001', '', 'admin')");
    exec(
        "INSERT INTO jxc_dbsp (gl_djh, g_sn, db_sl, db_dj, db_sj, db_zje, a_name) VALUES "
        "('DB24030110001', 'T1', 2, 4, 8, 8, 'admin'), ('DB24030110001', 'T2', 1, 6, 0, 6, 'admin'), "
        "('DB24030510001', 'T1', 1, 4.5, 8, 4.5, 'admin'), ('DB24022010001', 'T1', 9, 4, 8, 36, 'admin'), "
        "('DB24031810001', 'T1', 5, 4, 8, 20, 'admin')");
    Person p(w);
    w->pageControl->setCurrentIndex(w->tabOf(TabRole::Query));
    AuditedQueryTab* q = w->queryTab;
    const auto numbers = [](DataGrid* g, const char* field) {
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r) out << g->value(r, QString::fromLatin1(field)).toString();
        return out;
    };
    EXPECT_EQ(numbers(q->grid(0), "gl_djh"), (QStringList{"DB24030510001", "DB24030110001"}));
    EXPECT_EQ(numbers(q->lines(0)->grid(), "g_sn"), QStringList{"T1"});
    p.click("rbHzb");
    EXPECT_EQ(numbers(q->grid(1), "sl"), (QStringList{"3", "1"}));
    EXPECT_EQ(numbers(q->lines(1)->grid(), "gl_djh"), (QStringList{"DB24030510001", "DB24030110001"}));
    p.click("rbMxb");
    EXPECT_EQ(q->grid(2)->rowCount(), 3);

    // Out of 二号仓 only; then "退出(Esc)" on the dialog keeps that filter.
    const auto filter = [&](const char* out, bool confirm) {
        UiScript ui;
        ui.modal("TF_Kcdb_Cx", [&](QDialog& d) {
            Person dialog(&d);
            if (out) dialog.choose("comCk", QString::fromUtf8(out));
            dialog.press(confirm ? Qt::Key_F5 : Qt::Key_Escape);
            return d.result();
        });
        p.click("btnCx");
        EXPECT_TRUE(ui.finished());
    };
    filter("二号仓", true);
    EXPECT_EQ(numbers(q->grid(2), "gl_djh"), QStringList{"DB24030510001"});
    filter("主仓库", false);
    exec("UPDATE jxc_kcdbd SET db_status = 1 WHERE gl_djh = 'DB24031810001'");
    p.press(Qt::Key_F2);
    EXPECT_EQ(numbers(q->grid(2), "gl_djh"), QStringList{"DB24030510001"});
    p.click("rbDjb");
    EXPECT_EQ(q->grid(0)->rowCount(), 3);
}

// An operator bound to warehouses gets only his own in the filter dialog, never "所有仓库"; the query
// shows only transfers touching one of them.
TEST_F(KcdbTest, BoundOperatorNeverSeesAllWarehouses) {
    Comm::csCgyh = "1";
    exec("INSERT INTO jxc_role (r_sn, r_name, kcgl) VALUES ('100002', '仓管', '111111111111')");
    exec("UPDATE jxc_ckxx SET ck_asn = '100007,' WHERE ck_sn = '100003'");
    Comm::roleSn = "100002";
    Comm::adminSn = "100007";
    exec(
        "INSERT INTO jxc_kcdbd (gl_djh, ck_out, ck_in, db_dbrq, db_status, u_sn) VALUES "
        "('DB24030110001', '100001', '100002', '2024-03-01', 1, '100001'), "
        "('DB24030510001', '100003', '100001', '2024-03-05', 1, '100001')");
    TF_Kcdb_Cx* cx = F_Kcdb_Cx();
    cx->FormActivate();
    EXPECT_EQ(cx->comCk->count(), 1);
    EXPECT_EQ(cx->comCk->itemText(0), "三号仓");
    EXPECT_EQ(cx->comCk2->findText("所有仓库"), -1);
    EXPECT_EQ(cx->comUser->itemText(0), "所有经办人");
    w->FormActivate();
    w->pageControl->setCurrentIndex(w->tabOf(TabRole::Query));
    ASSERT_EQ(w->queryTab->grid(0)->rowCount(), 1);
    EXPECT_EQ(w->queryTab->grid(0)->value(0, "gl_djh").toString(), "DB24030510001");
}

// "更改日期" moves a pending transfer and its lines to the number of the new date; the entry tab draws
// its number again.
TEST_F(KcdbTest, ChangeDateMovesThePendingTransfer) {
    Comm::canChangeDocDate = true;
    line("T1", 1, 4);
    save();
    w->FormActivate();
    w->pageControl->setCurrentIndex(w->tabOf(TabRole::Pending));
    UiScript ui;
    ui.modal("F_ModiDate", [&](QDialog&) {
        TF_ModiDate& d = *F_ModiDate();
        EXPECT_EQ(d.gldjh->text(), kFirst);
        Person p(&d);
        p.pickDay(d.dateCg, QDate(2024, 3, 18));
        p.press(Qt::Key_F5);
        return d.result();
    });
    w->btnModiDate->click();
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(text("SELECT gl_djh || ' ' || db_dbrq FROM jxc_kcdbd"), "DB24031810001 2024-03-18");
    EXPECT_EQ(text("SELECT gl_djh FROM jxc_dbsp"), "DB24031810001");
    EXPECT_EQ(w->pendingNumber(), "DB24031810001");
    EXPECT_EQ(w->currentDocNo, kFirst);
}

// A date after today picked on the calendar pop-up is asked about once, after the pop-up closed, and
// "否" puts the transfer's date back for good: it is saved under today's date and number.
TEST_F(KcdbTest, AFutureDatePickedFromTheCalendarIsAskedOnceAndNoKeepsToday) {
    Person p(w);
    p.click("tSptm");
    p.scan(QStringLiteral("6901"));
    target("三号仓");
    UiScript ui;
    ui.esc(QStringLiteral(
        "您选择的日期：2024-03-23，\r\n\r\n大于计算机的当前日期：2024-03-20，\r\n\r\n确认继续吗？"));
    p.pickOnCalendar("dateCg", 3);
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(w->dateCg->date(), QDate(2024, 3, 20));
    EXPECT_EQ(w->jsn->text(), kFirst);
    // Agreed to, another day after today keeps its date and takes its number.
    ui.enter(QStringLiteral(
        "您选择的日期：2024-03-22，\r\n\r\n大于计算机的当前日期：2024-03-20，\r\n\r\n确认继续吗？"));
    p.pickOnCalendar("dateCg", 2);
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(w->jsn->text(), QStringLiteral("DB24032210001"));
    EXPECT_EQ(text("SELECT gl_djh FROM jxc_dbsp"), "DB24032210001");
    p.pickOnCalendar("dateCg", -2);
    EXPECT_EQ(w->jsn->text(), kFirst);
    save();
    EXPECT_EQ(text("SELECT gl_djh || ' ' || db_dbrq FROM jxc_kcdbd"), kFirst + QStringLiteral(" 2024-03-20"));
    EXPECT_EQ(text("SELECT gl_djh FROM jxc_dbsp"), kFirst);
}

// The query tab's goods totals and line list show their figures as the document list does; a pending
// transfer's lines carry its number; the pending menus of the stock documents give every item an
// accelerator of its own.
TEST_F(KcdbTest, QueryFiguresPendingNumberAndMenuAccelerators) {
    Comm::csShdj = "1";
    Comm::csPossk = "1";
    Person p(w);
    p.click("tSptm");
    p.scan(QStringLiteral("6901"));
    p.scan(QStringLiteral("6901"));
    target("三号仓");
    save(kAuditsAtOnce);
    p.click("tSptm");
    p.scan(QStringLiteral("6902"));
    target("三号仓");
    Comm::csShdj = "0";
    save();

    w->pageControl->setCurrentIndex(w->tabOf(TabRole::Query));
    AuditedQueryTab* q = w->queryTab;
    ASSERT_EQ(q->lines(0)->grid()->rowCount(), 1);
    const QString quantity = q->lines(0)->grid()->shownText(0, "db_sl");
    const QString amount = q->lines(0)->grid()->shownText(0, "db_zje");
    EXPECT_NE(quantity, QStringLiteral("2"));
    p.click("rbHzb");
    ASSERT_EQ(q->grid(1)->rowCount(), 1);
    EXPECT_EQ(q->grid(1)->shownText(0, "sl"), quantity);
    EXPECT_EQ(q->grid(1)->shownText(0, "zje"), amount);
    EXPECT_EQ(q->lines(1)->grid()->shownText(0, "db_sl"), quantity);
    EXPECT_EQ(q->lines(1)->grid()->shownText(0, "db_zje"), amount);
    p.click("rbMxb");
    ASSERT_EQ(q->grid(2)->rowCount(), 1);
    EXPECT_EQ(q->grid(2)->shownText(0, "db_sl"), quantity);
    EXPECT_EQ(q->grid(2)->shownText(0, "db_zje"), amount);

    w->pageControl->setCurrentIndex(w->tabOf(TabRole::Pending));
    EXPECT_EQ(Person::shown(w->findChild<QLabel*>(QStringLiteral("lblShGhs"))),
              QStringLiteral("单据编号：DB24032010002"));

    for (DocumentWindow* window : std::initializer_list<DocumentWindow*>{w, F_Kcpd(), F_Bsby()}) {
        window->FormActivate();
        QStringList keys;
        for (QAction* a : window->pendingMenu()->actions()) {
            const int at = a->text().indexOf(QLatin1Char('&'));
            if (at >= 0) keys << a->text().mid(at + 1, 1);
        }
        SCOPED_TRACE(window->objectName().toStdString());
        EXPECT_EQ(keys.size(), QSet<QString>(keys.begin(), keys.end()).size())
            << keys.join(' ').toStdString();
    }
}

// A clerk tabs through the transfer: from the lines Tab goes on to 经办人 and 备注 instead of round the
// cells.
TEST_F(KcdbTest, TabGoesFromTheLinesOnToTheHandlerAndTheNote) {
    line("A1", 2, 2.5);
    line("A2", 1, 8);
    Person p(w);
    ASSERT_TRUE(p.clickCell(QStringLiteral("cxGrid1"), 0, QStringLiteral("g_name")));
    QStringList walked;
    for (int i = 0; i < 8 && p.focus() != w->tnote; ++i) {
        p.tab();
        walked << (p.focus() ? p.focus()->objectName() : QString());
    }
    EXPECT_EQ(p.focus(), w->tnote) << walked.join(" > ").toStdString();
    EXPECT_TRUE(walked.contains("comUser")) << walked.join(" > ").toStdString();
    EXPECT_FALSE(walked.contains("gridView")) << walked.join(" > ").toStdString();
}

}  // namespace transfer_test
