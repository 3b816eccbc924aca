/*
 * Shows the running account of suppliers or members in jxc_ysyfk as a detail and a summary, opens
 * or pays the document of a row, and recomputes balances through a dialog. ledgerSpec describes
 * both pages to ListWindow and hands it callbacks; a search calls detailStatement or
 * summaryStatement, which read the filters and the two check boxes and return SQL with its values
 * in the ReportSearch. Openings come from the last row of a party before the period, so they are
 * right only while the stored k_ljje are. RecomputeDialog rewrites those party by party and
 * reports back through Comm::argMode.
 */
#include "finance/PartnerLedger.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <cmath>

#include "core/database/CommTransaction.h"
#include "core/database/LatestRows.h"
#include "core/money/CommLedgers.h"
#include "core/state/CommArgs.h"
#include "core/state/CommSettings.h"
#include "core/state/CommState.h"
#include "finance/Finance.h"
#include "finance/LedgerColumns.h"
#include "finance/Registrations.h"
#include "kit/CommCombos.h"
#include "kit/CommFormats.h"
#include "kit/SqlRowModel.h"
#include "kit/report/PrintDocument.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/Modal.h"
#include "platform/Prompt.h"
#include "sales/Sales.h"

namespace {

// Used both to show the start date and to write it as the text the recompute takes. In this form
// dates compare as text in calendar order.
const QString kLedgerDay = QStringLiteral("yyyy-MM-dd");

// A balance that shows as 0.00 is 0: running sums of amounts carry binary dust.
QString nonZero(const QString& expr) { return QStringLiteral("ABS(%1) > 0.000001").arg(expr); }

// SQL text with the values of its placeholders, built in the order they stand.
using Sql = Comm::SqlPart;

// Every party's last ledger row of the side before `day` (Before) or up to its end, sought party by
// party from the party table, so the openings never read every earlier row.
Comm::LatestRows partyLastRows(const PartnerSide& p, const QString& party) {
    Comm::LatestRows last{QStringLiteral("jxc_ysyfk"),
                          {QStringLiteral("k_ghskh"), QStringLiteral("k_type")},
                          QStringLiteral("k_rq")};
    // The side becomes a constant column, so each party of the table gives one complete key of
    // party and type. A party without a ledger row simply yields no last row.
    last.keySource =
        QStringLiteral("SELECT %1 AS k_ghskh, '%2' AS k_type FROM %3").arg(p.partyKey, p.side, p.partyTable);
    // With a picked party the key source shrinks to that one, and only its last row is sought.
    if (!party.isEmpty()) {
        last.keySource += QStringLiteral(" WHERE %1 = ?").arg(p.partyKey);
        last.keySourceParams = {party};
    }
    return last;
}

// Their ids.
Sql lastRows(const PartnerSide& p, Comm::DayBound bound, const QString& day, const QString& party) {
    // The ids serve the zero-balance condition of detailStatement, which joins them back to the
    // ledger; the openings use lastBalances instead.
    return partyLastRows(p, party).idsSql(bound, day);
}

// Their `k_ghskh`, `k_type`, `id` and `k_ljje`, read from the ledger's index alone.
Sql lastBalances(const PartnerSide& p, Comm::DayBound bound, const QString& day, const QString& party) {
    return partyLastRows(p, party).rowsSql(bound, day, {QStringLiteral("k_ljje")});
}

// Filled in by PartnerLedger's constructor: the statements call back into the window.
ListSpec ledgerSpec(const PartnerSide& side, PartnerLedger* self,
                    const std::function<QString(ReportSearch&)>& detail,
                    const std::function<QString(ReportSearch&)>& summary,
                    const std::function<QString(const SqlRowModel&, int, ReportSearch&, QString&)>& lines) {
    const QString money = QStringLiteral("0.00");
    ReportPage d;
    d.name = QStringLiteral("TabSheet1");
    d.title = QStringLiteral("明细表");
    d.switchName = QStringLiteral("rMxb");
    d.periodNames = {QStringLiteral("tdate11"), QStringLiteral("tdate12"), QStringLiteral("btnMenu1")};
    d.queryName = QStringLiteral("btnSearch1");
    d.staffLabel = QStringLiteral("经办人：");
    d.staffFlag = side.suppliers ? QStringLiteral("u_cg") : QStringLiteral("u_xs");
    d.party.label = side.partyLabel;
    d.party.field = side.partyField;
    d.party.button = QStringLiteral("btnGhsSele");
    d.party.panel = side.suppliers ? QStringLiteral("RzPanel_Ghs1") : QStringLiteral("RzPanel_Kh");
    d.party.slot = side.slot;
    d.party.snField = side.suppliers ? QStringLiteral("ghs_sn") : QStringLiteral("hy_sn");
    d.party.nameField = side.suppliers ? QStringLiteral("ghs_name") : QStringLiteral("hy_name");
    d.party.source = side.suppliers ? PartyPick::SupplierSource : PartyPick::MemberSource;
    d.party.clearSlotOnActivation = side.suppliers;
    d.party.beforeTexts = true;
    d.texts = {{side.keyField, QStringLiteral("单据号/备注："), 120}};
    d.keyField = QStringLiteral("id");
    // viewChanged does the search when a page is shown, after it has reset chkAll, so the page
    // does not start one by itself.
    d.searchOnShow = false;
    d.statement = detail;
    d.layoutName = side.layoutName;
    d.templateName = side.templateName;
    d.note = side.note;
    // k_ljje gets no footer sum because it is a running balance: rows of 100, 250 and 180 end at
    // 180, and a total of 530 would mean nothing. The hidden dsort and id are the fields the
    // statement sorts by within a day.
    d.columns = {GridColumn::text("k_ghskh", side.partyNoCaption, 80).count(QStringLiteral("记录数：")),
                 GridColumn::text(side.partyAlias, side.partyNameCaption, 130),
                 GridColumn::text("k_rq", "日期", 85),
                 GridColumn::text("gl_djh", "单据号", 115),
                 GridColumn::text("k_djtxt", "单据类型", 115),
                 GridColumn::number("k_qcje", side.opening, money, 90).sum(),
                 GridColumn::number("k_yfje", side.owed, money, 90).sum(),
                 GridColumn::number("k_sfje", side.paid, money, 90).sum(),
                 GridColumn::number("k_ljje", side.closing, money, 90),
                 GridColumn::text("k_fkfs", side.way, 80),
                 GridColumn::text("u_name", "经办人", 70),
                 GridColumn::text("a_name", "操作员", 70),
                 GridColumn::text("k_note", "备注", 160),
                 GridColumn::hidden("dsort"),
                 GridColumn::hidden("id")};
    // The lower grid shows the goods of the current row's document. The warehouse column is asked
    // for here, and activated later hides the tax and discount columns that the settings turn off.
    d.lines.gridName = QStringLiteral("cxGrid3");
    d.lines.columns = LedgerColumns::DocumentLines("规格型号", true);
    d.lines.statement = lines;
    d.lines.height = PartnerLedger::LinesHeight;

    ReportPage s;
    s.name = QStringLiteral("TabSheet2");
    s.title = QStringLiteral("汇总表");
    s.switchName = QStringLiteral("rHzb");
    s.keyField = QStringLiteral("k_ghskh");
    s.searchOnShow = false;
    s.statement = summary;
    s.note = side.note;
    // Here the closing can be summed, as each row is a different party and wfje is its balance at
    // the end.
    s.columns = {GridColumn::text("k_ghskh", side.partyNoCaption, 90).count(QStringLiteral("记录数：")),
                 GridColumn::text(side.partyAlias, side.partyNameCaption, 160),
                 GridColumn::number("qcje", side.opening, money, 100).sum(),
                 GridColumn::number("yfje", side.owed, money, 100).sum(),
                 GridColumn::number("sfje", side.paid, money, 100).sum(),
                 GridColumn::number("wfje", side.closing, money, 100).sum()};
    // Copies, because the report lambda runs long after this function has returned and must not
    // depend on its locals or on the reference to side.
    const QString summaryTitle = side.summaryTitle;
    const QString alias = side.partyAlias, noCaption = side.partyNoCaption,
                  nameCaption = side.partyNameCaption;
    const QString opening = side.opening, owed = side.owed, paid = side.paid, closing = side.closing;
    s.builtInReport = [=](const DataGrid& grid) {
        ListReport::Data data =
            ListReport::FromFields(grid, summaryTitle, {QStringLiteral("统计日期：[date1] 至 [date2]")},
                                   {{noCaption, QStringLiteral("k_ghskh")},
                                    {nameCaption, alias},
                                    {opening, QStringLiteral("qcje"), true},
                                    {owed, QStringLiteral("yfje"), true},
                                    {paid, QStringLiteral("sfje"), true},
                                    {closing, QStringLiteral("wfje"), true}});
        // The label and an empty cell fill the two party columns, so that the four totals land
        // under their own figures. The order of the fields in the loop must stay that of the
        // columns above.
        data.footer = {QStringLiteral("金额合计："), QString()};
        for (const char* f : {"qcje", "yfje", "sfje", "wfje"})
            data.footer << grid.footerText(QString::fromLatin1(f));
        return data;
    };

    ListSpec l;
    l.className = side.className;
    l.title = side.title;
    l.size = QSize(1000, 640);
    l.sharedFilters = true;
    l.pageSwitch = true;
    l.switchRow = true;
    // The order fixes the page numbers used throughout the window: 0 is the detail, 1 the summary.
    l.pages = {d, s};
    const bool pays = side.suppliers;
    ListAction pay = ListAction::custom(
        QStringLiteral("btn_Fukuan"), pays ? QStringLiteral("采购付款") : QString(),
        pays ? QStringLiteral("单据付款(&Z)") : QStringLiteral("单据收款(&Z)"),
        [self] { self->btn_FukuanClick(); }, true);
    // The setting is read when the action is checked, not when the list is built. Neither lambda
    // captures anything, so both convert to the same function pointer type, which the conditional
    // operator needs; a capture in one of them would no longer compile.
    pay.allowed = pays ? [] { return Comm::settings.documentPaymentOn(); }
                       : [] { return Comm::settings.documentReceiptOn(); };
    const QStringList payable = pays ? QStringList{QStringLiteral("CJ"), QStringLiteral("CT")}
                                     : QStringList{QStringLiteral("XS"), QStringLiteral("XT")};
    // The menu item is live only on the detail page and for a row whose number starts with a
    // payable kind. An opening row has an empty number and so never matches.
    pay.menuEnabled = [self, payable] {
        return self->currentPage() == 0 &&
               payable.contains(self->currentText(QStringLiteral("gl_djh")).left(2));
    };
    l.actions = {
        ListAction::custom(
            QStringLiteral("btn_ChaKan"), QStringLiteral("查看单据"), {}, [self] { self->btn_ChaKanClick(); },
            true),
        ListAction::custom(QStringLiteral("btn_Js"), QStringLiteral("重新计算"), {},
                           [self] { self->btn_JsClick(); }),
        pay,
        ListAction::of(ListAction::Kind::Export, QStringLiteral("btn_Export"), QStringLiteral("导出"), {},
                       true),
        ListAction::of(ListAction::Kind::Print, QStringLiteral("btn_Prin"), QStringLiteral("打印"), {}, true),
        ListAction::of(ListAction::Kind::Exit, QStringLiteral("btn_Exit"), QStringLiteral("退出"), {}),
    };
    return l;
}

}  // namespace

