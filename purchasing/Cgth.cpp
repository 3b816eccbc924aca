/*
 * Sets up the window in which goods go back to a supplier, mostly as data: PurchaseReturnKind()
 * fills a DocumentKind with tables, columns, texts, rights and callbacks, and the TF_Cgth
 * constructor hands it to the document window. The overrides add what data cannot say: stock
 * questions before saving and auditing, header values, posting and print variables. Money is
 * positive on screen and negative in jxc_thd, so headerValues() and updateCheckShdjYfje() must
 * agree on the sign. The goods picker, line editor and date dialog are kept instances and get
 * their window before they are shown.
 */
#include "purchasing/Cgth.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "core/database/CommErrors.h"
#include "core/database/CommNumbers.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/posting/CommPrint.h"
#include "core/posting/CommPurchasePost.h"
#include "core/posting/CommStock.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommRights.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "kit/WindowNames.h"
#include "kit/dialogs/Djbz.h"
#include "kit/doc/StaffPicker.h"
#include "kit/report/Report.h"
#include "platform/KeyedCombo.h"
#include "platform/Modal.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"
#include "purchasing/CgthSele.h"
#include "purchasing/Cgth_Add.h"
#include "purchasing/Cgth_Check.h"
#include "purchasing/ModiDateJh.h"

TF_Cgth* F_Cgth() { return Kept<TF_Cgth>::get(); }

namespace {

using F = DocColumn::Format;
using S = ShownWhen;
// The footer is the last position of a DocColumn row, so a column that wants one must also spell
// out its ShownWhen and the flag before it, even when these are just S::Always and false.
constexpr auto kThSum = GridColumn::Footer::Sum;
constexpr auto kThCount = GridColumn::Footer::Count;

// Shared by the entry grid and the pending line grid, so a change here shows in both.
std::vector<DocColumn> returnAmountColumns() {
    // Tax columns show only to an operator who sees costs, so price and total follow the cost right alone.
    const S costly = S::Cost;
    return {
        {"th_dj", "单价", F::Price, 70, costly},
        {"th_dzl", "打折率", F::Rate, 60, S::Discount},
        {"th_sl", "数量", F::Qty, 60, S::Always, false, kThSum},
        {"th_je", "金额", F::Amount, 80, S::Tax, false, kThSum},
        {"th_tax", "税率", F::Rate, 60, S::Tax},
        {"th_taxdj", "含税单价", F::Price, 70, S::Tax},
        {"th_taxje", "税额", F::Amount, 70, S::Tax, false, kThSum},
        {"th_zje", "总金额", F::Amount, 85, costly, false, kThSum},
    };
}

std::vector<DocColumn> returnGoodsColumns() {
    return {
        {"g_sn", "商品编号", F::Text, 90},   {"g_name", "商品名称", F::Text, 130},
        {"dw_name", "单位", F::Text, 45},    {"gg_name", "规格型号", F::Text, 70},
        {"color_name", "颜色", F::Text, 50},
    };
}

std::vector<DocColumn> returnEntryColumns() {
    std::vector<DocColumn> c = returnGoodsColumns();
    // The temporary vector lives until the loop ends, so its columns can be moved out instead of
    // copied.
    for (DocColumn& p : returnAmountColumns()) c.push_back(std::move(p));
    c.push_back({"th_bz", "备注", F::Text, 70});
    return c;
}

std::vector<DocColumn> returnPendingColumns() {
    return {
        {"gl_djh", "单据号", F::Text, 140, S::Always, false, kThCount},
        {"th_thrq", "开单日期", F::Text, 95},
        {"ghs_name", "供货商", F::Text, 110},
        {"ck_name", "仓库名称", F::Text, 80},
        {"th_yfje", "应付金额", F::Amount, 72, S::Cost, false, kThSum},
        {"th_sfje", "实付金额", F::Amount, 72, S::Cost, false, kThSum},
        {"th_kmmc", "结算方式", F::Text, 65},
        {"u_name", "经办人", F::Text, 75},
        {"a_name", "操作员", F::Text, 60},
        {"th_note", "备注", F::Text, 80},
    };
}

// The goods and amount columns of the entry grid, with the document number put in front and the
// operator behind.
std::vector<DocColumn> returnPendingLineColumns() {
    std::vector<DocColumn> c = {{"gl_djh", "单据号", F::Text, 134, S::Always, false, kThCount}};
    for (DocColumn& g : returnGoodsColumns()) c.push_back(std::move(g));
    for (DocColumn& p : returnAmountColumns()) c.push_back(std::move(p));
    c.push_back({"a_name", "操作员", F::Text, 68});
    c.push_back({"th_bz", "备注", F::Text, 40});
    return c;
}

DocTexts returnTexts() {
    DocTexts t;
    t.addGoods = QStringLiteral("添加商品(F2)");
    t.menuAdd = QStringLiteral("增加商品(&W)");
    t.menuModify = QStringLiteral("修改商品(&X)");
    t.menuDelete = QStringLiteral("删除商品(&Y)");
    t.menuPrint = QStringLiteral("打印单据(&Z)");
    t.menuPrintDocument = QStringLiteral("打印单据(&Y)");
    t.menuPreviewDocument = QStringLiteral("预览单据(&Z)");
    t.due = QStringLiteral("应收金额：");
    t.paid = QStringLiteral("实收金额：");
    t.account = QStringLiteral("同时选择收款账户：");
    t.menuAudit = QStringLiteral("审核单据(&W)");
    t.changeDate = QStringLiteral("更改");
    return t;
}

}  // namespace

