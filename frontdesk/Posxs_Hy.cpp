/*
 * Reports the terminal's sales to members on two pages: the sale documents with the lines of the
 * current one beneath them, and the goods-ledger rows that belong to such documents. hySpec names
 * the statement functions; each adds its conditions and bound values to a ReportSearch and returns
 * the SQL around its whereClause. The pages share one set of filters, and memberFilters holds the
 * conditions common to both. activated applies the number formats and shows or hides the price
 * columns of the line panel.
 */
#include "frontdesk/Posxs_Hy.h"

#include <QComboBox>

#include "frontdesk/PosReports.h"
#include "kit/CommCombos.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"

namespace {

// The columns the free text is searched in. They use the alias h, so a statement that takes them
// needs kMemberJoins.
const QStringList kMemberColumns{"h.hy_bh", "h.hy_name", "h.hy_jm", "h.hy_mobile"};

// Members join inner with their level: a member whose level row is missing drops out.
const QString kMemberJoins = QStringLiteral(
    "JOIN jxc_hyxx h ON h.hy_sn = d.hy_sn JOIN jxc_hyfl f ON f.hl_sn = h.hl_sn JOIN jxc_ckxx c ON c.ck_sn = "
    "d.ck_sn ");

// Adds the conditions common to both pages and returns s for chaining. The aliases d, h and c must
// exist in the statement: h and c come from kMemberJoins, d from the statement itself.
ReportSearch& memberFilters(ReportSearch& s) {
    s.where(QStringLiteral("d.ls_zt = 'pos'")).binding(QStringLiteral("c"));
    // The key "-1" leaves the level open; any other key is compared with the member's hl_sn. It
    // comes from the level combo of the first page, which has to stay the first combo there.
    if (s.keys.front() != QLatin1String("-1")) s.where(QStringLiteral("h.hl_sn = ?"), {s.keys.front()});
    return s;
}

QString memberDocuments(ReportSearch& s) {
    memberFilters(s).period(QStringLiteral("d.ls_xsrq")).contains(kMemberColumns, s.texts.front());
    // Newest documents come first; the id settles the order of documents with the same sale date.
    return QStringLiteral(
               "SELECT d.*, h.hy_bh, h.hy_name, f.hl_name, h.hy_zhje, h.hy_mobile FROM jxc_lsxsd d ") +
           kMemberJoins + s.whereClause() + QStringLiteral(" ORDER BY d.ls_xsrq DESC, d.id DESC");
}

// A ledger row finds its member by way of its document: gl_djh leads to the jxc_lsxsd row and that
// row's hy_sn to the member. The period is tested on the ledger row's own date, not on the
// document's.
QString memberGoodsRows(ReportSearch& s) {
    memberFilters(s).period(QStringLiteral("gl.gl_kdrq"));
    // Goods number and name are searched here as well, so the same text can find rows on this page
    // and none on the first.
    if (!s.texts.front().isEmpty())
        s.contains(kMemberColumns + QStringList{QStringLiteral("gl.g_sn"), QStringLiteral("gl.g_name")},
                   s.texts.front());
    // The margin expression is filled in by arg before the joins and conditions are appended, so a
    // percent sign in those can't be taken for a placeholder.
    return QStringLiteral(
               "SELECT gl.*, %1 AS lrl, h.hy_bh, h.hy_name, f.hl_name FROM jxc_goodslist gl "
               "JOIN jxc_lsxsd d ON d.gl_djh = gl.gl_djh ")
               .arg(PosReports::MarginPercent(QStringLiteral("gl.gl_lr"), QStringLiteral("gl.gl_zje"))) +
           kMemberJoins + s.whereClause() + QStringLiteral(" ORDER BY gl.gl_kdrq DESC, gl.id DESC");
}

std::vector<GridColumn> lineColumns() {
    using namespace PosReports;
    // The footer of g_sn carries the caption and that of g_name the bare count, so the two read as
    // one entry.
    return {GridColumn::text("g_sn", "商品编号", 90).footerText("商品数："),
            GridColumn::text("g_name", "商品名称", 160).count({}),
            GridColumn::text("gg_name", "规格型号"),
            GridColumn::text("dw_name", "单位", 50),
            Money("ls_dj", "单价"),
            GridColumn::number("ls_dzl", "打折率", "0.00;0.00", 60),
            Qty("ls_sl", "数量").sum(),
            Money("ls_zje", "总金额").sum()};
}

// The lines of the current document.
QString documentLines(const SqlRowModel& rows, int row, ReportSearch& s, QString& caption) {
    // The number comes from the current row of the upper grid, so the master statement has to
    // deliver gl_djh; it does so with d.*.
    const QString number = rows.text(row, QStringLiteral("gl_djh"));
    caption = QStringLiteral("单据的详细信息：") + number;
    s.where(QStringLiteral("l.gl_djh = ?"), {number});
    // COALESCE is needed because joining text to NULL gives NULL: without it, a line with no t_zp
    // would lose its goods name. The join to jxc_goods is inner, so a line without a goods row is
    // not listed.
    return QStringLiteral(
               "SELECT l.*, g.g_name || COALESCE(l.t_zp, '') AS g_name, g.gg_name, g.dw_name, g.color_name "
               "FROM jxc_lsxssp l JOIN jxc_goods g ON g.g_sn = l.g_sn ") +
           s.whereClause() + QStringLiteral(" ORDER BY l.id");
}

ListSpec hySpec() {
    using namespace PosReports;
    ReportPage docs;
    docs.name = QStringLiteral("TabSheet1");
    docs.title = QStringLiteral("销售单据表");
    docs.texts = {{QStringLiteral("tText"), QStringLiteral("会员编号/名称/手机："), 150}};
    // The combo shows hl_name and keeps hl_sn as the key, the value memberFilters compares.
    docs.combos = {{QStringLiteral("comLevel"), QStringLiteral("会员级别："), [](QComboBox* box) {
                        Comm::FillKeyedCombo(box, QStringLiteral("jxc_hyfl"), QStringLiteral("hl_name"),
                                             QStringLiteral("hl_sn"), QStringLiteral("id"),
                                             QStringLiteral("所有级别"));
                    }}};
    docs.statement = memberDocuments;
    docs.columns = {
        GridColumn::text("gl_djh", "单据号", 110).count("单据数："),
        GridColumn::text("ls_xsrq", "单据日期", 150), GridColumn::text("hy_bh", "会员编号"),
        GridColumn::text("hy_name", "会员名称"), GridColumn::text("hl_name", "会员级别"),
        GridColumn::text("hy_mobile", "手机", 100), Money("ls_yfje", "应收金额").sum(),
        Money("ls_sfje", "实收金额").sum(), Money("pos_mlje", "抹零金额").sum(),
        Money("pos_xj", "现金").sum(), Money("pos_czk", "储值卡").sum(), Money("pos_yhk", "银行卡").sum(),
        Money("pos_djq", "代金券").sum(), Money("pos_wxje", "微信").sum(), Money("pos_zfbje", "支付宝").sum(),
        Money("pos_zlje", "找零金额").sum(),
        // The points the posting wrote.
        GridColumn::number("pos_sdjf", "本次积分", "0;-0", 70).sum(), GridColumn::text("a_name", "操作员")};
    docs.lines.gridName = QStringLiteral("cxGrid3");
    docs.lines.columns = lineColumns();
    docs.lines.statement = documentLines;
    docs.lines.height = TF_Posxs_Hy::linePanelHeight;
    ReportPage goods;
    goods.name = QStringLiteral("TabSheet2");
    goods.title = QStringLiteral("销售商品汇总");
    // This page sets up no period, text or combo of its own; its statement works with the values
    // of the first page, by way of sharedFilters below.
    goods.period = false;
    goods.statement = memberGoodsRows;
    goods.columns = {GridColumn::text("gl_djh", "单据号", 110).count("记录数："),
                     GridColumn::text("gl_kdrq", "开单日期", 150),
                     GridColumn::text("g_sn", "商品编号", 90),
                     GridColumn::text("g_name", "商品名称", 140),
                     GridColumn::text("gg_name", "规格型号"),
                     GridColumn::text("dw_name", "单位", 50),
                     Money("gl_dj", "销售单价"),
                     Qty("gl_sl", "销售数量").sum(),
                     Money("gl_zje", "总金额").sum(),
                     Money("gl_lr", "毛利").sum(),
                     GridColumn::number("lrl", "毛利率(%)", "0.00;-0.00", 70),
                     GridColumn::text("hy_bh", "会员编号"),
                     GridColumn::text("hy_name", "会员名称"),
                     GridColumn::text("hl_name", "会员类别"),
                     GridColumn::text("u_name", "经办人"),
                     GridColumn::text("ck_name", "仓库名称")};
    // Price, total, margin and profit depend on the sale price right; quantities and names stay
    // visible without it.
    for (const char* f : {"gl_dj", "gl_zje", "lrl", "gl_lr"})
        goods.columnRights.push_back({QString::fromLatin1(f), SalePrice});
    ListSpec l;
    l.className = QStringLiteral("TF_Posxs_Hy");
    l.title = QStringLiteral("会员消费统计");
    l.size = QSize(1000, 640);
    l.sharedFilters = true;
    l.pages = {docs, goods};
    l.actions = Actions(false);
    return l;
}

}  // namespace

