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

#include "core/CommPosting.h"
#include "core/DBO.h"
#include "kit/WindowNames.h"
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

// Who a kind's documents are with: nobody (transfers, losses), a supplier or a member customer.
enum class PartyKind { None, Supplier, Member };

// What a tab of the window is for: F2 and showing the tab go by it.
enum class TabRole { Entry, Pending, Query, Own };

// Every caption, menu entry, question and message of the window a kind may word its own way; the
// defaults are the purchase receipt's.
struct DocTexts {
    // Entry tab.
    QString number = QStringLiteral("单号");
    QString externalNo = QStringLiteral("原始单号：");
    QString addGoods = QStringLiteral("老商品添加(F2)");
    QString newGoods = QStringLiteral("新商品添加(F9)");
    QString modifyLine = QStringLiteral("修改");
    QString deleteLine = QStringLiteral("删除");
    QString print = QStringLiteral("打印");
    QString printDocument = QStringLiteral("打印单据(&W)");
    QString previewDocument = QStringLiteral("预览单据(&X)");
    // The entry list's print submenu and its items; empty: the print button's texts.
    QString menuPrint, menuPrintDocument, menuPreviewDocument;
    QString menuAdd = QStringLiteral("新增商品(&V)");
    QString menuModify = QStringLiteral("修改商品(&W)");
    QString menuDelete = QStringLiteral("删除商品(&X)");
    QString menuShowBarcode = QStringLiteral("显示条码输入面板(&Z)");
    QString menuHideBarcode = QStringLiteral("隐藏条码输入面板(&Z)");
    QString due = QStringLiteral("应付金额：");
    QString paid = QStringLiteral("实付金额：");
    QString account = QStringLiteral("同时选择付款账户：");
    QString handler = QStringLiteral("经办人：");
    QString invoiceNo = QStringLiteral("发票号：");
    QString invoiceAmount = QStringLiteral("发票金额：");
    QString note = QStringLiteral("备         注：");
    QString save = QStringLiteral("保存(F5)");
    QString exit = QStringLiteral("退出(Esc)");
    // The party lookup panel.
    QString partyTip = QStringLiteral("输入编号,名称,拼音简码,联系电话,联系地址进行查询");
    QString partyOrderUp = QStringLiteral("编号顺序");
    QString partyOrderDown = QStringLiteral("编号倒序");
    QString partyAdd = QStringLiteral("添加(F8)");
    QString partyModify = QStringLiteral("修改(F9)");
    // Pending tab.
    QString dateOrder = QStringLiteral("日期排列：");
    QString orderUp = QStringLiteral("顺序");
    QString orderDown = QStringLiteral("倒序");
    QString searchKey = QStringLiteral("请输入单据相关信息进行查询：");
    QString search = QStringLiteral("查询(F2)");
    QString auditAll = QStringLiteral("审核全部");
    QString deleteDocument = QStringLiteral("删除单据");
    QString changeDate = QStringLiteral("修改");
    QString view = QStringLiteral("查看单据");
    QString printAll = QStringLiteral("连续打印");
    QString printList = QStringLiteral("打印");
    QString exportList = QStringLiteral("导出");
    QString pendingAdd = QStringLiteral("新增商品");
    QString pendingModify = QStringLiteral("修改商品");
    QString pendingDelete = QStringLiteral("删除商品");
    QString menuAudit = QStringLiteral("单据审核(&W)");
    QString menuView = QStringLiteral("查看单据(&X)");
    QString menuDeleteDocument = QStringLiteral("删除单据(&Y)");
    QString menuChangeDate = QStringLiteral("更改日期(&Z)");  // empty: only the button
    QString menuExport = QStringLiteral("导出Excel表(&E)");
    QString menuPendingAdd = QStringLiteral("增加商品(&X)");
    QString menuPendingModify = QStringLiteral("修改商品(&Y)");
    QString menuPendingDelete = QStringLiteral("删除商品 (&Z)");
    // Questions and messages.
    QString noLines = QStringLiteral("单据中没有业务发生，不能保存！");
    QString noHandler = QStringLiteral("请选择经办人！");
    QString noWarehouse = QStringLiteral("请选择仓库！");
    QString noWarehouse2;  // the second warehouse missing; empty: noWarehouse
    QString askDeleteLine = QStringLiteral("您确定要删除当前选中的商品吗！");
    QString askUnsaved = QStringLiteral("当前单据还未保存，是否保存？");
    QString askAuditAll = QStringLiteral(
        "您的操作将审核当前列表中所有未审核的单据，确认吗？\r\n\r\n（如需审核某个单据，请按右键！）");
    QString askDeleteDocument = QStringLiteral("您确定要删除“待审核”单据吗！");
    QString askPrintAll =
        QStringLiteral("您的操作将打印当前查询中的所有单据，\r\n\r\n将直接打印不做预览，确认打印吗？");
    // A pending document whose number also stands audited: its lines belong to the audited one.
    QString auditedTwin = QStringLiteral(
        "该单据号已有已审核的单据，商品明细属于已审核的单据，不能删除，"
        "只删除了待审核的单据！");
    // The barcode panel.
    QString barcode = QStringLiteral("条码：");
    QString barcodeHide = QStringLiteral("隐藏条码输入面板(&X)");
    QString barcodeNoRepeat = QStringLiteral("同一条码不能重复添加商品(&Y)");
    QString barcodeOpenEditor = QStringLiteral("添加完商品后打开修改窗口(&Z)");
    QString barcodeUnknown = QStringLiteral("没有找到与该条码匹配的商品，请检查！");
    QString barcodeRepeated =
        QStringLiteral("该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！");
    // The goods picker's question when it closes with picked rows.
    QString pickerClose = QStringLiteral("当前单据还未保存，是否保存？");
};

