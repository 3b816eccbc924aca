#pragma once
// "商品拆分捆绑": splits (a quantity of one goods taken out of a warehouse and turned into other goods)
// and bundles (several goods turned into a quantity of one product), each entered through a two-step
// wizard, kept pending or audited at once, changed and audited on their pending tabs and queried,
// printed and taken back on their query tabs.
// Its units: Cfkb.cpp (the window and its two entry tabs), CfkbLists.cpp (pending and query tabs).
#include <QString>
#include <memory>

#include "kit/doc/PickTarget.h"
#include "platform/FormBase.h"

class AuditedQueryTab;
class DataGrid;
class FormBuilder;
class NumberEdit;
class PendingTab;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QuickPicker;
class Report;
class SqlRowModel;

// One entry tab: the split's or the bundle's controls and the state of the document being entered.
struct CfkbEntry {
    bool split = true;
    QString prefix, header, lines, p, dateColumn;  // "CF", jxc_cfd, jxc_cfsp, "cf_", cf_cfrq

    // ---- state ----
    QString headGoodsSn;       // the header goods chosen; empty when none
    QString tabLoading;        // "1" while the tab is initialised
    QString futureDateAnswer;  // "0" not asked, "1" refused, "2" accepted
    QString numberDate;        // the date the shown number belongs to (yyyy-MM-dd)
    QString futureDateAgreed;  // the date after today the user last agreed to
    double cost = 0, stock = 0, total = 0;
    bool costShown = false;  // the cost and stock labels hold figures (not emptied)

    // ---- controls ----
    QWidget* page = nullptr;
    QStackedWidget* panels = nullptr;  // entry panel, result panel
    QLabel* gldjh = nullptr;           // the number ("单号：")
    QDateEdit* date = nullptr;
    QComboBox* comCk = nullptr;
    QLineEdit* tgsn = nullptr;  // header goods code
    QPushButton* btnGoods = nullptr;
    NumberEdit* tsl = nullptr;
    QLabel *lblName = nullptr, *lblGg = nullptr, *lblDw = nullptr, *lblColor = nullptr, *lblKc = nullptr,
           *lblCbj = nullptr, *lblZje = nullptr, *capCbj = nullptr, *capZje = nullptr;
    QuickPicker* goodsPanel = nullptr;
    QLineEdit* tfind = nullptr;  // "查找商品："
    QPushButton *btnAdd = nullptr, *btnModi = nullptr, *btnDele = nullptr, *btnPrint = nullptr;
    QMenu* printMenu = nullptr;
    DataGrid* grid = nullptr;
    SqlRowModel* model = nullptr;
    QComboBox* comUser = nullptr;
    QLineEdit* tnote = nullptr;
    QPushButton *btnNext = nullptr, *btnCancel = nullptr;
    DataGrid* preview = nullptr;
    SqlRowModel* previewModel = nullptr;
    QPushButton *btnPrev = nullptr, *btnOk = nullptr, *btnCancel2 = nullptr;
};

class TF_Cfkb : public FormBase, public PickTarget {
    Q_OBJECT
public:
    explicit TF_Cfkb(QWidget* parent = nullptr);
    ~TF_Cfkb() override;

    void FormActivate() override;

    // ---- entry tabs ----
    void initcxTab1();
    void initcxTab2();
    void openCf(const QString& djh);
    void openKb(const QString& djh);
    void openGoods(CfkbEntry& e);  // the header-goods panel of the tab
    void btnOkClick(CfkbEntry& e, int row);
    void setCfButtons();
    void setKbButtons();
    void setKbdZje();
    void btnNext2Click();
    void btnNextKb2Click();
    void btnOkCf3Click();
    void btnOkKb3Click();
    // Audit of a pending document (the date check is the caller's); a refusal throws.
    void checkDj(const QString& djh);
    void checkDjKb(const QString& djh);
    void setPrintValue(CfkbEntry& e, bool preview);
    // "新增商品(F2)", "修改", "删除" of an entry tab.
    void addLines(CfkbEntry& e);
    void modifyLine(CfkbEntry& e);
    void deleteLine(CfkbEntry& e);
    void previous(CfkbEntry& e);
    // The quantity, warehouse and date of an entry tab as the user leaves them.
    void quantityChanged(CfkbEntry& e);
    void warehouseChanged(CfkbEntry& e);
    void dateChanged(CfkbEntry& e);
    void dateLeft(CfkbEntry& e);
    bool dateSettled(CfkbEntry& e);

    // ---- pending tabs (CfkbLists.cpp) ----
    void btnSearchClick();
    void btnSearch2Click();
    void setKbdZje2();
    void auditPending(bool split);
    void auditAllPending(bool split);
    void deletePending(bool split);
    void redatePending(bool split);
    void addPendingLines(bool split);
    void modifyPendingLine(bool split);
    void deletePendingLine(bool split);
    void viewPending(bool split);
    QMenu* pendingMenu(bool split);
    // ---- query tabs ----
    void btnSearch5Click();
    void btnSearch6Click();
    bool setPrinPara(const QString& djh);

    // The tab shown: entry, pending or query of either kind.
    QTabWidget* pageControl = nullptr;
    CfkbEntry cf, kb;
    PendingTab* pendingCf = nullptr;
    PendingTab* pendingKb = nullptr;
    AuditedQueryTab* queryCf = nullptr;
    AuditedQueryTab* queryKb = nullptr;
    QString queryCkSn, queryUSn;  // the advanced filters of the query tabs
    CfkbEntry& entry(bool split) { return split ? cf : kb; }
    PendingTab* pending(bool split) const { return split ? pendingCf : pendingKb; }
    // The pending document under the cursor and its date; empty when none.
    QString pendingNumber(bool split) const;
    QString pendingDate(bool split) const;
    // The date a line dialog of the kind prices at: the pending document's while argDocKind is
    // "cfkb_sh", else the entry tab's.
    QString lineDate(bool split) const;
    // The line of an entry tab or pending tab under the cursor (0: none).
    qint64 entryLineId(const CfkbEntry& e) const;
    qint64 pendingLineId(bool split) const;

    // ---- the picker's target: the entry tab, or the pending document while argDocKind is "cfkb_sh" ----
    bool pickPending() const override;
    QString pickNumber() const override;
    QString pickDate() const override;
    QString pickWarehouse() const override;
    QString pickParty() const override { return {}; }
    bool pickHolds(const QString&) const override { return false; }
    QString numberForPickedLines() override;
    void copyPicked(const QString& number, const ScratchScope& scope, const PickColumns& columns) override;
    void picked(const QString& number) override;
    bool pickingSplit = true;  // which kind the open picker fills

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void onSaveKey() override;
    void onQueryKey() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildEntry(CfkbEntry& e, FormBuilder& page);
    void buildLists();
    void buildQueries();
    void initEntry(CfkbEntry& e);
    void openLines(CfkbEntry& e, const QString& djh);
    void setButtons(CfkbEntry& e);
    void next(CfkbEntry& e);
    void save(CfkbEntry& e);
    void audit(const CfkbEntry& e, const QString& djh);
    void showGoods(CfkbEntry& e, const QString& code, bool keepOnMissing);
    void applyRights();
    QString currentNumber(const CfkbEntry& e) const;
    void renumber(CfkbEntry& e);
    void pendingChanged(bool split);
    void queryShown(bool split);
    void reloadPendingKeepingLine(bool split, qint64 lineId);
    bool mayChangePending();
    std::unique_ptr<Report> m_report;
};

TF_Cfkb* F_Cfkb();
