#include "kit/doc/DocumentWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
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
#include "core/CommCancel.h"
#include "core/CommChecks.h"
#include "core/CommClock.h"
#include "core/CommDefaults.h"
#include "core/CommLedgers.h"
#include "core/CommLog.h"
#include "core/CommNumbering.h"
#include "core/CommNumbers.h"
#include "core/CommPrint.h"
#include "core/CommRights.h"
#include "core/CommSanitize.h"
#include "core/CommSession.h"
#include "core/CommSettings.h"
#include "core/CommStock.h"
#include "core/CommTransaction.h"
#include "kit/CommCombos.h"
#include "kit/CommFormats.h"
#include "kit/Openers.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/LineMath.h"
#include "kit/doc/QuickPicker.h"
#include "kit/report/ListReport.h"
#include "kit/report/PrinSele.h"
#include "kit/report/PrintDocument.h"
#include "kit/report/Report.h"
#include "platform/AppPaths.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyFilter.h"
#include "platform/KeyedCombo.h"
#include "platform/Modal.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

namespace {

DocumentWindow::DateCheck g_dateCheck;

// The supplier editors and the staff picker belong to the master data; they show once registered.
const QString kSupplierAdd = QStringLiteral("TF_Ghsgl_Add");
const QString kSupplierModi = QStringLiteral("TF_Ghsgl_Modi");
const QString kStaffPicker = QStringLiteral("TF_User2");

const QString kUnsaved = QStringLiteral("当前单据还未保存，是否保存？");
const QString kAskDeleteLine = QStringLiteral("您确定要删除当前选中的商品吗！");

// The document windows count the audit-on-save setting as on unless it says "0" or "False".
bool auditsOnSave() { return Comm::csShdj != QLatin1String("0") && Comm::csShdj != QLatin1String("False"); }

QString columnPattern(DocColumn::Format f) {
    switch (f) {
        case DocColumn::Format::Price:
        case DocColumn::Format::Amount:
            return Comm::AmountPattern(Comm::csXsws, {});
        case DocColumn::Format::Qty:
            return Comm::QtyPattern(Comm::csCbjs);
        case DocColumn::Format::Rate:
            return QStringLiteral("0.0000");
        case DocColumn::Format::Text:
            break;
    }
    return {};
}

}  // namespace

std::vector<GridColumn> DocGridColumns(const std::vector<DocColumn>& cols) {
    std::vector<GridColumn> out;
    for (const DocColumn& c : cols) {
        GridColumn g = c.format == DocColumn::Format::Text
                           ? GridColumn::text(c.field, c.caption, c.width)
                           : GridColumn::number(c.field, c.caption, columnPattern(c.format), c.width);
        if (c.footer == GridColumn::Footer::Count) g.count(QStringLiteral("记录数："));
        if (c.footer == GridColumn::Footer::Sum) g.sum();
        if (c.editable) g.canEdit();
        out.push_back(g);
    }
    return out;
}

void ApplyDocColumnRules(DataGrid* grid, const std::vector<DocColumn>& cols) {
    for (const DocColumn& c : cols) {
        grid->setColumnVisible(c.field, DocShown(c.shown));
        if (c.format == DocColumn::Format::Price || c.format == DocColumn::Format::Amount) {
            Comm::ApplyAmountFormatColumn(grid, c.field);
            if (c.footer == GridColumn::Footer::Sum) Comm::ApplyAmountFooterFormat(grid, c.field);
        } else if (c.format == DocColumn::Format::Qty) {
            Comm::ApplyQtyFormatColumn(grid, c.field);
            if (c.footer == GridColumn::Footer::Sum) Comm::ApplyQtyFooterFormat(grid, c.field);
        }
    }
}