// A table the save tests the provisional number against: any row takes the number, or only the rows
// of other operators (the operator's own working lines stand under it by design).
struct RenewalTable {
    QString table;
    bool anyRow = true;
};

struct DocumentKind {
    QString unit;       // "cgjh": argDocKind, log and print kind
    QString className;  // "TF_Cgjh"
    QString title;      // "采购进货"
    QString prefix;     // "CJ"
    QString headerTable, lineTable, numberColumn, statusColumn, checkerColumn, auditDateColumn, dateColumn;
    QString noteColumn;  // j_note
    QString linePrefix;  // "jh_": price, quantity and amount columns of the lines
    // Whether the audit first renumbers other operators' pending documents of the same number.
    bool resolvesNumberClash = true;

    // The party: who it is, its table, columns and what the party field says when it is empty.
    PartyKind party = PartyKind::Supplier;
    QString partyTable = QStringLiteral("jxc_ghsxx");
    QString partySnColumn = QStringLiteral("ghs_sn");
    QString partyNameColumn = QStringLiteral("ghs_name");
    QString partyJmColumn = QStringLiteral("ghs_jm");
    QString partyHeaderColumn = QStringLiteral("ghs_sn");  // the header's column holding the party
    QString partyCaption = QStringLiteral("供货商：");
    QString partyFieldName = QStringLiteral("tghs");
    bool partyRequired = true;  // the save refuses an empty party field with partyMissing
    QString partyMissing = QStringLiteral("请选择供货商！");
    QString partyAllText = QStringLiteral("全部供货商");
    QString partyAllCheck = QStringLiteral("查询全部供货商");
    QString partyCurrentText = QStringLiteral("当前供货商");
    bool pendingByParty = true;  // the pending tab offers the party filter
    // The pending row's column shown above its lines after warehouseCaption; empty: the party's name
    // after partyCaption.
    QString pendingLabelColumn;
    // The lookup panel's rows: the shared list opened in the order ("0" oldest first, "1" newest
    // first); empty: the supplier list.
    std::function<SqlRowModel*(const QString& order)> partyList;
    std::vector<GridColumn> partyColumns;  // empty: the supplier columns
    QStringList partySearchFields;         // empty: name, short code, number, telephone, address
    std::function<QString()> defaultPartyName, defaultPartySn;  // empty: the default supplier
    // The party editors' openers; empty or unregistered: no button, F8/F9 do nothing.
    WindowName partyAddOpener = WindowNames::TF_Ghsgl_Add;
    WindowName partyModifyOpener = WindowNames::TF_Ghsgl_Modi;

