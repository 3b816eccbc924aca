#pragma once
#include "admin/Ztgl.h"
#include "platform/FormBase.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

// The fields of a set: name, remark, and default or forbidden (or neither).
class ZtglEditor : public FormBase {
    Q_OBJECT
public:
    explicit ZtglEditor(const QString& objectName, const QString& caption, QWidget* parent = nullptr);

    // Checks the name; false (after telling the user) when it is missing.
    bool nameGiven() const;
    void clearChoice();
    virtual void saveValue() = 0;
    void btnOKClick();

    QLineEdit* tname = nullptr;
    QLineEdit* tnote = nullptr;
    QRadioButton* chkDefault = nullptr;
    QRadioButton* chkForbid = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void onSaveKey() override;  // F5 saves without disabling the button
};

// "建立新帐套": a new set with its own empty database.
class TF_Ztgl_Add : public ZtglEditor {
    Q_OBJECT
public:
    explicit TF_Ztgl_Add(QWidget* parent = nullptr);
    void FormActivate() override;
    void saveValue() override;
};

// "修改帐套": changes the set `row`.
class TF_Ztgl_Modi : public ZtglEditor {
    Q_OBJECT
public:
    explicit TF_Ztgl_Modi(QWidget* parent = nullptr);
    void FormActivate() override;
    void saveValue() override;

    ZtRow row;
};

TF_Ztgl_Add* F_Ztgl_Add();
TF_Ztgl_Modi* F_Ztgl_Modi();
