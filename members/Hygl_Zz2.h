#pragma once
#include "members/MemberDialog.h"

class NumberEdit;
class QRadioButton;
class QuickPicker;

// 会员转账: moves stored value from the current member to a member picked from the list, within the
// giving card's balance.
class TF_Hygl_Zz2 : public MemberDialog {
    Q_OBJECT
public:
    explicit TF_Hygl_Zz2(QWidget* parent = nullptr);

    void FormActivate() override;
    void btnOKClick() override;
    void btnQueryClick();

    QLineEdit* edtBh = nullptr;
    QPushButton* btnQuery = nullptr;
    NumberEdit* edtJe = nullptr;
    QRadioButton* rbAll = nullptr;
    QRadioButton* rbPart = nullptr;
    QuickPicker* pnlHy = nullptr;
    QLabel* lblBh2 = nullptr;
    QLabel* lblName2 = nullptr;
    QLabel* lblYe2 = nullptr;
    QLabel* lblZje2 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    void takeRow(int row);
    void clearPick();
    void wholeBalance();

    double m_balance = 0;
    QString m_giving;  // the giving card
    bool m_picked = false;
    QString m_receiving;  // the picked member's number
};

TF_Hygl_Zz2* F_Hygl_Zz2();
