#include "startup/StartUp.h"

#include <memory>

#include "core/DataModule.h"
#include "platform/AppPaths.h"
#include "platform/Application.h"
#include "platform/Modal.h"
#include "platform/ProgramExit.h"
#include "platform/SingleInstance.h"
#include "startup/Loading.h"

int RunProgram(int argc, char** argv, const QString& lockName, const MainWindowFactory& createMainWindow) {
    QStringList args;
    for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    AppPaths::init(args);

    // Before anything else: a second copy ends silently, without even opening a display.
    SingleInstance guard(lockName, AppPaths::home());
    if (!guard.tryLock()) return 0;

    Application app(argc, argv);
    return StartProgram(createMainWindow);
}

int StartProgram(const MainWindowFactory& createMainWindow, bool runEventLoop) {
    {
        TF_Loading splash;
        Modal::Show(splash);
    }

    std::unique_ptr<QWidget> mainWindow(createMainWindow());
    try {
        new TF_DataModule(qApp);
    } catch (const std::exception& e) {
        Application::handleException(e);
        return ProgramExit::requested() ? ProgramExit::requestedCode() : 1;
    }
    if (ProgramExit::requested()) return ProgramExit::requestedCode();

    mainWindow->show();
    if (!runEventLoop) return 0;
    const int rc = QApplication::exec();
    mainWindow.reset();
    return rc;
}
