/*
 * Edits a report template as XML and repaints its pages as the text changes. FormActivate() loads
 * the text and a sample document, btnPreviewClick() parses the text and lays it out into
 * m_prepared, and showPage() paints one page of that result. Text that does not parse leaves
 * m_prepared alone, so paging and resizing go on with the last good layout. Saving goes through
 * the same parser first. Layout and saving write their own status lines, so a caller with another
 * message sets it afterwards.
 */
#include "reports/ReportDesigner.h"

#include <QEvent>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "core/state/CommArgs.h"
#include "kit/Kept.h"
#include "kit/report/PrintDocument.h"
#include "kit/report/Report.h"
#include "kit/report/ReportTemplate.h"
#include "platform/AppPaths.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/Prompt.h"

namespace {

// A template without a file of its own and without a shipped default: one empty A4 portrait page.
const char* const kBlankTemplate =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<report title=\"%1\" dataset=\"Q_GoodsPrin\">\n"
    "  <page size=\"A4\" orientation=\"portrait\" left=\"10\" top=\"10\" right=\"10\" bottom=\"10\"/>\n"
    "  <band type=\"reportTitle\" height=\"12\">\n"
    "    <text x=\"0\" y=\"0\" w=\"190\" h=\"10\" align=\"center\" size=\"14\" bold=\"1\">[title]</text>\n"
    "  </band>\n"
    "  <band type=\"masterData\" height=\"6\">\n"
    "  </band>\n"
    "</report>\n";

// The document templates: their family (the file's stem without its variant digit), the number prefix
// of the documents they print and where those documents' heads are.
struct SampleSource {
    // Compared with the file's stem after templateFamily() has removed the variant digit.
    const char* family;
    // Completed with "%" to find the kind's document numbers, as in "CJ%".
    const char* prefix;
    const char* table;
    const char* numberColumn;
};
// The order matters where a family has two rows: bsby takes the newest BS document and turns to BY
// when there is none to use.
const SampleSource kSampleSources[] = {
    {"cgjh", "CJ", "jxc_jhd", "j_sn"},      {"cgth", "CT", "jxc_thd", "gl_djh"},
    {"spxs", "XS", "jxc_lsxsd", "gl_djh"},  {"xsth", "XT", "jxc_xsthd", "gl_djh"},
    {"kcdbd", "DB", "jxc_kcdbd", "gl_djh"}, {"kcpdd", "PD", "jxc_kcpd", "gl_djh"},
    {"cfd", "CF", "jxc_cfd", "gl_djh"},     {"kbd", "KB", "jxc_kbd", "gl_djh"},
    {"bsby", "BS", "jxc_bsd", "gl_djh"},    {"bsby", "BY", "jxc_byd", "gl_djh"},
};

QString templateFamily(const QString& file) {
    QString stem = file.section(QLatin1Char('.'), 0, 0);
    // Removes one closing 2 or 4, so "cgjh2.xml" and "cgjh4.xml" both give "cgjh"; other digits
    // stay part of the family.
    if (stem.endsWith(QLatin1Char('2')) || stem.endsWith(QLatin1Char('4'))) stem.chop(1);
    return stem;
}

// The upper limit of the preview's resolution; showPage() goes below it when the view is narrow.
constexpr double kPreviewDpi = 96;
constexpr int kPreviewDelayMs = 400;

}  // namespace

