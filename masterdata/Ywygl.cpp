/*
 * Shows one salesperson at a time: details, audited purchase and sale documents with their lines,
 * money totals, a remark and a log. A pick in the staff panel runs staffPicked, which stores the
 * person's number in m_sn and loads the documents, then the lines of the current one, then the
 * totals. The remark and log are read only when their tab is opened, again by m_sn. Dialogs and
 * statistics windows receive their subject through the shared Comm arguments, set just before they
 * open, and the affected list is reread when they return.
 */
#include "masterdata/Ywygl.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/database/CommSanitize.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "core/state/CommRights.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "core/state/CommState.h"
#include "kit/CommCombos.h"
#include "kit/CommFormats.h"
#include "kit/Kept.h"
#include "kit/Openers.h"
#include "kit/SqlRowModel.h"
#include "kit/WindowNames.h"
#include "kit/doc/QuickPicker.h"
#include "kit/report/PrintDocument.h"
#include "masterdata/Staff.h"
#include "masterdata/User.h"
#include "masterdata/Ywyrz_Add.h"
#include "masterdata/Ywyrz_Modi.h"
#include "platform/DataGrid.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/Modal.h"
#include "platform/Prompt.h"

namespace {

// The statistics windows of another folder, opened by name while they exist.
constexpr const WindowName& kPurchaseStats = WindowNames::TF_Ywycgtj;
constexpr const WindowName& kSaleStats = WindowNames::TF_Ywyxstj;

// One branch of the document list: an audited document of one kind handled by the staff member.
// The literal columns have one type in every branch, which PostgreSQL needs for the union.
QString documentBranch(const char* table, const char* alias, const char* number, const char* due,
                       const char* paid, const char* status, const char* kind, int sort, bool withCustomer,
                       const QString& binding) {
    // There is no %6: the first call fills %1 to %5 in one go, and each later one takes the lowest
    // number left, so kind goes to %7 and sort to %8. For the purchase branch this yields "SELECT
    // j.j_sn AS djh" and "1 AS px". The left joins keep a document whose warehouse or staff row is
    // missing.
    QString sql = QStringLiteral(
                      "SELECT %2.%3 AS djh, c.ck_name AS ck_name, %2.%4 AS yfje, %2.%5 AS sfje, "
                      "u.u_name AS u_name, CAST('%7' AS VARCHAR(16)) AS zflx, %8 AS px "
                      "FROM %1 %2 LEFT JOIN jxc_ckxx c ON c.ck_sn = %2.ck_sn "
                      "LEFT JOIN jxc_user u ON u.u_sn = %2.u_sn ")
                      .arg(QLatin1String(table), QLatin1String(alias), QLatin1String(number),
                           QLatin1String(due), QLatin1String(paid))
                      .arg(QString::fromUtf8(kind))
                      .arg(sort);
    // An inner join, unlike the two above: a sale or sales return whose customer row does not
    // exist drops out of the list.
    if (withCustomer)
        sql += QStringLiteral("JOIN jxc_khxx k ON k.kh_sn = %1.kh_sn ").arg(QLatin1String(alias));
    // This placeholder comes before any in the binding; loadDocuments adds its parameters in the
    // same order.
    sql += QStringLiteral("WHERE %1.%2 = 1 AND %1.u_sn = ?").arg(QLatin1String(alias), QLatin1String(status));
    // Both values go in with one call, so a percent sign followed by a digit inside the binding is
    // not taken for a placeholder.
    if (!binding.isEmpty())
        sql += QStringLiteral(" AND %1.ck_sn IN (SELECT ck_sn FROM jxc_ckxx WHERE %2)")
                   .arg(QLatin1String(alias), binding);
    return sql;
}

QLineEdit* detailField(FormBuilder& ui, const char* name) {
    auto* e = ui.make<QLineEdit>(name);
    e->setReadOnly(true);
    e->setMinimumWidth(150);
    return e;
}

}  // namespace

