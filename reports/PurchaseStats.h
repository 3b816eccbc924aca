#pragma once
// What the goods purchase statistics and the purchaser statistics share: their filter dialog, the
// filter values it leaves, the ledger columns of purchase lines and the per-goods totals.
#include <QString>
#include <vector>

#include "kit/ReportSearch.h"
#include "reports/StatsFilter.h"

// The filter dialog over suppliers with a handler, document kind and warehouse box.
StatsFilterSetup PurchaseFilterSetup(const QString& className, const QString& handlerLabel,
                                     const QStringList& kinds);

// The values "查找" leaves; empty means no condition.
struct PurchaseFilter {
    QString supplierText, handler, kind, warehouseKey;
    // From the confirmed dialog ("所有业务员", "所有单据" and "-1" mean none).
    void take(const StatsFilterDialog& dialog);
    void clear() { *this = PurchaseFilter(); }
    // The handler, warehouse and (with `kinds`) the ledger flag of the kind on ledger alias `a`.
    void applyToLedger(ReportSearch& s, bool kinds) const;
};

// The period on a column of bare dates: from the start to the end date itself.
ReportSearch& BareDatePeriod(ReportSearch& s, const QString& column);

// Purchase ledger rows: number, date, supplier, goods, warehouse, figures, handler.
std::vector<GridColumn> PurchaseLedgerColumns(const char* countCaption);
// Per goods: names, quantity, amounts and the supplier.
std::vector<GridColumn> PurchaseGoodsColumns();
// The purchase and return ledger rows `a` (with jxc_goods `g` and jxc_ckxx `c`) under the search's
// conditions, one row per goods. The search's values are put in the statement's order.
QString PurchaseGoodsSql(ReportSearch& s);
// "SELECT <select> FROM <the ledger join><joins> WHERE ...<tail>" over the ledger's purchase figures
// (names and the four sums under the ledger's column names), the rows summed per goods, warehouse and
// supplier before the goods, warehouse and supplier are joined, unless a condition reads the ledger and a
// joined table together. The search's values are put in the statement's order.
QString PurchaseSummedSql(ReportSearch& s, const QString& select, const QString& joins, const QString& tail);
// The join every purchase ledger statement reads from: ledger `a`, goods `g`, warehouse `c` and the
// supplier `h` (for its short code).
QString PurchaseLedgerFrom();

// The receipt or return previewed as its document window prints it (the template chooser for
// receipts where the setting asks); other numbers do nothing.
void ShowPurchaseDocument(const QString& number);
