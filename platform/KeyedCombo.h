#pragma once
#include <QString>

class QComboBox;

// Items of any combo may carry a text key: the number of the record the item stands for, or "-1"
// for the all-records item. Plain items carry none; callers read their text.
namespace KeyedCombo {

inline const QString kAllKey = QStringLiteral("-1");

// Appends an item with its key.
void addKeyed(QComboBox* box, const QString& text, const QString& key);
// The key of the item at `index`; empty text for a plain item or an index outside the list.
QString key(const QComboBox* box, int index);
QString currentKey(const QComboBox* box);
// The index of the first item with this key, -1 when none.
int indexOfKey(const QComboBox* box, const QString& key);
// Selects the item with this key (nothing changes when none has it); returns whether one did.
bool selectKey(QComboBox* box, const QString& key);
// Selects the item with this text; -1 (no selection) when none has it.
int selectText(QComboBox* box, const QString& text);

}  // namespace KeyedCombo
