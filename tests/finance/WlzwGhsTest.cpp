/*
 * Checks the supplier accounts window page by page: documents with what is still owed, goods
 * supplied, and goods sold with their margin. SetUp lays a few documents and goods ledger rows
 * over those of PartnerFixture, and the expected figures follow from them, so changing an amount
 * there changes results in several tests. The window takes its starting supplier and the user's
 * rights from fields of Comm, which are set before FormActivate(). Dialogs, messages and previews
 * are scripted ahead of the key or click that brings them up.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include "finance/WlzwGhs.h"
#include "kit/SqlRowModel.h"
#include "kit/report/Report.h"
#include "tests/finance/PartnerFixture.h"

namespace supplier_accounts_test {

// PartnerFixture's receipt and return of 华联 (the default supplier), a pending receipt, and goods
// ledger rows: 华联's tea bought, returned and sold, 百货's cups bought and given away.
class WlzwGhsTest : public PartnerFixture {
protected:
    // The base fixture runs first because the supplier update below works on rows it has stored.
    void SetUp() override {
        PartnerFixture::SetUp();
        Comm::canSeeCost = true;
        Comm::canSeeSalePrice = true;
        // Leaves 300001 as the one default supplier, whatever the flags were before; the supply
        // and sales pages are expected to start on it.
        exec("UPDATE jxc_ghsxx SET ghs_default = CASE WHEN ghs_sn = '300001' THEN 1 ELSE 0 END");
        // Status 0 keeps this receipt pending, so its 80 must not turn up among the documents
        // owed.
        exec(
            "INSERT INTO jxc_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, j_yhje, j_hkje, j_status, "
            "u_sn) "
            "VALUES ('CJ24030210001', '300001', '100001', '2024-03-02', 80, 0, 0, 0, 0, '100001')");
        // The supplier on the goods record is what ties a sale to a supplier here: G1 belongs to
        // 300001 and G2 to 300002, while the sale rows below carry the customer 200001 in their
        // party columns.
        exec(
            "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, ghs_sn, g_kc, g_jy) VALUES "
            "('G1', '青禾茶', 'QHC', '盒', '300001', 5, 0), ('G2', '白瓷杯', 'BCB', '个', '300002', 4, 0)");
        goods(kReceipt, "cj", "G1", "青禾茶", 10, 1000, 0, "2024-03-01", "300001", "华联");
        goods(kReturn, "ct", "G1", "青禾茶", -2, -200, 0, "2024-03-05", "300001", "华联");
        goods("CJ24030310001", "cj", "G2", "白瓷杯", 5, 50, 0, "2024-03-03", "300002", "百货");
        goods("XS24031010001", "xs", "G1", "青禾茶", 3, 300, 90, "2024-03-10", "200001", "张三");
        goods("XS24031010001", "xs", "G2", "白瓷杯", 1, 0, 0, "2024-03-10", "200001", "张三");
    }
    // Writes one goods ledger row. The amount goes into both gl_je and gl_zje, a return is passed
    // with negative quantity and amount, and the party is a supplier for purchases but a customer
    // for sales. The bound values must keep the order of the column list.
    static void goods(const QString& no, const char* flag, const char* sn, const char* name, double qty,
                      double amount, double profit, const char* date, const char* party,
                      const char* partyName) {
        exec(
            "INSERT INTO jxc_goodslist (gl_djh, gl_flag, g_sn, g_name, g_jm, gl_sl, gl_je, gl_zje, gl_lr, "
            "gl_kdrq, ck_sn, ghs_sn, ghs_name) VALUES (?, ?, ?, ?, '', ?, ?, ?, ?, ?, '100001', ?, ?)",
            {no, flag, sn, name, qty, amount, amount, profit, date, party, partyName});
    }
    // Collects the text as the grid shows it, formatting included, which is why amounts are
    // compared with strings such as 450.00.
    static QStringList column(const ListWindow& w, int page, const char* field) {
        QStringList out;
        for (int r = 0; r < w.pageGrid(page)->totalRowCount(); ++r)
            out << w.pageGrid(page)->shownText(r, field);
        return out;
    }
};

TEST_F(WlzwGhsTest, DocumentsOwedInRedPaidLaterInBlueWithTheirLinesAndFilters) {
    TF_WlzwGhs* w = F_WlzwGhs();
    w->FormActivate();
    Person p(w);
    EXPECT_EQ(w->windowTitle(), "往来账务(供货商)");
    EXPECT_EQ(column(*w, 0, "djh"), (QStringList{kReceipt, kReturn}));  // the pending receipt is not listed
    EXPECT_EQ(column(*w, 0, "wfje"), (QStringList{"450.00", "150.00"}));
    EXPECT_EQ(column(*w, 0, "hkje"), (QStringList{"200.00", "0.00"}));
    EXPECT_EQ(column(*w, 0, "yhje"), (QStringList{"50.00", "0.00"}));
    EXPECT_EQ(column(*w, 0, "zflx"), (QStringList{"进货支付", "退货还款"}));
    const SqlRowModel* m = w->pageModel(0);
    // Finds the column by its field name and reads the text colour from the model. A cell without
    // a colour of its own yields an invalid QColor, which is how the return's zero hkje is told
    // from a blue one.
    const auto colour = [m](int row, const char* field) {
        return m->data(m->index(row, m->fields().indexOf(field)), Qt::ForegroundRole).value<QColor>();
    };
    EXPECT_EQ(colour(0, "wfje"), QColor(Qt::red));
    EXPECT_EQ(colour(0, "hkje"), QColor(Qt::blue));
    EXPECT_FALSE(colour(1, "hkje").isValid());
    EXPECT_EQ(w->pageLinesCaption(0)->text(),
              "单据的详细信息：" + kReceipt + " 华联  出货仓库：" +
                  value("SELECT ck_name FROM jxc_ckxx WHERE ck_sn = '100001'"));
    EXPECT_EQ(w->pageLinesGrid(0)->totalRowCount(), 1);
    // The click makes the return current, and the caption follows it to the other warehouse
    // wording.
    p.clickCell("cxGrid1", 1, "djh");
    EXPECT_TRUE(w->pageLinesCaption(0)->text().contains("入货仓库："));

    // "倒序" turns the order; a filter stays over later searches until another is chosen.
    p.choose("comSort", "倒序");
    EXPECT_EQ(column(*w, 0, "djh"), (QStringList{kReturn, kReceipt}));
    w->setDocFilter(TF_WlzwGhs::DocFilter::Discounted);
    EXPECT_EQ(column(*w, 0, "djh"), (QStringList{kReceipt}));
    // 200 was paid and 450 still open, so 650 settles the receipt and leaves the return as the one
    // document owing.
    exec("UPDATE jxc_jhd SET j_hkje = 650 WHERE j_sn = ?", {kReceipt});
    w->setDocFilter(TF_WlzwGhs::DocFilter::Owing);
    EXPECT_EQ(column(*w, 0, "djh"), (QStringList{kReturn}));
    p.press(Qt::Key_F2);
    EXPECT_EQ(column(*w, 0, "djh"), (QStringList{kReturn}));
    w->setDocFilter(TF_WlzwGhs::DocFilter::Receipts);
    EXPECT_EQ(column(*w, 0, "djh"), (QStringList{kReceipt}));
}

// The statement prints the rows the grid shows and the whole balance at the period's end: the picked
// supplier's, or every supplier's last balance summed (a later row does not count).
TEST_F(WlzwGhsTest, TheStatementListsTheShownRowsAndTheBalanceAtThePeriodEnd) {
    // The balance is the last k_ljje up to the period's end, not a sum of amounts: 300001 closes
    // at 650 although its k_yfje adds up to 700, and 300002 stands at 40 because its 50 is dated
    // the 25th. Together that makes 690.
    exec(
        "INSERT INTO jxc_ysyfk (gl_djh, k_rq, k_yfje, k_sfje, k_ljje, k_type, k_ghskh) VALUES "
        "('YF24030110001', '2024-03-01', 700, 0, 700, 'ghs', '300001'), "
        "('YF24030210001', '2024-03-02', 0, 0, 650, 'ghs', '300001'), "
        "('YF24031510001', '2024-03-15', 40, 0, 40, 'ghs', '300002'), "
        "('YF24032510001', '2024-03-25', 10, 0, 50, 'ghs', '300002')");
    exec("UPDATE jxc_thd SET th_sfje = 200");  // the return owes nothing
    Report::installShippedTemplates();
    TF_WlzwGhs* w = F_WlzwGhs();
    w->FormActivate();
    Person p(w);
    w->setDocFilter(TF_WlzwGhs::DocFilter::Owing);
    EXPECT_EQ(w->statementBalance(), "690");
    Report report;
    ASSERT_TRUE(w->prepareStatement(report));
    const QString text = report.prepare().plainText();
    EXPECT_TRUE(text.contains("所有供货商对账单")) << text.toStdString();
    EXPECT_TRUE(text.contains(kReceipt));
    EXPECT_FALSE(text.contains(kReturn));
    EXPECT_TRUE(text.contains("承前期欠款累计欠款：690"));
    // The directory is deleted with this object when the test ends, and the PDF with it.
    QTemporaryDir dir;
    const QString pdf = dir.filePath("ghsdzd.pdf");
    ASSERT_TRUE(report.exportPdf(pdf));
    EXPECT_GT(QFileInfo(pdf).size(), 1000);

    // Narrowing to 华联 changes the balance, 650 without the other supplier's 40, and also the
    // heading of the statement.
    p.type("tGhsName", "华");
    p.press(Qt::Key_F5);
    EXPECT_EQ(w->statementBalance(), "650");
    Report one;
    ASSERT_TRUE(w->prepareStatement(one));
    EXPECT_TRUE(one.prepare().plainText().contains("华联供货商对账单"));
    expectPreview();
    p.click("btn_Prin");
    EXPECT_TRUE(ui->finished());
}

TEST_F(WlzwGhsTest, TheSupplyPageStartsOnTheDefaultSupplierAndFollowsTheCostRight) {
    TF_WlzwGhs* w = F_WlzwGhs();
    w->FormActivate();
    Person p(w);
    w->pageTabs()->setCurrentIndex(1);
    EXPECT_EQ(p.shown("tghsname1"), "华联");
    EXPECT_EQ(Comm::argGhsSn, "300001");
    EXPECT_EQ(column(*w, 1, "g_sn"), (QStringList{"G1"}));
    // 10 bought less 2 returned; the 3 sold do not reduce what was supplied.
    EXPECT_EQ(column(*w, 1, "sl"), (QStringList{"8.00"}));
    p.click("rLsb2");
    EXPECT_EQ(column(*w, 1, "gl_djh"), (QStringList{kReceipt, kReturn}));
    // The document lines kept their own rows.
    EXPECT_EQ(w->pageLinesGrid(0)->totalRowCount(), 1);

    // The advanced query narrows by the goods text.
    ui->modal("TF_WlzwGhs_GhsGh", [](QDialog& d) {
        Person q(&d);
        EXPECT_EQ(q.shown("lblSupplier"), "华联");
        // The cups were bought from 百货, so under 华联 this text is expected to find nothing.
        q.type("tkey", "白瓷");
        q.press(Qt::Key_F5);
        return d.result();
    });
    p.click("btn_Search");
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(w->pageGrid(1)->totalRowCount(), 0);

    // The right changes while the window exists, so the window is activated again to take it up.
    // Without the right the page hides its amount column and disables printing.
    Comm::canSeeCost = false;
    w->FormActivate();
    w->pageTabs()->setCurrentIndex(1);
    EXPECT_FALSE(p.find<QPushButton>("btn_Prin")->isEnabled());
    EXPECT_FALSE(w->pageGrid(1)->isColumnVisible("zje"));
}

TEST_F(WlzwGhsTest, TheSalesPageFindsSuppliersByTextWithMargins) {
    TF_WlzwGhs* w = F_WlzwGhs();
    w->FormActivate();
    Person p(w);
    w->pageTabs()->setCurrentIndex(2);
    EXPECT_EQ(p.shown("tGhsName3"), "华联");
    EXPECT_EQ(column(*w, 2, "g_sn"), (QStringList{"G1"}));
    // A profit of 90 on sales of 300 is 30 percent.
    EXPECT_EQ(column(*w, 2, "lrl"), (QStringList{"30.00"}));
    // "1": the summary also matches supplier numbers, the flow names and short codes only.
    p.type("tGhsName3", "1");
    p.press(Qt::Key_Escape);
    p.press(Qt::Key_F2);
    // 300001 contains a 1 and 300002 does not, which leaves G1.
    EXPECT_EQ(column(*w, 2, "g_sn"), (QStringList{"G1"}));
    p.click("rLsb3");
    // The flow does not look at supplier numbers, and 华联 has no 1 in its name.
    EXPECT_EQ(w->pageGrid(2)->totalRowCount(), 0);
    // Goods given away sum to 0: margin 0.
    p.click("rHzb3");
    p.type("tGhsName3", "百货");
    p.press(Qt::Key_Escape);
    p.press(Qt::Key_F2);
    // G2 went out for 0 with a profit of 0. That division has no result, so the page has to supply
    // 0.00 itself.
    EXPECT_EQ(column(*w, 2, "lrl"), (QStringList{"0.00"}));
    // Without a supplier both ways of searching stop at the same message, so it is queued once for
    // the key and once for the button.
    p.type("tGhsName3", "");
    ui->info("请选择供货商！");
    p.press(Qt::Key_F2);
    ui->info("请选择供货商！");
    p.click("btn_Search");
    EXPECT_TRUE(ui->finished());
}

TEST_F(WlzwGhsTest, OpenedForOneSupplierAndPayingADocument) {
    Comm::csBarunique = "1";
    Comm::argExtra = QStringLiteral("百货");
    // The wanted supplier's name and number are handed over in these globals before activation,
    // which takes the name as filter text and clears argExtra, so a later opening does not inherit
    // it.
    Comm::argGhsSn = QStringLiteral("300002");
    TF_WlzwGhs* w = F_WlzwGhs();
    w->FormActivate();
    Person p(w);
    EXPECT_EQ(p.shown("tGhsName"), "百货");
    EXPECT_TRUE(Comm::argExtra.isEmpty());
    EXPECT_EQ(w->pageGrid(0)->totalRowCount(), 0);
    p.type("tGhsName", "华");
    p.press(Qt::Key_F5);
    ui->modal("TF_Yfkgl_Fk", [](QDialog& d) {
        Person q(&d);
        q.type("tje", "100");
        q.press(Qt::Key_F5);
        return d.result();
    });
    p.click("btn_Fukuan");
    EXPECT_TRUE(ui->finished());
    // 200 paid before plus the 100 just entered. value(0) gives an empty string for an empty list,
    // so the check fails there instead of reading past the end.
    EXPECT_EQ(column(*w, 0, "hkje").value(0), "300.00");  // read again
}

}  // namespace supplier_accounts_test
