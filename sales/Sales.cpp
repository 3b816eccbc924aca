/*
 * Carries out the two actions other windows start on a finished document, a whole return and a
 * collection, and builds this folder's menu rows. Both actions check the number's prefix and look
 * into the database before they open a window, and report a refusal themselves, so the caller
 * needs only the result. Values pass to and from the windows through the shared arguments in Comm.
 */
#include "sales/Sales.h"

#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "core/state/CommSettings.h"
#include "platform/Modal.h"
#include "platform/Prompt.h"
#include "sales/Spck.h"
#include "sales/Spxs.h"
#include "sales/Xsth.h"
#include "sales/Yskgl_Sk.h"

namespace Sales {

bool ReturnSaleWhole(const QString& saleNo) {
    if (!saleNo.startsWith(QLatin1String("XS"))) {
        Prompt::Info(QStringLiteral("单据") + saleNo +
                     QStringLiteral("不能退货，只有“XS”开头的单据才能退货！"));
        return false;
    }
    if (DBO::RowExists(QStringLiteral("SELECT 1 FROM jxc_lsxsd WHERE gl_djh = ? AND ls_th = 1"), {saleNo})) {
        Prompt::Info(QStringLiteral("该单据已经进行过整单退货，不能重复退货！"));
        return false;
    }
    const bool fromReturnWindow = Comm::argMode == QLatin1String("xsth");
    TF_Xsth* w = F_Xsth();
    w->loadWholeReturn(saleNo, !fromReturnWindow);
    // A return window that opened the query is on screen already and only has the sale loaded; in
    // the other case it is loaded first and then shown.
    if (!fromReturnWindow) Modal::Show(*w);
    return true;
}

QString CollectDocument(const QString& docNo) {
    // The prefix picks the header table: "XS" gives jxc_lsxsd, "XT" gives jxc_xsthd. Any other
    // prefix leaves the name empty, and the test below then refuses without running a query.
    const QString table = docNo.startsWith(QLatin1String("XS"))   ? QStringLiteral("jxc_lsxsd")
                          : docNo.startsWith(QLatin1String("XT")) ? QStringLiteral("jxc_xsthd")
                                                                  : QString();
    if (table.isEmpty() ||
        !DBO::RowExists(QStringLiteral("SELECT 1 FROM %1 WHERE gl_djh = ?").arg(table), {docNo})) {
        Prompt::Info(QStringLiteral("单据") + docNo + QStringLiteral("不存在！"));
        return {};
    }
    // argResult starts out empty, so a dialog that writes nothing there answers empty. The return
    // value is copied out before the guard is destroyed at the end of the function.
    Comm::ArgGuard args{{Comm::argGoodsSn, docNo}, {Comm::argResult, QString()}};
    Modal::Show(*F_Yskgl_Sk());
    return Comm::argResult;
}

std::vector<MenuEntry> MenuEntries() {
    MenuEntry sale;
    sale.panel = QStringLiteral("2");
    sale.control = QStringLiteral("btn_Menu2_Btn3");
    sale.functionName = QStringLiteral("批发销售");
    sale.rights = {QStringLiteral("xsgl:1"), QStringLiteral("xsgl:7"), QStringLiteral("xsgl:11")};
    // Opened from the menu, a new document starts on today even when dates carry over.
    sale.args = {{&Comm::argDocNo, QStringLiteral("0")}};
    sale.windowClass = Names::TF_Spxs;
    // The window is fetched when the entry is used; building the table creates none.
    sale.window = [] { return static_cast<QWidget*>(F_Spxs()); };
    sale.icon = QStringLiteral("mail-send");
    MenuEntry ret;
    ret.panel = QStringLiteral("2");
    ret.control = QStringLiteral("btn_Menu2_Btn4");
    ret.functionName = QStringLiteral("销售退货");
    ret.rights = {QStringLiteral("xsgl:2"), QStringLiteral("xsgl:8"), QStringLiteral("xsgl:12")};
    ret.windowClass = Names::TF_Xsth;
    ret.window = [] { return static_cast<QWidget*>(F_Xsth()); };
    ret.icon = QStringLiteral("edit-undo");
    MenuEntry issue;
    issue.panel = QStringLiteral("2");
    issue.control = QStringLiteral("btn_Menu2_Btn8");
    issue.functionName = QStringLiteral("商品出库");
    issue.rights = {QStringLiteral("xsgl:9"), QStringLiteral("xsgl:10"), QStringLiteral("xsgl:13")};
    // Only while sales leave the stock through goods issues.
    issue.shown = [] { return Comm::settings.goodsIssueOn(); };
    issue.windowClass = Names::TF_Spck;
    issue.window = [] { return static_cast<QWidget*>(F_Spck()); };
    issue.icon = QStringLiteral("go-up");
    return {sale, ret, issue};
}

}  // namespace Sales
