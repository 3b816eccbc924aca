// The selling half of the till: the barcode field and goods search, scale labels, the priced lines,
// the line editor, gifts and deletions, and the member of the sale with its repricing.
#include "terminal/PosSale.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <algorithm>

#include "core/database/CommNumbers.h"
#include "core/database/CommSanitize.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/database/DialectSearch.h"
#include "core/members/CommMembers.h"
#include "core/posting/CommSales.h"
#include "core/posting/CommStock.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommMemberSettings.h"
#include "core/state/CommNumbering.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/CommCombos.h"
#include "kit/CommFormats.h"
#include "kit/SqlRowModel.h"
#include "kit/dialogs/Hyxf.h"
#include "kit/dialogs/Posxs_HyPwd.h"
#include "kit/doc/QuickPicker.h"
#include "platform/DataGrid.h"
#include "platform/FormBuilder.h"
#include "platform/GridRowModel.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyFilter.h"
#include "platform/Modal.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"
#include "terminal/PosMainForm.h"

namespace {

// Shared by the goods search and the scale label lookup, so a miss reads the same to the cashier
// on both paths.
const QString kNoGoodsText = QStringLiteral("仓库里没有所查询的商品信息，请重新输入！");
const QString kDiscountGoods = QStringLiteral("00000000");
// What the till's search looks in.
const QStringList kSearchedColumns = {QStringLiteral("g_sn"), QStringLiteral("g_name"),
                                      QStringLiteral("g_jm"), QStringLiteral("g_sptm")};

}  // namespace