// Height of the goods grid for a given window height: up to 650 it is fixed at 205, so the default
// 640 gives 205, and above that half of what remains after 260, less 40. A height of 900 gives 640
// / 2 - 40 = 280.
int PartnerLedger::LinesHeight(int windowHeight) {
    return windowHeight <= 650 ? 205 : (windowHeight - 260) / 2 - 40;
}

// The lambdas go to the base class before m_side and the check boxes are set, so they may only be
// stored there. A statement must not run until this constructor has finished.
PartnerLedger::PartnerLedger(const PartnerSide& side, QWidget* parent)
    : ListWindow(ledgerSpec(
                     side, this, [this](ReportSearch& s) { return detailStatement(s); },
                     [this](ReportSearch& s) { return summaryStatement(s); },
                     [this](const SqlRowModel& rows, int row, ReportSearch& s, QString& caption) {
                         return linesStatement(rows, row, s, caption);
                     }),
                 parent),
      m_side(side) {
    chkAll = new QCheckBox(side.allBox, this);
    chkAll->setObjectName(QStringLiteral("chkAll"));
    chkZero = new QCheckBox(side.zeroBox, this);
    chkZero->setObjectName(QStringLiteral("chkZero"));
    switchArea()->addWidget(chkAll);
    switchArea()->addWidget(chkZero);
    switchArea()->addStretch();
    // clicked comes from the user and not from setChecked, so the resets in FormActivate and
    // viewChanged do not start a search through this connection.
    for (QCheckBox* box : {chkAll, chkZero})
        Guarded::connect(box, &QCheckBox::clicked, this, [this] { searchPage(currentPage()); });
    Guarded::connect(this, &ListWindow::pageShown, this, &PartnerLedger::viewChanged);
    // Dates, numbers and amounts show whole: a view narrower than its columns scrolls.
    for (int page : {0, 1}) pageGrid(page)->setSqueezeToFit(false);
    Guarded::connect(pageGrid(0), &DataGrid::rowActivated, this, [this] { btn_ChaKanClick(); });
    if (m_side.suppliers) {
        // A closing balance not 0 is drawn in red in both views.
        const auto red = [](const SqlRowModel* model, const QString& field) {
            return [model, field](int row, const QString& f) {
                return f == field && model->value(row, f).toDouble() != 0 ? QColor(Qt::red) : QColor();
            };
        };
        pageModel(0)->setTextColour(red(pageModel(0), QStringLiteral("k_ljje")));
        pageModel(1)->setTextColour(red(pageModel(1), QStringLiteral("wfje")));
    }
}

