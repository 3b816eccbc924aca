/*
 * Runs an import over two stacked pages, with the database tables jxc_importchk and jxc_importdata
 * holding the state and the grids only showing it. A tick or a chosen target is written to its
 * table at once, and the reload methods rebuild a grid from there. Control moves in a fixed order:
 * activation empties the mapping, opening a workbook sets m_path and enables the next step,
 * staging fills the second page, and the import then runs on the staged lines. m_filling separates
 * changes made by code from those made by the user, and m_imported keeps one staged batch from
 * being imported twice.
 */
#include "kit/import/ImportWizard.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "core/database/DBO.h"
#include "kit/import/ImportEngine.h"
#include "platform/AppPaths.h"
#include "platform/GuardedConnect.h"
#include "platform/Prompt.h"
#include "platform/Shell.h"

namespace {

// The mapping grid passes a constant 1 and the staging grid passes id_image. Any number other than
// 2 or 3, 1 and 0 included, gets the plain file icon.
QIcon stateIcon(int state) {
    QStyle* s = QApplication::style();
    switch (state) {
        case 2:
            return s->standardIcon(QStyle::SP_DialogApplyButton);
        case 3:
            return s->standardIcon(QStyle::SP_DialogCancelButton);
        default:
            return s->standardIcon(QStyle::SP_FileIcon);
    }
}

// Captions must have at least two entries, because sections 0 and 1 are sized by index. Both grids
// keep the tick box in column 0 and the icon in column 1, and the item handlers rely on the tick
// being in column 0. Turning off edit triggers blocks typing in cells but still lets a tick box be
// clicked.
QTableWidget* makeGrid(QWidget* parent, const char* name, const QStringList& captions) {
    auto* g = new QTableWidget(0, static_cast<int>(captions.size()), parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setHorizontalHeaderLabels(captions);
    g->verticalHeader()->hide();
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    g->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// The flags leave out selectable and editable, so the cell reacts only as a tick box. The caller
// must hand the item to a grid with setItem, which takes ownership.
QTableWidgetItem* tick(bool on) {
    auto* item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    return item;
}

}  // namespace

ImportWizard::ImportWizard(const Config& config, QWidget* parent) : FormBase(parent), m_config(config) {
    resize(640, 500);
    auto* main = new QVBoxLayout(this);
    pages = new QStackedWidget(this);
    pages->setObjectName(QStringLiteral("pages"));
    main->addWidget(pages);

    pageFields = new QWidget(pages);
    pageFields->setObjectName(QStringLiteral("RzPanel3"));
    auto* fl = new QVBoxLayout(pageFields);
    auto* hint = new QLabel(QStringLiteral("Excel表格的第一行为标题信息,即导入数据的项目名称"), pageFields);
    fl->addWidget(hint);
    lTemplate = new QLabel(QStringLiteral("<a href=\"t\">软件提供的Excel模板</a>"), pageFields);
    lTemplate->setObjectName(QStringLiteral("lTemplate"));
    fl->addWidget(lTemplate);
    gbFields = new QGroupBox(QStringLiteral("请选择要导入的字段"), pageFields);
    gbFields->setObjectName(QStringLiteral("gbFields"));
    auto* gl = new QVBoxLayout(gbFields);
    gridFields =
        makeGrid(gbFields, "gridFields",
                 {QString(), QString(), QStringLiteral("Excel文件的字段"), QStringLiteral("数据库的字段")});
    gl->addWidget(gridFields);
    fl->addWidget(gbFields, 1);
    // This layout stays empty here but fixes the place of a subclass's extra rows: the base
    // constructor finishes first, so rows added later still land between the grid and the buttons.
    fieldsExtras = new QVBoxLayout;
    fl->addLayout(fieldsExtras);
    btnPrevFields = bar(fl, "btnPrevFields", QStringLiteral("上一步"));
    btnPrevFields->hide();
    btnOpen = bar(fl, "btnOpen", QStringLiteral("打开文件"));
    btnNext = bar(fl, "btnNext", QStringLiteral("下一步"));
    auto* cancel1 = bar(fl, "btnCancelFields", QStringLiteral("取消"));
    pages->addWidget(pageFields);

    pageData = new QWidget(pages);
    pageData->setObjectName(QStringLiteral("RzPanel4"));
    auto* dl = new QVBoxLayout(pageData);
    dataExtras = new QVBoxLayout;
    dl->addLayout(dataExtras);
    if (!config.stageNote.isEmpty()) dl->addWidget(new QLabel(config.stageNote, pageData));
    gbData = new QGroupBox(config.stageTitle, pageData);
    gbData->setObjectName(QStringLiteral("gbData"));
    auto* gd = new QVBoxLayout(gbData);
    gridData =
        makeGrid(gbData, "gridData", {QString(), QString(), config.nameCaption, QStringLiteral("导入状态")});
    // Replaces the sizing from makeGrid for these two columns, so the name and the status share
    // the spare width instead of the last column taking it all.
    gridData->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    gridData->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    gd->addWidget(gridData);
    dl->addWidget(gbData, 1);
    cbAll = new QCheckBox(QStringLiteral("全选"), pageData);
    cbAll->setObjectName(QStringLiteral("cbAll"));
    cbAll->setChecked(true);
    dl->addWidget(cbAll, 0, Qt::AlignLeft);
    auto* prev = bar(dl, "btnPrev", QStringLiteral("上一步"));
    btnImport = bar(dl, "btnImport", QStringLiteral("导入"));
    auto* cancel2 = bar(dl, "btnCancelData", QStringLiteral("取消"));
    pages->addWidget(pageData);

    // The link's href is only a token; the real path is built on each click. The lambda reads
    // m_config and not the config parameter, which is a reference that may be gone by then.
    Guarded::connect(lTemplate, &QLabel::linkActivated, this, [this] {
        Shell::Open(QUrl::fromLocalFile(AppPaths::path(QStringLiteral("模板文件/") + m_config.templateFile)));
    });
    Guarded::connect(btnOpen, &QPushButton::clicked, this, &ImportWizard::btnOpenClick);
    Guarded::connect(btnNext, &QPushButton::clicked, this, &ImportWizard::btnNextClick);
    Guarded::connect(btnImport, &QPushButton::clicked, this, &ImportWizard::btnImportClick);
    Guarded::connect(cbAll, &QCheckBox::clicked, this, &ImportWizard::cbAllClick);
    Guarded::connect(prev, &QPushButton::clicked, this, [this] { pages->setCurrentWidget(pageFields); });
    for (QPushButton* c : {cancel1, cancel2})
        Guarded::connect(c, &QPushButton::clicked, this, [this] { reject(); });
    // itemChanged also fires when code alters an item, so m_filling must be set around such
    // changes to column 0, or they would be written back to the database. The column test lets
    // icon and text changes pass without effect.
    Guarded::connect(gridFields, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!m_filling && item->column() == 0)
            setMappingTicked(item->row(), item->checkState() == Qt::Checked);
    });
    Guarded::connect(gridData, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!m_filling && item->column() == 0) setLineTicked(item->row(), item->checkState() == Qt::Checked);
    });
}

