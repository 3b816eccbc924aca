/*
 * Lists the cash and bank accounts of jxc_yhzh and lets the operator add, change or delete them
 * and set their opening amounts. The handlers test the selected row and the right, then pass the
 * account to a kept dialog or to the cash book, and read the list again afterwards.
 */
#include "finance/Yhzh.h"

#include "core/database/CommErrors.h"
#include "core/money/CashBook.h"
#include "core/state/CommRights.h"
#include "finance/Yhzh_Add.h"
#include "finance/Yhzh_Modi.h"
#include "finance/Yhzh_Qcjz.h"
#include "kit/CommFormats.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "platform/Modal.h"
#include "platform/Prompt.h"

namespace {

// Matched by name: this account can be neither changed nor deleted here, though its opening amount
// can be set.
const QString kCashAccount = QStringLiteral("现金");

// The account dialogs change money rows: the cash and bank right, tested here and not only by the
// menu row that opened the ledger.
bool mayChangeAccounts(const QString& function) {
    if (Comm::HasRight(QStringLiteral("rcgl"), 7)) return true;
    Prompt::Info(QStringLiteral("您没有权限进行") + function + QStringLiteral("！"));
    return false;
}

// Runs before the base class is built, so w is only stored for later clicks.
ListSpec yhzhSpec(TF_Yhzh* w) {
    ListSpec l;
    l.className = QStringLiteral("TF_Yhzh");
    l.title = QStringLiteral("现金银行期初建账");
    l.sql = QStringLiteral("SELECT * FROM jxc_yhzh ORDER BY id");
    l.size = QSize(720, 420);
    l.columns = {GridColumn::text("yh_sn", "编号", 80).count(QStringLiteral("合计：")),
                 GridColumn::text("yh_type", "账户类型", 130),
                 GridColumn::text("yh_name", "账户名称", 130),
                 GridColumn::number("yh_zje", "期初金额", QStringLiteral("0.00"), 100),
                 GridColumn::text("yh_note", "备注", 200),
                 GridColumn::hidden("id")};
    l.modify = [w](ListWindow&) { w->btnModiClick(); };
    l.actions = {
        ListAction::custom(QStringLiteral("btnAdd"), QStringLiteral("增加"), {}, [w] { w->btnAddClick(); }),
        ListAction::custom(
            QStringLiteral("btnModi"), QStringLiteral("修改"), {}, [w] { w->btnModiClick(); }, true),
        ListAction::custom(
            QStringLiteral("btnDele"), QStringLiteral("删除"), {}, [w] { w->btnDeleClick(); }, true),
        ListAction::custom(
            QStringLiteral("btnQcje"), QStringLiteral("期初金额"), {}, [w] { w->btnQcjeClick(); }, true),
        ListAction::of(ListAction::Kind::Exit, QStringLiteral("btnExit"), QStringLiteral("退出"), {}),
    };
    return l;
}

}  // namespace

TF_Yhzh::TF_Yhzh(QWidget* parent) : ListWindow(yhzhSpec(this), parent) {}

void TF_Yhzh::activated() { Comm::ApplyAmountFormatColumn(grid(), QStringLiteral("yh_zje")); }

qint64 TF_Yhzh::currentId() const { return currentText(QStringLiteral("id")).toLongLong(); }

Comm::CashAccount TF_Yhzh::currentAccount() const {
    return {currentText(QStringLiteral("yh_type")),
            currentText(QStringLiteral("yh_name")),
            currentText(QStringLiteral("yh_note")),
            currentText(QStringLiteral("yh_zje")).toDouble(),
            {}};
}

void TF_Yhzh::btnAddClick() {
    if (!mayChangeAccounts(QStringLiteral("增加"))) return;
    Modal::Show(*F_Yhzh_Add());
    refresh();
}

void TF_Yhzh::btnModiClick() {
    if (currentRow() < 0) return;
    if (currentText(QStringLiteral("yh_name")) == kCashAccount)
        return Prompt::Info(QStringLiteral("“现金”不能修改！"));
    if (!mayChangeAccounts(QStringLiteral("修改"))) return;
    // The dialog is kept between uses, so it is handed the current row before each showing.
    F_Yhzh_Modi()->setAccount(currentId(), currentAccount());
    Modal::Show(*F_Yhzh_Modi());
    refresh();
}

void TF_Yhzh::btnDeleClick() {
    if (currentRow() < 0) return;
    const QString name = currentText(QStringLiteral("yh_name"));
    if (name == kCashAccount) return Prompt::Info(QStringLiteral("“现金”不能删除！"));
    if (!mayChangeAccounts(QStringLiteral("删除"))) return;
    // An early test that spares the operator a pointless question; the deletion below has the
    // final say.
    if (Comm::CashAccountHasBusiness(name))
        return Prompt::Info(QStringLiteral("该账户已发生过业务，不能删除！"));
    if (!Prompt::Ask(QStringLiteral("您确定要删除该银行账户吗！"))) return;
    try {
        Comm::DeleteCashAccount(currentId());  // business booked meanwhile is read again inside
    } catch (const Comm::Refusal& r) {
        Prompt::Info(r.message());
    }
    model()->open();
}

void TF_Yhzh::btnQcjeClick() {
    if (currentRow() < 0) return;
    if (!mayChangeAccounts(QStringLiteral("期初金额"))) return;
    // The question appears only if the account has business; without any, the dialog opens
    // straight away.
    if (Comm::CashAccountHasBusiness(currentText(QStringLiteral("yh_name"))) &&
        !Prompt::Ask(QStringLiteral(
            "该银行账户已有业务发生，\r\n\r\n建立期初帐将会改变该账户的余额，\r\n\r\n是否继续？")))
        return;
    F_Yhzh_Qcjz()->setAccount(currentId(), currentAccount());
    Modal::Show(*F_Yhzh_Qcjz());
    refresh();
}

TF_Yhzh* F_Yhzh() { return Kept<TF_Yhzh>::get(); }

#include "moc_Yhzh.cpp"
