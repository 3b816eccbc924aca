/*
 * Describes the sales document as data and adds the sale's own behaviour to the shared document
 * window. SalesKind gathers tables, columns, rights, texts and callbacks, and TF_Spxs hands the
 * result to DocumentWindow and fills its hooks. Scanned goods go straight into jxc_lsxssp under
 * currentDocNo; saving then takes the header from the entry fields and brings the issued
 * quantities into line. Auditing reads the stored header instead, so it puts the stock and
 * prepayment questions again from there. The goods-issue setting runs through entry and saving: it
 * decides whether a line counts as issued in ls_cksl at once or waits for a separate issue.
 */
#include "sales/Spxs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "core/database/CommNumbers.h"
#include "core/database/DBO.h"
#include "core/members/MemberSms.h"
#include "core/money/CommLedgers.h"
#include "core/posting/CommPrint.h"
#include "core/posting/CommSales.h"
#include "core/posting/CommStock.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommDefaults.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "kit/dialogs/Djbz.h"
#include "kit/dialogs/Wxfk.h"
#include "kit/doc/LineMath.h"
#include "kit/doc/StaffPicker.h"
#include "kit/report/Report.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyedCombo.h"
#include "platform/Modal.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"
#include "sales/MemberParty.h"
#include "sales/SalesLines.h"
#include "sales/Spxs_Check.h"

TF_Spxs* F_Spxs() { return Kept<TF_Spxs>::get(); }