namespace PosSale {

namespace {

// The discount of goods g for the level (empty: the walk-in row) as the columns has_dxzk and hl_dxzk.
QString perLevelColumns(const QString& level, DBO::Params& params) {
    // The fragment goes into the column list twice, through both %1 marks, so its single
    // placeholder is bound twice. COALESCE lets a row stored with a null level match the empty
    // level that stands for the walk-in customer.
    const QString perLevel =
        QStringLiteral("FROM jxc_dxdz x WHERE x.g_sn = g.g_sn AND COALESCE(x.hl_sn, '') = ?");
    params << level << level;
    // has_dxzk tells a missing discount row from one whose hl_dxzk is null or 0, which the second
    // column alone could not. When a level has several rows the lowest id wins.
    return QStringLiteral(
               "CASE WHEN EXISTS (SELECT 1 %1) THEN 1 ELSE 0 END AS has_dxzk, "
               "(SELECT x.hl_dxzk %1 ORDER BY x.id LIMIT 1) AS hl_dxzk")
        .arg(perLevel);
}

// The goods' price columns and its discount for the level; reads of a new line add their own columns.
DBO::Rows readGoods(const QString& gSn, const QString& level, bool withCost, const QString& warehouse,
                    const QString& date) {
    // Placeholders are positional: the column values must be appended first, then those of the
    // cost columns, then g_sn for the WHERE clause. Moving one of these appends without moving its
    // SQL text would bind values to the wrong marks.
    DBO::Params params;
    QString columns = perLevelColumns(level, params);
    // Repricing and scale labels need no cost and leave these columns out; warehouse and date are
    // then unused and may be empty.
    if (withCost)
        columns +=
            QStringLiteral(", ") + Comm::CostPriceAtColumns(QStringLiteral("g"), warehouse, date, params);
    params << gSn;
    return DBO::OpenSelectSql(
        QStringLiteral(
            "SELECT g.g_sj, g.g_dzll, g.g_tjsp, g.g_tjqx, g.g_ks, g.g_js, g.g_tj, g.g_hyj, g.g_dxdz, "
            "%1 FROM jxc_goods g WHERE g.g_sn = ? ORDER BY g.id LIMIT 1")
            .arg(columns),
        params);
}

// "Goods of the sale warehouse" of the search: goods g with its stock row k in the warehouse; `goods` is
// the FROM item that names jxc_goods as g (empty: the table itself).
QString warehouseGoods(const QString& g, const QString& k, bool stockOnly, const QString& warehouse,
                       DBO::Params& params, const QString& goods = QString(),
                       const QString& join = QStringLiteral("JOIN")) {
    // The fragment holds one placeholder, the warehouse, so a caller must call this at the point
    // where the fragment stands in its statement. The text ends inside an open WHERE clause, and
    // callers go on with AND.
    params << warehouse;
    // Under the default JOIN a goods without a stock row in the warehouse is not found, even when
    // stockOnly is false; stockOnly further drops rows at 0 or below. Goods 00000000 and goods
    // with a nonzero g_jy are left out in either case.
    return (goods.isEmpty() ? QStringLiteral("jxc_goods ") + g : goods) + QLatin1Char(' ') + join +
           QStringLiteral(
               " jxc_kcsp %2 ON %2.g_sn = %1.g_sn AND %2.ck_sn = ? WHERE %1.g_sn <> "
               "'00000000' AND COALESCE(%1.g_jy, 0) = 0 ")
               .arg(g, k) +
           (stockOnly ? QStringLiteral("AND %1.kc_sl > 0 ").arg(k) : QString());
}

}  // namespace

// Turns one row into the facts PosPricing calculates with, reading by column name, so it serves
// the row of readGoods as well as the wider row of ScannedGoodsSql. A row number past the end
// gives default facts instead of an error, which covers goods that no longer exist.
PosPricing::Goods FactsFrom(const DBO::Rows& g, int row) {
    PosPricing::Goods facts;
    if (row >= g.count()) return facts;
    facts.price = g.num(row, "g_sj");
    const QString dzll = g.text(row, "g_dzll");
    // An empty discount means full price, factor 1, while a stored 0 is passed on as 0.
    facts.goodsDiscount = dzll.isEmpty() ? 1 : g.num(row, "g_dzll");
    // The clock is read only where a time limit asks: each reading looks at the system's time zone file.
    const bool special = g.num(row, "g_tjsp") != 0, timeLimited = g.num(row, "g_tjqx") != 0;
    facts.specialActive =
        PosPricing::SpecialActive(special, timeLimited, g.text(row, "g_ks"), g.text(row, "g_js"),
                                  special && timeLimited ? Comm::Clock::nowText() : QString());
    facts.special = g.num(row, "g_tj");
    facts.memberPrice = g.num(row, "g_hyj");
    facts.perLevelFlag = g.num(row, "g_dxdz") != 0;
    // Without a row for the level, perLevelDiscount keeps its default; the null column is not read
    // as a discount.
    if (g.num(row, "has_dxzk") != 0) facts.perLevelDiscount = g.num(row, "hl_dxzk");
    return facts;
}

// Facts without cost, for lines whose cost is already known: scale labels take it from the stock
// row, and repricing leaves the stored cost alone.
PosPricing::Goods ReadGoodsFacts(const QString& gSn, const QString& level) {
    return FactsFrom(readGoods(gSn, level, false, QString(), QString()), 0);
}

PosPricing::Goods ReadNewLineFacts(const QString& gSn, const QString& level, const QString& warehouse,
                                   const QString& date, double& cost) {
    // One statement: every scan reads them, and each round trip to a server costs about as much as
    // the line's insert.
    const DBO::Rows g = readGoods(gSn, level, true, warehouse, date);
    // When the goods row is missing there are no cost columns to read, so the cost is asked for
    // separately; the facts returned below are then the defaults.
    cost = g.isEmpty() ? Comm::CostPriceAt(gSn, warehouse, date) : Comm::CostPriceAtFrom(g, 0);
    return FactsFrom(g, 0);
}

QString GoodsSearchCondition(const QString& text, DBO::Params& params) {
    return GoodsSearchCondition(QStringLiteral("g"), text, params);
}

// The alias lets the same condition stand in statements that name jxc_goods differently. Its
// values are appended to params, so call it where the condition's text follows what is already
// bound.
QString GoodsSearchCondition(const QString& alias, const QString& text, DBO::Params& params) {
    return DBO::Dialect::IndexedContainsAnyCI(QStringLiteral("jxc_goods"), alias, kSearchedColumns,
                                              Comm::SearchForms(text), params);
}

QString GoodsSearchSql(const QString& text, const QString& warehouse, bool stockOnly, DBO::Params& params) {
    // Built in a statement of its own because C++ does not fix the order in which the operands of
    // + are evaluated: the warehouse must be bound before the search values appended in the next
    // statement.
    const QString from =
        warehouseGoods(QStringLiteral("g"), QStringLiteral("k"), stockOnly, warehouse, params);
    // DISTINCT folds repeated stock rows with the same quantity into one; goods with two differing
    // stock rows in the warehouse still appear twice.
    return QStringLiteral("SELECT DISTINCT g.*, k.kc_sl FROM ") + from + QStringLiteral("AND ") +
           GoodsSearchCondition(text, params) + QStringLiteral(" ORDER BY g.g_sn");
}

// Accepts ASCII digits alone, at least kScannedLength of them. Full-width digits, letters or a
// shorter number make it false, and setFilterGoods then goes straight to the full search.
bool LooksScanned(const QString& text) {
    if (text.size() < kScannedLength) return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Looks for goods whose barcode or code equals the text and reports in vm_others whether other
// goods merely contain it. One row with vm_others 0 therefore proves that the full search would
// find the same single goods; no row, two rows or vm_others 1 prove nothing, and the caller must
// search again.
QString ScannedGoodsSql(const QString& text, const QString& warehouse, bool stockOnly, const QString& level,
                        const QString& date, DBO::Params& params) {
    // Digits read the same in any letter case and with or without the reserved characters, so goods
    // whose code or barcode equals the text are among those that contain it.
    // Each piece appends its bound values: they are built in the order they stand in the statement.
    // Only what reads the row: the pick grid's columns, the price facts and the line's retail price.
    QString sql = QStringLiteral(
                      "SELECT g.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_sccs, g.g_sj, "
                      "g.g_dzll, g.g_tjsp, g.g_tjqx, g.g_ks, g.g_js, g.g_tj, g.g_hyj, g.g_dxdz, g.g_lsj, "
                      "k.kc_sl, ") +
                  perLevelColumns(level, params);
    sql += QStringLiteral(", ") + Comm::CostPriceAtColumns(QStringLiteral("g"), warehouse, date, params);
    // Any other goods is enough: the search index leads, and the first goods that holds the text ends it.
    const DBO::Dialect::IndexedSource others = DBO::Dialect::IndexedContainsSource(
        QStringLiteral("jxc_goods"), QStringLiteral("o"), kSearchedColumns, Comm::SearchForms(text));
    // This call binds the warehouse for the inner search; the outer search further down binds it a
    // second time. The same stock rule applies to both, so goods the full search would not list do
    // not count as others.
    sql += QStringLiteral(", CASE WHEN EXISTS (SELECT 1 FROM ") +
           warehouseGoods(QStringLiteral("o"), QStringLiteral("ko"), stockOnly, warehouse, params,
                          others.from, DBO::Dialect::JoinInOrder());
    // Without the id test the goods would find itself, since its own code contains the text, and
    // vm_others would be 1 on every hit.
    sql += QStringLiteral("AND o.id <> g.id AND ") + others.where;
    // These values belong to others.where, which stands behind the warehouse condition, so they
    // are appended after warehouseGoods has bound its own.
    params << others.params;
    // The goods found by their code lead, whatever the statistics say of the warehouse's stock rows.
    sql += QStringLiteral(") THEN 1 ELSE 0 END AS vm_others FROM ") +
           warehouseGoods(QStringLiteral("g"), QStringLiteral("k"), stockOnly, warehouse, params, QString(),
                          DBO::Dialect::JoinInOrder());
    // The text can equal the barcode of one goods and the code of another. Two rows are enough to
    // show that the scan is ambiguous, so reading stops there.
    sql += QStringLiteral("AND (g.g_sptm = ? OR g.g_sn = ?) ORDER BY g.g_sn, g.id LIMIT 2");
    params << text << text;
    return sql;
}

}  // namespace PosSale

// ---- panels ----

void TF_PosMainForm::buildSellingPanels(QWidget* central) {
    KeyFilter::Install(tbh, KeyFilter::Letters::Raise);
    KeyFilter::Install(hy_bh);

    Q_PosGoods = new SqlRowModel(this);
    Q_PosGoods->setObjectName(QStringLiteral("Q_PosGoods"));
    Q_PosGoods->setGridMode(true, 100);
    RzPanel_Goods = new QFrame(central);
    RzPanel_Goods->setObjectName(QStringLiteral("RzPanel_Goods"));
    RzPanel_Goods->setFrameShape(QFrame::StyledPanel);
    {
        FormBuilder ui(RzPanel_Goods);
        ui.margins(2);
        cxGrid1 = ui.make<DataGrid>("cxGrid1");
        cxGrid1->setColumns({
            GridColumn::text(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 100),
            GridColumn::text(QStringLiteral("g_name"), QStringLiteral("商品名称"), 180),
            GridColumn::text(QStringLiteral("dw_name"), QStringLiteral("单位"), 50),
            GridColumn::text(QStringLiteral("gg_name"), QStringLiteral("商品规格"), 90),
            GridColumn::text(QStringLiteral("color_name"), QStringLiteral("颜色"), 60),
            GridColumn::text(QStringLiteral("g_sccs"), QStringLiteral("生产厂商"), 110),
            GridColumn::number(QStringLiteral("g_sj"), QStringLiteral("售价"), QString(), 80),
            GridColumn::number(QStringLiteral("kc_sl"), QStringLiteral("当前库存"), QString(), 80),
        });
        cxGrid1->setModel(Q_PosGoods);
        cxGrid1->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
        ui.add(cxGrid1, 1);
    }
    RzPanel_Goods->hide();
    Guarded::connect(cxGrid1, &DataGrid::rowActivated, this, [this](int) { selectGoods(); });
    // sellingEvent handles Enter on this list and compares the watched object with the view, so
    // the filter sits on the view and not on the DataGrid around it.
    cxGrid1->view()->installEventFilter(this);

    RzPanel_Yxsp = new QFrame(central);
    RzPanel_Yxsp->setObjectName(QStringLiteral("RzPanel_Yxsp"));
    RzPanel_Yxsp->setFrameShape(QFrame::Panel);
    RzPanel_Yxsp->setAutoFillBackground(true);
    {
        FormBuilder ui(RzPanel_Yxsp);
        ui.margins(8);
        yxName = ui.make<QLabel>("yxName");
        yxName->setMinimumWidth(220);
        ui.row(QStringLiteral("商品名称："), yxName);
        yxYj = ui.make<NumberEdit>("yxYj");
        yxYj->setReadOnly(true);
        // Without focus the field is skipped by focusNextChild, so Enter in yxspKey moves between
        // the fields that can be edited. The same holds for yxYsl.
        yxYj->setFocusPolicy(Qt::NoFocus);
        ui.row(QStringLiteral("商品原价："), yxYj);
        yxDj = ui.make<NumberEdit>("yxDj");
        ui.row(QStringLiteral("商品单价："), yxDj);
        yxZk = ui.make<NumberEdit>("yxZk");
        // As the back office's discount field: four decimals in six characters.
        yxZk->setDecimals(4);
        yxZk->setMaxLength(6);
        ui.row(QStringLiteral("折扣率："), yxZk);
        yxYsl = ui.make<NumberEdit>("yxYsl");
        yxYsl->setReadOnly(true);
        yxYsl->setFocusPolicy(Qt::NoFocus);
        ui.row(QStringLiteral("原数量："), yxYsl);
        yxXsl = ui.make<NumberEdit>("yxXsl");
        ui.row(QStringLiteral("新数量："), yxXsl);
        cbYjgb = ui.make<QCheckBox>("cbYjgb");
        cbYjgb->setText(QStringLiteral("永久改变该商品的价格(F7)"));
        ui.row(QString(), cbYjgb);
        cbZdzk = ui.make<QCheckBox>("cbZdzk");
        cbZdzk->setText(QStringLiteral("整单折扣(F8)"));
        ui.row(QString(), cbZdzk);
        btnYxSave = ui.button("btnYxSave", QStringLiteral("确定(F5)"));
        btnYxExit = ui.button("btnYxExit", QStringLiteral("退出(Esc)"));
    }
    RzPanel_Yxsp->hide();
    // sellingEvent needs the key releases of the price and discount fields to keep the two in
    // step.
    for (NumberEdit* e : {yxDj, yxZk, yxXsl}) e->installEventFilter(this);
    // A negative quantity is replaced by 1 as soon as it becomes the value. Setting it may signal
    // again, but 1 passes the test, so this does not loop. Zero is let through here and refused
    // when saving.
    Guarded::connect(yxXsl, &NumberEdit::valueChanged, this, [this](double v) {
        if (v < 0) yxXsl->setValue(1);
    });
    Guarded::connect(btnYxSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    Guarded::connect(btnYxExit, &QPushButton::clicked, this, [this] { closeYxsp(); });

    hyPicker = new QuickPicker(central);
    hyPicker->setObjectName(QStringLiteral("RzPanel_Hy"));
    hyPicker->btnOK->setObjectName(QStringLiteral("btnOK4"));
    hyPicker->btnExit->setText(QStringLiteral("取消(Esc)"));
    hyPicker->resize(620, 230);
    // The picked member is noted before btnOK4Click runs, because that method and setHyxx read
    // these fields. Of the password only its presence is kept, which decides whether setHyxx asks
    // for it.
    Guarded::connect(hyPicker, &QuickPicker::picked, this, [this](int row) {
        m_listedCard = hyPicker->grid->model()->value(row, QStringLiteral("hy_bh")).toString();
        m_listedSn = hyPicker->grid->model()->value(row, QStringLiteral("hy_sn")).toString();
        m_listedName = hyPicker->grid->model()->value(row, QStringLiteral("hy_name")).toString();
        m_listedHasPassword =
            !hyPicker->grid->model()->value(row, QStringLiteral("hy_mm")).toString().isEmpty();
        btnOK4Click();
    });
}

// ---- goods ----

PosPricing::ScaleLayout TF_PosMainForm::scaleLayout() const {
    // The values are matched to the fields of ScaleLayout by position, so a change to the order
    // there must be repeated here.
    return {poscs.scaleBarcodeType,    poscs.weighedPrefix,      poscs.countedPrefix,
            poscs.scaleAmountDecimals, poscs.scalePriceDecimals, poscs.scaleWeightDecimals};
}

// Assembles the pricing customer from what the window shows now: the level discount comes from the
// text of hyDiscount. setHyxx must have filled these fields first, or prices are worked out for
// the previous member. A member-day factor that is not a number counts as 1, no reduction.
PosPricing::Customer TF_PosMainForm::customer() const {
    bool ok = false;
    const double dayFactor = Comm::jfHyrzk.toDouble(&ok);
    return {currentMemberSn, hyDiscount->text(), Comm::memberSettings.memberDay(), ok ? dayFactor : 1};
}

// Takes the text of the goods field through up to three lookups: as a scale label, as a scanned
// code, then as a free search. One hit becomes a sale line at once, several open the pick list,
// none gives a message. The field is emptied first, so the next scan does not append to this one.
void TF_PosMainForm::setFilterGoods(const QString& text) {
    tbh->clear();
    // The queries below block the event loop; painting now shows the empty field before they
    // start.
    tbh->repaint();
    if (comCk->count() == 0) {
        Prompt::Info(QStringLiteral("请添加仓库信息！"));
        return;
    }
    if (PosPricing::LooksLikeScaleLabel(text, scaleLayout())) {
        // argSource carries the answer of setJzjssp: "1" when the label's goods was found. It is
        // cleared before the call so that an older value is not taken for success. When the goods
        // is not found, the text goes on to the ordinary search.
        Comm::argSource.clear();
        setJzjssp(warehouseKey(), text);
        if (Comm::argSource == QLatin1String("1")) {
            Comm::argSource.clear();
            return;
        }
    }
    const bool stockOnly = !Comm::settings.negativeStockAllowed();
    const auto search = [&](const QString& sql, const DBO::Params& params) {
        Q_PosGoods->setKeyField(QStringLiteral("g_sn"));
        Q_PosGoods->open(sql, params);
        return Q_PosGoods->totalRowCount();
    };
    // -1 means no lookup has answered yet; 0 is a real answer, that nothing was found, and must
    // not start another search.
    int found = -1;
    if (PosSale::LooksScanned(text)) {
        // A scanned code: the goods it names, read with its prices and cost in one statement, is the
        // whole answer when no other goods contains the code; otherwise the full search answers.
        // Every code reads the same way, so its plan may be kept; a typed text's is made for it.
        const DBO::PlansKept kept;
        DBO::Params params;
        const PosPricing::Customer c = customer();
        const QString sql = PosSale::ScannedGoodsSql(text, warehouseKey(), stockOnly,
                                                     c.realMember() ? m_memberLevel : QString(),
                                                     Comm::Clock::todayText(), params);
        // If this test fails, the model still holds the narrow result; the full search below
        // replaces it, together with its columns.
        if (search(sql, params) == 1 && Q_PosGoods->value(0, QStringLiteral("vm_others")).toInt() == 0)
            found = 1;
    }
    if (found < 0) {
        DBO::Params params;
        found = search(PosSale::GoodsSearchSql(text, warehouseKey(), stockOnly, params), params);
    }
    if (found == 0) {
        Prompt::Info(kNoGoodsText);
        return;
    }
    // One goods is added at once and the panel would hide again before anything is painted: it is laid
    // out and shown only where the cashier picks.
    if (found == 1) {
        addGoodsOfRow(0);
        return;
    }
    // With the first row current, Enter in the list picks it without an arrow key.
    cxGrid1->setCurrentRow(0);
    // The list sits directly above the sale lines, 260 high: with the middle panel at y 300 it
    // starts at 40 and ends at 300. At y 200 it would start at -60, so it is held at 0 and covers
    // the top 60 of the panel.
    RzPanel_Goods->setGeometry(RzPanel_Middle->x(), qMax(0, RzPanel_Middle->y() - 260),
                               RzPanel_Middle->width(), 260);
    RzPanel_Goods->show();
    RzPanel_Goods->raise();
    cxGrid1->view()->setFocus();
}

// Adds a line from a label printed by a scale. The goods is found by the code inside the barcode,
// among goods with stock above 0 in the warehouse, the lowest g_sn first. The result is reported
// through argSource, not by a return value.
void TF_PosMainForm::setJzjssp(const QString& warehouse, const QString& barcode) {
    const DBO::PlansKept kept;
    const DBO::Rows g = DBO::OpenSelectSql(
        QStringLiteral("SELECT g.g_sn, g.g_lsj, k.kc_cbj FROM jxc_goods g JOIN jxc_kcsp k ON k.g_sn = g.g_sn "
                       "WHERE g.g_sptm = ? AND k.ck_sn = ? AND k.kc_sl > 0 ORDER BY g.g_sn LIMIT 1"),
        {PosPricing::ScaleGoodsCode(barcode), warehouse});
    if (g.isEmpty()) {
        Prompt::Info(kNoGoodsText);
        return;
    }
    Comm::argSource = QStringLiteral("1");
    const QString gSn = g.text(0, "g_sn");
    const PosPricing::Customer c = customer();
    const PosPricing::Price price =
        PosPricing::NewLine(PosSale::ReadGoodsFacts(gSn, c.realMember() ? m_memberLevel : QString()), c);
    // The label is decoded with the unit price and discount the customer gets, so the price must
    // be worked out first. storeLine then uses the decoded figures in place of those in price.
    const PosPricing::ScaleLine line =
        PosPricing::DecodeScaleLabel(barcode, scaleLayout(), price.price, price.discount);
    storeLine(gSn, price, g.num(0, "kc_cbj"), g.num(0, "g_lsj"), &line);
    RzPanel_Goods->hide();
    // The line took its cost and stock row from this warehouse; locking the box keeps the next
    // lines in the same one.
    comCk->setEnabled(false);
    updateBottomHjje();
    tbh->setFocus();
}

void TF_PosMainForm::selectGoods() {
    const int row = cxGrid1->currentRow();
    if (row >= 0) addGoodsOfRow(row);
}

void TF_PosMainForm::addGoodsOfRow(int row) {
    // The goods' facts, the number check, the line and the sale's lines are read by key.
    const DBO::PlansKept kept;
    const QString gSn = Q_PosGoods->value(row, QStringLiteral("g_sn")).toString();
    const PosPricing::Customer c = customer();
    double cost = 0;
    PosPricing::Goods facts;
    // The cost column tells which query filled the model: the scanned-code query selects it, the
    // full search does not. Renaming it in one place would send every scan down the slower path
    // with a second read.
    if (Q_PosGoods->fields().contains(QStringLiteral("vm_cost_kccbj"))) {
        // A scanned code's row was read with its prices and cost a moment ago.
        DBO::Rows read;
        // Copies the grid row into a one-row result, so that FactsFrom and CostPriceAtFrom can
        // read it by column name. The values must follow the order of the field list.
        read.fields = Q_PosGoods->fields();
        QVariantList values;
        for (int i = 0; i < read.fields.size(); ++i) values << Q_PosGoods->value(row, i);
        read.data.push_back(values);
        facts = PosSale::FactsFrom(read, 0);
        cost = Comm::CostPriceAtFrom(read, 0);
    } else {
        facts = PosSale::ReadNewLineFacts(gSn, c.realMember() ? m_memberLevel : QString(), warehouseKey(),
                                          Comm::Clock::todayText(), cost);
    }
    // This setting replaces the basic price before NewLine runs, so the customer's pricing rules
    // work on the replaced price.
    if (Comm::settings.salePriceKind() == 1) facts.price = Comm::DefaultSalePrice(gSn).toDouble();
    storeLine(gSn, PosPricing::NewLine(facts, c), cost,
              Q_PosGoods->value(row, QStringLiteral("g_lsj")).toDouble(), nullptr);
    RzPanel_Goods->hide();
    updateBottomHjje(true);
    tbh->setFocus();
}

// Writes one line to the open sale, or raises the quantity of the cashier's earlier line for the
// same goods when that setting is on. Without scale the line has quantity 1; with it the quantity,
// price, discount and amount come from the label. It may move the sale to a new number, which is
// left in currentSaleNo.
void TF_PosMainForm::storeLine(const QString& gSn, const PosPricing::Price& price, double cost, double retail,
                               const PosPricing::ScaleLine* scale) {
    const QString lines = QStringLiteral("jxc_lsxssp"), field = QStringLiteral("gl_djh");
    const double qty = scale ? scale->quantity : 1;
    const double p = scale ? scale->price : price.price;
    const double d = scale ? scale->discount : price.discount;
    // A label's amount is stored as decoded and not multiplied out again, so rounding cannot make
    // the line differ from it.
    const double amount = scale ? scale->amount : price.price * price.discount;
    // A function of the number because the row may be built twice: once for the number in hand,
    // and again when that number proves to be taken.
    const auto values = [&](const QString& number) {
        // ls_dj is the price before discount and ls_dhdj the price after it: 10 at 0.8 stores 10
        // and 8, and with quantity 1 the amounts are 8.
        DBO::FieldValues v{{QStringLiteral("gl_djh"), number},
                           {QStringLiteral("g_sn"), gSn},
                           {QStringLiteral("ls_dj"), p},
                           {QStringLiteral("ls_dzl"), d},
                           {QStringLiteral("ls_dhdj"), p * d},
                           {QStringLiteral("ls_sl"), qty},
                           {QStringLiteral("ls_cksl"), qty},
                           {QStringLiteral("ls_zje"), amount},
                           {QStringLiteral("ls_zhje"), amount},
                           {QStringLiteral("ls_je"), amount},
                           {QStringLiteral("ls_tax"), 0},
                           {QStringLiteral("ls_taxdj"), p},
                           {QStringLiteral("ls_taxje"), 0},
                           {QStringLiteral("ls_lsj"), retail},
                           {QStringLiteral("ls_cbj"), cost},
                           {QStringLiteral("ls_zcb"), cost * qty},
                           {QStringLiteral("a_name"), Comm::adminName},
                           {QStringLiteral("t_zp"), QString()}};
        // A scale line keeps no first cost: its cost is the warehouse's, not a priced one.
        if (!scale) v.push_back({QStringLiteral("ls_cbj2"), cost});
        return v;
    };
    Comm::Transaction tx;
    QString number = currentSaleNo;
    // While the window shows none of its lines the number is free only when nobody's line stands
    // under it; the same cashier on another till would otherwise fill this sale from there.
    if (!hasLines())
        number = Comm::NumberForNewLines(lines, field, QStringLiteral("XS"), number, Comm::Clock::todayText(),
                                         {lines, true, true});
    // Labels are never merged, since each one carries its own quantity and amount.
    const bool rescanAdds = !scale && Comm::settings.rescanAddsQuantity();
    // The usual scan: the line goes in under the number in the same statement that finds it free.
    DBO::Params held;
    const QString heldCondition = Comm::DocNoTakenCondition(lines, field, number, held);
    // With rescanAdds the direct insert is not tried, because an existing line must be looked for
    // first. Otherwise a false result means the number was taken and nothing was inserted; the
    // block then gets a valid number and inserts under it.
    if (rescanAdds || !DBO::InsertFieldValuesUnless(lines, values(number), heldCondition, held)) {
        number =
            Comm::NumberForNewLines(lines, field, QStringLiteral("XS"), number, Comm::Clock::todayText());
        const DBO::Rows repeated =
            rescanAdds
                ? DBO::OpenSelectSql(
                      QStringLiteral("SELECT id, ls_sl FROM jxc_lsxssp WHERE gl_djh = ? AND a_name = ? "
                                     "AND g_sn = ? ORDER BY id LIMIT 1"),
                      {number, Comm::adminName, gSn})
                : DBO::Rows();
        if (!repeated.isEmpty()) {
            // The line keeps its stored price and discount, and the new figures follow from them:
            // 2 pieces at 10 and 0.8 become 3, with an amount of 24. A price changed in the line
            // editor thus survives the next scan.
            const double more = repeated.num(0, "ls_sl") + 1;
            DBO::ExecSqlText(
                QStringLiteral("UPDATE jxc_lsxssp SET ls_sl = ?, ls_cksl = ?, ls_je = ls_dj * ls_dzl * ?, "
                               "ls_zje = ls_dj * ls_dzl * ?, ls_zcb = ls_cbj * ? WHERE id = ?"),
                {more, more, more, more, more, repeated.value(0, "id")});
        } else {
            DBO::InsertFieldValues(lines, values(number));
        }
    }
    tx.commit();
    // Set after the commit, so a failed write leaves the window on the number it had.
    currentSaleNo = number;
    // The caller's updateBottomHjje reads the lines again.
}

// ---- the line editor ----

qint64 TF_PosMainForm::currentLineId() const {
    // 0 stands for no current line; setZp and delCurrRec do nothing on it.
    const int row = cxGrid2->currentRow();
    return row < 0 ? 0 : Q_Posxs->value(row, QStringLiteral("id")).toLongLong();
}

// Reloads the sale and puts the selection back by id, as row positions may have shifted. With id
// 0, or a line that is gone, the last line is selected; an empty sale selects nothing.
void TF_PosMainForm::reopenOn(qint64 lineId) {
    openGridViewData(currentSaleNo);
    if (lineId == 0 || !cxGrid2->locate(QStringLiteral("id"), QString::number(lineId)))
        if (Q_Posxs->rowCount() > 0) cxGrid2->setCurrentRow(Q_Posxs->rowCount() - 1);
}

// Opens the line editor on the current line, or on the first when none is current. Mode "2" allows
// price, discount and the two check boxes besides the quantity; any other mode allows the quantity
// alone.
void TF_PosMainForm::posYxsp(const QString& mode) {
    const int row = cxGrid2->currentRow() >= 0 ? cxGrid2->currentRow() : 0;
    if (Q_Posxs->rowCount() == 0) return;
    cxGrid2->setCurrentRow(row);
    // The id is kept because the grid can be reloaded while the editor is open, and the current
    // row may then be another line.
    m_editedLine = Q_Posxs->value(row, QStringLiteral("id")).toLongLong();
    m_priceTypedLast = false;
    const auto num = [&](const char* f) { return Q_Posxs->value(row, QString::fromLatin1(f)).toDouble(); };
    yxName->setText(Q_Posxs->value(row, QStringLiteral("g_name")).toString());
    yxYj->setValue(num("ls_dj"));
    yxDj->setValue(num("ls_dhdj"));
    yxZk->setValue(num("ls_dzl"));
    yxYsl->setValue(num("ls_sl"));
    yxXsl->setValue(num("ls_sl"));
    cbYjgb->setChecked(false);
    cbZdzk->setChecked(false);
    const bool priceMode = mode == QLatin1String("2");
    for (QWidget* w : std::initializer_list<QWidget*>{yxDj, yxZk, cbYjgb, cbZdzk}) w->setEnabled(priceMode);
    // Beside the warehouse caption, below the grid's first data row.
    QWidget* central = centralWidget();
    const QPoint at = comCk->mapTo(central, QPoint(0, 0));
    const int rowHeight = cxGrid2->view()->verticalHeader()->defaultSectionSize();
    RzPanel_Yxsp->adjustSize();
    // The top edge goes no lower than 600: a caption at y 500 with rows of 30 gives 590, while one
    // at 550 would give 640 and is held at 600.
    RzPanel_Yxsp->move(at.x(), qMin(600, at.y() + rowHeight + 60));
    RzPanel_Yxsp->show();
    RzPanel_Yxsp->raise();
    NumberEdit* first = priceMode ? yxZk : yxXsl;
    first->setFocus();
    first->selectAll();
}

void TF_PosMainForm::closeYxsp() {
    RzPanel_Yxsp->hide();
    tbh->setFocus();
}

// Checks the editor's figures and hands them to Comm::RepriceSaleLine. A refused figure leaves the
// panel open with the entries intact and nothing written.
void TF_PosMainForm::btnSaveClick() {
    // F5 and Enter arrive while a field still has the focus, so its typed text is taken over
    // before the values are read.
    for (NumberEdit* e : {yxDj, yxZk, yxXsl}) e->takeTyped();
    const double p = yxDj->value(), q = yxXsl->value();
    double d = yxZk->value();
    double u = yxYj->value();
    // A price typed above the original is the line's new price, not a discount above 1.
    if (m_priceTypedLast && u > 0 && p > u) {
        u = p;
        d = 1;
    }
    if (p < 0) {
        Prompt::Info(QStringLiteral("单价不能为负数，请重新输入！"));
        return;
    }
    if (q <= 0) {
        Prompt::Info(QStringLiteral("数量必须大于0，请重新输入！"));
        return;
    }
    // A discount is a factor: 1 sells at the price, 0.8 at 80 per cent; 100 is not a discount.
    if (!(d > 0 && d <= 1)) {
        Prompt::Info(QStringLiteral("折扣率必须大于0且不能大于1，请重新输入！"));
        return;
    }
    if (!Comm::FigureFits(p)) {
        Prompt::Info(QStringLiteral("单价超出范围，请重新输入！"));
        return;
    }
    if (!Comm::FigureFits(q)) {
        Prompt::Info(QStringLiteral("数量超出范围，请重新输入！"));
        return;
    }
    // Price and quantity can each fit and their product still be too large, so the amount is
    // tested on its own.
    if (!Comm::FigureFits(q * p)) {
        Prompt::Info(QStringLiteral("金额超出范围，请重新输入！"));
        return;
    }
    // The limit also holds when just the quantity is edited; d is then the discount stored on the
    // line.
    if (d < Comm::settings.lowestDiscount()) {
        Prompt::Info(QStringLiteral("商品的最低折扣为：“") + Comm::settings.csZdzk + QStringLiteral("”，") +
                     QStringLiteral("\r\n\r\n") + QStringLiteral("打折率不能低于最低折扣！"));
        return;
    }
    // A line with original price 0, such as a gift, has nothing to discount from, so the entered
    // price becomes its original price too.
    if (u == 0 || d == 0) u = p;
    // The line the editor opened on: the totals shown since then reopened the grid.
    const qint64 id = m_editedLine;
    // The boxes count only while enabled, which is in price mode. When both are ticked the
    // whole-sale discount wins and the goods' own price is not changed for good.
    const bool wholeSale = cbZdzk->isEnabled() && cbZdzk->isChecked();
    const bool permanent = !wholeSale && cbYjgb->isEnabled() && cbYjgb->isChecked();
    Comm::RepriceSaleLine({id, p, q, d, u, wholeSale, permanent}, currentSaleNo);
    reopenOn(id);
    updateBottomHjje();
    // updateBottomHjje reads the lines again and can move the selection, so the edited line is
    // located once more.
    reopenOn(id);
    closeYxsp();
}

// Returns true when the key was used up. In price mode the cursor starts in the discount, so Enter
// moves on to the quantity and a second Enter there saves.
bool TF_PosMainForm::yxspKey(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Escape:
            closeYxsp();
            return true;
        case Qt::Key_F5:
            btnSaveClick();
            return true;
        case Qt::Key_F7:
            if (cbYjgb->isEnabled()) cbYjgb->toggle();
            return true;
        case Qt::Key_F8:
            if (cbZdzk->isEnabled()) cbZdzk->toggle();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (yxXsl->hasFocus()) {
                btnSaveClick();
            } else {
                focusNextChild();
            }
            return true;
        default:
            return false;
    }
}

// ---- gifts and deletions ----

void TF_PosMainForm::setZp() {
    const qint64 id = currentLineId();
    if (id == 0) return;
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_lsxssp SET t_zp = ?, ls_dj = 0, ls_taxdj = 0, ls_zje = 0, "
                                    "ls_zhje = 0, ls_je = 0, ls_dhdj = 0 WHERE id = ?"),
                     {QStringLiteral("(赠品)"), id});
    updateBottomHjje();
    reopenOn(id);
    tbh->setFocus();
}

