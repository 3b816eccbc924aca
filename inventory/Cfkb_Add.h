#pragma once
#include "kit/doc/GoodsPicker.h"

// The goods pickers of splits ("增加商品(拆分商品)": every goods, each picked line with its own receiving
// warehouse) and bundles ("增加商品(捆绑商品)": the goods with stock in the issuing warehouse the picker
// chooses). The goods the document turns into or out of (argGoodsSn at the opening) is not listed.
class CfkbPicker : public GoodsPicker {
    Q_OBJECT
public:
    CfkbPicker(bool split, QWidget* parent);
    bool split() const { return m_split; }
    QString excludedGoods;  // the document's header goods

private:
    bool m_split;
};

class TF_Cfkb_Add : public CfkbPicker {
    Q_OBJECT
public:
    explicit TF_Cfkb_Add(QWidget* parent = nullptr) : CfkbPicker(true, parent) {}
};

class TF_Cfkb_Add2 : public CfkbPicker {
    Q_OBJECT
public:
    explicit TF_Cfkb_Add2(QWidget* parent = nullptr) : CfkbPicker(false, parent) {}
};

TF_Cfkb_Add* F_Cfkb_Add();
TF_Cfkb_Add2* F_Cfkb_Add2();
