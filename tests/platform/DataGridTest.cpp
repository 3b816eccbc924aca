#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "platform/DataGrid.h"
#include "platform/SheetReader.h"

namespace {

const QString kMoney = QStringLiteral("￥,0.00;-￥,0.00");

std::vector<QVariantList> goodsRows() {
    return {
        {1, QStringLiteral("A01"), QStringLiteral("苹果"), 1234.5, 3, 0},
        {2, QStringLiteral("B02"), QStringLiteral("香蕉 50%"), -20.25, 0, 1},
        {3, QStringLiteral("C03"), QStringLiteral("橙子"), 100.0, 7, 0},
        {4, QStringLiteral("a04"), QStringLiteral("苹果干"), 0.5, 1, 0},
    };
}

std::vector<GridColumn> goodsColumns() {
    return {
        GridColumn::hidden(QStringLiteral("id")),
        GridColumn::text(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80)
            .footerText(QStringLiteral("商品合计:")),
        GridColumn::text(QStringLiteral("g_name"), QStringLiteral("商品名称"), 120)
            .count(QStringLiteral("记录数：")),
        GridColumn::number(QStringLiteral("g_jj"), QStringLiteral("预设进价"), kMoney, 90)
            .sum(QStringLiteral("合计：")),
        GridColumn::number(QStringLiteral("g_kc"), QStringLiteral("当前库存"), QStringLiteral("#0.00;-#.00"),
                           70)
            .sum(),
        GridColumn::flag(QStringLiteral("g_jy"), QStringLiteral("禁用")),
    };
}

struct GoodsGrid {
    MemoryRowModel model{{"id", "g_sn", "g_name", "g_jj", "g_kc", "g_jy"}, goodsRows()};
    DataGrid grid;
    GoodsGrid() {
        grid.resize(600, 300);
        grid.setColumns(goodsColumns());
        grid.setModel(&model);
        grid.show();
    }
    QStringList names() const {
        QStringList out;
        for (int r = 0; r < grid.rowCount(); ++r) out << grid.value(r, QStringLiteral("g_name")).toString();
        return out;
    }
    void clickHeader(const QString& field) {
        QHeaderView* h = grid.view()->horizontalHeader();
        const int l = model.fieldIndex(field);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(l) + 5, h->height() / 2));
    }
};

