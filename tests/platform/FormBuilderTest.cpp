/*
 * Checks a helper that assembles Qt forms from named widgets, grids, button bars, tab pages,
 * groups and columns. The tests build a small form through the helper, then read the result back
 * from Qt itself: grid cells and spans, label buddies, positions, focus or action text. Tests that
 * measure positions show the form first, because Qt computes the layout geometry only then. No
 * state is shared between tests, but a QApplication must exist before widgets are created.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "platform/FormBase.h"
#include "platform/FormBuilder.h"

namespace {

// Returns null for an empty cell, and also for one that holds a nested layout, since such an item
// has no widget. A spanning widget is found from any cell it covers, so a match here doesn't prove
// that it starts there; spanAt checks that.
QWidget* at(QGridLayout* grid, int row, int column) {
    QLayoutItem* item = grid->itemAtPosition(row, column);
    return item ? item->widget() : nullptr;
}

// The span of the cell that starts at (row, column): {rows, columns}.
std::pair<int, int> spanAt(QGridLayout* grid, int row, int column) {
    // Only the top-left cell of an item matches. A cell in the middle of a span therefore gives
    // {0, 0}, which no placed item can have.
    for (int i = 0; i < grid->count(); ++i) {
        int r, c, rs, cs;
        grid->getItemPosition(i, &r, &c, &rs, &cs);
        if (r == row && c == column) return {rs, cs};
    }
    return {0, 0};
}

TEST(FormBuilderTest, AGridFillsItsPairsRowByRowAndWideFieldsSpanTheFollowingPairs) {
    FormBase form;
    FormBuilder ui(&form);
    auto* a = ui.make<QLineEdit>("edtA");
    auto* b = ui.make<QLineEdit>("edtB");
    auto* c = ui.make<QLineEdit>("edtC");
    auto* wide = ui.make<QLineEdit>("edtWide");
    auto* kind = ui.make<QComboBox>("comKind");
    auto* note = ui.make<QLabel>("lblNote");
    // Three pairs make six grid columns: pair p, counted from 0, has its caption in column 2p and
    // its field in 2p + 1. So the second pair, b, lands in columns 2 and 3.
    FormGrid grid = ui.grid(3);
    QLabel* capA = grid.pair(QStringLiteral("甲："), a);
    grid.pair(ui.caption("lblB", QStringLiteral("乙：")), b);
    // Two pairs do not fit beside two taken ones: they start the next row.
    grid.pair(QStringLiteral("宽："), wide, 2);
    // The wide field used the first two pairs of row 1, so this label gets the third, columns 4
    // and 5, and fills the row.
    grid.span(note);
    EXPECT_EQ(grid.pair(QString(), kind), nullptr);  // no caption: its cell stays empty
    // Row 2 holds only kind; without this call, c would go beside it instead of opening row 3.
    grid.nextRow();
    grid.pair(QStringLiteral("丙："), c);
    FormBar checks = grid.bar(2);
    auto* check = checks.add(ui.make<QCheckBox>("chkA"));

    QGridLayout* g = grid.layout();
    EXPECT_EQ(at(g, 0, 0), capA);
    EXPECT_EQ(capA->buddy(), a);
    EXPECT_EQ(at(g, 0, 1), a);
    EXPECT_EQ(at(g, 0, 2)->objectName(), QStringLiteral("lblB"));
    EXPECT_EQ(static_cast<QLabel*>(at(g, 0, 2))->buddy(), b);
    EXPECT_EQ(at(g, 0, 3), b);
    EXPECT_EQ(at(g, 0, 4), nullptr);
    EXPECT_EQ(static_cast<QLabel*>(at(g, 1, 0))->text(), QStringLiteral("宽："));
    EXPECT_EQ(at(g, 1, 1), wide);
    // Two pairs cover four columns, less the one for the caption: 2 * 2 - 1 = 3.
    EXPECT_EQ(spanAt(g, 1, 1), std::make_pair(1, 3));
    EXPECT_EQ(at(g, 1, 4), note);  // over the caption and field cells of the third pair
    EXPECT_EQ(spanAt(g, 1, 4), std::make_pair(1, 2));
    EXPECT_EQ(at(g, 2, 0), nullptr);
    EXPECT_EQ(at(g, 2, 1), kind);
    EXPECT_EQ(static_cast<QLabel*>(at(g, 3, 0))->text(), QStringLiteral("丙："));
    EXPECT_EQ(at(g, 3, 1), c);
    // The bar sits in the field cells of the next two pairs.
    EXPECT_EQ(spanAt(g, 3, 3), std::make_pair(1, 3));
    EXPECT_EQ(checks.layout()->indexOf(check), 0);
}

TEST(FormBuilderTest, AFieldWithItsButtonTakesTheWidthAndTheFocus) {
    FormBase form;
    FormBuilder ui(&form);
    auto* party = ui.make<QLineEdit>("tghs");
    QPushButton* dots = ui.dotsButton("btnSeleGhs");
    FormGrid grid = ui.grid(1);
    // The caption is paired with the combined field and button, yet activating its buddy must
    // still put the cursor in the edit, as the last check shows.
    QLabel* caption = grid.pair(QStringLiteral("供货商："), ui.withButton(party, dots));
    form.resize(400, 80);
    form.show();

    EXPECT_EQ(form.findChild<QPushButton*>(QStringLiteral("btnSeleGhs")), dots);
    EXPECT_EQ(dots->text(), QStringLiteral("…"));
    EXPECT_FALSE(dots->autoDefault());
    EXPECT_GT(party->width(), dots->width() * 3);
    // Both positions are mapped to the form, so they compare correctly whatever parents the
    // widgets have. The right side is the last pixel column of the field, so the button may touch
    // the field but not overlap it.
    EXPECT_GT(dots->mapTo(&form, QPoint()).x(), party->mapTo(&form, QPoint()).x() + party->width() - 1);
    caption->buddy()->setFocus();
    // Asks the form, not the application, so the check works without the window being active.
    EXPECT_EQ(form.focusWidget(), party);
}

// Tab and Enter pass a line whose first field is hidden on to its next shown field, or past the line
// when none shows; the focus never stays put.
TEST(FormBuilderTest, TabAndEnterPassALineWhoseFirstFieldIsHidden) {
    FormBase form;
    FormBuilder ui(&form);
    auto* before = ui.make<QLineEdit>("before");
    auto* amount = ui.make<QLineEdit>("amount");
    auto* way = ui.make<QComboBox>("way");
    auto* after = ui.make<QLineEdit>("after");
    FormGrid grid = ui.grid(1);
    grid.pair(QStringLiteral("前："), before);
    grid.pair(QStringLiteral("实收："), ui.line({amount, way}));
    grid.pair(QStringLiteral("后："), after);
    // An explicit hide survives the later show of the form, so the line starts with its first
    // field hidden.
    amount->hide();
    form.show();
    // QApplication::focusWidget() reports a widget only while its window is active.
    QApplication::setActiveWindow(&form);
    struct Case {
        bool wayShown;
        Qt::Key key;
        QWidget* lands;
    };
    for (const Case& c : {Case{true, Qt::Key_Tab, way}, Case{false, Qt::Key_Tab, after},
                          Case{true, Qt::Key_Return, way}, Case{false, Qt::Key_Return, after}}) {
        way->setVisible(c.wayShown);
        // Each case moves the focus away, so it has to start again from the field before the line.
        before->setFocus();
        QTest::keyClick(before, c.key);
        EXPECT_EQ(QApplication::focusWidget(), c.lands) << c.wayShown << " " << c.key;
    }
    // The last case left way hidden, so now only amount shows. The focus must stop there again:
    // skipping depends on the visibility at the time of the key press.
    amount->show();
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), amount);
}

TEST(FormBuilderTest, ABarKeepsItsControlsLeftInCallOrderUntilAStretch) {
    FormBase form;
    FormBuilder ui(&form);
    FormBar bar = ui.bar();
    QPushButton* add = bar.button("btnAdd", QStringLiteral("添加"));
    QPushButton* modi = bar.button("btnModi", QStringLiteral("修改"));
    bar.stretch();
    QPushButton* exit = bar.button("btnExit", QStringLiteral("退出"));
    FormBar search = ui.bar();
    auto* key = ui.make<QLineEdit>("tkey");
    QLabel* caption = search.pair(QStringLiteral("查询："), key, 1);
    QPushButton* go = search.button("btnSearch", QStringLiteral("查询(F2)"));
    form.resize(600, 100);
    form.show();

    EXPECT_EQ(add->objectName(), QStringLiteral("btnAdd"));
    EXPECT_FALSE(add->autoDefault());
    EXPECT_LT(add->x(), modi->x());
    // 300 is half of the 600 pixel form; evenly spread buttons would reach past it.
    EXPECT_LT(modi->x() + modi->width(), 300);                // left, not spread over the row
    // The 20 pixels leave room for the layout margin at the right edge.
    EXPECT_GT(exit->x() + exit->width(), form.width() - 20);  // after the stretch: the right end
    EXPECT_EQ(caption->buddy(), key);
    EXPECT_GT(key->width(), 300);  // a stretching field takes the spare width
    EXPECT_GT(go->x(), key->x());
    EXPECT_LT(add->y(), key->y());  // each bar below the one before
}

TEST(FormBuilderTest, PagesGroupsAndColumnsEachBuildTheirOwnContents) {
    FormBase form;
    FormBuilder ui(&form);
    QTabWidget* tabs = ui.tabs("pageControl");
    // A page gives a builder of its own: what it makes becomes a child of that page, not of the
    // form.
    FormBuilder entry = ui.page(tabs, "TabSheet1", QStringLiteral("录入"));
    auto* edit = entry.make<QLineEdit>("edtEntry");
    entry.grid(1).pair(QStringLiteral("名称："), edit);
    QPushButton* ok = entry.button("btnOK", QStringLiteral("保存(F5)"));
    FormBuilder other = ui.page(tabs, "TabSheet2", QStringLiteral("查询"));
    FormBuilder box = other.group("grpPay", QStringLiteral("付款"));
    auto* paid = box.make<QLineEdit>("tsfje");
    box.row(QStringLiteral("实付："), paid);
    // Columns requested one after the other stand side by side, below the group added before them.
    FormBuilder left = other.column(1);
    FormBuilder right = other.column();
    QPushButton* l = left.bar().button("btnLeft", QStringLiteral("左"));
    QPushButton* r = right.bar().button("btnRight", QStringLiteral("右"));
    form.resize(500, 300);
    form.show();

    ASSERT_EQ(tabs->objectName(), QStringLiteral("pageControl"));
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->widget(0)->objectName(), QStringLiteral("TabSheet1"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("查询"));
    EXPECT_EQ(edit->parentWidget(), tabs->widget(0));
    EXPECT_GT(ok->y(), edit->y());  // the page's own bar, at its bottom
    auto* group = form.findChild<QGroupBox*>(QStringLiteral("grpPay"));
    // Stops the test here on null, as the next lines dereference the group.
    ASSERT_TRUE(group);
    EXPECT_EQ(group->title(), QStringLiteral("付款"));
    EXPECT_TRUE(group->isAncestorOf(paid));
    // A hidden page isn't laid out, so the second one must be current before its positions are
    // read.
    tabs->setCurrentIndex(1);
    EXPECT_GT(r->mapTo(&form, QPoint()).x(), l->mapTo(&form, QPoint()).x() + l->width());
    EXPECT_EQ(r->mapTo(&form, QPoint()).y(), l->mapTo(&form, QPoint()).y());
    EXPECT_GT(l->mapTo(&form, QPoint()).y(), group->mapTo(&form, QPoint()).y() + group->height() - 1);
}

// Captions spread with spaces keep their text but take the width of the captions they line up with.
TEST(FormBuilderTest, SpacedCaptionsAreAsWideAsTheCaptionsTheyLineUpWith) {
    QWidget form;
    FormBuilder ui(&form);
    // Each pair comes to the same number of full-width characters. In the first, two characters
    // plus two for the spaces plus the colon make five, as in its plain partner.
    const struct {
        const char* spaced;
        const char* plain;
    } cases[] = {
        {"备         注：", "应付金额："},  // nine spaces: two characters
        {"单        位：", "商品编号："},   // eight spaces: two characters
        {"经  办  人：", "供货单位："},     // four spaces: one character
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spaced);
        QLabel* spaced = ui.caption(nullptr, QString::fromUtf8(c.spaced));
        QLabel* plain = ui.caption(nullptr, QString::fromUtf8(c.plain));
        EXPECT_EQ(spaced->text(), QString::fromUtf8(c.spaced));
        // One pixel of tolerance absorbs rounding of the font widths.
        EXPECT_NEAR(spaced->sizeHint().width(), plain->sizeHint().width(), 1);
    }
    // Other captions are left as they are.
    QLabel* one = ui.caption(nullptr, QStringLiteral("金 额："));
    // A bare label with the same text gives the natural width to compare with.
    QLabel plainOne(QStringLiteral("金 额："));
    EXPECT_EQ(one->sizeHint().width(), plainOne.sizeHint().width());
}

TEST(FormBuilderTest, AMenuItemRunsItsHandler) {
    QWidget owner;
    QMenu menu;
    int runs = 0;
    // The handler holds a reference to runs, so it may only be triggered while this test's locals
    // live.
    QAction* item = FormBuilder::menuItem(&menu, QStringLiteral("打印单据(&W)"), &owner, [&runs] { ++runs; });
    EXPECT_EQ(menu.actions().value(0), item);
    EXPECT_EQ(item->text(), QStringLiteral("打印单据(&W)"));
    item->trigger();
    // The handler runs within trigger(), so the count can be read without an event loop.
    EXPECT_EQ(runs, 1);
}

}  // namespace
