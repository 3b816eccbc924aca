#pragma once
// Gifts redeemed for member points: a redemption row, the member's points and a 'dh' issue from the
// gift warehouse, each redemption, change and deletion in one write transaction with its DH number
// drawn inside. The caller asks its questions (stock short) before; the points are tested again here
// because another till may have spent them since.

#include <QString>

namespace Comm {

inline const QString kGiftPointsShortText = QStringLiteral("该会员的积分小于兑换商品的积分，不能兑换！");
inline const QString kGiftChangePointsShortText =
    QStringLiteral("改会员的积分小于兑换商品的积分，不能兑换！");
inline const QString kGiftNoWarehouseText = QStringLiteral("没有指定赠品仓库，不能兑换！");
inline const QString kGiftNegativeText = QStringLiteral("数量不能为负数！");

// The gift's redemption settings as stored now.
struct GiftGoods {
    bool found = false;
    double pointsPerUnit = 0;  // g_zpjf
    QString warehouse;         // g_zpck
};
GiftGoods ReadGiftGoods(const QString& gSn);
// The member's spendable points (0 for an empty value or an unknown member).
double MemberPoints(const QString& hySn);
// kc_sl of the goods in its gift warehouse, 0 without a row.
double GiftStock(const QString& gSn, const QString& ckSn);

// One gift issued under document `no`: a 'dh' ledger row of `quantity` at `cost` for the goods from
// warehouse `ckSn` to the member (empty: nobody), booked by `cashier`, then the stock row, g_kc,
// the stock card and the warehouse's month total moved by it. Runs inside the caller's transaction.
struct GiftIssue {
    QString no, gSn, ckSn, hySn;
    double quantity = 0, cost = 0;
    QString note, cashier;
};
void IssueGiftLine(const GiftIssue& issue);

// Redeems the gift lines the logged-in cashier collected under `no` (jxc_dhzp) from warehouse `ckSn`:
// one jxc_dhd row with their pieces and points, the member's points taken (`memberNo` empty: an
// ordinary customer, nobody's points) and a 'dh' issue of each line at the warehouse's cost. One
// transaction: the points are read, compared and taken inside it, so two tills cannot spend the same
// points; points short is a Refusal with nothing written.
void RedeemGiftLines(const QString& no, const QString& ckSn, const QString& memberNo);

// The issue step shared by every gift exchange: one 'dh' ledger row of `quantity` for the goods from
// warehouse `ckSn` for the member, the stock row, g_kc and the stock card moved by it, the log line
// `logText` + DH number + count, and the warehouse's month total. Runs inside the caller's
// transaction; returns the DH number.
QString IssueGift(const QString& gSn, const QString& ckSn, const QString& hySn, double quantity,
                  const QString& note, const QString& logText);

// Redeems `quantity` of the gift for the member. Refuses (Refusal) a negative quantity, points short
// and a gift without warehouse with nothing written. Returns the DH number.
QString RedeemGift(const QString& hySn, const QString& gSn, qint64 quantity);
// Sets redemption `id` to `quantity`: the member who redeemed gets back the points the row took and
// pays the new quantity at the row's own points per unit; the stock moves by a further 'dh' row in the
// warehouse of the redemption's own 'dh' row, whatever the goods' gift mark says now.
QString ChangeGiftRedemption(qint64 id, qint64 quantity);
// Removes redemption `id`: its stored points go back to the member who redeemed, the stock by an
// opposite 'dh' row into the warehouse the redemption took it from.
QString DeleteGiftRedemption(qint64 id);

}  // namespace Comm
