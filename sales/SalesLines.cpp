/*
 * Holds the rules, texts and history query that the sales line windows share, and wires the goods
 * picker, line editor and date change into a document kind. WireLineEntry stores callbacks, and
 * each one hands the calling window to its dialog before showing it. The picker and the editor
 * also get a document kind, "spxs" for the working document and "spxssh" for a pending one.
 */
#include "sales/SalesLines.h"

#include <QComboBox>

#include "core/state/CommArgs.h"
#include "core/state/CommSettings.h"
#include "kit/doc/DocumentWindow.h"
#include "kit/doc/LineEditor.h"
#include "platform/Modal.h"
#include "platform/Prompt.h"
#include "sales/ModiDateXs.h"
#include "sales/SpxsSele.h"
#include "sales/Spxs_Add.h"

namespace Sales {

bool NegativeStockAllowed() { return Comm::settings.negativeStockAllowed(); }

QString LowestDiscountText(bool restored) {
    return QStringLiteral("商品的最低折扣为：“") + Comm::csZdzk + QStringLiteral("”，\r\n\r\n") +
           QStringLiteral("打折率不能低于最低折扣！") +
           (restored ? QStringLiteral("\r\n\r\n已恢复到无折扣状态！") : QString());
}

// A line of 5 starts with 0 issued while goods issues are on, and so stays open for one; otherwise
// it starts with 5 and nothing is left to issue.
double IssuedQuantity(double quantity) { return Comm::settings.goodsIssueOn() ? 0 : quantity; }

void SetSaleHistoryTabs(LineEditorSetup& s) {
    using F = DocColumn::Format;
    using S = ShownWhen;
    s.historyTab = QStringLiteral("客户消费该商品记录");
    s.quoteTab = QStringLiteral("报价记录");
    s.historyColumns = {
        {"ls_xsrq", "销售日期", F::Text, 140},
        {"gl_djh", "单据号", F::Text, 130},
        {"ls_dj", "销售价", F::Price, 80, S::Price},
        {"ls_sl", "数量", F::Qty, 70, S::Always, false, GridColumn::Footer::Sum},
        {"ls_zje", "总金额", F::Amount, 90, S::Price},
    };
    s.quoteColumns = {
        {"kb_bjrq", "报价日期", F::Text, 95},
        {"kb_bj", "报价", F::Price, 75, S::Price},
        {"g_sj", "预设售价", F::Price, 75, S::Price},
        {"u_name", "报价人", F::Text, 70},
        {"kb_note", "备注", F::Text, 120},
    };
}

void OpenSaleHistory(const QString& goods, const QString& member, int limit,
                     const std::function<void(const QString&, const DBO::Params&)>& open) {
    QString sql = QStringLiteral(
        "SELECT b.ls_xsrq, a.gl_djh, a.ls_dj, a.ls_sl, a.ls_zje, a.id FROM jxc_lsxssp a "
        "JOIN jxc_lsxsd b ON b.gl_djh = a.gl_djh WHERE b.ls_status = 1 AND a.g_sn = ?");
    DBO::Params params{goods};
    // The parameters are bound by position: the goods number fills the first placeholder, and the
    // member is appended together with the second. Adding one without the other would break the
    // statement.
    if (Comm::settings.showMemberHistory()) {
        sql += QStringLiteral(" AND b.kh_sn = ?");
        params << member;
    }
    // The line id orders lines of the same document, so the latest come first and the limit cuts
    // off the oldest.
    open(sql + QStringLiteral(" ORDER BY a.gl_djh DESC, a.id DESC LIMIT %1").arg(limit), params);
}

bool OpenSpxsSele(DocumentWindow& window, const QString& mode, const QString& goodsSn, const QString& docKind,
                  qint64 basketRowId) {
    return F_Spxs_Sele()->showFor(window, mode, goodsSn, docKind, basketRowId);
}

void WireLineEntry(DocumentKind& k) {
    k.goodsPicker = [](DocumentWindow& w, bool pending) {
        // Goods leave a warehouse: without one there is nothing to pick from.
        if (!pending && w.comCk->count() == 0) return Prompt::Info(QStringLiteral("请添加仓库信息！"));
        // The guard must live until the modal dialog has closed, as the picker runs under this
        // argument.
        Comm::ArgGuard args(Comm::argDocKind, pending ? QStringLiteral("spxssh") : QStringLiteral("spxs"));
        F_Spxs_Add()->setWindow(&w);
        Modal::Show(*F_Spxs_Add());
    };
    // "修改" on a working line (mode "spxs") or "修改商品" on a pending one ("spxs_modish").
    k.lineEditor = [](DocumentWindow& w, const QString& mode, const QString& goodsSn) {
        // "spxs_modish" counts as pending and gives "spxssh"; plain "spxs" gives "spxs". Neither
        // edits a scratch row, hence the row id 0.
        const bool pending = mode.endsWith(QLatin1String("_modish"));
        OpenSpxsSele(w, mode, goodsSn, pending ? QStringLiteral("spxssh") : QStringLiteral("spxs"), 0);
    };
    k.dateChange = [](DocumentWindow& w) {
        // The source has to be set before the dialog is shown, because its FormActivate loads
        // nothing without one.
        F_ModiDateXs()->setSource(&w);
        Modal::Show(*F_ModiDateXs());
    };
}

}  // namespace Sales
