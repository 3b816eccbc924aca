// The fulfilment window in its second shape: goods leaving a warehouse against audited sales (no party,
// lines pointing to sales lines, the sale's number in gl_djh2, a stock test on scans), on the real
// tables. The goods receipt's shape is the purchasing window's own test.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <memory>

#include "core/Comm.h"
#include "core/posting/CommFulfilment.h"
#include "core/posting/CommStock.h"
#include "kit/DetailList.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/FulfilmentWindow.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

const QString kNoStock =
    QStringLiteral("出库数量不能大于库存数量，请使用\r\n\r\n“商品添加”按钮，调整出库数量！");

// Describes the goods issue to the generic window: tables, columns, texts, rights, queries and the
// scan test. The setup keeps just the address of the core kind, so that object has to outlive
// every window built from it.
FulfilmentSetup issueSetup() {
    using F = DocColumn::Format;
    FulfilmentSetup s;
    s.core = &Comm::GoodsIssueKind();
    // A reference, so the assignments below land in the setup that is returned; a copy would lose
    // them.
    DocumentKind& k = s.doc;
    k.unit = QStringLiteral("spck");
    k.className = QStringLiteral("TF_IssueDemo");
    k.title = QStringLiteral("商品出库");
    k.prefix = QStringLiteral("CK");
    k.headerTable = QStringLiteral("jxc_ckd");
    k.lineTable = QStringLiteral("jxc_cksp");
    k.numberColumn = QStringLiteral("gl_djh");
    k.statusColumns(QStringLiteral("ck_"));
    k.dateColumn = QStringLiteral("ck_rq");
    k.noteColumn = QStringLiteral("ck_note");
    k.linePrefix = QStringLiteral("ck_");
    k.partyHeaderColumn = QStringLiteral("kh_sn");
    k.staffFlag = QStringLiteral("u_xs");
    k.rightsModule = QStringLiteral("xsgl");
    k.askAuditAtOnce = QStringLiteral("单据保存后将直接审核，是否确认保存？");
    k.askStaysPending = QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？");
    k.pendingTab = QStringLiteral("待审核出库单");
    k.logPending = QStringLiteral("增加未审核出库单");
    // The aliases a and g are not bound here, so the statement this list is put into has to supply
    // them.
    k.lineSelect = QStringLiteral("a.*, g.g_name, g.dw_name, g.gg_name, g.color_name");
    // Left joins keep a pending document in the list even when its warehouse or user row is
    // missing.
    k.pendingStatement = QStringLiteral(
        "SELECT a.*, c.ck_name, c.ck_asn, u.u_name FROM jxc_ckd a LEFT JOIN jxc_ckxx c ON c.ck_sn = a.ck_sn "
        "LEFT JOIN jxc_user u ON u.u_sn = a.u_sn WHERE a.ck_status = 0");
    k.templateName = [] { return QStringLiteral("spck.fr3"); };
    k.lineColumns = k.pendingLineColumns = {{"gl_djh2", "销售单号", F::Text, 130},
                                            {"g_sn", "商品编号", F::Text, 90},
                                            {"ck_sl", "出库数量", F::Qty, 75}};
    k.pendingColumns = {{"gl_djh", "单据号", F::Text, 130}, {"ck_zsl", "出库数量", F::Qty, 75}};
    s.rightEntry = 9;
    s.rightAudit = 10;
    s.rightCancel = 13;
    s.totalCaption = QStringLiteral("出库数量：");
    s.queryCaption = QStringLiteral("出库查询");
    s.sourceCaption = QStringLiteral("待出库单据查询");
    s.wholeCaption = QStringLiteral("整单出库");
    s.giveUpCaption = QStringLiteral("取消出库");
    AuditedQueryView docs;
    docs.name = QStringLiteral("rDjb");
    docs.title = QStringLiteral("单据表");
    docs.gridName = QStringLiteral("cxGridCkd");
    docs.columns = {GridColumn::text("gl_djh", "单据号", 130)};
    // This s is the search and hides the setup of the same name. The conditions have to be added
    // before whereClause() is read into the statement.
    docs.statement = [](ReportSearch& s) {
        s.where(QStringLiteral("a.ck_status = 1")).period(QStringLiteral("a.ck_rq"));
        return QStringLiteral("SELECT a.* FROM jxc_ckd a ") + s.whereClause() +
               QStringLiteral(" ORDER BY a.id DESC");
    };
    docs.numberField = QStringLiteral("gl_djh");
    docs.cancels = true;
    s.queryViews = {docs};
    AuditedQueryView sales;
    sales.name = QStringLiteral("rLsxsd");
    sales.title = QStringLiteral("待出库单据");
    sales.gridName = QStringLiteral("cxGridLsxsd");
    sales.columns = {GridColumn::text("gl_djh", "单据号", 130)};
    sales.statement = [](ReportSearch& s) {
        // Audited sales not yet fully issued. A null ls_crk counts as 0, so such a sale is still
        // listed; once the last rest is issued the flag becomes 1 and the sale drops out.
        s.where(QStringLiteral("a.ls_status = 1 AND COALESCE(a.ls_crk, 0) = 0"))
            .period(QStringLiteral("a.ls_xsrq"));
        return QStringLiteral("SELECT a.* FROM jxc_lsxsd a ") + s.whereClause() +
               QStringLiteral(" ORDER BY a.id DESC");
    };
    sales.numberField = QStringLiteral("gl_djh");
    s.sourceView = sales;
    s.sourceHeaderStatement = QStringLiteral(
        "SELECT c.ck_name, u.u_name, a.ls_note AS note FROM jxc_lsxsd a LEFT JOIN jxc_ckxx c ON c.ck_sn = "
        "a.ck_sn "
        "LEFT JOIN jxc_user u ON u.u_sn = a.u_sn WHERE a.gl_djh = ? ORDER BY a.id LIMIT 1");
    // Whatever negative stock allows: a scan never issues what the warehouse does not hold.
    s.scanAllowed = [](FulfilmentWindow& w, const DBO::Rows& line) {
        // A scan issues one unit, so one in the picked warehouse is enough. In the tests G1 has 5
        // and passes, while G2 has no stock row and gets the prompt.
        if (Comm::StockQty(w.pickWarehouse(), line.text(0, "g_sn")).toDouble() >= 1) return true;
        Prompt::Info(kNoStock);
        return false;
    };
    return s;
}

