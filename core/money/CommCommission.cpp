#include "core/money/CommCommission.h"

#include <vector>

#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/state/CommRights.h"

namespace Comm {

namespace {

// One kind of commission row: its text, code and commission kind (CommissionScope::kind), the staff
// columns and the amounts as SQL expressions over the source rows, and the source (FROM ... WHERE,
// grouped by staff). Amounts left empty are 0.
struct CommissionKind {
    const char* text = "";
    const char* flag = "";
    int kind = 0;
    QString staffSn, staffName;
    QString kc, kczje, rksl, rkzje, cksl, ckzje, glkc, glkczje;
    QString source;
    QString warehouse;       // the source's warehouse column; empty: no warehouse to bind
    bool fromPeriod = true;  // the source takes the period and the staff (else the operator's own rows)
};

CommissionKind kindOf(const char* text, const char* flag, int kind) {
    CommissionKind k;
    k.text = text;
    k.flag = flag;
    k.kind = kind;
    k.staffSn = QStringLiteral("u.u_sn");
    k.staffName = QStringLiteral("MAX(u.u_name)");
    return k;
}

const char* const kByAmount = "业务员按销售额提成";
const char* const kByProfit = "业务员按利润提成";

// Staff taking part in the staff rules: sales amount (0) or profit (1) with a rate above 0.
QString staffOnRule(int rule) { return QStringLiteral("u.u_tcfs = %1 AND u.u_tc > 0").arg(rule); }

// The intermediate "101" rows: one per staff member from each of five sources.
std::vector<CommissionKind> byAmountSources() {
    const QString staff = staffOnRule(0);
    const QString rate = QStringLiteral("MAX(u.u_tc)");
    auto fromLedger = [&](const QString& joins, const QString& where, const QString& warehouse) {
        CommissionKind k = kindOf(kByAmount, "101", 1);
        k.kc = QStringLiteral("SUM(k.k_yfje)");
        k.kczje = QStringLiteral("SUM(k.k_sfje)");
        k.ckzje = QStringLiteral("SUM(k.k_sfje) * %1 * 0.01").arg(rate);
        k.glkczje = rate;
        k.source = QStringLiteral(
                       "FROM jxc_ysyfk k %1 JOIN jxc_user u ON u.u_sn = k.u_sn WHERE k.k_type = 'kh' AND %2 "
                       "AND k.k_rq >= ? AND k.k_rq <= ? AND %3")
                       .arg(joins, where, staff);
        k.warehouse = warehouse;
        return k;
    };
    // Lines of goods that earn their own commission leave the staff's amount: out with sales, back
    // with customer returns.
    auto ownRuleLines = [&](const QString& z, const QString& source) {
        CommissionKind k = kindOf(kByAmount, "101", 1);
        k.kc = k.kczje = z;
        k.ckzje = QStringLiteral("%1 * %2 * 0.01").arg(z, rate);
        k.glkczje = rate;
        k.source = source.arg(staff);
        k.warehouse = QStringLiteral("d.ck_sn");
        return k;
    };
    const QString sale = QStringLiteral("d.ck_sn");
    return {
        fromLedger(QStringLiteral("JOIN jxc_lsxsd d ON d.gl_djh = k.gl_djh"),
                   QStringLiteral("d.ls_status = 1"), sale),
        fromLedger(QStringLiteral("JOIN jxc_xsthd d ON d.gl_djh = k.gl_djh"),
                   QStringLiteral("d.th_status = 1"), sale),
        // Registrations and collections belong to no warehouse.
        fromLedger(QString(), QStringLiteral("k.k_djlx IN ('YS', 'SK')"), QString()),
        ownRuleLines(
            QStringLiteral("-SUM(l.ls_zje)"),
            QStringLiteral("FROM jxc_lsxsd d JOIN jxc_lsxssp l ON l.gl_djh = d.gl_djh "
                           "JOIN jxc_goods g ON g.g_sn = l.g_sn JOIN jxc_user u ON u.u_sn = d.u_sn "
                           "WHERE d.ls_status = 1 AND d.ls_xsrq >= ? AND d.ls_xsrq <= ? "
                           "AND COALESCE(g.g_tclb, 0) <> 0 AND COALESCE(l.t_zp, '') <> '赠品' AND %1")),
        ownRuleLines(QStringLiteral("SUM(l.th_zje)"),
                     QStringLiteral("FROM jxc_xsthd d JOIN jxc_xsthsp l ON l.gl_djh = d.gl_djh "
                                    "JOIN jxc_goods g ON g.g_sn = l.g_sn JOIN jxc_user u ON u.u_sn = d.u_sn "
                                    "WHERE d.th_status = 1 AND d.th_xsrq >= ? AND d.th_xsrq <= ? "
                                    "AND COALESCE(g.g_tclb, 0) <> 0 AND %1")),
    };
}

// Per staff member, over the operator's intermediate rows of `flag`.
CommissionKind totalOf(const char* text, const char* flag, int kind, const char* intermediate) {
    CommissionKind k = kindOf(text, flag, kind);
    k.staffSn = QStringLiteral("g_sn");
    k.staffName = QStringLiteral("MAX(hz_txt1)");
    k.source =
        QStringLiteral("FROM jxc_jxchz WHERE a_name = ? AND hz_flag = '%1'").arg(QLatin1String(intermediate));
    k.fromPeriod = false;
    return k;
}

std::vector<CommissionKind> byAmountTotals() {
    const QString rate = QStringLiteral("MAX(hz_glkczje)");
    CommissionKind total = totalOf(kByAmount, "1001", 1, "101");
    total.kc = QStringLiteral("SUM(hz_kc)");
    total.kczje = QStringLiteral("SUM(hz_kczje)");
    total.ckzje = QStringLiteral("SUM(hz_ckzje)");
    total.glkczje = rate;
    // What is still owed, negative: the commission it holds back.
    CommissionKind owed = totalOf("业务员按销售额提成欠款", "1002", 1, "101");
    const QString z = QStringLiteral("(SUM(hz_kczje) - SUM(hz_kc))");
    owed.kczje = z;
    owed.ckzje = QStringLiteral("%1 * %2 * 0.01").arg(z, rate);
    owed.glkczje = rate;
    return {total, owed};
}

// The intermediate "201" rows: sale and return rows of goods under the staff rule, with a minimum
// profit per unit (only the rows above it count) or without one; with the fifth sum, the sale rows of
// the discount goods and of gift lines count there alone, whole.
std::vector<CommissionKind> byProfitSources(bool giftAndDiscountSum) {
    const QString minimum = QStringLiteral("COALESCE(u.u_zdlr, 0)");
    const QString giftOrDiscount =
        QStringLiteral("(gl.g_sn = '00000000' OR COALESCE(gl.g_name, '') LIKE '%(赠品)')");
    const QString ownSum = giftAndDiscountSum ? QStringLiteral(" AND NOT ") + giftOrDiscount : QString();
    const QString groups[] = {
        QStringLiteral("gl.gl_flag = 'xs' AND %1 <> 0 AND gl.gl_dj - gl.gl_cbj > %1") + ownSum,
        QStringLiteral("gl.gl_flag = 'xt' AND %1 <> 0 AND gl.gl_dj - gl.gl_cbj > %1"),
        QStringLiteral("gl.gl_flag = 'xs' AND %1 = 0") + ownSum,
        QStringLiteral("gl.gl_flag = 'xt' AND %1 = 0"),
    };
    const auto kindOver = [&](const QString& group) {
        CommissionKind k = kindOf(kByProfit, "201", 2);
        k.rksl = QStringLiteral("SUM(gl.gl_lr)");
        k.glkc = QStringLiteral("MAX(%1)").arg(minimum);
        k.glkczje = QStringLiteral("MAX(u.u_tc)");
        k.source =
            QStringLiteral(
                "FROM jxc_goodslist gl JOIN jxc_goods g ON g.g_sn = gl.g_sn "
                "JOIN jxc_user u ON u.u_name = gl.u_name "
                "WHERE COALESCE(g.g_tclb, 0) = 0 AND gl.gl_kdrq >= ? AND gl.gl_kdrq <= ? AND %1 AND %2")
                .arg(staffOnRule(1), group);
        k.warehouse = QStringLiteral("gl.ck_sn");
        return k;
    };
    std::vector<CommissionKind> kinds;
    for (const QString& group : groups) {
        CommissionKind k = kindOver(group.arg(minimum));
        k.rkzje = QStringLiteral("SUM((gl.gl_dj * COALESCE(gl.gl_dzl, 1) - gl.gl_cbj - %1) * gl.gl_sl)")
                      .arg(minimum);
        kinds.push_back(k);
    }
    if (giftAndDiscountSum) {
        CommissionKind k = kindOver(QStringLiteral("gl.gl_flag = 'xs' AND ") + giftOrDiscount);
        k.rkzje = k.rksl;
        kinds.push_back(k);
    }
    return kinds;
}

CommissionKind byProfitTotal() {
    CommissionKind k = totalOf(kByProfit, "2001", 2, "201");
    k.rksl = QStringLiteral("SUM(hz_rksl)");
    k.rkzje = QStringLiteral("SUM(hz_rkzje)");
    k.ckzje = QStringLiteral("SUM(hz_rkzje) * MAX(hz_glkczje) * 0.01");
    k.glkc = QStringLiteral("MAX(hz_glkc)");
    k.glkczje = QStringLiteral("MAX(hz_glkczje)");
    return k;
}

// Goods with their own rule, for whoever handled the sale or return, whatever his own rule.
CommissionKind goodsRule(const char* text, const char* flag, int goodsClass) {
    CommissionKind k = kindOf(text, flag, goodsClass + 2);
    k.source =
        QStringLiteral(
            "FROM jxc_goodslist gl JOIN jxc_goods g ON g.g_sn = gl.g_sn "
            "JOIN jxc_user u ON u.u_name = gl.u_name "
            "WHERE gl.gl_flag IN ('xs', 'xt') AND g.g_tclb = %1 AND gl.gl_kdrq >= ? AND gl.gl_kdrq <= ?")
            .arg(goodsClass);
    k.warehouse = QStringLiteral("gl.ck_sn");
    return k;
}

std::vector<CommissionKind> goodsRules() {
    CommissionKind perPiece = goodsRule("商品按件提成", "3001", 1);
    perPiece.cksl = QStringLiteral("SUM(gl.gl_sl)");
    perPiece.ckzje = QStringLiteral("SUM(gl.gl_sl * g.g_tc)");
    CommissionKind byAmount = goodsRule("商品按金额提成", "4001", 2);
    byAmount.kc = byAmount.kczje = QStringLiteral("SUM(gl.gl_zje)");
    byAmount.ckzje = QStringLiteral("SUM(gl.gl_zje * g.g_tc) * 0.01");
    CommissionKind byProfit = goodsRule("商品按利润提成", "5001", 3);
    byProfit.rksl = byProfit.rkzje = QStringLiteral("SUM(gl.gl_lr)");
    byProfit.ckzje = QStringLiteral("SUM(gl.gl_lr * g.g_tc) * 0.01");
    return {perPiece, byAmount, byProfit};
}

QString amount(const QString& expr) {
    return expr.isEmpty() ? QStringLiteral("0") : QStringLiteral("COALESCE(%1, 0)").arg(expr);
}

struct Run {
    QString operatorName, from, end;
    CommissionScope scope;
};

void appendRows(const CommissionKind& k, const Run& run) {
    QString sql =
        QStringLiteral(
            "INSERT INTO jxc_jxchz (a_name, g_sn, hz_txt1, hz_txt2, hz_flag, hz_kc, hz_kczje, hz_rksl, "
            "hz_rkzje, hz_cksl, hz_ckzje, hz_glkc, hz_glkczje) SELECT ?, %1, %2, '%3', '%4', %5, %6, %7, %8, "
            "%9, %10, %11, %12 ")
            .arg(k.staffSn, k.staffName, QString::fromUtf8(k.text), QLatin1String(k.flag), amount(k.kc),
                 amount(k.kczje), amount(k.rksl), amount(k.rkzje), amount(k.cksl))
            .arg(amount(k.ckzje), amount(k.glkc), amount(k.glkczje)) +
        k.source;
    DBO::Params params{run.operatorName};
    if (k.fromPeriod) {
        params << run.from << run.end;
        if (run.scope.staffSn != QLatin1String("-1")) {
            sql += QStringLiteral(" AND u.u_sn = ?");
            params << run.scope.staffSn;
        }
        if (!run.scope.boundOperatorSn.isEmpty() && !k.warehouse.isEmpty()) {
            sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM jxc_ckxx w WHERE w.ck_sn = %1 AND %2)")
                       .arg(k.warehouse, OperatorListCondition(QStringLiteral("ck_asn")));
            params << OperatorListParam(run.scope.boundOperatorSn);
        }
    } else {
        params << run.operatorName;
    }
    DBO::ExecSqlText(sql + QStringLiteral(" GROUP BY ") + k.staffSn, params);
}

}  // namespace

