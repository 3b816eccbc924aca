#pragma once
#include <QString>

#include "platform/FormBase.h"

class NumberEdit;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// 储值续费: tops up the stored value of the member whose number is in argMode when it opens, paid
// through the charge window in any mix of tenders. A saved top-up answers "ok" in argCaller; the
// opener refreshes its own list.
class TF_Hyxf : public FormBase {
    Q_OBJECT
public:
    explicit TF_Hyxf(QWidget* parent = nullptr);

    void FormActivate() override;
    void btnSaveClick();
    void btnExitClick();

    QLabel* lblBh = nullptr;
    QLabel* lblName = nullptr;
    QLabel* lblYe = nullptr;
    QLabel* lblYhfs = nullptr;
    NumberEdit* edtJe = nullptr;
    NumberEdit* edtSj = nullptr;
    QLineEdit* edtNote = nullptr;
    QCheckBox* chkPrint = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnExit = nullptr;

protected:
    void onSaveKey() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void amountChanged();

    QString m_hySn;
    double m_factor = 1;
};

TF_Hyxf* F_Hyxf();
