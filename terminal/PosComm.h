#pragma once
// The till's common routines: key names and the key table, its combo filler, and the start-up clean-ups.
#include <QString>
#include <QStringList>

class QComboBox;
class ListWindow;
class Report;
class QKeyEvent;

namespace PosComm {

// ---- Keys ----
// The functions with a settable key, in the order of jxc_gnb's seeded rows and the key-help panel;
// the last, 修改折扣, has no seeded key and no box in the settings.
const QStringList& FunctionCaptions();
// Fixed keys: the second checkout key, help, screen lock, close.
constexpr int kKeyF5 = 116, kKeyF1 = 112, kKeyF12 = 123, kKeyEsc = 27;

// The stored (Windows) code of a key press; 0 for keys the table does not know. The keypad's + - /
// are told apart from the main keyboard's = - / by the keypad modifier.
int KeyCode(const QKeyEvent* event);
int KeyCode(int qtKey, bool keypad);
// The name a code is shown under; empty for codes that cannot be assigned (letters, digits, Enter,
// the up and down arrows).
QString KeyCodeName(int code);
// KeyCodeName of the function's stored code; empty when the function has no row.
QString FunctionKeyName(const QString& caption);
// The function's stored code; 0 when it has no row.
int FunctionKeyCode(const QString& caption);

// ---- Combo ----
// Plain items of `field` (no record keys): a blank item first when blankFlag is "1"; the extra item
// next when there is no where clause, or last when there is one; the rows by orderBy. Table, field,
// order and where clause come from code.
void FillCxComboWhere(QComboBox* box, const QString& table, const QString& field, const QString& orderBy,
                      const QString& whereClause, const QString& blankFlag, const QString& extraItem);

// The warehouses the operator may sell from (text ck_name, key ck_sn, by id): with the operator-warehouse
// binding on, a non-administrator's own; else all.
void FillOperatorWarehouses(QComboBox* box);

// ---- Start-up ----
// Time-limited special prices that ended before today are switched off.
void ExpireSpecialPrices();
// Held sales of earlier days are deleted with their lines, unless the till keeps every day's holds.
void PurgeOldHeldSales();

// ---- Lists ----
// The till's lists open on today: both dates of the first page's period.
void TodayPeriod(ListWindow& list);

// ---- Receipt ----
// The receipt of terminal document `number` through `report`: previewed when the receipt settings say
// so, else `copies` copies without a dialog. A return ("XT") prints as a return receipt.
void PrintPosReceipt(Report& report, const QString& number, int copies);

}  // namespace PosComm
