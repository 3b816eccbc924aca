/*
 * Shows goods received per supplier and goods, by day on one page and by month on the other, with
 * the ledger lines behind the current row below each. rkrbybSpec() describes both pages to
 * ListWindow, which calls back into dailyStatement(), monthlyStatement() and linesStatement() for
 * the SQL. The daily page uses the search's period, while the monthly page uses four spin boxes
 * the constructor adds. Each statement function also sets s.params, so SQL and values must be used
 * together.
 */
#include "reports/Rkrbyb.h"

#include <QBoxLayout>
#include <QLabel>
#include <QSpinBox>

#include "core/posting/ReportSets.h"
#include "core/state/CommClock.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/CommFormats.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "kit/report/ListReport.h"

namespace rkrbyb {

// Takes the columns from the dataset itself, so the grid follows its fields and captions. Text
// columns are 80 wide except supplier (140) and goods name (130); everything else is a number with
// a footer sum.
std::vector<GridColumn> summaryColumns(const ReportSets::Dataset& d) {
    std::vector<GridColumn> columns;
    for (const ReportSets::Column& c : d.columns) {
        if (c.format == ReportSets::Format::Text) {
            GridColumn t =
                GridColumn::text(c.field, c.caption, c.field == QLatin1String("ghs_name") ? 140 : 80);
            if (c.field == QLatin1String("ghs_name")) t.count(QStringLiteral("记录数："));
            if (c.field == QLatin1String("g_name")) t.width = 130;
            columns.push_back(t);
        } else {
            columns.push_back(
                GridColumn::number(c.field, c.caption, ReportSets::PatternOf(c.format), 80).sum());
        }
    }
    // Not shown, but linesStatement() needs the supplier number of the current row.
    columns.push_back(GridColumn::hidden("ghs_sn"));
    return columns;
}

std::vector<GridColumn> lineColumns() {
    GridColumn colour = GridColumn::text("color_name", "颜色", 50);
    // The column exists but starts hidden, and activated() does not switch it on.
    colour.visible = false;
    return {GridColumn::text("gl_djh", "单据号", 120).count(QStringLiteral("记录数：")),
            GridColumn::text("gl_kdrq", "开单日期", 90),
            GridColumn::text("g_sn", "商品编号", 90),
            GridColumn::text("g_name", "商品名称", 130),
            GridColumn::text("gg_name", "规格型号", 80),
            colour,
            GridColumn::text("dw_name", "单位", 45),
            GridColumn::number("gl_dj", "单价", "0.00", 70),
            GridColumn::number("gl_dzl", "折扣", "0.00", 50),
            GridColumn::number("gl_sl", "数量", "0.##", 70).sum(),
            GridColumn::number("gl_je", "金额", "0.00", 80).sum(),
            GridColumn::number("gl_tax", "税率", "0.00", 50),
            GridColumn::number("gl_taxdj", "含税单价", "0.00", 70),
            GridColumn::number("gl_taxje", "税额", "0.00", 70).sum(),
            GridColumn::number("gl_zje", "总金额", "0.00", 80).sum(),
            GridColumn::text("ck_name", "仓库名称", 80)};
}

// The bounds go into the heading as given: the monthly page passes finished text, the daily page
// the literal marks [date1] and [date2].
ListReport::Data printed(const DataGrid& grid, const QString& title, const QString& from, const QString& to) {
    return ListReport::FromGrid(grid, title,
                                {QStringLiteral("统计日期：") + from + QStringLiteral(" 至 ") + to});
}

QString monthText(const QSpinBox* year, const QSpinBox* month) {
    // Year 2024 and month 3 give "2024年 03月". This form is for the printed heading; monthBound()
    // makes the one for the query.
    return QString::number(year->value()) + QStringLiteral("年 ") +
           QStringLiteral("%1").arg(month->value(), 2, 10, QLatin1Char('0')) + QStringLiteral("月");
}

// Runs while the window is still being constructed, before its base class and spin boxes exist.
// `self` may therefore be captured here but not used; the functions that use it are called later.
ListSpec rkrbybSpec(TF_Rkrbyb* self) {
    // A function rather than a stored value, so the right is read each time it is asked for and
    // not fixed when the window is made.
    const auto cost = [] { return Comm::canSeeCost; };
    // Both pages show the same line columns; the flag sets the grid name and tells
    // linesStatement() whether to match a day or a month.
    const auto lines = [self](bool monthly) {
        ReportLines l;
        l.gridName = monthly ? QStringLiteral("cxGrid4") : QStringLiteral("cxGrid3");
        l.columns = lineColumns();
        l.statement = [self, monthly](const SqlRowModel& rows, int row, ReportSearch& s, QString& caption) {
            return self->linesStatement(monthly, rows, row, s, caption);
        };
        l.height = TF_Rkrbyb::LinesHeight;
        return l;
    };
    ReportPage d;
    d.name = QStringLiteral("TabSheet1");
    d.title = QStringLiteral("入库日报");
    d.periodLabel = QStringLiteral("往来时间：");
    d.periodNames = {QStringLiteral("tdate1"), QStringLiteral("tdate2"), QStringLiteral("btnMenu1")};
    d.queryName = QStringLiteral("btnSearch1");
    d.party.label = QStringLiteral("供货商名称：");
    d.party.field = QStringLiteral("tGhsName");
    d.party.button = QStringLiteral("btnGhs1");
    d.party.panel = QStringLiteral("pnlGhs");
    d.party.clearSlotOnActivation = true;
    d.party.beforeTexts = true;
    d.texts = {{QStringLiteral("tKey1"), QStringLiteral("商品信息："), 140}};
    d.keyField = QStringLiteral("g_sn");
    // The dataset is built with empty bounds because nothing but its column list is used here.
    d.columns = summaryColumns(ReportSets::Q_GhsDJ({}, {}));
    d.statement = [self](ReportSearch& s) { return self->dailyStatement(s); };
    d.lines = lines(false);
    d.printRight = cost;
    d.builtInReport = [](const DataGrid& g) {
        return printed(g, QStringLiteral("入库商品日报表"), QStringLiteral("[date1]"),
                       QStringLiteral("[date2]"));
    };

    ReportPage m;
    m.name = QStringLiteral("TabSheet2");
    m.title = QStringLiteral("入库月报");
    // No date period on this page; the constructor puts the month boxes in its place.
    m.period = false;
    m.queryName = QStringLiteral("btnSearch2");
    m.party.label = QStringLiteral("供货商名称：");
    m.party.field = QStringLiteral("tghsname1");
    m.party.button = QStringLiteral("btnGhs2");
    m.party.panel = QStringLiteral("pnlGhs2");
    m.party.beforeTexts = true;
    m.texts = {{QStringLiteral("tKey2"), QStringLiteral("商品信息："), 140}};
    m.keyField = QStringLiteral("g_sn");
    m.columns = summaryColumns(ReportSets::Q_GHsGh({}, {}));
    m.statement = [self](ReportSearch& s) { return self->monthlyStatement(s); };
    m.lines = lines(true);
    m.printRight = cost;
    // Reads the spin boxes when the report is made, so the heading carries the months set at that
    // moment.
    m.builtInReport = [self](const DataGrid& g) {
        return printed(g, QStringLiteral("入库商品月报表"), monthText(self->nian1, self->yue1),
                       monthText(self->nian2, self->yue2));
    };

    ListSpec l;
    l.className = QStringLiteral("TF_Rkrbyb");
    l.title = QStringLiteral("入库日报月报");
    l.size = QSize(1000, 640);
    // The rest of the class reaches these pages through DailyPage and MonthlyPage, so their order
    // must agree with those values.
    l.pages = {d, m};
    ListAction print =
        ListAction::of(ListAction::Kind::Print, QStringLiteral("btn_Prin"), QStringLiteral("打印"), {}, true);
    // The print button follows the same right as the pages' own printRight.
    print.allowed = cost;
    l.actions = {
        print,
        ListAction::of(ListAction::Kind::Export, QStringLiteral("btn_Export"), QStringLiteral("导出"), {},
                       true),
        ListAction::of(ListAction::Kind::Exit, QStringLiteral("btn_Exit"), QStringLiteral("退出"), {}),
    };
    return l;
}

ReportSets::ReceiptScope scopeOf(const ReportSearch& s) {
    ReportSets::ReceiptScope scope;
    scope.supplierSn = s.supplierSn;
    // The goods keyword is the single text box of either page; value(0) gives an empty string when
    // there is none.
    scope.keyword = s.texts.value(0);
    scope.binding = true;
    return scope;
}

}  // namespace rkrbyb