TEST(DataGridTest, ShowsPatternsAndFootersThatFollowFilterAndSort) {
    GoodsGrid g;
    EXPECT_EQ(g.grid.view()->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("商品名称"));
    EXPECT_TRUE(g.grid.view()->isColumnHidden(0));
    EXPECT_EQ(g.grid.shownText(0, QStringLiteral("g_jj")), QStringLiteral("￥1,234.50"));
    EXPECT_EQ(g.grid.shownText(1, QStringLiteral("g_jj")), QStringLiteral("-￥20.25"));
    EXPECT_EQ(g.grid.shownText(1, QStringLiteral("g_jy")), QStringLiteral("√"));
    EXPECT_EQ(g.grid.shownText(0, QStringLiteral("g_jy")), QString());
    EXPECT_EQ(g.grid.footerText(QStringLiteral("g_sn")), QStringLiteral("商品合计:"));
    EXPECT_EQ(g.grid.footerText(QStringLiteral("g_name")), QStringLiteral("记录数：4"));
    EXPECT_EQ(g.grid.footerText(QStringLiteral("g_jj")), QStringLiteral("合计：￥1,314.75"));
    EXPECT_EQ(g.grid.footerText(QStringLiteral("g_kc")), QStringLiteral("11.00"));

    // OR of "contains", letter case ignored, "%" taken literally.
    g.grid.setFilter(
        GridFilter::anyOf({QStringLiteral("g_sn"), QStringLiteral("g_name")}, QStringLiteral("a0")));
    EXPECT_EQ(g.names(), (QStringList{QStringLiteral("苹果"), QStringLiteral("苹果干")}));
    EXPECT_EQ(g.grid.footerText(QStringLiteral("g_name")), QStringLiteral("记录数：2"));
    EXPECT_EQ(g.grid.footerText(QStringLiteral("g_jj")), QStringLiteral("合计：￥1,235.00"));
    g.grid.setFilter(GridFilter::anyOf({QStringLiteral("g_name")}, QStringLiteral("50%")));
    EXPECT_EQ(g.names(), QStringList{QStringLiteral("香蕉 50%")});
    GridFilter both;
    both.join = GridFilter::Join::And;
    both.conditions = {{{QStringLiteral("g_name")}, QStringLiteral("苹果")},
                       {{QStringLiteral("g_sn")}, QStringLiteral("4")}};
    g.grid.setFilter(both);
    EXPECT_EQ(g.names(), QStringList{QStringLiteral("苹果干")});
    g.grid.setFilter(GridFilter::startsWith(QStringLiteral("g_sn"), QStringLiteral("A")));  // not "contains"
    EXPECT_EQ(g.names(), (QStringList{QStringLiteral("苹果"), QStringLiteral("苹果干")}));
    g.grid.setFilter(GridFilter::startsWith(QStringLiteral("g_sn"), QStringLiteral("0")));
    EXPECT_EQ(g.grid.rowCount(), 0);
    g.grid.clearFilter();

    // A header click sorts ascending, a second click descending; footers stay.
    g.clickHeader(QStringLiteral("g_jj"));
    EXPECT_EQ(g.names().first(), QStringLiteral("香蕉 50%"));
    g.clickHeader(QStringLiteral("g_jj"));
    EXPECT_EQ(g.names().first(), QStringLiteral("苹果"));
    EXPECT_EQ(g.grid.view()->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(g.grid.footerText(QStringLiteral("g_name")), QStringLiteral("记录数：4"));
}

TEST(DataGridTest, LayoutsRoundTripAndTurnAutomaticWidthOff) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/Layout/spxxgl.ini");
    GoodsGrid g;
    EXPECT_TRUE(g.grid.autoWidth());
    EXPECT_FALSE(g.grid.loadLayout(path));  // no file: the designed layout stays
    EXPECT_TRUE(g.grid.autoWidth());
    g.grid.setAutoWidth(false);
    QHeaderView* h = g.grid.view()->horizontalHeader();
    h->moveSection(h->visualIndex(g.model.fieldIndex(QStringLiteral("g_jj"))), 1);  // the user drags
    h->resizeSection(g.model.fieldIndex(QStringLiteral("g_name")), 222);
    g.grid.setColumnVisible(QStringLiteral("g_jy"), false);
    ASSERT_TRUE(g.grid.saveLayout(path));

    GoodsGrid again;
    ASSERT_TRUE(again.grid.loadLayout(path));
    EXPECT_FALSE(again.grid.autoWidth());
    QStringList shown;
    for (const auto& c : again.grid.shownColumns()) shown << c.field;
    EXPECT_EQ(shown, (QStringList{"g_jj", "g_sn", "g_name", "g_kc"}));
    EXPECT_EQ(
        again.grid.view()->horizontalHeader()->sectionSize(again.model.fieldIndex(QStringLiteral("g_name"))),
        222);
    EXPECT_FALSE(again.grid.isColumnVisible(QStringLiteral("g_jy")));
    // A reload keeps what the user arranged.
    again.model.setRows(goodsRows());
    EXPECT_EQ(again.grid.shownColumns().front().field, QStringLiteral("g_jj"));
}