TF_Posxs_Hy* F_Posxs_Hy() { return Kept<TF_Posxs_Hy>::get(); }

TF_Posxs_Hy::TF_Posxs_Hy(QWidget* parent) : ListWindow(hySpec(), parent) {
    // Both pages list more columns than the window is wide: they keep their widths and scroll sideways.
    for (int page : {0, 1}) pageGrid(page)->setAutoWidth(false);
}

// The integer division drops an odd pixel: a height of 1000 gives 740 / 2 - 30 = 340, and 1001
// gives 340 too. The opening height of 640 falls under the fixed 205.
int TF_Posxs_Hy::linePanelHeight(int windowHeight) {
    return windowHeight <= 650 ? 205 : (windowHeight - 260) / 2 - 30;
}

void TF_Posxs_Hy::activated() {
    using PosReports::ApplyFormats;
    ApplyFormats(pageGrid(0),
                 {"ls_yfje", "ls_sfje", "pos_mlje", "pos_xj", "pos_czk", "pos_yhk", "pos_djq", "pos_wxje",
                  "pos_zfbje", "pos_zlje"},
                 {});
    ApplyFormats(pageGrid(1), {"gl_dj", "gl_zje", "gl_lr"}, {"gl_sl"});
    ApplyFormats(pageLinesGrid(0), {"ls_dj", "ls_zje"}, {"ls_sl"});
    // The spec ties no rights to the line columns, so their visibility is set here, by the right
    // as it stands when the window is activated.
    for (const char* f : {"ls_dj", "ls_dzl", "ls_zje"})
        pageLinesGrid(0)->setColumnVisible(QString::fromLatin1(f), PosReports::SalePrice());
}

#include "moc_Posxs_Hy.cpp"
