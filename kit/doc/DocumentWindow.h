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
#include <vector>

#include "core/CommPosting.h"
#include "core/DBO.h"
#include "kit/doc/DocColumns.h"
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
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTimer;
class QuickPicker;
class Report;
class SqlRowModel;
class DocumentWindow;

struct DocumentKind {
    QString unit;       // "cgjh": argDocKind, log and print kind
    QString className;  // "TF_Cgjh"
    QString title;      // "采购进货"
    QString prefix;     // "CJ"
    QString headerTable, lineTable, numberColumn, statusColumn, checkerColumn, auditDateColumn, dateColumn;
    QString noteColumn;  // j_note
    QString linePrefix;  // "jh_": price, quantity and amount columns of the lines

    // The party: its table, columns and what the party field says when it is empty.
    QString partyTable, partySnColumn, partyNameColumn, partyJmColumn;
    QString partyCaption;      // "供货商："
    QString partyFieldName;    // "tghs"
    QString partyMissing;      // "请选择供货商！"
    QString partyAllText;      // "全部供货商"
    QString partyAllCheck;     // "查询全部供货商"
    QString partyCurrentText;  // "当前供货商"
    QString warehouseCaption, dateCaption, dateFieldName;
    QString staffFlag;       // "u_cg"
    QString pickerCaller;    // "jh": argCaller of the handler and remark pickers
    QString settlementKind;  // "cg"
    QString owedExpr;        // pending list's amount still owed, over alias a

    // Rights positions of the kind's module.
    QString rightsModule;  // "cggl"
    int rightAdd = 1, rightNewGoods = 15, rightAudit = 6, rightDelete = 14, rightAddPending = 13;

    // Texts.
    QString pendingTab;       // "待审核采购单"
    QString askAuditAtOnce;   // confirmation when the save audits at once
    QString askStaysPending;  // confirmation when it stays pending
    QString logPending;       // "增加未审核进货单" + number + "，共" + n + "种商品"
    QString logDelete;        // "删除采购进货单：" + number
    QString logDeleteLast;    // "因删除单据的所有商品而删除采购进货单：" + number
    QString listReportTitle;  // "采购审核单据清单"
    QString explanation;      // the pending tab's text

    // Settings.
    std::function<bool()> printOnSave;
    std::function<bool()> paidFollowsDue;
    std::function<QString()> templateName;
    QString chooserKind;  // argPrintKind of the template chooser ("cgjh"), empty: never asks
    std::function<bool()> chooseTemplate;

    // Number renewal at save: tables tested in order; the first by any row, the others by rows of
    // another operator.
    QStringList renewalTables;

    std::vector<DocColumn> lineColumns, pendingColumns, pendingLineColumns;

    // Dialogs later issues plug in; their buttons stay hidden while they are empty.
    std::function<void(DocumentWindow&, bool pending)> goodsPicker;
    std::function<void(DocumentWindow&, const QString& mode, const QString& goodsSn)> lineEditor;
    std::function<void(DocumentWindow&)> newGoods;
    std::function<void(DocumentWindow&)> dateChange;
    std::function<void(DocumentWindow&)> remarkPicker;
    std::function<void(DocumentWindow&)> handlerPicker;
    // The audit confirmation of one pending document; empty: the pending tab audits with checkDj.
    std::function<void(DocumentWindow&)> auditDialog;
};

class DocumentWindow : public FormBase, public PickTarget {
    Q_OBJECT
public:
    explicit DocumentWindow(DocumentKind kind, QWidget* parent = nullptr);
    ~DocumentWindow() override;

    // ---- the goods picker's target: the document being entered, or with argDocKind "<unit>sh" the
    // pending document under the pending list's cursor ----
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

    // ---- per-window state ----
    QString currentDocNo;  // the provisional number of the entry tab
    QString numberDate;    // the date it was drawn for
    QString skipActivation = QStringLiteral("0");
    QString continuousPrint = QStringLiteral("0");

    // ---- operations the window's dialogs call ----
    void FormActivate() override;
    void openGridViewData(const QString& djh);
    void updateBottomJe();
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
    // operator's working lines go along.
    void renewProvisionalNumber();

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
    QString partySn() const;        // the party of the entry tab

    // ---- the entry tab ----
    void deleteLine();
    void printEntry(bool preview);
    void chooseParty(int row);
    void addParty();
    void modifyParty();
    int workingLineCount();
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
    // The header row the save appends (status, checker and audit date are added by the base).
    virtual DBO::FieldValues headerValues(const QString& number) = 0;
    // Line updates and settlement after the header, inside the save's transaction.
    virtual void afterHeaderSaved(const QString& number) = 0;
    // The kind's fields of the audit's header update (status, checker and date are the base's).
    virtual DBO::FieldValues auditFields(const DBO::Rows&) { return {}; }
    // The core's posting routine of the kind.
    virtual void post(const QString& number) = 0;
    // A scanned barcode found goods (g_sn and its prices): add or increment its working line.
    virtual void addScannedGoods(const DBO::Rows& goods) = 0;
    // Columns the quantity edit sets besides the quantity (received quantity and the like).
    virtual DBO::FieldValues quantityFollowers(double) { return {}; }
    // Variables of the unsaved document ("1").
    virtual void fillUnsavedVariables() = 0;
    // Window-specific settings applied at activation.
    virtual void activated() {}

    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;
    void onSaveKey() override;
    void onQueryKey() override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Helpers for the kind.
    QString line(const QString& stem) const { return m_kind.linePrefix + stem; }
    void setPartySn(const QString& sn);
    // Puts a working line's values into the entry list after a change, with the cursor on `id`.
    void reopenLines(const QString& focusId = {});
    // A kind's own control in the bottom area (a check box), beside the invoice amount.
    void addBottomControl(QWidget* control);

private:
    void buildEntryTab(FormBuilder& ui);
    void buildPendingTab(FormBuilder& ui);
    void buildBarcodePanel(FormBuilder& page);
    void wireLineGrid(DataGrid* grid, SqlRowModel* model, const std::vector<DocColumn>& columns,
                      const QString& pageflag);
    void applyRights();
    void placeBarcodePanel();
    void moveWorkingLines(const QString& from, const QString& to);
    void renewNumber(const QString& number);
    void focusMoved(QWidget* now);
    void pendingRowChanged();
    void runPartySearch(const QString& text);

protected:
    DocumentKind m_kind;

public:
    // The audit of one pending document from a confirmation dialog: ResolveDocNoClash in its own short
    // transaction, then in one transaction the header re-read (already audited: stray rows only),
    // `fields` added to the header update, `afterMark` (settlement) and the posting.
    void auditWith(const QString& djh, const std::function<void(const DBO::Rows&, DBO::FieldValues&)>& fields,
                   const std::function<void(const DBO::Rows&)>& afterMark);

private:
    SqlRowModel* m_lines = nullptr;
    SqlRowModel* m_pending = nullptr;
    SqlRowModel* m_pendingLines = nullptr;
    Report* m_report = nullptr;
    QWidget* m_bottom = nullptr;
    QGridLayout* m_bottomGrid = nullptr;
    QMenu* m_entryMenu = nullptr;
    QMenu* m_pendingMenu = nullptr;
    QMenu* m_pendingLinesMenu = nullptr;
    QAction* m_toggleBarcode = nullptr;
    QTimer* m_linesRefresh = nullptr;
    bool m_linesStale = false;
    bool m_saving = false;
    bool m_settingDate = false;
    bool m_rightAdd = false;
    QPoint m_dragFrom;
};
