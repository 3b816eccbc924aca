#pragma once
// The audited documents of a kind as a tab of their own: a period with its presets, an optional text,
// one view or several chosen by radio buttons ("单据表", "汇总表", "明细表"), each with the lines of its
// current row below, and the buttons that act on them (view, advanced filters, exit, export, print and
// cancel the audit). Each view is one statement over the filters in force; the advanced filters a
// window's dialog hands back are bound as equalities and cleared when the view changes.
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

#include "core/posting/CommCancel.h"
#include "kit/ReportSearch.h"
#include "kit/report/ListReport.h"
#include "platform/DataGrid.h"

class DetailList;
class QComboBox;
class QHBoxLayout;
class PeriodButton;
class QHBoxLayout;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class Report;
class SqlRowModel;

struct AuditedQueryView {
    QString name;   // object name of its radio button
    QString title;  // its caption ("单据表"); with one view there is no radio
    QString gridName, linesGridName;
    std::vector<GridColumn> columns, lineColumns;
    QString keyField = QStringLiteral("id");  // makes the header sort's order unique
    // The rows: `search` holds the period, the text and the advanced filters as conditions already; the
    // statement adds its own (status, binding) and places whereClause().
    std::function<QString(ReportSearch& search)> statement;
    // The lines of row `row`, from a search built the same way; `caption` gets the text above them.
    std::function<QString(const SqlRowModel& rows, int row, ReportSearch& search, QString& caption)> lines;
    // The document a row stands for ("查看单据", double click); empty: the lower list's current row's
    // `linesNumberField` (a goods total has no number of its own).
    QString numberField;
    QString linesNumberField = QStringLiteral("gl_djh");
    QString reportTitle;  // the built-in list "打印" previews
    // Its columns when they are not the grid's (over the grid's rows); empty: the grid's.
    std::vector<ListReport::Field> reportFields;
    QString keyLabel;       // the text filter's label in this view; empty: the setup's
    bool cancels = false;   // "取消审核" acts in this view
    bool usesKey2 = false;  // the second text filter shows and narrows in this view
};

struct AuditedQuerySetup {
    std::vector<AuditedQueryView> views;
    // Appended to every control's object name, so two tabs of one window keep theirs apart.
    QString nameSuffix;
    QString periodLabel = QStringLiteral("查询日期：");
    QString keyLabel;  // a text filter the statements read as search.texts[0]; empty: none
    // A second text filter (goods), shown only in the views that use it, read as search.texts[1].
    QString key2Label;
    // A warehouse box (the operator's warehouses, "所有仓库" first unless he is bound), filled at each
    // entry; the statements read it as search.warehouseKey. Empty: none.
    QString warehouseLabel;
    QString queryCaption = QStringLiteral("查询(F2)");
    QString viewCaption = QStringLiteral("查看单据");
    QString advancedCaption = QStringLiteral("高级查询");
    QString exitCaption = QStringLiteral("退出");
    QString exportCaption = QStringLiteral("导出");
    QString printCaption = QStringLiteral("打印");
    QString cancelCaption = QStringLiteral("取消审核");
    QString cancelElsewhere = QStringLiteral("取消审核操作只能在“单据表”进行。");
    QString linesCaption = QStringLiteral("单据详细信息：");
    // The advanced filter dialog: shows it and answers whether the tab searches again (the window
    // sets the filters first); empty: no button.
    std::function<bool()> advanced;
    // The core's cancel of a number; empty: no button.
    std::function<Comm::CancelResult(const QString& number)> cancel;
    // Previews a saved document.
    std::function<void(const QString& number)> view;
    // Rights, read at every activation; empty: allowed.
    std::function<bool()> cancelRight, printRight;
    // The advanced filters hold across the views until the tab is entered again (else a change of
    // view clears them).
    bool filtersAcrossViews = false;
    // Entering the tab, before its search: the window's own state of the tab starts afresh.
    std::function<void()> entered;
    // The window's own buttons after the others (a cancel of every listed document, actions on the
    // listed source documents), each enabled by its right (empty: always).
    struct Action {
        QString name, caption;
        std::function<void()> run;
        std::function<bool()> right;
    };
    std::vector<Action> actions;
    // A tab that lists documents to act on rather than to look at: no view, print or exit button.
    bool viewPrintExit = true;
};