namespace {

using F = DocColumn::Format;
using S = ShownWhen;
constexpr auto kXsSum = GridColumn::Footer::Sum;
constexpr auto kXsCount = GridColumn::Footer::Count;
const QString kBreak = QStringLiteral("\r\n\r\n");

// Both line tables start with these columns. The goods number has to stay first, because
// salePendingLineColumns puts its counting footer on whatever column is in front.
std::vector<DocColumn> saleGoodsColumns() {
    return {
        {"g_sn", "商品编号", F::Text, 90},    {"g_name", "商品名称", F::Text, 130},
        {"gg_name", "规格型号", F::Text, 70}, {"color_name", "颜色", F::Text, 50},
        {"dw_name", "单位", F::Text, 45},
    };
}

// Prices follow the sale-price right, tax columns the tax switch of sales, discounts both; the unit
// and tax-inclusive prices take typing only while the setting allows it (DocRules::pricesEditable).
std::vector<DocColumn> salePriceColumns(bool withCost) {
    std::vector<DocColumn> c;
    // Cost columns come only with withCost, which the pending lines pass and the entry table does
    // not; even there S::Cost still governs whether they show.
    if (withCost) c.push_back({"ls_cbj", "成本价", F::Price, 70, S::Cost});
    c.push_back({"ls_lsj", "零售价", F::Price, 70, S::RetailPrice});
    // The true after the visibility marks a column that takes typing. Cost, retail price,
    // discounted price and the amounts go without it, since they are looked up or follow from the
    // typed ones.
    c.push_back({"ls_dj", "单价", F::Price, 70, S::Price, true});
    c.push_back({"ls_sl", "数量", F::Qty, 60, S::Always, true, kXsSum});
    c.push_back({"ls_tax", "税率", F::Rate, 72, S::Tax, true});
    c.push_back({"ls_taxdj", "含税单价", F::Price, 70, S::Tax, true});
    c.push_back({"ls_dzl", "打折率", F::Rate, 72, S::Discount, true});
    // No stored column: the name must match the alias in lineSelect, which computes it as ls_dj *
    // ls_dzl. A price of 80 with the factor 0.9 shows 72.
    c.push_back({"sj", "折后价", F::Price, 70, S::Discount});
    if (withCost) c.push_back({"ls_zcb", "总成本", F::Amount, 80, S::Cost, false, kXsSum});
    // Net amount and tax add up to ls_zje. With a rate of 0 the net amount and the total are the
    // same figure.
    c.push_back({"ls_je", "金额", F::Amount, 80, S::Tax, false, kXsSum});
    c.push_back({"ls_taxje", "税额", F::Amount, 70, S::Tax, false, kXsSum});
    c.push_back({"ls_zje", "总金额", F::Amount, 85, S::Price, false, kXsSum});
    return c;
}

std::vector<DocColumn> saleEntryColumns() {
    std::vector<DocColumn> c = saleGoodsColumns();
    for (DocColumn& p : salePriceColumns(false)) c.push_back(std::move(p));
    c.push_back({"ls_bz", "备注", F::Text, 70});
    return c;
}

std::vector<DocColumn> salePendingLineColumns() {
    std::vector<DocColumn> c = saleGoodsColumns();
    c.front().footer = kXsCount;  // the lines' footer counts them, as the list's does
    for (DocColumn& p : salePriceColumns(true)) c.push_back(std::move(p));
    c.push_back({"a_name", "操作员", F::Text, 68});
    c.push_back({"ls_bz", "备注", F::Text, 60});
    return c;
}

// Each name here must be delivered by pendingStatement, including wfje, which exists only as a
// computed alias there, and the joined customer, warehouse and staff names.
std::vector<DocColumn> salePendingColumns() {
    return {
        {"gl_djh", "单据号", F::Text, 140, S::Always, false, kXsCount},
        {"ls_xsrq", "开单日期", F::Text, 95},
        {"hy_name", "会员名称", F::Text, 100},
        {"ck_name", "仓库名称", F::Text, 80},
        {"ls_yfje", "应收金额", F::Amount, 72, S::Price, false, kXsSum},
        {"ls_sfje", "实收金额", F::Amount, 72, S::Price, false, kXsSum},
        {"ls_yhje", "优惠金额", F::Amount, 72, S::Price, false, kXsSum},
        {"wfje", "欠款金额", F::Amount, 72, S::Price, false, kXsSum},
        {"ls_kmmc", "结算方式", F::Text, 65},
        {"u_name", "经办人", F::Text, 75},
        {"a_name", "操作员", F::Text, 60},
        {"gl_djh2", "原始单号", F::Text, 80, S::ExternalNo},
        {"ls_note", "备注", F::Text, 80},
    };
}

DocTexts saleTexts() {
    DocTexts t;
    t.addGoods = QStringLiteral("商品添加(F2)");
    t.due = QStringLiteral("应收金额：");
    t.paid = QStringLiteral("实收金额：");
    t.account = QStringLiteral("同时选择收款账户：");
    t.partyTip = QStringLiteral("输入会员卡号,姓名,拼音简码进行查询");
    t.changeDate = QStringLiteral("更改日期");
    t.menuPendingDelete = QStringLiteral("删除商品(&Z)");
    t.barcodeUnknown = QStringLiteral("当前仓库中没有找到与该条码匹配的商品，请检查！");
    return t;
}

// Ties the shared window to the sale's tables, header and lines being linked by gl_djh. The SQL
// written by hand in TF_Spxs repeats these table and column names, so a rename has to be made in
// both places.
void fillSaleKindNames(DocumentKind& k) {
    k.unit = QStringLiteral("spxs");
    k.className = QStringLiteral("TF_Spxs");
    k.title = QStringLiteral("商品销售");
    k.prefix = QStringLiteral("XS");
    k.headerTable = QStringLiteral("jxc_lsxsd");
    k.lineTable = QStringLiteral("jxc_lsxssp");
    k.numberColumn = QStringLiteral("gl_djh");
    k.statusColumns(QStringLiteral("ls_"));
    k.dateColumn = QStringLiteral("ls_xsrq");
    k.noteColumn = QStringLiteral("ls_note");
    k.linePrefix = QStringLiteral("ls_");
    k.contractColumn = QStringLiteral("ht_sn");
    k.warehouseCaption = QStringLiteral("出货仓库：");
    k.dateCaption = QStringLiteral("开单日期：");
    k.dateFieldName = QStringLiteral("dateCg");
    k.staffFlag = QStringLiteral("u_xs");
    k.pickerCaller = QStringLiteral("xs");
    k.settlementKind = QStringLiteral("xs");
    // Same arithmetic as wfje in pendingStatement, so both must change together; the alias a is
    // the header. A sale of 1000 with 600 received and 50 waived leaves 350 owed.
    k.owedExpr = QStringLiteral("a.ls_yfje - a.ls_sfje - a.ls_yhje");
    // The tab lists only the pending sales flagged ls_dhbz 0; others wait elsewhere.
    k.pendingStatement = QStringLiteral(
        "SELECT a.*, a.ls_yfje - a.ls_sfje - a.ls_yhje AS wfje, b.hy_name, b.hy_jm, c.ck_name, c.ck_asn, "
        "d.u_name "
        "FROM jxc_lsxsd a LEFT JOIN jxc_hyxx b ON b.hy_sn = a.kh_sn LEFT JOIN jxc_ckxx c ON c.ck_sn = "
        "a.ck_sn "
        "LEFT JOIN jxc_user d ON d.u_sn = a.u_sn WHERE a.ls_status = 0 AND a.ls_dhbz = 0");
    // Here a is the sales line and g the goods, unlike pendingStatement, where a is the header.
    k.lineSelect = QStringLiteral(
        "a.*, g.g_name, g.g_jm, g.g_jj, g.dw_name, g.gg_name, g.color_name, g.g_sccs, g.g_kc, g.g_bz, "
        "a.ls_dj * a.ls_dzl AS sj");
}

// The member defaults are filled in first, so that the wording and the default customer assigned
// afterwards are the ones that stand.
void fillSaleParty(DocumentKind& k) {
    Sales::FillMemberParty(k, QStringLiteral("客户名称："), Sales::Members::Wholesale);
    k.partyAllText = QStringLiteral("全部客户");
    k.partyAllCheck = QStringLiteral("查询全部客户");
    k.partyCurrentText = QStringLiteral("当前客户");
    k.defaultPartyName = Comm::DefaultWholesaleMemberName;
    k.defaultPartySn = Comm::DefaultWholesaleMemberSn;
}

}  // namespace

