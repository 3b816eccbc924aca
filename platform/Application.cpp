#include "platform/Application.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "platform/Prompt.h"

namespace {
Application::ExceptionHandler g_exceptionHandler;
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    // Calendars, spin boxes and standard dialogs name months and days in Chinese whatever the
    // machine's own language is.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    installChineseTranslations();
}

bool Application::installChineseTranslations() {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_zh_CN"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        handleException(e);
    }
    return false;
}

void Application::setExceptionHandler(ExceptionHandler handler) { g_exceptionHandler = std::move(handler); }

void Application::handleException(const std::exception& e) {
    // Before the data module installs its handler (the splash), the text is simply shown.
    if (g_exceptionHandler)
        g_exceptionHandler(e);
    else
        Prompt::Info(QString::fromUtf8(e.what()));
}
