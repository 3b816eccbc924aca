#pragma once
#include "kit/ListWindow.h"

class QLabel;

// "POS 商品销售统计": quantity and amount per goods item over the terminal's sale lines.
class TF_Posxs_Tj : public ListWindow {
    Q_OBJECT
public:
    explicit TF_Posxs_Tj(QWidget* parent = nullptr);

    // "查看明细" (and a double click): the detail of the current goods for the same period.
    void btnMxClick();

protected:
    void activated() override;
};

TF_Posxs_Tj* F_Posxs_Tj();

// "商品销售明细": the terminal's sale lines of one goods item (Comm::argGoodsSn).
class TF_Posxs_Tjmx : public ListWindow {
    Q_OBJECT
public:
    explicit TF_Posxs_Tjmx(QWidget* parent = nullptr);

    // What the statistics window hands over before showing it.
    void setSource(const QDate& from, const QDate& to, const QString& goodsName);
    QLabel* goodsLabel() const { return m_goods; }

protected:
    void activated() override;

private:
    QLabel* m_goods = nullptr;
};

TF_Posxs_Tjmx* F_Posxs_Tjmx();
