/*
 * Lists sales with their goods lines and reprints the receipt of the selected one. dyxpSpec
 * describes the whole window as data: the two statement builders, the columns and the actions,
 * which ListWindow then runs. Activation sets today's period before the base class searches, and
 * double click, button and key all end in btn_PrinClick, which passes the current row's gl_djh to
 * the receipt printer.
 */
#include "terminal/Posxs_Dyxp.h"

#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "kit/report/Report.h"
#include "terminal/PosComm.h"

namespace {

const QString kMoney = QStringLiteral("￥,0.00;-￥,0.00");

// The period is added to the search before whereClause turns it into SQL. The LEFT JOIN keeps
// sales without a matching member row, whose member columns are then empty.
QString sales(ReportSearch& s) {
    s.period(QStringLiteral("d.ls_xsrq"));
    return QStringLiteral(
               "SELECT d.id, d.gl_djh, d.ls_xsrq, d.ls_yfje, d.a_name, h.hy_bh, h.hy_name "
               "FROM jxc_lsxsd d LEFT JOIN jxc_hyxx h ON h.hy_sn = d.hy_sn ") +
           s.whereClause() + QStringLiteral(" ORDER BY d.id DESC");
}

QString saleLines(const SqlRowModel& rows, int row, ReportSearch& s, QString& caption) {
    const QString number = rows.text(row, QStringLiteral("gl_djh"));
    caption = QStringLiteral("单据 ") + number + QStringLiteral(" 的详细信息");
    // Replaces the parameters with the one value the single placeholder in the statement expects.
    s.params = {number};
    // COALESCE is needed because joining text with NULL gives NULL, which would blank the whole
    // name. ls_dzl is a factor, so a price of 100 at 0.8 shows 80 as dhdj, while ls_zje is read as
    // stored.
    return QStringLiteral(
        "SELECT l.id, l.g_sn, COALESCE(g.g_name, '') || COALESCE(l.t_zp, '') AS g_name, l.ls_dj, l.ls_dzl, "
        "l.ls_dj * l.ls_dzl AS dhdj, l.ls_sl, l.ls_zje FROM jxc_lsxssp l LEFT JOIN jxc_goods g ON g.g_sn = "
        "l.g_sn "
        "WHERE l.gl_djh = ? ORDER BY l.id");
}

// Runs while the window's base class is still being constructed, so self may only be captured
// here, not used.
ListSpec dyxpSpec(TF_Posxs_Dyxp* self) {
    ListSpec l;
    l.className = QStringLiteral("TF_Posxs_Dyxp");
    l.title = QStringLiteral("补打当天小票");
    l.size = QSize(860, 600);
    ReportPage page;
    page.name = QStringLiteral("TabSheet1");
    page.title = l.title;
    // FormActivate sets the dates itself.
    page.periodOnActivation = false;
    page.statement = sales;
    page.columns = {GridColumn::text("gl_djh", "销售单号", 120).count("记录数："),
                    GridColumn::text("ls_xsrq", "销售时间", 150),
                    GridColumn::text("hy_bh", "会员编号", 90),
                    GridColumn::text("hy_name", "会员姓名", 100),
                    GridColumn::number("ls_yfje", "应付金额", kMoney, 100).sum(),
                    GridColumn::text("a_name", "操作员", 90)};
    page.lines.gridName = QStringLiteral("cxGrid2");
    page.lines.statement = saleLines;
    page.lines.columns = {GridColumn::text("g_sn", "商品编号", 100).count("记录数："),
                          GridColumn::text("g_name", "商品名称", 160),
                          GridColumn::number("ls_dj", "单价", kMoney, 80),
                          GridColumn::number("ls_dzl", "折扣", "0.00", 60),
                          GridColumn::number("dhdj", "折后单价", kMoney, 80),
                          GridColumn::number("ls_sl", "数量", "0.##", 70).sum(),
                          GridColumn::number("ls_zje", "金额", kMoney, 90).sum()};
    l.pages = {page};
    l.modify = [self](ListWindow&) { self->btn_PrinClick(); };
    l.actions = {
        ListAction::custom(QStringLiteral("btn_Prin"), QStringLiteral("打印F5"), {},
                           [self] { self->btn_PrinClick(); }),
        ListAction::of(ListAction::Kind::Exit, QStringLiteral("btnExit"), QStringLiteral("退出Esc"), {})};
    return l;
}

}  // namespace

TF_Posxs_Dyxp* F_Posxs_Dyxp() { return Kept<TF_Posxs_Dyxp>::get(); }

TF_Posxs_Dyxp::TF_Posxs_Dyxp(QWidget* parent)
    : ListWindow(dyxpSpec(this), parent), m_report(std::make_unique<Report>()) {}

// Defined here, where Report is a complete type, because the header only forward declares it and
// unique_ptr needs the full type to delete it.
TF_Posxs_Dyxp::~TF_Posxs_Dyxp() = default;

void TF_Posxs_Dyxp::FormActivate() {
    PosComm::TodayPeriod(*this);
    ListWindow::FormActivate();
}

void TF_Posxs_Dyxp::btn_PrinClick() {
    // The current row can be negative when nothing is selected, so both checks come before the row
    // is read.
    const int row = pageGrid(0)->currentRow();
    if (pageModel(0)->rowCount() == 0 || row < 0) return;
    PosComm::PrintPosReceipt(*m_report, pageModel(0)->text(row, QStringLiteral("gl_djh")), 1);
}

void TF_Posxs_Dyxp::onSaveKey() { btn_PrinClick(); }

#include "moc_Posxs_Dyxp.cpp"
