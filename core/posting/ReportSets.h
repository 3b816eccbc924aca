#pragma once
// The statistics datasets that more than one place shows: each one's statement and its visible
// columns (caption, field, format) are written here once, so the daily report files and the
// statistics windows list the same columns in the same order.
#include <QString>
#include <vector>

#include "core/database/DBO.h"

namespace ReportSets {

// How a column's numbers are shown; patterns come from the settings of the run (PatternOf).
enum class Format { Text, Amount, Quantity, Percent, Rate };

struct Column {
    QString caption;
    QString field;
    Format format = Format::Text;
};

struct Dataset {
    QString name;  // the data module's name of the dataset
    QString sql;
    DBO::Params params;
    std::vector<Column> columns;  // the visible columns in order
};

// The display pattern of a format under the current amount and quantity settings; empty for text.
QString PatternOf(Format format);

// Periods run from the first day `from` to the whole of the last day `to` (both "yyyy-MM-dd"),
// compared as text with the date columns.

// Sales and customer returns per goods (商品销售汇总), margin over the amount without tax.
Dataset Q_Sptj2(const QString& from, const QString& to);
// The same per goods class (商品销售分类统计).
Dataset Q_Sptj3(const QString& from, const QString& to);

// The conditions a window puts on those sales, with their bound values in order: those over the ledger
// rows `gl` (the period among them) and those over their goods `g` (the class).
struct SalesFilter {
    QStringList conditions;
    DBO::Params params;
    QStringList goodsConditions;
    DBO::Params goodsParams;
};
// What the margin rate divides the profit by: the amount without tax or the total amount.
enum class MarginOver { Amount, Total };
Dataset Q_Sptj2(const SalesFilter& filter, MarginOver margin);
Dataset Q_Sptj3(const SalesFilter& filter, MarginOver margin);
// Audited sales and audited customer returns, newest first.
Dataset Q_Lsxsd(const QString& from, const QString& to);
// What the receipt report's window adds to its statements: the picked supplier (empty: all), a
// keyword on goods number, short code or name (empty: none), and the operator-warehouse binding.
struct ReceiptScope {
    QString supplierSn;
    QString keyword;
    bool binding = false;
};

// Purchase receipts and returns per supplier, goods and date (入库日报); returns are negative, so a
// day's figures are net.
Dataset Q_GhsDJ(const QString& from, const QString& to, const ReceiptScope& scope = {});
// The same per month ("yyyy-MM" in tjrq) between two months, both included (入库月报).
Dataset Q_GHsGh(const QString& fromMonth, const QString& toMonth, const ReceiptScope& scope = {});
// The conditions of a scope over the ledger `gl` (" AND ..." each), appended with values.
QString ReceiptScopeConditions(const ReceiptScope& scope, DBO::Params& params);
// The commission rows an operator last computed (Comm::BuildCommissionRows), by staff and kind.
Dataset Q_Xstj5(const QString& operatorName);

}  // namespace ReportSets
