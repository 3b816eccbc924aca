/*
 * Gives the terminal reports the same buttons, column formats and right checks; the functions keep
 * no state of their own.
 */
#include "frontdesk/PosReports.h"

#include "core/state/CommSession.h"
#include "kit/CommFormats.h"

namespace PosReports {

std::vector<ListAction> Actions(bool print) {
    using K = ListAction::Kind;
    std::vector<ListAction> a{
        ListAction::of(K::Export, QStringLiteral("btn_Export"), QStringLiteral("导出"), {}, true)};
    if (print)
        a.push_back(ListAction::of(K::Print, QStringLiteral("btn_Print"), QStringLiteral("打印"), {}, true));
    a.push_back(ListAction::of(K::Exit, QStringLiteral("btn_Exit"), QStringLiteral("退出"), {}));
    return a;
}

GridColumn Money(const QString& field, const QString& caption, int width) {
    // The half after the semicolon serves negative amounts and puts the minus before the currency
    // sign.
    return GridColumn::number(field, caption, QStringLiteral("￥,0.00;-￥,0.00"), width);
}

GridColumn Qty(const QString& field, const QString& caption, int width) {
    // Shows up to two decimals and no trailing zeros: 2.50 appears as 2.5.
    return GridColumn::number(field, caption, QStringLiteral("0.##"), width);
}

void ApplyFormats(DataGrid* grid, const QStringList& amounts, const QStringList& quantities) {
    Comm::ApplyNumberFormats(grid, amounts, quantities);
}

// These read the session's flags at each call, so the answer follows the current operator.
bool SalePrice() { return Comm::canSeeSalePrice; }
bool Cost() { return Comm::canSeeCost; }
bool SalePriceAndCost() { return Comm::canSeeSalePrice && Comm::canSeeCost; }

// Returns SQL text to embed in a query, not a figure; both arguments are SQL expressions as well.
QString MarginPercent(const QString& profit, const QString& total) {
    return DBO::Dialect::MarginRate(profit, total);
}

}  // namespace PosReports
