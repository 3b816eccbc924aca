#pragma once
// The staff who handle documents, without widgets: the checks and writes of the staff editors and
// list, the columns their grids share, and a staff member's business totals.
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/DataGrid.h"

namespace Staff {

// What the add and modify dialogs save; texts trimmed as typed.
struct Person {
    QString name, duty, tele, address, note;
    double tc = 0;    // commission in percent
    int tcfs = 0;     // 0 on the sales amount, 1 on the gross profit
    QString tctxt;    // the mode's caption
    double zdlr = 0;  // minimum unit profit
    bool cg = true, xs = true, kc = true;
};

// The grid columns of the list and of the picker.
std::vector<GridColumn> Columns();
// The commission modes in their stored order.
QStringList CommissionModes();
// Refuses an empty name or one another staff member (other than `exceptId`) has; false after the
// refusal's message.
bool CheckStaff(const Person& s, const QString& exceptId = {});
// Inserts a new staff member of all warehouses; returns his number.
QString AddStaff(const Person& s);
// Updates the row, resets his counters and carries a rename into the ledgers and the customers'
// staff lists; one transaction.
void ModifyStaff(const QString& id, const Person& s);
// Deletes a staff member after the refusals and the question; true when it deleted.
bool DeleteStaff(const QString& id);

// "采购金额" and "销售金额" of a staff member: every document he handled, audited or not, in every
// warehouse; receipts plus purchase returns, sales plus sale returns.
double PurchaseTotal(const QString& uSn);
double SaleTotal(const QString& uSn);
// A total as the window shows it ("#.##": nothing for 0).
QString TotalText(double value);

}  // namespace Staff
