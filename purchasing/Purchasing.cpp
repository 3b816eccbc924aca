/*
 * Implements what the purchasing folder offers to the rest of the program: the price rule for new
 * lines, the whole return of a receipt and the menu rows. The price functions read the settings on
 * each call, so a changed setting applies to the next price asked for. A whole return is checked
 * first and only then loaded into the return window.
 */
#include "purchasing/Purchasing.h"

#include "core/database/CommNumbers.h"
#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "core/state/CommSettings.h"
#include "platform/Modal.h"
#include "platform/Prompt.h"
#include "purchasing/Cgjh.h"
#include "purchasing/Cgrk.h"
#include "purchasing/Cgth.h"
#include "purchasing/PurchasePrice.h"

namespace Purchasing {

QString PurchasePriceColumn() {
    const int kind = Comm::settings.purchasePriceKind();
    return kind == 1   ? QStringLiteral("g_scjj")
           : kind == 2 ? QStringLiteral("g_jj")
                       : QStringLiteral("g_pjjj");
}

// The column name cannot be bound as a parameter, so it is inserted into the text; it can only be
// one of the three literals above. A null price is read as 0.
double PurchasePrice(const QString& goodsSn) {
    return Comm::RoundAmount(
        DBO::QueryDouble(QStringLiteral("SELECT COALESCE(%1, 0) FROM jxc_goods WHERE g_sn = ? ORDER BY id")
                             .arg(PurchasePriceColumn()),
                         {goodsSn}),
        Comm::settings.amountDecimals());
}

bool ReturnReceiptWhole(const QString& receiptNo) {
    // The prefix separates receipts from other documents by number alone, before any query is
    // made.
    if (!receiptNo.startsWith(QLatin1String("CJ"))) {
        Prompt::Info(QStringLiteral("单据") + receiptNo +
                     QStringLiteral("不能退货，只有“CJ”开头的单据才能退货！"));
        return false;
    }
    // j_th = 1 marks a receipt already returned whole; the test comes before the return window is
    // fetched, so a refusal leaves that window unchanged.
    if (DBO::RowExists(QStringLiteral("SELECT 1 FROM jxc_jhd WHERE j_sn = ? AND j_th = 1"), {receiptNo})) {
        Prompt::Info(QStringLiteral("该单据已经进行过整单退货，不能重复退货！"));
        return false;
    }
    // Decides both the second argument of the load and whether the window is shown here, so the
    // two cannot disagree.
    const bool fromReturnWindow = Comm::argMode == QLatin1String("cgth");
    TF_Cgth* w = F_Cgth();
    w->loadWholeReturn(receiptNo, !fromReturnWindow);
    // Shown only after loading, so the window opens with the receipt's goods in it.
    if (!fromReturnWindow) Modal::Show(*w);
    return true;
}

std::vector<MenuEntry> MenuEntries() {
    MenuEntry receipt;
    receipt.panel = QStringLiteral("1");
    receipt.control = QStringLiteral("btn_Menu1_Btn1");
    receipt.functionName = QStringLiteral("采购进货");
    receipt.rights = {QStringLiteral("cggl:1"), QStringLiteral("cggl:6"), QStringLiteral("cggl:10")};
    // Opened from the menu, a new document starts on today even when dates carry over.
    receipt.args = {{&Comm::argDocNo, QStringLiteral("0")}};
    receipt.windowClass = Names::TF_Cgjh;
    // Wrapped in a function so that building the menu table does not create the window.
    receipt.window = [] { return static_cast<QWidget*>(F_Cgjh()); };
    receipt.icon = QStringLiteral("emblem-downloads");
    MenuEntry ret;
    ret.panel = QStringLiteral("1");
    ret.control = QStringLiteral("btn_Menu1_Btn2");
    ret.functionName = QStringLiteral("采购退货");
    ret.rights = {QStringLiteral("cggl:2"), QStringLiteral("cggl:7"), QStringLiteral("cggl:11")};
    ret.windowClass = Names::TF_Cgth;
    ret.window = [] { return static_cast<QWidget*>(F_Cgth()); };
    ret.icon = QStringLiteral("edit-undo");

    MenuEntry goods;
    goods.panel = QStringLiteral("1");
    goods.control = QStringLiteral("btn_Menu1_Btn6");
    goods.functionName = QStringLiteral("商品入库");
    goods.rights = {QStringLiteral("cggl:8"), QStringLiteral("cggl:9"), QStringLiteral("cggl:12")};
    // Only while purchases reach the stock through goods receipts.
    goods.shown = [] { return Comm::IsTrue(Comm::csSprk); };
    goods.windowClass = Names::TF_Cgrk;
    goods.window = [] { return static_cast<QWidget*>(F_Cgrk()); };
    goods.icon = QStringLiteral("go-down");
    // The position in this list sets the order of the rows, not the number in the control name.
    return {receipt, ret, goods};
}

}  // namespace Purchasing
