/*
 * Searches, deletes, exports and prints the payment records of jxc_wxfk. wxcxSpec describes the
 * single page to ListWindow and plugs in payments, which turns the search fields into SQL, and
 * removePayment, which deletes one row. Printing bypasses the query: btn_PrinClick has
 * preparePrint fill a report from the grid and then previews it.
 */
#include "finance/Wxcx.h"

#include <QComboBox>
#include <QDateEdit>

#include "core/database/DBO.h"
#include "core/state/CommLog.h"
#include "core/state/CommRights.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "kit/report/ListReport.h"
#include "kit/report/Report.h"
#include "platform/DataGrid.h"
#include "platform/KeyedCombo.h"
#include "platform/Prompt.h"

namespace {

const QString kWxcxFunction = QStringLiteral("微信支付宝查询");
const QString kAmountPattern = QStringLiteral("0.00");
// The payment-kind combo's keys.
const QString kAllKinds = QStringLiteral("0"), kWeixin = QStringLiteral("1"), kAlipay = QStringLiteral("2");

// Takes the first text and the first combo key, so wxcxSpec has to declare at least one of each,
// in that order. Conditions must be added before whereClause() is read. A total_fee of 1234
// becomes an xsje of 12.34; the divisor is 100.0 because integer division would drop the fen and
// give 12. The highest id comes first.
QString payments(ReportSearch& s) {
    s.period(QStringLiteral("w.wx_time"));
    s.keyword({QStringLiteral("w.gl_djh"), QStringLiteral("w.a_name")}, s.texts.front());
    // A record without a trade type counts as WeChat.
    const QString kind = s.keys.front();
    // COALESCE makes a NULL type equal to the empty string, since a plain comparison with NULL
    // would lose the row. The brackets keep the OR together beside the period and keyword
    // conditions. A type containing neither "weixin" nor "alipay" appears only under "全部", which
    // adds no condition.
    if (kind == kWeixin)
        s.where(QStringLiteral("(COALESCE(w.trade_type, '') = '' OR %1)")
                    .arg(DBO::Dialect::ContainsCI(QStringLiteral("w.trade_type"))),
                {DBO::Dialect::ContainsParam(QStringLiteral("weixin"))});
    else if (kind == kAlipay)
        s.contains({QStringLiteral("w.trade_type")}, QStringLiteral("alipay"));
    // total_fee is kept in fen.
    return QStringLiteral("SELECT w.*, w.total_fee / 100.0 AS xsje FROM jxc_wxfk w ") + s.whereClause() +
           QStringLiteral(" ORDER BY w.id DESC");
}

// Returns true only once the DELETE has been issued; a missing right or a declined question gives
// false and leaves the record alone.
bool removePayment(ListWindow& w, int row) {
    // The right is asked again here: the window may have stayed open across a change of operator.
    if (!Comm::HasRight(QStringLiteral("tjgl"), 13)) {
        Prompt::Info(Comm::NoRightShortText(kWxcxFunction));
        return false;
    }
    if (!Prompt::Ask(QStringLiteral("您确定要删除该信息吗！"))) return false;
    // The document number serves the log alone. The record is picked by id, so the hidden id
    // column has to stay in the grid.
    const QString number = w.grid()->value(row, "gl_djh").toString();
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_wxfk WHERE id = ?"), {w.grid()->value(row, "id")});
    Comm::WriteLog(QStringLiteral("删除微信支付宝付款信息，单号：") + number);
    return true;
}

// Runs while the base class is still being constructed, so window must not be used here. It is
// only captured for the print button, whose click comes after construction.
ListSpec wxcxSpec(TF_Wxcx* window) {
    using K = ListAction::Kind;
    ListSpec l;
    l.className = QStringLiteral("TF_Wxcx");
    l.title = QStringLiteral("微信支付宝业务查询");
    l.size = QSize(1100, 600);
    ReportPage page;
    page.name = QStringLiteral("TabSheet1");
    page.title = l.title;
    page.texts = {{QStringLiteral("tKey1"), QStringLiteral("单号/操作员："), 140}};
    page.combos = {{QStringLiteral("comZffs"), QStringLiteral("支付方式："), [](QComboBox* box) {
                        // Emptying the box first keeps a repeated fill from doubling the entries.
                        box->clear();
                        KeyedCombo::addKeyed(box, QStringLiteral("全部"), kAllKinds);
                        KeyedCombo::addKeyed(box, QStringLiteral("微信支付"), kWeixin);
                        KeyedCombo::addKeyed(box, QStringLiteral("支付宝支付"), kAlipay);
                    }}};
    page.statement = payments;
    // Field names must match the SELECT: the columns of jxc_wxfk plus the computed xsje. Deleting
    // reads id and gl_djh from here, and printing looks its fields up by the same names.
    page.columns = {GridColumn::hidden("id"),
                    GridColumn::text("gl_djh", "单据号", 120).count("记录数："),
                    GridColumn::text("auth_code", "授权码", 150),
                    GridColumn::number("xsje", "交易额", kAmountPattern, 80).sum(),
                    GridColumn::text("trade_type", "交易类型", 130),
                    GridColumn::text("wx_flag", "业务类型", 60),
                    GridColumn::text("mch_create_ip", "操作员IP", 100),
                    GridColumn::text("wx_time", "时间", 140),
                    GridColumn::text("a_name", "操作员", 70),
                    GridColumn::text("err_msg", "提示信息", 100),
                    GridColumn::text("transaction_id", "机器订单号", 160),
                    GridColumn::text("out_transaction_id", "第三方订单号", 160),
                    GridColumn::hidden("out_trade_no"),
                    GridColumn::hidden("refund_fee"),
                    GridColumn::hidden("service"),
                    GridColumn::hidden("out_refund_no"),
                    GridColumn::hidden("err_code"),
                    GridColumn::hidden("refund_id"),
                    GridColumn::hidden("mch_id"),
                    GridColumn::hidden("time_end")};
    l.pages = {page};
    l.remove = removePayment;
    // Delete, export and exit are the list window's own kinds; printing is custom because it uses
    // the report layout of preparePrint.
    l.actions = {
        ListAction::of(K::Delete, QStringLiteral("btn_Dele"), QStringLiteral("删除"), {}, true),
        ListAction::custom(
            QStringLiteral("btn_Prin"), QStringLiteral("打印"), {}, [window] { window->btn_PrinClick(); },
            true),
        ListAction::of(K::Export, QStringLiteral("btn_Export0"), QStringLiteral("导出"), {}),
        ListAction::of(K::Exit, QStringLiteral("btn_Exit"), QStringLiteral("退出"), {}),
    };
    return l;
}

}  // namespace

