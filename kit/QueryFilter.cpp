/*
 * Two dialogs that gather search criteria: a filter form and a partner list that fills one of its
 * fields. FormActivate puts the filter back to its defaults, btnGhsClick lends the partner field
 * to the list and shows it modally, and the list's OK writes the chosen name there. The filter's
 * own OK only marks argContext, and criteria() then reads the fields. The partner list holds an
 * open query only while it is visible: FormActivate opens it and hideEvent closes it.
 */
#include "kit/QueryFilter.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/database/CommSanitize.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "kit/ClassPanel.h"
#include "kit/CommCombos.h"
#include "kit/GoodsClassTree.h"
#include "kit/Openers.h"
#include "kit/SqlRowModel.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyFilter.h"
#include "platform/Modal.h"

namespace {
// Used both to fill the operator list and to recognise that entry in criteria(), so the two have
// to share one text.
const QString kAllOperators = QStringLiteral("所有操作员");
}

PartyPickDialog::PartyPickDialog(PartyPickSetup setup, QWidget* parent)
    : FormBase(parent), m_setup(std::move(setup)) {
    // From here on m_setup is read, as the parameter has been moved from.
    setObjectName(m_setup.className);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    resize(720, 360);
    FormBuilder ui(this);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(m_setup.searchLabel, this));
    tkey = ui.make<QLineEdit>("tkey");
    tkey->setPlaceholderText(QStringLiteral("输入编号,名称,拼音简码,联系电话,联系地址进行查询"));
    KeyFilter::Install(tkey);
    bar->addWidget(tkey, 1);
    ui.add(bar);
    m_model = new SqlRowModel(this);
    grid = new DataGrid(this);
    grid->setObjectName(m_setup.gridName);
    grid->setColumns(m_setup.columns);
    grid->setModel(m_model);
    ui.add(grid, 1);
    btnOK = ui.button("btnOK", QStringLiteral("确定(F5)"));
    btnExit = ui.button("btnExit", QStringLiteral("退出(Esc)"));
    btnModi = ui.button("btnModi", QStringLiteral("修改(F9)"));
    // A list without an editor of its own (the members) offers no change.
    btnModi->setVisible(!m_setup.editor.isEmpty());
    Guarded::connect(tkey, &QLineEdit::textChanged, this, &PartyPickDialog::tkeyChange);
    Guarded::connect(grid, &DataGrid::rowActivated, this, &PartyPickDialog::btnOKClick);
    Guarded::connect(btnOK, &QPushButton::clicked, this, &PartyPickDialog::btnOKClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    Guarded::connect(btnModi, &QPushButton::clicked, this, &PartyPickDialog::btnModiClick);
}

void PartyPickDialog::FormActivate() {
    // Clearing would otherwise run tkeyChange and filter the model before its query is set below.
    tkey->blockSignals(true);
    tkey->clear();
    tkey->blockSignals(false);
    m_model->setQuery(m_setup.sql);
    // The window is used again, so the filter of the last search has to be removed or the list
    // would open already narrowed.
    m_model->setFilter(GridFilter());
    m_model->open();
    // With a first row current, OK works at once. In an empty list no row is current and
    // btnOKClick does nothing.
    if (grid->rowCount() > 0) grid->setCurrentRow(0);
    tkey->setFocus();
}

void PartyPickDialog::tkeyChange() {
    // Typing changes only the filter; the SQL stays as FormActivate set it.
    m_model->setFilter(GridFilter::anyOf(m_setup.searchFields, Comm::SearchForms(tkey->text())));
    // The row that was current may have been filtered out, so the first match becomes the one OK
    // will take.
    if (grid->rowCount() > 0) grid->setCurrentRow(0);
}

void PartyPickDialog::btnOKClick() {
    const int row = grid->currentRow();
    // Without a current row the dialog stays open rather than closing with no choice.
    if (row < 0) return;
    // The target is null until setTarget has been called; the dialog then closes without writing a
    // name.
    if (m_target) m_target->setText(m_model->text(row, m_setup.nameField));
    accept();
}

void PartyPickDialog::btnModiClick() {
    const int row = grid->currentRow();
    // The F9 key comes here even when the button is hidden, so the missing editor has to be tested
    // again.
    if (m_setup.editor.isEmpty() || grid->rowCount() == 0 || row < 0) return;
    // The number is taken before the editor opens, because the row index may point to another
    // partner after the reload.
    const QString sn = m_model->text(row, m_setup.snField);
    {
        // The block ends the guard's life before the list is reloaded, so the argument is held
        // just for the editor's call.
        Comm::ArgGuard args(Comm::argExtra, sn);
        Openers::Show(m_setup.editor);
    }
    // The edited partner may have left the list or changed the text it was found by.
    m_model->open();
    // Finds the partner again by its number, since an edit can move it to another row.
    grid->locate(m_setup.snField, sn);
}

// F9 and F2 are used up here; other keys go on to the base form.
void PartyPickDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F9) return btnModiClick();
    if (event->key() == Qt::Key_F2) return tkey->setFocus();
    FormBase::keyPressEvent(event);
}

