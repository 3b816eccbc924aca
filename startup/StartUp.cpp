#include "startup/StartUp.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <memory>
#include <optional>

#include "core/schema/DataModule.h"
#include "kit/report/Report.h"
#include "platform/AppPaths.h"
#include "platform/Application.h"
#include "platform/FirstShow.h"
#include "platform/Modal.h"
#include "platform/ProgramExit.h"
#include "platform/Prompt.h"
#include "platform/SingleInstance.h"
#include "startup/Loading.h"

namespace {
// Support reads standard error; the user reads the message that follows.
void tellSupport(const QString& text) { std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData()); }
}  // namespace

int RunProgram(int argc, char** argv, const QString& lockName, const MainWindowFactory& createMainWindow) {
    QStringList args;
    for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    if (!AppPaths::init(args)) {
        tellSupport(QStringLiteral("usage: %1 [--home DIR]").arg(QFileInfo(args.value(0)).fileName()));
        return 2;
    }

    // Before anything else: a second copy ends silently, without even opening a display.
    SingleInstance guard(lockName, AppPaths::home());
    const SingleInstance::Result lock = guard.tryLock();
    if (lock == SingleInstance::Result::HeldByAnother) return 0;

    std::optional<Application> app;
    if (!QCoreApplication::instance()) app.emplace(argc, argv);  // tests bring their own
    if (lock == SingleInstance::Result::Unwritable) {
        tellSupport(QStringLiteral("cannot write %1").arg(guard.fileName()));
        const QString folder = QDir::toNativeSeparators(AppPaths::home());
        Prompt::Info(QStringLiteral("程序文件夹%1无法写入，系统将退出！").arg(folder));
        return 1;
    }
    return StartProgram(createMainWindow);
}

int StartProgram(const MainWindowFactory& createMainWindow, bool runEventLoop) {
    // A new program home gets the shipped report templates, help pages and import templates; a
    // shop's own edits stay.
    Report::installShippedTemplates();
    AppPaths::installShipped(QStringLiteral(":/help"), QString());
    AppPaths::installShipped(QStringLiteral(":/模板文件"), QStringLiteral("模板文件"));
    {
        TF_Loading splash;
        Modal::Show(splash);
    }

    std::unique_ptr<QWidget> mainWindow(createMainWindow());
    try {
        new TF_DataModule(qApp);
    } catch (const std::exception& e) {
        // The driver's reason (never a statement or a value) first, then the fixed message.
        tellSupport(QString::fromUtf8(e.what()));
        Application::handleException(e);
        return ProgramExit::requested() ? ProgramExit::requestedCode() : 1;
    }
    if (ProgramExit::requested()) return ProgramExit::requestedCode();

    if (auto* loginFirst = dynamic_cast<OpensAfterLogin*>(mainWindow.get())) {
        // Nobody may reach the main window without a login: a failure before or during it ends the
        // program, with the window never shown.
        try {
            loginFirst->openAfterLogin();
        } catch (const std::exception& e) {
            tellSupport(QString::fromUtf8(e.what()));
            Application::handleException(e);
            if (!ProgramExit::requested()) ProgramExit::terminate(1);
        }
        if (ProgramExit::requested()) {
            mainWindow->hide();
            return ProgramExit::requestedCode();
        }
    } else {
        mainWindow->show();
    }
    if (!runEventLoop) return 0;
    const int rc = QApplication::exec();
    mainWindow.reset();
    return rc;
}
