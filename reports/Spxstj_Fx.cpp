#include "reports/Spxstj_Fx.h"

#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/database/CommNumbers.h"
#include "core/database/DBO.h"
#include "core/database/DialectGroups.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "kit/CommFormats.h"
#include "kit/Kept.h"
#include "kit/ReportChart.h"
#include "platform/DataGrid.h"
#include "platform/FormBuilder.h"
#include "platform/GridRowModel.h"
#include "platform/GuardedConnect.h"

namespace SpxstjFx {

namespace {

const QString kDay = QStringLiteral("yyyy-MM-dd");

double share(double part, double whole) { return whole == 0 ? 0 : Comm::RoundAmount(part * 100 / whole, 2); }

// The goods whose class code begins with `code`: codes from the code itself up to the code with its
// last character stepped on, in the byte order both databases compare codes in. Unlike a LIKE pattern
// the range reads the class's goods from their class index on both (SQLite's LIKE folds letter case and
// reads every goods) and takes letters and wildcard marks in the code as written.
QString classCondition(const QString& code, DBO::Params& params) {
    params << code;
    QList<uint> chars = code.toUcs4();
    while (!chars.isEmpty()) {
        const uint last = chars.takeLast();
        if (last >= 0x10FFFF) continue;  // no character after it: step the one before
        chars << (last + 1 == 0xD800 ? 0xE000 : last + 1);
        params << QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData()), chars.size());
        return QStringLiteral("gc_sn >= ? AND gc_sn < ?");
    }
    return QStringLiteral("gc_sn >= ?");  // every goods with a class
}

// Quantity and amount of the year, month and day (first index) for every goods, the class and the
// goods (second index).
using Figures = std::array<std::array<std::array<double, 2>, 3>, 3>;

// The figures and the goods' cost price (its first stock row; none: 0).
struct Sums {
    Figures figures{};
    double cost = 0;
};

struct Periods {
    QString year, nextYear, month, nextMonth, day, nextDay;
};

const QString kCost =
    QStringLiteral("(SELECT kc_cbj FROM jxc_kcsp WHERE g_sn = ? ORDER BY id LIMIT 1) AS cb");

// The year's sales and customer returns with their sign, each marked with its document's period: 2 the
// day, 1 the rest of the month, 0 the rest of the year. The mark is worked out once per document
// (kept apart from the lines) rather than once per line.
QString markedLines(const Periods& p, DBO::Params& params) {
    const auto side = [&](const char* head, const char* date) {
        params << p.day << p.nextDay << p.month << p.nextMonth << p.year << p.nextYear;
        return QStringLiteral(
                   "JOIN (SELECT gl_djh, CASE WHEN %2 >= ? AND %2 < ? THEN 2 WHEN %2 >= ? AND %2 < ? THEN 1 "
                   "ELSE 0 END AS k FROM %1 WHERE %2 >= ? AND %2 < ?%3) b ON b.gl_djh = a.gl_djh")
            .arg(QLatin1String(head), QLatin1String(date), DBO::Dialect::KeepApart());
    };
    const QString sales = side("jxc_lsxsd", "ls_xsrq");
    const QString returns = side("jxc_xsthd", "th_xsrq");
    return QStringLiteral("SELECT b.k, a.g_sn, a.ls_sl AS sl, a.ls_zje AS je FROM jxc_lsxssp a ") + sales +
           QStringLiteral(" UNION ALL SELECT b.k, a.g_sn, -a.th_sl, -a.th_zje FROM jxc_xsthsp a ") + returns;
}

