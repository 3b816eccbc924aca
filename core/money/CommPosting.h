#pragma once
// Pieces every posting shares: inserting a row from column/value pairs and appending the rows of
// the money ledgers with the recomputation of their running balance from the new row on.
//
// A posting writes everything an audit moves in one transaction together with the caller's marking
// of the header as audited; the routines take a savepoint when the caller already holds one.

#include <QString>
#include <QVariant>
#include <functional>
#include <utility>
#include <vector>

#include "core/database/DBO.h"

namespace Comm {

// Appends a cash/bank journal row (needs xj_kmmc and xj_rq) and recomputes that account from it.
qint64 AppendCashRow(const DBO::FieldValues& values);
// Appends a receivable/payable row (needs k_ghskh, k_type and k_rq) and recomputes that party's
// ledger from it (and the supplier's mirrored balance).
qint64 AppendPartyLedgerRow(const DBO::FieldValues& values);
// Appends an invoice ledger row (needs fp_ghskh, fp_type and fp_rq) and recomputes from it.
qint64 AppendInvoiceRow(const DBO::FieldValues& values);

// What an audited purchase or sales document books to the money ledgers.
struct DocumentMoney {
    QString docNo, date;
    QString partySn, partyName, partyType;  // partyType "ghs" suppliers, "kh" members
    QString handlerSn, handlerName, warehouseName, account, note;
    QString cashText, ledgerCode, ledgerText;  // xj_dlx; k_djlx/fp_djlx; k_djtxt/fp_djtxt
    double cashAmount = 0;                     // signed as the cash journal books it
    double paid = 0, payable = 0, invoiced = 0;
    QString invoiceNo;
};
// The cash row, the party ledger row and, when invoices are kept (csKp), the invoice row, each
// ledger recomputed from its new row.
void AppendDocumentMoneyRows(const DocumentMoney& m);

// How a saved document's lines are brought to the amount actually paid (purchase receipts and
// sales): its tables and columns.
struct PaidDifferenceDoc {
    // jxc_jhd, j_sn, j_yfje, j_sfje; no header: the caller writes the header's amounts itself
    QString header, headerKey, headerPayable, headerPaid;
    QString lines, lineKey, prefix;  // jxc_jhsp, j_sn, "jh_"
    // Condition of the lines that take no share and keep their prices (a sale's gift lines); empty: none.
    QString keepsPrices;
    // The unit price with tax is the line total over discount factor x quantity (sales), else over
    // the quantity.
    bool discountInUnitPrice = false;
    // Columns of a new discount line besides its key, goods, line total and amount.
    std::function<DBO::FieldValues()> discountLine;
};

// With csXsjgts "1" the difference paid - payable becomes (or rewrites) the discount line of goods
// "00000000"; with "0" it is spread in equal shares over the lines with a quantity, unit prices
// follow the new totals (a line whose discount or tax would divide by zero keeps them) and the
// header gets the lines' total as payable and paid. Nothing when the two differ by less than 0.000001.
void SettlePaidDifference(const PaidDifferenceDoc& doc, const QString& docNo, double paid, double payable);

// The default warehouse of documents: the first one marked default, else the first one.
struct WarehouseRef {
    QString sn, name;
};
WarehouseRef PostingDefaultWarehouse();

}  // namespace Comm
