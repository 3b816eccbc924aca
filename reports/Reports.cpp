/*
 * Ties the windows of the reports folder to the main menu by returning one table of rows. Each row
 * joins a menu place, a button, a caption and a right to a window name and a function that fetches
 * the window. Nothing is opened while the table is built; a window is fetched when its row's
 * function is called.
 */
#include "reports/Reports.h"

#include "kit/WindowNames.h"
#include "reports/Bbsj.h"
#include "reports/Djcx.h"
#include "reports/Jthcx.h"
#include "reports/Jxctj.h"
#include "reports/Kccb.h"
#include "reports/ReportDesigner.h"
#include "reports/Rkrbyb.h"
#include "reports/Spcgtj.h"
#include "reports/Spxsph.h"
#include "reports/Spxstj.h"
#include "reports/Xsdjcx.h"
#include "reports/Ywycgtj.h"
#include "reports/Ywyxstj.h"
#include "reports/Yyfx.h"

namespace Reports {

// The functions capture nothing and cast to QWidget*, so rows for different window classes share
// one signature; the cast needs the full class, hence an include per window. 库存成本统计 stands in two
// menus and leads to the same window, with a separate right for each: tjgl:8 and kcgl:7. The last
// two rows have an empty menu, button and caption and a null right: they make the windows known by
// name without a button. Names from Names:: are defined in Reports.h, those from WindowNames:: in
// kit.
std::vector<MenuEntry> MenuEntries() {
    return {
        MenuRow(
            "top", "btn_Djcx", "单据查询", "tjgl:11", Names::TF_Djcx,
            [] { return static_cast<QWidget*>(F_Djcx()); }, "edit-find"),
        MenuRow(
            "1", "btn_Menu1_Btn4", "进退货查询", "cggl:4", WindowNames::TF_Jthcx,
            [] { return static_cast<QWidget*>(F_Jthcx()); }, "edit-find"),
        MenuRow(
            "2", "btn_Menu2_Btn6", "销售退货查询", "xsgl:4", WindowNames::TF_Xsdjcx,
            [] { return static_cast<QWidget*>(F_Xsdjcx()); }, "edit-find"),
        MenuRow(
            "4", "btn_Menu4_BtnJ", "进销存统计", "tjgl:12", WindowNames::TF_Jxctj,
            [] { return static_cast<QWidget*>(F_Jxctj()); }, "x-office-presentation"),
        MenuRow(
            "4", "btn_Menu4_Btn1", "进货月报", "tjgl:1", Names::TF_Rkrbyb,
            [] { return static_cast<QWidget*>(F_Rkrbyb()); }, "x-office-presentation"),
        MenuRow(
            "4", "btn_Menu4_Btn8", "商品销售统计", "tjgl:5", Names::TF_Spxstj,
            [] { return static_cast<QWidget*>(F_Spxstj()); }, "x-office-spreadsheet"),
        MenuRow(
            "4", "btn_Menu4_Btn9", "商品销售排行", "tjgl:10", Names::TF_Spxsph,
            [] { return static_cast<QWidget*>(F_Spxsph()); }, "view-sort-descending"),
        MenuRow(
            "4", "btn_Menu4_Btn2", "商品采购统计", "tjgl:2", Names::TF_Spcgtj,
            [] { return static_cast<QWidget*>(F_Spcgtj()); }, "x-office-spreadsheet"),
        MenuRow(
            "4", "btn_Menu4_Btn3", "业务员采购统计", "tjgl:3", WindowNames::TF_Ywycgtj,
            [] { return static_cast<QWidget*>(F_Ywycgtj()); }, "x-office-spreadsheet"),
        MenuRow(
            "4", "btn_Menu4_Btn7", "业务员销售统计", "tjgl:6", WindowNames::TF_Ywyxstj,
            [] { return static_cast<QWidget*>(F_Ywyxstj()); }, "x-office-spreadsheet"),
        MenuRow(
            "4", "btn_Menu4_Btn4", "库存成本统计", "tjgl:8", Names::TF_Kccb,
            [] { return static_cast<QWidget*>(F_Kccb()); }, "x-office-presentation"),
        MenuRow(
            "3", "btn_Menu3_Btn7", "库存成本统计", "kcgl:7", Names::TF_Kccb,
            [] { return static_cast<QWidget*>(F_Kccb()); }, "x-office-presentation"),
        MenuRow(
            "4", "btn_Menu4_BtnA", "营业分析", "tjgl:9", Names::TF_Yyfx,
            [] { return static_cast<QWidget*>(F_Yyfx()); }, "applications-office"),
        MenuRow(
            "", "", "", nullptr, WindowNames::TF_Bbsj, [] { return static_cast<QWidget*>(F_Bbsj()); }, ""),
        MenuRow(
            "", "", "", nullptr, WindowNames::TF_ReportDesigner,
            [] { return static_cast<QWidget*>(F_ReportDesigner()); }, ""),
    };
}

}  // namespace Reports
