/*
 * Sets up the shared document query window for purchases and purchase returns. One function fills
 * a DocQuerySetup with captions, column lists, field names and callbacks, and the window's
 * constructor hands it to the base class, which does the querying, printing, paying and returning.
 * Column visibility is kept out of that setup: it goes in as a callback that reads the session
 * rights and settings anew on each call. Field names tie the parts together, so a column renamed
 * in a list must also be renamed in the visibility rules, the number formats and the report fields
 * that mention it.
 */
#include "reports/Jthcx.h"

#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "finance/Finance.h"
#include "kit/CommFormats.h"
#include "kit/Kept.h"
#include "platform/DataGrid.h"
#include "purchasing/Purchasing.h"

namespace jthcx {

using namespace DocQueryColumns;

// Cost prices and amounts need the cost right; the tax columns follow the tax setting for purchases.
void columnRules(DocQueryWindow& w) {
    const bool cost = Comm::canSeeCost;
    const bool tax = Comm::IsOnForKind(Comm::csHs, QStringLiteral("cj"));
    show(w.pageGrid(DocQueryWindow::Documents), {"yfje", "sfje", "wfje", "yhje"}, cost);
    // hkje is only ever hidden here, never shown. With the cost right its visibility stays as it
    // was before this call; adding it to the list above would force it visible and override that
    // state.
    if (!cost) w.pageGrid(DocQueryWindow::Documents)->setColumnVisible(QStringLiteral("hkje"), false);
    // These three grids list ledger rows under the same gl_ field names, so one loop serves them.
    for (DataGrid* g : {w.pageLinesGrid(DocQueryWindow::Documents), w.pageLinesGrid(DocQueryWindow::Summary),
                        w.pageGrid(DocQueryWindow::Detail)}) {
        // The price and gl_zje stay visible when tax is off. With the cost right but no tax, these
        // two show and the four fields of the next call are hidden; without the cost right all six
        // are hidden.
        show(g, {"gl_dj", "gl_zje"}, cost);
        show(g, {"gl_tax", "gl_taxdj", "gl_je", "gl_taxje"}, cost && tax);
    }
    // The goods summary has its own field names without the gl_ prefix, so the same rule is
    // repeated for it: zje needs cost alone, je and taxje need cost and tax.
    show(w.pageGrid(DocQueryWindow::Summary), {"zje"}, cost);
    show(w.pageGrid(DocQueryWindow::Summary), {"je", "taxje"}, cost && tax);
    const bool source = Comm::settings.originalDocNo();
    w.pageGrid(DocQueryWindow::Documents)->setColumnVisible(QStringLiteral("j_sn2"), source);
    w.pageGrid(DocQueryWindow::Detail)->setColumnVisible(QStringLiteral("gl_djh2"), source);
    w.pageLinesGrid(DocQueryWindow::Documents)
        ->setColumnVisible(QStringLiteral("gl_dzl"), Comm::settings.discountOn() && cost);
    // One pair of lists covers all five grids, though each grid holds only some of the fields:
    // yfje is in the document table, g_kc in the summary. The discount rate gl_dzl is in neither
    // list, as its column definition already gives it the format 0.00.
    for (DataGrid* g : {w.pageGrid(DocQueryWindow::Documents), w.pageLinesGrid(DocQueryWindow::Documents),
                        w.pageGrid(DocQueryWindow::Summary), w.pageLinesGrid(DocQueryWindow::Summary),
                        w.pageGrid(DocQueryWindow::Detail)})
        Comm::ApplyNumberFormats(g,
                                 {"yfje", "sfje", "wfje", "yhje", "hkje", "gl_dj", "gl_je", "gl_taxdj",
                                  "gl_taxje", "gl_zje", "je", "taxje", "zje"},
                                 {"gl_sl", "sl", "g_kc"});
}

// Members not assigned here keep their defaults from the struct; chart stays false, so purchases
// get no sales-by-day form.
DocQuerySetup setup() {
    DocQuerySetup s;
    s.side = DocQueries::Side::Purchase;
    s.className = QStringLiteral("TF_Jthcx");
    s.title = QStringLiteral("进退货查询");
    s.module = QStringLiteral("cggl");
    s.receiptPrefix = QStringLiteral("CJ");
    s.receiptKind = QStringLiteral("cj");
    s.returnKind = QStringLiteral("ct");
    s.numberField = QStringLiteral("djh");
    s.partyNameField = QStringLiteral("ghs_name");
    s.markField = QStringLiteral("j_th");
    s.documentsNote = QStringLiteral("已做过“整单退货”的采购单，“类型”字段显示为红色文字。");
    s.receiptType = QStringLiteral("采购进货");
    s.keywordLabel = QStringLiteral("按供货商/单据号/单据备注查询：");
    s.kindMenu = {QStringLiteral("所有单据(&W)"), QStringLiteral("进货单(&X)"), QStringLiteral("退货单(&Y)"),
                  QStringLiteral("欠款单据查询(&Z)")};
    s.payButton = QStringLiteral("采购付款");
    s.payMenu = QStringLiteral("单据付款(&Z)");
    s.payOnlyText = QStringLiteral("付款只能在“单据表”进行！");
    s.payNotNeeded = QStringLiteral("该单据不需要付款！");
    // A lambda rather than a stored bool, so the setting is read whenever the window asks and not
    // once at construction.
    s.payShown = [] { return Comm::settings.documentPaymentOn(); };
    s.pay = Finance::PayDocument;
    s.payColumn = QStringLiteral("hkje");
    // The captions form two pairs, one for the document form and one for the summary form, which
    // is why the access keys Y and Z each occur twice.
    s.exportMenus = {QStringLiteral("采购单据表(&Y)"), QStringLiteral("单据的详细信息(&Z)"),
                     QStringLiteral("汇总表(&Y)"), QStringLiteral("商品采购明细表(&Z)")};
    // numberField, partyNameField and markField above name columns of this list (djh, ghs_name,
    // j_th). j_th is therefore kept although it is hidden.
    s.documentColumns = join(
        {{GridColumn::text("djh", "单据号", 120).count("记录数："), GridColumn::text("rq", "开单日期", 90),
          GridColumn::text("ghs_name", "供货商名称", 140), GridColumn::text("ck_name", "仓库名称", 80)},
         documentAmounts("应付金额", "实付金额", "付款金额"),
         documentFacts("j_sn2", "备注"),
         {GridColumn::hidden("id"), GridColumn::hidden("ghs_sn"), GridColumn::hidden("ck_sn"),
          GridColumn::hidden("u_sn"), GridColumn::hidden("ghs_jm"), GridColumn::hidden("dsort"),
          GridColumn::hidden("j_th")}});
    // The price and quantity are placed by hand so that the discount rate can stand between them.
    // That is why taxFigures follows and not ledgerFigures, which would add gl_dj and gl_sl a
    // second time.
    s.lineColumns =
        join({{GridColumn::text("g_sn", "商品编号", 90).count("记录数："),
               GridColumn::text("g_name", "商品名称", 150), GridColumn::text("dw_name", "单位", 50),
               money("gl_dj", "单价"), GridColumn::number("gl_dzl", "打折率", "0.00", 60),
               qty("gl_sl", "数量").sum()},
              taxFigures(),
              {GridColumn::text("gg_name", "规格型号"), GridColumn::text("color_name", "颜色", 60),
               GridColumn::text("a_name", "操作员", 70), GridColumn::text("gl_bz", "备注", 120)}});
    s.summaryColumns = {GridColumn::text("g_sn", "商品编号", 90).count("记录数："),
                        GridColumn::text("g_name", "商品名称", 160),
                        GridColumn::text("dw_name", "单位", 50),
                        qty("sl", "数量").sum(),
                        money("je", "金额").sum(),
                        money("taxje", "税额").sum(),
                        money("zje", "总金额").sum(),
                        qty("g_kc", "库存数量").sum(),
                        GridColumn::text("gg_name", "规格型号"),
                        GridColumn::text("color_name", "颜色", 60),
                        GridColumn::hidden("g_sccs"),
                        GridColumn::text("gc_name", "商品类别", 90),
                        GridColumn::text("g_bz", "备注", 120)};
    s.goodsRowColumns =
        join({{GridColumn::text("ghs_name", "供货商名称", 130).count("记录数："),
               GridColumn::text("gl_kdrq", "开单日期", 90), GridColumn::text("gl_djh", "单据号", 120),
               GridColumn::text("g_sn", "商品编号", 90), GridColumn::text("g_name", "商品名称", 140)},
              ledgerFigures(),
              goodsFacts(),
              {GridColumn::text("ck_name", "仓库名称", 80), GridColumn::text("gl_checker", "审核人", 70),
               GridColumn::text("gl_chkrq", "审核日期", 90), GridColumn::text("u_name", "经办人", 70)}});
    s.detailColumns =
        join({{GridColumn::text("gl_kdrq", "开单日期", 90).count("记录数："),
               GridColumn::text("gl_djh", "单据号", 120), GridColumn::text("g_sn", "商品编号", 90),
               GridColumn::text("g_name", "商品名称", 140)},
              ledgerFigures(),
              goodsFacts(),
              {GridColumn::text("ck_name", "仓库", 80), GridColumn::text("gl_checker", "审核人", 70),
               GridColumn::text("gl_chkrq", "审核日期", 90), GridColumn::text("u_name", "经办人", 70),
               GridColumn::text("gl_djh2", "原始单号", 100), GridColumn::text("ghs_name", "供货商名称", 130),
               GridColumn::text("gl_bz", "商品备注", 120), GridColumn::text("gl_note", "单据备注", 140)}});
    s.documentsTitle = QStringLiteral("采购进货单据表");
    s.summaryTitle = QStringLiteral("商品采购进货汇总表");
    s.detailTemplate = QStringLiteral("jthmxb.fr3");
    s.documentReportFields = {{QStringLiteral("日期"), QStringLiteral("rq")},
                              {QStringLiteral("供货商名称"), QStringLiteral("ghs_name")},
                              {QStringLiteral("单据号"), QStringLiteral("djh")},
                              {QStringLiteral("内容摘要"), QStringLiteral("gtype")},
                              {QStringLiteral("应付金额"), QStringLiteral("yfje")},
                              {QStringLiteral("实付金额"), QStringLiteral("sfje")},
                              {QStringLiteral("经办人"), QStringLiteral("u_name")},
                              {QStringLiteral("操作员"), QStringLiteral("a_name")},
                              {QStringLiteral("备注"), QStringLiteral("dnote")}};
    s.dueTotalLabel = QStringLiteral("应付金额合计：");
    s.paidTotalLabel = QStringLiteral("实付金额合计：");
    // Printing hangs on the cost right because the printed document list carries yfje and sfje,
    // amounts that columnRules hides on screen without it.
    s.printRight = [] { return Comm::canSeeCost; };
    s.columnRules = columnRules;
    s.returnWhole = Purchasing::ReturnReceiptWhole;
    s.returnMode = QStringLiteral("cgth");
    s.returnFromLines = true;
    // The advanced keys stay in force, unseen, until the next advanced query.
    s.clearsAdvancedOnActivation = false;
    // The kind filter is treated the opposite way to the advanced keys above.
    s.clearsKindOnActivation = true;
    s.filterDialog = Purchasing::QueryFilter;
    s.filterCaller = QStringLiteral("cgth_zdth");
    return s;
}

}  // namespace jthcx

TF_Jthcx* F_Jthcx() { return Kept<TF_Jthcx>::get(); }

// The setup is built before the base window exists, so it must not touch the window; columnRules
// receives it as an argument later instead.
TF_Jthcx::TF_Jthcx(QWidget* parent) : DocQueryWindow(jthcx::setup(), parent) {}

#include "moc_Jthcx.cpp"
