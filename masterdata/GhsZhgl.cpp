/*
 * Builds and drives a window that shows one supplier at a time: details and amounts on top,
 * documents with their lines on one tab, note and contact log on the other. A supplier arrives
 * from FormActivate or the picker and passes through chooseSupplier, which stores its number in
 * m_sn and fills the first tab. The lines follow the current document row, and the second tab
 * reads its data when it is opened. The note, the contacts and the dialogs opened from here take
 * the supplier from m_sn, so it has to be set before any of them run. Column formats and
 * visibility are settled on activation, ahead of the first data.
 */
#include "masterdata/GhsZhgl.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "core/posting/CommPrint.h"
#include "core/state/CommArgs.h"
#include "core/state/CommRights.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "core/state/CommState.h"
#include "kit/CommFormats.h"
#include "kit/Kept.h"
#include "kit/Openers.h"
#include "kit/SqlRowModel.h"
#include "kit/WindowNames.h"
#include "kit/doc/QuickPicker.h"
#include "kit/report/PrintDocument.h"
#include "kit/report/Report.h"
#include "masterdata/Ghsgl.h"
#include "masterdata/Ghslx_Modi.h"
#include "platform/DataGrid.h"
#include "platform/GuardedConnect.h"
#include "platform/Modal.h"
#include "platform/NumberPattern.h"
#include "platform/Prompt.h"

namespace {

// A push button in a QDialog is auto-default unless told otherwise, so Enter typed in the search
// field could press one of these. Turning that off leaves the buttons to the mouse and to their
// own focus.
QPushButton* zhButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// The minimum width keeps the value columns from collapsing while the labels are still empty.
QLabel* infoLabel(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setMinimumWidth(120);
    return l;
}

// Starting pattern of the money columns. applyColumnRights runs over the same columns on each
// activation, so the format seen at run time is decided there.
const QString kMoney = QStringLiteral("0.00");

}  // namespace

namespace GhsZhgl {
// The test for zero is exact, so a tiny rest such as 0.004 goes on to the pattern. If the pattern
// yields an empty string for it, the fallback keeps the label from going blank.
QString AmountLabel(double value) {
    if (value == 0) return QStringLiteral("0");
    const QString shown = NumberPattern::format(QStringLiteral("#.##"), value);
    return shown.isEmpty() ? QStringLiteral("0.00") : shown;
}
}  // namespace GhsZhgl

