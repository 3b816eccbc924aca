#pragma once
#include "platform/FormBase.h"

class NumberEdit;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// "单据收款": money received from the member for one audited sale (XS) or customer return (XT), whose
// number the opener puts into argGoodsSn. A save registers an SK receipt against the member's account
// (audited at once when documents are audited on save) or, with the check box, only clears the
// document's debt; either way the document's collected amount grows and its note gets a line. The
// amount received is answered in argResult.
class TF_Yskgl_Sk : public FormBase {
    Q_OBJECT
public:
    explicit TF_Yskgl_Sk(QWidget* parent = nullptr);

    void FormActivate() override;
    void chkQkClick();
    void btnSaveClick();
    void btnExitClick();

    QLabel* tkhmc = nullptr;  // the member's name
    QLabel* tkhye = nullptr;  // the member's receivable balance
    QLabel* gldjh = nullptr;
    QDateEdit* dateCg = nullptr;
    NumberEdit* tyfje = nullptr;
    NumberEdit* tsfje = nullptr;
    NumberEdit* thkje = nullptr;
    NumberEdit* tje = nullptr;
    QComboBox* comUser = nullptr;
    QComboBox* comYhzh = nullptr;
    QLineEdit* tnote = nullptr;
    QCheckBox* chkQk = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnExit = nullptr;

protected:
    void onSaveKey() override;

private:
    // What the document still owes as the dialog shows it.
    double owed() const;

    QString m_party;      // the document's member number
    QString m_partyName;  // for the log
};

// The dialog, created on first use and kept for the run (Kept).
TF_Yskgl_Sk* F_Yskgl_Sk();
