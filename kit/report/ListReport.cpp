/*
 * Turns a grid's rows, or a table put together by a caller, into a printable list report. FromGrid
 * and FromFields copy the grid's shown texts into a Data value; Fill measures those texts, builds
 * the whole layout in code and hands the report the template, then the variables, then the rows.
 * Cells reach the page through fields named c0, c1 and so on, which the layout and the row set
 * must number alike, with g for a group's text. Preview runs Fill on a report of its own.
 */
#include "kit/report/ListReport.h"

#include "kit/report/Report.h"
#include "platform/DataGrid.h"

namespace ListReport {

namespace {

using namespace ReportModel;

ReportObject cell(const QRectF& rect, const QString& text, Qt::Alignment align, double size,
                  bool bold = false) {
    ReportObject o;
    o.rect = rect;
    o.text = text;
    o.align = align | Qt::AlignVCenter;
    o.font.size = size;
    o.font.bold = bold;
    return o;
}

// The layout and the row set both take their field names from here. The number counts the columns
// left after the group's column is taken out, so the first printed column is c0.
QString fieldOf(int column) { return QStringLiteral("c%1").arg(column); }

Band band(BandKind kind, double height) {
    Band b;
    b.kind = kind;
    b.height = height;
    return b;
}

}  // namespace

// Leaves the footer empty, so Fill makes no totals cells for it. Row numbers follow the grid's
// current order: r counts from 0, and the first row prints "1".
Data FromFields(const DataGrid& grid, const QString& title, const QStringList& headings,
                const std::vector<Field>& fields) {
    Data data;
    data.title = title;
    data.headings = headings;
    for (const Field& f : fields) data.columns.push_back({f.caption, f.numeric});
    for (int r = 0, n = grid.totalRowCount(); r < n; ++r) {
        QStringList line;
        for (const Field& f : fields)
            line << (f.field == kRowNumber ? QString::number(r + 1) : grid.shownText(r, f.field));
        data.rows.push_back(line);
    }
    return data;
}

Data FromGrid(const DataGrid& grid, const QString& title, const QStringList& headings) {
    Data data;
    data.title = title;
    data.headings = headings;
    const auto shown = grid.shownColumns();
    bool anyFooter = false;
    for (const auto& c : shown) {
        data.columns.push_back({c.caption, c.numeric});
        data.footer << grid.footerText(c.field);
        anyFooter = anyFooter || !data.footer.back().isEmpty();
    }
    // Without a single footer text the list is emptied, which tells Fill to leave out the totals
    // cells. Otherwise only an empty first text gets the label: "", "12", "" becomes "合计", "12",
    // "", while a first column with a total of its own keeps it.
    if (!anyFooter)
        data.footer.clear();
    else if (!data.footer.isEmpty() && data.footer.first().isEmpty())
        data.footer.first() = QStringLiteral("合计");
    for (int r = 0, n = grid.totalRowCount(); r < n; ++r) {
        QStringList row;
        for (const auto& c : shown) row << grid.shownText(r, c.field);
        data.rows.push_back(row);
    }
    return data;
}

void Fill(Report& report, const Data& source, const Comm::PrintVariables& vars) {
    // The group's column leaves the table; its text stays beside the row as the group's key.
    const int group =
        source.groupColumn >= 0 && source.groupColumn < int(source.columns.size()) ? source.groupColumn : -1;
    // Works on a copy, since the group's column is cut out below while `source` must still supply
    // its caption for the group line.
    Data data = source;
    std::vector<QString> groupKeys;
    if (group >= 0) {
        // Column, footer text and row cells go at the same index, so the rest still line up: with
        // group 1, the row a, b, c keeps a, c and gives the key b. A row too short for the group
        // gets an empty key, which keeps one key per row.
        data.columns.erase(data.columns.begin() + group);
        if (group < data.footer.size()) data.footer.removeAt(group);
        for (QStringList& r : data.rows) {
            groupKeys.push_back(group < r.size() ? r.takeAt(group) : QString());
        }
    }
    ReportTemplate t;
    t.title = data.title;
    t.paperName = QStringLiteral("A4");
    t.paper = QSizeF(210, 297);
    // Each column as wide as its widest text (caption, cells, footer); the page turns when they do
    // not fit upright, and long texts wrap when not even then.
    FontSpec font;
    font.size = 9;
    FontSpec bold = font;
    bold.bold = true;
    std::vector<double> natural;
    for (size_t i = 0; i < data.columns.size(); ++i) {
        double w = TextWidthMm(bold, data.columns[i].caption);
        // Only the first 500 rows are measured, which bounds the work on long lists; a longer text
        // further down wraps instead of widening its column.
        for (size_t r = 0; r < std::min<size_t>(data.rows.size(), 500); ++r)
            if (int(i) < data.rows[r].size()) w = std::max(w, TextWidthMm(font, data.rows[r][int(i)]));
        if (int(i) < data.footer.size()) w = std::max(w, TextWidthMm(bold, data.footer[int(i)]));
        // The 80 mm cap keeps one long text from squeezing the other columns.
        natural.push_back(std::min(w, 80.0));
    }
    double total = 0;
    for (const double w : natural) total += w;
    t.margins = QMarginsF(10, 10, 10, 10);
    // 190 is the upright A4 width of 210 less both margins. Natural widths of 80, 60 and 40 (180)
    // stay upright, 80, 80 and 40 (200) turn the page.
    t.landscape = data.orientation == Data::Orientation::Fit
                      ? total > 190
                      : data.orientation == Data::Orientation::Landscape;
    const double width = t.pageSize().width() - 20;
    // No columns, or only empty texts, give a sum of 0, which would be a division by zero when the
    // widths are scaled.
    if (total <= 0) total = 1;

    Band title = band(BandKind::ReportTitle, 0);
    title.objects.push_back(cell(QRectF(0, 0, width, 9), data.title, Qt::AlignHCenter, 15, true));
    double y = 10;
    for (const QString& heading : data.headings) {
        title.objects.push_back(cell(QRectF(0, y, width, 5.5), heading, Qt::AlignLeft, 9));
        y += 5.5;
    }
    title.objects.push_back(
        cell(QRectF(0, y, width, 5.5), QStringLiteral("打印时间：[Date] [Time]"), Qt::AlignRight, 9));
    title.height = y + 7;
    t.bands.push_back(title);

    Band header = band(BandKind::ColumnHeader, 6.5);
    Band line = band(BandKind::MasterData, 6);
    line.stretch = true;
    Band footer = band(BandKind::Summary, 6);
    double x = 0;
    for (size_t i = 0; i < data.columns.size(); ++i) {
        const Column& c = data.columns[i];
        // Scales the columns to fill the page width exactly, up or down: natural widths 40 and 60
        // on 190 mm become 76 and 114.
        const double w = width * natural[i] / total;
        const Qt::Alignment align = c.numeric ? Qt::AlignRight : Qt::AlignLeft;
        ReportObject h = cell(QRectF(x, 0, w, 6.5), c.caption, Qt::AlignHCenter, 9, true);
        h.borders = QStringLiteral("lrtb");
        h.fill = QColor(0xec, 0xec, 0xec);
        header.objects.push_back(h);
        // Cells are shown as the list showed them; brackets in them print as typed.
        ReportObject v =
            cell(QRectF(x, 0, w, 6), QStringLiteral("[Q_GoodsPrin.\"%1\"]").arg(fieldOf(int(i))), align, 9);
        v.borders = QStringLiteral("lrtb");
        v.wrap = true;
        v.stretch = true;
        line.objects.push_back(v);
        if (!data.footer.isEmpty()) {
            ReportObject f =
                cell(QRectF(x, 0, w, 6), i < size_t(data.footer.size()) ? data.footer[int(i)] : QString(),
                     align, 9, true);
            // Footer texts stand in the template itself, where square brackets mark an expression,
            // so they are swapped for full-width ones.
            f.text.replace(QLatin1Char('['), QStringLiteral("［"))
                .replace(QLatin1Char(']'), QStringLiteral("］"));
            f.borders = QStringLiteral("lrtb");
            footer.objects.push_back(f);
        }
        x += w;
    }
    t.bands.push_back(header);
    if (group >= 0) {
        Band groupHeader = band(BandKind::GroupHeader, 6.5);
        groupHeader.condition = QStringLiteral("[Q_GoodsPrin.\"g\"]");
        groupHeader.objects.push_back(
            cell(QRectF(0, 0.5, width, 6),
                 source.columns[size_t(group)].caption + QStringLiteral("：[Q_GoodsPrin.\"g\"]"),
                 Qt::AlignLeft, 9, true));
        t.bands.push_back(groupHeader);
    }
    t.bands.push_back(line);
    if (!data.footer.isEmpty() || !data.footerLines.isEmpty()) {
        // Lines under the table start below the 6 mm of totals cells, or at the top without them.
        // Two lines under totals bring fy from 6 to 18 and the band to 18.5.
        double fy = data.footer.isEmpty() ? 0 : 6;
        for (const QString& text : data.footerLines) {
            footer.objects.push_back(cell(QRectF(0, fy + 0.5, width, 5.5), text, Qt::AlignLeft, 9));
            fy += 6;
        }
        footer.height = fy + 0.5;
        t.bands.push_back(footer);
    }
    Band pageFooter = band(BandKind::PageFooter, 6);
    ReportObject pages =
        cell(QRectF(0, 1, width, 5), QStringLiteral("第[Page]页 / 共[TotalPages]页"), Qt::AlignHCenter, 8);
    pages.color = QColor(0x55, 0x55, 0x55);
    pageFooter.objects.push_back(pages);
    t.bands.push_back(pageFooter);

    report.setTemplate(std::move(t));
    for (const QString& name : vars.names()) report.setVariable(name, vars.value(name));
    DBO::Rows rows;
    for (size_t i = 0; i < data.columns.size(); ++i) rows.fields << fieldOf(int(i));
    if (group >= 0) rows.fields << QStringLiteral("g");
    for (size_t n = 0; n < data.rows.size(); ++n) {
        const QStringList& r = data.rows[n];
        QVariantList values;
        // Short rows are padded with empty texts, so each row has one value per field; the key
        // comes last because g is the last field.
        for (size_t i = 0; i < data.columns.size(); ++i)
            values << (int(i) < r.size() ? r[int(i)] : QString());
        if (group >= 0) values << groupKeys[n];
        rows.data.push_back(values);
    }
    report.setLines(rows);
}

void Preview(const Data& data, const Comm::PrintVariables& vars) {
    Report report;
    Fill(report, data, vars);
    report.preview();
}

}  // namespace ListReport
