#include "reports/StockMovement.h"

#include <algorithm>
#include <cmath>

#include "core/database/LatestRows.h"
#include "core/state/CommRights.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/SqlRowModel.h"

namespace StockMovement {

namespace {

const QString kDiscountGoods = QStringLiteral("00000000");

const char* const kQty = "gl.gl_sl";
const char* const kNegQty = "-gl.gl_sl";

// SQL text with the values of its placeholders, in the order they stand.
using Sql = Comm::SqlPart;

// Conditions joined by AND, each with its values.
struct Conditions {
    QStringList terms;
    DBO::Params params;
    void add(const QString& term, const DBO::Params& values = {}) {
        terms << term;
        params << values;
    }
    QString joined() const { return terms.join(QStringLiteral(" AND ")); }
};

QString col(const QString& alias, const char* column) {
    return alias.isEmpty() ? QString::fromLatin1(column) : alias + QLatin1Char('.') + QLatin1String(column);
}

void addKeyword(Conditions& c, const Filter& f, const QString& alias) {
    if (f.keyword.isEmpty()) return;
    QStringList any;
    for (const char* column : {"g_sn", "g_jm", "g_name", "gg_name"}) {
        if (f.exact) {
            any << col(alias, column) + QStringLiteral(" = ?");
            c.params << f.keyword;
        } else {
            any << DBO::Dialect::ContainsCI(col(alias, column));
            c.params << DBO::Dialect::ContainsParam(f.keyword);
        }
    }
    c.terms << QLatin1Char('(') + any.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// The chosen warehouse alone, or with every warehouse those bound to a bound operator. Written as IN
// over the warehouse table so it also reads right unqualified inside the latest-row statement.
void addWarehouse(Conditions& c, const Filter& f, const QString& alias) {
    const QString column = col(alias, "ck_sn");
    if (f.warehouseKey != QLatin1String("-1"))
        return c.add(column + QStringLiteral(" = ?"), {f.warehouseKey});
    if (!Comm::settings.operatorWarehouseBinding() || Comm::roleSn == Comm::kAdminRoleSn) return;
    c.add(column + QStringLiteral(" IN (SELECT bw.ck_sn FROM jxc_ckxx bw WHERE %1)")
                       .arg(Comm::OperatorListCondition(QStringLiteral("bw.ck_asn"))),
          {Comm::OperatorListParam(Comm::adminSn)});
}

void addClass(Conditions& c, const Filter& f, const QString& column) {
    if (f.classSn.isEmpty()) return;
    c.add(column + QStringLiteral(" LIKE ?"), {DBO::Dialect::PrefixParam(f.classSn)});
}

void addPeriod(Conditions& c, const Filter& f, const QString& column) {
    c.add(column + QStringLiteral(" >= ? AND ") + column + QStringLiteral(" <= ?"),
          {f.from, f.to + QStringLiteral(" 23:59:59")});
}

QString kindCondition(const Kind& k, bool withQuantity = true) {
    QString cond = QStringLiteral("gl.gl_flag = '%1'").arg(QLatin1String(k.flag));
    if (withQuantity && *k.quantity) cond += QStringLiteral(" AND gl.gl_sl ") + QLatin1String(k.quantity);
    return cond;
}

bool hasCostVariant(const Kind& k) { return k.costPrice != nullptr; }

// The columns every detail row carries, after its side's six figures.
const QString kDetailTail = QStringLiteral(
    "gl.gl_kc, gl.gl_pjjj, gl.gl_kczje, gl.gl_checker, gl.gl_chkrq, gl.a_name, gl.ghs_name, gl.ck_name, "
    "gl.ck_sn, gl.gl_note");

QString sideColumns(bool receipt, const QString& price, const QString& qty, const QString& amount) {
    const QString figures = QStringLiteral("%1 AS %4dj, %2 AS %4sl, %3 AS %4je");
    const QString zero = QStringLiteral("0 AS %1dj, 0 AS %1sl, 0 AS %1je");
    return receipt ? figures.arg(price, qty, amount, QStringLiteral("rk")) + QStringLiteral(", ") +
                         zero.arg(QStringLiteral("ck"))
                   : zero.arg(QStringLiteral("rk")) + QStringLiteral(", ") +
                         figures.arg(price, qty, amount, QStringLiteral("ck"));
}

}  // namespace

const std::vector<Kind>& Kinds() {
    // clang-format off
    static const std::vector<Kind> kinds = {
        {"期初数",       "qc", "<> 0", true,  "gl.gl_dj", kQty,    "gl.gl_zje",  nullptr, nullptr, nullptr, true},
        {"采购入库单",   "cj", "",     true,  "gl.gl_dj", kQty,    "gl.gl_je",   nullptr, nullptr, nullptr, false},
        {"采购退货单",   "ct", "",     false, "gl.gl_dj", kNegQty, "-gl.gl_je",  nullptr, nullptr, nullptr, false},
        {"商品销售单",   "xs", ">= 0", false, "gl.gl_dj", kQty,    "gl.gl_je",
         "gl.gl_cbj", kQty, "gl.gl_zcb", false},
        {"顾客退货单",   "xt", "",     true,  "gl.gl_dj", kNegQty, "-gl.gl_je",
         "gl.gl_cbj", kNegQty, "ABS(gl.gl_zcb)", false},
        // A till return is stored as a sale of a negative quantity.
        {"顾客退货单",   "xs", "< 0",  true,  "gl.gl_dj", kNegQty, "-gl.gl_je",
         "gl.gl_cbj", kNegQty, "ABS(gl.gl_zcb)", false},
        {"库存盘点单",   "pd", "",     true,  "gl.gl_dj", kQty,    "gl.gl_zje",  nullptr, nullptr, nullptr, true},
        {"库存调拨入库", "db", "> 0",  true,  "gl.gl_dj", kQty,    "gl.gl_zje",  nullptr, nullptr, nullptr, false},
        {"库存调拨出库", "db", "< 0",  false, "gl.gl_dj", kNegQty, "-gl.gl_zje", nullptr, nullptr, nullptr, false},
        {"商品报损",     "bs", "",     false, "gl.gl_dj", kNegQty, "-gl.gl_zje", nullptr, nullptr, nullptr, false},
        {"商品报溢",     "by", "",     true,  "gl.gl_dj", kQty,    "gl.gl_zje",  nullptr, nullptr, nullptr, false},
        {"被拆分出库",   "cf", "< 0",  false, "gl.gl_dj", kNegQty, "-gl.gl_zje", nullptr, nullptr, nullptr, false},
        {"拆分入库",     "cf", "> 0",  true,  "gl.gl_dj", kQty,    "gl.gl_zje",  nullptr, nullptr, nullptr, false},
        {"被捆绑出库",   "kb", "< 0",  false, "gl.gl_dj", kNegQty, "-gl.gl_zje", nullptr, nullptr, nullptr, false},
        {"捆绑入库",     "kb", "> 0",  true,  "gl.gl_dj", kQty,    "gl.gl_zje",  nullptr, nullptr, nullptr, false},
        {"积分换赠品",   "dh", "",     false, "gl.gl_dj", kQty,    "gl.gl_je",   nullptr, nullptr, nullptr, false},
        {"生产入库单",   "sc", "",     true,  "gl.gl_dj", kQty,    "gl.gl_zje",  nullptr, nullptr, nullptr, false},
        {"次品返工单",   "st", "",     false, "gl.gl_dj", kNegQty, "-gl.gl_zje", nullptr, nullptr, nullptr, false},
        {"部门领用单",   "ly", "",     false, "gl.gl_dj", kQty,    "gl.gl_zje",  nullptr, nullptr, nullptr, false},
        {"部门退回单",   "lt", "",     true,  "gl.gl_dj", kNegQty, "-gl.gl_zje", nullptr, nullptr, nullptr, false},
        {"加工入库",     "jg", "",     true,  "gl.gl_dj", kQty,    "gl.gl_zje",  nullptr, nullptr, nullptr, false},
        {"加工报废",     "bf", "",     false, "gl.gl_dj", kNegQty, "-gl.gl_zje", nullptr, nullptr, nullptr, false},
        {"配料出库",     "pl", "",     false, "gl.gl_dj", kNegQty, "-gl.gl_zje", nullptr, nullptr, nullptr, false},
        {"外发加工收货", "ws", "",     true,  "gl.gl_dj", kQty,    "gl.gl_zje",  nullptr, nullptr, nullptr, false},
        {"外发配料消耗", "wp", "",     false, "gl.gl_dj", kNegQty, "-gl.gl_zje", nullptr, nullptr, nullptr, false},
        {"外发配料调整", "wt", "",     false, "gl.gl_dj", kNegQty, "-gl.gl_zje", nullptr, nullptr, nullptr, false},
        {"客户借货",     "jh", "",     false, "gl.gl_dj", kQty,    "gl.gl_zje",  nullptr, nullptr, nullptr, false},
        {"客户还货",     "hh", "",     true,  "gl.gl_dj", kQty,    "gl.gl_zje",  nullptr, nullptr, nullptr, false},
    };
    // clang-format on
    return kinds;
}

namespace {

// The rows a page shows, for weighing a walk in list order against a sort of the period.
constexpr double kPageRows = 100;

// The kinds' expression for one column over `gl` (with the row's kind number `gl.k`): each kind of the
// side gives its own, the other side's kinds 0.
QString sideColumn(const Filter& f, bool receipt, int figure) {
    // The kinds that share an expression are tested together.
    QStringList expressions;
    std::vector<QStringList> numbers;
    const std::vector<Kind>& kinds = Kinds();
    for (size_t i = 0; i < kinds.size(); ++i) {
        const Kind& k = kinds[i];
        if (k.receipt != receipt) continue;
        const bool cost = f.atCost && hasCostVariant(k);
        const char* const own[] = {cost ? k.costPrice : k.price, cost ? k.costQty : k.qty,
                                   cost ? k.costAmount : k.amount};
        const QString expr = QLatin1String(own[figure]);
        qsizetype at = expressions.indexOf(expr);
        if (at < 0) {
            at = expressions.size();
            expressions << expr;
            numbers.emplace_back();
        }
        numbers[size_t(at)] << QString::number(i);
    }
    QString sql = QStringLiteral("CASE");
    for (qsizetype e = 0; e < expressions.size(); ++e)
        sql += QStringLiteral(" WHEN gl.k IN (%1) THEN %2")
                   .arg(numbers[size_t(e)].join(QStringLiteral(", ")), expressions[e]);
    return sql + QStringLiteral(" ELSE 0 END");
}

}  // namespace

bool WalksInListOrder(const Filter& f) {
    if (f.walk != Filter::Walk::Chosen) return f.walk == Filter::Walk::InListOrder;
    // A walk in list order passes about page / share rows, where share is the part of the ledger in
    // the period; a sort reads the period's rows, each costing about three steps of the walk. The walk
    // wins once the period holds more than sqrt(page * ledger / 3) rows, counted up to that number
    // (the highest id stands for the ledger's size).
    const double ledger =
        DBO::QueryValue(QStringLiteral("SELECT COALESCE(MAX(id), 0) FROM jxc_goodslist")).toDouble();
    const int enough = std::max(1, int(std::ceil(std::sqrt(kPageRows * ledger / 3))));
    const int found =
        DBO::QueryValue(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM jxc_goodslist WHERE gl_kdrq >= ? "
                                       "AND gl_kdrq <= ? LIMIT ?) t"),
                        {f.from, f.to + QStringLiteral(" 23:59:59"), enough})
            .toInt();
    return found >= enough;
}

DBO::Query Detail(const Filter& f) {
    // Each row's kind is found once (its number in Kinds(), none for rows no kind lists); caption and
    // figures follow from it. Every ledger row is at most one kind, so one pass gives the rows of each.
    QString kind = QStringLiteral("CASE");
    const std::vector<Kind>& kinds = Kinds();
    for (size_t i = 0; i < kinds.size(); ++i)
        kind += QStringLiteral(" WHEN %1 THEN %2").arg(kindCondition(kinds[i])).arg(i);
    kind += QStringLiteral(" END");
    QString caption = QStringLiteral("CASE gl.k");
    for (size_t i = 0; i < kinds.size(); ++i)
        caption += QStringLiteral(" WHEN %1 THEN '%2'").arg(i).arg(QString::fromUtf8(kinds[i].caption));
    caption += QStringLiteral(" END");

    Conditions c;
    if (WalksInListOrder(f)) {
        // Written so no date index serves it: the rows are read by the index in the list's order and
        // the read stops when the page is full.
        c.add(QStringLiteral("gl.gl_kdrq || '' >= ? AND gl.gl_kdrq || '' <= ?"),
              {f.from, f.to + QStringLiteral(" 23:59:59")});
    } else {
        addPeriod(c, f, QStringLiteral("gl.gl_kdrq"));
    }
    addWarehouse(c, f, QStringLiteral("gl"));
    // The goods' own columns only narrow the goods: the ledger is read alone.
    Conditions goods;
    addKeyword(goods, f, QStringLiteral("g"));
    addClass(goods, f, QStringLiteral("g.gc_sn"));
    if (!goods.terms.isEmpty())
        c.add(QStringLiteral("gl.g_sn IN (SELECT g.g_sn FROM jxc_goods g WHERE %1)").arg(goods.joined()),
              goods.params);
    QStringList figures;
    for (const bool receipt : {true, false}) {
        const QString side = receipt ? QStringLiteral("rk") : QStringLiteral("ck");
        const char* const names[] = {"dj", "sl", "je"};
        for (int figure = 0; figure < 3; ++figure)
            figures << sideColumn(f, receipt, figure) + QStringLiteral(" AS ") + side +
                           QLatin1String(names[figure]);
    }
    Sql sql;
    sql.add(
        QStringLiteral("SELECT u.*, g.g_name, g.dw_name, g.gg_name, g.color_name, gc.gc_name FROM ("
                       "SELECT gl.id, gl.gl_flag, gl.gl_djh, gl.gl_kdrq, gl.g_sn, %1 AS dnote, gl.gl_sqsl, "
                       "gl.gl_sqje, %2, %3 FROM (SELECT gl.*, %4 AS k FROM jxc_goodslist gl WHERE %5) gl "
                       "WHERE gl.k IS NOT NULL")
            .arg(caption, figures.join(QStringLiteral(", ")), kDetailTail, kind, c.joined()),
        c.params);
    // A grid page cuts the ordered rows before the goods' names are looked up for that page alone.
    sql.add(QStringLiteral(" ORDER BY gl.ck_name, gl.g_sn, gl.gl_kdrq, gl.id ") + SqlRowModel::kPageCut +
            QStringLiteral(") u LEFT JOIN jxc_goods g ON g.g_sn = u.g_sn "
                           "LEFT JOIN jxc_goodsclass gc ON gc.gc_sn = g.gc_sn "
                           "ORDER BY u.ck_name, u.g_sn, u.gl_kdrq, u.id"));
    return DBO::Query{sql.sql, sql.params, {}};
}

DBO::Query OpeningEntries(const Filter& f) {
    Conditions c;
    c.add(QStringLiteral("gl.gl_flag = 'qc'"));
    if (f.zeroHidden) c.add(QStringLiteral("gl.gl_sl <> 0"));
    addKeyword(c, f, QStringLiteral("gl"));
    addClass(c, f, QStringLiteral("g.gc_sn"));
    addWarehouse(c, f, QStringLiteral("gl"));
    const QString sql =
        QStringLiteral(
            "SELECT gl.id, gl.gl_flag, gl.gl_djh, gl.gl_kdrq, gl.g_sn, gc.gc_name, '期初数' AS dnote, "
            "gl.gl_sqsl, gl.gl_sqje, %1, %2, gl.g_name, gl.dw_name, gl.gg_name, gl.color_name "
            "FROM jxc_goodslist gl JOIN jxc_goods g ON g.g_sn = gl.g_sn "
            "LEFT JOIN jxc_goodsclass gc ON gc.gc_sn = g.gc_sn "
            "JOIN jxc_ckxx c ON c.ck_sn = gl.ck_sn WHERE %3 ORDER BY gl.g_sn, gl.gl_kdrq, gl.id")
            .arg(sideColumns(true, QStringLiteral("gl.gl_dj"), QStringLiteral("gl.gl_sl"),
                             QStringLiteral("gl.gl_zje")),
                 kDetailTail, c.joined());
    return DBO::Query{sql, c.params, {}};
}

namespace {

// The period's receipts and issues per goods, every kind summed by its side in one pass.
Sql periodFigures(const Filter& f) {
    QStringList rkQty, rkAmount, ckQty, ckAmount;
    for (const Kind& k : Kinds()) {
        const bool cost = f.atCost && hasCostVariant(k);
        const QString when =
            QStringLiteral("WHEN ") + kindCondition(k, !k.signedInSummary) + QStringLiteral(" THEN ");
        const QString qty = k.signedInSummary ? QStringLiteral("gl.gl_sl") : QStringLiteral("ABS(gl.gl_sl)");
        const QString amount = k.signedInSummary ? QStringLiteral("gl.gl_je")
                               : cost            ? QStringLiteral("ABS(gl.gl_zcb)")
                                                 : QStringLiteral("ABS(gl.gl_je)");
        (k.receipt ? rkQty : ckQty) << when + qty;
        (k.receipt ? rkAmount : ckAmount) << when + amount;
    }
    const auto sum = [](const QStringList& cases, const QString& name) {
        return QStringLiteral("SUM(CASE %1 ELSE 0 END) AS %2").arg(cases.join(QLatin1Char(' ')), name);
    };
    Conditions c;
    c.add(QStringLiteral("gl.g_sn <> ?"), {kDiscountGoods});
    addPeriod(c, f, QStringLiteral("gl.gl_kdrq"));
    addKeyword(c, f, QStringLiteral("gl"));
    addWarehouse(c, f, QStringLiteral("gl"));
    Sql sql;
    sql.add(QStringLiteral("SELECT gl.g_sn, 0 AS kc, 0 AS kczje, %1, %2, %3, %4, 0 AS glkc, 0 AS glkczje "
                           "FROM jxc_goodslist gl WHERE %5 GROUP BY gl.g_sn")
                .arg(sum(rkQty, QStringLiteral("rksl")), sum(rkAmount, QStringLiteral("rkzje")),
                     sum(ckQty, QStringLiteral("cksl")), sum(ckAmount, QStringLiteral("ckzje")), c.joined()),
            c.params);
    // Discount goods carry amounts only: purchase discounts received, sale discounts given.
    Conditions d;
    d.add(QStringLiteral("gl.g_sn = ?"), {kDiscountGoods});
    d.add(QStringLiteral("gl.gl_flag IN ('cj', 'xs')"));
    addPeriod(d, f, QStringLiteral("gl.gl_kdrq"));
    addKeyword(d, f, QStringLiteral("gl"));
    addWarehouse(d, f, QStringLiteral("gl"));
    sql.add(QStringLiteral(" UNION ALL SELECT gl.g_sn, 0, 0, 0, "
                           "SUM(CASE WHEN gl.gl_flag = 'cj' THEN gl.gl_je ELSE 0 END), 0, "
                           "SUM(CASE WHEN gl.gl_flag = 'xs' THEN gl.gl_je ELSE 0 END), 0, 0 "
                           "FROM jxc_goodslist gl WHERE %1 GROUP BY gl.g_sn")
                .arg(d.joined()),
            d.params);
    return sql;
}

// Each goods and warehouse's stock after its latest row within the bound: the closing (UpToEnd) or
// the opening (Before) of the period.
Sql standing(const Filter& f, Comm::DayBound bound) {
    Comm::LatestRows last{QStringLiteral("jxc_goodslist"),
                          {QStringLiteral("g_sn"), QStringLiteral("ck_sn")},
                          QStringLiteral("gl_kdrq")};
    Conditions c;
    c.add(QStringLiteral("g_sn <> ?"), {kDiscountGoods});
    addWarehouse(c, f, QString());
    addKeyword(c, f, QString());
    if (f.thisPeriod && bound == Comm::DayBound::UpToEnd) c.add(QStringLiteral("gl_kdrq >= ?"), {f.from});
    if (f.thisPeriod && bound == Comm::DayBound::Before) {
        // Only goods the period moved (the goods the other passes found).
        Conditions p;
        p.add(QStringLiteral("p.g_sn <> ?"), {kDiscountGoods});
        addPeriod(p, f, QStringLiteral("p.gl_kdrq"));
        addWarehouse(p, f, QStringLiteral("p"));
        addKeyword(p, f, QStringLiteral("p"));
        c.add(QStringLiteral("g_sn IN (SELECT p.g_sn FROM jxc_goodslist p WHERE %1)").arg(p.joined()),
              p.params);
    }
    last.filter = c.joined();
    last.filterParams = c.params;
    const Comm::SqlPart ids = last.idsSql(bound, bound == Comm::DayBound::UpToEnd ? f.to : f.from);
    const bool closing = bound == Comm::DayBound::UpToEnd;
    Sql sql;
    sql.add(QStringLiteral("SELECT s.g_sn, %1, 0, 0, 0, 0, %2 FROM jxc_goodslist s JOIN (")
                .arg(closing ? QStringLiteral("0, 0") : QStringLiteral("s.gl_kc, s.gl_kczje"),
                     closing ? QStringLiteral("s.gl_kc, s.gl_kczje") : QStringLiteral("0, 0")));
    sql.add(ids.sql, ids.params);
    sql.add(QStringLiteral(") sid ON sid.id = s.id"));
    return sql;
}

}  // namespace

DBO::Query Summary(const Filter& f) {
    Sql passes = periodFigures(f);
    passes.add(QStringLiteral(" UNION ALL "));
    passes.add(standing(f, Comm::DayBound::UpToEnd));
    passes.add(QStringLiteral(" UNION ALL "));
    passes.add(standing(f, Comm::DayBound::Before));
    Conditions c;
    addKeyword(c, f, QStringLiteral("g"));
    addClass(c, f, QStringLiteral("g.gc_sn"));
    Sql sql;
    sql.add(QStringLiteral(
        "SELECT t.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, gc.gc_name, t.gl_kc, t.gl_kczje, "
        "t.rksl, t.rkzje, t.cksl, t.ckzje, t.glkc, t.glkczje FROM (SELECT h.g_sn, SUM(h.kc) AS gl_kc, "
        "SUM(h.kczje) AS gl_kczje, SUM(h.rksl) AS rksl, SUM(h.rkzje) AS rkzje, SUM(h.cksl) AS cksl, "
        "SUM(h.ckzje) AS ckzje, SUM(h.glkc) AS glkc, SUM(h.glkczje) AS glkczje FROM ("));
    sql.add(passes);
    sql.add(
        QStringLiteral(") h GROUP BY h.g_sn) t JOIN jxc_goods g ON g.g_sn = t.g_sn "
                       "LEFT JOIN jxc_goodsclass gc ON gc.gc_sn = g.gc_sn"));
    if (!c.terms.isEmpty()) sql.add(QStringLiteral(" WHERE ") + c.joined(), c.params);
    sql.add(QStringLiteral(" ORDER BY t.g_sn"));
    return DBO::Query{sql.sql, sql.params, {}};
}

}  // namespace StockMovement
