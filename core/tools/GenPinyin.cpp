// Build-time generator of the pinyin initials table used by PYComm.
//
// Usage: GenPinyin <Unihan_Readings.txt> <output.cpp>
//
// Reads the Mandarin readings of the Unicode Han database and writes one three-character entry per
// code point of U+4E00..U+9FA5: the initial of the first kMandarin reading, then up to two further
// distinct initials taken from the other kMandarin readings and then from kHanyuPinyin, padded
// with blanks. Plain standard C++ so it builds and runs fast on any machine that builds the programs.

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr char32_t kFirst = 0x4E00;
constexpr char32_t kLast = 0x9FA5;
constexpr std::size_t kCount = kLast - kFirst + 1;
constexpr std::size_t kWidth = 3;
constexpr std::size_t kEntriesPerLine = 40;

// Code points of the block for which the database has no Mandarin-type reading at all (no kMandarin,
// kHanyuPinyin, kXHC1983 or kTGHZ2013). The unit characters take the first syllable of the unit's
// name; the three others follow their only reading, kCantonese. Used only while kMandarin is missing.
const std::map<char32_t, std::string_view> kOverrides = {
    {0x5159, "shí"},   // decagram
    {0x5161, "bǎi"},   // hectogram
    {0x55E7, "jiā"},   // gallon
    {0x685B, "lòng"},  // kCantonese lung6
    {0x70EA, "guān"},  // kCantonese gwaan1
    {0x74E7, "shí"},   // decagram
    {0x74F0, "fēn"},   // decigram
    {0x74F1, "máo"},   // milligram
    {0x74FC, "lǐ"},    // kCantonese lei5
    {0x7505, "lí"},    // centigram
};

struct Readings {
    std::vector<char> mandarin;  // initials of kMandarin, in the order given
    std::vector<char> hanyu;     // initials of kHanyuPinyin, in the order given
};

[[noreturn]] void fail(const std::string& message) {
    std::cerr << "GenPinyin: " << message << '\n';
    std::exit(1);
}

std::string hex(char32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    return buf;
}

// Marked letters that can open a syllable, with the plain letter they stand for.
constexpr std::pair<char32_t, char> kMarkedLetters[] = {
    {U'\u00E0', 'a'}, {U'\u00E1', 'a'}, {U'\u0101', 'a'}, {U'\u01CE', 'a'},  // à á ā ǎ
    {U'\u00E8', 'e'}, {U'\u00E9', 'e'}, {U'\u0113', 'e'}, {U'\u011B', 'e'},  // è é ē ě
    {U'\u00EA', 'e'}, {U'\u1EBF', 'e'}, {U'\u1EC1', 'e'},                    // ê ế ề
    {U'\u00F2', 'o'}, {U'\u00F3', 'o'}, {U'\u014D', 'o'}, {U'\u01D2', 'o'},  // ò ó ō ǒ
    {U'\u0144', 'n'}, {U'\u0148', 'n'}, {U'\u01F9', 'n'}, {U'\u1E3F', 'm'},  // ń ň ǹ ḿ
};

// Decodes the first UTF-8 code point of s (the data file is UTF-8; a broken sequence yields 0).
char32_t firstCodePoint(std::string_view s) {
    if (s.empty()) return 0;
    const auto b0 = static_cast<unsigned char>(s[0]);
    if (b0 < 0x80) return b0;
    int len = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
    } else {
        return 0;  // no pinyin letter needs four bytes
    }
    if (s.size() < static_cast<std::size_t>(len)) return 0;
    for (int i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    return cp;
}

// The plain letter that opens a pinyin syllable, its tone mark dropped.
char initialOf(std::string_view reading, char32_t cp) {
    const char32_t c = firstCodePoint(reading);
    if (c >= 'a' && c <= 'z') return static_cast<char>(c);
    if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
    for (const auto& [marked, letter] : kMarkedLetters)
        if (c == marked) return letter;
    fail("cannot read the initial of the reading \"" + std::string(reading) + "\" of " + hex(cp));
}

void addInitial(std::vector<char>& to, std::string_view reading, char32_t cp) {
    if (reading.empty()) return;
    const char letter = initialOf(reading, cp);
    // No pinyin syllable starts with these; seeing one means the reading was misread.
    if (letter == 'i' || letter == 'u' || letter == 'v')
        fail("unexpected initial '" + std::string(1, letter) + "' in \"" + std::string(reading) + "\" of " +
             hex(cp));
    to.push_back(letter);
}

// Calls `each` with every part of `text` between separators (empty parts included).
template <typename Each>
void forEachPart(std::string_view text, char separator, Each each) {
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find(separator, pos);
        if (end == std::string_view::npos) end = text.size();
        each(text.substr(pos, end - pos));
        pos = end + 1;
    }
}

// kMandarin: readings separated by blanks.
void parseMandarin(std::string_view value, std::vector<char>& to, char32_t cp) {
    forEachPart(value, ' ', [&](std::string_view reading) { addInitial(to, reading, cp); });
}