namespace Sales {

// Compares the customer's prepayment with what the sale leaves unpaid and returns true at once
// when it suffices. Otherwise the user decides, so a low balance is a warning and not a bar. Both
// saveQuestions and auditQuestions end with this answer.
bool PrepaymentAllows(const QString& memberSn, double owed) {
    // A prepayment is a negative receivable balance.
    const QString before = Comm::LedgerBalanceBefore(memberSn, QStringLiteral("kh"), QStringLiteral("0"),
                                                     QStringLiteral("9999-12-31"));
    // The sign is turned so that credit counts as positive: a ledger balance of -500 becomes 500
    // and covers 300 but not 800. No balance at all counts as 0, and a customer already owing 200
    // gets -200, which raises the question even when nothing is owed on this sale.
    const double balance = before.isEmpty() ? 0.0 : -before.toDouble();
    if (balance >= owed) return true;
    return Prompt::Ask(QStringLiteral("该客户当前的预付款余额为：") + Comm::NumText(balance) +
                       QStringLiteral("，") + kBreak + QStringLiteral("不足以支付本单的金额。") + kBreak +
                       QStringLiteral("继续保存吗？"));
}

}  // namespace Sales

DocumentKind SalesKind() {
    DocumentKind k;
    fillSaleKindNames(k);
    fillSaleParty(k);
    // The setting is asked through a function and not copied, because the description is built
    // once with the window while the setting may change later.
    k.rules = {PriceRight::SalePrice, QStringLiteral("xs"),
               [] { return Comm::settings.salePriceEditable(); }};
    k.rightsModule = QStringLiteral("xsgl");
    k.rightAdd = 1;
    k.rightAudit = 7;
    k.rightDelete = 17;
    k.rightAddPending = 16;
    k.texts = saleTexts();
    k.pendingTab = QStringLiteral("待审核销售单");
    k.askAuditAtOnce = QStringLiteral("单据保存后将直接审核，是否确认保存？") + kBreak +
                       QStringLiteral("保存后如果有问题可以在“销售退货查询”功能中取消审核！");
    k.askStaysPending = QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？") + kBreak +
                        QStringLiteral(
                            "处于“未审核”状态的销售单，可以在“待审核销\r\n\r\n售单”面板中，"
                            "进行修改及审核操作！");
    k.logPending = QStringLiteral("增加未审核销售单");
    k.logDelete = QStringLiteral("删除商品销售单：");
    k.logDeleteLast = QStringLiteral("因删除单据的所有商品而删除商品销售单：");
    k.listReportTitle = QStringLiteral("销售审核单据清单");
    k.explanation = QStringLiteral(
        "说明：“待审核”的销售单不会使库存减少，不影响帐务，且允许修改。“已审核”的单据会影响帐务，且不允许修改"
        "。");
    // These functions read the settings when they are called, so the window follows a changed
    // setting without being rebuilt. Storing their results here would freeze them at construction.
    k.dateWithTime = [] { return Comm::settings.saleDateWithTime(); };
    k.printOnSave = [] { return Comm::settings.printSaleOnSave(); };
    k.paidFollowsDue = [] { return Comm::csXsje == QLatin1String("0"); };
    // A configured template name wins; spxs.fr3 is used only when none is set.
    k.templateName = [] {
        return Comm::salePrintTemplate.isEmpty() ? QStringLiteral("spxs.fr3") : Comm::salePrintTemplate;
    };
    k.chooserKind = QStringLiteral("spxs");
    k.chooseTemplate = [] { return Comm::settings.chooseSalePrintFormat(); };
    // The terminal's sales share the XS numbers; the save draws its number inside its transaction.
    k.renewal = {{QStringLiteral("jxc_lsxsd"), true}, {QStringLiteral("jxc_lsxssp"), false}};
    k.lineColumns = saleEntryColumns();
    k.pendingColumns = salePendingColumns();
    k.pendingLineColumns = salePendingLineColumns();
    // The audit dialog is reached through a function that takes no caller, so the window has to be
    // handed over on each opening, before the modal call blocks.
    k.auditDialog = [](DocumentWindow& w) {
        F_Spxs_Check()->setSource(&w);
        Modal::Show(*F_Spxs_Check());
    };
    k.handlerPicker = [](DocumentWindow& w) {
        PickStaff(w.comUser, QStringLiteral("xs"), w.kind().staffFlag);
    };
    k.remarkPicker = [](DocumentWindow&) { RemarkPicker::Pick(QStringLiteral("xs")); };
    // Comes after the columns, party and callbacks are set, so it works on a complete description.
    // A field assigned below it would overwrite whatever it has wired.
    Sales::WireLineEntry(k);
    return k;
}

