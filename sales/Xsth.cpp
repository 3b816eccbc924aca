/*
 * Sets up the shared document window for goods a member brings back. SaleReturnKind describes the
 * document through tables, columns, texts, rights and the statements for pending returns and for
 * returning a whole sale, with functions that open the dialogs. The class adds what a description
 * cannot carry: when a whole return is refused, the header values, the posting, the totals and the
 * keys. Line amounts are kept as entered, while the header stores them with the opposite sign, and
 * headerValues and updateCheckShdjYfje must agree on that.
 */
#include "sales/Xsth.h"

#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/database/CommNumbers.h"
#include "core/database/DBO.h"
#include "core/posting/CommPrint.h"
#include "core/posting/CommSales.h"
#include "core/state/CommArgs.h"
#include "core/state/CommRights.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/CommCombos.h"
#include "kit/Kept.h"
#include "kit/WindowNames.h"
#include "kit/doc/QuickPicker.h"
#include "kit/doc/StaffPicker.h"
#include "kit/report/Report.h"
#include "platform/KeyedCombo.h"
#include "platform/Modal.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"
#include "sales/MemberParty.h"
#include "sales/XsthSele.h"
#include "sales/Xsth_Add.h"
#include "sales/Xsth_Check.h"

TF_Xsth* F_Xsth() { return Kept<TF_Xsth>::get(); }

namespace {

using F = DocColumn::Format;
using S = ShownWhen;
constexpr auto kThSum = GridColumn::Footer::Sum;
constexpr auto kThCount = GridColumn::Footer::Count;

// The goods columns that open the entry list. The pending lines have their own list in another
// order, so a change here does not reach them.
std::vector<DocColumn> returnGoodsColumns() {
    return {
        {"g_sn", "商品编号", F::Text, 90},   {"g_name", "商品名称", F::Text, 130},
        {"dw_name", "单位", F::Text, 45},    {"gg_name", "规格型号", F::Text, 70},
        {"color_name", "颜色", F::Text, 50},
    };
}

// Appends the money columns to the goods columns. The amount before tax, the rate, the price with
// tax and the tax appear under S::Tax, so without tax th_zje is the one amount left.
std::vector<DocColumn> returnEntryColumns() {
    std::vector<DocColumn> c = returnGoodsColumns();
    const std::vector<DocColumn> money = {
        {"th_lsj", "零售价", F::Price, 70, S::RetailPrice},
        {"th_dj", "单价", F::Price, 70, S::Price},
        {"th_dzl", "打折率", F::Rate, 60, S::Discount},
        {"th_sl", "数量", F::Qty, 60, S::Always, false, kThSum},
        {"th_je", "金额", F::Amount, 80, S::Tax, false, kThSum},
        {"th_tax", "税率", F::Rate, 60, S::Tax},
        {"th_taxdj", "含税单价", F::Price, 70, S::Tax},
        {"th_taxje", "税额", F::Amount, 70, S::Tax, false, kThSum},
        {"th_zje", "总金额", F::Amount, 85, S::Price, false, kThSum},
        {"th_bz", "备注", F::Text, 70},
    };
    c.insert(c.end(), money.begin(), money.end());
    return c;
}

// Unlike the entry list this one offers unit cost and total cost, under S::Cost, and the operator
// of the line.
std::vector<DocColumn> returnPendingLineColumns() {
    return {
        {"g_sn", "商品编号", F::Text, 90, S::Always, false, kThCount},
        {"g_name", "商品名称", F::Text, 130},
        {"gg_name", "规格型号", F::Text, 70},
        {"color_name", "颜色", F::Text, 50},
        {"dw_name", "单位", F::Text, 45},
        {"th_cbj", "成本价", F::Price, 70, S::Cost},
        {"th_lsj", "零售价", F::Price, 70, S::RetailPrice},
        {"th_dj", "单价", F::Price, 70, S::Price},
        {"th_dzl", "打折率", F::Rate, 60, S::Discount},
        {"th_sl", "数量", F::Qty, 60, S::Always, false, kThSum},
        {"th_zcb", "总成本", F::Amount, 80, S::Cost, false, kThSum},
        {"th_je", "金额", F::Amount, 80, S::Tax, false, kThSum},
        {"th_tax", "税率", F::Rate, 60, S::Tax},
        {"th_taxdj", "含税单价", F::Price, 70, S::Tax},
        {"th_taxje", "税额", F::Amount, 70, S::Tax, false, kThSum},
        {"th_zje", "总金额", F::Amount, 85, S::Price, false, kThSum},
        {"a_name", "操作员", F::Text, 60},
        {"th_bz", "备注", F::Text, 60},
    };
}

// The field names must match the result of pendingStatement, where wfje is computed and hy_name,
// ck_name and u_name come from joined tables.
std::vector<DocColumn> returnPendingColumns() {
    return {
        {"gl_djh", "单据号", F::Text, 140, S::Always, false, kThCount},
        {"th_xsrq", "开单日期", F::Text, 95},
        {"hy_name", "会员名称", F::Text, 100},
        {"ck_name", "仓库名称", F::Text, 80},
        {"th_yfje", "应付金额", F::Amount, 72, S::Price, false, kThSum},
        {"th_sfje", "实付金额", F::Amount, 72, S::Price, false, kThSum},
        {"wfje", "欠款金额", F::Amount, 72, S::Price, false, kThSum},
        {"th_kmmc", "结算方式", F::Text, 65},
        {"u_name", "经办人", F::Text, 75},
        {"a_name", "操作员", F::Text, 60},
        {"th_note", "备注", F::Text, 80},
    };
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
    t.account = QStringLiteral("同时选择付款账户：");
    t.partyTip = QStringLiteral("输入会员卡号,姓名,拼音简码进行查询");
    t.menuAudit = QStringLiteral("审核单据(&W)");
    t.changeDate = QStringLiteral("更改日期");
    t.menuPendingDelete = QStringLiteral("删除商品(&Z)");
    return t;
}

}  // namespace

