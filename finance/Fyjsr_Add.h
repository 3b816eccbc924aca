#pragma once
#include <QString>

#include "finance/ExpenseBook.h"
#include "platform/FormBase.h"

class NumberEdit;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QToolButton;

// The voucher dialogs, "费用信息" (an expense, "FY") and "收入信息" (an income, "SR"), driven by argMode:
// "fy_add" saves a new pending voucher, "fy_modi" rewrites the one the expense window handed over. A save
// leaves the number in argMode and "ok" in argContext; "打印(F4)" saves with argDocNo "prin" and
// leaves the saved voucher's id there for the window to preview.
class ExpenseDialog : public FormBase {
    Q_OBJECT
public:
    // The voucher `id` of number `number` as the expense window lists it (amount as stored), handed
    // over before a "fy_modi" showing.
    void setVoucher(qint64 id, const QString& number, const Finance::ExpenseVoucher& stored);
    void FormActivate() override;
    void btnOKClick();
    void btnPrinClick();
    void btnTypeClick();
    bool income() const { return m_income; }

    QComboBox* comFy = nullptr;
    QToolButton* btnType = nullptr;
    NumberEdit* tfyje = nullptr;
    QComboBox* comUser = nullptr;
    QComboBox* comYhzh = nullptr;
    QLineEdit* tnote = nullptr;
    QDateEdit* dateCg = nullptr;
    QComboBox* comDept = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnPrin = nullptr;
    QPushButton* btnExit = nullptr;

protected:
    ExpenseDialog(bool income, QWidget* parent);

private:
    void fillTypes();
    void fillDepartments();
    // The department list's last item: the department window, then the department it hands back.
    void deptChosen(int index);
    // The checks in order; false after the message.
    bool checked();
    bool m_income;
    bool m_filling = false;
    qint64 m_id = 0;
    QString m_number;
    Finance::ExpenseVoucher m_stored;
};

class TF_Fyjsr_Add : public ExpenseDialog {
    Q_OBJECT
public:
    explicit TF_Fyjsr_Add(QWidget* parent = nullptr);
};

TF_Fyjsr_Add* F_Fyjsr_Add();
