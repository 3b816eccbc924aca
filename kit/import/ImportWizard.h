#pragma once
// The steps every import wizard shares: the mapping page (open a workbook, map its headings) and the
// staging page (tick lines, import). A target fills in its table, name column, captions, staged text
// and per-line write; the goods wizard puts its own pages in front.
#include <QString>
#include <vector>

#include "platform/FormBase.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QVBoxLayout;

namespace Import {
class Line;
}

class ImportWizard : public FormBase {
    Q_OBJECT
public:
    struct Config {
        QString table;         // jxc_goods, jxc_ghsxx, jxc_khxx ...
        QString nameField;     // the column that must be mapped and decides which rows count
        QString templateFile;  // under 模板文件/
        QString stageTitle;    // "选择要导入的 商品资料" ...
        QString stageNote;     // shown above the staged lines; may be empty
        QString nameCaption;   // the staged lines' heading
        // A name of blanks only is staged too, and the import fails it, so the summary counts it.
        bool blankNamesCount = false;
    };
    ImportWizard(const Config& config, QWidget* parent = nullptr);

    void FormActivate() override;
    void btnOpenClick();    // "打开文件"
    void btnNextClick();    // stage the lines
    void btnImportClick();  // "导入"
    void cbAllClick();      // "全选"
    // Ticks or unticks one mapping row; ticking focuses its target, unticking clears it.
    void setMappingTicked(int row, bool on);
    // Chooses the target of a mapping row by its dictionary caption (ticked rows only).
    void setMappingTarget(int row, const QString& caption);
    void setLineTicked(int row, bool on);

    QString workbook() const { return m_path; }

    QStackedWidget* pages = nullptr;
    QWidget* pageFields = nullptr;
    QWidget* pageData = nullptr;
    QGroupBox* gbFields = nullptr;
    QTableWidget* gridFields = nullptr;
    QGroupBox* gbData = nullptr;
    QTableWidget* gridData = nullptr;
    QCheckBox* cbAll = nullptr;
    QPushButton* btnOpen = nullptr;
    QPushButton* btnNext = nullptr;
    QPushButton* btnImport = nullptr;
    QPushButton* btnPrevFields = nullptr;  // hidden unless a page lies before the mapping
    QLabel* lTemplate = nullptr;

protected:
    // Extra rows the targets add: under the mapping grid, above the staged lines.
    QVBoxLayout* fieldsExtras = nullptr;
    QVBoxLayout* dataExtras = nullptr;
    // The refusal of the mapping before staging, "" when it may go on.
    virtual QString mappingRefusal() const;
    virtual QString stagedText(const Import::Line& line, int index) const;
    // Runs before the loop; false stops the import.
    virtual bool prepareImport() { return true; }
    // Sees the lines about to be imported, before the first write; false stops the import.
    virtual bool reviewLines(const std::vector<Import::Line>&) { return true; }
    // Writes one line inside its transaction; refuses with Comm::Refusal.
    virtual void importLine(const Import::Line& line) = 0;
    virtual void afterImport() {}
    // Shows the mapping page (after a page of the target's own, or at activation).
    void showFields();
    void reloadFields();
    void reloadData();
    void refreshLine(int row);

    Config m_config;

private:
    QPushButton* bar(QVBoxLayout* page, const char* name, const QString& caption);
    QString m_path;
    bool m_filling = false;
    bool m_imported = false;  // the staged lines went through 导入
};