// The widgets created here get the window as parent, which deletes them with itself. Whether they
// show is not settled here but in activated, as it depends on settings.
TF_Spxs::TF_Spxs(QWidget* parent) : DocumentWindow(SalesKind(), parent) {
    chkZj = new QCheckBox(QStringLiteral("本单商品直接出库"), this);
    chkZj->setObjectName(QStringLiteral("chkZj"));
    addBottomControl(chkZj);
    btnWxsk = new QPushButton(QStringLiteral("微信收款(F6)"), this);
    btnWxsk->setObjectName(QStringLiteral("btnWxsk"));
    // In a dialog an auto-default button can be triggered by Enter; switching that off keeps Enter
    // in a field from starting a payment.
    btnWxsk->setAutoDefault(false);
    addEntryButton(btnWxsk);
    Guarded::connect(btnWxsk, &QPushButton::clicked, this, &TF_Spxs::btnWxskClick);
    // The key must equal the one the remarkPicker of SalesKind passes, as it is what links the
    // picker to this window's remark field.
    RemarkPicker::RegisterField(QStringLiteral("xs"), tnote);
}

void TF_Spxs::activated() {
    // Goods leave the current stock through separate goods issues: the sale may issue them directly.
    chkZj->setVisible(Comm::settings.goodsIssueOn());
    // The tick must not carry over from an earlier sale. It also has to be cleared when the box is
    // hidden, because headerValues writes ls_qk from the tick alone, without looking at
    // visibility.
    chkZj->setChecked(false);
    dateCg->setMinimumWidth(140);
    // The pending list's printed report carries the sale amounts.
    btnPrintList->setVisible(Comm::canSeeSalePrice);
    // Needs the switch and both merchant settings. Hiding the button also turns off F6, since
    // keyPressEvent checks its visibility.
    btnWxsk->setVisible(Comm::settings.scanPayOn() && !Comm::csMchid.isEmpty() && !Comm::csKey.isEmpty());
}

// Collects the received amount by scan payment. Order number, amount and source travel to the
// dialog through the shared Comm arguments, and the outcome comes back the same way: argFlag is
// "1" on success and argResult then holds the amount.
void TF_Spxs::btnWxskClick() {
    if (!linesModel()->isOpen() || linesModel()->rowCount() == 0) {
        Prompt::Info(QStringLiteral("单据中没有业务发生，不能收款！"));
        return;
    }
    // Takes over a figure still being typed, so that the dialog is not given the previous amount.
    tsfje->takeTyped();
    // The guard has to outlive the reading of flag and result below, because it clears argFlag
    // when it goes out of scope.
    Comm::ArgGuard args{{Comm::argOrderNo, currentDocNo},
                        {Comm::argResult, Comm::NumText(tsfje->value())},
                        {Comm::argSource, QStringLiteral("spxs")}};
    args.clearOnExit(Comm::argFlag);
    Modal::Show(*F_Wxfk());
    // Only a payment that went through counts as received; otherwise the amount stays as it was.
    if (Comm::argFlag == QLatin1String("1")) tsfje->setValue(Comm::argResult.toDouble());
}

void TF_Spxs::keyPressEvent(QKeyEvent* event) {
    // On the entry tab F6 is used up even when the button is hidden or disabled; on other tabs it
    // goes to the base window like any other key.
    if (event->key() == Qt::Key_F6 && tabRole(pageControl->currentIndex()) == TabRole::Entry) {
        if (btnWxsk->isVisible() && btnWxsk->isEnabled()) btnWxsk->click();
        return;
    }
    DocumentWindow::keyPressEvent(event);
}

