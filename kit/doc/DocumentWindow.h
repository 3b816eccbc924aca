#pragma once
// The document window every goods document of the back office uses (purchase receipt, return, goods
// receipt, sales document, ...): working lines under a provisional number, barcode entry, party lookup,
// save pending or audited at once, the pending tab with its audits, deletes and prints, and close.
// A window configures it with a small DocumentKind and overrides the few steps its kind does its own
// way (header columns, line updates after the save, the audit's header fields, a scanned goods line,
// the print variables of an unsaved document).
// Its units: DocumentWindow.cpp (activation, numbers, save and audit, printing, party lookup, keys),
// DocumentWindowPending.cpp (the pending tab), DocumentWindowLayout.cpp (its controls and their places),
// DocumentWindowPick.cpp (the window as its goods picker's target).
#include <QPoint>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "core/database/DBO.h"
#include "kit/doc/DocColumns.h"
#include "kit/doc/DocumentKind.h"
#include "kit/doc/PickTarget.h"
#include "platform/DataGrid.h"
#include "platform/FormBase.h"

class FormBuilder;
class NumberEdit;
class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTimer;
class PendingTab;
class AuditedQueryTab;
struct AuditedQuerySetup;
class QuickPicker;
struct PendingSetup;
class Report;
class SqlRowModel;
class DocumentWindow;

class DocumentWindow : public FormBase, public PickTarget {
    Q_OBJECT
public:
    explicit DocumentWindow(DocumentKind kind, QWidget* parent = nullptr);
    ~DocumentWindow() override;

    // ---- the goods picker's target: the document being entered, or with argDocKind the kind's pending
    // kind the pending document under the pending list's cursor ----
    bool pickPending() const override;
    QString pickNumber() const override;
    QString pickDate() const override;
    QString pickWarehouse() const override;
    QString pickParty() const override;
    bool pickHolds(const QString& goodsSn) const override;
    QString numberForPickedLines() override;
    void copyPicked(const QString& number, const ScratchScope& scope, const PickColumns& columns) override;
    void picked(const QString& number) override;

    const DocumentKind& kind() const { return m_kind; }
    // The kind of a saved document by its number: the window's own, unless its pending list holds
    // documents of several kinds (loss and overflow), whose audit, deletes, date change and picks then
    // go to that document's tables.
    virtual const DocumentKind& kindOf(const QString&) const { return m_kind; }
    // Puts the window on another kind (loss and overflow share one window): tables, texts, grid
    // columns and statements follow, and the entry tab starts a new document of that kind.
    void switchKind(DocumentKind kind);

    // A tab of the kind's own with its role: F2 on it runs `onQuery`, showing it runs `onShown`.
    int addTab(QWidget* page, const QString& caption, TabRole role, std::function<void()> onQuery = {},
               std::function<void()> onShown = {});
    // The audited documents' tab: F2 on it searches, showing it enters it (this month, first view),
    // its "退出" closes the window.
    AuditedQueryTab* addQueryTab(const QString& caption, AuditedQuerySetup setup);
    TabRole tabRole(int index) const;
    // The tab of that role (the first one); -1 when there is none.
    int tabOf(TabRole role) const;

    // ---- per-window state ----
    QString currentDocNo;  // the provisional number of the entry tab
    QString numberDate;    // the date it was drawn for
    QString skipActivation = QStringLiteral("0");
    // With renumberOnDateLeave: "0" nothing asked, "1" a date after today refused, "2" accepted.
    QString dateAnswer = QStringLiteral("0");
    // The date after today the user last agreed to ("yyyy-MM-dd"); the save asks about any other one.
    QString futureDateAgreed;
    QString continuousPrint = QStringLiteral("0");

