/*
 * Sets up the purchase receipt window on top of the general DocumentWindow. PurchaseReceiptKind
 * describes the document as data: tables, column names, texts, grid columns and the dialogs to
 * open. TF_Cgjh supplies what needs code: header values, follow-up updates after saving, the
 * discount at audit, posting, scanned goods and print variables. Two things run through these
 * methods: whether goods enter stock through separate receipts (goodsReceiptOn and the chkZj box),
 * which decides the received quantity jh_rksl, and whether the first settlement type is chosen,
 * which decides how a gap between due and paid amounts is treated.
 */
#include "purchasing/Cgjh.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

#include "core/database/CommNumbers.h"
#include "core/database/DBO.h"
#include "core/posting/CommPrint.h"
#include "core/posting/CommPurchasePost.h"
#include "core/posting/CommStock.h"
#include "core/state/CommArgs.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/Kept.h"
#include "kit/dialogs/Djbz.h"
#include "kit/doc/LineMath.h"
#include "kit/doc/StaffPicker.h"
#include "kit/report/Report.h"
#include "masterdata/MasterData.h"
#include "platform/FormBase.h"
#include "platform/KeyedCombo.h"
#include "platform/Modal.h"
#include "platform/NumberEdit.h"
#include "purchasing/CgjhSele.h"
#include "purchasing/Cgjh_Add.h"
#include "purchasing/Cgjh_Check.h"
#include "purchasing/ModiDateJh.h"
#include "purchasing/PurchasePrice.h"

TF_Cgjh* F_Cgjh() { return Kept<TF_Cgjh>::get(); }

namespace {

using F = DocColumn::Format;
using S = ShownWhen;
constexpr auto kSum = GridColumn::Footer::Sum;
constexpr auto kCount = GridColumn::Footer::Count;

// The price, quantity and amount columns both line lists show, editable where the grid edits them.
std::vector<DocColumn> priceColumns(const char* taxCaption) {
    return {
        {"jh_dj", "单价", F::Price, 70, S::Cost, true},
        {"jh_sl", "数量", F::Qty, 60, S::Always, true, kSum},
        {"jh_tax", "税率", F::Rate, 72, S::Tax, true},
        {"jh_taxdj", "含税单价", F::Price, 70, S::Tax, true},
        {"jh_dzl", "折扣", F::Rate, 72, S::Discount, true},
        {"dj", "折后价", F::Price, 70, S::Discount},
        {"jh_je", "金额", F::Amount, 80, S::Tax, false, kSum},
        {"jh_taxje", taxCaption, F::Amount, 70, S::Tax, false, kSum},
        {"jh_zje", "总金额", F::Amount, 85, S::Cost, false, kSum},
    };
}

std::vector<DocColumn> entryColumns() {
    std::vector<DocColumn> c = {
        {"g_sn", "商品编号", F::Text, 90},   {"g_name", "商品名称", F::Text, 130},
        {"dw_name", "单位", F::Text, 45},    {"gg_name", "规格型号", F::Text, 70},
        {"color_name", "颜色", F::Text, 50},
    };
    // priceColumns returns a fresh vector that lives until the loop ends, so its columns can be
    // moved out instead of copied.
    for (DocColumn& p : priceColumns("税额")) c.push_back(std::move(p));
    c.push_back({"jh_bz", "备注", F::Text, 70});
    return c;
}

std::vector<DocColumn> pendingColumns() {
    return {
        {"j_sn", "单据号", F::Text, 140, S::Always, false, kCount},
        {"j_jhrq", "开单日期", F::Text, 95},
        {"ghs_name", "供货商", F::Text, 110},
        {"ck_name", "仓库名称", F::Text, 80},
        {"j_yfje", "应付金额", F::Amount, 72, S::Cost, false, kSum},
        {"j_sfje", "实付金额", F::Amount, 72, S::Cost, false, kSum},
        {"wfje", "欠款金额", F::Amount, 72, S::Cost, false, kSum},
        {"j_yhje", "优惠金额", F::Amount, 72, S::Cost, false, kSum},
        {"j_kmmc", "结算方式", F::Text, 65},
        {"a_name", "操作员", F::Text, 60},
        {"u_name", "经办人", F::Text, 75},
        {"j_sn2", "原始单号", F::Text, 80, S::ExternalNo},
        {"j_note", "备注", F::Text, 80},
    };
}

std::vector<DocColumn> pendingLineColumns() {
    std::vector<DocColumn> c = {
        {"j_sn", "单据号", F::Text, 134, S::Always, false, kCount},
        {"g_sn", "商品编号", F::Text, 100},
        {"g_name", "商品名称", F::Text, 125},
        {"gg_name", "规格型号", F::Text, 66},
        {"color_name", "颜色", F::Text, 50},
        {"dw_name", "单位", F::Text, 45},
    };
    for (DocColumn& p : priceColumns("税金")) c.push_back(std::move(p));
    c.push_back({"a_name", "操作员", F::Text, 68});
    c.push_back({"jh_bz", "备注", F::Text, 40});
    return c;
}

// The paid amount follows the amount due unless the setting starts it at zero.
bool purchasePaidFollows() { return !Comm::settings.purchasePaidZero(); }

// "新商品添加(F9)": the goods editor creates the goods (no opening stock from a purchase), then its
// first line is entered in the line editor.
void addNewGoods(DocumentWindow& w) {
    // The number is copied out while the guard is still in force, because the guard covers
    // argGoodsSn. It starts empty, so an empty result means the editor named no goods, and no line
    // editor is opened.
    QString goods;
    {
        Comm::ArgGuard args{{Comm::argDocKind, QStringLiteral("cgjh")}, {Comm::argGoodsSn, QString()}};
        args.clearOnExit(Comm::argFlag);
        Modal::Show(*MasterData::GoodsAddForm());
        goods = Comm::argGoodsSn;
    }
    if (goods.isEmpty()) return;
    Purchasing::OpenCgjhSele(w, QStringLiteral("cgjh_new"), goods, QStringLiteral("cgjh"), 0);
}

}  // namespace