// Nothing is queried or opened while the kind is built: the SQL is kept as text and the lambdas
// run when the window calls them, so rights and settings read inside them are those of that
// moment.
DocumentKind PurchaseReturnKind() {
    DocumentKind k;
    k.unit = QStringLiteral("cgth");
    k.className = QStringLiteral("TF_Cgth");
    k.title = QStringLiteral("采购退货");
    k.prefix = QStringLiteral("CT");
    // The table and column names are repeated literally in auditQuestions() and in the line
    // editor's SQL, so a rename has to be carried there too.
    k.headerTable = QStringLiteral("jxc_thd");
    k.lineTable = QStringLiteral("jxc_thsp");
    k.numberColumn = QStringLiteral("gl_djh");
    k.statusColumns(QStringLiteral("th_"));
    k.dateColumn = QStringLiteral("th_thrq");
    k.noteColumn = QStringLiteral("th_note");
    k.linePrefix = QStringLiteral("th_");
    k.warehouseCaption = QStringLiteral("出货仓库：");
    k.dateCaption = QStringLiteral("退货日期：");
    k.dateFieldName = QStringLiteral("dateCg");
    // Goes together with addScannedGoods(), which adds nothing in this class.
    k.barcodePanel = false;
    k.continuousPrint = false;
    k.recomputeAtActivation = false;
    // A return is dated the day the goods come back, whatever the last document carried.
    k.dateAlwaysToday = true;
    // The settlement is not chosen on this window, so headerValues() writes th_jsfs as the
    // constant 1 instead of reading a field.
    k.fixedSettlement = QStringLiteral("余款记入应付帐款");
    k.staffFlag = QStringLiteral("u_cg");
    k.pickerCaller = QStringLiteral("th");
    k.settlementKind = QStringLiteral("cg");
    k.owedExpr = QStringLiteral("0");
    k.rightsModule = QStringLiteral("cggl");
    // Adding, deleting and the pending tab's line edits all need position 2; auditing needs 7.
    k.rightAdd = 2;
    k.rightAudit = 7;
    k.rightDelete = 2;
    k.rightAddPending = 2;
    k.rightModifyPending = 2;
    k.texts = returnTexts();
    k.supplierParty();  // after the texts: it words the party field's tip
    // Must come after supplierParty(), so that the opener ends up empty whatever that call sets.
    k.partyAddOpener = {};
    k.pendingTab = QStringLiteral("待审核退货单");
    k.askAuditAtOnce = QStringLiteral(
        "单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“进退货查询”功能中取消审核！");
    k.askStaysPending = QStringLiteral(
        "单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的退货单，可以在“待审核\r\n\r\n"
        "退货单”面板中，进行修改及审核操作！");
    k.logPending = QStringLiteral("增加未审核采购退货单");
    k.logDelete = QStringLiteral("删除采购退货单：");
    k.listReportTitle = QStringLiteral("采购退货审核单据清单");
    k.explanation = QStringLiteral(
        "说明：“待审核”的退货单只有变成“已审核”状态后，才能使库存量、账务等信息发生变化。"
        "“已审核”状态的单据不允许再修改，“待审核”的允许修改。");
    // Compares with exactly "0"; an empty setting does not count as "0" here.
    k.paidFollowsDue = [] { return Comm::csCgje == QLatin1String("0"); };
    // An operator without the cost right prints from a template of its own, cgth2.fr3.
    k.templateName = [] {
        return Comm::canSeeCost ? QStringLiteral("cgth.fr3") : QStringLiteral("cgth2.fr3");
    };
    // The line table alone, and only other operators' lines there: the operator's own stand under the
    // number by design.
    k.renewal = {{QStringLiteral("jxc_thsp"), false}};
    // A reference, so the settings below land in k itself. Both statements take the receipt's j_sn
    // as their single parameter, and their aliases rename receipt columns to return columns (jh_dj
    // becomes th_dj), so the rows read like return lines.
    DocumentKind::WholeReturn& whole = k.wholeReturn;
    whole.table = QStringLiteral("jxc_jhd");
    whole.numberColumn = QStringLiteral("j_sn");
    whole.flagColumn = QStringLiteral("j_th");
    whole.linkColumn = QStringLiteral("j_dhdid");
    // The payable net of the receipt's discount: what the supplier was owed.
    whole.headerStatement = QStringLiteral(
        "SELECT j.j_yfje - COALESCE(j.j_yhje, 0) AS due, j.j_sfje AS paid, j.j_note AS note, "
        "j.ghs_sn AS party_sn, g.ghs_name AS party_name, j.j_fpno AS fpno, j.j_fpje AS fpje, c.ck_name, "
        "u.u_name FROM jxc_jhd j LEFT JOIN jxc_ghsxx g ON g.ghs_sn = j.ghs_sn "
        "LEFT JOIN jxc_ckxx c ON c.ck_sn = j.ck_sn LEFT JOIN jxc_user u ON u.u_sn = j.u_sn "
        "WHERE j.j_sn = ? ORDER BY j.id");
    // Received less what a receipt cancellation gave up.
    whole.linesLeft = QStringLiteral(
        "SELECT g_sn, jh_dj AS th_dj, jh_sl - COALESCE(jh_qxsl, 0) AS th_sl, jh_zje AS th_zje, jh_je AS "
        "th_je, "
        "jh_tax AS th_tax, jh_taxdj AS th_taxdj, jh_taxje AS th_taxje, jh_dzl AS th_dzl, "
        "COALESCE(jh_bz, '') AS th_bz, jh_sl AS sold, 0 AS times FROM jxc_jhsp WHERE j_sn = ? ORDER BY id");
    // These amounts come from the receipt line as stored, while th_sl is already reduced. With 10
    // received and 4 given up, th_sl is 6 and sold is 10, but th_zje still stands for 10; hence
    // they are listed for scaling.
    whole.scaledColumns = {QStringLiteral("th_zje"), QStringLiteral("th_je"), QStringLiteral("th_taxje")};
    whole.query = WindowNames::TF_Jthcx;
    whole.button = QStringLiteral("整单退货");
    whole.mode = QStringLiteral("cgth");
    whole.openText = QStringLiteral("“进退货查询”已经打开，请先关闭“采购退货”窗口再选择退货单据！");
    k.lineColumns = returnEntryColumns();
    k.pendingColumns = returnPendingColumns();
    k.pendingLineColumns = returnPendingLineColumns();
    // A new dialog for each audit, destroyed when the lambda returns, so nothing may keep a
    // pointer to it afterwards.
    k.auditDialog = [](DocumentWindow& w) {
        TF_Cgth_Check check(&w);
        check.setSource(&w);
        Modal::Show(check);
    };
    // A pending return skips the supplier test, because the party field belongs to the entry tab
    // and says nothing about the return under the cursor.
    k.goodsPicker = [](DocumentWindow& w, bool pending) {
        // The entry tab needs its supplier first: the lists are the supplier's goods.
        if (!pending && w.partyEdit->text().trimmed().isEmpty())
            return Prompt::Info(QStringLiteral("请选择供货商！"));
        // A named local, so the guard lasts until the modal picker has closed; an unnamed
        // temporary would end before the picker opens.
        Comm::ArgGuard args(Comm::argDocKind, pending ? QStringLiteral("cgthsh") : QStringLiteral("cgth"));
        F_Cgth_Add()->setWindow(&w);
        Modal::Show(*F_Cgth_Add());
    };
    // The mode's ending decides where warehouse and supplier come from: "cgth_modish" gives
    // "cgthsh", the pending return, and plain "cgth" the entry tab. The last argument is 0 because
    // neither mode edits a basket row.
    k.lineEditor = [](DocumentWindow& w, const QString& mode, const QString& goodsSn) {
        const bool pending = mode.endsWith(QLatin1String("_modish"));
        Purchasing::OpenCgthSele(w, mode, goodsSn,
                                 pending ? QStringLiteral("cgthsh") : QStringLiteral("cgth"), 0);
    };
    k.handlerPicker = [](DocumentWindow& w) {
        PickStaff(w.comUser, QStringLiteral("th"), w.kind().staffFlag);
    };
    k.remarkPicker = [](DocumentWindow&) { RemarkPicker::Pick(QStringLiteral("th")); };
    // The date dialog is a kept instance, so its source is set before every showing; otherwise it
    // would still point at the window of its last use.
    k.dateChange = [](DocumentWindow& w) {
        F_ModiDateJh()->setSource(&w);
        Modal::Show(*F_ModiDateJh());
    };
    return k;
}

