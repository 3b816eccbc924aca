// The split and bundle window's pending and query tabs, and the window as its pickers' target.
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QTabWidget>

#include "core/database/CommTransaction.h"
#include "core/posting/CommCancel.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommLog.h"
#include "core/state/CommNumbering.h"
#include "core/state/CommRights.h"
#include "core/state/CommSession.h"
#include "inventory/Cfkb.h"
#include "inventory/Cfkb_Add.h"
#include "inventory/Cfkb_Cx.h"
#include "inventory/Cfkb_Sele.h"
#include "kit/CommCombos.h"
#include "kit/DetailList.h"
#include "kit/SqlRowModel.h"
#include "kit/dialogs/ModiDate.h"
#include "kit/doc/AuditedQueryTab.h"
#include "kit/doc/DocColumns.h"
#include "kit/doc/DocumentWindow.h"
#include "kit/doc/PendingTab.h"
#include "kit/report/PrintDocument.h"
#include "kit/report/Report.h"
#include "platform/DataGrid.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/Modal.h"
#include "platform/Prompt.h"

namespace {

const QString kAskAudit = QStringLiteral("您确定要审核当前选中的单据吗！");
const QString kAskAuditAll = QStringLiteral(
    "您的操作将审核当前列表中所有未审核的单据，确认吗？\r\n\r\n（如需审核某个单据，请按右键！）");
const QString kAskDeleteDocument = QStringLiteral("您确定要删除“待审核”单据吗！");
const QString kAskDeleteLine = QStringLiteral("您确定要删除当前选中的商品吗！");
const QString kNoRight = QStringLiteral("您没有权限进行拆分、捆绑！");

// What the pending and query lists of a kind name differently.
struct ListKind {
    // These strings are spliced into SQL text with arg(), so they must stay constants of the code;
    // values that come from documents or operators travel as ? parameters instead. `p` is the
    // column prefix: with "cf_" the template h.%1sl becomes h.cf_sl.
    QString p, header, lines, date, dateCaption, warehouseCaption, lineWarehouseCaption, noun, logDelete;
};

// The initializers are positional and must follow the field order of ListKind. The two warehouse
// captions swap between the kinds: a split takes its one header goods out of stock and puts the
// lines in, a bundle takes the lines out and puts the header goods in.
ListKind listKind(bool split) {
    if (split)
        return {QStringLiteral("cf_"),      QStringLiteral("jxc_cfd"),  QStringLiteral("jxc_cfsp"),
                QStringLiteral("cf_cfrq"),  QStringLiteral("拆分日期"), QStringLiteral("出库仓库"),
                QStringLiteral("入库仓库"), QStringLiteral("拆分"),     QStringLiteral("删除商品拆分单：")};
    return {QStringLiteral("kb_"),      QStringLiteral("jxc_kbd"),  QStringLiteral("jxc_kbsp"),
            QStringLiteral("kb_kbrq"),  QStringLiteral("捆绑日期"), QStringLiteral("入库仓库"),
            QStringLiteral("出库仓库"), QStringLiteral("捆绑"),     QStringLiteral("删除商品捆绑单：")};
}

// The documents joined with their goods, warehouse and handler; zje is cost × quantity.
QString headerSelect(const ListKind& k) {
    // LEFT JOINs keep a document in the list even when its goods, warehouse or handler row is
    // gone. The text ends in a blank so that callers can append their WHERE, and the aliases h and
    // g are relied on by the conditions added in queryView and buildQueries.
    return QStringLiteral(
               "SELECT h.*, h.%1cbj * h.%1sl AS zje, g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name, "
               "c.ck_name, c.ck_asn, u.u_name FROM %2 h LEFT JOIN jxc_goods g ON g.g_sn = h.g_sn "
               "LEFT JOIN jxc_ckxx c ON c.ck_sn = h.ck_sn LEFT JOIN jxc_user u ON u.u_sn = h.u_sn ")
        .arg(k.p, k.header);
}

QString linesStatement(const ListKind& k) {
    // The prefixed price, quantity and total are renamed to dj, sl and zje, which lets lineColumns
    // serve both kinds. l.id has no column of its own but must stay selected, since pendingLineId
    // reads it. The single ? takes the document number.
    return QStringLiteral(
               "SELECT l.id, l.g_sn, l.ck_sn, l.a_name, l.%1dj AS dj, l.%1sl AS sl, l.%1zje AS zje, "
               "g.g_name, "
               "g.dw_name, g.gg_name, g.color_name, c.ck_name FROM %2 l LEFT JOIN jxc_goods g ON g.g_sn = "
               "l.g_sn "
               "LEFT JOIN jxc_ckxx c ON c.ck_sn = l.ck_sn WHERE l.gl_djh = ? ORDER BY l.id")
        .arg(k.p, k.lines);
}

std::vector<DocColumn> lineColumns(const ListKind& k) {
    using F = DocColumn::Format;
    // The field names must match the aliases of linesStatement. Price and total carry
    // ShownWhen::Cost, which takes effect through ApplyDocColumnRules in pendingChanged and
    // queryShown.
    return {{"g_sn", "商品编号", F::Text, 100, ShownWhen::Always, false, GridColumn::Footer::Count},
            {"g_name", "商品名称", F::Text, 160},
            {"dj", "单价", F::Price, 80, ShownWhen::Cost},
            {"sl", "数量", F::Qty, 70, ShownWhen::Always, false, GridColumn::Footer::Sum},
            {"zje", "总金额", F::Amount, 90, ShownWhen::Cost, false, GridColumn::Footer::Sum},
            {"dw_name", "单位", F::Text, 50},
            {"gg_name", "规格型号", F::Text, 80},
            {"color_name", "颜色", F::Text, 60},
            {"ck_name", k.lineWarehouseCaption, F::Text, 90}};
}

// Builds the whole setup anew on each call and touches no state. pendingChanged relies on that: it
// calls this again merely to get the two column lists back.
PendingSetup pendingSetup(bool split) {
    using F = DocColumn::Format;
    const ListKind k = listKind(split);
    PendingSetup s;
    // Status 0 marks a pending document and 1 an audited one; queryView lists the latter, so a
    // document moves from one tab's list to the other's once its status changes.
    s.statement = headerSelect(k) + QStringLiteral("WHERE h.%1status = 0").arg(k.p);
    s.numberColumn = QStringLiteral("gl_djh");
    s.dateColumn = k.date;
    s.keyColumns = {QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"),
                    QStringLiteral("gg_name")};
    s.numberCaption = QStringLiteral("单据编号：");
    s.linesStatement = linesStatement(k);
    s.columns = {
        {"gl_djh", "单据号", F::Text, 120, ShownWhen::Always, false, GridColumn::Footer::Count},
        {k.date, k.dateCaption, F::Text, 90},
        {"ck_name", k.warehouseCaption, F::Text, 90},
        {"g_sn", "商品编号", F::Text, 100},
        {"g_name", "商品名称", F::Text, 150},
        {k.p + QStringLiteral("cbj"), "成本价", F::Price, 80, ShownWhen::Cost},
        {k.p + QStringLiteral("sl"), "数量", F::Qty, 70, ShownWhen::Always, false, GridColumn::Footer::Sum},
        {"zje", "总金额", F::Amount, 90, ShownWhen::Cost, false, GridColumn::Footer::Sum},
        {"u_name", "经办人", F::Text, 70},
        {"a_name", "操作员", F::Text, 70},
        {k.p + QStringLiteral("note"), "备注", F::Text, 150}};
    s.lineColumns = lineColumns(k);
    s.explanation = QStringLiteral(
                        "说明：“待审核”的商品%1单只有变成“已审核”状态后，才能使库存量、账务等信息发生变化。"
                        "“已审核”状态的单据不允许再修改，“待审核”的允许修改。")
                        .arg(k.noun);
    s.listReportTitle = QStringLiteral("待审核商品%1单据表").arg(k.noun);
    s.searchKey = QStringLiteral("请输入单据相关信息进行查询：");
    s.search = QStringLiteral("查询(F2)");
    s.auditAll = QStringLiteral("审核全部");
    s.deleteDocument = QStringLiteral("删除单据");
    s.changeDate = QStringLiteral("更改日期");
    s.view = QStringLiteral("查看单据");
    s.printList = QStringLiteral("打印");
    s.exportList = QStringLiteral("导出");
    s.addLine = QStringLiteral("新增商品");
    s.modifyLine = QStringLiteral("修改商品");
    s.deleteLine = QStringLiteral("删除商品");
    return s;
}

// The layout (below `root`) that places `w`.
QLayout* layoutHolding(QLayout* root, QWidget* w) {
    // An item that holds a widget or a spacer answers layout() with null, so this test also ends
    // the recursion at such items.
    if (!root) return nullptr;
    // indexOf sees just the direct items of a layout and gives -1 for a widget placed deeper,
    // hence the descent into nested layouts below.
    if (root->indexOf(w) >= 0) return root;
    for (int i = 0; i < root->count(); ++i)
        if (QLayout* found = layoutHolding(root->itemAt(i)->layout(), w)) return found;
    return nullptr;
}

// The audited documents' columns: figures in the formats of the document lists, cost and totals only
// for an operator who may see costs.
std::vector<DocColumn> queryColumns(bool split) {
    using F = DocColumn::Format;
    const ListKind k = listKind(split);
    std::vector<DocColumn> c{
        {"gl_djh", split ? "拆分单号" : "捆绑单号", F::Text, 130, ShownWhen::Always, false,
         GridColumn::Footer::Count},
        {k.date, "日期", F::Text, 90},
        {"ck_name", "仓库", F::Text, 90},
        {"g_sn", "商品编号", F::Text, 100},
        {"g_name", "商品名称", F::Text, 150},
        {k.p + QStringLiteral("cbj"), "成本价", F::Price, 80, ShownWhen::Cost},
        {k.p + QStringLiteral("sl"), "数量", F::Qty, 70, ShownWhen::Always, false, GridColumn::Footer::Sum},
        {"zje", "总金额", F::Amount, 90, ShownWhen::Cost, false, GridColumn::Footer::Sum}};
    // Auditor and audit date are listed for splits alone, under their fixed cf_ names. With the
    // eight columns above and the three below, a split list has 13 columns and a bundle list 11.
    if (split) {
        c.push_back({"cf_checker", "审核人", F::Text, 70});
        c.push_back({"cf_chkrq", "审核日期", F::Text, 90});
    }
    c.push_back({"u_name", "经办人", F::Text, 70});
    c.push_back({"a_name", "操作员", F::Text, 70});
    c.push_back({k.p + QStringLiteral("note"), "备注", F::Text, 150});
    return c;
}

// The audited documents of a kind over the lines of the one under the cursor.
AuditedQueryView queryView(bool split) {
    const ListKind k = listKind(split);
    AuditedQueryView v;
    v.name = split ? QStringLiteral("rbCfd") : QStringLiteral("rbKbd");
    v.title = QStringLiteral("单据表");
    v.gridName = split ? QStringLiteral("cxGridCfd") : QStringLiteral("cxGridKbd");
    v.linesGridName = split ? QStringLiteral("cxGridCfsp1") : QStringLiteral("cxGridKbsp1");
    v.columns = DocGridColumns(queryColumns(split));
    v.lineColumns = DocGridColumns(lineColumns(k));
    // `k` is captured by value because the view, and with it these callbacks, outlives this
    // function.
    v.statement = [k](ReportSearch& s) {
        s.where(QStringLiteral("h.%1status = 1").arg(k.p)).period(QStringLiteral("h.") + k.date).binding("c");
        s.keyword({QStringLiteral("g.g_name"), QStringLiteral("g.g_jm"), QStringLiteral("g.g_sn"),
                   QStringLiteral("g.gg_name")},
                  s.texts.value(0));
        return headerSelect(k) + s.whereClause() + QStringLiteral(" ORDER BY h.gl_djh DESC");
    };
    // Turns the list's search into a search for one document: linesStatement brings its own WHERE
    // with a single ?, so the conditions are dropped and the parameters replaced by the number
    // alone. Parameters left over from the list would no longer match the placeholders.
    v.lines = [k](const SqlRowModel& rows, int row, ReportSearch& s, QString& caption) {
        const QString n = rows.text(row, QStringLiteral("gl_djh"));
        caption = QStringLiteral("单据详细信息：") + n;
        s.conditions.clear();
        s.params = {n};
        return linesStatement(k);
    };
    v.numberField = QStringLiteral("gl_djh");
    v.reportTitle = QStringLiteral("商品%1单据表").arg(k.noun);
    v.cancels = true;
    return v;
}

}  // namespace

