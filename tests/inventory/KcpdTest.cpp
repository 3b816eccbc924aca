#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QThread>
#include <future>
#include <thread>

#include "core/database/CommErrors.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/posting/CommPurchasePost.h"
#include "core/posting/CommSales.h"
#include "core/posting/CommStock.h"
#include "core/posting/OpeningStock.h"
#include "core/state/CommArgs.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "inventory/Bsby.h"
#include "inventory/Bsby_Add.h"
#include "inventory/Kcpd.h"
#include "inventory/Kcpd_Add.h"
#include "kit/SqlRowModel.h"
#include "kit/dialogs/ModiDate.h"
#include "kit/doc/AuditedQueryTab.h"
#include "kit/report/Report.h"
#include "platform/DataGrid.h"
#include "platform/NumberEdit.h"
#include "tests/inventory/TransferFixture.h"
#include "tests/support/DbFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace count_test {

const QString kStaysPending = QStringLiteral(
    "单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的单据，可以在“待审核\r\n\r\n"
    "单据”面板中，进行修改及审核操作！");
const QString kAuditsAtOnce = QStringLiteral(
    "单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“库存盘点查询”功能中取消审核！");
const QString kFirst = QStringLiteral("PD24032010001");

// One counted goods: counted and recorded stock, the unit cost and the amount the dialog stored.
struct Counted {
    const char* goods;
    double counted, stock, cost;
};

// The transfer fixture's shop (水杯 T1 10 at 4, 茶盘 T2 5 at 6, 托盘 T4 0.5 at 2 in 主仓库; 茶壶 T3 only in
// 二号仓; every goods total 100), counted in 主仓库.
class KcpdTest : public TransferFixture {
protected:
    TF_Kcpd* w = nullptr;

    void SetUp() override {
        TransferFixture::SetUp();
        w = F_Kcpd();
        w->FormActivate();
    }
    // A line as the picker leaves it, under the entry tab's number unless another is given.
    void line(const Counted& c, const QString& op = QStringLiteral("admin"), QString number = {}) {
        if (number.isEmpty()) number = w->currentDocNo;
        // The book quantity is recorded as the stock row holds it, as the picker records it.
        const DBO::Rows book = DBO::OpenSelectSql(
            QStringLiteral("SELECT kc_zsl FROM jxc_kcsp WHERE g_sn = ? AND ck_sn = '100001'"),
            {QString::fromLatin1(c.goods)});
        exec(
            "INSERT INTO jxc_kcpdsp (gl_djh, g_sn, pd_sl, kc_sl, kc_zsl, pd_dj, pd_zje, a_name) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            {number, QString::fromLatin1(c.goods), c.counted, c.stock,
             book.isEmpty() ? c.stock : book.num(0, "kc_zsl"), c.cost, c.cost * (c.counted - c.stock), op});
        w->openGridViewData(w->currentDocNo);
    }
    // A saved pending count of 主仓库 with its lines.
    void pending(const QString& number, const QString& date, const std::vector<Counted>& lines,
                 const QString& ck = QStringLiteral("100001")) {
        exec(
            "INSERT INTO jxc_kcpd (gl_djh, pd_sl, kc_sl, pd_rq, pd_note, pd_status, pd_checker, pd_chkrq, "
            "ck_sn, u_sn, a_name) VALUES (?, 0, 0, ?, '月末盘点', 0, '', '', ?, '100001', 'admin')",
            {number, date, ck});
        for (const Counted& c : lines) line(c, QStringLiteral("admin"), number);
    }
    // A movement of a goods in a warehouse (a terminal sale when the kind is "xs").
    static void movement(const char* goods, const char* ck, const QString& when, const QString& number) {
        exec(
            "INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, ck_sn, gl_sl, gl_fdmc) "
            "VALUES ('xs', ?, ?, ?, ?, -1, '99')",
            {number, when, QString::fromLatin1(goods), QString::fromLatin1(ck)});
    }
    void save(const QString& question = kStaysPending) { saveEntry(w, question); }
    void showPending() { showPendingOf(w); }
    QAction* pendingAction(const QString& text) { return pendingActionOf(w, text); }
    // Two figures of a row as "a/b" (figures joined in SQL would read "10.0" on one database).
    static QString pair(const QString& sql, const DBO::Params& params = {}) {
        const DBO::Rows r = DBO::OpenSelectSql(sql, params);
        if (r.isEmpty()) return {};
        return QString::number(r.num(0, r.fields.at(0))) + QLatin1Char('/') +
               QString::number(r.num(0, r.fields.at(1)));
    }
    static QString stockRow(const char* goods, const char* ck = "100001") {
        return pair(QStringLiteral("SELECT kc_sl, kc_zsl FROM jxc_kcsp WHERE g_sn = ? AND ck_sn = ?"),
                    {QString::fromLatin1(goods), QString::fromLatin1(ck)});
    }
    // A goods counted as a person counts it: F2, the goods clicked in the picker, "加入所选商品" (F8), the
    // counted quantity typed into the counting dialog and F5 there, F5 in the picker.
    void countThroughPicker(const QString& goods, const QString& counted) {
        UiScript ui;
        ui.modal("TF_Kcpd_Add", [&](QDialog& d) {
            auto& picker = static_cast<TF_Kcpd_Add&>(d);
            Person p(&picker);
            const int row = picker.goodsModel1()->findRow(QStringLiteral("g_sn"), goods);
            EXPECT_GE(row, 0) << goods.toStdString();
            p.clickCell("cxGrid1", row, "g_sn");
            ui.modal("TF_Kcpd_Sele", [counted](QDialog& s) {
                Person q(&s);
                q.type("tsl", counted);
                q.press(Qt::Key_F5);
                return s.result();
            });
            p.press(Qt::Key_F8);
            p.press(Qt::Key_F5);
            return d.result();
        });
        Person(w).press(Qt::Key_F2);
        EXPECT_TRUE(ui.finished());
    }
    // The day typed over the day section of the count's date, and the field left.
    void typeDay(const char* day) {
        Person p(w);
        w->dateCg->setFocus();
        w->dateCg->setSelectedSection(QDateTimeEdit::DaySection);
        p.keys(QString::fromLatin1(day));
        p.tab();
    }
    // 白瓷盘 T9, entered as opening stock of 20 at 1.1 in 主仓库: its card, stock row, goods total and
    // month row agree from the start.
    static void openingGoods() {
        exec(
            "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, g_jj, g_sj, g_pjjj, g_kc, g_jy, gc_sn) "
            "VALUES ('T9', '白瓷盘', 'BCP', '个', 1.1, 3, 1.1, 0, 0, '')");
        Comm::EnterOpeningStock(QStringLiteral("T9"), QStringLiteral("100001"), 20, 1.1);
    }
    // The books of a goods in 主仓库: stock, book stock, the balance of its card's last row, the goods
    // total and the sum over the warehouses.
    static QString books(const char* goods) {
        const QString g = QString::fromLatin1(goods);
        const auto n = [&](const char* sql) { return QString::number(num(sql, {g})); };
        return n("SELECT kc_sl FROM jxc_kcsp WHERE g_sn = ? AND ck_sn = '100001'") + QLatin1Char('/') +
               n("SELECT kc_zsl FROM jxc_kcsp WHERE g_sn = ? AND ck_sn = '100001'") + QLatin1Char('/') +
               n("SELECT gl_kc FROM jxc_goodslist WHERE g_sn = ? AND ck_sn = '100001' ORDER BY gl_kdrq DESC, "
                 "id DESC LIMIT 1") +
               QLatin1Char('/') + n("SELECT g_kc FROM jxc_goods WHERE g_sn = ?") + QLatin1Char('/') +
               n("SELECT sum(kc_sl) FROM jxc_kcsp WHERE g_sn = ?");
    }
    static QString laterText(const QString& date, const QString& later, const QString& count) {
        return QStringLiteral("在【") + date +
               QStringLiteral("】日期之后盘点的商品已发生业务，，\r\n\r\n单号为：【") + later +
               QStringLiteral("】，\r\n\r\n不能盘点，该盘点单 ") + count + QStringLiteral(" 已作废！");
    }
};

