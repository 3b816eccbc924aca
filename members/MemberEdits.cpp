/*
 * Writes the changes operators make to existing members: master data, transfers of stored value,
 * card and password changes, and corrections of points and consumption. Apart from the
 * single-statement password change, each operation opens a transaction, checks or reads the member
 * inside it, writes, and commits last. A broken rule is thrown as Comm::Refusal before the first
 * write. Texts meant for messages go out only after the commit.
 */
#include "members/MemberEdits.h"

#include "core/database/CommErrors.h"
#include "core/database/CommNumbers.h"
#include "core/database/CommSanitize.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/database/PYComm.h"
#include "core/members/CommMembers.h"
#include "core/members/MemberIssue.h"
#include "core/members/MemberSms.h"
#include "core/state/CommClock.h"
#include "core/state/CommLog.h"
#include "core/state/CommNumbering.h"
#include "core/state/CommPassword.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"

namespace {

// What the operations need of a member as it stands at the time of reading; it does not follow
// later updates.
struct MemberRow {
    QString card, name, mobile;
    double balance = 0, totalPoints = 0;
};

// Refuses when the member no longer exists, so callers can use the result without a test. The
// mobile is trimmed so that one made of spaces counts as none.
MemberRow readMember(const QString& hySn) {
    const DBO::Rows r = DBO::OpenSelectSql(
        QStringLiteral("SELECT hy_bh, hy_name, hy_mobile, hy_zhje, hy_zjf FROM jxc_hyxx WHERE hy_sn = ?"),
        {hySn});
    if (r.isEmpty()) throw Comm::Refusal(QStringLiteral("该会员已不存在！"));
    return {r.text(0, QStringLiteral("hy_bh")), r.text(0, QStringLiteral("hy_name")),
            r.text(0, QStringLiteral("hy_mobile")).trimmed(), r.num(0, QStringLiteral("hy_zhje")),
            r.num(0, QStringLiteral("hy_zjf"))};
}

}  // namespace