TF_Cgth::TF_Cgth(QWidget* parent) : DocumentWindow(PurchaseReturnKind(), parent) {
    // The remarkPicker callback ignores its window and passes just the key "th", so this
    // registration is what ties the picked remark to tnote. The two keys must stay equal.
    RemarkPicker::RegisterField(QStringLiteral("th"), tnote);
}

// Gives the message for the first condition that fails, or an empty string when a receipt may be
// returned whole. Working lines come first, so a whole receipt is not mixed into a return already
// begun. The combo tests ask whether there is an entry to choose from.
QString TF_Cgth::wholeReturnRefusal() {
    if (workingLineCount() > 0) return QStringLiteral("请先保存本次的退货单据！");
    if (partyEdit->text().trimmed().isEmpty()) return QStringLiteral("请选择供货商！");
    if (comCk->count() == 0) return QStringLiteral("请选择仓库！");
    if (comUser->count() == 0) return QStringLiteral("请选择经办人！");
    return {};
}

void TF_Cgth::activated() {
    // A return carries no external number.
    tsn2->hide();
    lblSn2->hide();
}

void TF_Cgth::linesChanged() {
    // One return holds goods of one supplier out of one warehouse.
    const bool lines = lineButtonsFollowLines();
    // The supplier is locked while the grid has lines and can be changed again once the last one
    // is gone.
    partyEdit->setEnabled(!lines);
    btnSeleGhs->setVisible(!lines);
}