void BuildCommissionRows(const QString& operatorName, const QString& from, const QString& to,
                         const CommissionScope& scope) {
    std::vector<CommissionKind> kinds = byAmountSources();
    for (const CommissionKind& k : byAmountTotals()) kinds.push_back(k);
    for (const CommissionKind& k : byProfitSources(scope.giftAndDiscountSum)) kinds.push_back(k);
    kinds.push_back(byProfitTotal());
    for (const CommissionKind& k : goodsRules()) kinds.push_back(k);
    const Run run{operatorName, from, to + QStringLiteral(" 23:59:59"), scope};

    Transaction tx;
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_jxchz WHERE a_name = ?"), {operatorName});
    for (const CommissionKind& k : kinds)
        if (scope.kind == 0 || scope.kind == k.kind) appendRows(k, run);
    // The intermediate rows go, and an owed row that holds back nothing (sums of amounts in binary
    // floating point may leave a trace instead of an exact 0).
    DBO::ExecSqlText(
        QStringLiteral("DELETE FROM jxc_jxchz WHERE a_name = ? AND (hz_flag IN ('101', '201') OR "
                       "(hz_flag = '1002' AND ABS(hz_ckzje) < 0.0000005))"),
        {operatorName});
    tx.commit();
}

}  // namespace Comm
