#pragma once
// Columns the finance windows share over goods-ledger rows (jxc_goodslist).
#include <vector>

#include "platform/DataGrid.h"

namespace LedgerColumns {
// A row's figures: price, the discount rate when asked, quantity, amount, tax rate, tax-included price,
// tax and total, the quantity and amounts summed in the footer.
std::vector<GridColumn> Figures(bool discount);
// A document's goods lines: goods number (counted), name and unit, the figures with the discount, the
// size and model under `sizeCaption`, the colour, and the warehouse when asked.
std::vector<GridColumn> DocumentLines(const char* sizeCaption, bool warehouse);
}  // namespace LedgerColumns