TF_Wxcx* F_Wxcx() { return Kept<TF_Wxcx>::get(); }

TF_Wxcx::TF_Wxcx(QWidget* parent) : ListWindow(wxcxSpec(this), parent) { pageGrid(0)->setAutoWidth(false); }

// Only fills the report and opens nothing, so the content can be produced without a preview.
void TF_Wxcx::preparePrint(Report& report) const {
    ListReport::Data data = ListReport::FromFields(
        *pageGrid(0), QStringLiteral("微信支付宝付款信息表"), {QStringLiteral("打印日期：[Date] [Time]")},
        {{QStringLiteral("单据号"), QStringLiteral("gl_djh")},
         {QStringLiteral("发生金额"), QStringLiteral("xsje"), true},
         {QStringLiteral("交易类型"), QStringLiteral("trade_type")},
         {QStringLiteral("发生时间"), QStringLiteral("wx_time")},
         {QStringLiteral("操作员"), QStringLiteral("a_name")},
         {QStringLiteral("机器订单号"), QStringLiteral("transaction_id")},
         {QStringLiteral("授权码"), QStringLiteral("auth_code")}});
    // The total is the grid's own footer text, not a new sum, so it depends on the sum() set on
    // the xsje column.
    data.footerLines = {QStringLiteral("金额合计：") + pageGrid(0)->footerText(QStringLiteral("xsje"))};
    Comm::PrintVariables vars;
    vars.set(QStringLiteral("date1"), pageFrom(0)->date().toString(QStringLiteral("yyyy-MM-dd")));
    vars.set(QStringLiteral("date2"), pageTo(0)->date().toString(QStringLiteral("yyyy-MM-dd")));
    ListReport::Fill(report, data, vars);
}

void TF_Wxcx::btn_PrinClick() {
    // An empty list ends here without a message, before any report is built.
    if (pageGrid(0)->totalRowCount() == 0) return;
    Report report;
    preparePrint(report);
    report.preview(this);
}

#include "moc_Wxcx.cpp"
