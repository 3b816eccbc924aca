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

#include "core/CommArgs.h"
#include "core/CommSettings.h"
#include "kit/CommCombos.h"
#include "kit/Openers.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/DocumentWindow.h"
#include "kit/doc/DocumentWindowParts.h"
#include "kit/doc/QuickPicker.h"
#include "kit/report/Report.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyFilter.h"
#include "platform/NumberEdit.h"

namespace {

// The staff picker belongs to the master data; the handler button shows once it is registered.
const QString kStaffPicker = QStringLiteral("TF_User2");

QStringList editableFields(const std::vector<DocColumn>& cols) {
    QStringList out;
    for (const DocColumn& c : cols)
        if (c.editable) out << c.field;
    return out;
}

QLabel* caption(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

template <typename W>
W* named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QPushButton* barButton(QWidget* parent, const char* name, const QString& text) {
    auto* b = named(new QPushButton(text, parent), name);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction

DocumentWindow::DocumentWindow(DocumentKind kind, QWidget* parent)
    : FormBase(parent), m_kind(std::move(kind)) {
    setObjectName(m_kind.className);
    setWindowTitle(m_kind.title);
    resize(1100, 700);
    m_report = new Report;
    m_lines = new SqlRowModel(this);
    m_pending = new SqlRowModel(this);
    m_pendingLines = new SqlRowModel(this);
    m_linesRefresh = new QTimer(this);
    m_linesRefresh->setSingleShot(true);
    m_linesRefresh->setInterval(0);
    Guarded::connect(m_linesRefresh, &QTimer::timeout, this, &DocumentWindow::flushLines);

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(6, 6, 6, 6);
    pageControl = named(new QTabWidget(this), "pageControl");
    box->addWidget(pageControl);
    auto* entry = named(new QWidget(pageControl), "TabSheet1");
    auto* pending = named(new QWidget(pageControl), "TabSheet2");
    pageControl->addTab(entry, m_kind.title);
    pageControl->addTab(pending, m_kind.pendingTab);
    buildEntryTab(entry);
    buildPendingTab(pending);
    buildBarcodePanel(entry);

    Guarded::connect(pageControl, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1) {
            btnSearch2Click();
            cxGrid2->view()->setFocus();
        }
    });
    Guarded::connect(qApp, &QApplication::focusChanged, this,
                     [this](QWidget*, QWidget* now) { focusMoved(now); });
}

DocumentWindow::~DocumentWindow() { delete m_report; }

void DocumentWindow::buildEntryTab(QWidget* page) {
    auto* box = new QVBoxLayout(page);
    box->setContentsMargins(4, 4, 4, 4);

    // Header: party, warehouse, date, number.
    auto* head = new QGridLayout;
    partyEdit = named(new QLineEdit(page), m_kind.partyFieldName.toLatin1().constData());
    partyEdit->setMaxLength(32);
    partyEdit->setToolTip(QStringLiteral("输入编号,名称,拼音简码,联系电话,联系地址进行查询"));
    partyEdit->setMinimumWidth(220);
    KeyFilter::Install(partyEdit);
    btnSeleGhs = barButton(page, "btnSeleGhs", QStringLiteral("…"));
    btnSeleGhs->setFixedWidth(30);
    comCk = named(new QComboBox(page), "comCk");
    comCk->setMinimumWidth(140);
    dateCg = named(new QDateEdit(page), m_kind.dateFieldName.toLatin1().constData());
    dateCg->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dateCg->setCalendarPopup(true);
    jsn = named(new QLabel(page), "jsn");
    jsn->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    jsn->setMinimumWidth(140);
    tsn2 = named(new QLineEdit(page), "tsn2");
    tsn2->setMaxLength(16);
    KeyFilter::Install(tsn2);
    lblSn2 = caption(QStringLiteral("原始单号："), page);
    auto* partyRow = new QHBoxLayout;
    partyRow->setSpacing(0);
    partyRow->addWidget(partyEdit, 1);
    partyRow->addWidget(btnSeleGhs);
    head->addWidget(caption(m_kind.partyCaption, page), 0, 0);
    head->addLayout(partyRow, 0, 1);
    head->addWidget(caption(m_kind.warehouseCaption, page), 0, 2);
    head->addWidget(comCk, 0, 3);
    head->addWidget(caption(m_kind.dateCaption, page), 0, 4);
    head->addWidget(dateCg, 0, 5);
    head->addWidget(caption(QStringLiteral("单号"), page), 0, 6);
    head->addWidget(jsn, 0, 7);
    head->addWidget(lblSn2, 1, 0);
    head->addWidget(tsn2, 1, 1);
    head->setColumnStretch(1, 2);
    head->setColumnStretch(3, 1);
    box->addLayout(head);

    // Buttons above the list.
    auto* bar = new QHBoxLayout;
    btnAdd = barButton(page, "btnAdd", QStringLiteral("老商品添加(F2)"));
    btnNew = barButton(page, "btnNew", QStringLiteral("新商品添加(F9)"));
    btnModi = barButton(page, "btnModi", QStringLiteral("修改"));
    btnDele = barButton(page, "btnDele", QStringLiteral("删除"));
    btnPrint = barButton(page, "btnPrint", QStringLiteral("打印"));
    auto* printMenu = new QMenu(btnPrint);
    Guarded::connect(printMenu->addAction(QStringLiteral("打印单据(&W)")), &QAction::triggered, this,
                     [this] { printEntry(false); });
    Guarded::connect(printMenu->addAction(QStringLiteral("预览单据(&X)")), &QAction::triggered, this,
                     [this] { printEntry(true); });
    btnPrint->setMenu(printMenu);
    for (QPushButton* b : {btnAdd, btnNew, btnModi, btnDele, btnPrint}) bar->addWidget(b);
    bar->addStretch();
    box->addLayout(bar);

    // The working lines.
    cxGrid1 = named(new DataGrid(page), "cxGrid1");
    wireLineGrid(cxGrid1, m_lines, m_kind.lineColumns, m_kind.unit);
    box->addWidget(cxGrid1, 1);

    // The party lookup panel, over the list while the user looks for a party.
    partyPicker = new QuickPicker(page);
    partyPicker->setObjectName(QStringLiteral("pnlGhs"));
    auto* pickerTop = new QHBoxLayout;
    comPartyOrder = named(new QComboBox(partyPicker), "comPartyOrder");
    comPartyOrder->addItems({QStringLiteral("编号顺序"), QStringLiteral("编号倒序")});
    btnPartyAdd = barButton(partyPicker, "btnGhsAdd", QStringLiteral("添加(F8)"));
    btnPartyModi = barButton(partyPicker, "btnGhsModi", QStringLiteral("修改(F9)"));
    pickerTop->addWidget(comPartyOrder);
    pickerTop->addStretch();
    pickerTop->addWidget(btnPartyAdd);
    pickerTop->addWidget(btnPartyModi);
    static_cast<QVBoxLayout*>(partyPicker->layout())->insertLayout(0, pickerTop);
    partyPicker->resize(640, 300);
    Guarded::connect(partyPicker, &QuickPicker::picked, this, &DocumentWindow::chooseParty);
    Guarded::connect(comPartyOrder, &QComboBox::activated, this, [this](int index) {
        Comm::OpenSupplierList(index == 1 ? QStringLiteral("1") : QStringLiteral("0"));
        runPartySearch(partyEdit->text());
    });
    Guarded::connect(btnPartyAdd, &QPushButton::clicked, this, &DocumentWindow::addParty);
    Guarded::connect(btnPartyModi, &QPushButton::clicked, this, &DocumentWindow::modifyParty);
    Guarded::connect(partyEdit, &QLineEdit::textEdited, this,
                     [this](const QString& t) { runPartySearch(t); });
    Guarded::connect(btnSeleGhs, &QPushButton::clicked, this, [this] { runPartySearch(QString()); });

    // Bottom: amounts, settlement, handler, invoice, note, bank account.
    m_bottom = named(new QWidget(page), "pnlBottom");
    auto* bottom = new QGridLayout(m_bottom);
    bottom->setContentsMargins(0, 0, 0, 0);
    tyfje = named(new NumberEdit(m_bottom), "tyfje");
    tyfje->setReadOnly(true);
    tsfje = named(new NumberEdit(m_bottom), "tsfje");
    comJsfs = named(new QComboBox(m_bottom), "comJsfs");
    comUser = named(new QComboBox(m_bottom), "comUser");
    comUser->setMinimumWidth(110);
    btnUser = barButton(m_bottom, "btnUser", QStringLiteral("…"));
    btnUser->setFixedWidth(30);
    tfpno = named(new QLineEdit(m_bottom), "tfpno");
    tfpno->setMaxLength(32);
    KeyFilter::Install(tfpno);
    tfpje = named(new NumberEdit(m_bottom), "tfpje");
    tnote = named(new QLineEdit(m_bottom), "tnote");
    tnote->setMaxLength(200);
    KeyFilter::Install(tnote);
    btnDjbz = barButton(m_bottom, "btnDjbz", QStringLiteral("…"));
    btnDjbz->setFixedWidth(30);
    lblFp = caption(QStringLiteral("发票号："), m_bottom);
    lblFpje = caption(QStringLiteral("发票金额："), m_bottom);
    auto* userRow = new QHBoxLayout;
    userRow->setSpacing(0);
    userRow->addWidget(comUser, 1);
    userRow->addWidget(btnUser);
    auto* noteRow = new QHBoxLayout;
    noteRow->setSpacing(0);
    noteRow->addWidget(tnote, 1);
    noteRow->addWidget(btnDjbz);
    bottom->addWidget(named(caption(QStringLiteral("应付金额："), m_bottom), "lblYfje"), 0, 0);
    bottom->addWidget(tyfje, 0, 1);
    bottom->addWidget(named(caption(QStringLiteral("实付金额："), m_bottom), "lblSfje"), 0, 2);
    bottom->addWidget(tsfje, 0, 3);
    bottom->addWidget(comJsfs, 0, 4);
    bottom->addWidget(caption(QStringLiteral("经办人："), m_bottom), 0, 5);
    bottom->addLayout(userRow, 0, 6);
    bottom->addWidget(lblFp, 1, 0);
    bottom->addWidget(tfpno, 1, 1);
    bottom->addWidget(lblFpje, 1, 2);
    bottom->addWidget(tfpje, 1, 3);
    bottom->addWidget(caption(QStringLiteral("备         注："), m_bottom), 2, 0);
    bottom->addLayout(noteRow, 2, 1, 1, 6);
    bottom->setColumnStretch(1, 1);
    bottom->setColumnStretch(3, 1);
    bottom->setColumnStretch(6, 1);
    box->addWidget(m_bottom);

    RzPanel_Yhzh = named(new QFrame(m_bottom), "RzPanel_Yhzh");
    RzPanel_Yhzh->setFrameShape(QFrame::StyledPanel);
    RzPanel_Yhzh->setAutoFillBackground(true);
    auto* bank = new QHBoxLayout(RzPanel_Yhzh);
    bank->setContentsMargins(4, 2, 4, 2);
    bank->addWidget(new QLabel(QStringLiteral("同时选择付款账户："), RzPanel_Yhzh));
    comYhzh = named(new QComboBox(RzPanel_Yhzh), "comYhzh");
    comYhzh->setMinimumWidth(120);
    bank->addWidget(comYhzh);
    auto* closeBank = barButton(RzPanel_Yhzh, "btnYhzhClose", QStringLiteral("X"));
    closeBank->setFixedWidth(24);
    bank->addWidget(closeBank);
    bottom->addWidget(RzPanel_Yhzh, 1, 4, 1, 3);
    RzPanel_Yhzh->hide();
    Guarded::connect(closeBank, &QPushButton::clicked, RzPanel_Yhzh, &QWidget::hide);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = barButton(page, "btnOK", QStringLiteral("保存(F5)"));
    btnExit = barButton(page, "btnExit", QStringLiteral("退出(Esc)"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnExit);
    box->addLayout(buttons);

    Guarded::connect(btnOK, &QPushButton::clicked, this, &DocumentWindow::btnOKClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, [this] { reject(); });
    Guarded::connect(btnDele, &QPushButton::clicked, this, &DocumentWindow::deleteLine);
    Guarded::connect(btnAdd, &QPushButton::clicked, this, [this] {
        if (m_kind.goodsPicker) m_kind.goodsPicker(*this, false);
        updateBottomJe();
    });
    Guarded::connect(btnNew, &QPushButton::clicked, this, [this] {
        if (m_kind.newGoods) m_kind.newGoods(*this);
        updateBottomJe();
    });
    auto modify = [this] {
        const int row = cxGrid1->currentRow();
        if (!m_kind.lineEditor || row < 0) return;
        m_kind.lineEditor(*this, m_kind.unit, m_lines->text(row, QStringLiteral("g_sn")));
        updateBottomJe();
    };
    Guarded::connect(btnModi, &QPushButton::clicked, this, modify);
    Guarded::connect(cxGrid1, &DataGrid::rowActivated, this, modify);
    Guarded::connect(btnUser, &QPushButton::clicked, this, [this] {
        if (m_kind.handlerPicker) m_kind.handlerPicker(*this);
    });
    Guarded::connect(btnDjbz, &QPushButton::clicked, this, [this] {
        if (m_kind.remarkPicker) m_kind.remarkPicker(*this);
    });
    Guarded::connect(dateCg, &QDateEdit::dateChanged, this, [this] {
        if (!m_settingDate) dateCgChange();
    });
    Guarded::connect(cxGrid1, &DataGrid::menuRequested, this,
                     [this](const QPoint& at) { entryMenu()->popup(at); });
}

void DocumentWindow::wireLineGrid(DataGrid* grid, SqlRowModel* model, const std::vector<DocColumn>& columns,
                                  const QString& pageflag) {
    grid->setColumns(DocGridColumns(columns));
    grid->setModel(model);
    model->setEditableFields(editableFields(columns));
    // An in-grid edit goes through the line arithmetic; the handler runs inside Qt's editor code.
    model->setEditHandler([this, grid, pageflag](int row, const QString& field, const QVariant& value) {
        try {
            grid->setCurrentRow(row);
            setChange(value.toString(), field.mid(m_kind.linePrefix.size()), pageflag);
        } catch (const std::exception& e) {
            Guarded::report(e);
        }
        return true;
    });
}

void DocumentWindow::buildPendingTab(QWidget* page) {
    auto* box = new QVBoxLayout(page);
    box->setContentsMargins(4, 4, 4, 4);
    auto* search = new QHBoxLayout;
    partyEdit2 = named(new QLineEdit(page), "tghs2");
    partyEdit2->setMaxLength(32);
    auto* partyButton = barButton(page, "btnSeleGhs2", QStringLiteral("…"));
    partyButton->setFixedWidth(30);
    comOrder = named(new QComboBox(page), "comOrder");
    comOrder->addItems({QStringLiteral("顺序"), QStringLiteral("倒序")});
    tkey = named(new QLineEdit(page), "tkey");
    btnSearch2 = barButton(page, "btnSearch2", QStringLiteral("查询(F2)"));
    search->addWidget(new QLabel(m_kind.partyCaption.chopped(1) + QStringLiteral("名称："), page));
    search->addWidget(partyEdit2, 1);
    search->addWidget(partyButton);
    search->addWidget(new QLabel(QStringLiteral("日期排列："), page));
    search->addWidget(comOrder);
    search->addWidget(new QLabel(QStringLiteral("请输入单据相关信息进行查询："), page));
    search->addWidget(tkey, 2);
    search->addWidget(btnSearch2);
    box->addLayout(search);

    auto* bar = new QHBoxLayout;
    btnCheckAll = barButton(page, "btnCheckAll", QStringLiteral("审核全部"));
    btnDeleDoc = barButton(page, "btnDeleDoc", QStringLiteral("删除单据"));
    btnModiDate = barButton(page, "btnModiDate", QStringLiteral("修改"));
    btnView = barButton(page, "btnView", QStringLiteral("查看单据"));
    btnPrintAll = barButton(page, "btnPrintAll", QStringLiteral("连续打印"));
    btnPrintList = barButton(page, "btnPrintList", QStringLiteral("打印"));
    btnExport = barButton(page, "btnExport", QStringLiteral("导出"));
    for (QPushButton* b :
         {btnCheckAll, btnDeleDoc, btnModiDate, btnView, btnPrintAll, btnPrintList, btnExport})
        bar->addWidget(b);
    bar->addStretch();
    box->addLayout(bar);

    auto* split = named(new QSplitter(Qt::Vertical, page), "splitPending");
    cxGrid2 = named(new DataGrid(split), "cxGrid2");
    cxGrid2->setColumns(DocGridColumns(m_kind.pendingColumns));
    cxGrid2->setModel(m_pending);
    auto* linesPanel = named(new QWidget(split), "pnlShsp");
    auto* lbox = new QVBoxLayout(linesPanel);
    lbox->setContentsMargins(0, 0, 0, 0);
    auto* lbar = new QHBoxLayout;
    lblShParty = named(new QLabel(linesPanel), "lblShGhs");
    btnShAdd = barButton(linesPanel, "btnShAdd", QStringLiteral("新增商品"));
    btnShModi = barButton(linesPanel, "btnShModi", QStringLiteral("修改商品"));
    btnShDele = barButton(linesPanel, "btnShDele", QStringLiteral("删除商品"));
    lbar->addWidget(lblShParty, 1);
    for (QPushButton* b : {btnShAdd, btnShModi, btnShDele}) lbar->addWidget(b);
    lbox->addLayout(lbar);
    cxGrid3 = named(new DataGrid(linesPanel), "cxGrid3");
    wireLineGrid(cxGrid3, m_pendingLines, m_kind.pendingLineColumns, m_kind.unit + QStringLiteral("sh"));
    lbox->addWidget(cxGrid3, 1);
    split->addWidget(cxGrid2);
    split->addWidget(linesPanel);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    box->addWidget(split, 1);
    auto* note = named(new QLabel(m_kind.explanation, page), "lblExplain");
    note->setWordWrap(true);
    box->addWidget(note);

    partyPicker2 = new QuickPicker(page);
    partyPicker2->setObjectName(QStringLiteral("pnlGhs2"));
    chkAllParty = named(new QCheckBox(m_kind.partyAllCheck, partyPicker2), "chkAllGhs");
    static_cast<QVBoxLayout*>(partyPicker2->layout())->insertWidget(0, chkAllParty);
    partyPicker2->resize(640, 300);
    Guarded::connect(partyPicker2, &QuickPicker::picked, this, [this](int row) {
        partyEdit2->setText(partyPicker2->grid->value(row, m_kind.partyNameColumn).toString());
        btnSearch2Click();
    });
    Guarded::connect(chkAllParty, &QCheckBox::clicked, this, [this](bool on) {
        if (!on) return;
        partyEdit2->setText(m_kind.partyAllText);
        partyPicker2->hide();
        btnSearch2Click();
    });
    auto openPicker2 = [this](const QString& text) {
        chkAllParty->setChecked(false);
        Comm::ReopenSuppliers();
        partyPicker2->setSource(Comm::Q_Ghsxx()->sql(), Comm::Q_Ghsxx()->params(),
                                partyPicker->grid->columns(),
                                {m_kind.partyNameColumn, m_kind.partyJmColumn, m_kind.partySnColumn,
                                 QStringLiteral("ghs_tele"), QStringLiteral("ghs_address")});
        const bool ignored = text == m_kind.partyAllText || text == m_kind.partyCurrentText;
        partyPicker2->search(ignored ? QString() : text);
        partyPicker2->move(partyEdit2->mapTo(partyPicker2->parentWidget(), QPoint(0, partyEdit2->height())));
    };
    Guarded::connect(partyEdit2, &QLineEdit::textEdited, this, openPicker2);
    Guarded::connect(partyButton, &QPushButton::clicked, this, [openPicker2] { openPicker2(QString()); });
    Guarded::connect(comOrder, &QComboBox::activated, this, &DocumentWindow::btnSearch2Click);
    Guarded::connect(btnSearch2, &QPushButton::clicked, this, &DocumentWindow::btnSearch2Click);
    Guarded::connect(tkey, &QLineEdit::returnPressed, this, &DocumentWindow::btnSearch2Click);
    Guarded::connect(cxGrid2, &DataGrid::currentRowChanged, this, [this] { pendingRowChanged(); });
    Guarded::connect(cxGrid2, &DataGrid::rowActivated, this, &DocumentWindow::viewDocument);
    Guarded::connect(cxGrid2, &DataGrid::menuRequested, this,
                     [this](const QPoint& at) { pendingMenu()->popup(at); });
    Guarded::connect(cxGrid3, &DataGrid::menuRequested, this,
                     [this](const QPoint& at) { pendingLinesMenu()->popup(at); });
    Guarded::connect(btnCheckAll, &QPushButton::clicked, this, &DocumentWindow::auditAll);
    Guarded::connect(btnDeleDoc, &QPushButton::clicked, this, &DocumentWindow::deleteDocument);
    Guarded::connect(btnModiDate, &QPushButton::clicked, this, [this] {
        if (!m_kind.dateChange || pendingNumber().isEmpty()) return;
        Comm::ArgGuard args(Comm::argSource, m_kind.unit);
        m_kind.dateChange(*this);
    });
    Guarded::connect(btnView, &QPushButton::clicked, this, &DocumentWindow::viewDocument);
    Guarded::connect(btnPrintAll, &QPushButton::clicked, this, &DocumentWindow::printContinuously);
    Guarded::connect(btnPrintList, &QPushButton::clicked, this, &DocumentWindow::printPendingList);
    Guarded::connect(btnExport, &QPushButton::clicked, this, &DocumentWindow::exportPendingList);
    Guarded::connect(btnShDele, &QPushButton::clicked, this, &DocumentWindow::deletePendingLine);
    Guarded::connect(btnShAdd, &QPushButton::clicked, this, [this] {
        if (!m_kind.goodsPicker || pendingNumber().isEmpty()) return;
        {
            Comm::ArgGuard args(Comm::argDocKind, m_kind.unit + QStringLiteral("sh"));
            m_kind.goodsPicker(*this, true);
        }
        reloadPending();
    });
    auto modifyPending = [this] {
        const int row = cxGrid3->currentRow();
        if (!m_kind.lineEditor || row < 0) return;
        const QString id = m_pendingLines->text(row, QStringLiteral("id"));
        {
            Comm::ArgGuard args(Comm::argDocKind, m_kind.unit + QStringLiteral("sh"));
            m_kind.lineEditor(*this, m_kind.unit + QStringLiteral("_modish"),
                              m_pendingLines->text(row, QStringLiteral("g_sn")));
        }
        setShspList();
        cxGrid3->locate(QStringLiteral("id"), id);
    };
    Guarded::connect(btnShModi, &QPushButton::clicked, this, modifyPending);
    Guarded::connect(cxGrid3, &DataGrid::rowActivated, this, modifyPending);
}

void DocumentWindow::buildBarcodePanel(QWidget* page) {
    pnlTm = named(new QFrame(page), "pnlTm");
    pnlTm->setFrameShape(QFrame::Box);
    pnlTm->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(pnlTm);
    row->setContentsMargins(4, 2, 4, 2);
    // The two grips the panel is dragged by.
    auto* grip = named(new QLabel(QStringLiteral("⠿"), pnlTm), "imgTm1");
    auto* label = named(new QLabel(QStringLiteral("条码："), pnlTm), "imgTm2");
    for (QLabel* l : {grip, label}) {
        l->setCursor(Qt::SizeAllCursor);
        l->installEventFilter(this);
    }
    tSptm = named(new QLineEdit(pnlTm), "tSptm");
    tSptm->setMinimumWidth(160);
    auto* menuButton = named(new QToolButton(pnlTm), "btnTmMenu");
    menuButton->setText(QStringLiteral("▼"));
    menuButton->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(menuButton);
    Guarded::connect(menu->addAction(QStringLiteral("隐藏条码输入面板(&X)")), &QAction::triggered, pnlTm,
                     &QWidget::hide);
    btnPanelAdd = menu->addAction(QStringLiteral("同一条码不能重复添加商品(&Y)"));
    btnPanelAdd->setObjectName(QStringLiteral("btnPanelAdd"));
    btnPanelAdd->setCheckable(true);
    btnPanelModi = menu->addAction(QStringLiteral("添加完商品后打开修改窗口(&Z)"));
    btnPanelModi->setObjectName(QStringLiteral("btnPanelModi"));
    btnPanelModi->setCheckable(true);
    menuButton->setMenu(menu);
    auto* closeButton = named(new QToolButton(pnlTm), "btnTmClose");
    closeButton->setText(QStringLiteral("X"));
    row->addWidget(grip);
    row->addWidget(label);
    row->addWidget(tSptm);
    row->addWidget(menuButton);
    row->addWidget(closeButton);
    pnlTm->adjustSize();
    Guarded::connect(closeButton, &QToolButton::clicked, pnlTm, &QWidget::hide);
    Guarded::connect(tSptm, &QLineEdit::returnPressed, this, &DocumentWindow::tSptmKeyDown);
}

void DocumentWindow::placeBarcodePanel() {
    QWidget* page = pnlTm->parentWidget();
    const int top = height() <= 650 ? 388 : page->height() - 150;
    pnlTm->adjustSize();
    // Never over the footer's counts and sums: at most just above the grid's bottom edge.
    const int gridBottom = cxGrid1->view()->mapTo(page, QPoint(0, cxGrid1->view()->height())).y();
    const int lowest = std::min(page->height(), gridBottom) - pnlTm->height() - 4;
    pnlTm->move(16, std::max(0, std::min(top, lowest)));
}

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
            m_dragFrom = static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - pnlTm->pos();
            return true;
        }
        if (event->type() == QEvent::MouseMove) {
            pnlTm->move(static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - m_dragFrom);
            return true;
        }
    }
    return FormBase::eventFilter(watched, event);
}

