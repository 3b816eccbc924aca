/*
 * Describes five demo document kinds as data and gives them a window with a simplified posting
 * step. base() fills in what the kinds share, and each kind function then adds or replaces
 * settings, so its assignments have to follow the base() call. The finished description goes to
 * DocumentWindow, while TF_DocDemo supplies the header values to save, the posting step and the
 * line for a scanned article. Through refuseFor and posted a test can block a posting or see which
 * ones went through.
 */
#include "tests/kit/DocKinds.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

#include "core/database/CommErrors.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/SqlRowModel.h"
#include "platform/KeyedCombo.h"
#include "platform/NumberEdit.h"

namespace {

using F = DocColumn::Format;
using S = ShownWhen;
constexpr auto kSum = GridColumn::Footer::Sum;
constexpr auto kCount = GridColumn::Footer::Count;

// What every demo kind shares: its tables named by prefix, the audit columns and the texts that
// say which kind it is.
DocumentKind base(const QString& unit, const QString& title, const QString& prefix, const QString& header,
                  const QString& lines, const QString& stem, const QString& dateColumn) {
    // stem ends in an underscore and is joined directly to column suffixes, so db_ gives db_note.
    // unit also becomes part of the class name: kcdb gives TF_Demo_kcdb.
    DocumentKind k;
    k.unit = unit;
    k.className = QStringLiteral("TF_Demo_") + unit;
    k.title = title;
    k.prefix = prefix;
    k.headerTable = header;
    k.lineTable = lines;
    // pendingColumns() names gl_djh directly, so a kind with another number column would need a
    // change there too.
    k.numberColumn = QStringLiteral("gl_djh");
    k.statusColumns(stem);
    k.dateColumn = dateColumn;
    k.noteColumn = stem + QStringLiteral("note");
    k.linePrefix = stem;
    k.resolvesNumberClash = false;
    // The captions, staff flag and rights module are defaults for stock documents. The transfer
    // replaces the warehouse caption, the sale the staff flag and rights module.
    k.warehouseCaption = QStringLiteral("仓库：");
    k.dateCaption = QStringLiteral("日期：");
    k.dateFieldName = QStringLiteral("dateCg");
    k.staffFlag = QStringLiteral("u_kc");
    k.rightsModule = QStringLiteral("kcgl");
    // title comes without the closing 单, because the texts add it: 库存调拨 becomes 待审核库存调拨单.
    k.pendingTab = QStringLiteral("待审核") + title + QStringLiteral("单");
    k.askAuditAtOnce = title + QStringLiteral("单保存后将直接审核，是否确认保存？");
    k.askStaysPending = title + QStringLiteral("单保存后处于“未审核”状态，是否确认保存？");
    k.logPending = QStringLiteral("增加未审核") + title + QStringLiteral("单");
    k.logDelete = QStringLiteral("删除") + title + QStringLiteral("单：");
    k.logDeleteLast = QStringLiteral("因删除单据的所有商品而删除") + title + QStringLiteral("单：");
    k.listReportTitle = title + QStringLiteral("审核单据清单");
    k.explanation =
        QStringLiteral("说明：“待审核”的") + title + QStringLiteral("单审核后才能使库存发生变化。");
    k.templateName = [] { return QStringLiteral("kcdbd.fr3"); };
    // The aliases a and g are fixed here, so a statement that uses this list must define both.
    k.lineSelect = QStringLiteral("a.*, g.g_name, g.dw_name, g.gg_name, g.color_name");
    // This is an SQL expression kept as text. 0 means nothing is owed; the sale puts a calculation
    // in its place.
    k.owedExpr = QStringLiteral("0");
    k.texts.addGoods = QStringLiteral("添加商品(F2)");
    return k;
}

std::vector<DocColumn> goodsColumns() {
    return {{"g_sn", "商品编号", F::Text, 90},
            {"g_name", "商品名称", F::Text, 130},
            {"dw_name", "单位", F::Text, 45}};
}

// Quantity, price and amount of a line kind that has all three.
std::vector<DocColumn> pricedColumns(const QString& p) {
    // p is the stem with its underscore, so ls_ gives ls_sl, ls_dj and ls_zje. Price and amount
    // carry S::Price, which ties their display to a condition, while the quantity is always shown.
    std::vector<DocColumn> c = goodsColumns();
    c.push_back({p + "sl", "数量", F::Qty, 60, S::Always, true, kSum});
    c.push_back({p + "dj", "单价", F::Price, 70, S::Price, true});
    c.push_back({p + "zje", "金额", F::Amount, 85, S::Price, false, kSum});
    return c;
}

// Callers insert their own columns by position, so the order matters: counted from zero, the
// warehouse is at 2 and the operator at 3. Both arguments are full column names, not stems.
std::vector<DocColumn> pendingColumns(const QString& dateColumn, const QString& note) {
    return {{"gl_djh", "单据号", F::Text, 140, S::Always, false, kCount},
            {dateColumn, "日期", F::Text, 95},
            {"ck_name", "仓库", F::Text, 80},
            {"u_name", "经办人", F::Text, 75},
            {note, "备注", F::Text, 80}};
}

}  // namespace

