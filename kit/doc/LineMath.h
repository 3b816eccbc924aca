#pragma once
// The arithmetic of one document line (purchase, return, sales and basket rows): an edit of price,
// quantity, tax rate, tax-inclusive price or discount, and the amounts that follow from it. The grids'
// in-grid edits, the line editors and the baskets all go through here, so a line never gets
// different figures depending on where it was typed.
#include <QString>
#include <optional>

namespace LineMath {

struct Line {
    double dj = 0;     // unit price before tax
    double sl = 0;     // quantity
    double tax = 0;    // tax rate in percent
    double taxdj = 0;  // tax-inclusive unit price
    double dzl = 1;    // discount factor, 1 = none
    double je = 0;     // amount before tax
    double zje = 0;    // total including tax
    double taxje = 0;  // tax amount
};

// The field an edit names: "dj", "sl", "tax", "taxdj", "dzl".
enum class Field { Price, Quantity, TaxRate, TaxPrice, Discount };
std::optional<Field> FieldOf(const QString& chgflag);

// Decimals of line amounts: the totals decimals when they are kept apart (csZjews), else the price
// decimals.
int AmountDecimals();

// An amount rounded to the amount decimals. Every line amount and document total is stored through
// here, also where the totals keep no decimals of their own: a product such as 4.8 × 3 would
// otherwise reach the tables as 14.399999999999999.
double RoundedAmount(double amount);

// The amounts of the line from its price, tax-inclusive price, quantity and discount.
void ComputeAmounts(Line& line);

// Applies the typed value to the field and recomputes. Text that is not a number counts as empty.
// Quantity and discount that are empty or not above 0 become 1; prices and tax rate that are empty
// or negative become 0. A tax-rate change keeps the amount before tax.
Line Apply(Line line, Field field, const QString& typed);

// ---- The line editors: live figures while a line is typed, and the figures its confirm writes ----

// The tax-inclusive price of a price at a tax rate (percent), unrounded.
double TaxPrice(double price, double taxRate);
// The price before tax of a tax-inclusive price; a rate not above 0 leaves it as it is.
double PriceOfTaxPrice(double taxPrice, double taxRate);
// The total an editor shows: tax-inclusive price × discount × quantity, rounded to the amount
// decimals.
double EditorTotal(double taxPrice, double discount, double quantity);

// What a confirm writes from the typed figures. With `totalTyped` the total stands as typed, and a
// total above 0 at price 0 gives the price (total / quantity, no tax, no discount); otherwise the
// total follows the rounded tax-inclusive price. Prices round to the price decimals; amount, tax
// amount and total round to the amount decimals.
// The quantity must not be 0.
Line Confirmed(Line typed, bool totalTyped);

}  // namespace LineMath