// The refusals in their order; what passes them reaches the question, and a "no" there writes nothing.
TEST_F(KcpdTest, SaveRefusalsInOrderAndNothingWrittenBeforeYes) {
    Person p(w);
    {
        UiScript ui;
        ui.info(QStringLiteral("单据中没有业务发生，不能保存！"));
        p.press(Qt::Key_F5);
        EXPECT_TRUE(ui.finished());
    }
    line({"T1", 8, 10, 4});
    const QString laterCount = QStringLiteral("在【2024-03-20】日期之后已有盘点单，不能再次盘点！");
    const QString laterMove = QStringLiteral("在【2024-03-20】日期之后盘点的商品已发生业务，不能盘点！");
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString refusal;  // empty: the question comes
    } cases[] = {
        {"a count of the same day",
         [] {
             exec(
                 "INSERT INTO jxc_kcpd (gl_djh, pd_rq, ck_sn, pd_status) VALUES "
                 "('PD24032010009', '2024-03-20', '100001', 1)");
         },
         {}},
        {"a later pending count",
         [] {
             exec(
                 "INSERT INTO jxc_kcpd (gl_djh, pd_rq, ck_sn, pd_status) VALUES "
                 "('PD24032110001', '2024-03-21', '100001', 0)");
         },
         laterCount},
        {"a later count elsewhere",
         [] {
             exec(
                 "INSERT INTO jxc_kcpd (gl_djh, pd_rq, ck_sn, pd_status) VALUES "
                 "('PD24032110001', '2024-03-21', '100002', 1)");
         },
         {}},
        {"a movement late on the day", [] { movement("T1", "100001", "2024-03-20 23:59:59", "XS1"); }, {}},
        {"a movement the next day", [] { movement("T1", "100001", "2024-03-21 00:00:01", "XS1"); },
         laterMove},
        {"both later",
         [] {
             exec(
                 "INSERT INTO jxc_kcpd (gl_djh, pd_rq, ck_sn, pd_status) VALUES ('PD1', '2024-03-22', "
                 "'100001', 1)");
             movement("T1", "100001", "2024-03-21", "XS1");
         },
         laterCount},
        {"an uncounted goods moving", [] { movement("T2", "100001", "2024-03-21", "XS1"); }, {}},
        {"a counted goods moving elsewhere", [] { movement("T1", "100002", "2024-03-21", "XS1"); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        const int headers = count("SELECT count(*) FROM jxc_kcpd");
        UiScript ui;
        if (c.refusal.isEmpty())
            ui.ask(false, kStaysPending);
        else
            ui.info(c.refusal);
        p.press(Qt::Key_F5);
        EXPECT_TRUE(ui.finished());
        EXPECT_EQ(count("SELECT count(*) FROM jxc_kcpd"), headers);
        EXPECT_EQ(count("SELECT count(*) FROM jxc_kcpdsp WHERE gl_djh = ?", {kFirst}), 1);
        exec("DELETE FROM jxc_kcpd");
        exec("DELETE FROM jxc_goodslist");
    }
}

// Another operator's line holds the shown number: the save moves the operator's own lines to a fresh
// number inside its transaction. With the setting off the count stays pending; empty, it counts as on
// and the count is audited at once, never listed as pending.
TEST_F(KcpdTest, SaveRenumbersPastAnotherOperatorAndAuditsAtOnceWhenTheSettingIsEmpty) {
    line({"T1", 8, 10, 4});
    line({"T2", 5, 5, 6});
    line({"T4", 1, 0.5, 2}, QStringLiteral("zhao"));
    {
        Person p(w);
        p.type(w->tnote, QStringLiteral("季度盘点"));
        p.tab();
    }
    save();
    const QString second = QStringLiteral("PD24032010002");
    EXPECT_EQ(text("SELECT gl_djh || ' ' || pd_status || ' ' || pd_note || ' ' || ck_sn FROM jxc_kcpd"),
              second + QStringLiteral(" 0 季度盘点 100001"));
    EXPECT_EQ(pair(QStringLiteral("SELECT pd_sl, kc_sl FROM jxc_kcpd")), "13/15");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_kcpdsp WHERE gl_djh = ?", {second}), 2);
    EXPECT_EQ(text("SELECT a_name FROM jxc_kcpdsp WHERE gl_djh = ?", {kFirst}), "zhao");
    EXPECT_EQ(text("SELECT log_note FROM jxc_log ORDER BY id DESC LIMIT 1"),
              QStringLiteral("增加库存盘点单") + second + QStringLiteral("，共2种商品"));
    EXPECT_EQ(stockRow("T1"), "10/10");

    Comm::csShdj = "";
    EXPECT_EQ(w->currentDocNo, QStringLiteral("PD24032010003"));
    line({"T1", 7, 10, 4});
    save(kAuditsAtOnce);
    EXPECT_EQ(text("SELECT pd_status || pd_checker FROM jxc_kcpd WHERE gl_djh = 'PD24032010003'"), "1admin");
    EXPECT_EQ(stockRow("T1"), "7/7");
    EXPECT_EQ(text("SELECT log_note FROM jxc_log ORDER BY id DESC LIMIT 1"),
              "库存盘点单通过PD24032010003审核，共1个商品");
    showPending();
    EXPECT_EQ(w->cxGrid2->rowCount(), 1);  // only the first count
}

// What an audit posts, by the lines' differences: ledger rows of kind "pd" only for differing lines,
// the stock rows set to the counted quantity (book quantity too), goods and month totals moved by the
// difference, and one voucher by the sign of the amounts' sum.
TEST_F(KcpdTest, AuditPostsTheDifferencesAndOneVoucherBySign) {
    struct Case {
        const char* name;
        std::vector<Counted> lines;
        int rows;
        QString voucher;  // fy_lx and fy_flag, empty: none
        double amount;
        QString t1, t2, t4;
    } cases[] = {
        {"nothing differs", {{"T1", 10, 10, 4}, {"T2", 5, 5, 6}}, 0, {}, 0, "10/9", "5/5", "0.5/0.5"},
        {"gain and loss cancel", {{"T1", 13, 10, 4}, {"T2", 3, 5, 6}}, 2, {}, 0, "13/13", "3/3", "0.5/0.5"},
        {"loss only", {{"T1", 7, 10, 4}, {"T2", 5, 5, 6}}, 1, "费用 1", -12, "7/7", "5/5", "0.5/0.5"},
        {"gain only, one counted 0",
         {{"T2", 6, 5, 6}, {"T4", 0, 0.5, 2}},
         2,
         "收入 2",
         5,
         "10/9",
         "6/6",
         "0/0"},
    };
    // The book quantity of 水杯 differs from its stock: a differing line sets both.
    exec("UPDATE jxc_kcsp SET kc_zsl = 9 WHERE g_sn = 'T1' AND ck_sn = '100001'");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Comm::Transaction scope;  // rolled back: each case starts from the fixture
        pending(kFirst, QStringLiteral("2024-03-18"), c.lines);
        w->checkDj(kFirst);
        EXPECT_EQ(text("SELECT pd_status || ' ' || pd_checker || ' ' || pd_chkrq FROM jxc_kcpd"),
                  "1 admin 2024-03-20");
        EXPECT_EQ(count("SELECT count(*) FROM jxc_goodslist WHERE gl_flag = 'pd' AND gl_djh = ? AND "
                        "gl_kdrq = '2024-03-18' AND ghs_name = '库存盘点' AND ck_name = '主仓库'",
                        {kFirst}),
                  c.rows);
        EXPECT_EQ(count("SELECT count(*) FROM jxc_kcpdsp WHERE id2 = id"), int(c.lines.size()));
        EXPECT_EQ(text("SELECT fy_lx || ' ' || fy_flag || ' ' || fy_note || ' ' || fy_rq FROM jxc_yyfy"),
                  c.voucher.isEmpty() ? QString()
                                      : c.voucher + QStringLiteral(" 商品盘点单") + kFirst +
                                            QStringLiteral("成本差额 2024-03-18"));
        EXPECT_DOUBLE_EQ(num("SELECT COALESCE(sum(fy_je), 0) FROM jxc_yyfy"), c.amount);
        EXPECT_EQ(stockRow("T1"), c.t1);
        EXPECT_EQ(stockRow("T2"), c.t2);
        EXPECT_EQ(stockRow("T4"), c.t4);
        EXPECT_EQ(stockRow("T1", "100002"), "2/2");
        double moved = 0;
        for (const Counted& l : c.lines) moved += l.counted - l.stock;
        EXPECT_DOUBLE_EQ(num("SELECT sum(g_kc) FROM jxc_goods"), 400 + moved);
        EXPECT_DOUBLE_EQ(num("SELECT COALESCE(sum(gl_sl), 0) FROM jxc_goodslist"), moved);
        EXPECT_EQ(text("SELECT log_note FROM jxc_log ORDER BY id DESC LIMIT 1"),
                  QStringLiteral("库存盘点单通过") + kFirst + QStringLiteral("审核，共") +
                      QString::number(c.rows) + QStringLiteral("个商品"));
        // Audited twice (a list not reloaded): nothing more.
        const int logs = count("SELECT count(*) FROM jxc_log");
        w->checkDj(kFirst);
        EXPECT_EQ(count("SELECT count(*) FROM jxc_goodslist"), c.rows);
        EXPECT_EQ(count("SELECT count(*) FROM jxc_log"), logs);
        scope.rollback();
    }
}

