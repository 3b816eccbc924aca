/*
 * Sets up a purchase report of two pages, receipts with their lines and totals by goods, as a
 * ListSpec for ListWindow. config() describes the pages and stores receipts, goodsTotals and
 * receiptLines in them as functions. Each of these adds its conditions to the ReportSearch it is
 * given and returns the finished SQL, so the conditions must be added before whereClause() is
 * called.
 */
#include "tests/kit/ListOptionsDemo.h"

#include "kit/SqlRowModel.h"

namespace {

// The supplier is a LEFT JOIN, so a receipt whose supplier is not on file still shows, with an
// empty name; one without a known warehouse drops out. The newest receipt comes first.
QString receipts(ReportSearch& s) {
    s.where(QStringLiteral("d.j_status = 1"))
        .period(QStringLiteral("d.j_jhrq"))
        .warehouse(QStringLiteral("d.ck_sn"), QStringLiteral("c"))
        .supplier(QStringLiteral("d.ghs_sn"))
        .keyword({QStringLiteral("d.j_sn"), QStringLiteral("d.j_note")}, s.texts.value(0));
    return QStringLiteral(
               "SELECT d.id, d.j_sn, d.j_jhrq, d.j_yfje, d.j_note, g.ghs_name, c.ck_name FROM jxc_jhd d "
               "JOIN jxc_ckxx c ON c.ck_sn = d.ck_sn LEFT JOIN jxc_ghsxx g ON g.ghs_sn = d.ghs_sn ") +
           s.whereClause() + QStringLiteral(" ORDER BY d.j_jhrq DESC");
}

// Groups by goods number alone, which is why the name needs MAX(). Cost is the quantity times the
// g_jj now stored with the goods, not a price kept in the purchase line: 5 pieces bought for 25 at
// a g_jj of 2 cost 10 and leave a margin of 60.
QString goodsTotals(ReportSearch& s) {
    s.where(QStringLiteral("d.j_status = 1"))
        .period(QStringLiteral("d.j_jhrq"))
        .classPrefix(QStringLiteral("g.gc_sn"));
    const QString amount = QStringLiteral("SUM(l.jh_je)");
    const QString cost = QStringLiteral("SUM(l.jh_sl * g.g_jj)");
    // arg() fills both places in one pass and before the where clause is appended, so a percent
    // sign in the inserted SQL or in the conditions is not taken for a placeholder.
    return QStringLiteral(
               "SELECT g.g_sn, MAX(g.g_name) AS g_name, SUM(l.jh_sl) AS sl, %1 AS je, %2 AS lrl "
               "FROM jxc_jhsp l JOIN jxc_jhd d ON d.j_sn = l.j_sn JOIN jxc_goods g ON g.g_sn = l.g_sn ")
               .arg(amount, DBO::Dialect::MarginRate(amount + QStringLiteral(" - ") + cost, amount)) +
           s.whereClause() + QStringLiteral(" GROUP BY g.g_sn ORDER BY g.g_sn");
}

// Called with the current row of the receipts. The SQL is the return value, and the heading above
// the lines goes out through caption.
QString receiptLines(const SqlRowModel& rows, int row, ReportSearch& s, QString& caption) {
    const QString number = rows.text(row, QStringLiteral("j_sn"));
    caption = QStringLiteral("单据") + number + QStringLiteral("的详细内容：");
    // The number is bound to the question mark rather than written into the SQL text.
    s.where(QStringLiteral("l.j_sn = ?"), {number});
    return QStringLiteral(
               "SELECT l.id, l.g_sn, g.g_name, l.jh_sl FROM jxc_jhsp l JOIN jxc_goods g ON g.g_sn = "
               "l.g_sn ") +
           s.whereClause() + QStringLiteral(" ORDER BY l.id");
}

ListSpec config() {
    ReportPage docs;
    docs.name = QStringLiteral("TabSheet1");
    docs.title = QStringLiteral("明细表");
    docs.switchName = QStringLiteral("rMxb");
    docs.warehouseLabel = QStringLiteral("仓库：");
    docs.supplierLabel = QStringLiteral("供货商：");
    // The position matters: receipts reads this box as s.texts.value(0).
    docs.texts = {{QStringLiteral("tname"), QStringLiteral("单据号/备注："), 120}};
    docs.statement = receipts;
    docs.layoutName = QStringLiteral("ListOptionsDemo1");
    docs.columns = {GridColumn::text("j_sn", "单据号", 110).count("记录数："),
                    GridColumn::text("j_jhrq", "进货日期", 140),
                    GridColumn::text("ghs_name", "供货商", 100),
                    GridColumn::text("ck_name", "仓库", 70),
                    GridColumn::number("j_yfje", "应付金额", "0.00").sum(),
                    GridColumn::text("j_note", "备注", 80)};
    docs.lines.gridName = QStringLiteral("cxGridLines");
    docs.lines.columns = {GridColumn::text("g_sn", "商品编号", 90).count("记录数："),
                          GridColumn::text("g_name", "商品名称", 140),
                          GridColumn::number("jh_sl", "数量", "0.##").sum()};
    docs.lines.statement = receiptLines;
    // Up to 650 the lines get a fixed 180. Above that they take half of what is left after 260, so
    // a height of 900 gives (900 - 260) / 2 = 320.
    docs.lines.height = [](int windowHeight) { return windowHeight <= 650 ? 180 : (windowHeight - 260) / 2; };
    ReportPage totals;
    totals.name = QStringLiteral("TabSheet2");
    totals.title = QStringLiteral("汇总表");
    totals.switchName = QStringLiteral("rHzb");
    totals.classLabel = QStringLiteral("商品类别：");
    totals.statement = goodsTotals;
    // The totals query returns no id, unlike the receipts, so the field that identifies a row is
    // named here.
    totals.keyField = QStringLiteral("g_sn");
    totals.columns = {
        GridColumn::text("g_sn", "商品编号", 90).count("记录数："),
        GridColumn::text("g_name", "商品名称", 140), GridColumn::number("sl", "数量", "0.##").sum(),
        GridColumn::number("je", "金额", "0.00").sum(), GridColumn::number("lrl", "毛利率(%)", "0.00")};
    ListSpec l;
    l.className = QStringLiteral("TF_ListOptionsDemo");
    l.title = QStringLiteral("进货查询");
    l.size = QSize(900, 600);
    l.pageSwitch = true;
    // The pages are copied into the list, so they must be complete by now. Their order gives the
    // page numbers: 0 for the receipts, 1 for the totals.
    l.pages = {docs, totals};
    l.actions = {ListAction::of(ListAction::Kind::Export, "btn_Export", "导出", "导出Excel(&E)", true),
                 ListAction::of(ListAction::Kind::Print, "btn_Print", "打印", {}, true),
                 ListAction::of(ListAction::Kind::Exit, "btn_Exit", "退出", {})};
    return l;
}

}  // namespace

TF_ListOptionsDemo::TF_ListOptionsDemo(QWidget* parent) : ListWindow(config(), parent) {}

#include "moc_ListOptionsDemo.cpp"