// Automatic width fills a wide grid either way; a narrow one squeezes its columns, or, when told not
// to, leaves them their designed widths (80, 120, 90, 70, 50) and scrolls.
TEST(DataGridTest, AutomaticWidthFillsAWideGridAndSqueezesANarrowOneOnlyWhenAllowed) {
    const std::vector<int> designed = {80, 120, 90, 70, 50};
    const QStringList fields = {"g_sn", "g_name", "g_jj", "g_kc", "g_jy"};
    struct Case {
        int width;
        bool squeeze;
        bool fills;  // else: the designed widths and a scroll bar
    };
    for (const Case& c :
         {Case{700, true, true}, Case{700, false, true}, Case{300, true, true}, Case{300, false, false}}) {
        SCOPED_TRACE(QStringLiteral("%1 px, squeeze %2").arg(c.width).arg(c.squeeze).toStdString());
        GoodsGrid g;
        g.grid.setSqueezeToFit(c.squeeze);
        g.grid.resize(c.width, 300);
        QApplication::processEvents();
        QTableView* v = g.grid.view();
        int total = 0;
        std::vector<int> widths;
        for (const QString& f : fields) widths.push_back(v->columnWidth(g.model.fieldIndex(f)));
        for (int w : widths) total += w;
        if (c.fills) {
            EXPECT_EQ(total, v->viewport()->width());
            EXPECT_EQ(v->horizontalScrollBar()->maximum(), 0);
            // The designed widths are the shares: the name keeps the widest.
            EXPECT_EQ(*std::max_element(widths.begin(), widths.end()), widths[1]);
        } else {
            EXPECT_EQ(widths, designed);
            EXPECT_GT(v->horizontalScrollBar()->maximum(), 0);
        }
    }
}

// Tab from a grid goes on to the next input and Shift+Tab back, as from any field; the arrows walk the
// cells.
TEST(DataGridTest, TabLeavesTheGridAndArrowsWalkTheCells) {
    QWidget window;
    auto* before = new QLineEdit(&window);
    auto* grid = new DataGrid(&window);
    auto* after = new QLineEdit(&window);
    auto* layout = new QVBoxLayout(&window);
    for (QWidget* w :
         {static_cast<QWidget*>(before), static_cast<QWidget*>(grid), static_cast<QWidget*>(after)})
        layout->addWidget(w);
    MemoryRowModel model{{"id", "g_sn", "g_name", "g_jj", "g_kc", "g_jy"}, goodsRows()};
    grid->setColumns(goodsColumns());
    grid->setModel(&model);
    window.resize(600, 400);
    window.show();
    QApplication::setActiveWindow(&window);
    grid->setCurrentRow(0);
    QTableView* v = grid->view();
    v->setFocus();
    const QModelIndex first = v->currentIndex();
    QTest::keyClick(v, Qt::Key_Right);
    EXPECT_EQ(v->currentIndex().column(),
              v->horizontalHeader()->logicalIndex(v->horizontalHeader()->visualIndex(first.column()) + 1));
    QTest::keyClick(v, Qt::Key_Down);
    EXPECT_EQ(v->currentIndex().row(), 1);
    QTest::keyClick(v, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
    v->setFocus();
    QTest::keyClick(v, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), before);
    EXPECT_EQ(v->currentIndex().row(), 1) << "leaving keeps the current cell";
}

TEST(DataGridTest, ExportWritesWhatTheGridShows) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/goods.xlsx");
    GoodsGrid g;
    // A band over the name and the price heads them in the sheet as on screen.
    std::vector<GridColumn> banded = goodsColumns();
    banded[2].inBand(QStringLiteral("商品信息"));
    banded[3].inBand(QStringLiteral("商品信息"));
    g.grid.setColumns(banded);
    g.grid.setColumnVisible(QStringLiteral("g_kc"), false);
    g.grid.setFilter(GridFilter::anyOf({QStringLiteral("g_name")}, QStringLiteral("苹果")));
    QString error;
    ASSERT_TRUE(g.grid.exportXlsx(path, &error)) << error.toStdString();

    SheetReader reader(path);
    std::vector<QStringList> rows;
    ASSERT_TRUE(reader.readRows(0, [&](const QStringList& cells) {
        rows.push_back(cells);
        return true;
    }));
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].value(0), QString());
    EXPECT_EQ(rows[0].value(1), QStringLiteral("商品信息"));
    EXPECT_EQ(rows[0].value(3), QString());
    EXPECT_EQ(rows[1], (QStringList{"商品编号", "商品名称", "预设进价", "禁用"}));
    EXPECT_EQ(rows[2], (QStringList{"A01", "苹果", "1234.5"}));  // a number cell, not text
    EXPECT_EQ(rows[3], (QStringList{"a04", "苹果干", "0.5"}));
    // The footer's count and sum are number cells (their prefix lives in the cell's format).
    EXPECT_EQ(rows[4], (QStringList{"商品合计:", "2", "1235"}));
}

