#pragma once
// The report engine's core: fills a template with variables and rows, lays the bands out on pages
// and paints a page on any paint device (screen preview, printer, PDF).
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

#include "core/database/DBO.h"
#include "core/posting/CommPrint.h"
#include "kit/report/ReportTemplate.h"

class QPainter;

namespace ReportModel {

// One object placed on a page: its kind and looks, where it lands (mm from the paper's corner)
// and its text with the fields filled in (page numbers are filled when the page is painted).
struct PlacedObject {
    ReportObject object;
    QRectF rect;
    QString text;
};

struct PreparedPage {
    std::vector<PlacedObject> items;
};

struct PreparedReport {
    QString title;
    QString paperName;  // "A4" ... or empty for a custom size
    QSizeF paper;       // portrait width x height in mm, as for the printer
    bool landscape = false;
    std::vector<PreparedPage> pages;

    QSizeF pageSize() const { return landscape ? QSizeF(paper.height(), paper.width()) : paper; }
    // The text of every page's objects, page numbers filled in, one object a line (tests, search).
    QString plainText() const;
};

// Lays the template out with these variables and lines.
PreparedReport Prepare(const ReportTemplate& t, const Comm::PrintVariables& vars, const DBO::Rows& lines);

// Paints page `index` (0-based) onto the painter's device at true size, from the device's corner.
void PaintPage(QPainter& painter, const PreparedReport& report, int index);

// Width in mm of one line of text in that font, with the padding a text object keeps.
double TextWidthMm(const FontSpec& font, const QString& text);

// A value as a display pattern shows it: numbers by "0.00", "#,##0.00", "￥,0.00;-￥,0.00" ...,
// dates and times by "yyyy-MM-dd", "yyyy年MM月dd日 HH:mm" ...; empty text and text the pattern does
// not fit stay as they are.
QString FormatValue(const QString& value, const QString& pattern);

}  // namespace ReportModel