// Builds the description by value each time it is called. Settings are read inside lambdas, so a
// change to them takes effect the next time the window asks, whereas plain fields such as titles
// and columns are fixed when the window is constructed.
DocumentKind PurchaseReceiptKind() {
    DocumentKind k;
    k.unit = QStringLiteral("cgjh");
    k.className = QStringLiteral("TF_Cgjh");
    k.title = QStringLiteral("采购进货");
    k.prefix = QStringLiteral("CJ");
    k.headerTable = QStringLiteral("jxc_jhd");
    k.lineTable = QStringLiteral("jxc_jhsp");
    k.numberColumn = QStringLiteral("j_sn");
    k.statusColumns(QStringLiteral("j_"));
    k.dateColumn = QStringLiteral("j_jhrq");
    k.noteColumn = QStringLiteral("j_note");
    k.linePrefix = QStringLiteral("jh_");
    k.supplierParty();
    k.texts.due = QStringLiteral("应付金额：");
    k.texts.paid = QStringLiteral("实付金额：");
    k.texts.account = QStringLiteral("同时选择付款账户：");
    k.contractColumn = QStringLiteral("ht_sn");
    k.warehouseCaption = QStringLiteral("收货仓库：");
    k.dateCaption = QStringLiteral("收货日期：");
    k.dateFieldName = QStringLiteral("dateCg");
    k.staffFlag = QStringLiteral("u_cg");
    k.pickerCaller = QStringLiteral("jh");
    k.settlementKind = QStringLiteral("cg");
    // Due minus paid minus discount: a receipt of 105 with 100 paid and no discount leaves 5 owed,
    // and a discount of 5 brings that to 0.
    k.owedExpr = QStringLiteral("a.j_yfje - a.j_sfje - a.j_yhje");
    k.rightsModule = QStringLiteral("cggl");
    k.pendingTab = QStringLiteral("待审核采购单");
    k.askAuditAtOnce = QStringLiteral(
        "单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“进退货查询”功能中取消审核！");
    k.askStaysPending = QStringLiteral(
        "单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的采购单，可以在“待审核采\r\n\r\n"
        "购单”面板中，"
        "进行修改及审核操作！");
    k.logPending = QStringLiteral("增加未审核进货单");
    k.logDelete = QStringLiteral("删除采购进货单：");
    k.logDeleteLast = QStringLiteral("因删除单据的所有商品而删除采购进货单：");
    k.listReportTitle = QStringLiteral("采购审核单据清单");
    k.explanation = QStringLiteral(
        "说明：“待审核”的采购单只有变成“已审核”状态后，才能使库存量、账务等信息发生变化。"
        "“已审核”状态的单据不允许再修改，“待审核”的允许修改。");
    k.printOnSave = [] { return Comm::settings.printPurchaseOnSave(); };
    k.paidFollowsDue = purchasePaidFollows;
    k.templateName = [] {
        return Comm::purchasePrintTemplate.isEmpty() ? QStringLiteral("cgjh.fr3")
                                                     : Comm::purchasePrintTemplate;
    };
    k.chooserKind = QStringLiteral("cgjh");
    k.chooseTemplate = [] { return Comm::settings.choosePurchasePrintFormat(); };
    k.renewal = {{QStringLiteral("jxc_jhd"), true}, {QStringLiteral("jxc_jhsp"), false}};
    k.lineColumns = entryColumns();
    k.pendingColumns = pendingColumns();
    k.pendingLineColumns = pendingLineColumns();
    k.auditDialog = [](DocumentWindow& w) {
        // The audit dialog works on the window it is given, so the source must be set before it is
        // shown. The date dialog and the goods picker below follow the same order.
        F_Cgjh_Check()->setSource(&w);
        Modal::Show(*F_Cgjh_Check());
    };
    // "修改" on a working line (mode "cgjh") or "修改商品" on a pending one ("cgjh_modish").
    k.lineEditor = [](DocumentWindow& w, const QString& mode, const QString& goodsSn) {
        // "cgjh_modish" ends in "_modish" and opens the editor with document kind "cgjhsh" for a
        // pending receipt; plain "cgjh" keeps "cgjh" for the lines being entered.
        const bool pending = mode.endsWith(QLatin1String("_modish"));
        Purchasing::OpenCgjhSele(w, mode, goodsSn,
                                 pending ? QStringLiteral("cgjhsh") : QStringLiteral("cgjh"), 0);
    };
    k.newGoods = addNewGoods;
    k.goodsPicker = [](DocumentWindow& w, bool pending) {
        // The guard lives until the lambda returns, so the document kind stays set for as long as
        // the picker is being shown.
        Comm::ArgGuard args(Comm::argDocKind, pending ? QStringLiteral("cgjhsh") : QStringLiteral("cgjh"));
        F_Cgjh_Add()->setWindow(&w);
        Modal::Show(*F_Cgjh_Add());
    };
    k.handlerPicker = [](DocumentWindow& w) {
        PickStaff(w.comUser, QStringLiteral("jh"), w.kind().staffFlag);
    };
    k.remarkPicker = [](DocumentWindow&) { RemarkPicker::Pick(QStringLiteral("jh")); };
    k.dateChange = [](DocumentWindow& w) {
        F_ModiDateJh()->setSource(&w);
        Modal::Show(*F_ModiDateJh());
    };
    return k;
}

