/*
 * Creates member rows for one card or a run of cards, sells the operator's scratch count-card
 * lines, and books the money for both through RecordMemberPayment. Each function that writes opens
 * a Transaction, makes its checks inside it and commits at the end, so a Refusal that escapes
 * leaves before the commit. Scratch lines are looked up by adminName instead of being passed in,
 * which is why a new card compares their cost with what was charged. A member row must be inserted
 * before its payment, because RecordMemberPayment reads it by hy_sn and refuses when it is absent.
 */
#include "core/members/MemberIssue.h"

#include <algorithm>

#include "core/database/CommErrors.h"
#include "core/database/CommNumbers.h"
#include "core/database/CommSanitize.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/database/PYComm.h"
#include "core/members/CommMembers.h"
#include "core/state/CommClock.h"
#include "core/state/CommLog.h"
#include "core/state/CommMemberSettings.h"
#include "core/state/CommNumbering.h"
#include "core/state/CommPassword.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"

namespace {

// The one form in which card numbers are both stored and searched. CardTaken and the two issuing
// functions must keep sharing it, or the same number could be stored in one form and looked up in
// another.
QString cardForm(const QString& typed) { return Comm::SanitizeInputKeepMath(typed.trimmed()); }

// The deposit factor of a mode, 1 when the mode is not found.
double factorOf(const QString& mode) {
    // Gives the hy_zhje a single card is inserted with; when the mode exists, RecordMemberPayment
    // sets that column again by the mode's kind and gift rule.
    const DBO::Rows r =
        DBO::OpenSelectSql(QStringLiteral("SELECT hh_yh1 FROM jxc_hyyh WHERE hh_sn = ?"), {mode});
    return r.isEmpty() ? 1 : r.num(0, QStringLiteral("hh_yh1"));
}

// Member pointers let SplitTenders run one calculation over each tender. A field added to
// MemberTenders needs an entry here, otherwise it stays 0 in the shares.
constexpr double Comm::MemberTenders::*kTenderParts[] = {
    &Comm::MemberTenders::cash, &Comm::MemberTenders::bankCard, &Comm::MemberTenders::wechat,
    &Comm::MemberTenders::alipay, &Comm::MemberTenders::change};

// The columns every new card writes 0 into.
void zeroColumns(DBO::FieldValues& v) {
    // hy_zhje and hy_cs are left out because both issuing functions write them with the card's own
    // values.
    for (const char* f : {"hy_ye", "hy_zje", "hy_cg", "hy_syje", "hy_xjsyje"})
        v.push_back({QString::fromLatin1(f), 0});
}

}  // namespace