// The boxes are cleared before the base class is activated, since both statements read them and a
// search started there must not see ticks left from the last visit. chkAll starts hidden because
// only the summary uses it.
void PartnerLedger::FormActivate() {
    for (QCheckBox* box : {chkAll, chkZero}) {
        const QSignalBlocker quiet(box);
        box->setChecked(false);
    }
    chkAll->hide();
    ListWindow::FormActivate();
}

// Applies the settings that decide how figures look and which columns and buttons show. It runs on
// activation, so changed settings are picked up when the window is activated again.
void PartnerLedger::activated() {
    Comm::ApplyNumberFormats(pageGrid(0), {"k_qcje", "k_yfje", "k_sfje", "k_ljje"}, {});
    Comm::ApplyNumberFormats(pageGrid(1), {"qcje", "yfje", "sfje", "wfje"}, {});
    DataGrid* lines = pageLinesGrid(0);
    Comm::ApplyNumberFormats(lines, {"gl_dj", "gl_je", "gl_taxdj", "gl_taxje", "gl_zje"}, {"gl_sl"});
    // Purchases take the tax setting by document kind, while sales have a switch of their own.
    const bool tax = m_side.suppliers ? Comm::IsOnForKind(Comm::csHs, QStringLiteral("cj"))
                                      : Comm::settings.taxIncludedOn();
    // gl_je goes together with the tax columns. Without tax only gl_zje remains as the amount of a
    // line.
    for (const char* f : {"gl_taxdj", "gl_je", "gl_taxje", "gl_tax"})
        lines->setColumnVisible(QString::fromLatin1(f), tax);
    lines->setColumnVisible(QStringLiteral("gl_dzl"), Comm::settings.discountOn());
    // The button is found by the object name given in ledgerSpec; renaming it there would leave it
    // visible whatever the setting says.
    if (auto* pay = findChild<QPushButton*>(QStringLiteral("btn_Fukuan"))) pay->setVisible(paysDocuments());
}

