#pragma once
#include "platform/FormBase.h"

class QComboBox;
class QPushButton;
class SqlRowModel;

// "库存同步": aligns the listed rows of the stock check in the chosen direction.
class TF_Kccx_Tb : public FormBase {
    Q_OBJECT
public:
    explicit TF_Kccx_Tb(QWidget* parent = nullptr);
    // The check list whose rows it aligns.
    void setList(SqlRowModel* list) { m_list = list; }
    void FormActivate() override;
    void btnSaveClick();

    QComboBox* comKctb = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnExit = nullptr;

protected:
    void onSaveKey() override;

private:
    SqlRowModel* m_list = nullptr;
};

TF_Kccx_Tb* F_Kccx_Tb();