TEST(DataGridTest, SelectionReadsInRowOrderAndEditsGoThroughTheHandler) {
    GoodsGrid g;
    g.grid.setMultiSelect(true);
    auto* sel = g.grid.view()->selectionModel();
    sel->select(g.model.index(3, 1), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    sel->select(g.model.index(0, 1), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    sel->select(g.model.index(2, 1), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(g.grid.selectedRows(), (std::vector<int>{0, 2, 3}));

    ASSERT_TRUE(g.grid.locate(QStringLiteral("g_sn"), QStringLiteral("C03")));
    EXPECT_EQ(g.grid.currentRow(), 2);
    QApplication::clipboard()->clear();
    g.grid.view()->setCurrentIndex(g.model.index(2, g.model.fieldIndex(QStringLiteral("g_jj"))));
    QTest::keyClick(g.grid.view(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("￥100.00"));

    // Only editable columns edit; the handler sees the typed text and may refuse it.
    std::vector<std::pair<int, QString>> seen;
    g.model.setEditHandler([&](int row, const QString& field, const QVariant& v) {
        seen.push_back({row, field + QLatin1Char('=') + v.toString()});
        return v.toString() != QLatin1String("-1");
    });
    auto cols = goodsColumns();
    cols[4].canEdit();
    g.grid.setColumns(cols);
    const QModelIndex qty = g.model.index(1, g.model.fieldIndex(QStringLiteral("g_kc")));
    EXPECT_FALSE(g.model.flags(g.model.index(1, 1)) & Qt::ItemIsEditable);
    EXPECT_TRUE(g.model.setData(qty, QStringLiteral("5"), Qt::EditRole));
    EXPECT_FALSE(g.model.setData(qty, QStringLiteral("-1"), Qt::EditRole));
    EXPECT_EQ(seen, (std::vector<std::pair<int, QString>>{{1, "g_kc=5"}, {1, "g_kc=-1"}}));
}

}  // namespace

namespace {

// The rows of the grid's export as a spreadsheet reads them back.
std::vector<QStringList> exportedRows(const DataGrid& grid) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/list.xlsx");
    std::vector<QStringList> rows;
    EXPECT_TRUE(grid.exportXlsx(path));
    SheetReader reader(path);
    EXPECT_TRUE(reader.readRows(0, [&](const QStringList& cells) {
        rows.push_back(cells);
        return true;
    }));
    return rows;
}

// A stored "a,b," list shows (and exports) its entries without the closing comma; a number column
// without a pattern exports as a number.
TEST(DataGridTest, ListColumnsDropTheClosingCommaAndPlainNumbersExportAsNumbers) {
    MemoryRowModel model{{"id", "names", "low"},
                         {{1, QStringLiteral("王采购,李销售,"), 12.5}, {2, QString(), -3}}};
    DataGrid grid;
    grid.setColumns({GridColumn::hidden(QStringLiteral("id")),
                     GridColumn::list(QStringLiteral("names"), QStringLiteral("业务员")),
                     GridColumn::text(QStringLiteral("low"), QStringLiteral("最低库存"))});
    grid.setModel(&model);
    EXPECT_EQ(grid.shownText(0, QStringLiteral("names")), QStringLiteral("王采购,李销售"));
    EXPECT_EQ(grid.shownText(1, QStringLiteral("names")), QString());
    const std::vector<QStringList> rows = exportedRows(grid);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1], (QStringList{"王采购,李销售", "12.5"}));
    EXPECT_EQ(rows[2], (QStringList{"", "-3"}));
}

// A figure exports as the number the grid showed, a sum too, not the float the database added up.
TEST(DataGridTest, ExportedFiguresAreRoundedToTheirShownDecimals) {
    MemoryRowModel model{{"id", "wfje", "sl"}, {{1, 6.199999999999999, -0.5}, {2, 0.1 + 0.2, 0.25}}};
    DataGrid grid;
    grid.setColumns(
        {GridColumn::hidden(QStringLiteral("id")),
         GridColumn::number(QStringLiteral("wfje"), QStringLiteral("欠款金额"),
                            QStringLiteral("￥,0.00;-￥,0.00"))
             .sum(),
         GridColumn::number(QStringLiteral("sl"), QStringLiteral("数量"), QStringLiteral("#0.00;-#.00"))
             .sum()});
    grid.setModel(&model);
    const std::vector<QStringList> rows = exportedRows(grid);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1], (QStringList{"6.2", "-0.5"}));
    EXPECT_EQ(rows[2], (QStringList{"0.3", "0.25"}));
    EXPECT_EQ(rows[3], (QStringList{"6.5", "-0.25"}));
}