namespace {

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

// A menu item whose handler runs guarded, like every other handler of the window.
template <typename F>
QAction* menuItem(QMenu* menu, const QString& text, QObject* context, F&& run) {
    QAction* a = menu->addAction(text);
    Guarded::connect(a, &QAction::triggered, context, std::forward<F>(run));
    return a;
}

QPushButton* barButton(QWidget* parent, const char* name, const QString& text) {
    auto* b = named(new QPushButton(text, parent), name);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

bool DocShown(ShownWhen rule) {
    switch (rule) {
        case ShownWhen::Always:
            return true;
        case ShownWhen::Cost:
            return Comm::canSeeCost;
        case ShownWhen::SalePrice:
            return Comm::canSeeSalePrice;
        case ShownWhen::Tax:
            return Comm::IsOnForKind(Comm::csHs, QStringLiteral("cj"));
        case ShownWhen::Discount:
            return Comm::settings.discountOn() && Comm::canSeeCost;
        case ShownWhen::Invoice:
            return Comm::settings.invoicesOn();
        case ShownWhen::ExternalNo:
            return Comm::settings.originalDocNo();
    }
    return true;
}

void DocumentWindow::setDocumentDateCheck(DateCheck check) { g_dateCheck = std::move(check); }

QString DocumentWindow::checkDocumentDate(const QString& number, const QString& date) {
    return g_dateCheck ? g_dateCheck(number, date) : Comm::CheckDocumentDate(number, date);
}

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
    KeyFilter::Install(partyEdit2);
    auto* partyButton = barButton(page, "btnSeleGhs2", QStringLiteral("…"));
    partyButton->setFixedWidth(30);
    comOrder = named(new QComboBox(page), "comOrder");
    comOrder->addItems({QStringLiteral("顺序"), QStringLiteral("倒序")});
    tkey = named(new QLineEdit(page), "tkey");
    KeyFilter::Install(tkey);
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

// ---------------------------------------------------------------------------------------------
// Activation

void DocumentWindow::FormActivate() {
    if (continuousPrint == QLatin1String("1")) return;
    btnOK->setEnabled(true);
    if (skipActivation == QLatin1String("1")) {
        skipActivation = QStringLiteral("0");
        return;
    }
    tsn2->clear();
    tsn2->setVisible(Comm::settings.originalDocNo());
    lblSn2->setVisible(Comm::settings.originalDocNo());
    Comm::argDocKind = m_kind.unit;
    Comm::argFlag.clear();
    tsfje->setValue(0);
    pageControl->setCurrentIndex(0);
    partyPicker->hide();
    partyPicker2->hide();
    btnModi->hide();
    btnDele->hide();
    btnPrint->hide();
    partyEdit->setText(Comm::DefaultSupplierName());
    setPartySn(Comm::DefaultSupplierSn());
    tyfje->setValue(0);
    tnote->clear();
    tfpno->clear();
    tfpje->setValue(0);

    m_settingDate = true;
    if (!Comm::settings.docDateFromLastDoc() || Comm::argDocNo == QLatin1String("0"))
        dateCg->setDate(Comm::Clock::today());
    m_settingDate = false;
    Comm::argDocNo.clear();

    const QString date = dateCg->date().toString(QStringLiteral("yyyy-MM-dd"));
    currentDocNo = Comm::NextDocNoForDate(m_kind.headerTable, m_kind.numberColumn, m_kind.prefix, date);
    jsn->setText(currentDocNo);
    Comm::argContext.clear();
    Comm::argMode.clear();
    numberDate = date;
    openGridViewData(currentDocNo);
    if (workingLineCount() > 0) {
        showLineButtons();
        updateBottomJe();
    }

    // Combos: the handler chosen before stays chosen when still listed.
    const QString handler = comUser->currentText();
    Comm::FillStaffCombo(comUser, m_kind.staffFlag, {});
    if (handler.isEmpty())
        comUser->setCurrentIndex(comUser->count() > 0 ? 0 : -1);
    else
        KeyedCombo::selectText(comUser, handler);
    Comm::FillSettlementCombo(comJsfs, m_kind.settlementKind);
    comJsfs->setCurrentIndex(Comm::settings.settleOnAccount() ? 1 : 0);
    QString where;
    DBO::Params params;
    if (Comm::settings.operatorWarehouseBinding() && !Comm::IsAdministrator()) {
        where = QStringLiteral("where ") + Comm::OperatorListCondition();
        params << Comm::OperatorListParam(Comm::adminSn);
    }
    Comm::FillWarehouseCombo(comCk, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"),
                             QStringLiteral("ck_sn"), QStringLiteral("id"), where, {}, params);
    if (KeyedCombo::selectText(comCk, Comm::DefaultWarehouseName()) < 0 && comCk->count() > 0)
        comCk->setCurrentIndex(0);
    Comm::FillKeyedComboPlain(comYhzh, QStringLiteral("jxc_yhzh"), QStringLiteral("yh_name"),
                              QStringLiteral("yh_sn"), QStringLiteral("id"));
    if (comYhzh->count() > 0) comYhzh->setCurrentIndex(0);
    Comm::OpenSupplierList(comPartyOrder->currentIndex() == 1 ? QStringLiteral("1") : QStringLiteral("0"));

    skipActivation = QStringLiteral("0");
    applyRights();
    activated();
    placeBarcodePanel();
    if (m_rightAdd) {
        pnlTm->show();
        pnlTm->raise();
        tSptm->setFocus();
    } else {
        pnlTm->hide();
    }
}

void DocumentWindow::applyRights() {
    const QString& m = m_kind.rightsModule;
    m_rightAdd = Comm::HasRight(m, m_kind.rightAdd);
    btnAdd->setVisible(bool(m_kind.goodsPicker));
    btnAdd->setEnabled(m_rightAdd);
    btnNew->setVisible(bool(m_kind.newGoods) && Comm::HasRight(m, m_kind.rightNewGoods) && m_rightAdd);
    btnModi->setEnabled(m_rightAdd);
    btnDele->setEnabled(m_rightAdd);
    const bool partyEdits = Comm::HasRight(QStringLiteral("qtcz"), 2);
    btnPartyAdd->setVisible(partyEdits && Openers::IsRegistered(kSupplierAdd));
    btnPartyModi->setVisible(partyEdits && Openers::IsRegistered(kSupplierModi));
    const bool audit = Comm::HasRight(m, m_kind.rightAudit);
    btnCheckAll->setEnabled(audit);
    btnDeleDoc->setEnabled(Comm::HasRight(m, m_kind.rightDelete));
    btnModiDate->setVisible(bool(m_kind.dateChange));
    btnModiDate->setEnabled(Comm::canChangeDocDate);
    btnShAdd->setVisible(bool(m_kind.goodsPicker));
    btnShModi->setVisible(bool(m_kind.lineEditor));
    btnPrint->setEnabled(!Comm::settings.printOnlyAfterSave());
    btnUser->hide();
    btnDjbz->hide();
    ApplyDocColumnRules(cxGrid1, m_kind.lineColumns);
    ApplyDocColumnRules(cxGrid2, m_kind.pendingColumns);
    ApplyDocColumnRules(cxGrid3, m_kind.pendingLineColumns);
    for (const char* name : {"tyfje", "tsfje", "lblYfje", "lblSfje"})
        if (auto* w = findChild<QWidget*>(QString::fromLatin1(name))) w->setVisible(Comm::canSeeCost);
    for (QWidget* w : std::initializer_list<QWidget*>{lblFp, tfpno, lblFpje, tfpje})
        w->setVisible(Comm::settings.invoicesOn());
    Comm::ApplyAmountFormat(tyfje);
    Comm::ApplyAmountFormat(tsfje);
    Comm::ApplyAmountFormat(tfpje);
}

void DocumentWindow::showLineButtons() {
    btnModi->setVisible(bool(m_kind.lineEditor));
    btnDele->show();
    btnPrint->setVisible(!Comm::settings.printOnlyAfterSave());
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
// Working lines

QString DocumentWindow::partySn() const { return Comm::argGhsSn; }
void DocumentWindow::setPartySn(const QString& sn) { Comm::argGhsSn = sn; }

void DocumentWindow::openGridViewData(const QString& djh) {
    const QString sql =
        QStringLiteral(
            "SELECT a.*, g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name, g.g_sccs, g.g_kc, g.g_bz, "
            "a.%1dj * a.%1dzl AS dj FROM %2 a LEFT JOIN jxc_goods g ON g.g_sn = a.g_sn "
            "WHERE a.%3 = ? AND a.a_name = ? ORDER BY a.id")
            .arg(m_kind.linePrefix, DBO::CheckedIdentifier(m_kind.lineTable),
                 DBO::CheckedIdentifier(m_kind.numberColumn));
    m_linesStale = false;
    m_linesRefresh->stop();
    m_lines->setQuery(sql, {djh, Comm::adminName});
    m_lines->open();
}

int DocumentWindow::workingLineCount() {
    flushLines();
    return m_lines->isOpen() ? m_lines->rowCount() : 0;
}

void DocumentWindow::flushLines() {
    if (!m_linesStale) return;
    openGridViewData(currentDocNo);
    if (cxGrid1->rowCount() > 0) cxGrid1->setCurrentRow(cxGrid1->rowCount() - 1);
    showLineButtons();
    updateBottomJe();
}

void DocumentWindow::reopenLines(const QString& focusId) {
    openGridViewData(currentDocNo);
    if (!focusId.isEmpty())
        cxGrid1->locate(QStringLiteral("id"), focusId);
    else if (cxGrid1->rowCount() > 0)
        cxGrid1->setCurrentRow(cxGrid1->rowCount() - 1);
}

void DocumentWindow::updateBottomJe() {
    // Every operator's lines of the number count, the discount goods does not.
    double due =
        DBO::QueryDouble(QStringLiteral("SELECT COALESCE(sum(%1zje), 0) FROM %2 WHERE %3 = ? AND g_sn <> ?")
                             .arg(m_kind.linePrefix, DBO::CheckedIdentifier(m_kind.lineTable),
                                  DBO::CheckedIdentifier(m_kind.numberColumn)),
                         {currentDocNo, Comm::kDiscountGoodsSn});
    if (Comm::settings.ownTotalDecimals()) due = Comm::RoundAmount(due, Comm::settings.totalDecimals());
    tyfje->setValue(due);
    if (m_kind.paidFollowsDue && m_kind.paidFollowsDue()) tsfje->setValue(due);
}

void DocumentWindow::setChange(const QString& sldj, const QString& chgflag, const QString& pageflag) {
    const bool pending = pageflag != m_kind.unit;
    if (!pending) flushLines();
    DataGrid* grid = pending ? cxGrid3 : cxGrid1;
    const std::optional<LineMath::Field> field = LineMath::FieldOf(chgflag);
    const int row = grid->currentRow();
    if (!field || row < 0) return;
    const QString id = grid->model()->text(row, QStringLiteral("id"));
    const QString table = DBO::CheckedIdentifier(m_kind.lineTable);
    const DBO::Rows r =
        DBO::OpenSelectSql(QStringLiteral("SELECT * FROM %1 WHERE id = ?").arg(table), {id.toLongLong()});
    if (r.isEmpty()) return;
    LineMath::Line l;
    l.dj = r.num(0, line("dj"));
    l.sl = r.num(0, line("sl"));
    l.tax = r.num(0, line("tax"));
    l.taxdj = r.num(0, line("taxdj"));
    l.dzl = r.num(0, line("dzl"));
    l.je = r.num(0, line("je"));
    l = LineMath::Apply(l, *field, sldj);
    DBO::FieldValues values{{line("dj"), l.dj},       {line("sl"), l.sl},      {line("tax"), l.tax},
                            {line("taxdj"), l.taxdj}, {line("dzl"), l.dzl},    {line("je"), l.je},
                            {line("zje"), l.zje},     {line("taxje"), l.taxje}};
    if (*field == LineMath::Field::Quantity)
        for (auto& v : quantityFollowers(l.sl)) values.push_back(v);
    QStringList sets;
    DBO::Params params;
    for (const auto& [column, value] : values) {
        sets << DBO::CheckedIdentifier(column) + QStringLiteral(" = ?");
        params << value;
    }
    params << id.toLongLong();
    {
        Comm::Transaction tx;
        DBO::ExecSqlText(
            QStringLiteral("UPDATE %1 SET %2 WHERE id = ?").arg(table, sets.join(QStringLiteral(", "))),
            params);
        if (pending) updateCheckShdjYfje();
        tx.commit();
    }
    if (pending) {
        reloadPending(id);
    } else {
        reopenLines(id);
        updateBottomJe();
    }
}

void DocumentWindow::reloadPending(const QString& lineId) {
    const QString number = pendingNumber();
    m_pending->open();
    cxGrid2->locate(m_kind.numberColumn, number);
    setShspList();
    if (!lineId.isEmpty()) cxGrid3->locate(QStringLiteral("id"), lineId);
}

void DocumentWindow::deleteLine() {
    flushLines();
    const int row = cxGrid1->currentRow();
    if (row < 0 || !btnDele->isEnabled()) return;
    if (!Prompt::Ask(kAskDeleteLine)) return;
    DBO::ExecSqlText(
        QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(DBO::CheckedIdentifier(m_kind.lineTable)),
        {m_lines->text(row, QStringLiteral("id")).toLongLong()});
    openGridViewData(currentDocNo);
    if (workingLineCount() == 0) {
        btnModi->hide();
        btnDele->hide();
        btnPrint->hide();
    }
    updateBottomJe();
}

void DocumentWindow::moveWorkingLines(const QString& from, const QString& to) {
    DBO::ExecSqlText(
        QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ? AND a_name = ?")
            .arg(DBO::CheckedIdentifier(m_kind.lineTable), DBO::CheckedIdentifier(m_kind.numberColumn)),
        {to, from, Comm::adminName});
}

void DocumentWindow::renewNumber(const QString& number) {
    currentDocNo = number;
    jsn->setText(number);
}

void DocumentWindow::takeFreshNumberIfHeld() {
    if (!Comm::DocNoTaken(m_kind.lineTable, m_kind.numberColumn, currentDocNo)) return;
    Comm::Transaction tx;
    const QString fresh = numberForNewLines();
    tx.commit();
    showNumber(fresh);
}

QString DocumentWindow::numberForNewLines() {
    if (!Comm::DocNoTaken(m_kind.lineTable, m_kind.numberColumn, currentDocNo)) return currentDocNo;
    const QString fresh = Comm::NextDocNoForDate(m_kind.lineTable, m_kind.numberColumn, m_kind.prefix,
                                                 dateCg->date().toString(QStringLiteral("yyyy-MM-dd")));
    // The operator's lines go along, so they never surface later in somebody else's document.
    moveWorkingLines(currentDocNo, fresh);
    return fresh;
}

void DocumentWindow::showNumber(const QString& number) {
    if (number != currentDocNo) renewNumber(number);
    openGridViewData(number);
}

void DocumentWindow::dateCgChange() {
    const QString d = dateCg->date().toString(QStringLiteral("yyyy-MM-dd"));
    const QString t = Comm::Clock::todayText();
    if (d > t &&
        !Prompt::Ask(QStringLiteral("您选择的日期：") + d + QStringLiteral("，") +
                     QStringLiteral("\r\n\r\n") + QStringLiteral("大于计算机的当前日期：") + t +
                     QStringLiteral("，") + QStringLiteral("\r\n\r\n") + QStringLiteral("确认继续吗？"))) {
        m_settingDate = true;
        dateCg->setDate(QDate::fromString(numberDate, QStringLiteral("yyyy-MM-dd")));
        m_settingDate = false;
        return;
    }
    if (d == numberDate) return;
    numberDate = d;
    try {
        renewProvisionalNumber();
    } catch (const std::exception&) {
        // The shown number stays; the save renews it if it must.
    }
}

void DocumentWindow::renewProvisionalNumber() {
    const QString d = dateCg->date().toString(QStringLiteral("yyyy-MM-dd"));
    Comm::Transaction tx;
    QString fresh = Comm::NextDocNoForDate(m_kind.headerTable, m_kind.numberColumn, m_kind.prefix, d);
    if (Comm::DocNoTaken(m_kind.lineTable, m_kind.numberColumn, fresh))
        fresh = Comm::NextDocNoForDate(m_kind.lineTable, m_kind.numberColumn, m_kind.prefix, d);
    moveWorkingLines(currentDocNo, fresh);
    tx.commit();
    numberDate = d;
    renewNumber(fresh);
    openGridViewData(fresh);
}

// ---------------------------------------------------------------------------------------------
// Barcode entry

void DocumentWindow::tSptmKeyDown() {
    const QString code = tSptm->text().trimmed();
    if (code.isEmpty()) return;
    // One indexed read gives the goods and the prices every kind prices its line from.
    const DBO::Rows goods =
        DBO::OpenSelectSql(QStringLiteral("SELECT g_sn, g_pjjj, g_scjj, g_jj, g_sj, g_lsj FROM jxc_goods "
                                          "WHERE g_sptm = ? ORDER BY id LIMIT 1"),
                           {code});
    if (goods.isEmpty()) {
        Prompt::Info(QStringLiteral("没有找到与该条码匹配的商品，请检查！"));
        return;
    }
    if (btnPanelAdd->isChecked() &&
        DBO::RowExists(
            QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND g_sn = ?")
                .arg(DBO::CheckedIdentifier(m_kind.lineTable), DBO::CheckedIdentifier(m_kind.numberColumn)),
            {currentDocNo, goods.text(0, QStringLiteral("g_sn"))})) {
        Prompt::Info(QStringLiteral("该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！"));
        tSptm->clear();
        return;
    }
    // Once the operator has lines under the number, others see it taken and keep away from it.
    if (!m_linesStale && (!m_lines->isOpen() || m_lines->rowCount() == 0)) takeFreshNumberIfHeld();
    addScannedGoods(goods);
    tSptm->clear();
    m_linesStale = true;
    if (btnPanelModi->isChecked() && m_kind.lineEditor) {
        flushLines();
        if (cxGrid1->currentRow() >= 0) {
            m_kind.lineEditor(*this, m_kind.unit,
                              m_lines->text(cxGrid1->currentRow(), QStringLiteral("g_sn")));
            updateBottomJe();
        }
        return;
    }
    m_linesRefresh->start();
}

// ---------------------------------------------------------------------------------------------
// Save and audit

void DocumentWindow::btnOKClick() {
    if (m_saving) return;  // a second F5 while the save runs
    flushLines();
    if (workingLineCount() == 0) return Prompt::Info(QStringLiteral("单据中没有业务发生，不能保存！"));
    if (partyEdit->text().trimmed().isEmpty()) return Prompt::Info(m_kind.partyMissing);
    if (comUser->currentText().trimmed().isEmpty()) return Prompt::Info(QStringLiteral("请选择经办人！"));
    if (comCk->currentText().trimmed().isEmpty()) return Prompt::Info(QStringLiteral("请选择仓库！"));
    const QString refused = saveCheck();
    if (!refused.isEmpty()) return Prompt::Info(refused);
    const bool atOnce = auditsOnSave();
    if (!Prompt::Ask(atOnce ? m_kind.askAuditAtOnce : m_kind.askStaysPending)) return;

    m_saving = true;
    btnOK->setEnabled(false);
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_saving};
    if (Comm::settings.ownTotalDecimals())
        tsfje->setValue(Comm::RoundAmount(tsfje->value(), Comm::settings.totalDecimals()));

    const QString date = dateCg->date().toString(QStringLiteral("yyyy-MM-dd"));
    const int count = workingLineCount();
    QString number = currentDocNo;
    {
        Comm::Transaction tx;
        for (int i = 0; i < m_kind.renewalTables.size(); ++i) {
            const QString& table = m_kind.renewalTables[i];
            const bool taken = i == 0 ? Comm::ValueExists(table, m_kind.numberColumn, number)
                                      : Comm::DocNoTaken(table, m_kind.numberColumn, number);
            if (!taken) continue;
            const QString fresh = Comm::NextDocNoForDate(table, m_kind.numberColumn, m_kind.prefix, date);
            moveWorkingLines(number, fresh);
            number = fresh;
        }
        DBO::FieldValues values{{m_kind.numberColumn, number}};
        for (auto& v : headerValues(number)) values.push_back(std::move(v));
        values.push_back({QStringLiteral("a_name"), Comm::adminName});
        values.push_back({m_kind.statusColumn, 0});
        values.push_back({m_kind.checkerColumn, QString()});
        values.push_back({m_kind.auditDateColumn, QString()});
        DBO::InsertFieldValues(m_kind.headerTable, values);
        afterHeaderSaved(number);
        if (!atOnce)
            Comm::WriteLog(m_kind.logPending + number + QStringLiteral("，共") + QString::number(count) +
                           QStringLiteral("种商品"));
        tx.commit();
    }
    renewNumber(number);

    if (atOnce) {
        const QString answer = checkDocumentDate(number, date);
        if (answer != QLatin1String("ok")) {
            Prompt::Info(answer);
        } else {
            try {
                checkDj(number);
            } catch (const std::exception& e) {
                // The saved document stays pending; the user finds it on the pending tab.
                Guarded::report(e);
            }
        }
    }
    if (m_kind.printOnSave && m_kind.printOnSave()) {
        skipActivation = QStringLiteral("1");
        if (setPrinPara(number, QStringLiteral("2"))) m_report->print(1, false, this);
        m_report->closeLines();
    }
    skipActivation = QStringLiteral("0");
    FormActivate();
}

void DocumentWindow::checkDj(const QString& djh) {
    if (Comm::FirstId(m_kind.lineTable, m_kind.numberColumn, djh).isEmpty()) return;
    auditWith(djh,
              [this](const DBO::Rows& header, DBO::FieldValues& f) {
                  for (auto& v : auditFields(header)) f.push_back(std::move(v));
              },
              {});
}

void DocumentWindow::auditWith(const QString& djh,
                               const std::function<void(const DBO::Rows&, DBO::FieldValues&)>& fields,
                               const std::function<void(const DBO::Rows&)>& afterMark) {
    {
        Comm::Transaction clash;
        Comm::ResolveDocNoClash(djh, m_kind.prefix);
        clash.commit();
    }
    const QString header = DBO::CheckedIdentifier(m_kind.headerTable);
    const QString number = DBO::CheckedIdentifier(m_kind.numberColumn);
    const QString status = DBO::CheckedIdentifier(m_kind.statusColumn);
    const QString deleteStray =
        QStringLiteral("DELETE FROM %1 WHERE %2 = 0 AND %3 = ?").arg(header, status, number);
    Comm::Transaction tx;
    // Read inside the transaction: another operator may have audited it meanwhile.
    const DBO::Rows rows = DBO::OpenSelectSql(
        QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY %3 DESC, id").arg(header, number, status),
        {djh});
    if (rows.isEmpty()) return;
    if (rows.integer(0, m_kind.statusColumn) == 1) {
        DBO::ExecSqlText(deleteStray, {djh});
        tx.commit();
        return;
    }
    DBO::FieldValues f;
    fields(rows, f);
    f.push_back({m_kind.statusColumn, 1});
    f.push_back({m_kind.checkerColumn, Comm::adminName});
    f.push_back({m_kind.auditDateColumn, Comm::Clock::todayText()});
    QStringList sets;
    DBO::Params params;
    for (const auto& [column, value] : f) {
        sets << DBO::CheckedIdentifier(column) + QStringLiteral(" = ?");
        params << value;
    }
    params << rows.value(0, QStringLiteral("id"));
    DBO::ExecSqlText(
        QStringLiteral("UPDATE %1 SET %2 WHERE id = ?").arg(header, sets.join(QStringLiteral(", "))), params);
    DBO::ExecSqlText(deleteStray, {djh});
    if (afterMark) afterMark(rows);
    post(djh);
    tx.commit();
}

// ---------------------------------------------------------------------------------------------
// Pending tab

void DocumentWindow::btnSearch2Click() {
    const QString partyText = Comm::SanitizeInput(partyEdit2->text().trimmed());
    const QString key = Comm::SanitizeInput(tkey->text().trimmed());
    const QString n = DBO::CheckedIdentifier(m_kind.numberColumn);
    QString sql =
        QStringLiteral(
            "SELECT a.*, %1 AS wfje, b.%2, c.ck_name, d.u_name FROM %3 a "
            "LEFT JOIN %4 b ON b.%5 = a.%5 LEFT JOIN jxc_ckxx c ON c.ck_sn = a.ck_sn "
            "LEFT JOIN jxc_user d ON d.u_sn = a.u_sn WHERE a.%6 = 0")
            .arg(m_kind.owedExpr, DBO::CheckedIdentifier(m_kind.partyNameColumn),
                 DBO::CheckedIdentifier(m_kind.headerTable), DBO::CheckedIdentifier(m_kind.partyTable),
                 DBO::CheckedIdentifier(m_kind.partySnColumn), DBO::CheckedIdentifier(m_kind.statusColumn));
    DBO::Params params;
    if (Comm::settings.operatorWarehouseBinding() && !Comm::IsAdministrator()) {
        sql += QStringLiteral(" AND ") + Comm::OperatorListCondition(QStringLiteral("c.ck_asn"));
        params << Comm::OperatorListParam(Comm::adminSn);
    }
    auto anyContains = [&](const QStringList& columns, const QString& text) {
        QStringList parts;
        for (const QString& c : columns) {
            parts << DBO::Dialect::ContainsCI(c);
            params << DBO::Dialect::ContainsParam(text);
        }
        sql += QStringLiteral(" AND (") + parts.join(QStringLiteral(" OR ")) + QStringLiteral(")");
    };
    if (!partyText.isEmpty() && partyText != m_kind.partyAllText && partyText != m_kind.partyCurrentText)
        anyContains(
            {QStringLiteral("b.") + m_kind.partyNameColumn, QStringLiteral("b.") + m_kind.partyJmColumn,
             QStringLiteral("b.") + m_kind.partySnColumn},
            partyText);
    if (!key.isEmpty())
        anyContains({QStringLiteral("a.") + n, QStringLiteral("c.ck_name"), QStringLiteral("c.ck_sn"),
                     QStringLiteral("a.") + m_kind.noteColumn},
                    key);
    const QString d = DBO::CheckedIdentifier(m_kind.dateColumn);
    sql += comOrder->currentIndex() == 1
               ? QStringLiteral(" ORDER BY a.%1 DESC, a.%2 DESC, a.id DESC").arg(d, n)
               : QStringLiteral(" ORDER BY a.%1, a.%2, a.id").arg(d, n);
    m_pending->setQuery(sql, params);
    m_pending->open();
    if (cxGrid2->rowCount() > 0) cxGrid2->setCurrentRow(0);
    pendingRowChanged();
}

QString DocumentWindow::pendingNumber() const {
    const int row = cxGrid2->currentRow();
    return row < 0 || !m_pending->isOpen() || row >= m_pending->rowCount()
               ? QString()
               : m_pending->text(row, m_kind.numberColumn);
}

void DocumentWindow::pendingRowChanged() { setShspList(); }

void DocumentWindow::setShspList() {
    const QString number = pendingNumber();
    const bool any = !number.isEmpty();
    btnShAdd->setEnabled(any && Comm::HasRight(m_kind.rightsModule, m_kind.rightAddPending));
    btnShModi->setEnabled(any);
    btnShDele->setEnabled(any && btnDeleDoc->isEnabled());
    if (!any) {
        m_pendingLines->close();
        lblShParty->clear();
        return;
    }
    lblShParty->setText(m_pending->text(cxGrid2->currentRow(), m_kind.partyNameColumn));
    m_pendingLines->setQuery(
        QStringLiteral(
            "SELECT a.*, g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name, g.g_sccs, g.g_kc, g.g_bz, "
            "a.%1dj * a.%1dzl AS dj FROM %2 a LEFT JOIN jxc_goods g ON g.g_sn = a.g_sn "
            "WHERE a.%3 = ? ORDER BY a.id")
            .arg(m_kind.linePrefix, DBO::CheckedIdentifier(m_kind.lineTable),
                 DBO::CheckedIdentifier(m_kind.numberColumn)),
        {number});
    m_pendingLines->open();
}

void DocumentWindow::auditCurrent() {
    const QString number = pendingNumber();
    if (number.isEmpty() || !btnCheckAll->isEnabled()) return;
    const QString answer =
        checkDocumentDate(number, m_pending->text(cxGrid2->currentRow(), m_kind.dateColumn));
    if (answer != QLatin1String("ok")) return Prompt::Info(answer);
    if (m_kind.auditDialog)
        m_kind.auditDialog(*this);
    else
        checkDj(number);
    btnSearch2Click();
}

void DocumentWindow::auditAll() {
    if (!btnCheckAll->isEnabled() || cxGrid2->rowCount() == 0) return;
    if (!Prompt::Ask(QStringLiteral(
            "您的操作将审核当前列表中所有未审核的单据，确认吗？\r\n\r\n（如需审核某个单据，请按右键！）")))
        return;
    std::vector<std::pair<QString, QString>> docs;
    for (int r = 0; r < m_pending->rowCount(); ++r)
        docs.emplace_back(m_pending->text(r, m_kind.numberColumn), m_pending->text(r, m_kind.dateColumn));
    for (const auto& [number, date] : docs) {
        const QString answer = checkDocumentDate(number, date);
        if (answer != QLatin1String("ok")) {
            Prompt::Info(answer);
            continue;
        }
        checkDj(number);  // each document its own transaction
    }
    btnSearch2Click();
}

void DocumentWindow::deleteDocument() {
    const QString number = pendingNumber();
    if (number.isEmpty() || !btnDeleDoc->isEnabled()) return;
    if (!Prompt::Ask(QStringLiteral("您确定要删除“待审核”单据吗！"))) return;
    const QString contract = DBO::QueryValue(
        QStringLiteral("SELECT ht_sn FROM %1 WHERE %2 = ? AND %3 = 0 ORDER BY id")
            .arg(DBO::CheckedIdentifier(m_kind.headerTable), DBO::CheckedIdentifier(m_kind.numberColumn),
                 DBO::CheckedIdentifier(m_kind.statusColumn)),
        {number});
    {
        Comm::Transaction tx;
        for (const QString& table : {m_kind.headerTable, m_kind.lineTable})
            DBO::ExecSqlText(
                QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                    .arg(DBO::CheckedIdentifier(table), DBO::CheckedIdentifier(m_kind.numberColumn)),
                {number});
        Comm::WriteLog(m_kind.logDelete + number);
        if (!contract.trimmed().isEmpty()) Comm::DeleteContractAttachment(contract);
        tx.commit();
    }
    btnSearch2Click();
}

void DocumentWindow::deletePendingLine() {
    const QString number = pendingNumber();
    const int row = cxGrid3->currentRow();
    if (number.isEmpty() || row < 0 || !btnShDele->isEnabled()) return;
    if (!Prompt::Ask(kAskDeleteLine)) return;
    const QString table = DBO::CheckedIdentifier(m_kind.lineTable);
    const QString n = DBO::CheckedIdentifier(m_kind.numberColumn);
    {
        Comm::Transaction tx;
        DBO::ExecSqlText(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(table),
                         {m_pendingLines->text(row, QStringLiteral("id")).toLongLong()});
        if (DBO::RowExists(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(table, n), {number})) {
            updateCheckShdjYfje();
        } else {
            DBO::ExecSqlText(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = 0")
                                 .arg(DBO::CheckedIdentifier(m_kind.headerTable), n,
                                      DBO::CheckedIdentifier(m_kind.statusColumn)),
                             {number});
            Comm::WriteLog(m_kind.logDeleteLast + number);
        }
        tx.commit();
    }
    btnSearch2Click();
    cxGrid2->locate(m_kind.numberColumn, number);
}

void DocumentWindow::viewDocument() {
    const QString number = pendingNumber();
    if (number.isEmpty()) return;
    if (setPrinPara(number, QStringLiteral("2"))) m_report->preview(this);
    m_report->closeLines();
}

void DocumentWindow::printContinuously() {
    if (cxGrid2->rowCount() == 0) return;
    if (!Prompt::Ask(
            QStringLiteral("您的操作将打印当前查询中的所有单据，\r\n\r\n将直接打印不做预览，确认打印吗？")))
        return;
    QStringList numbers;
    for (int r = 0; r < m_pending->rowCount(); ++r) numbers << m_pending->text(r, m_kind.numberColumn);
    continuousPrint = QStringLiteral("1");
    struct Clear {
        QString& flag;
        ~Clear() { flag = QStringLiteral("0"); }
    } clear{continuousPrint};
    for (const QString& number : numbers) {
        if (!setPrinPara(number, QStringLiteral("2"))) return;
        m_report->print(1, false, this);
        m_report->closeLines();
    }
}

void DocumentWindow::printPendingList() {
    if (cxGrid2->rowCount() == 0) return;
    ListReport::Preview(ListReport::FromGrid(*cxGrid2, m_kind.listReportTitle));
}

void DocumentWindow::exportPendingList() {
    QString path = Prompt::SaveFile(QStringLiteral("导出Excel表"), AppPaths::home(),
                                    QStringLiteral("Excel文件 (*.xlsx)"));
    if (path.isEmpty()) return;
    if (QFileInfo(path).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) != 0)
        path += QStringLiteral(".xlsx");
    QString error;
    if (!cxGrid2->exportXlsx(path, &error)) Prompt::Info(error);
}

// ---------------------------------------------------------------------------------------------
// Printing

bool DocumentWindow::setPrinPara(const QString& djh, const QString& pFlag) {
    *m_report = Report();
    if (pFlag == QLatin1String("2"))
        return DocPrint::PrepareSavedDocument(*m_report, djh, continuousPrint != QLatin1String("1"));
    if (!m_kind.chooserKind.isEmpty() && m_kind.chooseTemplate && m_kind.chooseTemplate() &&
        continuousPrint != QLatin1String("1")) {
        Comm::ArgGuard args(Comm::argPrintKind, m_kind.chooserKind);
        Modal::Show(*F_PrinSele());
    }
    if (!m_report->loadTemplate(m_kind.templateName())) {
        Prompt::Info(m_report->error());
        return false;
    }
    fillUnsavedVariables();
    m_report->setLines(Comm::BuildPrintLinesSql(djh, m_kind.prefix));
    return true;
}

void DocumentWindow::printEntry(bool preview) {
    if (workingLineCount() == 0 || Comm::settings.printOnlyAfterSave()) return;
    if (preview) {
        if (setPrinPara(currentDocNo, QStringLiteral("1"))) m_report->preview(this);
        m_report->closeLines();
        return;
    }
    skipActivation = QStringLiteral("1");
    if (setPrinPara(currentDocNo, QStringLiteral("1"))) m_report->print(1, true, this);
    m_report->closeLines();
    skipActivation = QStringLiteral("0");
    showLineButtons();
}

// ---------------------------------------------------------------------------------------------
// Party lookup

void DocumentWindow::runPartySearch(const QString& text) {
    Comm::ReopenSuppliers();
    std::vector<GridColumn> cols = {
        GridColumn::text(m_kind.partySnColumn, QStringLiteral("编号"), 70).count(QStringLiteral("记录数：")),
        GridColumn::text(m_kind.partyNameColumn, QStringLiteral("供货商名称"), 160),
        GridColumn::text(QStringLiteral("ghs_lxr"), QStringLiteral("联系人"), 70),
        GridColumn::text(QStringLiteral("ghs_tele"), QStringLiteral("联系电话"), 100),
        GridColumn::text(QStringLiteral("ghs_address"), QStringLiteral("联系地址"), 140),
        GridColumn::text(QStringLiteral("gt_name"), QStringLiteral("供货商类型"), 80),
    };
    partyPicker->setSource(Comm::Q_Ghsxx()->sql(), Comm::Q_Ghsxx()->params(), cols,
                           {m_kind.partyNameColumn, m_kind.partyJmColumn, m_kind.partySnColumn,
                            QStringLiteral("ghs_tele"), QStringLiteral("ghs_address")});
    const QString t = text.trimmed();
    const bool ignored = t == m_kind.partyAllText || t == m_kind.partyCurrentText;
    partyPicker->search(ignored ? QString() : t);
    partyPicker->move(partyEdit->mapTo(partyPicker->parentWidget(), QPoint(0, partyEdit->height())));
}

void DocumentWindow::chooseParty(int row) {
    partyEdit->setText(partyPicker->grid->value(row, m_kind.partyNameColumn).toString());
    setPartySn(partyPicker->grid->value(row, m_kind.partySnColumn).toString());
}

void DocumentWindow::addParty() {
    if (!btnPartyAdd->isVisible() && !btnPartyAdd->isVisibleTo(partyPicker)) return;
    Openers::Show(kSupplierAdd);
    Comm::OpenSupplierList(QStringLiteral("1"));
    comPartyOrder->setCurrentIndex(1);
    runPartySearch(QString());
}

void DocumentWindow::modifyParty() {
    if (!btnPartyModi->isVisibleTo(partyPicker)) return;
    const int row = partyPicker->grid->currentRow();
    if (row < 0) return;
    {
        Comm::ArgGuard args(Comm::argExtra, partyPicker->grid->value(row, m_kind.partySnColumn).toString());
        Openers::Show(kSupplierModi);
    }
    Comm::OpenSupplierList(comPartyOrder->currentIndex() == 1 ? QStringLiteral("1") : QStringLiteral("0"));
    runPartySearch(partyEdit->text());
}

// ---------------------------------------------------------------------------------------------
// Menus, keys and close

QMenu* DocumentWindow::entryMenu() {
    if (!m_entryMenu) m_entryMenu = new QMenu(this);
    m_entryMenu->clear();
    const bool lines = workingLineCount() > 0;
    if (m_kind.goodsPicker) {
        QAction* add =
            menuItem(m_entryMenu, QStringLiteral("新增商品(&V)"), this, [this] { btnAdd->click(); });
        add->setEnabled(m_rightAdd);
    }
    if (m_kind.lineEditor)
        menuItem(m_entryMenu, QStringLiteral("修改商品(&W)"), this, [this] {
            btnModi->click();
        })->setEnabled(lines);
    menuItem(m_entryMenu, QStringLiteral("删除商品(&X)"), this, [this] {
        deleteLine();
    })->setEnabled(lines && m_rightAdd);
    QMenu* print = m_entryMenu->addMenu(QStringLiteral("打印"));
    menuItem(print, QStringLiteral("打印单据(&W)"), this, [this] { printEntry(false); });
    menuItem(print, QStringLiteral("预览单据(&X)"), this, [this] { printEntry(true); });
    print->setEnabled(!Comm::settings.printOnlyAfterSave());
    m_entryMenu->addSeparator();
    m_toggleBarcode = menuItem(
        m_entryMenu,
        pnlTm->isVisible() ? QStringLiteral("隐藏条码输入面板(&Z)") : QStringLiteral("显示条码输入面板(&Z)"),
        this, [this] { pnlTm->setVisible(!pnlTm->isVisible()); });
    m_toggleBarcode->setEnabled(m_rightAdd);
    return m_entryMenu;
}

QMenu* DocumentWindow::pendingMenu() {
    if (!m_pendingMenu) m_pendingMenu = new QMenu(this);
    m_pendingMenu->clear();
    const bool any = !pendingNumber().isEmpty();
    menuItem(m_pendingMenu, QStringLiteral("单据审核(&W)"), this, [this] {
        auditCurrent();
    })->setEnabled(any && btnCheckAll->isEnabled());
    menuItem(m_pendingMenu, QStringLiteral("查看单据(&X)"), this, [this] {
        viewDocument();
    })->setEnabled(any);
    menuItem(m_pendingMenu, QStringLiteral("删除单据(&Y)"), this, [this] {
        deleteDocument();
    })->setEnabled(any && btnDeleDoc->isEnabled());
    if (m_kind.dateChange)
        menuItem(m_pendingMenu, QStringLiteral("更改日期(&Z)"), this, [this] {
            btnModiDate->click();
        })->setEnabled(any && Comm::canChangeDocDate);
    menuItem(m_pendingMenu, QStringLiteral("导出Excel表(&E)"), this, [this] { exportPendingList(); });
    return m_pendingMenu;
}

QMenu* DocumentWindow::pendingLinesMenu() {
    if (!m_pendingLinesMenu) m_pendingLinesMenu = new QMenu(this);
    m_pendingLinesMenu->clear();
    if (m_kind.goodsPicker)
        menuItem(m_pendingLinesMenu, QStringLiteral("增加商品(&X)"), this, [this] {
            btnShAdd->click();
        })->setEnabled(btnShAdd->isEnabled());
    if (m_kind.lineEditor)
        menuItem(m_pendingLinesMenu, QStringLiteral("修改商品(&Y)"), this, [this] {
            btnShModi->click();
        })->setEnabled(btnShModi->isEnabled());
    menuItem(m_pendingLinesMenu, QStringLiteral("删除商品 (&Z)"), this, [this] {
        deletePendingLine();
    })->setEnabled(btnShDele->isEnabled());
    return m_pendingLinesMenu;
}

void DocumentWindow::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (partyPicker->isVisible()) {
        switch (key) {
            case Qt::Key_F8:
                return addParty();
            case Qt::Key_F9:
                return modifyParty();
            case Qt::Key_F5:
                partyPicker->handleSave();
                return;
            case Qt::Key_Escape:
                partyPicker->handleExit();
                return;
            case Qt::Key_F2:
                partyEdit->setFocus();
                return;
            default:
                break;
        }
    }
    if (partyPicker2->isVisible()) {
        if (key == Qt::Key_F5) {
            partyPicker2->handleSave();
            return;
        }
        if (key == Qt::Key_Escape) {
            partyPicker2->handleExit();
            return;
        }
    }
    if (key == Qt::Key_F9) {
        if (pageControl->currentIndex() == 0 && btnNew->isVisible() && btnNew->isEnabled()) btnNew->click();
        return;
    }
    FormBase::keyPressEvent(event);
}