// One pass over the year's lines summed per period mark and scope: 1 the goods, 2 the class, 3 both
// (the goods of the class). The class's goods are joined to the lines once, each marked with its
// scope; a line no class goods matches is the goods' own only when the goods lies outside its class
// (no class, or not in the goods list). At most twelve groups, which PostgreSQL hashes.
Sums groupedFigures(const Periods& p, const QString& classSn, const QString& goodsSn) {
    DBO::Params params{goodsSn, goodsSn};
    const QString lines = markedLines(p, params);
    params << goodsSn;
    const QString inClass = classCondition(classSn, params);
    const DBO::Rows r = DBO::OpenSelectSql(
        QStringLiteral("SELECT f.ks, SUM(f.sl) AS sl, SUM(f.je) AS je, ") + kCost +
            QStringLiteral(" FROM (SELECT t.k * 4 + COALESCE(c.s, CASE WHEN t.g_sn = ? THEN 1 ELSE 0 END) "
                           "AS ks, t.sl, t.je FROM (%1) t LEFT JOIN (SELECT g_sn, CASE WHEN g_sn = ? THEN 3 "
                           "ELSE 2 END AS s FROM jxc_goods WHERE %2) c ON c.g_sn = t.g_sn) f GROUP BY f.ks")
                .arg(lines, inClass),
        params);
    Sums out;
    Figures& v = out.figures;
    for (int i = 0; i < r.count(); ++i) {
        const QVariantList& row = r.data[size_t(i)];
        const int key = row[0].toInt();
        const int mark = key / 4;
        const int scope = key % 4;
        const bool inPeriod[3] = {true, mark >= 1, mark == 2};
        const bool inScope[3] = {true, (scope & 2) != 0, (scope & 1) != 0};
        for (int period = 0; period < 3; ++period)
            for (int s = 0; s < 3; ++s)
                if (inPeriod[period] && inScope[s]) {
                    v[period][s][0] += row[1].toDouble();
                    v[period][s][1] += row[2].toDouble();
                }
        out.cost = row[3].toDouble();
    }
    return out;
}

// The sales and the customer returns, each side read by its own aggregate: the rows of both sides
// through one sub-select would cost SQLite about a sixth more per line.
struct Side {
    const char* lines;
    const char* head;
    const char* date;
    const char* quantity;
    const char* amount;
    const char* sign;  // the returns count negated
};
const Side kSides[] = {{"jxc_lsxssp", "jxc_lsxsd", "ls_xsrq", "ls_sl", "ls_zje", ""},
                       {"jxc_xsthsp", "jxc_xsthd", "th_xsrq", "th_sl", "th_zje", "-"}};

// Each figure over the lines an index finds for it: every goods over the year, the month and the day
// by the heads' dates; the class and the goods over the year by the lines' goods, the month and the day
// marked among those few. One row per side and part; the rows add up to the figures.
Sums indexedFigures(const Periods& p, const QString& classSn, const QString& goodsSn) {
    DBO::Params params;
    QStringList rows;
    // A side's row: scope, cost, then the year's, the month's and the day's quantity and amount.
    const auto row = [&](const Side& s, const QString& columns, const DBO::Params& columnParams,
                         const QString& from, const QString& to, const QString& goods,
                         const DBO::Params& goodsParams) {
        params << columnParams << from << to << goodsParams;
        rows << QStringLiteral(
                    "SELECT %1 FROM %2 a JOIN %3 b ON b.gl_djh = a.gl_djh WHERE b.%4 >= ? AND "
                    "b.%4 < ?%5")
                    .arg(columns, QLatin1String(s.lines), QLatin1String(s.head), QLatin1String(s.date),
                         goods.isEmpty() ? QString() : QStringLiteral(" AND ") + goods);
    };
    const auto sum = [](const Side& s, const QString& what) {
        return QStringLiteral("%1SUM(%2)").arg(QLatin1String(s.sign), what);
    };
    const std::pair<QString, QString> ranges[] = {
        {p.year, p.nextYear}, {p.month, p.nextMonth}, {p.day, p.nextDay}};
    for (int period = 0; period < 3; ++period)
        for (const Side& s : kSides) {
            const bool costRow = period == 0 && &s == &kSides[0];
            QStringList cols{QStringLiteral("0"), costRow ? kCost : QStringLiteral("0")};
            for (int other = 0; other < 3; ++other)
                cols << (other == period ? sum(s, QStringLiteral("a.") + QLatin1String(s.quantity)) +
                                               QStringLiteral(", ") +
                                               sum(s, QStringLiteral("a.") + QLatin1String(s.amount))
                                         : QStringLiteral("0, 0"));
            row(s, cols.join(QStringLiteral(", ")), costRow ? DBO::Params{goodsSn} : DBO::Params{},
                ranges[period].first, ranges[period].second, {}, {});
        }
    DBO::Params classParams;
    const QString inClass = QStringLiteral("a.g_sn IN (SELECT g_sn FROM jxc_goods WHERE %1)")
                                .arg(classCondition(classSn, classParams));
    const std::pair<QString, DBO::Params> scopes[] = {{inClass, classParams},
                                                      {QStringLiteral("a.g_sn = ?"), {goodsSn}}};
    for (int scope = 1; scope <= 2; ++scope)
        for (const Side& s : kSides) {
            const QString date = QStringLiteral("b.") + QLatin1String(s.date);
            QStringList cols{QString::number(scope), QStringLiteral("0")};
            DBO::Params marks;
            for (const char* field : {s.quantity, s.amount})
                cols << sum(s, QStringLiteral("a.") + QLatin1String(field));
            for (int period = 1; period < 3; ++period)
                for (const char* field : {s.quantity, s.amount}) {
                    cols << sum(s, QStringLiteral("CASE WHEN %1 >= ? AND %1 < ? THEN a.%2 ELSE 0 END")
                                       .arg(date, QLatin1String(field)));
                    marks << ranges[period].first << ranges[period].second;
                }
            row(s, cols.join(QStringLiteral(", ")), marks, p.year, p.nextYear, scopes[scope - 1].first,
                scopes[scope - 1].second);
        }
    const DBO::Rows r = DBO::OpenSelectSql(rows.join(QStringLiteral(" UNION ALL ")), params);
    Sums out;
    for (int i = 0; i < r.count(); ++i) {
        const QVariantList& values = r.data[size_t(i)];
        const int scope = values[0].toInt();
        out.cost += values[1].toDouble();  // only the sales' year row of every goods carries it
        // A side without lines sums to NULL, which counts 0.
        for (int period = 0; period < 3; ++period)
            for (int field = 0; field < 2; ++field)
                out.figures[period][scope][field] += values[2 + period * 2 + field].toDouble();
    }
    return out;
}

}  // namespace

