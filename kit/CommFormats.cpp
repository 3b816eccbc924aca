/*
 * Turns the decimals settings into display patterns for number editors and grid columns, and
 * stores grid layouts in files. The column and footer helpers do nothing when the setting they
 * test is outside 0..6, so the grid keeps the pattern it had. The layout menu works in two steps
 * driven by layoutConfirmed: while it is not "1" a choice opens the dialog, and once it is "1" the
 * next choice saves. That flag is a single global for all grids, so loading a layout for one of
 * them also drops a confirmation pending for another.
 */
#include "kit/CommFormats.h"

#include <QFileInfo>

#include "core/database/CommErrors.h"
#include "core/state/CommState.h"
#include "kit/dialogs/GridMsg.h"
#include "platform/AppPaths.h"
#include "platform/DataGrid.h"
#include "platform/Modal.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

namespace Comm {

QString layoutConfirmed;

namespace {
bool formatDecimalsInRange(int n) { return n >= 0 && n <= 6; }

// csJews is text: "2" when empty or outside 0..6.
int formatTotalsDecimals() {
    // `ok` is needed because toInt() returns 0 on failure and 0 is in range: without it an empty
    // text would give 0 decimals instead of 2.
    bool ok = false;
    const int n = csJews.trimmed().toInt(&ok);
    return ok && formatDecimalsInRange(n) ? n : 2;
}

void applyEditorFormat(NumberEdit* edit, int n, const QString& pattern) {
    edit->setDecimals(n);
    // The length grows with the decimals: n = 2 gives 15. A setting of 8 still gives 21 here, but
    // fails the range test below.
    edit->setMaxLength(n + 13);
    if (formatDecimalsInRange(n)) edit->setDisplayPattern(pattern);
}

QString gridLayoutPath(const QString& name) {
    return AppPaths::path(QStringLiteral("Layout/") + name + QStringLiteral(".ini"));
}
}  // namespace

void ApplyAmountFormat(NumberEdit* edit) { applyEditorFormat(edit, csXsws, AmountPattern(csXsws, csHbfh)); }
void ApplyQtyFormat(NumberEdit* edit) { applyEditorFormat(edit, csCbjs, QtyPattern(csCbjs)); }

void ApplyAmountFormatColumn(DataGrid* grid, const QString& field) {
    if (formatDecimalsInRange(csXsws)) grid->setColumnPattern(field, AmountPattern(csXsws, csHbfh));
}
void ApplyAmountFormatBandedColumn(DataGrid* grid, const QString& field) {
    ApplyAmountFormatColumn(grid, field);
}

void ApplyAmountFooterFormat(DataGrid* grid, const QString& field) {
    // csXsws only decides whether the footer is touched; the decimals come from csJews. With
    // csXsws = 2 and csJews = "4" the pattern is built for 4.
    if (formatDecimalsInRange(csXsws))
        grid->setFooterPattern(field, AmountFooterPattern(formatTotalsDecimals()));
}
void ApplyAmountFooterFormatBanded(DataGrid* grid, const QString& field) {
    if (formatDecimalsInRange(csXsws)) grid->setFooterPattern(field, AmountFooterPattern(csXsws));
}

void ApplyQtyFormatColumn(DataGrid* grid, const QString& field) {
    if (formatDecimalsInRange(csCbjs)) grid->setColumnPattern(field, QtyPattern(csCbjs));
}
void ApplyQtyFormatBandedColumn(DataGrid* grid, const QString& field) { ApplyQtyFormatColumn(grid, field); }
void ApplyQtyFooterFormat(DataGrid* grid, const QString& field) {
    if (formatDecimalsInRange(csCbjs)) grid->setFooterPattern(field, QtyPattern(csCbjs));
}
void ApplyQtyFooterFormatBanded(DataGrid* grid, const QString& field) { ApplyQtyFooterFormat(grid, field); }
void ApplyQtyFormatRow(DataGrid* grid, const QString& field, const QString& keyField,
                       const QString& keyValue) {
    if (formatDecimalsInRange(csCbjs)) grid->setRowPattern(field, keyField, keyValue, QtyPattern(csCbjs));
}

void ApplyNumberFormats(DataGrid* grid, const QStringList& amounts, const QStringList& quantities) {
    for (const QString& f : amounts) {
        ApplyAmountFormatColumn(grid, f);
        ApplyAmountFooterFormat(grid, f);
    }
    // Runs second, so a field named in both lists ends with the quantity patterns when csCbjs is
    // within 0..6.
    for (const QString& f : quantities) {
        ApplyQtyFormatColumn(grid, f);
        ApplyQtyFooterFormat(grid, f);
    }
}

// ---- Layouts ----

void LoadGridLayout(const QString& name, DataGrid* grid) {
    layoutConfirmed.clear();
    const QString path = gridLayoutPath(name);
    // A missing file is normal and leaves the grid as it is; only a file that exists and cannot be
    // read is refused.
    if (QFileInfo::exists(path) && !grid->loadLayout(path))
        throw Refusal(QStringLiteral("列表布局文件“%1”无法读取！").arg(QFileInfo(path).fileName()));
}

void ConfirmLayoutChange(DataGrid* grid) {
    Modal::Show(*F_GridMsg());
    grid->setAutoWidth(false);
}

void SaveGridLayout(const QString& name, DataGrid* grid) {
    const QString path = gridLayoutPath(name);
    if (!grid->saveLayout(path))
        throw Refusal(QStringLiteral("列表布局文件“%1”无法写入！").arg(QFileInfo(path).fileName()));
    Prompt::Info(QStringLiteral("布局调整成功！"));
    // Reached only after a successful write: the throw above leaves the flag at "1", so the menu
    // still offers the save and the user can try again.
    layoutConfirmed.clear();
}

QString LayoutMenuCaption() {
    return layoutConfirmed == QLatin1String("1") ? QStringLiteral("保存当前列表布局(&B)")
                                                 : QStringLiteral("定义列表布局(&B)");
}

void LayoutMenuChosen(const QString& name, DataGrid* grid) {
    if (layoutConfirmed == QLatin1String("1"))
        SaveGridLayout(name, grid);
    else
        ConfirmLayoutChange(grid);
}

}  // namespace Comm
