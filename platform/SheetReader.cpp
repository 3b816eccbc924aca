/*
 * Reads spreadsheet workbooks and hands their rows as text to a callback. The constructor chooses
 * the reader by file suffix: xls goes to freexl, other suffixes are opened as a zip of XML parts.
 * Opening collects the sheet names and, for the XML kind, the shared strings and cell styles that
 * the later conversion of cells depends on. Size and ratio limits are one value shared by the
 * whole process, consulted while opening and while reading. After a failed opening the
 * implementation is dropped, so later reads return false and the message set by fail() remains.
 */
#include "platform/SheetReader.h"

#include <freexl.h>
#include <minizip/unzip.h>

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <cmath>
#include <vector>

#include "platform/NumberPattern.h"

namespace {

// A number cell as the user sees it in "General": at most 15 significant digits, plain decimal.
QString sheetNumberText(double value) { return NumberPattern().format(value); }

enum class CellKind { Number, Date, Time, DateTime };

// Text of a date serial (days since 1899-12-30, or 1904-01-01 in the other date system).
QString serialText(double serial, CellKind kind, bool date1904) {
    // With 1899-12-30 as day 0, serials from 61 on match the spreadsheet calendar, which counts a
    // 29 February 1900 that never existed: 61 gives 1900-03-01.
    const QDate base = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    // Rounding down, not towards zero, keeps the time part positive: -0.25 becomes day -1 and
    // 64800 seconds, 18:00.
    const double whole = std::floor(serial);
    const qint64 seconds = std::llround((serial - whole) * 86400.0);
    const QDateTime at(base.addDays(static_cast<qint64>(whole)),
                       QTime(0, 0).addSecs(static_cast<int>(seconds % 86400)));
    // Rounding to whole seconds can reach a full day: a fraction of 0.999999 gives 86399.91, so
    // 86400. The modulo above has then made the time 00:00:00, and the date has to move on by one.
    const QDateTime shown = seconds >= 86400 ? at.addDays(1) : at;
    if (kind == CellKind::Time) return shown.time().toString(QStringLiteral("HH:mm:ss"));
    // A cell formatted as a date only still shows its time when it has one, so 45000.5 gives
    // "2023-03-15 12:00:00" and nothing of the value is lost.
    if (kind == CellKind::DateTime || seconds != 0)
        return shown.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return shown.date().toString(QStringLiteral("yyyy-MM-dd"));
}

// What a number format code shows: a date, a time, both, or a plain number.
CellKind kindOfFormatCode(const QString& code) {
    QString c = code;
    // Quoted text, escaped characters and the character after _ or * are literals or spacing.
    // Their letters must not count as date fields: 0"days" is a number although it holds d, y and
    // s.
    c.remove(QRegularExpression(QStringLiteral("\"[^\"]*\"|\\\\.|_.|\\*.")));
    // Drops colours, conditions and locales, since the d of [Red] would look like a day. Elapsed
    // times such as [h] or [mm] are kept by the lookahead because they do mark a time.
    c.remove(QRegularExpression(QStringLiteral("\\[(?![hms]+\\])[^\\]]*\\]"),
                                QRegularExpression::CaseInsensitiveOption));
    c = c.toLower();
    if (c == QLatin1String("general")) return CellKind::Number;
    const bool date = c.contains(QLatin1Char('y')) || c.contains(QLatin1Char('d'));
    const bool time = c.contains(QLatin1Char('h')) || c.contains(QLatin1Char('s'));
    if (date && time) return CellKind::DateTime;
    // The letter m means month or minute. Beside h or s it is taken as minutes, so "mm:ss" is a
    // time; without them it is a month, so "mmm" is a date.
    if (date || (c.contains(QLatin1Char('m')) && !time)) return CellKind::Date;
    if (time) return CellKind::Time;
    return CellKind::Number;
}

// Built-in formats are normally given by id alone, without a format code to examine. readStyles
// asks here just for ids the workbook does not define itself.
CellKind kindOfBuiltInFormat(int id) {
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 36) || (id >= 50 && id <= 58)) return CellKind::Date;
    if (id == 22) return CellKind::DateTime;
    if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47)) return CellKind::Time;
    return CellKind::Number;
}

constexpr int kMaxColumns = 16384;  // XFD
constexpr int kMaxRows = 1048576;