// A row may show a column in its own pattern (a quantity standing in an amount column): on screen, in
// the copied cell and in the export, whose figure takes that pattern's decimals.
TEST(DataGridTest, ARowShowsAColumnInItsOwnPattern) {
    MemoryRowModel model{
        {"id", "nj_xm", "nj_je"},
        {{1, QStringLiteral("商品销售单"), 27.5}, {2, QStringLiteral("库存盘点单"), 27.4567}}};
    DataGrid grid;
    grid.setColumns({GridColumn::hidden(QStringLiteral("id")),
                     GridColumn::text(QStringLiteral("nj_xm"), QStringLiteral("项目")),
                     GridColumn::number(QStringLiteral("nj_je"), QStringLiteral("金额"), kMoney)});
    grid.setModel(&model);
    grid.setRowPattern(QStringLiteral("nj_je"), QStringLiteral("nj_xm"), QStringLiteral("库存盘点单"),
                       QStringLiteral("#0.000;-#.000"));
    EXPECT_EQ(grid.shownText(0, QStringLiteral("nj_je")), QStringLiteral("￥27.50"));
    EXPECT_EQ(grid.shownText(1, QStringLiteral("nj_je")), QStringLiteral("27.457"));
    grid.setCurrentRow(1);
    grid.view()->setCurrentIndex(model.index(1, 2));
    grid.copyCurrentCell();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("27.457"));
    std::vector<QStringList> rows = exportedRows(grid);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].value(1), QStringLiteral("27.5"));
    EXPECT_EQ(rows[2].value(1), QStringLiteral("27.457"));

    // Set again with another pattern, the row follows it; the column's own pattern stays for the rest.
    grid.setRowPattern(QStringLiteral("nj_je"), QStringLiteral("nj_xm"), QStringLiteral("库存盘点单"),
                       QStringLiteral("#0.0;-#.0"));
    EXPECT_EQ(grid.shownText(1, QStringLiteral("nj_je")), QStringLiteral("27.5"));
    grid.setColumnPattern(QStringLiteral("nj_je"), QStringLiteral("￥,0.0;-￥,0.0"));
    EXPECT_EQ(grid.shownText(0, QStringLiteral("nj_je")), QStringLiteral("￥27.5"));
    EXPECT_EQ(grid.shownText(1, QStringLiteral("nj_je")), QStringLiteral("27.5"));
}

// A column the user ticks draws a box on every row, so an unticked row still shows it can be
// ticked; a plain flag column leaves its 0 rows blank.
TEST(DataGridTest, TickColumnsDrawABoxOnUntickedRows) {
    MemoryRowModel model{{"pick", "name", "off"},
                         {{0, QStringLiteral("张三"), 0}, {1, QStringLiteral("李四"), 1}}};
    DataGrid grid;
    grid.resize(400, 200);
    grid.setColumns({GridColumn::tick(QStringLiteral("pick"), QStringLiteral("选择"), 40),
                     GridColumn::text(QStringLiteral("name"), QStringLiteral("姓名"), 90),
                     GridColumn::flag(QStringLiteral("off"), QStringLiteral("停用"), 40)});
    grid.setModel(&model);
    grid.show();
    grid.view()->clearSelection();
    grid.view()->setCurrentIndex({});
    auto cell = [&](int row, int column) {
        // Inside the grid lines only.
        const QImage shown = grid.view()->viewport()->grab().toImage();
        return shown.copy(grid.view()->visualRect(model.index(row, column)).adjusted(2, 2, -2, -2));
    };
    auto blank = [](const QImage& image) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != image.pixel(0, 0)) return false;
        return true;
    };
    EXPECT_TRUE(blank(cell(0, 2)));  // the plain flag's 0 stays empty
    const QImage unticked = cell(0, 0);
    EXPECT_FALSE(blank(unticked));
    model.setValue(0, QStringLiteral("pick"), 1);
    EXPECT_NE(cell(0, 0), unticked);
    EXPECT_EQ(grid.shownText(1, QStringLiteral("pick")), QStringLiteral("√"));  // exports read the tick
}

