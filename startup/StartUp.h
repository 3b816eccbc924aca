#pragma once
#include <QString>
#include <functional>

class QWidget;

using MainWindowFactory = std::function<QWidget*()>;

// The start of both programs: single-instance guard, then StartProgram. Returns the exit code.
int RunProgram(int argc, char** argv, const QString& lockName, const MainWindowFactory& createMainWindow);

// After the guard, with the application object in place: splash, main window, data module (which opens
// the database), then the event loop when `runEventLoop`. A failure while opening the database goes
// through the application-wide handler and gives a non-zero result; the main window is never shown. A
// main window that opens after a login (OpensAfterLogin) shows only when the login was accepted; an
// error before or during the login ends the program.
int StartProgram(const MainWindowFactory& createMainWindow, bool runEventLoop = true);
