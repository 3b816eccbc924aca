#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// Reads the workbooks that imports take: ".xls" (the old binary kind, by the lower-cased
// extension) and any other name as an Office Open XML workbook. Every cell comes as the text the
// user sees: numbers without a trailing ".0", dates as "yyyy-MM-dd" (with the time when there is
// one). Rows are handed over one at a time, so a long sheet is never held in memory twice.
// A damaged or foreign file is reported through errorText() in words a shop user understands.
class SheetReader {
public:
    explicit SheetReader(const QString& path);
    ~SheetReader();
    SheetReader(const SheetReader&) = delete;
    SheetReader& operator=(const SheetReader&) = delete;

    // Whether the workbook opened and its sheet list could be read.
    bool ok() const { return m_error.isEmpty(); }
    QString errorText() const { return m_error; }

    QStringList sheetNames() const { return m_sheetNames; }

    // Calls onRow for every row of the sheet from the first, empty rows included (so row numbers
    // stay those of the sheet); a row ends at its last non-empty cell. onRow returns false to stop.
    // Returns false (and sets errorText) when the sheet cannot be read to its end.
    bool readRows(int sheet, const std::function<bool(const QStringList& cells)>& onRow);

    // The first row of the sheet (the headings of an import); empty on failure.
    QStringList headings(int sheet = 0);

    // Message of a workbook that cannot be read.
    static QString unreadableMessage(const QString& path);

    class Impl;

private:
    QString m_path;
    QString m_error;
    QStringList m_sheetNames;
    std::unique_ptr<Impl> m_impl;
};
