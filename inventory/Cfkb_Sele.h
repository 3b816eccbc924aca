#pragma once
// The line dialogs of splits ("商品信息(商品拆分)") and bundles ("商品信息(商品捆绑)"): price and quantity of
// one component, and a split component's receiving warehouse, for a new basket row of the picker
// (argMode "cfkb_add"), a basket row ("cfkb_modi"), a working line of the entry tab ("cfkb") or a
// line of a pending document ("cfkb_sh").
#include <QString>

#include "platform/FormBase.h"

class GoodsPanel;
class NumberEdit;
class QComboBox;
class QLabel;
class QPushButton;

// The total of a component line: quantity × price, rounded half away from zero to the totals'
// decimals when they are kept apart (csZjews), else kept to the stored scale.
double CfkbLineTotal(double quantity, double price);

class CfkbLineDialog : public FormBase {
    Q_OBJECT
public:
    CfkbLineDialog(bool split, QWidget* parent);

    void FormActivate() override;
    void btnOKClick();
    // Split: the receiving warehouse chosen; its cost at the document date and its stock follow.
    void comCkChange();

    // Set by the opener before each showing: the row edited (basket row, entry line or pending line;
    // 0 for a new basket row), for a bundle's basket rows the picker's warehouse, and the document's
    // date, at which a line's cost is read.
    qint64 rowId = 0;
    QString pickerCkSn;
    QString lineDate;
    bool wrote = false;

    GoodsPanel* goods = nullptr;
    NumberEdit* tdj = nullptr;
    NumberEdit* tsl = nullptr;
    QComboBox* comCk = nullptr;  // split only
    QLabel* lblNote = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;

protected:
    void onSaveKey() override;

private:
    bool m_split;
    bool m_loading = false;
    QString m_lineCkSn;
};

class TF_Cfkb_Sele : public CfkbLineDialog {
    Q_OBJECT
public:
    explicit TF_Cfkb_Sele(QWidget* parent = nullptr) : CfkbLineDialog(true, parent) {}
};

class TF_Cfkb_Sele2 : public CfkbLineDialog {
    Q_OBJECT
public:
    explicit TF_Cfkb_Sele2(QWidget* parent = nullptr) : CfkbLineDialog(false, parent) {}
};

TF_Cfkb_Sele* F_Cfkb_Sele();
TF_Cfkb_Sele2* F_Cfkb_Sele2();

// Shows the kind's line dialog on row `rowId` of a document of date `lineDate` in the mode argMode names;
// true when it wrote.
bool ShowCfkbLine(bool split, qint64 rowId, const QString& lineDate, const QString& pickerCkSn = {});
