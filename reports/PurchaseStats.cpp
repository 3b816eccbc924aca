/*
 * Turns the choices of a purchase filter dialog into conditions on the ledger, and builds the SQL
 * and grid columns that show purchase figures by line or by goods. PurchaseFilter::take() reads
 * back the dialog described by PurchaseFilterSetup(), and applyToLedger() adds its values to a
 * ReportSearch under ledger alias `a`. PurchaseSummedSql() then sorts the conditions by the tables
 * they read and may reorder the search's values. So conditions are added before that call, and the
 * SQL is run with s.params as the call leaves them.
 */
#include "reports/PurchaseStats.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>

#include "core/database/CommSanitize.h"
#include "core/state/CommArgs.h"
#include "kit/CommCombos.h"
#include "kit/report/PrintDocument.h"

StatsFilterSetup PurchaseFilterSetup(const QString& className, const QString& handlerLabel,
                                     const QStringList& kinds) {
    StatsFilterSetup s;
    s.className = className;
    s.title = QStringLiteral("查找");
    s.partyLabel = QStringLiteral("供 货 商：");
    s.partyField = QStringLiteral("tGhs");
    s.partyPanel = QStringLiteral("RzPanel_Ghs");
    // Suppliers marked ghs_forbid are left out of the picker.
    s.partySql = QStringLiteral("SELECT * FROM jxc_ghsxx WHERE ghs_forbid = 0 ORDER BY id");
    s.partyColumns = {GridColumn::text("ghs_sn", "编号", 70), GridColumn::text("ghs_name", "供货商名称", 160),
                      GridColumn::text("ghs_jm", "简码", 70)};
    s.partySearch = {QStringLiteral("ghs_name"), QStringLiteral("ghs_jm"), QStringLiteral("ghs_sn")};
    s.snField = QStringLiteral("ghs_sn");
    s.nameField = QStringLiteral("ghs_name");
    s.slot = &Comm::argGhsSn;
    // take() finds these boxes by the names comUser, comDj and comCk and recognises "no choice" by
    // the texts 所有业务员 and 所有单据. A renamed box or a changed text must be changed there too, and
    // `kinds` has to carry 所有单据 for its entry to mean no condition.
    s.combos = {
        {QStringLiteral("comUser"), handlerLabel,
         [](QComboBox* box) {
             Comm::FillStaffCombo(box, QStringLiteral("u_cg"), QStringLiteral("所有业务员"));
         }},
        {QStringLiteral("comDj"), QStringLiteral("单      据："), FixedItems(kinds)},
        {QStringLiteral("comCk"), QStringLiteral("仓        库："), Comm::FillOperatorWarehouseCombo}};
    return s;
}

void PurchaseFilter::take(const StatsFilterDialog& dialog) {
    const QString handlerText = dialog.combo(QStringLiteral("comUser"))->currentText();
    const QString kindText = dialog.combo(QStringLiteral("comDj"))->currentText();
    QComboBox* warehouse = dialog.combo(QStringLiteral("comCk"));
    supplierText = Comm::SanitizeInput(dialog.party->text().trimmed());
    handler = handlerText == QStringLiteral("所有业务员") ? QString() : handlerText;
    kind = kindText == QStringLiteral("所有单据") ? QString() : kindText;
    // A box with nothing selected has index -1 and gives an empty key; the key "-1" of a selected
    // entry is turned into the same empty value below.
    const QString key =
        warehouse->currentIndex() < 0 ? QString() : Comm::CxComboKey(warehouse, warehouse->currentIndex());
    warehouseKey = key == QLatin1String("-1") ? QString() : key;
}

void PurchaseFilter::applyToLedger(ReportSearch& s, bool kinds) const {
    if (!handler.isEmpty()) s.where(QStringLiteral("a.u_name = ?"), {handler});
    if (!warehouseKey.isEmpty()) s.where(QStringLiteral("a.ck_sn = ?"), {warehouseKey});
    // Handler and warehouse apply in either case; `kinds` decides just about the flag. The flags
    // are written as literals, so they add no value to the search, and a kind other than the two
    // named adds no condition.
    if (!kinds) return;
    if (kind == QStringLiteral("进货单")) s.where(QStringLiteral("a.gl_flag = 'cj'"));
    if (kind == QStringLiteral("退货单")) s.where(QStringLiteral("a.gl_flag = 'ct'"));
}