// The same settings as pay.allowed in ledgerSpec; keep the two in step, or the button and the menu
// item would disagree.
bool PartnerLedger::paysDocuments() const {
    return m_side.suppliers ? Comm::settings.documentPaymentOn() : Comm::settings.documentReceiptOn();
}

// Each change of page starts with chkAll off, so a tick cannot carry over unseen while the box is
// hidden on the detail. chkZero keeps its state because both pages use it. The search comes last,
// when the boxes are settled.
void PartnerLedger::viewChanged(int index) {
    {
        const QSignalBlocker quiet(chkAll);
        chkAll->setChecked(false);
    }
    chkAll->setVisible(index == 1);
    searchPage(index);
}

// The first two characters of a number name its kind, in either case: a number starting with "cj"
// is looked up as "CJ".
bool PartnerLedger::kindOfTable(const QString& number) const {
    return m_side.kinds.contains(number.left(2).toUpper());
}

// The parties that may be listed, as a table expression with sn and name. Members come without a
// condition; suppliers leave out the disabled ones and, for a restricted user, those of other
// warehouses. That condition puts values into params, so the caller must add them exactly where
// this text stands in its statement.
QString PartnerLedger::parties(DBO::Params& params) const {
    if (!m_side.suppliers) return QStringLiteral("(SELECT hy_sn AS sn, hy_name AS name FROM jxc_hyxx)");
    QString sql =
        QStringLiteral("(SELECT ghs_sn AS sn, ghs_name AS name FROM jxc_ghsxx WHERE ghs_forbid = 0");
    if (Comm::OwnListsRestricted())
        sql += QStringLiteral(" AND ") + Comm::OwnWarehousesCondition(QStringLiteral("ck_sn"), params);
    return sql + QLatin1Char(')');
}

// Joins the openings and the period's rows into one list, ordered so that each party starts with
// its opening. The SQL and its values grow together in sql, since the placeholders are matched by
// position.
QString PartnerLedger::detailStatement(ReportSearch& s) const {
    const QString from = s.from.left(10), to = s.end.left(10);
    const QString party = s.partySn;
    const QString key = s.texts.value(0);
    Sql sql;
    sql.add(QStringLiteral("SELECT * FROM ("));
    // "-1" stands for all staff. Openings are listed only then, because a stored balance is the
    // party's whole account and not the share of one staff member.
    if (s.staffKey == QLatin1String("-1")) {
        // One computed opening row per party with rows before the period.
        DBO::Params pp;
        const QString p = parties(pp);
        const QString text = m_side.opening;
        sql.add(
            QStringLiteral("SELECT o.id, o.k_ghskh, p.name AS %1, '%2' AS k_fkfs, '%2' AS k_djlx, "
                           "'%2' AS k_djtxt, o.k_ljje AS k_qcje, 0 AS k_yfje, 0 AS k_sfje, 0 AS k_yhje, "
                           "o.k_ljje AS k_ljje, CAST(? AS VARCHAR(32)) AS k_rq, '' AS gl_djh, '' AS u_sn, "
                           "'' AS u_name, '' AS a_name, '' AS k_note, 1 AS dsort FROM (")
                .arg(m_side.partyAlias, text),
            {from});
        sql.add(lastBalances(m_side, Comm::DayBound::Before, from, party));
        sql.add(QStringLiteral(") o JOIN %1 p ON p.sn = o.k_ghskh").arg(p), pp);
        // Tests the opening's own balance; the period's rows further down are kept or dropped by
        // the balance at the period's end.
        if (chkZero->isChecked()) sql.add(QStringLiteral(" WHERE ") + nonZero(QStringLiteral("o.k_ljje")));
        sql.add(QStringLiteral(" UNION ALL "));
    }
    // Rows without a known staff member (a till sale without salesman) are listed too: the openings
    // and closings count them. The ledger leads the join, so the period's rows are read by their day
    // whatever the statistics say, not by seeking every party's rows in a long history.
    DBO::Params pp;
    // The party expression occurs a second time in the text, so its values are needed a second
    // time, in a list of their own.
    const QString p = parties(pp);
    sql.add(QStringLiteral(
                "SELECT a.id, a.k_ghskh, p.name AS %1, a.k_fkfs, a.k_djlx, a.k_djtxt, a.k_qcje, "
                "a.k_yfje, a.k_sfje, a.k_yhje, a.k_ljje, a.k_rq, a.gl_djh, a.u_sn, COALESCE(u.u_name, '') AS "
                "u_name, "
                "a.a_name, "
                "a.k_note, 2 AS dsort FROM jxc_ysyfk a %3 %2 p ON p.sn = a.k_ghskh "
                "LEFT JOIN jxc_user u ON u.u_sn = a.u_sn WHERE a.k_type = ? AND a.k_rq >= ? AND a.k_rq <= ?")
                .arg(m_side.partyAlias, p, DBO::Dialect::JoinInOrder()),
            pp);
    // Appended after the join's values because the three placeholders of the WHERE stand behind
    // the party expression. from is cut to the day, while s.end is used as the search gives it.
    sql.params << m_side.side << from << s.end;
    // With a staff member chosen, rows without one drop out as well, since their u_sn does not
    // equal the key.
    if (s.staffKey != QLatin1String("-1")) sql.add(QStringLiteral(" AND a.u_sn = ?"), {s.staffKey});
    if (!party.isEmpty()) sql.add(QStringLiteral(" AND a.k_ghskh = ?"), {party});
    // The key may occur in the number or in the note, so its value is bound once for each of the
    // two.
    if (!key.isEmpty())
        sql.add(QStringLiteral(" AND (%1 OR %2)")
                    .arg(DBO::Dialect::ContainsCI(QStringLiteral("a.gl_djh")),
                         DBO::Dialect::ContainsCI(QStringLiteral("a.k_note"))),
                {DBO::Dialect::ContainsParam(key), DBO::Dialect::ContainsParam(key)});
    if (chkZero->isChecked()) {
        // Parties whose balance at the end of the period is not 0.
        sql.add(QStringLiteral(" AND a.k_ghskh IN (SELECT c.k_ghskh FROM jxc_ysyfk c JOIN ("));
        // Uses the end of the last day as its bound, so rows posted during that day count. The
        // last row is chosen first and its balance tested afterwards; testing inside the search
        // would find an older row that was not 0.
        sql.add(lastRows(m_side, Comm::DayBound::UpToEnd, to, party));
        sql.add(QStringLiteral(") e ON e.id = c.id WHERE ") + nonZero(QStringLiteral("c.k_ljje")) +
                QLatin1Char(')'));
    }
    // An opening carries the first day as its date, so dsort, 1 for openings and 2 for rows, puts
    // it ahead of a row with the same k_rq; id settles the order after that.
    sql.add(QStringLiteral(") u ORDER BY k_ghskh, k_rq, dsort, id"));
    s.params = sql.params;
    return sql.sql;
}

