#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Reads the workbooks that imports take: ".xls" (the old binary kind, by the lower-cased
// extension) and any other name as an Office Open XML workbook. Every cell comes as the text the
// user sees: numbers without a trailing ".0", dates as "yyyy-MM-dd" (with the time when there is
// one). Rows are handed over one at a time, so a long sheet is never held in memory twice.
// A damaged or foreign file is reported through errorText() in words a shop user understands.
// What no spreadsheet program writes (a column beyond XFD, a row beyond 1,048,576, a part that
// unpacks beyond the limit or at an absurd ratio, more cells than the sheet's dimension holds) is
// refused as damaged before anything is allocated for it.
class SheetReader {
public:
    // A cell that holds no value: a formula saved without its result, or an error such as "#N/A"
    // (its text is the error's text).
    enum class Fault { None, FormulaWithoutValue, Error };
    struct Row {
        int number = 0;  // the sheet's own row number, from 1
        QStringList cells;
        std::vector<std::pair<int, Fault>> faults;  // zero-based column, fault
        Fault fault(int column) const;
    };
    // How far a workbook may unpack: bytes of one part, and the ratio of unpacked to packed bytes
    // for parts larger than ratioFrom.
    struct Limits {
        qint64 partBytes = 100LL * 1024 * 1024;
        double ratio = 250;
        qint64 ratioFrom = 1024 * 1024;
    };
    static Limits limits();
    static void setLimits(const Limits& limits);  // tests lower them

    explicit SheetReader(const QString& path);
    ~SheetReader();
    SheetReader(const SheetReader&) = delete;
    SheetReader& operator=(const SheetReader&) = delete;

    // Whether the workbook opened and its sheet list could be read.
    bool ok() const { return m_error.isEmpty(); }
    QString errorText() const { return m_error; }
    // Whether the file is a workbook that breaks the limits above (errorText says how).
    bool damaged() const { return m_damaged; }

    QStringList sheetNames() const { return m_sheetNames; }

    // Calls onRow for every row of the sheet that holds a cell, in order; rows missing from the
    // sheet are not made up. A row ends at its last non-empty cell. onRow returns false to stop.
    // Returns false (and sets errorText) when the sheet cannot be read to its end.
    bool readSheet(int sheet, const std::function<bool(const Row& row)>& onRow);
    // The same with the cells only.
    bool readRows(int sheet, const std::function<bool(const QStringList& cells)>& onRow);

    // The first row of the sheet (the headings of an import); empty on failure.
    QStringList headings(int sheet = 0);

    // Message of a workbook that cannot be read.
    static QString unreadableMessage(const QString& path);
    // Message of a workbook refused as damaged, with the reason.
    static QString damagedMessage(const QString& path, const QString& reason);

    class Impl;

private:
    void fail(const QString& detail);

    QString m_path;
    QString m_error;
    bool m_damaged = false;
    QStringList m_sheetNames;
    std::unique_ptr<Impl> m_impl;
};
