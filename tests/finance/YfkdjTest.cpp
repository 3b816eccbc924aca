/*
 * Plays an operator at the payables window against the test database. It first lists the
 * registrations under two roles. It then adds a payable for a picked supplier, audits it, and
 * reads the log and the supplier's balance back from the tables.
 */
#include <gtest/gtest.h>

#include "finance/Yfkdj.h"
#include "finance/Yfkdj_Sele.h"
#include "tests/finance/RegisterFixture.h"

namespace {

class YfkdjTest : public RegisterFixture {};

TEST_F(YfkdjTest, PayablesOfTheOperatorsOwnSuppliersUnderTheRestriction) {
    registration("YF24031010001", "300001", "2024-03-10", 10);
    registration("YF24031110001", "300002", "2024-03-11", 20);
    exec("INSERT INTO jxc_role (r_sn, r_name, wlzk) VALUES ('100002', '采购', '111111111111111')");
    exec("UPDATE jxc_xtcs SET cs_shtc = 1");
    // Rereads the parameters, since the line above changed them in the table only.
    Comm::LoadSystemParameters();
    TF_Yfkdj* w = F_Yfkdj();
    const struct {
        const char* role;
        QStringList rows;
    } cases[] = {{"100001", {"YF24031110001", "YF24031010001"}}, {"100002", {"YF24031010001"}}};
    for (const auto& c : cases) {
        Comm::roleSn = c.role;
        w->FormActivate();
        EXPECT_EQ(numbers(*w), c.rows) << c.role;
    }

    // The supplier's side: its own log sentences and the mirrored balance.
    Person p(w);
    pick(p, "tkey", "HL");
    dialog("TF_Yfkdj_Sele", [](Person& q) {
        EXPECT_EQ(q.shown("lblYe"), "0");
        q.type("tje", "12");
    });
    p.click("btn_Add");
    EXPECT_EQ(
        count("SELECT count(*) FROM jxc_log WHERE log_note = '增加未审核应付款，供货商：华联，金额：12'"), 1);
    ui->enter("您确定要审核该应付款信息吗！");
    menuItem(*w, "审核(&Z)")->trigger();
    // The earlier registration of 10 for this supplier is still pending, so the balance is 12 and
    // not 22.
    EXPECT_EQ(num("SELECT ghs_lwje FROM jxc_ghsxx WHERE ghs_sn = '300001'"), 12);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_log WHERE log_note = '审核应付款，供货商：华联，金额：12'"), 1);
}

}  // namespace