TF_Rkrbyb* F_Rkrbyb() { return Kept<TF_Rkrbyb>::get(); }

// The month boxes have to be added after the base class has built the pages from the
// specification, because they go into a layout it creates.
TF_Rkrbyb::TF_Rkrbyb(QWidget* parent) : ListWindow(rkrbyb::rkrbybSpec(this), parent) {
    // The month bounds lead the monthly page's filters.
    auto* bar = qobject_cast<QBoxLayout*>(pageLayout(MonthlyPage)->itemAt(0)->layout());
    QWidget* host = pageWidget(MonthlyPage);
    const auto spin = [host](const char* name, int low, int high, int width) {
        auto* s = new QSpinBox(host);
        s->setObjectName(QString::fromLatin1(name));
        s->setRange(low, high);
        s->setMinimumWidth(width);
        return s;
    };
    // Four-digit years keep the bounds equally long, which their comparison as text depends on.
    nian1 = spin("nian1", 2000, 2099, 64);
    yue1 = spin("yue1", 1, 12, 44);
    nian2 = spin("nian2", 2000, 2099, 64);
    yue2 = spin("yue2", 1, 12, 44);
    // Counts the insert position up, so the six widgets stand in reading order from 0 to 5 and the
    // existing filters move to the right.
    int at = 0;
    bar->insertWidget(at++, new QLabel(QStringLiteral("统计月份："), host));
    for (QWidget* w : {static_cast<QWidget*>(nian1), static_cast<QWidget*>(yue1)}) bar->insertWidget(at++, w);
    bar->insertWidget(at++, new QLabel(QStringLiteral("至"), host));
    for (QWidget* w : {static_cast<QWidget*>(nian2), static_cast<QWidget*>(yue2)}) bar->insertWidget(at++, w);
}

