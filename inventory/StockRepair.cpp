/*
 * Brings the stock rows, the stock card and the goods' totals back into agreement, and sets
 * average costs. Recompute is the full run: it clears carried openings and duplicate rows,
 * recomputes the cards in batched transactions, then rebuilds the figures derived from them and
 * refreshes the statistics. RecomputeCard, SetAverageCost and SynchroniseRow each work on one
 * goods. Writes run inside a Comm::Transaction, where a nested one is a savepoint of the outer
 * one, and leaving without commit undoes it. The warehouse "-1" stands for all warehouses.
 */
#include "inventory/StockRepair.h"

#include <QElapsedTimer>
#include <optional>

#include "core/database/CommNumbers.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/database/LatestRows.h"
#include "core/posting/CommStock.h"
#include "core/state/CommClock.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "inventory/StockQueries.h"

namespace StockRepair {

namespace {

// How long a recomputation holds the write lock at a time.
constexpr qint64 kBatchMs = 100;
// Cards recomputed together: a few reads and bulk writes for all of them.
constexpr int kSliceCards = 200;

// Sets g_kc to the sum of kc_sl over all warehouses, for one goods or, with an empty gSn, for all
// of them; goods without stock rows get 0. It opens no transaction itself, so the caller has to
// hold one that also covers the change to kc_sl.
void recountGoodsStock(const QString& gSn = {}) {
    QString sql = QStringLiteral(
        "UPDATE jxc_goods SET g_kc = COALESCE((SELECT SUM(k.kc_sl) FROM jxc_kcsp k WHERE k.g_sn = "
        "jxc_goods.g_sn), 0)");
    DBO::Params params;
    if (!gSn.isEmpty()) {
        sql += QStringLiteral(" WHERE g_sn = ?");
        params << gSn;
    }
    DBO::ExecSqlText(sql, params);
}

// The goods' last card rows (in one warehouse, or in each) take the new average and their value at it.
void priceLastCardRows(const QString& gSn, const QString& warehouse, double average) {
    Comm::LatestRows last{QStringLiteral("jxc_goodslist"),
                          {QStringLiteral("g_sn"), QStringLiteral("ck_sn")},
                          QStringLiteral("gl_kdrq")};
    // Narrows the search to this goods; earlier card rows keep the average they were written with.
    last.filter = QStringLiteral("g_sn = ?");
    last.filterParams = {gSn};
    if (warehouse != QLatin1String("-1")) {
        last.filter += QStringLiteral(" AND ck_sn = ?");
        last.filterParams << warehouse;
    }
    const Comm::SqlPart ids = last.idsSql(Comm::DayBound::Any);
    // The average is bound twice, for gl_pjjj and inside the rounded value, and the values of the
    // id query follow, so the parameters must keep this order. A balance of 12 at an average of
    // 2.5 gives a gl_kczje of 30.
    DBO::ExecSqlText(
        QStringLiteral("UPDATE jxc_goodslist SET gl_pjjj = ?, gl_kczje = %1 WHERE id IN (%2)")
            .arg(DBO::Dialect::RoundReal(QStringLiteral("gl_kc * ?"), Comm::StockValueDecimals()), ids.sql),
        DBO::Params{average, average} + ids.params);
}

}  // namespace

void DeleteCarriedOpenings() {
    Comm::Transaction tx;
    // The match is on ghs_name, not on gl_note. The rows SynchroniseRow adds carry '同步' in
    // ghs_name and '库存同步' only in gl_note, so they stay in the card.
    DBO::ExecSqlText(QStringLiteral(
        "DELETE FROM jxc_goodslist WHERE gl_flag = 'qc' AND ghs_name IN ('期初结转', '库存同步')"));
    tx.commit();
}

void RemoveDuplicateStockRows(const QString& warehouse) {
    // Of the rows for one goods and warehouse the lowest id survives: of 4, 9 and 12, row 4 stays.
    // The quantities of the others are dropped, not added to it. The inner query covers all
    // warehouses, and the condition below only limits where rows are deleted.
    QString sql = QStringLiteral(
        "DELETE FROM jxc_kcsp WHERE id NOT IN (SELECT MIN(id) FROM jxc_kcsp GROUP BY g_sn, ck_sn)");
    DBO::Params params;
    if (warehouse != QLatin1String("-1")) {
        sql += QStringLiteral(" AND ck_sn = ?");
        params << warehouse;
    }
    Comm::Transaction tx;
    DBO::ExecSqlText(sql, params);
    tx.commit();
}

// Recomputes one card and then the goods' average as one unit. Called inside an open batch, as
// Recompute does, its transaction is a savepoint, so an exception undoes this card alone.
void RecomputeCard(const QString& gSn, const QString& ckSn, const QString& from) {
    Comm::Transaction tx;
    Comm::RecomputeGoodsCard(gSn, ckSn, from);
    if (!Comm::settings.fixedAverageCost()) {
        const double average = Comm::GoodsAverageCost(gSn);
        // A result of -1 leaves g_pjjj as it is; any other, 0 included, is written. With a fixed
        // average cost the goods' average is not touched at all.
        if (average != -1)
            DBO::ExecSqlText(QStringLiteral("UPDATE jxc_goods SET g_pjjj = ? WHERE g_sn = ?"),
                             {average, gSn});
    }
    tx.commit();
}

RecomputeResult Recompute(const QString& warehouse, const QString& from,
                          const std::function<void(int done, int total)>& progress) {
    // Both cleanups come before the card list is read, because that list is built from the stock
    // rows: a duplicate left in would put the same card in twice. They commit on their own and
    // stay done whatever happens to the cards later.
    DeleteCarriedOpenings();
    RemoveDuplicateStockRows(warehouse);

    // The left joins keep stock rows whose goods or warehouse record is gone, so their cards are
    // recomputed as well. The discount goods '00000000' is left out, which is why the sales count
    // at the end has to treat it apart.
    QString sql = QStringLiteral(
        "SELECT k.g_sn, k.ck_sn, g.g_name, c.ck_name FROM jxc_kcsp k LEFT JOIN jxc_goods g ON g.g_sn = "
        "k.g_sn "
        "LEFT JOIN jxc_ckxx c ON c.ck_sn = k.ck_sn WHERE k.g_sn <> '00000000'");
    DBO::Params params;
    if (warehouse != QLatin1String("-1")) {
        sql += QStringLiteral(" AND k.ck_sn = ?");
        params << warehouse;
    }
    // In goods order, so a slice of cards is one range of the ledger's card index; each goods' warehouses
    // still come in warehouse order, the only order its average depends on.
    const DBO::Rows cards =
        DBO::OpenSelectSql(sql + QStringLiteral(" ORDER BY k.g_sn, k.ck_sn, k.id"), params);
    RecomputeResult result;
    result.cards = cards.count();
    const int goodsColumn = cards.fieldIndex(QStringLiteral("g_sn")),
              warehouseColumn = cards.fieldIndex(QStringLiteral("ck_sn"));
    const auto nameOf = [&](int i) {
        return QStringLiteral("%1 %2（%3）")
            .arg(cards.text(i, QStringLiteral("g_sn")), cards.text(i, QStringLiteral("g_name")),
                 cards.text(i, QStringLiteral("ck_name")));
    };
    // Cards go in short transactions of several slices, each slice under its own savepoint: the write
    // lock is never held longer than about kBatchMs (one commit per card would wait for the disk
    // 150,000 times). A slice that fails is rolled back and walked again card by card, each card under
    // its own savepoint, so a card is all or nothing and only the failing ones stay as they were.
    std::optional<Comm::Transaction> batch;
    QList<int> inBatch;  // the cards done in the open batch, named only should its commit fail
    QElapsedTimer held;
    // Whether every card's kc_xssl was set on the way (cards read whole), so the sales count below
    // need only reach the stock rows that are no card.
    bool salesCounted = warehouse == QLatin1String("-1");
    // Commits the open batch and clears it; without one it does nothing, so the call after the
    // loop does no harm when the last slice has already closed its batch. A failed commit is not
    // passed on: its cards are listed as failed and the run goes on.
    const auto endBatch = [&] {
        if (!batch) return;
        try {
            batch->commit();
        } catch (const std::exception&) {
            for (int i : inBatch) result.failed << nameOf(i);  // the whole batch stayed as it was
            salesCounted = false;
        }
        // Also done after a failed commit, so the next slice opens a new batch and inBatch never
        // names cards of an earlier one.
        batch.reset();
        inBatch.clear();
        result.longestTransactionMs = std::max(result.longestTransactionMs, held.nsecsElapsed() / 1e6);
    };
    // The last slice may be shorter: 450 cards give the ranges 0 to 199, 200 to 399 and 400 to
    // 449.
    for (int first = 0; first < cards.count(); first += kSliceCards) {
        const int end = std::min(cards.count(), first + kSliceCards);
        if (!batch) {
            // Started before the transaction opens, so longestTransactionMs includes the time
            // taken to open it.
            held.start();
            batch.emplace();
        }
        QList<Comm::StockCard> slice;
        for (int i = first; i < end; ++i)
            slice << Comm::StockCard{cards.data[i][goodsColumn].toString(),
                                     cards.data[i][warehouseColumn].toString()};
        bool sliceDone = false;
        try {
            // Lives inside the try block, so an exception destroys it uncommitted and the slice is
            // already undone when the cards are walked singly below.
            Comm::Transaction savepoint;
            // The call must stand left of &&: with the operands swapped, a salesCounted that is
            // already false would skip the recomputation of this slice and of those after it.
            salesCounted = Comm::RecomputeGoodsCards(slice, from) && salesCounted;
            savepoint.commit();
            sliceDone = true;
        } catch (const std::exception&) {
            salesCounted = false;  // walked again below, card by card
        }
        for (int i = first; i < end; ++i) {
            if (!sliceDone) {
                try {
                    RecomputeCard(slice.at(i - first).gSn, slice.at(i - first).ckSn, from);
                } catch (const std::exception&) {
                    // The card stays as it was; the run goes on and names it at the end.
                    result.failed << nameOf(i);
                    // Keeps the card out of inBatch, so it is not named a second time should the
                    // batch's commit fail too.
                    continue;
                }
            }
            inBatch << i;
        }
        // Looked at only between slices, so a batch can overrun by one slice: with slices of 60 ms
        // it goes on after the first and closes after the second, at about 120 ms.
        if (held.elapsed() >= kBatchMs) endBatch();
        // May be called with the batch still open, so the time the callback takes also counts as
        // time the write lock is held.
        if (progress) progress(end, cards.count());
    }
    endBatch();
    {
        // Waits until the batches are closed, since g_kc is summed from the stock rows they leave
        // behind.
        Comm::Transaction tx;
        recountGoodsStock();
        tx.commit();
    }
    {
        const QString sold = QStringLiteral(
            "COALESCE((SELECT SUM(gl.gl_sl) FROM jxc_goodslist gl WHERE gl.g_sn = jxc_kcsp.g_sn AND gl.ck_sn "
            "= "
            "jxc_kcsp.ck_sn AND gl.gl_flag IN ('xs', 'xt')), 0)");
        Comm::Transaction tx;
        // Writes only rows whose kc_xssl differs from the card's sum. With salesCounted true the
        // rows of '00000000' are left to count, as the card list excluded them. After a failure,
        // or a run for one warehouse, the stock rows of all warehouses are compared.
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_kcsp SET kc_xssl = %1 WHERE COALESCE(kc_xssl, 0) <> %1%2")
                             .arg(sold, salesCounted ? QStringLiteral(" AND g_sn = '00000000'") : QString()));
        tx.commit();
    }
    DBO::RefreshStatistics({QStringLiteral("jxc_kcsp"), QStringLiteral("jxc_goodslist")});
    return result;
}

