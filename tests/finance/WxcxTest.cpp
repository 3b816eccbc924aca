#include <gtest/gtest.h>

#include <QDialog>

#include "finance/Wxcx.h"
#include "kit/report/Report.h"
#include "platform/SheetReader.h"
#include "tests/finance/WxcxFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

class WxcxTest : public WxcxFixture {};

TEST_F(WxcxTest, ThisMonthNewestFirstInYuanAndTheFiltersNarrowIt) {
    TF_Wxcx* w = F_Wxcx();
    w->FormActivate();
    // December's record is outside; one at 18:30 on the last day is inside.
    EXPECT_EQ(column(*w, "gl_djh"), (QStringList{"XS3000001", "XS2108002", "XS2108001"}));
    EXPECT_EQ(column(*w, "xsje"), (QStringList{"3.00", "8.00", "12.50"}));
    EXPECT_EQ(column(*w, "wx_flag"), (QStringList{"pos", "spxs", "pos"}));
    EXPECT_EQ(w->pageGrid(0)->footerText("xsje"), "23.50");
    EXPECT_TRUE(w->pageGrid(0)->footerText("gl_djh").contains("3"));

    Person p(w);
    const struct {
        const char* key;
        const char* kind;
        QStringList numbers;
    } cases[] = {
        {"", "微信支付", {"XS2108002", "XS2108001"}},  // an empty trade type counts as WeChat
        {"", "支付宝支付", {"XS3000001"}},
        {"XS2108", "全部", {"XS2108002", "XS2108001"}},
        {"张三", "全部", {"XS2108001"}},
        {"XS2108'", "全部", {"XS2108002", "XS2108001"}},  // the quote is dropped
        {"%", "全部", {"XS3000001", "XS2108002", "XS2108001"}},
    };
    for (const auto& c : cases) {
        p.type("tKey1", QString::fromUtf8(c.key));
        p.choose("comZffs", QString::fromUtf8(c.kind));
        p.press(Qt::Key_F2);
        EXPECT_EQ(column(*w, "gl_djh"), c.numbers) << c.key << " " << c.kind;
    }

    // The export is a workbook of the shown columns: the amount in yuan, as a number.
    const QString path = home() + "/付款.txt";
    ui->choose(path);
    p.click("btn_Export0");
    SheetReader reader(home() + "/付款.xlsx");  // the typed extension gives way to the workbook's
    ASSERT_TRUE(reader.ok()) << reader.errorText().toStdString();
    std::vector<QStringList> rows;
    reader.readRows(0, [&](const QStringList& cells) {
        rows.push_back(cells);
        return true;
    });
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(rows[0].mid(0, 4), (QStringList{"单据号", "授权码", "交易额", "交易类型"}));
    EXPECT_EQ(rows[3].mid(0, 3), (QStringList{"XS2108001", "134500011122233344", "12.5"}));
}

TEST_F(WxcxTest, DeleteAsksAndNeedsTheRightPrintShowsTheHeldList) {
    TF_Wxcx* w = F_Wxcx();
    w->FormActivate();
    Person p(w);
    // The current row is the newest; "否" keeps it, "是" deletes it.
    ui->esc("您确定要删除该信息吗！");
    p.click("btn_Dele");
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_wxfk"), 4);
    ui->enter("您确定要删除该信息吗！");
    p.click("btn_Dele");
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_wxfk WHERE gl_djh = 'XS3000001'"), 0);
    EXPECT_EQ(column(*w, "gl_djh"), (QStringList{"XS2108002", "XS2108001"}));

    // The right is asked again when deleting: a role without it is refused and nothing goes.
    exec("INSERT INTO jxc_role (r_sn, r_name, tjgl) VALUES ('100002', '收银员', '111111111111')");
    Comm::roleSn = "100002";
    ui->info("您没有权限进行微信支付宝查询！");
    p.click("btn_Dele");
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_wxfk"), 3);

    // The held list: its own columns, the period and the sum.
    Report report;
    w->preparePrint(report);
    const QString text = report.prepare().plainText();
    for (const char* expected :
         {"微信支付宝付款信息表", "打印日期：", "发生金额", "机器订单号", "XS2108002", "金额合计：20.50"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("操作员IP"));
    EXPECT_EQ(report.variables().value("date1"), "2030-01-01");
    ui->modal("dlgPrintPreview", [](QDialog&) { return int(QDialog::Rejected); });
    p.click("btn_Prin");
    EXPECT_TRUE(ui->finished());

    // On an empty list printing and deleting do nothing (no question, no preview).
    p.type("tKey1", "无此单号");
    p.press(Qt::Key_F2);
    ASSERT_EQ(w->pageGrid(0)->totalRowCount(), 0);
    Comm::roleSn = Comm::kAdminRoleSn;
    p.click("btn_Dele");
    p.click("btn_Prin");
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_wxfk"), 3);
}

}  // namespace
