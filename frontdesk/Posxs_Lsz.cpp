/*
 * Lists the sales of a period on two pages: whole documents with the amounts of each way of
 * paying, and the single goods lines. lszSpec describes both pages and names documents and lines
 * as the functions that turn a ReportSearch into SQL. The filters differ: the first page narrows
 * by staff member and cashier, the second by one free text. The column names in the specs, the SQL
 * results and the format lists in activated have to agree.
 */
#include "frontdesk/Posxs_Lsz.h"

#include "frontdesk/PosReports.h"
#include "kit/Kept.h"
#include "platform/DataGrid.h"

namespace {

// The money columns of the documents page, as activated formats them. Each name is also a column
// in lszSpec, so a further way of paying has to be entered in both places.
const QStringList kLszAmounts{"ls_sfje",  "pos_xj",   "pos_czk",   "pos_yhk", "pos_djq",
                              "pos_mlje", "pos_wxje", "pos_zfbje", "pos_zlje"};

// Documents: the staff member and warehouse join inner (a sale without either drops out), the member
// outer (a sale without a member row still shows).
QString documents(ReportSearch& s) {
    s.period(QStringLiteral("d.ls_xsrq")).binding(QStringLiteral("c"));
    // The key "-1" leaves the staff member open; any other key has to equal the document's u_sn.
    if (s.staffKey != QLatin1String("-1")) s.where(QStringLiteral("d.u_sn = ?"), {s.staffKey});
    // The cashier's name has to match whole: "AB" does not find "ABC".
    if (!s.cashier.isEmpty()) s.where(QStringLiteral("d.a_name = ?"), {s.cashier});
    return QStringLiteral(
               "SELECT d.*, u.u_name, c.ck_name, h.hy_bh, h.hy_name FROM jxc_lsxsd d "
               "JOIN jxc_user u ON u.u_sn = d.u_sn JOIN jxc_ckxx c ON c.ck_sn = d.ck_sn "
               "LEFT JOIN jxc_hyxx h ON h.hy_sn = d.hy_sn ") +
           s.whereClause() + QStringLiteral(" ORDER BY d.ls_xsrq DESC");
}

QString lines(ReportSearch& s) {
    // The goods name as the grid shows it, with t_zp appended and a NULL there read as empty text.
    // SELECT and search use the same expression, so the text is matched against what the user
    // sees.
    const QString name = QStringLiteral("g.g_name || COALESCE(l.t_zp, '')");
    s.period(QStringLiteral("d.ls_xsrq")).binding(QStringLiteral("c"));
    if (!s.texts.front().isEmpty())
        s.contains({QStringLiteral("l.gl_djh"), QStringLiteral("h.hy_bh"), QStringLiteral("h.hy_name"),
                    QStringLiteral("l.g_sn"), name},
                   s.texts.front());
    // The goods join is inner, so a line without a goods row drops out, while a sale without a
    // member row keeps its lines with empty member columns. The latest sales come first, and the
    // lines of one sale follow l.id.
    return QStringLiteral(
               "SELECT l.*, d.ls_xsrq, h.hy_bh, h.hy_name, %1 AS g_name, g.dw_name, g.gg_name, "
               "g.color_name FROM jxc_lsxssp l JOIN jxc_goods g ON g.g_sn = l.g_sn "
               "JOIN jxc_lsxsd d ON d.gl_djh = l.gl_djh JOIN jxc_ckxx c ON c.ck_sn = d.ck_sn "
               "LEFT JOIN jxc_hyxx h ON h.hy_sn = d.hy_sn ")
               .arg(name) +
           s.whereClause() + QStringLiteral(" ORDER BY d.ls_xsrq DESC, l.id");
}

ListSpec lszSpec() {
    using namespace PosReports;
    ListSpec l;
    l.className = QStringLiteral("TF_Posxs_Lsz");
    l.title = QStringLiteral("POS销售流水账");
    l.size = QSize(1000, 600);
    ReportPage docs;
    docs.name = QStringLiteral("TabSheet1");
    docs.title = QStringLiteral("单据流水表");
    docs.staffLabel = QStringLiteral("经办人：");
    docs.cashierLabel = QStringLiteral("收银员：");
    docs.statement = documents;
    docs.templateName = QStringLiteral("poslsz.fr3");
    docs.note = QStringLiteral("说明：优惠金额包括抹零金额及商品折扣优惠金额");
    docs.columns = {GridColumn::text("ls_xsrq", "销售日期", 150).count("记录数："),
                    GridColumn::text("gl_djh", "单据号", 110),
                    GridColumn::text("hy_bh", "会员编号"),
                    GridColumn::text("hy_name", "会员名称"),
                    Money("ls_sfje", "总金额").sum(),
                    Money("pos_xj", "现金").sum(),
                    Money("pos_czk", "储值卡").sum(),
                    Money("pos_yhk", "银行卡").sum(),
                    Money("pos_djq", "兑金券").sum(),
                    Money("pos_mlje", "抹零金额").sum(),
                    Money("pos_wxje", "微信").sum(),
                    Money("pos_zfbje", "支付宝").sum(),
                    Money("pos_zlje", "找零金额").sum(),
                    GridColumn::text("a_name", "收银员"),
                    GridColumn::text("u_name", "经办人"),
                    GridColumn::text("ls_note", "备注", 120)};
    ReportPage goods;
    goods.name = QStringLiteral("TabSheet2");
    goods.title = QStringLiteral("商品明细表");
    // The statement reads this field as texts.front(), so it has to stay the first text of the
    // page.
    goods.texts = {{QStringLiteral("tText"), QStringLiteral("单据号/会员编号姓名/商品名称编号："), 180}};
    goods.statement = lines;
    goods.templateName = QStringLiteral("posmxb.fr3");
    // Printing hangs on the same right as the three price columns below, since the printed list is
    // about those prices too.
    goods.printRight = SalePrice;
    goods.columns = {GridColumn::text("ls_xsrq", "销售时间", 150).count("记录数："),
                     GridColumn::text("gl_djh", "单据号", 110),
                     GridColumn::text("hy_bh", "会员编号"),
                     GridColumn::text("hy_name", "会员名称"),
                     GridColumn::text("g_sn", "商品编号", 90),
                     GridColumn::text("g_name", "商品名称", 150),
                     Money("ls_dj", "单价"),
                     GridColumn::number("ls_dzl", "打折率", "0.00;0.00", 60),
                     Qty("ls_sl", "数量").sum(),
                     Money("ls_zje", "总金额").sum(),
                     GridColumn::text("dw_name", "单位", 50),
                     GridColumn::text("gg_name", "规格型号"),
                     GridColumn::text("color_name", "颜色"),
                     GridColumn::text("t_ph", "生产批号"),
                     GridColumn::text("t_yxq", "有效期至")};
    // Positions count from 0: 12 is color_name, 13 is t_ph and 14 is t_yxq. A column inserted
    // before them shifts the numbers, and the wrong columns would then be hidden.
    for (size_t hidden : {12, 13, 14}) goods.columns[hidden].visible = false;
    for (const char* f : {"ls_dj", "ls_dzl", "ls_zje"})
        goods.columnRights.push_back({QString::fromLatin1(f), SalePrice});
    // The pages are copied here, so docs and goods have to be complete by now; later changes to
    // them would not reach the window.
    l.pages = {docs, goods};
    l.actions = Actions();
    return l;
}

}  // namespace

TF_Posxs_Lsz* F_Posxs_Lsz() { return Kept<TF_Posxs_Lsz>::get(); }

TF_Posxs_Lsz::TF_Posxs_Lsz(QWidget* parent) : ListWindow(lszSpec(), parent) {
    // More columns than the window is wide: they keep their widths and the pages scroll sideways.
    for (int page : {0, 1}) pageGrid(page)->setAutoWidth(false);
}

void TF_Posxs_Lsz::activated() {
    PosReports::ApplyFormats(pageGrid(0), kLszAmounts, {});
    // ls_dzl is in neither list, as it has the fixed pattern from its column definition.
    PosReports::ApplyFormats(pageGrid(1), {QStringLiteral("ls_dj"), QStringLiteral("ls_zje")},
                             {QStringLiteral("ls_sl")});
}

#include "moc_Posxs_Lsz.cpp"