QPushButton* ImportWizard::bar(QVBoxLayout* page, const char* name, const QString& caption) {
    // Each page has its own bar at its foot; buttons are added to the right in call order.
    QHBoxLayout* row = nullptr;
    // The row is looked up and not stored: the last item of the page is taken as the bar if it is
    // a horizontal layout named "bar". On the first call the last item is the extras layout or the
    // tick box, so a new row is made. Anything added to the page between two calls would therefore
    // start a second bar.
    if (page->count() > 0)
        if (auto* last = page->itemAt(page->count() - 1)->layout()) row = qobject_cast<QHBoxLayout*>(last);
    if (!row || row->objectName() != QLatin1String("bar")) {
        row = new QHBoxLayout;
        row->setObjectName(QStringLiteral("bar"));
        // The stretch goes in before the buttons and takes up the free width, which pushes them to
        // the right edge.
        row->addStretch(1);
        page->addLayout(row);
    }
    auto* b = new QPushButton(caption, page->parentWidget());
    b->setObjectName(QString::fromLatin1(name));
    // Qt makes push buttons in a dialog auto-default, so without this Enter in another field could
    // press one of them.
    b->setAutoDefault(false);
    row->addWidget(b);
    return b;
}

// Each activation starts over. The mapping rows are deleted before reloadFields, so the grid comes
// up empty, and the next step stays disabled until a workbook has been loaded. The staged lines
// are cleared from the grid only; their table is not touched here.
void ImportWizard::FormActivate() {
    showFields();
    btnNext->setEnabled(false);
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_importchk"));
    gbFields->setTitle(QStringLiteral("请选择要导入的字段"));
    reloadFields();
    gridData->setRowCount(0);
}

void ImportWizard::showFields() { pages->setCurrentWidget(pageFields); }

void ImportWizard::btnOpenClick() {
    const QString path = Prompt::OpenFile(QStringLiteral("打开"), AppPaths::home(), Import::kFilter);
    if (path.isEmpty()) return;
    const int columns = Import::LoadMapping(path, m_config.table);
    // A cancelled dialog or a negative count returns before m_path changes, so it still names the
    // last workbook that loaded.
    if (columns < 0) return;
    m_path = path;
    gbFields->setTitle(QStringLiteral("请选择要导入的字段（共") + QString::number(columns) +
                       QStringLiteral("个字段）"));
    reloadFields();
    btnNext->setEnabled(true);
}

