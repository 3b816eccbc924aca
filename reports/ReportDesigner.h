#pragma once
#include <QString>

#include "core/database/DBO.h"
#include "core/posting/CommPrint.h"
#include "kit/report/ReportEngine.h"
#include "platform/FormBase.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTimer;

// "报表设计": the template editor: the XML of report/<file> (the file arrives in argExtra) beside a live
// preview by our report engine. A document template previews with its kind's newest document. Saving writes
// the file only when the text is a template; a missing file starts from the shipped default.
class TF_ReportDesigner : public FormBase {
    Q_OBJECT
public:
    explicit TF_ReportDesigner(QWidget* parent = nullptr);

    void FormActivate() override;
    // Writes the template when it parses; false (after the message) when it does not or cannot be written.
    bool btnSaveClick();
    // Lays the edited text out again now (also runs shortly after each change).
    void btnPreviewClick();

    const QString& fileName() const { return m_file; }
    // What the preview shows: the pages of the last text that parsed.
    const ReportModel::PreparedReport& previewPages() const { return m_prepared; }
    // The document the preview lists ("" for none).
    const QString& sampleNumber() const { return m_sample; }

protected:
    void onSaveKey() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Leaving with unsaved edits asks whether to save them first.
    void reject() override;

private:
    void loadSample();
    void showPage(int index);
    void setStatus(const QString& text, bool error);

    QString m_file;
    QString m_path;
    QString m_sample;
    QString m_sampleKind;
    DBO::Rows m_lines;
    ReportModel::PreparedReport m_prepared;
    int m_page = 0;

    QLabel* lblFile = nullptr;
    QPlainTextEdit* memXml = nullptr;
    QLabel* lblStatus = nullptr;
    QLabel* lblPage = nullptr;
    QLabel* imgPreview = nullptr;
    QScrollArea* scrPreview = nullptr;
    QPushButton* btnSave = nullptr;
    QTimer* m_timer = nullptr;
};

TF_ReportDesigner* F_ReportDesigner();
