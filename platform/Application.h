#pragma once
#include <QApplication>
#include <exception>
#include <functional>

// The application object of both programs: every exception that escapes an event handler is routed
// to one handler (the data module's) instead of ending the program, and Qt's own texts and the default
// locale (month and day names) are Chinese.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    using ExceptionHandler = std::function<void(const std::exception&)>;
    static void setExceptionHandler(ExceptionHandler handler);
    // Routes an exception caught elsewhere (start-up, guarded slots) through the same handler; without
    // one its text is shown under "系统提示".
    static void handleException(const std::exception& e);

    // Qt's own Chinese texts for the standard buttons, dialogs and context menus; false when the
    // translations are not installed (the texts then stay English).
    static bool installChineseTranslations();
};
