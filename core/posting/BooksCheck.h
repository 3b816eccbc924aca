#pragma once
// Where the books disagree with each other. Each posting keeps several books in step (the stock
// card and the stock rows, the goods' totals, the month totals, the party and cash ledgers, the
// member's stored value); a fault between two windows shows as two books that no longer agree. This
// only reads: it names what disagrees and leaves mending to the maintenance windows.
#include <QList>
#include <QString>

namespace Comm {

struct BooksDisagreement {
    QString what;     // which two books disagree, e.g. "stock card"
    QString key;      // the goods@warehouse, party, account, member or document concerned
    double expected;  // what the other book says it should be
    double found;     // what the book holds
};

// Every disagreement, by check in the order below and by key within a check:
// - "stock card": a stock row's book quantity (kc_zsl) against its card's last balance (gl_kc);
//   "current stock": kc_sl against kc_zsl while goods receipts and issues are off; "card without stock
//   row": a card whose goods and warehouse have no stock row;
// - "goods total": the goods' g_kc against the sum of its stock rows;
// - "month quantity", "month value": a warehouse's newest month total against its stock rows;
// - "party ledger": a party's last running balance against the sum of its rows; "supplier balance":
//   ghs_lwje against that last balance;
// - "cash account": an account's last audited running balance against the sum of its audited rows;
// - "stored value": a member's hy_zhje against its movements (top-ups with their bonus, transfers,
//   gifts) less the stored value its audited sales took and plus what its returns gave back (members
//   with movements in a settled period are left out: the settlement deleted the sales that spent them);
// - "document rows": an audited goods document's ledger quantity against its lines (none, or twice);
//   "rows without document": ledger rows whose number is no audited document of their kind;
// - "line-less sale": an audited sale without lines.
QList<BooksDisagreement> BooksDisagreements();

// One line per disagreement, for messages and logs.
QString BooksDisagreementsText(const QList<BooksDisagreement>& list);

}  // namespace Comm
