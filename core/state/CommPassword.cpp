/*
 * Turns typed passwords into salted PBKDF2 texts and checks entries against what jxc_admin and
 * jxc_hyxx hold. Hashing and checking both start from PasswordNormalForm, so they work on the same
 * text. A stored value is empty, a hash or a clear text; the first two go to CheckPassword, the
 * last is compared directly. A clear operator password is replaced by its hash on the first match,
 * while member rows are only read.
 */
#include "core/state/CommPassword.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

#include "core/database/CommSanitize.h"
#include "core/database/DBO.h"
#include "platform/Timings.h"

namespace Comm {

namespace {
// CheckPassword and IsPasswordHash both look for this name, so changing it would make stored
// hashes count as clear text.
const QLatin1String kHashScheme("pbkdf2-sha256");
// Must stay a multiple of 4: the salt is filled in 32-bit words, here 16 / 4 = 4.
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
}  // namespace

// ---- Operator passwords ----

QString PasswordNormalForm(const QString& typed) { return SanitizeInputKeepMath(typed.trimmed()); }

void SetPasswordIterations(int iterations) { Timings::current().passwordIterations = qMax(1, iterations); }
int PasswordIterations() { return Timings::current().passwordIterations; }

QString HashPassword(const QString& plain) {
    // The normal form is idempotent, so a caller that already applied it loses nothing.
    const QString normal = PasswordNormalForm(plain);
    // Blanks alone are trimmed to nothing, so they are stored as no password.
    if (normal.isEmpty()) return QLatin1String("");
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kSaltBytes / 4);
    const QByteArray key = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, normal.toUtf8(),
                                                              salt, PasswordIterations(), kKeyBytes);
    // Neither base64 nor digits contain the separator, so CheckPassword can split the text into
    // exactly four parts.
    return kHashScheme + QLatin1Char('$') + QString::number(PasswordIterations()) + QLatin1Char('$') +
           QString::fromLatin1(salt.toBase64()) + QLatin1Char('$') + QString::fromLatin1(key.toBase64());
}

bool CheckPassword(const QString& plain, const QString& stored) {
    const QString normal = PasswordNormalForm(plain);
    if (stored.isEmpty()) return normal.isEmpty();
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != kHashScheme) return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    // A stored count far beyond what we write is refused rather than computed for minutes.
    if (!ok || iterations < 1 || iterations > 10000000) return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    // The length test also keeps the comparison loop inside the stored key.
    if (salt.isEmpty() || expected.size() != kKeyBytes) return false;
    // The count comes from the stored text, so hashes written under another setting still verify.
    const QByteArray key = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, normal.toUtf8(),
                                                              salt, iterations, kKeyBytes);
    // Compare every byte, so the time taken tells nothing about where they differ.
    unsigned char diff = 0;
    // Equal bytes XOR to 0; one differing pair, say 0x41 and 0x43, leaves 0x02 in diff for good.
    for (int i = 0; i < kKeyBytes; ++i) diff |= static_cast<unsigned char>(key[i] ^ expected[i]);
    return diff == 0;
}

bool IsPasswordHash(const QString& stored) { return stored.startsWith(kHashScheme + QLatin1Char('$')); }

std::optional<OperatorMatch> MatchOperatorPassword(const QString& name, const QString& typed) {
    // A database from before the disabled flag existed has no a_jyt: every operator is enabled there.
    std::optional<DBO::Rows> rows = DBO::TrySelectRows(
        QStringLiteral(
            "SELECT id, a_sn, a_name, a_pwd, r_sn, a_jyt FROM jxc_admin WHERE a_name = ? ORDER BY id"),
        {name});
    if (!rows)
        rows = DBO::OpenSelectSql(
            QStringLiteral(
                "SELECT id, a_sn, a_name, a_pwd, r_sn FROM jxc_admin WHERE a_name = ? ORDER BY id"),
            {name});
    const QString normal = PasswordNormalForm(typed);
    // Several rows may share a name; the lowest id whose password matches wins.
    for (int i = 0; i < rows->count(); ++i) {
        const QString stored = rows->text(i, QStringLiteral("a_pwd"));
        const bool legacy = !stored.isEmpty() && !IsPasswordHash(stored);
        if (legacy ? stored != normal : !CheckPassword(normal, stored)) continue;
        // Addressed by id, so other operators of the same name keep their passwords.
        if (legacy)
            DBO::ExecSqlText(QStringLiteral("UPDATE jxc_admin SET a_pwd = ? WHERE id = ?"),
                             {HashPassword(normal), rows->value(i, QStringLiteral("id"))});
        OperatorMatch m;
        m.sn = rows->text(i, QStringLiteral("a_sn"));
        m.name = rows->text(i, QStringLiteral("a_name"));
        m.roleSn = rows->text(i, QStringLiteral("r_sn"));
        // The fallback query has no such column, hence the test before the read. A disabled
        // operator is still returned, so the caller must look at the flag.
        m.disabled =
            rows->hasField(QStringLiteral("a_jyt")) && rows->integer(i, QStringLiteral("a_jyt")) == 1;
        return m;
    }
    return std::nullopt;
}

bool CheckMemberPassword(const QString& typed, const QString& stored) {
    if (stored.isEmpty() || IsPasswordHash(stored)) return CheckPassword(typed, stored);
    return stored == PasswordNormalForm(typed);
}

bool MemberPasswordMatches(const QString& hySn, const QString& typed) {
    const DBO::Rows rows =
        DBO::OpenSelectSql(QStringLiteral("SELECT hy_mm FROM jxc_hyxx WHERE hy_sn = ?"), {hySn});
    // An unknown member is refused even with an empty entry.
    return !rows.isEmpty() && CheckMemberPassword(typed, rows.text(0, QStringLiteral("hy_mm")));
}

bool OperatorPasswordEmpty(const QString& name) {
    const DBO::Rows rows = DBO::OpenSelectSql(
        QStringLiteral("SELECT a_pwd FROM jxc_admin WHERE a_name = ? ORDER BY id LIMIT 1"), {name});
    // An unknown name gives false, the same answer as a password that is set.
    return !rows.isEmpty() && rows.text(0, QStringLiteral("a_pwd")).isEmpty();
}

}  // namespace Comm