// "BC12" -> 54 (zero-based column of a cell reference); -1 for no letters or a column beyond XFD.
// Stops counting at the limit, so no reference can overflow the arithmetic.
int columnOfRef(QStringView ref) {
    int col = 0;
    for (QChar ch : ref) {
        if (ch < QLatin1Char('A') || ch > QLatin1Char('Z')) break;
        // Letters act as digits 1 to 26 in base 26: in "BC12" B gives 2 and C gives 2 * 26 + 3 =
        // 55, which the final subtraction turns into 54.
        col = col * 26 + (ch.unicode() - 'A' + 1);
        // Compared before the subtraction, so XFD, which reaches exactly 16384, still passes and
        // XFE does not.
        if (col > kMaxColumns) return -1;
    }
    return col - 1;
}

// The row number of a reference or an r attribute ("12" or "BC12"); 0 when it has none or it lies
// beyond the last row a sheet can have.
int rowOfRef(QStringView ref) {
    int i = 0;
    while (i < ref.size() && ref[i] >= QLatin1Char('A') && ref[i] <= QLatin1Char('Z')) ++i;
    if (i == ref.size()) return 0;
    int row = 0;
    for (; i < ref.size(); ++i) {
        const QChar ch = ref[i];
        // Anything but digits after the letters makes the whole reference unreadable, including
        // "$" and lower-case letters.
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return 0;
        row = row * 10 + (ch.unicode() - '0');
        if (row > kMaxRows) return 0;
    }
    return row;
}

// Cells a dimension such as "A1:D20" holds; 0 when it is missing, a single cell or unreadable (some
// writers put "A1" there whatever the sheet holds).
qint64 dimensionArea(QStringView ref) {
    const qsizetype colon = ref.indexOf(QLatin1Char(':'));
    if (colon < 0) return 0;
    const QStringView a = ref.left(colon), b = ref.mid(colon + 1);
    const int c1 = columnOfRef(a), c2 = columnOfRef(b), r1 = rowOfRef(a), r2 = rowOfRef(b);
    if (c1 < 0 || c2 < 0 || r1 == 0 || r2 == 0) return 0;
    // The corners may come in either order. "A1:D20" gives 4 * 20 = 80. The product needs 64 bits:
    // a full sheet has 16384 * 1048576 = 17179869184 cells.
    return qint64(std::abs(c2 - c1) + 1) * qint64(std::abs(r2 - r1) + 1);
}

// Removes empty cells at the end only; those in between stay, because a cell's index is its
// column.
void trimSheetRow(QStringList& cells) {
    while (!cells.isEmpty() && cells.last().isEmpty()) cells.removeLast();
}

// Built on first use and shared by all readers, so a change also reaches a reader that is already
// open, from the next part it reads.
SheetReader::Limits& currentLimits() {
    static SheetReader::Limits limits;
    return limits;
}

}  // namespace

// One open workbook of either kind. The two open() functions take different arguments and so are
// not part of this interface; the constructor of SheetReader calls them on the concrete type
// before it stores the object.
class SheetReader::Impl {
public:
    virtual ~Impl() = default;
    // False when the sheet cannot be read to its end; `damage` then says why when the workbook broke
    // a limit.
    virtual bool readSheet(int sheet, const std::function<bool(const Row&)>& onRow, QString& damage) = 0;
    QString openDamage;  // why opening refused the workbook as damaged
};

namespace {

const QString kTooLarge = QStringLiteral("解压后的内容过大");
const QString kRatio = QStringLiteral("压缩比异常");

// ---- Office Open XML: a zip of XML parts ----
class XlsxImpl : public SheetReader::Impl {
public:
    explicit XlsxImpl(const QString& path) : m_path(path) {}
    // Also covers an opening that failed halfway, since m_zip is set before any part is checked.
    ~XlsxImpl() override {
        if (m_zip) unzClose(m_zip);
    }