// Builds the widgets first and connects them last, so nothing done during the layout reaches a
// handler before all members exist. Data is read later, in FormActivate.
TF_Ywygl::TF_Ywygl(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Ywygl"));
    setWindowTitle(QStringLiteral("业务员管理"));
    resize(960, 640);
    FormBuilder ui(this);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("输入业务员姓名："), this));
    tkey = ui.make<QLineEdit>("tkey");
    tkey->setMaximumWidth(200);
    top->addWidget(tkey);
    // Captions are Chinese literals and need fromUtf8. Push buttons in a QDialog are auto-default;
    // that is switched off so that Enter in the name field does not press one of them.
    const auto topButton = [&](const char* name, const char* caption) {
        auto* b = ui.make<QPushButton>(name);
        b->setText(QString::fromUtf8(caption));
        b->setAutoDefault(false);
        top->addWidget(b);
        return b;
    };
    btnQuery = topButton("btnQuery", "查询");
    btnUser = topButton("btnUser", "业务员管理");
    btnYj = topButton("btnYj", "业务员业绩");
    top->addStretch(1);
    btnExit = topButton("btnExit", "退出");
    ui.add(top);

    staffPanel = new QuickPicker(this);
    staffPanel->setMinimumHeight(200);
    ui.add(staffPanel);

    auto* details = new QGridLayout;
    tname = detailField(ui, "tname");
    tduty = detailField(ui, "tduty");
    ttele = detailField(ui, "ttele");
    taddress = detailField(ui, "taddress");
    cgje = detailField(ui, "cgje");
    xsje = detailField(ui, "xsje");
    const std::pair<const char*, QLineEdit*> fields[] = {{"员工姓名：", tname}, {"员工职务：", tduty},
                                                         {"联系电话：", ttele}, {"联系地址：", taddress},
                                                         {"采购金额：", cgje},  {"销售金额：", xsje}};
    // Three label and field pairs to a row. For i = 4 the row is 4 / 3 = 1, the label column (4 %
    // 3) * 2 = 2 and the field column 3, which puts the purchase total in the middle of the second
    // row.
    for (int i = 0; i < 6; ++i) {
        details->addWidget(new QLabel(QString::fromUtf8(fields[i].first), this), i / 3, (i % 3) * 2);
        details->addWidget(fields[i].second, i / 3, (i % 3) * 2 + 1);
    }
    ui.add(details);

    tabs = ui.make<QTabWidget>("tabs");
    // Documents and their lines.
    auto* docs = new QSplitter(Qt::Vertical, tabs);
    auto* docGroup = new QGroupBox(QStringLiteral("采购/销售情况"), docs);
    auto* docBox = new QVBoxLayout(docGroup);
    Q_Ywygl1 = new SqlRowModel(this);
    // The document number identifies a row here, as the union delivers no id column.
    Q_Ywygl1->setKeyField(QStringLiteral("djh"));
    cxGrid1 = new DataGrid(docGroup);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setColumns({
        GridColumn::text(QStringLiteral("djh"), QStringLiteral("单据号"), 130)
            .count(QStringLiteral("记录数：")),
        GridColumn::text(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 100),
        GridColumn::number(QStringLiteral("yfje"), QStringLiteral("应付金额"), QStringLiteral("0.00"), 90)
            .sum(),
        GridColumn::number(QStringLiteral("sfje"), QStringLiteral("实付金额"), QStringLiteral("0.00"), 90)
            .sum(),
        GridColumn::text(QStringLiteral("u_name"), QStringLiteral("经办人"), 80),
        GridColumn::text(QStringLiteral("zflx"), QStringLiteral("单据类型"), 80),
        GridColumn::hidden(QStringLiteral("px")),
    });
    cxGrid1->setModel(Q_Ywygl1);
    docBox->addWidget(cxGrid1);
    auto* lineGroup = new QGroupBox(QStringLiteral("详细内容"), docs);
    auto* lineBox = new QVBoxLayout(lineGroup);
    Q_Ywygl2 = new SqlRowModel(this);
    cxGrid2 = new DataGrid(lineGroup);
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    cxGrid2->setColumns({
        GridColumn::hidden(QStringLiteral("id")),
        GridColumn::text(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90),
        GridColumn::text(QStringLiteral("g_name"), QStringLiteral("商品名称"), 130),
        GridColumn::text(QStringLiteral("dw_name"), QStringLiteral("单位"), 50),
        GridColumn::number(QStringLiteral("dj"), QStringLiteral("单价"), QStringLiteral("0.00"), 75),
        GridColumn::number(QStringLiteral("sl"), QStringLiteral("数量"), QStringLiteral("0.00"), 65).sum(),
        GridColumn::number(QStringLiteral("je"), QStringLiteral("金额"), QStringLiteral("0.00"), 80).sum(),
        GridColumn::number(QStringLiteral("tax"), QStringLiteral("税率"), QStringLiteral("0.00"), 55),
        GridColumn::number(QStringLiteral("taxdj"), QStringLiteral("含税单价"), QStringLiteral("0.00"), 75),
        GridColumn::number(QStringLiteral("taxje"), QStringLiteral("税额"), QStringLiteral("0.00"), 70).sum(),
        GridColumn::number(QStringLiteral("zje"), QStringLiteral("总金额"), QStringLiteral("0.00"), 85).sum(),
    });
    cxGrid2->setModel(Q_Ywygl2);
    lineBox->addWidget(cxGrid2);
    tabs->addTab(docs, QStringLiteral("单据记录"));

    // Remark and log.
    auto* notes = new QWidget(tabs);
    auto* notesBox = new QHBoxLayout(notes);
    auto* remarkGroup = new QGroupBox(QStringLiteral("备注"), notes);
    auto* remarkBox = new QVBoxLayout(remarkGroup);
    tnote = new QPlainTextEdit(remarkGroup);
    tnote->setObjectName(QStringLiteral("tnote"));
    remarkBox->addWidget(tnote, 1);
    btnSaveNote = new QPushButton(QStringLiteral("保存"), remarkGroup);
    btnSaveNote->setObjectName(QStringLiteral("btnSaveNote"));
    btnSaveNote->setAutoDefault(false);
    remarkBox->addWidget(btnSaveNote, 0, Qt::AlignRight);
    notesBox->addWidget(remarkGroup, 2);
    auto* logGroup = new QGroupBox(QStringLiteral("日志"), notes);
    auto* logBox = new QVBoxLayout(logGroup);
    Q_Ywyrz = new SqlRowModel(this);
    cxGrid3 = new DataGrid(logGroup);
    cxGrid3->setObjectName(QStringLiteral("cxGrid3"));
    cxGrid3->setColumns({
        GridColumn::hidden(QStringLiteral("id")),
        GridColumn::text(QStringLiteral("rz_rq"), QStringLiteral("日期"), 90)
            .count(QStringLiteral("记录数：")),
        GridColumn::text(QStringLiteral("rz_note"), QStringLiteral("内容"), 300),
    });
    cxGrid3->setModel(Q_Ywyrz);
    logBox->addWidget(cxGrid3, 1);
    auto* logButtons = new QHBoxLayout;
    logButtons->addStretch(1);
    const auto logButton = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), logGroup);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        logButtons->addWidget(b);
        return b;
    };
    btnAddLog = logButton("btnAddLog", "增加");
    btnModiLog = logButton("btnModiLog", "修改");
    btnDeleLog = logButton("btnDeleLog", "删除");
    logBox->addLayout(logButtons);
    notesBox->addWidget(logGroup, 3);
    tabs->addTab(notes, QStringLiteral("备注/日志"));
    ui.add(tabs, 1);

    menuYj = new QMenu(this);
    // FormActivate reaches these two actions by position, purchase at 0 and sales at 1, so a new
    // entry placed before them would shift its visibility rules.
    QAction* purchase = menuYj->addAction(QStringLiteral("采购业绩 (&Y)"));
    purchase->setObjectName(QStringLiteral("itemCgyj"));
    QAction* sale = menuYj->addAction(QStringLiteral("销售业绩(&Z)"));
    sale->setObjectName(QStringLiteral("itemXsyj"));

    // textEdited fires for the user's typing only, so the tkey->clear() in FormActivate starts no
    // search.
    Guarded::connect(tkey, &QLineEdit::textEdited, this, &TF_Ywygl::tkeyChange);
    Guarded::connect(btnQuery, &QPushButton::clicked, this, &TF_Ywygl::btnQueryClick);
    Guarded::connect(btnUser, &QPushButton::clicked, this, &TF_Ywygl::btnUserClick);
    // Opens the menu at the button's lower left corner, converted to screen coordinates.
    Guarded::connect(btnYj, &QPushButton::clicked, this,
                     [this] { menuYj->popup(btnYj->mapToGlobal(QPoint(0, btnYj->height()))); });
    Guarded::connect(purchase, &QAction::triggered, this, [this] { itemYjClick(kPurchaseStats); });
    Guarded::connect(sale, &QAction::triggered, this, [this] { itemYjClick(kSaleStats); });
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    Guarded::connect(staffPanel, &QuickPicker::picked, this, &TF_Ywygl::staffPicked);
    Guarded::connect(cxGrid1, &DataGrid::currentRowChanged, this, [this](int) { loadLines(); });
    Guarded::connect(cxGrid1, &DataGrid::rowActivated, this, [this](int) { itemViewClick(); });
    // popup() returns at once, so the menu cannot live on the stack; it is created for each
    // request and deletes itself when closed.
    Guarded::connect(cxGrid1, &DataGrid::menuRequested, this, [this](const QPoint& at) {
        auto* menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        Guarded::connect(menu->addAction(QStringLiteral("查看单据(&Z)")), &QAction::triggered, this,
                         &TF_Ywygl::itemViewClick);
        menu->popup(at);
    });
    Guarded::connect(tabs, &QTabWidget::currentChanged, this, &TF_Ywygl::tabChanged);
    Guarded::connect(btnSaveNote, &QPushButton::clicked, this, &TF_Ywygl::btnSaveNoteClick);
    Guarded::connect(btnAddLog, &QPushButton::clicked, this, &TF_Ywygl::btnAddLogClick);
    Guarded::connect(btnModiLog, &QPushButton::clicked, this, &TF_Ywygl::btnModiLogClick);
    Guarded::connect(btnDeleLog, &QPushButton::clicked, this, &TF_Ywygl::btnDeleLogClick);
}