// A cell the window colours (an amount owed) paints its text in that colour; its neighbours keep the
// style's.
TEST(DataGridTest, CellTextColoursPaintOnlyTheirCells) {
    MemoryRowModel model{{"name", "owed"}, {{QStringLiteral("甲"), 450.0}, {QStringLiteral("乙"), 0.0}}};
    model.setTextColour([&model](int row, const QString& field) {
        return field == QLatin1String("owed") && model.value(row, field).toDouble() != 0 ? QColor(Qt::red)
                                                                                         : QColor();
    });
    DataGrid grid;
    grid.resize(300, 150);
    grid.setColumns(
        {GridColumn::text(QStringLiteral("name"), QStringLiteral("名称"), 90),
         GridColumn::number(QStringLiteral("owed"), QStringLiteral("欠款"), QStringLiteral("0.00"), 90)});
    grid.setModel(&model);
    grid.show();
    grid.view()->clearSelection();
    grid.view()->setCurrentIndex({});
    const QImage shown = grid.view()->viewport()->grab().toImage();
    auto reddish = [&](int row, int column) {
        const QImage c = shown.copy(grid.view()->visualRect(model.index(row, column)).adjusted(2, 2, -2, -2));
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x) {
                const QColor p = c.pixelColor(x, y);
                if (p.red() > 150 && p.green() < 100 && p.blue() < 100) return true;
            }
        return false;
    };
    EXPECT_TRUE(reddish(0, 1));
    EXPECT_FALSE(reddish(1, 1));
    EXPECT_FALSE(reddish(0, 0));
}

// A figure stands against the right edge of its cell whether or not the window gave it a pattern
// (many windows take theirs from the settings, which may leave it empty); text stays on the left.
// Printed lists and exports read the same choice.
TEST(DataGridTest, NumberColumnsAlignRightEvenWithoutAPattern) {
    MemoryRowModel model{{"name", "qty", "amount"}, {{QStringLiteral("甲"), 3.5, 12.0}}};
    DataGrid grid;
    grid.resize(420, 150);
    grid.setColumns(
        {GridColumn::text(QStringLiteral("name"), QStringLiteral("名称"), 120),
         GridColumn::number(QStringLiteral("qty"), QStringLiteral("数量"), {}, 120).sum(),
         GridColumn::number(QStringLiteral("amount"), QStringLiteral("金额"), QStringLiteral("0.00"), 120)});
    grid.setModel(&model);
    grid.show();
    grid.view()->clearSelection();
    grid.view()->setCurrentIndex({});
    EXPECT_EQ(grid.shownText(0, QStringLiteral("qty")), QStringLiteral("3.5"));  // shown as read
    const QImage shown = grid.view()->viewport()->grab().toImage();
    // Where the ink of a cell starts and ends, as a share of the cell's width.
    auto inkSpan = [&](int column) {
        const QImage c = shown.copy(grid.view()->visualRect(model.index(0, column)).adjusted(2, 2, -2, -2));
        int first = c.width(), last = -1;
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x)
                if (c.pixel(x, y) != c.pixel(0, 0)) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        return std::pair<double, double>(double(first) / c.width(), double(last) / c.width());
    };
    for (int column : {1, 2}) {
        SCOPED_TRACE(column);
        EXPECT_GT(inkSpan(column).first, 0.5);
        EXPECT_GT(inkSpan(column).second, 0.8);
    }
    EXPECT_LT(inkSpan(0).second, 0.5);
    for (const DataGrid::ShownColumn& c : grid.shownColumns())
        EXPECT_EQ(c.numeric, c.field != QLatin1String("name")) << c.field.toStdString();
}

