/*
 * Turns a display pattern into parsed sections once and formats numbers from them. The constructor
 * splits the pattern at semicolons and parseSection() reduces each part to literal text and digit
 * counts; format() picks a section by sign and formatSection() builds the text. The rounding works
 * on decimal digits in fixedHalfUp(), which exportValue() shares, so screen and exported cell
 * agree. No sections at all means an empty pattern and a plain number.
 */
#include "platform/NumberPattern.h"

#include <QStringList>
#include <cmath>

namespace {

// |value| in fixed notation with `decimals` places, rounded half away from zero on its 15
// significant decimal digits (what the user typed), not on the binary fraction: 2.675 -> "2.68".
QString fixedHalfUp(double value, int decimals) {
    // For 2.675 and 2 places the digits are 267500000000000 with the point after the first; the
    // digit at index 3 is 5, so 267 becomes 268 and the result is "2.68".
    const QString e = QString::number(std::fabs(value), 'e', 14);  // "d.dddddddddddddde+XX"
    const int ePos = e.indexOf(QLatin1Char('e'));
    QString digits = e.left(ePos);
    digits.remove(QLatin1Char('.'));
    const int exponent = e.mid(ePos + 1).toInt();
    // Digits before the point: exponent + 1 (may be <= 0 for values below 1).
    int pointAt = exponent + 1;
    // Values below 1 get leading zeros until one digit stands before the point: 0.05 has exponent
    // -2, gets two zeros and reads 005.
    if (pointAt <= 0) {
        digits.prepend(QString(-pointAt + 1, QLatin1Char('0')));
        pointAt = 1;
    }
    // Guarantees that the digit deciding the rounding exists, also for large values whose 15
    // digits end before the point.
    if (digits.size() < pointAt + decimals + 1)
        digits.append(QString(pointAt + decimals + 1 - digits.size(), QLatin1Char('0')));
    const bool up = digits.at(pointAt + decimals) >= QLatin1Char('5');
    digits.truncate(pointAt + decimals);
    if (up) {
        int i = digits.size() - 1;
        for (; i >= 0; --i) {
            if (digits.at(i) == QLatin1Char('9')) {
                digits[i] = QLatin1Char('0');
            } else {
                digits[i] = QChar(digits.at(i).unicode() + 1);
                break;
            }
        }
        // The carry ran through nothing but nines: 9.995 to 2 places goes from 999 to 000, then to
        // 1000 with the point one place further right, "10.00".
        if (i < 0) {
            digits.prepend(QLatin1Char('1'));
            ++pointAt;
        }
    }
    QString intPart = digits.left(pointAt);
    while (intPart.size() > 1 && intPart.at(0) == QLatin1Char('0')) intPart.remove(0, 1);
    if (decimals == 0) return intPart;
    return intPart + QLatin1Char('.') + digits.mid(pointAt);
}

// Text without digits counts as zero too, which is why format() also asks hasDigits for the
// negative section.
bool patternIsAllZero(const QString& text) {
    for (QChar c : text)
        if (c.isDigit() && c != QLatin1Char('0')) return false;
    return true;
}

QString patternQuotedLiteral(const QString& text) {
    if (text.isEmpty()) return {};
    QString t = text;
    t.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

}  // namespace

NumberPattern::NumberPattern(const QString& pattern) : m_pattern(pattern) {
    if (pattern.isEmpty()) return;
    // Split at ";" outside quotes.
    QStringList parts{QString()};
    // Quote marks stay in the parts, because parseSection() needs them to tell literal text from
    // digit places.
    QChar quote;
    for (QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            parts.append(QString());
            continue;
        }
        parts.last().append(c);
    }
    // A trailing semicolon gives an empty section: with "0;" negative values show nothing.
    for (const QString& p : parts) m_sections.push_back(parseSection(p));
}

// Literal text goes to the prefix until the first digit place or point, and to the suffix from
// then on. "￥#,##0.00" gives the prefix "￥", grouping, one required integer place and two required
// decimals.
NumberPattern::Section NumberPattern::parseSection(const QString& text) {
    Section s;
    bool afterPoint = false;
    QChar quote;
    for (QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote) {
                quote = QChar();
                continue;
            }
            (s.hasDigits ? s.suffix : s.prefix).append(c);
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            s.hasDigits = true;
            const bool required = c == QLatin1Char('0');
            if (!afterPoint) {
                if (required) ++s.intRequired;
            } else if (required && s.decOptional == 0) {
                ++s.decRequired;
            } else {
                ++s.decOptional;
            }
        } else if (c == QLatin1Char(',') && !afterPoint && s.suffix.isEmpty()) {
            s.grouping = true;
        } else if (c == QLatin1Char('.') && !afterPoint && s.suffix.isEmpty()) {
            afterPoint = true;
            s.hasDigits = true;
        } else {
            (s.hasDigits ? s.suffix : s.prefix).append(c);
        }
    }
    return s;
}

