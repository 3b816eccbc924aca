/*
 * Builds the column lists for grids over goods-ledger rows, with the figures as a block of their
 * own that DocumentLines places between the goods and their size and colour.
 */
#include "finance/LedgerColumns.h"

namespace LedgerColumns {

// Prices and rates get no footer sum, since adding them across goods gives no usable figure.
std::vector<GridColumn> Figures(bool discount) {
    const QString money = QStringLiteral("0.00");
    std::vector<GridColumn> c{GridColumn::number("gl_dj", "单价", money, 70)};
    if (discount) c.push_back(GridColumn::number("gl_dzl", "打折率", QStringLiteral("0.00"), 60));
    c.push_back(GridColumn::number("gl_sl", "数量", {}, 60).sum());
    c.push_back(GridColumn::number("gl_je", "金额", money, 80).sum());
    c.push_back(GridColumn::number("gl_tax", "税率", QStringLiteral("0.00"), 55));
    c.push_back(GridColumn::number("gl_taxdj", "含税单价", money, 70));
    c.push_back(GridColumn::number("gl_taxje", "税额", money, 70).sum());
    c.push_back(GridColumn::number("gl_zje", "总金额", money, 80).sum());
    return c;
}

std::vector<GridColumn> DocumentLines(const char* sizeCaption, bool warehouse) {
    std::vector<GridColumn> c{GridColumn::text("g_sn", "商品编号", 90).count(QStringLiteral("记录数：")),
                              GridColumn::text("g_name", "商品名称", 140),
                              GridColumn::text("dw_name", "单位", 45)};
    // The discount rate is always included here; a window that does not want it hides gl_dzl
    // afterwards, as PartnerLedger::activated does.
    for (GridColumn& f : Figures(true)) c.push_back(f);
    c.push_back(GridColumn::text("gg_name", QString::fromUtf8(sizeCaption), 80));
    c.push_back(GridColumn::text("color_name", "颜色", 60));
    if (warehouse) c.push_back(GridColumn::text("ck_name", "仓库", 80));
    // Keeps the row's id in the grid without showing it.
    c.push_back(GridColumn::hidden("id"));
    return c;
}

}  // namespace LedgerColumns
