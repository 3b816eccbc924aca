#pragma once
#include <QString>

// How a new transfer line is priced (setting cs_dbdj): the unit price db_dj is the goods' average cost
// in the source warehouse at the transfer date, or its preset purchase price under "2"; db_sj is its
// preset sale price; the amount is quantity × db_dj, or × db_sj under "1". The barcode entry, the
// picker's batch add and the line editor all price through here.
namespace TransferPrice {
struct Prices {
    double dj = 0;  // db_dj
    double sj = 0;  // db_sj
};
Prices Of(const QString& goodsSn, const QString& sourceCk, const QString& date);
// The amount of a quantity at these prices, rounded to the totals' decimals when they are kept apart.
double Amount(double quantity, double dj, double sj);
// Whether the line amounts follow the sale price (the unit price column then stays hidden).
bool BySalePrice();
}  // namespace TransferPrice