DocumentKind TransferDemoKind() {
    DocumentKind k = base(QStringLiteral("kcdb"), QStringLiteral("库存调拨"), QStringLiteral("DB"),
                          QStringLiteral("jxc_kcdbd"), QStringLiteral("jxc_dbsp"), QStringLiteral("db_"),
                          QStringLiteral("db_dbrq"));
    k.stockDocument();
    // headerValues() saves the first warehouse combo to ck_out and, because warehouse2Column is
    // set, the second one to ck_in.
    k.warehouseColumn = QStringLiteral("ck_out");
    k.warehouseCaption = QStringLiteral("调出仓库：");
    k.warehouse2Column = QStringLiteral("ck_in");
    k.warehouse2Caption = QStringLiteral("调入仓库：");
    // Both warehouses by name; the operator binding follows the warehouse goods leave.
    k.pendingStatement = QStringLiteral(
        "SELECT a.*, c.ck_name, c.ck_asn, e.ck_name AS ck_in_name, d.u_name FROM jxc_kcdbd a "
        "LEFT JOIN jxc_ckxx c ON c.ck_sn = a.ck_out LEFT JOIN jxc_ckxx e ON e.ck_sn = a.ck_in "
        "LEFT JOIN jxc_user d ON d.u_sn = a.u_sn WHERE a.db_status = 0");
    k.pendingKeyColumns = {QStringLiteral("gl_djh"), QStringLiteral("ck_name"), QStringLiteral("ck_in_name"),
                           QStringLiteral("db_note")};
    k.lineColumns = k.pendingLineColumns = pricedColumns(QStringLiteral("db_"));
    k.pendingColumns = pendingColumns(QStringLiteral("db_dbrq"), QStringLiteral("db_note"));
    // Position 3 puts the receiving warehouse right after the sending one and before the operator.
    k.pendingColumns.insert(k.pendingColumns.begin() + 3, {"ck_in_name", "调入仓库", F::Text, 80});
    return k;
}

DocumentKind MemberSaleDemoKind() {
    DocumentKind k = base(QStringLiteral("spxs"), QStringLiteral("商品销售"), QStringLiteral("XS"),
                          QStringLiteral("jxc_lsxsd"), QStringLiteral("jxc_lsxssp"), QStringLiteral("ls_"),
                          QStringLiteral("ls_xsrq"));
    k.resolvesNumberClash = true;
    k.memberParty(QStringLiteral("客户："));
    k.partyAllText = QStringLiteral("全部客户");
    k.partyAllCheck = QStringLiteral("查询全部客户");
    k.partyCurrentText = QStringLiteral("当前客户");
    k.partyList = [](const QString&) {
        // One model serves every call and belongs to qApp, so callers must not delete it, and
        // windows open together share its rows. Setting the query and opening it again on each
        // call picks up members added since the last one.
        static SqlRowModel* members = new SqlRowModel(qApp);
        members->setQuery(QStringLiteral("SELECT * FROM jxc_hyxx ORDER BY id"));
        members->open();
        return members;
    };
    k.partyColumns = {GridColumn::text("hy_sn", "编号", 70), GridColumn::text("hy_name", "会员姓名", 120),
                      GridColumn::text("hy_mobile", "移动电话", 100)};
    k.partySearchFields = {QStringLiteral("hy_name"), QStringLiteral("hy_jm"), QStringLiteral("hy_sn"),
                           QStringLiteral("hy_mobile")};
    k.rules = {PriceRight::SalePrice, QStringLiteral("xs")};
    k.rightsModule = QStringLiteral("xsgl");
    k.staffFlag = QStringLiteral("u_xs");
    k.settlementKind = QStringLiteral("xs");
    // With ls_yfje 100, ls_sfje 60 and ls_yhje 5 this gives 35. The alias a must be the header
    // table, and a NULL in any of the three makes the result NULL.
    k.owedExpr = QStringLiteral("a.ls_yfje - a.ls_sfje - a.ls_yhje");
    // The setting is read on each call, not when the kind is built, so a later change takes effect
    // without building the kind again.
    k.dateWithTime = [] { return Comm::settings.saleDateWithTime(); };
    k.texts.due = QStringLiteral("应收金额：");
    k.texts.paid = QStringLiteral("实收金额：");
    k.texts.account = QStringLiteral("同时选择收款账户：");
    k.lineColumns = k.pendingLineColumns = pricedColumns(QStringLiteral("ls_"));
    k.pendingColumns = pendingColumns(QStringLiteral("ls_xsrq"), QStringLiteral("ls_note"));
    // Position 2 puts the customer between date and warehouse.
    k.pendingColumns.insert(k.pendingColumns.begin() + 2, {"hy_name", "客户", F::Text, 100});
    k.pendingColumns.push_back({"ls_yfje", "应收金额", F::Amount, 72, S::Price, false, kSum});
    return k;
}

