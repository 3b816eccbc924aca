/*
 * Turns one movement of money into the variables of a printed receipt or payment slip and shows
 * it. A voucher is either handed in filled or read from a stored cash or expense row through a map
 * of column names. PrepareVoucher then loads the template and writes the values into the report's
 * variable list, and PreviewVoucher puts the result on screen. A separate key filter lets F4 press
 * a dialog's print button.
 */
#include "finance/Voucher.h"

#include <QKeyEvent>
#include <QPushButton>

#include "core/database/CommNumbers.h"
#include "core/database/DBO.h"
#include "core/money/CashBook.h"
#include "core/posting/CommPrint.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/report/Report.h"
#include "platform/Prompt.h"

bool PrepareVoucher(Report& report, const QString& templateName, const Voucher& v) {
    if (!report.loadTemplate(templateName)) return false;
    Comm::PrintVariables& vars = report.variables();
    vars.clear();
    // A payment of -50 prints as 50. The capitals and the digit boxes below both start from this
    // figure, so they agree on the sign.
    const double printed = v.receipt ? v.amount : -v.amount;
    vars.set(QStringLiteral("bTitle"),
             Comm::companyShortName + (v.receipt ? QStringLiteral("收款单") : QStringLiteral("付款单")));
    vars.set(QStringLiteral("aname"), v.operatorName);
    vars.set(QStringLiteral("uname"), v.staff);
    vars.set(QStringLiteral("fymc"), v.kind);
    vars.set(QStringLiteral("fkfs"), v.account);
    vars.set(QStringLiteral("pnote"), v.note);
    vars.set(QStringLiteral("rq"), v.date);
    vars.set(QStringLiteral("gldjh"), v.number);
    vars.set(QStringLiteral("sf"), Comm::AmountInCapitals(Comm::NumText(printed)));
    const Comm::VoucherBoxes boxes =
        Comm::VoucherDigits(Comm::VoucherDigitText(printed), Comm::settings.currencySymbol());
    // Names and boxes are paired by position, so boxes must hold at least as many entries as there
    // are names.
    for (int i = 0; i < Comm::VoucherBoxNames().size(); ++i)
        vars.set(Comm::VoucherBoxNames()[i], boxes[size_t(i)]);
    return true;
}

void PreviewVoucher(const QString& templateName, const Voucher& voucher, QWidget* parent) {
    Report report;
    if (!PrepareVoucher(report, templateName, voucher)) return Prompt::Info(report.error());
    report.preview(parent);
}

namespace {

class VoucherPrintKey : public QObject {
public:
    VoucherPrintKey(QObject* parent, QPushButton* button) : QObject(parent), m_button(button) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // The modifier test lets Alt+F4 pass through to close the window.
            if (key->key() == Qt::Key_F4 && key->modifiers() == Qt::NoModifier) {
                if (m_button->isVisible()) m_button->click();
                // The key is swallowed even while the button is hidden, so the focused field does
                // not act on it either.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPushButton* m_button;
};

}  // namespace

void BindVoucherPrintKey(QWidget* dialog, QPushButton* btnPrin) {
    auto* filter = new VoucherPrintKey(dialog, btnPrin);
    dialog->installEventFilter(filter);
    // This reaches the fields that exist at this moment, so bind the key after the dialog is fully
    // built.
    for (QWidget* field : dialog->findChildren<QWidget*>()) field->installEventFilter(filter);
}

namespace {

// Where a stored row keeps a voucher's values; `side` holds `receiptSide` on a receipt.
struct VoucherColumns {
    const char *kind, *side, *amount, *account, *note, *date;
};

// An empty result gives the default voucher: a payment of 0 with blank texts.
Voucher rowVoucher(const DBO::Rows& r, const VoucherColumns& c, const QString& receiptSide) {
    Voucher v;
    if (r.isEmpty()) return v;
    v.receipt = r.text(0, c.side) == receiptSide;
    v.amount = r.num(0, c.amount);
    v.operatorName = r.text(0, "a_name");
    v.staff = r.text(0, "u_name");
    v.kind = r.text(0, c.kind);
    v.account = r.text(0, c.account);
    v.note = r.text(0, c.note);
    v.date = r.text(0, c.date);
    v.number = r.text(0, "gl_djh");
    return v;
}

}  // namespace

Voucher CashRowVoucher(qint64 id) {
    // One column, xj_dlx, supplies both the printed kind and the test for a receipt.
    return rowVoucher(DBO::OpenSelectSql(QStringLiteral("SELECT * FROM jxc_xjyh WHERE id = ?"), {id}),
                      {"xj_dlx", "xj_dlx", "xj_je", "xj_kmmc", "xj_note", "xj_rq"},
                      QStringLiteral("现金银行收款"));
}

Voucher ExpenseRowVoucher(qint64 id) {
    // The inner join drops a row whose u_sn has no match in jxc_user, and the voucher then comes
    // back blank.
    return rowVoucher(
        DBO::OpenSelectSql(
            QStringLiteral(
                "SELECT a.*, b.u_name FROM jxc_yyfy a, jxc_user b WHERE a.u_sn = b.u_sn AND a.id = ?"),
            {id}),
        {"fy_lx", "fy_sc", "fy_je", "fy_kmmc", "fy_note", "fy_rq"}, QStringLiteral("收入"));
}
