/*
 * Implements one dialog for simple code tables, with the table, fields and texts supplied by a
 * CodeListSpec. The grid shows the table's rows, and a panel below it, hidden at first, serves
 * both adding and modifying. Whether the panel is open and the text in m_mode together decide what
 * btnOKClick does: insert, update or nothing. After each write the model is opened again, so the
 * grid shows what the database holds.
 */
#include "masterdata/CodeList.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/database/CommSanitize.h"
#include "core/database/CommTransaction.h"
#include "core/database/PYComm.h"
#include "core/state/CommNumbering.h"
#include "kit/SqlRowModel.h"
#include "platform/DataGrid.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyFilter.h"
#include "platform/Prompt.h"

// The spec is moved into m_spec, so the body must read m_spec and no longer listSpec.
CodeListDialog::CodeListDialog(CodeListSpec listSpec, QWidget* parent)
    : FormBase(parent), m_spec(std::move(listSpec)) {
    setObjectName(m_spec.className);
    setWindowTitle(QStringLiteral("基本资料设置"));
    resize(460, 400);
    auto* outer = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("PageControl1"));
    outer->addWidget(tabs);
    auto* page = new QWidget(tabs);
    tabs->addTab(page, m_spec.tab);
    auto* box = new QVBoxLayout(page);

    auto named = [this](QPushButton* b, const char* name) {
        b->setObjectName(QString::fromLatin1(name));
        // Otherwise Enter in a text field could press one of the dialog's push buttons.
        b->setAutoDefault(false);
        return b;
    };
    // Without a search label tKey stays null, so code outside this block has to test it; search()
    // may use it untested because only this connection calls it.
    if (!m_spec.searchLabel.isEmpty()) {
        auto* bar = new QHBoxLayout;
        bar->addWidget(new QLabel(m_spec.searchLabel, page));
        tKey = new QLineEdit(page);
        tKey->setObjectName(QStringLiteral("tKey"));
        bar->addWidget(tKey, 1);
        box->addLayout(bar);
        Guarded::connect(tKey, &QLineEdit::textChanged, this, [this] { search(); });
    }
    m_model = new SqlRowModel(this);
    grid = new DataGrid(page);
    grid->setObjectName(QStringLiteral("cxGrid1"));
    // The hidden id column is what locates a row after saving; the visible fields come from the
    // spec.
    std::vector<GridColumn> columns = {GridColumn::hidden(QStringLiteral("id")),
                                       GridColumn::text(m_spec.snField, QStringLiteral("编号"), 70),
                                       GridColumn::text(m_spec.nameField, m_spec.nameCaption, 140)};
    // An empty jmField means the table has no short code; the column is left out here and the
    // field is skipped when saving.
    if (!m_spec.jmField.isEmpty())
        columns.push_back(GridColumn::text(m_spec.jmField, QStringLiteral("简码"), 70));
    columns.push_back(GridColumn::flag(m_spec.defaultField, QStringLiteral("默认选择"), 60));
    grid->setColumns(columns);
    grid->setModel(m_model);
    box->addWidget(grid, 1);

    pnlEdit = new QFrame(page);
    pnlEdit->setObjectName(QStringLiteral("pnlEdit"));
    pnlEdit->setFrameShape(QFrame::StyledPanel);
    auto* edit = new QHBoxLayout(pnlEdit);
    edit->addWidget(new QLabel(m_spec.nameLabel, pnlEdit));
    tname = new QLineEdit(pnlEdit);
    tname->setObjectName(QStringLiteral("tname"));
    tname->setMaxLength(m_spec.nameLength);
    if (m_spec.keyFilter) KeyFilter::Install(tname);
    edit->addWidget(tname, 1);
    chkDefault = new QCheckBox(QStringLiteral("默认选择"), pnlEdit);
    chkDefault->setObjectName(QStringLiteral("chkDefault"));
    edit->addWidget(chkDefault);
    auto* ok = named(new QPushButton(QStringLiteral("确定"), pnlEdit), "btnOK");
    auto* quit = named(new QPushButton(QStringLiteral("退出"), pnlEdit), "btnPExit");
    edit->addWidget(ok);
    edit->addWidget(quit);
    box->addWidget(pnlEdit);
    pnlEdit->hide();

    auto* bar = new QHBoxLayout;
    bar->addStretch();
    btnAdd = named(new QPushButton(QStringLiteral("添加"), page), "btnAdd");
    btnModi = named(new QPushButton(QStringLiteral("修改"), page), "btnModi");
    auto* dele = named(new QPushButton(QStringLiteral("删除"), page), "btnDele");
    auto* exit = named(new QPushButton(QStringLiteral("退出"), page), "btnExit");
    for (QPushButton* b : {btnAdd, btnModi, dele, exit}) bar->addWidget(b);
    box->addLayout(bar);

    Guarded::connect(btnAdd, &QPushButton::clicked, this, &CodeListDialog::btnAddClick);
    Guarded::connect(btnModi, &QPushButton::clicked, this, &CodeListDialog::btnModiClick);
    Guarded::connect(dele, &QPushButton::clicked, this, &CodeListDialog::btnDeleClick);
    Guarded::connect(exit, &QPushButton::clicked, this, &CodeListDialog::btnExitClick);
    Guarded::connect(ok, &QPushButton::clicked, this, &CodeListDialog::btnOKClick);
    Guarded::connect(quit, &QPushButton::clicked, this, &CodeListDialog::hidePanel);
    Guarded::connect(grid, &DataGrid::rowActivated, this, [this] { btnModiClick(); });
}

