#pragma once
// A window's report: load a template from report/, set variables, bind the lines, then preview,
// print (with or without the printer dialog, n copies) or write a PDF.
//
//     Report report;
//     if (!report.loadTemplate(Comm::purchasePrintTemplate)) { Prompt::Info(report.error()); return; }
//     Comm::SetPrintVariables(report.variables(), number, "cgjh");
//     report.setLines(DBO::OpenSelectSql(q.sql, q.params));
//     report.preview();
#include <QString>
#include <vector>

#include "core/database/DBO.h"
#include "core/posting/CommPrint.h"
#include "kit/report/ReportEngine.h"
#include "kit/report/ReportTemplate.h"

class QPrinter;
class QWidget;

class Report {
public:
    Report() = default;

    // Empties the report, then loads report/<fileName> of the program home. False (and error()
    // names the file) when it is missing or not a template.
    bool loadTemplate(const QString& fileName);
    bool loadFromFile(const QString& path);
    // Uses a template built in code (the built-in list reports).
    void setTemplate(ReportModel::ReportTemplate t);
    bool isLoaded() const { return m_loaded; }
    const QString& error() const { return m_error; }
    const ReportModel::ReportTemplate& reportTemplate() const { return m_template; }

    // The template's own variables after loading; SetPrintVariables and the windows add theirs.
    Comm::PrintVariables& variables() { return m_vars; }
    void setVariable(const QString& name, const QString& value) { m_vars.set(name, value); }

    // The lines dataset the data band lists (Q_GoodsPrin).
    void setLines(const DBO::Rows& rows) { m_lines = rows; }
    void setLines(const DBO::Query& query);  // opens the statement
    void closeLines() { m_lines = DBO::Rows(); }
    const DBO::Rows& lines() const { return m_lines; }

    // A new page after every n lines (the settings' fixed lines per printed page); 0: as they fit.
    void setLinesPerPage(int n);

    // The pages as they would print.
    ReportModel::PreparedReport prepare() const;

    // Shows the preview, from which the user prints.
    void preview(QWidget* parent = nullptr);
    // Prints `copies` copies (nothing for 0 or less). Without the dialog to the default printer;
    // with it, the user may choose the printer and copies or cancel. False when nothing printed.
    // `printerName` names the queue (empty: the default printer).
    bool print(int copies = 1, bool showDialog = false, QWidget* parent = nullptr,
               const QString& printerName = QString());
    // Writes every page to a PDF file.
    bool exportPdf(const QString& file);

    // Copies each shipped default template that report/ of the program home lacks; what the shop
    // changed is never overwritten. Returns how many were copied.
    static int installShippedTemplates();

    // Tests: every print job goes to a PDF file in `folder` instead of a printer (empty: printers
    // again). printJobs() lists the jobs since.
    struct PrintJob {
        QString file;
        int copies = 0;
        QString title;
    };
    static void capturePrintsInto(const QString& folder);
    static const std::vector<PrintJob>& printJobs();

private:
    static void preparePrinter(QPrinter& printer, const ReportModel::PreparedReport& prepared);
    static void render(QPrinter& printer, const ReportModel::PreparedReport& prepared);

    ReportModel::ReportTemplate m_template;
    Comm::PrintVariables m_vars;
    DBO::Rows m_lines;
    QString m_error;
    bool m_loaded = false;
};
