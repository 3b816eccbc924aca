#include <gtest/gtest.h>

#include <QRegularExpressionValidator>

#include "platform/NumberEdit.h"
#include "platform/NumberPattern.h"

namespace {

TEST(NumberPatternTest, FormatsAsTheSettingsPatternsShowNumbers) {
    const struct {
        const char* pattern;
        double value;
        const char* shown;
    } cases[] = {
        {"￥,0.00;-￥,0.00", 1234.5, "￥1,234.50"},
        {"￥,0.00;-￥,0.00", -1234.5, "-￥1,234.50"},
        {"￥,0.00;-￥,0.00", 0, "￥0.00"},
        {"￥,0.00;-￥,0.00", 1234567.891, "￥1,234,567.89"},
        {"#,0;-#,0", 1234.5, "1,235"},
        {"#,0;-#,0", -0.4, "0"},                // rounds to nothing: no minus sign
        {"#,0.000;-#,0.000", 2.0005, "2.001"},  // half away from zero on the decimal digits
        {"#0.00;-#.00", 2.675, "2.68"},
        {"#0.0;-#.0", -0.5, "-.5"},  // the negative quantity section has no leading zero
        {"#0.0;-#.0", 0.5, "0.5"},
        {"#;-#", 7, "7"},
        {"#;-#", -7, "-7"},
        {"#;-#", 0, ""},
        {"#0.000;-#.000", 12, "12.000"},
        {"0.00%;-0.00%", 5, "5.00%"},  // "%" is a literal: the value is not multiplied
        {"￥,0.00;￥-,0.00", -3, "￥-3.00"},
        {"0.##", 1.5, "1.5"},
        {"0.##", 2, "2"},
        {"", 12.0, "12"},  // plain numbers drop a trailing ".0"
        {"", 0.1 + 0.2, "0.3"},
        {"", -1e-7, "-0.0000001"},
        {"", 123456789012.5, "123456789012.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberPattern::format(QString::fromUtf8(c.pattern), c.value), QString::fromUtf8(c.shown))
            << c.pattern << " " << c.value;
}

TEST(NumberPatternTest, SpreadsheetFormatsKeepSymbolsGroupingAndDecimals) {
    EXPECT_EQ(NumberPattern(QStringLiteral("￥,0.00;-￥,0.00")).spreadsheetFormat(),
              QStringLiteral("\"￥\"#,##0.00;\"-￥\"#,##0.00"));
    EXPECT_EQ(NumberPattern(QStringLiteral("#0.0;-#.0")).spreadsheetFormat(), QStringLiteral("0.0;\"-\"#.0"));
    EXPECT_EQ(NumberPattern(QStringLiteral("#,0;-#,0")).spreadsheetFormat(),
              QStringLiteral("#,##0;\"-\"#,##0"));
    EXPECT_EQ(NumberPattern().spreadsheetFormat(), QStringLiteral("General"));
}

TEST(NumberEditTest, ChangingDecimalsOrSignReplacesTheOneValidator) {
    NumberEdit edit;
    edit.setDecimals(4);
    edit.setNegativeAllowed(true);
    edit.setDecimals(0);
    EXPECT_EQ(edit.findChildren<QValidator*>().size(), 1);
    const struct {
        const char* typed;
        QValidator::State state;
    } cases[] = {
        {"12", QValidator::Acceptable}, {"-12", QValidator::Acceptable}, {"1.5", QValidator::Invalid}};
    for (const auto& c : cases) {
        QString typed = QString::fromLatin1(c.typed);
        int pos = 0;
        EXPECT_EQ(edit.validator()->validate(typed, pos), c.state) << c.typed;
    }
}

TEST(NumberEditTest, ShownTextStandsForTheHeldValueAndTypedTextForItself) {
    NumberEdit edit;
    edit.setDisplayPattern(QStringLiteral("#,0.00;-#,0.00"));  // parses while below 1,000
    for (double held : {11.3113, 1131.13}) {
        edit.setValue(held);
        EXPECT_DOUBLE_EQ(edit.typedValue(), held) << edit.text().toStdString();
    }
    edit.setText(QStringLiteral("12.5"));  // typed, not yet taken
    EXPECT_DOUBLE_EQ(edit.typedValue(), 12.5);
}

}  // namespace
