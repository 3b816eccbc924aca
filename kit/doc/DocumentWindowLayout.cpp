// The document window's controls and their places, the floating panels and the entry grid's menu.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/state/CommArgs.h"
#include "core/state/CommRights.h"
#include "core/state/CommSettings.h"
#include "kit/CommCombos.h"
#include "kit/Openers.h"
#include "kit/SqlRowModel.h"
#include "kit/WindowNames.h"
#include "kit/doc/DocumentWindow.h"
#include "kit/doc/PendingTab.h"
#include "kit/doc/QuickPicker.h"
#include "kit/report/Report.h"
#include "platform/DatePopup.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyFilter.h"
#include "platform/NumberEdit.h"

namespace {

// The staff picker belongs to the master data; the handler button shows once it is registered.
constexpr const WindowName& kStaffPicker = WindowNames::TF_User2;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction

DocumentWindow::DocumentWindow(DocumentKind kind, QWidget* parent)
    : FormBase(parent), m_kind(std::move(kind)) {
    setObjectName(m_kind.className);
    setWindowTitle(m_kind.title);
    resize(1100, 700);
    // Report gets no parent here, so Qt does not free it; the destructor does.
    m_report = new Report;
    m_lines = new SqlRowModel(this);
    // A zero-interval single shot timer: however often it is started before control returns to the
    // event loop, flushLines runs once for the whole batch.
    m_linesRefresh = new QTimer(this);
    m_linesRefresh->setSingleShot(true);
    m_linesRefresh->setInterval(0);
    Guarded::connect(m_linesRefresh, &QTimer::timeout, this, &DocumentWindow::flushLines);

    FormBuilder ui(this);
    ui.margins(6);
    pageControl = ui.tabs("pageControl");
    // A kind without its own entry tab text shows its title on the tab; applyKind makes the same
    // choice again after a switch.
    FormBuilder entry =
        ui.page(pageControl, "TabSheet1", m_kind.entryTab.isEmpty() ? m_kind.title : m_kind.entryTab);
    // The entry page must be added before the pending page. The two m_tabs entries below and the
    // tab texts in applyKind address them as index 0 and 1.
    buildEntryTab(entry);
    buildPendingTab();
    m_tabs.push_back({pageControl->widget(0), TabRole::Entry, {}, {}});
    m_tabs.push_back({pageControl->widget(1), TabRole::Pending, {}, {}});
    buildBarcodePanel(entry);
    // The button is created just here, from the kind the window was constructed with; applyKind
    // neither adds nor removes it.
    if (!m_kind.wholeReturn.query.isEmpty()) {
        btnZdth = new QPushButton(m_kind.wholeReturn.button, this);
        btnZdth->setObjectName(QStringLiteral("btnZdth"));
        addEntryButton(btnZdth);
        Guarded::connect(btnZdth, &QPushButton::clicked, this, &DocumentWindow::btnZdthClick);
    }
    // Runs after all the builders because it writes into the controls they made and looks several
    // of them up by object name.
    applyKind();

    // Connected after the pages exist, so adding them does not start a search. Coming to the
    // pending tab searches afresh each time; another tab is matched by its page widget rather than
    // its index, and its onShown runs if it has one.
    Guarded::connect(pageControl, &QTabWidget::currentChanged, this, [this](int index) {
        if (tabRole(index) == TabRole::Pending) {
            btnSearch2Click();
            cxGrid2->view()->setFocus();
            return;
        }
        for (const Tab& t : m_tabs)
            if (t.page == pageControl->widget(index) && t.onShown) t.onShown();
    });
    // The signal is application wide and also reports focus changes in other windows, so
    // focusMoved has to sort out which ones concern this window.
    Guarded::connect(qApp, &QApplication::focusChanged, this,
                     [this](QWidget* old, QWidget* now) { focusMoved(old, now); });
}

DocumentWindow::~DocumentWindow() { delete m_report; }

// Builds the entry page from top to bottom: header grid, button bar, line grid, bottom block, then
// save and exit. Controls that are made but not handed to a layout, such as the party picker,
// float over the page.
void DocumentWindow::buildEntryTab(FormBuilder& ui) {
    ui.margins(4);

    // Header: party, warehouse, date, number; the original number below.
    partyEdit = ui.make<QLineEdit>(m_kind.partyFieldName.toLatin1().constData());
    partyEdit->setMaxLength(32);
    partyEdit->setToolTip(m_kind.texts.partyTip);
    partyEdit->setMinimumWidth(220);
    // The filter is decided once, from the kind at construction; a later switchKind does not add
    // or take it away.
    if (m_kind.partyAndNoteFiltered) KeyFilter::Install(partyEdit);
    btnSeleGhs = ui.dotsButton("btnSeleGhs");
    comCk = ui.make<QComboBox>("comCk");
    comCk->setMinimumWidth(140);
    comCk2 = ui.make<QComboBox>("comCk2");
    comCk2->setMinimumWidth(140);
    dateCg = ui.make<QDateEdit>(m_kind.dateFieldName.toLatin1().constData());
    dateCg->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dateCg->setCalendarPopup(true);
    jsn = ui.make<QLabel>("jsn");
    jsn->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    jsn->setMinimumWidth(140);
    tsn2 = ui.make<QLineEdit>("tsn2");
    tsn2->setMaxLength(16);
    KeyFilter::Install(tsn2);
    // Four caption and field pairs to a row: party, warehouse, date and number fill the first, so
    // the external number and the second warehouse fall into the second. The order of the pair
    // calls is therefore the layout.
    FormGrid head = ui.grid(4);
    m_partyBox = ui.withButton(partyEdit, btnSeleGhs);
    m_partyLabel = head.pair(ui.caption("lblParty", m_kind.partyCaption), m_partyBox);
    m_warehouseLabel = head.pair(ui.caption("lblCk", m_kind.warehouseCaption), comCk);
    m_dateLabel = head.pair(ui.caption("lblDate", m_kind.dateCaption), dateCg);
    m_numberLabel = head.pair(ui.caption("lblNumber", m_kind.texts.number), jsn);
    lblSn2 = head.pair(ui.caption("lblSn2", m_kind.texts.externalNo), tsn2);
    m_warehouse2Label = head.pair(ui.caption("lblCk2", m_kind.warehouse2Caption), comCk2);
    head.stretch(0, 2);
    head.stretch(1, 1);

    // Buttons above the list.
    FormBar bar = ui.bar();
    // The captions stay empty here because applyKind sets them, both at construction and after a
    // kind switch.
    btnAdd = bar.button("btnAdd", QString());
    btnNew = bar.button("btnNew", QString());
    btnModi = bar.button("btnModi", QString());
    btnDele = bar.button("btnDele", QString());
    btnPrint = bar.button("btnPrint", QString());
    btnPrint->setMenu(new QMenu(btnPrint));
    // Kept so that addEntryButton and addEntryLead can insert further controls around btnAdd
    // later.
    m_entryBar = bar.layout();

    // The working lines.
    cxGrid1 = ui.make<DataGrid>("cxGrid1");
    // The empty page flag marks the entry grid. The pending grid passes "sh", which makes its
    // edits use the pending kind.
    wireLineGrid(cxGrid1, m_lines, m_kind.lineColumns, QString());
    ui.add(cxGrid1, 1);

    // The party lookup panel, over the list while the user looks for a party.
    partyPicker = ui.make<QuickPicker>("pnlGhs");
    auto* pickerTop = new QWidget(partyPicker);
    FormBuilder top(pickerTop);
    top.margins(0);
    FormBar topBar = top.bar();
    comPartyOrder = top.make<QComboBox>("comPartyOrder");
    comPartyOrder->addItems({m_kind.texts.partyOrderUp, m_kind.texts.partyOrderDown});
    topBar.add(comPartyOrder);
    topBar.stretch();
    btnPartyAdd = topBar.button("btnGhsAdd", m_kind.texts.partyAdd);
    btnPartyModi = topBar.button("btnGhsModi", m_kind.texts.partyModify);
    // Puts the sort and edit strip above the picker's own contents. The cast is unchecked, so
    // QuickPicker's layout has to remain a QVBoxLayout.
    static_cast<QVBoxLayout*>(partyPicker->layout())->insertWidget(0, pickerTop);
    partyPicker->resize(640, 300);
    Guarded::connect(partyPicker, &QuickPicker::picked, this, &DocumentWindow::chooseParty);
    // The signal comes from a choice by the user, not from setting the index in code. Index 1
    // opens the list with "1", anything else with "0"; the search is then run again so that the
    // reopened list still follows the typed text.
    Guarded::connect(comPartyOrder, &QComboBox::activated, this, [this](int index) {
        openPartyList(index == 1 ? QStringLiteral("1") : QStringLiteral("0"));
        runPartySearch(partyEdit->text());
    });
    Guarded::connect(btnPartyAdd, &QPushButton::clicked, this, &DocumentWindow::addParty);
    Guarded::connect(btnPartyModi, &QPushButton::clicked, this, &DocumentWindow::modifyParty);
    partyPicker->attach(partyEdit);
    // textEdited fires for typing but not for setText, so filling in a party from code does not
    // start another search.
    Guarded::connect(partyEdit, &QLineEdit::textEdited, this,
                     [this](const QString& t) { runPartySearch(t); });
    // Searches with an empty text, so what already stands in the party field does not narrow the
    // list.
    Guarded::connect(btnSeleGhs, &QPushButton::clicked, this, [this] { runPartySearch(QString()); });

    // Bottom: amounts, settlement, handler, invoice, note; the bank account panel pops up beside the
    // invoice amount while the paid amount has the focus.
    m_bottom = ui.make<QWidget>("pnlBottom");
    ui.add(m_bottom);
    FormBuilder low(m_bottom);
    low.margins(0);
    tyfje = low.make<NumberEdit>("tyfje");
    tyfje->setReadOnly(true);
    tsfje = low.make<NumberEdit>("tsfje");
    comJsfs = low.make<QComboBox>("comJsfs");
    // Shares the cell with comJsfs and starts hidden; applyKind gives it the kind's fixed
    // settlement text.
    auto* fixedJsfs = low.make<QLabel>("lblJsfs");
    fixedJsfs->hide();
    comUser = low.make<QComboBox>("comUser");
    comUser->setMinimumWidth(110);
    btnUser = low.dotsButton("btnUser");
    tfpno = low.make<QLineEdit>("tfpno");
    tfpno->setMaxLength(32);
    KeyFilter::Install(tfpno);
    tfpje = low.make<NumberEdit>("tfpje");
    tnote = low.make<QLineEdit>("tnote");
    tnote->setMaxLength(200);
    if (m_kind.partyAndNoteFiltered) KeyFilter::Install(tnote);
    btnDjbz = low.dotsButton("btnDjbz");
    RzPanel_Yhzh = low.make<QFrame>("RzPanel_Yhzh");
    RzPanel_Yhzh->setFrameShape(QFrame::StyledPanel);
    RzPanel_Yhzh->setAutoFillBackground(true);
    FormBuilder bankUi(RzPanel_Yhzh);
    bankUi.margins(4, 2, 4, 2);
    FormBar bank = bankUi.bar();
    comYhzh = bankUi.make<QComboBox>("comYhzh");
    comYhzh->setMinimumWidth(120);
    bank.pair(m_kind.texts.account, comYhzh)->setObjectName(QStringLiteral("lblYhzh"));
    QPushButton* closeBank = bank.button("btnYhzhClose", QStringLiteral("X"));
    closeBank->setFixedWidth(24);
    RzPanel_Yhzh->hide();
    Guarded::connect(closeBank, &QPushButton::clicked, RzPanel_Yhzh, &QWidget::hide);

    // Three pairs to a row: due, paid and handler; then invoice number, invoice amount and the
    // bank panel; then the note across all three. addBottomControl relies on this arrangement.
    FormGrid bottom = low.grid(3);
    const DocTexts& t = m_kind.texts;
    bottom.pair(low.caption("lblYfje", t.due), tyfje);
    bottom.pair(low.caption("lblSfje", t.paid), low.line({tsfje, comJsfs, fixedJsfs}));
    bottom.pair(low.caption("lblUser", t.handler), low.withButton(comUser, btnUser));
    lblFp = bottom.pair(t.invoiceNo, tfpno);
    lblFpje = bottom.pair(t.invoiceAmount, tfpje);
    bottom.span(RzPanel_Yhzh);
    bottom.pair(low.caption("lblNote", t.note), low.withButton(tnote, btnDjbz), 3);
    for (int i = 0; i < 3; ++i) bottom.stretch(i, 1);
    m_bottomGrid = bottom.layout();

    btnOK = ui.button("btnOK", QString());
    btnExit = ui.button("btnExit", QString());

    Guarded::connect(btnOK, &QPushButton::clicked, this, &DocumentWindow::btnOKClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, [this] { reject(); });
    Guarded::connect(btnDele, &QPushButton::clicked, this, &DocumentWindow::deleteLine);
    // The false asks the picker for the working lines; the pending tab's add button passes true.
    // The amounts are recomputed when the picker returns, whether or not it added anything.
    Guarded::connect(btnAdd, &QPushButton::clicked, this, [this] {
        if (m_kind.goodsPicker) m_kind.goodsPicker(*this, false);
        updateBottomJe();
    });
    Guarded::connect(btnNew, &QPushButton::clicked, this, [this] {
        if (m_kind.newGoods) m_kind.newGoods(*this);
        updateBottomJe();
    });
    // Shared by the modify button and by activating a row, so both go through the same checks. A
    // row below zero means that no line is current.
    auto modify = [this] {
        const int row = cxGrid1->currentRow();
        // A double click is no way round the right the button follows.
        if (!m_kind.lineEditor || row < 0 || !btnModi->isEnabled()) return;
        // Leaving the editor unchanged leaves the amounts as typed (a whole return's paid amount).
        const QString before = workingLinesText();
        m_kind.lineEditor(*this, m_kind.unit, m_lines->text(row, m_kind.lineEditorField));
        if (workingLinesText() != before) updateBottomJe();
    };
    Guarded::connect(btnModi, &QPushButton::clicked, this, modify);
    Guarded::connect(cxGrid1, &DataGrid::rowActivated, this, modify);
    Guarded::connect(btnUser, &QPushButton::clicked, this, [this] {
        if (m_kind.handlerPicker) m_kind.handlerPicker(*this);
    });
    Guarded::connect(btnDjbz, &QPushButton::clicked, this, [this] {
        if (m_kind.remarkPicker) m_kind.remarkPicker(*this);
    });
    // Changes made by the program while m_settingDate is set are ignored. A typed date gets
    // dateCgChange at once, but its renumbering waits until focusMoved sees the field being left.
    DatePopup::OnDateChanged(dateCg, this, [this](bool picked) {
        if (m_settingDate) return;
        dateCgChange();
        // A day taken from the calendar takes its number at once, as a field left does.
        if (picked && m_kind.renumberOnDateLeave) dateLeft();
    });
    Guarded::connect(cxGrid1, &DataGrid::menuRequested, this,
                     [this](const QPoint& at) { entryMenu()->popup(at); });
}

// Used for the entry grid and the pending document's grid. The handler captures the page flag by
// value, but reads m_kind through this at the time of the edit.
void DocumentWindow::wireLineGrid(DataGrid* grid, SqlRowModel* model, const std::vector<DocColumn>& columns,
                                  const QString& pageflag) {
    grid->setColumns(DocGridColumns(columns));
    grid->setModel(model);
    // Which fields accept typing depends on the kind's rules, so applyKind sets this again for a
    // new kind.
    model->setEditableFields(DocEditableFields(columns, m_kind.rules));
    // An in-grid edit goes through the line arithmetic; the handler runs inside Qt's editor code.
    model->setEditHandler([this, grid, pageflag](int row, const QString& field, const QVariant& value) {
        try {
            // setChange is given the text, the field and the kind but no row, so the edited row is
            // made current first. The field loses as many leading characters as linePrefix is
            // long: with a three character prefix, "abcqty" is passed as "qty". Editable fields
            // must therefore carry the prefix.
            grid->setCurrentRow(row);
            // The flag names the kind as it stands now: a switched kind edits its own lines.
            setChange(value.toString(), field.mid(m_kind.linePrefix.size()),
                      pageflag == QLatin1String("sh") ? m_kind.pendingKind() : m_kind.unit);
        } catch (const std::exception& e) {
            // An exception must not unwind through Qt's event handling, so it is reported here and
            // goes no further.
            Guarded::report(e);
        }
        // The result is true after a reported error as well.
        return true;
    });
}

// PendingTab makes its own controls; the window copies their pointers into its members so that the
// rest of the class can reach them directly. Those copies are valid only as long as the tab lives.
void DocumentWindow::buildPendingTab() {
    m_pendingTab = new PendingTab(pageControl);
    m_pendingTab->setObjectName(QStringLiteral("TabSheet2"));
    pageControl->addTab(m_pendingTab, m_kind.pendingTab);
    PendingTab* tab = m_pendingTab;
    m_pending = tab->model;
    m_pendingLines = tab->linesModel;
    partyEdit2 = tab->partyEdit;
    chkAllParty = tab->chkAllParty;
    partyPicker2 = tab->partyPicker;
    comOrder = tab->comOrder;
    tkey = tab->tkey;
    btnSearch2 = tab->btnSearch;
    cxGrid2 = tab->grid;
    cxGrid3 = tab->lines;
    lblShParty = tab->lblParty;
    btnCheckAll = tab->btnCheckAll;
    btnDeleDoc = tab->btnDeleDoc;
    btnModiDate = tab->btnModiDate;
    btnView = tab->btnView;
    btnPrintAll = tab->btnPrintAll;
    btnPrintList = tab->btnPrintList;
    btnExport = tab->btnExport;
    btnShAdd = tab->btnShAdd;
    btnShModi = tab->btnShModi;
    btnShDele = tab->btnShDele;
    wireLineGrid(cxGrid3, m_pendingLines, m_kind.pendingLineColumns, QStringLiteral("sh"));

    // The party panel lists the kind's parties.
    auto openPicker2 = [this](const QString& text) {
        // Looking for one party contradicts the box for all parties, so it is cleared before the
        // search.
        chkAllParty->setChecked(false);
        SqlRowModel* list = partyList();
        if (!list) return;
        partyPicker2->setSource(list->sql(), list->params(), m_kind.partyColumns, m_kind.partySearchFields);
        // The field may hold the kind's text for all parties or for the current one. Neither is a
        // party name, so a text equal to one of them is searched as empty and does not filter the
        // list.
        const bool ignored = text == m_kind.partyAllText || text == m_kind.partyCurrentText;
        partyPicker2->search(ignored ? QString() : text);
        // Places the panel's top left corner at the field's bottom left, converted to the
        // coordinates of the panel's parent, since the two need not share a parent.
        partyPicker2->move(partyEdit2->mapTo(partyPicker2->parentWidget(), QPoint(0, partyEdit2->height())));
    };
    partyPicker2->attach(partyEdit2);
    Guarded::connect(partyEdit2, &QLineEdit::textEdited, this, openPicker2);
    Guarded::connect(tab->partyButton, &QPushButton::clicked, this,
                     [openPicker2] { openPicker2(QString()); });
    Guarded::connect(tab, &PendingTab::documentChanged, this, [this] { pendingRowChanged(); });
    Guarded::connect(cxGrid2, &DataGrid::rowActivated, this, &DocumentWindow::viewDocument);
    Guarded::connect(cxGrid2, &DataGrid::menuRequested, this,
                     [this](const QPoint& at) { pendingMenu()->popup(at); });
    Guarded::connect(cxGrid3, &DataGrid::menuRequested, this,
                     [this](const QPoint& at) { pendingLinesMenu()->popup(at); });
    Guarded::connect(btnCheckAll, &QPushButton::clicked, this, &DocumentWindow::auditAll);
    Guarded::connect(btnDeleDoc, &QPushButton::clicked, this, &DocumentWindow::deleteDocument);
    Guarded::connect(btnModiDate, &QPushButton::clicked, this, [this] {
        if (!m_kind.dateChange || pendingNumber().isEmpty()) return;
        // The guard lives until dateChange has returned, so the unit is the source argument for
        // the whole of that call.
        Comm::ArgGuard args(Comm::argSource, m_kind.unit);
        m_kind.dateChange(*this);
    });
    Guarded::connect(btnView, &QPushButton::clicked, this, &DocumentWindow::viewDocument);
    Guarded::connect(btnPrintAll, &QPushButton::clicked, this, &DocumentWindow::printContinuously);
    Guarded::connect(btnShDele, &QPushButton::clicked, this, &DocumentWindow::deletePendingLine);
    Guarded::connect(btnShAdd, &QPushButton::clicked, this, [this] {
        // The right is read again here: a disabled button is not the only way in (menus, keys).
        if (!m_kind.goodsPicker || pendingNumber().isEmpty() || !btnShAdd->isEnabled() ||
            !Comm::HasRight(m_kind.rightsModule, m_kind.rightAddPending))
            return;
        {
            // The inner block ends the guard's life before reloadPending runs, so the document
            // kind argument covers just the picker.
            Comm::ArgGuard args(Comm::argDocKind, m_kind.pendingKind());
            m_kind.goodsPicker(*this, true);
        }
        reloadPending();
    });
    // Serves both the button and the activated row. A rightModifyPending of 0 means that the kind
    // asks for no separate right; any other value is checked again at this moment.
    auto modifyPending = [this] {
        const int row = cxGrid3->currentRow();
        if (!m_kind.lineEditor || row < 0 || !btnShModi->isEnabled() ||
            (m_kind.rightModifyPending != 0 &&
             !Comm::HasRight(m_kind.rightsModule, m_kind.rightModifyPending)))
            return;
        // The id is read before the editor opens because setShspList fills the list again
        // afterwards and the row number may then mean another line. The cursor is put back by id
        // instead.
        const QString id = m_pendingLines->text(row, QStringLiteral("id"));
        {
            Comm::ArgGuard args(Comm::argDocKind, m_kind.pendingKind());
            m_kind.lineEditor(*this, m_kind.pendingMode(), m_pendingLines->text(row, m_kind.lineEditorField));
        }
        setShspList();
        cxGrid3->locate(QStringLiteral("id"), id);
    };
    Guarded::connect(btnShModi, &QPushButton::clicked, this, modifyPending);
    Guarded::connect(cxGrid3, &DataGrid::rowActivated, this, modifyPending);
}

// The panel is a child of the page but is not added to its layout. It therefore needs adjustSize
// for its size and placeBarcodePanel for its position, and can be dragged freely.
void DocumentWindow::buildBarcodePanel(FormBuilder& page) {
    pnlTm = page.make<QFrame>("pnlTm");
    pnlTm->setFrameShape(QFrame::Box);
    pnlTm->setAutoFillBackground(true);
    FormBuilder ui(pnlTm);
    ui.margins(4, 2, 4, 2);
    // The two grips the panel is dragged by.
    auto* grip = ui.make<QLabel>("imgTm1");
    grip->setText(QStringLiteral("⠿"));
    auto* label = ui.make<QLabel>("imgTm2");
    label->setText(m_kind.texts.barcode);
    // The window filters the mouse events of both labels. eventFilter recognises them by their
    // parent, so they must stay direct children of pnlTm.
    for (QLabel* l : {grip, label}) {
        l->setCursor(Qt::SizeAllCursor);
        l->installEventFilter(this);
    }
    tSptm = ui.make<QLineEdit>("tSptm");
    tSptm->setMinimumWidth(160);
    // Enter has to stay in this field: returnPressed takes the code, and the next one can be
    // entered without clicking back.
    FormBase::keepFocusOnEnter(tSptm);
    auto* menuButton = ui.make<QToolButton>("btnTmMenu");
    menuButton->setText(QStringLiteral("▼"));
    menuButton->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(menuButton);
    FormBuilder::menuItem(menu, m_kind.texts.barcodeHide, pnlTm, [this] { pnlTm->hide(); });
    // This action and the next have no handler here; their checked state is itself the setting.
    btnPanelAdd = menu->addAction(m_kind.texts.barcodeNoRepeat);
    btnPanelAdd->setObjectName(QStringLiteral("btnPanelAdd"));
    btnPanelAdd->setCheckable(true);
    btnPanelModi = menu->addAction(m_kind.texts.barcodeOpenEditor);
    btnPanelModi->setObjectName(QStringLiteral("btnPanelModi"));
    btnPanelModi->setCheckable(true);
    menuButton->setMenu(menu);
    auto* closeButton = ui.make<QToolButton>("btnTmClose");
    closeButton->setText(QStringLiteral("X"));
    FormBar row = ui.bar();
    // The list type is spelled out because the pointers have different classes and a plain braced
    // list could not deduce a common one.
    for (QWidget* w : std::initializer_list<QWidget*>{grip, label, tSptm, menuButton, closeButton})
        row.add(w);
    pnlTm->adjustSize();
    Guarded::connect(closeButton, &QToolButton::clicked, pnlTm, &QWidget::hide);
    Guarded::connect(tSptm, &QLineEdit::returnPressed, this, &DocumentWindow::tSptmKeyDown);
}

// Inserts directly after btnAdd, so a later button comes before an earlier one: adding A and then
// B gives btnAdd, B, A. Auto default is turned off so that Enter in the dialog does not press it.
void DocumentWindow::addEntryButton(QPushButton* button) {
    button->setAutoDefault(false);
    m_entryBar->insertWidget(m_entryBar->indexOf(btnAdd) + 1, button);
}

// Inserts directly before btnAdd, which moves along by one, so the calls keep their order: A and
// then B gives A, B, btnAdd.
void DocumentWindow::addEntryLead(QWidget* control) {
    m_entryBar->insertWidget(m_entryBar->indexOf(btnAdd), control);
}

// A pair takes two columns, a caption and a field, so the third pair starts at column 4 and spans
// 2; row 1 is the invoice row. A second control added this way would land in the same cell.
void DocumentWindow::addBottomControl(QWidget* control) {
    // The third pair of the invoice row, where the bank account panel pops up over it.
    m_bottomGrid->addWidget(control, 1, 4, 1, 2);
}

void DocumentWindow::placeBarcodePanel() {
    QWidget* page = pnlTm->parentWidget();
    const int top = height() <= 650 ? 388 : page->height() - 150;
    // The height used below must be the panel's current one, so the size is settled first.
    pnlTm->adjustSize();
    // Never over the footer's counts and sums: at most just above the grid's bottom edge.
    const int gridBottom = cxGrid1->view()->mapTo(page, QPoint(0, cxGrid1->view()->height())).y();
    const int lowest = std::min(page->height(), gridBottom) - pnlTm->height() - 4;
    // The smaller of the two positions wins, but never above the page's top. With a window 700
    // high, a page of 640, the grid's bottom at 500 and a panel of 40, top is 490 and lowest 456,
    // so the panel goes to 456. If lowest is negative, it goes to 0.
    pnlTm->move(16, std::max(0, std::min(top, lowest)));
}

// Each resize places the panel anew, so a position the user dragged it to lasts only until the
// next resize or showing.
void DocumentWindow::resizeEvent(QResizeEvent* event) {
    FormBase::resizeEvent(event);
    placeBarcodePanel();
}

// Before the first showing the grid has no size yet; once shown, its children are laid out.
void DocumentWindow::showEvent(QShowEvent* event) {
    FormBase::showEvent(event);
    placeBarcodePanel();
}

bool DocumentWindow::eventFilter(QObject* watched, QEvent* event) {
    // Dragging the barcode panel by its grips.
    if (watched->parent() == pnlTm) {
        if (event->type() == QEvent::MouseButtonPress) {
            // Stores the distance between the mouse and the panel's corner. Pressing at (500, 400)
            // with the panel at (16, 456) gives (484, -56); moving to (520, 390) then puts the
            // panel at (36, 446). The mix of global and parent coordinates cancels out while the
            // window stays still.
            m_dragFrom = static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - pnlTm->pos();
            return true;
        }
        if (event->type() == QEvent::MouseMove) {
            // Without mouse tracking, which is off by default, a move arrives only while a button
            // is held, so no separate dragging flag is needed.
            pnlTm->move(static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - m_dragFrom);
            return true;
        }
    }
    return FormBase::eventFilter(watched, event);
}

void DocumentWindow::focusMoved(QWidget* old, QWidget* now) {
    // The calendar pop-up takes the focus without the field being left.
    if (m_kind.renumberOnDateLeave && old && (old == dateCg || dateCg->isAncestorOf(old)) &&
        (!now || (now != dateCg && !dateCg->isAncestorOf(now) && isAncestorOf(now))))
        dateLeft();
    // When the focus goes to another window or nowhere, the bank panel and the two dots buttons
    // stay as they are.
    if (!now || !isAncestorOf(now)) return;
    if (now == tsfje) {
        RzPanel_Yhzh->setVisible(Comm::settings.cashBankOn());
        // The panel can share its cell with a control from addBottomControl, so it has to be
        // brought to the front.
        if (RzPanel_Yhzh->isVisible()) RzPanel_Yhzh->raise();
    } else if (!RzPanel_Yhzh->isAncestorOf(now)) {
        // Focus inside the panel itself keeps it open, otherwise choosing an account would close
        // it.
        RzPanel_Yhzh->hide();
    }
    // Asked on every focus change within the window rather than once, so the button can appear as
    // soon as the picker is registered.
    const bool handlerReady = m_kind.handlerPicker && Openers::IsRegistered(kStaffPicker);
    // The button counts as its own trigger: clicking it may move the focus to it, and it must not
    // vanish at that moment.
    btnUser->setVisible(handlerReady && (now == comUser || now == comJsfs || now == btnUser));
    btnDjbz->setVisible(bool(m_kind.remarkPicker) && (now == tnote || now == btnDjbz));
}

// ---------------------------------------------------------------------------------------------
// The entry grid's menu

QMenu* DocumentWindow::entryMenu() {
    // One menu object is kept and refilled on each call, so its texts and enabled states match the
    // lines, rights and panel at the time it opens.
    if (!m_entryMenu) m_entryMenu = new QMenu(this);
    m_entryMenu->clear();
    const DocTexts& t = m_kind.texts;
    const bool lines = workingLineCount() > 0;
    if (m_kind.goodsPicker) {
        // Goes through the button's click, which does nothing while the button is disabled, so the
        // entry cannot do more than the button.
        QAction* add = FormBuilder::menuItem(m_entryMenu, t.menuAdd, this, [this] { btnAdd->click(); });
        add->setEnabled(m_rightAdd);
    }
    if (m_kind.lineEditor)
        FormBuilder::menuItem(m_entryMenu, t.menuModify, this, [this] {
            btnModi->click();
        })->setEnabled(lines);
    FormBuilder::menuItem(m_entryMenu, t.menuDelete, this, [this] {
        deleteLine();
    })->setEnabled(lines && m_rightAdd);
    // A kind may leave its menu texts empty; the text of the matching button or print entry is
    // then used.
    const auto either = [](const QString& own, const QString& otherwise) {
        return own.isEmpty() ? otherwise : own;
    };
    QMenu* print = m_entryMenu->addMenu(either(t.menuPrint, t.print));
    FormBuilder::menuItem(print, either(t.menuPrintDocument, t.printDocument), this,
                          [this] { printEntry(false); });
    FormBuilder::menuItem(print, either(t.menuPreviewDocument, t.previewDocument), this,
                          [this] { printEntry(true); });
    // With this setting the document being entered cannot be printed or previewed from here.
    print->setEnabled(!Comm::settings.printOnlyAfterSave());
    if (!m_kind.barcodePanel) return m_entryMenu;
    m_entryMenu->addSeparator();
    // The text names the opposite of the panel's present state; it is right because the menu is
    // refilled before each opening.
    m_toggleBarcode =
        FormBuilder::menuItem(m_entryMenu, pnlTm->isVisible() ? t.menuHideBarcode : t.menuShowBarcode, this,
                              [this] { pnlTm->setVisible(!pnlTm->isVisible()); });
    m_toggleBarcode->setEnabled(m_rightAdd && m_kind.barcodePanel);
    return m_entryMenu;
}

// ---------------------------------------------------------------------------------------------
// The kind's texts, columns and which controls it has

void DocumentWindow::applyKind() {
    // Runs at construction and again on each switchKind, so every step has to give the same result
    // when repeated on controls already filled.
    const DocumentKind& k = m_kind;
    const DocTexts& t = k.texts;
    setObjectName(k.className);
    setWindowTitle(k.title);
    pageControl->setTabText(0, k.entryTab.isEmpty() ? k.title : k.entryTab);
    pageControl->setTabText(1, k.pendingTab);

    const bool party = k.party != PartyKind::None;
    m_partyLabel->setText(k.partyCaption);
    // Caption and field are hidden together for a kind without a party, and likewise for the
    // second warehouse below.
    m_partyLabel->setVisible(party);
    m_partyBox->setVisible(party);
    m_warehouseLabel->setText(k.warehouseCaption);
    const bool second = !k.warehouse2Column.isEmpty();
    m_warehouse2Label->setText(k.warehouse2Caption);
    m_warehouse2Label->setVisible(second);
    comCk2->setVisible(second);
    m_dateLabel->setText(k.dateCaption);
    m_numberLabel->setText(t.number);
    lblSn2->setText(t.externalNo);

    btnAdd->setText(t.addGoods);
    btnNew->setText(t.newGoods);
    btnModi->setText(t.modifyLine);
    btnDele->setText(t.deleteLine);
    btnPrint->setText(t.print);
    QMenu* printMenu = btnPrint->menu();
    // Without clearing, each kind switch would add the two print entries once more.
    printMenu->clear();
    FormBuilder::menuItem(printMenu, t.printDocument, this, [this] { printEntry(false); });
    FormBuilder::menuItem(printMenu, t.previewDocument, this, [this] { printEntry(true); });
    // These labels have no member of their own and are found by the object names given in
    // buildEntryTab. findChild returns null for an unknown name and the result is used unchecked,
    // so the names in both places must change together.
    findChild<QLabel*>(QStringLiteral("lblYfje"))->setText(t.due);
    findChild<QLabel*>(QStringLiteral("lblSfje"))->setText(t.paid);
    findChild<QLabel*>(QStringLiteral("lblYhzh"))->setText(t.account);
    findChild<QLabel*>(QStringLiteral("lblUser"))->setText(t.handler);
    findChild<QLabel*>(QStringLiteral("lblNote"))->setText(t.note);
    lblFp->setText(t.invoiceNo);
    lblFpje->setText(t.invoiceAmount);
    findChild<QLabel*>(QStringLiteral("lblJsfs"))->setText(k.fixedSettlement);
    btnOK->setText(t.save);
    btnExit->setText(t.exit);

    m_pendingTab->configure(pendingSetup());

    // A scan sends nothing to a kind without the panel.
    if (!k.barcodePanel) pnlTm->hide();

    for (auto [grid, model, cols] :
         {std::tuple{cxGrid1, m_lines, &k.lineColumns}, std::tuple{cxGrid2, m_pending, &k.pendingColumns},
          std::tuple{cxGrid3, m_pendingLines, &k.pendingLineColumns}}) {
        // The loaded rows belong to the previous kind's columns, so the model is closed before the
        // new columns and editable fields are set.
        model->close();
        grid->setColumns(DocGridColumns(*cols));
        model->setEditableFields(DocEditableFields(*cols, k.rules));
    }
}

// Kinds are compared by unit alone, so a kind with the same unit changes nothing, even if its
// other fields differ.
void DocumentWindow::switchKind(DocumentKind kind) {
    if (kind.unit == m_kind.unit) return;
    // Any waiting refresh of the lines is done while m_kind is still the old kind. Only then is
    // the kind replaced, applied to the controls, and the window initialised again on the closed
    // models.
    flushLines();
    m_kind = std::move(kind);
    applyKind();
    skipActivation = QStringLiteral("0");
    reinitialise();
}
