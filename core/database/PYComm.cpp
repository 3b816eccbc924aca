#include "core/database/PYComm.h"

namespace {

constexpr char16_t kFirst = 0x4E00;
constexpr char16_t kLast = 0x9FA5;
constexpr int kWidth = 3;
constexpr int kTableLength = (kLast - kFirst + 1) * kWidth;

bool inTable(char16_t unit) { return unit >= kFirst && unit <= kLast; }

}  // namespace

namespace PYComm::detail {
// Generated at build time from the Unicode Han database (core/tools/GenPinyin.cpp).
extern const char initialsTable[kTableLength + 1];
}  // namespace PYComm::detail

namespace PYComm {

using detail::initialsTable;

QString PinyinInitials(const QString& text) {
    QString code;
    code.reserve(text.size());
    // Works on UTF-16 code units: each half of a surrogate pair lies outside the table and stays.
    for (const QChar ch : text) {
        const char16_t unit = ch.unicode();
        char16_t out = inTable(unit) ? char16_t(initialsTable[(unit - kFirst) * kWidth]) : unit;
        if (out >= u'a' && out <= u'z') out = char16_t(out - u'a' + u'A');
        code.append(QChar(out));
    }
    return code;
}

QString PinyinInitialsAnsi(const QString& ansiText) {
    // Text is Unicode from the widgets to the database, so there is no code page to convert from.
    return PinyinInitials(ansiText);
}

QString PinyinLookup(const QString& character, bool firstOnly) {
    if (character.isEmpty()) return QString();
    const char16_t unit = character.at(0).unicode();
    if (!inTable(unit)) {
        // Keep a supplementary character whole rather than returning half of it.
        const bool pair =
            character.at(0).isHighSurrogate() && character.size() > 1 && character.at(1).isLowSurrogate();
        return character.left(pair ? 2 : 1);
    }
    return PinyinTableEntry((unit - kFirst) * kWidth + 1, firstOnly);
}

QString PinyinTableEntry(int index, bool firstOnly) {
    if (index < 1 || index > kTableLength) return QString();
    const int start = index - 1;
    // Never read past the entry the position lies in: the next entry belongs to another character.
    const int end = firstOnly ? start + 1 : start - start % kWidth + kWidth;
    QString letters;
    for (int i = start; i < end && initialsTable[i] != ' '; ++i)
        letters.append(QLatin1Char(initialsTable[i]));
    return letters;
}

}  // namespace PYComm
