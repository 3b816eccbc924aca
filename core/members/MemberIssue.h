#pragma once
// Issuing member cards: one card with its holder's data, or a numbered run of cards. The card-number
// test, the member number and the rows of one card (member row, count-card lines, referral reward,
// opening payment, points, log line) land in one write transaction, so two programs issuing at once
// never store a card or member number twice and a failure leaves nothing half-written.
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

#include "core/members/MemberPayment.h"

namespace Comm {

// The six custom member fields, in the order of their labels "100001" to "100006".
inline const char* const kMemberCustomColumns[6] = {"hy_email", "hy_zjlx",    "hy_zjhm",
                                                    "hy_dwzy",  "hy_address", "hy_qtxx"};

inline const QString kCardTakenText = QStringLiteral("会员卡号不能重复！");

// The level of a card whose level follows its points: the band holding `points`, else the level with
// the lowest hl_jfxx, else "0" (no levels at all).
QString AutoLevelFor(double points);

struct NewMemberCard {
    QString card;  // as typed; trimmed and normalised here
    QString name;
    QString password;  // as typed; stored hashed
    QString level, mode, referrer;
    QString birthday, joinDate, expiry;  // yyyy-MM-dd; expiry only read with hasExpiry
    QString sex, tele, mobile, note;
    std::array<QString, 6> custom;  // hy_email, hy_zjlx, hy_zjhm, hy_dwzy, hy_address, hy_qtxx
    qint64 points = 0;
    double storedValue = 0;
    double linesCharged = 0;  // what the charge window asked for the scratch count-card lines
    bool usable = true, autoLevel = true, hasExpiry = false;
};

// The operator's scratch count-card lines as their list shows them (those whose goods exist).
struct ScratchLineSums {
    int lines = 0;
    double total = 0;  // what they cost together
    int uses = 0;      // the uses they bring
};
ScratchLineSums OperatorScratchLines();

// Splits what one showing of the charge window collected over payments of `amounts`: each takes its
// proportion of every tender and of the change at the amount decimals and the last one what rounding
// left, so the parts add up to what was collected.
QList<MemberTenders> SplitTenders(const MemberTenders& collected, const QList<double>& amounts);

struct CardIssued {
    QString hySn;
    MemberPaymentResult payment;  // number empty without stored value
    qint64 storedPoints = 0;      // points the stored value earned
};

// Whether a member already holds the card number (trimmed, normalised).
bool CardTaken(const QString& card);

// Issues one card with the operator's scratch count-card lines. `tenders` is what the charge window
// collected for the stored value and the lines together: with stored value above 0 the opening payment
// is recorded, and with lines their payment is booked as a count-card top-up books it (movement and
// cash rows of kind "计次卡续费"), the tenders split between the two. A card number taken meanwhile,
// or lines that no longer cost what was charged, refuse (Refusal) with nothing written. The top-up
// message is the caller's, after this returns.
CardIssued IssueMemberCard(const NewMemberCard& c, const MemberTenders& tenders);

struct BatchCards {
    QString prefix, suffix;
    qint64 base = 0;
    int count = 0;
    QString password, level, mode, joinDate, expiry;
    qint64 points = 0;
    double storedValue = 0;  // per card
    bool usable = true, autoLevel = true, hasExpiry = false;
};

// prefix + (base + i) + suffix for i below count, prefix and suffix trimmed.
QStringList BatchCardNumbers(const BatchCards& b);
// How many of the run's numbers no member holds yet: the cards a batch would add.
int NewBatchCards(const BatchCards& b);

struct BatchIssued {
    int wanted = 0, added = 0, duplicates = 0;
    QStringList numbers;  // the cards' movement numbers, with stored value
};

// Adds the run's cards that no member holds, in one transaction. With stored value, `tenders` is what
// the charge window collected for `chargedCards` cards: each new card gets a movement and a cash row
// of its own value with the tenders and the change split in proportion, the last card taking the
// rounding rest; when a station took one of the numbers meanwhile, so that the count differs from
// what was collected, the batch refuses (Refusal) and adds nothing.
BatchIssued IssueBatch(const BatchCards& b, const MemberTenders& tenders, int chargedCards);

struct CountCardTopUpDone {
    double total = 0;  // what the lines cost together
    int uses = 0;      // the uses they bring
    QString number;    // the "JC" number of their log rows; empty when numbering failed
    bool done() const { return uses != 0 || total != 0 || !number.isEmpty(); }
};

// Sells the member the operator's scratch count-card lines (those whose goods exist) in one
// transaction: the movement and cash rows of kind "计次卡续费" with `tenders` (total 0: zero tenders),
// each line added to the member's count card beside the old ones, hy_cs raised by their uses, one log row
// per line in jxc_hycsjl under one "JC" number drawn inside (a failed numbering leaves it empty and the
// top-up goes on), the log. Without scratch lines nothing is written (done() false). A member that no
// longer exists refuses (Comm::Refusal). The message is the caller's, after this returns.
CountCardTopUpDone TopUpCountCard(const QString& hySn, const MemberTenders& tenders);

// The batch's log line and message: the three counts.
QString BatchSummary(const BatchIssued& r, const QString& separator);

}  // namespace Comm
