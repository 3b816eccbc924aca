#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>

#include "core/database/DBO.h"
#include "core/posting/CommLossPost.h"
#include "core/state/CommArgs.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "inventory/Bsby.h"
#include "inventory/Bsby_Add.h"
#include "inventory/Bsby_Cx.h"
#include "inventory/Bsby_Sele.h"
#include "kit/DetailList.h"
#include "kit/SqlRowModel.h"
#include "kit/dialogs/ModiDate.h"
#include "kit/doc/AuditedQueryTab.h"
#include "kit/report/Report.h"
#include "platform/DataGrid.h"
#include "platform/KeyedCombo.h"
#include "tests/inventory/TransferFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace loss_overflow_test {

const QString kStaysPending = QStringLiteral(
    "单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的报损报溢单，可以在“待审核报损\r\n\r"
    "\n"
    "报溢单”面板中，进行修改及审核操作！");
const QString kAuditsAtOnce =
    QStringLiteral("单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以取消审核！");
const QString kFirstLoss = QStringLiteral("BS24032010001");
const QString kFirstOverflow = QStringLiteral("BY24032010001");

class BsbyTest : public TransferFixture {
protected:
    TF_Bsby* w = nullptr;

    void SetUp() override {
        TransferFixture::SetUp();
        w = F_Bsby();
        w->FormActivate();
    }
    // The editor as a person fills it: the quantity typed, Tab, the note typed, F5.
    static std::function<int(QDialog&)> editor(const QString& qty, const QString& note = {}) {
        return [qty, note](QDialog& d) {
            Person p(&d);
            p.type("tsl", qty);
            p.tab();
            if (!note.isEmpty()) p.type("tnote", note);
            p.press(Qt::Key_F5);
            return d.result();
        };
    }
    // One run of the picker (F2): each goods picked through the editor with its quantity, then F5.
    void pick(const std::vector<std::pair<QString, QString>>& picks) {
        UiScript ui;
        ui.modal("TF_Bsby_Add", [&](QDialog& d) {
            auto& picker = static_cast<TF_Bsby_Add&>(d);
            Person p(&picker);
            for (const auto& [goods, qty] : picks) {
                const int row = picker.goodsModel1()->findRow(QStringLiteral("g_sn"), goods);
                EXPECT_GE(row, 0) << goods.toStdString();
                p.clickCell("cxGrid1", row, "g_sn");
                ui.modal("TF_Bsby_Sele", editor(qty));
                p.click("btnSele");
            }
            p.press(Qt::Key_F5);
            return d.result();
        });
        Person(w).press(Qt::Key_F2);
        EXPECT_TRUE(ui.finished());
    }
    // A pending or audited document of `number`'s kind in 主仓库 with one line of T1 at cost 4.
    static void document(const QString& number, const QString& date, double sl, const QString& note = {},
                         const QString& lineNote = {}) {
        const Comm::LossOverflowKind& k = Comm::LossOverflowKindOf(number);
        exec(QStringLiteral("INSERT INTO %1 (gl_djh, ck_sn, %2, %3status, %3checker, %3chkrq, u_sn, %3note, "
                            "a_name) VALUES (?, '100001', ?, 0, '', '', '100001', ?, 'admin')")
                 .arg(k.header, k.dateColumn, k.p),
             {number, date, note});
        exec(QStringLiteral(
                 "INSERT INTO %1 (gl_djh, g_sn, %2sl, %2dj, %2zje, %2note, a_name) VALUES (?, 'T1', ?, "
                 "4, ?, ?, 'admin')")
                 .arg(k.lines, k.p),
             {number, sl, sl * 4, lineNote});
    }
    // Every row's fields as the database gives them, joined by ':', the rows by blanks.
    static QString joined(const QString& sql, const DBO::Params& params = {}) {
        const DBO::Rows r = DBO::OpenSelectSql(sql, params);
        QStringList out;
        for (int i = 0; i < r.count(); ++i) {
            QStringList fields;
            for (const QString& f : r.fields) fields << r.text(i, f);
            out << fields.join(':');
        }
        return out.join(' ');
    }
    void save(const QString& question = kStaysPending) { saveEntry(w, question); }
    void showPending() { showPendingOf(w); }
    QAction* pendingAction(const QString& text) { return pendingActionOf(w, text); }
};