void TF_PosMainForm::delCurrRec() {
    const qint64 id = currentLineId();
    if (id == 0) return;
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_lsxssp WHERE id = ?"), {id});
    reopenOn(0);
    tbh->setFocus();
}

void TF_PosMainForm::delAllRec() {
    // Asked before the question, so an empty sale shows no prompt.
    if (!hasLines()) return;
    if (!Prompt::Ask(QStringLiteral("您确定要删除所有信息吗！"))) return;
    deleteOpenLines();
    openGridViewData(currentSaleNo);
}

// ---- the member ----

void TF_PosMainForm::getHyGrid() {
    // The picker searches card number and both telephone numbers. One hit is picked without
    // showing a choice and runs the same path as a manual pick, ending in btnOK4Click.
    const QString text = hy_bh->text().trimmed();
    hyPicker->setSource(Q_Hyxx2->sql(), Q_Hyxx2->params(),
                        {GridColumn::text(QStringLiteral("hy_bh"), QStringLiteral("会员卡号"), 100),
                         GridColumn::text(QStringLiteral("hy_name"), QStringLiteral("会员姓名"), 100),
                         GridColumn::text(QStringLiteral("hy_tele"), QStringLiteral("固定电话"), 110),
                         GridColumn::text(QStringLiteral("hy_mobile"), QStringLiteral("移动电话"), 110),
                         GridColumn::text(QStringLiteral("hy_address"), QStringLiteral("联系地址"), 170)},
                        {QStringLiteral("hy_bh"), QStringLiteral("hy_tele"), QStringLiteral("hy_mobile")});
    hyPicker->search(text);
    const int found = hyPicker->grid->totalRowCount();
    if (found == 0) {
        hyPicker->hide();
        Prompt::Info(QStringLiteral("会员信息不存在！"));
        return;
    }
    if (found == 1) {
        hyPicker->grid->setCurrentRow(0);
        hyPicker->pick();
        return;
    }
    const QPoint at = hy_bh->mapTo(centralWidget(), QPoint(0, 0));
    // The picker is 230 high, so 243 above the field leaves a gap of 13: a field at y 300 puts it
    // at 57 to 287. Near the top or left edge it is held at 0.
    hyPicker->move(qMax(0, at.x() - 91), qMax(0, at.y() - 243));
    hyPicker->raise();
}

