#pragma once
// The writes of the dialogs that change one member outside sales and top-ups: the edit, the transfer of
// stored value, the card change, the password, and the points and consumption adjustments. Each is one
// transaction; balances and points change by relative updates and every test that must hold when the
// row is written (balance, card number, old password) runs inside it, so a till's sale or another
// station's change made meanwhile is neither lost nor overlooked. Refusals throw Comm::Refusal.
#include <QString>
#include <array>

namespace Members {

struct MemberEdit {
    QString hySn, card;      // the card is shown only; it names the log line
    QString name, password;  // an empty (or blank) password keeps the stored one
    QString level, mode, birthday, expiry, sex, tele, mobile, note;
    std::array<QString, 6> custom;
    bool usable = true, autoLevel = false, hasExpiry = false;
};
// Writes the personal data, level, mode, flags, validity and password; never the card number, points,
// stored value, uses or referrer. With automatic level the level is the band of hy_zjf as it stands.
void UpdateMember(const MemberEdit& e);

// Moves `amount` of stored value from one member to another under one XF number and, with messages on,
// tells both (after the commit, under one SM number). Refuses an amount above the giving member's
// balance as it stands now. Returns the movement number.
QString TransferStoredValue(const QString& fromSn, const QString& toSn, double amount);

// Gives the member a new card number and password after checking the old password and that no other
// member holds the number.
void ChangeCard(const QString& hySn, const QString& newCard, const QString& oldPassword,
                const QString& newPassword);
// Replaces the member's password (empty: no password).
void SetMemberPassword(const QString& hySn, const QString& password);
// Points: hy_jf and hy_zjf grow by `delta`, the level follows the band of the new total (the default
// level when none holds it). `shownPoints` and `shownDelta` are the texts the log line quotes.
void AdjustPoints(const QString& hySn, qint64 delta, const QString& shownPoints, const QString& shownDelta);
// Accumulated consumption grows by `delta`; level and points stay.
void AdjustConsumption(const QString& hySn, double delta, const QString& shownAmount,
                       const QString& shownDelta);

}  // namespace Members