// Goods are valued at the warehouse's cost when picked (12.345678 × 3 at two total decimals is 37.04);
// each pick is a line of its own; a changed quantity keeps the unit value whatever the warehouse's cost
// has become; 2.5 typed shows 2.5 again; 0 is refused; while there are lines the kind and warehouse stay.
TEST_F(BsbyTest, PickedLinesTakeTheCostOfThePickAndKeepIt) {
    Comm::csJews = "2";
    exec("UPDATE jxc_kcsp SET kc_cbj = 12.345678 WHERE g_sn = 'T2' AND ck_sn = '100001'");
    UiScript ui;
    ui.modal("TF_Bsby_Add", [&](QDialog& d) {
        auto& picker = static_cast<TF_Bsby_Add&>(d);
        EXPECT_EQ(picker.windowTitle(), "增加商品(商品报损)");
        // The goods of 主仓库 only: 茶壶 is held by 二号仓 alone.
        EXPECT_EQ(picker.goodsModel1()->findRow(QStringLiteral("g_sn"), QStringLiteral("T3")), -1);
        Person p(&picker);
        for (const auto& [goods, qty] : {std::pair{"T2", "3"}, {"T1", "2.5"}, {"T1", "1"}}) {
            p.clickCell("cxGrid1", picker.goodsModel1()->findRow(QStringLiteral("g_sn"), goods), "g_sn");
            ui.modal("TF_Bsby_Sele", editor(qty, QString::fromLatin1(goods) == "T2" ? "破损" : ""));
            p.click("btnSele");
        }
        EXPECT_EQ(picker.basketModel()->rowCount(), 3);
        // The 2.5 picked shows 2.5 when opened again.
        p.clickCell("cxGrid3", 1, "g_name");
        ui.modal("TF_Bsby_Sele", [](QDialog& e) {
            EXPECT_EQ(Person(&e).shown("tsl"), "2.5");
            e.reject();
            return e.result();
        });
        p.press(Qt::Key_F9);
        p.press(Qt::Key_F5);
        return d.result();
    });
    Person p(w);
    p.press(Qt::Key_F2);
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(joined("SELECT g_sn, bs_sl, bs_dj, bs_zje, bs_note FROM jxc_bssp ORDER BY id"),
              "T2:3:12.345678:37.04:破损 T1:2.5:4:10: T1:1:4:4:");
    EXPECT_EQ(joined("SELECT DISTINCT gl_djh FROM jxc_bssp"), kFirstLoss);
    EXPECT_FALSE(w->comDjlx->isEnabled());
    EXPECT_FALSE(w->comCk->isEnabled());

    // The warehouse's cost moves; the line's quantity changes, its unit value stays.
    exec("UPDATE jxc_kcsp SET kc_cbj = 9 WHERE g_sn = 'T1'");
    ASSERT_TRUE(p.clickCell("cxGrid1", 1, "g_name"));
    ui.modal("TF_Bsby_Sele", [&](QDialog& d) {
        Person e(&d);
        e.type("tsl", "0");
        e.tab();
        ui.info(QStringLiteral("数量不能为0，重新输入！"));
        e.press(Qt::Key_F5);
        e.type("tsl", "-4");
        e.tab();
        e.press(Qt::Key_F5);
        return d.result();
    });
    p.click("btnModi");
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(joined("SELECT bs_sl, bs_dj, bs_zje FROM jxc_bssp WHERE bs_note = '' ORDER BY id"),
              "-4:4:-16 1:4:4");
}