// Builds the whole description by value. Plain entries are fixed when it is built, whereas the
// functions among them read their settings at each call.
DocumentKind SaleReturnKind() {
    DocumentKind k;
    k.unit = QStringLiteral("xsth");
    k.className = QStringLiteral("TF_Xsth");
    k.title = QStringLiteral("顾客退货");
    k.prefix = QStringLiteral("XT");
    k.headerTable = QStringLiteral("jxc_xsthd");
    k.lineTable = QStringLiteral("jxc_xsthsp");
    k.numberColumn = QStringLiteral("gl_djh");
    k.statusColumns(QStringLiteral("th_"));
    k.dateColumn = QStringLiteral("th_xsrq");
    k.noteColumn = QStringLiteral("th_note");
    k.linePrefix = QStringLiteral("th_");
    Sales::FillMemberParty(k, QStringLiteral("会员名称："), Sales::Members::Active);
    k.warehouseCaption = QStringLiteral("收货仓库：");
    k.dateCaption = QStringLiteral("收货日期：");
    k.dateFieldName = QStringLiteral("dateCg");
    k.barcodePanel = false;
    k.partyAndNoteFiltered = false;
    k.continuousPrint = false;
    k.recomputeAtActivation = false;
    // A return is dated the day the goods come back, whatever the last document carried.
    k.dateAlwaysToday = true;
    k.fixedSettlement = QStringLiteral("余款记入应收帐款");
    k.staffFlag = QStringLiteral("u_xs");
    k.pickerCaller = QStringLiteral("xsth");
    k.settlementKind = QStringLiteral("xs");
    // The alias a is the one pendingStatement gives the header table. The same difference is
    // selected there as wfje, so both have to change together.
    k.owedExpr = QStringLiteral("a.th_yfje - a.th_sfje");
    k.rules = {PriceRight::SalePrice, QStringLiteral("xs")};
    k.rightsModule = QStringLiteral("xsgl");
    // Adding, deleting and the pending tab's line edits all need position 2; auditing needs 8.
    k.rightAdd = 2;
    k.rightAudit = 8;
    k.rightDelete = 2;
    k.rightAddPending = 2;
    k.rightModifyPending = 2;
    k.texts = returnTexts();
    k.pendingTab = QStringLiteral("待审核退货单");
    k.askAuditAtOnce = QStringLiteral(
        "单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“销售退货查询”功能中取消审核！");
    k.askStaysPending = QStringLiteral(
        "单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的退货单，可以在“待审核\r\n\r\n"
        "退货单”面板中，进行修改及审核操作！");
    // These two texts are for the log, in contrast to the questions above, which the operator
    // sees.
    k.logPending = QStringLiteral("增加未审核销售退货单");
    k.logDelete = QStringLiteral("删除顾客退货单：");
    k.listReportTitle = QStringLiteral("销售退货待审核单据清单");
    k.explanation = QStringLiteral(
        "说明：“待审核”的退货单不会使库存变化，不影响帐务，且允许修改。“已审核”的单据会影响帐务，且不允许修改"
        "。");
    k.pendingStatement = QStringLiteral(
        "SELECT a.*, a.th_yfje - a.th_sfje AS wfje, b.hy_name, b.hy_jm, c.ck_name, c.ck_asn, d.u_name "
        "FROM jxc_xsthd a LEFT JOIN jxc_hyxx b ON b.hy_sn = a.kh_sn "
        "LEFT JOIN jxc_ckxx c ON c.ck_sn = a.ck_sn LEFT JOIN jxc_user d ON d.u_sn = a.u_sn "
        "WHERE a.th_status = 0");
    // Evaluated at each call, so a change of the setting needs no new window.
    k.paidFollowsDue = [] { return Comm::csXsje == QLatin1String("0"); };
    // The operator's own template where one is set, otherwise the standard one.
    k.templateName = [] {
        return Comm::saleReturnPrintTemplate.isEmpty() ? QStringLiteral("xsth.fr3")
                                                       : Comm::saleReturnPrintTemplate;
    };
    // The line table alone, and only other operators' lines there: the operator's own stand under the
    // number by design.
    k.renewal = {{QStringLiteral("jxc_xsthsp"), false}};
    // A reference, so the assignments fill k itself. Both placeholders of linesLeft take the
    // number of the sale. What was taken back is summed by id2, the id of the sold line, so the
    // same goods on two lines of a sale are counted apart. The left join keeps lines with no
    // return yet, and COALESCE gives them 0.
    DocumentKind::WholeReturn& whole = k.wholeReturn;
    whole.table = QStringLiteral("jxc_lsxsd");
    whole.numberColumn = QStringLiteral("gl_djh");
    whole.flagColumn = QStringLiteral("ls_th");
    whole.linkColumn = QStringLiteral("ls_fdmc");
    // The receivable net of the sale's discount: what the customer was charged.
    whole.headerStatement = QStringLiteral(
        "SELECT s.ls_yfje - COALESCE(s.ls_yhje, 0) AS due, s.ls_sfje AS paid, s.ls_note AS note, "
        "s.kh_sn AS party_sn, h.hy_name AS party_name, s.ls_fpno AS fpno, s.ls_fpje AS fpje, c.ck_name, "
        "u.u_name FROM jxc_lsxsd s LEFT JOIN jxc_hyxx h ON h.hy_sn = s.kh_sn "
        "LEFT JOIN jxc_ckxx c ON c.ck_sn = s.ck_sn LEFT JOIN jxc_user u ON u.u_sn = s.u_sn "
        "WHERE s.gl_djh = ? ORDER BY s.id");
    // Sold less what an issue cancellation gave up and what the till's returns of the sale took back.
    whole.linesLeft = QStringLiteral(
        "SELECT l.g_sn, l.ls_dj AS th_dj, l.ls_sl - COALESCE(l.ls_qxsl, 0) - COALESCE(r.taken, 0) AS th_sl, "
        "l.ls_dzl AS th_dzl, l.ls_zje AS th_zje, l.ls_je AS th_je, l.ls_tax AS th_tax, "
        "l.ls_taxdj AS th_taxdj, l.ls_taxje AS th_taxje, l.ls_lsj AS th_lsj, l.ls_cbj AS th_cbj, "
        "l.ls_zcb AS th_zcb, COALESCE(l.ls_bz, '') AS th_bz, l.ls_sl AS sold, COALESCE(r.times, 0) AS times "
        "FROM jxc_lsxssp l LEFT JOIN (SELECT s.id2, SUM(s.th_sl) AS taken, COUNT(*) AS times "
        "FROM jxc_xsthsp s JOIN jxc_xsthd h ON h.gl_djh = s.gl_djh WHERE h.th_fdmc = ? GROUP BY s.id2) r "
        "ON r.id2 = l.id WHERE l.gl_djh = ? ORDER BY l.id");
    // linesLeft brings these amounts for the full quantity sold, while th_sl is what is left. Of
    // 10 sold, 1 cancelled and 3 taken back, 6 remain, so an amount of 200 has to become 120. Unit
    // prices and rates hold for any quantity and are not listed.
    whole.scaledColumns = {QStringLiteral("th_zje"), QStringLiteral("th_je"), QStringLiteral("th_taxje"),
                           QStringLiteral("th_zcb")};
    whole.anyWarehouse = true;
    whole.query = WindowNames::TF_Xsdjcx;
    whole.button = QStringLiteral("整单退货(F7)");
    whole.mode = QStringLiteral("xsth");
    whole.openText = QStringLiteral("“销售单据查询”已经打开，请先关闭“顾客退货”窗口再选择退货单据！");
    k.lineColumns = returnEntryColumns();
    k.pendingColumns = returnPendingColumns();
    k.pendingLineColumns = returnPendingLineColumns();
    // The dialog lives for this one call, and it needs its source before it is shown because the
    // audit works through it.
    k.auditDialog = [](DocumentWindow& w) {
        TF_Xsth_Check check(&w);
        check.setSource(&w);
        Modal::Show(check);
    };
    // argCaller is shared by the whole program, so it is cleared after the choice; otherwise a
    // window opened later could still find this caller in it.
    k.handlerPicker = [](DocumentWindow& w) {
        PickStaff(w.comUser, QStringLiteral("xsth"), w.kind().staffFlag);
        Comm::argCaller.clear();
    };
    k.dateChange = ChangePendingDate;
    // A new return needs a warehouse and a member before goods are added. A pending one was saved
    // with both, so the checks are skipped there.
    k.goodsPicker = [](DocumentWindow& w, bool pending) {
        if (!pending) {
            if (w.comCk->count() == 0) return Prompt::Info(QStringLiteral("请添加仓库信息！"));
            if (w.partyEdit->text().trimmed().isEmpty()) return Prompt::Info(QStringLiteral("请选择客户！"));
        }
        // Tells the picker whether the goods go to the return being entered or to the pending one.
        // The guard lasts to the end of the function and so covers the whole time the picker is
        // open, and the window is set before showing because the picker works for it.
        Comm::ArgGuard args(Comm::argDocKind, pending ? QStringLiteral("xsthsh") : QStringLiteral("xsth"));
        F_Xsth_Add()->setWindow(&w);
        Modal::Show(*F_Xsth_Add());
    };
    k.lineEditor = [](DocumentWindow& w, const QString& mode, const QString& goodsSn) {
        // The ending of the mode decides which document is meant: "xsth_modish" edits a pending
        // line, while a mode without that ending belongs to the return being entered.
        const bool pending = mode.endsWith(QLatin1String("_modish"));
        F_Xsth_Sele()->showFor(w, mode, goodsSn, pending ? QStringLiteral("xsthsh") : QStringLiteral("xsth"),
                               0);
    };
    return k;
}

