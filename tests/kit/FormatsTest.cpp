/*
 * Checks how the Comm routines turn the number settings into column, footer and editor patterns,
 * and how a grid's layout is changed, saved and loaded again. The settings are static members of
 * Comm that the routines read when called, so the tests assign them first and apply them
 * afterwards. The layout test goes through the same menu call three times, and what the call does
 * depends on the state the earlier ones left in Comm.
 */
#include <QFileInfo>
#include <QPushButton>

#include "kit/dialogs/GridMsg.h"
#include "platform/AppPaths.h"
#include "platform/DataGrid.h"
#include "platform/NumberEdit.h"
#include "tests/kit/KitFixture.h"

namespace {

class FormatsTest : public KitFixture {
protected:
    // The model is declared before the grid that keeps a pointer to it, so it is destroyed after
    // the grid. The je column sums to 1234.5 - 20 = 1214.5.
    MemoryRowModel model{{"je", "sl"}, {{1234.5, -0.5}, {-20.0, 2.25}}};
    DataGrid grid;
    void SetUp() override {
        KitFixture::SetUp();
        grid.setColumns(
            {GridColumn::number("je", "金额", {}).sum(), GridColumn::number("sl", "数量", {}).sum()});
        grid.setModel(&model);
    }
};

TEST_F(FormatsTest, RoutinesSetThePatternsOfTheSettings) {
    // The cases share one grid, so patterns carry over from case to case. The totals setting "9"
    // in the last case expects a footer with two decimals, which is also what the banded call of
    // the case before it left there.
    const struct {
        int amountDecimals;
        int qtyDecimals;
        const char* symbol;
        const char* totals;
        const char* column;  // amount column
        const char* footer;  // its table-view footer (totals decimals)
        const char* banded;  // banded footer (amount decimals)
        const char* qty;     // quantity column and footer
    } cases[] = {
        {2, 2, "￥", "2", "￥,0.00;-￥,0.00", "#,0.00;-#,0.00", "#,0.00;-#,0.00", "#0.00;-#.00"},
        {0, 3, "", "0", "#,0;-#,0", "#,0;-#,0", "#,0;-#,0", "#0.000;-#.000"},
        {2, 0, "￥", "0", "￥,0.00;-￥,0.00", "#,0;-#,0", "#,0.00;-#,0.00", "#;-#"},  // totals rounding
        {2, 1, "$", "9", "$,0.00;-$,0.00", "#,0.00;-#,0.00", "#,0.00;-#,0.00", "#0.0;-#.0"},
    };
    for (const auto& c : cases) {
        Comm::csXsws = c.amountDecimals;
        Comm::csCbjs = c.qtyDecimals;
        Comm::csHbfh = QString::fromUtf8(c.symbol);
        Comm::csJews = QString::fromLatin1(c.totals);
        Comm::ApplyAmountFormatColumn(&grid, "je");
        Comm::ApplyAmountFooterFormat(&grid, "je");
        EXPECT_EQ(grid.column("je")->pattern, QString::fromUtf8(c.column));
        EXPECT_EQ(grid.column("je")->footerPattern, QString::fromUtf8(c.footer));
        // Both footer routines write the same footerPattern, so the plain result has to be checked
        // before this call replaces it.
        Comm::ApplyAmountFooterFormatBanded(&grid, "je");
        EXPECT_EQ(grid.column("je")->footerPattern, QString::fromUtf8(c.banded));
        Comm::ApplyQtyFormatColumn(&grid, "sl");
        Comm::ApplyQtyFooterFormat(&grid, "sl");
        EXPECT_EQ(grid.column("sl")->pattern, QString::fromUtf8(c.qty));
        EXPECT_EQ(grid.column("sl")->footerPattern, QString::fromUtf8(c.qty));
    }
    Comm::csXsws = 2;
    Comm::csCbjs = 1;
    Comm::csHbfh = "￥";
    Comm::csJews = "2";
    Comm::ApplyAmountFormatColumn(&grid, "je");
    Comm::ApplyAmountFooterFormat(&grid, "je");
    Comm::ApplyQtyFormatColumn(&grid, "sl");
    EXPECT_EQ(grid.shownText(0, "je"), QStringLiteral("￥1,234.50"));
    EXPECT_EQ(grid.shownText(1, "je"), QStringLiteral("-￥20.00"));
    // The negative half of the pattern, "-#.0", has no 0 before the point, so -0.5 shows without
    // its leading zero.
    EXPECT_EQ(grid.shownText(0, "sl"), QStringLiteral("-.5"));
    // The footer pattern carries no currency symbol, unlike the cells above.
    EXPECT_EQ(grid.footerText("je"), QStringLiteral("1,214.50"));

    // A decimals setting outside 0..6 leaves the pattern; editors still get places and length.
    Comm::csXsws = 9;
    Comm::ApplyAmountFormatColumn(&grid, "je");
    EXPECT_EQ(grid.column("je")->pattern, QStringLiteral("￥,0.00;-￥,0.00"));
    NumberEdit edit;
    Comm::csCbjs = 3;
    Comm::ApplyQtyFormat(&edit);
    EXPECT_EQ(edit.maxLength(), 16);
    EXPECT_EQ(edit.decimals(), 3);
    edit.setValue(-0.25);
    EXPECT_EQ(edit.text(), QStringLiteral("-.250"));
    // Back inside the range, the same editor changes from quantity to amount format: 1234.5 now
    // gets the symbol, the thousands separator and two places.
    Comm::csXsws = 2;
    Comm::ApplyAmountFormat(&edit);
    edit.setValue(1234.5);
    EXPECT_EQ(edit.text(), QStringLiteral("￥1,234.50"));
}

TEST_F(FormatsTest, LayoutProtocolConfirmsSavesAndRestores) {
    const QString file = AppPaths::path("Layout/demo.ini");
    Comm::LoadGridLayout("demo", &grid);  // no file: designed layout, automatic width
    EXPECT_TRUE(grid.autoWidth());
    EXPECT_EQ(Comm::LayoutMenuCaption(), QStringLiteral("定义列表布局(&B)"));

    // Cancelling still frees the columns, but the item keeps its caption.
    ui->modal("TF_GridMsg", [](QDialog& d) {
        // The handler is registered before the menu call because the dialog runs inside that call,
        // which returns after the button is clicked.
        d.findChild<QPushButton*>("btnCancel")->click();
        return d.result();
    });
    Comm::LayoutMenuChosen("demo", &grid);
    EXPECT_FALSE(grid.autoWidth());
    EXPECT_EQ(Comm::LayoutMenuCaption(), QStringLiteral("定义列表布局(&B)"));

    ui->modal("TF_GridMsg", [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("列表信息界面布局调整操作提示"));
        d.findChild<QPushButton*>("btnOK")->click();
        return d.result();
    });
    Comm::LayoutMenuChosen("demo", &grid);
    EXPECT_EQ(Comm::LayoutMenuCaption(), QStringLiteral("保存当前列表布局(&B)"));
    // Hidden between the confirmation and the save, so the file holds a change that the second
    // grid can be checked for.
    grid.setColumnVisible("sl", false);
    ui->info("布局调整成功！");
    Comm::LayoutMenuChosen("demo", &grid);
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(Comm::layoutConfirmed.isEmpty());

    DataGrid again;
    again.setColumns({GridColumn::number("je", "金额", {}), GridColumn::number("sl", "数量", {})});
    again.setModel(&model);
    // Set by hand to show that loading a layout clears a pending confirmation, so the menu would
    // ask again instead of saving.
    Comm::layoutConfirmed = "1";
    Comm::LoadGridLayout("demo", &again);
    EXPECT_TRUE(Comm::layoutConfirmed.isEmpty());
    EXPECT_FALSE(again.autoWidth());
    // This grid was never told to hide the column; the state comes from the file saved under the
    // same name, "demo".
    EXPECT_FALSE(again.isColumnVisible("sl"));
    EXPECT_TRUE(ui->finished());
}

}  // namespace
