#pragma once
// The list under a window's grid that follows its current row (a document's lines, a member's
// purchases): a caption and a grid of its own.
#include <QWidget>
#include <vector>

#include "core/database/DBO.h"
#include "platform/DataGrid.h"

class QLabel;
class SqlRowModel;

class DetailList : public QWidget {
    Q_OBJECT
public:
    DetailList(const QString& gridName, std::vector<GridColumn> columns, QWidget* parent);
    // Reads the rows of the statement under the caption.
    void open(const QString& caption, const QString& sql, const DBO::Params& params);
    // No rows and no caption (the list above has none).
    void close();
    QLabel* caption() const { return m_caption; }
    DataGrid* grid() const { return m_grid; }
    SqlRowModel* model() const { return m_model; }

private:
    QLabel* m_caption = nullptr;
    DataGrid* m_grid = nullptr;
    SqlRowModel* m_model = nullptr;
};
