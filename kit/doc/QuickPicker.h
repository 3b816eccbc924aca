#pragma once
#include <QFrame>
#include <QStringList>
#include <vector>

#include "core/database/DBO.h"

class DataGrid;
class GridColumn;
class QLineEdit;
class QPushButton;
class SqlRowModel;

// A panel, hidden until used, whose grid narrows to the rows where any of the given columns contains
// what the user types into the owner's field; a double click or "确定(F5)" takes the current row.
// The owning window places it, calls search() as its field changes, and sends its F5 and Esc here
// first while the panel is visible (handleSave() / handleExit()).
class QuickPicker : public QFrame {
    Q_OBJECT
public:
    explicit QuickPicker(QWidget* parent = nullptr);

    // The rows to pick from and the columns the typed text is looked for in.
    void setSource(const QString& sql, const DBO::Params& params, std::vector<GridColumn> columns,
                   const QStringList& searchFields);
    // Paged: the grid reads its rows a page at a time as they are shown, and the search narrows the
    // statement, so a panel over every member never reads them all.
    void setPaged(bool on, int pageSize = 100);
    // Several rows at once (Shift or Ctrl with a click): pick() then takes the selected rows.
    void setMultiSelect(bool on);
    // Shows the panel with the rows that contain `text` (all rows for empty text).
    void search(const QString& text);
    // Takes the current row: emits picked(row) and hides; with multiple selection emits
    // pickedRows(selected rows) and hides, or pickedRows({}) and stays when none is selected. False
    // when there is nothing to take.
    bool pick();

    // The owner's keys while the panel is visible; false when the panel is hidden.
    bool handleSave();
    bool handleExit();
    // The field the person types the search into: while the panel shows, the arrow and page keys move
    // in its list (never in the field or the form behind it), and Enter takes the only match or the
    // row the arrows chose; with several matches and no choice yet the list stays open.
    void attach(QLineEdit* field);

    DataGrid* grid = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // The row taken; read its values through grid->value(row, field) before the next search.
    void picked(int row);
    // The rows taken with multiple selection, in grid order; empty when none was selected.
    void pickedRows(const std::vector<int>& rows);

private:
    SqlRowModel* m_model = nullptr;
    QStringList m_searchFields;
    bool m_multi = false;
    bool m_chosen = false;  // the arrows moved in the list since the last search
};
