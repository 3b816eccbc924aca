#include "kit/GridExport.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QWidget>

#include "core/state/CommClock.h"
#include "platform/AppPaths.h"
#include "platform/DataGrid.h"
#include "platform/Prompt.h"

QString SuggestedExportPath(const QWidget& from) {
    // The window's caption and the day, so exports of different lists and days do not overwrite
    // each other; characters a file name cannot hold become "_".
    static const QRegularExpression unfit(QStringLiteral("[\\\\/:*?\"<>|\\s]"));
    QString stem = from.window()->windowTitle().trimmed();
    stem.replace(unfit, QStringLiteral("_"));
    if (stem.isEmpty()) stem = QStringLiteral("导出");
    return QDir(AppPaths::home())
        .filePath(stem + QLatin1Char('_') + Comm::Clock::todayText() + QStringLiteral(".xlsx"));
}

void ExportGridToXlsx(const DataGrid& grid) {
    QString path = Prompt::SaveFile(QStringLiteral("导出Excel表"), SuggestedExportPath(grid),
                                    QStringLiteral("Excel文件 (*.xlsx)"));
    if (path.isEmpty()) return;
    // The chosen name keeps its stem; whatever extension it was typed with becomes ".xlsx".
    const QFileInfo chosen(path);
    if (chosen.suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) != 0)
        path = chosen.dir().filePath(
            (chosen.suffix().isEmpty() ? chosen.fileName() : chosen.completeBaseName()) +
            QStringLiteral(".xlsx"));
    QString error;
    if (!grid.exportXlsx(path, &error)) Prompt::Info(error);
}