// A band wider than the grid (a long row of figures under one caption) keeps its caption in sight:
// drawn in the middle of the band it would sit beyond the right edge.
TEST(DataGridTest, AWideBandShowsItsCaptionWhereTheBandIsInSight) {
    MemoryRowModel model{{"a", "b", "c", "d", "e"}, {{1, 2, 3, 4, 5}}};
    DataGrid grid;
    grid.resize(300, 160);
    std::vector<GridColumn> columns;
    for (const char* f : {"a", "b", "c", "d", "e"})
        columns.push_back(GridColumn::number(QLatin1String(f), QLatin1String(f), {}, 150)
                              .inBand(QStringLiteral("销售信息")));
    grid.setColumns(columns);
    grid.setModel(&model);
    grid.setAutoWidth(false);
    grid.show();
    QApplication::processEvents();
    const QImage shown = grid.grab().toImage();
    const int top = grid.view()->mapTo(&grid, QPoint(0, 0)).y();
    ASSERT_GT(top, 10);  // the band strip stands above the grid
    // Ink between the band's frame lines, in the part of the strip the grid shows.
    int ink = 0;
    const QRgb ground = shown.pixel(shown.width() / 4, 2);
    for (int y = 3; y < top - 3; ++y)
        for (int x = 4; x < grid.view()->viewport()->width() - 4; ++x)
            if (shown.pixel(x, y) != ground) ++ink;
    EXPECT_GT(ink, 20);
}

}  // namespace

TEST(DataGridTest, RowNumbersCountShownRowsFromOne) {
    GoodsGrid g;
    EXPECT_FALSE(g.grid.view()->verticalHeader()->isVisible());
    g.grid.setRowNumbers(40);
    QHeaderView* numbers = g.grid.view()->verticalHeader();
    EXPECT_TRUE(numbers->isVisible());
    EXPECT_EQ(numbers->width(), 40);
    QStringList shown;
    for (int r = 0; r < g.grid.rowCount(); ++r)
        shown << numbers->model()->headerData(r, Qt::Vertical).toString();
    EXPECT_EQ(shown, (QStringList{"1", "2", "3", "4"}));
    // More rows than fit the width's digits: the numbers keep the width they were given.
    std::vector<QVariantList> many;
    for (int i = 0; i < 12000; ++i) many.push_back(goodsRows().front());
    g.model.setRows(many);
    g.grid.setCurrentRow(11999);
    EXPECT_EQ(numbers->width(), 40);
    EXPECT_EQ(numbers->model()->headerData(11999, Qt::Vertical).toString(), QStringLiteral("12000"));
    g.grid.setRowNumbers(0);
    EXPECT_FALSE(numbers->isVisible());
}

// Counts how often a header's sections are measured.
class MeasureCounter : public QProxyStyle {
public:
    mutable int measured = 0;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        if (type == CT_HeaderSection) ++measured;
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }
};

// A cell's value never changes a caption's size: the headers keep their measure until their captions
// change, or follow the cells where a section is sized to its contents.
TEST(DataGridTest, ChangedCellsLeaveTheHeadersMeasureAndNewCaptionsRenewIt) {
    GoodsGrid g;
    QHeaderView* h = g.grid.view()->horizontalHeader();
    MeasureCounter counter;
    h->setStyle(&counter);
    const QSize before = h->sizeHint();
    counter.measured = 0;
    g.model.setValue(0, QStringLiteral("g_name"), QStringLiteral("苹果\n第二行\n第三行"));
    EXPECT_EQ(h->sizeHint(), before);
    EXPECT_EQ(counter.measured, 0);
    // A caption of three lines makes the header taller.
    std::vector<GridColumn> columns = goodsColumns();
    columns[2] = GridColumn::text(QStringLiteral("g_name"), QStringLiteral("商品\n名称\n全称"), 120);
    g.grid.setColumns(columns);
    EXPECT_GT(h->sizeHint().height(), before.height());
    EXPECT_GT(counter.measured, 0);
    // A section sized to its contents grows with a longer cell.
    const int name = g.model.fieldIndex(QStringLiteral("g_name"));
    h->setSectionResizeMode(name, QHeaderView::ResizeToContents);
    QApplication::processEvents();
    const int width = h->sectionSize(name);
    g.model.setValue(1, QStringLiteral("g_name"), QString(60, QChar(u'长')));
    QApplication::processEvents();
    EXPECT_GT(h->sectionSize(name), width);
    h->setStyle(nullptr);
}