ReportSearch& BareDatePeriod(ReportSearch& s, const QString& column) {
    // The end is cut to its first ten characters, so "2024-05-31 23:59:59" is compared as
    // "2024-05-31". Both "%1" take the column, and the two values follow the order of the two "?".
    return s.where(QStringLiteral("%1 >= ? AND %1 <= ?").arg(column), {s.from, s.end.left(10)});
}

namespace {
GridColumn purchaseMoney(const char* field, const char* caption, int width = 80) {
    return GridColumn::number(QString::fromLatin1(field), QString::fromUtf8(caption), QStringLiteral("0.00"),
                              width);
}
}  // namespace

std::vector<GridColumn> PurchaseLedgerColumns(const char* countCaption) {
    // The caption stands in the footer of the number column and the count in the date column
    // beside it. Unit prices and the tax rate get no sum, since adding them up means nothing.
    return {GridColumn::text("gl_djh", "单号", 130).footerText(QString::fromUtf8(countCaption)),
            GridColumn::text("gl_kdrq", "日期", 100).count({}),
            GridColumn::text("ghs_name", "供货商", 120),
            GridColumn::text("g_sn", "商品编号", 90),
            GridColumn::text("g_name", "商品名称", 130),
            GridColumn::text("ck_name", "仓库", 70),
            GridColumn::text("dw_name", "单位", 45),
            purchaseMoney("gl_dj", "单价"),
            GridColumn::number("gl_sl", "数量", {}, 70).sum(),
            purchaseMoney("gl_je", "金额", 90).sum(),
            GridColumn::number("gl_tax", "税率", QStringLiteral("0.00"), 50),
            purchaseMoney("gl_taxdj", "含税单价"),
            purchaseMoney("gl_taxje", "税额").sum(),
            purchaseMoney("gl_zje", "总金额", 100).sum(),
            GridColumn::text("gg_name", "规格型号", 80),
            GridColumn::text("color_name", "颜色", 60),
            GridColumn::text("u_name", "经办人", 70),
            GridColumn::hidden("id")};
}

std::vector<GridColumn> PurchaseGoodsColumns() {
    // The field names are the aliases PurchaseGoodsSql() selects (gname, sl, je and so on), so the
    // two must change together.
    return {GridColumn::text("g_sn", "商品编号", 90).footerText(QStringLiteral("品种合计：")),
            GridColumn::text("gname", "商品名称", 140).count({}),
            GridColumn::text("dwname", "单位", 45),
            GridColumn::text("ggname", "规格型号", 80),
            GridColumn::text("colorname", "颜色", 60),
            GridColumn::number("sl", "数量", {}, 70).sum(),
            purchaseMoney("je", "金额").sum(),
            purchaseMoney("taxje", "税额").sum(),
            purchaseMoney("zje", "总金额", 90).sum(),
            GridColumn::text("ghsname", "供货商名称", 120)};
}

QString PurchaseLedgerFrom() {
    // The inner joins drop ledger rows whose goods or warehouse has no record, while the left join
    // keeps rows without a supplier record. PurchaseSummedSql() searches for the opening " FROM
    // jxc_goodslist a " literally, spaces included.
    return QStringLiteral(
        " FROM jxc_goodslist a JOIN jxc_goods g ON g.g_sn = a.g_sn JOIN jxc_ckxx c ON c.ck_sn = a.ck_sn "
        "LEFT JOIN jxc_ghsxx h ON h.ghs_sn = a.ghs_sn ");
}

