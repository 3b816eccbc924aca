#pragma once
#include "platform/FormBase.h"

class DataGrid;
class MemoryRowModel;
class PeriodButton;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QWidget;
class Report;
class SqlRowModel;

// "今日事件提醒": today's reminders: goods reminders due in a period, goods below their minimum stock and
// members with an open balance, each on its own page, with the counts in the foot.
class TF_Sjtx : public FormBase {
    Q_OBJECT
public:
    explicit TF_Sjtx(QWidget* parent = nullptr);

    void FormActivate() override;
    // The page the user turned to searches afresh.
    void cxPageChange();
    void btnSearch1Click();  // open member balances
    void btnSearch2Click();  // goods reminders
    void btnSearch3Click();  // low stock
    void btn_AddClick();
    void btnModi2Click();
    void btn_DeleClick();
    void btn_Export1Click();  // the grid of the page shown
    void btn_Prin1Click();
    void btn_Prin3Click();
    // The two reports as they would preview; false when there is nothing to print or no template.
    bool loadRemindersReport(Report& report);
    bool loadLowStockReport(Report& report);
    // The pop-up of a page as it would show now (tests trigger its items).
    QMenu* buildMenu(QWidget* page);

    // Closing stores whether the window shows at the next start.
    void done(int result) override;

    QTabWidget* cxPage = nullptr;
    QWidget* cxTab1 = nullptr;
    QWidget* cxTab2 = nullptr;
    QWidget* cxTab3 = nullptr;
    QDateEdit* tdate21 = nullptr;
    QDateEdit* tdate22 = nullptr;
    PeriodButton* period = nullptr;
    QLineEdit* tname2 = nullptr;
    QLineEdit* tkey = nullptr;
    QComboBox* comCk = nullptr;
    QLineEdit* tKhName = nullptr;
    DataGrid* cxGrid1 = nullptr;
    DataGrid* cxGrid2 = nullptr;
    DataGrid* cxGrid3 = nullptr;
    QLabel* sptx = nullptr;
    QLabel* kctx = nullptr;
    QLabel* qktx = nullptr;
    QCheckBox* chkTc = nullptr;

protected:
    void onQueryKey() override;

private:
    DataGrid* shownGrid() const;
    void fillWarehouses();
    void reloadReminders(int keepId);

    MemoryRowModel* Q_Sjtx3 = nullptr;
    SqlRowModel* Q_Sjtx2 = nullptr;
    SqlRowModel* Q_Sjtx1 = nullptr;
    QMenu* m_menu = nullptr;
    bool m_quiet = false;  // the window changes its own page or combo: no searches from the signals
};

TF_Sjtx* F_Sjtx();