int TF_Rkrbyb::LinesHeight(int windowHeight) { return windowHeight <= 650 ? 245 : (windowHeight - 260) / 2; }

QString TF_Rkrbyb::monthBound(const QSpinBox* year, const QSpinBox* month) {
    // Year 2024 and month 3 give "2024-03". The leading zero makes text order match time order:
    // "2024-09" sorts before "2024-10", which "2024-9" would not.
    return QString::number(year->value()) + QLatin1Char('-') +
           QStringLiteral("%1").arg(month->value(), 2, 10, QLatin1Char('0'));
}

void TF_Rkrbyb::FormActivate() {
    const QDate today = Comm::Clock::today();
    // Both bounds return to the current month at each activation. They are set before the base
    // class's FormActivate(), so whatever it starts already finds them.
    for (QSpinBox* y : {nian1, nian2}) y->setValue(today.year());
    for (QSpinBox* m : {yue1, yue2}) m->setValue(today.month());
    ListWindow::FormActivate();
}

void TF_Rkrbyb::activated() {
    // Rights and settings are read again here, so a change shows the next time the window is
    // activated.
    const bool cost = Comm::canSeeCost;
    const bool tax = Comm::settings.taxIncludedOn();
    for (int p : {DailyPage, MonthlyPage}) {
        DataGrid* sums = pageGrid(p);
        DataGrid* lines = pageLinesGrid(p);
        // Amount fields come first and quantities second; this replaces the patterns given when
        // the columns were made.
        Comm::ApplyNumberFormats(sums, {"je", "taxje", "zje"}, {"sl"});
        Comm::ApplyNumberFormats(lines, {"gl_dj", "gl_je", "gl_taxdj", "gl_taxje", "gl_zje"}, {"gl_sl"});
        sums->setColumnVisible(QStringLiteral("zje"), cost);
        // Net amount and tax need both the cost right and tax in use. With the right but without
        // tax, zje remains as the one amount.
        for (const char* f : {"je", "taxje"}) sums->setColumnVisible(QString::fromLatin1(f), cost && tax);
        for (const char* f : {"gl_dj", "gl_zje"}) lines->setColumnVisible(QString::fromLatin1(f), cost);
        for (const char* f : {"gl_je", "gl_taxje", "gl_taxdj"})
            lines->setColumnVisible(QString::fromLatin1(f), cost && tax);
        // The rate alone gives away no price, so it does not depend on the cost right.
        lines->setColumnVisible(QStringLiteral("gl_tax"), tax);
        lines->setColumnVisible(QStringLiteral("gl_dzl"), Comm::settings.discountOn());
    }
}