// kHanyuPinyin: blank-separated items "locations:reading,reading".
void parseHanyuPinyin(std::string_view value, std::vector<char>& to, char32_t cp) {
    forEachPart(value, ' ', [&](std::string_view item) {
        const std::size_t colon = item.find(':');
        if (colon == std::string_view::npos) return;
        forEachPart(item.substr(colon + 1), ',',
                    [&](std::string_view reading) { addInitial(to, reading, cp); });
    });
}

// "U+4E00" -> 0x4E00; anything else -> 0.
char32_t parseCodePoint(std::string_view field) {
    if (field.size() < 6 || field[0] != 'U' || field[1] != '+') return 0;
    char32_t cp = 0;
    for (std::size_t i = 2; i < field.size(); ++i) {
        const char ch = field[i];
        int digit;
        if (ch >= '0' && ch <= '9')
            digit = ch - '0';
        else if (ch >= 'A' && ch <= 'F')
            digit = ch - 'A' + 10;
        else
            return 0;
        cp = cp * 16 + static_cast<char32_t>(digit);
    }
    return cp;
}

std::string readFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail(std::string("cannot open ") + path);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return std::move(buffer).str();
}

std::array<char, kWidth> makeEntry(const Readings& r) {
    std::array<char, kWidth> entry{' ', ' ', ' '};
    entry[0] = r.mandarin.front();
    std::size_t used = 1;
    auto consider = [&](char letter) {
        if (used == kWidth) return;
        for (std::size_t i = 0; i < used; ++i)
            if (entry[i] == letter) return;
        entry[used++] = letter;
    };
    for (std::size_t i = 1; i < r.mandarin.size(); ++i) consider(r.mandarin[i]);
    for (char letter : r.hanyu) consider(letter);
    return entry;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: GenPinyin <Unihan_Readings.txt> <output.cpp>\n";
        return 2;
    }

    const std::string data = readFile(argv[1]);
    std::vector<Readings> readings(kCount);

    std::string_view rest(data);
    while (!rest.empty()) {
        std::size_t nl = rest.find('\n');
        std::string_view line = rest.substr(0, nl);
        rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        const std::size_t tab1 = line.find('\t');
        if (tab1 == std::string_view::npos) continue;
        const char32_t cp = parseCodePoint(line.substr(0, tab1));
        if (cp < kFirst || cp > kLast) continue;
        const std::size_t tab2 = line.find('\t', tab1 + 1);
        if (tab2 == std::string_view::npos) continue;
        const std::string_view field = line.substr(tab1 + 1, tab2 - tab1 - 1);
        const std::string_view value = line.substr(tab2 + 1);

        Readings& r = readings[cp - kFirst];
        if (field == "kMandarin")
            parseMandarin(value, r.mandarin, cp);
        else if (field == "kHanyuPinyin")
            parseHanyuPinyin(value, r.hanyu, cp);
    }

    std::vector<char32_t> gaps;
    for (std::size_t i = 0; i < kCount; ++i) {
        Readings& r = readings[i];
        if (!r.mandarin.empty()) continue;
        const char32_t cp = kFirst + static_cast<char32_t>(i);
        const auto found = kOverrides.find(cp);
        if (found == kOverrides.end())
            gaps.push_back(cp);
        else
            addInitial(r.mandarin, found->second, cp);
    }
    if (!gaps.empty()) {
        std::string list;
        for (char32_t cp : gaps) list += (list.empty() ? "" : ", ") + hex(cp);
        fail("no Mandarin reading in " + std::string(argv[1]) + " for " + list +
             "; give them a reading in the override list of core/tools/GenPinyin.cpp");
    }

    std::string out;
    out.reserve(kCount * kWidth + kCount / kEntriesPerLine * 8 + 512);
    out += "// Generated at build time by GenPinyin from the Unicode Han database. Do not edit.\n";
    out +=
        "// One entry of three characters per code point U+4E00..U+9FA5: pinyin initials, blank-padded.\n\n";
    out += "namespace PYComm::detail {\n\n";
    out += "extern const char initialsTable[" + std::to_string(kCount) + " * 3 + 1] =\n";
    for (std::size_t i = 0; i < kCount; ++i) {
        if (i % kEntriesPerLine == 0) out += "    \"";
        const auto entry = makeEntry(readings[i]);
        out.append(entry.data(), entry.size());
        if (i % kEntriesPerLine == kEntriesPerLine - 1 || i == kCount - 1) out += "\"\n";
    }
    out += "    ;\n\n}  // namespace PYComm::detail\n";

    // Written beside and renamed, so an interrupted run never leaves a half table to compile.
    const std::string target = argv[2];
    const std::string temp = target + ".tmp";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        if (!file) fail("cannot write " + temp);
        file << out;
        if (!file.flush()) fail("cannot write " + temp);
    }
    if (std::rename(temp.c_str(), target.c_str()) != 0) fail("cannot replace " + target);
    return 0;
}