TF_Cgjh::TF_Cgjh(QWidget* parent) : DocumentWindow(PurchaseReceiptKind(), parent) {
    chkZj = new QCheckBox(QStringLiteral("本单商品直接入库"), this);
    chkZj->setObjectName(QStringLiteral("chkZj"));
    addBottomControl(chkZj);
    // The key must be the one remarkPicker passes to Pick, so that a chosen remark finds its way
    // to this note field.
    RemarkPicker::RegisterField(QStringLiteral("jh"), tnote);
}

void TF_Cgjh::activated() {
    // Goods reach the current stock through separate goods receipts: the receipt may take them in directly.
    chkZj->setVisible(Comm::settings.goodsReceiptOn());
    // The tick applies to one receipt only, so it is cleared on activation and cannot carry over,
    // least of all while the box is hidden.
    chkZj->setChecked(false);
}

// Collects the header row from the input fields; the number passed in is not needed. The discount
// j_yhje starts at 0 and is filled in by auditFields.
DBO::FieldValues TF_Cgjh::headerValues(const QString&) {
    const double payable = tyfje->value();
    const double paid = tsfje->value();
    // The first settlement type treats the paid amount as final. With 105 due and 100 paid, j_yfje
    // is stored as 100 unless balanceOnDiscountedGoods is on, when it stays 105. The other types
    // keep 105, and the remaining 5 is owed.
    const bool settleAtPaid = comJsfs->currentIndex() == 0;
    int received = Comm::settings.goodsReceiptOn() ? 0 : 1;
    // isHidden() tells whether the box itself was hidden; isVisible() would also be false when
    // only a parent window is not showing, and the tick would be lost.
    if (!chkZj->isHidden() && chkZj->isChecked()) received = 1;
    return {
        {QStringLiteral("ghs_sn"), partySn()},
        {QStringLiteral("ck_sn"), KeyedCombo::currentKey(comCk)},
        {QStringLiteral("j_jhrq"), dateCg->date().toString(QStringLiteral("yyyy-MM-dd"))},
        {QStringLiteral("j_yfje"),
         settleAtPaid && !Comm::settings.balanceOnDiscountedGoods() ? paid : payable},
        {QStringLiteral("j_sfje"), paid},
        {QStringLiteral("u_sn"), KeyedCombo::currentKey(comUser)},
        {QStringLiteral("j_note"), tnote->text().trimmed()},
        {QStringLiteral("j_sn2"), tsn2->text().trimmed()},
        {QStringLiteral("j_yhje"), 0},
        {QStringLiteral("j_fpno"), tfpno->text().trimmed()},
        {QStringLiteral("j_fpje"), tfpje->value()},
        {QStringLiteral("j_jsfs"), comJsfs->currentIndex()},
        {QStringLiteral("j_kmmc"), comYhzh->currentText()},
        {QStringLiteral("j_hkje"), 0},
        {QStringLiteral("j_th"), 0},
        {QStringLiteral("j_crk"), received},
        {QStringLiteral("j_qk"), chkZj->isChecked() ? 1 : 0},
    };
}

