/*
 * Replaces or drops certain ASCII characters in typed text, and lists the spellings under which a
 * search should look for it. Both public sanitisers run the same single pass and differ only in
 * whether brackets and arithmetic signs survive. SearchForms reuses that pass, so a change to the
 * character table changes stored text and searches together, while text already stored keeps its
 * old form.
 */
#include "core/database/CommSanitize.h"

namespace Comm {

// ---- Input sanitising ----

namespace {

// No replacement is itself a character handled here, so sanitising a text twice gives the same
// result as once.
QString sanitize(const QString& text, bool keepMath) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
            case '\'':
                out += QChar(0x2018);
                break;
            case '?':
                out += QChar(0xFF1F);
                break;
            case '%':
                out += QChar(0xFF05);
                break;
            case '!':
                out += QChar(0xFF01);
                break;
            case '$':
                out += QChar(0xFFE5);
                break;
            case '&':
                out += QChar(0xFF06);
                break;
            case ',':
                out += QChar(0xFF0C);
                break;
            case '@':
                out += QChar(0xFF20);
                break;
            case '~':
                out += QChar(0xFF5E);
                break;
            case '"':
                out += QChar(0x201C);
                break;
            // Dropped without a substitute, so a text made only of these comes out empty.
            case '^':
            case '`':
                break;
            case '(':
                out += keepMath ? c : QChar(0xFF08);
                break;
            case ')':
                out += keepMath ? c : QChar(0xFF09);
                break;
            case '+':
                out += keepMath ? c : QChar(0xFF0B);
                break;
            case '-':
                out += keepMath ? c : QChar(0xFF0D);
                break;
            case '/':
                out += keepMath ? c : QChar(0xFF0F);
                break;
            default:
                out += c;
                break;
        }
    }
    return out;
}

}  // namespace

QString SanitizeInput(const QString& text) { return sanitize(text, false); }
QString SanitizeInputKeepMath(const QString& text) { return sanitize(text, true); }

QStringList SearchForms(const QString& typed) {
    const QString t = typed.trimmed();
    if (t.isEmpty()) return {};
    QStringList forms{t};
    // "a-b" gives two forms: itself, which the first pass repeats and is skipped, and the one with
    // a full-width hyphen. For "^" both passes come out empty, leaving only the typed text.
    for (const QString& f : {sanitize(t, true), sanitize(t, false)})
        if (!f.isEmpty() && !forms.contains(f)) forms << f;
    return forms;
}

}  // namespace Comm