// The kind combo switches the entry tab's tables, number and captions; a save starts a loss again; the
// pending tab lists both kinds and each document's own lines.
TEST_F(BsbyTest, KindSwitchAndBothKindsPendingInOneList) {
    Person p(w);
    p.choose("comDjlx", "商品报溢");
    EXPECT_EQ(w->currentDocNo, kFirstOverflow);
    EXPECT_EQ(p.shown("lblTitle"), "商品报溢");
    EXPECT_EQ(p.shown("lblDate"), "报溢日期：");
    pick({{"T1", "2"}});
    EXPECT_EQ(count("SELECT count(*) FROM jxc_bysp WHERE gl_djh = ?", {kFirstOverflow}), 1);
    save();
    EXPECT_EQ(joined("SELECT gl_djh, by_status FROM jxc_byd"), kFirstOverflow + ":0");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_log WHERE log_note = ?",
                    {"增加未审核商品报溢单" + kFirstOverflow + "，共1种商品"}),
              1);
    EXPECT_EQ(w->comDjlx->currentIndex(), 0);
    EXPECT_EQ(w->currentDocNo, kFirstLoss);
    EXPECT_EQ(p.shown("lblDate"), "报损日期：");
    pick({{"T2", "1"}});
    save();

    showPending();
    ASSERT_EQ(w->cxGrid2->rowCount(), 2);
    EXPECT_EQ(w->pendingModel()->text(0, "djlx") + w->pendingModel()->text(1, "djlx"), "商品报损商品报溢");
    ASSERT_TRUE(p.clickCell("cxGrid2", 1, "gl_djh"));
    ASSERT_EQ(w->cxGrid3->rowCount(), 1);
    EXPECT_EQ(w->pendingLinesModel()->text(0, "g_sn"), "T1");
    EXPECT_EQ(w->pendingLinesModel()->text(0, "zje"), "8");
}

// The save's refusals come in order and write nothing; with audit-on-save, F5 on the pending tab saves
// and audits the entry tab's document at once, and the log holds only the audit.
TEST_F(BsbyTest, SaveRefusalsThenAuditOnSaveFromAnotherTab) {
    Person p(w);
    UiScript ui;
    ui.info(QStringLiteral("请选择商品！"));
    p.press(Qt::Key_F5);
    pick({{"T1", "3"}});
    w->comUser->setCurrentIndex(-1);
    ui.info(QStringLiteral("请选择经办人！"));
    p.press(Qt::Key_F5);
    w->comUser->setCurrentIndex(0);
    const int ck = w->comCk->currentIndex();
    w->comCk->setCurrentIndex(-1);
    ui.info(QStringLiteral("请选择仓库！"));
    p.press(Qt::Key_F5);
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(count("SELECT count(*) FROM jxc_bsd"), 0);
    w->comCk->setCurrentIndex(ck);

    Comm::csShdj = "1";
    const QString lastLog = value("SELECT COALESCE(max(id), 0) FROM jxc_log");
    w->pageControl->setCurrentIndex(w->tabOf(TabRole::Query));
    save(kAuditsAtOnce);
    EXPECT_EQ(joined("SELECT bs_status, bs_checker FROM jxc_bsd"), "1:admin");
    EXPECT_EQ(stock("T1", "100001"), 7);
    EXPECT_EQ(num("SELECT fy_je FROM jxc_yyfy WHERE gl_djh = ?", {kFirstLoss}), -12);
    EXPECT_EQ(joined("SELECT log_note FROM jxc_log WHERE id > ? ORDER BY id", {lastLog.toLongLong()}),
              "增加已审核商品报损单" + kFirstLoss + "，共1种商品");
    showPending();
    EXPECT_EQ(w->cxGrid2->rowCount(), 0);
}

