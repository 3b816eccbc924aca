/*
 * Takes one sales window through registration, exclusion and a hand invoice in a single test, so
 * each part builds on the balances the previous one left. Registered amounts lower the customer's
 * running balance, and exclusion removes a row with its invoice.
 */
#include <gtest/gtest.h>

#include <QDialog>

#include "core/state/CommSettings.h"
#include "finance/Fpxs.h"
#include "tests/finance/InvoiceFixture.h"

namespace {

class FpxsTest : public InvoiceFixture {};

// The sales twin takes members, registers invoices of sales (also "WX") and audits under position 15.
TEST_F(FpxsTest, SalesTakeTheirInvoicesAndTheirAuditNeedsPositionFifteen) {
    ledgerRow("XS24030510001", "200001", "2024-03-05", 300);
    ledgerRow("WX24030610001", "200001", "2024-03-06", 40);
    ledgerRow("XT24030710001", "200001", "2024-03-07", -30);
    TF_Fpxs* w = F_Fpxs();
    w->FormActivate();
    Person p(w);
    statistics(*w);
    EXPECT_EQ(column(w->pageModel(1), w->pageGrid(1), "kh_name"), (QStringList{"张三", "张三", "张三"}));
    // XS and WX rows open the dialog and take an invoice of 10; the XT row must be refused with a
    // message instead.
    const struct {
        const char* number;
        bool registrable;
    } rows[] = {{"XS24030510001", true}, {"WX24030610001", true}, {"XT24030710001", false}};
    for (const auto& r : rows) {
        select(*w, r.number);
        if (r.registrable)
            dialog("TF_Fpxs_Sele2", [](Person& q) { q.type("tje", "10"); });
        else
            ui->info("只能登记销售单的发票信息！");
        p.click("btn_Xgjj");
        EXPECT_TRUE(ui->finished()) << r.number;
    }
    // 300 - 10 + 40 - 10 - 30 = 290.
    EXPECT_EQ(balanceOf("XT24030710001"), 290);

    // Exclusion needs position 15; the purchase audit right is not enough.
    roleWith({13, 14});
    select(*w, "XS24030510001");
    ui->info("您没有权限进行排除单据！");
    p.click("btn_UnChk");
    roleWith({13, 15});
    ui->ask(true);
    p.click("btn_UnChk");
    // Without the XS row and its invoice, 40 - 10 - 30 = 0 remains.
    EXPECT_EQ(balanceOf("XT24030710001"), 0);

    // A hand invoice for the picked member, modified by a double click on its register row.
    Comm::settings.csShdj = QStringLiteral("0");
    w->pageTabs()->setCurrentIndex(InvoiceWindow::Register);
    pick(p, "tkey21", "ZS");
    dialog("TF_Fpxs_Sele", [](Person& q) {
        EXPECT_EQ(q.shown("lblName"), "张三");
        q.type("tje", "25");
    });
    p.click("btn_Add");
    // The excluded sale waits here as pending, below the newer hand invoice.
    EXPECT_EQ(numbers(*w), (QStringList{"XP24032010001", "XS24030510001"}));
    w->pageGrid(0)->locate("gl_djh", "XP24032010001");
    dialog("TF_Fpxs_Sele", [](Person& q) {
        EXPECT_EQ(q.shown("lblTitle"), "修改销售发票");
        q.type("tje", "35");
    });
    // Emits the grid's signal directly in place of a mouse double click; the title checked in the
    // dialog proves that it opened for modifying.
    emit w->pageGrid(0)->rowActivated(w->pageGrid(0)->currentRow());
    EXPECT_EQ(num("SELECT fp_kpje FROM jxc_fpdjb WHERE gl_djh = 'XP24032010001' AND fp_type = 'kh'"), 35);
    EXPECT_TRUE(ui->finished());
}

}  // namespace
