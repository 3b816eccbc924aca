#include <QComboBox>
#include <map>

#include "core/money/CommCommission.h"
#include "frontdesk/Posxs_Tc.h"
#include "tests/frontdesk/PosFixture.h"
#include "tests/support/Person.h"

namespace {

using Key = std::pair<QString, QString>;  // staff number, kind
// hz_kc, hz_kczje, hz_rksl, hz_rkzje, hz_cksl, hz_ckzje
using Figures = std::vector<double>;

// Four staff members of March 2024, one per rule: 张三 on the sales amount (5 %), 李四 on profit above
// 2 a unit (10 %), 王五 on profit without a minimum (10 %), 赵六 at rate 0; goods T0 under the staff
// rule, T1 per piece (2 a piece), T2 by amount (5 %).
class Posxs_TcTest : public PosFixture {
protected:
    void SetUp() override {
        PosFixture::SetUp();
        exec(
            "INSERT INTO jxc_user (u_sn, u_name, u_tcfs, u_tc, u_zdlr, u_xs, u_jy) VALUES "
            "('100002', '张三', 0, 5, 0, 1, 0), ('100003', '李四', 1, 10, 2, 1, 0), "
            "('100004', '王五', 1, 10, 0, 1, 0), ('100005', '赵六', 1, 0, 0, 1, 0)");
        exec(
            "INSERT INTO jxc_goods (g_sn, g_name, g_tclb, g_tc, g_kc) VALUES ('T0', '茶壶', 0, 0, 0), "
            "('T1', '茶盘', 1, 2, 0), ('T2', '茶饼', 2, 5, 0)");
        // 张三's sale, paid in full, with a by-amount line that earns on its own rule; one of February.
        exec(
            "INSERT INTO jxc_lsxsd (gl_djh, ls_zt, ls_xsrq, ck_sn, u_sn, ls_status, ls_yfje, ls_sfje) VALUES "
            "('XS8', 'pf', '2024-03-05', '100001', '100002', 1, 200, 200), "
            "('XS9', 'pf', '2024-02-05', '100001', '100002', 1, 90, 90)");
        exec("INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_sl, ls_zje, t_zp) VALUES ('XS8', 'T2', 1, 50, '')");
        exec(
            "INSERT INTO jxc_ysyfk (gl_djh, k_type, k_rq, k_djlx, k_yfje, k_sfje, u_sn) VALUES "
            "('XS8', 'kh', '2024-03-05', 'XS', 200, 200, '100002'), "
            "('XS9', 'kh', '2024-02-05', 'XS', 90, 90, '100002')");
        ledger("xs", "李四", "T0", "茶壶", 6, 1, 4, 5, 10);  // unit profit 2: not above the minimum
        ledger("xs", "李四", "T0", "茶壶", 7, 1, 4, 2, 6);   // 3: (3 - 2) x 2
        ledger("xs", "李四", "00000000", "优惠商品", -1, 1, 0, 1, -1);  // the discount goods: once, whole
        ledger("xs", "王五", "T0", "茶壶", 10, 0.8, 4, 5, 20);          // at its discounted price
        ledger("xs", "王五", "T0", "茶壶(赠品)", 0, 1, 4, 1, -4);       // a gift line: once
        ledger("xt", "王五", "T0", "茶壶", 10, 1, 4, -1, -6);
        ledger("xs", "赵六", "T0", "茶壶", 10, 1, 4, 1, 6);  // rate 0: no staff kinds
        ledger("xs", "赵六", "T1", "茶盘", 10, 1, 4, 3, 18);
        ledger("xt", "赵六", "T1", "茶盘", 10, 1, 4, -1, -6);  // a return lowers pieces and commission
        ledger("xs", "赵六", "T2", "茶饼", 100, 1, 60, 1, 40);
        exec("INSERT INTO jxc_jxchz (a_name, g_sn, hz_flag, hz_kc) VALUES ('zhao', 'X', '9', 1)");
    }
    static void ledger(const char* flag, const char* staff, const char* sn, const char* name, double dj,
                       double dzl, double cbj, double sl, double lr) {
        exec(
            "INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, gl_dj, gl_dzl, gl_cbj, "
            "gl_sl, "
            "gl_zje, gl_lr, u_name, ck_sn) VALUES (?, 'D1', '2024-03-06', ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "'100001')",
            {QLatin1String(flag), QLatin1String(sn), QString::fromUtf8(name), dj, dzl, cbj, sl, dj * dzl * sl,
             lr, QString::fromUtf8(staff)});
    }
    static std::map<Key, Figures> rows(const QString& operatorName = QStringLiteral("admin")) {
        std::map<Key, Figures> out;
        const DBO::Rows r = DBO::OpenSelectSql(
            "SELECT * FROM jxc_jxchz WHERE a_name = ? ORDER BY g_sn, hz_flag", {operatorName});
        for (int i = 0; i < r.count(); ++i) {
            Figures f;
            for (const char* c : {"hz_kc", "hz_kczje", "hz_rksl", "hz_rkzje", "hz_cksl", "hz_ckzje"})
                f.push_back(std::round(r.value(i, c).toDouble() * 10000) / 10000);
            out[{r.text(i, "g_sn"), r.text(i, "hz_flag")}] = f;
        }
        return out;
    }
    static std::map<Key, Figures> allKinds() {
        return {
            {{"100002", "1001"}, {150, 150, 0, 0, 0, 7.5}},  // paid in full: no "1002"
            {{"100003", "2001"}, {0, 0, 5, 1, 0, 0.1}},     {{"100004", "2001"}, {0, 0, 10, 10, 0, 1}},
            {{"100005", "3001"}, {0, 0, 0, 0, 2, 4}},       {{"100005", "4001"}, {100, 100, 0, 0, 0, 5}},
        };
    }
};

