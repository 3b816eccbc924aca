/*
 * Stores a text key in the user data of combo items and finds or selects items by it, with
 * selectKey() and currentKey() built on the index-based functions.
 */
#include "platform/KeyedCombo.h"

#include <QComboBox>

namespace KeyedCombo {
void addKeyed(QComboBox* box, const QString& text, const QString& key) { box->addItem(text, QVariant(key)); }

QString key(const QComboBox* box, int index) {
    if (index < 0 || index >= box->count()) return {};
    return box->itemData(index, Qt::UserRole).toString();
}

QString currentKey(const QComboBox* box) { return key(box, box->currentIndex()); }

int indexOfKey(const QComboBox* box, const QString& k) {
    // The isValid() test keeps plain items out: their missing data would read as empty text and
    // match an empty key.
    for (int i = 0; i < box->count(); ++i)
        if (box->itemData(i, Qt::UserRole).isValid() && box->itemData(i, Qt::UserRole).toString() == k)
            return i;
    return -1;
}

bool selectKey(QComboBox* box, const QString& k) {
    const int i = indexOfKey(box, k);
    if (i >= 0) box->setCurrentIndex(i);
    return i >= 0;
}

int selectText(QComboBox* box, const QString& text) {
    const int i = box->findText(text, Qt::MatchExactly);
    box->setCurrentIndex(i);
    return i;
}

}  // namespace KeyedCombo