TF_ReportDesigner::TF_ReportDesigner(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_ReportDesigner"));
    setWindowTitle(QStringLiteral("报表设计"));
    resize(1180, 720);
    FormBuilder ui(this);
    lblFile = ui.make<QLabel>("lblFile");
    ui.add(lblFile);

    auto* split = new QSplitter(Qt::Horizontal, this);
    memXml = new QPlainTextEdit(split);
    memXml->setObjectName(QStringLiteral("memXml"));
    memXml->setLineWrapMode(QPlainTextEdit::NoWrap);
    memXml->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Without this, Tab would not be available for typing an indent.
    keepTabAsText(memXml);  // indents the template's XML
    auto* right = new QWidget(split);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto* pageBar = new QHBoxLayout;
    auto* btnPrior = new QPushButton(QStringLiteral("上一页"), right);
    btnPrior->setObjectName(QStringLiteral("btnPrior"));
    // Keeps Enter from pressing the paging button, which Qt does in a dialog with auto-default
    // buttons.
    btnPrior->setAutoDefault(false);
    auto* btnNext = new QPushButton(QStringLiteral("下一页"), right);
    btnNext->setObjectName(QStringLiteral("btnNext"));
    btnNext->setAutoDefault(false);
    lblPage = new QLabel(right);
    lblPage->setObjectName(QStringLiteral("lblPage"));
    pageBar->addWidget(btnPrior);
    pageBar->addWidget(btnNext);
    pageBar->addWidget(lblPage, 1);
    rightLayout->addLayout(pageBar);
    scrPreview = new QScrollArea(right);
    scrPreview->setObjectName(QStringLiteral("scrPreview"));
    scrPreview->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scrPreview->setBackgroundRole(QPalette::Dark);
    imgPreview = new QLabel;
    imgPreview->setObjectName(QStringLiteral("imgPreview"));
    // The label is made without a parent because the scroll area takes ownership here. The area
    // does not resize it, so showPage() sets its size.
    scrPreview->setWidget(imgPreview);
    // The viewport is watched rather than the window, because moving the splitter changes the
    // page's room as well.
    scrPreview->viewport()->installEventFilter(this);
    rightLayout->addWidget(scrPreview, 1);
    split->addWidget(memXml);
    split->addWidget(right);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    ui.add(split, 1);

    lblStatus = ui.make<QLabel>("lblStatus");
    lblStatus->setWordWrap(true);
    ui.add(lblStatus);

    auto* btnPreview = ui.button("btnPreview", QStringLiteral("刷新预览"));
    btnSave = ui.button("btnSave", QStringLiteral("保存(F5)"));
    auto* btnExit = ui.button("btnExit", QStringLiteral("退出(Esc)"));

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(kPreviewDelayMs);
    Guarded::connect(m_timer, &QTimer::timeout, this, &TF_ReportDesigner::btnPreviewClick);
    // Starting a running timer begins the wait again, so a run of keystrokes leads to one layout,
    // 400 ms after the last of them.
    Guarded::connect(memXml, &QPlainTextEdit::textChanged, this, [this] { m_timer->start(); });
    Guarded::connect(btnPreview, &QPushButton::clicked, this, &TF_ReportDesigner::btnPreviewClick);
    Guarded::connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    Guarded::connect(btnExit, &QPushButton::clicked, this, [this] { reject(); });
    Guarded::connect(btnPrior, &QPushButton::clicked, this, [this] { showPage(m_page - 1); });
    Guarded::connect(btnNext, &QPushButton::clicked, this, [this] { showPage(m_page + 1); });
}

void TF_ReportDesigner::FormActivate() {
    m_file = Comm::argExtra.trimmed();
    // An empty path marks a name that cannot be used; saving, and the question on leaving, both
    // test for it.
    m_path = AppPaths::inside(QStringLiteral("report"), m_file);
    m_page = 0;
    // Drops the pages of the template opened before, so a resize cannot paint them under the new
    // file name.
    m_prepared = {};
    lblFile->setText(QStringLiteral("模板文件：report/%1").arg(m_file));
    setWindowTitle(QStringLiteral("报表设计 - %1").arg(m_file));
    btnSave->setEnabled(!m_path.isEmpty());
    if (m_path.isEmpty()) {
        memXml->clear();
        setStatus(QStringLiteral("报表模板文件名“%1”不正确。").arg(m_file), true);
        return;
    }
    QString note;
    QByteArray text;
    QFile file(m_path);
    if (file.open(QIODevice::ReadOnly)) {
        text = file.readAll();
    } else {
        // A missing template starts from the one shipped with the programs, else from an empty page;
        // the file is written at the first save.
        QFile shipped(QStringLiteral(":/report/") + m_file);
        // The default is looked up in the program's resources under the same file name.
        if (shipped.open(QIODevice::ReadOnly)) {
            text = shipped.readAll();
            note = QStringLiteral("模板文件不存在，已从系统默认模板开始，保存后建立。");
        } else {
            // The stem becomes the title of the blank page: "abc.xml" gives "abc".
            text = QString::fromLatin1(kBlankTemplate).arg(m_file.section(QLatin1Char('.'), 0, 0)).toUtf8();
            note = QStringLiteral("模板文件不存在，已从空白模板（A4纵向）开始，保存后建立。");
        }
    }
    // Has to come before the preview, which reads m_sample, m_sampleKind and m_lines.
    loadSample();
    {
        // Loading would otherwise emit textChanged and start the timer, and the late second
        // preview would overwrite the note about the missing file.
        const QSignalBlocker quiet(memXml);
        memXml->setPlainText(QString::fromUtf8(text));
    }
    // The loaded text counts as unchanged even when it came from a default, so leaving at once
    // asks nothing and creates no file.
    memXml->document()->setModified(false);
    btnPreviewClick();
    // Set after the preview, which writes a status of its own.
    if (!note.isEmpty()) setStatus(note, false);
    memXml->setFocus();
}