TF_Xsth::TF_Xsth(QWidget* parent) : DocumentWindow(SaleReturnKind(), parent) {}

// Gives the text for the first condition that fails, or nothing when the whole return may go on.
// Lines already entered block it, so goods of a chosen sale are not mixed with goods picked one by
// one.
QString TF_Xsth::wholeReturnRefusal() {
    if (comCk->count() == 0) return QStringLiteral("请添加仓库信息！");
    if (workingLineCount() > 0) return QStringLiteral("请先保存本次的退货单据！");
    if (partyEdit->text().trimmed().isEmpty()) return QStringLiteral("请选择客户！");
    return {};
}

void TF_Xsth::activated() {
    // A return carries no external number and takes no remark from the remark list.
    tsn2->hide();
    lblSn2->hide();
}

void TF_Xsth::linesChanged() {
    // One return holds goods of one member into one warehouse.
    const bool lines = lineButtonsFollowLines();
    // The member is locked from the first line on and can be chosen again once the last line is
    // deleted.
    partyEdit->setEnabled(!lines);
    btnSeleGhs->setEnabled(!lines);
}

// The signs turn here: 100 in tyfje and 80 in tsfje are stored as -100 and -80, which makes the
// owed amount -20. The member goes into both kh_sn and hy_sn. The full paid amount is booked in
// pos_xj and the other pos_ amounts are 0, so those parts add up to th_sfje.
DBO::FieldValues TF_Xsth::headerValues(const QString&) {
    const QString member = partySn();
    return {
        {QStringLiteral("kh_sn"), member},
        {QStringLiteral("ck_sn"), KeyedCombo::currentKey(comCk)},
        {QStringLiteral("th_xsrq"), dateCg->date().toString(QStringLiteral("yyyy-MM-dd"))},
        {QStringLiteral("th_yfje"), -tyfje->value()},
        {QStringLiteral("th_sfje"), -tsfje->value()},
        {QStringLiteral("u_sn"), KeyedCombo::currentKey(comUser)},
        {QStringLiteral("th_note"), tnote->text().trimmed()},
        {QStringLiteral("th_fpno"), tfpno->text().trimmed()},
        {QStringLiteral("th_fpje"), -tfpje->value()},
        {QStringLiteral("th_jsfs"), 1},
        {QStringLiteral("th_hkje"), 0},
        {QStringLiteral("th_qk"), 0},
        {QStringLiteral("th_kmmc"), comYhzh->currentText()},
        {QStringLiteral("pos_zffs"), 1},
        {QStringLiteral("hy_sn"), member},
        {QStringLiteral("pos_xj"), -tsfje->value()},
        {QStringLiteral("pos_czk"), 0},
        {QStringLiteral("pos_yhk"), 0},
        {QStringLiteral("pos_djq"), 0},
        {QStringLiteral("pos_sdjf"), 0},
        {QStringLiteral("th_zt"), QStringLiteral("pf")},
        {QStringLiteral("th_lr"), 0},
    };
}

