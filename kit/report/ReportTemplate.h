#pragma once
// A report template: our own band layout kept as XML in report/<name>.fr3.
//
//   <report title="采购进货单" dataset="Q_GoodsPrin">
//     <page size="A4" orientation="portrait" left="10" top="10" right="10" bottom="10"/>
//     <page width="58" height="auto" .../>            a roll: the page is as long as its content
//     <font family="DejaVu Sans" size="9"/>            default font (Han characters: Noto Sans CJK SC)
//     <variables><variable name="title">商品报损单</variable></variables>
//     <band type="reportTitle|pageHeader|columnHeader|groupHeader|masterData|groupFooter|summary|pageFooter"
//           height="8" stretch="1" columns="3" rowsperpage="10"
//           condition="[Q_GoodsPrin.&quot;gc_name&quot;]">
//       <text x="0" y="0" w="40" h="6" align="left|center|right" valign="top|middle|bottom" size="9"
//             bold="1" italic="1" underline="1" wrap="1" stretch="1" hideempty="1" border="lrtb"
//             format="0.00" color="#000000" fill="#eeeeee">[comName] 第[Page]页</text>
//       <line x1="0" y1="6" x2="190" y2="6" width="0.3" style="dash"/>
//       <frame x="0" y="0" w="190" h="20" width="0.3"/>
//       <barcode x="0" y="0" w="40" h="12" type="ean13|code128" text="1">[Q_GoodsPrin."g_sptm"]</barcode>
//       <qrcode x="0" y="0" w="20" h="20">[url]</qrcode>
//       <image x="0" y="0" w="20" h="20" src="picture/logo.png"/>
//     </band>
//   </report>
//
// Lengths are millimetres. Fields in texts: [variable], [Dataset."field"], [Page], [TotalPages],
// [Date], [Time], [Line] (row number, empty on a blank filler row), [SUM(Dataset."field")], [COUNT]; a
// field may carry its own display pattern after a bar: [Q_GoodsPrin."jh_sl"|0.##].
#include <QColor>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

#include "core/posting/CommPrint.h"

namespace ReportModel {

// Latin letters and digits come from a Latin font and Han characters from the CJK fallback: with the
// CJK font first, the PDF's text layer loses digits that follow Latin letters ("CJ2403..." reads "CJ").
inline const QString kLatinFont = QStringLiteral("DejaVu Sans");
inline const QString kCjkFont = QStringLiteral("Noto Sans CJK SC");

struct FontSpec {
    QString family = kLatinFont;
    double size = 9;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

enum class ObjectKind { Text, Line, Frame, Barcode, QrCode, Image };

struct ReportObject {
    ObjectKind kind = ObjectKind::Text;
    QRectF rect;   // within the band; for a line x/y are the start and the size the way to the end
    QString text;  // text with fields; the data of a barcode or QR code; the file of an image
    FontSpec font;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool wrap = false;
    bool stretch = false;    // grows its band to fit its wrapped text
    bool hideEmpty = false;  // left out when every field in it is empty ("备注：" of a receipt)
    QString borders;         // any of "l", "r", "t", "b"
    double lineWidth = 0.2;
    bool dashed = false;  // lines and borders
    QString format;       // display pattern of numbers or dates
    QColor color = Qt::black;
    QColor fill;          // invalid: no fill
    QString barcodeType;  // "ean13" or "code128"
    bool barcodeText = true;
};

enum class BandKind {
    ReportTitle,
    PageHeader,
    ColumnHeader,
    GroupHeader,
    MasterData,
    GroupFooter,
    Summary,
    PageFooter
};

struct Band {
    BandKind kind = BandKind::MasterData;
    double height = 0;
    bool stretch = false;
    int columns = 1;      // master data: labels side by side across the page
    int rowsPerPage = 0;  // master data: a new page after this many rows (0: as they fit)
    QString condition;    // group header: the fields whose value starts a new group
    std::vector<ReportObject> objects;
};

struct ReportTemplate {
    QString title;
    QString dataset = QStringLiteral("Q_GoodsPrin");
    QString paperName;       // "A4", "A5", ... or empty for a custom size
    QSizeF paper{210, 297};  // portrait width x height in mm; height 0 = as long as the content
    bool landscape = false;
    QMarginsF margins{10, 10, 10, 10};
    FontSpec font;
    Comm::PrintVariables variables;  // the template's own variables
    std::vector<Band> bands;

    // Width and height of the page as printed (landscape swaps them); height 0 for a roll.
    QSizeF pageSize() const;
    const Band* band(BandKind kind) const;
};

// Reads a template file. On failure returns false and puts a message naming the file into `error`.
bool LoadTemplate(const QString& path, ReportTemplate& out, QString* error);
// Parses template XML (`source` names it in messages).
bool ParseTemplate(const QByteArray& xml, const QString& source, ReportTemplate& out, QString* error);

}  // namespace ReportModel
