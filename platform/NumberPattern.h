#pragma once
#include <QString>
#include <vector>

// Display patterns of amounts and quantities, as the settings describe them:
// "0" required digit, "#" optional digit, "." decimal point, "," thousands separators, ";" separates
// the sections for positive, negative and zero values; any other character (a currency symbol) is
// shown as it stands, and a quoted text too. The negative section shows the absolute value: its own
// "-" is the sign. Parsed once, so grid cells and footers format without re-reading the pattern.
class NumberPattern {
public:
    NumberPattern() = default;
    explicit NumberPattern(const QString& pattern);

    const QString& pattern() const { return m_pattern; }
    bool isEmpty() const { return m_sections.empty(); }

    // The value as the pattern shows it; an empty pattern shows the plain number.
    QString format(double value) const;
    static QString format(const QString& pattern, double value) {
        return NumberPattern(pattern).format(value);
    }

    // The same pattern in a spreadsheet's number-format syntax (for the exported cells). A number
    // between -1 and 1 keeps its leading 0 there, whatever the screen's negative section does.
    QString spreadsheetFormat() const;
    // The value an exported cell holds: rounded to the decimals the pattern shows, as the grid rounds
    // it, so the sheet holds 6.2 where the grid showed 6.20 of a stored 6.199999999999999.
    double exportValue(double value) const;

    // Decimals the positive section shows at most (digit places after the point).
    int decimals() const;

private:
    struct Section {
        QString prefix, suffix;  // literal text around the number
        int intRequired = 0;     // "0" places before the point
        bool grouping = false;   // "," seen
        int decRequired = 0;     // "0" places after the point
        int decOptional = 0;     // "#" places after the point (after the required ones)
        bool hasDigits = false;  // any digit place at all
    };
    static Section parseSection(const QString& text);
    static QString formatSection(const Section& s, double absValue);

    QString m_pattern;
    std::vector<Section> m_sections;
};
