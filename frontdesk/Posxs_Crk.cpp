/*
 * Shows the cash movements stored in jxc_crk on a single report page and lets the user add further
 * ones. crkSpec describes the page, its columns and its buttons, and names movements as the
 * function that turns the search into SQL. The two entry buttons pass "r" or "c" to addEntry,
 * which hands the flag to the entry dialog through Comm::argDocKind and afterwards runs the page's
 * search again.
 */
#include "frontdesk/Posxs_Crk.h"

#include "core/state/CommArgs.h"
#include "frontdesk/PosReports.h"
#include "frontdesk/Posxs_Crk_Add.h"
#include "kit/Kept.h"
#include "platform/DataGrid.h"
#include "platform/Modal.h"

namespace {

// Every movement of the period, its amount in the column of its kind; the cashier's name contains the
// combo's text, so one cashier's name inside another's lists both. No warehouse: a till's cash
// belongs to none.
QString movements(ReportSearch& s) {
    s.where(QStringLiteral("crk_flag IN ('r', 'c')")).period(QStringLiteral("crk_rq"));
    if (!s.cashier.isEmpty()) s.contains({QStringLiteral("a_name")}, s.cashier);
    // One stored amount is spread over two columns: a row with flag 'r' and crk_je 50 gives rkje
    // 50 and ckje 0, so each column has a footer sum of its own. The WHERE admits just 'r' and
    // 'c', which is why the ELSE of dnote can stand for 'c'.
    return QStringLiteral(
               "SELECT id, gl_djh, crk_rq, crk_flag, a_name, a_name2, "
               "CASE WHEN crk_flag = 'r' THEN crk_je ELSE 0 END AS rkje, "
               "CASE WHEN crk_flag = 'c' THEN crk_je ELSE 0 END AS ckje, "
               "CASE WHEN crk_flag = 'r' THEN 'POS 入款' ELSE 'POS 出款' END AS dnote FROM jxc_crk ") +
           s.whereClause() + QStringLiteral(" ORDER BY id DESC");
}

// The window is still under construction when this runs as the argument of its base class, so self
// may be stored in the lambdas here but not used yet.
ListSpec crkSpec(TF_Posxs_Crk* self) {
    using namespace PosReports;
    ReportPage page;
    page.name = QStringLiteral("TabSheet1");
    page.cashierLabel = QStringLiteral("收银员：");
    page.statement = movements;
    page.templateName = QStringLiteral("poscrk.fr3");
    page.reportTitle = QStringLiteral("POS出入款单");
    page.columns = {GridColumn::text("gl_djh", "单据号", 120).count("记录数："),
                    GridColumn::text("crk_rq", "开单日期", 140),
                    Money("rkje", "入款金额", 100).sum(),
                    Money("ckje", "出款金额", 100).sum(),
                    GridColumn::text("dnote", "单据类型", 90),
                    GridColumn::text("a_name", "收银员", 90),
                    GridColumn::text("a_name2", "操作员", 90)};
    ListSpec l;
    l.className = QStringLiteral("TF_Posxs_Crk");
    l.title = QStringLiteral("POS 出入款管理");
    l.size = QSize(860, 560);
    l.pages = {page};
    using K = ListAction::Kind;
    l.actions = {ListAction::custom(QStringLiteral("btnRk"), QStringLiteral("入款"), {},
                                    [self] { self->addEntry(QStringLiteral("r")); }),
                 ListAction::custom(QStringLiteral("btnCk"), QStringLiteral("出款"), {},
                                    [self] { self->addEntry(QStringLiteral("c")); }),
                 ListAction::of(K::Print, QStringLiteral("btn_Print"), QStringLiteral("打印"), {}, true),
                 ListAction::of(K::Export, QStringLiteral("btn_Export"), QStringLiteral("导出"), {}, true),
                 ListAction::of(K::Exit, QStringLiteral("btn_Exit"), QStringLiteral("退出"), {})};
    return l;
}

}  // namespace

TF_Posxs_Crk* F_Posxs_Crk() { return Kept<TF_Posxs_Crk>::get(); }

TF_Posxs_Crk::TF_Posxs_Crk(QWidget* parent) : ListWindow(crkSpec(this), parent) {}

void TF_Posxs_Crk::addEntry(const QString& flag) {
    {
        // The dialog reads the flag when it is activated, so it has to be set before Show; the
        // inner block ends the guard before the list is searched again.
        Comm::ArgGuard args(Comm::argDocKind, flag);
        Modal::Show(*F_Posxs_Crk_Add());
    }
    searchPage(0);
}

void TF_Posxs_Crk::activated() { PosReports::ApplyFormats(pageGrid(0), {"rkje", "ckje"}, {}); }

#include "moc_Posxs_Crk.cpp"
