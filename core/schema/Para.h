#pragma once
#include <QString>

// Product information. These are constants of this system, so the schema's default rows never depend
// on the splash having run; SetProductInfo only marks them as fixed for the run.
namespace Para {

inline const QString makerShortName = QStringLiteral("Sennaro");
inline const QString makerFullName = QStringLiteral("森纳罗软件");
inline const QString makerCompanyName = QStringLiteral("森纳罗软件工作室");
inline const QString makerPhone = QStringLiteral("400-000-0000");
inline const QString makerUrl = QStringLiteral("https://velmora.example.invalid");
inline const QString versionText = QStringLiteral("2021V2");

}  // namespace Para
