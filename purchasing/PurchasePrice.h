#pragma once
// How a new purchase or return line is priced, shared by the purchasing folder's windows.
#include <QString>

namespace Purchasing {
// The goods column the price comes from by the purchase price setting: the latest purchase price, the
// preset purchase price, else the average cost.
QString PurchasePriceColumn();
// That price of the goods, rounded to the price decimals (0 when the goods has none).
double PurchasePrice(const QString& goodsSn);
}  // namespace Purchasing