// The shortage question is asked only if stockRowsAllow() has let the return through, so a refusal
// there ends the matter with one message.
bool TF_Cgth::saveQuestions() {
    return stockRowsAllow(QStringLiteral("退货")) &&
           DocStock::ShortageAllows(currentDocNo, KeyedCombo::currentKey(comCk), QStringLiteral("CT"));
}

bool TF_Cgth::auditQuestions(const QString& number) {
    // The warehouse is read from the stored header, not from comCk, because the entry tab may show
    // a different one from that of the pending return.
    const QString warehouse = DBO::QueryValue(
        QStringLiteral("SELECT ck_sn FROM jxc_thd WHERE gl_djh = ? AND th_status = 0 ORDER BY id"), {number});
    // Audited meanwhile: the audit only clears stray rows and asks nothing.
    return warehouse.isEmpty() || DocStock::ShortageAllows(number, warehouse, QStringLiteral("CT"));
}

// The due, paid and invoice amounts are negated on the way into the header: a due of 120 on screen
// is stored as -120. Code that reads these columns has to turn the sign back. The document number
// is not among these values, which is why the parameter has no name.
DBO::FieldValues TF_Cgth::headerValues(const QString&) {
    return {
        {QStringLiteral("ghs_sn"), partySn()},
        {QStringLiteral("ck_sn"), KeyedCombo::currentKey(comCk)},
        {QStringLiteral("th_thrq"), dateCg->date().toString(QStringLiteral("yyyy-MM-dd"))},
        {QStringLiteral("th_yfje"), -tyfje->value()},
        {QStringLiteral("th_sfje"), -tsfje->value()},
        {QStringLiteral("u_sn"), KeyedCombo::currentKey(comUser)},
        {QStringLiteral("th_note"), tnote->text().trimmed()},
        {QStringLiteral("th_fpno"), tfpno->text().trimmed()},
        {QStringLiteral("th_fpje"), -tfpje->value()},
        {QStringLiteral("th_jsfs"), 1},
        {QStringLiteral("th_hkje"), 0},
        {QStringLiteral("th_kmmc"), comYhzh->currentText()},
        {QStringLiteral("th_qk"), 0},
    };
}