void TF_Spxs::linesChanged() {
    // One sale goes out of one warehouse; the customer is free again once no line is left.
    if (lineButtonsFollowLines()) return;
    // Reached only when lineButtonsFollowLines returns false; this method itself never locks the
    // customer, it only releases the field and its button.
    partyEdit->setEnabled(true);
    btnSeleGhs->setEnabled(true);
}

// ---------------------------------------------------------------------------------------------
// Barcode entry

DBO::Rows TF_Spxs::lookupBarcode(const QString& code) {
    // Only goods the chosen warehouse holds (with stock on hand unless stock may go negative).
    return DBO::OpenSelectSql(
        QStringLiteral(
            "SELECT a.g_sn, a.g_sj, a.g_dzll, a.g_lsj FROM jxc_goods a JOIN jxc_kcsp b ON b.g_sn = "
            "a.g_sn WHERE a.g_sptm = ? AND b.ck_sn = ? AND a.g_sn <> ?%1 ORDER BY a.g_sn LIMIT 1")
            .arg(Comm::settings.issueAtZeroStock() ? QString() : QStringLiteral(" AND b.kc_sl > 0")),
        {code, KeyedCombo::currentKey(comCk), Comm::kDiscountGoodsSn});
}

bool TF_Spxs::scanQuestions(const DBO::Rows& goods) {
    // A scan adds one piece, so the stock is held against 1: with 3 on hand it passes silently,
    // with 0.5 it asks or refuses. An empty answer converts to 0 and is treated as no stock.
    const QString qty = Comm::StockQty(KeyedCombo::currentKey(comCk), goods.text(0, QStringLiteral("g_sn")));
    if (qty.toDouble() >= 1) return true;
    if (Comm::settings.issueAtZeroStock())
        return Prompt::Ask(QStringLiteral("库存数量小于销售数量，销售后将产生负库存，继续销售吗?"));
    Prompt::Info(QStringLiteral("库存数量小于销售数量，不能出库！"));
    return false;
}

// Writes the scanned goods into the document as one piece. It returns the id of an existing line
// when that line's quantity was raised, and an empty string when a new line was inserted. The row
// must come from lookupBarcode, whose g_dzll and g_lsj are used below.
QString TF_Spxs::addScannedGoods(const DBO::Rows& goods) {
    const QString goodsSn = goods.text(0, QStringLiteral("g_sn"));
    const bool issuedLater = Comm::settings.goodsIssueOn();
    if (Comm::settings.rescanAddsQuantity()) {
        // A line is raised only if it has the same document, goods, barcode and operator, so
        // another operator's line is left alone and a new one is added. With several matches the
        // lowest id is taken.
        const QString id = DBO::QueryValue(
            QStringLiteral(
                "SELECT a.id FROM jxc_lsxssp a JOIN jxc_goods b ON b.g_sn = a.g_sn WHERE a.gl_djh = ? "
                "AND a.g_sn = ? AND b.g_sptm = ? AND a.a_name = ? ORDER BY a.id LIMIT 1"),
            {currentDocNo, goodsSn, tSptm->text().trimmed(), Comm::adminName});
        if (!id.isEmpty()) {
            // One statement, so two scans at once both count; every right-hand side reads the line
            // as it was.
            const int a = LineMath::AmountDecimals();
            // Wraps an expression in the database's own rounding. The expressions use ls_sl + 1
            // because the old quantity is still in the row. With ls_dj 10, ls_taxdj 11.30, factor
            // 0.9 and quantity 2 becoming 3, the amount is 27.00, the tax 3.51 and the total
            // 30.51.
            const auto r = [a](const char* expr) { return DBO::Dialect::RoundReal(QLatin1String(expr), a); };
            // The issued quantity grows along with the line only when no separate goods issue
            // follows; otherwise it is raised by 0.
            DBO::ExecSqlText(
                QStringLiteral("UPDATE jxc_lsxssp SET ls_sl = ls_sl + 1, ls_je = %1, ls_taxje = %2, "
                               "ls_zje = %3, ls_zcb = %4, ls_cksl = ls_cksl + ? WHERE id = ?")
                    .arg(r("ls_dj * ls_dzl * (ls_sl + 1)"), r("(ls_taxdj - ls_dj) * ls_dzl * (ls_sl + 1)"),
                         r("ls_taxdj * ls_dzl * (ls_sl + 1)"), r("ls_cbj * (ls_sl + 1)")),
                {issuedLater ? 0 : 1, id.toLongLong()});
            return id;
        }
    }
    const int p = Comm::settings.amountDecimals();
    const double price = Comm::DefaultSalePrice(goodsSn).toDouble();
    const double stored = goods.num(0, QStringLiteral("g_dzll"));
    // A goods without a discount factor of its own sells undiscounted.
    const double dzl = stored > 0 ? stored : 1.0;
    // Used as a fraction in the sums but stored as a percentage in ls_tax, while the discount is
    // stored as a factor. At 13 percent, price 100 and factor 0.9, the line gets ls_taxdj 113,
    // ls_je 90, ls_taxje 11.70 and ls_zje 101.70.
    const double t = Comm::settings.defaultTaxRate() / 100.0;
    // The cost is taken for the chosen warehouse and the document's date, not today's, so
    // warehouse and date must be set before scanning.
    const double cost = Comm::CostPriceAt(goodsSn, KeyedCombo::currentKey(comCk),
                                          dateCg->date().toString(QStringLiteral("yyyy-MM-dd")));
    // The amounts need no quantity factor because a new line always starts with one piece; for the
    // same reason the total cost equals the unit cost. Raising the starting quantity would mean
    // multiplying them all.
    DBO::InsertFieldValues(QStringLiteral("jxc_lsxssp"),
                           {{QStringLiteral("gl_djh"), currentDocNo},
                            {QStringLiteral("g_sn"), goodsSn},
                            {QStringLiteral("a_name"), Comm::adminName},
                            {QStringLiteral("t_zp"), QString()},
                            {QStringLiteral("ls_sl"), 1},
                            {QStringLiteral("ls_dj"), price},
                            {QStringLiteral("ls_zhje"), price},
                            {QStringLiteral("ls_dzl"), dzl},
                            {QStringLiteral("ls_tax"), t * 100},
                            {QStringLiteral("ls_taxdj"), Comm::RoundAmount((1 + t) * price, p)},
                            {QStringLiteral("ls_je"), LineMath::RoundedAmount(price * dzl)},
                            {QStringLiteral("ls_zje"), LineMath::RoundedAmount((1 + t) * price * dzl)},
                            {QStringLiteral("ls_taxje"), LineMath::RoundedAmount(price * t * dzl)},
                            {QStringLiteral("ls_lsj"), goods.num(0, QStringLiteral("g_lsj"))},
                            {QStringLiteral("ls_cksl"), issuedLater ? 0 : 1},
                            {QStringLiteral("ls_qxsl"), 0},
                            {QStringLiteral("ls_cbj"), cost},
                            {QStringLiteral("ls_zcb"), LineMath::RoundedAmount(cost)},
                            {QStringLiteral("ls_cbj2"), cost},
                            {QStringLiteral("ls_bz"), QString()}});
    return {};
}

