#pragma once
// The till's payment and refund dialogs show the same six tenders under the same captions, between two
// large amounts (what is due or refunded, and the change): built and placed here once.
#include <array>

#include "terminal/PosTender.h"

class FormBuilder;
class FormGrid;
class NumberEdit;
class QLabel;
class QWidget;

namespace TenderFields {

using Fields = std::array<NumberEdit*, PosTender::kTenders>;

// The six tender fields in tender order, named tfkje, tczk, tyhk, tdjq, twxje and tzfbje.
Fields Make(FormBuilder& ui);
// The dialog's own names for them.
struct Named {
    NumberEdit *&cash, *&stored, *&bank, *&voucher, *&wechat, *&alipay;
};
void Name(const Fields& fields, const Named& names);
// The amount label in blue and the change label in red, both large, bold and wide enough for a
// six-figure sum in the form's font.
void StyleAmounts(const QWidget& form, QLabel* amount, QLabel* change);
// The tenders as caption and field pairs in tender order; `wechat` takes the WeChat field's place
// when given (the field with its scan button).
void Place(FormGrid& g, const Fields& fields, QWidget* wechat = nullptr);

}  // namespace TenderFields