    // Warehouses: the header column of the first, and an optional second one (transfer: out, in).
    QString warehouseCaption, dateCaption, dateFieldName;
    QString warehouseColumn = QStringLiteral("ck_sn");
    QString warehouse2Column, warehouse2Caption;

    // The money panel (due, paid, settlement, bank account, invoice); off for quantity-only kinds.
    bool moneyPanel = true;
    bool barcodePanel = true;
    // The party field and the note refuse the reserved characters as they are typed (the search
    // fields always do).
    bool partyAndNoteFiltered = true;
    // A kind that always leaves the balance on the party's account shows this text in place of the
    // settlement combo (empty: the combo).
    QString fixedSettlement;
    // The pending tab prints all its documents in one go ("连续打印").
    bool continuousPrint = true;
    // Activation brings the amount due of leftover working lines up to date; a kind whose amounts
    // may be loaded from elsewhere keeps them until a line changes.
    bool recomputeAtActivation = true;
    // A new document is always dated today, whatever the setting of the last document's date says.
    bool dateAlwaysToday = false;
    // The number follows the date when the date field loses the focus, not on every change; a date
    // after today is asked about once until then (dateAnswer), and a refused one puts today back.
    bool renumberOnDateLeave = false;
    // The save refuses an empty handler (texts.noHandler).
    bool handlerRequired = true;
    // Deleting a working line takes every line of the same goods under the number with it, whoever
    // made them (a goods stands once on the document).
    bool deleteLineTakesGoods = false;
    // The date carries the time of day ("yyyy-MM-dd HH:mm:ss") while this says so.
    std::function<bool()> dateWithTime;

    QString staffFlag;       // "u_cg"
    QString pickerCaller;    // "jh": argCaller of the handler and remark pickers
    QString settlementKind;  // "cg"
    QString owedExpr;        // pending list's amount still owed, over alias a

    // Rights positions of the kind's module, and the right and settings its prices follow.
    QString rightsModule;  // "cggl"
    int rightAdd = 1, rightNewGoods = 15, rightAudit = 6, rightDelete = 14, rightAddPending = 13;
    // The right the pending tab's line edits need; 0: anyone who sees the pending document.
    int rightModifyPending = 0;
    DocRules rules;

    // Names the pending tab's dialogs get: argDocKind (default unit + "sh") and the line editor's mode
    // (default unit + "_modish").
    QString pendingKindName, pendingLineMode;
    QString pendingKind() const {
        return pendingKindName.isEmpty() ? unit + QStringLiteral("sh") : pendingKindName;
    }
    QString pendingMode() const {
        return pendingLineMode.isEmpty() ? unit + QStringLiteral("_modish") : pendingLineMode;
    }

    // Texts.
    DocTexts texts;
    QString entryTab;         // the entry tab's caption; empty: the title
    QString pendingTab;       // "待审核采购单"
    QString askAuditAtOnce;   // confirmation when the save audits at once
    QString askStaysPending;  // confirmation when it stays pending
    // Log lines; an empty one: the kind logs nothing there.
    QString logPending;       // "增加未审核进货单" + number + "，共" + n + "种商品"
    QString logDelete;        // "删除采购进货单：" + number
    QString logDeleteLast;    // "因删除单据的所有商品而删除采购进货单：" + number
    QString listReportTitle;  // "采购审核单据清单"
    QString explanation;      // the pending tab's text

