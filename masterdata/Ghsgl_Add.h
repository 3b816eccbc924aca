#pragma once
#include "platform/FormBase.h"

class NumberEdit;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QuickPicker;

namespace Partners {
struct SupplierInput;
}

// The one layout of the supplier add and modify dialogs: the fields, the type combo with its
// dialog, and the zone field with its picker panel.
class GhsForm : public FormBase {
    Q_OBJECT
public:
    explicit GhsForm(const QString& caller, QWidget* parent = nullptr);

    virtual bool saveValue() = 0;
    void btnOKClick();
    void btnTypeClick();
    // Shows the zone panel filtered by the zone field.
    void btnZoneClick();
    void btnZAddClick();

    QLineEdit* ghs_name = nullptr;
    QComboBox* comType = nullptr;
    QPushButton* btnType = nullptr;
    QLineEdit* tZone = nullptr;
    QPushButton* btnZone = nullptr;
    QLineEdit* ghs_lxr = nullptr;
    QLineEdit* ghs_tele = nullptr;
    NumberEdit* ghs_lwje = nullptr;
    QCheckBox* chkDefault = nullptr;
    QCheckBox* chkForbid = nullptr;
    QLineEdit* ghs_address = nullptr;
    QLineEdit* ghs_note = nullptr;
    QuickPicker* cxPanelZone = nullptr;
    QPushButton* btnZAdd = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Type combo: the blank entry, then every type by id; selects `name` (none when absent).
    void fillTypes(const QString& name);
    void openZones();
    void clearFields();
    Partners::SupplierInput input() const;

private:
    void filterZones();
    QString m_caller;  // "ghsgl_add" or "ghsgl_modi": the slot argCaller while its dialogs show
};

// "添加供货商".
class TF_Ghsgl_Add : public GhsForm {
    Q_OBJECT
public:
    explicit TF_Ghsgl_Add(QWidget* parent = nullptr);
    void FormActivate() override;
    bool saveValue() override;
};

TF_Ghsgl_Add* F_Ghsgl_Add();
