/*
 * Turns query rows into Qt charts: bars, a pie or lines. Both entry points first strip the chart
 * through clear, then read the label and value columns and hand new series and axes to the chart.
 * The line kind of Draw goes through DrawLines, while bars and pie are built in Draw itself.
 * Nothing is kept here between calls; the chart holds all the state.
 */
#include "kit/ReportChart.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QLegend>
#include <QLegendMarker>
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
        // removeAxis hands the axis back to the caller, so without the delete old axes would pile
        // up with each redraw.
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
    // Both start at 0, so the value axis takes in zero: values 5 and 20 give 0 to 22, and rows of
    // zeros or no rows give 0 to 1 instead of an empty range.
    double low = 0, high = 0;
    for (const Line& line : lines) {
        auto* series = new QLineSeries(chart);
        series->setName(line.name);
        QPen pen = series->pen();
        pen.setWidth(2);
        series->setPen(pen);
        series->setPointsVisible(true);
        series->setPointLabelsVisible(true);
        // The x value is only a row index, so the label shows y alone.
        series->setPointLabelsFormat(QStringLiteral("@yPoint"));
        for (int r = 0; r < rows.count(); ++r) {
            const double v = rows.value(r, line.field).toDouble();
            // Row r is drawn at x = r, the position of category r on the label axis.
            series->append(r, v);
            low = std::min(low, v);
            high = std::max(high, v);
        }
        chart->addSeries(series);
        // A series can attach only to axes of the chart it already belongs to, so addAxis and
        // addSeries come first.
        series->attachAxis(categories);
        series->attachAxis(axis);
    }
    // Room above the highest mark for its label.
    axis->setRange(low, high > low ? high * 1.1 : low + 1);
    chart->legend()->setVisible(true);
    chart->setTitle(title);
}

void Draw(QChart* chart, Kind kind, const DBO::Rows& rows, const QString& labelField,
          const QString& valueField, const QString& axisTitle, PieMarks marks) {
    clear(chart);
    QStringList labels;
    std::vector<double> values;
    for (int r = 0; r < rows.count(); ++r) {
        labels << rows.value(r, labelField).toString();
        values.push_back(rows.value(r, valueField).toDouble());
    }
    if (kind == Kind::Pie) {
        auto* pie = new QPieSeries(chart);
        // Shares are taken of this sum: values 30 and 10 give 75.00% and 25.00%. With a sum of 0
        // each share reads 0.00% rather than dividing by zero.
        double total = 0;
        for (double v : values) total += v;
        for (size_t i = 0; i < values.size(); ++i) {
            QPieSlice* slice = pie->append(labels[int(i)], values[i]);
            const QString share =
                QString::number(total != 0 ? values[i] * 100 / total : 0, 'f', 2) + QLatin1Char('%');
            switch (marks) {
                case PieMarks::LabelValue:
                    slice->setLabel(QStringLiteral("%1: %2").arg(labels[int(i)]).arg(values[i]));
                    break;
                case PieMarks::Percent:
                    slice->setLabel(share);
                    break;
                case PieMarks::LabelPercent:
                    slice->setLabel(labels[int(i)] + QStringLiteral(": ") + share);
                    break;
            }
        }
        pie->setLabelsVisible(true);
        // The legend makes its markers for a series of the chart, so this must come before
        // markers(pie) is read.
        chart->addSeries(pie);
        chart->legend()->setVisible(true);
        // The legend names the slices whatever their marks show; a marker takes its slice's mark again
        // whenever the slice changes, so it is named again then.
        const auto markers = chart->legend()->markers(pie);
        for (int i = 0; i < markers.size() && i < labels.size(); ++i) {
            QLegendMarker* marker = markers[i];
            const QString name = labels[i];
            marker->setLabel(name);
            // Setting the label here raises labelChanged again; the comparison ends that second
            // round. The marker is also the context object, so the connection goes when the marker
            // does.
            QObject::connect(marker, &QLegendMarker::labelChanged, marker, [marker, name] {
                if (marker->label() != name) marker->setLabel(name);
            });
        }
        chart->setTitle(axisTitle);
        return;
    }
    if (kind == Kind::Line) {
        DrawLines(chart, rows, labelField, {{valueField, axisTitle}}, QString(), QString(), axisTitle);
        // Must follow DrawLines, which switches the legend on.
        chart->legend()->setVisible(false);
        return;
    }
    // One set per bar, holding its value at its own category only: stacked, each bar keeps its own
    // colour while the series stays one.
    auto* bars = new QStackedBarSeries(chart);
    // Values 5, 8 and 3 become the sets 5 0 0, 0 8 0 and 0 0 3, so the stack at the second
    // category is 0 + 8 + 0 = 8. The work grows with the square of the row count.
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
    // clear leaves the title alone, so one left by an earlier drawing is emptied here.
    chart->setTitle(QString());
}

}  // namespace ReportChart