// Builds the split tab first, then the bundle tab, which fixes their order in pageControl. The
// member pointer is set before any signal is connected, because the handlers reach their tab
// through it. They capture `split` by value, as the loop variable is gone by the time they run.
void TF_Cfkb::buildLists() {
    for (const bool split : {true, false}) {
        auto* tab = new PendingTab(pageControl);
        tab->setObjectName(split ? QStringLiteral("pendingCf") : QStringLiteral("pendingKb"));
        tab->configure(pendingSetup(split));
        (split ? pendingCf : pendingKb) = tab;
        pageControl->addTab(tab, split ? QStringLiteral("待审核拆分单") : QStringLiteral("待审核捆绑单"));
        // No party, no date order and no continuous print here.
        tab->comOrder->hide();
        if (auto* order = tab->findChild<QLabel*>(QStringLiteral("lblOrder"))) order->hide();
        tab->btnPrintAll->hide();
        // Two pending tabs in one window: each names its controls apart.
        for (QWidget* c : std::initializer_list<QWidget*>{tab->grid, tab->lines, tab->tkey, tab->btnSearch,
                                                          tab->btnCheckAll, tab->btnDeleDoc, tab->btnModiDate,
                                                          tab->btnView, tab->btnPrintList, tab->btnExport,
                                                          tab->btnShAdd, tab->btnShModi, tab->btnShDele})
            c->setObjectName(c->objectName() + (split ? QStringLiteral("Cf") : QStringLiteral("Kb")));
        auto* exit = new QPushButton(QStringLiteral("退出"), tab);
        exit->setObjectName(split ? QStringLiteral("btnExitCfsh") : QStringLiteral("btnExitKbsh"));
        // Push buttons in a QDialog are auto-default, so without this the Enter key could press
        // the exit button and close the window.
        exit->setAutoDefault(false);
        // The button joins whichever nested layout holds the export button. Were none found, it
        // would remain a child of the tab without a place in its layout.
        if (QLayout* bar = layoutHolding(tab->layout(), tab->btnExport)) bar->addWidget(exit);
        Guarded::connect(exit, &QPushButton::clicked, this, &QDialog::reject);
        Guarded::connect(tab, &PendingTab::documentChanged, this, [this, split] { pendingChanged(split); });
        Guarded::connect(tab->btnCheckAll, &QPushButton::clicked, this,
                         [this, split] { auditAllPending(split); });
        Guarded::connect(tab->btnDeleDoc, &QPushButton::clicked, this,
                         [this, split] { deletePending(split); });
        Guarded::connect(tab->btnModiDate, &QPushButton::clicked, this,
                         [this, split] { redatePending(split); });
        Guarded::connect(tab->btnView, &QPushButton::clicked, this, [this, split] { viewPending(split); });
        Guarded::connect(tab->grid, &DataGrid::rowActivated, this, [this, split] { viewPending(split); });
        Guarded::connect(tab->grid, &DataGrid::menuRequested, this,
                         [this, split](const QPoint& at) { pendingMenu(split)->popup(at); });
        Guarded::connect(tab->btnShAdd, &QPushButton::clicked, this,
                         [this, split] { addPendingLines(split); });
        Guarded::connect(tab->btnShModi, &QPushButton::clicked, this,
                         [this, split] { modifyPendingLine(split); });
        Guarded::connect(tab->lines, &DataGrid::rowActivated, this,
                         [this, split] { modifyPendingLine(split); });
        Guarded::connect(tab->btnShDele, &QPushButton::clicked, this,
                         [this, split] { deletePendingLine(split); });
    }
}

