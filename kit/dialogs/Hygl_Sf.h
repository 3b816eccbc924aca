#pragma once
#include <QString>

#include "core/members/MemberPayment.h"
#include "platform/FormBase.h"

class NumberEdit;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// 收费窗口: takes a member's payment in up to four tenders and shows the change. The opener sets the
// amount due (setAmountDue) and, only when the window is to record a card opening itself, the member
// in argDocKind, its name in argContext and its discount mode in argFlag. "确定(F5)" answers "1" in
// argMode; the opener then reads the tenders from the still existing window.
class TF_Hygl_Sf : public FormBase {
    Q_OBJECT
public:
    explicit TF_Hygl_Sf(QWidget* parent = nullptr);

    void FormActivate() override;
    // The amount due into its label, the cash field and argMode.
    void setAmountDue(double amount);
    double amountDue() const;
    // The top-up prints its own receipt: it hides the print box for one showing.
    void hideReceiptBox();

    void btnSaveClick();
    // Records the card opening of the member in argDocKind (one transaction) and prints its receipt
    // when asked. The batch card issue calls it once per new card after one confirmed showing.
    void saveValue();
    // The top-up receipt of a movement number: report/hyxf.fr3, no printer dialog, copies 0 print one.
    void prinXf(const QString& number);
    void prinXf(const QString& number, int copies);
    void btnExitClick();

    // The tenders and change as the window holds them.
    Comm::MemberTenders tenders() const;
    // The last payment saveValue recorded.
    const Comm::MemberPaymentResult& lastPayment() const { return m_last; }

    QLabel* lblYsje = nullptr;
    NumberEdit* edtXj = nullptr;
    NumberEdit* edtXyk = nullptr;
    NumberEdit* edtWx = nullptr;
    NumberEdit* edtZfb = nullptr;
    QLabel* lblZl = nullptr;
    QCheckBox* chkPrint = nullptr;
    QLineEdit* edtCopies = nullptr;
    QLabel* lblFen = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnExit = nullptr;

protected:
    void onSaveKey() override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    // cash + bank card + Alipay + WeChat - amount due at the amount decimals, so figures that sum
    // exactly to the amount (0.1 + 0.2 on 0.3) leave no stray fraction.
    double change() const;
    void showChange();

    double m_due = 0;
    bool m_resetting = false;
    Comm::MemberPaymentResult m_last;
};

TF_Hygl_Sf* F_Hygl_Sf();