// A statement read again: usually the same fields, sometimes others in as many columns.
class ReopenedModel : public GridRowModel {
public:
    void reopen(QStringList fields, std::vector<QVariantList> rows) {
        beginResetModel();
        m_fields = std::move(fields);
        m_rows = std::move(rows);
        endResetModel();
        emit rowsReloaded();
    }
    QStringList fields() const override { return m_fields; }
    using GridRowModel::value;
    QVariant value(int row, int column) const override { return m_rows.at(row).value(column); }
    int rowCount(const QModelIndex& = {}) const override { return static_cast<int>(m_rows.size()); }
    void sortBy(const QString&, Qt::SortOrder) override {}
    void clearSort() override {}
    void setFilter(const GridFilter& filter) override { m_filter = filter; }
    const GridFilter& filter() const override { return m_filter; }
    std::vector<QVariant> aggregates(const std::vector<GridAggregate>& requests) const override {
        return std::vector<QVariant>(requests.size());
    }

private:
    QStringList m_fields;
    std::vector<QVariantList> m_rows;
    GridFilter m_filter;
};

TEST(DataGridTest, AReloadKeepsTheArrangedColumnsAndOtherFieldsAreArrangedAgain) {
    ReopenedModel model;
    const QStringList fields{"id", "g_sn", "g_name", "g_jj"};
    model.reopen(fields, {{1, "A01", "苹果", 1234.5}});
    DataGrid grid;
    grid.resize(600, 300);
    grid.setColumns({GridColumn::hidden(QStringLiteral("id")),
                     GridColumn::text(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80),
                     GridColumn::text(QStringLiteral("g_name"), QStringLiteral("商品名称"), 120),
                     GridColumn::number(QStringLiteral("g_jj"), QStringLiteral("预设进价"), kMoney, 90)});
    grid.setModel(&model);
    grid.setAutoWidth(false);
    grid.show();
    QHeaderView* h = grid.view()->horizontalHeader();
    h->moveSection(h->visualIndex(3), 1);  // the user drags 预设进价 to the front
    h->resizeSection(2, 222);
    // A header click sorts by 商品编号: the model reads its rows sorted and the header says so.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(1) + 5, h->height() / 2));
    const auto arranged = [&](const char* when) {
        const QStringList now = model.fields();
        const auto at = [&](const char* f) { return static_cast<int>(now.indexOf(QLatin1String(f))); };
        EXPECT_TRUE(h->isSectionHidden(at("id"))) << when;
        EXPECT_LT(h->visualIndex(at("g_jj")), h->visualIndex(at("g_sn"))) << when;
        EXPECT_LT(h->visualIndex(at("g_sn")), h->visualIndex(at("g_name"))) << when;
        EXPECT_EQ(h->sectionSize(at("g_name")), 222) << when;
        EXPECT_EQ(model.headerData(at("g_jj"), Qt::Horizontal, Qt::DisplayRole).toString(),
                  QStringLiteral("预设进价"))
            << when;
        EXPECT_EQ(grid.shownText(0, QStringLiteral("g_jj")), QStringLiteral("￥1,234.50")) << when;
        EXPECT_TRUE(h->isSortIndicatorShown()) << when;
        EXPECT_EQ(h->sortIndicatorSection(), at("g_sn")) << when;
    };
    model.reopen(fields, {{1, "A01", "苹果", 1234.5}});
    arranged("the sorted rows");
    model.reopen(fields, {{1, "A01", "苹果", 1234.5}, {2, "B02", "香蕉", 3.0}});
    arranged("the same fields read again");
    model.reopen({"g_jj", "id", "g_name", "g_sn"}, {{1234.5, 1, "苹果", "A01"}});
    arranged("other fields in as many columns");
}