void TF_Cfkb::buildQueries() {
    for (const bool split : {true, false}) {
        AuditedQuerySetup q;
        q.views = {queryView(split)};
        q.nameSuffix = split ? QStringLiteral("Cf") : QStringLiteral("Kb");
        q.keyLabel = QStringLiteral("商品编号：");
        // The same dialog serves both kinds, so its warehouse caption is set before each showing.
        // queryCkSn and queryUSn are shared by both query tabs and hold the latest choice; what
        // separates the kinds is the tab that receives the filters. The filter fields use the
        // alias h of headerSelect.
        q.advanced = [this, split] {
            TF_Cfkb_Cx* d = F_Cfkb_Cx();
            d->ckname->setText(split ? QStringLiteral("拆分仓库：") : QStringLiteral("捆绑仓库："));
            Modal::Show(*d);
            // Whichever way the dialog closed, its choice filters.
            queryCkSn = d->warehouseKey();
            queryUSn = d->handlerKey();
            (split ? queryCf : queryKb)
                ->setFilters({{QStringLiteral("h.ck_sn"), queryCkSn}, {QStringLiteral("h.u_sn"), queryUSn}});
            return true;
        };
        q.cancel = split ? Comm::CancelSplitAudit : Comm::CancelBundleAudit;
        // The preview opens just when the document could be prepared, while closeLines runs after
        // a refused preparation too. viewPending follows the same order.
        q.view = [this](const QString& number) {
            if (setPrinPara(number)) m_report->preview(this);
            m_report->closeLines();
        };
        q.cancelRight = [] { return Comm::HasRight(QStringLiteral("kcgl"), 15); };
        // The printing right is the right to see costs, the same rule pendingChanged applies to
        // the pending list's print button.
        q.printRight = [] { return Comm::canSeeCost; };
        // The setup is moved into the tab, so all its fields must be filled before this point and
        // `q` must not be read after it.
        auto* tab = new AuditedQueryTab(std::move(q), pageControl);
        tab->setObjectName(split ? QStringLiteral("queryCf") : QStringLiteral("queryKb"));
        // Thirteen columns squeezed into the window cut the numbers, dates and names: they keep their
        // widths and the list scrolls.
        tab->grid(0)->setSqueezeToFit(false);
        (split ? queryCf : queryKb) = tab;
        pageControl->addTab(tab, split ? QStringLiteral("拆分查询") : QStringLiteral("捆绑查询"));
        Guarded::connect(tab, &AuditedQueryTab::exitRequested, this, &QDialog::reject);
        Guarded::connect(tab, &AuditedQueryTab::searched, this, [this, split] { queryShown(split); });
    }
}