    // Reads the sheet list, shared strings and cell styles. Returns false for a foreign file.
    bool open(QStringList& names) {
        m_zip = unzOpen64(QFile::encodeName(m_path).constData());
        if (!m_zip) return false;
        QByteArray workbook, rels;
        if (!readPart("xl/workbook.xml", workbook) || !readPart("xl/_rels/workbook.xml.rels", rels))
            return false;

        // The workbook part names a sheet's content only by relationship id. The relations are
        // therefore read first, to turn each id into the name of a zip part.
        QHash<QString, QString> targets;
        // These usual names apply when no relationship says otherwise.
        QString sharedStringsPart = QStringLiteral("xl/sharedStrings.xml");
        QString stylesPart = QStringLiteral("xl/styles.xml");
        QXmlStreamReader r(rels);
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == QLatin1String("Relationship")) {
                const auto a = r.attributes();
                QString target = a.value(QLatin1String("Target")).toString();
                // Targets are relative to xl/ unless they start with a slash:
                // "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml", and
                // "/xl/worksheets/sheet1.xml" just loses its slash.
                target = target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
                targets.insert(a.value(QLatin1String("Id")).toString(), target);
                const auto type = a.value(QLatin1String("Type"));
                if (type.endsWith(QLatin1String("/sharedStrings"))) sharedStringsPart = target;
                if (type.endsWith(QLatin1String("/styles"))) stylesPart = target;
            }
        }
        if (r.hasError()) return false;
        QXmlStreamReader w(workbook);
        while (!w.atEnd()) {
            w.readNext();
            if (!w.isStartElement()) continue;
            if (w.name() == QLatin1String("workbookPr")) {
                const auto v = w.attributes().value(QLatin1String("date1904"));
                m_date1904 = v == QLatin1String("1") || v == QLatin1String("true");
            } else if (w.name() == QLatin1String("sheet")) {
                QString id;
                // The comparison uses the local name, so it works with whatever prefix the writer
                // chose and does not match sheetId.
                for (const auto& at : w.attributes())
                    if (at.name() == QLatin1String("id")) id = at.value().toString();  // r:id
                names << w.attributes().value(QLatin1String("name")).toString();
                // Grows in step with the names, so one index serves both lists. An unknown id adds
                // an empty part name instead of shifting the sheets after it.
                m_sheetParts << targets.value(id);
            }
        }
        if (w.hasError() || names.isEmpty()) return false;