void TF_ReportDesigner::loadSample() {
    // Cleared first, so a template that matches no family or finds no document does not show the
    // previous template's data.
    m_sample.clear();
    m_sampleKind.clear();
    m_lines = DBO::Rows();
    const QString family = templateFamily(m_file);
    for (const SampleSource& s : kSampleSources) {
        if (family != QLatin1String(s.family)) continue;
        // Table and column names come from the constant table above; the pattern is bound as a
        // value. The highest id is taken as the newest document.
        const QString number =
            DBO::QueryValue(QStringLiteral("SELECT %1 FROM %2 WHERE %1 LIKE ? ORDER BY id DESC LIMIT 1")
                                .arg(QLatin1String(s.numberColumn), QLatin1String(s.table)),
                            {QLatin1String(s.prefix) + QLatin1Char('%')});
        // No document of this prefix yet: the loop goes on to a further row of the same family.
        if (number.isEmpty()) continue;
        const std::optional<DocPrint::DocumentKind> kind = DocPrint::KindOfNumber(number);
        if (!kind) continue;
        m_sample = number;
        m_sampleKind = kind->variablesKind;
        const DBO::Query lines = Comm::BuildPrintLinesSql(number, kind->linesKind, false);
        // Without a statement the lines stay empty, but the document's number and kind still fill
        // the variables.
        if (!lines.sql.isEmpty()) m_lines = DBO::OpenSelectSql(lines.sql, lines.params);
        return;
    }
}

void TF_ReportDesigner::btnPreviewClick() {
    // A refresh by button or after saving makes the waiting one needless.
    m_timer->stop();
    ReportModel::ReportTemplate t;
    QString error;
    if (!ReportModel::ParseTemplate(memXml->toPlainText().toUtf8(), m_file, t, &error)) {
        setStatus(error + QStringLiteral("（预览保持上次正确的内容）"), true);
        return;
    }
    // A fresh report for each layout, so nothing carries over from the previous text. Template,
    // variables and lines must all be in place before prepare() lays out the pages.
    Report report;
    report.setTemplate(std::move(t));
    if (!m_sample.isEmpty()) Comm::SetPrintVariables(report.variables(), m_sample, m_sampleKind);
    report.setLines(m_lines);
    m_prepared = report.prepare();
    // Stays on the page being viewed and falls back to the last one when the edit made the report
    // shorter: from page index 4 to 2 when three pages remain.
    showPage(std::min(m_page, static_cast<int>(m_prepared.pages.size()) - 1));
    setStatus(m_sample.isEmpty() ? QStringLiteral("预览：模板自带的内容，没有单据数据。")
                                 : QStringLiteral("预览：单据 %1 的内容。").arg(m_sample),
              false);
}

