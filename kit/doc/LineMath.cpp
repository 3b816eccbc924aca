/*
 * Works out the figures of one document line from the text typed into one of its fields. FieldOf
 * turns a column name into a Field, Apply sets that field and brings the other price and the
 * amounts into line, and Confirmed settles the figures when an editor is confirmed. Both take the
 * line by value, so the caller's own line stays as it was until it takes the result. Decimals are
 * read from Comm::settings at each rounding.
 */
#include "kit/doc/LineMath.h"

#include "core/database/CommNumbers.h"
#include "core/state/CommSettings.h"

namespace LineMath {

std::optional<Field> FieldOf(const QString& chgflag) {
    if (chgflag == QLatin1String("dj")) return Field::Price;
    if (chgflag == QLatin1String("sl")) return Field::Quantity;
    if (chgflag == QLatin1String("tax")) return Field::TaxRate;
    if (chgflag == QLatin1String("taxdj")) return Field::TaxPrice;
    if (chgflag == QLatin1String("dzl")) return Field::Discount;
    return std::nullopt;
}

int AmountDecimals() {
    return Comm::settings.ownTotalDecimals() ? Comm::settings.totalDecimals()
                                             : Comm::settings.amountDecimals();
}

double RoundedAmount(double amount) { return Comm::RoundAmount(amount, AmountDecimals()); }

void ComputeAmounts(Line& l) {
    l.je = RoundedAmount(l.dj * l.sl * l.dzl);
    l.zje = RoundedAmount(l.taxdj * l.sl * l.dzl);
    // Rounded by itself, not taken as zje - je, so the three may differ in the last digit: at two
    // decimals, dj 0.33, taxdj 0.37 and sl 0.1 give je 0.03, zje 0.04 and taxje 0.00.
    l.taxje = RoundedAmount((l.taxdj - l.dj) * l.sl * l.dzl);
}

Line Apply(Line l, Field field, const QString& typed) {
    bool ok = false;
    double v = typed.trimmed().toDouble(&ok);
    if (!ok) v = -1;  // empty or not a number: the same fallback as a value out of range
    const int priceDecimals = Comm::settings.amountDecimals();
    switch (field) {
        case Field::Price:
            l.dj = v < 0 ? 0 : v;
            l.taxdj = Comm::RoundAmount(l.dj * (1 + l.tax / 100.0), priceDecimals);
            break;
        case Field::Quantity:
            l.sl = v > 0 ? v : 1;
            break;
        case Field::TaxPrice:
            l.taxdj = v < 0 ? 0 : v;
            l.dj = Comm::RoundAmount(l.taxdj / (1 + l.tax / 100.0), priceDecimals);
            break;
        case Field::TaxRate: {
            l.tax = v < 0 ? 0 : v;
            l.taxdj = Comm::RoundAmount(l.dj * (1 + l.tax / 100.0), priceDecimals);
            const double je = l.je;
            ComputeAmounts(l);
            l.je = je;  // the amount before tax does not follow a tax-rate change
            // Returns here because the shared ComputeAmounts below would overwrite the je just put
            // back.
            return l;
        }
        case Field::Discount:
            l.dzl = v > 0 ? v : 1;
            break;
    }
    ComputeAmounts(l);
    return l;
}

double TaxPrice(double price, double taxRate) { return (taxRate / 100 + 1) * price; }

double PriceOfTaxPrice(double taxPrice, double taxRate) {
    return taxRate > 0 ? taxPrice / (taxRate / 100 + 1) : taxPrice;
}

double EditorTotal(double taxPrice, double discount, double quantity) {
    return RoundedAmount(taxPrice * discount * quantity);
}

Line Confirmed(Line l, bool totalTyped) {
    if (totalTyped && l.zje > 0 && l.dj == 0 && l.sl != 0) {
        // Only a total was given: it is the price of the quantity, with nothing taken off.
        l.dzl = 1;
        l.tax = 0;
        l.dj = l.zje / l.sl;
        l.taxdj = l.dj;
    }
    const int priceDecimals = Comm::settings.amountDecimals();
    // Prices are rounded before the amounts use them. With two decimals, a typed total of 10 for
    // quantity 3 gives price 3.33 and je 9.99, while zje stays 10.
    l.dj = Comm::RoundAmount(l.dj, priceDecimals);
    l.taxdj = Comm::RoundAmount(l.taxdj, priceDecimals);
    l.je = RoundedAmount(l.sl * l.dj * l.dzl);
    l.taxje = RoundedAmount(l.sl * (l.taxdj - l.dj) * l.dzl);
    l.zje = RoundedAmount(totalTyped ? l.zje : l.sl * l.taxdj * l.dzl);
    return l;
}

}  // namespace LineMath