// Cost and totals of the audited lists show only to an operator who may see costs.
void TF_Cfkb::queryShown(bool split) {
    // Runs after a search of the tab and takes fresh column lists, so a cost right that changed
    // since the window was built is honoured at the next search.
    AuditedQueryTab* tab = split ? queryCf : queryKb;
    ApplyDocColumnRules(tab->grid(0), queryColumns(split));
    ApplyDocColumnRules(tab->lines(0)->grid(), lineColumns(listKind(split)));
}

// Refreshes the buttons and columns after the selected document changes. The enabled state of
// btnCheckAll does double duty: auditPending, auditAllPending and pendingMenu read it as the audit
// right, so anything else that switches this button off also blocks auditing.
void TF_Cfkb::pendingChanged(bool split) {
    PendingTab* tab = pending(split);
    const bool any = !pendingNumber(split).isEmpty();
    for (QPushButton* b : {tab->btnShAdd, tab->btnShModi, tab->btnShDele}) b->setEnabled(any);
    tab->btnCheckAll->setEnabled(Comm::HasRight(QStringLiteral("kcgl"), 11));
    tab->btnModiDate->setEnabled(Comm::canChangeDocDate);
    tab->btnPrintList->setEnabled(Comm::canSeeCost);
    ApplyDocColumnRules(tab->grid, pendingSetup(split).columns);
    ApplyDocColumnRules(tab->lines, pendingSetup(split).lineColumns);
}

