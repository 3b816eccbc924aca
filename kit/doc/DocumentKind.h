#pragma once
// What a kind of document is to the document window: its tables and columns, its party, texts,
// rights, statements, settings and dialogs.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "kit/WindowNames.h"
#include "kit/doc/DocColumns.h"
#include "platform/DataGrid.h"

class SqlRowModel;
class DocumentWindow;

// Who a kind's documents are with: nobody (transfers, losses), a supplier or a member customer.
enum class PartyKind { None, Supplier, Member };

// What a tab of the window is for: F2 and showing the tab go by it.
enum class TabRole { Entry, Pending, Query, Own };

// Every caption, menu entry, question and message of the window a kind may word its own way; the
// defaults are what every kind says alike. The money panel's captions and the party field's tip have
// none: the kind (or its party preset) words them.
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
    QString due, paid, account;
    QString handler = QStringLiteral("经办人：");
    QString invoiceNo = QStringLiteral("发票号：");
    QString invoiceAmount = QStringLiteral("发票金额：");
    QString note = QStringLiteral("备         注：");
    QString save = QStringLiteral("保存(F5)");
    QString exit = QStringLiteral("退出(Esc)");
    // The party lookup panel.
    QString partyTip;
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

// A kind starts neutral: no party, no contract, the texts every kind shares. The presets below build
// the shapes that repeat; the kind states the rest where it is declared.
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
    PartyKind party = PartyKind::None;
    QString partyTable, partySnColumn, partyNameColumn, partyJmColumn;
    QString partyHeaderColumn;  // the header's column holding the party
    QString partyCaption;
    QString partyFieldName = QStringLiteral("tghs");  // the party field's object name
    bool partyRequired = true;  // with a party: the save refuses an empty party field with partyMissing
    QString partyMissing;
    QString partyAllText, partyAllCheck, partyCurrentText;
    bool pendingByParty = true;  // with a party: the pending tab offers the party filter
    // The pending row's column shown above its lines after warehouseCaption; empty: the party's name
    // after partyCaption.
    QString pendingLabelColumn;
    // The lookup panel's rows: the list opened in the order ("0" oldest first, "1" newest first), or
    // with no order the list as it stands (opened when it is not).
    std::function<SqlRowModel*(const QString& order)> partyList;
    std::vector<GridColumn> partyColumns;
    QStringList partySearchFields;
    std::function<QString()> defaultPartyName, defaultPartySn;  // empty: the field starts empty
    // The party editors' openers; empty or unregistered: no button, F8/F9 do nothing.
    WindowName partyAddOpener, partyModifyOpener;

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
    QString contractColumn;  // the header's contract number ("ht_sn"); empty: none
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

    // ---- presets ----
    // The audit columns: `stem` + "status", "checker" and "chkrq".
    DocumentKind& statusColumns(const QString& stem);
    // A supplier as the party: jxc_ghsxx, ghs_sn in the header, the shared supplier list, the default
    // supplier, the supplier editors and the field's tip (so call it after the kind sets its texts).
    DocumentKind& supplierParty();
    // A member as the customer: jxc_hyxx, kh_sn in the header, captioned `caption`, the default member,
    // no editors. The kind brings the member list, its columns and search fields.
    DocumentKind& memberParty(const QString& caption);
    // A stock document: no party, no money panel.
    DocumentKind& stockDocument();
};
