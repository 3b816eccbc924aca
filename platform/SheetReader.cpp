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
    const QDate base = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    const double whole = std::floor(serial);
    const qint64 seconds = std::llround((serial - whole) * 86400.0);
    const QDateTime at(base.addDays(static_cast<qint64>(whole)),
                       QTime(0, 0).addSecs(static_cast<int>(seconds % 86400)));
    const QDateTime shown = seconds >= 86400 ? at.addDays(1) : at;
    if (kind == CellKind::Time) return shown.time().toString(QStringLiteral("HH:mm:ss"));
    if (kind == CellKind::DateTime || seconds != 0)
        return shown.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return shown.date().toString(QStringLiteral("yyyy-MM-dd"));
}

// What a number format code shows: a date, a time, both, or a plain number.
CellKind kindOfFormatCode(const QString& code) {
    QString c = code;
    c.remove(QRegularExpression(QStringLiteral("\"[^\"]*\"|\\\\.|_.|\\*.")));
    c.remove(QRegularExpression(QStringLiteral("\\[(?![hms]+\\])[^\\]]*\\]"),
                                QRegularExpression::CaseInsensitiveOption));
    c = c.toLower();
    if (c == QLatin1String("general")) return CellKind::Number;
    const bool date = c.contains(QLatin1Char('y')) || c.contains(QLatin1Char('d'));
    const bool time = c.contains(QLatin1Char('h')) || c.contains(QLatin1Char('s'));
    if (date && time) return CellKind::DateTime;
    if (date || (c.contains(QLatin1Char('m')) && !time)) return CellKind::Date;
    if (time) return CellKind::Time;
    return CellKind::Number;
}

CellKind kindOfBuiltInFormat(int id) {
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 36) || (id >= 50 && id <= 58)) return CellKind::Date;
    if (id == 22) return CellKind::DateTime;
    if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47)) return CellKind::Time;
    return CellKind::Number;
}

// "BC12" -> 54 (zero-based column of a cell reference).
int columnOfRef(QStringView ref) {
    int col = 0;
    for (QChar ch : ref) {
        if (ch < QLatin1Char('A') || ch > QLatin1Char('Z')) break;
        col = col * 26 + (ch.unicode() - 'A' + 1);
    }
    return col - 1;
}

void trimSheetRow(QStringList& cells) {
    while (!cells.isEmpty() && cells.last().isEmpty()) cells.removeLast();
}

}  // namespace

class SheetReader::Impl {
public:
    virtual ~Impl() = default;
    virtual bool readRows(int sheet, const std::function<bool(const QStringList&)>& onRow,
                          QString& error) = 0;
};

namespace {

// ---- Office Open XML: a zip of XML parts ----
class XlsxImpl : public SheetReader::Impl {
public:
    explicit XlsxImpl(const QString& path) : m_path(path) {}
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