namespace Comm {

QString AutoLevelFor(double points) {
    const QString band = LevelBandFor(points);
    if (!band.isEmpty()) return band;
    // id settles a tie between levels with the same hl_jfxx, so the fallback does not depend on
    // row order.
    const QString lowest =
        DBO::QueryValue(QStringLiteral("SELECT hl_sn FROM jxc_hyfl ORDER BY hl_jfxx, id LIMIT 1"));
    return lowest.isEmpty() ? QStringLiteral("0") : lowest;
}

// The aggregate query returns one row even without lines, so reading row 0 works and COALESCE
// turns the NULL sums into 0. Its join and its a_name filter match those of the INSERT ... SELECT
// statements below; change them together, or the charged total and the copied lines drift apart.
ScratchLineSums OperatorScratchLines() {
    const DBO::Rows sums = DBO::OpenSelectSql(
        QStringLiteral(
            "SELECT COUNT(*) AS n, COALESCE(SUM(t.hc_je), 0) AS je, COALESCE(SUM(t.hc_cs), 0) AS cs "
            "FROM jxc_hycstmp t JOIN jxc_goods g ON g.g_sn = t.g_sn WHERE t.a_name = ?"),
        {adminName});
    ScratchLineSums r;
    r.lines = sums.integer(0, QStringLiteral("n"));
    r.total = sums.num(0, QStringLiteral("je"));
    r.uses = sums.integer(0, QStringLiteral("cs"));
    return r;
}

QList<MemberTenders> SplitTenders(const MemberTenders& collected, const QList<double>& amounts) {
    double sum = 0;
    for (double a : amounts) sum += a;
    const int decimals = AmountDecimals();
    QList<MemberTenders> parts;
    MemberTenders rest = collected;
    for (qsizetype i = 0; i < amounts.size(); ++i) {
        MemberTenders share;
        const bool last = i == amounts.size() - 1;
        for (double MemberTenders::*part : kTenderParts) {
            // Amounts that add up to 0 would divide by zero; the portions are 0 instead and the
            // last payment receives the whole collection.
            const double portion = sum == 0 ? 0 : collected.*part * amounts[i] / sum;
            share.*part = last ? rest.*part : RoundAmount(portion, decimals);
            rest.*part -= share.*part;
            // Removes the binary noise that the repeated subtraction leaves in the last share, so
            // a clean decimal is stored.
            share.*part = NumText(share.*part).toDouble();
        }
        parts << share;
    }
    return parts;
}

// The answer holds only until another program writes, so the issuing functions ask again inside
// their own transaction, whatever a window showed earlier.
bool CardTaken(const QString& card) {
    return DBO::RowExists(QStringLiteral("SELECT 1 FROM jxc_hyxx WHERE hy_bh = ?"), {cardForm(card)});
}

// Works in a fixed order: number test, cost check, member row, count-card lines, referral reward,
// payments. The later steps all need the new hy_sn, and the payments also need the inserted row.
CardIssued IssueMemberCard(const NewMemberCard& c, const MemberTenders& tenders) {
    const QString card = cardForm(c.card);
    const QString name = SanitizeInputKeepMath(c.name.trimmed());
    // Settings that are no number refuse before anything is written.
    const qint64 storedPoints = c.storedValue > 0 ? TopUpPoints(c.storedValue) : 0;
    const qint64 reward = TruncPoints(jfJsrjl.trimmed().isEmpty() ? 0 : jfJsrjl.toDouble());

    Transaction tx;
    if (CardTaken(card)) throw Refusal(kCardTakenText);
    const ScratchLineSums lines = OperatorScratchLines();
    // Compared as text so that rounding noise in a sum of doubles does not count as a changed
    // price.
    if (NumText(lines.total) != NumText(c.linesCharged))
        throw Refusal(QStringLiteral("计次项目已改变，收取的金额与计次项目不符，请重新保存！"));
    CardIssued r;
    r.hySn = NextSerial(QStringLiteral("jxc_hyxx"), QStringLiteral("hy_sn"));
    const int uses = lines.uses;
    // Based on the entered points alone; points earned by the stored value may raise the level
    // further down, once they are added.
    const QString level = c.autoLevel ? AutoLevelFor(static_cast<double>(c.points)) : c.level;

    // Rounding through NumText makes 100 at factor 1.1 go in as 110. If the mode has no row, the
    // factor is 1 and this hy_zhje is final, since the opening payment then leaves the column
    // alone.
    DBO::FieldValues v = {{"hy_sn", r.hySn},
                          {"hy_bh", card},
                          {"hy_name", name},
                          {"hy_jm", PYComm::PinyinInitialsAnsi(name)},
                          {"hl_sn", level},
                          {"hh_sn", c.mode},
                          {"hy_mm", HashPassword(PasswordNormalForm(c.password))},
                          {"hy_jf", c.points},
                          {"hy_zjf", c.points},
                          {"hy_zhje", NumText(c.storedValue * factorOf(c.mode)).toDouble()},
                          {"hy_status", c.usable ? 1 : 0},
                          {"hy_sj", c.autoLevel ? 1 : 0},
                          {"hy_qx", c.hasExpiry ? 1 : 0},
                          {"hy_dqrq", c.hasExpiry ? c.expiry : QStringLiteral("")},
                          {"hy_sr", c.birthday},
                          {"hy_jrrq", c.joinDate},
                          {"hy_fsn", c.referrer},
                          {"hy_sex", c.sex},
                          {"hy_tele", SanitizeInputKeepMath(c.tele)},
                          {"hy_mobile", SanitizeInputKeepMath(c.mobile)},
                          {"hy_note", SanitizeInputKeepMath(c.note.trimmed())},
                          {"hy_cs", uses}};
    // Column and value are paired by index alone, so kMemberCustomColumns and
    // NewMemberCard::custom must keep the same order and length.
    for (int i = 0; i < 6; ++i)
        v.push_back({QString::fromLatin1(Comm::kMemberCustomColumns[i]), SanitizeInputKeepMath(c.custom[i])});
    zeroColumns(v);
    DBO::InsertFieldValues(QStringLiteral("jxc_hyxx"), v);

    // The scratch lines whose goods still exist, as the line list shows them.
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_hycs (hy_sn, g_sn, hc_rq, hc_cs, hc_je, hc_note, a_name) SELECT ?, "
                       "t.g_sn, t.hc_rq, t.hc_cs, t.hc_je, t.hc_note, t.a_name FROM jxc_hycstmp t JOIN "
                       "jxc_goods g ON g.g_sn = t.g_sn WHERE t.a_name = ? ORDER BY t.id"),
        {r.hySn, adminName});

    // The referrer is matched by hy_sn, not by card number. Only hy_jf grows here, while points
    // from stored value raise hy_zjf as well.
    if (!c.referrer.isEmpty() && reward != 0)
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_hyxx SET hy_jf = COALESCE(hy_jf, 0) + ? WHERE hy_sn = ?"),
                         {reward, c.referrer});

    // One collection pays both: the stored value and the lines each book their share of it.
    const QList<MemberTenders> shares = SplitTenders(tenders, {std::max(c.storedValue, 0.0), lines.total});
    if (c.storedValue > 0) {
        MemberPayment p;
        p.kind = MemberPaymentKind::CardOpening;
        p.hySn = r.hySn;
        p.paid = c.storedValue;
        p.tenders = shares[0];
        p.modeSn = c.mode;
        r.payment = RecordMemberPayment(p);
        r.storedPoints = storedPoints;
        // RecordMemberPayment earns no points for a card opening, so they are added here. A card
        // opened with 20 points whose stored value earns 50 ends with 70 in both columns. An empty
        // answer from MemberClassForPoints keeps the level chosen above.
        if (storedPoints != 0) {
            const QString now = c.autoLevel ? MemberClassForPoints(r.hySn, storedPoints) : QString();
            DBO::ExecSqlText(QStringLiteral("UPDATE jxc_hyxx SET hy_jf = COALESCE(hy_jf, 0) + ?, hy_zjf = "
                                            "COALESCE(hy_zjf, 0) + ?, hl_sn = ? WHERE hy_sn = ?"),
                             {storedPoints, storedPoints, now.isEmpty() ? level : now, r.hySn});
        }
    }
    // Tests the number of lines, not their total, so lines that cost nothing still get their
    // payment rows with an amount of 0.
    if (lines.lines != 0) {
        MemberPayment p;
        p.kind = MemberPaymentKind::CountCardTopUp;
        p.hySn = r.hySn;
        p.paid = lines.total;
        p.tenders = shares[1];
        RecordMemberPayment(p);
    }
    WriteLog(QStringLiteral("新添加会员：") + card);
    tx.commit();
    return r;
}

