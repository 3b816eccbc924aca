#pragma once
// Text files for programs that read the shop's Chinese ANSI code page (GB18030) instead of UTF-8.
#include <QByteArray>
#include <QString>

namespace AnsiText {

// The text in GB18030, converted by the C library's iconv. Throws std::runtime_error when the
// conversion is not available or a character cannot be written.
QByteArray Encode(const QString& text);

}  // namespace AnsiText