class FulfilmentWindowTest : public KitFixture {
protected:
    // Settings, goods, stock and the sale are all in place before the window is built, so it
    // starts from them.
    void SetUp() override {
        KitFixture::SetUp();
        // A fixed day, four days after the sale's date, keeps the results independent of when the
        // tests run.
        Comm::Clock::set(QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
        Comm::csShdj = "1";
        Comm::csSpck = "1";
        Comm::csKc = "1";
        exec("UPDATE jxc_user SET u_xs = 1");
        exec(
            "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, g_sptm, g_kc, g_jy) VALUES "
            "('G1', '青禾茶', 'QHC', '盒', '6901', 0, 0), ('G2', '白瓷杯', 'BCB', '个', '6902', 0, 0)");
        // Only G1 is put into stock, with 5 units; the goods row is then set to the same total. G2
        // stays without stock for the refusal and for the negative result.
        Comm::AddToStockRow("G1", "100001", 5, 5, 0, 4);
        exec("UPDATE jxc_goods SET g_kc = 5 WHERE g_sn = 'G1'");
        exec(
            "INSERT INTO jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, u_sn, ls_note, a_name, "
            "ls_status, ls_crk) VALUES ('XS24030110001', '100001', '100001', '2024-03-01', 0, 0, '100001', "
            "'送货上门', 'li', 1, 0)");
        // The rests follow from ls_sl less ls_cksl: G1 sold 4 with 1 already issued leaves 3, G2
        // sold 2 with none issued leaves 2.
        exec(
            "INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_cksl, ls_qxsl, ls_dzl, a_name, ls_cbj) "
            "VALUES "
            "('XS24030110001', 'G1', 9, 4, 1, 0, 1, 'li', 4), ('XS24030110001', 'G2', 3, 2, 0, 0, 1, 'li', "
            "2)");
        // Runs after the insert because the ids are assigned by the database.
        exec("UPDATE jxc_lsxssp SET id2 = id");
        w = std::make_unique<FulfilmentWindow>(issueSetup());
        w->FormActivate();
    }
    // Reads the current document's lines from the table and not from the widgets, so edits still
    // held in the window must be flushed first. Lines come in id order as "goods:quantity:sale"
    // with a space between them; no lines give an empty string.
    QString working() const {
        const DBO::Rows r = DBO::OpenSelectSql(
            QStringLiteral("SELECT g_sn, ck_sl, gl_djh2 FROM jxc_cksp WHERE gl_djh = ? ORDER BY id"),
            {w->currentDocNo});
        QStringList out;
        for (int i = 0; i < r.count(); ++i)
            out << r.text(i, "g_sn") + ':' + r.text(i, "ck_sl") + ':' + r.text(i, "gl_djh2");
        return out.join(' ');
    }
    std::unique_ptr<FulfilmentWindow> w;
};

TEST_F(FulfilmentWindowTest, IssueShapeScansAgainstSalesLinesAndAuditsTakingStockOut) {
    Person p(w.get());
    // A local script, which hides the fixture's own ui pointer.
    UiScript ui;
    p.click(w->tSptm);
    // The expected prompt is queued first because it appears while the scan is being handled.
    ui.info(kNoStock);  // G2 sold, but none in the warehouse, negative stock or not
    p.scan(QStringLiteral("6902"));
    p.scan(QStringLiteral("6901"));
    w->flushLines();
    // The refused G2 scan left no line behind.
    EXPECT_EQ(working(), "G1:1:XS24030110001");
    ui.ask(true, w->kind().askAuditAtOnce);
    p.press(Qt::Key_F5);
    EXPECT_TRUE(ui.finished());
    // An issue has no party, and the column is stored as an empty string: a null would read
    // "1/null".
    EXPECT_EQ(value("SELECT ck_status || '/' || COALESCE(kh_sn, 'null') FROM jxc_ckd"), "1/");
    EXPECT_DOUBLE_EQ(num("SELECT ck_zsl FROM jxc_ckd"), 1);
    // The audit moves both sides by the scanned unit: stock goes from 5 to 4, and the sales line's
    // issued quantity from 1 to 2.
    EXPECT_DOUBLE_EQ(num("SELECT kc_sl FROM jxc_kcsp WHERE g_sn = 'G1'"), 4);
    EXPECT_DOUBLE_EQ(num("SELECT ls_cksl FROM jxc_lsxssp WHERE g_sn = 'G1'"), 2);
}

TEST_F(FulfilmentWindowTest, IssueShapeTakesOverAWholeSaleAtItsRests) {
    w->pageControl->setCurrentWidget(w->sourceTab);
    // An assertion, since the button of row 0 is clicked next and needs that row.
    ASSERT_EQ(w->sourceTab->model(0)->rowCount(), 1);
    Person p(w.get());
    p.click(w->sourceTab->actionButton(0));
    // The whole sale comes over at its rests of 3 and 2, 5 in total. G2 is taken although the
    // warehouse has none, because the scan test is not applied on this path.
    EXPECT_EQ(working(), "G1:3:XS24030110001 G2:2:XS24030110001");
    EXPECT_EQ(w->tnote->text(), "送货上门");
    EXPECT_DOUBLE_EQ(w->trksl->value(), 5);
    UiScript ui;
    ui.ask(true, w->kind().askAuditAtOnce);
    p.press(Qt::Key_F5);
    EXPECT_TRUE(ui.finished());
    // With G1 at 1 + 3 of 4 and G2 at 2 of 2, nothing is left to issue, so the sale is marked done
    // and is gone from the source list below.
    EXPECT_EQ(value("SELECT ls_crk FROM jxc_lsxsd"), "1");
    EXPECT_DOUBLE_EQ(num("SELECT kc_sl FROM jxc_kcsp WHERE g_sn = 'G2'"), -2);  // no stock test at the audit
    w->pageControl->setCurrentWidget(w->sourceTab);
    EXPECT_EQ(w->sourceTab->model(0)->rowCount(), 0);
}

// The kind's test of a whole take-over says no: the window closes as through "退出", with no line.
TEST_F(FulfilmentWindowTest, AWholeTakeOverItsKindStopsClosesTheWindowWithoutLines) {
    FulfilmentSetup s = issueSetup();
    QString tested;
    // Captures the local string by reference, so it may be called only while this test body is
    // running.
    s.wholeAllowed = [&tested](FulfilmentWindow&, const QString& sourceNo) {
        tested = sourceNo;
        return false;
    };
    w = std::make_unique<FulfilmentWindow>(s);
    // Shown explicitly, since a window that was never visible would pass the isVisible() check
    // below without having been closed.
    w->show();
    w->pageControl->setCurrentWidget(w->sourceTab);
    Person p(w.get());
    p.click(w->sourceTab->actionButton(0));
    // Proves that the refusal came from this test, asked with the number of the chosen sale.
    EXPECT_EQ(tested, "XS24030110001");
    EXPECT_FALSE(w->isVisible());
    // Closing does not delete the window, which the fixture owns, so its document number can still
    // be read here.
    EXPECT_EQ(working(), "");
}

}  // namespace