// The payment comes first because it is the step that refuses a missing member; the count-card
// rows, the use count and the log rows follow in the same transaction.
CountCardTopUpDone TopUpCountCard(const QString& hySn, const MemberTenders& tenders) {
    Transaction tx;
    const ScratchLineSums sums = OperatorScratchLines();
    CountCardTopUpDone r;
    if (sums.lines == 0) return r;
    r.total = sums.total;
    r.uses = sums.uses;
    const QString card =
        DBO::QueryValue(QStringLiteral("SELECT hy_bh FROM jxc_hyxx WHERE hy_sn = ?"), {hySn});
    MemberPayment p;
    p.kind = MemberPaymentKind::CountCardTopUp;
    p.hySn = hySn;
    p.paid = r.total;
    if (r.total != 0) p.tenders = tenders;
    RecordMemberPayment(p);  // refuses a member that is gone
    // Read once, so the drawn number and the hc_rq of the log rows carry the same date even around
    // midnight.
    const QString today = Clock::todayText();
    try {
        r.number = NextDocNoForDate(QStringLiteral("jxc_hycsjl"), QStringLiteral("gl_djh"),
                                    QStringLiteral("JC"), today);
    } catch (const Refusal&) {
        r.number.clear();  // the top-up goes on without a number
    }
    // Shared by both inserts so they copy the same lines in the same order. Its placeholder comes
    // last, so adminName must close both parameter lists.
    const QString lines = QStringLiteral(
        "FROM jxc_hycstmp t JOIN jxc_goods g ON g.g_sn = t.g_sn WHERE t.a_name = ? ORDER BY t.id");
    // The count card keeps each scratch line's own hc_rq, whereas the jxc_hycsjl rows below take
    // today's date.
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_hycs (hy_sn, g_sn, hc_rq, hc_cs, hc_je, hc_note, a_name, "
                       "hc_sycs) SELECT ?, t.g_sn, t.hc_rq, t.hc_cs, t.hc_je, t.hc_note, t.a_name, 0 ") +
            lines,
        {hySn, adminName});
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_hyxx SET hy_cs = COALESCE(hy_cs, 0) + ? WHERE hy_sn = ?"),
                     {r.uses, hySn});
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_hycsjl (hy_sn, g_sn, hc_rq, hc_cs, hc_je, hc_zt, gl_djh) "
                       "SELECT ?, t.g_sn, ?, t.hc_cs, t.hc_je, 0, ? ") +
            lines,
        {hySn, today, r.number, adminName});
    WriteLog(QStringLiteral("会员计次续费：") + card);
    tx.commit();
    return r;
}