        QByteArray part;
        // Strings and styles are optional: an absent part is passed over, but one with broken XML
        // refuses the workbook. A part refused by a limit also makes readPart return false, so
        // openDamage has to be checked separately.
        if (readPart(sharedStringsPart, part) && !readSharedStrings(part)) return false;
        if (!openDamage.isEmpty()) return false;
        if (readPart(stylesPart, part) && !readStyles(part)) return false;
        return openDamage.isEmpty();
    }

    // Unpacks the sheet in pieces of up to 64 KiB and parses as it goes, so only the current row
    // is held as cells. A row is delivered at its end tag. When a later part of the sheet turns
    // out broken the result is false, although the rows before it have already reached onRow.
    bool readSheet(int sheet, const std::function<bool(const SheetReader::Row&)>& onRow,
                   QString& damage) override {
        if (sheet < 0 || sheet >= m_sheetParts.size() || !openPart(m_sheetParts.at(sheet), damage))
            return false;
        QXmlStreamReader x;
        QByteArray chunk(64 * 1024, Qt::Uninitialized);
        qint64 unpacked = 0;
        const qint64 cap = currentLimits().partBytes;
        // `done` means the zip entry has been unpacked to its end, `stopped` that the callback
        // wants no more rows.
        bool done = false, stopped = false;
        int nextRow = 1;
        // An area of 0 means the sheet gives no usable dimension, and the cell count is then not
        // checked.
        qint64 area = 0, cellCount = 0;
        SheetReader::Row row;
        int col = -1, style = 0;
        QString type, value;
        bool inValue = false, inInline = false, inPhonetic = false, hasValue = false, hasFormula = false;

        auto feed = [&]() {
            const int n = unzReadCurrentFile(m_zip, chunk.data(), static_cast<unsigned>(chunk.size()));
            if (n < 0) return false;
            if (n == 0) {
                done = true;
                return true;
            }
            // The header's size may lie: the bytes actually unpacked count.
            unpacked += n;
            if (unpacked > cap) {
                damage = kTooLarge;
                return false;
            }
            x.addData(QByteArray(chunk.constData(), n));
            return true;
        };
        // Closes the zip entry before leaving, since the same handle has to open the next part. An
        // empty reason marks a failure that broke no limit.
        auto refuse = [&](const QString& why) {
            damage = why;
            unzCloseCurrentFile(m_zip);
            return false;
        };
        if (!feed()) return refuse(damage);
        while (!stopped) {
            const auto token = x.readNext();
            if (x.hasError()) {
                // Running out of data is reported as an error, but the parser carries on where it
                // stopped once more data is added. After the last piece the same error is final:
                // the XML ends too early.
                if (x.error() == QXmlStreamReader::PrematureEndOfDocumentError && !done) {
                    if (!feed()) return refuse(damage);
                    continue;
                }
                break;
            }
            if (token == QXmlStreamReader::EndDocument) break;
            if (token == QXmlStreamReader::StartElement) {
                const auto n = x.name();
                if (n == QLatin1String("row")) {
                    const auto r = x.attributes().value(QLatin1String("r"));
                    row = {};
                    // A row without a number follows the one before it: after row 7 it is row 8.
                    row.number = r.isEmpty() ? nextRow : rowOfRef(r);
                    // rowOfRef already gives 0 for a number beyond the limit; the second test
                    // catches an unnumbered row that follows the last possible one.
                    if (row.number == 0 || row.number > kMaxRows)
                        return refuse(QStringLiteral("行号超出%1").arg(kMaxRows));
                } else if (n == QLatin1String("c")) {
                    const auto a = x.attributes();
                    const auto ref = a.value(QLatin1String("r"));
                    col = ref.isEmpty() ? static_cast<int>(row.cells.size()) : columnOfRef(ref);
                    if (col < 0 || col >= kMaxColumns) return refuse(QStringLiteral("列号超出XFD"));
                    // Empty cells count too. With a dimension of "A1:D20" the 81st cell refuses
                    // the sheet.
                    if (area > 0 && ++cellCount > area)
                        return refuse(QStringLiteral("单元格多于工作表的范围"));
                    type = a.value(QLatin1String("t")).toString();
                    // Without the attribute this is 0, the first cell style.
                    style = a.value(QLatin1String("s")).toInt();
                    value.clear();
                    hasValue = hasFormula = false;
                } else if (n == QLatin1String("v")) {
                    inValue = hasValue = true;
                } else if (n == QLatin1String("f")) {
                    hasFormula = true;
                } else if (n == QLatin1String("is")) {
                    inInline = hasValue = true;
                } else if (n == QLatin1String("rPh")) {
                    // Phonetic runs hold the reading of East Asian text. They lie inside the
                    // string element but are no part of what the cell shows.
                    inPhonetic = true;
                } else if (n == QLatin1String("dimension")) {
                    area = dimensionArea(x.attributes().value(QLatin1String("ref")));
                }
            } else if (token == QXmlStreamReader::Characters) {
                // Appended, because the parser may deliver one text in several pieces, for
                // instance where a chunk ends.
                if (inValue || (inInline && !inPhonetic)) value += x.text();
            } else if (token == QXmlStreamReader::EndElement) {
                const auto n = x.name();
                if (n == QLatin1String("v")) {
                    inValue = false;
                } else if (n == QLatin1String("is")) {
                    inInline = false;
                } else if (n == QLatin1String("rPh")) {
                    inPhonetic = false;
                } else if (n == QLatin1String("c")) {
                    // Formulas are not calculated here; only the result stored beside them is
                    // read. A formula without one would look like an empty cell, so it is marked
                    // as a fault.
                    SheetReader::Fault fault = SheetReader::Fault::None;
                    if (type == QLatin1String("e"))
                        fault = SheetReader::Fault::Error;
                    else if (hasFormula && !hasValue)
                        fault = SheetReader::Fault::FormulaWithoutValue;
                    // Kept apart from the text, so a faulty cell is reported even if it adds
                    // nothing to the cells.
                    if (fault != SheetReader::Fault::None) row.faults.emplace_back(col, fault);
                    const QString text = cellText(type, style, value);
                    // Empty cells are not padded out: a row grows only to its last cell with text.
                    if (!text.isEmpty()) {
                        while (row.cells.size() <= col) row.cells << QString();
                        row.cells[col] = text;
                    }
                } else if (n == QLatin1String("row")) {
                    trimSheetRow(row.cells);
                    // Rows without text or fault are skipped, so callers must take the position
                    // from row.number and not count calls. A row with faults alone arrives with an
                    // empty cell list.
                    if (!row.cells.isEmpty() || !row.faults.empty()) stopped = !onRow(row);
                    nextRow = row.number + 1;
                }
            }
        }
        unzCloseCurrentFile(m_zip);
        // A stop asked for by the callback is a success, even though the rest of the sheet was not
        // parsed.
        return !x.hasError() || stopped;
    }

