#pragma once

#include <QString>

// Pinyin short codes: master records keep the pinyin initial of each Chinese character of their
// name in a search column, so users find them by typing a few letters.
namespace PYComm {

// The short code of a text: each character of U+4E00..U+9FA5 becomes the upper-case initial of its
// main Mandarin reading, ASCII letters are upper-cased, everything else is kept unchanged.
QString PinyinInitials(const QString& text);

// The routine the windows call with a record's name; same result as PinyinInitials.
QString PinyinInitialsAnsi(const QString& ansiText);

// Initials of the first character of `character` (lower case): the main one, and unless firstOnly
// also those of its further readings. A character outside U+4E00..U+9FA5 comes back as it is;
// an empty text gives an empty text.
QString PinyinLookup(const QString& character, bool firstOnly);

// The letters of the initials table from 1-based position `index` to the end of that entry
// (only the first when firstOnly); the entry of code point c starts at (c - 0x4E00) * 3 + 1.
// A position outside the table gives an empty text.
QString PinyinTableEntry(int index, bool firstOnly);

}  // namespace PYComm
