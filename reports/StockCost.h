#pragma once
// What the stock cost by month and the business analysis's monthly tab share: the months of the
// stock-cost rows with the month's net purchases and sales.
#include <QString>

#include "core/database/DBO.h"

// The rows of the statement, per month: js_rq, ckname, sl, zje (rounded to cents), the purchases
// cgsl, cgje (with tax), cgje3 (without), cgtaxje3 and the sales xssl, xsje, xsje3, xstaxje3, xslr, xscb,
// lrl (profit over the amount without tax, 0 unless that is above 0), newest month first. A month
// without a stock-cost row is not listed, whatever moved in it.
struct StockCostScope {
    QString fromMonth, toMonth;                   // "yyyy-MM", both included
    QString warehouseKey = QStringLiteral("-1");  // one warehouse; "-1": all
    QString warehouseName;                        // ckname
    bool binding = false;                         // with all warehouses: only those bound to the operator
    bool costFromAmount = false;                  // xscb is gl_je - gl_lr, else gl_zcb
};
QString StockCostMonthsSql(const StockCostScope& scope, DBO::Params& params);
