#pragma once
#include "platform/FormBase.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class PeopleCheckTree;
namespace Warehouses {
struct Warehouse;
}

// The one layout of the warehouse add and modify dialogs: the fields, both flags and the operator
// check tree.
class CkglForm : public FormBase {
    Q_OBJECT
public:
    explicit CkglForm(const QString& rootCaption, QWidget* parent = nullptr);

    virtual bool saveValue() = 0;
    void btnSaveClick();

    QLineEdit* tname = nullptr;
    QLineEdit* tfzr = nullptr;
    QLineEdit* ttele = nullptr;
    QLineEdit* taddress = nullptr;
    QLineEdit* tnote = nullptr;
    QCheckBox* chkDefault = nullptr;
    QCheckBox* chkPos = nullptr;
    PeopleCheckTree* chkTree = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnExit = nullptr;

protected:
    void onSaveKey() override { btnSaveClick(); }
    // The operators under the root, ordered by role; nothing ticked.
    void fillOperators();
    Warehouses::Warehouse entered() const;

private:
    QString m_rootCaption;
};

// "增加仓库".
class TF_Ckgl_Add : public CkglForm {
    Q_OBJECT
public:
    explicit TF_Ckgl_Add(QWidget* parent = nullptr);
    void FormActivate() override;
    bool saveValue() override;
};

TF_Ckgl_Add* F_Ckgl_Add();