// Emptying m_sn also disarms the remark and the adding of log entries: both handlers return while
// no person is chosen.
void TF_Ywygl::clearDetails() {
    for (QLineEdit* e : {tname, tduty, ttele, taddress, cgje, xsje}) e->clear();
    tnote->clear();
    m_sn.clear();
}

// Brings the window to a neutral state before reading anything, then picks the first person, so
// the window opens filled whenever the staff list has a row.
void TF_Ywygl::FormActivate() {
    // Holds back the tab widget's own signal, so tabChanged does not run during the reset; the
    // page still switches.
    tabs->blockSignals(true);
    tabs->setCurrentIndex(0);
    tabs->blockSignals(false);
    tkey->clear();
    clearDetails();
    Q_Ywygl1->close();
    Q_Ywygl2->close();
    Q_Ywyrz->close();
    // The statistics of the staff member exist only when their windows are built.
    btnYj->setVisible(Openers::IsRegistered(kPurchaseStats) || Openers::IsRegistered(kSaleStats));
    menuYj->actions().at(0)->setVisible(Openers::IsRegistered(kPurchaseStats));
    menuYj->actions().at(1)->setVisible(Openers::IsRegistered(kSaleStats));
    // Formats before the lines are read, so switching automatic widths off keeps the designed widths.
    formatColumns();
    openStaff();
    if (staffPanel->grid->rowCount() > 0) staffPicked(0);
}

