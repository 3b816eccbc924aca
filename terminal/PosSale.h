#pragma once
// What the till's selling reads from the database for its pricing and its goods search.
#include <QString>

#include "core/database/DBO.h"
#include "terminal/PosPricing.h"

namespace PosSale {

// The price facts of a goods for a customer of member level `level` (empty: the walk-in row of the
// per-level discounts).
PosPricing::Goods ReadGoodsFacts(const QString& gSn, const QString& level);
// The same with the goods' cost price in the warehouse as of `date` (Comm::CostPriceAt), read together.
PosPricing::Goods ReadNewLineFacts(const QString& gSn, const QString& level, const QString& warehouse,
                                   const QString& date, double& cost);

// The price facts from a row that holds the goods' price columns, has_dxzk and hl_dxzk.
PosPricing::Goods FactsFrom(const DBO::Rows& rows, int row);

// The condition "g_sn, g_name, g_jm or g_sptm of goods g (or `alias`) contains the text", letter case
// ignored; its bound values are appended to `params`.
QString GoodsSearchCondition(const QString& text, DBO::Params& params);
QString GoodsSearchCondition(const QString& alias, const QString& text, DBO::Params& params);

// The till's goods search: the goods of the warehouse (with stock above 0 when `stockOnly`) that
// contain the text, as distinct rows of every goods column and kc_sl, by g_sn.
QString GoodsSearchSql(const QString& text, const QString& warehouse, bool stockOnly, DBO::Params& params);

// Whether the text looks like a scanned code: digits only, at least kScannedLength of them.
constexpr int kScannedLength = 8;
bool LooksScanned(const QString& text);
// For a scanned code: the goods of the search whose g_sptm or g_sn equals it (at most two rows, by
// g_sn), each with the pick grid's columns and what a new line needs (g_lsj, the facts of FactsFrom for the
// level, the columns of Comm::CostPriceAtFrom for the warehouse and date) and vm_others, 1 when any other
// goods of the search contains the text. One such row with vm_others 0 is the search's whole answer; anything
// else is answered by GoodsSearchSql.
QString ScannedGoodsSql(const QString& text, const QString& warehouse, bool stockOnly, const QString& level,
                        const QString& date, DBO::Params& params);

}  // namespace PosSale
