#pragma once
// The member list's statement and the writes that act on the listed members: status change, deletion,
// clearing of points and consumption. Windows ask, these routines write, each in one transaction.
#include <QString>

#include "core/database/DBO.h"

namespace Members {

inline const QString kWalkInMember = QStringLiteral("100001");

// Extra conditions of the advanced filter, added to the member search: a where fragment over the
// member row `m` (joined level `l`, mode `y`) with its bound values.
struct ExtraConditions {
    QString where;  // "m.hy_jf > ? AND ..." or empty
    DBO::Params params;
    bool isEmpty() const { return where.isEmpty(); }
};

// What the member list shows: the simple search and the advanced conditions on top.
struct MemberSearch {
    enum class Status { All, Usable, Unusable };
    QString key;    // already trimmed and sanitised
    QString level;  // hl_sn contained; empty: every level
    Status status = Status::All;
    ExtraConditions extra;
};

// The list's statement, newest member first. Never the walk-in member, never the password itself:
// `hy_mmset` says whether one is set.
DBO::Query ListQuery(const MemberSearch& search);
// "FROM ... WHERE ..." of the listed members (aliases m, l, y) with its bound values.
DBO::Query ListedFromWhere(const MemberSearch& search);
int ListedCount(const MemberSearch& search);

// Why the member cannot be deleted now (a sale header of it, stored value left), empty when it can.
QString DeletionRefusal(const QString& hySn);
// Deletes the member with its stored-value movements after the checks of DeletionRefusal, run again
// inside the write: a till's sale booked meanwhile still refuses (Comm::Refusal). A referrer loses
// the referral reward from both point columns. The picture file goes after the rows.
void DeleteMember(const QString& hySn);

// Turns the member's status to the other value, but only when it still holds `shownUsable`: a second
// station that toggled meanwhile is not flipped back. True when it changed.
bool ToggleStatus(const QString& hySn, bool shownUsable);

// Points and levels of exactly the listed members, with the log line; `shownCount` is the count the
// question named.
void ClearPoints(const MemberSearch& search, int shownCount, const QString& statusText,
                 const QString& levelText);
void ClearConsumption(const MemberSearch& search, int shownCount, const QString& statusText,
                      const QString& levelText);
void ClearWalkInConsumption();

// The mobile-number export: members with a mobile number, of any status, in id order.
enum class MobileChoice { All, PointsAtLeast, NoPoints, BirthdayToday };
// One line per member, "card name mobile" and CR LF, and one more line break after the last; empty
// when no member matches.
QString MobileLines(MobileChoice choice, double points = 0);

}  // namespace Members
