/*
 * Describes the list of top-up gift rules as a ListSpec and leaves the running of the window to
 * ListWindow. The spec holds the query, the columns, the buttons and the callbacks for adding,
 * changing and deleting. Adding and changing share one dialog, TF_Hyzs_Sele, told apart by
 * Comm::argMode; deleting asks first and then goes to Members.
 */
#include "members/Hyzs.h"

#include "core/state/CommArgs.h"
#include "kit/CommFormats.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "members/CardRules.h"
#include "members/Hyzs_Sele.h"
#include "platform/Modal.h"
#include "platform/Prompt.h"

namespace {

void showRule(const QString& mode, qint64 id) {
    // The guard must be a named local that lives through Modal::Show, because the dialog reads
    // argMode when it opens and again when it saves.
    Comm::ArgGuard args(Comm::argMode, mode);
    F_Hyzs_Sele()->editing = id;
    Modal::Show(*F_Hyzs_Sele());
}

ListSpec giftRuleSpec() {
    using K = ListAction::Kind;
    ListSpec s;
    s.className = QStringLiteral("TF_Hyzs");
    s.title = QStringLiteral("会员充值赠送设置");
    s.sql =
        QStringLiteral("SELECT id, hs_sn, hs_czje, hs_zsje, hs_myje, hs_note FROM jxc_hyczzs ORDER BY id");
    s.size = QSize(760, 420);
    s.columns = {
        GridColumn::hidden(QStringLiteral("id")),
        GridColumn::text(QStringLiteral("hs_sn"), QStringLiteral("编号"), 70),
        GridColumn::number(QStringLiteral("hs_czje"), QStringLiteral("充值金额"), QStringLiteral("0.00"), 90),
        GridColumn::number(QStringLiteral("hs_zsje"), QStringLiteral("赠送金额"), QStringLiteral("0.00"), 90),
        GridColumn::number(QStringLiteral("hs_myje"), QStringLiteral("每月赠送"), QStringLiteral("0.00"), 90),
        GridColumn::text(QStringLiteral("hs_note"), QStringLiteral("说明"), 360),
    };
    s.actions = {
        ListAction::of(K::Add, QStringLiteral("btnAdd"), QStringLiteral("增加"), {}),
        ListAction::of(K::Modify, QStringLiteral("btnModi"), QStringLiteral("修改"), {}, true),
        ListAction::of(K::Delete, QStringLiteral("btnDele"), QStringLiteral("删除"), {}, true),
        ListAction::of(K::Export, QStringLiteral("btnExport"), QStringLiteral("导出"), {}, true),
        ListAction::of(K::Exit, QStringLiteral("btnExit"), QStringLiteral("退出"), {}),
    };
    // The id 0 stands for no rule; in "add" mode the dialog neither loads nor saves by it.
    s.add = [](ListWindow&) { showRule(QStringLiteral("add"), 0); };
    s.modify = [](ListWindow& w) {
        // The hidden id column is the key of the rule, so it has to stay in both the query and the
        // columns.
        showRule(QStringLiteral("modi"), w.currentText(QStringLiteral("id")).toLongLong());
    };
    // Answers false when the operator declines, with nothing deleted, and true once DeleteGiftRule
    // has returned. If that call throws, no answer is given at all.
    s.remove = [](ListWindow& w, int row) {
        if (!Prompt::Ask(QStringLiteral("您确定要删除该充值赠送信息吗！"))) return false;
        Members::DeleteGiftRule(w.model()->value(row, QStringLiteral("id")).toLongLong());
        return true;
    };
    return s;
}

}  // namespace

TF_Hyzs::TF_Hyzs(QWidget* parent) : ListWindow(giftRuleSpec(), parent) {}

// The spec gives these columns a fixed 0.00; the amount format is applied over it at activation,
// for the three money columns only.
void TF_Hyzs::activated() {
    for (const char* f : {"hs_czje", "hs_zsje", "hs_myje"})
        Comm::ApplyAmountFormatColumn(grid(), QString::fromLatin1(f));
}

TF_Hyzs* F_Hyzs() { return Kept<TF_Hyzs>::get(); }

#include "moc_Hyzs.cpp"
