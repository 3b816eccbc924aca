#pragma once
#include "platform/FormBase.h"

class DataGrid;
class QLabel;
class QPushButton;
class QStackedWidget;
class SqlRowModel;
class TF_Kcpd;

// "盘点数据导入": counted quantities (column A) of goods codes (column B) read from a workbook into the
// operator's scratch rows with a check per row, previewed, and the rows that passed appended as lines
// of the stock count being entered.
class TF_Kcpd_Import : public FormBase {
    Q_OBJECT
public:
    explicit TF_Kcpd_Import(QWidget* parent = nullptr);
    void FormActivate() override;
    void setWindow(TF_Kcpd* window) { m_window = window; }

    // "打开文件(F2)": chooses a workbook and reads it.
    void btnOpenClick();
    // Reads and checks the workbook; false when it could not be read (nothing is staged then).
    bool readWorkbook(const QString& path);
    // "下一步(&N)" and "上一步(&P)".
    void btnNextClick();
    void btnPrevClick();
    // "导入(F5)".
    void btnImportClick();

    int total = 0;   // rows read
    int failed = 0;  // rows that cannot be imported

    QStackedWidget* pages = nullptr;
    QLabel* lblCk = nullptr;
    DataGrid* cxGrid1 = nullptr;
    SqlRowModel* Q_JhImport = nullptr;
    QPushButton* btnOpen = nullptr;
    QPushButton* btnPrev = nullptr;
    QPushButton* btnNext = nullptr;
    QPushButton* btnImport = nullptr;
    QPushButton* btnExit = nullptr;

protected:
    void onSaveKey() override { btnImportClick(); }
    void keyPressEvent(QKeyEvent* event) override;

private:
    TF_Kcpd* m_window = nullptr;
};

TF_Kcpd_Import* F_Kcpd_Import();
