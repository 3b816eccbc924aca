#pragma once
#include <QString>

namespace Comm {

// Computes the staff commission of a period into the scratch table jxc_jxchz under `operatorName`,
// replacing that operator's earlier rows (other operators' rows are untouched). One row per staff
// member and kind:
//   "1001" 业务员按销售额提成      staff on the sales-amount rule: due, received, commission on received
//   "1002" 业务员按销售额提成欠款  the same staff: received - due and its commission (kept when not 0)
//   "2001" 业务员按利润提成        staff on the profit rule: profit and commissionable profit
//   "3001" 商品按件提成 / "4001" 商品按金额提成 / "5001" 商品按利润提成   goods with their own rule
// `from` and `to` are "yyyy-MM-dd"; the last day counts whole. One transaction: all rows or none.
struct CommissionScope {
    QString staffSn = QStringLiteral("-1");  // one staff member's number; "-1" all
    // 0 every kind; 1 staff by sales amount (1001, 1002); 2 staff by profit (2001); 3 goods per piece;
    // 4 goods by amount; 5 goods by profit
    int kind = 0;
    // When set, only documents and ledger rows of warehouses whose operator list holds this operator
    // number count (the operator-warehouse binding); collections belong to no warehouse and always count.
    QString boundOperatorSn;
    // The profit rule's fifth sum: sale rows of the discount goods and of gift lines ("…(赠品)") count
    // with their whole profit, once, through it alone. The daily mail leaves it off.
    bool giftAndDiscountSum = false;
};
void BuildCommissionRows(const QString& operatorName, const QString& from, const QString& to,
                         const CommissionScope& scope = {});

}  // namespace Comm