// Needs the lines to carry the document number already, since the updates find them by j_sn. A
// ticked box marks the full quantity as received; without separate goods receipts this happens for
// every line, and jh_qxsl is reset as well.
void TF_Cgjh::afterHeaderSaved(const QString& number) {
    if (!chkZj->isHidden() && chkZj->isChecked())
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_jhsp SET jh_rksl = jh_sl WHERE j_sn = ?"), {number});
    if (!Comm::settings.goodsReceiptOn())
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_jhsp SET jh_rksl = jh_sl, jh_qxsl = 0 WHERE j_sn = ?"),
                         {number});
    const double payable = tyfje->value(), paid = tsfje->value();
    // The amounts are doubles, so a tiny tolerance stands in for a test of equality. For 105 due
    // and 100 paid the call gets 100 and then 105: paid comes before payable, and swapping them
    // would turn the sign of the difference.
    if (comJsfs->currentIndex() == 0 && std::abs(payable - paid) > 0.0000001)
        Comm::SettlePurchaseDifference(number, paid, payable);
}

// Only the first settlement type gives a discount at audit. A header with 105 due and 100 paid
// yields j_yhje 5, which brings the owed expression to 0; where headerValues stored 100 as due,
// the result is 0. Other types return nothing, so their remainder stays owed.
DBO::FieldValues TF_Cgjh::auditFields(const DBO::Rows& header) {
    if (header.text(0, QStringLiteral("j_jsfs")) != QLatin1String("0")) return {};
    return {{QStringLiteral("j_yhje"), LineMath::RoundedAmount(header.num(0, QStringLiteral("j_yfje")) -
                                                               header.num(0, QStringLiteral("j_sfje")))}};
}

void TF_Cgjh::post(const QString& number) { Comm::PostPurchase(number); }

DBO::FieldValues TF_Cgjh::quantityFollowers(double quantity) {
    // When a line's quantity is changed, its received quantity must move with it, except where
    // separate goods receipts fill it later; there it is 0.
    return {{QStringLiteral("jh_rksl"), Comm::settings.goodsReceiptOn() ? 0.0 : quantity}};
}

