/*
 * Opens the payment dialog for one document and builds the menu rows of the finance windows.
 * PayDocument passes the number in through Comm::argGoodsSn and takes the answer from
 * Comm::argResult, so the two sides share only those globals. MenuEntries ties controls and
 * captions to functions that fetch a window when called, and some rows stand a second time on the
 * finance panel, linked to the first by control name.
 */
#include "finance/Finance.h"

#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "core/state/CommSettings.h"
#include "finance/Cwbb.h"
#include "finance/Fpcg.h"
#include "finance/Fpxs.h"
#include "finance/Fyjsr.h"
#include "finance/Gdzc.h"
#include "finance/WlzwGhs.h"
#include "finance/Wxcx.h"
#include "finance/Xjyh.h"
#include "finance/Yfkdj.h"
#include "finance/Yfkfk.h"
#include "finance/Yfkgl.h"
#include "finance/Yfkgl_Fk.h"
#include "finance/Yskdj.h"
#include "finance/Yskgl.h"
#include "finance/Ysksk.h"
#include "kit/WindowNames.h"
#include "platform/Modal.h"
#include "platform/Prompt.h"

namespace Finance {

QString PayDocument(const QString& docNo) {
    // The chosen text holds the table together with its condition, since the key column differs: a
    // "CJ" number is looked up in jxc_jhd by j_sn, a "CT" number in jxc_thd by gl_djh. Another
    // prefix leaves it empty.
    const QString table = docNo.startsWith(QLatin1String("CJ"))   ? QStringLiteral("jxc_jhd WHERE j_sn = ?")
                          : docNo.startsWith(QLatin1String("CT")) ? QStringLiteral("jxc_thd WHERE gl_djh = ?")
                                                                  : QString();
    // The empty test has to come first, as it keeps a statement without a table from being run. A
    // wrong prefix and a missing document give the same message and an empty result.
    if (table.isEmpty() || !DBO::RowExists(QStringLiteral("SELECT 1 FROM ") + table, {docNo})) {
        Prompt::Info(QStringLiteral("单据") + docNo + QStringLiteral("不存在！"));
        return {};
    }
    // argResult starts empty, so a dialog closed without an answer does not pass on that of an
    // earlier one.
    Comm::ArgGuard args{{Comm::argGoodsSn, docNo}, {Comm::argResult, QString()}};
    Modal::Show(*F_Yfkgl_Fk());
    // The return value is built before `args` is destroyed, so the dialog's answer is read while
    // the guard still holds.
    return Comm::argResult;
}

namespace {

// The finance panel's own button for a daily-management row.
MenuEntry onFinancePanel(const char* control, const char* sameAs, const char* caption, const char* icon) {
    // Sets no window or right of its own: sameAs names the control of the row it stands for.
    // Captions are Chinese and need fromUtf8; the other texts are plain ASCII.
    MenuEntry e;
    e.panel = QStringLiteral("8");
    e.control = QString::fromLatin1(control);
    e.sameAs = QString::fromLatin1(sameAs);
    e.caption = QString::fromUtf8(caption);
    e.icon = QString::fromLatin1(icon);
    return e;
}

}  // namespace

std::vector<MenuEntry> MenuEntries() {
    // Kept in a variable because `shown` has to be set before the row is copied into the list. The
    // lambda runs F_Wxcx() only when called, so building the menu fetches no window; the cast
    // gives the lambdas one return type, QWidget*.
    MenuEntry wxcx = MenuRow(
        "4", "btn_Menu4_BtnC", "微信支付宝查询", "tjgl:13", Names::TF_Wxcx,
        [] { return static_cast<QWidget*>(F_Wxcx()); }, "x-office-document");
    // Only while scan-code payment is switched on.
    wxcx.shown = [] { return Comm::settings.scanPayOn(); };
    // The invoice ledgers, only while invoice records are switched on.
    MenuEntry fpcg = MenuRow(
        "8", "btn_Menu8_Btn7", "进货发票", "wlzk:12", Names::TF_Fpcg,
        [] { return static_cast<QWidget*>(F_Fpcg()); }, "document-properties");
    // Reads the setting at each call, not once while the menu is built.
    fpcg.shown = [] { return Comm::settings.invoicesOn(); };
    MenuEntry fpxs = MenuRow(
        "8", "btn_Menu8_Btn8", "销售发票", "wlzk:13", Names::TF_Fpxs,
        [] { return static_cast<QWidget*>(F_Fpxs()); }, "document-properties");
    // Copies the test of the row above, so both invoice rows follow one condition. It must stay
    // after that assignment, or it would copy an unset one.
    fpxs.shown = fpcg.shown;
    // Each onFinancePanel row repeats the control name of a MenuRow in this list, as
    // "btn_Menu8_Right2" does with "btn_Menu5_Right2"; renaming one means changing both. The list
    // takes copies of wxcx, fpcg and fpxs, so they must be complete by now.
    return {
        MenuRow(
            "8", "btn_Menu8_Btn1", "应收登记", "wlzk:1", Names::TF_Yskdj,
            [] { return static_cast<QWidget*>(F_Yskdj()); }, "document-new"),
        MenuRow(
            "8", "btn_Menu8_Btn2", "收款登记", "wlzk:2", Names::TF_Ysksk,
            [] { return static_cast<QWidget*>(F_Ysksk()); }, "go-down"),
        MenuRow(
            "8", "btn_Menu8_Btn3", "应收帐表", "wlzk:3", Names::TF_Yskgl,
            [] { return static_cast<QWidget*>(F_Yskgl()); }, "x-office-document"),
        MenuRow(
            "8", "btn_Menu8_Btn4", "应付登记", "wlzk:4", Names::TF_Yfkdj,
            [] { return static_cast<QWidget*>(F_Yfkdj()); }, "document-new"),
        MenuRow(
            "8", "btn_Menu8_Btn5", "付款登记", "wlzk:5", Names::TF_Yfkfk,
            [] { return static_cast<QWidget*>(F_Yfkfk()); }, "go-up"),
        MenuRow(
            "8", "btn_Menu8_Btn6", "应付帐表", "wlzk:6", Names::TF_Yfkgl,
            [] { return static_cast<QWidget*>(F_Yfkgl()); }, "x-office-document"),
        // The purchasing panel's supplier accounts, which the supplier hub opens by name as well.
        MenuRow(
            "1", "btn_Menu1_Btn3", "往来账务", "cggl:3", WindowNames::TF_WlzwGhs,
            [] { return static_cast<QWidget*>(F_WlzwGhs()); }, "x-office-spreadsheet"),
        wxcx,
        MenuRow(
            "5", "btn_Menu5_Right2", "现金银行", "rcgl:7", Names::TF_Xjyh,
            [] { return static_cast<QWidget*>(F_Xjyh()); }, "accessories-calculator"),
        onFinancePanel("btn_Menu8_Right2", "btn_Menu5_Right2", "现金银行", "accessories-calculator"),
        MenuRow(
            "5", "btn_Menu5_Right1", "费用及收入", "rcgl:6", Names::TF_Fyjsr,
            [] { return static_cast<QWidget*>(F_Fyjsr()); }, "accessories-text-editor"),
        onFinancePanel("btn_Menu8_Right1", "btn_Menu5_Right1", "费用及收入", "accessories-text-editor"),
        MenuRow(
            "5", "btn_Menu5_Right3", "固定资产", "rcgl:8", Names::TF_Gdzc,
            [] { return static_cast<QWidget*>(F_Gdzc()); }, "computer"),
        onFinancePanel("btn_Menu8_Right3", "btn_Menu5_Right3", "固定资产", "computer"),
        fpcg,
        fpxs,
        MenuRow(
            "5", "btn_Menu5_Right4", "财务报表", "rcgl:9", Names::TF_Cwbb,
            [] { return static_cast<QWidget*>(F_Cwbb()); }, "x-office-spreadsheet"),
    };
}

}  // namespace Finance
