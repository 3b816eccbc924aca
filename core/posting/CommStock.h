#pragma once
// The goods ledger (stock card) with its moving-average cost, and the small stock routines that the
// postings, the cancellations and the document windows share.
//
// A card is the rows of one goods in one warehouse in (gl_kdrq, id) order. Writers insert a row with
// empty balance columns and call RecomputeGoodsLedger from it; nothing else fills those columns.
// None of these routines opens a transaction: callers run them inside the one of their posting.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

#include "core/database/DBO.h"
#include "core/money/DiscountGoods.h"

namespace Comm {

// Recomputes the card of row `rowId` from that row's date on. Mode "1" leaves the row itself out
// (its caller is about to delete it). Ends by storing the card's final average into kc_cbj while
// the fixed-cost switch cs_cs009 is off.
void RecomputeGoodsLedger(const QString& rowId, const QString& mode = QStringLiteral("0"));
// The same for a card and start date the caller already knows (a posting that has just inserted
// row `rowId`); with leaveRowOut the row is skipped as with mode "1".
void RecomputeGoodsCard(const QString& gSn, const QString& ckSn, const QString& date, qint64 rowId = 0,
                        bool leaveRowOut = false);

// One goods' card in one warehouse.
struct StockCard {
    QString gSn, ckSn;
};
// Recomputes many cards from `date` (as RecomputeGoodsCard) with, unless costs are fixed (cs_cs009),
// the goods' average over all warehouses stored into g_pjjj after each card (GoodsAverageCost): the
// figures of that sequence run card by card, in a few reads and bulk writes. A card without rows
// before the date opens with the average its goods' previous card left. `cards` are in the database's
// order of (g_sn, ck_sn), as "ORDER BY g_sn, ck_sn" reads them.
// When no ledger row lies before `date` the cards are read whole, and their stock rows' kc_xssl (sales
// less customer returns on the card) is set too; the result says whether that happened.
bool RecomputeGoodsCards(const QList<StockCard>& cards, const QString& date);

// A ledger row a posting has just written.
struct PostedLedgerRow {
    qint64 id = 0;
    QString gSn, ckSn, date;  // date as stored in gl_kdrq
};
// The step every posting takes once all its ledger rows are in: each card they belong to is
// recomputed once, from the earliest of them. A card whose new rows are its newest starts at that
// row (the rows before it are already valid); a back-dated one recomputes forward from the date.
// The figures are those RecomputeGoodsLedger gives.
void RecomputePostedRows(const QList<PostedLedgerRow>& rows);

// Cost price of the goods in the warehouse: now, as of a date, and just before a ledger row.
double CurrentCostPrice(const QString& gSn, const QString& ckSn);
double CostPriceAt(const QString& gSn, const QString& ckSn, const QString& date);
// CostPriceAt's inputs as columns of a statement that reads the goods under `alias` anyway (a till's
// scan): the goods' own cost columns and, by subqueries, its ledger and stock rows in the warehouse.
// Their bound values are appended to `params`; CostPriceAtFrom gives the price from such a row.
QString CostPriceAtColumns(const QString& alias, const QString& ckSn, const QString& date,
                           DBO::Params& params);
double CostPriceAtFrom(const DBO::Rows& rows, int row);
double CostPriceBefore(const QString& gSn, const QString& ckSn, const QString& date, const QString& id);

// Makes sure every warehouse has its placeholder stock row and its stock-total row of the month
// ("yyyy-MM"); totals are filled only for rows it had to create.
void EnsureMonthStockRows(const QString& month);
// Stores the warehouse's current stock quantity and value into its stock-total row of the month.
// The repair routine: it sums every stock row of the warehouse.
void UpdateMonthStockTotals(const QString& ckSn, const QString& month);
// Moves the warehouse's stock total of the month by a difference (js_sl and js_zje).
void AddToMonthTotal(const QString& ckSn, const QString& month, double quantity, double value);

// One line's move of a warehouse's stock total (AddToMonthTotal's arguments).
struct MonthTotalMove {
    QString ckSn;
    double quantity = 0, value = 0;
};
// AddToMonthTotal for each move in order, with the same sums; on a server one read and one write.
void AddToMonthTotals(const QString& month, const std::vector<MonthTotalMove>& moves);

// Keeps a warehouse's month total in step with the stock rows a posting or cancel touches, without
// summing the whole warehouse: it makes sure the month's row exists, notes the quantity and value
// (kc_sl, kc_sl x kc_cbj) of the goods before they change, and apply() adds what they moved.
class MonthTotalChange {
public:
    MonthTotalChange(QString ckSn, QString month, QStringList goods);
    void apply();

private:
    QString ckSn_, month_;
    QStringList goods_;
    double quantity_ = 0, value_ = 0;
};

// kc_sl of the goods in the warehouse as text; "0" without a row or value.
QString StockQty(const QString& ckSn, const QString& gSn);

// Whether the document's goods (kind CJ, CT, XS, XT, DB or JH) exceed the book stock of the
// warehouse: the message to show (a question when issuing below zero is allowed, else a refusal),
// empty when every goods has enough or the kind is unknown.
QString StockShortage(const QString& docNo, const QString& ckSn, const QString& kind);
// The same test, with the sale's ("XS") texts, on the goods of a basket that has no lines yet: the
// logged-in operator's scratch rows (jxc_tempspxf) kept for member `hySn`.
QString BasketStockShortage(const QString& ckSn, const QString& hySn);
// The same test on the uses the member's ticked count-card lines take now (jxc_hycs): a consumption
// issues them from the warehouse as a sale does.
QString CountCardStockShortage(const QString& ckSn, const QString& hySn);

// ---- Shared by every posting and cancellation ----

// Adds to the stock row of the goods in the warehouse (kc_sl, kc_zsl, kc_xssl), creating the row
// with `costIfNew` as its kc_cbj when there is none.
void AddToStockRow(const QString& gSn, const QString& ckSn, double addSl, double addZsl, double addXssl,
                   double costIfNew);

// What AddToStockRow adds to one goods' stock row.
struct StockRowAddition {
    QString gSn;
    double addSl = 0, addZsl = 0, addXssl = 0, costIfNew = 0;
};
// AddToStockRow for each row in order, with the same result; on a server in a few statements for the
// whole document instead of one or two per line.
void AddToStockRows(const QString& ckSn, const std::vector<StockRowAddition>& rows);

// The goods-wide average cost over all warehouses: |R(sum(kc_cbj x kc_zsl) / sum(kc_zsl))| at price
// decimals, or -1 when the book quantities sum to 0.
double GoodsAverageCost(const QString& gSn);
// The same for many goods at once, by goods code (a goods without stock rows is absent).
QHash<QString, double> GoodsAverageCosts(const QStringList& goods);

// Decimals of stock values and document totals: cs_jews when cs_zjews is on, else the price decimals.
int StockValueDecimals();

}  // namespace Comm