        QHash<QString, QString> targets;
        QString sharedStringsPart = QStringLiteral("xl/sharedStrings.xml");
        QString stylesPart = QStringLiteral("xl/styles.xml");
        QXmlStreamReader r(rels);
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == QLatin1String("Relationship")) {
                const auto a = r.attributes();
                QString target = a.value(QLatin1String("Target")).toString();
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
                for (const auto& at : w.attributes())
                    if (at.name() == QLatin1String("id")) id = at.value().toString();  // r:id
                names << w.attributes().value(QLatin1String("name")).toString();
                m_sheetParts << targets.value(id);
            }
        }
        if (w.hasError() || names.isEmpty()) return false;

        QByteArray part;
        if (readPart(sharedStringsPart, part) && !readSharedStrings(part)) return false;
        if (readPart(stylesPart, part) && !readStyles(part)) return false;
        return true;
    }

    bool readRows(int sheet, const std::function<bool(const QStringList&)>& onRow, QString& error) override {
        if (sheet < 0 || sheet >= m_sheetParts.size() || !openPart(m_sheetParts.at(sheet))) {
            error = QStringLiteral("bad sheet");
            return false;
        }
        QXmlStreamReader x;
        QByteArray chunk(64 * 1024, Qt::Uninitialized);
        bool done = false, stopped = false;
        int nextRow = 1;
        QStringList cells;
        int col = -1, style = 0;
        QString type, value;
        bool inValue = false, inInline = false, inPhonetic = false;

        auto feed = [&]() {
            const int n = unzReadCurrentFile(m_zip, chunk.data(), chunk.size());
            if (n < 0) return false;
            if (n == 0) {
                done = true;
                return true;
            }
            x.addData(QByteArray(chunk.constData(), n));
            return true;
        };
        if (!feed()) return closeWithError(error);
        while (!stopped) {
            const auto token = x.readNext();
            if (x.hasError()) {
                if (x.error() == QXmlStreamReader::PrematureEndOfDocumentError && !done) {
                    if (!feed()) return closeWithError(error);
                    continue;
                }
                break;
            }
            if (token == QXmlStreamReader::EndDocument) break;
            if (token == QXmlStreamReader::StartElement) {
                const auto n = x.name();
                if (n == QLatin1String("row")) {
                    const int r = x.attributes().value(QLatin1String("r")).toInt();
                    for (; r > nextRow && !stopped; ++nextRow) stopped = !onRow({});
                    cells.clear();
                } else if (n == QLatin1String("c")) {
                    const auto a = x.attributes();
                    const auto ref = a.value(QLatin1String("r"));
                    col = ref.isEmpty() ? cells.size() : columnOfRef(ref);
                    type = a.value(QLatin1String("t")).toString();
                    style = a.value(QLatin1String("s")).toInt();
                    value.clear();
                } else if (n == QLatin1String("v")) {
                    inValue = true;
                } else if (n == QLatin1String("is")) {
                    inInline = true;
                } else if (n == QLatin1String("rPh")) {
                    inPhonetic = true;
                }
            } else if (token == QXmlStreamReader::Characters) {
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
                    while (cells.size() <= col) cells << QString();
                    cells[col] = cellText(type, style, value);
                } else if (n == QLatin1String("row")) {
                    trimSheetRow(cells);
                    stopped = !onRow(cells);
                    ++nextRow;
                }
            }
        }
        unzCloseCurrentFile(m_zip);
        if (x.hasError() && !stopped) {
            error = x.errorString();
            return false;
        }
        return true;
    }

private:
    bool closeWithError(QString& error) {
        unzCloseCurrentFile(m_zip);
        error = QStringLiteral("zip read");
        return false;
    }

    bool openPart(const QString& name) {
        return unzLocateFile(m_zip, name.toUtf8().constData(), 1) == UNZ_OK &&
               unzOpenCurrentFile(m_zip) == UNZ_OK;
    }

    // Small parts (workbook, relations, strings, styles) are read whole.
    bool readPart(const QString& name, QByteArray& out) {
        out.clear();
        if (!openPart(name)) return false;
        char buf[64 * 1024];
        int n = 0;
        while ((n = unzReadCurrentFile(m_zip, buf, sizeof buf)) > 0) out.append(buf, n);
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
                if (n == QLatin1String("si")) current.clear();
                if (n == QLatin1String("t")) inText = true;
                if (n == QLatin1String("rPh")) inPhonetic = true;
            } else if (x.isCharacters() && inText && !inPhonetic) {
                current += x.text();
            } else if (x.isEndElement()) {
                if (n == QLatin1String("t")) inText = false;
                if (n == QLatin1String("rPh")) inPhonetic = false;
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
                    custom.insert(a.value(QLatin1String("numFmtId")).toInt(),
                                  kindOfFormatCode(a.value(QLatin1String("formatCode")).toString()));
                } else if (n == QLatin1String("cellXfs")) {
                    inCellXfs = true;
                } else if (n == QLatin1String("xf") && inCellXfs) {
                    const int id = a.value(QLatin1String("numFmtId")).toInt();
                    m_styleKinds.push_back(custom.contains(id) ? custom.value(id) : kindOfBuiltInFormat(id));
                }
            } else if (x.isEndElement() && n == QLatin1String("cellXfs")) {
                inCellXfs = false;
            }
        }
        return !x.hasError();
    }

    QString cellText(const QString& type, int style, const QString& value) const {
        if (type == QLatin1String("s")) {
            const int i = value.toInt();
            return i >= 0 && i < m_strings.size() ? m_strings.at(i) : QString();
        }
        if (type == QLatin1String("inlineStr") || type == QLatin1String("str") || type == QLatin1String("e"))
            return value;
        if (type == QLatin1String("b"))
            return value == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        if (value.isEmpty()) return {};
        bool ok = false;
        const double v = value.toDouble(&ok);
        if (!ok) return value;
        const CellKind kind = style >= 0 && style < static_cast<int>(m_styleKinds.size())
                                  ? m_styleKinds[style]
                                  : CellKind::Number;
        return kind == CellKind::Number ? sheetNumberText(v) : serialText(v, kind, m_date1904);
    }

    QString m_path;
    unzFile m_zip = nullptr;
    bool m_date1904 = false;
    QStringList m_sheetParts;
    QStringList m_strings;
    std::vector<CellKind> m_styleKinds;
};

