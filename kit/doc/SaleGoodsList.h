#pragma once
// The goods a sale may take from a warehouse, as the sales pickers list them (the wholesale sale's and
// the counter's): goods in use, never the discount goods, the most sold first.
#include <QString>
#include <optional>
#include <vector>

#include "kit/doc/GoodsPicker.h"

struct SaleGoodsQuery {
    QString ckSn;                // the sale's warehouse
    bool negativeStock = false;  // issuing below zero allowed: goods at or below 0 are listed too
    bool keptOnly = true;        // only goods with a stock row in the warehouse
    bool byMember = false;       // only goods member `memberSn` bought on audited sales
    QString memberSn;
    bool memberInWarehouse = true;  // ... and only on sales from this warehouse
    // Only goods member `memberSn` bought at the counter (channel "qtxs"), on sales of any status from
    // any warehouse.
    bool counterSalesOnly = false;
    std::optional<QString> classCode;
    // Only goods whose `searchColumns` contain any of these texts (letter case ignored); none: all.
    QStringList search;
    QStringList searchColumns;
};

// The lists' columns: number, name (with the list's count), unit, size and model, colour, preset price,
// stock.
std::vector<DocColumn> SaleGoodsColumns();

// The list's statement over goods `a` and the warehouse's stock row `b` (kc_sl, the listed stock).
PickerList SaleGoodsList(const SaleGoodsQuery& q);