void TF_Xsth::post(const QString& number) { Comm::PostSaleReturn(number); }

// A return not saved yet has no header to print from, so date and member are taken from the entry
// fields.
void TF_Xsth::fillUnsavedVariables() {
    setEntryPrintVariables(dateCg->date().toString(QStringLiteral("yyyy-MM-dd")), false);
    Sales::SetMemberPrintVariables(report().variables(), partySn(), false);
}

// Sums the lines with the sign turned, to match headerValues: lines of 60 and 40 give a th_yfje of
// -100. Without the factor an edited pending return would switch its sign.
void TF_Xsth::updateCheckShdjYfje() {
    // The negative sum is rounded, as the header stores it.
    updatePendingTotals({QStringLiteral("th_yfje"), QStringLiteral("th_sfje"), QStringLiteral("th_jsfs"),
                         QStringLiteral("-1 * th_zje"), 1, false, Comm::IsTrue(Comm::csXsje)});
}

// F7 starts the whole return unless the member list is open, in which case the key goes to the
// base class. With adding disabled the key is used up without effect instead of being passed on.
void TF_Xsth::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F7 && !partyPicker->isVisible()) {
        if (btnAdd->isEnabled()) btnZdthClick();
        return;
    }
    DocumentWindow::keyPressEvent(event);
}

// isHidden reports a button that was itself hidden, not one whose tab page is in the background.
// With isVisible the key would do nothing while the pending tab is in front.
void TF_Xsth::onQueryKey() {
    // F2 adds goods on either tab; the pending tab searches by its button only.
    if (!btnAdd->isHidden() && btnAdd->isEnabled()) btnAdd->click();
}

#include "moc_Xsth.cpp"
