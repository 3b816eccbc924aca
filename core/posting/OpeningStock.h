#pragma once
// Opening stock: a goods put into a warehouse with a quantity and a cost before any business, without
// a document. The entry writes the stock row, raises the goods' and the month's totals, sets the
// goods' prices to the cost and writes one "qc" ledger row dated five years back, so every later
// document finds the opening quantity before it.
//
// Each routine is one transaction (nested as a savepoint inside a caller's) and asks its refusals
// under the write lock: two operators entering one goods, or a till selling it meanwhile, are seen.
#include <QString>
#include <QStringList>
#include <functional>

namespace Comm {

// The date of opening-stock ledger rows: January 1st five years before today's year.
QString OpeningStockDate();

// Whether a numbered ledger row of the goods exists in the warehouse: the entry is fixed then.
bool HasStockBusiness(const QString& gSn, const QString& ckSn);

// Enters `quantity` at `cost`. Refuses ("当前仓库中已存在该商品，不能重复建账！") when the goods has a stock
// row in the warehouse already.
void EnterOpeningStock(const QString& gSn, const QString& ckSn, double quantity, double cost);

// Changes an entry to `quantity` at `cost`: the stock row, the goods' opening ledger rows and prices;
// the goods' total and the month's row move by the difference to the stock row as it stands now.
// Refuses when the goods has had business in the warehouse or is no longer stocked there.
void ChangeOpeningStock(const QString& gSn, const QString& ckSn, double quantity, double cost);

// Deletes an entry: the stock row and every ledger row of the goods in the warehouse; the goods' total
// and the month's quantity and value go down by the stock row. Nothing is deleted when a purchase
// receipt, a sale or a ledger row other than the opening one names the goods in the warehouse: false
// then, with the number of the first such document in `usedBy`.
bool DeleteOpeningStock(const QString& gSn, const QString& ckSn, QString* usedBy = nullptr);

// The bulk entry: every goods (disabled ones too, not the discount goods) without a stock row in the
// warehouse, of exactly the class `gcSn` or of every class when it is empty, in code order, each
// entered at `quantity` and its preset purchase price in a transaction of its own, so a till never
// waits out the run and a stopped run can be repeated. A goods that fails stays as it was and is named
// in `failed` (code, name and the reason); the others go on.
struct OpeningBulkResult {
    int entered = 0;
    QStringList failed;
};
OpeningBulkResult EnterOpeningStockBulk(const QString& ckSn, const QString& gcSn, double quantity,
                                        const std::function<void(int done, int total)>& progress = {});

}  // namespace Comm
