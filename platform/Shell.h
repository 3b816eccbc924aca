#pragma once
// Opens files and web addresses with the desktop's own programs (the browser, the HTML viewer).
// Tests replace the desktop so nothing is launched.
#include <QUrl>
#include <functional>

namespace Shell {

// Hands the address to the desktop; false when nothing could take it. A local file that does not
// exist is not handed on: the user is told it is missing.
bool Open(const QUrl& url);

using Handler = std::function<bool(const QUrl&)>;
// Replaces the desktop (tests). nullptr restores it. Returns the previous handler.
Handler setHandler(Handler handler);

}  // namespace Shell
