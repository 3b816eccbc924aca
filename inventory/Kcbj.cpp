/*
 * Lists goods whose stock is below their minimum and, under them, the purchase and sales movements
 * of the selected goods. btnQueryClick reads the upper list and then calls btnQuery2Click, which
 * reads the lower one for the current row, the chosen dates and the same warehouse. The key "-1"
 * means all warehouses and changes both queries. m_loading is shared by the signal handlers and
 * keeps them quiet while code fills the combo or the list, so that one action does not start
 * several queries.
 */
#include "inventory/Kcbj.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "core/database/CommSanitize.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommSession.h"
#include "inventory/Kcbj_Modi.h"
#include "kit/CommCombos.h"
#include "kit/CommFormats.h"
#include "kit/GridExport.h"
#include "kit/Kept.h"
#include "kit/PeriodMenu.h"
#include "kit/SqlRowModel.h"
#include "kit/report/ListReport.h"
#include "platform/DataGrid.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyFilter.h"
#include "platform/Modal.h"

namespace {

const QString kDay = QStringLiteral("yyyy-MM-dd");

// One kind of audited document line of a goods: its order, header and line tables with their joins,
// the texts and columns it shows. Parties, warehouse and staff join inner: a line missing any of them
// is not listed.
struct MovementKind {
    // Written into each row as a number and used as the first sort key, so it sets the order of
    // the kinds in the list.
    int xh;
    const char* note;
    const char* lines;
    const char* header;
    const char* link;  // the number column joining header and lines
    const char* status;
    const char* date;
    // Also builds names: "kh" gives the table jxc_khxx, its key kh_sn and the shown kh_name.
    const char* party;  // "ghs" supplier or "kh" customer
    // in and out are SQL expressions over the line alias l. The side a kind does not move is the
    // literal 0, so both columns exist in every part of the union and can be summed.
    const char* in;
    const char* out;
};

// Adding a kind takes just a new row here, provided its header has the ck_sn, u_sn and a_name
// columns that movements reads. For 退货出库 a line of 3 shows 0 in rksl and 3 in cksl.
const MovementKind kMovements[] = {
    {1, "进货入库", "jxc_jhsp", "jxc_jhd", "j_sn", "j_status", "j_jhrq", "ghs", "l.jh_sl", "0"},
    {2, "退货出库", "jxc_thsp", "jxc_thd", "gl_djh", "th_status", "th_thrq", "ghs", "0", "l.th_sl"},
    {3, "销售出库", "jxc_lsxssp", "jxc_lsxsd", "gl_djh", "ls_status", "ls_xsrq", "kh", "0", "l.ls_sl"},
    {4, "退货入库", "jxc_xsthsp", "jxc_xsthd", "gl_djh", "th_status", "th_xsrq", "kh", "l.th_sl", "0"},
};

// The movements of one goods within the dates, each kind filtered on its own (so each can use its
// indexes), by kind, then by date.
DBO::Query movements(const QString& goods, const QString& from, const QString& end,
                     const QString& warehouse) {
    // Builds one SELECT per kind and joins them. The table and column names put into the text come
    // from kMovements, while the goods, dates and warehouse are bound as parameters.
    DBO::Query q;
    QStringList parts;
    for (const MovementKind& k : kMovements) {
        const QString party = QString::fromLatin1(k.party);
        // The two strings are filled separately, and each numbers its own placeholders from %1. In
        // the first, %3 is the link column used on both sides of the join.
        QString part =
            QStringLiteral(
                "SELECT %1 AS xh, d.%2 AS rq, d.%3 AS djh, '%4' AS dnote, p.%5_name AS ghskh, %6 AS rksl, "
                "%7 AS cksl, c.ck_name, u.u_name, d.a_name, d.ck_sn, l.g_sn FROM %8 l "
                "JOIN %9 d ON d.%3 = l.%3 ")
                .arg(QString::number(k.xh), QLatin1String(k.date), QLatin1String(k.link),
                     QString::fromUtf8(k.note), party, QLatin1String(k.in), QLatin1String(k.out),
                     QLatin1String(k.lines), QLatin1String(k.header)) +
            QStringLiteral(
                "JOIN jxc_%1xx p ON p.%2_sn = d.%2_sn JOIN jxc_ckxx c ON c.ck_sn = d.ck_sn "
                "JOIN jxc_user u ON u.u_sn = d.u_sn WHERE d.%3 = 1 AND l.g_sn = ? AND d.%4 >= ? AND d.%4 <= "
                "?")
                .arg(party == QLatin1String("ghs") ? QStringLiteral("ghs") : QStringLiteral("kh"), party,
                     QLatin1String(k.status), QLatin1String(k.date));
        // Values must be added in the order of the question marks, part by part. Four kinds bind
        // 12 values for all warehouses and 16 when one is chosen.
        q.params << goods << from << end;
        // Only "-1" drops the warehouse condition; an empty key is still bound and compared.
        if (warehouse != QLatin1String("-1")) {
            part += QStringLiteral(" AND d.ck_sn = ?");
            q.params << warehouse;
        }
        parts << part;
    }
    // UNION ALL keeps rows that are equal in each shown column, such as two lines of one document
    // with the same goods and quantity; a plain UNION would merge them and make the sums too
    // small.
    q.sql = QStringLiteral("SELECT * FROM (") + parts.join(QStringLiteral(" UNION ALL ")) +
            QStringLiteral(") m ORDER BY xh, rq, djh");
    return q;
}

// Goods below their minimum: over all warehouses the goods' total (not the discount goods, not
// disabled ones); in one warehouse its own stock there.
DBO::Query alarms(const QString& key, const QString& warehouse) {
    // Both branches return the stock as kc, so the grid does not depend on which one ran. The
    // comparison is strict: with a minimum of 5, a stock of 4 is listed and a stock of 5 is not.
    DBO::Query q;
    const QString columns = QStringLiteral(
        "SELECT g.g_sn, g.g_name, g.dw_name, g.gg_name, g.g_zdkc, g.g_scjj, g.g_sccs, g.color_name, "
        "g.g_jj, ");
    QString sql;
    QString order;
    if (warehouse == QLatin1String("-1")) {
        sql = columns +
              QStringLiteral(
                  "g.g_kc AS kc FROM jxc_goods g WHERE g.g_kc - g.g_zdkc < 0 AND g.g_sn <> '00000000' "
                  "AND COALESCE(g.g_jy, 0) = 0");
        order = QStringLiteral(" ORDER BY g.g_kc, g.g_sn");
    } else {
        // The inner join leaves out goods that have no stock row in this warehouse.
        sql =
            columns + QStringLiteral(
                          "k.kc_sl AS kc FROM jxc_goods g JOIN jxc_kcsp k ON k.g_sn = g.g_sn AND k.ck_sn = ? "
                          "WHERE k.kc_sl < g.g_zdkc");
        // Bound before the search key, because its question mark stands in the join, ahead of the
        // search condition.
        q.params << warehouse;
        order = QStringLiteral(" ORDER BY k.kc_sl, g.g_sn");
    }
    // The condition is added with AND, so both branches above must already have a WHERE.
    // ContainsAnyCI is handed q.params for its own values, which is why it comes after the
    // warehouse; the ORDER BY can only follow it.
    sql += QStringLiteral(" AND ") +
           DBO::Dialect::ContainsAnyCI({QStringLiteral("g.g_sn"), QStringLiteral("COALESCE(g.g_name, '')"),
                                        QStringLiteral("COALESCE(g.g_jm, '')")},
                                       {key}, q.params);
    q.sql = sql + order;
    return q;
}

}  // namespace