TEST_F(KcpdTest, AnAuditWaitingOnAnotherWorkstationsAuditPostsNothing) {
    pending(kFirst, QStringLiteral("2024-03-18"), {{"T1", 7, 10, 4}});
    const QStringList begin = DBO::Dialect::BeginWrite();
    std::promise<bool> holding;
    bool committed = false;
    std::thread other([&] {
        {
            QSqlDatabase db = QSqlDatabase::cloneDatabase(DBO::kMain, QStringLiteral("other_counter"));
            const bool opened = db.open();
            QSqlQuery q(db);
            bool held = opened;
            for (const QString& sql : begin) held = held && q.exec(sql);
            held = held && q.prepare(QStringLiteral(
                               "UPDATE jxc_kcpd SET pd_status = 1, pd_checker = 'wang' WHERE gl_djh = ?"));
            q.addBindValue(kFirst);
            held = held && q.exec();
            holding.set_value(held);
            QThread::msleep(50);
            committed = held && q.exec(QStringLiteral("COMMIT"));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other_counter"));
    });
    const bool held = holding.get_future().get();
    if (held) w->checkDj(kFirst);
    other.join();
    ASSERT_TRUE(held && committed);
    EXPECT_EQ(text("SELECT pd_checker FROM jxc_kcpd"), "wang");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_goodslist"), 0);
    EXPECT_EQ(stockRow("T1"), "10/10");
}

// A failure part-way (the voucher refused) leaves the count pending with nothing posted; a gone
// warehouse or goods is refused before anything is written.
TEST_F(KcpdTest, AFailedOrRefusedAuditLeavesTheCountPendingAndNothingPosted) {
    pending(kFirst, QStringLiteral("2024-03-18"), {{"T1", 7, 10, 4}});
    TestDb::RefuseWrites(QStringLiteral("no_voucher"), QStringLiteral("jxc_yyfy"), QStringLiteral("INSERT"));
    EXPECT_ANY_THROW(w->checkDj(kFirst));
    TestDb::DropRefusal(QStringLiteral("no_voucher"), QStringLiteral("jxc_yyfy"));
    const auto untouched = [&] {
        EXPECT_EQ(text("SELECT pd_status FROM jxc_kcpd WHERE gl_djh = ?", {kFirst}), "0");
        EXPECT_EQ(count("SELECT count(*) FROM jxc_goodslist"), 0);
        EXPECT_EQ(stockRow("T1"), "10/10");
        EXPECT_EQ(text("SELECT g_kc FROM jxc_goods WHERE g_sn = 'T1'"), "100");
    };
    untouched();

    exec("DELETE FROM jxc_goods WHERE g_sn = 'T1'");
    try {
        w->checkDj(kFirst);
        ADD_FAILURE() << "audited without its goods";
    } catch (const Comm::Refusal& r) {
        EXPECT_EQ(r.message(),
                  QStringLiteral("盘点单") + kFirst + QStringLiteral("的仓库或商品信息已不存在，不能审核！"));
    }
    EXPECT_EQ(text("SELECT pd_status FROM jxc_kcpd WHERE gl_djh = ?", {kFirst}), "0");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_goodslist"), 0);
}

// The pop-up audit asks, then refuses a count whose goods moved after it (a terminal sale); "审核全部"
// audits the others in list order and shows the refusals once, collected.
TEST_F(KcpdTest, LaterBusinessRefusesTheAuditAndAuditAllCollectsTheRefusals) {
    pending(QStringLiteral("PD24031510001"), QStringLiteral("2024-03-15"), {{"T1", 9, 10, 4}});
    pending(QStringLiteral("PD24031510002"), QStringLiteral("2024-03-15"), {{"T2", 4, 5, 6}},
            QStringLiteral("100002"));
    pending(QStringLiteral("PD24031510003"), QStringLiteral("2024-03-15"), {{"T4", 1, 0.5, 2}});
    exec("INSERT INTO jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj) VALUES ('T2', '100002', 5, 5, 6)");
    movement("T2", "100002", "2024-03-16 09:00:00", "XS24031610001");
    showPending();
    ASSERT_EQ(w->cxGrid2->rowCount(), 3);
    const QString refusal = laterText("2024-03-15", "XS24031610001", "PD24031510002");
    {
        UiScript ui;
        w->cxGrid2->setCurrentRow(1);
        ui.ask(true, QStringLiteral("您确定要审核当前选中的单据吗！")).info(refusal);
        pendingAction(QStringLiteral("审核单据(&Z)"))->trigger();
        EXPECT_TRUE(ui.finished());
    }
    EXPECT_EQ(count("SELECT count(*) FROM jxc_kcpd WHERE pd_status = 1"), 0);
    {
        UiScript ui;
        ui.ask(true,
               QStringLiteral(
                   "您的操作将审核当前所有未审核的单据，确认吗？\r\n\r\n（如需审核某个单据，请按右键！）"))
            .info(refusal);
        w->btnCheckAll->click();
        EXPECT_TRUE(ui.finished());
    }
    EXPECT_EQ(text("SELECT gl_djh FROM jxc_kcpd WHERE pd_status = 0"), "PD24031510002");
    EXPECT_EQ(stockRow("T1"), "9/9");
    EXPECT_EQ(stockRow("T4"), "1/1");
    EXPECT_EQ(w->cxGrid2->rowCount(), 1);  // refreshed
    // The audit itself tests again inside its transaction (the save's audit asks no refusal test).
    EXPECT_THROW(w->checkDj(QStringLiteral("PD24031510002")), Comm::Refusal);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_goodslist WHERE gl_djh = 'PD24031510002'"), 0);
}

// Without the audit right neither the pop-up nor a direct call audits; the cancel right shows the
// bulk button.
TEST_F(KcpdTest, AuditsAndCancelsFollowTheirRights) {
    pending(kFirst, QStringLiteral("2024-03-18"), {{"T1", 7, 10, 4}});
    exec("INSERT INTO jxc_role (r_sn, r_name, kcgl) VALUES ('100002', '盘点员', '0100000000000')");
    Comm::roleSn = "100002";
    w->FormActivate();
    showPending();
    EXPECT_FALSE(w->btnCheckAll->isEnabled());
    EXPECT_FALSE(pendingAction(QStringLiteral("审核单据(&Z)"))->isEnabled());
    w->auditCurrent();
    w->auditAll();
    EXPECT_EQ(text("SELECT pd_status FROM jxc_kcpd"), "0");
    EXPECT_TRUE(w->btnCancelAll->isHidden());
    EXPECT_FALSE(w->queryTab->cancelButton()->isEnabled());
    EXPECT_TRUE(w->btnAdd->isEnabled());
    Comm::roleSn = Comm::kAdminRoleSn;
    w->FormActivate();
    EXPECT_FALSE(w->btnCancelAll->isHidden());
}

// A loss audited between entering a count and auditing it stays in the stock: the audit moves the
// stock by what it books (the count against the stock its line recorded), so stock, card, goods total
// and the warehouses' sum agree, and so does the month's value, to its places. The cancel takes the
// same moves back: where nothing moved but the count, the quantities the line recorded come back.
TEST_F(KcpdTest, ALossAuditedBetweenEnteringAndAuditingACountStaysInTheStock) {
    openingGoods();
    countThroughPicker(QStringLiteral("T9"), QStringLiteral("17"));
    save();
    EXPECT_EQ(pair(QStringLiteral("SELECT pd_sl, kc_sl FROM jxc_kcpdsp WHERE g_sn = 'T9'")), "17/20");

    {
        TF_Bsby* loss = F_Bsby();
        loss->FormActivate();
        Comm::csShdj = "1";
        UiScript ui;
        ui.modal("TF_Bsby_Add", [&](QDialog& d) {
            auto& picker = static_cast<TF_Bsby_Add&>(d);
            Person p(&picker);
            p.clickCell("cxGrid1", picker.goodsModel1()->findRow(QStringLiteral("g_sn"), "T9"), "g_sn");
            ui.modal("TF_Bsby_Sele", [](QDialog& e) {
                Person q(&e);
                q.type("tsl", QStringLiteral("1"));
                q.press(Qt::Key_F5);
                return e.result();
            });
            p.click("btnSele");
            p.press(Qt::Key_F5);
            return d.result();
        });
        Person p(loss);
        p.press(Qt::Key_F2);
        ui.ask(true,
               QStringLiteral("单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以取消审核！"));
        p.press(Qt::Key_F5);
        EXPECT_TRUE(ui.finished());
        Comm::csShdj = "0";
    }
    EXPECT_EQ(books("T9"), "19/19/19/19/19");
    const auto month = [](const char* column) {
        return num(QStringLiteral("SELECT %1 FROM jxc_kcjs WHERE ck_sn = '100001' AND js_rq = '2024-03'")
                       .arg(QLatin1String(column)));
    };
    const double quantity = month("js_sl");
    const double value = month("js_zje");

    showPending();
    {
        UiScript ui;
        ui.ask(true,
               QStringLiteral(
                   "您的操作将审核当前所有未审核的单据，确认吗？\r\n\r\n（如需审核某个单据，请按右键！）"));
        w->btnCheckAll->click();
        EXPECT_TRUE(ui.finished());
    }
    EXPECT_EQ(text("SELECT pd_status FROM jxc_kcpd"), "1");
    EXPECT_EQ(num("SELECT gl_sl FROM jxc_goodslist WHERE gl_flag = 'pd'"), -3);
    EXPECT_EQ(books("T9"), "16/16/16/16/16");
    EXPECT_EQ(month("js_sl"), Comm::RoundAmount(quantity - 3, 6));
    // The month's value in the places the month row keeps: no binary remainder of 3 × 1.1.
    EXPECT_EQ(month("js_zje"), Comm::RoundAmount(value - 3 * 1.1, 6));

    w->pageControl->setCurrentIndex(w->tabOf(TabRole::Query));
    ASSERT_EQ(w->queryTab->grid(0)->rowCount(), 1);
    {
        UiScript ui;
        ui.ask(true, QStringLiteral("您的操作将取消当前的单据，确认吗？"));
        w->queryTab->cancelButton()->click();
        EXPECT_TRUE(ui.finished());
    }
    EXPECT_EQ(text("SELECT pd_status FROM jxc_kcpd"), "0");
    EXPECT_EQ(books("T9"), "19/19/19/19/19");
    EXPECT_EQ(month("js_sl"), quantity);
    EXPECT_EQ(month("js_zje"), value);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_goodslist WHERE gl_flag = 'pd'") +
                  count("SELECT count(*) FROM jxc_yyfy WHERE gl_djh LIKE 'PD%'"),
              0);
}