// Fills the picker and hides it; the details and m_sn stay as they are, so it can also run after
// another window may have changed the staff.
void TF_Ywygl::openStaff() {
    QString sql = QStringLiteral("SELECT id, u_sn, u_name, u_jm, u_duty, u_tele, u_address FROM jxc_user");
    DBO::Params params;
    // The helper is handed params along with the condition it builds, and setSource then gets
    // both, which keeps placeholders and values together.
    if (Comm::OwnListsRestricted())
        sql += QStringLiteral(" WHERE ") + Comm::OwnWarehousesCondition(QStringLiteral("ck_sn"), params);
    // The last list names the searched columns. u_jm and u_sn are among them although the panel
    // does not show them.
    staffPanel->setSource(sql + QStringLiteral(" ORDER BY id"), params,
                          {GridColumn::hidden(QStringLiteral("id")),
                           GridColumn::text(QStringLiteral("u_name"), QStringLiteral("员工姓名"), 110),
                           GridColumn::text(QStringLiteral("u_duty"), QStringLiteral("职务"), 90),
                           GridColumn::text(QStringLiteral("u_tele"), QStringLiteral("联系电话"), 110),
                           GridColumn::text(QStringLiteral("u_address"), QStringLiteral("联系地址"), 200)},
                          {QStringLiteral("u_name"), QStringLiteral("u_jm"), QStringLiteral("u_sn")});
    staffPanel->search(QString());  // reads the rows
    staffPanel->hide();
}

