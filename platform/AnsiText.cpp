/*
 * Converts UTF-8 to GB18030 through a fixed buffer, looping until iconv has used up the input.
 */
#include "platform/AnsiText.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace AnsiText {

QByteArray Encode(const QString& text) {
    iconv_t cd = iconv_open("GB18030", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("无法转换为GB18030编码。");
    QByteArray in = text.toUtf8();
    QByteArray out;
    char* src = in.data();
    size_t srcLeft = static_cast<size_t>(in.size());
    char buffer[4096];
    while (srcLeft > 0) {
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        const size_t done = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        // Appended before the error check: E2BIG only means the buffer is full, so these bytes
        // count and the next round continues from where iconv left src.
        out.append(buffer, static_cast<qsizetype>(sizeof buffer - dstLeft));
        if (done == static_cast<size_t>(-1) && errno != E2BIG) {
            iconv_close(cd);
            throw std::runtime_error("文本含有无法转换为GB18030编码的字符。");
        }
    }
    iconv_close(cd);
    return out;
}

}  // namespace AnsiText
