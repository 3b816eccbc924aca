/*
 * Offers the rows of a statement in a hidden panel and hands the taken row numbers back by signal.
 * setSource() only stores the statement; search() runs it when the model is closed, and otherwise
 * just changes the grid's filter. Double click, the OK button, F5 and Enter all end in pick(),
 * which hides the panel before it emits. m_chosen links the key handling to the search: search()
 * clears it, an arrow or page key sets it, and Enter consults it.
 */
#include "kit/doc/QuickPicker.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/database/CommSanitize.h"
#include "kit/SqlRowModel.h"
#include "platform/DataGrid.h"
#include "platform/GuardedConnect.h"

QuickPicker::QuickPicker(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("pnlPicker"));
    setFrameShape(QFrame::StyledPanel);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(4, 4, 4, 4);
    grid = new DataGrid(this);
    grid->setObjectName(QStringLiteral("gridPicker"));
    m_model = new SqlRowModel(this);
    grid->setModel(m_model);
    box->addWidget(grid, 1);
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    btnOK = new QPushButton(QStringLiteral("确定(F5)"), this);
    btnOK->setObjectName(QStringLiteral("btnPickerOK"));
    btnOK->setAutoDefault(false);
    btnExit = new QPushButton(QStringLiteral("退出(Esc)"), this);
    btnExit->setObjectName(QStringLiteral("btnPickerExit"));
    btnExit->setAutoDefault(false);
    bar->addWidget(btnOK);
    bar->addWidget(btnExit);
    box->addLayout(bar);
    hide();

    Guarded::connect(grid, &DataGrid::rowActivated, this, [this](int) { pick(); });
    Guarded::connect(btnOK, &QPushButton::clicked, this, [this] { pick(); });
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QWidget::hide);
}

void QuickPicker::setSource(const QString& sql, const DBO::Params& params, std::vector<GridColumn> columns,
                            const QStringList& searchFields) {
    // search() opens the model only when it is closed, so closing it here is what makes the next
    // search run the new statement.
    m_model->close();
    m_model->setQuery(sql, params);
    grid->setColumns(std::move(columns));
    m_searchFields = searchFields;
}

void QuickPicker::setPaged(bool on, int pageSize) { m_model->setGridMode(on, pageSize); }

void QuickPicker::setMultiSelect(bool on) {
    m_multi = on;
    grid->setMultiSelect(on);
}

void QuickPicker::search(const QString& text) {
    // An arrow move made in the previous result says nothing about the row now under the cursor.
    m_chosen = false;
    if (!m_model->isOpen()) m_model->open();
    const QStringList wanted = Comm::SearchForms(text);
    if (wanted.isEmpty())
        grid->clearFilter();
    else
        grid->setFilter(GridFilter::anyOf(m_searchFields, wanted));
    // Gives F5 and the OK button a row to take at once. m_chosen stays false, so Enter among
    // several matches still waits for an arrow key.
    if (grid->rowCount() > 0 && grid->currentRow() < 0) grid->setCurrentRow(0);
    show();
    raise();
}

bool QuickPicker::pick() {
    if (m_multi) {
        if (isHidden() || grid->rowCount() == 0) return false;
        const std::vector<int> rows = grid->selectedRows();
        if (!rows.empty()) hide();
        emit pickedRows(rows);
        return !rows.empty();
    }
    const int row = grid->currentRow();
    if (isHidden() || row < 0 || row >= grid->rowCount()) return false;
    // Hidden before the signal, so a slot that calls search() again leaves the panel showing.
    hide();
    emit picked(row);
    return true;
}

bool QuickPicker::handleSave() {
    if (isHidden()) return false;
    // The key counts as used even when pick() takes nothing, so the owner does not go on to its
    // own F5 action.
    pick();
    return true;
}

bool QuickPicker::handleExit() {
    if (isHidden()) return false;
    hide();
    return true;
}

void QuickPicker::attach(QLineEdit* field) { field->installEventFilter(this); }

bool QuickPicker::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || isHidden() || m_multi)
        return QFrame::eventFilter(watched, event);
    const int rows = grid->rowCount();
    int step = 0;
    switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Up:
            step = -1;
            break;
        case Qt::Key_Down:
            step = 1;
            break;
        case Qt::Key_PageUp:
            step = -10;
            break;
        case Qt::Key_PageDown:
            step = 10;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (rows == 0) return false;
            // Taken: Enter then goes on to the form (the next field).
            if (rows == 1 || m_chosen) {
                // The only match may not be the current row, and pick() takes the current one.
                if (rows == 1) grid->setCurrentRow(0);
                pick();
                return false;
            }
            return true;
        default:
            return QFrame::eventFilter(watched, event);
    }
    if (rows > 0) {
        // Clamped to the list: with 25 rows, PageUp from row 3 gives -7 and lands on 0, PageDown
        // from row 20 gives 30 and lands on 24.
        grid->setCurrentRow(std::clamp(grid->currentRow() + step, 0, rows - 1));
        m_chosen = true;
    }
    // Swallowed with an empty list too, so the arrows do not reach the field.
    return true;
}

#include "moc_QuickPicker.cpp"
