#pragma once
#include <QString>

namespace Comm {

// A number as plain decimal text: at most 15 significant digits, never an exponent, no trailing
// zeros ("12.5", "0", "-3"). The one road by which numbers become text in SQL and in QueryValue.
QString NumText(double value);

// Whether a figure may be stored in an amount, price or quantity column: finite and of fewer than 16
// integer digits (15 significant digits are all that NumText keeps and shows).
bool FigureFits(double value);
// Whether a figure may be stored in a whole-number column: finite and within int.
bool WholeFits(double value);

// R(x, n): add 0.000000001, then round half away from zero to n decimals (0 to 6).
double RoundAmount(double value, int decimals);

// Display patterns for n decimals (0..6); an empty symbol means "#" (a plain number pattern).
QString AmountPattern(int decimals, const QString& symbol);
QString AmountFooterPattern(int decimals);
QString QtyPattern(int decimals);

}  // namespace Comm