private:
    // Opens a part for reading after its header passed the limits.
    bool openPart(const QString& name, QString& damage) {
        // The 1 asks for a case-sensitive match of the part name.
        if (unzLocateFile(m_zip, name.toUtf8().constData(), 1) != UNZ_OK) return false;
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
        const SheetReader::Limits& limits = currentLimits();
        // Refuses on the size the header claims, before anything is unpacked. feed() and
        // readPart() count the real bytes again while reading.
        if (info.uncompressed_size > static_cast<quint64>(limits.partBytes)) {
            damage = kTooLarge;
            return false;
        }
        // Small parts may compress very well, so the ratio matters only above ratioFrom. With a
        // ratio of 200, for example, 1000 packed bytes may claim at most 200000. A packed size of
        // 0 counts as 1.
        if (info.uncompressed_size > static_cast<quint64>(limits.ratioFrom) &&
            static_cast<double>(info.uncompressed_size) >
                limits.ratio * static_cast<double>(std::max<quint64>(info.compressed_size, 1))) {
            damage = kRatio;
            return false;
        }
        // On success the entry stays open, and the caller has to close it.
        return unzOpenCurrentFile(m_zip) == UNZ_OK;
    }

    // Small parts (workbook, relations, strings, styles) are read whole, within the same limits.
    bool readPart(const QString& name, QByteArray& out) {
        out.clear();
        QString damage;
        if (!openPart(name, damage)) {
            // An absent part leaves openDamage untouched; that is how open() tells it from a part
            // refused by a limit.
            if (!damage.isEmpty()) openDamage = damage;
            return false;
        }
        char buf[64 * 1024];
        int n = 0;
        while ((n = unzReadCurrentFile(m_zip, buf, sizeof buf)) > 0) {
            if (out.size() + n > currentLimits().partBytes) {
                openDamage = kTooLarge;
                // Only 0 marks a complete part. The -1 makes this stop end like a read error, so
                // the shortened content is not taken as valid.
                n = -1;
                break;
            }
            out.append(buf, n);
        }
        unzCloseCurrentFile(m_zip);
        return n == 0;
    }

    bool readSharedStrings(const QByteArray& xml) {
        QXmlStreamReader x(xml);
        QString current;
        bool inText = false, inPhonetic = false;
        while (!x.atEnd()) {
            x.readNext();
            const auto n = x.name();
            if (x.isStartElement()) {
                // One string may consist of several formatted runs, each with its own text
                // element. They are joined until the string item ends.
                if (n == QLatin1String("si")) current.clear();
                if (n == QLatin1String("t")) inText = true;
                if (n == QLatin1String("rPh")) inPhonetic = true;
            } else if (x.isCharacters() && inText && !inPhonetic) {
                current += x.text();
            } else if (x.isEndElement()) {
                if (n == QLatin1String("t")) inText = false;
                if (n == QLatin1String("rPh")) inPhonetic = false;
                // Empty strings are added as well: cells refer to a string by its position in this
                // list.
                if (n == QLatin1String("si")) m_strings << current;
            }
        }
        return !x.hasError();
    }

    bool readStyles(const QByteArray& xml) {
        QHash<int, CellKind> custom;
        QXmlStreamReader x(xml);
        bool inCellXfs = false;
        while (!x.atEnd()) {
            x.readNext();
            const auto n = x.name();
            if (x.isStartElement()) {
                const auto a = x.attributes();
                if (n == QLatin1String("numFmt")) {
                    // Workbooks list their own formats before the cell styles, so this table is
                    // filled by the time the styles below look up their ids.
                    custom.insert(a.value(QLatin1String("numFmtId")).toInt(),
                                  kindOfFormatCode(a.value(QLatin1String("formatCode")).toString()));
                } else if (n == QLatin1String("cellXfs")) {
                    inCellXfs = true;
                } else if (n == QLatin1String("xf") && inCellXfs) {
                    // The same element also occurs in the list of named styles. Cells index
                    // cellXfs alone, so counting the others would shift every style.
                    const int id = a.value(QLatin1String("numFmtId")).toInt();
                    // A format the workbook defines takes precedence over the built-in meaning of
                    // its id.
                    m_styleKinds.push_back(custom.contains(id) ? custom.value(id) : kindOfBuiltInFormat(id));
                }
            } else if (x.isEndElement() && n == QLatin1String("cellXfs")) {
                inCellXfs = false;
            }
        }
        return !x.hasError();
    }

    // Turns the raw value into text according to the cell's type; a cell with no type, or one not
    // named here, is treated as a number whose style decides between number and date.
    QString cellText(const QString& type, int style, const QString& value) const {
        if (type == QLatin1String("s")) {
            const int i = value.toInt();
            // For this type the value is a position in the shared strings; one outside the list
            // gives an empty cell.
            return i >= 0 && i < m_strings.size() ? m_strings.at(i) : QString();
        }
        // An error cell keeps its text, such as "#DIV/0!", in addition to the fault recorded for
        // it.
        if (type == QLatin1String("inlineStr") || type == QLatin1String("str") || type == QLatin1String("e"))
            return value;
        if (type == QLatin1String("b"))
            return value == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        if (value.isEmpty()) return {};
        bool ok = false;
        const double v = value.toDouble(&ok);
        // A value that is no number is passed on as it stands rather than dropped.
        if (!ok) return value;
        // A style number outside the list falls back to a plain number.
        const CellKind kind = style >= 0 && style < static_cast<int>(m_styleKinds.size())
                                  ? m_styleKinds[style]
                                  : CellKind::Number;
        // A date serial far outside the calendar is shown as the number it is.
        if (kind != CellKind::Number && !(std::abs(v) < 3e6)) return sheetNumberText(v);
        return kind == CellKind::Number ? sheetNumberText(v) : serialText(v, kind, m_date1904);
    }

    QString m_path;
    // The handle has one current entry, so a part must be closed before the next is opened.
    unzFile m_zip = nullptr;
    bool m_date1904 = false;
    QStringList m_sheetParts;
    QStringList m_strings;
    // Indexed by a cell's style number, in the order of cellXfs.
    std::vector<CellKind> m_styleKinds;
};

