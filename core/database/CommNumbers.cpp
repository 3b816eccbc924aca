/*
 * Turns doubles into decimal text, tests whether they fit a column, rounds them and builds display
 * patterns. The functions share no state, so they may be called in any order.
 */
#include "core/database/CommNumbers.h"

#include <cmath>

namespace Comm {

QString NumText(double value) {
    if (!std::isfinite(value) || value == 0.0) return QStringLiteral("0");
    const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value)))) + 1;
    // 1234.5 has magnitude 4, so 11 decimals are printed, and the trimming below leaves "1234.5".
    int decimals = 15 - magnitude;
    if (decimals < 0) decimals = 0;
    if (decimals > 30) decimals = 30;
    QString s = QString::number(value, 'f', decimals);
    // Without this test a 15-digit whole number, printed with no decimals, would lose its own
    // final zeros.
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0'))) s.chop(1);
        if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    }
    // A tiny negative such as -1e-40 prints as zeros at 30 decimals and is trimmed to "-0".
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    return s;
}

bool FigureFits(double value) { return std::isfinite(value) && std::fabs(value) < 1e15; }

// The bounds are open, so 2147483647.5 passes: truncated, it is still an int.
bool WholeFits(double value) { return std::isfinite(value) && value > -2147483649.0 && value < 2147483648.0; }

double RoundAmount(double value, int decimals) {
    if (decimals < 0) decimals = 0;
    if (decimals > 6) decimals = 6;
    // The small addend lifts halves stored slightly low: 1.005 at 2 decimals becomes about
    // 100.5000001, then 101, giving 1.01.
    const double shifted = (value + 0.000000001) * std::pow(10.0, decimals);
    const double rounded = std::copysign(std::floor(std::fabs(shifted) + 0.5), shifted);
    return rounded / std::pow(10.0, decimals);
}

namespace {
QString patternZeros(int n) { return QString(n, QLatin1Char('0')); }
}  // namespace

QString AmountPattern(int n, const QString& symbol) {
    const QString s = symbol.isEmpty() ? QStringLiteral("#") : symbol;
    const QString number = n == 0 ? QStringLiteral(",0") : QStringLiteral(",0.") + patternZeros(n);
    return s + number + QStringLiteral(";-") + s + number;
}

QString AmountFooterPattern(int n) {
    const QString number = n == 0 ? QStringLiteral("#,0") : QStringLiteral("#,0.") + patternZeros(n);
    return number + QStringLiteral(";-") + number;
}

QString QtyPattern(int n) {
    if (n == 0) return QStringLiteral("#;-#");
    return QStringLiteral("#0.") + patternZeros(n) + QStringLiteral(";-#.") + patternZeros(n);
}

}  // namespace Comm