    // ---- operations the window's dialogs call ----
    void FormActivate() override;
    void openGridViewData(const QString& djh);
    // The amount due of the entry tab from its lines (nothing without the money panel).
    virtual void updateBottomJe();
    void setChange(const QString& sldj, const QString& chgflag, const QString& pageflag);
    void btnOKClick();
    // Audits and posts one saved document in one transaction; a document already audited only
    // loses its stray pending rows.
    void checkDj(const QString& djh);
    void btnSearch2Click();
    void setShspList();
    virtual void updateCheckShdjYfje() = 0;
    // After a pending document's lines and totals changed: the pending list reopened on the same
    // document (its totals shown anew), its lines listed with the cursor on `lineId` when given.
    void reloadPending(const QString& lineId = QString());
    // Readies the report: "1" the unsaved document of the entry tab, "2" a saved one.
    bool setPrinPara(const QString& djh, const QString& pFlag);
    // Close: asks about unsaved lines; false when the user stays.
    bool FormClose();
    void dateCgChange();
    void tSptmKeyDown();

    // A fresh number for the date when another operator holds the shown one; the operator's working
    // lines move with it. Pickers and the barcode entry call it before they write lines.
    void takeFreshNumberIfHeld();
    // The modify, delete and print buttons once the entry list has lines (print unless csBcqdy).
    void showLineButtons();
    // The same in two steps for a caller with a transaction of its own: the number new lines go
    // under (the fresh one, the operator's lines already moved to it), and after the commit the
    // window showing it with its lines.
    QString numberForNewLines();
    void showNumber(const QString& number);
    // A new provisional number for the window's date (after a pending document was redated); the
    // operator's working lines go along, unless a saved document holds the number they stand under.
    void renewProvisionalNumber();
    // After a pending document was redated to `number`: the pending list shows it with its lines, and
    // the entry tab's number is drawn again.
    void showRedated(const QString& number);
    // Copies what is left of a source document's lines (the kind's linesLeft) as this return's working
    // lines in one transaction, refused when the source was returned whole meanwhile or nothing of it
    // is left; `freshNumber` draws the number above every line in progress. argReturnOf names the
    // source after the commit, until the save marks it returned or the window closes. Returns the sum
    // of the copied lines' totals when only part of the source was left, else nothing.
    std::optional<double> loadWholeReturnLines(const QString& sourceNo, bool freshNumber = false);
    // Loads the audited source document `sourceNo` as a whole return (the kind's wholeReturn): its
    // header's amounts, note, party, invoice, warehouse and handler, today's date, and its lines in
    // their order under the return's number; argReturnOf names it until the save marks it returned.
    // `refill` gives the window a fresh document first (the query opened on its own).
    void loadWholeReturn(const QString& sourceNo, bool refill);
    // "整单退货": the kind's refusals (wholeReturnRefusal), then the query that lists the documents.
    void btnZdthClick();
    QPushButton* btnZdth = nullptr;

    // The totals of the pending document under the cursor, from its lines, for a kind whose header
    // keeps due, paid and settlement in `due`, `paid` and `settlement`: due the rounded sum of
    // `lineSum` over the lines (without goods "00000000" when `dueLeavesDiscountGoods`), paid that
    // over every line, each times `sign` after rounding. A document settled on account ("1") keeps
    // what was paid while `keepPaid` holds.
    struct PendingTotals {
        QString due, paid, settlement, lineSum;
        double sign = 1;
        bool dueLeavesDiscountGoods = false;
        bool keepPaid = false;
    };
    void updatePendingTotals(const PendingTotals& t);

    // ---- the pending tab ----
    void auditCurrent();  // "单据审核(&W)"
    void auditAll();      // "审核全部"
    void deleteDocument();
    void deletePendingLine();
    void viewDocument();
    void printContinuously();
    void printPendingList();
    void exportPendingList();
    QString pendingNumber() const;  // the document under the pending list's cursor
    QString partySn() const;        // the party of the entry tab (argGhsSn or argKhSn by the kind)

    // ---- the entry tab ----
    void deleteLine();
    void printEntry(bool preview);
    void chooseParty(int row);
    void addParty();
    void modifyParty();
    int workingLineCount();
    // Every line of the entry number as text: compared before and after the line editor.
    QString workingLinesText() const;
    // Scans refresh the list and the total once the burst of scans is over (the event loop turns);
    // everything that reads them first brings them up to date here.
    void flushLines();

