#pragma once
// What the till's selling reads from the database for its pricing and its goods search.
#include <QString>

#include "core/DBO.h"
#include "terminal/PosPricing.h"

namespace PosSale {

// The price facts of a goods for a customer of member level `level` (empty: the walk-in row of the
// per-level discounts).
PosPricing::Goods ReadGoodsFacts(const QString& gSn, const QString& level);

// The condition "g_sn, g_name, g_jm or g_sptm of goods g contains the text", letter case ignored;
// its bound values are appended to `params`.
QString GoodsSearchCondition(const QString& text, DBO::Params& params);

}  // namespace PosSale
