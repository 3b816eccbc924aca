/*
 * Lists and prints what the logged-in cashier sold in a period, summed per goods number with his
 * returns taken off. syymxSpec describes the page and its buttons to ListWindow. Statement
 * supplies the query to both the list and the printout, so the two follow the same rules.
 */
#include "terminal/Posxs_Syymx.h"

#include <QKeyEvent>

#include "core/database/DBO.h"
#include "core/state/CommSession.h"
#include "kit/CommFormats.h"
#include "kit/Kept.h"
#include "kit/report/PosReceipt.h"
#include "kit/report/Report.h"
#include "platform/Prompt.h"
#include "terminal/PosComm.h"

namespace {

// Runs while the base class's argument is being made, so self is not constructed yet: it may be
// captured for a later click but not used here.
ListSpec syymxSpec(TF_Posxs_Syymx* self) {
    ListSpec l;
    l.className = QStringLiteral("TF_Posxs_Syymx");
    l.title = QStringLiteral("打印当前收银员明细");
    l.size = QSize(720, 560);
    ReportPage page;
    page.name = QStringLiteral("TabSheet1");
    page.title = QStringLiteral("收银员明细");
    page.periodOnActivation = false;
    page.statement = TF_Posxs_Syymx::Statement;
    page.note = QStringLiteral("说明：查询的商品总金额不包括抹零金额");
    page.columns = {GridColumn::text("g_sn", "商品编号", 110).count("品种："),
                    GridColumn::text("gname", "商品名称", 200),
                    GridColumn::number("sl", "商品数量", "0.##", 90).sum(),
                    GridColumn::number("zje", "商品金额", "￥,0.00;-￥,0.00", 110).sum()};
    l.pages = {page};
    using K = ListAction::Kind;
    l.actions = {
        ListAction::custom(QStringLiteral("btnPrinmx"), QStringLiteral("打印明细(F3)"), {},
                           [self] { self->btnPrinmxClick(); }),
        ListAction::of(K::Export, QStringLiteral("btn_Export"), QStringLiteral("导出Excel(F4)"), {}, true),
        ListAction::of(K::Exit, QStringLiteral("btnExit"), QStringLiteral("退出(Esc)"), {})};
    return l;
}

}  // namespace

TF_Posxs_Syymx* F_Posxs_Syymx() { return Kept<TF_Posxs_Syymx>::get(); }

TF_Posxs_Syymx::TF_Posxs_Syymx(QWidget* parent)
    : ListWindow(syymxSpec(this), parent), m_report(std::make_unique<Report>()) {}

// Defined here because the header only declares Report, and unique_ptr needs the full type to
// delete it.
TF_Posxs_Syymx::~TF_Posxs_Syymx() = default;

// The cashier's lines of finished till sales (the discount goods of a settled round-off left out, as the
// note says) and, negative, the lines of his till returns; held sales are neither.
QString TF_Posxs_Syymx::Statement(ReportSearch& s) {
    // Six values in the order of the question marks: cashier, start and end for the sales, then
    // the same three for the returns.
    s.params = {Comm::adminName, s.from, s.end, Comm::adminName, s.from, s.end};
    // UNION ALL keeps equal lines, which a plain UNION would merge and so count once. Sales of 3
    // for 30.00 and a return of -1 for -10.00 give 2 and 20.00. The LEFT JOIN keeps goods no
    // longer in jxc_goods, with an empty name.
    return QStringLiteral(
        "SELECT t.g_sn, COALESCE(g.g_name, '') AS gname, SUM(t.sl) AS sl, SUM(t.zje) AS zje FROM ("
        "SELECT l.g_sn, l.ls_sl AS sl, l.ls_zje AS zje FROM jxc_lsxssp l JOIN jxc_lsxsd d ON d.gl_djh = "
        "l.gl_djh "
        "WHERE d.ls_zt = 'pos' AND l.a_name = ? AND d.ls_xsrq >= ? AND d.ls_xsrq <= ? AND l.g_sn <> "
        "'00000000' "
        "UNION ALL "
        "SELECT l.g_sn, l.pos_sl, l.pos_zje FROM jxc_posxssp l JOIN jxc_posxsd h ON h.gl_djh = l.gl_djh "
        "WHERE h.gl_djh LIKE 'XT%' AND l.pos_sl < 0 AND l.a_name = ? AND h.pos_xsrq >= ? AND h.pos_xsrq <= ?"
        ") t LEFT JOIN jxc_goods g ON g.g_sn = t.g_sn GROUP BY t.g_sn, g.g_name ORDER BY t.g_sn DESC");
}

void TF_Posxs_Syymx::FormActivate() {
    setWindowTitle(QStringLiteral("打印当前收银员“") + Comm::adminName + QStringLiteral("”明细"));
    // The period has to be set before the base activation, which runs the search with it.
    PosComm::TodayPeriod(*this);
    ListWindow::FormActivate();
}

void TF_Posxs_Syymx::activated() {
    Comm::ApplyNumberFormats(pageGrid(0), {QStringLiteral("zje")}, {QStringLiteral("sl")});
}

void TF_Posxs_Syymx::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F3) return btnPrinmxClick();
    if (event->key() == Qt::Key_F4) {
        // Finds the export by its kind, so its place in the action list and its caption may change
        // freely.
        for (const ListAction& a : listSpec().actions)
            if (a.kind == ListAction::Kind::Export) runAction(a);
        return;
    }
    ListWindow::keyPressEvent(event);
}

void TF_Posxs_Syymx::btnPrinmxClick() {
    const PosReceipt::Settings paper = PosReceipt::LoadSettings();
    const QString name = paper.narrow ? QStringLiteral("possyymx58.fr3") : QStringLiteral("possyymx.fr3");
    // A template that fails to load ends the print here, before the database is queried.
    if (!m_report->loadTemplate(name)) return Prompt::Info(m_report->error());
    ReportSearch s = pageSearch(0);
    // Statement also fills s.params, so it must finish before they are read. Calling it inside the
    // OpenSelectSql call would leave that order open, as C++ does not fix the order of arguments.
    const QString sql = Statement(s);
    // The rows are read anew instead of taken from the grid, so sales booked since the last search
    // are printed too.
    m_report->setLines(DBO::OpenSelectSql(sql, s.params));
    m_report->setVariable(QStringLiteral("title"),
                          QStringLiteral("当前收银员“") + Comm::adminName + QStringLiteral("”明细"));
    m_report->setVariable(QStringLiteral("date1"), s.from);
    m_report->setVariable(QStringLiteral("date2"), s.end);
    m_report->preview(this);
}

#include "moc_Posxs_Syymx.cpp"