std::vector<Item> Analyse(const QString& goodsSn, const QDate& today) {
    const QString classSn =
        DBO::QueryValue(QStringLiteral("SELECT gc_sn FROM jxc_goods WHERE g_sn = ?"), {goodsSn});
    Periods p;
    p.year = QString::number(today.year());
    p.nextYear = QString::number(today.year() + 1);
    p.month = today.toString(QStringLiteral("yyyy-MM"));
    p.nextMonth = today.addMonths(1).toString(QStringLiteral("yyyy-MM"));
    p.day = today.toString(kDay);
    p.nextDay = today.addDays(1).toString(kDay);
    // No stock row: a cost price of 0.
    const Sums sums = DBO::Dialect::HashesGroups() ? groupedFigures(p, classSn, goodsSn)
                                                   : indexedFigures(p, classSn, goodsSn);
    const Figures& f = sums.figures;
    const double cost = sums.cost;
    static const char* const captions[] = {"全部数量",
                                           "全部金额",
                                           "本类数量",
                                           "本类金额",
                                           "销售数量",
                                           "销售金额(元)",
                                           "销售量占全部商品的百分比(%)",
                                           "销售额占全部商品的百分比(%)",
                                           "销售量占本类商品的百分比(%)",
                                           "销售额占本类商品的百分比(%)",
                                           "销售毛利(元)",
                                           "销售毛利率(%)",
                                           "销售成本(元)"};
    std::vector<Item> items(13);
    for (int i = 0; i < 13; ++i) {
        items[i].number = i + 1;
        items[i].caption = QString::fromUtf8(captions[i]);
    }
    for (int p = 0; p < 3; ++p) {
        // Items 1 to 6: all goods, the class, this goods; quantity then amount.
        for (int k = 0; k < 6; ++k) items[k].values[p] = f[p][k / 2][k % 2];
        const auto v = [&](int number) { return items[number - 1].values[p]; };
        items[6].values[p] = share(v(5), v(1));
        items[7].values[p] = share(v(6), v(2));
        items[8].values[p] = share(v(5), v(3));
        items[9].values[p] = share(v(6), v(4));
        items[12].values[p] = v(5) * cost;
        items[10].values[p] = v(6) - v(13);
        items[11].values[p] = share(v(11), v(6));
    }
    return items;
}

}  // namespace SpxstjFx

