#pragma once
#include "kit/doc/GoodsPicker.h"

// "增加商品(商品销售)": the goods picker configured for sales documents. The lists show the goods that
// may be sold from the document's warehouse, narrowed to the goods this member bought before and, with
// negative stock allowed, to the goods the warehouse keeps; direct adds take the sale price and the cost
// at the document's date; the basket is edited in place under the lowest discount.
class TF_Spxs_Add : public GoodsPicker {
    Q_OBJECT
public:
    explicit TF_Spxs_Add(QWidget* parent = nullptr);

    // "显示当前客户的商品", "显示当前仓库的商品"
    QCheckBox* chkKh() const;
    QCheckBox* chkCk() const;
};

TF_Spxs_Add* F_Spxs_Add();
