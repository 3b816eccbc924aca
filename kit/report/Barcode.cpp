/*
 * Turns text into barcode modules without drawing anything: the linear codes become strings of '1'
 * and '0', the QR code a square of booleans. Each linear encoder checks its input, reduces it to
 * digits or symbol values, adds the check value and joins patterns from the tables. Input that
 * cannot be encoded gives an empty result, so callers have to test for that.
 */
#include "kit/report/Barcode.h"

#include <qrencode.h>

#include <algorithm>

namespace Barcode {

namespace {

// Left-hand odd-parity patterns of the digits; the even-parity (G) and right-hand (R) patterns
// derive from them.
const char* const kEanL[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                               "0110001", "0101111", "0111011", "0110111", "0001011"};
// Parity of the six left digits by the first digit: L odd, G even.
const char* const kEanParity[10] = {"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
                                    "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"};

// Swaps dark and light in the L pattern: digit 0 goes from 0001101 to 1110010. The digit indexes
// the table unchecked and must be 0 to 9.
QString eanR(int digit) {
    QString r = QString::fromLatin1(kEanL[digit]);
    for (QChar& c : r) c = c == QLatin1Char('1') ? QLatin1Char('0') : QLatin1Char('1');
    return r;
}

// Reads the R pattern backwards: digit 0 goes from 1110010 to 0100111.
QString eanG(int digit) {
    QString g = eanR(digit);
    std::reverse(g.begin(), g.end());
    return g;
}

// Needs at least twelve ASCII digits. Weights alternate 1 and 3 from the left: 123456789012 gives
// 26 + 3 * 22 = 92, so the check digit is 8. The outer % 10 turns 10 into 0 when the sum ends in
// 0.
int eanCheckDigit(const QString& twelve) {
    int sum = 0;
    for (int i = 0; i < 12; ++i) sum += (twelve[i].unicode() - '0') * (i % 2 == 0 ? 1 : 3);
    return (10 - sum % 10) % 10;
}

// Compares with '0' and '9' because QChar::isDigit also accepts digits of other scripts, which
// would break the "- '0'" arithmetic and the table lookups.
bool allDigits(const QString& s) {
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return !s.isEmpty();
}

// Bar and space widths of the Code 128 symbols 0..105 and the stop (bar first).
const char* const kCode128[107] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213",  "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122",  "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221",  "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313",  "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321",  "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121",  "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421",  "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114",  "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212",  "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311",  "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112",
};
// These are both indexes into kCode128 and symbol values; the start value also counts in the check
// sum.
constexpr int kStartB = 104;
constexpr int kStartC = 105;
constexpr int kStop = 106;

// Widths alternate dark and light, beginning dark: value 0, "212222", becomes 11011001100. Six
// widths end on a space, so the next symbol can begin with a bar; the stop has seven and ends on a
// bar.
QString code128Symbol(int value) {
    QString out;
    const char* widths = kCode128[value];
    bool dark = true;
    for (const char* w = widths; *w; ++w) {
        out += QString(*w - '0', dark ? QLatin1Char('1') : QLatin1Char('0'));
        dark = !dark;
    }
    return out;
}

}  // namespace

QString Ean13Modules(const QString& digitsIn, QString* shown) {
    const QString digits = digitsIn.trimmed();
    if (!allDigits(digits) || (digits.size() != 12 && digits.size() != 13)) return {};
    const int check = eanCheckDigit(digits.left(12));
    if (digits.size() == 13 && digits[12].unicode() - '0' != check) return {};
    const QString all = digits.left(12) + QString::number(check);
    if (shown) *shown = all;
    // The first digit has no pattern of its own and shows only in the parity of the next six. A
    // leading 1 gives LLGLGG, so the third, fifth and sixth of them use G.
    const char* parity = kEanParity[all[0].unicode() - '0'];
    QString out = QStringLiteral("101");
    for (int i = 1; i <= 6; ++i) {
        const int d = all[i].unicode() - '0';
        out += parity[i - 1] == 'L' ? QString::fromLatin1(kEanL[d]) : eanG(d);
    }
    out += QStringLiteral("01010");
    for (int i = 7; i <= 12; ++i) out += eanR(all[i].unicode() - '0');
    out += QStringLiteral("101");
    return out;
}

QString Code128Modules(const QString& data) {
    if (data.isEmpty()) return {};
    std::vector<int> values;
    // Set C packs two digits into one symbol, so "1234" becomes 105, 12, 34. An odd count such as
    // "123" cannot be paired and goes to set B.
    if (allDigits(data) && data.size() % 2 == 0) {
        values.push_back(kStartC);
        for (int i = 0; i < data.size(); i += 2) values.push_back(data.mid(i, 2).toInt());
    } else {
        values.push_back(kStartB);
        for (const QChar c : data) {
            if (c.unicode() < 32 || c.unicode() > 126) return {};
            values.push_back(c.unicode() - 32);
        }
    }
    // The start value counts once and each later value is multiplied by its position: for "1234",
    // 105 + 12 * 1 + 34 * 2 = 185, and 185 % 103 = 82. The stop is added afterwards and stays out
    // of the sum.
    int sum = values[0];
    for (size_t i = 1; i < values.size(); ++i) sum += values[i] * static_cast<int>(i);
    values.push_back(sum % 103);
    values.push_back(kStop);
    QString out;
    for (const int v : values) out += code128Symbol(v);
    return out;
}

QrMatrix QrEncode(const QString& text) {
    QrMatrix m;
    if (text.isEmpty()) return m;
    const QByteArray utf8 = text.toUtf8();
    // The length is passed explicitly, and version 0 lets the library pick the smallest symbol
    // that fits.
    QRcode* code =
        QRcode_encodeData(static_cast<int>(utf8.size()),
                          reinterpret_cast<const unsigned char*>(utf8.constData()), 0, QR_ECLEVEL_M);
    if (!code) return m;
    m.size = code->width;
    m.dark.resize(static_cast<size_t>(m.size) * static_cast<size_t>(m.size));
    // Only the lowest bit of each byte is the colour; the others are the library's own flags. The
    // modules are copied before QRcode_free releases them.
    for (size_t i = 0; i < m.dark.size(); ++i) m.dark[i] = (code->data[i] & 1) != 0;
    QRcode_free(code);
    return m;
}

}  // namespace Barcode
