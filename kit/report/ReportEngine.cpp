/*
 * Lays a template, its variables and the rows out as pages of placed objects, and paints those
 * pages. Prepare() runs a Layout, which walks the rows, has its Filler resolve the bracketed
 * fields of each band, and places the objects in millimetres from the page corner; PaintPage()
 * later scales them to the device. What the Filler returns depends on a current row and a row
 * range that Layout sets as it goes. The number of pages is unknown until the layout ends, so page
 * numbers travel as private characters and are replaced on painting or in plainText().
 */
#include "kit/report/ReportEngine.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include "core/database/CommNumbers.h"
#include "core/state/CommClock.h"
#include "kit/report/Barcode.h"
#include "platform/AppPaths.h"
#include "platform/NumberPattern.h"

namespace ReportModel {

namespace {

// Painting runs in hundredths of a millimetre, so fonts can be sized in whole units of it.
constexpr double kUnit = 100.0;
// Measuring and painting share these paddings; if they differed, text measured as fitting could
// wrap or be cut when painted.
constexpr double kPadX = 0.6;  // mm inside a text object
constexpr double kPadY = 0.2;
// Page numbers are filled in when a page is painted; these stand for them until then.
const QChar kPageToken(0xE000);
const QChar kTotalPagesToken(0xE001);

// Row and variable values pass through here, so a stored value that happens to hold one of the two
// characters is not painted as a page number.
QString withoutTokens(QString s) {
    s.remove(kPageToken);
    s.remove(kTotalPagesToken);
    return s;
}

// ---------------------------------------------------------------- display patterns

bool isDatePattern(const QString& pattern) {
    // A digit placeholder decides first, so "0.00m" is a number pattern in spite of its "m", while
    // "yyyy-MM-dd" is a date pattern. A pattern with neither kind of character goes the number
    // way.
    for (const QChar c : pattern)
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) return false;
    for (const QChar c : pattern)
        if (QStringLiteral("yMdHhms").contains(c)) return true;
    return false;
}

}  // namespace