    // The check every save and audit asks before it writes; tests stand in for it (empty: restore).
    using DateCheck = std::function<QString(const QString& number, const QString& date)>;
    static void setDocumentDateCheck(DateCheck check);
    static QString checkDocumentDate(const QString& number, const QString& date);

    // ---- controls ----
    QTabWidget* pageControl = nullptr;
    QLineEdit* partyEdit = nullptr;
    QPushButton* btnSeleGhs = nullptr;
    QComboBox* comCk = nullptr;
    QComboBox* comCk2 = nullptr;  // the second warehouse, shown when the kind has one
    QDateEdit* dateCg = nullptr;
    QLabel* jsn = nullptr;
    QLineEdit* tsn2 = nullptr;
    QLabel* lblSn2 = nullptr;
    NumberEdit* tyfje = nullptr;
    NumberEdit* tsfje = nullptr;
    QComboBox* comJsfs = nullptr;
    QComboBox* comUser = nullptr;
    QPushButton* btnUser = nullptr;
    QLineEdit* tfpno = nullptr;
    NumberEdit* tfpje = nullptr;
    QLabel* lblFp = nullptr;
    QLabel* lblFpje = nullptr;
    QLineEdit* tnote = nullptr;
    QPushButton* btnDjbz = nullptr;
    QFrame* RzPanel_Yhzh = nullptr;
    QComboBox* comYhzh = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnNew = nullptr;
    QPushButton* btnModi = nullptr;
    QPushButton* btnDele = nullptr;
    QPushButton* btnPrint = nullptr;
    DataGrid* cxGrid1 = nullptr;
    QFrame* pnlTm = nullptr;
    QLineEdit* tSptm = nullptr;
    QAction* btnPanelAdd = nullptr;
    QAction* btnPanelModi = nullptr;
    QuickPicker* partyPicker = nullptr;
    QComboBox* comPartyOrder = nullptr;
    QPushButton* btnPartyAdd = nullptr;
    QPushButton* btnPartyModi = nullptr;

    QLineEdit* partyEdit2 = nullptr;
    QCheckBox* chkAllParty = nullptr;
    QuickPicker* partyPicker2 = nullptr;
    QComboBox* comOrder = nullptr;
    QLineEdit* tkey = nullptr;
    QPushButton* btnSearch2 = nullptr;
    DataGrid* cxGrid2 = nullptr;
    DataGrid* cxGrid3 = nullptr;
    QLabel* lblShParty = nullptr;
    QPushButton* btnCheckAll = nullptr;
    QPushButton* btnDeleDoc = nullptr;
    QPushButton* btnModiDate = nullptr;
    QPushButton* btnView = nullptr;
    QPushButton* btnPrintAll = nullptr;
    QPushButton* btnPrintList = nullptr;
    QPushButton* btnExport = nullptr;
    QPushButton* btnShAdd = nullptr;
    QPushButton* btnShModi = nullptr;
    QPushButton* btnShDele = nullptr;

