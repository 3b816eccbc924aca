/*
 * Lists the held sales of a period with the lines of the selected one, and lets the cashier take a
 * hold back, delete it or print it. jgSpec describes the window to ListWindow as a single page:
 * holds builds the query of the list and heldLines that of the lines. The actions work on the
 * document number currentNumber reads from the selected row. A successful recall leaves number and
 * card in recalledNumber and recalledCard and accepts the dialog; a deletion, or a recall that
 * finds nothing, runs the search again.
 */
#include "terminal/Posxs_Jg.h"

#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "core/database/DBO.h"
#include "core/state/CommSession.h"
#include "kit/CommFormats.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "kit/report/Report.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/Prompt.h"
#include "terminal/PosComm.h"
#include "terminal/PosHold.h"

namespace {

// Holds of the period whose member's name or card holds the search text; a hold whose member is gone
// shows empty texts and is found only without a text.
QString holds(ReportSearch& s) {
    // Holds share jxc_posxsd with other documents and are told apart by this mark; without the
    // condition the list would offer those for recall and deletion too.
    s.where(QStringLiteral("d.pos_note = 'gd'"));
    s.period(QStringLiteral("d.pos_xsrq"));
    s.contains({QStringLiteral("COALESCE(h.hy_name, '')"), QStringLiteral("COALESCE(h.hy_bh, '')")},
               s.texts.value(0));
    return QStringLiteral(
               "SELECT d.id, d.gl_djh, d.pos_xsrq, COALESCE(h.hy_bh, '') AS hybh, "
               "COALESCE(h.hy_name, '') AS hyname, d.pos_yfje, d.a_name "
               "FROM jxc_posxsd d LEFT JOIN jxc_hyxx h ON h.hy_sn = d.hy_sn ") +
           s.whereClause() + QStringLiteral(" ORDER BY d.id");
}

// dhdj is worked out per line as price times discount factor: 20 at 0.85 gives 17. Goods that no
// longer exist keep their line, with an empty name in front of t_zp. The lower grid and
// printDetail share this text, so a change reaches both.
const QString kHeldLines = QStringLiteral(
    "SELECT l.id, l.gl_djh, l.g_sn, COALESCE(g.g_name, '') || COALESCE(l.t_zp, '') AS g_name, l.pos_dj, "
    "l.pos_dzl, l.pos_dj * l.pos_dzl AS dhdj, l.pos_sl, l.pos_zje FROM jxc_posxssp l "
    "LEFT JOIN jxc_goods g ON g.g_sn = l.g_sn WHERE l.gl_djh = ? ORDER BY l.id");

QString heldLines(const SqlRowModel& rows, int row, ReportSearch& s, QString& caption) {
    const QString number = rows.text(row, QStringLiteral("gl_djh"));
    caption = QStringLiteral("单据 ") + number + QStringLiteral(" 的详细信息");
    // Replaces the parameters with the one value kHeldLines expects; the list's period and search
    // text play no part here.
    s.params = {number};
    return kHeldLines;
}

ListSpec jgSpec(TF_Posxs_Jg* self) {
    ListSpec l;
    l.className = QStringLiteral("TF_Posxs_Jg");
    l.title = QStringLiteral("解挂");
    l.size = QSize(860, 600);
    ReportPage page;
    page.name = QStringLiteral("TabSheet1");
    page.title = l.title;
    page.periodLabel = QStringLiteral("查询时间：");
    page.periodNames = {QStringLiteral("tdate1"), QStringLiteral("tdate2"), QStringLiteral("btnMenu")};
    page.queryName = QStringLiteral("btnSearch2");
    // The period is set by this form's own FormActivate.
    page.periodOnActivation = false;
    page.texts = {{QStringLiteral("tkey"), QString(), 180}};
    page.statement = holds;
    page.columns = {GridColumn::text("gl_djh", "单据编号", 120).count("记录数："),
                    GridColumn::text("pos_xsrq", "挂单日期", 100),
                    GridColumn::text("hybh", "会员编号", 90),
                    GridColumn::text("hyname", "会员姓名", 100),
                    GridColumn::number("pos_yfje", "应付金额", QString(), 100).sum(),
                    GridColumn::text("a_name", "操作员", 90)};
    page.lines.gridName = QStringLiteral("cxGrid2");
    page.lines.statement = heldLines;
    page.lines.columns = {GridColumn::text("g_sn", "商品编号", 100).count("记录数："),
                          GridColumn::text("g_name", "商品名称", 180),
                          GridColumn::number("pos_dj", "单价", QString(), 80),
                          GridColumn::number("pos_dzl", "折扣", "0.00", 60),
                          GridColumn::number("dhdj", "折后单价", QString(), 80),
                          GridColumn::number("pos_sl", "数量", QString(), 70).sum(),
                          GridColumn::number("pos_zje", "金额", QString(), 90).sum()};
    // The single page is why the calls below pass page index 0.
    l.pages = {page};
    l.actions = {
        ListAction::custom(QStringLiteral("btnSave"), QStringLiteral("解挂F5"), {},
                           [self] { self->btnSaveClick(); }),
        // The button drops its menu itself.
        ListAction::custom(QStringLiteral("btnPrin"), QStringLiteral("打印"), {}, [] {}),
        ListAction::custom(QStringLiteral("btnDel"), QStringLiteral("删除F3"), {},
                           [self] { self->btnDelClick(); }),
        ListAction::of(ListAction::Kind::Exit, QStringLiteral("btnExit"), QStringLiteral("退出Esc"), {})};
    return l;
}

}  // namespace