// Redating a pending count to today while the entry tab is empty gives it the number the entry tab
// showed: its lines stay with it (pending tab, audit all), the entry tab draws the next number and
// shows no line, and closing the window asks nothing.
TEST_F(KcpdTest, RedatingAPendingCountToTodayKeepsItsLinesWithIt) {
    Comm::canChangeDocDate = true;
    typeDay("19");
    countThroughPicker(QStringLiteral("T1"), QStringLiteral("8"));
    EXPECT_EQ(w->currentDocNo, QStringLiteral("PD24031910001"));
    save();
    EXPECT_EQ(w->currentDocNo, kFirst);
    EXPECT_EQ(w->cxGrid1->rowCount(), 0);

    showPending();
    UiScript ui;
    ui.modal("F_ModiDate", [](QDialog& d) {
        auto& dlg = static_cast<TF_ModiDate&>(d);
        Person p(&dlg);
        dlg.dateCg->setFocus();
        dlg.dateCg->setSelectedSection(QDateTimeEdit::DaySection);
        p.keys(QStringLiteral("20"));
        p.press(Qt::Key_F5);
        return d.result();
    });
    Person(w).click("btnModiDate");
    EXPECT_TRUE(ui.finished());

    EXPECT_EQ(text("SELECT gl_djh || ' ' || pd_rq FROM jxc_kcpd"), kFirst + QStringLiteral(" 2024-03-20"));
    EXPECT_EQ(text("SELECT gl_djh || ' ' || g_sn FROM jxc_kcpdsp"), kFirst + QStringLiteral(" T1"));
    EXPECT_EQ(w->cxGrid3->rowCount(), 1);
    EXPECT_EQ(w->currentDocNo, QStringLiteral("PD24032010002"));
    EXPECT_EQ(w->jsn->text(), w->currentDocNo);
    EXPECT_EQ(w->cxGrid1->rowCount(), 0);

    ui.ask(true, QStringLiteral(
                     "您的操作将审核当前所有未审核的单据，确认吗？\r\n\r\n（如需审核某个单据，请按右键！）"));
    w->btnCheckAll->click();
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(text("SELECT pd_status FROM jxc_kcpd"), "1");
    EXPECT_EQ(stockRow("T1"), "8/8");
    EXPECT_TRUE(w->FormClose());
    EXPECT_EQ(count("SELECT count(*) FROM jxc_kcpdsp"), 1);
}