TEST_F(Posxs_TcTest, EveryKindCountsGiftsAndDiscountsOnceAndOnlyTheOperatorsRows) {
    Comm::CommissionScope scope;
    scope.giftAndDiscountSum = true;
    Comm::BuildCommissionRows(QStringLiteral("admin"), QStringLiteral("2024-03-01"),
                              QStringLiteral("2024-03-31"), scope);
    EXPECT_EQ(rows(), allKinds());
    EXPECT_EQ(rows(QStringLiteral("zhao")).size(), 1u);
    // The daily mail's sums leave the fifth out: the discount goods below the minimum count nowhere.
    Comm::BuildCommissionRows(QStringLiteral("admin"), QStringLiteral("2024-03-01"),
                              QStringLiteral("2024-03-31"));
    std::map<Key, Figures> mail = allKinds();
    mail[{"100003", "2001"}] = {0, 0, 6, 2, 0, 0.2};
    EXPECT_EQ(rows(), mail);
}

TEST_F(Posxs_TcTest, WindowComputesTheMonthAndKeepsItsKindChoice) {
    TF_Posxs_Tc* w = F_Posxs_Tc();
    w->FormActivate();
    EXPECT_EQ(rows(), allKinds());
    EXPECT_EQ(column(*w, 0, "g_sn"), (QStringList{"100002", "100003", "100004", "100005", "100005"}));
    EXPECT_EQ(column(*w, 0, "hz_txt2")[4], "商品按金额提成");
    EXPECT_EQ(column(*w, 0, "hz_txt1")[0], "张三");
    Person p(w);
    EXPECT_EQ(p.shown("btnQuery"), "统计(F2)");
    p.choose("comKind", "商品按件数提成");
    p.press(Qt::Key_F2);
    EXPECT_EQ(column(*w, 0, "hz_flag"), QStringList{"3001"});
    // Reopened: the period and staff reset, the kind stays.
    w->FormActivate();
    EXPECT_EQ(p.shown("comKind"), "商品按件数提成");
    EXPECT_EQ(column(*w, 0, "hz_flag"), QStringList{"3001"});
    p.choose("comKind", "全部类别");
    p.choose("comStaff", "王五");
    p.press(Qt::Key_F2);
    EXPECT_EQ(column(*w, 0, "hz_flag"), QStringList{"2001"});
    EXPECT_EQ(rows(QStringLiteral("zhao")).size(), 1u);
}

}  // namespace
