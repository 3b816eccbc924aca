#pragma once
#include "kit/ListWindow.h"

// The staff list "员工信息": the people who handle documents, with their areas and commission.
class TF_User : public ListWindow {
    Q_OBJECT
public:
    explicit TF_User(QWidget* parent = nullptr);
    // The search dialog's texts, OR-ed: name (or short code), position, telephone, address.
    void searchBy(const QString& name, const QString& duty, const QString& tele, const QString& address);
    // The report "员工信息" of the rows the grid shows.
    void btnPrintClick();
};

TF_User* F_User();

namespace User {

// What the add and modify dialogs save; texts trimmed as typed.
struct Staff {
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
bool CheckStaff(const Staff& s, const QString& exceptId = {});
// Inserts a new staff member of all warehouses; returns his number.
QString AddStaff(const Staff& s);
// Updates the row, resets his counters and carries a rename into the ledgers and the customers'
// staff lists; one transaction.
void ModifyStaff(const QString& id, const Staff& s);
// Deletes a staff member after the refusals and the question; true when it deleted.
bool DeleteStaff(const QString& id);

}  // namespace User