// The number is not padded: prefix A, base 8 and count 3 give A8, A9, A10. A count of 0 gives an
// empty list.
QStringList BatchCardNumbers(const BatchCards& b) {
    QStringList cards;
    for (int i = 0; i < b.count; ++i)
        cards << b.prefix.trimmed() + QString::number(b.base + i) + b.suffix.trimmed();
    return cards;
}

int NewBatchCards(const BatchCards& b) {
    int fresh = 0;
    for (const QString& card : BatchCardNumbers(b))
        if (!CardTaken(card)) ++fresh;
    return fresh;
}

// Collects the free numbers first and inserts afterwards, so the count is settled before any row
// is written.
BatchIssued IssueBatch(const BatchCards& b, const MemberTenders& tenders, int chargedCards) {
    BatchIssued r;
    r.wanted = b.count;
    const QStringList cards = BatchCardNumbers(b);
    const QString level = b.autoLevel ? AutoLevelFor(static_cast<double>(b.points)) : b.level;
    // Hashed once, before the transaction opens; the cards of a run all store this same text.
    const QString password = HashPassword(PasswordNormalForm(b.password));

    Transaction tx;
    QStringList fresh;
    for (const QString& card : cards)
        if (!CardTaken(card)) fresh << cardForm(card);
    r.added = static_cast<int>(fresh.size());
    r.duplicates = r.wanted - r.added;
    const bool paid = b.storedValue > 0;
    // If 10 cards were charged and one number has since been taken, 9 differs from 10 and the
    // batch stops. Without stored value no money is involved, so the taken numbers are merely
    // skipped.
    if (paid && r.added != chargedCards)
        throw Refusal(QStringLiteral("会员卡号已被占用，收取的金额与可添加的卡数不符，请重新添加！"));

    // One equal amount per new card, in the order of fresh, so shares[i] belongs to fresh[i].
    const QList<MemberTenders> shares =
        paid ? SplitTenders(tenders, QList<double>(r.added, b.storedValue)) : QList<MemberTenders>();
    for (int i = 0; i < r.added; ++i) {
        const QString card = fresh[i];
        const QString hySn = NextSerial(QStringLiteral("jxc_hyxx"), QStringLiteral("hy_sn"));
        // The card number stands in for the name and the join date for the birthday. hy_zhje takes
        // the stored value without a deposit factor, and the payment below does not change it.
        DBO::FieldValues v = {{"hy_sn", hySn},
                              {"hy_bh", card},
                              {"hy_name", card},
                              {"hy_jm", PYComm::PinyinInitialsAnsi(card)},
                              {"hl_sn", level},
                              {"hh_sn", b.mode},
                              {"hy_mm", password},
                              {"hy_jf", b.points},
                              {"hy_zjf", b.points},
                              {"hy_zhje", b.storedValue},
                              {"hy_status", b.usable ? 1 : 0},
                              {"hy_sj", b.autoLevel ? 1 : 0},
                              {"hy_qx", b.hasExpiry ? 1 : 0},
                              {"hy_dqrq", b.hasExpiry ? b.expiry : QStringLiteral("")},
                              {"hy_jrrq", b.joinDate},
                              {"hy_sr", b.joinDate},
                              {"hy_cs", 0},
                              {"hy_fsn", QStringLiteral("")}};
        zeroColumns(v);
        DBO::InsertFieldValues(QStringLiteral("jxc_hyxx"), v);
        if (!paid) continue;
        // Each card books its own value and its share of the tenders.
        MemberPayment p;
        p.kind = MemberPaymentKind::CardOpening;  // no mode: the value stands with the card
        p.hySn = hySn;
        p.paid = b.storedValue;
        p.tenders = shares[i];
        r.numbers << RecordMemberPayment(p).number;
    }
    WriteLog(QStringLiteral("批量发卡添加会员：") + BatchSummary(r, QString()));
    tx.commit();
    return r;
}

// The log passes an empty separator; other callers choose what stands between the three counts.
QString BatchSummary(const BatchIssued& r, const QString& separator) {
    return QStringLiteral("欲添加会员卡数量：") + QString::number(r.wanted) + separator +
           QStringLiteral("已成功添加会员卡数量：") + QString::number(r.added) + separator +
           QStringLiteral("因卡号重复而不能添加的会员卡数量：") + QString::number(r.duplicates);
}

}  // namespace Comm