// Enters one unit of the scanned goods. The result is the id of the line whose quantity was
// raised, or an empty string when a line was added, which tells the caller to go to the last line.
QString TF_Cgjh::addScannedGoods(const DBO::Rows& g) {
    const QString goodsSn = g.text(0, QStringLiteral("g_sn"));
    const QString priceColumn = Purchasing::PurchasePriceColumn();
    const double price =
        Comm::RoundAmount(g.isEmpty() ? 0 : g.num(0, priceColumn), Comm::settings.amountDecimals());
    const bool receivedLater = Comm::settings.goodsReceiptOn();

    if (Comm::settings.rescanAddsQuantity()) {
        // Looks only at this operator's own lines in the current document, so two operators
        // scanning the same goods keep separate lines. If several match, the one with the lowest
        // id is raised.
        const DBO::Rows mine =
            DBO::OpenSelectSql(QStringLiteral("SELECT id, jh_dj, jh_sl, jh_tax, jh_taxdj, jh_dzl FROM "
                                              "jxc_jhsp WHERE j_sn = ? AND a_name = ? AND "
                                              "g_sn = ? ORDER BY id LIMIT 1"),
                               {currentDocNo, Comm::adminName, goodsSn});
        if (!mine.isEmpty()) {
            LineMath::Line l;
            // Price, tax rate and discount come from the existing line and not from the goods
            // record, so values edited by hand survive another scan. ComputeAmounts then works out
            // the amounts for the new quantity, for example 3 after 2.
            l.dj = mine.num(0, "jh_dj");
            l.sl = mine.num(0, "jh_sl") + 1;
            l.tax = mine.num(0, "jh_tax");
            l.taxdj = mine.num(0, "jh_taxdj");
            l.dzl = mine.num(0, "jh_dzl");
            LineMath::ComputeAmounts(l);
            // jh_rksl is raised in SQL by 1 or by 0, so with separate receipts a quantity already
            // received is left alone.
            DBO::ExecSqlText(
                QStringLiteral("UPDATE jxc_jhsp SET jh_sl = ?, jh_je = ?, jh_zje = ?, jh_taxje = ?, "
                               "jh_rksl = jh_rksl + ? WHERE id = ?"),
                {l.sl, l.je, l.zje, l.taxje, receivedLater ? 0 : 1, mine.value(0, "id")});
            return mine.text(0, "id");
        }
    }
    LineMath::Line l;
    // Net and taxed price are equal because the insert below writes a tax rate of 0 and a discount
    // factor of 1. The quantity 1 is also fixed in that statement, so l.sl and the SQL text must
    // be changed together.
    l.dj = l.taxdj = price;
    l.sl = 1;
    LineMath::ComputeAmounts(l);
    // A new line is the list's last one, where the cursor goes without an id; a plain insert is the
    // cheapest write a scan makes.
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_jhsp (j_sn, jh_dj, jh_sl, jh_zje, g_sn, a_name, jh_je, jh_tax, "
                       "jh_taxdj, jh_taxje, jh_rksl, jh_qxsl, jh_dzl, jh_bz) "
                       "VALUES (?, ?, 1, ?, ?, ?, ?, 0, ?, 0, ?, 0, 1, '')"),
        {currentDocNo, l.dj, l.zje, goodsSn, Comm::adminName, l.je, l.taxdj, receivedLater ? 0 : 1});
    return {};
}

// Fills the print variables from the input fields, for a receipt whose header is not in the
// database yet. Only the supplier's contact details are read from a table.
void TF_Cgjh::fillUnsavedVariables() {
    Comm::PrintVariables& v = report().variables();
    const DBO::Rows party = DBO::OpenSelectSql(
        QStringLiteral("SELECT ghs_lxr, ghs_tele, ghs_address FROM jxc_ghsxx WHERE ghs_sn = ?"), {partySn()});
    // A supplier that is not found gives empty texts, so the three contact variables are set in
    // either case.
    const auto partyText = [&](const char* field) {
        return party.isEmpty() ? QString() : party.text(0, field);
    };
    v.set("ghsName", partyEdit->text().trimmed());
    v.set("ghsLxr", partyText("ghs_lxr"));
    v.set("ghsTele", partyText("ghs_tele"));
    v.set("ghsAddress", partyText("ghs_address"));
    setEntryPrintVariables(dateCg->date().toString(QStringLiteral("yyyy-MM-dd")), true);
}

void TF_Cgjh::updateCheckShdjYfje() {
    // The last value is the same setting that purchasePaidFollows negates, so the pending panel
    // and the entry panel agree on whether the paid amount starts at zero.
    updatePendingTotals({QStringLiteral("j_yfje"), QStringLiteral("j_sfje"), QStringLiteral("j_jsfs"),
                         QStringLiteral("jh_zje"), 1, true, Comm::settings.purchasePaidZero()});
}

#include "moc_Cgjh.cpp"
