/*
 * Sets up the query window for sales and sales returns on top of the general DocQueryWindow.
 * setup() gathers the texts, column lists, report fields and callbacks into one DocQuerySetup,
 * which the constructor hands to the base class. columnRules travels in that setup as a callback
 * and decides from the operator's rights and the settings which columns the five grids show. Field
 * names tie the parts together: a column renamed in setup() must be renamed in columnRules as
 * well.
 */
#include "reports/Xsdjcx.h"

#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/CommFormats.h"
#include "kit/Kept.h"
#include "platform/DataGrid.h"
#include "sales/Sales.h"

namespace xsdjcx {

using namespace DocQueryColumns;

// Costs and profit need the cost right, sale prices and amounts the sale-price right; the tax, retail
// price, source number and discount columns follow their settings for sales.
void columnRules(DocQueryWindow& w) {
    using W = DocQueryWindow;
    // The rights and settings are read afresh on each call, so a later call works with the values
    // of that moment.
    const bool cost = Comm::canSeeCost, price = Comm::canSeeSalePrice;
    const bool tax = Comm::IsOnForKind(Comm::csHs, QStringLiteral("xs"));
    const bool retail = Comm::settings.retailPriceOn();
    show(w.pageGrid(W::Documents), {"yfje", "sfje", "wfje", "yhje"}, price);
    // Unlike the columns above, hkje is only ever hidden here. With the price right its visibility
    // is left as it stands; setup() also names it as payColumn.
    if (!price) w.pageGrid(W::Documents)->setColumnVisible(QStringLiteral("hkje"), false);
    // These three grids list goods lines and share the gl_ field names, so one set of rules serves
    // them. The document and summary grids have amount fields of their own and are handled
    // separately.
    for (DataGrid* g : {w.pageLinesGrid(W::Documents), w.pageLinesGrid(W::Summary), w.pageGrid(W::Detail)}) {
        show(g, {"gl_cbj", "gl_zcb"}, cost);
        show(g, {"gl_dj", "gl_zje"}, price);
        // With the price right but tax off, gl_dj and gl_zje stay while the tax fields and gl_je
        // go.
        show(g, {"gl_tax", "gl_taxdj", "gl_je", "gl_taxje"}, price && tax);
        show(g, {"gl_lsj"}, retail);
    }
    // Profit needs both rights because it gives the missing figure away: a sale of 100 with a
    // profit of 30 tells anyone that the cost was 70.
    show(w.pageGrid(W::Detail), {"lr", "lrl"}, cost && price);
    show(w.pageGrid(W::Summary), {"zje"}, price);
    show(w.pageGrid(W::Summary), {"je", "taxje"}, price && tax);
    const bool source = Comm::settings.originalDocNo();
    w.pageGrid(W::Documents)->setColumnVisible(QStringLiteral("gl_djh2"), source);
    w.pageGrid(W::Detail)->setColumnVisible(QStringLiteral("gl_djh2"), source);
    // The discount rate also needs the price right, since together with the retail price it would
    // let the sale price be worked out.
    w.pageLinesGrid(W::Documents)
        ->setColumnVisible(QStringLiteral("gl_dzl"),
                           price && Comm::IsOnForKind(Comm::csJhzk, QStringLiteral("xs")));
    // The two lists are the union of the amount and quantity fields of all five grids, so a grid
    // has just some of them. A new amount or quantity column belongs here too; lrl and gl_dzl are
    // absent because they get their own "0.00" format in setup().
    for (DataGrid* g : {w.pageGrid(W::Documents), w.pageLinesGrid(W::Documents), w.pageGrid(W::Summary),
                        w.pageLinesGrid(W::Summary), w.pageGrid(W::Detail)})
        Comm::ApplyNumberFormats(
            g,
            {"yfje", "sfje", "wfje", "yhje", "hkje", "gl_cbj", "gl_lsj", "gl_dj", "gl_zcb", "gl_je",
             "gl_taxdj", "gl_taxje", "gl_zje", "lr", "je", "taxje", "zje"},
            {"gl_sl", "sl", "g_kc"});
}

DocQuerySetup setup() {
    DocQuerySetup s;
    s.side = DocQueries::Side::Sales;
    s.className = QStringLiteral("TF_Xsdjcx");
    s.title = QStringLiteral("销售退货查询");
    s.module = QStringLiteral("xsgl");
    s.receiptPrefix = QStringLiteral("XS");
    // These are the ledger's gl_flag values. 'xs' alone does not prove a sale: StockMovement's
    // Kinds() lists 'xs' rows with a quantity below 0 as customer returns.
    s.receiptKind = QStringLiteral("xs");
    s.returnKind = QStringLiteral("xt");
    s.numberField = QStringLiteral("gl_djh");
    s.partyNameField = QStringLiteral("hy_name");
    s.markField = QStringLiteral("ls_th");
    s.receiptType = QStringLiteral("商品销售");
    s.keywordLabel = QStringLiteral("按客户/单据号/单据备注查询：");
    s.kindMenu = {QStringLiteral("所有单据(&W)"), QStringLiteral("销售单(&X)"), QStringLiteral("退货单(&Y)"),
                  QStringLiteral("欠款单据查询(&Z)")};
    s.payButton = QStringLiteral("销售收款");
    s.payMenu = QStringLiteral("单据收款(&Z)");
    s.payOnlyText = QStringLiteral("收款只能在“单据表”进行！");
    s.payNotNeeded = QStringLiteral("该单据不需要收款！");
    // A function rather than a stored bool, so the setting is read when the window asks and not
    // frozen when the setup is built.
    s.payShown = [] { return Comm::settings.documentReceiptOn(); };
    s.pay = Sales::CollectDocument;
    s.payColumn = QStringLiteral("hkje");
    s.exportMenus = {QStringLiteral("单据表(&Y)"), QStringLiteral("单据的详细信息(&Z)"),
                     QStringLiteral("汇总表(&Y)"), QStringLiteral("单据明细表(&Z)")};
    // The hidden columns at the end keep keys and marks in the row without displaying them; ls_th
    // among them is the field that markField names.
    s.documentColumns =
        join({{GridColumn::text("gl_djh", "单据号", 120).count("记录数："),
               GridColumn::text("rq", "开单日期", 150), GridColumn::text("hy_name", "会员名称", 120),
               GridColumn::text("ck_name", "仓库名称", 80)},
              documentAmounts("应收金额", "实收金额", "回款金额"),
              documentFacts("gl_djh2", "备注 "),
              {GridColumn::hidden("id"), GridColumn::hidden("ck_sn"), GridColumn::hidden("u_sn"),
               GridColumn::hidden("kh_sn"), GridColumn::hidden("hy_jm"), GridColumn::hidden("ls_th"),
               GridColumn::hidden("dsort")}});
    // Quantities and line totals are summed in the footer, unit prices are not: 2 pieces at 10 and
    // 3 at 20 make 5 pieces for 80, while the prices' sum of 30 would mean nothing.
    s.lineColumns =
        join({{GridColumn::text("g_sn", "商品编号", 90).count("记录数："),
               GridColumn::text("g_name", "商品名称", 150), GridColumn::text("gg_name", "规格型号"),
               GridColumn::text("color_name", "颜色", 60), GridColumn::text("dw_name", "单位", 50),
               money("gl_cbj", "成本价"), money("gl_lsj", "零售价"), money("gl_dj", "单价"),
               GridColumn::number("gl_dzl", "打折率", "0.00", 60), qty("gl_sl", "数量").sum(),
               money("gl_zcb", "总成本").sum()},
              taxFigures(),
              {GridColumn::text("a_name", "操作员", 70), GridColumn::text("gl_bz", "备注", 120)}});
    // Here the footer label sits under the first column and the bare count under the second,
    // instead of both in one cell as in lineColumns.
    s.summaryColumns = {GridColumn::text("g_sn", "商品编号", 90).footerText("记录数："),
                        GridColumn::text("g_name", "商品名称", 160).count({}),
                        GridColumn::text("gc_name", "商品类别", 90),
                        GridColumn::text("dw_name", "单位", 50),
                        qty("sl", "数量").sum(),
                        money("je", "金额").sum(),
                        money("taxje", "税额").sum(),
                        money("zje", "总金额").sum(),
                        qty("g_kc", "库存数量").sum(),
                        GridColumn::text("gg_name", "规格型号"),
                        GridColumn::text("color_name", "颜色", 60),
                        GridColumn::text("g_sccs", "生产厂商", 100),
                        GridColumn::text("g_bz", "备注", 120)};
    // The customer comes from the ledger's ghs_name here and in detailColumns, whereas the
    // document list takes it from hy_name, the field set as partyNameField.
    s.goodsRowColumns = join({{GridColumn::text("ghs_name", "客户名称", 120).count("记录数："),
                               GridColumn::text("gl_djh", "单据号", 120),
                               GridColumn::text("gl_kdrq", "开单日期", 150), money("gl_lsj", "零售价")},
                              ledgerFigures(),
                              goodsFacts()});
    // lr is summed but lrl is not, because rates do not add up: profits of 10 and 30 on two sales
    // of 100 are 20% together, not 40%.
    s.detailColumns =
        join({{GridColumn::text("gl_kdrq", "开单日期", 150).footerText("记录数："),
               GridColumn::text("gl_djh", "单据号", 120).count({}), GridColumn::text("g_sn", "商品编号", 90),
               GridColumn::text("g_name", "商品名称", 140), GridColumn::text("ghs_name", "客户名称", 110),
               money("gl_cbj", "成本价"), money("gl_lsj", "零售价"), money("gl_dj", "单价"),
               qty("gl_sl", "数量").sum(), money("gl_zcb", "总成本").sum()},
              taxFigures(),
              {money("lr", "毛利").sum(), GridColumn::number("lrl", "毛利率", "0.00", 60)},
              goodsFacts(),
              {GridColumn::text("ck_name", "仓库", 80), GridColumn::text("gl_djh2", "原始单号", 100),
               GridColumn::text("gl_checker", "审核人", 70), GridColumn::text("gl_chkrq", "审核日期", 90),
               GridColumn::text("u_name", "经办人", 70), GridColumn::text("gl_bz", "商品备注", 120),
               GridColumn::text("gl_note", "单据备注", 140)}});
    s.documentsTitle = QStringLiteral("商品销售单据表");
    s.summaryTitle = QStringLiteral("商品销售总表");
    s.detailTemplate = QStringLiteral("xsthmxb.fr3");
    s.documentReportFields = {{QStringLiteral("日期"), QStringLiteral("rq")},
                              {QStringLiteral("客户名称"), QStringLiteral("hy_name")},
                              {QStringLiteral("单据号"), QStringLiteral("gl_djh")},
                              {QStringLiteral("内容摘要"), QStringLiteral("gtype")},
                              {QStringLiteral("应付金额"), QStringLiteral("yfje")},
                              {QStringLiteral("实付金额"), QStringLiteral("sfje")},
                              {QStringLiteral("经办人"), QStringLiteral("u_name")},
                              {QStringLiteral("操作员"), QStringLiteral("a_name")},
                              {QStringLiteral("备注"), QStringLiteral("dnote")}};
    s.dueTotalLabel = QStringLiteral("应付金额合计：");
    s.paidTotalLabel = QStringLiteral("实付金额合计：");
    // Both rights are required at once. This is stricter than the grids, where a missing right
    // hides just the columns that depend on it.
    s.printRight = [] { return Comm::canSeeCost && Comm::canSeeSalePrice; };
    s.columnRules = columnRules;
    s.returnWhole = Sales::ReturnSaleWhole;
    s.returnMode = QStringLiteral("xsth");
    s.clearsAdvancedOnActivation = true;
    s.clearsKindOnActivation = false;
    s.chart = true;
    s.filterDialog = Sales::QueryFilter;
    s.filterCaller = QStringLiteral("xsdjcx");
    return s;
}

}  // namespace xsdjcx

TF_Xsdjcx* F_Xsdjcx() { return Kept<TF_Xsdjcx>::get(); }

// setup() runs before the base class is constructed, so it must not touch the window or its grids;
// work on those belongs in columnRules, which receives the window as its argument.
TF_Xsdjcx::TF_Xsdjcx(QWidget* parent) : DocQueryWindow(xsdjcx::setup(), parent) {}

#include "moc_Xsdjcx.cpp"
