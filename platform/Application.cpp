#include "platform/Application.h"

#include <QDebug>

namespace {
Application::ExceptionHandler g_handler;
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        handleException(e);
    }
    return false;
}

void Application::setExceptionHandler(ExceptionHandler handler) { g_handler = std::move(handler); }

void Application::handleException(const std::exception& e) {
    if (g_handler)
        g_handler(e);
    else
        qWarning() << "unhandled:" << e.what();
}
