/*
 * Drives a document window the way an operator would, with clicks, keys and scans, and checks the
 * widgets as well as the rows in the database. Scans write working lines into the kind's line
 * table, F5 adds the header with status 0, the pending tab lists such headers, and an audit posts
 * the document and sets status 1. The same window is run over several kinds, some altered inside
 * the test, to show which behaviour comes from the kind. Prompts are answered from a UiScript,
 * which has to be filled before the action that raises them. Settings, rights and handed-over
 * arguments are static fields of Comm, and the window picks up many of them in FormActivate.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <memory>

#include "core/Comm.h"
#include "core/database/CommErrors.h"
#include "kit/Openers.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/QuickPicker.h"
#include "platform/NumberEdit.h"
#include "tests/kit/DocKinds.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

// The number given to the first transfer: the prefix DB, the date of the fixed clock as 240305,
// then 10001. It changes if SetUp sets another day.
const QString kFirstDb = QStringLiteral("DB24030510001");

// Fixes the clock, settings and rights, and adds the goods and the second warehouse the tests
// share. The helpers wrap the steps most tests repeat: open, scan, edit a cell, save.
class DocumentWindowTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        // Document numbers, default dates and stored times are taken from this clock, so the
        // expected values below hold on any day.
        Comm::Clock::set(QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
        // With "0" a save leaves the document pending, which is the question save() answers. A
        // test that sets "1" has to script the other question itself.
        Comm::csShdj = "0";
        Comm::csZjews = "0";
        Comm::csXsws = 2;
        Comm::csCbjs = 2;
        Comm::csPossk = "1";
        Comm::canSeeCost = true;
        Comm::canSeeSalePrice = true;
        exec("UPDATE jxc_user SET u_cg = 1, u_xs = 1, u_kc = 1");
        // The prices 10 for G1 and 4 for G2 are behind the amounts expected below, and 6901 and
        // 6902 are the codes the tests scan.
        exec(
            "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, g_sptm, g_pjjj, g_scjj, g_jj, g_kc, g_cgpl, "
            "g_jy) VALUES ('G1', '青禾茶', 'QHC', '盒', '6901', 10, 10, 10, 0, 0, 0), "
            "('G2', '白瓷杯', 'BCB', '个', '6902', 4, 4, 4, 0, 0, 0)");
        // A transfer needs a receiving warehouse besides 100001, the one that stands in the window
        // by default.
        exec(
            "INSERT INTO jxc_ckxx (ck_sn, ck_name, ck_asn, ck_default, ck_pos) VALUES ('100002', '二号仓', "
            "'', 0, 0)");
    }

    // The caller owns the window. Tests create the Person after it, so that the Person, which
    // works on the raw pointer, is destroyed first.
    std::unique_ptr<TF_DocDemo> open(DocumentKind kind) {
        auto w = std::make_unique<TF_DocDemo>(std::move(kind));
        w->FormActivate();
        return w;
    }
    // Saves the entry tab with F5, answering the kind's pending question.
    static void save(Person& p, TF_DocDemo& w) {
        // The answer is queued before F5. finished() then shows that the question really came, so
        // this helper does not fit a save that is refused before asking.
        UiScript ui;
        ui.ask(true, w.kind().askStaysPending);
        p.press(Qt::Key_F5);
        EXPECT_TRUE(ui.finished());
    }
    // The click puts the focus into the barcode box first. Repeating a code raises the quantity of
    // its line: 6901, 6901, 6902 gives two lines with quantities 2 and 1.
    static void scan(Person& p, const QStringList& codes) {
        p.click("tSptm");
        for (const QString& c : codes) p.scan(c);
    }
    // The grid writes an edit once the editor has closed: the person's next step sees it.
    static void editCell(Person& p, const char* grid, int row, const char* field, const QString& text) {
        p.typeInCell(QString::fromLatin1(grid), row, QString::fromLatin1(field), text);
        QCoreApplication::processEvents();
    }
    // Returns the number of the newest header, by highest id. The table name goes in as text
    // because SQL cannot bind an identifier.
    static QString header(const char* table) {
        return value(QStringLiteral("SELECT gl_djh FROM %1 ORDER BY id DESC").arg(QLatin1String(table)));
    }
};

TEST_F(DocumentWindowTest, TransferWithoutPartyOverTwoWarehousesListsSavesAuditsAndDeletes) {
    auto w = open(TransferDemoKind());
    Person p(w.get());
    EXPECT_FALSE(w->partyEdit->isVisible());
    EXPECT_TRUE(w->comCk2->isVisible());
    EXPECT_EQ(p.shown("lblCk2"), "调入仓库：");
    EXPECT_FALSE(w->tyfje->isVisible());

    scan(p, {"6901", "6901", "6902"});
    ASSERT_EQ(w->workingLineCount(), 2);
    EXPECT_EQ(num("SELECT db_sl FROM jxc_dbsp WHERE g_sn = 'G1'"), 2);
    // An in-grid quantity writes the columns the transfer line has, its amount among them.
    editCell(p, "cxGrid1", 1, "db_sl", "3");
    EXPECT_EQ(num("SELECT db_sl FROM jxc_dbsp WHERE g_sn = 'G2'"), 3);
    // 3 pieces at 4 each. The amount has to follow in the same edit, as nothing else recalculates
    // it before this check.
    EXPECT_EQ(num("SELECT db_zje FROM jxc_dbsp WHERE g_sn = 'G2'"), 12);

    {
        // No receiving warehouse has been chosen yet, so the save stops with this message, and the
        // count below proves that no header was written.
        UiScript ui;
        ui.info("请选择仓库！");
        p.press(Qt::Key_F5);
    }
    EXPECT_EQ(count("SELECT count(*) FROM jxc_kcdbd"), 0);
    p.choose("comCk2", "二号仓");
    save(p, *w);
    const DBO::Rows h = DBO::OpenSelectSql("SELECT * FROM jxc_kcdbd");
    ASSERT_EQ(h.count(), 1);
    EXPECT_EQ(h.text(0, "gl_djh"), kFirstDb);
    EXPECT_EQ(h.text(0, "ck_out"), "100001");
    EXPECT_EQ(h.text(0, "ck_in"), "100002");
    EXPECT_EQ(h.text(0, "db_dbrq"), "2024-03-05");
    EXPECT_EQ(h.integer(0, "db_status"), 0);
    // The log counts kinds of goods, not pieces: the document holds 2 + 3 = 5 pieces on two lines.
    // It is the only log row so far, so no order is needed.
    EXPECT_EQ(value("SELECT log_note FROM jxc_log"), "增加未审核库存调拨单" + kFirstDb + "，共2种商品");

    // The pending tab lists it with both warehouses and finds it by the receiving one.
    w->pageControl->setCurrentIndex(1);
    ASSERT_EQ(w->cxGrid2->rowCount(), 1);
    EXPECT_EQ(w->cxGrid2->value(0, "ck_in_name").toString(), "二号仓");
    EXPECT_EQ(w->cxGrid3->rowCount(), 2);
    // No party to name above the lines: the document's number stands there.
    EXPECT_EQ(w->lblShParty->text(), QStringLiteral("单据编号：") + kFirstDb);
    // The key without a match comes first. Otherwise a search that filtered nothing would also
    // show one row for the second key.
    for (const auto& [key, rows] : std::vector<std::pair<QString, int>>{{"三号", 0}, {"二号", 1}}) {
        p.type("tkey", key);
        p.press(Qt::Key_Return);
        EXPECT_EQ(w->cxGrid2->rowCount(), rows) << key.toStdString();
    }

    // Posting, the status, the checker and the check date are all expected from this one call, and
    // the pending list has to drop the document without another search.
    w->auditCurrent();
    EXPECT_EQ(w->posted, QStringList{kFirstDb});
    EXPECT_EQ(count("SELECT db_status FROM jxc_kcdbd"), 1);
    EXPECT_EQ(value("SELECT db_checker FROM jxc_kcdbd"), "admin");
    EXPECT_EQ(value("SELECT db_chkrq FROM jxc_kcdbd"), "2024-03-05");
    EXPECT_EQ(w->cxGrid2->rowCount(), 0);

    // A second document, deleted from the pending tab with its lines.
    w->pageControl->setCurrentIndex(0);
    scan(p, {"6902"});
    p.choose("comCk2", "二号仓");
    save(p, *w);
    const QString second = header("jxc_kcdbd");
    EXPECT_NE(second, kFirstDb);
    w->pageControl->setCurrentIndex(1);
    // Clears the key left by the search above and lists again. The first transfer is audited by
    // now, so the single row is the second one.
    p.type("tkey", "");
    p.press(Qt::Key_Delete);
    p.press(Qt::Key_Return);
    ASSERT_EQ(w->cxGrid2->rowCount(), 1);
    {
        UiScript ui;
        ui.ask(true, "您确定要删除“待审核”单据吗！");
        p.click("btnDeleDoc");
    }
    // Header and lines must go by document number; the first transfer's two lines are in the same
    // table and have to stay.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_kcdbd WHERE gl_djh = ?", {second}), 0);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_dbsp WHERE gl_djh = ?", {second}), 0);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_dbsp WHERE gl_djh = ?", {kFirstDb}), 2);
    EXPECT_EQ(value("SELECT log_note FROM jxc_log ORDER BY id DESC"), "删除库存调拨单：" + second);
}

TEST_F(DocumentWindowTest, MemberKindWritesTheMemberOffersNoSupplierEditorAndShowsSalePrices) {
    exec(
        "INSERT INTO jxc_hyxx (hy_sn, hy_name, hy_jm, hy_mobile) VALUES ('200001', '张三', 'ZS', "
        "'13800000000')");
    // Counts attempts to open a supplier editor. The registered openers return no window, so an
    // attempt leaves only this count behind.
    int supplierEditors = 0;
    for (const WindowName& name : {WindowNames::TF_Ghsgl_Add, WindowNames::TF_Ghsgl_Modi})
        Openers::Register(name, [&]() -> QWidget* {
            ++supplierEditors;
            return nullptr;
        });
    // A sales clerk: the sale-price right, not the cost right.
    Comm::canSeeCost = false;
    // A supplier number already standing in the shared argument. The member kind writes argKhSn
    // instead, and this value is checked again after the save.
    Comm::argGhsSn = QStringLiteral("300009");
    Comm::csCs014 = "1";
    auto w = open(MemberSaleDemoKind());
    Person p(w.get());
    EXPECT_EQ(w->partyEdit->objectName(), "tkh");
    EXPECT_EQ(w->partyEdit->text(), Comm::DefaultMemberName());
    EXPECT_TRUE(w->cxGrid1->isColumnVisible("ls_dj"));
    EXPECT_TRUE(w->tyfje->isVisible());
    EXPECT_EQ(p.shown("lblYfje"), "应收金额：");

    p.type("tkh", "ZS");
    ASSERT_TRUE(w->partyPicker->isVisible());
    EXPECT_FALSE(w->btnPartyAdd->isVisible());
    EXPECT_FALSE(w->btnPartyModi->isVisible());
    // Hiding the two buttons is not enough: F8 and F9 are pressed as well to show that the keys do
    // not reach the supplier editors either.
    p.press(Qt::Key_F8);
    p.press(Qt::Key_F9);
    EXPECT_EQ(supplierEditors, 0);
    p.press(Qt::Key_F5);  // takes the member
    EXPECT_EQ(w->partyEdit->text(), "张三");
    EXPECT_EQ(Comm::argKhSn, "200001");

    scan(p, {"6901", "6902"});
    // One of each goods: 10 + 4 = 14, the amount the header stores as due.
    EXPECT_DOUBLE_EQ(w->tyfje->value(), 14);
    save(p, *w);
    const DBO::Rows h = DBO::OpenSelectSql("SELECT * FROM jxc_lsxsd");
    ASSERT_EQ(h.count(), 1);
    EXPECT_EQ(h.text(0, "kh_sn"), "200001");
    EXPECT_EQ(h.num(0, "ls_yfje"), 14);
    // This kind keeps the time along with the date, while the transfer stores the date alone; both
    // come from the fixed clock.
    EXPECT_EQ(h.text(0, "ls_xsrq"), "2024-03-05 09:30:00");
    EXPECT_EQ(Comm::argGhsSn, "300009");

    w->pageControl->setCurrentIndex(1);
    p.type("tghs2", "张");
    p.click("btnSearch2");
    ASSERT_EQ(w->cxGrid2->rowCount(), 1);
    EXPECT_EQ(w->lblShParty->text(), "客户：张三");

    // Without the sale-price right the prices go, whatever the cost right says.
    Comm::canSeeCost = true;
    Comm::canSeeSalePrice = false;
    // Rights are applied to columns and amounts on activation, so the changed ones show only after
    // this call.
    w->FormActivate();
    EXPECT_FALSE(w->cxGrid1->isColumnVisible("ls_dj"));
    EXPECT_FALSE(w->tyfje->isVisible());
}

TEST_F(DocumentWindowTest, TheSupplierLookUpTakesAnOnlyMatchOnEnterAndItsListTakesTheArrows) {
    exec(
        "INSERT INTO jxc_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_forbid) VALUES ('300001', '青禾茶厂', 'QHCC', "
        "0), "
        "('300002', '青山瓷器', 'QSCQ', 0), ('300003', '白云纸业', 'BYZY', 0)");
    auto w = open(ReceiptDemoKind());
    Person p(w.get());
    // Remembered because an arrow key that slipped through to the form could change the warehouse
    // unnoticed.
    const int warehouse = w->comCk->currentIndex();
    p.type("tghs", QStringLiteral("白云"));
    ASSERT_TRUE(w->partyPicker->isVisible());
    ASSERT_EQ(w->partyPicker->grid->rowCount(), 1);
    p.press(Qt::Key_Return);
    EXPECT_FALSE(w->partyPicker->isVisible());
    EXPECT_EQ(w->partyEdit->text(), QStringLiteral("白云纸业"));

    // Two matches: Enter alone leaves the list open; the arrows move in it, not in the form.
    p.type("tghs", QStringLiteral("青"));
    // Both names beginning with 青 match, so Enter has no single answer until the arrows have
    // picked a row.
    ASSERT_EQ(w->partyPicker->grid->rowCount(), 2);
    p.press(Qt::Key_Return);
    EXPECT_TRUE(w->partyPicker->isVisible());
    EXPECT_EQ(p.focus(), w->partyEdit);
    p.press(Qt::Key_Down);
    p.press(Qt::Key_Down);
    EXPECT_EQ(w->partyPicker->grid->currentRow(), 1);
    EXPECT_EQ(w->comCk->currentIndex(), warehouse);
    // Read from the grid instead of written out, so the test does not depend on the order in which
    // the two matches are listed.
    const QString second = w->partyPicker->grid->value(1, QStringLiteral("ghs_name")).toString();
    p.press(Qt::Key_Return);
    EXPECT_FALSE(w->partyPicker->isVisible());
    EXPECT_EQ(w->partyEdit->text(), second);
    EXPECT_EQ(w->comCk->currentIndex(), warehouse);
}

TEST_F(DocumentWindowTest, QuantityOnlyKindListsAndTotals) {
    auto w = open(ReceiptDemoKind());
    Person p(w.get());
    EXPECT_FALSE(w->tyfje->isVisible());
    EXPECT_FALSE(w->comJsfs->isVisible());
    // G1 is scanned twice and G2 once. With G2 edited to 4 the footer shows 2 + 4 = 6.00, and the
    // pending tab has to give the same total after the save.
    scan(p, {"6901", "6902", "6901"});
    ASSERT_EQ(w->workingLineCount(), 2);
    editCell(p, "cxGrid1", 1, "rk_sl", "4");
    EXPECT_EQ(num("SELECT rk_sl FROM jxc_rksp WHERE g_sn = 'G2'"), 4);
    EXPECT_EQ(w->cxGrid1->footerText("rk_sl"), "6.00");
    save(p, *w);
    // No supplier was picked, so the header takes the default one.
    EXPECT_EQ(value("SELECT ghs_sn FROM jxc_rkd"), Comm::DefaultSupplierSn());
    w->pageControl->setCurrentIndex(1);
    ASSERT_EQ(w->cxGrid2->rowCount(), 1);
    EXPECT_EQ(w->cxGrid3->footerText("rk_sl"), "6.00");
}

TEST_F(DocumentWindowTest, KindStepsAskBeforeSaveAndAuditAndRuleLineEdits) {
    auto w = open(ReceiptDemoKind());
    // A receipt takes no more than was ordered (10) and stamps its batch from the line it edits.
    w->onLineEdited = [](const DBO::Rows& line, DBO::FieldValues& values) {
        // A returned text refuses the edit and is shown to the operator; an empty one accepts it.
        // 12 is over 10 and leaves the stored quantity at 1, while 7 goes through.
        for (const auto& [column, value] : values)
            if (column == "rk_sl" && value.toDouble() > 10)
                return QStringLiteral("入库数量不能超过订货数量！");
        // The step may add columns to the ones about to be written. The batch for G1 becomes P-G1
        // and is stored together with the quantity.
        values.push_back({"t_ph", "P-" + line.text(0, "g_sn")});
        return QString();
    };
    int asked = 0;
    // The counter goes up before the comparison: the first save gives 1 > 1, which refuses, and
    // the second gives 2 > 1, which lets it pass.
    w->questionsBeforeSave = [&] { return ++asked > 1; };  // "no" the first time
    w->questionsBeforeAudit = [](const QString&) { return false; };
    Person p(w.get());
    scan(p, {"6901"});
    {
        UiScript ui;
        ui.info("入库数量不能超过订货数量！");
        editCell(p, "cxGrid1", 0, "rk_sl", "12");
        EXPECT_TRUE(ui.finished());
    }
    EXPECT_EQ(num("SELECT rk_sl FROM jxc_rksp"), 1);
    editCell(p, "cxGrid1", 0, "rk_sl", "7");
    EXPECT_EQ(num("SELECT rk_sl FROM jxc_rksp"), 7);
    EXPECT_EQ(value("SELECT t_ph FROM jxc_rksp"), "P-G1");

    // "No" to the kind's question ends the save without a word and without a row.
    p.press(Qt::Key_F5);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_rkd"), 0);
    EXPECT_EQ(w->workingLineCount(), 1);
    // Audited at once, the refused audit question leaves the saved document pending.
    Comm::csShdj = "1";
    {
        UiScript ui;
        ui.ask(true, w->kind().askAuditAtOnce);
        p.press(Qt::Key_F5);
        EXPECT_TRUE(ui.finished());
    }
    // The header with status 0 shows that the save stands on its own; refusing the audit
    // afterwards does not take it back.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_rkd WHERE rk_status = 0"), 1);
    EXPECT_TRUE(w->posted.isEmpty());
}

TEST_F(DocumentWindowTest, KindSwitchedBetweenLossAndOverflowKeepsEachKindsLines) {
    auto w = open(LossDemoKind());
    Person p(w.get());
    // The number shown starts with the prefix of the current kind, so it has to change when the
    // kind does.
    EXPECT_TRUE(w->currentDocNo.startsWith("BS"));
    scan(p, {"6901"});
    EXPECT_EQ(count("SELECT count(*) FROM jxc_bssp"), 1);

    w->switchKind(OverflowDemoKind());
    EXPECT_EQ(w->windowTitle(), "商品报溢");
    EXPECT_EQ(w->pageControl->tabText(0), "商品报溢");
    EXPECT_EQ(w->pageControl->tabText(1), "待审核商品报溢单");
    EXPECT_TRUE(w->currentDocNo.startsWith("BY"));
    EXPECT_NE(w->cxGrid1->column("by_sl"), nullptr);
    EXPECT_EQ(w->cxGrid1->column("bs_sl"), nullptr);
    // The loss line still exists, but in jxc_bssp. The window counts the lines of the current
    // kind's own table, which is empty here.
    EXPECT_EQ(w->workingLineCount(), 0);
    scan(p, {"6902", "6902"});
    editCell(p, "cxGrid1", 0, "by_dj", "5");
    // Two scans make quantity 2, and a price of 5 makes the amount 10.
    EXPECT_EQ(num("SELECT by_zje FROM jxc_bysp"), 10);
    save(p, *w);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_byd"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_bsd"), 0);

    // Back on losses the operator's loss line is there again.
    w->switchKind(LossDemoKind());
    // Saving the overflow document must not have touched the unsaved loss line.
    EXPECT_EQ(w->workingLineCount(), 1);
    EXPECT_EQ(w->linesModel()->text(0, "g_sn"), "G1");
}

// A pending list that holds another kind's documents: its line delete, audit and document delete go to
// that kind's tables, whatever kind the entry tab is on.
TEST_F(DocumentWindowTest, PendingActionsGoToTheTablesOfTheDocumentsOwnKind) {
    DocumentKind k = LossDemoKind();
    // Lists overflow documents under the loss kind's column names, so the grids of the loss window
    // can show them although the rows come from jxc_byd and jxc_bysp.
    k.pendingStatement = QStringLiteral(
        "SELECT a.id, a.gl_djh, a.by_byrq AS bs_bsrq, a.by_note AS bs_note, a.ck_sn, c.ck_name, c.ck_asn, "
        "a.a_name FROM jxc_byd a LEFT JOIN jxc_ckxx c ON c.ck_sn = a.ck_sn WHERE a.by_status = 0");
    k.pendingLinesStatement = QStringLiteral(
        "SELECT a.*, a.by_sl AS bs_sl, a.by_dj AS bs_dj, a.by_zje AS bs_zje FROM jxc_bysp a "
        "WHERE a.gl_djh = ? ORDER BY a.id");
    auto w = std::make_unique<TF_DocDemo>(k);
    // Set before the window is activated, which is why open() is not used here. From then on
    // kindOf() answers with the overflow kind for numbers starting with BY.
    w->otherKind = OverflowDemoKind();
    w->FormActivate();
    for (const char* n : {"BY24030510001", "BY24030510002"}) {
        exec(
            "INSERT INTO jxc_byd (gl_djh, ck_sn, by_byrq, by_status, u_sn, a_name, by_note) VALUES (?, "
            "'100001', '2024-03-05', 0, '100001', 'admin', '')",
            {QString::fromLatin1(n)});
        exec(
            "INSERT INTO jxc_bysp (gl_djh, g_sn, by_sl, by_dj, by_zje, a_name) VALUES (?, 'G1', 1, 4, 4, "
            "'admin'), (?, 'G2', 2, 4, 8, 'admin')",
            {QString::fromLatin1(n), QString::fromLatin1(n)});
    }
    Person p(w.get());
    w->pageControl->setCurrentIndex(1);
    ASSERT_EQ(w->cxGrid2->rowCount(), 2);
    ASSERT_EQ(w->cxGrid3->rowCount(), 2);
    UiScript ui;
    // Chooses the second line of the first document, G2, so the delete below must leave one of its
    // two lines.
    ASSERT_TRUE(p.clickCell("cxGrid3", 1, "g_sn"));
    ui.ask(true, w->kind().texts.askDeleteLine);
    p.click("btnShDele");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_bysp WHERE gl_djh = 'BY24030510001'"), 1);
    w->checkDj(QStringLiteral("BY24030510001"));
    EXPECT_EQ(w->posted, QStringList{"BY24030510001"});
    EXPECT_EQ(count("SELECT count(*) FROM jxc_byd WHERE by_status = 1"), 1);
    // Lists again after the audit so that the second document becomes the current one; the
    // assertion guards the delete that follows from hitting the wrong document.
    w->btnSearch2Click();
    ASSERT_EQ(w->pendingNumber(), "BY24030510002");
    ui.ask(true, w->kind().texts.askDeleteDocument);
    p.click("btnDeleDoc");
    EXPECT_TRUE(ui.finished());
    // The audited first header is what remains. The loss header table is checked too, since the
    // entry tab is on losses throughout.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_byd"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_bysp WHERE gl_djh = 'BY24030510002'"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_bsd"), 0);
}

TEST_F(DocumentWindowTest, AuditAllGoesOnPastARefusedDocumentAndRefreshes) {
    auto w = open(TransferDemoKind());
    QStringList numbers;
    // Builds DB24030510001 to DB24030510003 directly in the tables, each with one line of G1.
    for (int i = 1; i <= 3; ++i) {
        const QString n = QStringLiteral("DB2403051000%1").arg(i);
        numbers << n;
        exec(
            "INSERT INTO jxc_kcdbd (gl_djh, ck_out, ck_in, db_dbrq, db_status, u_sn, a_name, db_note) "
            "VALUES (?, '100001', '100002', '2024-03-05', 0, '100001', 'admin', '')",
            {n});
        exec(
            "INSERT INTO jxc_dbsp (gl_djh, g_sn, db_sl, db_dj, db_zje, a_name) VALUES (?, 'G1', 1, 10, 10, "
            "'admin')",
            {n});
    }
    // The refusal falls on the middle document, so both going on after it and keeping the one
    // before it are tested.
    w->refuseFor = {numbers[1]};
    Person p(w.get());
    w->pageControl->setCurrentIndex(1);
    ASSERT_EQ(w->cxGrid2->rowCount(), 3);
    {
        UiScript ui;
        // The answers are used in this order: the question once at the start, then the message for
        // the refused number.
        ui.ask(true, w->kind().texts.askAuditAll).info("库存不足，不能审核：" + numbers[1]);
        p.click("btnCheckAll");
        EXPECT_TRUE(ui.finished());
    }
    EXPECT_EQ(w->posted, (QStringList{numbers[0], numbers[2]}));
    EXPECT_EQ(count("SELECT count(*) FROM jxc_kcdbd WHERE db_status = 1"), 2);
    ASSERT_EQ(w->cxGrid2->rowCount(), 1);
    EXPECT_EQ(w->pendingNumber(), numbers[1]);
    // The refused posting must not leave a transaction open, or later work would run inside it.
    EXPECT_EQ(Comm::Transaction::depth(), 0);
}

TEST_F(DocumentWindowTest, RenewalOnTheLineTableTakesOnlyOtherOperatorsLines) {
    DocumentKind k = LossDemoKind();
    k.renewal = {{QStringLiteral("jxc_bssp"), false}};
    auto w = open(k);
    Person p(w.get());
    // Nobody else works: the shown number is the saved one.
    const QString shown = w->jsn->text();
    // The window's own line under the shown number must not count as somebody else's, or every
    // save would take a new number.
    scan(p, {"6901"});
    save(p, *w);
    EXPECT_EQ(header("jxc_bsd"), shown);

    // Another operator's lines under the next shown number make the save take a fresh one.
    const QString next = w->currentDocNo;
    // The same number, but entered by wang, is what the save has to notice.
    exec(
        "INSERT INTO jxc_bssp (gl_djh, g_sn, bs_sl, bs_dj, bs_zje, a_name) VALUES (?, 'G2', 1, 4, 4, 'wang')",
        {next});
    scan(p, {"6901"});
    save(p, *w);
    EXPECT_NE(header("jxc_bsd"), next);
    // The lines are told apart by operator: wang's line keeps its number, and only the operator's
    // own line moves to the fresh one.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_bssp WHERE gl_djh = ? AND a_name = 'wang'", {next}), 1);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_bssp WHERE gl_djh = ?", {header("jxc_bsd")}), 1);
}

TEST_F(DocumentWindowTest, DeletingAPendingTwinOfAnAuditedDocumentKeepsTheAuditedLines) {
    auto w = open(TransferDemoKind());
    // Writes two headers under one number, one audited and one pending. Lines carry no status of
    // their own, so the single line below belongs to both.
    for (int status : {1, 0})
        exec(
            "INSERT INTO jxc_kcdbd (gl_djh, ck_out, ck_in, db_dbrq, db_status, u_sn, a_name, db_note) "
            "VALUES (?, '100001', '100002', '2024-03-05', ?, '100001', 'admin', '')",
            {kFirstDb, status});
    exec(
        "INSERT INTO jxc_dbsp (gl_djh, g_sn, db_sl, db_dj, db_zje, a_name) VALUES (?, 'G1', 2, 10, 20, "
        "'admin')",
        {kFirstDb});
    Person p(w.get());
    w->pageControl->setCurrentIndex(1);
    ASSERT_EQ(w->cxGrid2->rowCount(), 1);
    {
        UiScript ui;
        // After the confirmation a second message tells that an audited document has the same
        // number. Only the pending header goes; the line of quantity 2 has to stay.
        ui.ask(true, "您确定要删除“待审核”单据吗！").info(w->kind().texts.auditedTwin);
        p.click("btnDeleDoc");
        EXPECT_TRUE(ui.finished());
    }
    EXPECT_EQ(count("SELECT count(*) FROM jxc_kcdbd WHERE db_status = 0"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_kcdbd WHERE db_status = 1"), 1);
    EXPECT_EQ(num("SELECT db_sl FROM jxc_dbsp WHERE gl_djh = ?", {kFirstDb}), 2);
    EXPECT_EQ(w->cxGrid2->rowCount(), 0);
}

TEST_F(DocumentWindowTest, ScanAddingToAnEarlierLineOpensTheEditorOnThatLine) {
    DocumentKind k = LossDemoKind();
    QStringList edited;
    // Stands in for the editor and records which goods it was opened for.
    k.lineEditor = [&](DocumentWindow&, const QString&, const QString& goodsSn) { edited << goodsSn; };
    auto w = open(k);
    Person p(w.get());
    scan(p, {"6901", "6902"});
    EXPECT_EQ(w->cxGrid1->currentRow(), 1);
    // From here on a scan also opens the line editor. The two scans before it did not, which is
    // why G1 is the only entry expected.
    w->btnPanelModi->trigger();  // the item of the barcode panel's menu
    scan(p, {"6901"});
    EXPECT_EQ(edited, QStringList{"G1"});
    // The current row moves back from 1 to 0, the line whose quantity rose to 2, and does not stay
    // on the line added last.
    EXPECT_EQ(w->cxGrid1->currentRow(), 0);
    EXPECT_EQ(num("SELECT bs_sl FROM jxc_bssp WHERE g_sn = 'G1'"), 2);
    // A failed scan keeps its code in sight and the focus in the box; the next scan replaces it.
    {
        UiScript ui;
        ui.info("没有找到与该条码匹配的商品，请检查！");
        // Scans without clicking the box first, so the focus checked afterwards is what the window
        // left there itself.
        p.scan("0000");
    }
    EXPECT_EQ(w->tSptm->text(), "0000");
    EXPECT_EQ(p.focus(), w->tSptm);
    p.scan("6902");
    EXPECT_EQ(num("SELECT bs_sl FROM jxc_bssp WHERE g_sn = 'G2'"), 2);
}

}  // namespace

namespace {

TEST_F(DocumentWindowTest, PendingSearchFieldsAlwaysAndPartyAndNoteByKindRefuseReservedCharacters) {
    for (const bool filtered : {true, false}) {
        SCOPED_TRACE(filtered);
        DocumentKind k = MemberSaleDemoKind();
        k.partyAndNoteFiltered = filtered;
        auto w = open(k);
        Person p(w.get());
        p.type("tnote", "A&B'C");
        // The filter drops the reserved signs and keeps the letters. The kind's switch governs
        // note and party only; the search key on the pending tab loses its % in both rounds.
        EXPECT_EQ(w->tnote->text(), filtered ? "ABC" : "A&B'C");
        p.type(w->partyEdit, "D=E");
        EXPECT_EQ(w->partyEdit->text(), filtered ? "DE" : "D=E");
        w->pageControl->setCurrentIndex(1);
        p.type("tkey", "F%G");
        EXPECT_EQ(w->findChild<QLineEdit*>("tkey")->text(), "FG");
    }
}

TEST_F(DocumentWindowTest, KindWithFixedSettlementKeepsTotalsAtActivationAndGuardsPendingEdits) {
    DocumentKind k = MemberSaleDemoKind();
    k.fixedSettlement = QStringLiteral("余款记入应收帐款");
    k.continuousPrint = false;
    k.recomputeAtActivation = false;
    k.rightModifyPending = 2;
    // Makes the test fail if the editor opens at all, so the double click at the end needs no
    // check of its own.
    k.lineEditor = [](DocumentWindow&, const QString&, const QString&) { ADD_FAILURE() << "editor opened"; };
    auto w = open(k);
    EXPECT_FALSE(w->comJsfs->isVisibleTo(w.get()));
    auto* fixed = w->findChild<QLabel*>(QStringLiteral("lblJsfs"));
    ASSERT_NE(fixed, nullptr);
    EXPECT_TRUE(fixed->isVisibleTo(w.get()));
    EXPECT_EQ(fixed->text(), k.fixedSettlement);
    EXPECT_FALSE(w->btnPrintAll->isVisibleTo(w.get()));

    // Leftover lines are listed on activation; their total waits for the next line change.
    {
        Person p(w.get());
        scan(p, {"6901"});
    }
    // Line changes reach the totals with a delay; this brings them up to date before the amount is
    // read.
    w->flushLines();
    ASSERT_GT(w->tyfje->value(), 0);
    w->FormActivate();
    EXPECT_EQ(w->workingLineCount(), 1);
    // The line is still listed but its total is not added up again, as recomputeAtActivation is
    // off.
    EXPECT_EQ(w->tyfje->value(), 0);

    // Close: "cancel" stays and is no close; "no" drops the lines and closes.
    {
        UiScript ui;
        // Both answers are queued in one script and used in turn. closings counts only the close
        // that took place, so it is 0 after the first and 1 after the second.
        ui.askYesNoCancel(Prompt::Answer::Cancel, w->kind().texts.askUnsaved);
        EXPECT_FALSE(w->FormClose());
        EXPECT_EQ(w->closings, 0);
        ui.askYesNoCancel(Prompt::Answer::No, w->kind().texts.askUnsaved);
        EXPECT_TRUE(w->FormClose());
        EXPECT_EQ(w->closings, 1);
    }

    // A pending line is edited only with the kind's right, whether by button or double click.
    w->FormActivate();
    {
        Person p(w.get());
        scan(p, {"6901"});
        save(p, *w);
    }
    // The role lacks the right this kind asks for in rightModifyPending. It is assigned after the
    // save, and the search that follows lists the document under it.
    exec("INSERT INTO jxc_role (r_sn, r_name, cggl, xsgl, qtcz) VALUES ('100003', '收银', '0', '1', '0')");
    Comm::roleSn = QStringLiteral("100003");
    w->pageControl->setCurrentIndex(1);
    w->btnSearch2Click();
    ASSERT_EQ(w->cxGrid3->rowCount(), 1);
    EXPECT_FALSE(w->btnShModi->isEnabled());
    w->cxGrid3->setCurrentRow(0);
    // Sends the grid's own signal for an opened row, the path that does not go through the
    // disabled button.
    emit w->cxGrid3->rowActivated(0);
}

}  // namespace

namespace {

// A sales kind's own steps: a question before a scanned goods is written, the price cells editable as
// a setting says at each activation, the retail price by its setting, and word of each audit that
// committed (not of one another machine finished first).
TEST_F(DocumentWindowTest, KindAsksBeforeAScanEditsPricesBySettingAndHearsOfCommittedAudits) {
    DocumentKind k = MemberSaleDemoKind();
    k.lineColumns.push_back({"ls_lsj", "零售价", DocColumn::Format::Price, 70, ShownWhen::RetailPrice});
    // Given as a function so that the setting is read anew each time it is asked, not fixed when
    // the kind is built.
    k.rules.pricesEditable = [] { return Comm::settings.salePriceEditable(); };
    Comm::csXgdj = "0";
    Comm::csLsj = "0";
    auto w = open(k);
    bool stockAllows = false;
    QStringList asked;
    // Notes which goods it was asked about and answers with stockAllows, captured by reference so
    // that the test can change the answer between scans.
    w->questionsBeforeScan = [&](const DBO::Rows& goods) {
        asked << goods.text(0, "g_sn");
        return stockAllows;
    };
    Person p(w.get());
    scan(p, {"6901"});
    EXPECT_EQ(asked, QStringList{"G1"});
    // The question comes before the write, so a refusal leaves the line table empty and the code
    // standing in the box.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_lsxssp"), 0);
    EXPECT_EQ(w->tSptm->text(), "6901");
    stockAllows = true;
    p.scan("6901");  // the refused code is still selected in the box: the scan replaces it
    ASSERT_EQ(w->workingLineCount(), 1);
    EXPECT_FALSE(w->cxGrid1->isColumnVisible("ls_lsj"));

    // Price cells refuse typing while the setting is off; quantities do not.
    const QModelIndex price = w->linesModel()->index(0, w->linesModel()->fields().indexOf("ls_dj"));
    EXPECT_FALSE(w->linesModel()->flags(price) & Qt::ItemIsEditable);
    editCell(p, "cxGrid1", 0, "ls_sl", "3");
    EXPECT_EQ(num("SELECT ls_sl FROM jxc_lsxssp"), 3);
    Comm::csXgdj = "1";
    Comm::csLsj = "1";
    // The two settings changed above show their effect on the open window only after it is
    // activated again.
    w->FormActivate();
    EXPECT_TRUE(w->linesModel()->flags(price) & Qt::ItemIsEditable);
    EXPECT_TRUE(w->cxGrid1->isColumnVisible("ls_lsj"));
    editCell(p, "cxGrid1", 0, "ls_dj", "12");
    // The quantity 3 from the earlier edit times the new price 12.
    EXPECT_EQ(num("SELECT ls_zje FROM jxc_lsxssp"), 36);

    save(p, *w);
    const QString number = header("jxc_lsxsd");
    w->checkDj(number);
    w->checkDj(number);  // audited already: no second word
    EXPECT_EQ(w->audits, QStringList{number});
    // The second checkDj found the document audited already, so it neither posted it again nor
    // reported it.
    EXPECT_EQ(w->posted, QStringList{number});
}

TEST_F(DocumentWindowTest, WholeReturnKeepsItsLoadMarksTheSourceOnceAndDeletingReleasesIt) {
    exec(
        "INSERT INTO jxc_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, j_status, j_th, j_dhdid) VALUES "
        "('CJ24030110001', '100001', '100001', '2024-03-01', 14, 14, 1, 0, '')");
    // G2 goes in before G1 on purpose: sorted by goods number the lines would come out the other
    // way round, so the order check below can tell the difference.
    exec(
        "INSERT INTO jxc_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_zje) VALUES ('CJ24030110001', 'G2', 4, 1, 4), "
        "('CJ24030110001', 'G1', 10, 1, 10)");
    // Uses a purchase receipt as the source of a return entered in the member sale window. Saving
    // the return sets the flag and writes its number into the link column of the source; deleting
    // it clears both.
    DocumentKind kind = MemberSaleDemoKind();
    DocumentKind::WholeReturn& whole = kind.wholeReturn;
    whole.table = QStringLiteral("jxc_jhd");
    whole.numberColumn = QStringLiteral("j_sn");
    whole.flagColumn = QStringLiteral("j_th");
    whole.linkColumn = QStringLiteral("j_dhdid");
    // Paid is made one less than due, 13 against 14, so a mix-up of the two amounts cannot go
    // unnoticed.
    whole.headerStatement = QStringLiteral(
        "SELECT j.j_yfje AS due, j.j_sfje - 1 AS paid, 'from ' || j.j_sn AS note, "
        "j.ghs_sn AS party_sn, 'P1' AS party_name, 'F1' AS fpno, 2 AS fpje, c.ck_name, "
        "'默认员工' AS u_name FROM jxc_jhd j LEFT JOIN jxc_ckxx c ON c.ck_sn = j.ck_sn "
        "WHERE j.j_sn = ?");
    // Gives the source's columns the names of the sale line, ordered by id to keep the source's
    // order.
    whole.linesLeft = QStringLiteral(
        "SELECT g_sn, jh_dj AS ls_dj, jh_sl AS ls_sl, jh_zje AS ls_zje, jh_sl AS sold, 0 AS times "
        "FROM jxc_jhsp WHERE j_sn = ? ORDER BY id");
    auto w = open(kind);
    const QString number = w->currentDocNo;
    w->loadWholeReturn(QStringLiteral("CJ24030110001"), false);
    // Holds the source's number from the load until the save or the close, both of which have to
    // empty it.
    EXPECT_EQ(Comm::argReturnOf, "CJ24030110001");
    // Activation keeps what was loaded; the lines stand in the source's order.
    w->FormActivate();
    EXPECT_DOUBLE_EQ(w->tyfje->value(), 14);
    EXPECT_DOUBLE_EQ(w->tsfje->value(), 13);
    EXPECT_EQ(w->tnote->text(), "from CJ24030110001");
    EXPECT_EQ(w->partyEdit->text() + "|" + Comm::argKhSn + "|" + w->tfpno->text(), "P1|100001|F1");
    EXPECT_EQ(w->comCk->currentText() + "|" + w->comUser->currentText(), "主仓库|默认员工");
    // The return is dated today, not on 1 March like its source, and it keeps the number the
    // window already had.
    EXPECT_EQ(w->dateCg->date(), QDate(2024, 3, 5));
    EXPECT_EQ(w->currentDocNo, number);
    ASSERT_EQ(w->workingLineCount(), 2);
    EXPECT_EQ(value("SELECT g_sn FROM jxc_lsxssp ORDER BY id"), "G2");

    Person p(w.get());
    save(p, *w);
    EXPECT_EQ(value("SELECT j_th FROM jxc_jhd") + "|" + value("SELECT j_dhdid FROM jxc_jhd"), "1|" + number);
    EXPECT_TRUE(Comm::argReturnOf.isEmpty());

    // A second load of the marked source is refused and copies nothing.
    const int lines = count("SELECT count(*) FROM jxc_lsxssp");
    EXPECT_THROW(w->loadWholeReturn(QStringLiteral("CJ24030110001"), false), Comm::Refusal);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_lsxssp"), lines);
    // Loaded before another machine marked it: the save reads the mark again, is refused and writes
    // nothing.
    exec("UPDATE jxc_jhd SET j_th = 0");
    // The flag was set back by hand just before so that this load is accepted; setting it again
    // afterwards plays the other machine.
    w->loadWholeReturn(QStringLiteral("CJ24030110001"), false);
    exec("UPDATE jxc_jhd SET j_th = 1");
    {
        UiScript ui;
        // The question is answered first and the refusal follows it, so both have to be in the
        // script. The one header counted below is from the first save.
        ui.ask(true, w->kind().askStaysPending);
        ui.info(QStringLiteral("该单据已经进行过整单退货，不能重复退货！"));
        p.press(Qt::Key_F5);
        EXPECT_TRUE(ui.finished());
    }
    EXPECT_EQ(count("SELECT count(*) FROM jxc_lsxsd"), 1);
    {
        // The refused save left the loaded lines unsaved, so closing asks about them. "No" drops
        // them and also releases the source's number.
        UiScript ui;
        ui.askYesNoCancel(Prompt::Answer::No, w->kind().texts.askUnsaved);
        EXPECT_TRUE(w->FormClose());
    }
    EXPECT_TRUE(Comm::argReturnOf.isEmpty());

    w->FormActivate();
    w->pageControl->setCurrentIndex(1);
    w->btnSearch2Click();
    {
        UiScript ui;
        ui.ask(true, w->kind().texts.askDeleteDocument);
        // Deletes the return saved first, whose number still stands in the link column. Flag 0 and
        // an empty link make the source free for another return.
        w->deleteDocument();
        EXPECT_TRUE(ui.finished());
    }
    EXPECT_EQ(value("SELECT j_th FROM jxc_jhd") + "|" + value("SELECT j_dhdid FROM jxc_jhd"), "0|");
}

}  // namespace