void TF_PosMainForm::btnOK4Click() {
    // setHyxx reads the card from this field, so it is filled first; the totals come last because
    // setHyxx reprices the lines.
    hy_bh->setText(m_listedCard);
    hyPicker->hide();
    setHyxx();
    updateBottomHjje();
}

// Loads the member whose card stands in hy_bh, shows the details and reprices this cashier's lines
// of the open sale. Prices entered in the line editor are replaced by the new customer's, except
// that a member day keeps ls_dj and changes the discount.
void TF_PosMainForm::setHyxx() {
    QString card = Comm::SanitizeInput(hy_bh->text().trimmed());
    // 0000 is the walk-in customer's card; an empty field and a password dialog that returns
    // nothing both end there.
    if (card.isEmpty()) card = QStringLiteral("0000");
    if (!m_listedCard.isEmpty() && card == m_listedCard && m_listedHasPassword) {
        if (MemberPassword::Ask(m_listedSn, m_listedCard, m_listedName).isEmpty())
            card = QStringLiteral("0000");
        Comm::argDocKind.clear();
    }
    // By card alone: a recalled sale keeps its member even when the card has lapsed since.
    const DBO::Rows r = DBO::OpenSelectSql(
        QStringLiteral("SELECT h.hy_sn, h.hl_sn, h.hy_name, l.hl_name, l.hl_zk, h.hy_jf, h.hy_zje, "
                       "h.hy_zhje, y.hh_name, "
                       "h.hy_tele, h.hy_mobile, h.hy_zjhm FROM jxc_hyxx h "
                       "LEFT JOIN jxc_hyfl l ON l.hl_sn = h.hl_sn LEFT JOIN jxc_hyyh y ON y.hh_sn = h.hh_sn "
                       "WHERE h.hy_bh = ? ORDER BY h.id LIMIT 1"),
        {card});
    // With no member found every field becomes empty, so nothing of the previous member stays on
    // screen or in the pricing.
    const auto field = [&](const char* f) {
        return r.isEmpty() ? QString() : r.text(0, QString::fromLatin1(f));
    };
    currentMemberSn = field("hy_sn");
    m_memberLevel = field("hl_sn");
    hyName->setText(field("hy_name"));
    hyLevel->setText(field("hl_name"));
    hyDiscount->setText(field("hl_zk"));
    hyPoints->setText(field("hy_jf"));
    hyTotal->setText(field("hy_zje"));
    hyMode->setText(field("hh_name"));
    hyTele->setText(field("hy_tele"));
    hyMobile->setText(field("hy_mobile"));
    hyId->setText(field("hy_zjhm"));
    hyBalance->setText(
        r.isEmpty() ? QString()
                    : Comm::NumText(r.num(0, "hy_zhje") + Comm::FirstDueConsumptionGift(currentMemberSn)));

    // Must follow the assignments above, since customer() reads the member number and the discount
    // text from them.
    const PosPricing::Customer c = customer();
    const DBO::Params open{currentSaleNo, Comm::adminName};
    // One transaction for the repricing, so a failure partway does not leave some lines at the old
    // customer's prices.
    Comm::Transaction tx;
    if (c.memberDay && c.realMember()) {
        // On a member day one factor replaces the discount of every line: 3 pieces at 20 with 0.9
        // get a price of 18 and an amount of 54. Gift lines are included, but their ls_dj is 0 and
        // so their amounts stay 0.
        DBO::ExecSqlText(
            QStringLiteral("UPDATE jxc_lsxssp SET ls_dzl = ?, ls_dhdj = ls_dj * ?, "
                           "ls_zje = ls_sl * ls_dj * ? WHERE gl_djh = ? AND a_name = ?"),
            {c.memberDayFactor, c.memberDayFactor, c.memberDayFactor, currentSaleNo, Comm::adminName});
    } else {
        const double level = c.levelDiscount();
        // COALESCE makes a null mark count as no gift; a plain comparison with '' would leave
        // those lines out of the repricing.
        const QString notGift = QStringLiteral(" AND COALESCE(t_zp, '') = ''");
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_lsxssp SET ls_dzl = ?, ls_zje = ls_sl * ls_dj * ?, "
                                        "ls_dhdj = ls_dj * ? WHERE gl_djh = ? AND a_name = ?") +
                             notGift,
                         {level, level, level, currentSaleNo, Comm::adminName});
        // DISTINCT because the update below covers all non-gift lines of a goods at once; goods on
        // several lines need pricing once.
        const DBO::Rows goods = DBO::OpenSelectSql(
            QStringLiteral("SELECT DISTINCT g_sn FROM jxc_lsxssp WHERE gl_djh = ? AND a_name = ?") + notGift,
            open);
        for (int i = 0; i < goods.count(); ++i) {
            const QString gSn = goods.text(i, "g_sn");
            const PosPricing::Price p = PosPricing::Repriced(PosSale::ReadGoodsFacts(gSn, m_memberLevel), c);
            // Overrides the level discount just written with the price and discount worked out for
            // this goods. The amount is rebuilt from the stored quantity, so lines from scale
            // labels follow the new price as well.
            DBO::ExecSqlText(
                QStringLiteral("UPDATE jxc_lsxssp SET ls_dj = ?, ls_dzl = ?, ls_dhdj = ?, "
                               "ls_zje = ls_sl * ? WHERE gl_djh = ? AND a_name = ? AND g_sn = ?") +
                    notGift,
                {p.price, p.discount, p.price * p.discount, p.price * p.discount, currentSaleNo,
                 Comm::adminName, gSn});
        }
    }
    tx.commit();
    openGridViewData(currentSaleNo);
}