// ---------------------------------------------------------------------------------------------
// Line edits

QString TF_Spxs::lineEdited(const DBO::Rows& line, DBO::FieldValues& values) {
    // Finds a changed column's value so it can be altered in place; null means the column is not
    // part of this edit. The pointer is invalid once values grows, which is why the total cost is
    // appended last.
    const auto find = [&](const char* column) -> QVariant* {
        for (auto& [c, v] : values)
            if (c == QLatin1String(column)) return &v;
        return nullptr;
    };
    // Below the lowest discount the factor goes back to 1, not to the limit: with a limit of 0.8,
    // typing 0.7 gives 1. The edit is not rejected but continues with the corrected values.
    if (QVariant* dzl = find("ls_dzl"); dzl && dzl->toDouble() < Comm::settings.lowestDiscount()) {
        Prompt::Info(QStringLiteral("商品的最低折扣为：“") + Comm::csZdzk + QStringLiteral("”，") + kBreak +
                     QStringLiteral("打折率不能低于最低折扣！") + kBreak +
                     QStringLiteral("已恢复到无折扣状态！"));
        // The amounts in values were worked out with the refused factor, so they are computed
        // afresh from the stored price, quantity and tax. They must already be among the values,
        // because they are overwritten and not added.
        LineMath::Line l;
        l.dj = line.num(0, QStringLiteral("ls_dj"));
        l.sl = line.num(0, QStringLiteral("ls_sl"));
        l.tax = line.num(0, QStringLiteral("ls_tax"));
        l.taxdj = line.num(0, QStringLiteral("ls_taxdj"));
        l = LineMath::Apply(l, LineMath::Field::Discount, QStringLiteral("1"));
        *dzl = l.dzl;
        *find("ls_je") = l.je;
        *find("ls_zje") = l.zje;
        *find("ls_taxje") = l.taxje;
    }
    // A changed quantity carries the total cost with it at the line's stored unit cost: 4 pieces
    // at 6.50 give 26.00.
    if (const QVariant* sl = find("ls_sl"))
        values.push_back({QStringLiteral("ls_zcb"),
                          LineMath::RoundedAmount(line.num(0, QStringLiteral("ls_cbj")) * sl->toDouble())});
    return {};
}