// Only builds widgets and connections and reads no data; FormActivate does the loading. The
// connections stand at the end because their handlers use the picker, the grids and the tabs,
// which must exist by then.
TF_GhsZhgl::TF_GhsZhgl(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_GhsZhgl"));
    setWindowTitle(QStringLiteral("供货商管理"));
    resize(980, 640);
    auto* main = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("输入供货商名称或编号："), this));
    tkey = new QLineEdit(this);
    tkey->setObjectName(QStringLiteral("tkey"));
    top->addWidget(tkey, 1);
    auto* query = zhButton(this, "btnQuery", QStringLiteral("查询"));
    auto* ghsgl = zhButton(this, "btnGhsgl", QStringLiteral("供货商管理"));
    auto* ghszw = zhButton(this, "btnGhszw", QStringLiteral("供货商账务"));
    auto* exit = zhButton(this, "btnExit", QStringLiteral("退出"));
    for (QPushButton* b : {query, ghsgl, ghszw, exit}) top->addWidget(b);
    main->addLayout(top);

    auto* info = new QGroupBox(QStringLiteral("供货商信息"), this);
    auto* infoGrid = new QGridLayout(info);
    lblName = infoLabel(info, "lblName");
    lblLxr = infoLabel(info, "lblLxr");
    lblTele = infoLabel(info, "lblTele");
    lblAddress = infoLabel(info, "lblAddress");
    wfyf = infoLabel(info, "wfyf");
    wfsf = infoLabel(info, "wfsf");
    wfqk = infoLabel(info, "wfqk");
    // The order counts: the loop below places each pair by its index, and its bound of 7 has to
    // grow with this array.
    const std::pair<const char*, QLabel*> cells[] = {
        {"供货商名称：", lblName},    {"联系人：", lblLxr}, {"联系电话：", lblTele},
        {"供货商地址：", lblAddress}, {"我方应付：", wfyf}, {"我方实付：", wfsf},
        {"我方欠款：", wfqk},
    };
    // Four pairs go to the first row and the rest to the second, each taking a caption column and
    // a value column. For example i = 5 gives row 1 and column (5 - 4) * 2 = 2, so the caption
    // stands in column 2 and its value in column 3.
    for (int i = 0; i < 7; ++i) {
        const int row = i < 4 ? 0 : 1;
        const int col = (i < 4 ? i : i - 4) * 2;
        infoGrid->addWidget(new QLabel(QString::fromUtf8(cells[i].first), info), row, col, Qt::AlignRight);
        infoGrid->addWidget(cells[i].second, row, col + 1);
    }
    for (QLabel* l : {wfyf, wfsf, wfqk})
        l->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    main->addWidget(info);

    pageControl = new QTabWidget(this);
    pageControl->setObjectName(QStringLiteral("pageControl"));
    auto* page1 = new QWidget(pageControl);
    auto* box1 = new QVBoxLayout(page1);
    auto* docsGroup = new QGroupBox(QStringLiteral("采购/退货/付款记录"), page1);
    auto* docsBox = new QVBoxLayout(docsGroup);
    m_docs = new SqlRowModel(this);
    m_docs->setKeyField(QStringLiteral("djh"));
    gridDocs = new DataGrid(docsGroup);
    gridDocs->setObjectName(QStringLiteral("cxGrid1"));
    // The field names are the column aliases of the query in chooseSupplier, so the two change
    // together. The hidden kind and hid are that query's sort keys.
    gridDocs->setColumns({
        GridColumn::text("djh", "单据号", 130).count(QStringLiteral("记录数：")),
        GridColumn::text("ck_name", "仓库名称", 100),
        GridColumn::number("yfje", "应付金额", kMoney, 90).sum(),
        GridColumn::number("sfje", "实付金额", kMoney, 90).sum(),
        GridColumn::text("u_name", "经办人", 80),
        GridColumn::text("zflx", "单据类型", 70),
        GridColumn::hidden("kind"),
        GridColumn::hidden("hid"),
    });
    gridDocs->setModel(m_docs);
    docsBox->addWidget(gridDocs);
    box1->addWidget(docsGroup, 1);
    auto* linesGroup = new QGroupBox(QStringLiteral("详细内容"), page1);
    auto* linesBox = new QVBoxLayout(linesGroup);
    m_lines = new SqlRowModel(this);
    gridLines = new DataGrid(linesGroup);
    gridLines->setObjectName(QStringLiteral("cxGrid2"));
    // One set of columns serves receipts and returns, because both queries in loadLines rename
    // their own fields to these names.
    gridLines->setColumns({
        GridColumn::text("g_sn", "商品编号", 90),
        GridColumn::text("g_name", "商品名称", 140),
        GridColumn::text("dw_name", "单位", 45),
        GridColumn::number("dj", "单价", kMoney, 70),
        GridColumn::number("sl", "数量", {}, 60).sum(),
        GridColumn::number("je", "金额", kMoney, 80).sum(),
        GridColumn::number("tax", "税率", QStringLiteral("0.0000"), 60),
        GridColumn::number("taxdj", "含税单价", kMoney, 70),
        GridColumn::number("taxje", "税额", kMoney, 70).sum(),
        GridColumn::number("zje", "总金额", kMoney, 80).sum(),
        GridColumn::hidden("id"),
    });
    gridLines->setModel(m_lines);
    linesBox->addWidget(gridLines);
    box1->addWidget(linesGroup, 1);
    pageControl->addTab(page1, QStringLiteral("供货商供货情况"));

    auto* page2 = new QWidget(pageControl);
    auto* box2 = new QVBoxLayout(page2);
    auto* noteGroup = new QGroupBox(QStringLiteral("备注"), page2);
    auto* noteBox = new QHBoxLayout(noteGroup);
    tnote = new QPlainTextEdit(noteGroup);
    tnote->setObjectName(QStringLiteral("tnote"));
    noteBox->addWidget(tnote, 1);
    auto* saveNote = zhButton(noteGroup, "btnSaveNote", QStringLiteral("保存"));
    noteBox->addWidget(saveNote, 0, Qt::AlignBottom);
    box2->addWidget(noteGroup);
    auto* lxGroup = new QGroupBox(QStringLiteral("联系记录"), page2);
    auto* lxBox = new QVBoxLayout(lxGroup);
    m_contacts = new SqlRowModel(this);
    gridLx = new DataGrid(lxGroup);
    gridLx->setObjectName(QStringLiteral("cxGrid3"));
    // The hidden id is what the modify and delete buttons use to find the contact, so the query in
    // loadContacts has to keep supplying it.
    gridLx->setColumns({
        GridColumn::text("lx_rq", "联系日期", 90).count(QStringLiteral("记录数：")),
        GridColumn::text("lx_note", "联系内容", 400),
        GridColumn::text("u_name", "经办人", 80),
        GridColumn::hidden("id"),
        GridColumn::hidden("u_sn"),
    });
    gridLx->setModel(m_contacts);
    lxBox->addWidget(gridLx, 1);
    auto* lxBar = new QHBoxLayout;
    lxBar->addStretch();
    auto* lxAdd = zhButton(lxGroup, "btnLxAdd", QStringLiteral("增加"));
    auto* lxModi = zhButton(lxGroup, "btnLxModi", QStringLiteral("修改"));
    auto* lxDele = zhButton(lxGroup, "btnLxDele", QStringLiteral("删除"));
    for (QPushButton* b : {lxAdd, lxModi, lxDele}) lxBar->addWidget(b);
    lxBox->addLayout(lxBar);
    box2->addWidget(lxGroup, 1);
    pageControl->addTab(page2, QStringLiteral("备注联系记录"));
    main->addWidget(pageControl, 1);

    // The picker lies over the window under the search field.
    RzPanel_Ghs1 = new QuickPicker(this);
    RzPanel_Ghs1->setObjectName(QStringLiteral("RzPanel_Ghs1"));

    Guarded::connect(query, &QPushButton::clicked, this, &TF_GhsZhgl::btnQueryClick);
    Guarded::connect(ghsgl, &QPushButton::clicked, this, &TF_GhsZhgl::btnGhsglClick);
    Guarded::connect(ghszw, &QPushButton::clicked, this, &TF_GhsZhgl::btnGhszwClick);
    Guarded::connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    // textEdited fires for typing only, not for changes made by code. With textChanged, the
    // tkey->clear() in FormActivate could open the picker by itself.
    Guarded::connect(tkey, &QLineEdit::textEdited, this, &TF_GhsZhgl::btnQueryClick);
    // The row belongs to the picker's own grid, so the supplier number is read from there and not
    // from the document grid.
    Guarded::connect(RzPanel_Ghs1, &QuickPicker::picked, this, [this](int row) {
        chooseSupplier(RzPanel_Ghs1->grid->value(row, QStringLiteral("ghs_sn")).toString());
    });
    Guarded::connect(gridDocs, &DataGrid::currentRowChanged, this, [this] { loadLines(); });
    Guarded::connect(gridDocs, &DataGrid::rowActivated, this, [this] { previewDocument(); });
    Guarded::connect(gridDocs, &DataGrid::menuRequested, this, [this](const QPoint& at) {
        // popup returns at once, so the menu has to live on the heap; the attribute deletes it
        // when it closes instead of leaving one more child of the window after each right click.
        auto* menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        Guarded::connect(menu->addAction(QStringLiteral("查看单据(&Z)")), &QAction::triggered, this,
                         [this] { previewDocument(); });
        menu->popup(at);
    });
    // Note and contacts are read each time the second tab is entered, so browsing suppliers on the
    // first tab costs no queries for them.
    Guarded::connect(pageControl, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1) {
            loadNote();
            loadContacts();
        }
    });
    Guarded::connect(saveNote, &QPushButton::clicked, this, &TF_GhsZhgl::btnSaveNoteClick);
    Guarded::connect(lxAdd, &QPushButton::clicked, this, &TF_GhsZhgl::btnLxAddClick);
    Guarded::connect(lxModi, &QPushButton::clicked, this, &TF_GhsZhgl::btnLxModiClick);
    Guarded::connect(lxDele, &QPushButton::clicked, this, &TF_GhsZhgl::btnLxDeleClick);
}

