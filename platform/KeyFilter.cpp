/*
 * Keeps reserved characters out of input fields by rewriting the text instead of refusing it.
 * Install() attaches a ReservedCharFilter to a line edit, Qt calls its validate() on edits, and
 * IsReserved() is the one list that both the filter and Strip() consult.
 */
#include "platform/KeyFilter.h"

#include <QComboBox>
#include <QLineEdit>
#include <QValidator>

namespace {

// A validator that removes the reserved characters instead of refusing the edit, so a paste keeps
// the rest of its text. The line edit takes the changed text and cursor from validate().
class ReservedCharFilter : public QValidator {
public:
    ReservedCharFilter(QObject* parent, bool raise) : QValidator(parent), m_raise(raise) {}

    // Only characters removed left of the cursor move it: "a=b" with the cursor at 3 becomes "ab"
    // with the cursor at 2.
    State validate(QString& input, int& pos) const override {
        int removedBeforeCursor = 0;
        QString kept;
        kept.reserve(input.size());
        for (int i = 0; i < input.size(); ++i) {
            if (KeyFilter::IsReserved(input.at(i))) {
                if (i < pos) ++removedBeforeCursor;
            } else {
                const QChar c = input.at(i);
                // Only a to z are raised, one character for one, so the cursor sum stays right.
                kept += m_raise && c >= QLatin1Char('a') && c <= QLatin1Char('z') ? c.toUpper() : c;
            }
        }
        if (kept != input) {
            input = kept;
            pos -= removedBeforeCursor;
        }
        return Acceptable;
    }

    void fixup(QString& input) const override {
        int pos = 0;
        input = KeyFilter::Strip(input);
        validate(input, pos);
    }

private:
    bool m_raise = false;
};

}  // namespace

namespace KeyFilter {

bool IsReserved(QChar c) {
    switch (c.unicode()) {
        case '!':
        case '%':
        case '&':
        case '\'':
        case ',':
        case '=':
        case '?':
        case '@':
        case '[':
        case '\\':
        case ']':
        case '^':
        case '"':
            return true;
        default:
            return false;
    }
}

QString Strip(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (!IsReserved(c)) out += c;
    return out;
}

void Install(QLineEdit* edit, Letters letters) {
    // setValidator() takes no ownership; the field as parent deletes the filter.
    if (edit) edit->setValidator(new ReservedCharFilter(edit, letters == Letters::Raise));
}

void Install(QComboBox* combo) {
    if (combo && combo->lineEdit()) Install(combo->lineEdit());
}

}  // namespace KeyFilter
