#include <gtest/gtest.h>

#include <QLabel>

#include "core/money/CashBook.h"
#include "core/money/CommLedgers.h"
#include "finance/ExpenseBook.h"
#include "finance/Yhzh.h"
#include "finance/Ysksk.h"
#include "platform/NumberEdit.h"
#include "tests/finance/RegisterFixture.h"

namespace {

// The accounts window as the cash ledger's "期初建账" opens it.
class YhzhTest : public RegisterFixture {
protected:
    void SetUp() override {
        RegisterFixture::SetUp();
        exec("UPDATE jxc_xjyh SET xj_rq = '2024-03-01'");
    }
    TF_Yhzh* open() {
        TF_Yhzh* w = F_Yhzh();
        w->FormActivate();
        return w;
    }
    static void rowOf(Person& p, const TF_Yhzh& w, const QString& name) {
        for (int r = 0; r < w.grid()->totalRowCount(); ++r)
            if (w.model()->text(r, QStringLiteral("yh_name")) == name) {
                p.clickCell(QStringLiteral("cxGrid1"), r, QStringLiteral("yh_name"));
                return;
            }
        ADD_FAILURE() << "no account " << name.toStdString();
    }
};

TEST_F(YhzhTest, AddingTypesAnAccountWithItsOpeningAndRefusesDuplicates) {
    TF_Yhzh* w = open();
    Person p(w);
    ui->modal("TF_Yhzh_Add", [this](QDialog& d) {
        Person q(&d);
        q.type("tname", "现金");
        ui->info("账户类型必须填写！");
        q.press(Qt::Key_F5);
        // The seeded "工行合计 " ends in a blank: typed without it, it is the same type.
        q.type("tname", "农行帐号");
        q.type("ttype", "工行合计");
        ui->info("账户名称或账户类型不能重复！");
        q.press(Qt::Key_F5);
        q.type("tname", "现金");
        q.type("ttype", "农行合计");
        ui->info("账户名称或账户类型不能重复！");
        q.press(Qt::Key_F5);
        q.type("tname", " 农行帐号 ");
        q.type("tzje", "1000");
        q.tab();
        q.type("tnote", "基本户");
        q.press(Qt::Key_F5);
        return d.result();
    });
    p.click("btnAdd");
    EXPECT_EQ(text("SELECT yh_sn || yh_type || yh_note FROM jxc_yhzh WHERE yh_name = '农行帐号'"),
              "100004农行合计基本户");
    EXPECT_EQ(Comm::CashBalance("农行帐号"), "1000");
    EXPECT_EQ(text("SELECT xj_dlx || xj_chk || xj_rq FROM jxc_xjyh WHERE xj_kmmc = '农行帐号'"),
              "期初金额12024-03-20");
    EXPECT_EQ(w->grid()->totalRowCount(), 4);
    // A second account of that type is refused even under a new name.
    ui->modal("TF_Yhzh_Add", [this](QDialog& d) {
        Person q(&d);
        q.type("ttype", "农行合计");
        q.type("tname", "农行二户");
        ui->info("账户名称或账户类型不能重复！");
        q.press(Qt::Key_F5);
        q.press(Qt::Key_Escape);
        return d.result();
    });
    p.click("btnAdd");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_yhzh"), 4);
}

TEST_F(YhzhTest, ModifyHidesTheAmountOnceTheAccountHasBusinessAndRenamesTheLedger) {
    TF_Yhzh* w = open();
    Person p(w);
    rowOf(p, *w, "现金");
    ui->info("“现金”不能修改！");
    p.click("btnModi");
    ui->info("“现金”不能删除！");
    p.click("btnDele");

    Comm::AuditCashDocument(Comm::SaveCashDocument({"XJ", "2024-03-05", "工行帐号", "", "默认员工", "", 70}));
    rowOf(p, *w, "工行帐号");
    dialog("TF_Yhzh_Modi", [](Person& q) {
        EXPECT_FALSE(q.find<NumberEdit>("tzje")->isVisible());
        q.type("tname", "工商银行");
    });
    p.click("btnModi");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_xjyh WHERE xj_kmmc = '工商银行'"), 2);
    EXPECT_EQ(Comm::CashBalance("工商银行"), "70");

    // The opening raised from 0 to 200 lifts the later balance, after the warning.
    rowOf(p, *w, "工商银行");
    ui->enter("该银行账户已有业务发生，\r\n\r\n建立期初帐将会改变该账户的余额，\r\n\r\n是否继续？");
    dialog("TF_Yhzh_Qcjz", [](Person& q) {
        EXPECT_EQ(q.shown("lblName"), "工商银行");
        q.type("tfyje", "200");
    });
    p.click("btnQcje");
    EXPECT_EQ(Comm::CashBalance("工商银行"), "270");
    EXPECT_EQ(num("SELECT yh_zje FROM jxc_yhzh WHERE yh_name = '工商银行'"), 200);

    ui->info("该账户已发生过业务，不能删除！");
    p.click("btnDele");
    rowOf(p, *w, "建行帐号");
    ui->enter("您确定要删除该银行账户吗！");
    p.click("btnDele");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_xjyh WHERE xj_kmmc = '建行帐号'"), 0);
    EXPECT_EQ(w->grid()->totalRowCount(), 2);
}

// Money cannot miss its account: a pending collection follows the account's new name, and one whose
// account is gone is refused at its audit and its save until it names one the list shows.
TEST_F(YhzhTest, PendingCollectionsFollowARenamedAccountAndNeverReachAMissingOne) {
    TF_Ysksk* collections = F_Ysksk();
    collections->FormActivate();
    Person c(collections);
    // A collection from 张三 typed into its dialog.
    const auto collect = [&](const QString& amount, const QString& account) {
        pick(c, "tKhName1", "ZS");
        dialog("TF_Ysksk_Sele", [amount, account](Person& q) {
            q.type("tje", amount);
            q.choose("comYhzh", account);
        });
        c.click("btn_Add");
    };
    collect("10", "工行帐号");
    const QString first = "SK24032010001";
    // A pending expense voucher paid from the same account.
    const QString voucher =
        Finance::SaveExpenseVoucher({false, "2024-03-20", "运费", "100001", "100001", "工行帐号", "", 3});

    TF_Yhzh* w = open();
    Person p(w);
    rowOf(p, *w, "工行帐号");
    dialog("TF_Yhzh_Modi", [](Person& q) { q.type("tname", "工商银行"); });
    p.click("btnModi");
    EXPECT_EQ(text("SELECT k_fkfs FROM jxc_ysyfk_dj WHERE gl_djh = ?", {first}), "工商银行");
    EXPECT_EQ(text("SELECT fy_kmmc FROM jxc_yyfy WHERE gl_djh = ?", {voucher}), "工商银行");

    collections->FormActivate();
    ui->enter("您确定要审核该收款信息吗！");
    menuItem(*collections, "审核(&Z)")->trigger();
    EXPECT_EQ(text("SELECT xj_kmmc FROM jxc_xjyh WHERE gl_djh = ?", {first}), "工商银行");
    EXPECT_EQ(Comm::CashBalance("工商银行"), "10");
    ASSERT_TRUE(Finance::AuditExpenseVoucher(voucher));
    EXPECT_EQ(Comm::CashBalance("工商银行"), "7");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_xjyh WHERE xj_kmmc = '工行帐号'"), 0);

    // An account without business is deleted while a pending collection names it.
    dialog("TF_Yhzh_Add", [](Person& q) {
        q.type("ttype", "农行合计");
        q.type("tname", "农行帐号");
    });
    p.click("btnAdd");
    collect("20", "农行帐号");
    const QString second = "SK24032010002";
    w->FormActivate();
    rowOf(p, *w, "农行帐号");
    ui->enter("您确定要删除该银行账户吗！");
    p.click("btnDele");

    collections->FormActivate();
    collections->grid()->locate(QStringLiteral("gl_djh"), second);
    ui->enter("您确定要审核该收款信息吗！").info("收款账户不存在！");
    menuItem(*collections, "审核(&Z)")->trigger();
    EXPECT_EQ(text("SELECT k_check FROM jxc_ysyfk_dj WHERE gl_djh = ?", {second}), "0");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_xjyh WHERE gl_djh = ?", {second}), 0);
    // The modify dialog shows no account and will not save the empty one.
    ui->modal("TF_Ysksk_Sele", [this](QDialog& d) {
        Person q(&d);
        EXPECT_EQ(q.shown("comYhzh"), "");
        ui->info("收款账户不存在！");
        q.press(Qt::Key_F5);
        q.choose("comYhzh", "现金");
        q.press(Qt::Key_F5);
        return d.result();
    });
    c.click("btn_Modi");
    ui->enter("您确定要审核该收款信息吗！");
    menuItem(*collections, "审核(&Z)")->trigger();
    EXPECT_EQ(text("SELECT xj_kmmc FROM jxc_xjyh WHERE gl_djh = ?", {second}), "现金");
    // Every posted amount sits on an account the list shows.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_xjyh x WHERE NOT EXISTS "
                    "(SELECT 1 FROM jxc_yhzh a WHERE a.yh_name = x.xj_kmmc)"),
              0);
}

}  // namespace