// One line per party with its opening, the sums of the period and the closing. sums is built first
// and then set into one of two frames, depending on whether all staff or one member is asked for,
// as the opening is found differently in each.
QString PartnerLedger::summaryStatement(ReportSearch& s) const {
    const QString from = s.from.left(10);
    const QString party = s.partySn;
    const QString key = s.texts.value(0);
    const bool allStaff = s.staffKey == QLatin1String("-1");
    Sql sql;
    sql.add(QStringLiteral("SELECT * FROM ("));
    // Parties with rows in the period, read by their day as in the detail.
    Sql sums;
    DBO::Params pp;
    const QString p = parties(pp);
    sums.add(QStringLiteral("SELECT a.k_ghskh, p.name AS pname, SUM(a.k_yfje) AS yfje, SUM(a.k_sfje) AS sfje "
                            "FROM jxc_ysyfk a %2 %1 p ON p.sn = a.k_ghskh WHERE a.k_type = ? AND a.k_rq >= ? "
                            "AND a.k_rq <= ?")
                 .arg(p, DBO::Dialect::JoinInOrder()),
             pp);
    // These follow the values of the party expression, which stands in the join ahead of the
    // WHERE.
    sums.params << m_side.side << from << s.end;
    if (!allStaff) sums.add(QStringLiteral(" AND a.u_sn = ?"), {s.staffKey});
    if (!party.isEmpty()) sums.add(QStringLiteral(" AND a.k_ghskh = ?"), {party});
    if (!key.isEmpty())
        sums.add(QStringLiteral(" AND (%1 OR %2)")
                     .arg(DBO::Dialect::ContainsCI(QStringLiteral("a.gl_djh")),
                          DBO::Dialect::ContainsCI(QStringLiteral("a.k_note"))),
                 {DBO::Dialect::ContainsParam(key), DBO::Dialect::ContainsParam(key)});
    sums.add(QStringLiteral(" GROUP BY a.k_ghskh, p.name"));
    if (allStaff) {
        // The closing is computed, not read: an opening of 200, 500 owed and 300 paid give wfje
        // 400. Filters by key narrow yfje and sfje, so wfje then covers only the matching rows on
        // top of the full opening.
        sql.add(
            QStringLiteral("SELECT s.k_ghskh, s.pname AS %1, COALESCE(o.k_ljje, 0) AS qcje, s.yfje, s.sfje, "
                           "s.yfje + COALESCE(o.k_ljje, 0) - s.sfje AS wfje FROM (")
                .arg(m_side.partyAlias));
        sql.add(sums);
        sql.add(QStringLiteral(") s LEFT JOIN ("));
        sql.add(lastBalances(m_side, Comm::DayBound::Before, from, party));
        // The party alone is enough to join on, because lastBalances returns rows of this side
        // only and one for each party.
        sql.add(QStringLiteral(") o ON o.k_ghskh = s.k_ghskh"));
        // These parties have no movement, so both sums are 0 and the closing equals the opening.
        // NOT EXISTS looks at all rows of the side in the period, not only those matching the key;
        // otherwise a party with other rows would appear here with a wrong closing.
        if (chkAll->isChecked()) {
            // Parties without a row in the period, whatever the key, but with rows before it.
            DBO::Params ap;
            const QString ap_ = parties(ap);
            sql.add(QStringLiteral(" UNION ALL SELECT o.k_ghskh, p.name, o.k_ljje, 0, 0, o.k_ljje FROM ("));
            sql.add(lastBalances(m_side, Comm::DayBound::Before, from, party));
            sql.add(QStringLiteral(") o JOIN %1 p ON p.sn = o.k_ghskh WHERE NOT EXISTS (SELECT 1 "
                                   "FROM jxc_ysyfk y WHERE y.k_ghskh = o.k_ghskh AND y.k_type = ? AND "
                                   "y.k_rq >= ? AND y.k_rq <= ?)")
                        .arg(ap_),
                    ap);
            sql.params << m_side.side << from << s.end;
        }
    } else {
        // The opening on the last date before the period on which the staff member has a row of the
        // party: that date's row of the party with the highest id.
        sql.add(
            QStringLiteral("SELECT s.k_ghskh, s.pname AS %1, COALESCE(s.opening, 0) AS qcje, s.yfje, s.sfje, "
                           "s.yfje + COALESCE(s.opening, 0) - s.sfje AS wfje FROM (SELECT t.*, "
                           "(SELECT o.k_ljje FROM jxc_ysyfk o WHERE o.k_ghskh = t.k_ghskh AND o.k_type = ? "
                           "AND o.k_rq = (SELECT MAX(x.k_rq) FROM jxc_ysyfk x WHERE x.k_ghskh = t.k_ghskh "
                           "AND x.k_type = ? AND x.u_sn = ? AND x.k_rq < ?) ORDER BY o.id DESC LIMIT 1) "
                           "AS opening FROM (")
                .arg(m_side.partyAlias),
            {m_side.side, m_side.side, s.staffKey, from});
        sql.add(sums);
        sql.add(QStringLiteral(") t) s"));
    }
    // The outer SELECT makes the computed wfje a plain column that the WHERE below can name.
    sql.add(QStringLiteral(") z"));
    // Sums of amounts rarely cancel exactly in binary: 0.1 + 0.2 - 0.3 leaves about 5.6E-17, which
    // is below 0.000001, so such a party counts as settled. One cent passes.
    if (chkZero->isChecked()) sql.add(QStringLiteral(" WHERE ") + nonZero(QStringLiteral("z.wfje")));
    sql.add(QStringLiteral(" ORDER BY k_ghskh"));
    s.params = sql.params;
    return sql.sql;
}