QString TF_Cfkb::pendingNumber(bool split) const { return pending(split)->number(); }

// Gives the date as the model's text, which may be longer than the day itself; callers that need
// the bare day cut it to ten characters. Without a selected document the result is empty and the
// row is not read.
QString TF_Cfkb::pendingDate(bool split) const {
    PendingTab* tab = pending(split);
    const int row = tab->grid->currentRow();
    if (pendingNumber(split).isEmpty()) return {};
    return tab->model->text(row, listKind(split).date);
}

// Comm::argDocKind decides where the line belongs: "cfkb_sh" means a line of the selected pending
// document, any other value a line of the entry tab, whose date editor then counts.
QString TF_Cfkb::lineDate(bool split) const {
    return Comm::argDocKind == QLatin1String("cfkb_sh")
               ? pendingDate(split)
               : (split ? cf : kb).date->date().toString(QStringLiteral("yyyy-MM-dd"));
}

// Returns 0 for "no line": no current row, a model that is not open, or a row beyond the loaded
// rows. modifyPendingLine and deletePendingLine stop at 0, so it must not be taken for a real id.
qint64 TF_Cfkb::pendingLineId(bool split) const {
    PendingTab* tab = pending(split);
    const int row = tab->lines->currentRow();
    if (row < 0 || !tab->linesModel->isOpen() || row >= tab->linesModel->rowCount()) return 0;
    return tab->linesModel->value(row, QStringLiteral("id")).toLongLong();
}

void TF_Cfkb::btnSearchClick() { pendingCf->search(); }
void TF_Cfkb::btnSearch2Click() { pendingKb->search(); }

// Tells the operator about the missing right itself, so callers just return. They test the
// selection first and let || stop there, which avoids a message about rights when nothing is
// selected.
bool TF_Cfkb::mayChangePending() {
    if (Comm::HasRight(QStringLiteral("kcgl"), 5)) return true;
    Prompt::Info(kNoRight);
    return false;
}

// Audits the one selected document. The number is read before the question is asked, and the date
// check must answer "ok"; any other answer is the text shown to the operator, and the document
// stays untouched.
void TF_Cfkb::auditPending(bool split) {
    const QString number = pendingNumber(split);
    if (number.isEmpty() || !pending(split)->btnCheckAll->isEnabled()) return;
    if (!Prompt::Ask(kAskAudit)) return;
    const QString answer = DocumentWindow::checkDocumentDate(number, pendingDate(split));
    if (answer != QLatin1String("ok")) return Prompt::Info(answer);
    // Reloads the list on the way out, also when checkDj or checkDjKb throws, so the list shows
    // what the database holds. It is created after the date check, hence a refused date causes no
    // reload. The destructor must catch: an exception leaving it would end the program.
    struct Reload {
        PendingTab* tab;
        ~Reload() {
            try {
                tab->search();
            } catch (const std::exception& e) {
                Guarded::report(e);
            }
        }
    } reload{pending(split)};
    split ? checkDj(number) : checkDjKb(number);
}