// Applies number formats and column visibility to both document grids. It runs at each activation,
// so changed settings or rights take effect the next time the window opens.
void TF_Ywygl::formatColumns() {
    for (const char* f : {"yfje", "sfje"}) {
        Comm::ApplyAmountFormatColumn(cxGrid1, QString::fromLatin1(f));
        Comm::ApplyAmountFooterFormat(cxGrid1, QString::fromLatin1(f));
    }
    for (const char* f : {"dj", "zje", "taxdj", "je", "taxje"}) {
        Comm::ApplyAmountFormatColumn(cxGrid2, QString::fromLatin1(f));
        Comm::ApplyAmountFooterFormat(cxGrid2, QString::fromLatin1(f));
    }
    Comm::ApplyQtyFormatColumn(cxGrid2, QStringLiteral("sl"));
    Comm::ApplyQtyFooterFormat(cxGrid2, QStringLiteral("sl"));
    // The same grid shows purchase and sale lines, so unit price and total need both rights; with
    // only one of them the two columns stay hidden.
    const bool prices = Comm::canSeeCost && Comm::canSeeSalePrice;
    cxGrid2->setColumnVisible(QStringLiteral("dj"), prices);
    cxGrid2->setColumnVisible(QStringLiteral("zje"), prices);
    const bool tax = Comm::IsOnForKind(Comm::csHs, QStringLiteral("all"));
    for (const char* f : {"je", "tax", "taxdj", "taxje"})
        cxGrid2->setColumnVisible(QString::fromLatin1(f), tax);
    // Without the tax columns the grid fits its widths automatically; with them the designed
    // widths stand.
    cxGrid2->setAutoWidth(!tax);
}

void TF_Ywygl::tkeyChange() { staffPanel->search(tkey->text()); }

void TF_Ywygl::btnQueryClick() { tkeyChange(); }

// Makes the person in this panel row the current one. loadDocuments comes last because its queries
// use m_sn.
void TF_Ywygl::staffPicked(int row) {
    const auto text = [this, row](const char* field) {
        return staffPanel->grid->value(row, QString::fromLatin1(field)).toString();
    };
    // Leaving the remark tab matters: its contents load only on the switch to it, so the previous
    // person's remark and log would otherwise stay on view.
    tabs->setCurrentIndex(0);
    m_sn = text("u_sn");
    tname->setText(text("u_name"));
    tduty->setText(text("u_duty"));
    ttele->setText(text("u_tele"));
    taddress->setText(text("u_address"));
    // Placeholders until loadTotals, the last step of loading, writes the real sums.
    cgje->setText(QStringLiteral("0"));
    xsje->setText(QStringLiteral("0"));
    staffPanel->hide();
    loadDocuments();
}

