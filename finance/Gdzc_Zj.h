#pragma once
#include "platform/FormBase.h"

class NumberEdit;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

// "资产信息": adds a movement (argMode "add") or overwrites the asset list's current one ("modi").
// Leaving the asset number fills the other fields from the first movement of a known asset and
// resets the amount, so a further movement needs only its amount and date.
class TF_Gdzc_Zj : public FormBase {
    Q_OBJECT
public:
    explicit TF_Gdzc_Zj(QWidget* parent = nullptr);
    void FormActivate() override;
    void btnOKClick();
    // Fills the fields from the first movement of the typed asset number, when there is one.
    void tbhExit();
    // The id of the movement the last save wrote.
    qint64 savedId() const { return m_saved; }

    QLineEdit* tbh = nullptr;
    QLineEdit* tmc = nullptr;
    QDateEdit* dateCg = nullptr;
    QLineEdit* tlx = nullptr;
    QLineEdit* tdw = nullptr;
    NumberEdit* tje = nullptr;
    QLineEdit* tbm = nullptr;
    QLineEdit* tzjys = nullptr;
    QLineEdit* tghs = nullptr;
    QLineEdit* tnbfl = nullptr;
    QLineEdit* tggxh = nullptr;
    QLineEdit* tnote = nullptr;
    QComboBox* comUser = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    qint64 m_saved = 0;
};

TF_Gdzc_Zj* F_Gdzc_Zj();
