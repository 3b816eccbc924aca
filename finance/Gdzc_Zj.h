#pragma once
#include "finance/ExpenseBook.h"
#include "platform/FormBase.h"

class NumberEdit;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

// "资产信息": adds a movement (argMode "add") or overwrites the one the asset list handed over ("modi").
// Leaving the asset number fills the other fields from the first movement of a known asset and
// resets the amount, so a further movement needs only its amount and date.
class TF_Gdzc_Zj : public FormBase {
    Q_OBJECT
public:
    explicit TF_Gdzc_Zj(QWidget* parent = nullptr);
    // The movement `id` as the asset list shows it, handed over before a "modi" showing.
    void setMovement(qint64 id, const Finance::AssetMovement& m);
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
    qint64 m_id = 0;
    Finance::AssetMovement m_movement;
};

TF_Gdzc_Zj* F_Gdzc_Zj();
