#pragma once
// The read-only goods panel of the line editors, and of the quantity-only dialogs that are not line
// editors (goods receipt and issue, counts, loss and overflow): one goods item's data, its stock in a
// warehouse and, where the kind shows it, the latest purchase price.
#include <QFrame>
#include <QString>

#include "core/database/DBO.h"

class QLabel;

class GoodsPanel : public QFrame {
    Q_OBJECT
public:
    // `lastPriceCaption` empty: no latest-price row.
    explicit GoodsPanel(QWidget* parent = nullptr,
                        const QString& lastPriceCaption = QStringLiteral("上次进价："));

    // Shows the goods and "当前库存：" (its stock in warehouse `ckSn`); the goods row, empty when the goods
    // is unknown (then every label is empty and the stock reads as the stock routine answers).
    DBO::Rows show(const QString& goodsSn, const QString& ckSn);
    // A caption standing right-aligned before its field, as the panel and the editors around it place them.
    static QLabel* caption(const QString& text, QWidget* parent);

    // The latest-price row shows (when the panel has one) only for an operator who may see it.
    void setLastPriceVisible(bool visible);

    QLabel* lblGsn = nullptr;     // 商品编号
    QLabel* lblGname = nullptr;   // 商品名称
    QLabel* lblGgname = nullptr;  // 规格型号
    QLabel* lblDw = nullptr;      // 单位
    QLabel* lblColor = nullptr;   // 颜色
    QLabel* lblGbz = nullptr;     // 备注 of the goods
    QLabel* lblSccs = nullptr;    // 生产厂商
    QLabel* lblKc = nullptr;      // 当前库存
    QLabel* lblScjj = nullptr;    // 上次进价 (value)

private:
    QLabel* m_lastPriceCaption = nullptr;
};
