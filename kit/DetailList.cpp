/*
 * Stacks a caption label over a grid bound to its own SqlRowModel; open() fills both and close()
 * empties both, so caption and rows change together.
 */
#include "kit/DetailList.h"

#include <QLabel>
#include <QVBoxLayout>

#include "kit/SqlRowModel.h"

DetailList::DetailList(const QString& gridName, std::vector<GridColumn> columns, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_caption = new QLabel(this);
    m_caption->setObjectName(gridName + QStringLiteral("_caption"));
    column->addWidget(m_caption);
    m_model = new SqlRowModel(this);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(gridName);
    m_grid->setColumns(std::move(columns));
    m_grid->setModel(m_model);
    column->addWidget(m_grid, 1);
}

void DetailList::open(const QString& caption, const QString& sql, const DBO::Params& params) {
    m_caption->setText(caption);
    // The statement has to be set first, because the model's open() takes none and reads the one
    // it holds.
    m_model->setQuery(sql, params);
    m_model->open();
}

void DetailList::close() {
    m_caption->clear();
    m_model->close();
}

#include "moc_DetailList.cpp"