// Gives the picker its rows: enabled suppliers only. The search also covers ghs_jm, which has no
// column here but comes along with SELECT *. It is called again after windows that may change
// suppliers, so the picker does not offer an old list.
void TF_GhsZhgl::openSuppliers() {
    RzPanel_Ghs1->setSource(
        QStringLiteral("SELECT * FROM jxc_ghsxx WHERE ghs_forbid = 0 ORDER BY id"), {},
        {GridColumn::text("ghs_sn", "编号", 70), GridColumn::text("ghs_name", "供货商名称", 160),
         GridColumn::text("ghs_lxr", "联系人", 70), GridColumn::text("ghs_tele", "联系电话", 100),
         GridColumn::text("ghs_address", "联系地址", 150)},
        {QStringLiteral("ghs_name"), QStringLiteral("ghs_jm"), QStringLiteral("ghs_sn")});
}

// Runs on each activation, so the rights and settings in force at that moment decide the formats
// and the visible columns. A new amount column has to be added to the matching list here to be
// formatted like the others.
void TF_GhsZhgl::applyColumnRights() {
    for (const char* f : {"yfje", "sfje"}) {
        Comm::ApplyAmountFormatColumn(gridDocs, QString::fromLatin1(f));
        Comm::ApplyAmountFooterFormat(gridDocs, QString::fromLatin1(f));
    }
    for (const char* f : {"dj", "je", "taxdj", "taxje", "zje"}) {
        Comm::ApplyAmountFormatColumn(gridLines, QString::fromLatin1(f));
        Comm::ApplyAmountFooterFormat(gridLines, QString::fromLatin1(f));
    }
    Comm::ApplyQtyFormatColumn(gridLines, QStringLiteral("sl"));
    Comm::ApplyQtyFooterFormat(gridLines, QStringLiteral("sl"));
    gridLines->setColumnVisible(QStringLiteral("dj"), Comm::canSeeCost);
    gridLines->setColumnVisible(QStringLiteral("zje"), Comm::canSeeCost);
    // One switch governs four columns together. With it off, zje is the only line amount left, and
    // that one depends on the right to see costs.
    const bool tax = Comm::IsOnForKind(Comm::csHs, QStringLiteral("cj"));
    for (const char* f : {"taxdj", "je", "taxje", "tax"})
        gridLines->setColumnVisible(QString::fromLatin1(f), tax);
    // With the tax columns shown there are up to ten columns, which keep their designed widths;
    // with them hidden the grid fits the remaining ones to its width.
    gridLines->setAutoWidth(!tax);
}

