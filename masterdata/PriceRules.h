#pragma once
// What the price windows compute and write, without widgets: the price every kind of customer pays
// for one goods, the sentence that logs a price change, and the writes behind the price editor and
// the per-level item discounts. Each write is one transaction.
#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace MasterData {

// The goods' own prices as the price table needs them.
struct GoodsPricing {
    QString sn;
    QString name;
    double sj = 0;    // preset sale price
    double dzll = 1;  // the goods' own discount factor
    bool tjsp = false;
    double tj = 0;   // special price for walk-in customers
    double hyj = 0;  // special price for members
};

struct MemberLevel {
    QString sn;
    QString name;
    double zk = 1;
};

// One line of the price table: walk-in customers (empty level) or one member level.
struct SalePriceRow {
    QString hlSn;
    QString hlName;
    QString gName;
    double sj = 0;
    double dzll = 1;
    double zk = 1;    // customer discount
    QString dxdz;     // per-item discount as text, "无" when none
    double zzzk = 1;  // final discount
    QString tjsp;     // "是" / "否"
    double tj = 0;    // the customer's special price
    double zzdj = 0;  // final price
};

// Walk-in customers first, then the levels in the order given. `perItem` maps a level (empty for
// walk-ins) to its per-item discount. The special-price period plays no part here.
std::vector<SalePriceRow> SalePriceRows(const GoodsPricing& goods, const std::vector<MemberLevel>& levels,
                                        const std::map<QString, double>& perItem);

// Readers of the rows the table is built from.
std::optional<GoodsPricing> ReadGoodsPricing(const QString& gsn);
std::vector<MemberLevel> ReadMemberLevels();
std::map<QString, double> ReadPerItemDiscounts(const QString& gsn);

// Replaces the operator's scratch rows of jxc_sptjtmp with `rows`.
void WriteSalePriceRows(const QString& operatorName, const std::vector<SalePriceRow>& rows);
// Builds the table of one goods from the database and writes it for the operator; an unknown goods
// leaves the operator's rows empty.
void RebuildSalePriceTable(const QString& operatorName, const QString& gsn);
// The same for the discount dialog: levels and per-item discounts only, no own discount, no specials.
void RebuildItemDiscountTable(const QString& operatorName, const QString& gsn);

// The values the price editor stores.
struct PriceState {
    double jj = 0;
    double sj = 0;
    double dzll = 1;
    bool jy = false;
    bool tjsp = false;
    double tj = 0;
    double hyj = 0;
    bool tjqx = false;
    QString ks;  // "yyyy-MM-dd HH:mm:ss"; empty without a period
    QString js;
};

std::optional<PriceState> ReadPriceState(const QString& gsn);

// The log sentence of a change from `stored` to `entered`; `itemDiscount` is the last per-item
// discount set in this editing (empty: none). Empty when nothing changed.
QString PriceChangeSentence(const PriceState& stored, const PriceState& entered, const QString& itemDiscount);

// Stores the entered prices (the purchase price also as last and average purchase price) and, when
// the sentence is not empty, its log row, in one transaction.
void SavePrices(const QString& gsn, const PriceState& entered, const QString& sentence,
                const QString& operatorName);

// Per-item discounts of one goods: the level's row replaced by one with `discount`.
void SetPerItemDiscount(const QString& gsn, const QString& hlSn, double discount);
// Gives each level its discount from before (nullopt: the level had none) in one transaction.
void RestorePerItemDiscounts(const QString& gsn, const std::map<QString, std::optional<double>>& before);
void MarkPerItemDiscounts(const QString& gsn);

}  // namespace MasterData
