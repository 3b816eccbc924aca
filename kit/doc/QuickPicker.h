#pragma once
#include <QFrame>
#include <QStringList>

#include "core/DBO.h"

class DataGrid;
class GridColumn;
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
    // Shows the panel with the rows that contain `text` (all rows for empty text).
    void search(const QString& text);
    // Takes the current row: emits picked(row) and hides. False when there is no row to take.
    bool pick();

    // The owner's keys while the panel is visible; false when the panel is hidden.
    bool handleSave();
    bool handleExit();

    DataGrid* grid = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;

signals:
    // The row taken; read its values through grid->value(row, field) before the next search.
    void picked(int row);

private:
    SqlRowModel* m_model = nullptr;
    QStringList m_searchFields;
};