void DocumentWindow::onSaveKey() { btnOKClick(); }

void DocumentWindow::onQueryKey() {
    if (pageControl->currentIndex() == 1)
        btnSearch2Click();
    else if (btnAdd->isVisible() && btnAdd->isEnabled())
        btnAdd->click();
}

bool DocumentWindow::FormClose() {
    if (workingLineCount() > 0) {
        switch (Prompt::AskYesNoCancel(kUnsaved)) {
            case Prompt::Answer::Cancel:
                return false;
            case Prompt::Answer::Yes:
                try {
                    btnOKClick();
                } catch (const std::exception& e) {
                    Guarded::report(e);
                }
                break;
            case Prompt::Answer::No:
                DBO::ExecSqlText(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND a_name = ?")
                                     .arg(DBO::CheckedIdentifier(m_kind.lineTable),
                                          DBO::CheckedIdentifier(m_kind.numberColumn)),
                                 {currentDocNo, Comm::adminName});
                break;
        }
    }
    m_lines->close();
    m_pending->close();
    m_pendingLines->close();
    m_report->closeLines();
    partyPicker->hide();
    partyPicker2->hide();
    return true;
}

void DocumentWindow::reject() {
    if (FormClose()) FormBase::reject();
}

#include "moc_DocumentWindow.cpp"
