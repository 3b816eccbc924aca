#pragma once
// Display formats of amounts and quantities from the settings, and the saved grid layouts.
#include <QString>
#include <QStringList>

#include "core/database/CommNumbers.h"

class DataGrid;
class NumberEdit;

namespace Comm {

// Editors: decimal places and maximum length always; the pattern when the decimals are 0..6.
void ApplyAmountFormat(NumberEdit* edit);
void ApplyQtyFormat(NumberEdit* edit);
// Grid columns and their footers. A decimals setting outside 0..6 leaves the pattern as it was.
void ApplyAmountFormatColumn(DataGrid* grid, const QString& field);
void ApplyAmountFormatBandedColumn(DataGrid* grid, const QString& field);
// Follows the totals decimals (csJews); the banded twin follows the amount decimals.
void ApplyAmountFooterFormat(DataGrid* grid, const QString& field);
void ApplyAmountFooterFormatBanded(DataGrid* grid, const QString& field);
void ApplyQtyFormatColumn(DataGrid* grid, const QString& field);
void ApplyQtyFormatBandedColumn(DataGrid* grid, const QString& field);
void ApplyQtyFooterFormat(DataGrid* grid, const QString& field);
void ApplyQtyFooterFormatBanded(DataGrid* grid, const QString& field);
// A row whose `keyField` holds `keyValue` keeps a quantity in the column `field`: the quantity format
// for that row's cell.
void ApplyQtyFormatRow(DataGrid* grid, const QString& field, const QString& keyField,
                       const QString& keyValue);
// The amount formats on the amount columns and their footers, the quantity formats on the others.
void ApplyNumberFormats(DataGrid* grid, const QStringList& amounts, const QStringList& quantities);

// ---- Grid layouts (Layout/<name>.ini in the program home) ----

// "1" while the user has confirmed a layout change and not yet saved it.
extern QString layoutConfirmed;

// Clears layoutConfirmed; restores the saved layout when the file exists (automatic width off).
void LoadGridLayout(const QString& name, DataGrid* grid);
// Shows TF_GridMsg, then turns automatic width off whatever the answer.
void ConfirmLayoutChange(DataGrid* grid);
// Writes the layout, says "布局调整成功！" and clears layoutConfirmed. Throws when it cannot write.
void SaveGridLayout(const QString& name, DataGrid* grid);
// The pop-up item's caption: "定义列表布局(&B)", or "保存当前列表布局(&B)" after a confirmed change.
QString LayoutMenuCaption();
// What choosing that item does: confirm a change, or save the confirmed one.
void LayoutMenuChosen(const QString& name, DataGrid* grid);

}  // namespace Comm