// Clears what an earlier showing left behind before loading anything, so with no enabled supplier
// the window stays empty and m_sn is empty too. Column rights come before chooseSupplier, so the
// first rows already appear in the right columns and formats.
void TF_GhsZhgl::FormActivate() {
    pageControl->setCurrentIndex(0);
    tkey->clear();
    for (QLabel* l : {lblName, lblLxr, lblTele, lblAddress, wfyf, wfsf, wfqk}) l->clear();
    tnote->clear();
    m_sn.clear();
    m_docs->close();
    m_lines->close();
    m_contacts->close();
    applyColumnRights();
    openSuppliers();
    // Same filter and order as the picker's query, so the window starts on the supplier that heads
    // the picker's list.
    const DBO::Rows first = DBO::OpenSelectSql(
        QStringLiteral("SELECT ghs_sn FROM jxc_ghsxx WHERE ghs_forbid = 0 ORDER BY id LIMIT 1"));
    if (!first.isEmpty()) chooseSupplier(first.text(0, QStringLiteral("ghs_sn")));
}

// Runs for the button and for each edit of the search text. The picker is a child of the window,
// so the lower left corner of the search field is converted to window coordinates; doing it each
// time keeps the picker under the field after a layout change.
void TF_GhsZhgl::btnQueryClick() {
    const QPoint at = tkey->mapTo(this, QPoint(0, tkey->height()));
    RzPanel_Ghs1->setGeometry(at.x(), at.y(), 600, 260);
    RzPanel_Ghs1->search(tkey->text());
}