void TF_Cfkb::auditAllPending(bool split) {
    PendingTab* tab = pending(split);
    if (pendingNumber(split).isEmpty() || !tab->btnCheckAll->isEnabled()) return;
    if (!Prompt::Ask(kAskAuditAll)) return;
    // The first callback turns the date check's "ok" into an empty string, leaving any other
    // answer as the reason against that document; the second does the audit with the same
    // functions auditPending uses.
    tab->auditEach(
        [](const QString& number, const QString& date) {
            const QString answer = DocumentWindow::checkDocumentDate(number, date);
            return answer == QLatin1String("ok") ? QString() : answer;
        },
        [this, split](const QString& number) { split ? checkDj(number) : checkDjKb(number); });
}

void TF_Cfkb::deletePending(bool split) {
    const QString number = pendingNumber(split);
    if (number.isEmpty() || !mayChangePending()) return;
    if (!Prompt::Ask(kAskDeleteDocument)) return;
    const ListKind k = listKind(split);
    {
        // Header, lines and log entry belong to one transaction, so that no document is left half
        // deleted. If the header was no longer pending, `deleted` is 0 and both lines and log are
        // left alone.
        Comm::Transaction tx;
        // Only a pending document goes: another machine may have audited it meanwhile.
        const int deleted = DBO::ExecSqlText(
            QStringLiteral("DELETE FROM %1 WHERE gl_djh = ? AND %2status = 0").arg(k.header, k.p), {number});
        // The lines are tied to the document by number alone, so they are removed after a check
        // that no header, whatever its status, still uses that number.
        if (deleted > 0 &&
            !DBO::RowExists(QStringLiteral("SELECT 1 FROM %1 WHERE gl_djh = ?").arg(k.header), {number}))
            DBO::ExecSqlText(QStringLiteral("DELETE FROM %1 WHERE gl_djh = ?").arg(k.lines), {number});
        if (deleted > 0) Comm::WriteLog(k.logDelete + number);
        tx.commit();
    }
    // Runs even when nothing was deleted, so a document audited elsewhere disappears from the
    // pending list.
    pending(split)->search();
}

void TF_Cfkb::redatePending(bool split) {
    const QString number = pendingNumber(split);
    if (number.isEmpty() || !Comm::canChangeDocDate || !mayChangePending()) return;
    const ListKind k = listKind(split);
    TF_ModiDate* dlg = F_ModiDate();
    QString moved;
    {
        // Comm::argSource is the dialog's way of answering: it starts empty, and "1" after the
        // showing means the new date was confirmed. It has to be read inside this block, since the
        // guard clears it on exit.
        Comm::ArgGuard args(Comm::argSource, QString());
        args.clearOnExit(Comm::argSource);
        dlg->gldjh->setText(number);
        // Just the first ten characters are parsed: "2024-03-05 00:00:00" becomes "2024-03-05".
        // With the time still attached the format would not match and the date would be invalid.
        dlg->dateCg->setDate(QDate::fromString(pendingDate(split).left(10), QStringLiteral("yyyy-MM-dd")));
        Modal::Show(*dlg);
        if (Comm::argSource == QLatin1String("1")) moved = dlg->MoveDocument(k.header, k.date, number);
    }
    if (moved.isEmpty()) return;
    // The document may carry a new number after the move, so the old selection can't be restored.
    // The list is searched again, the cursor put on the new number, and then the lines of that row
    // are listed, in this order.
    pending(split)->search();
    pending(split)->grid->locate(QStringLiteral("gl_djh"), moved);
    pending(split)->listLines();
    // The entry tab's provisional number, drawn over the saved documents, may be the one the document took.
    CfkbEntry& e = entry(split);
    if (currentNumber(e) == moved) {
        e.numberDate.clear();
        renumber(e);
    }
}

void TF_Cfkb::viewPending(bool split) {
    const QString number = pendingNumber(split);
    if (number.isEmpty()) return;
    if (setPrinPara(number)) m_report->preview(this);
    m_report->closeLines();
}

// Starts from an empty Report so that nothing of the previously printed document carries over. The
// result tells whether a preview may follow; callers close the lines in either case.
bool TF_Cfkb::setPrinPara(const QString& djh) {
    *m_report = Report();
    return DocPrint::PrepareSavedDocument(*m_report, djh, false);
}