TF_Posxs_Jg* F_Posxs_Jg() { return Kept<TF_Posxs_Jg>::get(); }

// jgSpec(this) runs before the ListWindow base is constructed. It may do no more than store the
// pointer in the lambdas, which run on a click; using a member of the form inside it would be too
// early.
TF_Posxs_Jg::TF_Posxs_Jg(QWidget* parent)
    : ListWindow(jgSpec(this), parent), m_report(std::make_unique<Report>()) {
    QLineEdit* key = pageText(0);
    key->setPlaceholderText(QStringLiteral("回车键开始查询"));
    // Enter starts a search from this field, and the cursor stays there for the next text.
    keepFocusOnEnter(key);
    Guarded::connect(key, &QLineEdit::returnPressed, this, [this] { searchPage(0); });
    // Found by the name given in jgSpec; renaming the action there without this line would leave a
    // null pointer to hang the menu on.
    auto* prin = findChild<QPushButton*>(QStringLiteral("btnPrin"));
    printMenu = new QMenu(prin);
    printMenu->setObjectName(QStringLiteral("PopupMenu_Print"));
    FormBuilder::menuItem(printMenu, QStringLiteral("汇总表(&Y)"), this, [this] {
        printSummary();
    })->setObjectName(QStringLiteral("miHzb"));
    FormBuilder::menuItem(printMenu, QStringLiteral("明细表(&Z)"), this, [this] {
        printDetail();
    })->setObjectName(QStringLiteral("miMxb"));
    prin->setMenu(printMenu);
    // Stands until a hold is selected; heldLines then supplies a caption with its number.
    pageLinesCaption(0)->setText(QStringLiteral("单据的详细信息"));
}

TF_Posxs_Jg::~TF_Posxs_Jg() = default;

void TF_Posxs_Jg::FormActivate() {
    // Set before the base class activates, so whatever that reads from the period already has
    // today's dates.
    PosComm::TodayPeriod(*this);
    ListWindow::FormActivate();
}

// Gives formats to the number columns jgSpec left without one. The discount has a fixed "0.00" and
// is not among them.
void TF_Posxs_Jg::activated() {
    Comm::ApplyNumberFormats(pageGrid(0), {}, {QStringLiteral("pos_yfje")});
    Comm::ApplyNumberFormats(pageLinesGrid(0), {QStringLiteral("pos_zje")},
                             {QStringLiteral("pos_dj"), QStringLiteral("dhdj"), QStringLiteral("pos_sl")});
}

// Empty when the list has no rows or none is selected; btnSaveClick and btnDelClick stop on that.
QString TF_Posxs_Jg::currentNumber() const {
    const int row = pageGrid(0)->currentRow();
    if (pageModel(0)->rowCount() == 0 || row < 0) return {};
    return pageModel(0)->text(row, QStringLiteral("gl_djh"));
}

void TF_Posxs_Jg::btnSaveClick() {
    const QString number = currentNumber();
    if (number.isEmpty()) return;
    const PosHold::Recalled r = PosHold::Recall(number, Comm::adminName);
    // The hold can be gone although the list still shows it, as the list is as old as its last
    // search. It is searched again and the dialog stays open for another choice.
    if (!r.found) {
        searchPage(0);
        return;
    }
    // Filled before accept, so the results are in place when the dialog closes.
    recalledNumber = number;
    recalledCard = r.card;
    accept();
}

void TF_Posxs_Jg::btnDelClick() {
    const QString number = currentNumber();
    if (number.isEmpty()) return;
    if (!Prompt::Ask(QStringLiteral("您确定要删除单据信息吗！"))) return;
    PosHold::Delete(number);
    // The list does not follow the table by itself; without a new search the deleted hold would
    // still be shown.
    searchPage(0);
}

// Shared by both printouts, which differ in template and rows. If the template cannot be loaded,
// the report's own message is shown and nothing is previewed.
void TF_Posxs_Jg::preview(const QString& templateName, const DBO::Rows& rows) {
    if (!m_report->loadTemplate(templateName)) return Prompt::Info(m_report->error());
    m_report->setVariable(QStringLiteral("date1"),
                          pageFrom(0)->date().toString(QStringLiteral("yyyy-MM-dd")));
    m_report->setVariable(QStringLiteral("date2"), pageTo(0)->date().toString(QStringLiteral("yyyy-MM-dd")));
    m_report->setLines(rows);
    m_report->preview(this);
}

// Prints the rows the last search loaded, without a new query.
void TF_Posxs_Jg::printSummary() { preview(QStringLiteral("posjghzb.fr3"), pageModel(0)->allRows()); }

void TF_Posxs_Jg::printDetail() {
    // Reads the lines of the selected hold afresh from the database instead of taking them from
    // the lower grid.
    preview(QStringLiteral("posjgmxb.fr3"), DBO::OpenSelectSql(kHeldLines, {currentNumber()}));
}

void TF_Posxs_Jg::onSaveKey() { btnSaveClick(); }

void TF_Posxs_Jg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F3) return btnDelClick();
    ListWindow::keyPressEvent(event);
}

#include "moc_Posxs_Jg.cpp"
