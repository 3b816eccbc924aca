#pragma once
#include "platform/FormBase.h"

class NumberEdit;
class QLabel;
class QPushButton;

// The till's cash in and cash out, twins that differ in kind, number prefix and captions. The number
// shown at activation is a preview: the write draws it again under the write lock, so two tills (or a
// till and the back office) never share one.
class PosCashForm : public FormBase {
    Q_OBJECT
public:
    void FormActivate() override;
    void btnOKClick();
    void btnCancelClick();

    QLabel* lAdmin = nullptr;
    QLabel* ldjh = nullptr;
    NumberEdit* tje = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    struct Kind {
        const char* objectName;
        QString flag;  // crk_flag: "r" in, "c" out
        QString title, numberCaption, amountCaption;
        int amountLength;
    };
    PosCashForm(const Kind& kind, QWidget* parent);
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_flag;
};