// A return has no extra step between saving its header and posting.
void TF_Cgth::afterHeaderSaved(const QString&) {}

void TF_Cgth::post(const QString& number) { Comm::PostPurchaseReturn(number); }

// Supplies the print variables for a return that has no saved header to read yet: supplier details
// come from jxc_ghsxx by the chosen party, the date from the entry field.
void TF_Cgth::fillUnsavedVariables() {
    Comm::PrintVariables& v = report().variables();
    const DBO::Rows party = DBO::OpenSelectSql(
        QStringLiteral("SELECT ghs_name, ghs_lxr, ghs_tele, ghs_address FROM jxc_ghsxx WHERE ghs_sn = ?"),
        {partySn()});
    // Row 0 is read only if the supplier was found. Otherwise the variables are still set, to
    // blanks, so no details of an earlier supplier remain on the print.
    const auto partyText = [&](const char* field) {
        return party.isEmpty() ? QString() : party.text(0, field);
    };
    v.set("ghsName", partyText("ghs_name"));
    v.set("ghsLxr", partyText("ghs_lxr"));
    v.set("ghsTele", partyText("ghs_tele"));
    v.set("ghsAddress", partyText("ghs_address"));
    setEntryPrintVariables(dateCg->date().toString(QStringLiteral("yyyy-MM-dd")), false);
}

void TF_Cgth::updateCheckShdjYfje() {
    // A header that leaves the balance on account keeps the amount paid when the setting says so.
    updatePendingTotals({QStringLiteral("th_yfje"), QStringLiteral("th_sfje"), QStringLiteral("th_jsfs"),
                         QStringLiteral("th_zje"), -1, false, Comm::IsTrue(Comm::csCgje)});
}

#include "moc_Cgth.cpp"