// Lists the person's documents of four kinds in one union, then loads the lines and totals. The
// order of the branches does not matter to the display, since px sorts the kinds.
void TF_Ywygl::loadDocuments() {
    QString binding;
    DBO::Params params;
    // The warehouse limit applies only when the setting is "1" and the user does not have the
    // administrator role; otherwise binding stays empty and the branches carry no such condition.
    const bool bound = Comm::csCgyh == QLatin1String("1") && Comm::roleSn != Comm::kAdminRoleSn;
    if (bound) binding = Comm::OperatorListCondition();
    // One row per kind: table and alias, then the columns for number, amount due, amount paid and
    // status. Purchases keep their number in j_sn, the others in gl_djh. Only the sale kinds join
    // the customer.
    const struct {
        const char *table, *alias, *number, *due, *paid, *status, *kind;
        int sort;
        bool customer;
    } branches[] = {
        {"jxc_jhd", "j", "j_sn", "j_yfje", "j_sfje", "j_status", "采购进货", 1, false},
        {"jxc_thd", "t", "gl_djh", "th_yfje", "th_sfje", "th_status", "采购退货", 2, false},
        {"jxc_lsxsd", "l", "gl_djh", "ls_yfje", "ls_sfje", "ls_status", "商品销售", 4, true},
        {"jxc_xsthd", "x", "gl_djh", "th_yfje", "th_sfje", "th_status", "销售退货", 5, true},
    };
    QStringList parts;
    for (const auto& b : branches) {
        parts << documentBranch(b.table, b.alias, b.number, b.due, b.paid, b.status, b.kind, b.sort,
                                b.customer, binding);
        // Parameters are positional across the whole union, so they are added branch by branch:
        // four values without the warehouse limit, eight with it, alternating person and operator.
        params << m_sn;
        if (bound) params << Comm::OperatorListParam(Comm::adminSn);
    }
    Q_Ywygl1->setQuery(parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY px"), params);
    Q_Ywygl1->open();
    // Drops the lines of the former document, so an empty list does not leave them on show.
    Q_Ywygl2->close();
    if (cxGrid1->rowCount() > 0) {
        if (cxGrid1->currentRow() < 0) cxGrid1->setCurrentRow(0);
        // Called directly because a current row that was already set need not signal a change, and
        // the lines have just been closed.
        loadLines();
        cxGrid1->setFocus();
    }
    loadTotals();
}

// Reads the lines of the current document. It also runs from the grid's row signal, which can
// arrive with no row selected or the list closed; both cases leave the lines alone.
void TF_Ywygl::loadLines() {
    const int row = cxGrid1->currentRow();
    if (row < 0 || !Q_Ywygl1->isOpen()) return;
    Q_Ywygl2->setQuery(
        QStringLiteral("SELECT id, g_sn, g_name, dw_name, gl_sl AS sl, gl_dj AS dj, gl_zje AS zje, "
                       "gl_tax AS tax, gl_zje AS je, gl_dj AS taxdj, gl_taxje AS taxje "
                       "FROM jxc_goodslist WHERE gl_djh = ? ORDER BY id"),
        {Q_Ywygl1->text(row, QStringLiteral("djh"))});
    Q_Ywygl2->open();
}

void TF_Ywygl::loadTotals() {
    cgje->setText(Staff::TotalText(Staff::PurchaseTotal(m_sn)));
    xsje->setText(Staff::TotalText(Staff::SaleTotal(m_sn)));
}

// Serves both the double-click or Enter on a row and the context menu, so it checks for itself
// that the document tab is in front and a row is selected.
void TF_Ywygl::itemViewClick() {
    if (tabs->currentIndex() != 0) return;
    const int row = cxGrid1->currentRow();
    if (row < 0) return;
    const QString number = Q_Ywygl1->text(row, QStringLiteral("djh"));
    static const QStringList kinds = {QStringLiteral("CJ"), QStringLiteral("CT"), QStringLiteral("XS"),
                                      QStringLiteral("XT")};
    // The first two characters of the number give the document kind, in either case: "xs0001"
    // counts as XS and is printed, while a number with another prefix is ignored.
    if (!kinds.contains(number.left(2).toUpper())) return;
    DocPrint::PrintSavedDocument(number);
}

void TF_Ywygl::btnUserClick() {
    Modal::Show(*F_User());
    openStaff();
}

// The statistics window receives the person's name, not the number, through Comm::argExtra. The
// inner block ends the guard's scope before the staff list is reread.
void TF_Ywygl::itemYjClick(const WindowName& windowClass) {
    if (!Openers::IsRegistered(windowClass)) return;
    {
        Comm::ArgGuard args(Comm::argExtra, tname->text());
        Openers::Show(windowClass);
    }
    openStaff();
}

// Loads the remark and log on every switch to the second tab. Switching away and back therefore
// replaces remark text that was not saved with the stored one.
void TF_Ywygl::tabChanged(int index) {
    if (index != 1) return;
    tnote->setPlainText(
        m_sn.isEmpty()
            ? QString()
            : DBO::QueryValue(QStringLiteral("SELECT u_note FROM jxc_user WHERE u_sn = ?"), {m_sn}));
    openLog();
}

// Rereads the log in order of id. With m_sn empty the query still runs, with an empty number as
// its parameter.
void TF_Ywygl::openLog() {
    Q_Ywyrz->setQuery(QStringLiteral("SELECT id, rz_rq, rz_note FROM jxc_ywyrz WHERE u_sn = ? ORDER BY id"),
                      {m_sn});
    Q_Ywyrz->open();
    // Selects the first entry only if none is current, so that modify and delete have a row to
    // work on.
    if (cxGrid3->rowCount() > 0 && cxGrid3->currentRow() < 0) cxGrid3->setCurrentRow(0);
}

// Saves the remark without surrounding blanks to u_note, the same column that the staff modify
// dialog loads and saves.
void TF_Ywygl::btnSaveNoteClick() {
    if (m_sn.isEmpty()) return;
    Comm::Transaction t;
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_user SET u_note = ? WHERE u_sn = ?"),
                     {tnote->toPlainText().trimmed(), m_sn});
    t.commit();
}