TF_Spxstj_Fx::TF_Spxstj_Fx(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Spxstj_Fx"));
    setWindowTitle(QStringLiteral("单品分析"));
    resize(760, 520);
    FormBuilder ui(this);
    spmc = ui.make<QLabel>("spmc");
    spmc->setMinimumWidth(300);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("商品名称："), this));
    head->addWidget(spmc, 1);
    ui.add(head);
    cxPage = ui.tabs("cxPage");
    Q_Tjfx = new MemoryRowModel({QStringLiteral("ts_note"), QStringLiteral("ts_dj"), QStringLiteral("ts_sl"),
                                 QStringLiteral("ts_zje")},
                                {}, this);
    cxGrid1 = new DataGrid(cxPage);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    const QString figures = QStringLiteral(",0.00;-,0.00");
    cxGrid1->setColumns(
        {GridColumn::text(QStringLiteral("ts_note"), QStringLiteral("分析项目"), 220),
         GridColumn::number(QStringLiteral("ts_dj"), QStringLiteral("全年合计"), figures, 130),
         GridColumn::number(QStringLiteral("ts_sl"), QStringLiteral("当月合计"), figures, 130),
         GridColumn::number(QStringLiteral("ts_zje"), QStringLiteral("当日合计"), figures, 130)});
    cxGrid1->setModel(Q_Tjfx);
    cxPage->addTab(cxGrid1, QStringLiteral("表格显示"));

    auto* chartSide = new QWidget(cxPage);
    auto* column = new QVBoxLayout(chartSide);
    auto* modes = new QHBoxLayout;
    rYfx = new QRadioButton(QStringLiteral("按月分析"), chartSide);
    rYfx->setObjectName(QStringLiteral("rYfx"));
    rRfx = new QRadioButton(QStringLiteral("按日分析"), chartSide);
    rRfx->setObjectName(QStringLiteral("rRfx"));
    modes->addWidget(rYfx);
    modes->addWidget(rRfx);
    modes->addStretch();
    column->addLayout(modes);

    pnlDay = new QWidget(chartSide);
    pnlDay->setObjectName(QStringLiteral("pnlDay"));
    auto* dayBar = new QHBoxLayout(pnlDay);
    dayBar->setContentsMargins(0, 0, 0, 0);
    dayBar->addWidget(new QLabel(QStringLiteral("查询日期："), pnlDay));
    tdate1 = new QDateEdit(pnlDay);
    tdate1->setObjectName(QStringLiteral("tdate1"));
    tdate2 = new QDateEdit(pnlDay);
    tdate2->setObjectName(QStringLiteral("tdate2"));
    for (QDateEdit* d : {tdate1, tdate2}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    dayBar->addWidget(tdate1);
    dayBar->addWidget(new QLabel(QStringLiteral("至"), pnlDay));
    dayBar->addWidget(tdate2);
    auto* search1 = new QPushButton(QStringLiteral("查询"), pnlDay);
    search1->setObjectName(QStringLiteral("btnSearch1"));
    search1->setAutoDefault(false);
    dayBar->addWidget(search1);
    dayBar->addStretch();
    column->addWidget(pnlDay);

    pnlMonth = new QWidget(chartSide);
    pnlMonth->setObjectName(QStringLiteral("pnlMonth"));
    auto* monthBar = new QHBoxLayout(pnlMonth);
    monthBar->setContentsMargins(0, 0, 0, 0);
    monthBar->addWidget(new QLabel(QStringLiteral("统计月份："), pnlMonth));
    const auto spin = [this](const char* name, int low, int high) {
        auto* box = new QSpinBox(pnlMonth);
        box->setObjectName(QString::fromLatin1(name));
        box->setRange(low, high);
        return box;
    };
    tYear1 = spin("tYear1", 1900, 2100);
    tMonth1 = spin("tMonth1", 1, 12);
    tYear2 = spin("tYear2", 1900, 2100);
    tMonth2 = spin("tMonth2", 1, 12);
    monthBar->addWidget(tYear1);
    monthBar->addWidget(new QLabel(QStringLiteral("年"), pnlMonth));
    monthBar->addWidget(tMonth1);
    monthBar->addWidget(new QLabel(QStringLiteral("月"), pnlMonth));
    monthBar->addWidget(new QLabel(QStringLiteral("至"), pnlMonth));
    monthBar->addWidget(tYear2);
    monthBar->addWidget(new QLabel(QStringLiteral("年"), pnlMonth));
    monthBar->addWidget(tMonth2);
    monthBar->addWidget(new QLabel(QStringLiteral("月"), pnlMonth));
    auto* search2 = new QPushButton(QStringLiteral("查询"), pnlMonth);
    search2->setObjectName(QStringLiteral("btnSearch2"));
    search2->setAutoDefault(false);
    monthBar->addWidget(search2);
    monthBar->addStretch();
    column->addWidget(pnlMonth);
    DBChart1 = new QChartView(chartSide);
    DBChart1->setObjectName(QStringLiteral("DBChart1"));
    DBChart1->setRenderHint(QPainter::Antialiasing);
    column->addWidget(DBChart1, 1);
    cxPage->addTab(chartSide, QStringLiteral("图表显示"));

    auto* exit = ui.button("btn_Exit", QStringLiteral("退出"));
    Guarded::connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    Guarded::connect(search1, &QPushButton::clicked, this, &TF_Spxstj_Fx::btnSearch1Click);
    Guarded::connect(search2, &QPushButton::clicked, this, &TF_Spxstj_Fx::btnSearch2Click);
    Guarded::connect(rRfx, &QRadioButton::clicked, this, &TF_Spxstj_Fx::rRfxClick);
    Guarded::connect(rYfx, &QRadioButton::clicked, this, &TF_Spxstj_Fx::rYfxClick);
    Guarded::connect(cxPage, &QTabWidget::currentChanged, this, &TF_Spxstj_Fx::cxPageChange);
}