QString TF_Rkrbyb::dailyStatement(ReportSearch& s) const {
    // The period's end is cut to its date, the first ten characters.
    const ReportSets::Dataset d = ReportSets::Q_GhsDJ(s.from, s.end.left(10), rkrbyb::scopeOf(s));
    // The dataset brings its own values, which replace those in the search, because they match the
    // "?" of its SQL.
    s.params = d.params;
    return d.sql;
}

QString TF_Rkrbyb::monthlyStatement(ReportSearch& s) const {
    const ReportSets::Dataset d =
        ReportSets::Q_GHsGh(monthBound(nian1, yue1), monthBound(nian2, yue2), rkrbyb::scopeOf(s));
    s.params = d.params;
    return d.sql;
}

QString TF_Rkrbyb::linesStatement(bool monthly, const SqlRowModel& rows, int row, ReportSearch& s,
                                  QString& caption) const {
    caption = QStringLiteral("当前供货商业务明细：") + rows.text(row, QStringLiteral("ghs_name"));
    // Supplier and keyword stay empty in this scope, as the summary row already fixes supplier and
    // goods.
    ReportSets::ReceiptScope scope;
    scope.binding = true;
    // The values follow the four "?" in order: day or month, supplier number, supplier name, goods
    // number.
    s.params = {monthly ? rows.text(row, QStringLiteral("tjrq")) : rows.text(row, QStringLiteral("gl_kdrq")),
                rows.text(row, QStringLiteral("ghs_sn")), rows.text(row, QStringLiteral("ghs_name")),
                rows.text(row, QStringLiteral("g_sn"))};
    // Called once the four values are in place, because its conditions stand at %2, behind their
    // "?".
    const QString scoped = ReportSets::ReceiptScopeConditions(scope, s.params);
    // COALESCE is needed because "= ''" does not match NULL, so lines without a supplier would not
    // be found. For months the date is cut to seven characters: "2024-03-15" matches "2024-03".
    // The warehouse join adds no columns but leaves out lines whose warehouse has no record.
    return QStringLiteral(
               "SELECT gl.* FROM jxc_goodslist gl JOIN jxc_ckxx c ON c.ck_sn = gl.ck_sn "
               "WHERE %1 = ? AND COALESCE(gl.ghs_sn, '') = ? AND COALESCE(gl.ghs_name, '') = ? "
               "AND gl.g_sn = ? AND gl.gl_flag IN ('cj', 'ct')%2 "
               "ORDER BY gl.gl_kdrq DESC, gl.g_sn, gl.ghs_name")
        .arg(monthly ? QStringLiteral("substr(gl.gl_kdrq, 1, 7)") : QStringLiteral("gl.gl_kdrq"), scoped);
}

#include "moc_Rkrbyb.cpp"