// The number is looked up without the ghs_forbid filter, so a disabled supplier passed in is shown
// as well. An unknown number blanks the details.
void TF_GhsZhgl::chooseSupplier(const QString& ghsSn) {
    // Returning to the first tab also matters for the second: its note and contacts still belong
    // to the former supplier, and the next switch to it reloads them for the new m_sn.
    pageControl->setCurrentIndex(0);
    // Kept here; the slot gets it only while this window's dialogs show (ArgGuard), since the
    // document windows hold their own party there.
    m_sn = ghsSn;
    const DBO::Rows s = DBO::OpenSelectSql(
        QStringLiteral("SELECT * FROM jxc_ghsxx WHERE ghs_sn = ? ORDER BY id LIMIT 1"), {ghsSn});
    // Gives an empty text when no supplier was found, instead of reading row 0 of an empty result.
    auto text = [&s](const char* f) { return s.isEmpty() ? QString() : s.text(0, QString::fromLatin1(f)); };
    lblName->setText(text("ghs_name"));
    lblLxr->setText(text("ghs_lxr"));
    lblTele->setText(text("ghs_tele"));
    lblAddress->setText(text("ghs_address"));
    // These zeros stay when the document list turns out empty, because the method returns before
    // it computes the amounts.
    for (QLabel* l : {wfyf, wfsf, wfqk}) l->setText(QStringLiteral("0"));
    RzPanel_Ghs1->hide();

    // Receipts and returns with status 1 in one list; the first SELECT names the columns for both.
    // Ordering by kind, then hid puts receipts (1) before returns (2), each in order of entry id.
    // Warehouse and operator names come from subqueries with LIMIT 1, so a name without a row
    // leaves the cell empty and a duplicate does not double the document, as a join would. %1 and
    // %2 take the warehouse restriction of each half.
    QString sql = QStringLiteral(
        "SELECT h.j_sn AS djh, (SELECT c.ck_name FROM jxc_ckxx c WHERE c.ck_sn = h.ck_sn ORDER BY c.id LIMIT "
        "1) "
        "AS ck_name, h.j_yfje AS yfje, h.j_sfje AS sfje, (SELECT u.u_name FROM jxc_user u WHERE u.u_sn = "
        "h.u_sn "
        "ORDER BY u.id LIMIT 1) AS u_name, '进货单' AS zflx, 1 AS kind, h.id AS hid "
        "FROM jxc_jhd h WHERE h.ghs_sn = ? AND h.j_status = 1%1 "
        "UNION ALL "
        "SELECT t.gl_djh, (SELECT c.ck_name FROM jxc_ckxx c WHERE c.ck_sn = t.ck_sn ORDER BY c.id LIMIT 1), "
        "t.th_yfje, t.th_sfje, (SELECT u.u_name FROM jxc_user u WHERE u.u_sn = t.u_sn ORDER BY u.id LIMIT "
        "1), "
        "'退货单', 2, t.id FROM jxc_thd t WHERE t.ghs_sn = ? AND t.th_status = 1%2 ORDER BY kind, hid");
    DBO::Params params{ghsSn};
    // With the operator-warehouse binding, an operator sees the documents of his warehouses only.
    const bool bound = Comm::settings.operatorWarehouseBinding() && !Comm::session.isAdministrator();
    const QString own = QStringLiteral(" AND %1.ck_sn IN (SELECT ck_sn FROM jxc_ckxx WHERE %2)");
    if (bound) {
        // The two-argument arg replaces both places in one pass. Chained calls would search the
        // text just inserted as well, and a percent sign with a digit in it would be taken for a
        // place.
        sql = sql.arg(own.arg(QStringLiteral("h"), Comm::OperatorListCondition()),
                      own.arg(QStringLiteral("t"), Comm::OperatorListCondition()));
        // Values are bound by position, so the list repeats the order of the question marks:
        // supplier and operator for the receipts, then the same pair for the returns.
        params = {ghsSn, Comm::OperatorListParam(Comm::adminSn), ghsSn,
                  Comm::OperatorListParam(Comm::adminSn)};
    } else {
        // The empty texts remove %1 and %2, which would otherwise stay in the SQL and make it
        // invalid.
        sql = sql.arg(QString(), QString());
        params = {ghsSn, ghsSn};
    }
    m_docs->setQuery(sql, params);
    m_docs->open();
    // Closed before the early return, so a supplier without documents does not show the lines of
    // the one before.
    m_lines->close();
    if (gridDocs->rowCount() == 0) return;
    gridDocs->setCurrentRow(0);
    // Called directly, so the lines do not depend on setCurrentRow(0) raising currentRowChanged,
    // which may not happen when row 0 is already current.
    loadLines();
    gridDocs->view()->setFocus();
    // Summed over the rows in the grid, so under the warehouse binding the label covers only the
    // documents the operator sees. Returns count with the sign they are stored with: rows of 100
    // and 50.5 show 150.5.
    wfyf->setText(GhsZhgl::AmountLabel(
        gridDocs->model()->aggregates({{GridAggregate::Kind::Sum, "yfje", {}}})[0].toDouble()));
    wfsf->setText(GhsZhgl::AmountLabel(
        gridDocs->model()->aggregates({{GridAggregate::Kind::Sum, "sfje", {}}})[0].toDouble()));
    // Takes k_ljje from the latest row alone, by date and then by id among equal dates; nothing is
    // added up. Unlike the two sums above, it is not narrowed by the warehouse binding.
    const DBO::Rows balance =
        DBO::OpenSelectSql(QStringLiteral("SELECT k_ljje FROM jxc_ysyfk WHERE k_type = 'ghs' AND k_ghskh = ? "
                                          "ORDER BY k_rq DESC, id DESC LIMIT 1"),
                           {ghsSn});
    // No row at all shows 0.00, while a stored balance of exactly 0 shows 0 through AmountLabel.
    wfqk->setText(balance.isEmpty() ? QStringLiteral("0.00")
                                    : GhsZhgl::AmountLabel(balance.num(0, QStringLiteral("k_ljje"))));
}