DocumentKind ReceiptDemoKind() {
    DocumentKind k = base(QStringLiteral("cgrk"), QStringLiteral("商品入库"), QStringLiteral("RK"),
                          QStringLiteral("jxc_rkd"), QStringLiteral("jxc_rksp"), QStringLiteral("rk_"),
                          QStringLiteral("rk_rq"));
    k.supplierParty();
    // Without the money panel headerValues() leaves out yfje and sfje. The lines match that and
    // show a quantity but no price or amount.
    k.moneyPanel = false;
    k.lineColumns = goodsColumns();
    k.lineColumns.push_back({"rk_sl", "入库数量", F::Qty, 70, S::Always, true, kSum});
    // Copied only after the quantity column was added, as an earlier copy would lack it.
    k.pendingLineColumns = k.lineColumns;
    k.pendingColumns = pendingColumns(QStringLiteral("rk_rq"), QStringLiteral("rk_note"));
    return k;
}

// Has the same shape as the overflow kind below: a stock document with priced lines. Only the
// unit, title, prefix, tables and column stem differ, so a change to one usually belongs in the
// other.
DocumentKind LossDemoKind() {
    DocumentKind k = base(QStringLiteral("spbs"), QStringLiteral("商品报损"), QStringLiteral("BS"),
                          QStringLiteral("jxc_bsd"), QStringLiteral("jxc_bssp"), QStringLiteral("bs_"),
                          QStringLiteral("bs_bsrq"));
    k.stockDocument();
    k.lineColumns = k.pendingLineColumns = pricedColumns(QStringLiteral("bs_"));
    k.pendingColumns = pendingColumns(QStringLiteral("bs_bsrq"), QStringLiteral("bs_note"));
    return k;
}

DocumentKind OverflowDemoKind() {
    DocumentKind k = base(QStringLiteral("spby"), QStringLiteral("商品报溢"), QStringLiteral("BY"),
                          QStringLiteral("jxc_byd"), QStringLiteral("jxc_bysp"), QStringLiteral("by_"),
                          QStringLiteral("by_byrq"));
    k.stockDocument();
    k.lineColumns = k.pendingLineColumns = pricedColumns(QStringLiteral("by_"));
    k.pendingColumns = pendingColumns(QStringLiteral("by_byrq"), QStringLiteral("by_note"));
    return k;
}

// The kind is taken by value and moved on, so the result of a kind function can be passed in
// directly without another copy.
TF_DocDemo::TF_DocDemo(DocumentKind kind, QWidget* parent) : DocumentWindow(std::move(kind), parent) {}