// ---- The old binary kind, through freexl ----
class XlsImpl : public SheetReader::Impl {
public:
    ~XlsImpl() override {
        if (m_handle) freexl_close(m_handle);
    }

    bool open(const QString& path, QStringList& names) {
        // freexl reads the whole file at once: its size is held to the same limit as a part.
        if (QFileInfo(path).size() > currentLimits().partBytes) {
            openDamage = kTooLarge;
            return false;
        }
        if (freexl_open(QFile::encodeName(path).constData(), &m_handle) != FREEXL_OK) {
            // Cleared so that the destructor does not close a handle whose opening failed.
            m_handle = nullptr;
            return false;
        }
        unsigned int count = 0;
        if (freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK || count == 0)
            return false;
        for (unsigned int i = 0; i < count; ++i) {
            const char* name = nullptr;
            if (freexl_get_worksheet_name(m_handle, static_cast<unsigned short>(i), &name) != FREEXL_OK)
                return false;
            // A sheet without a name still gets an entry, because the position in the list is the
            // sheet number readSheet expects.
            names << QString::fromUtf8(name ? name : "");
        }
        return true;
    }

    // Unlike the XML reader this one records no faults and leaves the damage text empty, so a
    // failure here is reported as an unreadable file.
    bool readSheet(int sheet, const std::function<bool(const SheetReader::Row&)>& onRow, QString&) override {
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (freexl_select_active_worksheet(m_handle, static_cast<unsigned short>(sheet)) != FREEXL_OK ||
            freexl_worksheet_dimensions(m_handle, &rows, &columns) != FREEXL_OK)
            return false;
        for (unsigned int r = 0; r < rows; ++r) {
            SheetReader::Row row;
            row.number = static_cast<int>(r) + 1;
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue cell;
                if (freexl_get_cell_value(m_handle, r, c, &cell) != FREEXL_OK) return false;
                switch (cell.type) {
                    case FREEXL_CELL_INT:
                        row.cells << QString::number(cell.value.int_value);
                        break;
                    case FREEXL_CELL_DOUBLE:
                        row.cells << sheetNumberText(cell.value.double_value);
                        break;
                    case FREEXL_CELL_TEXT:
                    case FREEXL_CELL_SST_TEXT:
                    case FREEXL_CELL_DATE:
                    case FREEXL_CELL_DATETIME:
                    case FREEXL_CELL_TIME:
                        // freexl hands over dates and times already written as text, so serialText
                        // is not needed for this kind.
                        row.cells << QString::fromUtf8(cell.value.text_value);
                        break;
                    default:
                        // Empty and unknown cells hold their place, so the following cells keep
                        // their column.
                        row.cells << QString();
                }
            }
            trimSheetRow(row.cells);
            // Blank rows are skipped but still counted in row.number. A stop by the callback ends
            // the loop and counts as success.
            if (!row.cells.isEmpty() && !onRow(row)) break;
        }
        return true;
    }