TF_Kcbj::TF_Kcbj(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Kcbj"));
    setWindowTitle(QStringLiteral("库存报警查询"));
    resize(900, 640);
    FormBuilder ui(this);
    FormBar search = ui.bar();
    tkey = ui.make<QLineEdit>("tkey");
    tkey->setMinimumWidth(200);
    KeyFilter::Install(tkey);
    comCk = ui.make<QComboBox>("comCk");
    comCk->setMinimumWidth(130);
    search.pair(QStringLiteral("输入商品相关信息进行查询："), tkey);
    search.pair(QStringLiteral("当前仓库："), comCk);
    btnQuery = search.button("btnQuery", QStringLiteral("查询(F2)"));
    search.stretch();

    Q_Goods5 = new SqlRowModel(this);
    Q_Goods5->setKeyField(QStringLiteral("g_sn"));
    cxGrid1 = ui.make<DataGrid>("cxGrid1");
    // The fields are the column names and aliases of the alarms query, so renaming one there means
    // renaming it here and in the print list too.
    cxGrid1->setColumns({GridColumn::text("g_sn", "商品编号", 110).count("商品合计："),
                         GridColumn::text("g_name", "商品名称", 180), GridColumn::text("dw_name", "单位", 50),
                         GridColumn::text("gg_name", "商品规格", 90),
                         GridColumn::number("kc", "当前库存", "0.##", 80),
                         GridColumn::number("g_zdkc", "最低库存", "0.##", 80),
                         GridColumn::number("g_scjj", "最近进价", "￥,0.00;-￥,0.00", 90),
                         GridColumn::text("g_sccs", "生产厂商", 140), GridColumn::hidden("color_name"),
                         GridColumn::hidden("g_jj")});
    cxGrid1->setModel(Q_Goods5);
    ui.add(cxGrid1, 1);

    // The lower half sits in its own widget so that resizeEvent can fix its height; the upper
    // grid, added with stretch, takes the rest.
    m_lower = new QWidget(this);
    m_lower->setObjectName(QStringLiteral("pnlLower"));
    auto* lower = new QVBoxLayout(m_lower);
    lower->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("进货销售明细："), m_lower));
    lblGoods = ui.make<QLabel>("lblGoods");
    lblGoods->setMinimumWidth(160);
    bar->addWidget(lblGoods);
    bar->addWidget(new QLabel(QStringLiteral("查询日期："), m_lower));
    tdate1 = ui.make<QDateEdit>("tdate1");
    tdate2 = ui.make<QDateEdit>("tdate2");
    btnPeriod = new PeriodButton(tdate1, tdate2, m_lower);
    btnPeriod->setObjectName(QStringLiteral("btnPeriod"));
    bar->addWidget(tdate1);
    bar->addWidget(new QLabel(QStringLiteral("至"), m_lower));
    bar->addWidget(tdate2);
    bar->addWidget(btnPeriod);
    btnQuery2 = ui.make<QPushButton>("btnQuery2");
    btnQuery2->setText(QStringLiteral("查询"));
    // Push buttons in a Qt dialog are auto-default, so without this Enter in an input field could
    // press this button.
    btnQuery2->setAutoDefault(false);
    bar->addWidget(btnQuery2);
    bar->addStretch();
    lower->addLayout(bar);
    Q_Jhxsmx = new SqlRowModel(this);
    cxGrid2 = ui.make<DataGrid>("cxGrid2");
    // These fields have to match the aliases in movements. rksl and cksl carry footer sums over
    // the listed rows.
    cxGrid2->setColumns(
        {GridColumn::text("rq", "日期", 160).count("单据合计："), GridColumn::text("djh", "单据号", 110),
         GridColumn::text("dnote", "说明", 80), GridColumn::text("ghskh", "供货商/客户", 140),
         GridColumn::number("rksl", "入库数", "0.##", 70).sum(),
         GridColumn::number("cksl", "出库数", "0.##", 70).sum(), GridColumn::text("ck_name", "仓库", 90),
         GridColumn::text("u_name", "经办人", 80), GridColumn::text("a_name", "操作员", 80),
         GridColumn::hidden("ck_sn"), GridColumn::hidden("g_sn"), GridColumn::hidden("xh")});
    cxGrid2->setModel(Q_Jhxsmx);
    lower->addWidget(cxGrid2, 1);
    ui.add(m_lower);

    btnModi = ui.button("btnModi", QStringLiteral("修改数量"));
    btnPrint = ui.button("btnPrint", QStringLiteral("打印"));
    btnExport = ui.button("btnExport", QStringLiteral("导出"));
    btnExit = ui.button("btnExit", QStringLiteral("退出"));

    Guarded::connect(btnQuery, &QPushButton::clicked, this, &TF_Kcbj::btnQueryClick);
    Guarded::connect(tkey, &QLineEdit::returnPressed, this, &TF_Kcbj::btnQueryClick);
    // FormActivate fills and sets this combo itself; without the test that would query before the
    // dates and the search text are ready.
    Guarded::connect(comCk, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading) btnQueryClick();
    });
    Guarded::connect(btnQuery2, &QPushButton::clicked, this, &TF_Kcbj::btnQuery2Click);
    Guarded::connect(btnPeriod, &PeriodButton::chosen, this, &TF_Kcbj::btnQuery2Click);
    // Moving through the upper list reloads the lower one, except while btnQueryClick is reading
    // the list.
    Guarded::connect(cxGrid1, &DataGrid::currentRowChanged, this, [this] {
        if (!m_loading) btnQuery2Click();
    });
    Guarded::connect(btnModi, &QPushButton::clicked, this, &TF_Kcbj::btnModiClick);
    Guarded::connect(btnPrint, &QPushButton::clicked, this, &TF_Kcbj::btnPrintClick);
    Guarded::connect(btnExport, &QPushButton::clicked, this, &TF_Kcbj::btnExportClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Kcbj::FormActivate() {
    // Covers the filling of the combo, the search text and the dates. It is cleared before the
    // direct btnQueryClick below, which then loads both lists once.
    m_loading = true;
    Comm::FillOperatorWarehouseCombo(comCk);
    // On an empty combo Qt leaves the index at -1, the case warehouseKey answers with an empty
    // key.
    comCk->setCurrentIndex(0);
    tkey->clear();
    const QDate today = Comm::Clock::today();
    // The period starts as the current month to date: opened on the 17th, it runs from the 1st to
    // the 17th.
    tdate1->setDate(QDate(today.year(), today.month(), 1));
    tdate2->setDate(today);
    m_loading = false;
    btnQueryClick();
    cxGrid1->setColumnVisible(QStringLiteral("g_scjj"), Comm::canSeeCost);
    for (const char* f : {"kc", "g_zdkc"}) Comm::ApplyQtyFormatColumn(cxGrid1, QString::fromLatin1(f));
    Comm::ApplyAmountFormatColumn(cxGrid1, QStringLiteral("g_scjj"));
    Comm::ApplyNumberFormats(cxGrid2, {}, {"rksl", "cksl"});
    tkey->setFocus();
}

bool TF_Kcbj::allWarehouses() const { return warehouseKey() == QLatin1String("-1"); }

QString TF_Kcbj::warehouseKey() const {
    // An operator bound to no warehouse has no item at all: he sees no warehouse's goods.
    return comCk->currentIndex() < 0 ? QString() : Comm::CxComboKey(comCk, comCk->currentIndex());
}

// Empty when the list has no rows. When rows exist but none is current, the index -1 is raised to
// 0 and the first row counts as selected.
QString TF_Kcbj::currentGoods() const {
    if (cxGrid1->rowCount() == 0) return {};
    return Q_Goods5->text(std::max(0, cxGrid1->currentRow()), QStringLiteral("g_sn"));
}

void TF_Kcbj::btnQueryClick() {
    const DBO::Query q = alarms(Comm::SanitizeInput(tkey->text().trimmed()), warehouseKey());
    // The old value is kept and put back rather than set to false, so a call made while loading
    // does not switch the handlers on early.
    const bool wasLoading = m_loading;
    m_loading = true;  // the row moves while the list is read: one movement query after it
    Q_Goods5->setQuery(q.sql, q.params);
    Q_Goods5->open();
    // The current row goes back to the first after each query, so the lower list never describes a
    // goods from the earlier result.
    if (cxGrid1->rowCount() > 0) cxGrid1->setCurrentRow(0);
    m_loading = wasLoading;
    btnQuery2Click();
}

// Runs even when no goods is listed: the name is cleared and the query repeated, so the movements
// of the previous goods do not stay on screen.
void TF_Kcbj::btnQuery2Click() {
    const QString goods = currentGoods();
    const int row = std::max(0, cxGrid1->currentRow());
    lblGoods->setText(goods.isEmpty() ? QString() : Q_Goods5->text(row, QStringLiteral("g_name")));
    // The end date gets the last second of its day because the query compares with <=. A document
    // of 15:30 on the last day is then included, which the bare date would cut off.
    const DBO::Query q =
        movements(goods, tdate1->date().toString(kDay),
                  tdate2->date().toString(kDay) + QStringLiteral(" 23:59:59"), warehouseKey());
    Q_Jhxsmx->setQuery(q.sql, q.params);
    Q_Jhxsmx->open();
}

void TF_Kcbj::btnModiClick() {
    // A minimum is one number for all warehouses: it is changed only where the total shows.
    if (!allWarehouses() || cxGrid1->rowCount() == 0) return;
    {
        // The block ends the guard's life before the list is read again, so argGoodsSn is set for
        // the dialog only.
        Comm::ArgGuard args(Comm::argGoodsSn, currentGoods());
        Modal::Show(*F_Kcbj_Modi());
    }
    // A changed minimum can move goods into or out of the list, so it is read again as a whole.
    btnQueryClick();
}

void TF_Kcbj::btnPrintClick() {
    // The variable fills [ckName] in the heading line. The printed fields are listed apart from
    // the grid's columns and leave out the purchase price g_scjj.
    Comm::PrintVariables vars;
    vars.set(QStringLiteral("ckName"), comCk->currentText());
    ListReport::Preview(ListReport::FromFields(*cxGrid1, QStringLiteral("库存报警商品"),
                                               {QStringLiteral("当前仓库：[ckName]")},
                                               {{QStringLiteral("商品名称"), QStringLiteral("g_name")},
                                                {QStringLiteral("商品编号"), QStringLiteral("g_sn")},
                                                {QStringLiteral("单位"), QStringLiteral("dw_name")},
                                                {QStringLiteral("商品规格"), QStringLiteral("gg_name")},
                                                {QStringLiteral("生产厂商"), QStringLiteral("g_sccs")},
                                                {QStringLiteral("库存下限"), QStringLiteral("g_zdkc"), true},
                                                {QStringLiteral("当前库存"), QStringLiteral("kc"), true}}),
                        vars);
}

void TF_Kcbj::btnExportClick() { ExportGridToXlsx(*cxGrid1); }

void TF_Kcbj::resizeEvent(QResizeEvent* event) {
    FormBase::resizeEvent(event);
    // Half the height less 260 on a tall window, never smaller than on a short one.
    const int h = event->size().height();
    // Example: a height of 1100 gives 1100 / 2 - 260 = 290, while 900 would give 190 and is raised
    // to 245. The panel starts to grow only above a height of about 1010.
    m_lower->setFixedHeight(h <= 650 ? 245 : std::max(245, h / 2 - 260));
}

TF_Kcbj* F_Kcbj() { return Kept<TF_Kcbj>::get(); }

#include "moc_Kcbj.cpp"