// A date after today picked on the calendar pop-up is asked about once, after the pop-up closed; "否"
// puts today back for good, and the count is saved under today's date and number. A future date typed
// and not left, refused at the save, is not saved either.
TEST_F(KcpdTest, AFutureDatePickedFromTheCalendarAndRefusedGivesToday) {
    countThroughPicker(QStringLiteral("T1"), QStringLiteral("8"));
    Person p(w);
    UiScript ui;
    ui.esc(QStringLiteral(
        "您选择的日期：2024-03-25，\r\n\r\n大于计算机的当前日期：2024-03-20，\r\n\r\n确认继续吗？"));
    p.pickOnCalendar("dateCg", 5);
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(w->dateCg->date(), QDate(2024, 3, 20));
    p.tab();
    EXPECT_EQ(w->dateCg->date(), QDate(2024, 3, 20));
    EXPECT_EQ(w->jsn->text(), kFirst);

    // Typed over the day, refused once the field is left; typed again and saved without leaving it:
    // the save asks, and "否" saves nothing.
    w->dateCg->setFocus();
    w->dateCg->setSelectedSection(QDateTimeEdit::DaySection);
    ui.esc(QStringLiteral(
        "您选择的日期：2024-03-26，\r\n\r\n大于计算机的当前日期：2024-03-20，\r\n\r\n确认继续吗？"));
    p.keys(QStringLiteral("26"));
    w->dateCg->setSelectedSection(QDateTimeEdit::DaySection);
    p.keys(QStringLiteral("27"));
    ui.esc(QStringLiteral(
        "您选择的日期：2024-03-27，\r\n\r\n大于计算机的当前日期：2024-03-20，\r\n\r\n确认继续吗？"));
    p.press(Qt::Key_F5);
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(w->dateCg->date(), QDate(2024, 3, 20));
    EXPECT_EQ(count("SELECT count(*) FROM jxc_kcpd"), 0);

    save();
    EXPECT_EQ(text("SELECT gl_djh || ' ' || pd_rq FROM jxc_kcpd"), kFirst + QStringLiteral(" 2024-03-20"));
}