// Gives the goods lines of the selected row and sets the caption above them. It runs on the values
// the grid already holds, so it needs no query to find the document.
QString PartnerLedger::linesStatement(const SqlRowModel& rows, int row, ReportSearch& s,
                                      QString& caption) const {
    const QString number = rows.text(row, QStringLiteral("gl_djh"));
    // Opening rows have no number, and some kinds have no goods lines. WHERE 1 = 0 then returns no
    // rows but still all the columns, and the params are cleared because that text has no
    // placeholder.
    if (number.isEmpty() || !kindOfTable(number)) {
        caption = QStringLiteral("单据详细信息：");
        s.params.clear();
        return QStringLiteral("SELECT * FROM jxc_goodslist WHERE 1 = 0");
    }
    caption =
        QStringLiteral("单据详细信息：") + number + QStringLiteral("  ") + rows.text(row, m_side.partyAlias);
    s.params = {number};
    return QStringLiteral("SELECT * FROM jxc_goodslist WHERE gl_djh = ? ORDER BY id");
}

// Called by the button and by activating a row of the detail. The summary has no document to show,
// and without a current row there is no number.
void PartnerLedger::btn_ChaKanClick() {
    if (currentPage() != 0 || currentRow() < 0) return;
    const QString number = currentText(QStringLiteral("gl_djh"));
    // An exchange lists its lines but has no printed form in databases these programs make.
    if (!kindOfTable(number) || number.startsWith(QLatin1String("XH"))) return;
    DocPrint::PrintSavedDocument(number);
}

void PartnerLedger::btn_JsClick() {
    // m_side.recompute supplies the dialog for this side; prepare has to come before Modal::Show,
    // as the dialog fills its fields from those values when it is activated.
    PartnerRecompute* dialog = m_side.recompute();
    const QString typed = pageSupplier(0)->text();
    // A typed name that was never picked recomputes the party in the slot, nobody when it is empty.
    dialog->prepare(typed, typed.trimmed().isEmpty() ? QString() : *m_side.slot, pageFrom(0)->date());
    Comm::ArgGuard args(Comm::argMode, QString());
    Modal::Show(*dialog);
    // argMode is the dialog's answer: btnOKClick sets it to "1" after a run and leaves it
    // untouched when the question is declined. So the list is read again only after balances may
    // have changed. The test must stay within the scope of args.
    if (!Comm::argMode.isEmpty()) searchPage(currentPage());
}

