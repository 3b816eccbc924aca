#pragma once
// Money a member pays into the shop for stored value: card opening, a single top-up and each member
// of a batch top-up. One payment is one transaction: the XF number is drawn, the movement row and the
// cash row on "现金" are written (its running balance recomputed), and the card is credited by its
// discount mode and top-up gift rule, with the points of a stored-value payment. Balances and points
// change by relative updates, so a terminal topping up the same member at the same time adds to them
// instead of overwriting.
#include <QString>
#include <QtGlobal>

namespace Comm {

enum class MemberPaymentKind {
    CardOpening,  // the new card's stored value is set; the mode is the one chosen for the card
    TopUp,        // the member's own mode, its deposit factor applies
    BatchTopUp,   // as a top-up, without the deposit factor, paid in cash
    // Count-card uses bought: no movement number, nothing credited, no points or gift; the rows carry
    // the kind "计次卡续费" and no note.
    CountCardTopUp,
};

struct MemberTenders {
    double cash = 0, bankCard = 0, wechat = 0, alipay = 0, change = 0;
};

struct MemberPayment {
    MemberPaymentKind kind = MemberPaymentKind::TopUp;
    QString hySn;
    double paid = 0;
    MemberTenders tenders;  // a batch top-up books the amount as cash whatever this holds
    QString note;           // trimmed here; card opening writes its own
    QString modeSn;         // card opening: the mode chosen for the card (empty: none, nothing credited)
};

// What the payment did and the member's stored value and points after it.
struct MemberPaymentResult {
    QString number;                     // the movement number, "XF" + yymmdd + serial
    double credited = 0;                // what the stored value grew by (card opening: what it was set to)
    double gift = 0;                    // the matched rule's gift, at once or by plan
    int giftMode = 0;                   // 0 at once or no rule; else a plan was stored on the row
    qint64 points = 0;                  // points earned by this payment
    double balance = 0, pointsNow = 0;  // hy_zhje and hy_jf after the payment
};

// The top-up gift rule that matches an amount exactly: the first rule of jxc_hyczzs by id.
struct TopUpGift {
    double gift = 0;
    int mode = 0;
    double perInstalment = 0;
    QString note;
    bool found = false;
};
TopUpGift TopUpGiftFor(double paid);

// Points a stored-value payment earns: the whole part of paid / jf_mfje when points are earned at
// top-up (jf_jfgz "0") and jf_mfje is above 0, else none.
qint64 TopUpPoints(double paid);

// Records one payment (see above). A member that no longer exists, or a refund larger than the
// card's stored value, refuses (Comm::Refusal) before anything is written.
MemberPaymentResult RecordMemberPayment(const MemberPayment& payment);

}  // namespace Comm
