#include "core/database/InstallSettings.h"

#include <QFile>
#include <QSettings>

#include "core/database/DbError.h"
#include "platform/AppPaths.h"
#include "platform/OwnerOnly.h"

QString InstallSettings::filePath() { return AppPaths::path(QStringLiteral("velmora.ini")); }

InstallSettings InstallSettings::load() {
    InstallSettings s;
    if (!QFile::exists(filePath())) {
        s.save();
        return s;
    }
    // it holds the database password: keep it readable by its owner only, also when written by hand
    QFile::setPermissions(filePath(), QFile::ReadOwner | QFile::WriteOwner);
    QSettings ini(filePath(), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Database"));
    const QString driver = ini.value(QStringLiteral("Driver"), s.driver).toString().trimmed();
    // A typo must not leave a till running on a new, empty local database.
    s.driver = driver.toLower();
    if (s.driver != QLatin1String("sqlite") && s.driver != QLatin1String("postgresql"))
        throw DatabaseUnusable(
            QStringLiteral("安装文件%1中的设置 [Database] Driver=%2 无效，只能是 sqlite 或 "
                           "postgresql！\r\n\r\n系统将退出！")
                .arg(filePath(), driver));
    s.host = ini.value(QStringLiteral("Host"), s.host).toString().trimmed();
    s.port = ini.value(QStringLiteral("Port"), s.port).toInt();
    s.name = ini.value(QStringLiteral("Name"), s.name).toString().trimmed();
    s.registryName = ini.value(QStringLiteral("RegistryName"), s.registryName).toString().trimmed();
    s.user = ini.value(QStringLiteral("User"), s.user).toString().trimmed();
    s.password = ini.value(QStringLiteral("Password"), s.password).toString();
    if (s.port <= 0) s.port = 5432;
    return s;
}

void InstallSettings::save() const {
    {
        // Owner-only from its first byte: the file is written beside and renamed into place.
        const OwnerOnlyFiles ownerOnly;
        QSettings ini(filePath(), QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("Database"));
        ini.setValue(QStringLiteral("Driver"), driver);
        ini.setValue(QStringLiteral("Host"), host);
        ini.setValue(QStringLiteral("Port"), port);
        ini.setValue(QStringLiteral("Name"), name);
        ini.setValue(QStringLiteral("RegistryName"), registryName);
        ini.setValue(QStringLiteral("User"), user);
        ini.setValue(QStringLiteral("Password"), password);
        ini.endGroup();
        ini.sync();
    }
    // it holds the database password
    QFile::setPermissions(filePath(), QFile::ReadOwner | QFile::WriteOwner);
}
