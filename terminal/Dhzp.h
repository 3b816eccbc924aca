#pragma once
#include <QString>

#include "platform/FormBase.h"

class DataGrid;
class NumberEdit;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class SqlRowModel;

// "兑换赠品": gift goods collected into a "DH" exchange for a member's points (or for 0 points by an
// ordinary customer); the confirmation records the exchange, takes the points and issues the gifts.
class TF_Dhzp : public FormBase {
    Q_OBJECT
public:
    explicit TF_Dhzp(QWidget* parent = nullptr);

    void FormActivate() override;
    void lookUpMember();
    void addGoods();
    void btnSlClick();
    void btnSlOKClick();
    void btnDelClick();
    // The confirmation; true when the exchange was recorded.
    bool btnOKClick();
    void reject() override;

    QString currentNo;
    QLabel* gldjh = nullptr;
    QLineEdit* thybh = nullptr;
    QCheckBox* cbPtgk = nullptr;  // 普通顾客(F7)
    QLabel* lHybh = nullptr;
    QLabel* lHymc = nullptr;
    QLabel* lHyjb = nullptr;
    QLabel* lHyjf = nullptr;
    QLineEdit* tzpbh = nullptr;
    QComboBox* comCk = nullptr;
    QPushButton* btnDel = nullptr;
    QPushButton* btnSl = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;
    DataGrid* cxGrid1 = nullptr;
    SqlRowModel* Q_Dhzp = nullptr;
    QFrame* pnlSl = nullptr;
    QLabel* lSlName = nullptr;
    NumberEdit* tYsl = nullptr;
    NumberEdit* tXsl = nullptr;
    QPushButton* btnSlOK = nullptr;
    QPushButton* btnSlExit = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openLines();
    QString warehouseKey() const;
    // The cashier's lines of the exchange: their points and pieces.
    double linesSum(const char* column) const;
    void deleteLines();
};

TF_Dhzp* F_Dhzp();
