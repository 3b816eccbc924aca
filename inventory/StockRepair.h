#pragma once
// The stock maintenance writes: rebuilding the stock cards from a date, setting an average cost by
// hand, and aligning stock quantities with the cards. Each card, stock row or step is all or nothing on
// its own and no transaction holds the lock for long, so a till's sale never waits out a whole run and
// a repeated run finishes the job.
#include <QString>
#include <QStringList>
#include <functional>

namespace StockRepair {

// ---- Recomputation ----
struct RecomputeResult {
    int cards = 0;                    // cards walked
    QStringList failed;               // the cards that failed: goods code, name and warehouse
    double longestTransactionMs = 0;  // the longest the write lock was held at a time
};
// Deletes the opening and carry-forward rows and the old synchronisation rows ("qc" rows marked
// "期初结转" or "库存同步"); the rows the synchronisation writes now ("同步") stay.
void DeleteCarriedOpenings();
// Keeps the first stock row of each goods and warehouse (warehouse "-1": all) and deletes the others.
void RemoveDuplicateStockRows(const QString& warehouse);
// Rebuilds the card of the goods in the warehouse from `from` ("yyyy-MM-dd") and, unless costs are
// fixed, the goods' average over all warehouses; one transaction (a savepoint inside the caller's).
void RecomputeCard(const QString& gSn, const QString& ckSn, const QString& from);
// The whole run: openings, duplicates, every card of the warehouse (or all) with `progress(done,
// total)` after each, the goods' total stock and the warehouses' sales quantities.
RecomputeResult Recompute(const QString& warehouse, const QString& from,
                          const std::function<void(int done, int total)>& progress = {});

// ---- Average cost by hand ----
// New average of the goods in one warehouse or in all ("-1"); one transaction. The caller refuses a
// negative one.
void SetAverageCost(const QString& gSn, const QString& warehouse, double average);

// ---- Synchronisation ----
enum class SyncDirection {
    CardToStock,    // kc_sl and kc_zsl := the card's balance
    CurrentToCard,  // kc_zsl := kc_sl, the card moved to kc_sl
    CardToBook,     // kc_zsl := the card's balance
    BookToCard,     // the card moved to kc_zsl
    CurrentToBook,  // kc_zsl := kc_sl
    BookToCurrent,  // kc_sl := kc_zsl
};
// The directions offered: two with goods receipts and issues off, four with either on.
QStringList SyncCaptions();
SyncDirection SyncDirectionAt(int index);
// Applies the direction to the goods in the warehouse as they stand now (re-read inside the row's own
// transaction, so a sale posted since the check is not overwritten). Moving the card appends a "qc"
// row of the difference, priced at today's cost, when there is one.
void SynchroniseRow(const QString& gSn, const QString& ckSn, SyncDirection direction);

}  // namespace StockRepair
