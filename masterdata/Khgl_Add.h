#pragma once
#include "platform/FormBase.h"

class NumberEdit;
class PeopleCheckTree;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace Partners {
struct CustomerInput;
}

// The one layout of the customer add and modify dialogs: fields, type and zone combos with their
// dialogs, and the salesman check tree.
class KhForm : public FormBase {
    Q_OBJECT
public:
    explicit KhForm(const QString& caller, QWidget* parent = nullptr);

    virtual bool saveValue() = 0;
    void btnOKClick();
    void btnTypeClick();
    void btnZoneClick();

    QLineEdit* kh_name = nullptr;
    QComboBox* comType = nullptr;
    QPushButton* btnType = nullptr;
    QComboBox* comZone = nullptr;
    QPushButton* btnZone = nullptr;
    QLineEdit* kh_lxr = nullptr;
    QLineEdit* kh_tele = nullptr;
    NumberEdit* kh_lwje = nullptr;
    QCheckBox* chkDefault = nullptr;
    QCheckBox* chkForbid = nullptr;
    QLineEdit* kh_address = nullptr;
    QLineEdit* kh_note = nullptr;
    PeopleCheckTree* chkTree = nullptr;

protected:
    // Both combos refilled (blank entry first) with the given entries chosen (none when absent).
    void fillCombos(const QString& type, const QString& zone);
    void clearFields();
    // The salesman tree, every staff member by id, nothing ticked.
    void fillSalesmen();
    // The common checks before a save: the name, the salesman lists, the repeated name (`exceptId`
    // is the row being modified). False after a refusal or a No.
    bool checkInput(const QString& exceptId, const QString& question);
    Partners::CustomerInput input() const;

private:
    QString m_caller;  // "khgl_add" or "khgl_modi"
};

// "增加客户".
class TF_Khgl_Add : public KhForm {
    Q_OBJECT
public:
    explicit TF_Khgl_Add(QWidget* parent = nullptr);
    void FormActivate() override;
    bool saveValue() override;
};

TF_Khgl_Add* F_Khgl_Add();