// Keeps ls_cksl in step with an edited quantity by the same rule as a scan: nothing issued yet
// while separate goods issues are on, otherwise the whole quantity.
DBO::FieldValues TF_Spxs::quantityFollowers(double quantity) {
    return {{QStringLiteral("ls_cksl"), Comm::settings.goodsIssueOn() ? 0.0 : quantity}};
}

// ---------------------------------------------------------------------------------------------
// Save and audit

bool TF_Spxs::saveQuestions() {
    const QString warehouse = KeyedCombo::currentKey(comCk);
    // The checks run from stock rows to shortage to prepayment, and the first refusal ends the
    // save without further questions.
    if (!stockRowsAllow(QStringLiteral("销售"))) return false;
    if (!DocStock::ShortageAllows(currentDocNo, warehouse, QStringLiteral("XS"))) return false;
    // Only settlement mode 1 draws on the prepayment, and only for the part not received now: 1000
    // due with 400 received asks about 600.
    if (comJsfs->currentIndex() == 1 && Comm::settings.warnLowPrepayment())
        return Sales::PrepaymentAllows(partySn(), tyfje->value() - tsfje->value());
    return true;
}

// Builds the header from the entry fields. The customer goes into kh_sn, which the pending list
// and auditQuestions use, and into hy_sn, which audited uses for the message, so the two must stay
// equal. ls_dhbz 0 is what lets the sale appear in the pending tab.
DBO::FieldValues TF_Spxs::headerValues(const QString&) {
    const double receivable = tyfje->value();
    const double received = tsfje->value();
    const bool settleAtReceived = comJsfs->currentIndex() == 0;
    // isHidden tells whether the box itself was hidden by activated; isVisible would also be false
    // whenever a parent is not showing.
    const bool direct = !chkZj->isHidden() && chkZj->isChecked();
    // Gives 0 only when separate goods issues are on and the direct tick is missing; in the other
    // cases the sale counts as issued.
    const int issued = Comm::settings.goodsIssueOn() && !direct ? 0 : 1;
    // In mode 0 with csXsjgts "0" the received sum is stored as the sum due: 100 due and 95
    // received are saved as 95 and 95. Otherwise 100 and 95 are saved, and the 5 becomes ls_yhje
    // only at the audit, through auditFields.
    return {
        {QStringLiteral("kh_sn"), partySn()},
        {QStringLiteral("ck_sn"), KeyedCombo::currentKey(comCk)},
        {QStringLiteral("ls_xsrq"), documentDate()},
        {QStringLiteral("ls_yfje"),
         settleAtReceived && Comm::csXsjgts == QLatin1String("0") ? received : receivable},
        {QStringLiteral("ls_sfje"), received},
        {QStringLiteral("u_sn"), KeyedCombo::currentKey(comUser)},
        {QStringLiteral("ls_note"), tnote->text().trimmed()},
        {QStringLiteral("gl_djh2"), tsn2->text().trimmed()},
        {QStringLiteral("ls_yhje"), 0},
        {QStringLiteral("ls_fpno"), tfpno->text().trimmed()},
        {QStringLiteral("ls_fpje"), tfpje->value()},
        {QStringLiteral("ls_crk"), issued},
        {QStringLiteral("ls_jsfs"), comJsfs->currentIndex()},
        {QStringLiteral("ls_kmmc"), comYhzh->currentText()},
        {QStringLiteral("ls_th"), 0},
        {QStringLiteral("ls_dhbz"), 0},
        {QStringLiteral("ls_hkje"), 0},
        {QStringLiteral("ls_qk"), chkZj->isChecked() ? 1 : 0},
        {QStringLiteral("pos_zffs"), 1},
        {QStringLiteral("hy_sn"), partySn()},
        {QStringLiteral("pos_xj"), received},
        {QStringLiteral("pos_czk"), 0},
        {QStringLiteral("pos_yhk"), 0},
        {QStringLiteral("pos_djq"), 0},
        {QStringLiteral("ls_zt"), QStringLiteral("pf")},
        {QStringLiteral("pos_sdjf"), 0},
        {QStringLiteral("pos_xfcs"), 0},
        {QStringLiteral("ls_lr"), 0},
        {QStringLiteral("pos_wxje"), 0},
        {QStringLiteral("pos_zfbje"), 0},
        {QStringLiteral("pos_zlje"), 0},
        {QStringLiteral("pos_mlje"), 0},
    };
}