void TF_Ywygl::btnAddLogClick() {
    if (m_sn.isEmpty()) return;
    {
        // The add dialog takes the person's number from Comm::argGoodsSn, while the modify dialog
        // below takes the entry's id from Comm::argExtra.
        Comm::ArgGuard args(Comm::argGoodsSn, m_sn);
        Modal::Show(*F_Ywyrz_Add());
    }
    openLog();
}

void TF_Ywygl::btnModiLogClick() {
    const int row = cxGrid3->currentRow();
    if (row < 0 || cxGrid3->rowCount() == 0) return;
    // Kept before the dialog opens, because the reread afterwards may move rows; the id finds the
    // same entry again where a row index might not.
    const QString id = Q_Ywyrz->text(row, QStringLiteral("id"));
    {
        Comm::ArgGuard args(Comm::argExtra, id);
        Modal::Show(*F_Ywyrz_Modi());
    }
    openLog();
    cxGrid3->locate(QStringLiteral("id"), id);
}

void TF_Ywygl::btnDeleLogClick() {
    const int row = cxGrid3->currentRow();
    if (row < 0 || cxGrid3->rowCount() == 0) return;
    // Asked before the transaction begins, so the database is not held while the user decides.
    if (!Prompt::Ask(QStringLiteral("您确定要删除该日志信息吗！"))) return;
    Comm::Transaction t;
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_ywyrz WHERE id = ?"),
                     {Q_Ywyrz->text(row, QStringLiteral("id")).toInt()});
    t.commit();
    openLog();
}

// Escape and F5 go to the staff panel first. Only when the panel does not take the key does the
// base dialog see it, so one Escape need not close the window while the panel is in use.
void TF_Ywygl::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && staffPanel->handleExit()) return;
    if (event->key() == Qt::Key_F5 && staffPanel->handleSave()) return;
    FormBase::keyPressEvent(event);
}

// Releases the document and line rows on closing. FormActivate closes them again, together with
// the log, so a new showing does not depend on this event having run.
void TF_Ywygl::closeEvent(QCloseEvent* event) {
    Q_Ywygl1->close();
    Q_Ywygl2->close();
    FormBase::closeEvent(event);
}

TF_Ywygl* F_Ywygl() { return Kept<TF_Ywygl>::get(); }

#include "moc_Ywygl.cpp"
