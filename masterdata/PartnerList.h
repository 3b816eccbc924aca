#pragma once
#include <QString>
#include <QStringList>

class ListWindow;
class PartnerSearchForm;
class QLabel;

// What the supplier and customer lists share.
namespace PartnerList {
// The forbid flag of the current row (the pop-up's check item).
bool CurrentFlag(const ListWindow& w, const QString& field);
// Turns the current row's flag over and re-reads the list.
void ToggleFlag(ListWindow& w, const QString& table, const QString& field);
// Shows the search dialog and applies its filter: all values empty shows every row.
void Search(ListWindow& w, PartnerSearchForm& dialog);
// The list report of the shown rows: the name, contact, telephone, address and note columns.
void Print(const ListWindow& w, const QString& title, const QStringList& fields);
// The line under the search bar that tells what disabling does.
QLabel* AddNote(ListWindow& w, const QString& text);
}  // namespace PartnerList