namespace Members {

// Builds one UPDATE step by step, so each piece of SQL must be added together with its parameter
// and in the same order. The card number serves the duplicate check and the log; hy_bh is not
// among the columns written.
void UpdateMember(const MemberEdit& e) {
    const QString card = Comm::SanitizeInputKeepMath(e.card.trimmed());
    const QString name = Comm::SanitizeInputKeepMath(e.name.trimmed());
    Comm::Transaction tx;
    // Leaves out the member's own row, or saving with an unchanged card number would be refused.
    if (DBO::RowExists(QStringLiteral("SELECT 1 FROM jxc_hyxx WHERE hy_bh = ? AND hy_sn <> ?"),
                       {card, e.hySn}))
        throw Comm::Refusal(QStringLiteral("会员编号不能重复！"));
    // The band of the accumulated points as they stand inside this write: a gift redemption that spent
    // points never lowers the level, and a sale posted meanwhile counts.
    const QString level = e.autoLevel ? Comm::AutoLevelFor(readMember(e.hySn).totalPoints) : e.level;
    QString sql = QStringLiteral(
        "UPDATE jxc_hyxx SET hy_name = ?, hy_jm = ?, hl_sn = ?, hh_sn = ?, hy_status = ?, hy_sj = ?, hy_qx = "
        "?, "
        "hy_dqrq = ?, hy_sr = ?, hy_sex = ?, hy_tele = ?, hy_mobile = ?, hy_note = ?");
    // Thirteen values for the thirteen placeholders above, in the same order. Without an expiry
    // the date is stored empty, whatever e.expiry holds.
    DBO::Params params{name,
                       PYComm::PinyinInitialsAnsi(name),
                       level,
                       e.mode,
                       e.usable ? 1 : 0,
                       e.autoLevel ? 1 : 0,
                       e.hasExpiry ? 1 : 0,
                       e.hasExpiry ? e.expiry : QStringLiteral(""),
                       e.birthday,
                       e.sex,
                       Comm::SanitizeInputKeepMath(e.tele),
                       Comm::SanitizeInputKeepMath(e.mobile),
                       Comm::SanitizeInputKeepMath(e.note.trimmed())};
    for (int i = 0; i < 6; ++i) {
        // A column name cannot be a bound parameter, so it comes from the constant list; the value
        // is still bound.
        sql += QStringLiteral(", ") + QString::fromLatin1(Comm::kMemberCustomColumns[i]) +
               QStringLiteral(" = ?");
        params << Comm::SanitizeInputKeepMath(e.custom[i]);
    }
    // A blank password means no change: hy_mm is left out of the statement and the old hash stays.
    if (!e.password.trimmed().isEmpty()) {
        sql += QStringLiteral(", hy_mm = ?");
        params << Comm::HashPassword(Comm::PasswordNormalForm(e.password));
    }
    // Must be the last parameter, since it belongs to the WHERE placeholder that closes the
    // statement.
    params << e.hySn;
    DBO::ExecSqlText(sql + QStringLiteral(" WHERE hy_sn = ?"), params);
    Comm::WriteLog(QStringLiteral("更新会员信息：") + card);
    tx.commit();
}

// Moves stored value in one transaction: two ledger rows under one document number and two balance
// updates. Moving 30 from a card with 100 to one with 20 writes rows of -30 and +30 and leaves 70
// and 50. Returns the document number.
QString TransferStoredValue(const QString& fromSn, const QString& toSn, double amount) {
    const QString text = Comm::NumText(amount);
    Comm::Transaction tx;
    // Both members are read before anything is written, so a missing one on either side stops the
    // transfer with nothing booked.
    const MemberRow from = readMember(fromSn);
    const MemberRow to = readMember(toSn);
    // The balance as it stands now, not as the list showed it: stored value is never made from nothing.
    if (amount - from.balance > 1e-9) throw Comm::Refusal(QStringLiteral("转出金额不能大于会员卡余额！"));
    const QString now = Comm::Clock::nowText();
    // Drawn once, inside the transaction, and used for both rows, so the two sides can be found
    // together.
    const QString number = Comm::NextDocNoForDate(QStringLiteral("jxc_hyxf"), QStringLiteral("gl_djh"),
                                                  QStringLiteral("XF"), Comm::Clock::todayText());
    // The signed amount goes into the total and xf_xj, and the other payment columns are zero. The
    // two rows of a transfer therefore cancel out in any sum over both.
    const auto row = [&](const QString& hySn, double signedAmount, const QString& note) {
        DBO::InsertFieldValues(QStringLiteral("jxc_hyxf"), {{"gl_djh", number},
                                                            {"hy_sn", hySn},
                                                            {"xf_rq", now},
                                                            {"xf_je", signedAmount},
                                                            {"xf_yhje", 0.0},
                                                            {"xf_xj", signedAmount},
                                                            {"xf_czk", 0.0},
                                                            {"xf_xyk", 0.0},
                                                            {"xf_djq", 0.0},
                                                            {"xf_wxje", 0.0},
                                                            {"xf_zfbje", 0.0},
                                                            {"xf_zlje", 0.0},
                                                            {"a_name", Comm::adminName},
                                                            {"xf_note", note},
                                                            {"xf_zt", QStringLiteral("会员转帐")}});
    };
    row(fromSn, -amount,
        now + QStringLiteral(":向会员") + to.card + QStringLiteral("转出") + text + QStringLiteral("元"));
    row(toSn, amount,
        now + QStringLiteral(":由会员") + from.card + QStringLiteral("转入") + text + QStringLiteral("元"));
    // Changes the stored balance by the amount instead of writing back a computed one; COALESCE is
    // needed because adding to or subtracting from NULL gives NULL.
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_hyxx SET hy_zhje = COALESCE(hy_zhje, 0) - ? WHERE hy_sn = ?"),
                     {amount, fromSn});
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_hyxx SET hy_zhje = COALESCE(hy_zhje, 0) + ? WHERE hy_sn = ?"),
                     {amount, toSn});
    tx.commit();

    // Placed after the commit, so no member is told of a transfer that was not stored.
    if (Comm::settings.smsOnMemberMoves()) {
        QString sm;
        if (!from.mobile.isEmpty())
            sm = Comm::SendMemberSms(fromSn, from.mobile,
                                     Comm::SignedSms(from.name + QStringLiteral(" 您好：您的会员卡：") +
                                                     from.card + QStringLiteral(" 转出金额：") + text +
                                                     QStringLiteral("元到其他会员卡。特此提醒！")));
        // Passes on the number from the first message so both share it; it is still empty when the
        // sender has no mobile.
        if (!to.mobile.isEmpty())
            Comm::SendMemberSms(toSn, to.mobile,
                                Comm::SignedSms(to.name + QStringLiteral(" 您好：您的会员卡：") + to.card +
                                                QStringLiteral(" 收到从其他会员卡转入的金额：") + text +
                                                QStringLiteral("元。特此提醒！")),
                                sm);
    }
    return number;
}

