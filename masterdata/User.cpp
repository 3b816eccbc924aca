/*
 * Describes the staff list to ListWindow, which runs it: the query, the search fields, the
 * columns, the buttons and a callback for each operation. Adding and changing open their own
 * dialogs, deleting is left to Staff::DeleteStaff, and printing is handled here from the grid. The
 * id of the row to change travels to the dialog in argExtra.
 */
#include "masterdata/User.h"

#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "kit/report/ListReport.h"
#include "masterdata/Staff.h"
#include "masterdata/User_Add.h"
#include "masterdata/User_Modi.h"
#include "masterdata/User_Search.h"
#include "platform/Modal.h"

namespace {

// Called while the base class of self is still being constructed, so self may be captured here but
// not used. The print callback touches it later, on a click.
ListSpec staffSpec(TF_User* self) {
    using K = ListAction::Kind;
    ListSpec s;
    s.className = QStringLiteral("TF_User");
    s.title = QStringLiteral("员工信息");
    // Rows with an empty name are left out, and so are NULL names, because NULL <> '' is not true.
    // There is no condition on u_jy here, unlike in the picker's query.
    s.sql = QStringLiteral(
        "SELECT id, u_sn, u_name, u_jm, u_duty, u_tc, u_tele, u_address, u_note, u_cgpl, u_xspl, "
        "u_cg, u_xs, u_kc, u_fdmc FROM jxc_user WHERE u_name <> '' ORDER BY id");
    s.searchLabel = QStringLiteral("请输入员工的相关信息进行查询：");
    // u_jm is a hidden column but is searched too, so typing the initials finds a name.
    s.searchFields = {QStringLiteral("u_name"), QStringLiteral("u_jm"), QStringLiteral("u_duty"),
                      QStringLiteral("u_tele"), QStringLiteral("u_address")};
    s.size = QSize(820, 480);
    s.columns = Staff::Columns();
    s.actions = {
        ListAction::of(K::Add, QStringLiteral("btn_Add"), QStringLiteral("增加"), QStringLiteral("增加(&U)")),
        ListAction::of(K::Modify, QStringLiteral("btn_Modi"), QStringLiteral("修改"),
                       QStringLiteral("修改(&V)"), true),
        ListAction::of(K::Delete, QStringLiteral("btn_Dele"), QStringLiteral("删除"),
                       QStringLiteral("删除(&W)"), true),
        ListAction::custom(
            QStringLiteral("btn_Print"), QStringLiteral("打印"), QStringLiteral("打印(&Z)"),
            [self] { self->btnPrintClick(); }, true),
        ListAction::of(K::Search, QStringLiteral("btn_Search"), QStringLiteral("查找"),
                       QStringLiteral("查找(&X)")),
        ListAction::of(K::All, QStringLiteral("btn_All"), QStringLiteral("全部"), QStringLiteral("全部(&Y)")),
        ListAction::of(K::Exit, QStringLiteral("btn_Exit"), QStringLiteral("退出"), {}),
    };
    s.add = [](ListWindow&) { Modal::Show(*F_User_Add()); };
    s.modify = [](ListWindow& w) {
        // The guard lives until the callback returns, which keeps the id in argExtra for as long
        // as the dialog is shown.
        Comm::ArgGuard args(Comm::argExtra, w.currentText(QStringLiteral("id")));
        Modal::Show(*F_User_Modi());
    };
    // The result tells the list whether the row was deleted; it is false after a refusal or when
    // the user answers no.
    s.remove = [](ListWindow& w, int row) {
        return Staff::DeleteStaff(w.model()->text(row, QStringLiteral("id")));
    };
    s.search = [](ListWindow& w) {
        TF_User_Search& dialog = *F_User_Search();
        Modal::Show(dialog);
        // A search dialog left without confirming keeps the list as it was.
        if (dialog.confirmed()) w.applySearchOrShowAll(dialog.filter());
    };
    return s;
}

}  // namespace

TF_User::TF_User(QWidget* parent) : ListWindow(staffSpec(this), parent) {}

// Does nothing for an empty grid. The report takes its rows from the grid, and each pair below
// gives a printed heading and the field that fills it, so the headings can differ from those on
// screen.
void TF_User::btnPrintClick() {
    if (grid()->rowCount() == 0) return;
    ListReport::Preview(ListReport::FromFields(*grid(), QStringLiteral("员工信息"),
                                               {QStringLiteral("打印日期：") + Comm::Clock::todayText()},
                                               {{QStringLiteral("员工姓名"), QStringLiteral("u_name")},
                                                {QStringLiteral("职务"), QStringLiteral("u_duty")},
                                                {QStringLiteral("提成比例"), QStringLiteral("u_tc"), true},
                                                {QStringLiteral("联系电话"), QStringLiteral("u_tele")},
                                                {QStringLiteral("联系地址"), QStringLiteral("u_address")},
                                                {QStringLiteral("备注"), QStringLiteral("u_note")}}));
}

TF_User* F_User() { return Kept<TF_User>::get(); }

#include "moc_User.cpp"
