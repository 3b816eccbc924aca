#pragma once
// The charts of the report windows: one series over a label and a value column of a list's rows.
#include <QString>
#include <vector>

#include "core/database/DBO.h"

class QChart;

namespace ReportChart {

enum class Kind { Bar, Pie, Line };

// What a pie slice's mark shows: its label and value, its share in percent, or both label and share.
enum class PieMarks { LabelValue, Percent, LabelPercent };

// Replaces the chart's series by one new series of the rows: bars with their values marked, one colour
// per bar and no legend, one line of width 2 without a legend, or a pie with its slices marked and a
// legend. `axisTitle` names the values.
void Draw(QChart* chart, Kind kind, const DBO::Rows& rows, const QString& labelField,
          const QString& valueField, const QString& axisTitle, PieMarks marks = PieMarks::LabelValue);

// One line of a line chart: the value column and the name the legend gives it.
struct Line {
    QString field;
    QString name;
};

// Replaces the chart's series by one line per value column over the rows' labels: width 2 with each
// point marked, the chart's title, both axis titles and a legend.
void DrawLines(QChart* chart, const DBO::Rows& rows, const QString& labelField,
               const std::vector<Line>& lines, const QString& title, const QString& labelTitle,
               const QString& valueTitle);

}  // namespace ReportChart
