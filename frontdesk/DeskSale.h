#pragma once
// The counter sale's rules that need no window: the price a goods line starts from, the basket of the
// operator, and the paid sale written in one go.
#include <QDateTime>
#include <QString>

#include "kit/doc/PickTarget.h"

namespace DeskSale {

// The basket of the counter: the operator's scratch rows kept for member `memberSn` (the goods picker
// stamps the member on its picks when they are confirmed).
ScratchScope Basket(const QString& memberSn);
// The basket's total (sum of ts_zje), 0 when it is empty.
double BasketTotal(const QString& memberSn);
// Empties every counter basket of the operator (rows kept for a member); a picker's open picks stay.
void ClearBaskets();

// A basket line amount as it is stored: rounded to the totals' decimals when totals keep their own,
// else to the amount decimals.
double StoredAmount(double amount);

// Whether `now` lies inside the special-price period from `from` to `to` ("yyyy-MM-dd HH:mm:ss"), both
// ends included to the second. A period end that cannot be read holds for nobody.
bool WithinPeriod(const QString& from, const QString& to, const QDateTime& now);

// The price a counter line of goods `gSn` starts from for member `memberSn`: the sale price the settings
// choose (the last price sold at, else the preset one), replaced for a special-price goods inside its
// period by the special price for the walk-in member, by the member price for a card member, each only
// when it is not 0. The level's rate applies on top of it.
double LinePrice(const QString& gSn, const QString& memberSn);

// The tenders of the payment window.
struct Tenders {
    double cash = 0, stored = 0, bank = 0, voucher = 0, wechat = 0, alipay = 0;
    double roundOff = 0, change = 0;
    // What the sale received: every tender less the change.
    double received() const { return cash + stored + bank + voucher + wechat + alipay - change; }
};

struct Sale {
    QString memberSn, ckSn, uSn, note;
    double total = 0;      // the total to collect as typed (rounded when totals keep their decimals)
    double basketSum = 0;  // the basket's total the operator confirmed
    double due = 0;        // that total as the confirmation compared it (rounded like `total`)
    Tenders tenders;
};

// Writes the paid sale in one transaction: a number of kind "XS" drawn there, lines from the basket as it
// stands, the audited header, the handler's counter, the settlement of a lowered or rounded-off total,
// the posting, and the basket emptied. Refused (Comm::Refusal, nothing written) when the basket changed
// since the confirmation or the stored-value tender exceeds the member's balance read there. Returns
// the number; the points the sale earned are in argFlag.
QString Record(const Sale& sale);

struct Return {
    QString memberSn, ckSn, uSn, note;
    double amount = 0;         // the refund as confirmed (lowered or rounded, never above the basket)
    double basketSum = 0;      // the basket's total the operator confirmed
    bool storedValue = false;  // refunded into stored value, else in cash
};

// Writes the return in one transaction: a number of kind "XT" drawn there, lines from the basket as
// it stands, the audited header of channel "qtxs" with the refund negative in its tender, the handler's
// counter and the posting (stock back, points and consumption taken back, stored value credited).
// The basket stays until the next counter window empties it. Refused (Comm::Refusal, nothing written)
// when the basket changed since the confirmation. Returns the number.
QString RecordReturn(const Return& r);

}  // namespace DeskSale
