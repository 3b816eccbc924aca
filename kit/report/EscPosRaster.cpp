#include "kit/report/EscPosRaster.h"

#include <QPainter>
#include <algorithm>

namespace EscPosRaster {

namespace {

// Printers take raster images in bands; 255 rows keeps within the smallest buffers.
constexpr int kBandRows = 255;

void appendWord(QByteArray& out, int value) {
    out.append(char(value & 0xff));
    out.append(char((value >> 8) & 0xff));
}

void appendImage(QByteArray& out, const QImage& image) {
    const int bytesPerRow = (image.width() + 7) / 8;
    for (int top = 0; top < image.height(); top += kBandRows) {
        const int rows = std::min(kBandRows, image.height() - top);
        out.append("\x1d\x76\x30\x00", 4);
        appendWord(out, bytesPerRow);
        appendWord(out, rows);
        for (int y = top; y < top + rows; ++y) {
            const uchar* line = image.constScanLine(y);
            for (int b = 0; b < bytesPerRow; ++b) {
                uchar byte = 0;
                for (int bit = 0; bit < 8; ++bit) {
                    const int x = b * 8 + bit;
                    if (x < image.width() && line[x] < 128) byte |= uchar(0x80 >> bit);
                }
                out.append(char(byte));
            }
        }
    }
}

}  // namespace

QImage PageImage(const ReportModel::PreparedReport& report, int index, int dots) {
    const QSizeF mm = report.pageSize();
    if (mm.width() <= 0 || dots <= 0) return {};
    // The page at true size fills the dot width: the image's resolution is what makes it so.
    const double dotsPerMm = dots / mm.width();
    const int height = std::max(1, int(mm.height() * dotsPerMm + 0.5));
    QImage image(dots, height, QImage::Format_RGB32);
    image.setDotsPerMeterX(int(dotsPerMm * 1000 + 0.5));
    image.setDotsPerMeterY(int(dotsPerMm * 1000 + 0.5));
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        ReportModel::PaintPage(painter, report, index);
    }
    return image.convertToFormat(QImage::Format_Grayscale8);
}

QByteArray Job(const ReportModel::PreparedReport& report, int dots, int copies) {
    QByteArray out;
    for (int c = 0; c < copies; ++c) {
        out.append("\x1b\x40", 2);  // initialise
        for (int i = 0; i < int(report.pages.size()); ++i) appendImage(out, PageImage(report, i, dots));
        out.append("\x1b\x64\x04", 3);      // feed four lines past the cutter
        out.append("\x1d\x56\x42\x00", 4);  // feed and partial cut
    }
    return out;
}

}  // namespace EscPosRaster
