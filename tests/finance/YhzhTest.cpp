#include <gtest/gtest.h>

#include <QLabel>

#include "core/CashBook.h"
#include "core/CommLedgers.h"
#include "finance/Finance.h"
#include "finance/Yhzh.h"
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

}  // namespace
