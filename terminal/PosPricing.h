#pragma once
// The till's prices as pure functions over what the caller read: the price and discount of a new
// line, the repricing of a line when a member is applied, and the reading of scale labels.
#include <QString>
#include <optional>

namespace PosPricing {

inline const QString kWalkInSn = QStringLiteral("100001");

// The customer of the open sale.
struct Customer {
    QString memberSn;            // currentMemberSn: "100001" walk-in, empty when the card was not found
    QString levelDiscountText;   // the text of 会员折扣 (hl_zk); empty when the member has no level
    bool memberDay = false;      // isMemberDay "1"
    double memberDayFactor = 1;  // jfHyrzk
    bool walkIn() const { return memberSn == kWalkInSn; }
    // A member other than the walk-in customer.
    bool realMember() const { return !memberSn.isEmpty() && !walkIn(); }
    // The level discount as a number; 1 when the level has none.
    double levelDiscount() const;
};

// The goods' price facts.
struct Goods {
    double price = 0;          // the starting price: g_sj, or the last sale price where that applies
    double goodsDiscount = 1;  // g_dzll
    bool specialActive = false;
    double special = 0;                      // g_tj, 0 = none
    double memberPrice = 0;                  // g_hyj, 0 = none
    bool perLevelFlag = false;               // g_dxdz
    std::optional<double> perLevelDiscount;  // hl_dxzk of the customer's level and the goods
};

struct Price {
    double price = 0;     // undiscounted unit price
    double discount = 1;  // factor
};

// Whether a special price is active now: g_tjsp set and either not time-limited or now within the
// start and end texts (date and time, both ends included).
bool SpecialActive(bool special, bool timeLimited, const QString& start, const QString& end,
                   const QString& nowText);

// A new line, scanned or from a scale label (the starting price differs, the rule is one).
Price NewLine(const Goods& g, const Customer& c);
// A line repriced for the customer just applied (member day aside: that gives every line the
// member-day factor and is no per-goods rule). Starts from g_sj, ignores g_dzll, takes per-level
// discounts only of flagged goods, and a real member without a member price gets the special price.
Price Repriced(const Goods& g, const Customer& c);

// ---- scale labels ----
struct ScaleLayout {
    int type = 0;  // 0 off, 1..6
    QString weighedPrefix, countedPrefix;
    int amountDecimals = 2, priceDecimals = 2, weightDecimals = 2;
};
// Whether the code is read as a scale label: the layout is on, 13 or 18 characters, and a prefix.
bool LooksLikeScaleLabel(const QString& code, const ScaleLayout& layout);
// The goods code of a scale label: characters 3 to 7.
QString ScaleGoodsCode(const QString& code);
// The digits with a decimal point put before the last `decimals` of them.
double getSubStr(const QString& digits, int decimals);

struct ScaleLine {
    double quantity = 0, price = 0, amount = 0, discount = 1;
};
// The line a label gives, from the goods' price and discount as priced for the customer.
ScaleLine DecodeScaleLabel(const QString& code, const ScaleLayout& layout, double price, double discount);

}  // namespace PosPricing
