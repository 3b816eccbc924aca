/*
 * Lists the voucher types of one direction, expense or income, and lets the user add, rename or
 * delete them. activated() takes the direction from argCaller and loads the rows. Adding and
 * changing run in the type dialog, which gets its data through setType() and its mode through
 * argResult, and the list is read again afterwards.
 */
#include "finance/Fylx.h"

#include "core/database/CommErrors.h"
#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "core/state/CommRights.h"
#include "finance/ExpenseBook.h"
#include "finance/Fylx_Sele.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "platform/Modal.h"
#include "platform/Prompt.h"

namespace {

// Runs before the ListWindow base is constructed, so w may only be stored in the lambdas here, not
// called through.
ListSpec fylxSpec(TF_Fylx* w) {
    ListSpec l;
    l.className = QStringLiteral("TF_Fylx");
    l.title = QStringLiteral("类型");
    l.size = QSize(520, 380);
    l.columns = {GridColumn::text("fy_lx", "类型名称", 160), GridColumn::text("fy_note", "附加说明", 260),
                 GridColumn::hidden("id")};
    l.actions = {
        ListAction::custom(QStringLiteral("btn_Add"), QStringLiteral("增加"), {}, [w] { w->btn_AddClick(); }),
        ListAction::custom(
            QStringLiteral("btn_Modi"), QStringLiteral("修改"), {}, [w] { w->btn_ModiClick(); }, true),
        ListAction::custom(
            QStringLiteral("btn_Dele"), QStringLiteral("删除"), {}, [w] { w->btn_DeleClick(); }, true),
        ListAction::of(ListAction::Kind::Exit, QStringLiteral("btn_Exit"), QStringLiteral("退出"), {}),
    };
    return l;
}

}  // namespace

TF_Fylx::TF_Fylx(QWidget* parent) : ListWindow(fylxSpec(this), parent) {}

void TF_Fylx::activated() {
    // Any caller other than "add1" gets the expense types, the rows with fy_fx 0; income types
    // have fy_fx 1.
    m_income = Comm::argCaller == QLatin1String("add1");
    openStatement(QStringLiteral("SELECT * FROM jxc_fylx WHERE fy_fx = ? ORDER BY id"), {m_income ? 1 : 0});
}

void TF_Fylx::btn_AddClick() {
    {
        // The inner block ends the guard's life before refresh(), so the mode is set for the
        // dialog alone.
        Comm::ArgGuard args(Comm::argResult, QStringLiteral("add"));
        F_Fylx_Sele()->setType(m_income);
        Modal::Show(*F_Fylx_Sele());
    }
    refresh();
}

void TF_Fylx::btn_ModiClick() {
    if (currentRow() < 0) return;
    {
        Comm::ArgGuard args(Comm::argResult, QStringLiteral("modi"));
        // Must precede Show: the dialog's FormActivate copies these values into its fields.
        F_Fylx_Sele()->setType(m_income, currentText(QStringLiteral("id")).toLongLong(),
                               currentText(QStringLiteral("fy_lx")), currentText(QStringLiteral("fy_note")));
        Modal::Show(*F_Fylx_Sele());
    }
    refresh();
}

void TF_Fylx::btn_DeleClick() {
    if (currentRow() < 0) return;
    if (!Comm::HasRight(QStringLiteral("rcgl"), 6))
        return Prompt::Info(Comm::NoRightShortText(QStringLiteral("删除")));
    const QString name = currentText(QStringLiteral("fy_lx"));
    if (name == QStringLiteral("费用") || name == QStringLiteral("收入"))
        return Prompt::Info(QStringLiteral("系统内置类型，不能删除！"));
    // Vouchers refer to a type by its name, so usage is looked up by name and not by id.
    if (DBO::RowExists(QStringLiteral("SELECT 1 FROM jxc_yyfy WHERE fy_lx = ?"), {name}))
        return Prompt::Info(QStringLiteral("该项目类型已发生业务，不能删除！"));
    if (!Prompt::Ask(QStringLiteral("您确定要删除该类型信息吗！"))) return;
    try {
        Finance::DeleteExpenseType(currentText(QStringLiteral("id")).toLongLong());  // checked again inside
    } catch (const Comm::Refusal& r) {
        // After a refusal the list is still read again below, so it shows the rows as they now
        // stand.
        Prompt::Info(r.message());
    }
    refresh();
}

TF_Fylx* F_Fylx() { return Kept<TF_Fylx>::get(); }

#include "moc_Fylx.cpp"
