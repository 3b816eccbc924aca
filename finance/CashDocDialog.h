#pragma once
#include <QString>

#include "platform/FormBase.h"

class NumberEdit;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class TF_Xjyh;

// The dialogs of the cash documents: a receipt ("XJ"), a payment ("XC") and a transfer ("XZ"). Driven
// by argMode: "add" saves a new pending document and leaves its number there, "modi" rewrites the
// cash window's current receipt or payment.
class CashDocDialog : public FormBase {
    Q_OBJECT
public:
    void FormActivate() override;
    void btnOKClick();
    void btnPrinClick();  // receipts and payments: the unsaved document as a voucher

    QComboBox* comYhzh = nullptr;
    QComboBox* comYhzh1 = nullptr;  // a transfer's in account
    NumberEdit* tfyje = nullptr;
    QComboBox* comUser = nullptr;
    QLineEdit* tnote = nullptr;
    QDateEdit* dateCg = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnPrin = nullptr;
    QPushButton* btnExit = nullptr;

protected:
    CashDocDialog(const QString& prefix, QWidget* parent);

private:
    bool transfer() const { return m_prefix == QLatin1String("XZ"); }
    bool receipt() const { return m_prefix == QLatin1String("XJ"); }
    // The input checks in order; false after the message.
    bool checked();
    QString m_prefix;
    bool m_modify = false;
    qint64 m_id = 0;  // the row a modify rewrites
};