class AuditedQueryTab : public QWidget {
    Q_OBJECT
public:
    explicit AuditedQueryTab(AuditedQuerySetup setup, QWidget* parent = nullptr);

    // Showing the tab: this month up to today, the first view, no advanced filters, rights applied,
    // then the search.
    void enter();
    // "查询(F2)": the rows of the view in force, the lines of its first row.
    void search();
    void showView(int index);
    int currentView() const { return m_view; }
    // The advanced filters: (column, key) pairs the statements see as `column = ?`; an empty key
    // filters nothing.
    void setFilters(std::vector<std::pair<QString, QString>> filters);
    // A window's own control in the search line, after the period (a kind the views follow).
    void addSearchControl(QWidget* control);
    // A view's texts anew (a window whose kind renames its columns): columns, lower columns, list title
    // and the list report's own columns. The rows close until the next search.
    void retitleView(int view, std::vector<GridColumn> columns, std::vector<GridColumn> lineColumns,
                     const QString& reportTitle, std::vector<ListReport::Field> reportFields = {});
    const std::vector<std::pair<QString, QString>>& filters() const { return m_filters; }
    // The document of the current row (see AuditedQueryView::numberField); empty: none.
    QString number() const;
    // Applies the rights to the buttons.
    void applyRights();
    // A window's own button at the end of the tab's button bar.
    QPushButton* addButton(const QString& name, const QString& caption);

    void viewDocument();
    void runAdvanced();
    void exportList();
    void printList();
    // The built-in list of the view in force with date1 and date2; false on an empty list.
    bool prepareReport(Report& report) const;
    void cancelAudit();

    const AuditedQuerySetup& setup() const { return m_setup; }
    DataGrid* grid(int view) const;
    SqlRowModel* model(int view) const;
    DetailList* lines(int view) const;
    QDateEdit* from() const { return m_from; }
    QDateEdit* to() const { return m_to; }
    QLineEdit* keyEdit() const { return m_key; }
    QLineEdit* key2Edit() const { return m_key2; }
    QComboBox* warehouseBox() const { return m_warehouse; }
    PeriodButton* period() const { return m_period; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* printButton() const { return m_print; }
    QPushButton* exitButton() const { return m_exit; }
    QPushButton* actionButton(int index) const { return m_actions.at(size_t(index)); }

signals:
    void searched();
    void exitRequested();

private:
    struct View;
    ReportSearch filtersInForce() const;
    void showLines(int view);
    QString objectName(const char* stem) const;

    AuditedQuerySetup m_setup;
    std::vector<View*> m_views;
    std::vector<std::pair<QString, QString>> m_filters;
    int m_view = 0;
    int m_linesRead = 0;  // counts showLines, so a search reads the lines once
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    PeriodButton* m_period = nullptr;
    QLineEdit* m_key = nullptr;
    QLabel* m_keyLabel = nullptr;
    QLineEdit* m_key2 = nullptr;
    QLabel* m_key2Label = nullptr;
    QComboBox* m_warehouse = nullptr;
    QHBoxLayout* m_top = nullptr;
    int m_controlsAt = 0;  // where the window's own search controls go
    QStackedWidget* m_stack = nullptr;
    QHBoxLayout* m_bar = nullptr;
    QPushButton* m_search = nullptr;
    QPushButton* m_viewButton = nullptr;
    QPushButton* m_advanced = nullptr;
    QPushButton* m_exit = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_cancel = nullptr;
    std::vector<QPushButton*> m_actions;
};