// The menu is made once per kind, found again by its object name and owned by the window. Its
// entries are cleared and rebuilt at each request, because their enabled state depends on the
// document selected at that moment.
QMenu* TF_Cfkb::pendingMenu(bool split) {
    auto* menu = findChild<QMenu*>(split ? QStringLiteral("pmCfsh") : QStringLiteral("pmKbsh"));
    if (!menu) {
        menu = new QMenu(this);
        menu->setObjectName(split ? QStringLiteral("pmCfsh") : QStringLiteral("pmKbsh"));
    }
    menu->clear();
    const bool any = !pendingNumber(split).isEmpty();
    FormBuilder::menuItem(menu, QStringLiteral("审核单据(&Y)"), this, [this, split] {
        auditPending(split);
    })->setEnabled(any && pending(split)->btnCheckAll->isEnabled());
    // Offered for any selected document, without regard to rights; deletePending checks the right
    // itself and explains a refusal.
    FormBuilder::menuItem(menu, QStringLiteral("删除单据(&Z)"), this, [this, split] {
        deletePending(split);
    })->setEnabled(any);
    return menu;
}

void TF_Cfkb::addPendingLines(bool split) {
    if (pendingNumber(split).isEmpty() || !mayChangePending()) return;
    // The goods number of the document itself. It reaches the picker as Comm::argGoodsSn and is
    // left out of its list, so a document can't be split into, or bundled from, its own goods.
    const QString goods =
        pending(split)->model->text(pending(split)->grid->currentRow(), QStringLiteral("g_sn"));
    // Must be set before the picker opens: pickNumber, pickDate, pickWarehouse and copyPicked all
    // choose between split and bundle by it.
    pickingSplit = split;
    {
        // While this guard lives, "cfkb_sh" makes pickPending() true and the picked lines go to
        // the pending document. The picker must therefore be shown inside the block; afterwards
        // the kind is set to "cfkb", which directs picks to the entry tab again.
        Comm::ArgGuard args{{Comm::argDocKind, QStringLiteral("cfkb_sh")}, {Comm::argGoodsSn, goods}};
        GoodsPicker* picker = split ? static_cast<GoodsPicker*>(F_Cfkb_Add()) : F_Cfkb_Add2();
        picker->setWindow(this);
        Modal::Show(*picker);
    }
    Comm::argDocKind = QStringLiteral("cfkb");
    // A bundle's unit cost comes from its lines and has to follow them. A split has no such step,
    // as its header cost does not depend on the lines.
    if (!split) setKbdZje2();
    pending(split)->reload();
}

void TF_Cfkb::modifyPendingLine(bool split) {
    // The id is taken before the dialog opens and used again after it, so the cursor can return to
    // the edited line once the list has been reloaded.
    const qint64 id = pendingLineId(split);
    if (id == 0 || !mayChangePending()) return;
    PendingTab* tab = pending(split);
    const QString goods = tab->linesModel->text(tab->lines->currentRow(), QStringLiteral("g_sn"));
    {
        Comm::ArgGuard args{{Comm::argMode, QStringLiteral("cfkb_sh")},
                            {Comm::argDocKind, QStringLiteral("cfkb_sh")},
                            {Comm::argGoodsSn, goods}};
        ShowCfkbLine(split, id, lineDate(split));
    }
    Comm::argDocKind = QStringLiteral("cfkb");
    if (!split) setKbdZje2();
    reloadPendingKeepingLine(split, id);
}

void TF_Cfkb::reloadPendingKeepingLine(bool split, qint64 lineId) {
    // The line id is passed on as text, 57 as "57"; 0 becomes an empty string, which names no line
    // to keep.
    pending(split)->reload(lineId == 0 ? QString() : QString::number(lineId));
}

void TF_Cfkb::deletePendingLine(bool split) {
    const QString number = pendingNumber(split);
    const qint64 id = pendingLineId(split);
    if (number.isEmpty() || id == 0 || !mayChangePending()) return;
    if (!Prompt::Ask(kAskDeleteLine)) return;
    const ListKind k = listKind(split);
    bool last = false;
    {
        // The check for remaining lines follows the deletion in the same transaction and so sees
        // its effect. If it finds none, the header goes too, provided it is still pending.
        Comm::Transaction tx;
        DBO::ExecSqlText(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(k.lines), {id});
        // A document without lines is no document; it goes without a log line.
        last = !DBO::RowExists(QStringLiteral("SELECT 1 FROM %1 WHERE gl_djh = ?").arg(k.lines), {number});
        if (last)
            DBO::ExecSqlText(
                QStringLiteral("DELETE FROM %1 WHERE gl_djh = ? AND %2status = 0").arg(k.header, k.p),
                {number});
        tx.commit();
    }
    // With the document gone there is no cost to recompute and no selection to keep, so the list
    // is searched anew instead of reloaded.
    if (last) return pending(split)->search();
    if (!split) setKbdZje2();
    pending(split)->reload();
}

