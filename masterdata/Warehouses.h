#pragma once
// Warehouses without widgets: the checks and writes of the warehouse list and its editors. The
// dialogs collect the input; these run the refusals and each write is one transaction.
#include <QString>

namespace Warehouses {

// What the add and modify dialogs save.
struct Warehouse {
    QString name, fzr, tele, address, note;  // trimmed
    bool isDefault = false;
    bool pos = false;
    QString nameList, numberList;  // the ticked operators, each followed by a comma
};

// The checks before writing: a name, at least one operator, and operator lists that fit their
// columns. False after the refusal's message.
bool CheckWarehouse(const Warehouse& w);
// Inserts the warehouse with its month-stock row, moving the default and POS flags to it when ticked;
// one transaction. Returns the new number.
QString AddWarehouse(const Warehouse& w);
// Updates the warehouse, moves the flags, and carries the name into the goods and cash ledgers;
// one transaction.
void ModifyWarehouse(const QString& ckSn, const QString& oldName, const Warehouse& w);
// Deletes a warehouse after its refusals and the question; true when it deleted.
bool DeleteWarehouse(const QString& ckSn);

}  // namespace Warehouses