void TF_PosMainForm::menuHyxfClick() {
    // A top-up needs a real member: no member and the walk-in customer are both refused.
    if (currentMemberSn.isEmpty() || currentMemberSn == PosPricing::kWalkInSn) {
        Prompt::Info(QStringLiteral("请先选中会员，然后才能充值！"));
        return;
    }
    bool done = false;
    {
        // The dialog gets the member through argMode and answers "ok" in argCaller. The answer is
        // copied to done inside the guard's scope, before the guard ends.
        Comm::ArgGuard args{{Comm::argMode, currentMemberSn}, {Comm::argCaller, QString()}};
        Modal::Show(*F_Hyxf());
        done = Comm::argCaller == QLatin1String("ok");
    }
    if (!done) return;
    hyBalance->setText(
        DBO::QueryValue(QStringLiteral("SELECT hy_zhje FROM jxc_hyxx WHERE hy_sn = ? ORDER BY id LIMIT 1"),
                        {currentMemberSn}));
    Prompt::Info(QStringLiteral("会员充值成功！"));
}

// Handles the selling half's events; true means the event is used up, false lets it go on to the
// widget.
bool TF_PosMainForm::sellingEvent(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const auto isEnter = [event] {
        const int key = static_cast<QKeyEvent*>(event)->key();
        return key == Qt::Key_Return || key == Qt::Key_Enter;
    };
    if (watched == tbh) {
        // Focus returning to the goods field closes both panels. Code that opens one must
        // therefore move the focus into it afterwards, as setFilterGoods and posYxsp do.
        if (type == QEvent::FocusIn) {
            RzPanel_Goods->hide();
            RzPanel_Yxsp->hide();
        } else if (type == QEvent::KeyRelease && isEnter()) {
            QString text = tbh->text().trimmed();
            // Scanners that append a remark after a full-width comma send only the code here.
            const qsizetype cut = text.indexOf(QChar(0xFF0C));
            if (cut >= 0) text = text.left(cut);
            if (!text.isEmpty()) setFilterGoods(text);
            return true;
        }
        return false;
    }
    if (watched == hy_bh && type == QEvent::KeyPress && isEnter()) {
        getHyGrid();
        return true;
    }
    // The null test covers events that arrive before buildSellingPanels has made the grid.
    if (cxGrid1 && watched == cxGrid1->view() && type == QEvent::KeyRelease && isEnter()) {
        selectGoods();
        return true;
    }
    if (type == QEvent::MouseButtonPress && RzPanel_Yxsp && RzPanel_Yxsp->isVisible() &&
        watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        // A click on the sale lines or the panel around them closes the editor without saving. The
        // event is not used up, so the click still selects its row.
        if (w == RzPanel_Middle || cxGrid2->isAncestorOf(w)) closeYxsp();
    }
    // On release the field already holds the new character, so the other field can be worked out
    // from it.
    if (type == QEvent::KeyRelease && (watched == yxZk || watched == yxDj)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool typing = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete ||
                            (!key->text().isEmpty() && key->text().at(0).isPrint());
        // Tab, Enter and the arrow keys do not count as typing, so moving through the fields does
        // not change which one btnSaveClick treats as entered last.
        if (typing) m_priceTypedLast = watched == yxDj;
        // Each field is derived from the other and the original price: with 10, a discount of 0.85
        // gives 8.5 and a price of 7 gives 0.7. An original price of 0 or less cannot be divided
        // by, so the discount becomes 1.
        const double u = yxYj->value();
        if (watched == yxZk)
            yxDj->setValue(Comm::RoundAmount(yxZk->value() * u, 2));
        else
            yxZk->setValue(u <= 0 ? 1 : Comm::RoundAmount(yxDj->value() / u, 4));
    }
    return false;
}
