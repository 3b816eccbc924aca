/*
 * Checks how numbers become text and back again: tables of patterns and values go through
 * NumberPattern, and NumberEdit is then driven both directly and inside a small form by simulated
 * clicks and keys. The rule running through the field tests is that formatting can lose digits, so
 * the held number stays apart from its shown text until a person types something new. Table
 * strings are read as UTF-8 where patterns contain the ￥ sign.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "platform/FormBase.h"
#include "platform/NumberEdit.h"
#include "platform/NumberPattern.h"
#include "tests/support/Person.h"

namespace {

TEST(NumberPatternTest, FormatsAsTheSettingsPatternsShowNumbers) {
    // The part after the semicolon serves negative values and brings its own sign, so -1234.5
    // takes "-￥,0.00", is formatted as 1234.5 and becomes "-￥1,234.50". A 0 forces a digit and a #
    // does not, which is why "#;-#" shows nothing for 0. The value 2.675 is stored slightly below
    // that decimal, yet must round to 2.68.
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
    // Literals move into quotes, and the pattern's bare comma turns into the spreadsheet grouping
    // #,##0.
    EXPECT_EQ(NumberPattern(QStringLiteral("￥,0.00;-￥,0.00")).spreadsheetFormat(),
              QStringLiteral("\"￥\"#,##0.00;\"-￥\"#,##0.00"));
    EXPECT_EQ(NumberPattern(QStringLiteral("#0.0;-#.0")).spreadsheetFormat(), QStringLiteral("0.0;\"-\"0.0"));
    EXPECT_EQ(NumberPattern(QStringLiteral("#,0;-#,0")).spreadsheetFormat(),
              QStringLiteral("#,##0;\"-\"#,##0"));
    EXPECT_EQ(NumberPattern().spreadsheetFormat(), QStringLiteral("General"));
}

// An exported cell holds what the grid showed: rounded to the pattern's decimals, and a sheet shows a
// figure between -1 and 1 with its leading 0 even where the screen's negative section has none.
TEST(NumberPatternTest, ExportedCellsHoldTheShownFigureWithItsLeadingZero) {
    // Rounded negatives can end as -0.0, which compares equal to 0.0, so those rows accept either
    // zero. The last row has no pattern and so no decimals to round to; its value has to pass
    // through untouched.
    const struct {
        const char* pattern;
        double value;
        double cell;
        const char* sheetFormat;
    } cases[] = {
        {"￥,0.00;-￥,0.00", 6.199999999999999, 6.2, "\"￥\"#,##0.00;\"-￥\"#,##0.00"},
        {"￥,0.00;-￥,0.00", 2.675, 2.68, "\"￥\"#,##0.00;\"-￥\"#,##0.00"},
        {"#,0.00;-#,0.00", -0.5, -0.5, "#,##0.00;\"-\"#,##0.00"},
        {"#0.00;-#.00", -0.5, -0.5, "0.00;\"-\"0.00"},
        {"#0.00;-#.00", -0.004999, -0.0, "0.00;\"-\"0.00"},
        {"#0.000;-#.000", 0.12345, 0.123, "0.000;\"-\"0.000"},
        {"#;-#", -0.4, -0.0, "0;\"-\"0"},
        {"", 6.199999999999999, 6.199999999999999, "General"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " " + std::to_string(c.value));
        const NumberPattern p(QString::fromUtf8(c.pattern));
        // The comparison is exact: the cell must be the very double that the literal 6.2 gives,
        // not 6.199999999999999 displayed as 6.20.
        EXPECT_EQ(p.exportValue(c.value), c.cell);
        EXPECT_EQ(p.spreadsheetFormat(), QString::fromUtf8(c.sheetFormat));
    }
}

TEST(NumberEditTest, ChangingDecimalsOrSignReplacesTheOneValidator) {
    NumberEdit edit;
    edit.setDecimals(4);
    edit.setNegativeAllowed(true);
    // This last change has to keep the sign setting: "-12" stays acceptable while "1.5" becomes
    // invalid. A validator left over from an earlier call would show up as a second child.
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
    // With this pattern 11.3113 is shown as 11.31, which parses to a different number, and 1131.13
    // as 1,131.13, whose comma stops a plain parse. Reading the text back would fail in both
    // cases.
    for (double held : {11.3113, 1131.13}) {
        edit.setValue(held);
        EXPECT_DOUBLE_EQ(edit.value(), held) << edit.text().toStdString();
    }
    edit.setText(QStringLiteral("12.5"));  // typed, not yet taken
    EXPECT_DOUBLE_EQ(edit.value(), 12.5);
}

// A figure, a second field to click into, and a save button that reads the figure (F5 clicks it).
class FigureForm : public FormBase {
public:
    FigureForm() {
        auto* l = new QVBoxLayout(this);
        figure = new NumberEdit(this);
        figure->setObjectName(QStringLiteral("tje"));
        other = new NumberEdit(this);
        other->setObjectName(QStringLiteral("tother"));
        auto* ok = new QPushButton(QStringLiteral("保存(F5)"), this);
        ok->setObjectName(QStringLiteral("btnOK"));
        // The figure is read at the moment of the click, when the field may still have the focus.
        // saved starts at -1, which the test never enters, so a missed click is visible.
        connect(ok, &QPushButton::clicked, this, [this] { saved = figure->value(); });
        l->addWidget(figure);
        l->addWidget(other);
        l->addWidget(ok);
    }
    NumberEdit* figure;
    NumberEdit* other;
    double saved = -1;
};

TEST(NumberEditTest, ATypedFigureIsTakenOnceAndAVisitChangesNothing) {
    enum class Way { TypeTab, TypeClickAway, VisitOnly, VisitReadOnly, TypeF5 };
    const struct {
        // Here the empty pattern shows two decimals, "96.60", whereas NumberPattern itself drops
        // trailing zeros.
        const char* pattern;
        const char* heldShown;   // 96.6 held, not focused
        const char* typedShown;  // "1250.5" typed and taken
    } patterns[] = {
        {"", "96.60", "1250.50"}, {"￥0.00", "￥96.60", "￥1250.50"}, {"#,0.00", "96.60", "1,250.50"}};
    for (const auto& p : patterns) {
        for (Way way : {Way::TypeTab, Way::TypeClickAway, Way::VisitOnly, Way::VisitReadOnly, Way::TypeF5}) {
            SCOPED_TRACE(::testing::Message() << "pattern " << p.pattern << ", way " << int(way));
            FigureForm form;
            form.figure->setDisplayPattern(QString::fromUtf8(p.pattern));
            form.figure->setValue(96.6);
            form.figure->setReadOnly(way == Way::VisitReadOnly);
            Person person(&form);
            const bool types = way != Way::VisitOnly && way != Way::VisitReadOnly;
            // The focus is first put elsewhere so that the next click is a real entry into the
            // figure.
            person.click(form.other);
            person.click(form.figure);  // the click selects the figure, so typing replaces it
            if (types) person.keys(QStringLiteral("1250.5"));
            // F5 clicks the save button without moving the focus, so leaving the field has not yet
            // taken the typed text; saved must still be 1250.5 and not the held 96.6.
            if (way == Way::TypeF5) {
                person.press(Qt::Key_F5);
                EXPECT_DOUBLE_EQ(form.saved, 1250.5);
                EXPECT_TRUE(form.figure->hasFocus());
            }
            if (way == Way::TypeClickAway)
                person.click(form.other);
            else
                person.tab();
            EXPECT_FALSE(form.figure->hasFocus());
            const double expected = types ? 1250.5 : 96.6;
            const QString shown = QString::fromUtf8(types ? p.typedShown : p.heldShown);
            EXPECT_DOUBLE_EQ(form.figure->value(), expected);
            EXPECT_EQ(person.shown(QStringLiteral("tje")).toStdString(), shown.toStdString());
            // The shown text is never taken back: a second visit keeps the figure.
            person.click(form.figure);
            person.click(form.other);
            EXPECT_DOUBLE_EQ(form.figure->value(), expected);
            EXPECT_EQ(person.shown(QStringLiteral("tje")).toStdString(), shown.toStdString());
        }
    }
}

}  // namespace
