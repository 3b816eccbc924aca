#pragma once
// Taking audited documents back to pending ("取消审核"): purchase receipts and returns, sales and
// customer returns, and the stock documents (transfer, count, split, bundle, loss, overflow).
//
// Each cancel first makes every refusal and asks every question (right, dependent documents, the
// auditor's role, the hook, the confirmation, the stock test), before anything is written; then it
// reverses the posting in one transaction (a savepoint inside the caller's), writes its log line and
// sets cancelAuditResult to "ok". The confirmation is skipped while argContext is "kcpd" (the stock
// count cancelling later documents in bulk); other questions stay.

#include <QString>
#include <functional>

namespace Comm {

enum class CancelStatus {
    Done,           // reversed; cancelAuditResult is "ok"
    NoRight,        // the operator lacks the cancel right of the kind
    NotAudited,     // no audited document with that number
    Dependent,      // goods receipts or issues were made against the document
    OtherAuditor,   // audited by another operator whose role may not cancel it
    Hook,           // CheckCancelAudit answered something other than "ok"
    LaterBusiness,  // a count whose goods moved after the count date
    Shortage,       // taking the goods back out would exceed the stock (refused, or answered no)
    Declined,       // the confirmation was answered no
};

struct CancelResult {
    CancelStatus status = CancelStatus::Declined;
    QString message;  // the refusal or stock question shown; empty for Done and Declined
    bool done() const { return status == CancelStatus::Done; }
};

// argContext while the stock count cancels documents in bulk.
inline const QString kBulkCancelContext = QStringLiteral("kcpd");

CancelResult CancelPurchaseAudit(const QString& docNo);        // CJ
CancelResult CancelPurchaseReturnAudit(const QString& docNo);  // CT
CancelResult CancelSaleAudit(const QString& docNo);            // XS
CancelResult CancelSaleReturnAudit(const QString& docNo);      // XT

CancelResult CancelTransferAudit(const QString& docNo);   // DB
CancelResult CancelStocktakeAudit(const QString& docNo);  // PD
CancelResult CancelSplitAudit(const QString& docNo);      // CF
CancelResult CancelBundleAudit(const QString& docNo);     // KB
CancelResult CancelLossAudit(const QString& docNo);       // BS
CancelResult CancelOverflowAudit(const QString& docNo);   // BY

// The cancel routine of a document number by its first two letters (the stock ledger query picks
// it so); nullptr for any other kind.
using CancelRoutine = CancelResult (*)(const QString&);
CancelRoutine CancelRoutineFor(const QString& docNo);

// Removes the contract record of a pending document that is being deleted, and its attachment file
// when that lies inside the program's attachment folder (kContractFolder under the program home); a
// record pointing anywhere else, or at the remote server, only loses its row. A missing file is fine.
void DeleteContractAttachment(const QString& contractNo);
inline const QString kContractFolder = QStringLiteral("合同附件");

// The hook every cancel asks: CheckCancelAudit, unless a test stands in for it (empty: restore).
using CancelAuditCheck = std::function<QString(const QString&)>;
void SetCancelAuditCheck(CancelAuditCheck check);

}  // namespace Comm