QString NumberPattern::formatSection(const Section& s, double absValue) {
    if (!s.hasDigits) return s.prefix + s.suffix;
    const QString fixed = fixedHalfUp(absValue, s.decRequired + s.decOptional);
    const int point = fixed.indexOf(QLatin1Char('.'));
    QString intPart = point < 0 ? fixed : fixed.left(point);
    QString frac = point < 0 ? QString() : fixed.mid(point + 1);
    // Optional places drop their trailing zeros.
    while (frac.size() > s.decRequired && frac.endsWith(QLatin1Char('0'))) frac.chop(1);
    // A lone zero is dropped and comes back only through required places: 0.5 shows as ".50" under
    // "#.00" and as "0.50" under "0.00".
    if (intPart == QLatin1String("0")) intPart.clear();
    if (intPart.size() < s.intRequired)
        intPart.prepend(QString(s.intRequired - intPart.size(), QLatin1Char('0')));
    // Works from the right so that earlier insertions do not shift later ones: 1234567 becomes
    // 1234,567 and then 1,234,567.
    if (s.grouping)
        for (int i = intPart.size() - 3; i > 0; i -= 3) intPart.insert(i, QLatin1Char(','));
    QString number = intPart;
    if (!frac.isEmpty()) number += QLatin1Char('.') + frac;
    return s.prefix + number + s.suffix;
}

QString NumberPattern::format(double value) const {
    if (!std::isfinite(value)) return {};
    if (m_sections.empty()) {
        Section plain;
        plain.hasDigits = true;
        plain.intRequired = 1;
        plain.decOptional = 15;
        const QString text = formatSection(plain, value);
        return value < 0 && !patternIsAllZero(text) ? QLatin1Char('-') + text : text;
    }
    const Section& positive = m_sections[0];
    if (value < 0) {
        const Section& negative = m_sections.size() >= 2 ? m_sections[1] : positive;
        const QString text = formatSection(negative, -value);
        // Decided on the rounded text: -0.001 under "0.00" gives only zeros and falls through to
        // the zero case, so no "-0.00" appears. With a single section the minus sign is added
        // here.
        if (!patternIsAllZero(text) || !negative.hasDigits)
            return m_sections.size() >= 2 ? text : QLatin1Char('-') + text;
        value = 0;  // rounds to nothing: shown as zero
    }
    if (value == 0 && m_sections.size() >= 3) return formatSection(m_sections[2], 0);
    const QString text = formatSection(positive, value);
    // A positive value that rounds to nothing uses the zero section as well: 0.001 under
    // "0.00;-0.00;-" shows "-".
    if (patternIsAllZero(text) && m_sections.size() >= 3) return formatSection(m_sections[2], 0);
    return text;
}

QString NumberPattern::spreadsheetFormat() const {
    if (m_sections.empty()) return QStringLiteral("General");
    QStringList out;
    for (const Section& s : m_sections) {
        QString number;
        if (s.hasDigits) {
            QString intPart(s.intRequired, QLatin1Char('0'));
            if (s.grouping) {
                // The separator needs four places to stand in: one required place grows from "0"
                // to "###0" and then "#,##0".
                if (intPart.size() < 4) intPart.prepend(QString(4 - intPart.size(), QLatin1Char('#')));
                intPart.insert(intPart.size() - 3, QLatin1Char(','));
            } else if (intPart.isEmpty()) {
                intPart = QStringLiteral("0");
            }
            number = intPart;
            if (s.decRequired + s.decOptional > 0)
                number += QLatin1Char('.') + QString(s.decRequired, QLatin1Char('0')) +
                          QString(s.decOptional, QLatin1Char('#'));
        }
        out << patternQuotedLiteral(s.prefix) + number + patternQuotedLiteral(s.suffix);
    }
    return out.join(QLatin1Char(';'));
}

double NumberPattern::exportValue(double value) const {
    if (m_sections.empty() || !std::isfinite(value)) return value;
    const Section& s = value < 0 && m_sections.size() >= 2 ? m_sections[1] : m_sections[0];
    // A section of literal text only has no decimals to round to, so the cell keeps the full
    // value.
    if (!s.hasDigits) return value;
    const double rounded = fixedHalfUp(value, s.decRequired + s.decOptional).toDouble();
    return value < 0 ? -rounded : rounded;
}

int NumberPattern::decimals() const {
    if (m_sections.empty()) return -1;
    return m_sections[0].decRequired + m_sections[0].decOptional;
}
