#pragma once
// The receipt or payment voucher of one movement of money: the cash window's rows, its receipt and
// payment dialogs and the expense and income vouchers all fill it here.
#include <QString>

class Report;
class QPushButton;
class QWidget;

struct Voucher {
    bool receipt = false;  // "收款单", else "付款单"
    double amount = 0;     // as stored or entered; a payment prints it negated
    QString operatorName, staff, kind, account, note, date, number;
};

// Loads report/<templateName> and sets the voucher's variables on a cleared list. False (the report's
// error names the file) when the template cannot be read.
bool PrepareVoucher(Report& report, const QString& templateName, const Voucher& voucher);
// Previews it; a template that cannot be read is told under "系统提示".
void PreviewVoucher(const QString& templateName, const Voucher& voucher, QWidget* parent = nullptr);

// F4 clicks the dialog's "打印(F4)" while it shows, from the dialog and from every field in it: the
// lists and date boxes would open their pop-ups with it.
void BindVoucherPrintKey(QWidget* dialog, QPushButton* btnPrin);

// A cash ledger row: a receipt only as "现金银行收款".
Voucher CashRowVoucher(qint64 id);
// An expense or income voucher row with its staff member: a receipt only as "收入".
Voucher ExpenseRowVoucher(qint64 id);
