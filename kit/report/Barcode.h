#pragma once
// Barcodes drawn by the report engine: EAN-13 and Code 128 as rows of modules, QR codes as a
// square of modules.
#include <QString>
#include <vector>

namespace Barcode {

// Modules of an EAN-13 code, '1' dark and '0' light, guards included (95 modules). Takes 12 digits
// (the check digit is added) or 13 with a correct check digit; anything else gives empty text.
// `shown` receives the 13 digits.
QString Ean13Modules(const QString& digits, QString* shown = nullptr);

// Modules of a Code 128 code (start, data, check symbol, stop). All-digit data of even length uses
// code set C, other printable ASCII code set B; data with other characters gives empty text.
QString Code128Modules(const QString& data);

// A QR code of the text (UTF-8, error correction M): size x size modules, row by row, true dark.
// Empty when the text is empty or too long.
struct QrMatrix {
    int size = 0;
    std::vector<bool> dark;
    bool at(int row, int col) const { return dark[static_cast<size_t>(row * size + col)]; }
};
QrMatrix QrEncode(const QString& text);

}  // namespace Barcode
