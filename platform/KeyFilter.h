#pragma once
#include <QString>

class QComboBox;
class QLineEdit;

// The shared filter of name, code, password and search fields: the characters
// ! % & ' , = ? @ [ \ ] ^ and the double quote never reach them, whether typed, pasted or dropped.
// Remarks and addresses do not use it.
namespace KeyFilter {

bool IsReserved(QChar c);
// The text without its reserved characters.
QString Strip(const QString& text);

enum class Letters { AsTyped, Raise };
// Filters what the user enters into the field from now on; the field's own text is left as it is.
// Raise turns a to z into A to Z as they arrive (barcode fields).
void Install(QLineEdit* edit, Letters letters = Letters::AsTyped);
// The same for an editable combo's line edit (nothing for a fixed-list combo).
void Install(QComboBox* combo);

}  // namespace KeyFilter