// Gives the stock rows, the last card rows and the goods a new average in one transaction. For
// "-1" the goods take the given figure itself; for one warehouse they take what
// Comm::GoodsAverageCost returns once that warehouse has its new cost.
void SetAverageCost(const QString& gSn, const QString& warehouse, double average) {
    Comm::Transaction tx;
    if (warehouse == QLatin1String("-1")) {
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_kcsp SET kc_cbj = ? WHERE g_sn = ?"), {average, gSn});
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_goods SET g_pjjj = ?, g_cbj = ? WHERE g_sn = ?"),
                         {average, average, gSn});
        priceLastCardRows(gSn, warehouse, average);
    } else {
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_kcsp SET kc_cbj = ? WHERE g_sn = ? AND ck_sn = ?"),
                         {average, gSn, warehouse});
        priceLastCardRows(gSn, warehouse, average);
        // The goods follow the average over all warehouses, unless there is none to take.
        const double goodsAverage = Comm::GoodsAverageCost(gSn);
        // Here 0 is passed over as well as -1, unlike in RecomputeCard, and the goods keep g_pjjj
        // and g_cbj.
        if (goodsAverage > 0)
            DBO::ExecSqlText(QStringLiteral("UPDATE jxc_goods SET g_pjjj = ?, g_cbj = ? WHERE g_sn = ?"),
                             {goodsAverage, goodsAverage, gSn});
    }
    tx.commit();
}