void DocumentWindow::focusMoved(QWidget* now) {
    if (!now || !isAncestorOf(now)) return;
    if (now == tsfje) {
        RzPanel_Yhzh->setVisible(Comm::settings.cashBankOn());
        if (RzPanel_Yhzh->isVisible()) RzPanel_Yhzh->raise();
    } else if (!RzPanel_Yhzh->isAncestorOf(now)) {
        RzPanel_Yhzh->hide();
    }
    const bool handlerReady = m_kind.handlerPicker && Openers::IsRegistered(kStaffPicker);
    btnUser->setVisible(handlerReady && (now == comUser || now == comJsfs || now == btnUser));
    btnDjbz->setVisible(bool(m_kind.remarkPicker) && (now == tnote || now == btnDjbz));
}

// ---------------------------------------------------------------------------------------------
// The entry grid's menu

QMenu* DocumentWindow::entryMenu() {
    if (!m_entryMenu) m_entryMenu = new QMenu(this);
    m_entryMenu->clear();
    const bool lines = workingLineCount() > 0;
    if (m_kind.goodsPicker) {
        QAction* add = DocParts::menuItem(m_entryMenu, QStringLiteral("新增商品(&V)"), this,
                                          [this] { btnAdd->click(); });
        add->setEnabled(m_rightAdd);
    }
    if (m_kind.lineEditor)
        DocParts::menuItem(m_entryMenu, QStringLiteral("修改商品(&W)"), this, [this] {
            btnModi->click();
        })->setEnabled(lines);
    DocParts::menuItem(m_entryMenu, QStringLiteral("删除商品(&X)"), this, [this] {
        deleteLine();
    })->setEnabled(lines && m_rightAdd);
    QMenu* print = m_entryMenu->addMenu(QStringLiteral("打印"));
    DocParts::menuItem(print, QStringLiteral("打印单据(&W)"), this, [this] { printEntry(false); });
    DocParts::menuItem(print, QStringLiteral("预览单据(&X)"), this, [this] { printEntry(true); });
    print->setEnabled(!Comm::settings.printOnlyAfterSave());
    m_entryMenu->addSeparator();
    m_toggleBarcode = DocParts::menuItem(
        m_entryMenu,
        pnlTm->isVisible() ? QStringLiteral("隐藏条码输入面板(&Z)") : QStringLiteral("显示条码输入面板(&Z)"),
        this, [this] { pnlTm->setVisible(!pnlTm->isVisible()); });
    m_toggleBarcode->setEnabled(m_rightAdd);
    return m_entryMenu;
}