void TF_ReportDesigner::showPage(int index) {
    const int pages = static_cast<int>(m_prepared.pages.size());
    // Clamping makes the paging buttons harmless at both ends, and an empty report gives page 0.
    m_page = std::clamp(index, 0, std::max(0, pages - 1));
    lblPage->setText(pages ? QStringLiteral("第 %1 页，共 %2 页").arg(m_page + 1).arg(pages)
                           : QStringLiteral("没有页面"));
    if (!pages) {
        imgPreview->clear();
        return;
    }
    const QSizeF mm = m_prepared.pageSize();
    // A page that reports no height is drawn 297 mm high.
    const double height = mm.height() > 0 ? mm.height() : 297;
    // The whole width of the page in view, never larger than on paper.
    const int room = scrPreview->viewport()->width() - 24;  // room for the vertical scroll bar
    // A view 524 wide leaves 500 pixels, so a page of 210 mm is drawn at about 60.5 dpi and fills
    // them. A view of 900 would allow about 106 dpi and is held to 96, making the page 794 pixels
    // wide. Below 30 dpi the page stops shrinking and has to be scrolled sideways.
    const double dpi = std::clamp(room * 25.4 / mm.width(), 30.0, kPreviewDpi);
    QImage image(QSize(qRound(mm.width() / 25.4 * dpi), qRound(height / 25.4 * dpi)), QImage::Format_RGB32);
    // Gives the image the resolution it is drawn at, so that font sizes in points shrink with the
    // page. It is set before the painter starts on the image.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    // A new QImage holds undefined pixels until it is filled.
    image.fill(Qt::white);
    QPainter painter(&image);
    ReportModel::PaintPage(painter, m_prepared, m_page);
    painter.end();
    imgPreview->setPixmap(QPixmap::fromImage(image));
    imgPreview->resize(image.size());
}

bool TF_ReportDesigner::btnSaveClick() {
    if (m_path.isEmpty()) return false;
    const QByteArray text = memXml->toPlainText().toUtf8();
    ReportModel::ReportTemplate t;
    QString error;
    // The bytes checked are the very ones written below. On failure the message is shown and the
    // text stays in the editor, still marked as modified.
    if (!ReportModel::ParseTemplate(text, m_file, t, &error)) {
        Prompt::Info(error + QStringLiteral("\n模板没有保存，请改正后再保存。"));
        return false;
    }
    // Written whole or not at all: a failed write leaves the old template as it was.
    QSaveFile out(m_path);
    // The tests run in order: open, write every byte, then commit, which is the step that replaces
    // the old file.
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit()) {
        Prompt::Info(QStringLiteral("无法写入文件“%1”。").arg(m_path));
        return false;
    }
    memXml->document()->setModified(false);
    btnPreviewClick();
    // Placed after the preview, whose own status would otherwise hide the confirmation.
    setStatus(QStringLiteral("模板已保存：report/%1").arg(m_file), false);
    return true;
}

void TF_ReportDesigner::onSaveKey() { btnSaveClick(); }

bool TF_ReportDesigner::eventFilter(QObject* watched, QEvent* event) {
    // The page follows the width of its view.
    if (event->type() == QEvent::Resize && watched == scrPreview->viewport() && !m_prepared.pages.empty())
        showPage(m_page);
    // The event is passed on, so the scroll area still handles its own resize.
    return FormBase::eventFilter(watched, event);
}

void TF_ReportDesigner::reject() {
    // Without a usable path saving cannot succeed, so the question would offer a Yes that never
    // closes the window.
    if (!m_path.isEmpty() && memXml->document()->isModified()) {
        switch (Prompt::AskYesNoCancel(QStringLiteral("模板已修改，是否保存？"))) {
            case Prompt::Answer::Yes:
                // A save that failed keeps the window open, so the edits are not lost.
                if (!btnSaveClick()) return;
                break;
            case Prompt::Answer::No:
                break;
            case Prompt::Answer::Cancel:
                return;
        }
    }
    // Stops a waiting preview from running after the window has closed.
    m_timer->stop();
    FormBase::reject();
}

void TF_ReportDesigner::setStatus(const QString& text, bool error) {
    lblStatus->setText(text);
    // An empty style sheet takes the red of an earlier error away again.
    lblStatus->setStyleSheet(error ? QStringLiteral("color: #c00000;") : QString());
}

TF_ReportDesigner* F_ReportDesigner() { return Kept<TF_ReportDesigner>::get(); }

#include "moc_ReportDesigner.cpp"