namespace {
// The search's conditions split by the tables they read: those on the ledger rows alone and those on
// the joined goods, warehouse or supplier alone. Values are bound in the order their "?" appear.
struct SplitSearch {
    QStringList ledger, joined;
    DBO::Params ledgerParams, joinedParams;
    bool mixed = false;  // a condition reads the ledger and a joined table together
};

SplitSearch splitByTable(const ReportSearch& s) {
    // Captures the alias before a dot: "a.ck_sn = ?" gives "a". Names without an alias are not
    // seen.
    static const QRegularExpression alias(QStringLiteral("\\b([A-Za-z_]\\w*)\\.[A-Za-z_]"));
    SplitSearch out;
    int next = 0;
    for (const QString& c : s.conditions) {
        const int count = static_cast<int>(c.count(QLatin1Char('?')));
        // Each condition takes as many values as it has "?". With conditions of two, one and one
        // placeholders, the third starts at value 3. A "?" that is not a placeholder would shift
        // the values of all later conditions.
        const DBO::Params values = s.params.mid(next, count);
        next += count;
        bool ledger = false, joined = false;
        for (auto it = alias.globalMatch(c); it.hasNext();) {
            const QString name = it.next().captured(1);
            if (name == QLatin1String("a")) ledger = true;
            if (name == QLatin1String("g") || name == QLatin1String("c") || name == QLatin1String("h"))
                joined = true;
        }
        // A condition naming none of g, c and h goes to the ledger list, so it has to be valid
        // inside the inner query, where `a` is the one table.
        if (ledger && joined) out.mixed = true;
        (joined ? out.joined : out.ledger) << c;
        (joined ? out.joinedParams : out.ledgerParams) << values;
    }
    return out;
}

QString whereOf(const QStringList& conditions) {
    // The conditions are joined without added brackets, so one containing OR must bring its own.
    return conditions.isEmpty() ? QString()
                                : QStringLiteral("WHERE ") + conditions.join(QStringLiteral(" AND "));
}
}  // namespace

QString PurchaseSummedSql(ReportSearch& s, const QString& select, const QString& joins, const QString& tail) {
    const SplitSearch split = splitByTable(s);
    // A mixed condition fits neither the inner nor the outer query, so the rows are joined
    // unsummed and s.params keeps its order.
    if (split.mixed)
        return QStringLiteral("SELECT ") + select + PurchaseLedgerFrom() + joins + s.whereClause() + tail;
    // The ledger rows are summed per goods, warehouse and supplier first, so the names are joined to
    // those sums instead of to every row; the sums keep the ledger's column names.
    const QString sums = QStringLiteral(
                             "(SELECT a.g_sn, a.ck_sn, a.ghs_sn, MAX(a.g_name) AS g_name, MAX(a.dw_name) AS "
                             "dw_name, MAX(a.gg_name) AS gg_name, MAX(a.color_name) AS color_name, "
                             "MAX(a.ghs_name) AS ghs_name, SUM(a.gl_sl) AS gl_sl, SUM(a.gl_zje) AS gl_zje, "
                             "SUM(a.gl_je) AS gl_je, SUM(a.gl_taxje) AS gl_taxje FROM jxc_goodslist a ") +
                         whereOf(split.ledger) + QStringLiteral(" GROUP BY a.g_sn, a.ck_sn, a.ghs_sn) a");
    QString from = PurchaseLedgerFrom();
    // The sums are again called `a`, so select, joins and the remaining conditions work unchanged.
    // If the searched text no longer matched PurchaseLedgerFrom(), nothing would be replaced and
    // the ledger conditions would drop out.
    from.replace(QStringLiteral(" FROM jxc_goodslist a "),
                 QStringLiteral(" FROM ") + sums + QLatin1Char(' '));
    // The inner query stands in FROM, ahead of the outer WHERE, so its values come first.
    // `select`, `joins` and `tail` can have no "?" of their own, as no value is kept for them.
    s.params = split.ledgerParams + split.joinedParams;
    // Filtering on goods, warehouse or supplier after summing gives the same totals, because each
    // summed row belongs to one of each and is kept or dropped whole.
    return QStringLiteral("SELECT ") + select + from + joins + whereOf(split.joined) + tail;
}

QString PurchaseGoodsSql(ReportSearch& s) {
    // Goods bought from several suppliers stay one row; MAX then shows the supplier name that
    // sorts last.
    return PurchaseSummedSql(
        s,
        QStringLiteral("a.g_sn, MAX(a.g_name) AS gname, MAX(a.dw_name) AS dwname, MAX(a.gg_name) AS ggname, "
                       "MAX(a.color_name) AS colorname, MAX(a.ghs_name) AS ghsname, SUM(a.gl_sl) AS sl, "
                       "SUM(a.gl_zje) AS zje, SUM(a.gl_je) AS je, SUM(a.gl_taxje) AS taxje"),
        {}, QStringLiteral(" GROUP BY a.g_sn ORDER BY a.g_sn"));
}

void ShowPurchaseDocument(const QString& number) {
    if (!number.startsWith(QLatin1String("CJ")) && !number.startsWith(QLatin1String("CT"))) return;
    DocPrint::PrintSavedDocument(number);
}
