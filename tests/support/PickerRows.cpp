/*
 * Selects, reads and adds rows of whichever list the picker has active, finding goods by their
 * g_sn field. Selections go through the view's selection model, not through mouse events. The
 * repeat check adds rows through the picker's own handlers, then counts jxc_tempspxf in the
 * database, so unrelated rows already there would upset its result.
 */
#include "tests/support/PickerRows.h"

#include <gtest/gtest.h>

#include <QItemSelectionModel>
#include <QTableView>

#include "core/database/DBO.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/GoodsPicker.h"
#include "platform/DataGrid.h"
#include "tests/support/UiScript.h"

void SelectGoods(GoodsPicker& picker, const QStringList& goods) {
    QItemSelectionModel* sel = picker.activeGrid()->view()->selectionModel();
    sel->clearSelection();
    for (const QString& g : goods) {
        const int row = picker.activeModel()->findRow(QStringLiteral("g_sn"), g);
        if (row < 0) {
            ADD_FAILURE() << "not listed: " << g.toStdString();
            continue;
        }
        // Select adds to the current selection, so goods chosen earlier stay; Rows widens the
        // index in column 0 to the whole row.
        sel->select(picker.activeModel()->index(row, 0),
                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

QStringList ListedGoods(GoodsPicker& picker, const char* column) {
    QStringList out;
    const SqlRowModel* m = picker.activeModel();
    for (int r = 0; r < picker.activeGrid()->rowCount(); ++r)
        out << (column ? m->text(r, QStringLiteral("g_sn")) + QLatin1Char('=') +
                             m->text(r, QLatin1String(column))
                       : m->text(r, QStringLiteral("g_sn")));
    return out;
}

void ExpectARepeatIsToldOnce(const char* kind, GoodsPicker& picker, const std::vector<int>& picked) {
    SCOPED_TRACE(kind);
    for (int row : picked) {
        picker.activeGrid()->setCurrentRow(row);
        picker.AutoSelect();
    }
    // With 5 rows listed and 2 quick-added, the basket must end at 5, not 7.
    const int listed = picker.activeGrid()->rowCount();
    UiScript ui;
    // Scripted once: a second notice would fail as unscripted, and none would leave finished()
    // false.
    ui.info(QStringLiteral("该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！"));
    QItemSelectionModel* sel = picker.activeGrid()->view()->selectionModel();
    sel->clearSelection();
    for (int row = 0; row < listed; ++row)
        sel->select(picker.activeModel()->index(row, 0),
                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    picker.btnSeleClick();
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(DBO::QueryValue(QStringLiteral("SELECT count(*) FROM jxc_tempspxf")).toInt(), listed);
}
