#pragma once
// Goods receipts (RK) against audited purchases and goods issues (CK) against audited sales: the
// documents that move the current stock when the books were posted by the purchase or sale alone.
// Each line points to one source line through id2; the source line keeps how much was done (received
// or issued) and given up, and the source header is complete once no line is outstanding.
//
// The audit, its cancel and the giving up of what is still outstanding are one transaction each. The
// over-fulfilment test runs inside the audit's transaction, so two machines auditing two documents of
// one source line cannot both pass; stock and done quantities move relatively.
#include <QString>
#include <vector>

#include "core/posting/CommCancel.h"

namespace Comm {

struct FulfilmentKind {
    QString prefix;                      // "RK"
    QString header, lines;               // jxc_rkd, jxc_rksp
    QString p;                           // "rk_": status, checker, chkrq, the date rq and the quantity sl
    QString sourceNoColumn;              // the line's source document number: j_sn / gl_djh2
    QString sourceHeader, sourceKey;     // jxc_jhd, j_sn
    QString sourceLines, sourceLineKey;  // jxc_jhsp, j_sn
    QString sourceStatus;                // j_status
    QString sold, done, givenUp;         // jh_sl, jh_rksl, jh_qxsl
    QString complete;                    // j_crk
    QString costColumn;                  // the source line's price a missing stock row starts from
    double direction = 1;                // +1 goods come in, -1 they go out
    QString returnLines;                 // lines of the returns giving up source lines: jxc_thsp
    QString module;                      // rights module "cggl"
    int rightOtherAuditor = 10;          // an auditor whose role holds it lets others cancel
    // Texts: "采购进货单【", "入库", "审核入库单", "取消审核商品入库单：", "入库单：", "退货单："
    // the over-fulfilment refusal's middle line: "已经完成入库或入库数量大于采购数量或已经取消入库，"
    QString sourceName, overText, verb, auditLog, cancelLog, documentName, returnName;

    // A source line given up in one run of GiveUpOutstanding.
    struct GivenUp {
        qint64 lineId = 0;
        double quantity = 0;  // this run's share only
    };
    // Books the audited return of a give-up (inside its transaction) and answers its number; the
    // source's number and the lines given up this run.
    QString (*bookReturn)(const QString& sourceNo, const std::vector<GivenUp>& lines) = nullptr;
};

const FulfilmentKind& GoodsReceiptKind();
const FulfilmentKind& GoodsIssueKind();

// The source lines still outstanding (quantity above done + given up), over the source line alias `l`.
QString OutstandingCondition(const FulfilmentKind& k, const QString& alias = QStringLiteral("l"));

// The audit of the saved document's lines, inside the caller's transaction with the header marked
// audited: the over-fulfilment test per line (Comm::Refusal before anything is written), then the
// current stock (a missing stock row created), goods totals and done quantities, the log, the
// completion flags and the month totals.
void PostFulfilment(const FulfilmentKind& k, const QString& number);
// The whole audit of a pending document in one transaction; false when it was audited meanwhile.
bool AuditFulfilment(const FulfilmentKind& k, const QString& number);

// Why the audited document cannot go back to pending (another auditor whose role may not let others
// cancel, a line given up through a standing return, the hook): the text, empty when it may.
QString FulfilmentCancelRefusal(const FulfilmentKind& k, const QString& number);
// Takes the audited document back to pending in one transaction (the refusals tested again inside):
// stock, goods totals and done quantities back (never below 0), completion flags, header, log and
// month totals. False when it is not audited (any more); Comm::Refusal when refused.
bool CancelFulfilment(const FulfilmentKind& k, const QString& number);

// Gives up every outstanding quantity of the audited source document in one transaction: the given-up
// quantities, the completion flag and the kind's audited return of this run's quantities (a CT for
// purchases, an XT for sales with the member's consumption lowered; either drawn inside, with its
// money rows, invoice row under csKp, goods-ledger rows and book stock, each touched stock card
// recomputed once; the current stock does not move). Returns the return's number; Comm::Refusal
// when nothing is outstanding.
QString GiveUpOutstanding(const FulfilmentKind& k, const QString& sourceNo);

}  // namespace Comm