// The choices offered for aligning a row, two or four depending on the quantity column the check
// uses. Their positions must match SyncDirectionAt, which turns an index back into a direction:
// with four captions, index 2 is the current quantity replacing the book quantity, CurrentToBook.
QStringList SyncCaptions() {
    if (StockQueries::CheckedQuantityColumn() == QLatin1String("kc_sl"))
        return {QStringLiteral("用结存数量替换当前库存数量"), QStringLiteral("用当前库存数量替换结存数量")};
    return {QStringLiteral("用结存数量替换帐面库存数量"), QStringLiteral("用帐面库存数量替换结存数量"),
            QStringLiteral("用当前库存数量替换帐面库存数量"),
            QStringLiteral("用帐面库存数量替换当前库存数量")};
}

SyncDirection SyncDirectionAt(int index) {
    // With two choices, any index but 1 means CardToStock.
    if (StockQueries::CheckedQuantityColumn() == QLatin1String("kc_sl"))
        return index == 1 ? SyncDirection::CurrentToCard : SyncDirection::CardToStock;
    static const SyncDirection book[] = {SyncDirection::CardToBook, SyncDirection::BookToCard,
                                         SyncDirection::CurrentToBook, SyncDirection::BookToCurrent};
    // Out-of-range indexes go to the nearest end: -1 gives CardToBook and 7 gives BookToCurrent.
    return book[std::clamp(index, 0, 3)];
}