CodeListDialog::~CodeListDialog() = default;

// Starts each use afresh: the outcome of the last one is dropped, the panel is closed and the
// table is read again.
void CodeListDialog::FormActivate() {
    m_leftByExit = false;
    m_chosen.clear();
    hidePanel();
    // Clearing a box that held text fires textChanged and so runs search(); the empty filter set
    // below replaces what that left.
    if (tKey) tKey->clear();
    m_model->setQuery(QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(m_spec.table));
    m_model->setFilter(GridFilter());
    m_model->open();
    if (grid->rowCount() > 0) grid->setCurrentRow(0);
}

QString CodeListDialog::currentText(const QString& field) const {
    const int row = grid->currentRow();
    // No current row gives an empty text, which toInt() turns into 0.
    return row < 0 ? QString() : m_model->text(row, field);
}

// Adding and modifying stay disabled while the panel is open, so the mode cannot change under a
// half-typed entry.
void CodeListDialog::showPanel(const QString& mode) {
    m_mode = mode;
    pnlEdit->show();
    btnAdd->setEnabled(false);
    btnModi->setEnabled(false);
    tname->setFocus();
}

void CodeListDialog::hidePanel() {
    pnlEdit->hide();
    btnAdd->setEnabled(true);
    btnModi->setEnabled(true);
}

void CodeListDialog::btnAddClick() {
    tname->clear();
    chkDefault->setChecked(false);
    showPanel(QStringLiteral("Add"));
}

void CodeListDialog::btnModiClick() {
    // The panel is tested here as well because activating a row calls this method directly, past
    // the disabled button.
    if (grid->rowCount() == 0 || grid->currentRow() < 0 || !pnlEdit->isHidden()) return;
    tname->setText(currentText(m_spec.nameField));
    chkDefault->setChecked(currentText(m_spec.defaultField).toInt() != 0);
    showPanel(QStringLiteral("Modi"));
}

