/*
 * Turns report datasets into workbooks, one dataset per file. WriteDailyReportFiles chooses the
 * datasets by its flags and hands each to writeDataset, which runs the query and lets the sheet
 * writer pull the values through a cell callback. Each path is recorded before its file is
 * written, so after an exception the run can delete its output and pass the error on.
 */
#include "core/posting/DailyReports.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <stdexcept>

#include "core/money/CommCommission.h"
#include "core/posting/ReportSets.h"
#include "platform/XlsxWriter.h"

namespace DailyReports {

namespace {

// The dataset's rows under its visible columns, numbers as numbers in the column's pattern.
void writeDataset(const QString& path, const ReportSets::Dataset& set) {
    const DBO::Rows rows = DBO::OpenSelectSql(set.sql, set.params);
    XlsxWriter::Table table;
    std::vector<int> fieldOf;
    std::vector<bool> numeric;
    for (const ReportSets::Column& c : set.columns) {
        // Two units per character plus two, at least 10: a caption of 6 characters gets 14, one of
        // 3 gets 10.
        const double width = std::max<double>(10, c.caption.size() * 2 + 2);
        table.columns.push_back({c.caption, ReportSets::PatternOf(c.format), width, QString()});
        fieldOf.push_back(rows.fieldIndex(c.field));
        numeric.push_back(c.format != ReportSets::Format::Text);
        // Stops here because the cell callback would otherwise index the row with -1.
        if (fieldOf.back() < 0) throw DbError(QStringLiteral("%1 has no field %2").arg(set.name, c.field));
    }
    table.rowCount = rows.count();
    table.cell = [&](int r, int c) -> QVariant {
        const QVariant& v = rows.data[static_cast<size_t>(r)][fieldOf[static_cast<size_t>(c)]];
        if (numeric[static_cast<size_t>(c)]) return v.isNull() ? QVariant(0.0) : QVariant(v.toDouble());
        return v.isNull() ? QVariant(QString()) : QVariant(v.toString());
    };
    QString error;
    if (!XlsxWriter::Write(path, table, &error)) throw std::runtime_error(error.toStdString());
}

}  // namespace

QStringList WriteDailyReportFiles(const QString& folder, const QString& from, const QString& to,
                                  const QString& operatorName, bool fj1, bool fj2, bool fj3, bool fj4) {
    QStringList written;  // including the one being written, so a failure removes it too
    const QDir dir(folder);
    auto write = [&](const QString& fileName, const ReportSets::Dataset& set) {
        written << dir.filePath(fileName);
        writeDataset(written.back(), set);
    };
    try {
        if (fj1) write(QStringLiteral("商品销售汇总表.xlsx"), ReportSets::Q_Sptj2(from, to));
        if (fj2) write(QStringLiteral("商品销售分类统计表.xlsx"), ReportSets::Q_Sptj3(from, to));
        if (fj3) {
            // Must run before the next dataset is read: Q_Xstj5 is given only the operator, so the
            // period takes effect through the rows computed here.
            Comm::BuildCommissionRows(operatorName, from, to);
            write(QStringLiteral("业务员业绩统计.xlsx"), ReportSets::Q_Xstj5(operatorName));
            write(QStringLiteral("销售退货单据表.xlsx"), ReportSets::Q_Lsxsd(from, to));
        }
        if (fj4) write(QStringLiteral("入库日报.xlsx"), ReportSets::Q_GhsDJ(from, to));
    } catch (...) {
        for (const QString& path : written) QFile::remove(path);
        throw;
    }
    return written;
}

}  // namespace DailyReports
