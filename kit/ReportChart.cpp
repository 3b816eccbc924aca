#include "kit/ReportChart.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QLegend>
#include <QLineSeries>
#include <QPen>
#include <QPieSeries>
#include <QPieSlice>
#include <QStackedBarSeries>
#include <QValueAxis>

namespace ReportChart {

namespace {
// Every redraw starts from an empty chart.
void clear(QChart* chart) {
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
}
}  // namespace

void DrawLines(QChart* chart, const DBO::Rows& rows, const QString& labelField,
               const std::vector<Line>& lines, const QString& title, const QString& labelTitle,
               const QString& valueTitle) {
    clear(chart);
    QStringList labels;
    for (int r = 0; r < rows.count(); ++r) labels << rows.value(r, labelField).toString();
    auto* categories = new QBarCategoryAxis(chart);
    categories->append(labels);
    categories->setTitleText(labelTitle);
    chart->addAxis(categories, Qt::AlignBottom);
    auto* axis = new QValueAxis(chart);
    axis->setTitleText(valueTitle);
    chart->addAxis(axis, Qt::AlignLeft);
    double low = 0, high = 0;
    for (const Line& line : lines) {
        auto* series = new QLineSeries(chart);
        series->setName(line.name);
        QPen pen = series->pen();
        pen.setWidth(2);
        series->setPen(pen);
        series->setPointsVisible(true);
        series->setPointLabelsVisible(true);
        series->setPointLabelsFormat(QStringLiteral("@yPoint"));
        for (int r = 0; r < rows.count(); ++r) {
            const double v = rows.value(r, line.field).toDouble();
            series->append(r, v);
            low = std::min(low, v);
            high = std::max(high, v);
        }
        chart->addSeries(series);
        series->attachAxis(categories);
        series->attachAxis(axis);
    }
    // Room above the highest mark for its label.
    axis->setRange(low, high > low ? high * 1.1 : low + 1);
    chart->legend()->setVisible(true);
    chart->setTitle(title);
}

void Draw(QChart* chart, Kind kind, const DBO::Rows& rows, const QString& labelField,
          const QString& valueField, const QString& axisTitle) {
    clear(chart);
    QStringList labels;
    std::vector<double> values;
    for (int r = 0; r < rows.count(); ++r) {
        labels << rows.value(r, labelField).toString();
        values.push_back(rows.value(r, valueField).toDouble());
    }
    if (kind == Kind::Pie) {
        auto* pie = new QPieSeries(chart);
        for (size_t i = 0; i < values.size(); ++i) {
            QPieSlice* slice = pie->append(labels[int(i)], values[i]);
            slice->setLabel(QStringLiteral("%1: %2").arg(labels[int(i)]).arg(values[i]));
        }
        pie->setLabelsVisible(true);
        chart->addSeries(pie);
        chart->legend()->setVisible(true);
        chart->setTitle(axisTitle);
        return;
    }
    if (kind == Kind::Line) {
        DrawLines(chart, rows, labelField, {{valueField, axisTitle}}, QString(), QString(), axisTitle);
        chart->legend()->setVisible(false);
        return;
    }
    // One set per bar, holding its value at its own category only: stacked, each bar keeps its own
    // colour while the series stays one.
    auto* bars = new QStackedBarSeries(chart);
    for (size_t i = 0; i < values.size(); ++i) {
        auto* set = new QBarSet(labels[int(i)], bars);
        for (size_t j = 0; j < values.size(); ++j) *set << (i == j ? values[i] : 0.0);
        bars->append(set);
    }
    bars->setLabelsVisible(true);
    bars->setLabelsPosition(QAbstractBarSeries::LabelsInsideEnd);
    chart->addSeries(bars);
    auto* categories = new QBarCategoryAxis(chart);
    categories->append(labels);
    chart->addAxis(categories, Qt::AlignBottom);
    bars->attachAxis(categories);
    auto* axis = new QValueAxis(chart);
    axis->setTitleText(axisTitle);
    chart->addAxis(axis, Qt::AlignLeft);
    bars->attachAxis(axis);
    chart->legend()->setVisible(false);
    chart->setTitle(QString());
}

}  // namespace ReportChart