// The first two characters of the document number choose the table: CJ reads jxc_jhsp and CT reads
// jxc_thsp, in either letter case. The hidden kind column is not consulted.
void TF_GhsZhgl::loadLines() {
    const int row = gridDocs->currentRow();
    const QString number = row < 0 ? QString() : m_docs->text(row, QStringLiteral("djh"));
    const QString kind = number.left(2).toUpper();
    QString sql;
    if (kind == QLatin1String("CJ"))
        sql = QStringLiteral(
            "SELECT s.g_sn, (SELECT g.g_name FROM jxc_goods g WHERE g.g_sn = s.g_sn LIMIT 1) AS g_name, "
            "(SELECT g.dw_name FROM jxc_goods g WHERE g.g_sn = s.g_sn LIMIT 1) AS dw_name, "
            "s.jh_dj AS dj, s.jh_sl AS sl, s.jh_je AS je, s.jh_tax AS tax, s.jh_taxdj AS taxdj, "
            "s.jh_taxje AS taxje, s.jh_zje AS zje, s.id FROM jxc_jhsp s WHERE s.j_sn = ? ORDER BY s.id");
    else if (kind == QLatin1String("CT"))
        sql = QStringLiteral(
            "SELECT s.g_sn, (SELECT g.g_name FROM jxc_goods g WHERE g.g_sn = s.g_sn LIMIT 1) AS g_name, "
            "(SELECT g.dw_name FROM jxc_goods g WHERE g.g_sn = s.g_sn LIMIT 1) AS dw_name, "
            "s.th_dj AS dj, s.th_sl AS sl, s.th_je AS je, s.th_tax AS tax, s.th_taxdj AS taxdj, "
            "s.th_taxje AS taxje, s.th_zje AS zje, s.id FROM jxc_thsp s WHERE s.gl_djh = ? ORDER BY s.id");
    // Reached with no current row or with another prefix. Closing the model clears the lines of
    // the document shown before.
    if (sql.isEmpty()) {
        m_lines->close();
        return;
    }
    m_lines->setQuery(sql, {number});
    m_lines->open();
}

// Receipts are handed to the shared document printing, while returns are put together here from a
// template, variables and lines. A number with another prefix does nothing.
void TF_GhsZhgl::previewDocument() {
    if (pageControl->currentIndex() != 0) return;
    const int row = gridDocs->currentRow();
    if (row < 0) return;
    const QString number = m_docs->text(row, QStringLiteral("djh"));
    const QString kind = number.left(2).toUpper();
    if (kind == QLatin1String("CJ")) {
        DocPrint::PrintSavedDocument(number);
    } else if (kind == QLatin1String("CT")) {
        // Returns print the cost version only for an operator who may see costs, whatever the settings hold.
        Report report;
        if (!report.loadTemplate(Comm::canSeeCost ? QStringLiteral("cgth.fr3")
                                                  : QStringLiteral("cgth2.fr3"))) {
            // Without a template there is nothing to fill, so the report's own message is shown
            // and the preview is skipped.
            Prompt::Info(report.error());
            return;
        }
        Comm::SetPrintVariables(report.variables(), number, QStringLiteral("cgth"));
        report.setLines(Comm::BuildPrintLinesSql(number, QStringLiteral("CT")));
        report.preview(this);
        // The lines are needed by the preview, so they are closed only after it returns.
        report.closeLines();
    }
}

