/*
 * Calculates sales commission for a period, a staff member and a kind, and shows the result in one
 * grid. Unlike a plain report, the page's statement callback does work of its own: it has the rows
 * built under the operator's name and then returns the query that reads them back. The columns
 * come from the same Q_Xstj5 dataset as that query, so the grid and the SQL share one definition.
 */
#include "frontdesk/Posxs_Tc.h"

#include <QComboBox>

#include "core/money/CommCommission.h"
#include "core/posting/ReportSets.h"
#include "core/state/CommRights.h"
#include "core/state/CommSession.h"
#include "core/state/CommState.h"
#include "frontdesk/PosReports.h"
#include "kit/Kept.h"
#include "platform/DataGrid.h"
#include "platform/KeyedCombo.h"

namespace {

// The position is the kind's number: the combo stores the index as its key and commission() turns
// it back into scope.kind. Picking the fourth entry gives key "3" and kind 3, so reordering the
// texts would change what is calculated. The filling loop counts to 6 and must follow the length.
const char* const kKinds[] = {"全部类别",       "业务员按销售额提成", "业务员按毛利提成",
                              "商品按件数提成", "商品按销售额提成",   "商品按毛利提成"};

// Computes the rows of the filters in force, then shows them: the search of this window writes the
// operator's own scratch rows, one transaction, before it reads them back.
QString commission(ReportSearch& s) {
    Comm::CommissionScope scope;
    scope.staffSn = s.staffKey;
    scope.kind = s.keys.value(0).toInt();
    scope.giftAndDiscountSum = true;
    // Only with csCgyh equal to "1" and a role other than the administrator's is the calculation
    // bound to the operator's own number.
    if (Comm::csCgyh == QLatin1String("1") && Comm::roleSn != Comm::kAdminRoleSn)
        scope.boundOperatorSn = Comm::adminSn;
    // The build takes a plain date, so the end is cut to ten characters: "2024-05-31 23:59:59"
    // would become "2024-05-31".
    Comm::BuildCommissionRows(Comm::adminName, s.from, s.end.left(10), scope);
    const ReportSets::Dataset rows = ReportSets::Q_Xstj5(Comm::adminName);
    // The filters have already been applied by the build, so the query takes just the dataset's
    // own parameters.
    s.params = rows.params;
    return rows.sql;
}

std::vector<GridColumn> commissionColumns() {
    using ReportSets::Format;
    std::vector<GridColumn> columns;
    // Only the column list is wanted here, hence the empty operator name; the dataset's SQL is not
    // run.
    for (const ReportSets::Column& c : ReportSets::Q_Xstj5(QString()).columns) {
        if (c.format == Format::Text) {
            columns.push_back(GridColumn::text(c.field, c.caption, columns.empty() ? 90 : 130));
            continue;
        }
        GridColumn n = GridColumn::number(c.field, c.caption, ReportSets::PatternOf(c.format), 100);
        // Rates are not summed, because adding percentages of different rows gives no meaningful
        // total.
        if (c.format != Format::Rate) n.sum();
        columns.push_back(n);
    }
    columns.front().count(QStringLiteral("记录数:"));
    for (const char* field : {"hz_rksl", "hz_rkzje", "hz_glkc"})
        columns.push_back(GridColumn::hidden(QString::fromLatin1(field)));
    return columns;
}

ListSpec tcSpec() {
    ReportPage page;
    page.name = QStringLiteral("TabSheet1");
    page.staffLabel = QStringLiteral("业务员名称：");
    page.staffAll = QStringLiteral("所有员工");
    ReportCombo kind;
    kind.name = QStringLiteral("comKind");
    kind.label = QStringLiteral("统计类别：");
    kind.keepsChoice = true;
    kind.fill = [](QComboBox* box) {
        box->clear();
        for (int i = 0; i < 6; ++i)
            KeyedCombo::addKeyed(box, QString::fromUtf8(kKinds[i]), QString::number(i));
        box->setCurrentIndex(0);
    };
    page.combos = {kind};
    page.queryCaption = QStringLiteral("统计(F2)");
    page.keyField = QStringLiteral("g_sn");
    page.statement = commission;
    page.columns = commissionColumns();
    ListSpec l;
    l.className = QStringLiteral("TF_Posxs_Tc");
    l.title = QStringLiteral("POS销售提成");
    l.size = QSize(1000, 580);
    l.pages = {page};
    // Export needs no rows here; there is no print.
    l.actions = {
        ListAction::of(ListAction::Kind::Export, QStringLiteral("btn_Export"), QStringLiteral("导出"), {}),
        ListAction::of(ListAction::Kind::Exit, QStringLiteral("btn_Exit"), QStringLiteral("退出"), {})};
    return l;
}

}  // namespace

TF_Posxs_Tc* F_Posxs_Tc() { return Kept<TF_Posxs_Tc>::get(); }

TF_Posxs_Tc::TF_Posxs_Tc(QWidget* parent) : ListWindow(tcSpec(), parent) {}

void TF_Posxs_Tc::activated() {
    PosReports::ApplyFormats(pageGrid(0), {"hz_kc", "hz_kczje", "hz_ckzje"}, {"hz_cksl"});
}

#include "moc_Posxs_Tc.cpp"
