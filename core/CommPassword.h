#pragma once
// Operator passwords: normal form, salted hashes, checks.
#include <QString>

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
// Iterations of new hashes (Timings::passwordIterations; stored hashes keep their own count).
void SetPasswordIterations(int iterations);
int PasswordIterations();

}  // namespace Comm