QChart* TF_Spxstj_Fx::chart() const { return DBChart1->chart(); }

void TF_Spxstj_Fx::FormActivate() {
    initFxValue();
    const QSignalBlocker quiet(cxPage);
    cxPage->setCurrentIndex(0);
}

void TF_Spxstj_Fx::initFxValue() {
    std::vector<QVariantList> rows;
    for (const SpxstjFx::Item& item : SpxstjFx::Analyse(Comm::argGoodsSn, Comm::Clock::today()))
        if (item.number > 4) rows.push_back({item.caption, item.values[0], item.values[1], item.values[2]});
    Q_Tjfx->setRows(std::move(rows));
}

void TF_Spxstj_Fx::cxPageChange() { rRfxClick(); }

void TF_Spxstj_Fx::rRfxClick() {
    pnlDay->show();
    pnlMonth->hide();
    const QDate today = Comm::Clock::today();
    tdate1->setDate(QDate(today.year(), today.month(), 1));
    tdate2->setDate(today);
    rRfx->setChecked(true);
    btnSearch1Click();
}

void TF_Spxstj_Fx::rYfxClick() {
    pnlMonth->show();
    pnlDay->hide();
    const int year = Comm::Clock::today().year();
    tYear1->setValue(year);
    tYear2->setValue(year);
    tMonth1->setValue(1);
    tMonth2->setValue(12);
    rYfx->setChecked(true);
    btnSearch2Click();
}

void TF_Spxstj_Fx::btnSearch1Click() {
    const DBO::Rows rows = DBO::OpenSelectSql(
        QStringLiteral(
            "SELECT gl_kdrq, SUM(gl_sl) AS sl FROM jxc_goodslist WHERE gl_flag IN ('xs', 'xt') AND "
            "g_sn = ? AND gl_kdrq >= ? AND gl_kdrq <= ? GROUP BY gl_kdrq ORDER BY gl_kdrq"),
        {Comm::argGoodsSn, tdate1->date().toString(QStringLiteral("yyyy-MM-dd")),
         tdate2->date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59")});
    ReportChart::Draw(chart(), ReportChart::Kind::Line, rows, QStringLiteral("gl_kdrq"), QStringLiteral("sl"),
                      QStringLiteral("销售数量"));
    chart()->setTitle(QStringLiteral("按日分析"));
}

void TF_Spxstj_Fx::btnSearch2Click() {
    // A month typed as 1 is month 01.
    const auto month = [](const QSpinBox* year, const QSpinBox* m) {
        return year->text() + QLatin1Char('-') + m->text().rightJustified(2, QLatin1Char('0'));
    };
    const DBO::Rows rows = DBO::OpenSelectSql(
        QStringLiteral("SELECT substr(gl_kdrq, 1, 7) AS kdrq, SUM(gl_sl) AS sl FROM jxc_goodslist "
                       "WHERE gl_flag IN ('xs', 'xt') AND g_sn = ? GROUP BY substr(gl_kdrq, 1, 7) "
                       "HAVING substr(gl_kdrq, 1, 7) >= ? AND substr(gl_kdrq, 1, 7) <= ? ORDER BY kdrq"),
        {Comm::argGoodsSn, month(tYear1, tMonth1), month(tYear2, tMonth2)});
    ReportChart::Draw(chart(), ReportChart::Kind::Line, rows, QStringLiteral("kdrq"), QStringLiteral("sl"),
                      QStringLiteral("销售数量"));
    chart()->setTitle(QStringLiteral("按月分析"));
}

TF_Spxstj_Fx* F_Spxstj_Fx() { return Kept<TF_Spxstj_Fx>::get(); }

#include "moc_Spxstj_Fx.cpp"
