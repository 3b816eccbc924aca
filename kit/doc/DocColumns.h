#pragma once
// The column types of the document windows and of the dialogs they open (goods picker, line editor):
// what a column shows, how its figures are formatted and when it is shown at all.
#include <QString>
#include <vector>

#include "platform/DataGrid.h"

// When a column or control shows (the rights and settings of the window's activation).
enum class ShownWhen { Always, Cost, SalePrice, Tax, Discount, Invoice, ExternalNo };

struct DocColumn {
    enum class Format { Text, Price, Qty, Amount, Rate };
    QString field;
    QString caption;
    Format format = Format::Text;
    int width = 80;
    ShownWhen shown = ShownWhen::Always;
    bool editable = false;
    GridColumn::Footer footer = GridColumn::Footer::None;  // Sum or Count ("记录数：")
};

// Whether a column or control of that rule shows for the logged-in operator and the settings.
bool DocShown(ShownWhen rule);
// The grid columns of a column table, and its show rules and number formats applied to a grid.
std::vector<GridColumn> DocGridColumns(const std::vector<DocColumn>& cols);
void ApplyDocColumnRules(DataGrid* grid, const std::vector<DocColumn>& cols);