// Reads the header fields from the controls when called. The argument is ignored and the document
// number is not among the returned values, so the caller has to add it.
DBO::FieldValues TF_DocDemo::headerValues(const QString&) {
    const DocumentKind& k = kind();
    DBO::FieldValues v{{k.warehouseColumn, KeyedCombo::currentKey(comCk)},
                       {k.dateColumn, documentDate()},
                       {QStringLiteral("u_sn"), KeyedCombo::currentKey(comUser)},
                       {k.noteColumn, tnote->text().trimmed()}};
    // The second warehouse, the party and the money fields are added only if the kind has them,
    // since a header table without such columns could not store them.
    if (!k.warehouse2Column.isEmpty()) v.push_back({k.warehouse2Column, KeyedCombo::currentKey(comCk2)});
    if (k.party != PartyKind::None) v.push_back({k.partyHeaderColumn, partySn()});
    if (k.moneyPanel) {
        v.push_back({line(QStringLiteral("yfje")), tyfje->value()});
        v.push_back({line(QStringLiteral("sfje")), tsfje->value()});
    }
    return v;
}

// Refusal comes before recording, so posted holds only numbers that went through. No stock is
// changed, and refuseFor has to be filled before the audit that should fail.
void TF_DocDemo::post(const QString& number) {
    if (refuseFor.contains(number)) throw Comm::Refusal(QStringLiteral("库存不足，不能审核：") + number);
    posted << number;
}

// Turns a scan into a document line: the first scan of an article inserts a line, a repeated one
// raises the quantity of the line already there. goods must hold at least one row, and only the
// first is used.
QString TF_DocDemo::addScannedGoods(const DBO::Rows& goods) {
    const DocumentKind& k = kind();
    // Table and column names cannot be bound as statement parameters, so they are checked before
    // they go into the text.
    const QString table = DBO::CheckedIdentifier(k.lineTable);
    const QString goodsSn = goods.text(0, QStringLiteral("g_sn"));
    const double price = goods.num(0, QStringLiteral("g_jj"));
    // Line tables differ: one without an amount column gets only its quantity updated on a
    // repeated scan.
    const bool priced = DBO::ColumnExists(k.lineTable, line(QStringLiteral("zje")));
    // The operator's name is part of the search, so a scan does not raise a line entered by
    // someone else. If several lines match, the one with the lowest id is used.
    const DBO::Rows mine = DBO::OpenSelectSql(
        QStringLiteral("SELECT * FROM %1 WHERE %2 = ? AND a_name = ? AND g_sn = ? ORDER BY id")
            .arg(table, DBO::CheckedIdentifier(k.numberColumn)),
        {currentDocNo, Comm::adminName, goodsSn});
    if (!mine.isEmpty()) {
        // The amount follows from the price stored in the line, not from g_jj, so a price changed
        // since the first scan is kept. A line with quantity 2 at price 5 becomes quantity 3 with
        // amount 15.
        const double sl = mine.num(0, line(QStringLiteral("sl"))) + 1;
        DBO::ExecSqlText(
            QStringLiteral("UPDATE %1 SET %2 = ? WHERE id = ?").arg(table, line(QStringLiteral("sl"))),
            {sl, mine.value(0, QStringLiteral("id"))});
        if (priced)
            DBO::ExecSqlText(
                QStringLiteral("UPDATE %1 SET %2 = ? WHERE id = ?").arg(table, line(QStringLiteral("zje"))),
                {sl * mine.num(0, line(QStringLiteral("dj"))), mine.value(0, QStringLiteral("id"))});
        return mine.text(0, QStringLiteral("id"));
    }
    // A new line starts with quantity 1, so price and amount are equal: a g_jj of 8 gives 8 for
    // both. Each further column is added only if the line table has it.
    DBO::FieldValues v{{k.numberColumn, currentDocNo},
                       {QStringLiteral("g_sn"), goodsSn},
                       {QStringLiteral("a_name"), Comm::adminName},
                       {line(QStringLiteral("sl")), 1}};
    // The sales line has the full set of price columns, the others price and amount at most.
    for (const auto& [stem, value] : std::initializer_list<std::pair<const char*, double>>{{"dj", price},
                                                                                           {"zje", price},
                                                                                           {"taxdj", price},
                                                                                           {"je", price},
                                                                                           {"dzl", 1},
                                                                                           {"tax", 0},
                                                                                           {"taxje", 0}})
        if (DBO::ColumnExists(k.lineTable, line(QString::fromLatin1(stem))))
            v.push_back({line(QString::fromLatin1(stem)), value});
    // The id goes back as text, as for an existing line, so the caller can treat both cases alike.
    return QString::number(DBO::InsertFieldValues(k.lineTable, v));
}

#include "moc_DocKinds.cpp"
