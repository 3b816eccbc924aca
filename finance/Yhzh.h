#pragma once
#include "kit/ListWindow.h"

namespace Comm {
struct CashAccount;
}

// "现金银行期初建账": the cash and bank accounts with their opening amounts.
class TF_Yhzh : public ListWindow {
    Q_OBJECT
public:
    explicit TF_Yhzh(QWidget* parent = nullptr);

    void btnAddClick();
    void btnModiClick();  // also a double-click on a row
    void btnDeleClick();
    void btnQcjeClick();
    // The current account's id (0: none).
    qint64 currentId() const;
    // The current account as listed (type, name, remark, opening amount), for its dialogs.
    Comm::CashAccount currentAccount() const;

protected:
    void activated() override;
};

TF_Yhzh* F_Yhzh();
