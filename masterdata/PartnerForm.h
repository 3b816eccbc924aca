#pragma once
// Parts the supplier and customer editors share: their small controls, the flag row, the red hint
// and the button bar.
#include <QString>

class FormBuilder;
class NumberEdit;
class QCheckBox;
class QLineEdit;
class QPushButton;

namespace PartnerForm {
QLineEdit* Line(FormBuilder& ui, const char* name, int length);
// The "..." button beside a combo that opens its list's dialog.
QPushButton* Dots(FormBuilder& ui, const char* name);
// The opening amount: two decimals, shown with the currency sign.
NumberEdit* Opening(FormBuilder& ui, const char* name);
QCheckBox* Check(FormBuilder& ui, const char* name, const QString& caption);
// The default and forbid boxes side by side on one row.
void FlagRow(FormBuilder& ui, QCheckBox* first, QCheckBox* second);
// The red hint under the fields and the "确定(F5)" / "取消(Esc)" bar (cancel closes); returns OK.
QPushButton* Finish(FormBuilder& ui, const QString& hint);
}  // namespace PartnerForm