void PartyPickDialog::hideEvent(QHideEvent* event) {
    // FormActivate has to open the model again before the next showing.
    m_model->close();
    FormBase::hideEvent(event);
}

QueryFilterDialog::QueryFilterDialog(QueryFilterSetup setup, QWidget* parent)
    : FormBase(parent), m_setup(std::move(setup)) {
    setObjectName(m_setup.className);
    setWindowTitle(QStringLiteral("高级查询"));
    FormBuilder ui(this);
    partyEdit = new QLineEdit(this);
    partyEdit->setObjectName(m_setup.partyName);
    KeyFilter::Install(partyEdit);
    btnGhs = ui.dotsButton("btnGhs");
    // In a dialog, Enter can press an auto-default button; switched off, Enter in a field does not
    // open the partner list.
    btnGhs->setAutoDefault(false);
    tdate1 = ui.make<QDateEdit>("tdate1");
    tdate2 = ui.make<QDateEdit>("tdate2");
    for (QDateEdit* d : {tdate1, tdate2}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    comCk = ui.make<QComboBox>("comCk");
    comAdmin = ui.make<QComboBox>("comAdmin");
    tsplb = ui.make<QLineEdit>("tsplb");
    KeyFilter::Install(tsplb);
    ui.row(m_setup.partyLabel, ui.withButton(partyEdit, btnGhs));
    ui.row(QStringLiteral("开单日期："), ui.line({tdate1, new QLabel(QStringLiteral("至："), this), tdate2}));
    ui.row(QStringLiteral("仓库名称："), comCk);
    ui.row(QStringLiteral("操  作  员："), comAdmin);
    ui.row(QStringLiteral("商品类别："), tsplb);
    ui.stretch();
    btnOK = ui.button("btnOK", QStringLiteral("查询(F5)"));
    btnExit = ui.button("btnExit", QStringLiteral("退出(Esc)"));
    // Room below the class field for its panel.
    resize(400, 300);
    classPanel = new ClassPanel(this, tsplb);
    // The class code goes straight into argGoodsSn when a class is taken and is not part of
    // criteria(), so the query has to read it from there.
    Guarded::connect(classPanel, &ClassPanel::taken, this,
                     [this] { Comm::argGoodsSn = classPanel->tree()->currentCode(); });
    Guarded::connect(btnOK, &QPushButton::clicked, this, &QueryFilterDialog::btnOKClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    Guarded::connect(btnGhs, &QPushButton::clicked, this, &QueryFilterDialog::btnGhsClick);
}

void QueryFilterDialog::FormActivate() {
    const QDate today = Comm::Clock::today();
    // Going to the first of the month before stepping back also works across the year: 15 January
    // 2024 gives 1 December 2023.
    tdate1->setDate(QDate(today.year(), today.month(), 1).addMonths(-1));
    tdate2->setDate(today);
    Comm::FillOperatorWarehouseCombo(comCk);
    Comm::FillKeyedCombo(comAdmin, QStringLiteral("jxc_admin"), QStringLiteral("a_name"),
                         QStringLiteral("a_sn"), QStringLiteral("id"), kAllOperators);
    // An operator with no warehouse gets no selection, which criteria() turns into an empty key.
    comCk->setCurrentIndex(comCk->count() > 0 ? 0 : -1);
    comAdmin->setCurrentIndex(0);
    classPanel->reset();
    partyEdit->clear();
    partyEdit->setFocus();
    // A "1" left by an earlier search would look like a confirmed dialog even after leaving it
    // with Esc.
    Comm::argContext.clear();
}

void QueryFilterDialog::btnOKClick() {
    Comm::argContext = QStringLiteral("1");
    accept();
}

void QueryFilterDialog::btnGhsClick() {
    PartyPickDialog* picker = m_setup.picker();
    // The target is set at each click, because the picker comes from a function and may have
    // served another field before.
    picker->setTarget(partyEdit);
    // Offsets count from the client area's corner on the screen: with that at (300, 200) the
    // picker opens at (220, 245).
    picker->move(mapToGlobal(QPoint(0, 0)) + QPoint(-80, 45));
    Modal::Show(*picker);
}

// Can be called after the dialog has closed: closing only hides it, and the fields keep their
// values until the next FormActivate.
DocQueryCriteria QueryFilterDialog::criteria() const {
    DocQueryCriteria c;
    c.from = tdate1->date();
    c.to = tdate2->date();
    c.party = partyEdit->text().trimmed();
    c.warehouseKey = comCk->currentIndex() < 0 ? QString() : Comm::CxComboKey(comCk, comCk->currentIndex());
    // The entry for all operators leaves operatorName empty, so its caption is never taken for a
    // person's name.
    if (comAdmin->currentText() != kAllOperators) c.operatorName = comAdmin->currentText();
    return c;
}

void QueryFilterDialog::hideEvent(QHideEvent* event) {
    // Hides the class panel together with the form, so it is not still open at the next showing.
    classPanel->hide();
    FormBase::hideEvent(event);
}

#include "moc_QueryFilter.cpp"