// Everything audited after the last count is taken back in number order, each with its own questions
// but no confirmation; a gift exchange (DH) counts in the total but has no cancel.
TEST_F(KcpdTest, CancelAfterTheLastCountTakesBackEveryOtherKindButGiftExchanges) {
    pending(kFirst, QStringLiteral("2024-03-10"), {{"T1", 10, 10, 4}});
    w->checkDj(kFirst);
    // A purchase and a sale of 水杯 after the count, a loss of 茶盘 and a gift exchange row.
    exec(
        "INSERT INTO jxc_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, u_sn, j_note, a_name, j_sn2, "
        "j_fpno, j_fpje, j_status, j_jsfs, j_kmmc, j_chkrq, j_checker, j_hkje) VALUES ('CJ24031210001', "
        "'100001', '100001', '2024-03-12', 8, 8, '100001', '', 'admin', '', '', 0, 1, 0, '现金', "
        "'2024-03-12', 'admin', 0)");
    exec(
        "INSERT INTO jxc_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_zje, jh_je, jh_tax, jh_taxdj, jh_taxje, jh_rksl, "
        "jh_qxsl, jh_dzl, jh_bz, a_name) VALUES ('CJ24031210001', 'T1', 4, 2, 8, 8, 0, 4, 0, 0, 0, 1, '', "
        "'admin')");
    exec(
        "INSERT INTO jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, u_sn, ls_note, a_name, "
        "gl_djh2, ls_fpno, ls_fpje, ls_status, ls_jsfs, ls_kmmc, pos_czk, ls_chkrq, ls_checker, ls_hkje, "
        "ls_dhbz) VALUES ('XS24031310001', '100001', '100001', '2024-03-13', 8, 8, '100001', '', 'admin', "
        "'', "
        "'', 0, 1, 0, '现金', 0, '2024-03-13', 'admin', 0, 0)");
    exec(
        "INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_je, ls_tax, ls_taxdj, ls_taxje, "
        "ls_cksl, ls_qxsl, ls_dzl, ls_bz, a_name, ls_lsj, ls_cbj, ls_zcb, t_zp) VALUES ('XS24031310001', "
        "'T1', 8, 1, 8, 8, 0, 8, 0, 0, 0, 1, '', 'admin', 0, 4, 4, '')");
    {
        Comm::Transaction tx;
        Comm::PostPurchase(QStringLiteral("CJ24031210001"));
        Comm::PostSale(QStringLiteral("XS24031310001"));
        tx.commit();
    }
    exec(
        "INSERT INTO jxc_bsd (gl_djh, bs_bsrq, ck_sn, bs_status, bs_checker, bs_chkrq, u_sn, a_name) "
        "VALUES ('BS24031110001', '2024-03-11', '100001', 1, 'admin', '2024-03-11', '100001', 'admin')");
    exec(
        "INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, ck_sn, gl_dj, gl_sl, gl_je, gl_zje) "
        "VALUES ('bs', 'BS24031110001', '2024-03-11', 'T2', '100001', 6, -1, -6, -6), "
        "('dh', 'DH24031410001', '2024-03-14 10:00:00', 'T4', '100001', 2, -0.5, -1, -1)");
    exec("UPDATE jxc_kcsp SET kc_sl = 4, kc_zsl = 4 WHERE g_sn = 'T2' AND ck_sn = '100001'");
    w->pageControl->setCurrentIndex(w->tabOf(TabRole::Query));
    UiScript ui;
    ui.ask(true, QStringLiteral("您的操作将取消审核最后一笔库存盘点单：\r\n\r\n单号：") + kFirst +
                     QStringLiteral("，开单日期：2024-03-10，\r\n\r\n之后的所有其他业务单据，确认吗？"))
        .info(QStringLiteral("取消审核完成，共4个单据，\r\n\r\n取消审核 3 个单据。"));
    w->btnCancelAll->click();
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(text("SELECT bs_status FROM jxc_bsd"), "0");
    EXPECT_EQ(text("SELECT j_status FROM jxc_jhd WHERE j_sn = 'CJ24031210001'"), "0");
    EXPECT_EQ(text("SELECT ls_status FROM jxc_lsxsd WHERE gl_djh = 'XS24031310001'"), "0");
    EXPECT_EQ(text("SELECT gl_djh FROM jxc_goodslist WHERE gl_flag <> 'pd' ORDER BY id"), "DH24031410001");
    EXPECT_EQ(text("SELECT pd_status FROM jxc_kcpd"), "1");
    EXPECT_TRUE(Comm::argContext.isEmpty());
}