// ---- The old binary kind, through freexl ----
class XlsImpl : public SheetReader::Impl {
public:
    ~XlsImpl() override {
        if (m_handle) freexl_close(m_handle);
    }

    bool open(const QString& path, QStringList& names) {
        if (freexl_open(QFile::encodeName(path).constData(), &m_handle) != FREEXL_OK) {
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
            names << QString::fromUtf8(name ? name : "");
        }
        return true;
    }

    bool readRows(int sheet, const std::function<bool(const QStringList&)>& onRow, QString& error) override {
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (freexl_select_active_worksheet(m_handle, static_cast<unsigned short>(sheet)) != FREEXL_OK ||
            freexl_worksheet_dimensions(m_handle, &rows, &columns) != FREEXL_OK) {
            error = QStringLiteral("bad sheet");
            return false;
        }
        for (unsigned int r = 0; r < rows; ++r) {
            QStringList cells;
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue cell;
                if (freexl_get_cell_value(m_handle, r, c, &cell) != FREEXL_OK) {
                    error = QStringLiteral("bad cell");
                    return false;
                }
                switch (cell.type) {
                    case FREEXL_CELL_INT:
                        cells << QString::number(cell.value.int_value);
                        break;
                    case FREEXL_CELL_DOUBLE:
                        cells << sheetNumberText(cell.value.double_value);
                        break;
                    case FREEXL_CELL_TEXT:
                    case FREEXL_CELL_SST_TEXT:
                    case FREEXL_CELL_DATE:
                    case FREEXL_CELL_DATETIME:
                    case FREEXL_CELL_TIME:
                        cells << QString::fromUtf8(cell.value.text_value);
                        break;
                    default:
                        cells << QString();
                }
            }
            trimSheetRow(cells);
            if (!onRow(cells)) break;
        }
        return true;
    }

private:
    const void* m_handle = nullptr;
};

}  // namespace

SheetReader::SheetReader(const QString& path) : m_path(path) {
    const QFileInfo info(path);
    bool opened = false;
    if (info.isFile() && info.isReadable()) {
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
        m_sheetNames.clear();
        m_impl.reset();
        m_error = unreadableMessage(path);
    }
}

SheetReader::~SheetReader() = default;

bool SheetReader::readRows(int sheet, const std::function<bool(const QStringList&)>& onRow) {
    if (!m_impl) return false;
    QString detail;
    if (m_impl->readRows(sheet, onRow, detail)) return true;
    m_error = unreadableMessage(m_path);
    return false;
}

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
