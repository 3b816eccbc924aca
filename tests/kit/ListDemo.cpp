/*
 * Describes a goods list as data and leaves the running of it to ListWindow. demoSpec puts the
 * query, search fields, columns and buttons into one ListSpec, which the constructor passes to the
 * base. What depends on the user's settings and rights is not in the spec: activated() applies it
 * to the finished grid.
 */
#include "tests/kit/ListDemo.h"

#include "core/state/CommState.h"
#include "kit/CommFormats.h"

namespace {
// A free function, because the spec is needed while the base is being constructed, before the
// window's own members exist.
ListSpec demoSpec() {
    ListSpec s;
    s.className = QStringLiteral("TF_ListDemo");
    s.title = QStringLiteral("商品列表");
    s.reportTitle = QStringLiteral("商品基本信息");
    // The column and search definitions below refer to these fields by name, so a field renamed or
    // dropped here must be changed there too.
    s.sql = QStringLiteral(
        "SELECT id, g_sn, g_name, dw_name, gg_name, color_name, g_kc, g_jj, g_sj, g_jy "
        "FROM jxc_goods ORDER BY g_sn");
    s.gridMode = true;
    s.multiSelect = true;
    s.layoutName = QStringLiteral("listdemo");
    s.searchLabel = QStringLiteral("输入商品相关信息查询商品(F2)：");
    s.searchFields = {QStringLiteral("g_sn"), QStringLiteral("g_name"), QStringLiteral("gg_name"),
                      QStringLiteral("color_name")};
    // Neighbouring columns with the same band text stand under one common heading. The number
    // columns leave their format empty, since activated() sets it from the settings.
    s.columns = {
        GridColumn::hidden(QStringLiteral("id")),
        GridColumn::text(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90)
            .footerText(QStringLiteral("商品合计:")),
        GridColumn::text(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150)
            .count(QStringLiteral("记录数：")),
        GridColumn::text(QStringLiteral("dw_name"), QStringLiteral("单位"), 50)
            .inBand(QStringLiteral("商品资料")),
        GridColumn::text(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80)
            .inBand(QStringLiteral("商品资料")),
        GridColumn::text(QStringLiteral("color_name"), QStringLiteral("颜色"), 60)
            .inBand(QStringLiteral("商品资料")),
        GridColumn::number(QStringLiteral("g_kc"), QStringLiteral("当前库存"), {}, 80).sum(),
        GridColumn::number(QStringLiteral("g_jj"), QStringLiteral("预设进价"), {}, 90)
            .sum(QStringLiteral("合计：")),
        GridColumn::number(QStringLiteral("g_sj"), QStringLiteral("预设售价"), {}, 90),
        GridColumn::flag(QStringLiteral("g_jy"), QStringLiteral("禁用"), 45),
    };
    s.actions = {
        ListAction::of(ListAction::Kind::All, QStringLiteral("btn_All"), QStringLiteral("全部"),
                       QStringLiteral("全部(&Y)")),
        ListAction::of(ListAction::Kind::Print, QStringLiteral("btn_Print"), QStringLiteral("打印"),
                       QStringLiteral("打印(&Z)"), true),
        ListAction::of(ListAction::Kind::Export, QStringLiteral("btn_Export"), QStringLiteral("导出"),
                       QStringLiteral("导出Excel表(&E)"), true),
        ListAction::of(ListAction::Kind::Exit, QStringLiteral("btn_Exit"), QStringLiteral("退出"), {}),
    };
    return s;
}
}  // namespace

TF_ListDemo::TF_ListDemo(QWidget* parent) : ListWindow(demoSpec(), parent) {}

void TF_ListDemo::activated() {
    // Column and footer take their formats separately, so a summed column needs both calls.
    Comm::ApplyQtyFormatColumn(grid(), QStringLiteral("g_kc"));
    Comm::ApplyQtyFooterFormat(grid(), QStringLiteral("g_kc"));
    // Both prices get the amount format, but only g_jj has a footer sum, hence the single footer
    // call after this.
    for (const char* f : {"g_jj", "g_sj"}) Comm::ApplyAmountFormatColumn(grid(), QString::fromLatin1(f));
    Comm::ApplyAmountFooterFormat(grid(), QStringLiteral("g_jj"));
    // The right is read on activation, so a change of it reaches the grid the next time this runs,
    // without a new window.
    grid()->setColumnVisible(QStringLiteral("g_jj"), Comm::canSeeCost);
}

#include "moc_ListDemo.cpp"
