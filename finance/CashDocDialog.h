#pragma once
#include <QString>

#include "platform/FormBase.h"

class NumberEdit;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

// The dialogs of the cash documents: a receipt ("XJ"), a payment ("XC") and a transfer ("XZ"). Driven
// by argMode: "add" saves a new pending document and leaves its number there, "modi" rewrites the
// receipt or payment the cash window handed over with setRow.
class CashDocDialog : public FormBase {
    Q_OBJECT
public:
    // A receipt or payment as the cash window lists it, handed over before a "modi" showing.
    struct Row {
        qint64 id = 0;
        QString account, staff, note;
        QString date;       // as stored; its day counts
        double amount = 0;  // as stored: a payment's is negative
    };
    void setRow(const Row& row) { m_row = row; }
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
    Row m_row;  // the row a modify rewrites
};
