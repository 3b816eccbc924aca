#pragma once
// Receipts for printers without a driver: the prepared pages rendered as black-and-white raster images
// (ESC/POS "GS v 0") in the printer's dot width, then a feed and a cut.
#include <QByteArray>
#include <QImage>

#include "kit/report/ReportEngine.h"

namespace EscPosRaster {

// Print widths in dots at 8 dots per mm: 384 for 58 mm paper, 576 for 80 mm.
inline constexpr int kDots58 = 384;
inline constexpr int kDots80 = 576;

// Page `index` painted `dots` wide (its height in proportion), one bit a dot: black where painted.
QImage PageImage(const ReportModel::PreparedReport& report, int index, int dots);

// A whole job: initialise, every page as raster bands, feed, cut; `copies` times over.
QByteArray Job(const ReportModel::PreparedReport& report, int dots, int copies = 1);

}  // namespace EscPosRaster