// Pays or collects the document of the current detail row. The kind is checked first, then whether
// anything is open, and the list is searched again only if PayDocument or CollectDocument returns
// something. The setting is tested here too, independently of the button's visibility.
void PartnerLedger::btn_FukuanClick() {
    if (!paysDocuments()) return;
    const bool pays = m_side.suppliers;
    if (currentPage() != 0)
        return Prompt::Info(pays ? QStringLiteral("付款只能在“明细表”进行！")
                                 : QStringLiteral("收款只能在“明细表”进行！"));
    if (currentRow() < 0) return;
    const QString number = currentText(QStringLiteral("gl_djh"));
    const QString kind = number.left(2).toUpper();
    const double rowOwed = currentText(QStringLiteral("k_yfje")).toDouble();
    const double rowPaid = currentText(QStringLiteral("k_sfje")).toDouble();
    bool open = false;
    if (pays) {
        if (kind != QLatin1String("CJ") && kind != QLatin1String("CT"))
            return Prompt::Info(QStringLiteral("只能对采购单或采购退货单进行付款！"));
        // Both the ledger row and the document must show something open. A purchase of 500 with
        // 200 paid, no discount and 100 in j_hkje leaves 200, so it can be paid.
        if (kind == QLatin1String("CJ"))
            open = rowPaid < rowOwed &&
                   DBO::QueryDouble(QStringLiteral("SELECT COALESCE(j_yfje, 0) - COALESCE(j_sfje, 0) - "
                                                   "COALESCE(j_yhje, 0) - COALESCE(j_hkje, 0) FROM jxc_jhd "
                                                   "WHERE j_sn = ? ORDER BY id"),
                                    {number}) > 0;
        else
            open = rowPaid > rowOwed &&
                   DBO::QueryDouble(
                       QStringLiteral("SELECT COALESCE(th_yfje, 0) - COALESCE(th_sfje, 0) - "
                                      "COALESCE(th_hkje, 0) FROM jxc_thd WHERE gl_djh = ? ORDER BY id"),
                       {number}) > 0;
        if (!open) return Prompt::Info(QStringLiteral("该单据不欠款，不需要付款！"));
        if (!Finance::PayDocument(number).isEmpty()) searchPage(0);
        return;
    }
    // Collections follow the sales query's collect command.
    if (kind != QLatin1String("XS") && kind != QLatin1String("XT"))
        return Prompt::Info(QStringLiteral("只能对销售单或顾客退货单进行收款！"));
    if (kind == QLatin1String("XS")) {
        // Compares sizes without signs, so a sale with a negative total is judged like a positive
        // one: 500 against 20 + 300 + 100 = 420 is still open. A number not found in jxc_lsxsd
        // counts as not open.
        const DBO::Rows r = DBO::OpenSelectSql(
            QStringLiteral(
                "SELECT ls_yfje, ls_yhje, ls_sfje, ls_hkje FROM jxc_lsxsd WHERE gl_djh = ? ORDER BY id"),
            {number});
        open = !r.isEmpty() && std::abs(r.num(0, "ls_yfje")) >
                                   std::abs(r.num(0, "ls_yhje") + r.num(0, "ls_sfje") + r.num(0, "ls_hkje"));
    } else {
        const DBO::Rows r = DBO::OpenSelectSql(
            QStringLiteral("SELECT th_yfje, th_sfje, th_hkje FROM jxc_xsthd WHERE gl_djh = ? ORDER BY id"),
            {number});
        // Open while the signed amount settled lies above the amount due: -200 + 0 > -500 is open,
        // -500 + 0 > -500 is not.
        open = !r.isEmpty() && r.num(0, "th_sfje") + r.num(0, "th_hkje") > r.num(0, "th_yfje");
    }
    if (!open) return Prompt::Info(QStringLiteral("该单据不需要收款！"));
    if (!Sales::CollectDocument(number).isEmpty()) searchPage(0);
}

// ---- recompute ----

namespace {

// With a party field's text only the picked party (none when nobody was picked), else every party of
// the table in id order.
QStringList partiesToRecompute(const QString& partyText, const QString& party, const QString& table,
                               const QString& key) {
    // Text that was typed but never picked gives an empty list, not the whole table. That way a
    // mistyped name cannot start a recompute of all parties.
    if (!partyText.isEmpty()) return party.isEmpty() ? QStringList() : QStringList{party};
    QStringList out;
    const DBO::Rows all =
        DBO::OpenSelectSql(QStringLiteral("SELECT %1 AS sn FROM %2 ORDER BY id").arg(key, table));
    for (int i = 0; i < all.count(); ++i) out << all.text(i, "sn");
    return out;
}

}  // namespace