void TF_Spxs::afterHeaderSaved(const QString& number) {
    // With separate goods issues on, the lines were entered with ls_cksl 0; a direct issue lifts
    // each to its full quantity, so a line of 5 goes from 0 to 5. The lines must already carry
    // this number.
    if (!chkZj->isHidden() && chkZj->isChecked())
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_lsxssp SET ls_cksl = ls_sl WHERE gl_djh = ?"), {number});
    if (!Comm::settings.goodsIssueOn())
        DBO::ExecSqlText(
            QStringLiteral("UPDATE jxc_lsxssp SET ls_cksl = ls_sl, ls_qxsl = 0 WHERE gl_djh = ?"), {number});
    const double receivable = tyfje->value(), received = tsfje->value();
    // Compares the amounts in the window, because the header may already hold the received sum as
    // the sum due. The small tolerance keeps floating-point remainders from counting as a
    // difference. In other modes the rest is simply still owed.
    if (comJsfs->currentIndex() == 0 && std::fabs(receivable - received) > 0.0000001)
        Comm::SettleSaleDifference(number, received, receivable);
}

// Puts the questions of saveQuestions again from the stored header, since stock and prepayment may
// have changed since the save and the entry fields may belong to another sale.
bool TF_Spxs::auditQuestions(const QString& number) {
    const DBO::Rows h = DBO::OpenSelectSql(
        QStringLiteral("SELECT ck_sn, kh_sn, ls_jsfs, ls_yfje, ls_sfje FROM jxc_lsxsd WHERE gl_djh = ? AND "
                       "ls_status = 0 ORDER BY id LIMIT 1"),
        {number});
    // Audited meanwhile: the audit only clears stray rows and asks nothing.
    if (h.isEmpty()) return true;
    if (!DocStock::ShortageAllows(number, h.text(0, QStringLiteral("ck_sn")), QStringLiteral("XS")))
        return false;
    if (h.text(0, QStringLiteral("ls_jsfs")) == QLatin1String("1") && Comm::settings.warnLowPrepayment())
        return Sales::PrepaymentAllows(
            h.text(0, QStringLiteral("kh_sn")),
            h.num(0, QStringLiteral("ls_yfje")) - h.num(0, QStringLiteral("ls_sfje")));
    return true;
}

// In mode 0 nothing may stay owed, so the audit books the gap as ls_yhje: 100 due and 95 received
// give 5, and 103 received gives -3. Other modes change no field, and the gap remains a
// receivable.
DBO::FieldValues TF_Spxs::auditFields(const DBO::Rows& header) {
    if (header.text(0, QStringLiteral("ls_jsfs")) != QLatin1String("0")) return {};
    return {{QStringLiteral("ls_yhje"), LineMath::RoundedAmount(header.num(0, QStringLiteral("ls_yfje")) -
                                                                header.num(0, QStringLiteral("ls_sfje")))}};
}

void TF_Spxs::post(const QString& number) { Comm::PostSale(number); }

void TF_Spxs::audited(const QString& number) {
    // After the commit: a slow or absent gateway changes nothing in the posted sale.
    const DBO::Rows h = DBO::OpenSelectSql(
        QStringLiteral(
            "SELECT hy_sn, ls_yfje FROM jxc_lsxsd WHERE gl_djh = ? AND ls_status = 1 ORDER BY id LIMIT 1"),
        {number});
    // The query asks for ls_status 1, so no message goes out for a sale that is not posted.
    if (h.isEmpty()) return;
    Comm::SendConsumptionSms(h.text(0, QStringLiteral("hy_sn")), h.text(0, QStringLiteral("ls_yfje")),
                             Comm::argFlag);
}

void TF_Spxs::updateCheckShdjYfje() {
    updatePendingTotals({QStringLiteral("ls_yfje"), QStringLiteral("ls_sfje"), QStringLiteral("ls_jsfs"),
                         QStringLiteral("ls_zje"), 1, true, Comm::IsTrue(Comm::csXsje)});
}

// ---------------------------------------------------------------------------------------------
// Printing

void TF_Spxs::fillUnsavedVariables() {
    // A reference to the report's own variables, so what is set here reaches the printout
    // directly. The values come from the entry fields, as there is no saved header to read yet.
    Comm::PrintVariables& v = report().variables();
    Sales::SetMemberPrintVariables(v, partySn(), true);
    // The customer's balance without this sale, which has not been posted to the ledger.
    v.set("khqk", Comm::LedgerBalance(partySn(), QStringLiteral("kh")));
    setEntryPrintVariables(documentDate(), true);
}

#include "moc_Spxs.cpp"
