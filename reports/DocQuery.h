#pragma once
// The purchase and the sales document query written once: the documents of a period as a table with
// the lines of the current one, a goods summary with the ledger rows of the current goods, a detail of
// ledger rows and (sales) the sales by day as a chart. From it one document is previewed or every
// listed one printed, lists printed and exported, a document paid or collected, audits cancelled one
// at a time or all, and a whole-document return started. The twins differ only in their setup.
#include <functional>
#include <initializer_list>
#include <vector>

#include "core/posting/DocQueries.h"
#include "kit/ListWindow.h"

class QChart;
class QChartView;
class QComboBox;
class QMenu;
class QRadioButton;
class QueryFilterDialog;

class DocQueryWindow;

// Column pieces both queries list alike.
namespace DocQueryColumns {
GridColumn money(const char* field, const char* caption);
GridColumn qty(const char* field, const char* caption);
// Joins pieces of a column list.
std::vector<GridColumn> join(std::initializer_list<std::vector<GridColumn>> parts);
// yfje, sfje, wfje, hkje and yhje with their sums, under the side's captions of due, paid and later.
std::vector<GridColumn> documentAmounts(const char* due, const char* paid, const char* later);
// gtype, checker, chkrq, u_name, a_name, the source number and the remark.
std::vector<GridColumn> documentFacts(const char* sourceField, const char* noteCaption);
// The price and the figures of a ledger row: gl_dj, gl_sl, gl_je, gl_tax, gl_taxdj, gl_taxje, gl_zje.
std::vector<GridColumn> ledgerFigures();
// gl_je to gl_zje alone (the price goes elsewhere).
std::vector<GridColumn> taxFigures();
// Unit, size and model, colour and class of the goods.
std::vector<GridColumn> goodsFacts();
void show(DataGrid* grid, const QStringList& fields, bool visible);
// The amount and quantity formats on every grid of the window.
void applyFormats(::DocQueryWindow& w, const QStringList& amounts, const QStringList& quantities);
}  // namespace DocQueryColumns

struct DocQuerySetup {
    DocQueries::Side side = DocQueries::Side::Purchase;
    QString className, title;
    QString module;          // rights module: "cggl", "xsgl"
    QString receiptPrefix;   // "CJ", "XS": the kind a whole return takes
    QString receiptKind;     // "cj", "xs"
    QString returnKind;      // "ct", "xt"
    QString numberField;     // the document list's number column
    QString partyNameField;  // ... its party name
    QString markField;       // ... its whole-return mark
    QString receiptType;     // ... the gtype of the receipts ("采购进货")
    QString keywordLabel;
    QStringList kindMenu;            // the four items of "数据过滤": all, receipts, returns, owing
    QString payButton, payMenu;      // "采购付款", "单据付款(&Z)"
    QString payOnlyText;             // refusal outside the document table
    QString payNotNeeded;            // "该单据不需要付款！"
    std::function<bool()> payShown;  // the setting that offers paying
    std::function<QString(const QString& number)> pay;  // amount paid, empty when left; empty: none
    QString payColumn;                                  // "hkje"
    QStringList exportMenus;                            // documents, their lines, summary, the goods' rows
    std::vector<GridColumn> documentColumns, lineColumns, summaryColumns, goodsRowColumns, detailColumns;
    QStringList hiddenDocumentFields;
    QString documentsNote;  // a line under the document table; empty: none
    // Printed lists: the built-in documents and summary reports, the detail's template.
    QString documentsTitle, summaryTitle, detailTemplate;
    std::vector<std::pair<QString, QString>> documentReportFields;  // caption, field
    QString dueTotalLabel, paidTotalLabel;
    std::function<bool()> printRight;
    // Column visibility after the rights and settings (run at every activation).
    std::function<void(class DocQueryWindow&)> columnRules;
    // The whole-document return through the return window's face; the mode the return window opens the
    // query with.
    std::function<bool(const QString& number)> returnWhole;
    QString returnMode;
    bool returnFromLines = false;  // "退货(&Z)" on the lines grid
    bool clearsAdvancedOnActivation = false;
    bool clearsKindOnActivation = false;
    bool chart = false;  // the fourth form, the sales by day
    std::function<QueryFilterDialog*()> filterDialog;
    QString filterCaller;
};

class DocQueryWindow : public ListWindow {
    Q_OBJECT
public:
    enum Form { Documents = 0, Summary = 1, Detail = 2, Chart = 3 };

    explicit DocQueryWindow(DocQuerySetup setup, QWidget* parent = nullptr);
    ~DocQueryWindow() override;

    void FormActivate() override;

    // The window's fields kept between handlers.
    QString docKindFilter, advWarehouseKey, advOperatorName, advGoodsClassKey, printDirect, batchPrinting;

    const DocQuerySetup& setup() const { return m_setup; }
    // The filters of the visible form as the statements take them.
    DocQueries::Filter filter() const;

    void btnSearch2Click();
    void chooseKind(const QString& kind);
    void btn_ChaZhaoClick();
    void btn_ChaKanClick();
    void btn_LxdyClick();
    void btn_PrinClick();
    // The export menu of the visible form (nullptr where a form exports at once or not at all).
    QMenu* exportMenu();
    void btn_ExportClick();
    void btn_FukuanClick();
    void btn_UnChkClick();
    void btn_UnChkAllClick();
    void btn_ZdthClick();
    // The number "查看单据" and "整单退货" take from the visible form; empty when its grid is empty.
    QString visibleNumber() const;
    // The numbers of the document table as it was read.
    QStringList shownNumbers() const;
    // Previews the document, or prints it straight while printDirect is set; false when nothing came.
    bool showDocument(const QString& number);

    // ---- the daily chart ----
    QChart* chart() const { return m_chart; }
    QComboBox* comNr = nullptr;
    QRadioButton* rZxt = nullptr;
    QRadioButton* rQxt = nullptr;
    QLineEdit* tTjtKey = nullptr;
    QuickPicker* goodsPicker = nullptr;
    // The rows the chart shows now (the days of the period, or one goods' days).
    const DBO::Rows& chartRows() const { return m_chartRows; }
    void setChartValue();
    void btnGoodsClick();
    // The goods picked: its days drawn.
    void showGoodsChart(int pickerRow);

    QPushButton* button(const QString& name) const;

protected:
    void activated() override;
    void onSaveKey() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    static ListSpec buildSpec(const DocQuerySetup& setup, DocQueryWindow* self);
    QString documentsStatement(ReportSearch& s);
    void buildChart();
    void colourCells();
    void pageSearchedHere(int index);
    void returnFromLinesMenu(const QPoint& at);

    DocQuerySetup m_setup;
    QChart* m_chart = nullptr;
    QChartView* m_chartView = nullptr;
    DBO::Rows m_chartRows;
    QMenu* m_exportMenu = nullptr;
    QMenu* m_kindMenu = nullptr;
    QMenu* m_linesMenu = nullptr;
};
