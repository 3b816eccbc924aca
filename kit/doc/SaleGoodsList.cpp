#include "kit/doc/SaleGoodsList.h"

#include <QStringList>

#include "core/database/DialectSearch.h"

std::vector<DocColumn> SaleGoodsColumns() {
    using F = DocColumn::Format;
    return {
        {"g_sn", "商品编号", F::Text, 105},
        {"g_name", "商品名称", F::Text, 140, ShownWhen::Always, false, GridColumn::Footer::Count},
        {"dw_name", "单位", F::Text, 45},
        {"gg_name", "规格型号", F::Text, 65},
        {"color_name", "颜色", F::Text, 50},
        {"g_sj", "预设售价", F::Price, 70, ShownWhen::SalePrice},
        {"kc_sl", "库存数", F::Qty, 60},
    };
}

PickerList SaleGoodsList(const SaleGoodsQuery& q) {
    PickerList l;
    l.alias = QStringLiteral("a");
    const QString stock = q.keptOnly ? QStringLiteral("b.kc_sl") : QStringLiteral("COALESCE(b.kc_sl, 0)");
    l.orderOf.insert(QStringLiteral("kc_sl"), stock);
    QStringList where{QStringLiteral("a.g_jy = 0 AND a.g_sn <> '00000000'")};
    QString from;
    if (q.keptOnly) {
        // Joined in the written order (SQLite keeps a CROSS JOIN's order): the goods are walked most sold
        // first and each one's stock row looked up, so the first page needs no sort of every goods.
        from = QStringLiteral("jxc_goods a CROSS JOIN jxc_kcsp b");
        where << QStringLiteral("b.g_sn = a.g_sn AND b.ck_sn = ?");
    } else {
        from = QStringLiteral("jxc_goods a LEFT JOIN jxc_kcsp b ON b.g_sn = a.g_sn AND b.ck_sn = ?");
    }
    l.params << q.ckSn;
    if (!q.negativeStock) where << QStringLiteral("b.kc_sl > 0");
    if (q.byMember) {
        // Read once from the member's audited sales, not probed per goods across every sales line.
        where << QStringLiteral(
                     "a.g_sn IN (SELECT x.g_sn FROM jxc_lsxsd y JOIN jxc_lsxssp x ON x.gl_djh = y.gl_djh "
                     "WHERE y.kh_sn = ? AND y.ls_status = 1%1)")
                     .arg(q.memberInWarehouse ? QStringLiteral(" AND y.ck_sn = ?") : QString());
        l.params << q.memberSn;
        if (q.memberInWarehouse) l.params << q.ckSn;
        // Every row is sorted, yet the first page is read plainly: a member's goods mostly fit one
        // page, which then tells the count, and counting every row along with the page would copy
        // each row once more (a longer list is counted after its first page shows).
    }
    if (q.counterSalesOnly) {
        where << QStringLiteral(
            "a.g_sn IN (SELECT x.g_sn FROM jxc_lsxsd y JOIN jxc_lsxssp x ON x.gl_djh = y.gl_djh "
            "WHERE y.hy_sn = ? AND y.ls_zt = 'qtxs')");
        l.params << q.memberSn;
        l.sortsEveryRow = true;
    }
    if (q.classCode) {
        where << QStringLiteral("a.gc_sn = ?");
        l.params << *q.classCode;
    }
    if (!q.search.isEmpty())
        where << DBO::Dialect::IndexedContainsAnyCI(QStringLiteral("jxc_goods"), l.alias, q.searchColumns,
                                                    q.search, l.params);
    // The grid's columns, the key and what a typed filter searches, nothing more: a member's list reads
    // every row at once, and each column read costs per row.
    const QString select = QStringLiteral(
        "SELECT a.id, a.g_sn, a.g_name, a.g_jm, a.g_sptm, a.dw_name, a.gg_name, a.color_name, a.g_sj, "
        "%1 AS kc_sl FROM %2 WHERE %3 order by ");
    const QString conditions = where.join(QStringLiteral(" AND "));
    l.sql = select.arg(stock, from, conditions) + QStringLiteral("a.g_xspl desc, a.id");
    if (q.keptOnly && !q.byMember && !q.counterSalesOnly) {
        // By stock the warehouse's stock rows are walked in stock order from their index, each one's
        // goods looked up, and the stock row breaks ties: a page reads a page, not every stocked goods.
        l.sortedSql = [select, conditions](const QString& field, Qt::SortOrder order) {
            if (field.compare(QLatin1String("kc_sl"), Qt::CaseInsensitive) != 0) return QString();
            const QString dir = order == Qt::DescendingOrder ? QStringLiteral(" desc") : QString();
            return select.arg(QStringLiteral("b.kc_sl"), QStringLiteral("jxc_kcsp b CROSS JOIN jxc_goods a"),
                              conditions) +
                   QStringLiteral("b.kc_sl%1, b.id%1").arg(dir);
        };
    }
    return l;
}