private:
    const void* m_handle = nullptr;
};

}  // namespace

SheetReader::Fault SheetReader::Row::fault(int column) const {
    // The column is zero-based, like the index into cells. Should a column have several faults,
    // the first recorded one is returned.
    for (const auto& [c, f] : faults)
        if (c == column) return f;
    return Fault::None;
}

SheetReader::Limits SheetReader::limits() { return currentLimits(); }
void SheetReader::setLimits(const Limits& limits) { currentLimits() = limits; }

SheetReader::SheetReader(const QString& path) : m_path(path) {
    const QFileInfo info(path);
    bool opened = false;
    if (info.isFile() && info.isReadable()) {
        // The suffix decides, not the content, and its case does not matter: "BOOK.XLS" goes to
        // freexl.
        if (info.suffix().toLower() == QLatin1String("xls")) {
            auto impl = std::make_unique<XlsImpl>();
            opened = impl->open(path, m_sheetNames);
            m_impl = std::move(impl);
        } else {
            auto impl = std::make_unique<XlsxImpl>(path);
            opened = impl->open(m_sheetNames);
            m_impl = std::move(impl);
        }
    }
    if (!opened) {
        // Copied before the reset below destroys its owner. Names gathered before the failure are
        // cleared too, so a reader that did not open lists no sheets.
        const QString damage = m_impl ? m_impl->openDamage : QString();
        m_sheetNames.clear();
        m_impl.reset();
        fail(damage);
    }
}

// Defined here, where Impl is a complete type and can be destroyed.
SheetReader::~SheetReader() = default;

// An empty detail means the file could not be read as a workbook; any other text is the limit it
// broke and marks it as damaged.
void SheetReader::fail(const QString& detail) {
    m_damaged = !detail.isEmpty();
    m_error = m_damaged ? damagedMessage(m_path, detail) : unreadableMessage(m_path);
}

bool SheetReader::readSheet(int sheet, const std::function<bool(const Row&)>& onRow) {
    // The message from the failed opening is left as it is.
    if (!m_impl) return false;
    QString damage;
    if (m_impl->readSheet(sheet, onRow, damage)) return true;
    fail(damage);
    return false;
}

// Drops row numbers and faults, so a row that has only faults arrives as an empty list.
bool SheetReader::readRows(int sheet, const std::function<bool(const QStringList&)>& onRow) {
    return readSheet(sheet, [&onRow](const Row& row) { return onRow(row.cells); });
}

// Takes the first row delivered, which need not be row 1, as blank rows are skipped. Returning
// false ends the reading there and still counts as success. An empty sheet and a failed read both
// give an empty list.
QStringList SheetReader::headings(int sheet) {
    QStringList first;
    const bool read = readRows(sheet, [&](const QStringList& cells) {
        first = cells;
        return false;
    });
    return read ? first : QStringList();
}

QString SheetReader::unreadableMessage(const QString& path) {
    return QStringLiteral("无法读取文件“%1”：文件已损坏，或者不是Excel工作簿！")
        .arg(QFileInfo(path).fileName());
}

QString SheetReader::damagedMessage(const QString& path, const QString& reason) {
    // Both places are filled in one pass, so a file name that itself contains "%2" is not altered
    // by the reason.
    return QStringLiteral("文件“%1”已损坏（%2），不能导入！").arg(QFileInfo(path).fileName(), reason);
}