// A recompute dialog that knows nothing of suppliers or members: RecomputeSetup brings the
// captions, the party table, the note and the function that recomputes one party. Callers use
// prepare first, then show it.
RecomputeDialog::RecomputeDialog(RecomputeSetup setup, const QString& objectName, const QString& title,
                                 QWidget* parent)
    : FormBase(parent), m_setup(std::move(setup)) {
    setObjectName(objectName);
    setWindowTitle(title);
    FormBuilder ui(this);
    // The note goes either above the party or below the date; the two tests are opposites, so it
    // is added exactly once.
    if (m_setup.noteAbove) m_setup.note(ui);
    lblParty = ui.make<QLabel>("lblParty");
    lblParty->setMinimumWidth(200);
    ui.row(m_setup.partyCaption, lblParty);
    dateFrom = ui.make<QDateEdit>("dateFrom");
    dateFrom->setDisplayFormat(kLedgerDay);
    // Shown for information only. The run starts from m_from, so the user changes the day in the
    // list's period and not here.
    dateFrom->setEnabled(false);
    ui.row(QStringLiteral("开始计算日期："), dateFrom);
    if (!m_setup.noteAbove) m_setup.note(ui);
    progress = ui.make<QProgressBar>("progress");
    ui.add(progress);
    btnOK = ui.button("btnOK", QStringLiteral("确定(F5)"));
    btnExit = ui.button("btnExit", QStringLiteral("退出(Esc)"));
    ui.fixedSize();
    Guarded::connect(btnOK, &QPushButton::clicked, this, &RecomputeDialog::btnOKClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

// Only stores the values; FormActivate writes them into the fields. The text is trimmed, so a
// field holding nothing but spaces means all parties.
void RecomputeDialog::prepare(const QString& partyText, const QString& party, const QDate& from) {
    m_partyText = partyText.trimmed();
    m_party = party;
    m_from = from;
}

void RecomputeDialog::FormActivate() {
    lblParty->setText(m_partyText.isEmpty() ? m_setup.allParties : m_partyText);
    dateFrom->setDate(m_from);
    // Clears what a previous run of the same dialog left in the bar.
    progress->setValue(0);
    progress->setVisible(false);
}

// Asks first, because the stored balances are overwritten, then recomputes one party after
// another. A party that fails is noted and the run goes on, so one bad account does not stop the
// others.
void RecomputeDialog::btnOKClick() {
    if (!Prompt::Ask(m_setup.question)) {
        reject();
        return;
    }
    const QStringList parties =
        partiesToRecompute(m_partyText, m_party, m_setup.partyTable, m_setup.partyKey);
    const QString from = m_from.toString(kLedgerDay);
    // At least 1, because a QProgressBar with the range 0 to 0 shows a busy animation instead of a
    // position. An empty list of parties would otherwise cause that.
    progress->setRange(0, std::max<int>(1, int(parties.size())));
    progress->setVisible(parties.size() > 1);
    QStringList failed;
    for (int i = 0; i < parties.size(); ++i) {
        // One transaction per party: a till posting meanwhile waits for one party, not the whole run.
        try {
            Comm::Transaction tx;
            m_setup.recompute(parties.at(i), from);
            tx.commit();
        } catch (const std::exception&) {
            // The exception leaves the block before tx.commit(), so this party's changes are not
            // committed, while parties done earlier keep theirs. Its number is listed in the
            // closing message.
            failed << parties.at(i);
        }
        progress->setValue(i + 1);
        // Lets the bar repaint during a long run. User input is held back, or a second click on
        // the button could start the run again from inside this loop.
        if (progress->isVisible()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // Set even when some parties failed, because the others have new balances that the caller's
    // list must show.
    Comm::argMode = QStringLiteral("1");
    QString done = QStringLiteral("重新计算完成！");
    if (!failed.isEmpty())
        done += QStringLiteral("\r\n\r\n以下编号未能重新计算，请重试：") + failed.join(QStringLiteral("，"));
    Prompt::Info(done);
    accept();
}

// Goes through the button, so the key does the same as a click and does nothing while the button
// is disabled.
void RecomputeDialog::onSaveKey() { btnOK->click(); }

namespace {

RecomputeSetup partnerSetup(const PartnerSide& side) {
    RecomputeSetup r;
    r.partyCaption = side.partyCaption;
    r.allParties = side.allParties;
    r.partyTable = side.partyTable;
    r.partyKey = side.partyKey;
    r.question = QStringLiteral("重新计算可能会修改期末应付金额，\r\n\r\n并且不可恢复。现在是否重新计算？");
    r.note = [](FormBuilder& ui) {
        auto* note = ui.make<QLabel>("lblNote");
        note->setText(QStringLiteral("注：从开始计算日期起，按日期顺序重新计算每一笔往来的余额。"));
        note->setStyleSheet(QStringLiteral("color: red;"));
        ui.add(note);
    };
    // The lambda keeps its own copy of the type, so it does not depend on the reference to side
    // after this function returns.
    const QString type = side.side;
    r.recompute = [type](const QString& party, const QString& from) {
        Comm::RecomputeLedger(party, type, from);
    };
    return r;
}

}  // namespace

PartnerRecompute::PartnerRecompute(const PartnerSide& side, const QString& objectName, const QString& title,
                                   QWidget* parent)
    : RecomputeDialog(partnerSetup(side), objectName, title, parent) {}

#include "moc_PartnerLedger.cpp"
