#pragma once
#include "platform/FormBase.h"

class QDateEdit;
class QPlainTextEdit;
class QPushButton;

// The one layout of the salesman log dialogs "业务员日志".
class YwyrzForm : public FormBase {
    Q_OBJECT
public:
    explicit YwyrzForm(QWidget* parent = nullptr);

    virtual bool saveValue() = 0;
    void btnOKClick();

    QDateEdit* tdate = nullptr;
    QPlainTextEdit* tnote = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;

protected:
    // The trimmed text, or empty after the refusal's message.
    QString enteredNote() const;
    QString enteredDate() const;
};

// Adds a log entry for the staff member whose number is in Comm::argGoodsSn.
class TF_Ywyrz_Add : public YwyrzForm {
    Q_OBJECT
public:
    explicit TF_Ywyrz_Add(QWidget* parent = nullptr);
    void FormActivate() override;
    bool saveValue() override;
};

TF_Ywyrz_Add* F_Ywyrz_Add();
