#include "core/posting/CommStock.h"

#include <QSet>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>

#include "core/database/CommNumbers.h"
#include "core/database/DBO.h"
#include "core/database/DBOBulk.h"
#include "core/database/DialectWrites.h"
#include "core/database/LatestRows.h"
#include "core/state/CommState.h"

namespace {

// The places the month totals of jxc_kcjs keep (numeric(28,6)).
constexpr int kMonthDecimals = 6;

enum class StockCardSign { Add, Subtract };
enum class StockCardAveraging { Never, Always, WhenPositive };

struct StockCardMovement {
    const char* code;
    StockCardSign sign;
    StockCardAveraging averaging;
    bool setsWarehouseCost;  // a recomputation started here stores the average into kc_cbj
};

// Every movement code the card knows; any other code moves neither quantity nor average.
const StockCardMovement* stockCardMovement(const QString& code) {
    using enum StockCardSign;
    using enum StockCardAveraging;
    static const StockCardMovement table[] = {
        {"qc", Add, Always, true},       {"cj", Add, Always, true},       {"ct", Add, Always, true},
        {"xs", Subtract, Never, false},  {"xt", Subtract, Never, false},  {"pd", Add, Always, true},
        {"db", Add, WhenPositive, true}, {"cf", Add, WhenPositive, true}, {"kb", Add, Always, true},
        {"bs", Add, Never, false},       {"by", Add, Never, false},       {"dh", Subtract, Never, false},
        {"sc", Add, Always, true},       {"st", Add, Always, true},       {"jg", Add, Always, true},
        {"bf", Add, Never, false},       {"pl", Add, Never, false},       {"ws", Add, Always, true},
        {"wp", Add, Never, false},       {"wt", Add, Never, false},       {"ly", Subtract, Never, false},
        {"lt", Subtract, Never, false},  {"jh", Subtract, Never, false},  {"hh", Add, Never, false},
        {"bh", Add, WhenPositive, true},
    };
    for (const StockCardMovement& m : table)
        if (code == QLatin1String(m.code)) return &m;
    return nullptr;
}

// Sums of doubles leave dust such as 1e-17 where the books say 0.
bool stockCardIsZero(double v) { return std::fabs(v) < 1e-9; }

double stockCardNumber(const QString& text) { return text.isEmpty() ? 0.0 : text.toDouble(); }

struct GoodsCostColumns {
    bool fixedCost = false;
    QString jj, pjjj;
};

GoodsCostColumns goodsCostColumns(const QString& gSn) {
    const DBO::Rows r = DBO::OpenSelectSql(
        QStringLiteral("SELECT g_gdcbj, g_jj, g_pjjj FROM jxc_goods WHERE g_sn = ? ORDER BY id"), {gSn});
    GoodsCostColumns c;
    if (r.isEmpty()) return c;
    c.fixedCost = Comm::IsTrue(r.text(0, QStringLiteral("g_gdcbj")));
    c.jj = r.text(0, QStringLiteral("g_jj"));
    c.pjjj = r.text(0, QStringLiteral("g_pjjj"));
    return c;
}

QString warehouseCostText(const QString& gSn, const QString& ckSn) {
    return DBO::QueryValue(
        QStringLiteral("SELECT kc_cbj FROM jxc_kcsp WHERE g_sn = ? AND ck_sn = ? ORDER BY id"), {gSn, ckSn});
}

// Step shared by the two dated lookups: a ledger text that is empty or "0" falls back to the
// warehouse cost, then the goods average.
double costPriceFallback(QString price, const GoodsCostColumns& goods, const QString& gSn,
                         const QString& ckSn) {
    if (price.isEmpty() || price == QLatin1String("0")) {
        price = warehouseCostText(gSn, ckSn);
        if (price.isEmpty()) price = goods.pjjj;
    }
    return Comm::RoundAmount(stockCardNumber(price), Comm::AmountDecimals());
}

const QString kCardWhere = QStringLiteral("g_sn = ? AND ck_sn = ?");

QString newestLedgerAverage(const QString& condition, const DBO::Params& params) {
    return DBO::QueryValue(QStringLiteral("SELECT gl_pjjj FROM jxc_goodslist WHERE ") + kCardWhere +
                               QStringLiteral(" AND ") + condition +
                               QStringLiteral(" ORDER BY gl_kdrq DESC, id DESC LIMIT 1"),
                           params);
}

QString oldestLedgerAverageAfter(const QString& gSn, const QString& ckSn, const QString& date) {
    return DBO::QueryValue(QStringLiteral("SELECT gl_pjjj FROM jxc_goodslist WHERE ") + kCardWhere +
                               QStringLiteral(" AND gl_kdrq > ? ORDER BY gl_kdrq, id LIMIT 1"),
                           {gSn, ckSn, date});
}

// The stock-total row of a month gets the warehouse's sums over its stock rows; an empty ckSn does it
// for every warehouse that has stock rows. One pass over the rows answers both sums (the index on
// ck_sn, kc_sl, kc_cbj covers it), so a posting does not pay for two scans of a warehouse's goods.
void storeMonthStockTotals(const QString& month, const QString& ckSn) {
    const QString sums = QStringLiteral(
        "SELECT ck_sn, COALESCE(sum(kc_sl), 0) AS qty, COALESCE(sum(kc_sl * kc_cbj), 0) AS amount FROM "
        "jxc_kcsp ");
    const DBO::Rows rows =
        ckSn.isEmpty() ? DBO::OpenSelectSql(sums + QStringLiteral("GROUP BY ck_sn ORDER BY ck_sn"))
                       : DBO::OpenSelectSql(sums + QStringLiteral("WHERE ck_sn = ? GROUP BY ck_sn"), {ckSn});
    const auto store = [&](const QString& warehouse, double qty, double amount) {
        DBO::ExecSqlText(
            QStringLiteral("UPDATE jxc_kcjs SET js_sl = ?, js_zje = ? WHERE js_rq = ? AND ck_sn = ?"),
            {Comm::RoundAmount(qty, kMonthDecimals), Comm::RoundAmount(amount, kMonthDecimals), month,
             warehouse});
    };
    if (!ckSn.isEmpty() && rows.isEmpty()) store(ckSn, 0, 0);  // a warehouse without stock rows
    for (int i = 0; i < rows.count(); ++i)
        store(rows.text(i, QStringLiteral("ck_sn")), rows.num(i, QStringLiteral("qty")),
              rows.num(i, QStringLiteral("amount")));
}

// The balance columns of card rows, collected while the cards are walked and written together.
class CardRowWriter {
public:
    void add(const QVariant& id, const std::array<double, 5>& figures) {
        m_rows.push_back(
            DBO::NumberRow{id.toLongLong(), std::vector<double>(figures.begin(), figures.end())});
    }
    void flush() {
        static const QStringList columns{QStringLiteral("gl_sqsl"), QStringLiteral("gl_sqje"),
                                         QStringLiteral("gl_pjjj"), QStringLiteral("gl_kc"),
                                         QStringLiteral("gl_kczje")};
        DBO::UpdateNumbersById(QStringLiteral("jxc_goodslist"), columns, m_rows);
        m_rows.clear();
    }

private:
    std::vector<DBO::NumberRow> m_rows;
};

// A row of a card as the walk needs it; with `stored`, its balance columns as they stand, so a row the
// walk leaves unchanged is not written again.
struct CardMove {
    QVariant id;
    QString flag;
    double sl = 0, je = 0, dj = 0;
    std::optional<std::array<double, 5>> stored;
};
// The running balance of a card: quantity, value and moving average after the rows walked so far.
struct CardBalance {
    double qty = 0, value = 0, average = 0;
};
struct CardDecimals {
    int qty = Comm::QuantityDecimals(), price = Comm::AmountDecimals(), value = Comm::StockValueDecimals();
};

// A number as a row reads it: NULL gives 0.
double cardFigure(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

// Takes one row into the balance and hands its figures (before, average, after) to the writer.
void stepCard(CardBalance& b, const CardMove& row, const CardDecimals& d, CardRowWriter& writer) {
    using Comm::RoundAmount;
    const double qBefore = b.qty, vBefore = b.value, sl = row.sl, je = row.je;
    const StockCardMovement* m = stockCardMovement(row.flag);
    if (m) b.qty = m->sign == StockCardSign::Add ? qBefore + sl : qBefore - sl;
    const bool reaverages = m && (m->averaging == StockCardAveraging::Always ||
                                  (m->averaging == StockCardAveraging::WhenPositive && sl > 0));
    if (reaverages) {
        double baseQty = qBefore + sl, baseValue = vBefore + je;
        if ((sl > 0 && qBefore < 0) || (sl < 0 && qBefore > 0)) {
            // Stock on the other side of zero: blend magnitudes instead of letting them cancel.
            baseQty = std::fabs(qBefore) + std::fabs(sl);
            baseValue = std::fabs(vBefore) + std::fabs(je);
        }
        b.qty = RoundAmount(b.qty, d.qty);
        if (!stockCardIsZero(baseQty)) {
            if (b.qty != 0)
                b.average = std::fabs(baseValue / baseQty);
            else if (row.flag != QLatin1String("qc"))
                b.average = row.dj;
        }
    }
    b.average = RoundAmount(b.average, d.price);
    b.qty = RoundAmount(b.qty, d.qty);
    b.value = b.qty == 0 ? 0.0 : RoundAmount(b.average * b.qty, d.value);
    const std::array<double, 5> figures{qBefore, vBefore, b.average, b.qty, b.value};
    if (row.stored != figures) writer.add(row.id, figures);
}

// Sets one number column of the rows found by text keys; each entry of `rows` is the new figure, then
// the keys. A statement per row or a few hundred rows to a statement, whichever the database runs faster.
void updateByKeys(const QString& table, const QString& column, const QStringList& keys,
                  const QList<DBO::Params>& rows) {
    QStringList matched;
    for (int k = 0; k < keys.size(); ++k) matched << QStringLiteral("%1 = ?").arg(keys.at(k));
    if (DBO::Dialect::WritesRowByRow()) {
        const QString sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3")
                                .arg(table, column, matched.join(QStringLiteral(" AND ")));
        for (const DBO::Params& r : rows) DBO::ExecSqlText(sql, r);
        return;
    }
    matched.clear();
    QStringList row{QStringLiteral("CAST(? AS DOUBLE PRECISION)")};
    for (int k = 0; k < keys.size(); ++k) {
        matched << QStringLiteral("%1.%2 = v.column%3").arg(table, keys.at(k)).arg(k + 2);
        row << QStringLiteral("CAST(? AS TEXT)");
    }
    const QString valueRow = QLatin1Char('(') + row.join(QStringLiteral(", ")) + QLatin1Char(')');
    constexpr int kRows = 200;
    for (int from = 0; from < rows.size(); from += kRows) {
        const int n = std::min<int>(kRows, rows.size() - from);
        DBO::Params params;
        for (int i = from; i < from + n; ++i) params << rows[i];
        DBO::ExecSqlText(QStringLiteral("UPDATE %1 SET %2 = v.column1 FROM (VALUES %3) AS v WHERE %4")
                             .arg(table, column, QStringList(n, valueRow).join(QStringLiteral(", ")),
                                  matched.join(QStringLiteral(" AND "))),
                         params);
    }
}

// Where a card's recomputation starts: its rows from `date` on, or, with `fromId`, its rows of that date
// from row `fromId` on (the rows before it are valid). `leftOut` is a row the walk skips because its
// caller is about to delete it; 0 for none.
struct CardRange {
    QString gSn, ckSn, date;
    qint64 fromId = 0, leftOut = 0;
};
// A card's rows as its walk needs them: the balance after the row just before the range, when the card
// has one, and the range's rows in card order.
struct CardRangeRows {
    std::optional<CardBalance> opening;
    std::vector<CardMove> moves;
    QString lastDate;  // gl_kdrq of the range's newest row
};
// Reads the ranges of many cards, a few hundred cards to a statement, so a posting reads its cards in a
// handful of statements instead of one per line.
std::vector<CardRangeRows> readCardRanges(const std::vector<CardRange>& ranges);

// The writes of many cards' recomputations, made together once all of them are walked (each walk
// covers only its own card, which no other one writes).
struct CardWrites {
    CardRowWriter rows;
    QList<DBO::Params> costs;  // kc_cbj, g_sn, ck_sn
    void flush();
};
// Walks a card's range from its opening (without one, from the goods' preset average g_pjjj as stored)
// and notes the new balances and, unless costs are fixed, the card's final average for kc_cbj.
void walkCard(const CardRange& range, const CardRangeRows& rows, const QString& presetAverage,
              CardWrites& writes);

// Runs `read` over the goods in slices that every database takes as parameters: the slice's codes as
// bound values and the "?, ?, ..." that stands for them.
template <typename Read>
void inGoodsSlices(const QStringList& goods, Read read) {
    constexpr int kSlice = 400;
    for (int from = 0; from < goods.size(); from += kSlice) {
        const QStringList slice = goods.mid(from, kSlice);
        DBO::Params codes;
        for (const QString& g : slice) codes << g;
        read(codes, QStringList(slice.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    }
}

// Quantity and value of some goods' stock rows in a warehouse.
std::pair<double, double> goodsStockSums(const QString& ckSn, const QStringList& goods) {
    double quantity = 0, value = 0;
    inGoodsSlices(goods, [&](const DBO::Params& codes, const QString& marks) {
        const DBO::Rows r = DBO::OpenSelectSql(
            QStringLiteral(
                "SELECT COALESCE(sum(kc_sl), 0) AS qty, COALESCE(sum(kc_sl * kc_cbj), 0) AS amount "
                "FROM jxc_kcsp WHERE ck_sn = ? AND g_sn IN (%1)")
                .arg(marks),
            DBO::Params{ckSn} + codes);
        quantity += r.num(0, QStringLiteral("qty"));
        value += r.num(0, QStringLiteral("amount"));
    });
    return {quantity, value};
}

struct ShortageDocument {
    const char* kind;
    const char* table;
    const char* quantity;
    const char* key;
    const char* ending;         // with issuing below zero allowed: a question
    const char* refusalEnding;  // without: a refusal
};

const ShortageDocument* shortageDocument(const QString& kind) {
    static const ShortageDocument docs[] = {
        {"CJ", "jxc_jhsp", "jh_sl", "j_sn", "”：出库将会出现负库存，是否继续？", "”：不能出库！"},
        {"CT", "jxc_thsp", "th_sl", "gl_djh", "”：退货将会出现负库存，是否继续？", "”：不能退货！"},
        {"XS", "jxc_lsxssp", "ls_sl", "gl_djh", "”：销售将会出现负库存，是否继续？", "”：不能销售！"},
        {"XT", "jxc_xsthsp", "th_sl", "gl_djh", "”：出库将会出现负库存，是否继续？", "”：不能出库！"},
        {"DB", "jxc_dbsp", "db_sl", "gl_djh", "”：出库将会出现负库存，是否继续？", "”：不能出库！"},
        {"JH", "jxc_khjhsp", "jh_sl", "gl_djh", "”：出库将会出现负库存，是否继续？", "”：不能出库！"},
    };
    for (const ShortageDocument& d : docs)
        if (kind == QLatin1String(d.kind)) return &d;
    return nullptr;
}

// The first goods (by number) whose summed quantity in `sums` (g_sn, qty) exceeds the book stock of the
// warehouse, as the document kind's message; several lines of one goods count together, a goods without
// a stock row has 0.
QString shortageOf(const QString& sums, DBO::Params params, const QString& ckSn,
                   const ShortageDocument& doc) {
    params << ckSn;
    const QString gSn = DBO::QueryValue(
        QStringLiteral(
            "SELECT s.g_sn FROM (%1) s WHERE s.qty - COALESCE((SELECT sum(k.kc_zsl) FROM jxc_kcsp k "
            "WHERE k.g_sn = s.g_sn AND k.ck_sn = ?), 0) > 0.0000001 ORDER BY s.g_sn LIMIT 1")
            .arg(sums),
        params);
    if (gSn.isEmpty()) return QString();
    return QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“") + gSn +
           QString::fromUtf8(Comm::IsTrue(Comm::csKc) ? doc.ending : doc.refusalEnding);
}

}  // namespace

namespace Comm {

int StockValueDecimals() { return IsTrue(csZjews) ? TotalDecimals() : AmountDecimals(); }

void RecomputeGoodsLedger(const QString& rowId, const QString& mode) {
    const DBO::Rows start = DBO::OpenSelectSql(
        QStringLiteral("SELECT g_sn, ck_sn, gl_kdrq FROM jxc_goodslist WHERE id = ?"), {rowId.toLongLong()});
    if (start.isEmpty()) return;
    RecomputeGoodsCard(start.text(0, QStringLiteral("g_sn")), start.text(0, QStringLiteral("ck_sn")),
                       start.text(0, QStringLiteral("gl_kdrq")), rowId.toLongLong(),
                       mode == QLatin1String("1"));
}

void RecomputeGoodsCard(const QString& gSn, const QString& ckSn, const QString& date, qint64 rowId,
                        bool leaveRowOut) {
    const CardRange range{gSn, ckSn, date, 0, leaveRowOut ? rowId : 0};
    const CardRangeRows rows = readCardRanges({range}).front();
    CardWrites writes;
    walkCard(range, rows,
             rows.opening
                 ? QString()
                 : DBO::QueryValue(QStringLiteral("SELECT g_pjjj FROM jxc_goods WHERE g_sn = ? ORDER BY id"),
                                   {gSn}),
             writes);
    writes.flush();
}

void RecomputePostedRows(const QList<PostedLedgerRow>& rows) {
    struct Card {
        QString date, lastDate;
        qint64 id = 0;
    };
    std::map<std::pair<QString, QString>, Card> cards;
    for (const PostedLedgerRow& r : rows) {
        if (r.gSn == kDiscountGoodsSn) continue;
        auto [it, added] = cards.try_emplace({r.gSn, r.ckSn}, Card{r.date, r.date, r.id});
        Card& c = it->second;
        if (added) continue;
        if (r.date < c.date || (r.date == c.date && r.id < c.id)) {
            c.date = r.date;
            c.id = r.id;
        }
        if (r.date > c.lastDate) c.lastDate = r.date;
    }
    // The goods' preset averages in a few reads instead of one per card: the recomputations change
    // no goods row.
    QStringList goods;
    for (const auto& [key, c] : cards) goods << key.first;
    goods.removeDuplicates();
    QHash<QString, QString> presetAverages;
    inGoodsSlices(goods, [&](const DBO::Params& codes, const QString& marks) {
        const DBO::Rows r = DBO::OpenSelectSql(
            QStringLiteral("SELECT g_sn, g_pjjj FROM jxc_goods WHERE g_sn IN (%1) ORDER BY id DESC")
                .arg(marks),
            codes);
        // Descending, so a goods listed twice keeps its first row's figure as the single read does.
        for (int i = 0; i < r.count(); ++i)
            presetAverages.insert(r.text(i, QStringLiteral("g_sn")), r.text(i, QStringLiteral("g_pjjj")));
    });
    // A card whose new rows share one date starts at its first new row; should the card hold rows of a
    // later date, the posting is back-dated after all and that card is read again from the date.
    std::vector<CardRange> ranges;
    for (const auto& [key, c] : cards)
        ranges.push_back(CardRange{key.first, key.second, c.date, c.date != c.lastDate ? 0 : c.id, 0});
    std::vector<CardRangeRows> read = readCardRanges(ranges);
    std::vector<CardRange> again;
    std::vector<size_t> againAt;
    for (size_t i = 0; i < ranges.size(); ++i) {
        if (ranges[i].fromId == 0 || read[i].lastDate <= ranges[i].date) continue;
        again.push_back(ranges[i]);
        again.back().fromId = 0;
        againAt.push_back(i);
    }
    const std::vector<CardRangeRows> reread = readCardRanges(again);
    for (size_t j = 0; j < again.size(); ++j) {
        ranges[againAt[j]] = again[j];
        read[againAt[j]] = reread[j];
    }
    CardWrites writes;
    for (size_t i = 0; i < ranges.size(); ++i)
        walkCard(ranges[i], read[i], presetAverages.value(ranges[i].gSn), writes);
    writes.flush();
}

bool RecomputeGoodsCards(const QList<StockCard>& cards, const QString& date) {
    // A rebuild from before the ledger's first row reads every card whole.
    const bool whole =
        !DBO::RowExists(QStringLiteral("SELECT 1 FROM jxc_goodslist WHERE gl_kdrq < ? LIMIT 1"), {date});
    if (cards.isEmpty()) return whole;
    // The cards lie in one range of goods codes (one warehouse's when they share it): each read below is
    // one pass over that range of an index, not one statement per card.
    const QString low = cards.first().gSn, high = cards.last().gSn;
    QString range = QStringLiteral("g_sn >= ? AND g_sn <= ?");
    DBO::Params rangeParams{low, high};
    const bool oneWarehouse = std::all_of(cards.begin(), cards.end(),
                                          [&](const StockCard& c) { return c.ckSn == cards.first().ckSn; });
    if (oneWarehouse) {
        range += QStringLiteral(" AND ck_sn = ?");
        rangeParams << cards.first().ckSn;
    }

    struct CardRows {
        bool opened = false;
        CardBalance opening;
        std::vector<CardMove> moves;
        double sold = 0;  // sales less customer returns, when read whole
    };
    QHash<QString, CardRows> byCard;  // key: goods code, a tab, warehouse
    const auto key = [](const QString& gSn, const QString& ckSn) { return gSn + QLatin1Char('\t') + ckSn; };
    for (const StockCard& c : cards) byCard.insert(key(c.gSn, c.ckSn), CardRows{});

    // Openings: each card's newest row before the date, one seek a card.
    if (!whole) {
        LatestRows last{QStringLiteral("jxc_goodslist"),
                        {QStringLiteral("g_sn"), QStringLiteral("ck_sn")},
                        QStringLiteral("gl_kdrq")};
        last.keySource = QStringLiteral("SELECT g_sn, ck_sn FROM jxc_kcsp WHERE ") + range;
        last.keySourceParams = rangeParams;
        const SqlPart ids = last.idsSql(DayBound::Before, date);
        const DBO::Rows openings = DBO::OpenSelectSql(
            QStringLiteral("SELECT g_sn, ck_sn, gl_kc, gl_pjjj, gl_kczje FROM jxc_goodslist WHERE id IN (") +
                ids.sql + QLatin1Char(')'),
            ids.params);
        for (const QVariantList& r : openings.data) {
            const auto it = byCard.find(key(r[0].toString(), r[1].toString()));
            if (it == byCard.end()) continue;
            it->opened = true;
            it->opening = CardBalance{cardFigure(r[2]), cardFigure(r[4]), cardFigure(r[3])};
        }
    }
    {
        // Read row by row: a slice's rows are most of what a run reads, and a result held whole costs
        // a value object per column.
        CardRows* card = nullptr;
        bool cardKnown = false;
        QString cardG, cardK, flag;
        DBO::ForEachRow(
            QStringLiteral("SELECT id, g_sn, ck_sn, gl_flag, gl_sl, gl_je, gl_dj, gl_sqsl, gl_sqje, gl_pjjj, "
                           "gl_kc, gl_kczje FROM jxc_goodslist WHERE ") +
                range + QStringLiteral(" AND gl_kdrq >= ? ORDER BY g_sn, ck_sn, gl_kdrq, id"),
            rangeParams + DBO::Params{date}, [&](const DBO::RowView& r) {
                if (!cardKnown || !r.textEquals(1, cardG) || !r.textEquals(2, cardK)) {
                    cardG = r.text(1);
                    cardK = r.text(2);
                    cardKnown = true;
                    const auto it = byCard.find(key(cardG, cardK));
                    card = it == byCard.end() ? nullptr : &*it;
                }
                if (!card) return;  // rows of a warehouse the goods has no stock row in
                if (!r.textEquals(3, flag)) flag = r.text(3);
                CardMove move{r.integer(0), flag, r.number(4), r.number(5), r.number(6), {}};
                if (!r.isNull(7) && !r.isNull(8) && !r.isNull(9) && !r.isNull(10) && !r.isNull(11))
                    move.stored = {r.number(7), r.number(8), r.number(9), r.number(10), r.number(11)};
                if (flag == QLatin1String("xs") || flag == QLatin1String("xt")) card->sold += move.sl;
                card->moves.push_back(std::move(move));
            });
    }

    // The goods' averages as the cards leave them: a card without earlier rows opens with the average
    // the goods' previous card left, so the cards are walked in order with the goods and stock rows in
    // memory.
    QHash<QString, QVariant> goodsAverage;  // g_pjjj by goods code, as stored
    for (const QVariantList& r :
         DBO::OpenSelectSql(
             QStringLiteral("SELECT g_sn, g_pjjj FROM jxc_goods WHERE g_sn >= ? AND g_sn <= ?"), {low, high})
             .data)
        goodsAverage.insert(r[0].toString(), r[1]);
    const QHash<QString, QVariant> storedAverage = goodsAverage;
    struct StockRow {
        qint64 id;
        QString ckSn;
        QVariant cbj, zsl, storedCbj, storedSold;
    };
    QHash<QString, std::vector<StockRow>> stockRows;  // every warehouse's rows of the goods
    for (const QVariantList& r :
         DBO::OpenSelectSql(
             QStringLiteral("SELECT g_sn, ck_sn, kc_cbj, kc_zsl, kc_xssl, id FROM jxc_kcsp WHERE g_sn "
                            ">= ? AND g_sn <= ? ORDER BY g_sn, ck_sn, id"),
             {low, high})
             .data)
        stockRows[r[0].toString()].push_back(
            StockRow{r[5].toLongLong(), r[1].toString(), r[2], r[3], r[2], r[4]});

    const bool fixedCost = IsTrue(csCs009);
    const CardDecimals decimals;
    CardRowWriter writer;
    QList<StockCard> walked;  // each card once, for the stock rows' writes
    QSet<QString> seen;
    QStringList averaged;
    for (const StockCard& c : cards) {
        const CardRows& card = byCard[key(c.gSn, c.ckSn)];
        if (!seen.contains(key(c.gSn, c.ckSn))) {
            seen.insert(key(c.gSn, c.ckSn));
            walked << c;
        }
        CardBalance b = card.opening;
        if (!card.opened) {
            // As the single-card walk reads it: the stored figure as text, empty or missing as 0.
            const QVariant preset = goodsAverage.value(c.gSn);
            b = CardBalance{
                0, 0,
                stockCardNumber(preset.isNull()                        ? QString()
                                : preset.typeId() == QMetaType::Double ? NumText(preset.toDouble())
                                                                       : preset.toString())};
        }
        for (const CardMove& m : card.moves) stepCard(b, m, decimals, writer);
        if (fixedCost) continue;
        // kc_cbj follows the card; the goods then take the average over all warehouses, as
        // GoodsAverageCost reads it from the stock rows.
        double qty = 0, value = 0;
        for (StockRow& s : stockRows[c.gSn]) {
            if (s.ckSn == c.ckSn) s.cbj = b.average;
            if (s.zsl.isNull()) continue;
            qty += s.zsl.toDouble();
            if (!s.cbj.isNull()) value += s.cbj.toDouble() * s.zsl.toDouble();
        }
        if (stockCardIsZero(qty) || !goodsAverage.contains(c.gSn)) continue;
        goodsAverage.insert(c.gSn, std::fabs(RoundAmount(value / qty, AmountDecimals())));
        if (averaged.isEmpty() || averaged.last() != c.gSn) averaged << c.gSn;
    }
    writer.flush();

    // The stock rows' costs and sales, and the goods' averages, where they changed; a stock row's two
    // figures in one statement, and only the ones that changed, so nothing else is written back.
    std::vector<DBO::NumberRow> costs, sales, both;
    QList<DBO::Params> averages;
    for (const StockCard& c : walked) {
        const double sold = byCard[key(c.gSn, c.ckSn)].sold;
        for (const StockRow& s : stockRows[c.gSn]) {
            if (s.ckSn != c.ckSn) continue;
            const bool costChanged =
                !fixedCost && (s.storedCbj.isNull() || s.storedCbj.toDouble() != s.cbj.toDouble());
            const bool soldChanged = whole && (s.storedSold.isNull() ? 0.0 : s.storedSold.toDouble()) != sold;
            if (costChanged && soldChanged)
                both.push_back(DBO::NumberRow{s.id, {s.cbj.toDouble(), sold}});
            else if (costChanged)
                costs.push_back(DBO::NumberRow{s.id, {s.cbj.toDouble()}});
            else if (soldChanged)
                sales.push_back(DBO::NumberRow{s.id, {sold}});
        }
    }
    averaged.removeDuplicates();
    for (const QString& g : averaged) {
        const QVariant stored = storedAverage.value(g), now = goodsAverage.value(g);
        if (stored.isNull() || stored.toDouble() != now.toDouble()) averages << DBO::Params{now, g};
    }
    const QString stock = QStringLiteral("jxc_kcsp");
    DBO::UpdateNumbersById(stock, {QStringLiteral("kc_cbj"), QStringLiteral("kc_xssl")}, both);
    DBO::UpdateNumbersById(stock, {QStringLiteral("kc_cbj")}, costs);
    DBO::UpdateNumbersById(stock, {QStringLiteral("kc_xssl")}, sales);
    updateByKeys(QStringLiteral("jxc_goods"), QStringLiteral("g_pjjj"), {QStringLiteral("g_sn")}, averages);
    return whole;
}

}  // namespace Comm

namespace {

std::vector<CardRangeRows> readCardRanges(const std::vector<CardRange>& ranges) {
    std::vector<CardRangeRows> out(ranges.size());
    // Per card the opening (part 0), sought back from the range's start, and the range (part 1): the
    // rows of its first date from `fromId` on, then its later dates. Each is a seek into the card's
    // (g_sn, ck_sn, gl_kdrq, id) index, so a busy day's rows before `fromId` are not passed over.
    const QString columns = QStringLiteral(
        "l.id, l.gl_kdrq, l.gl_flag, l.gl_sl, l.gl_je, l.gl_dj, l.gl_kc, "
        "l.gl_pjjj, l.gl_kczje");
    const QString card = QStringLiteral("l.g_sn = c.g_sn AND l.ck_sn = c.ck_sn");
    const QString join = QLatin1Char(' ') + DBO::Dialect::JoinInOrder() + QLatin1Char(' ');
    const QString sql = QStringLiteral(
        "WITH vm_card (n, g_sn, ck_sn, d, rid, skip) AS (VALUES %1) "
        "SELECT o.n, 0 AS part, %2 FROM (SELECT c.n, (SELECT s.id FROM jxc_goodslist s WHERE "
        "s.g_sn = c.g_sn AND s.ck_sn = c.ck_sn AND s.gl_kdrq <= c.d AND NOT (s.gl_kdrq = c.d AND "
        "s.id >= c.rid) ORDER BY s.gl_kdrq DESC, s.id DESC LIMIT 1) AS oid FROM vm_card c%4) o%5"
        "jxc_goodslist l ON l.id = o.oid "
        "UNION ALL SELECT c.n, 1 AS part, %2 FROM vm_card c%5jxc_goodslist l ON %3 AND l.gl_kdrq = c.d "
        "AND l.id >= c.rid AND l.id <> c.skip "
        "UNION ALL SELECT c.n, 1 AS part, %2 FROM vm_card c%5jxc_goodslist l ON %3 AND l.gl_kdrq > c.d "
        "AND l.id <> c.skip "
        "ORDER BY n, part, gl_kdrq, id");
    const QString valueRow = QStringLiteral(
        "(CAST(? AS INTEGER), CAST(? AS TEXT), CAST(? AS TEXT), CAST(? AS TEXT), CAST(? AS BIGINT), "
        "CAST(? AS BIGINT))");
    constexpr size_t kCards = 400;
    for (size_t from = 0; from < ranges.size(); from += kCards) {
        const size_t n = std::min(kCards, ranges.size() - from);
        DBO::Params params;
        for (size_t i = from; i < from + n; ++i) {
            const CardRange& r = ranges[i];
            params << qint64(i) << r.gSn << r.ckSn << r.date << r.fromId << r.leftOut;
        }
        QString flag;
        DBO::ForEachRow(
            sql.arg(QStringList(int(n), valueRow).join(QStringLiteral(", ")), columns, card,
                    DBO::Dialect::KeepApart(), join),
            params, [&](const DBO::RowView& r) {
                CardRangeRows& rows = out[size_t(r.integer(0))];
                if (r.integer(1) == 0) {
                    rows.opening = CardBalance{r.number(8), r.number(10), r.number(9)};
                    return;
                }
                if (!r.textEquals(4, flag)) flag = r.text(4);
                rows.moves.push_back(CardMove{r.integer(2), flag, r.number(5), r.number(6), r.number(7), {}});
                rows.lastDate = r.text(3);
            });
    }
    return out;
}

void walkCard(const CardRange& range, const CardRangeRows& rows, const QString& presetAverage,
              CardWrites& writes) {
    CardBalance b;
    if (rows.opening)
        b = *rows.opening;
    else
        b.average = stockCardNumber(presetAverage);
    const CardDecimals decimals;
    for (const CardMove& m : rows.moves) stepCard(b, m, decimals, writes.rows);
    // kc_cbj follows the card whatever code the recomputation started at, so a back-dated issue
    // cannot leave it stale; with fixed costs it keeps its own value.
    if (!Comm::IsTrue(Comm::csCs009)) writes.costs << DBO::Params{b.average, range.gSn, range.ckSn};
}

void CardWrites::flush() {
    rows.flush();
    updateByKeys(QStringLiteral("jxc_kcsp"), QStringLiteral("kc_cbj"),
                 {QStringLiteral("g_sn"), QStringLiteral("ck_sn")}, costs);
    costs.clear();
}

}  // namespace

namespace Comm {

double CurrentCostPrice(const QString& gSn, const QString& ckSn) {
    const GoodsCostColumns goods = goodsCostColumns(gSn);
    QString price;
    if (goods.fixedCost) {
        price = goods.jj;
    } else {
        price = warehouseCostText(gSn, ckSn);
        if (price.isEmpty()) price = goods.pjjj;
    }
    return RoundAmount(stockCardNumber(price), AmountDecimals());
}

double CostPriceAt(const QString& gSn, const QString& ckSn, const QString& date) {
    const GoodsCostColumns goods = goodsCostColumns(gSn);
    if (goods.fixedCost) return RoundAmount(stockCardNumber(goods.jj), AmountDecimals());
    QString price;
    if (!IsTrue(csCs009)) {
        price = newestLedgerAverage(QStringLiteral("gl_kdrq <= ?"), {gSn, ckSn, date});
        if (price.isEmpty()) price = oldestLedgerAverageAfter(gSn, ckSn, date);
    }
    return costPriceFallback(price, goods, gSn, ckSn);
}

QString CostPriceAtColumns(const QString& alias, const QString& ckSn, const QString& date,
                           DBO::Params& params) {
    const QString g = DBO::CheckedIdentifier(alias);
    // The same rows CostPriceAt reads, one subquery each; with fixed ledger costs off the ledger is not read.
    const bool ledger = !IsTrue(csCs009);
    QString sql =
        QStringLiteral("%1.g_gdcbj AS vm_cost_gdcbj, %1.g_jj AS vm_cost_jj, %1.g_pjjj AS vm_cost_pjjj, ")
            .arg(g);
    if (ledger) {
        sql += QStringLiteral(
                   "(SELECT gl_pjjj FROM jxc_goodslist WHERE g_sn = %1.g_sn AND ck_sn = ? AND gl_kdrq <= ? "
                   "ORDER BY gl_kdrq DESC, id DESC LIMIT 1) AS vm_cost_before, "
                   "(SELECT gl_pjjj FROM jxc_goodslist WHERE g_sn = %1.g_sn AND ck_sn = ? AND gl_kdrq > ? "
                   "ORDER BY gl_kdrq, id LIMIT 1) AS vm_cost_after, ")
                   .arg(g);
        params << ckSn << date << ckSn << date;
    } else {
        sql += QStringLiteral("NULL AS vm_cost_before, NULL AS vm_cost_after, ");
    }
    sql += QStringLiteral(
               "(SELECT kc_cbj FROM jxc_kcsp WHERE g_sn = %1.g_sn AND ck_sn = ? ORDER BY id LIMIT 1) "
               "AS vm_cost_kccbj")
               .arg(g);
    params << ckSn;
    return sql;
}

double CostPriceAtFrom(const DBO::Rows& rows, int row) {
    GoodsCostColumns goods;
    goods.fixedCost = IsTrue(rows.text(row, QStringLiteral("vm_cost_gdcbj")));
    goods.jj = rows.text(row, QStringLiteral("vm_cost_jj"));
    goods.pjjj = rows.text(row, QStringLiteral("vm_cost_pjjj"));
    if (goods.fixedCost) return RoundAmount(stockCardNumber(goods.jj), AmountDecimals());
    QString price;
    if (!IsTrue(csCs009)) {
        price = rows.text(row, QStringLiteral("vm_cost_before"));
        if (price.isEmpty()) price = rows.text(row, QStringLiteral("vm_cost_after"));
    }
    if (price.isEmpty() || price == QLatin1String("0")) {
        price = rows.text(row, QStringLiteral("vm_cost_kccbj"));
        if (price.isEmpty()) price = goods.pjjj;
    }
    return RoundAmount(stockCardNumber(price), AmountDecimals());
}

double CostPriceBefore(const QString& gSn, const QString& ckSn, const QString& date, const QString& id) {
    const GoodsCostColumns goods = goodsCostColumns(gSn);
    if (goods.fixedCost) return RoundAmount(stockCardNumber(goods.jj), AmountDecimals());
    const qlonglong rowId = id.toLongLong();
    QString price = newestLedgerAverage(QStringLiteral("gl_flag <> 'qc' AND gl_kdrq = ? AND id < ?"),
                                        {gSn, ckSn, date, rowId});
    if (price.isEmpty())
        price = newestLedgerAverage(QStringLiteral("gl_flag <> 'qc' AND gl_kdrq < ?"), {gSn, ckSn, date});
    if (price.isEmpty()) price = newestLedgerAverage(QStringLiteral("gl_kdrq < ?"), {gSn, ckSn, date});
    if (price.isEmpty()) price = newestLedgerAverage(QStringLiteral("gl_kdrq <= ?"), {gSn, ckSn, date});
    if (price.isEmpty()) price = oldestLedgerAverageAfter(gSn, ckSn, date);
    return costPriceFallback(price, goods, gSn, ckSn);
}

void EnsureMonthStockRows(const QString& month) {
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_kcsp (kc_sl, kc_cbj, kc_xssl, kc_zsl, g_sn, ck_sn) "
                       "SELECT 0, 0, 0, 0, ?, c.ck_sn FROM jxc_ckxx c WHERE NOT EXISTS "
                       "(SELECT 1 FROM jxc_kcsp k WHERE k.ck_sn = c.ck_sn AND k.g_sn = ?) ORDER BY c.ck_sn"),
        {kDiscountGoodsSn, kDiscountGoodsSn});
    const int inserted = DBO::ExecSqlText(
        QStringLiteral(
            "INSERT INTO jxc_kcjs (js_rq, ck_sn, js_sl, js_zje, js_xssl, js_xsje, js_cgsl, js_cgje, "
            "js_xslr, js_xscb) "
            "SELECT ?, c.ck_sn, 0, 0, 0, 0, 0, 0, 0, 0 FROM jxc_ckxx c WHERE NOT EXISTS "
            "(SELECT 1 FROM jxc_kcjs j WHERE j.ck_sn = c.ck_sn AND j.js_rq = ?) ORDER BY c.ck_sn"),
        {month, month});
    // Totals of a month that existed already are left as they are.
    if (inserted > 0) storeMonthStockTotals(month, QString());
}

void UpdateMonthStockTotals(const QString& ckSn, const QString& month) { storeMonthStockTotals(month, ckSn); }

void AddToMonthTotal(const QString& ckSn, const QString& month, double quantity, double value) {
    // Rounded to the places the columns keep: a posting and its cancel otherwise leave 1e-15 behind.
    DBO::ExecSqlText(
        QStringLiteral("UPDATE jxc_kcjs SET js_sl = %1, js_zje = %2 WHERE ck_sn = ? AND js_rq = ?")
            .arg(DBO::Dialect::RoundReal(QStringLiteral("COALESCE(js_sl, 0) + ?"), kMonthDecimals),
                 DBO::Dialect::RoundReal(QStringLiteral("COALESCE(js_zje, 0) + ?"), kMonthDecimals)),
        {quantity, value, ckSn, month});
}

void AddToMonthTotals(const QString& month, const std::vector<MonthTotalMove>& moves) {
    if (moves.empty()) return;
    if (DBO::Dialect::WritesRowByRow()) {
        for (const MonthTotalMove& m : moves) AddToMonthTotal(m.ckSn, month, m.quantity, m.value);
        return;
    }
    QStringList warehouses;
    for (const MonthTotalMove& m : moves) warehouses << m.ckSn;
    warehouses.removeDuplicates();
    DBO::Params params{month};
    for (const QString& ck : warehouses) params << ck;
    const DBO::Rows rows = DBO::OpenSelectSql(
        QStringLiteral("SELECT id, ck_sn, js_sl, js_zje FROM jxc_kcjs WHERE js_rq = ? AND ck_sn IN (%1)")
            .arg(QStringList(int(warehouses.size()), QStringLiteral("?")).join(QStringLiteral(", "))),
        params);
    // The additions one after the other, as the statements per move would make them.
    std::vector<DBO::NumberRow> totals;
    for (int i = 0; i < rows.count(); ++i) {
        const QString ck = rows.text(i, QStringLiteral("ck_sn"));
        double quantity = rows.num(i, QStringLiteral("js_sl")), value = rows.num(i, QStringLiteral("js_zje"));
        for (const MonthTotalMove& m : moves) {
            if (m.ckSn != ck) continue;
            quantity = quantity + m.quantity;
            value = value + m.value;
        }
        totals.push_back({rows.value(i, QStringLiteral("id")).toLongLong(), {quantity, value}});
    }
    DBO::UpdateNumbersById(QStringLiteral("jxc_kcjs"), {QStringLiteral("js_sl"), QStringLiteral("js_zje")},
                           totals);
}

MonthTotalChange::MonthTotalChange(QString ckSn, QString month, QStringList goods)
    : ckSn_(std::move(ckSn)), month_(std::move(month)), goods_(std::move(goods)) {
    goods_.removeDuplicates();
    // A row created now is filled from the stock as it is before the change, which then adds to it.
    EnsureMonthStockRows(month_);
    const auto [q, v] = goodsStockSums(ckSn_, goods_);
    quantity_ = q;
    value_ = v;
}

void MonthTotalChange::apply() {
    const auto [q, v] = goodsStockSums(ckSn_, goods_);
    AddToMonthTotal(ckSn_, month_, q - quantity_, v - value_);
}

QString StockQty(const QString& ckSn, const QString& gSn) {
    const QString qty = DBO::QueryValue(
        QStringLiteral("SELECT kc_sl FROM jxc_kcsp WHERE g_sn = ? AND ck_sn = ? ORDER BY id"), {gSn, ckSn});
    return qty.isEmpty() ? QStringLiteral("0") : qty;
}

QString StockShortage(const QString& docNo, const QString& ckSn, const QString& kind) {
    const ShortageDocument* doc = shortageDocument(kind);
    if (!doc) return QString();
    return shortageOf(
        QStringLiteral("SELECT g_sn, sum(%1) AS qty FROM %2 WHERE %3 = ? AND g_sn <> ? GROUP BY g_sn")
            .arg(QLatin1String(doc->quantity), QLatin1String(doc->table), QLatin1String(doc->key)),
        {docNo, kDiscountGoodsSn}, ckSn, *doc);
}

QString BasketStockShortage(const QString& ckSn, const QString& hySn) {
    return shortageOf(QStringLiteral("SELECT g_sn, sum(ts_sl) AS qty FROM jxc_tempspxf WHERE a_name = ? AND "
                                     "hy_sn = ? AND g_sn <> ? GROUP BY g_sn"),
                      {adminName, hySn, kDiscountGoodsSn}, ckSn, *shortageDocument(QStringLiteral("XS")));
}

QString CountCardStockShortage(const QString& ckSn, const QString& hySn) {
    return shortageOf(QStringLiteral("SELECT g_sn, sum(hc_sycs) AS qty FROM jxc_hycs WHERE hy_sn = ? AND "
                                     "COALESCE(hc_sele, 0) <> 0 AND COALESCE(hc_sycs, 0) > 0 GROUP BY g_sn"),
                      {hySn}, ckSn, *shortageDocument(QStringLiteral("XS")));
}

void AddToStockRow(const QString& gSn, const QString& ckSn, double addSl, double addZsl, double addXssl,
                   double costIfNew) {
    const int updated = DBO::ExecSqlText(
        QStringLiteral(
            "UPDATE jxc_kcsp SET kc_sl = COALESCE(kc_sl, 0) + ?, kc_zsl = COALESCE(kc_zsl, 0) + ?, "
            "kc_xssl = COALESCE(kc_xssl, 0) + ? WHERE g_sn = ? AND ck_sn = ?"),
        {addSl, addZsl, addXssl, gSn, ckSn});
    if (updated > 0) return;
    DBO::ExecSqlText(QStringLiteral("INSERT INTO jxc_kcsp (kc_sl, kc_cbj, kc_xssl, kc_zsl, g_sn, ck_sn) "
                                    "VALUES (?, ?, ?, ?, ?, ?)"),
                     {addSl, costIfNew, addXssl, addZsl, gSn, ckSn});
}

void AddToStockRows(const QString& ckSn, const std::vector<StockRowAddition>& rows) {
    if (DBO::Dialect::WritesRowByRow()) {
        for (const StockRowAddition& r : rows)
            AddToStockRow(r.gSn, ckSn, r.addSl, r.addZsl, r.addXssl, r.costIfNew);
        return;
    }
    // In rounds: the first line of each goods, then the second, ..., so a goods' lines still add one
    // after the other (the same sums), and a new stock row is made by its goods' first line as before.
    std::vector<std::vector<const StockRowAddition*>> rounds;
    QHash<QString, int> seen;
    for (const StockRowAddition& r : rows) {
        const int round = seen[r.gSn]++;
        if (round >= int(rounds.size())) rounds.resize(size_t(round) + 1);
        rounds[size_t(round)].push_back(&r);
    }
    const QString valueRow = QStringLiteral(
        "(CAST(? AS DOUBLE PRECISION), CAST(? AS DOUBLE PRECISION), CAST(? AS DOUBLE PRECISION), CAST(? AS "
        "TEXT))");
    constexpr size_t kRows = 150;
    for (const std::vector<const StockRowAddition*>& round : rounds) {
        QSet<QString> updated;
        for (size_t from = 0; from < round.size(); from += kRows) {
            const size_t n = std::min(kRows, round.size() - from);
            DBO::Params params;
            for (size_t i = from; i < from + n; ++i)
                params << round[i]->addSl << round[i]->addZsl << round[i]->addXssl << round[i]->gSn;
            params << ckSn;
            const DBO::Rows hit = DBO::OpenSelectSql(
                QStringLiteral("UPDATE jxc_kcsp SET kc_sl = COALESCE(kc_sl, 0) + v.column1, "
                               "kc_zsl = COALESCE(kc_zsl, 0) + v.column2, kc_xssl = COALESCE(kc_xssl, 0) + "
                               "v.column3 FROM (VALUES %1) AS v WHERE jxc_kcsp.g_sn = v.column4 AND "
                               "jxc_kcsp.ck_sn = ? RETURNING jxc_kcsp.g_sn")
                    .arg(QStringList(int(n), valueRow).join(QStringLiteral(", "))),
                params);
            for (const QVariantList& h : hit.data) updated.insert(h[0].toString());
        }
        std::vector<const StockRowAddition*> missing;
        for (const StockRowAddition* r : round)
            if (!updated.contains(r->gSn)) missing.push_back(r);
        for (size_t from = 0; from < missing.size(); from += kRows) {
            const size_t n = std::min(kRows, missing.size() - from);
            DBO::Params params;
            for (size_t i = from; i < from + n; ++i)
                params << missing[i]->addSl << missing[i]->costIfNew << missing[i]->addXssl
                       << missing[i]->addZsl << missing[i]->gSn << ckSn;
            // Listed in line order, so the new rows take their ids in the order the lines made them.
            DBO::ExecSqlText(
                QStringLiteral("INSERT INTO jxc_kcsp (kc_sl, kc_cbj, kc_xssl, kc_zsl, g_sn, ck_sn) "
                               "VALUES %1")
                    .arg(
                        QStringList(int(n), QStringLiteral("(?, ?, ?, ?, ?, ?)")).join(QStringLiteral(", "))),
                params);
        }
    }
}

double GoodsAverageCost(const QString& gSn) { return GoodsAverageCosts({gSn}).value(gSn, -1); }

QHash<QString, double> GoodsAverageCosts(const QStringList& goods) {
    QHash<QString, double> out;
    inGoodsSlices(goods, [&](const DBO::Params& codes, const QString& marks) {
        const DBO::Rows sums = DBO::OpenSelectSql(
            QStringLiteral(
                "SELECT g_sn, COALESCE(sum(kc_cbj * kc_zsl), 0) AS v, COALESCE(sum(kc_zsl), 0) AS q "
                "FROM jxc_kcsp WHERE g_sn IN (%1) GROUP BY g_sn")
                .arg(marks),
            codes);
        for (int i = 0; i < sums.count(); ++i) {
            const double qty = sums.num(i, QStringLiteral("q"));
            out.insert(sums.text(i, QStringLiteral("g_sn")),
                       stockCardIsZero(qty) ? -1.0
                                            : std::fabs(RoundAmount(sums.num(i, QStringLiteral("v")) / qty,
                                                                    AmountDecimals())));
        }
    });
    return out;
}

}  // namespace Comm
