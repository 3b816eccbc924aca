#pragma once
#include <QString>

#include "kit/doc/LineEditor.h"

class QCheckBox;
class QLabel;

// The counter's line dialogs share the sales line editor's layout without tax, remark or lists: price,
// quantity, the member's discount rate (always shown), "折后单价" and the total.
class DeskLineEditor : public LineEditor {
    Q_OBJECT
public:
    QLabel* lzhj = nullptr;  // 折后单价

protected:
    DeskLineEditor(const QString& objectName, bool withRetailPrice,
                   std::function<void(LineEditor&)> totalRule, QWidget* parent);
    // Shows price, quantity and rate with the total and discounted price they give.
    void showLine(double price, double quantity, double rate);
    void showDiscountedPrice();
    // "打折率错误，重新输入！" for a rate not above 0; a quantity not above 0 is refused too.
    bool figuresAccepted();
    // The discounted price not above the goods' reference purchase price (read now) asks; false on "否".
    bool abovePurchasePrice(const QString& goodsSn);
    // A quantity above the stock shown: refused when `refuse`, else asked; false when it stops.
    bool stockAllows(double stock, bool refuse);
    // Price times rate at the price decimals, as the questions compare it.
    static double discounted(const LineMath::Line& l);

    bool m_returning = false;  // a line of a return: never refused or questioned for stock
};

// "商品信息(商品销售)" of the counter's goods picker: one goods at the member's price (special or member
// price, the level's rate on top), its stock, margin and cost questions, and one new basket row.
class TF_Qtxs_Sele : public DeskLineEditor {
    Q_OBJECT
public:
    explicit TF_Qtxs_Sele(QWidget* parent = nullptr);

    // Opens the dialog on the goods for the member and warehouse, with the stock listed and the level's
    // rate as text (a return's line when `returning`); true when it added a row.
    bool showFor(const QString& goodsSn, const QString& stockText, const QString& memberSn,
                 const QString& ckSn, const QString& rateText, bool returning = false);
    // What showFor hands the dialog before it shows.
    void prepare(const QString& goodsSn, const QString& stockText, const QString& memberSn,
                 const QString& ckSn, const QString& rateText);

    void FormActivate() override;
    void btnOKClick() override;

    NumberEdit* tlsj = nullptr;  // 零售价, display only
    QCheckBox* chkZk = nullptr;  // 输入合计金额自动打折

private:
    QString m_goodsSn, m_memberSn, m_ckSn, m_rateText;
    double m_stock = 0;
};

// "商品信息(商品销售)" on a basket row: price, rate, quantity or total changed, the row rewritten. A typed
// total sets the rate; with totals kept to their own decimals the confirm rounds the total and adjusts
// the rate to it.
class TF_Qtxs_Modi : public DeskLineEditor {
    Q_OBJECT
public:
    explicit TF_Qtxs_Modi(QWidget* parent = nullptr);

    // Opens the dialog on the operator's basket row `rowId` (warehouse `ckSn`; a return's row when
    // `returning`); true when it wrote.
    bool showFor(qint64 rowId, const QString& ckSn, bool returning = false);
    // What showFor hands the dialog before it shows; false when the row is not the operator's.
    bool prepare(qint64 rowId, const QString& ckSn);

    void FormActivate() override;
    void btnOKClick() override;

private:
    qint64 m_rowId = 0;
    QString m_goodsSn, m_ckSn;
    double m_stock = 0;
};

TF_Qtxs_Sele* F_Qtxs_Sele();
TF_Qtxs_Modi* F_Qtxs_Modi();
