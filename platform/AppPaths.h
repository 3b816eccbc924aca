#pragma once
#include <QString>
#include <QStringList>

// The program home: everything that lives "beside the program" (data/, report/, Layout/, tmp/ ...).
namespace AppPaths {

// Decides the home from `--home DIR`, else VELMORA_HOME, else the executable's folder.
// Works before a QCoreApplication exists, so the single-instance lock can come first.
// False for a usage error (`--home` without a folder).
bool init(const QStringList& args);

// Sets the home directly (tests use a temporary folder).
void setHome(const QString& dir);

// The home folder, absolute, without a trailing slash.
QString home();

// home() + "/" + relative.
QString path(const QString& relative);

// Joins a folder under the home with a name that comes from user data; refuses (returns empty text)
// when the result would leave that folder ("../", absolute names, symbolic links leading out).
QString inside(const QString& folder, const QString& name);

// Copies every file of the program's built-in resource folder `shipped` (":/report") that the home's
// folder `folder` ("report", "" for the home itself) lacks; a file the shop changed is never
// overwritten, a deleted one comes back. Returns how many were copied.
int installShipped(const QString& shipped, const QString& folder);

}  // namespace AppPaths
