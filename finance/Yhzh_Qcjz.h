#pragma once
#include <QString>

#include "platform/FormBase.h"

class NumberEdit;
class QLabel;
class QPushButton;
namespace Comm {
struct CashAccount;
}

// "期初金额": the opening amount of the account the accounts window handed over.
class TF_Yhzh_Qcjz : public FormBase {
    Q_OBJECT
public:
    explicit TF_Yhzh_Qcjz(QWidget* parent = nullptr);
    // The account `id` as the accounts window lists it, handed over before the showing.
    void setAccount(qint64 id, const Comm::CashAccount& account);
    void FormActivate() override;
    void btnOkClick();

    QLabel* lblName = nullptr;
    NumberEdit* tfyje = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;

private:
    qint64 m_id = 0;
    QString m_name;
    double m_opening = 0;
};

TF_Yhzh_Qcjz* F_Yhzh_Qcjz();
