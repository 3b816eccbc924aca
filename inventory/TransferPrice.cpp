#include "inventory/TransferPrice.h"

#include "core/database/CommNumbers.h"
#include "core/database/DBO.h"
#include "core/posting/CommStock.h"
#include "core/state/CommSettings.h"

namespace TransferPrice {

bool BySalePrice() { return Comm::settings.transferPriceKind() == 1; }

Prices Of(const QString& goodsSn, const QString& sourceCk, const QString& date) {
    const DBO::Rows g = DBO::OpenSelectSql(
        QStringLiteral("SELECT g_jj, g_sj FROM jxc_goods WHERE g_sn = ? ORDER BY id LIMIT 1"), {goodsSn});
    Prices p;
    p.sj = g.isEmpty() ? 0 : g.num(0, "g_sj");
    p.dj = Comm::settings.transferPriceKind() == 2 ? (g.isEmpty() ? 0 : g.num(0, "g_jj"))
                                                   : Comm::CostPriceAt(goodsSn, sourceCk, date);
    return p;
}

double Amount(double quantity, double dj, double sj) {
    const double amount = quantity * (BySalePrice() ? sj : dj);
    // Unrounded by the settings unless totals keep decimals of their own; the six decimals the column
    // holds take away only the binary noise of the product.
    return Comm::RoundAmount(amount, Comm::settings.ownTotalDecimals() ? Comm::settings.totalDecimals() : 6);
}

}  // namespace TransferPrice