    // Statements. The select list of the working and pending line lists over the lines `a` and the
    // goods `g` (empty: a.*, the goods' names and the discounted price of the purchase columns).
    QString lineSelect;
    QString contractColumn = QStringLiteral("ht_sn");  // the header's contract number; empty: none
    // The pending documents before the search's filters and order, as a statement whose columns the
    // search names directly (number, date, note, ck_name, ck_sn, ck_asn, the party's name and short
    // code); empty: the header joined with party, warehouse and handler.
    QString pendingStatement;
    // The lines of one pending document, its number the one bound value; empty: the kind's line table
    // with lineSelect (a union of kinds reads the table the number belongs to).
    QString pendingLinesStatement;
    // The warehouse and free-text columns the pending search looks in (empty: number, ck_name,
    // ck_sn, note).
    QStringList pendingKeyColumns;

    // Settings.
    std::function<bool()> printOnSave;
    std::function<bool()> paidFollowsDue;
    std::function<QString()> templateName;
    QString chooserKind;  // argPrintKind of the template chooser ("cgjh"), empty: never asks
    std::function<bool()> chooseTemplate;

    // Number renewal at save: the tables tested in order, each by its rule.
    std::vector<RenewalTable> renewal;

    // A return that may take over one whole source document (argReturnOf names it while loaded): the
    // source's header table and number column, and the flag and link columns the save sets to 1 and the
    // return's number and deleting the pending return clears. Empty table: nothing is returned whole.
    struct WholeReturn {
        QString table, numberColumn, flagColumn, linkColumn;
        // The source's header by its number, with the columns due, paid, note, party_sn, party_name,
        // fpno, fpje, ck_name and u_name.
        QString headerStatement;
        // The source's lines in their order, each with what is left of it to return: columns named as
        // the return's line columns (its quantity column holds what is left: sold less what was given
        // up and what other returns took back), plus `sold` (the line's quantity) and `times` (how many
        // other returns took the line). Every parameter is the source's number.
        QString linesLeft;
        // The line columns that follow the quantity when only part of a line is left.
        QStringList scaledColumns;
        // A return filled by the query on its own takes the goods into any warehouse (else the
        // warehouses activation offers).
        bool anyWarehouse = false;
        // The button `button` asks the query `query` (opened with argMode `mode`) for the document to
        // return; it shows once the query is registered and needs the add right. `openText` refuses
        // while the query is open already. No query: no button.
        WindowName query;
        QString button, mode, openText;
    } wholeReturn;

    std::vector<DocColumn> lineColumns, pendingColumns, pendingLineColumns;

    // The line column the line editor gets as argGoodsSn: the goods, or for lines that stand for
    // other documents' lines that line's id2.
    QString lineEditorField = QStringLiteral("g_sn");
    // The dialogs each kind brings (picker, line editor, new goods, date change); a button whose
    // dialog is empty stays hidden.
    std::function<void(DocumentWindow&, bool pending)> goodsPicker;
    std::function<void(DocumentWindow&, const QString& mode, const QString& goodsSn)> lineEditor;
    std::function<void(DocumentWindow&)> newGoods;
    std::function<void(DocumentWindow&)> dateChange;
    std::function<void(DocumentWindow&)> remarkPicker;
    std::function<void(DocumentWindow&)> handlerPicker;
    // The audit confirmation of one pending document; empty: the pending tab audits with checkDj.
    std::function<void(DocumentWindow&)> auditDialog;
    // The kind's refusal of one document in "审核全部": its messages are collected over the run and
    // shown once at its end (the per-document failures still show as they come). Empty: none.
    std::function<QString(const QString& number)> auditAllRefusal;
};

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
    SqlRowModel* partyList();
    std::vector<GridColumn> partyColumns() const;
    QStringList partySearchFields() const;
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