// The pending tab: the last line deleted takes its document; "更改日期" renumbers for the new day;
// "审核全部" goes on past a document the date check refuses; without the audit right the pop-up's audit
// is disabled and does nothing.
TEST_F(BsbyTest, PendingDeletesRedatesAndAuditsAll) {
    Comm::canChangeDocDate = true;
    w->FormActivate();
    document(kFirstLoss, "2024-03-20", 1);
    document("BS24032010002", "2024-03-20", 2);
    document(kFirstOverflow, "2024-03-20", 5);
    document("BY24032010002", "2024-03-20", 1);
    showPending();
    ASSERT_EQ(w->cxGrid2->rowCount(), 4);
    Person p(w);
    UiScript ui;
    // The last line of the second overflow: document and line go, nothing is logged.
    const int logs = count("SELECT count(*) FROM jxc_log");
    ASSERT_TRUE(p.clickCell("cxGrid2", 3, "gl_djh"));
    ASSERT_TRUE(p.clickCell("cxGrid3", 0, "g_sn"));
    ui.enter(QStringLiteral("您确定要删除当前选中的商品吗！"));
    p.click("btnShDele");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_byd"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_bysp"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_log"), logs);

    // The first loss to the 18th.
    ASSERT_TRUE(p.clickCell("cxGrid2", 0, "gl_djh"));
    ui.modal("F_ModiDate", [&](QDialog&) {
        TF_ModiDate& d = *F_ModiDate();
        EXPECT_EQ(d.gldjh->text(), kFirstLoss);
        Person dp(&d);
        dp.pickDay(d.dateCg, QDate(2024, 3, 18));
        dp.press(Qt::Key_F5);
        return d.result();
    });
    p.click("btnModiDate");
    EXPECT_EQ(joined("SELECT gl_djh, bs_bsrq FROM jxc_bsd ORDER BY id"),
              "BS24031810001:2024-03-18 BS24032010002:2024-03-20");
    EXPECT_EQ(joined("SELECT gl_djh FROM jxc_bssp ORDER BY id"), "BS24031810001 BS24032010002");

    // Without kcgl 10 the pop-up's audit is off and reaches nothing.
    exec("INSERT INTO jxc_role (r_sn, r_name, kcgl) VALUES ('100002', '仓管', '11111111101111')");
    Comm::roleSn = "100002";
    w->FormActivate();
    showPending();
    QAction* audit = pendingAction(QStringLiteral("审核单据(&Y)"));
    ASSERT_TRUE(audit);
    EXPECT_FALSE(audit->isEnabled());
    w->auditCurrent();
    EXPECT_EQ(count("SELECT count(*) FROM jxc_goodslist"), 0);
    Comm::roleSn = Comm::kAdminRoleSn;
    w->FormActivate();
    showPending();

    DocumentWindow::setDocumentDateCheck([](const QString& number, const QString&) {
        return number == QLatin1String("BS24032010002") ? QStringLiteral("已结账，不能审核！")
                                                        : QStringLiteral("ok");
    });
    ui.ask(true,
           QStringLiteral(
               "您的操作将审核当前列表中所有未审核的单据，确认吗？\r\n\r\n（如需审核某个单据，请按右键！）"))
        .info(QStringLiteral("已结账，不能审核！"));
    p.click("btnCheckAll");
    DocumentWindow::setDocumentDateCheck({});
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(joined("SELECT gl_djh, bs_status FROM jxc_bsd ORDER BY id"), "BS24031810001:1 BS24032010002:0");
    EXPECT_EQ(text("SELECT by_status FROM jxc_byd"), "1");
    EXPECT_EQ(stock("T1", "100001"), 10 - 1 + 5);
    ASSERT_EQ(w->cxGrid2->rowCount(), 1);
}

