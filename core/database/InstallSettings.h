#pragma once
#include <QString>

// The installation file <home>/velmora.ini, shared by both programs. It holds where the database is
// and the installation's database password (never logged). Created with defaults, mode 0600.
struct InstallSettings {
    QString driver = QStringLiteral("sqlite");  // sqlite | postgresql
    QString host = QStringLiteral("127.0.0.1");
    int port = 5432;
    QString name = QStringLiteral("jxc");
    QString registryName = QStringLiteral("codeinfo");
    QString user = QStringLiteral("velmora");
    QString password = QStringLiteral("qv7315");  // shops are told to change it

    bool isPostgres() const { return driver.compare(QLatin1String("postgresql"), Qt::CaseInsensitive) == 0; }

    static QString filePath();
    // Reads the file, writing it with the defaults first when it is missing. Driver is sqlite or
    // postgresql in any letter case; anything else throws DatabaseUnusable naming the setting.
    static InstallSettings load();
    void save() const;
};