// Replaces card number and password in one UPDATE, so a new card never goes with the old password.
// The old password is checked first, then that no other member has the number; either failure
// refuses with nothing written.
void ChangeCard(const QString& hySn, const QString& newCard, const QString& oldPassword,
                const QString& newPassword) {
    const QString card = Comm::SanitizeInputKeepMath(newCard.trimmed());
    Comm::Transaction tx;
    if (!Comm::MemberPasswordMatches(hySn, oldPassword))
        throw Comm::Refusal(QStringLiteral("旧卡密码不正确！"));
    if (DBO::RowExists(QStringLiteral("SELECT 1 FROM jxc_hyxx WHERE hy_bh = ? AND hy_sn <> ?"), {card, hySn}))
        throw Comm::Refusal(QStringLiteral("会员编号不能重复！"));
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_hyxx SET hy_bh = ?, hy_mm = ? WHERE hy_sn = ?"),
                     {card, Comm::HashPassword(Comm::PasswordNormalForm(newPassword)), hySn});
    tx.commit();
}

// Does not ask for the old password, unlike ChangeCard. The normal form before hashing must be the
// same as in the other writers of hy_mm, or equal passwords would give different results. One
// statement needs no transaction of its own.
void SetMemberPassword(const QString& hySn, const QString& password) {
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_hyxx SET hy_mm = ? WHERE hy_sn = ?"),
                     {Comm::HashPassword(Comm::PasswordNormalForm(password)), hySn});
}

// Adds delta to both the accumulated and the available points; it may be negative. shownPoints and
// shownDelta go only into the log and take no part in the sum.
void AdjustPoints(const QString& hySn, qint64 delta, const QString& shownPoints, const QString& shownDelta) {
    Comm::Transaction tx;
    const MemberRow m = readMember(hySn);
    // The level is looked up for the total after the change: 900 accumulated points and a delta of
    // 200 ask for the level of 1100. It has to be worked out here because the UPDATE below has not
    // run yet.
    const QString level =
        Comm::MemberClassForTotal(Comm::NumText(m.totalPoints + static_cast<double>(delta)));
    DBO::ExecSqlText(
        QStringLiteral("UPDATE jxc_hyxx SET hy_zjf = COALESCE(hy_zjf, 0) + ?, hy_jf = COALESCE(hy_jf, "
                       "0) + ?, hl_sn = ? WHERE hy_sn = ?"),
        {delta, delta, level, hySn});
    Comm::WriteLog(QStringLiteral("修改会员积分‘") + m.card + QStringLiteral("，") + m.name +
                   QStringLiteral("’，原积分：") + shownPoints + QStringLiteral("，增加积分：") + shownDelta);
    tx.commit();
}

// Changes only the accumulated consumption; points and level stay as they are. The member is read
// for the card and name in the log, and that read also refuses a member who is gone.
void AdjustConsumption(const QString& hySn, double delta, const QString& shownAmount,
                       const QString& shownDelta) {
    Comm::Transaction tx;
    const MemberRow m = readMember(hySn);
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_hyxx SET hy_zje = COALESCE(hy_zje, 0) + ? WHERE hy_sn = ?"),
                     {delta, hySn});
    Comm::WriteLog(QStringLiteral("修改会员消费金额‘") + m.card + QStringLiteral("，") + m.name +
                   QStringLiteral("’，原消费金额：") + shownAmount + QStringLiteral("，增加消费金额：") +
                   shownDelta);
    tx.commit();
}

}  // namespace Members