    SqlRowModel* linesModel() const { return m_lines; }
    SqlRowModel* pendingModel() const { return m_pending; }
    SqlRowModel* pendingLinesModel() const { return m_pendingLines; }
    Report& report() { return *m_report; }
    QMenu* entryMenu();    // the entry grid's right-click menu as it would show now
    QMenu* pendingMenu();  // the pending list's
    QMenu* pendingLinesMenu();

protected:
    // ---- what a kind does its own way ----
    // Checks of the kind before the save's question (stock, prepayment); non-empty text refuses.
    virtual QString saveCheck() { return {}; }
    // Checks before the entry tab prints or previews its unsaved document; non-empty text refuses.
    virtual QString printCheck() { return {}; }
    // Questions after the checks and before the save's transaction; false ends the save silently.
    virtual bool saveQuestions() { return true; }
    // Questions before the audit's transaction; false leaves the document pending.
    virtual bool auditQuestions(const QString&) { return true; }
    // After checkDj's audit has committed (not when the document was audited meanwhile elsewhere):
    // what goes out once the posting stands, such as a notice to the party.
    virtual void audited(const QString&) {}
    // The entry tab made ready for a new document (activation without skip).
    virtual void reinitialise();
    // Why "整单退货" cannot start now (shown under "系统提示"); empty: it may.
    virtual QString wholeReturnRefusal() { return {}; }
    // After every reopening of the entry list.
    virtual void linesChanged() {}
    // The modify, delete and print buttons follow the entry list's lines, and the warehouse is fixed
    // while there are any (goods go in or out of one warehouse). True when lines are listed.
    bool lineButtonsFollowLines();
    // The print variables every entry document sets from its own fields: the company, warehouse, the
    // date given, note, handler, bank account, no auditor yet and the amounts in capitals ("yf", "sf");
    // `figures` adds the operator, the original number and the amounts as figures.
    void setEntryPrintVariables(const QString& date, bool figures);
    // The goods of a scanned code (g_sn and the prices a kind prices its line from); empty: unknown.
    virtual DBO::Rows lookupBarcode(const QString& code);
    // Questions about a found goods before its line is written (stock); false stops the scan, the code
    // left selected. The kind shows its own refusal.
    virtual bool scanQuestions(const DBO::Rows&) { return true; }
    // An edit of a line (`line` the row as stored) about to write `values`: a non-empty text
    // refuses it with that message; the kind may add follower columns to `values`.
    virtual QString lineEdited(const DBO::Rows& line, DBO::FieldValues& values);
    // A pending document was deleted (inside the delete's transaction, `header` its row as it was):
    // the log line and the contract attachment; a kind releases its source document here.
    virtual void documentDeleted(const QString& number, const DBO::Rows& header);
    // The header row the save appends (status, checker and audit date are added by the base).
    virtual DBO::FieldValues headerValues(const QString& number) = 0;
    // Line updates and settlement after the header, inside the save's transaction.
    virtual void afterHeaderSaved(const QString& number) = 0;
    // The kind's fields of the audit's header update (status, checker and date are the base's).
    virtual DBO::FieldValues auditFields(const DBO::Rows&) { return {}; }
    // The core's posting routine of the kind.
    virtual void post(const QString& number) = 0;
    // A scanned barcode found goods (g_sn and its prices): add or increment its working line, and
    // give that line's id (the list's cursor goes there; empty: the last line, where a new one is).
    virtual QString addScannedGoods(const DBO::Rows& goods) = 0;
    // Columns the quantity edit sets besides the quantity (received quantity and the like).
    virtual DBO::FieldValues quantityFollowers(double) { return {}; }
    // Variables of the unsaved document ("1").
    virtual void fillUnsavedVariables() = 0;
    // Window-specific settings applied at activation.
    virtual void activated() {}
    // The window closed (not after "cancel"), its unsaved lines saved or dropped.
    virtual void closed() {}
    // Rights and settings on the controls, as activation applies them.
    void applyRights();
    void openPartyList(const QString& order);

    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;
    void onSaveKey() override;
    void onQueryKey() override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Helpers for the kind.
    QString line(const QString& stem) const { return m_kind.linePrefix + stem; }
    // The document date as the header stores it: the picker's date, with the time of day when the
    // kind keeps it.
    QString documentDate() const;
    void setPartySn(const QString& sn);
    // Puts a working line's values into the entry list after a change, with the cursor on `id`.
    void reopenLines(const QString& focusId = {});
    // A kind's own control in the bottom area (a check box), beside the invoice amount.
    void addBottomControl(QWidget* control);
    // A kind's own button in the entry tab's bar, right after the goods picker's.
    void addEntryButton(QPushButton* button);
    // A kind's own control at the front of the entry tab's bar (a title, a kind chooser).
    void addEntryLead(QWidget* control);
    // Before a save that takes goods out of the warehouse: the first working line whose goods has no
    // stock row there is refused ("…库存不足，不能" + verb + "。"), or asked about when stock may go
    // below zero ("…" + verb + "将会出现负库存，是否继续？"). True when the save may go on.
    bool stockRowsAllow(const QString& verb);

private:
    void buildEntryTab(FormBuilder& ui);
    void buildPendingTab();
    void buildBarcodePanel(FormBuilder& page);
    void wireLineGrid(DataGrid* grid, SqlRowModel* model, const std::vector<DocColumn>& columns,
                      const QString& pageflag);
    void placeBarcodePanel();
    void moveWorkingLines(const QString& from, const QString& to);
    void renewNumber(const QString& number);
    void focusMoved(QWidget* old, QWidget* now);
    void dateLeft();
    void putDateBack(const QDate& date);
    bool dateSettledForSave();
    bool returnLoaded() const;
    void keepLoadedReturn();
    void markReturnedWhole(const QString& number);
    void pendingRowChanged();
    void runPartySearch(const QString& text);
    SqlRowModel* partyList();  // the kind's party list as it stands; nullptr without one
    QString lineStatement(bool working) const;
    std::vector<RenewalTable> renewalTables() const;
    void applyKind();
    QString pendingStatement() const;
    PendingSetup pendingSetup() const;

protected:
    DocumentKind m_kind;

public:
    // The audit of one pending document from a confirmation dialog: ResolveDocNoClash in its own short
    // transaction, then in one transaction the header re-read (already audited: stray rows only),
    // `fields` added to the header update, `afterMark` (settlement) and the posting.
    // Returns whether it audited (false: audited meanwhile elsewhere, only stray rows went).
    bool auditWith(const QString& djh, const std::function<void(const DBO::Rows&, DBO::FieldValues&)>& fields,
                   const std::function<void(const DBO::Rows&)>& afterMark);

private:
    SqlRowModel* m_lines = nullptr;
    SqlRowModel* m_pending = nullptr;
    SqlRowModel* m_pendingLines = nullptr;
    Report* m_report = nullptr;
    QWidget* m_bottom = nullptr;
    QGridLayout* m_bottomGrid = nullptr;
    QHBoxLayout* m_entryBar = nullptr;
    QMenu* m_entryMenu = nullptr;
    QMenu* m_pendingMenu = nullptr;
    QMenu* m_pendingLinesMenu = nullptr;
    QLabel* m_partyLabel = nullptr;
    QLabel* m_warehouseLabel = nullptr;
    QLabel* m_warehouse2Label = nullptr;
    QLabel* m_dateLabel = nullptr;
    QLabel* m_numberLabel = nullptr;
    QWidget* m_partyBox = nullptr;
    PendingTab* m_pendingTab = nullptr;
    struct Tab {
        QWidget* page;
        TabRole role;
        std::function<void()> onQuery, onShown;
    };
    std::vector<Tab> m_tabs;
    QAction* m_toggleBarcode = nullptr;
    QTimer* m_linesRefresh = nullptr;
    bool m_linesStale = false;
    QString m_scannedLine;  // the line the last scan wrote, until the list shows it
    bool m_saving = false;
    bool m_settingDate = false;
    bool m_rightAdd = false;
    QPoint m_dragFrom;
};

// The question about a document date after today ("您选择的日期：" … "确认继续吗？"); true: go on.
bool FutureDateAccepted(const QString& date, const QString& today);

// The stock questions of the documents that take goods out of a warehouse.
namespace DocStock {
// With negative stock allowed (csKc) `text` is asked, else it is shown as a refusal. True: go on.
bool AskOrRefuse(const QString& text);
// The book-stock shortage of document `number` of `kind` (CT, XS, ...) out of warehouse `ckSn`, asked or
// refused as AskOrRefuse says. True when there is none or the user goes on.
bool ShortageAllows(const QString& number, const QString& ckSn, const QString& kind);
}  // namespace DocStock

// A kind's date change through the shared "修改开单日期" dialog: the pending document under the cursor
// takes the date and number chosen there, with every operator's lines (the kind's header and date
// columns), and the entry tab draws its number again.
void ChangePendingDate(DocumentWindow& w);
