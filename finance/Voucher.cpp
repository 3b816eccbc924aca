#include "finance/Voucher.h"

#include "core/CashBook.h"
#include "core/CommNumbers.h"
#include "core/CommPrint.h"
#include "core/CommSession.h"
#include "core/CommSettings.h"
#include "core/DBO.h"
#include "kit/report/Report.h"
#include "platform/Prompt.h"

bool PrepareVoucher(Report& report, const QString& templateName, const Voucher& v) {
    if (!report.loadTemplate(templateName)) return false;
    Comm::PrintVariables& vars = report.variables();
    vars.clear();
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
    for (int i = 0; i < Comm::VoucherBoxNames().size(); ++i)
        vars.set(Comm::VoucherBoxNames()[i], boxes[size_t(i)]);
    return true;
}

void PreviewVoucher(const QString& templateName, const Voucher& voucher, QWidget* parent) {
    Report report;
    if (!PrepareVoucher(report, templateName, voucher)) return Prompt::Info(report.error());
    report.preview(parent);
}

Voucher CashRowVoucher(qint64 id) {
    const DBO::Rows r = DBO::OpenSelectSql(QStringLiteral("SELECT * FROM jxc_xjyh WHERE id = ?"), {id});
    Voucher v;
    if (r.isEmpty()) return v;
    v.receipt = r.text(0, "xj_dlx") == QStringLiteral("现金银行收款");
    v.amount = r.num(0, "xj_je");
    v.operatorName = r.text(0, "a_name");
    v.staff = r.text(0, "u_name");
    v.kind = r.text(0, "xj_dlx");
    v.account = r.text(0, "xj_kmmc");
    v.note = r.text(0, "xj_note");
    v.date = r.text(0, "xj_rq");
    v.number = r.text(0, "gl_djh");
    return v;
}

Voucher ExpenseRowVoucher(qint64 id) {
    const DBO::Rows r = DBO::OpenSelectSql(
        QStringLiteral("SELECT a.*, b.u_name FROM jxc_yyfy a, jxc_user b WHERE a.u_sn = b.u_sn AND a.id = ?"),
        {id});
    Voucher v;
    if (r.isEmpty()) return v;
    v.receipt = r.text(0, "fy_sc") == QStringLiteral("收入");
    v.amount = r.num(0, "fy_je");
    v.operatorName = r.text(0, "a_name");
    v.staff = r.text(0, "u_name");
    v.kind = r.text(0, "fy_lx");
    v.account = r.text(0, "fy_kmmc");
    v.note = r.text(0, "fy_note");
    v.date = r.text(0, "fy_rq");
    v.number = r.text(0, "gl_djh");
    return v;
}
