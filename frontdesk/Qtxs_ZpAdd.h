#pragma once
#include "platform/FormBase.h"

class DataGrid;
class QLineEdit;
class QPushButton;
class SqlRowModel;

// 会员赠品: the gifts a member may redeem (argMode) and today's redemptions, with redeem, change and
// delete.
class TF_Qtxs_ZpAdd : public FormBase {
    Q_OBJECT
public:
    explicit TF_Qtxs_ZpAdd(QWidget* parent = nullptr);
    void FormActivate() override;
    void tKeyChange();
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();

    QLineEdit* tKey = nullptr;
    DataGrid* gridZp = nullptr;
    DataGrid* gridDtzp = nullptr;
    SqlRowModel* Q_Zp = nullptr;
    SqlRowModel* Q_Dtzp = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnModi = nullptr;
    QPushButton* btnDele = nullptr;
    QPushButton* btnExit = nullptr;

private:
    void reload();
};

TF_Qtxs_ZpAdd* F_Qtxs_ZpAdd();

namespace FrontDesk {
// The redemption change and deletion that the member's gift page and this dialog share: the change
// dialog for a redemption row, or the question and the deletion. False when nothing happened.
bool ChangeGiftRow(const QString& memberSn, const QString& goodsSn, const QString& quantity,
                   const QString& id);
bool DeleteGiftRow(const QString& id);
}  // namespace FrontDesk
