#pragma once
// The sale receipt ("小票") of the counter and the till: one routine both print through. The receipt
// settings (the jxc_posprint row) choose the paper width, the titles and footers and whether the
// receipt is previewed or printed straight to the default printer.
#include <QString>

#include "core/database/DBO.h"

class Report;

namespace PosReceipt {

struct Settings {
    QString bt1, bt2, jz1, jz2;   // title and footer lines
    bool narrow = false;          // 58 mm paper (pp_kd "0"); anything else 80 mm
    bool preview = false;         // pp_bzxx
    bool printAfterSale = false;  // pp_zjdy: the starting state of a sale's "print receipt" box
    int copies = 1;               // pp_fs: the starting copies of a sale
};

// The settings row; without one: empty texts, 80 mm, no preview.
Settings LoadSettings();
// "posxp58.fr3" or "posxp.fr3".
QString TemplateName(const Settings& settings);
// A loaded terminal report (receipt, hand-over slip) out as the settings say: previewed (pp_bzxx), else
// `copies` copies without a dialog on the receipt printer.
void Output(Report& report, const Settings& settings, int copies);
// The tender text of a sale head: the first tender above 0 names it ("现金结账" ... "支付宝结账"),
// a second one makes it "联合结账", none leaves it empty.
QString TenderText(const DBO::Rows& head);

// Loads the template and fills the variables and lines of the sale `saleNo`. A missing template is
// refused with its name (shown, false). A sale whose member or staff row is gone keeps its amounts.
bool Prepare(Report& report, const QString& saleNo, const Settings& settings);
// Prepare, then preview (pp_bzxx) or print `copies` copies without a dialog (none for 0 or less) on the
// receipt printer of [Devices] ReceiptPrinter: a queue with a driver prints the pages, a device file or
// a queue without a driver gets them as ESC/POS raster images. False when the template was refused.
bool Print(Report& report, const QString& saleNo, int copies);

// The return receipt of the counter: the same templates, filled from the return head and lines with
// the refund's amounts negative, no change or round-off, the tender named by its code ("1" "现金结账" to
// "5" "联合结账"; any other code printed as it is) and djlx "退货".
QString ReturnTenderText(const QString& code);
bool PrepareReturn(Report& report, const QString& returnNo, const Settings& settings);
bool PrintReturn(Report& report, const QString& returnNo, int copies);

// The return receipt of the till: head, member and refund split from the return's terminal head
// (jxc_posxsd, amounts negative, the tenders named by their size), lines from its return lines, djlx
// "退货". A sale's receipt leaves djlx empty.
bool PrepareTillReturn(Report& report, const QString& returnNo, const Settings& settings);
bool PrintTillReturn(Report& report, const QString& returnNo, int copies);

}  // namespace PosReceipt
