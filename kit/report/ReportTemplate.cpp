/*
 * Turns template XML into a ReportTemplate in one forward pass of a pull parser. LoadTemplate
 * reads the file and gives its bytes to ParseTemplate, which walks the children of the root
 * element; readBand and readObject take over inside a band. Missing or unreadable numbers fall
 * back to defaults and unknown elements are skipped, while an unknown band type, malformed XML or
 * a bad paper size fails the whole parse. The result grows in a local template and is moved out on
 * success, so the caller's object keeps its old contents after a failure.
 */
#include "kit/report/ReportTemplate.h"

#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QXmlStreamReader>

namespace ReportModel {

QSizeF ReportTemplate::pageSize() const { return landscape ? QSizeF(paper.height(), paper.width()) : paper; }

// Gives the first band of that kind in file order. The pointer leads into `bands`, so it must not
// be kept across a change to that vector.
const Band* ReportTemplate::band(BandKind kind) const {
    for (const Band& b : bands)
        if (b.kind == kind) return &b;
    return nullptr;
}

namespace {

using Attrs = QXmlStreamAttributes;

// The whole trimmed value must be a number with a decimal point: "12.5" is read, while "12mm" or
// an empty value gives the fallback. An explicit "0" is kept.
double num(const Attrs& a, const char* name, double fallback) {
    const QString v = a.value(QLatin1String(name)).toString().trimmed();
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : fallback;
}

// The fallback covers a missing or empty value only. Other text counts as false, so "yes" switches
// off even a flag whose fallback is true.
bool flag(const Attrs& a, const char* name, bool fallback) {
    const QString v = a.value(QLatin1String(name)).toString().trimmed();
    if (v.isEmpty()) return fallback;
    return v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

QString str(const Attrs& a, const char* name) { return a.value(QLatin1String(name)).toString(); }

// `f` arrives filled with the inherited font and only the attributes present change it. When both
// names are given, "family" wins over "font" because it is read last.
void readFont(const Attrs& a, FontSpec& f) {
    if (a.hasAttribute(QLatin1String("font"))) f.family = str(a, "font");
    if (a.hasAttribute(QLatin1String("family"))) f.family = str(a, "family");
    f.size = num(a, "size", f.size);
    f.bold = flag(a, "bold", f.bold);
    f.italic = flag(a, "italic", f.italic);
    f.underline = flag(a, "underline", f.underline);
}

const std::pair<const char*, BandKind> kBandNames[] = {
    {"reportTitle", BandKind::ReportTitle},   {"pageHeader", BandKind::PageHeader},
    {"columnHeader", BandKind::ColumnHeader}, {"groupHeader", BandKind::GroupHeader},
    {"masterData", BandKind::MasterData},     {"groupFooter", BandKind::GroupFooter},
    {"summary", BandKind::Summary},           {"pageFooter", BandKind::PageFooter},
};

const std::pair<const char*, ObjectKind> kObjectNames[] = {
    {"text", ObjectKind::Text},       {"line", ObjectKind::Line},     {"frame", ObjectKind::Frame},
    {"barcode", ObjectKind::Barcode}, {"qrcode", ObjectKind::QrCode}, {"image", ObjectKind::Image},
};

// Missing or unknown words give left and middle, the same as the defaults in ReportObject.
Qt::Alignment alignment(const Attrs& a) {
    const QString h = str(a, "align");
    const QString v = str(a, "valign");
    Qt::Alignment out = h == QLatin1String("center")  ? Qt::AlignHCenter
                        : h == QLatin1String("right") ? Qt::AlignRight
                                                      : Qt::AlignLeft;
    out |= v == QLatin1String("top")      ? Qt::AlignTop
           : v == QLatin1String("bottom") ? Qt::AlignBottom
                                          : Qt::AlignVCenter;
    return out;
}

void readPage(const Attrs& a, ReportTemplate& t) {
    const QString size = str(a, "size").trimmed();
    if (!size.isEmpty()) {
        // Matches the paper key without regard to case. A name that is not found leaves the paper
        // as it was, A4 size by default.
        for (int id = 0; id < QPageSize::LastPageSize; ++id) {
            const auto pid = static_cast<QPageSize::PageSizeId>(id);
            if (QPageSize::key(pid).compare(size, Qt::CaseInsensitive) == 0) {
                t.paperName = QPageSize::key(pid);
                t.paper = QPageSize::size(pid, QPageSize::Millimeter);
                break;
            }
        }
    }
    // Own measures come after the named size, so they override it, and they clear the name because
    // the paper is now a custom one. For example, size="A4" with width="58" gives 58 x 297 and no
    // name.
    if (a.hasAttribute(QLatin1String("width"))) {
        t.paperName.clear();
        t.paper.setWidth(num(a, "width", t.paper.width()));
    }
    if (a.hasAttribute(QLatin1String("height"))) {
        t.paperName.clear();
        const QString h = str(a, "height").trimmed();
        // "auto" is stored as 0, the mark of a roll. It needs its own test, since num() would fall
        // back to the present height.
        t.paper.setHeight(h == QLatin1String("auto") ? 0 : num(a, "height", t.paper.height()));
    }
    // The paper itself stays portrait here; pageSize() does the swapping.
    t.landscape = str(a, "orientation") == QLatin1String("landscape");
    t.margins = QMarginsF(num(a, "left", t.margins.left()), num(a, "top", t.margins.top()),
                          num(a, "right", t.margins.right()), num(a, "bottom", t.margins.bottom()));
}

// Must be called on the object's start element and leaves the reader on its end element, which the
// loop in readBand relies on. The attributes are copied first because reading the text moves the
// reader on.
bool readObject(QXmlStreamReader& x, ObjectKind kind, const FontSpec& font, Band& band) {
    const Attrs a = x.attributes();
    ReportObject o;
    o.kind = kind;
    o.font = font;
    readFont(a, o.font);
    if (kind == ObjectKind::Line) {
        // A missing end coordinate equals the start one, so a vertical line needs no x2. From (0,
        // 6) to (190, 6) the rect becomes x 0, y 6, width 190, height 0; a line drawn leftwards or
        // upwards has a negative size.
        const double x1 = num(a, "x1", 0), y1 = num(a, "y1", 0);
        o.rect = QRectF(x1, y1, num(a, "x2", x1) - x1, num(a, "y2", y1) - y1);
    } else {
        o.rect = QRectF(num(a, "x", 0), num(a, "y", 0), num(a, "w", 0), num(a, "h", 0));
    }
    o.align = alignment(a);
    o.wrap = flag(a, "wrap", false);
    o.stretch = flag(a, "stretch", false);
    o.hideEmpty = flag(a, "hideempty", false);
    o.borders = str(a, "border") == QLatin1String("all") ? QStringLiteral("lrtb") : str(a, "border");
    // "width" is the thickness of the stroke here, while the width of a box is "w". A text object
    // can also give it as "linewidth", which then wins.
    o.lineWidth = num(a, "width", kind == ObjectKind::Line || kind == ObjectKind::Frame ? 0.3 : 0.2);
    if (kind == ObjectKind::Text && a.hasAttribute(QLatin1String("linewidth")))
        o.lineWidth = num(a, "linewidth", 0.2);
    o.dashed = str(a, "style") == QLatin1String("dash");
    o.format = str(a, "format");
    if (a.hasAttribute(QLatin1String("color"))) o.color = QColor(str(a, "color"));
    if (a.hasAttribute(QLatin1String("fill"))) o.fill = QColor(str(a, "fill"));
    o.barcodeType = str(a, "type").toLower();
    o.barcodeText = flag(a, "text", true);
    // Reading the text also consumes the end tag, and text inside child elements is included
    // instead of raising an error. An image takes its file from "src" and needs the skip below to
    // reach the same place.
    o.text =
        kind == ObjectKind::Image ? str(a, "src") : x.readElementText(QXmlStreamReader::IncludeChildElements);
    if (kind == ObjectKind::Image) x.skipCurrentElement();
    band.objects.push_back(std::move(o));
    return true;
}

bool readBand(QXmlStreamReader& x, const FontSpec& font, ReportTemplate& t, QString* why) {
    const Attrs a = x.attributes();
    Band band;
    const QString type = str(a, "type");
    bool known = false;
    for (const auto& [name, kind] : kBandNames) {
        if (type == QLatin1String(name)) {
            band.kind = kind;
            known = true;
        }
    }
    // Leaves the reader in the middle of the band, which is harmless because the caller stops
    // parsing once `why` is set.
    if (!known) {
        *why = QStringLiteral("未知的区域类型“%1”").arg(type);
        return false;
    }
    band.height = num(a, "height", 0);
    band.stretch = flag(a, "stretch", false);
    // Fractions are cut off and small values raised to the limit: 2.9 columns become 2, and 0 or
    // -1 become 1. Rows per page may be 0, which means no fixed number.
    band.columns = std::max(1, static_cast<int>(num(a, "columns", 1)));
    band.rowsPerPage = std::max(0, static_cast<int>(num(a, "rowsperpage", 0)));
    band.condition = str(a, "condition");
    // The loop ends at the band's own end tag. This works only if each child is consumed up to its
    // end tag, whether it is read or skipped.
    while (x.readNextStartElement()) {
        bool done = false;
        for (const auto& [name, kind] : kObjectNames) {
            if (x.name() == QLatin1String(name)) {
                readObject(x, kind, font, band);
                done = true;
                break;
            }
        }
        if (!done) x.skipCurrentElement();
    }
    t.bands.push_back(std::move(band));
    return true;
}

}  // namespace

bool ParseTemplate(const QByteArray& xml, const QString& source, ReportTemplate& out, QString* error) {
    ReportTemplate t;
    QXmlStreamReader x(xml);
    QString why;
    if (!x.readNextStartElement() || x.name() != QLatin1String("report")) {
        why = QStringLiteral("不是报表模板");
    } else {
        t.title = str(x.attributes(), "title");
        if (x.attributes().hasAttribute(QLatin1String("dataset"))) t.dataset = str(x.attributes(), "dataset");
        while (why.isEmpty() && x.readNextStartElement()) {
            if (x.name() == QLatin1String("page")) {
                readPage(x.attributes(), t);
                x.skipCurrentElement();
            } else if (x.name() == QLatin1String("font")) {
                readFont(x.attributes(), t.font);
                x.skipCurrentElement();
            } else if (x.name() == QLatin1String("variables")) {
                while (x.readNextStartElement()) {
                    if (x.name() == QLatin1String("variable")) {
                        const QString name = str(x.attributes(), "name");
                        // This call accepts plain text only; a child element inside a variable
                        // raises a reader error, which fails the parse below.
                        t.variables.set(name, x.readElementText());
                    } else {
                        x.skipCurrentElement();
                    }
                }
            } else if (x.name() == QLatin1String("band")) {
                // Objects inherit the default font as read so far, so a font element placed after
                // a band does not reach that band.
                if (!readBand(x, t.font, t, &why)) break;
            } else {
                x.skipCurrentElement();
            }
        }
    }
    // The loops above stop in the same way at the end of the root and on broken XML, so the reader
    // must be asked which it was. A reason already found is kept.
    if (why.isEmpty() && x.hasError()) why = x.errorString();
    // Height 0 passes because it means a roll as long as its content; width 0 does not.
    if (why.isEmpty() && (t.paper.width() <= 0 || t.paper.height() < 0))
        why = QStringLiteral("纸张大小不正确");
    if (!why.isEmpty()) {
        if (error) *error = QStringLiteral("报表模板文件“%1”格式不正确：%2").arg(source, why);
        return false;
    }
    out = std::move(t);
    return true;
}

// A missing file is reported with its full path, so the user sees where it was looked for; the
// later messages carry only the file name.
bool LoadTemplate(const QString& path, ReportTemplate& out, QString* error) {
    const QString shown = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.exists()) {
        if (error)
            *error = QStringLiteral("找不到报表模板文件“%1”。").arg(QFileInfo(path).absoluteFilePath());
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("报表模板文件“%1”无法读取：%2").arg(shown, file.errorString());
        return false;
    }
    return ParseTemplate(file.readAll(), shown, out, error);
}

}  // namespace ReportModel
