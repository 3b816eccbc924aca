#pragma once
#include <QString>

class FormBuilder;
class QLabel;

// The group "商品信息" of the small goods dialogs (points marks, gift redemption): number, name, size,
// unit, maker, colour, stock and remark of one goods, read-only.
class GoodsInfoBox {
public:
    explicit GoodsInfoBox(FormBuilder& ui);
    // Shows the goods' row; empty fields when there is none.
    void show(const QString& gSn);

private:
    QLabel* m_fields[8] = {};
};