void CodeListDialog::btnOKClick() {
    if (pnlEdit->isHidden()) return;
    const QString typed = tname->text().trimmed();
    if (typed.isEmpty()) {
        Prompt::Info(m_spec.emptyText);
        return;
    }
    // The cleaned name is both what is stored and what the initials are made from, so the two
    // agree.
    const QString name = Comm::SanitizeInputKeepMath(typed);
    const int flag = chkDefault->isChecked() ? 1 : 0;
    // Read while the grid still stands on the row being modified; when adding, it is replaced by
    // the new row's id.
    QString id = currentText(QStringLiteral("id"));
    Comm::Transaction t;
    // Clears the default on all rows before this one is written, so that at most this row carries
    // it. In the reverse order the new flag would be wiped too. Saving with the box unticked
    // leaves the other rows alone.
    if (flag) DBO::ExecSqlText(QStringLiteral("UPDATE %1 SET %2 = 0").arg(m_spec.table, m_spec.defaultField));
    // Fields and values grow side by side and are matched by position, so anything appended to one
    // must be appended to the other at the same point.
    QStringList fields = {m_spec.nameField, m_spec.defaultField};
    DBO::Params values = {name, flag};
    if (!m_spec.jmField.isEmpty()) {
        fields << m_spec.jmField;
        values << PYComm::PinyinInitialsAnsi(name);
    }
    if (m_mode == QLatin1String("Add")) {
        fields << m_spec.snField;
        values << Comm::NextSerial(m_spec.table, m_spec.snField);
        QStringList marks;
        // One mark per field: with a short code there are four fields, which gives "?, ?, ?, ?".
        for (int i = 0; i < fields.size(); ++i) marks << QStringLiteral("?");
        DBO::ExecSqlText(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(m_spec.table, fields.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
            values);
        // Takes the highest id as that of the row just inserted, read before the commit, so the
        // grid can be set on it below.
        id = DBO::QueryValue(QStringLiteral("SELECT max(id) FROM %1").arg(m_spec.table));
    } else {
        if (id.isEmpty()) return;
        // The join puts " = ?, " between the names and the text supplies the last mark: fields a
        // and b give "SET a = ?, b = ? WHERE id = ?". The id is appended last to match.
        DBO::ExecSqlText(QStringLiteral("UPDATE %1 SET %2 = ? WHERE id = ?")
                             .arg(m_spec.table, fields.join(QStringLiteral(" = ?, "))),
                         values << id.toInt());
    }
    t.commit();
    m_model->open();
    // The row is found by id because its position may differ after the reload.
    grid->locate(QStringLiteral("id"), id);
    hidePanel();
}

void CodeListDialog::btnDeleClick() {
    if (grid->rowCount() == 0 || grid->currentRow() < 0) return;
    const QString name = currentText(m_spec.nameField);
    // Each entry must have the form "table.field", as both parts are used without a test. The
    // search is by name, since that is what the named field is compared with, and the first table
    // that uses it ends the deletion.
    for (const QString& use : m_spec.usedBy) {
        const QStringList part = use.split(QLatin1Char('.'));
        if (DBO::RowExists(QStringLiteral("SELECT id FROM %1 WHERE %2 = ?").arg(part[0], part[1]), {name})) {
            Prompt::Info(m_spec.inUseText);
            return;
        }
    }
    // Asked only once no use was found, so the user is not asked about a deletion that would be
    // refused.
    if (!Prompt::AskWithCaption(Prompt::kInfoCaption, m_spec.deleteQuestion)) return;
    DBO::ExecSqlText(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(m_spec.table),
                     {currentText(QStringLiteral("id")).toInt()});
    m_model->open();
}

// Leaves the current row's name as the choice, empty if there is no row. m_leftByExit sets this
// way out apart from closing the window otherwise; FormActivate resets both.
void CodeListDialog::btnExitClick() {
    m_chosen = currentText(m_spec.nameField);
    m_leftByExit = true;
    accept();
}

void CodeListDialog::search() {
    m_model->setFilter(GridFilter::anyOf({m_spec.snField, m_spec.nameField, m_spec.jmField},
                                         Comm::SearchForms(tKey->text())));
    // Filtering can leave rows without a current one; the first is then selected, so the buttons
    // have a row to act on.
    if (grid->rowCount() > 0 && grid->currentRow() < 0) grid->setCurrentRow(0);
}

void CodeListDialog::onSaveKey() {
    // The save key acts as the confirm button, and only while the panel is open.
    if (!pnlEdit->isHidden()) btnOKClick();
}

#include "moc_CodeList.cpp"
