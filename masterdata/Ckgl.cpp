/*
 * Describes the warehouse list as a ListSpec and leaves the running of it to ListWindow. The spec
 * carries the query on jxc_ckxx, the grid's columns, the buttons and the callbacks that open the
 * add, modify and search dialogs or delete a warehouse. A row is passed on by its ck_sn, not by
 * its position. Printing is the one action handled by the class itself, through a custom button.
 */
#include "masterdata/Ckgl.h"

#include "core/database/CommSanitize.h"
#include "core/database/CommTransaction.h"
#include "core/database/PYComm.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommNumbering.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "kit/report/ListReport.h"
#include "masterdata/Ckgl_Add.h"
#include "masterdata/Ckgl_Modi.h"
#include "masterdata/Ckgl_Search.h"
#include "masterdata/Warehouses.h"
#include "platform/Modal.h"
#include "platform/Prompt.h"

namespace {

// Runs while the arguments of the base constructor are evaluated, before the window exists. The
// self pointer may therefore only be stored here, as the print action does, and not used until a
// click.
ListSpec warehouseSpec(TF_Ckgl* self) {
    using K = ListAction::Kind;
    ListSpec s;
    s.className = QStringLiteral("TF_Ckgl");
    s.title = QStringLiteral("仓库管理");
    // A field used by the columns, the search or the report has to be in this select list.
    s.sql = QStringLiteral(
        "SELECT id, ck_sn, ck_name, ck_jm, ck_fzr, ck_aname, ck_asn, ck_tele, ck_address, "
        "ck_default, ck_pos, ck_note FROM jxc_ckxx ORDER BY id");
    s.keyField = QStringLiteral("ck_sn");
    s.searchLabel = QStringLiteral("请输入仓库的相关信息进行查询：");
    // Includes ck_jm, which the grid carries as a hidden column, so a match on it can bring up a
    // row without the matching text being visible.
    s.searchFields = {QStringLiteral("ck_name"), QStringLiteral("ck_jm"), QStringLiteral("ck_fzr"),
                      QStringLiteral("ck_tele"), QStringLiteral("ck_address")};
    s.size = QSize(900, 480);
    s.columns = {
        GridColumn::hidden(QStringLiteral("id")),
        GridColumn::text(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 120)
            .count(QStringLiteral("合计:")),
        GridColumn::text(QStringLiteral("ck_fzr"), QStringLiteral("负责人"), 70),
        GridColumn::list(QStringLiteral("ck_aname"), QStringLiteral("操作员"), 130),
        GridColumn::text(QStringLiteral("ck_tele"), QStringLiteral("联系电话"), 100),
        GridColumn::text(QStringLiteral("ck_address"), QStringLiteral("仓库地址"), 130),
        GridColumn::flag(QStringLiteral("ck_default"), QStringLiteral("默认仓库"), 65),
        GridColumn::flag(QStringLiteral("ck_pos"), QStringLiteral("默认POS仓库"), 85),
        GridColumn::text(QStringLiteral("ck_sn"), QStringLiteral("仓库编号"), 70),
        GridColumn::text(QStringLiteral("ck_note"), QStringLiteral("备注"), 110),
        GridColumn::hidden(QStringLiteral("ck_jm")),
        GridColumn::hidden(QStringLiteral("ck_asn")),
    };
    s.actions = {
        ListAction::of(K::Add, QStringLiteral("btn_Add"), QStringLiteral("增加"), QStringLiteral("增加(&T)")),
        ListAction::of(K::Modify, QStringLiteral("btn_Modi"), QStringLiteral("修改"),
                       QStringLiteral("修改(&V)"), true),
        ListAction::of(K::Delete, QStringLiteral("btn_Dele"), QStringLiteral("删除"),
                       QStringLiteral("删除(&W)"), true),
        ListAction::of(K::Search, QStringLiteral("btn_Search"), QStringLiteral("查找"),
                       QStringLiteral("查找(&X)")),
        ListAction::of(K::All, QStringLiteral("btn_All"), {}, QStringLiteral("全部(&Y)")),
        ListAction::custom(
            QStringLiteral("btn_Print"), QStringLiteral("打印"), QStringLiteral("打印(&Z)"),
            [self] { self->btnPrintClick(); }, true),
        ListAction::of(K::Exit, QStringLiteral("btn_Exit"), QStringLiteral("退出"), {}),
    };
    s.add = [](ListWindow&) { Modal::Show(*F_Ckgl_Add()); };
    s.modify = [](ListWindow& w) {
        // The modify dialog reads the number from Comm::argExtra when it is activated. The guard
        // is a named local so that it lasts until the modal dialog has returned.
        Comm::ArgGuard args(Comm::argExtra, w.currentText(QStringLiteral("ck_sn")));
        Modal::Show(*F_Ckgl_Modi());
    };
    // Uses the row it is given, not the current one, and returns the outcome of DeleteWarehouse to
    // the list window.
    s.remove = [](ListWindow& w, int row) {
        return Warehouses::DeleteWarehouse(w.model()->text(row, QStringLiteral("ck_sn")));
    };
    s.search = [](ListWindow& w) {
        TF_Ckgl_Search& dialog = *F_Ckgl_Search();
        Modal::Show(dialog);
        // The dialog keeps its last filter after it is left, so confirmed() has to be asked first;
        // otherwise leaving with the exit button could apply an earlier search. The result is
        // sorted by id downwards, while the plain query runs upwards.
        if (dialog.confirmed()) w.applySearch(dialog.filter(), QStringLiteral("id"), Qt::DescendingOrder);
    };
    return s;
}

}  // namespace

TF_Ckgl::TF_Ckgl(QWidget* parent) : ListWindow(warehouseSpec(this), parent) {}

void TF_Ckgl::btnPrintClick() {
    // With no rows there is nothing to preview, so the click ends here.
    if (grid()->rowCount() == 0) return;
    // Each pair is a column heading and the field it is filled from; the flags, the operators and
    // the warehouse number are left out of the report.
    ListReport::Preview(ListReport::FromFields(*grid(), QStringLiteral("仓库信息"),
                                               {QStringLiteral("报表日期：") + Comm::Clock::todayText()},
                                               {{QStringLiteral("仓库名称"), QStringLiteral("ck_name")},
                                                {QStringLiteral("负责人"), QStringLiteral("ck_fzr")},
                                                {QStringLiteral("联系电话"), QStringLiteral("ck_tele")},
                                                {QStringLiteral("仓库地址"), QStringLiteral("ck_address")},
                                                {QStringLiteral("备注"), QStringLiteral("ck_note")}}));
}

TF_Ckgl* F_Ckgl() { return Kept<TF_Ckgl>::get(); }

#include "moc_Ckgl.cpp"
