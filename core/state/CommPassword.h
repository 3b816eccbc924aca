#pragma once
// Operator passwords: normal form, salted hashes, checks.
#include <QString>
#include <optional>

namespace Comm {

// ---- Operator passwords ----
// The form a typed password is compared in: trimmed, then SanitizeInputKeepMath.
QString PasswordNormalForm(const QString& typed);
// Salted PBKDF2-SHA256 of the password (already in normal form), as text under 128 characters:
// "pbkdf2-sha256$<iterations>$<salt>$<key>" in base64. An empty password stays empty.
QString HashPassword(const QString& plain);
// Whether `plain` (in normal form) matches the stored text. An empty stored password matches only
// an empty one; a stored text of another form matches nothing.
bool CheckPassword(const QString& plain, const QString& stored);
// Whether a stored a_pwd is one of our hashes (not a clear value written before hashing).
bool IsPasswordHash(const QString& stored);

// The operator row a login or the screen lock accepted.
struct OperatorMatch {
    QString sn, name, roleSn;
    bool disabled = false;  // a_jyt = 1
};
// Finds the operator named `name` whose stored password matches `typed` (brought into the normal
// form first). A stored clear value (a database from before hashing) is compared as it stands and, on
// a match, replaced by its hash, so it is accepted in clear only once.
std::optional<OperatorMatch> MatchOperatorPassword(const QString& name, const QString& typed);
// Whether the operator's stored password is empty ("no password").
bool OperatorPasswordEmpty(const QString& name);

// ---- Member passwords (hy_mm) ----
// Whether `typed` opens a member card whose stored password is `stored`: the typed text is brought into
// the normal form; a stored hash is verified, a stored value written before hashing (not in hash form)
// is compared directly with the normal form. An empty stored password is matched by an empty entry.
bool CheckMemberPassword(const QString& typed, const QString& stored);
// The same against the member's row, read through a bound parameter; false when there is no member.
bool MemberPasswordMatches(const QString& hySn, const QString& typed);

// Iterations of new hashes (Timings::passwordIterations; stored hashes keep their own count).
void SetPasswordIterations(int iterations);
int PasswordIterations();

}  // namespace Comm