// Sets the unit cost of the selected pending bundle to the sum of its line totals divided by the
// bundle quantity: lines of 30 and 50 for 4 bundles give 80 / 4 = 20. It works on the current
// selection, so it must run before the cursor moves to another document.
void TF_Cfkb::setKbdZje2() {
    const QString number = pendingNumber(false);
    if (number.isEmpty()) return;
    const double qty =
        DBO::QueryDouble(QStringLiteral("SELECT kb_sl FROM jxc_kbd WHERE gl_djh = ? AND kb_status = 0 "
                                        "ORDER BY id LIMIT 1"),
                         {number});
    // A sum over no rows is NULL in SQL; COALESCE turns it into 0, so a bundle without lines gets
    // a cost of 0.
    const double total = DBO::QueryDouble(
        QStringLiteral("SELECT COALESCE(sum(kb_zje), 0) FROM jxc_kbsp WHERE gl_djh = ?"), {number});
    // A quantity of 0 is replaced by 1 to avoid dividing by zero, which stores the whole total as
    // the cost. The status condition leaves an already audited bundle unchanged.
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_kbd SET kb_cbj = ? WHERE gl_djh = ? AND kb_status = 0"),
                     {total / (qty == 0 ? 1 : qty), number});
    pendingKb->reload();
}

// ---------------------------------------------------------------------------------------------
// Query tabs

void TF_Cfkb::btnSearch5Click() { queryCf->search(); }
void TF_Cfkb::btnSearch6Click() { queryKb->search(); }

// ---------------------------------------------------------------------------------------------
// The pickers' target

bool TF_Cfkb::pickPending() const { return Comm::argDocKind == QLatin1String("cfkb_sh"); }

QString TF_Cfkb::pickNumber() const {
    return pickPending() ? pendingNumber(pickingSplit) : currentNumber(pickingSplit ? cf : kb);
}

QString TF_Cfkb::pickDate() const {
    return pickPending() ? pendingDate(pickingSplit).left(10)
                         : (pickingSplit ? cf : kb).date->date().toString(QStringLiteral("yyyy-MM-dd"));
}

// On the entry tab the warehouse is the key behind the combo's current item; for a pending
// document it is the one stored in its header, which the combo does not reflect.
QString TF_Cfkb::pickWarehouse() const {
    if (!pickPending()) {
        const CfkbEntry& e = pickingSplit ? cf : kb;
        return Comm::CxComboKey(e.comCk, e.comCk->currentIndex());
    }
    PendingTab* tab = pending(pickingSplit);
    return tab->model->text(tab->grid->currentRow(), QStringLiteral("ck_sn"));
}

QString TF_Cfkb::numberForPickedLines() {
    if (pickPending()) return pickNumber();
    CfkbEntry& e = pickingSplit ? cf : kb;
    // A number another operator's lines hold, or a document saved meanwhile, gives way to a fresh one;
    // the operator's earlier lines go along.
    const QString date = pickDate();
    // The two calls build on each other: this one also takes the header table into account, and
    // the next starts from the number this one returned, so they can't be swapped or fed the same
    // number.
    QString number = Comm::NumberForNewLines(e.lines, QStringLiteral("gl_djh"), e.prefix, currentNumber(e),
                                             date, {e.header, true});
    return Comm::NumberForNewLines(e.lines, QStringLiteral("gl_djh"), e.prefix, number, date);
}

void TF_Cfkb::copyPicked(const QString& number, const ScratchScope& scope, const PickColumns& columns) {
    PickCopy::InsertScratchRows(pickingSplit ? QStringLiteral("jxc_cfsp") : QStringLiteral("jxc_kbsp"),
                                number, scope, columns);
}

// Follows a pick. A pending document needs nothing here because addPendingLines reloads it after
// the picker closes. On the entry tab the number may have been replaced by numberForPickedLines,
// so it is shown before the lines are opened under it.
void TF_Cfkb::picked(const QString& number) {
    if (pickPending()) return;
    CfkbEntry& e = pickingSplit ? cf : kb;
    e.gldjh->setText(number);
    openLines(e, number);
    setButtons(e);
}

void TF_Cfkb::resizeEvent(QResizeEvent* event) {
    FormBase::resizeEvent(event);
    // The lines under a pending or audited list: 245 high on a short window, half the rest on a tall one.
    const int h = event->size().height();
    // A window 600 high gives 245, one 900 high gives (900 - 260) / 2 = 320. The height is fixed
    // on the widget around the grid, so the document list above takes up the rest.
    const int lines = h <= 650 ? 245 : (h - 260) / 2;
    // The null test covers a resize that arrives before buildLists has made the tabs.
    for (PendingTab* tab : {pendingCf, pendingKb})
        if (tab) tab->lines->parentWidget()->setFixedHeight(lines);
}