// A value that cannot be read as the pattern's type comes back unchanged, so text in a numeric or
// date column still prints.
QString FormatValue(const QString& value, const QString& pattern) {
    if (value.isEmpty() || pattern.isEmpty()) return value;
    if (isDatePattern(pattern)) {
        // The first 19 characters drop fractions of a second: "2024-03-05 14:20:00.000" parses as
        // 14:20:00. A bare "2024-03-05" fails here and is read as midnight below.
        QDateTime when = QDateTime::fromString(value.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!when.isValid())
            when = QDateTime(QDate::fromString(value.left(10), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
        return when.isValid() ? when.toString(pattern) : value;
    }
    bool ok = false;
    const double v = value.trimmed().toDouble(&ok);
    return ok ? NumberPattern::format(pattern, v) : value;
}

// Lists text objects only, in the order they were placed; bar codes, pictures and empty texts are
// left out.
QString PreparedReport::plainText() const {
    QStringList lines;
    const QString total = QString::number(pages.size());
    for (size_t p = 0; p < pages.size(); ++p) {
        for (const PlacedObject& item : pages[p].items) {
            if (item.object.kind != ObjectKind::Text || item.text.isEmpty()) continue;
            QString t = item.text;
            t.replace(kPageToken, QString::number(p + 1)).replace(kTotalPagesToken, total);
            lines << t;
        }
    }
    return lines.join(QLatin1Char('\n'));
}

namespace {

QFont makeFont(const FontSpec& fontSpec) {
    QFont f;
    f.setFamilies({fontSpec.family, kCjkFont});
    // Points become hundredths of a millimetre: 10 pt is 3.53 mm, so 353 units. At least 1,
    // because Qt refuses a pixel size of 0.
    f.setPixelSize(std::max(1, qRound(fontSpec.size * 25.4 / 72.0 * kUnit)));
    f.setBold(fontSpec.bold);
    f.setItalic(fontSpec.italic);
    f.setUnderline(fontSpec.underline);
    // Without hinting, glyph widths scale evenly, so the width measured here agrees with the one
    // painted at another resolution.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Used for both measuring and drawing, so the line breaks agree. Wrapping may break between any
// two characters, which keeps a long code without spaces inside its width.
int textFlags(const ReportObject& o) {
    return static_cast<int>(o.align) | (o.wrap ? Qt::TextWrapAnywhere : 0);
}

// Height in mm the text needs at that width; 0 when it fits on one line (the designed height holds).
double textHeight(const ReportObject& o, const QString& text, double width) {
    const QFontMetricsF fm(makeFont(o.font));
    const double w = std::max(1.0, (width - 2 * kPadX) * kUnit);
    // An empty text is measured as one space, which gives the height of one line.
    const QRectF r =
        fm.boundingRect(QRectF(0, 0, w, 1e9), textFlags(o), text.isEmpty() ? QStringLiteral(" ") : text);
    // One line is about one line spacing high and two are about two, so 1.5 separates them
    // whatever the font.
    if (r.height() < fm.lineSpacing() * 1.5) return 0;
    return r.height() / kUnit + 2 * kPadY;
}

// ---------------------------------------------------------------- filling in the fields

struct Scope {
    // A half-open range of rows: {3, 7} covers rows 3 to 6, four in all.
    int from = 0;
    int to = 0;  // exclusive
};

// Keeps references to the variables and rows, so both must outlive it.
class Filler {
public:
    Filler(const Comm::PrintVariables& vars, const DBO::Rows& rows) : m_vars(vars), m_rows(rows) {
        // The clock is read once, so all pages of one document carry the same date and time.
        const QDateTime now = Comm::Clock::now();
        m_date = now.toString(QStringLiteral("yyyy-MM-dd"));
        m_time = now.toString(QStringLiteral("HH:mm:ss"));
    }

    // -1 means no current row: row fields and the line number then give empty text.
    int row = -1;
    Scope scope;

    // Whether any field of the last filled text gave something.
    bool lastHadValue() const { return m_hadValue; }

    // Copies plain text and replaces each bracketed token: with row 2, filled, and scope {0, 5},
    // "[Line] of [COUNT]" gives "3 of 5". A bracket that never closes ends the loop, and the rest
    // is copied as it stands.
    QString fill(const QString& text, const QString& format) const {
        m_hadValue = false;
        QString out;
        int i = 0;
        while (i < text.size()) {
            const int open = text.indexOf(QLatin1Char('['), i);
            if (open < 0) break;
            const int close = closingBracket(text, open);
            if (close < 0) break;
            out += text.mid(i, open - i);
            // A field may carry its own pattern after a bar: [Q_GoodsPrin."jh_sl"|0.##].
            const QString token = text.mid(open + 1, close - open - 1);
            // A bar counts only after the last quote, so one inside a quoted field name is not
            // taken for a pattern. With neither bar nor quote both searches give -1, and the
            // object's own format applies.
            const int bar = token.lastIndexOf(QLatin1Char('|'));
            const QString value = bar > token.lastIndexOf(QLatin1Char('"'))
                                      ? field(token.left(bar).trimmed(), token.mid(bar + 1).trimmed())
                                      : field(token.trimmed(), format);
            // Text outside the brackets does not count, so a label whose fields are all empty
            // reports no value, and build() can hide it.
            m_hadValue = m_hadValue || !value.isEmpty();
            out += value;
            i = close + 1;
        }
        return out + text.mid(i);
    }

private:
    // The bracket that closes `open`, skipping brackets inside a quoted field name.
    static int closingBracket(const QString& text, int open) {
        bool quoted = false;
        for (int i = open + 1; i < text.size(); ++i) {
            if (text[i] == QLatin1Char('"')) quoted = !quoted;
            if (!quoted && text[i] == QLatin1Char(']')) return i;
        }
        return -1;
    }

    // `Dataset."field"` -> field; empty when it is no field reference.
    static QString fieldName(const QString& ref) {
        // For D."ab" the dot is at 1 and the length is 6, so two characters are taken from
        // position 3: ab.
        const int dot = ref.indexOf(QStringLiteral(".\""));
        if (dot < 0 || !ref.endsWith(QLatin1Char('"'))) return {};
        return ref.mid(dot + 2, ref.size() - dot - 3);
    }

    // A filler row of a page-filled document: no field holds anything.
    bool rowIsBlank(int r) const {
        // A row outside the data counts as blank too, which keeps the line number empty when there
        // are no rows.
        if (r < 0 || r >= m_rows.count()) return true;
        for (const QVariant& v : m_rows.data[static_cast<size_t>(r)])
            if (!v.isNull() && !v.toString().isEmpty()) return false;
        return true;
    }

    QString rowText(int r, const QString& name) const {
        if (r < 0 || r >= m_rows.count() || !m_rows.hasField(name)) return {};
        return m_rows.text(r, name);
    }

    // The built-in words are tried first and in any letter case, so a variable named "Date" or
    // "Page" is never reached.
    QString field(const QString& token, const QString& format) const {
        if (token.compare(QLatin1String("Page"), Qt::CaseInsensitive) == 0) return QString(kPageToken);
        if (token.compare(QLatin1String("TotalPages"), Qt::CaseInsensitive) == 0)
            return QString(kTotalPagesToken);
        if (token.compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0)
            return FormatValue(m_date, format);
        if (token.compare(QLatin1String("Time"), Qt::CaseInsensitive) == 0) return m_time;
        // Numbers run from 1 through the whole dataset and do not restart on a new page or group.
        if (token.compare(QLatin1String("Line"), Qt::CaseInsensitive) == 0 ||
            token.compare(QLatin1String("Line#"), Qt::CaseInsensitive) == 0)
            return rowIsBlank(row) ? QString() : QString::number(row + 1);
        if (token.compare(QLatin1String("COUNT"), Qt::CaseInsensitive) == 0 ||
            token.compare(QLatin1String("COUNT()"), Qt::CaseInsensitive) == 0)
            return QString::number(scope.to - scope.from);
        // The range comes from the band being built, so the same SUM gives the page's rows in a
        // page footer, the group's in a group footer and all rows in the summary.
        if (token.startsWith(QLatin1String("SUM("), Qt::CaseInsensitive) &&
            token.endsWith(QLatin1Char(')'))) {
            // Five characters are not part of the argument: the four of "SUM(" and the closing
            // bracket.
            const QString name = fieldName(token.mid(4, token.size() - 5).trimmed());
            double sum = 0;
            for (int r = scope.from; r < scope.to; ++r)
                if (m_rows.hasField(name)) sum += m_rows.num(r, name);
            // The format is applied to the finished total, so the single values are not rounded
            // before they are added.
            return FormatValue(Comm::NumText(sum), format);
        }
        // A quoted reference reads the current row, and a field the rows lack gives empty text;
        // any other token is looked up as a variable.
        const QString name = fieldName(token);
        if (!name.isEmpty()) return withoutTokens(FormatValue(rowText(row, name), format));
        // Values are shown as they are: never read as fields again.
        return withoutTokens(FormatValue(m_vars.value(token), format));
    }

    const Comm::PrintVariables& m_vars;
    const DBO::Rows& m_rows;
    QString m_date, m_time;
    // Mutable because fill() is const; each fill() resets it, so it must be read before the next
    // one.
    mutable bool m_hadValue = false;
};

// ---------------------------------------------------------------- laying out bands

class Layout {
public:
    Layout(const ReportTemplate& t, const Comm::PrintVariables& vars, const DBO::Rows& rows)
        : m_t(t), m_rows(rows), m_filler(vars, rows) {
        m_out.title = t.title;
        m_out.paperName = t.paperName;
        m_out.paper = t.paper;
        m_out.landscape = t.landscape;
        const QSizeF page = t.pageSize();
        // A page height of 0 or less marks roll paper, which gets a limit so far away that no band
        // breaks the page by height.
        m_roll = page.height() <= 0;
        m_top = t.margins.top();
        m_pageFooter = t.band(BandKind::PageFooter);
        // The footer's room is taken off in advance: a 297 mm page with a 10 mm margin and a 15 mm
        // footer lets bands reach 272 mm.
        m_bottom =
            m_roll ? 1e12 : page.height() - t.margins.bottom() - (m_pageFooter ? m_pageFooter->height : 0);
    }

    // Walks the rows once. Each page is opened by startPage() and closed by finishPage(), also
    // when place() breaks in the middle of a band sequence.
    PreparedReport run() {
        const Band* data = m_t.band(BandKind::MasterData);
        const Band* groupHeader = m_t.band(BandKind::GroupHeader);
        const Band* groupFooter = m_t.band(BandKind::GroupFooter);
        const Band* summary = m_t.band(BandKind::Summary);
        // Bands above the data read the first line, as the cursor stands there before printing.
        if (m_rows.count() > 0) m_filler.row = 0;
        startPage(true);
        const int count = data ? m_rows.count() : 0;
        QString group;
        int groupStart = 0;
        for (int r = 0; r < count; ++r) {
            m_filler.row = r;
            if (groupHeader) {
                // The filled condition is the group key and is compared only with the previous
                // one, so rows must arrive sorted by it; equal keys that are apart make separate
                // groups.
                const QString key = m_filler.fill(groupHeader->condition, {});
                // Testing r == 0 opens the first group even when its key is empty, like the
                // initial value of group.
                if (r == 0 || key != group) {
                    if (r > 0 && groupFooter) place(*groupFooter, {groupStart, r});
                    group = key;
                    groupStart = r;
                    place(*groupHeader, {r, count});
                }
            }
            m_filler.row = r;
            // Forms with a fixed number of lines per sheet start a new page after that many rows.
            if (data->rowsPerPage > 0 && m_rowsOnPage == data->rowsPerPage) {
                // Tested before a row is placed, so a full last page opens no empty one: with 5
                // rows a page, 10 rows take two pages and 12 take three.
                finishPage();
                startPage(false);
            }
            // With 3 columns, row 7 goes to column 1, the second, and does not start a new line of
            // labels.
            if (data->columns > 1)
                placeAcross(*data, {0, count}, r % data->columns == 0, r % data->columns);
            else
                place(*data, {0, count});
            // Updated only after the row is placed: if placing it broke the page, the footer of
            // the page just closed must not count it, and startPage() has set m_rowsOnPage back to
            // 0.
            m_lastRowOnPage = r + 1;
            ++m_rowsOnPage;
        }
        // placeAcross() leaves m_y at the top of the current line of labels, so the last line's
        // height is added before anything goes below it.
        if (data && data->columns > 1 && count > 0) m_y += m_acrossHeight;
        // The closing bands read the last row; without rows this is -1, and their row fields stay
        // empty.
        m_filler.row = count - 1;
        if (groupHeader && groupFooter && count > 0) place(*groupFooter, {groupStart, count});
        if (summary) place(*summary, {0, count});
        finishPage();
        if (m_roll) {
            // A roll is cut where the content ends.
            m_out.landscape = false;
            // finishPage() leaves m_y below the footer on a roll, so the footer is included.
            // Content ending at 143 mm with a 5 mm margin gives 148 mm; very short receipts still
            // get 20 mm.
            m_out.paper = QSizeF(m_t.pageSize().width(), std::max(m_y + m_t.margins.bottom(), 20.0));
        }
        // Moves the pages out, so a Layout can run only once.
        return std::move(m_out);
    }

private:
    void startPage(bool first) {
        m_out.pages.emplace_back();
        m_y = m_top;
        // The new page's rows begin where the previous page's ended, so page totals neither
        // overlap nor leave gaps.
        m_firstRowOnPage = m_lastRowOnPage;
        m_rowsOnPage = 0;
        if (first)
            if (const Band* title = m_t.band(BandKind::ReportTitle)) putBand(*title, {0, m_rows.count()});
        if (const Band* header = m_t.band(BandKind::PageHeader)) putBand(*header, {0, m_rows.count()});
        if (m_t.band(BandKind::MasterData))
            if (const Band* columns = m_t.band(BandKind::ColumnHeader))
                putBand(*columns, {0, m_rows.count()});
        // Marks where the page's headings end; place() compares with it to tell whether the page
        // holds anything else yet.
        m_pageStartY = m_y;
    }

    // On a sheet the footer goes to its reserved place at the foot and m_y is put back; on a roll
    // it follows the content and m_y moves on past it.
    void finishPage() {
        if (!m_pageFooter) return;
        const double y = m_roll ? m_y : m_bottom;
        const double keep = m_y;
        m_y = y;
        putBand(*m_pageFooter, {m_firstRowOnPage, m_lastRowOnPage});
        if (!m_roll) m_y = keep;
    }

    // Places a band, starting a new page first when it does not fit on this one.
    void place(const Band& band, Scope scope) {
        std::vector<PlacedObject> items;
        const double height = build(band, scope, items);
        // A band taller than the free space of a fresh page is placed there anyway, as another
        // page would offer no more room. The small tolerance lets a band that fits exactly stay
        // despite rounding.
        if (m_y + height > m_bottom + 1e-6 && m_y > m_pageStartY + 1e-6) {
            finishPage();
            startPage(false);
            items.clear();
            build(band, scope, items);
        }
        put(items, height);
    }

    // Labels side by side: a new line of them starts at the first column.
    void placeAcross(const Band& band, Scope scope, bool lineStart, int column) {
        std::vector<PlacedObject> items;
        const double height = build(band, scope, items);
        // Only the first label of a line may break the page and set the line's height; the others
        // follow at the same m_y, so a line is never split over two pages.
        if (lineStart) {
            if (column == 0 && m_acrossOpen) m_y += m_acrossHeight;
            if (m_y + height > m_bottom + 1e-6 && m_y > m_pageStartY + 1e-6) {
                finishPage();
                startPage(false);
                items.clear();
                build(band, scope, items);
            }
            m_acrossHeight = height;
            m_acrossOpen = true;
        }
        const QSizeF page = m_t.pageSize();
        // A 210 mm page with 10 mm margins and 3 columns gives 63.3 mm each, so column 2 starts at
        // 136.7 mm.
        const double width = (page.width() - m_t.margins.left() - m_t.margins.right()) / band.columns;
        for (PlacedObject& item : items) {
            item.rect.translate(m_t.margins.left() + column * width, m_y);
            m_out.pages.back().items.push_back(std::move(item));
        }
    }

    // Places without checking the room. startPage() and finishPage() need this, since place()
    // calls them and would start pages within pages.
    void putBand(const Band& band, Scope scope) {
        std::vector<PlacedObject> items;
        const double height = build(band, scope, items);
        put(items, height);
    }

    // Turns rects relative to the band into page positions and empties the items into the page, so
    // the caller must not use them afterwards.
    void put(std::vector<PlacedObject>& items, double height) {
        for (PlacedObject& item : items) {
            item.rect.translate(m_t.margins.left(), m_y);
            m_out.pages.back().items.push_back(std::move(item));
        }
        m_y += height;
    }

    // Fills the band's objects (rects relative to the band) and returns the band's height.
    double build(const Band& band, Scope scope, std::vector<PlacedObject>& items) {
        // Set before any text is filled, because SUM and COUNT in this band read it.
        m_filler.scope = scope;
        double height = band.height;
        const size_t first = items.size();
        std::vector<std::pair<double, double>> grown;  // designed bottom of a grown object, growth
        for (const ReportObject& o : band.objects) {
            PlacedObject item{o, o.rect, m_filler.fill(o.text, o.format)};
            // Asks about the fill() on the line above. A hidden object is skipped before it is
            // measured, so it cannot make the band grow.
            if (o.hideEmpty && !m_filler.lastHadValue()) continue;
            if (band.stretch && o.stretch && o.kind == ObjectKind::Text) {
                const double needed = textHeight(o, item.text, o.rect.width());
                if (needed > o.rect.height()) {
                    // A name designed 5 mm high that needs 9 mm is noted with its bottom at 5 and
                    // a growth of 4; an amount designed at top 5 then moves to 9.
                    grown.emplace_back(o.rect.bottom(), needed - o.rect.height());
                    item.rect.setHeight(needed);
                }
            }
            items.push_back(std::move(item));
        }
        // Objects under a grown one move down with it (a receipt's amount line under a long name).
        for (size_t i = first; i < items.size(); ++i) {
            // The largest growth counts, not the sum: two texts side by side that grow by 4 and 6
            // mm push what is below them down by 6.
            double shift = 0;
            for (const auto& [bottom, growth] : grown)
                if (items[i].object.rect.top() >= bottom - 0.01) shift = std::max(shift, growth);
            items[i].rect.translate(0, shift);
            height = std::max(height, items[i].rect.bottom());
        }
        if (height > band.height) {
            // Cells that reach the band's foot grow with it, so the table's rules stay closed.
            for (PlacedObject& item : items)
                if (item.object.kind != ObjectKind::Line &&
                    std::abs(item.object.rect.bottom() - band.height) < 0.01)
                    item.rect.setBottom(height);
        }
        return height;
    }

    const ReportTemplate& m_t;
    const DBO::Rows& m_rows;
    Filler m_filler;
    PreparedReport m_out;
    const Band* m_pageFooter = nullptr;
    bool m_roll = false;
    // All in mm from the top of the page; m_y is where the next band goes.
    double m_top = 0, m_bottom = 0, m_y = 0, m_pageStartY = 0;
    double m_acrossHeight = 0;
    bool m_acrossOpen = false;
    // The page footer totals the rows from the first up to, but not including, the last.
    int m_firstRowOnPage = 0, m_lastRowOnPage = 0, m_rowsOnPage = 0;
};

// ---------------------------------------------------------------- painting

QRectF units(const QRectF& mm) {
    return QRectF(mm.x() * kUnit, mm.y() * kUnit, mm.width() * kUnit, mm.height() * kUnit);
}

// Neighbouring dark modules are painted as one rectangle, so rounding to device pixels leaves no
// light hairline inside a bar. "11011" over 50 units gives bars at 0 to 20 and 30 to 50.
void paintModules(QPainter& p, const QString& modules, const QRectF& r) {
    if (modules.isEmpty()) return;
    const double w = r.width() / modules.size();
    int i = 0;
    while (i < modules.size()) {
        if (modules[i] != QLatin1Char('1')) {
            ++i;
            continue;
        }
        int j = i;
        while (j < modules.size() && modules[j] == QLatin1Char('1')) ++j;
        p.fillRect(QRectF(r.x() + i * w, r.y(), (j - i) * w, r.height()), Qt::black);
        i = j;
    }
}

void paintBarcode(QPainter& p, const PlacedObject& item, const QRectF& r) {
    const QString data = item.text.trimmed();
    QString shown = data;
    QString modules;
    if (item.object.barcodeType == QLatin1String("ean13")) modules = Barcode::Ean13Modules(data, &shown);
    // Shops keep codes with a wrong check digit or of other lengths: they still print, as Code 128.
    if (modules.isEmpty()) modules = Barcode::Code128Modules(data);
    // Data that neither encoding accepts paints nothing at all, not even the text below the bars.
    if (modules.isEmpty()) return;
    QRectF bars = r;
    if (item.object.barcodeText) {
        QFont f = makeFont(item.object.font);
        const double textH = QFontMetricsF(f).height();
        // The text takes its height from the bars, but never more than half: a 15 mm object with 4
        // mm text has 11 mm bars, a 6 mm one keeps 3 mm.
        bars.setHeight(std::max(r.height() - textH, r.height() / 2));
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(QRectF(r.x(), bars.bottom(), r.width(), r.bottom() - bars.bottom()), Qt::AlignCenter,
                   shown);
    }
    // Light margins of ten modules each side keep the code readable by scanners.
    const double quiet = bars.width() / (modules.size() + 20) * 10;
    // With 95 modules the width is cut into 115 parts: ten stay light on each side and the bars
    // get the rest.
    paintModules(p, modules, bars.adjusted(quiet, 0, -quiet, 0));
}

void paintQr(QPainter& p, const QString& text, const QRectF& r) {
    const Barcode::QrMatrix m = Barcode::QrEncode(text.trimmed());
    if (m.size == 0) return;
    // The largest square that fits, centred in the object. For 21 modules on a side of 25 units a
    // cell is 1 unit, and the pattern starts 2 units in.
    const double side = std::min(r.width(), r.height());
    const double cell = side / (m.size + 4);  // two modules of light margin around
    const double x0 = r.x() + (r.width() - side) / 2 + 2 * cell;
    const double y0 = r.y() + (r.height() - side) / 2 + 2 * cell;
    for (int row = 0; row < m.size; ++row)
        for (int col = 0; col < m.size; ++col)
            if (m.at(row, col)) p.fillRect(QRectF(x0 + col * cell, y0 + row * cell, cell, cell), Qt::black);
}

void paintText(QPainter& p, const PlacedObject& item, const QRectF& r, const QString& text) {
    const ReportObject& o = item.object;
    if (o.fill.isValid()) p.fillRect(r, o.fill);
    if (!text.isEmpty()) {
        p.setFont(makeFont(o.font));
        p.setPen(o.color);
        const QRectF inner = r.adjusted(kPadX * kUnit, kPadY * kUnit, -kPadX * kUnit, -kPadY * kUnit);
        // Text stays inside its object: a long name must not run over its neighbours or the rules.
        p.save();
        p.setClipRect(r);
        p.drawText(inner, textFlags(o), text);
        p.restore();
    }
    // The rules come last, so the fill does not cover them, and after restore() has lifted the
    // clip, which would cut off the half of each line lying outside r.
    if (!o.borders.isEmpty()) {
        // Square caps run half a line width past each end, so rules that meet at a corner close
        // it.
        p.setPen(
            QPen(Qt::black, o.lineWidth * kUnit, o.dashed ? Qt::DashLine : Qt::SolidLine, Qt::SquareCap));
        if (o.borders.contains(QLatin1Char('l'))) p.drawLine(r.topLeft(), r.bottomLeft());
        if (o.borders.contains(QLatin1Char('r'))) p.drawLine(r.topRight(), r.bottomRight());
        if (o.borders.contains(QLatin1Char('t'))) p.drawLine(r.topLeft(), r.topRight());
        if (o.borders.contains(QLatin1Char('b'))) p.drawLine(r.bottomLeft(), r.bottomRight());
    }
}

void paintImage(QPainter& p, const QString& file, const QRectF& r) {
    // Only pictures inside the program home, whatever a template or a field names.
    const QString path = AppPaths::inside(QStringLiteral("."), file.trimmed());
    if (path.isEmpty()) return;
    const QImage image(path);
    if (image.isNull()) return;
    // Scaled to fit without distortion and centred: a 400 by 200 picture in a 50 by 50 space
    // becomes 50 by 25, with 12.5 free above and below.
    QSizeF s = image.size();
    s.scale(r.size(), Qt::KeepAspectRatio);
    p.drawImage(QRectF(r.x() + (r.width() - s.width()) / 2, r.y() + (r.height() - s.height()) / 2, s.width(),
                       s.height()),
                image);
}

}  // namespace

// The width an object needs to show the text on one line, with the padding paintText() takes off
// again.
double TextWidthMm(const FontSpec& font, const QString& text) {
    return QFontMetricsF(makeFont(font)).horizontalAdvance(text) / kUnit + 2 * kPadX;
}

PreparedReport Prepare(const ReportTemplate& t, const Comm::PrintVariables& vars, const DBO::Rows& lines) {
    return Layout(t, vars, lines).run();
}

// An index outside the pages paints nothing. The painter's state is saved and restored, so the
// scale does not add up from page to page.
void PaintPage(QPainter& p, const PreparedReport& report, int index) {
    if (index < 0 || index >= static_cast<int>(report.pages.size())) return;
    QPaintDevice* device = p.device();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // From here one unit is 0.01 mm on any device: at 600 dpi a millimetre is 23.6 pixels, so 100
    // units cover 23.6 pixels.
    p.scale(device->logicalDpiX() / 25.4 / kUnit, device->logicalDpiY() / 25.4 / kUnit);
    const QString page = QString::number(index + 1);
    const QString total = QString::number(report.pages.size());
    for (const PlacedObject& item : report.pages[static_cast<size_t>(index)].items) {
        const QRectF r = units(item.rect);
        switch (item.object.kind) {
            case ObjectKind::Text: {
                // Works on a copy, since the prepared pages are const and a preview may paint them
                // repeatedly.
                QString text = item.text;
                text.replace(kPageToken, page).replace(kTotalPagesToken, total);
                paintText(p, item, r, text);
                break;
            }
            case ObjectKind::Line:
                p.setPen(QPen(item.object.color, item.object.lineWidth * kUnit,
                              item.object.dashed ? Qt::DashLine : Qt::SolidLine));
                // Drawn corner to corner: a rect without height gives a level line, one without
                // width an upright one.
                p.drawLine(r.topLeft(), r.bottomRight());
                break;
            case ObjectKind::Frame:
                p.setPen(QPen(item.object.color, item.object.lineWidth * kUnit,
                              item.object.dashed ? Qt::DashLine : Qt::SolidLine));
                // An empty brush is set when there is no fill, or the frame would be filled with
                // the brush of an earlier one.
                p.setBrush(item.object.fill.isValid() ? QBrush(item.object.fill) : QBrush());
                p.drawRect(r);
                break;
            case ObjectKind::Barcode:
                paintBarcode(p, item, r);
                break;
            case ObjectKind::QrCode:
                paintQr(p, item.text, r);
                break;
            case ObjectKind::Image:
                paintImage(p, item.text, r);
                break;
        }
    }
    p.restore();
}

}  // namespace ReportModel
