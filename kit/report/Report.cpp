/*
 * Holds one template, its variables and its line rows, and turns them into a printout, a preview
 * or a PDF. All three outputs lay the pages out with prepare(), give the device the paper size and
 * zero margins, then paint page by page. Loading a template empties the whole object first, so
 * variables and lines have to be set after it. Two globals shared by all reports, a folder and a
 * job list, send print() to PDF files while the folder is set.
 */
#include "kit/report/Report.h"

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/AppPaths.h"
#include "platform/Modal.h"
#include "platform/Prompt.h"

namespace {

QString g_captureFolder;
std::vector<Report::PrintJob> g_jobs;

// A paper name is looked up among Qt's page size keys, such as "A4"; an empty or unmatched name
// falls back to the measured size in millimetres.
QPageSize pageSizeOf(const ReportModel::PreparedReport& r) {
    if (!r.paperName.isEmpty()) {
        for (int id = 0; id < QPageSize::LastPageSize; ++id) {
            const auto pid = static_cast<QPageSize::PageSizeId>(id);
            if (QPageSize::key(pid) == r.paperName) return QPageSize(pid);
        }
    }
    // Rolls and other custom paper keep their exact size instead of snapping to a standard one.
    return QPageSize(r.paper, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

}  // namespace

bool Report::loadTemplate(const QString& fileName) {
    const QString path = AppPaths::inside(QStringLiteral("report"), fileName);
    if (path.isEmpty()) {
        *this = Report();
        // Set after the reset above, which also empties m_error.
        m_error = QStringLiteral("报表模板文件名“%1”不正确。").arg(fileName);
        return false;
    }
    return loadFromFile(path);
}

bool Report::loadFromFile(const QString& path) {
    *this = Report();
    // The report is already empty here, so a failed load leaves m_loaded false and no trace of the
    // earlier template.
    ReportModel::ReportTemplate t;
    if (!ReportModel::LoadTemplate(path, t, &m_error)) return false;
    setTemplate(std::move(t));
    return true;
}

// The template's own variables replace any set before, while lines already bound stay.
void Report::setTemplate(ReportModel::ReportTemplate t) {
    m_template = std::move(t);
    m_vars = m_template.variables;
    m_loaded = true;
    m_error.clear();
}

// Changes only the template now held: a later load drops it. Negative values become 0, which the
// layout takes as no fixed limit.
void Report::setLinesPerPage(int n) {
    for (ReportModel::Band& band : m_template.bands)
        if (band.kind == ReportModel::BandKind::MasterData) band.rowsPerPage = std::max(0, n);
}

void Report::setLines(const DBO::Query& query) {
    m_lines = query.sql.isEmpty() ? DBO::Rows() : DBO::OpenSelectSql(query.sql, query.params);
}

ReportModel::PreparedReport Report::prepare() const {
    return ReportModel::Prepare(m_template, m_vars, m_lines);
}

// The layout has already added the template's margins to every position, so the device must add
// none of its own.
void Report::preparePrinter(QPrinter& printer, const ReportModel::PreparedReport& prepared) {
    printer.setFullPage(true);
    printer.setPageSize(pageSizeOf(prepared));
    printer.setPageOrientation(prepared.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    printer.setDocName(prepared.title);
}

void Report::render(QPrinter& printer, const ReportModel::PreparedReport& prepared) {
    QPainter painter;
    if (!painter.begin(&printer)) return;
    // begin() opens the first page itself, so three pages need only two newPage() calls.
    for (int i = 0; i < static_cast<int>(prepared.pages.size()); ++i) {
        if (i > 0) printer.newPage();
        ReportModel::PaintPage(painter, prepared, i);
    }
    painter.end();
}

void Report::preview(QWidget* parent) {
    const ReportModel::PreparedReport prepared = prepare();
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, prepared);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("dlgPrintPreview"));
    dialog.setWindowTitle(prepared.title.isEmpty() ? QStringLiteral("打印预览") : prepared.title);
    // The dialog asks for painting again whenever its view changes; the pages are laid out once
    // and outlive the dialog, which is declared after them.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&prepared](QPrinter* target) { render(*target, prepared); });
    Modal::Show(dialog);
}

bool Report::print(int copies, bool showDialog, QWidget* parent, const QString& printerName) {
    if (copies <= 0) return false;
    const ReportModel::PreparedReport prepared = prepare();
    QPrinter printer(QPrinter::HighResolution);
    // Capturing comes before the printer check, so it works with no printer installed; the first
    // file is job1.pdf.
    if (!g_captureFolder.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(
            QDir(g_captureFolder).filePath(QStringLiteral("job%1.pdf").arg(g_jobs.size() + 1)));
    } else if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        Prompt::Info(QStringLiteral("没有找到可用的打印机，请先安装打印机。"));
        return false;
    } else if (!printerName.isEmpty())
        printer.setPrinterName(printerName);
    preparePrinter(printer, prepared);
    printer.setCopyCount(copies);
    if (showDialog) {
        QPrintDialog dialog(&printer, parent);
        dialog.setObjectName(QStringLiteral("dlgPrint"));
        if (Modal::Show(dialog) != QDialog::Accepted) return false;
    }
    render(printer, prepared);
    // The copy count is read back from the printer because the dialog may have changed it.
    if (!g_captureFolder.isEmpty())
        g_jobs.push_back({printer.outputFileName(), printer.copyCount(), prepared.title});
    return true;
}

bool Report::exportPdf(const QString& file) {
    const ReportModel::PreparedReport prepared = prepare();
    QPdfWriter writer(file);
    // PaintPage scales by the device's resolution, so this sets the fineness, not the printed
    // size.
    writer.setResolution(600);
    writer.setTitle(prepared.title);
    writer.setCreator(QStringLiteral("Velmora"));
    writer.setPageSize(pageSizeOf(prepared));
    writer.setPageOrientation(prepared.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    QPainter painter;
    if (!painter.begin(&writer)) {
        m_error = QStringLiteral("无法写入文件“%1”。").arg(file);
        return false;
    }
    for (int i = 0; i < static_cast<int>(prepared.pages.size()); ++i) {
        if (i > 0) writer.newPage();
        ReportModel::PaintPage(painter, prepared, i);
    }
    painter.end();
    return true;
}

int Report::installShippedTemplates() {
    return AppPaths::installShipped(QStringLiteral(":/report"), QStringLiteral("report"));
}

// Emptying the list also restarts the file numbers at 1.
void Report::capturePrintsInto(const QString& folder) {
    g_captureFolder = folder;
    g_jobs.clear();
}

const std::vector<Report::PrintJob>& Report::printJobs() { return g_jobs; }
