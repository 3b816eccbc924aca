#pragma once
#include "platform/FormBase.h"

class DataGrid;
class QLineEdit;
class QPushButton;
class SqlRowModel;

// The handling-staff picker "选择经办人": the document windows open it through PickStaff (kit), which
// hands over their staff combo and kind; OK refills that combo and selects the chosen person.
class TF_User2 : public FormBase {
    Q_OBJECT
public:
    explicit TF_User2(QWidget* parent = nullptr);

    void FormActivate() override;
    void tkeyChange();
    void btnOKClick();
    void btnAddClick();
    void btnModiClick();

    QLineEdit* tkey = nullptr;
    DataGrid* cxGrid1 = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnModi = nullptr;
    SqlRowModel* model() const { return m_model; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    SqlRowModel* m_model = nullptr;
};

TF_User2* F_User2();
