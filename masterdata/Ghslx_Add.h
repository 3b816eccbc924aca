#pragma once
#include "platform/FormBase.h"

class QComboBox;
class QDateEdit;
class QPlainTextEdit;

// "供货商联系记录": the one layout of adding and changing a contact with the supplier in argGhsSn.
class GhslxForm : public FormBase {
    Q_OBJECT
public:
    explicit GhslxForm(QWidget* parent = nullptr);

    virtual void saveValue() = 0;
    void btnOKClick();

    QComboBox* comUser = nullptr;
    QDateEdit* tdate = nullptr;
    QPlainTextEdit* tnote = nullptr;

protected:
    // Active staff with a name, by id.
    void fillStaff();
    QString dateText() const;
    QString noteText() const;
};

class TF_Ghslx_Add : public GhslxForm {
    Q_OBJECT
public:
    explicit TF_Ghslx_Add(QWidget* parent = nullptr);
    void FormActivate() override;
    void saveValue() override;
};

TF_Ghslx_Add* F_Ghslx_Add();