// The date takes its number when the field is left: the operator's lines go along, another operator's
// stay. A date after today refused puts today back, with a number of today.
TEST_F(KcpdTest, LeavingTheDateRenumbersTheOperatorsLinesAndARefusedFutureDateGivesToday) {
    line({"T1", 8, 10, 4});
    line({"T2", 4, 5, 6}, QStringLiteral("zhao"));
    Person p(w);
    // The day typed over the day section of the field, as a person does.
    const auto typeDay = [&](const char* day) {
        w->dateCg->setFocus();
        w->dateCg->setSelectedSection(QDateTimeEdit::DaySection);
        p.keys(QString::fromLatin1(day));
        p.tab();
    };
    typeDay("18");
    EXPECT_EQ(w->jsn->text(), QStringLiteral("PD24031810001"));
    EXPECT_EQ(text("SELECT gl_djh FROM jxc_kcpdsp WHERE a_name = 'admin'"), "PD24031810001");
    EXPECT_EQ(text("SELECT gl_djh FROM jxc_kcpdsp WHERE a_name = 'zhao'"), kFirst);
    EXPECT_EQ(w->cxGrid1->rowCount(), 1);

    UiScript ui;
    ui.esc(QStringLiteral(
        "您选择的日期：2024-03-25，\r\n\r\n大于计算机的当前日期：2024-03-20，\r\n\r\n确认继续吗？"));
    typeDay("25");
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(w->dateCg->date(), QDate(2024, 3, 20));
    EXPECT_TRUE(w->jsn->text().startsWith(QStringLiteral("PD240320")));
    EXPECT_EQ(text("SELECT gl_djh FROM jxc_kcpdsp WHERE a_name = 'admin'"), w->jsn->text());
}