void ImportWizard::reloadFields() {
    const DBO::Rows r = DBO::OpenSelectSql(
        QStringLiteral("SELECT id, i_fieldid, i_excelfield, i_sele FROM jxc_importchk ORDER BY id"));
    const DBO::Rows dict = DBO::OpenSelectSql(
        QStringLiteral("SELECT i_fieldid, i_fieldname FROM jxc_import WHERE i_tablename = ? ORDER BY id"),
        {m_config.table});
    // Filling the tick column would otherwise look like user clicks and send an update for each
    // row.
    m_filling = true;
    gridFields->setRowCount(r.count());
    for (int i = 0; i < r.count(); ++i) {
        const bool on = r.num(i, QStringLiteral("i_sele")) != 0;
        QTableWidgetItem* t = tick(on);
        // The database id travels with the tick item. The other methods take a grid row and find
        // their record through this value, so it must be set on column 0 of each row.
        t->setData(Qt::UserRole, static_cast<int>(r.num(i, QStringLiteral("id"))));
        gridFields->setItem(i, 0, t);
        auto* icon = new QTableWidgetItem;
        icon->setIcon(stateIcon(1));
        gridFields->setItem(i, 1, icon);
        gridFields->setItem(i, 2, new QTableWidgetItem(r.text(i, QStringLiteral("i_excelfield"))));
        auto* combo = new QComboBox(gridFields);
        // Index 0 is the blank entry and means "not mapped". Unticking a row and a failed lookup
        // both fall back to it, so it has to stay first.
        combo->addItem(QString(), QString());
        for (int d = 0; d < dict.count(); ++d)
            combo->addItem(dict.text(d, QStringLiteral("i_fieldname")),
                           dict.text(d, QStringLiteral("i_fieldid")));
        // findData gives -1 for an empty list or an id missing from the dictionary; max turns that
        // into the blank entry.
        combo->setCurrentIndex(std::max(0, combo->findData(r.text(i, QStringLiteral("i_fieldid")))));
        combo->setEnabled(on);
        gridFields->setCellWidget(i, 3, combo);
        // activated fires only on a user's choice, so the setCurrentIndex calls in this class do
        // not come back here. The captured row number holds because a reload replaces the combo
        // boxes along with the rows.
        Guarded::connect(combo, &QComboBox::activated, this,
                         [this, i, combo] { setMappingTarget(i, combo->currentText()); });
    }
    m_filling = false;
}

// Reached both from a click and by direct call. After a click the box already has its new state;
// for a direct call the box is set here, under m_filling so that the handler does not run this
// method again.
void ImportWizard::setMappingTicked(int row, bool on) {
    const int id = gridFields->item(row, 0)->data(Qt::UserRole).toInt();
    auto* combo = static_cast<QComboBox*>(gridFields->cellWidget(row, 3));
    if (on) {
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_importchk SET i_sele = 1 WHERE id = ?"), {id});
    } else {
        // The target is cleared in the table as well as in the combo box, because setCurrentIndex
        // does not trigger the write in setMappingTarget. Ticking the row again therefore starts
        // with no target.
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_importchk SET i_sele = 0, i_fieldid = '' WHERE id = ?"),
                         {id});
        combo->setCurrentIndex(0);
    }
    m_filling = true;
    gridFields->item(row, 0)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    m_filling = false;
    combo->setEnabled(on);
    if (on) combo->setFocus();
}

void ImportWizard::setMappingTarget(int row, const QString& caption) {
    if (gridFields->item(row, 0)->checkState() != Qt::Checked) return;
    const int id = gridFields->item(row, 0)->data(Qt::UserRole).toInt();
    auto* combo = static_cast<QComboBox*>(gridFields->cellWidget(row, 3));
    // An unknown caption selects the blank entry, whose data is empty, so the update below then
    // clears the mapping instead of keeping the old one.
    combo->setCurrentIndex(std::max(0, combo->findText(caption)));
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_importchk SET i_fieldid = ? WHERE id = ?"),
                     {combo->currentData().toString(), id});
}

// Only the name field is demanded here; other fields may stay unmapped. An override replaces this
// check unless it calls it.
QString ImportWizard::mappingRefusal() const {
    if (Import::MappedHeading(m_config.nameField).isEmpty())
        return QStringLiteral("请选择") + Import::FieldCaption(m_config.nameField, m_config.table) +
               QStringLiteral("对应的字段！");
    return {};
}

QString ImportWizard::stagedText(const Import::Line& line, int) const {
    return line.text(m_config.nameField);
}