// The query tab: the range's last day is in it; the key looks in the header note in the document list
// and in the line notes in the other views; the summary keeps count losses apart unless the advanced
// query asks for them; "所有仓库" filters nothing; a cancelled audit goes back to the pending tab and
// a cancel outside the document list is refused.
TEST_F(BsbyTest, QueryViewsKeysCountFilterAndCancel) {
    document("BS24031010001", "2024-03-10", 1, "门店", "碎了");
    document("BS24031510001", "2024-03-15", 2, "盘点库存报损");
    document("BS24022810001", "2024-02-28", 4);
    document("BY24031010001", "2024-03-10", 8);
    for (const char* n : {"BS24031010001", "BS24031510001", "BS24022810001", "BY24031010001"})
        ASSERT_TRUE(Comm::AuditLossOverflow(QString::fromLatin1(n)));
    w->pageControl->setCurrentIndex(w->tabOf(TabRole::Query));
    AuditedQueryTab* q = w->queryTab;
    Person p(w);
    EXPECT_EQ(q->model(0)->rowCount(), 2);  // this month's losses
    EXPECT_EQ(q->grid(0)->column("gl_djh")->caption, "报损单号");
    p.pickDay(q->to(), QDate(2024, 3, 15));
    p.press(Qt::Key_F2);
    ASSERT_EQ(q->model(0)->rowCount(), 2);
    EXPECT_EQ(q->model(0)->text(0, "gl_djh"), "BS24031510001");

    const auto rows = [&](int view) {
        QStringList out;
        for (int r = 0; r < q->model(view)->rowCount(); ++r)
            out << q->model(view)->text(r, view == 1 ? "sl" : "gl_djh");
        return out.join(' ');
    };
    p.type(q->keyEdit(), "门店");
    p.press(Qt::Key_F2);
    EXPECT_EQ(rows(0), "BS24031010001");
    p.click("rMxb");
    EXPECT_EQ(p.shown("lblQueryKey"), "单号或商品备注：");
    EXPECT_EQ(rows(2), "");  // no line note says so
    p.type(q->keyEdit(), "碎");
    p.press(Qt::Key_F2);
    EXPECT_EQ(rows(2), "BS24031010001");
    p.type(q->keyEdit(), "");
    p.press(Qt::Key_F2);
    EXPECT_EQ(rows(2), "BS24031510001 BS24031010001");

    // The summary leaves the count loss out; the advanced query's box takes only it; 所有仓库 filters
    // nothing.
    p.click("rHzb");
    EXPECT_EQ(rows(1), "1");
    UiScript ui;
    ui.modal("TF_Bsby_Cx", [&](QDialog& d) {
        auto& cx = static_cast<TF_Bsby_Cx&>(d);
        EXPECT_EQ(cx.windowTitle(), "库存报损查询");
        EXPECT_EQ(cx.comCk->currentText(), "所有仓库");
        Person c(&cx);
        cx.chkPd->setFocus();
        c.press(Qt::Key_Space);
        c.press(Qt::Key_F5);
        return d.result();
    });
    p.click("btnCx");
    EXPECT_EQ(rows(1), "2");
    ui.info(QStringLiteral("取消审核操作只能在“单据表”进行。"));
    p.click("btnUnCheck");
    p.click("rDjb");
    EXPECT_EQ(rows(0), "BS24031510001 BS24031010001");  // the document list shows both

    // The overflow's captions follow the kind.
    p.choose("comType", "商品报溢");
    EXPECT_EQ(q->grid(0)->column("gl_djh")->caption, "报溢单号");
    EXPECT_EQ(rows(0), "BY24031010001");
    ui.ask(true, QStringLiteral("您的操作将取消当前选中的已审核单据：BY24031010001，确认吗？"));
    p.click("btnUnCheck");
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(rows(0), "");
    EXPECT_EQ(stock("T1", "100001"), 10 - 1 - 2 - 4);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_yyfy WHERE gl_djh = 'BY24031010001'"), 0);
    showPending();
    ASSERT_EQ(w->cxGrid2->rowCount(), 1);
    EXPECT_EQ(w->pendingNumber(), "BY24031010001");
}

QString pdfText(const QString& file) {
    QProcess tool;
    tool.start("pdftotext", {"-layout", file, "-"});
    tool.waitForFinished();
    return QString::fromUtf8(tool.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

// An operator who may not see costs prints the entry tab's document on the template without unit
// values; printing logs its line.
TEST_F(BsbyTest, EntryPrintWithoutCostRightUsesTheSecondTemplate) {
    Report::installShippedTemplates();
    pick({{"T1", "2"}});
    Comm::canSeeCost = false;
    Report::capturePrintsInto(home());
    UiScript ui;
    ui.modal("dlgPrint", [](QDialog&) { return int(QDialog::Accepted); });
    w->printEntry(false);
    EXPECT_TRUE(ui.finished());
    ASSERT_EQ(Report::printJobs().size(), 1u);
    const QString pdf = pdfText(Report::printJobs()[0].file);
    Report::capturePrintsInto({});
    EXPECT_TRUE(pdf.contains(QStringLiteral("水杯")));
    EXPECT_FALSE(pdf.contains(QStringLiteral("单价")));
    EXPECT_EQ(count("SELECT count(*) FROM jxc_log WHERE log_note = '打印商品报损单'"), 1);
}

}  // namespace loss_overflow_test
