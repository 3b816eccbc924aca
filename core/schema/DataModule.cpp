#include "core/schema/DataModule.h"

#include <QFile>
#include <QFileInfo>

#include "core/database/CommErrors.h"
#include "core/database/DBO.h"
#include "core/database/InstallSettings.h"
#include "core/schema/DComm.h"
#include "platform/AppPaths.h"
#include "platform/Application.h"
#include "platform/ProgramExit.h"
#include "platform/Prompt.h"

TF_DataModule* F_DataModule = nullptr;

TF_DataModule::TF_DataModule(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("F_DataModule"));
    Application::setExceptionHandler(&TF_DataModule::ApplicationEvents1Exception);
    // The account-set registry is opened by the window that needs it, so a damaged registry never
    // stops a start, and the terminal never touches it.
    const InstallSettings install = InstallSettings::load();
    const bool onServer = install.isPostgres();
    const QString file = AppPaths::path(QStringLiteral("data/jxc.db"));
    const bool newFile = !onServer && !QFileInfo::exists(file);
    try {
        try {
            DBO::ConnectDatabase(QStringLiteral("jxc.db"), DBO::IfMissing::Create, install);
        } catch (const DatabaseUnusable&) {
            throw;
        } catch (const DbError& e) {
            if (onServer) throw ServerUnavailable(e.text(), e.statement());
            throw;
        }
        DComm::EnsureDatabase();
    } catch (...) {
        // A start that failed leaves no half-made database for the next one to take as its own.
        if (newFile) {
            DBO::DisconnectDatabase();
            for (const char* suffix : {"", "-wal", "-shm", "-journal"})
                QFile::remove(file + QLatin1String(suffix));
        }
        throw;
    }
    F_DataModule = this;
}

TF_DataModule::~TF_DataModule() {
    if (F_DataModule == this) F_DataModule = nullptr;
}

void TF_DataModule::ApplicationEvents1Exception(const std::exception& e) {
    if (dynamic_cast<const ServerUnavailable*>(&e)) {
        Prompt::Info(QStringLiteral("无法连接数据库服务器，系统将退出！"));
        ProgramExit::terminate(1);
        return;
    }
    if (auto* unusable = dynamic_cast<const DatabaseUnusable*>(&e)) {
        Prompt::Info(unusable->text());
        ProgramExit::terminate(1);
        return;
    }
    if (auto* db = dynamic_cast<const DbError*>(&e); db && db->failure() != DbFailure::Statement) {
        // The database itself failed (disk, lock, connection): one sentence the cashier can act on; the
        // driver's words are for whoever reads the log. The program goes on.
        qWarning("database failure: %s [%s]", db->what(), qPrintable(db->statement()));
        Prompt::Info(db->sentence());
        return;
    }
    QString text;
    if (auto* refusal = dynamic_cast<const Comm::Refusal*>(&e))
        text = refusal->message();
    else
        text = QString::fromUtf8(e.what());
    const QString lowered = text.toLower();
    if (lowered.contains(QLatin1String("jxc.db"))) {
        Prompt::Info(QStringLiteral("数据库格式不可识别！\r\n\r\n系统将退出！"));
        ProgramExit::terminate(1);
        return;
    }
    Prompt::Info(lowered);
}

#include "moc_DataModule.cpp"
