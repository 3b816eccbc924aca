/*
 * Shared steps from which the cancel routines are put together: stops that run before anything is
 * written, and reversal pieces that run inside the transaction. A stop returns nullopt to let the
 * cancel go on, or the finished result for the caller to return at once. The consent noted by
 * shortageStop travels to recheckShortage, which can only throw, as no question may be asked by
 * then.
 */
#include "core/posting/CommCancelParts.h"

#include "core/database/CommErrors.h"
#include "core/database/CommTransaction.h"
#include "core/posting/CommStock.h"
#include "core/state/CommArgs.h"
#include "core/state/CommChecks.h"
#include "core/state/CommRights.h"
#include "core/state/CommSettings.h"
#include "platform/Prompt.h"

namespace {

// The function-local static is built on first use, so no start-up order matters; it stays empty
// until SetCancelAuditCheck fills it.
Comm::CancelAuditCheck& cancelAuditCheckSeam() {
    static Comm::CancelAuditCheck check;
    return check;
}

}  // namespace

namespace Comm {

void SetCancelAuditCheck(CancelAuditCheck check) { cancelAuditCheckSeam() = std::move(check); }

}  // namespace Comm

namespace Comm::CancelParts {

CancelResult refuse(CancelStatus status, const QString& text) {
    Prompt::Info(text);
    return {status, text};
}

std::optional<CancelResult> rightStop(const QString& module, int position, const QString& noRightText) {
    if (HasRight(module, position)) return std::nullopt;
    return refuse(CancelStatus::NoRight, noRightText);
}

QString hookAnswer(const QString& docNo) {
    const CancelAuditCheck& seam = cancelAuditCheckSeam();
    return seam ? seam(docNo) : CheckCancelAudit(docNo);
}

// The match is exact: an empty answer stops the cancel too, and the answer itself becomes the
// message.
std::optional<CancelResult> hookStop(const QString& docNo) {
    const QString answer = hookAnswer(docNo);
    if (answer == QLatin1String("ok")) return std::nullopt;
    return refuse(CancelStatus::Hook, answer);
}

std::optional<CancelResult> confirmStop(const QString& question) {
    // The bulk test stands first so that the short-circuit keeps the prompt from opening.
    if (argContext == kBulkCancelContext || Prompt::Ask(question)) return std::nullopt;
    return CancelResult{CancelStatus::Declined, {}};
}

std::optional<CancelResult> shortageStop(const QString& docNo, const QString& ckSn, const QString& kind,
                                         bool* accepted) {
    // Cleared first, so true always means a yes given in this call; with enough stock it stays
    // false and the recheck still runs.
    if (accepted) *accepted = false;
    const QString message = StockShortage(docNo, ckSn, kind);
    if (message.isEmpty()) return std::nullopt;
    if (!settings.issueAtZeroStock()) return refuse(CancelStatus::Shortage, message);
    // The question has already shown the text, so a no returns it without refuse(), which would
    // show it again.
    if (!Prompt::Ask(message)) return CancelResult{CancelStatus::Shortage, message};
    if (accepted) *accepted = true;
    return std::nullopt;
}

void recheckShortage(const QString& docNo, const QString& ckSn, const QString& kind, bool accepted) {
    if (accepted) return;
    const QString message = StockShortage(docNo, ckSn, kind);
    if (!message.isEmpty()) throw Refusal(message);
}

QString notAuditedText(const QString& docNo) {
    return QStringLiteral("没有找到已审核的单据：") + docNo + QStringLiteral("，不能取消审核！");
}

// Names cannot be bound as parameters, so they pass CheckedIdentifier before entering the SQL; the
// number is bound.
bool isAudited(const QString& table, const QString& keyColumn, const QString& statusColumn,
               const QString& docNo) {
    return DBO::RowExists(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 = 1")
                              .arg(DBO::CheckedIdentifier(table), DBO::CheckedIdentifier(keyColumn),
                                   DBO::CheckedIdentifier(statusColumn)),
                          {docNo});
}

// A throw from the reversal skips both the commit and the assignment, so a failed cancel never
// sets "ok".
CancelResult commitCancel(const std::function<void()>& reversal) {
    Transaction tx;
    reversal();
    tx.commit();
    cancelAuditResult = QStringLiteral("ok");
    return {CancelStatus::Done, {}};
}

void removeGoodsLedgerRows(const QString& condition, const DBO::Params& params) {
    // The discount goods keep no card of their own.
    DBO::Params cardParams = params;
    // Parameters are positional: this one goes last because its placeholder follows those of the
    // condition.
    cardParams << kDiscountGoodsSn;
    // Read before the delete, which removes the dates needed here. Rows of one card dated
    // 2024-03-05 and 2024-03-02 give one recompute, from 2024-03-02.
    const DBO::Rows cards = DBO::OpenSelectSql(
        QStringLiteral(
            "SELECT g_sn, ck_sn, min(gl_kdrq) AS since FROM jxc_goodslist WHERE (%1) AND g_sn <> ? "
            "GROUP BY g_sn, ck_sn ORDER BY g_sn, ck_sn")
            .arg(condition),
        cardParams);
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_goodslist WHERE ") + condition, params);
    for (int i = 0; i < cards.count(); ++i)
        RecomputeGoodsCard(cards.text(i, QStringLiteral("g_sn")), cards.text(i, QStringLiteral("ck_sn")),
                           cards.text(i, QStringLiteral("since")));
}

// A negative average means no book stock: -1 with price 12.5 stores 12.5, while an average of 0 is
// kept as 0.
void restoreGoodsAverage(const QString& gSn, double price) {
    const double average = GoodsAverageCost(gSn);
    // No book stock left anywhere: the removed row's price is the best guess of the cost.
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_goods SET g_pjjj = ? WHERE g_sn = ?"),
                     {average < 0 ? price : average, gSn});
}

void removeExpenseRows(const QString& docNo, bool byNumberToo) {
    const QString named = DBO::Dialect::ContainsCI(QStringLiteral("fy_note"));
    const QString param = DBO::Dialect::ContainsParam(docNo);
    if (byNumberToo)
        DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_yyfy WHERE gl_djh = ? OR ") + named, {docNo, param});
    else
        DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_yyfy WHERE ") + named, {param});
}

}  // namespace Comm::CancelParts