void ImportWizard::btnNextClick() {
    if (const QString refusal = mappingRefusal(); !refusal.isEmpty()) {
        Prompt::Info(refusal);
        return;
    }
    // The callback goes through the virtual stagedText, so a subclass decides what each staged
    // line shows. The state of cbAll is passed along as well. A negative result leaves the user on
    // the mapping page.
    const int lines = Import::Stage(
        m_path, m_config.table, m_config.nameField, cbAll->isChecked(),
        [this](const Import::Line& l, int i) { return stagedText(l, i); }, m_config.blankNamesCount);
    if (lines < 0) return;
    gbData->setTitle(m_config.stageTitle + QStringLiteral("（共") + QString::number(lines) +
                     QStringLiteral("条记录）"));
    reloadData();
    // A newly staged batch has not been imported yet, so the import button is opened again even
    // after an earlier run.
    m_imported = false;
    btnImport->setEnabled(true);
    pages->setCurrentWidget(pageData);
}

void ImportWizard::reloadData() {
    const DBO::Rows r = DBO::OpenSelectSql(QStringLiteral(
        "SELECT id, id_exceldata, id_status, id_sele, id_image FROM jxc_importdata ORDER BY id"));
    m_filling = true;
    gridData->setRowCount(r.count());
    for (int i = 0; i < r.count(); ++i) {
        QTableWidgetItem* t = tick(r.num(i, QStringLiteral("id_sele")) != 0);
        t->setData(Qt::UserRole, static_cast<int>(r.num(i, QStringLiteral("id"))));
        gridData->setItem(i, 0, t);
        auto* icon = new QTableWidgetItem;
        icon->setIcon(stateIcon(static_cast<int>(r.num(i, QStringLiteral("id_image")))));
        gridData->setItem(i, 1, icon);
        gridData->setItem(i, 2, new QTableWidgetItem(r.text(i, QStringLiteral("id_exceldata"))));
        gridData->setItem(i, 3, new QTableWidgetItem(r.text(i, QStringLiteral("id_status"))));
    }
    m_filling = false;
}

// Updates one row during the import without rebuilding the grid. m_filling is not needed, since
// only columns 1 and 3 change and the handler looks at column 0 alone. A row outside the grid or a
// record no longer found is ignored.
void ImportWizard::refreshLine(int row) {
    if (row < 0 || row >= gridData->rowCount()) return;
    const int id = gridData->item(row, 0)->data(Qt::UserRole).toInt();
    const DBO::Rows r = DBO::OpenSelectSql(
        QStringLiteral("SELECT id_status, id_image FROM jxc_importdata WHERE id = ?"), {id});
    if (r.isEmpty()) return;
    gridData->item(row, 1)->setIcon(stateIcon(static_cast<int>(r.num(0, QStringLiteral("id_image")))));
    gridData->item(row, 3)->setText(r.text(0, QStringLiteral("id_status")));
    gridData->scrollToItem(gridData->item(row, 0));
}

void ImportWizard::setLineTicked(int row, bool on) {
    const int id = gridData->item(row, 0)->data(Qt::UserRole).toInt();
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_importdata SET id_sele = ? WHERE id = ?"), {on ? 1 : 0, id});
    m_filling = true;
    gridData->item(row, 0)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    m_filling = false;
}

// The update has no WHERE clause and so covers every staged line; the reload then brings the boxes
// into step. Ticking all again after an import does not reopen the button, because m_imported is
// still set.
void ImportWizard::cbAllClick() {
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_importdata SET id_sele = ?"), {cbAll->isChecked() ? 1 : 0});
    reloadData();
    btnImport->setEnabled(cbAll->isChecked() && !m_imported);
}

void ImportWizard::btnImportClick() {
    if (!prepareImport()) return;
    // Disabled before the run because the progress callback processes events while the import is
    // still going on.
    btnImport->setEnabled(false);
    const Import::Summary s = Import::Run(
        m_path, m_config.table, m_config.nameField, [this](const Import::Line& l) { importLine(l); },
        [this](const std::vector<Import::Line>& lines) { return reviewLines(lines); },
        [this](int done) {
            // The callback gets a count that starts at one while grid rows start at zero: a count
            // of 3 refreshes row 2. Leaving out user input lets the window repaint but holds back
            // clicks and keys, so nothing can change the ticks or close the form in the middle of
            // the loop.
            refreshLine(done - 1);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        },
        m_config.blankNamesCount);
    // The lines stay as imported until they are staged again: a second press would import them twice.
    // Only a workbook that could not be read leaves the button for another try.
    m_imported = s.total >= 0;
    btnImport->setEnabled(!m_imported);
    // Rereads all lines so the grid shows the final states, including rows the progress calls did
    // not refresh. afterImport follows even when the total is negative, so an override cannot take
    // success for granted.
    reloadData();
    afterImport();
}

#include "moc_ImportWizard.cpp"