// Cancel on closing keeps the window and its lines; with printing only after saving the entry tab
// hides "打印" while a pending count is still shown.
TEST_F(KcpdTest, ClosingCancelKeepsTheLinesAndPrintBeforeSaveHidesOnlyTheEntryPrint) {
    Comm::csBcqdy = "1";
    line({"T1", 8, 10, 4});
    w->updateBottomJe();
    EXPECT_EQ(w->tpdsl->value(), 8);
    EXPECT_EQ(w->tkcsl->value(), 10);
    EXPECT_FALSE(w->btnPrint->isVisibleTo(w));
    EXPECT_TRUE(w->btnDele->isVisibleTo(w));
    EXPECT_FALSE(w->comCk->isEnabled());
    {
        Person p(w);
        UiScript ui;
        ui.askYesNoCancel(Prompt::Answer::Cancel, QStringLiteral("当前单据还未保存，是否保存？"));
        p.press(Qt::Key_Escape);
        EXPECT_TRUE(ui.finished());
        EXPECT_TRUE(w->isVisible());
    }
    EXPECT_EQ(count("SELECT count(*) FROM jxc_kcpdsp"), 1);
    pending(QStringLiteral("PD24031810001"), QStringLiteral("2024-03-18"), {{"T2", 4, 5, 6}});
    showPending();
    EXPECT_TRUE(w->btnView->isVisibleTo(w));
    Report::installShippedTemplates();
    ASSERT_TRUE(w->setPrinPara(QStringLiteral("PD24031810001"), QStringLiteral("2")));
    EXPECT_EQ(w->report().variables().value(QStringLiteral("jhDate")), QStringLiteral("2024-03-18"));
    EXPECT_EQ(w->report().variables().value(QStringLiteral("Note")), QStringLiteral("月末盘点"));
}

// Deleting a pending count's last line takes its header; a changed line's quantity moves the header's
// totals.
TEST_F(KcpdTest, PendingLinesKeepTheHeaderTotalsAndTheLastLineTakesTheHeader) {
    pending(kFirst, QStringLiteral("2024-03-18"), {{"T1", 8, 10, 4}, {"T2", 4, 5, 6}});
    showPending();
    w->updatePdsl();
    EXPECT_EQ(pair(QStringLiteral("SELECT pd_sl, kc_sl FROM jxc_kcpd")), "12/15");
    for (int i = 0; i < 2; ++i) {
        UiScript ui;
        ui.ask(true, QStringLiteral("您确定要删除当前选中的商品吗！"));
        w->cxGrid3->setCurrentRow(0);
        w->btnShDele->click();
        EXPECT_TRUE(ui.finished());
        if (i == 0) {
            EXPECT_EQ(pair(QStringLiteral("SELECT pd_sl, kc_sl FROM jxc_kcpd")), "4/5");
        }
    }
    EXPECT_EQ(count("SELECT count(*) FROM jxc_kcpd"), 0);
    EXPECT_EQ(w->cxGrid2->rowCount(), 0);
}

}  // namespace count_test