// The inner block destroys the guard before openSuppliers runs, so both slots are lent for the
// Show call alone. The picker's list is then read again.
void TF_GhsZhgl::btnGhszwClick() {
    {
        // The accounts take the shown supplier's name and search by its number in the slot.
        Comm::ArgGuard args{{Comm::argExtra, lblName->text()}, {Comm::argGhsSn, m_sn}};
        Openers::Show(WindowNames::TF_WlzwGhs);
    }
    openSuppliers();
}

// Replaces the editor's whole text, so edits not saved before leaving the tab are gone when it is
// entered again.
void TF_GhsZhgl::loadNote() {
    tnote->setPlainText(DBO::QueryValue(
        QStringLiteral("SELECT ghs_note FROM jxc_ghsxx WHERE ghs_sn = ? ORDER BY id LIMIT 1"), {m_sn}));
}

// The inner join lists only contacts whose u_sn has a row in jxc_user. The cursor goes to the
// first contact after each load, which gives modify and delete a target at once; it does not
// return to the row used before.
void TF_GhsZhgl::loadContacts() {
    m_contacts->setQuery(
        QStringLiteral("SELECT l.id, l.lx_rq, l.lx_note, u.u_name, l.u_sn FROM jxc_ghslx l "
                       "JOIN jxc_user u ON u.u_sn = l.u_sn WHERE l.ghs_sn = ? ORDER BY l.id"),
        {m_sn});
    m_contacts->open();
    if (gridLx->rowCount() > 0) gridLx->setCurrentRow(0);
}

// Does nothing until a supplier has been chosen.
void TF_GhsZhgl::btnSaveNoteClick() {
    if (m_sn.isEmpty()) return;
    // Trimming comes before the cut, so blanks at the ends do not use up the 200 characters.
    // Anything beyond them is not stored.
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_ghsxx SET ghs_note = ? WHERE ghs_sn = ?"),
                     {tnote->toPlainText().trimmed().left(200), m_sn});
}

// The dialog takes the supplier from the slot, which the guard holds until this method ends. The
// contacts are reloaded however the dialog was left.
void TF_GhsZhgl::btnLxAddClick() {
    Comm::ArgGuard args(Comm::argGhsSn, m_sn);
    Modal::Show(*F_Ghslx_Add());
    loadContacts();
}

void TF_GhsZhgl::btnLxModiClick() {
    const int row = gridLx->currentRow();
    if (gridLx->rowCount() == 0 || row < 0) return;
    Comm::ArgGuard args(Comm::argGhsSn, m_sn);
    // The contact has to be set before the dialog is shown, and both calls must reach the same
    // window for it to take effect.
    F_Ghslx_Modi()->setContact(m_contacts->text(row, QStringLiteral("id")));
    Modal::Show(*F_Ghslx_Modi());
    loadContacts();
}

// Deletes by the id of the current row after a confirmation, then reloads, which moves the cursor
// back to the first contact.
void TF_GhsZhgl::btnLxDeleClick() {
    const int row = gridLx->currentRow();
    if (gridLx->rowCount() == 0 || row < 0) return;
    if (!Prompt::Ask(QStringLiteral("您确定要删除该联系信息吗！"))) return;
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_ghslx WHERE id = ?"),
                     {m_contacts->text(row, QStringLiteral("id")).toInt()});
    loadContacts();
}

// The supplier list can add, rename or disable suppliers, so the picker's source is read again.
// The details already on screen stay as they were until a supplier is chosen again.
void TF_GhsZhgl::btnGhsglClick() {
    Modal::Show(*F_Ghsgl());
    openSuppliers();
}

// The picker gets Esc and F5 first, and a key it handles goes no further. Otherwise Esc would pass
// on to the dialog, and a QDialog closes on it while the user only meant to dismiss the picker.
void TF_GhsZhgl::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && RzPanel_Ghs1->handleExit()) return;
    if (event->key() == Qt::Key_F5 && RzPanel_Ghs1->handleSave()) return;
    FormBase::keyPressEvent(event);
}

TF_GhsZhgl* F_GhsZhgl() { return Kept<TF_GhsZhgl>::get(); }

#include "moc_GhsZhgl.cpp"