// Aligns the current quantity kc_sl, the book quantity kc_zsl and the last card balance gl_kc in
// the given direction. With 8, 10 and 7, CardToBook sets kc_zsl to 7, CurrentToBook sets it to 8,
// and BookToCard adds a card row of +3 that brings the balance to 10.
void SynchroniseRow(const QString& gSn, const QString& ckSn, SyncDirection direction) {
    Comm::Transaction tx;
    // Takes the lowest id, the same row RemoveDuplicateStockRows would keep.
    const DBO::Rows stock = DBO::OpenSelectSql(
        QStringLiteral(
            "SELECT id, kc_sl, kc_zsl FROM jxc_kcsp WHERE g_sn = ? AND ck_sn = ? ORDER BY id LIMIT 1"),
        {gSn, ckSn});
    const qint64 lastId = StockQueries::LastCardRow(gSn, ckSn);
    if (stock.isEmpty() || lastId == 0) return;  // nothing to align: rolled back, nothing written
    const DBO::Rows card = DBO::OpenSelectSql(
        QStringLiteral("SELECT gl_kc, gl_kczje FROM jxc_goodslist WHERE id = ?"), {lastId});
    const QVariant stockId = stock.value(0, QStringLiteral("id"));
    const double current = stock.num(0, QStringLiteral("kc_sl"));
    const double book = stock.num(0, QStringLiteral("kc_zsl"));
    const double balance = card.num(0, QStringLiteral("gl_kc"));

    // The column name is placed in the statement as text and cannot be bound, so only fixed names
    // may be passed.
    auto setStock = [&](const char* column, double value) {
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_kcsp SET %1 = ? WHERE id = ?").arg(QLatin1String(column)),
                         {value, stockId});
    };
    // Brings the card to the target by adding a row dated today, leaving the earlier rows as they
    // are. From a balance of 7 to a target of 10 at cost 2.5, gl_sqsl is 7, gl_sl 3, gl_zje 7.5,
    // gl_kc 10 and gl_kczje 25. A lower target gives a negative gl_sl and amount.
    auto moveCard = [&](double target) {
        const double difference = target - balance;
        // A card that already stands at the target gets no row with a quantity of 0.
        if (difference == 0) return;
        const QString today = Comm::Clock::today().toString(QStringLiteral("yyyy-MM-dd"));
        const double cost = Comm::CostPriceAt(gSn, ckSn, today);
        const int valueDecimals = Comm::StockValueDecimals();
        const DBO::Rows goods = DBO::OpenSelectSql(
            QStringLiteral("SELECT g_name, g_jm, dw_name, gg_name, color_name FROM jxc_goods WHERE g_sn = ? "
                           "ORDER BY id LIMIT 1"),
            {gSn});
        const QString warehouseName =
            DBO::QueryValue(QStringLiteral("SELECT ck_name FROM jxc_ckxx WHERE ck_sn = ?"), {ckSn});
        // Without a goods record the texts are empty but not null, like the literals used for the
        // other blank columns.
        auto goodsText = [&](const char* f) {
            return goods.isEmpty() ? QString(QLatin1String("")) : goods.text(0, QString::fromLatin1(f));
        };
        const double amount = Comm::RoundAmount(cost * difference, valueDecimals);
        DBO::InsertFieldValues(QStringLiteral("jxc_goodslist"),
                               {{QStringLiteral("gl_flag"), QStringLiteral("qc")},
                                {QStringLiteral("gl_djh"), QStringLiteral("")},
                                {QStringLiteral("gl_kdrq"), today},
                                {QStringLiteral("gl_chkrq"), today},
                                {QStringLiteral("g_sn"), gSn},
                                {QStringLiteral("g_name"), goodsText("g_name")},
                                {QStringLiteral("g_jm"), goodsText("g_jm")},
                                {QStringLiteral("dw_name"), goodsText("dw_name")},
                                {QStringLiteral("gg_name"), goodsText("gg_name")},
                                {QStringLiteral("color_name"), goodsText("color_name")},
                                {QStringLiteral("gl_dj"), cost},
                                {QStringLiteral("gl_pjjj"), cost},
                                {QStringLiteral("gl_taxdj"), cost},
                                {QStringLiteral("gl_sl"), difference},
                                {QStringLiteral("gl_sysl"), difference},
                                {QStringLiteral("gl_zje"), amount},
                                {QStringLiteral("gl_je"), amount},
                                {QStringLiteral("gl_lr"), 0},
                                {QStringLiteral("gl_dqkc"), 0},
                                {QStringLiteral("gl_tax"), 0},
                                {QStringLiteral("gl_taxje"), 0},
                                {QStringLiteral("gl_lsj"), 0},
                                {QStringLiteral("u_name"), QStringLiteral("")},
                                {QStringLiteral("ghs_sn"), QStringLiteral("")},
                                {QStringLiteral("gl_fdmc"), QStringLiteral("")},
                                {QStringLiteral("gl_checker"), QStringLiteral("")},
                                {QStringLiteral("a_name"), Comm::adminName},
                                {QStringLiteral("ck_sn"), ckSn},
                                {QStringLiteral("ck_name"), warehouseName},
                                {QStringLiteral("ghs_name"), QStringLiteral("同步")},
                                {QStringLiteral("gl_sqsl"), balance},
                                {QStringLiteral("gl_sqje"), card.num(0, QStringLiteral("gl_kczje"))},
                                {QStringLiteral("gl_kc"), target},
                                {QStringLiteral("gl_kczje"), Comm::RoundAmount(cost * target, valueDecimals)},
                                {QStringLiteral("gl_note"), QStringLiteral("库存同步")},
                                {QStringLiteral("gl_dzl"), 1}});
    };

    switch (direction) {
        case SyncDirection::CardToStock:
            setStock("kc_sl", balance);
            setStock("kc_zsl", balance);
            // g_kc sums kc_sl, so it has to follow whenever that column is written, here and for
            // BookToCurrent.
            recountGoodsStock(gSn);
            break;
        case SyncDirection::CurrentToCard:
            // The book quantity takes the current one as well, so all three figures agree
            // afterwards; kc_sl is not written, hence no recount.
            setStock("kc_zsl", current);
            moveCard(current);
            break;
        case SyncDirection::CardToBook:
            setStock("kc_zsl", balance);
            recountGoodsStock(gSn);
            break;
        case SyncDirection::BookToCard:
            moveCard(book);
            break;
        case SyncDirection::CurrentToBook:
            setStock("kc_zsl", current);
            break;
        case SyncDirection::BookToCurrent:
            setStock("kc_sl", book);
            recountGoodsStock(gSn);
            break;
    }
    tx.commit();
}

}  // namespace StockRepair
