#pragma once
#include <QString>
#include <array>
#include <memory>

#include "platform/FormBase.h"
#include "terminal/PosTender.h"

class NumberEdit;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Report;

// "付款": takes the payment of the till's open sale in six tenders with change and round-off and saves
// the sale. Armed by argExtra "1" (one save per showing); the sale, member and balance come in argMode,
// argCaller and argDocKind, the total, warehouse and salesman from the till.
class TF_Posxs_Fk : public FormBase {
    Q_OBJECT
public:
    explicit TF_Posxs_Fk(QWidget* parent = nullptr);
    ~TF_Posxs_Fk() override;

    void FormActivate() override;
    void btnSaveClick();
    void btnExitClick();
    // Pays the WeChat tender by the customer's code.
    void btnWxzf2Click();

    PosTender::Model tenders;

    QLabel* yfje = nullptr;  // 应付金额
    QLabel* zhje = nullptr;  // 账户余额
    QLabel* zlje = nullptr;  // 找零金额
    NumberEdit* tfkje = nullptr;
    NumberEdit* tczk = nullptr;
    NumberEdit* tyhk = nullptr;
    NumberEdit* tdjq = nullptr;
    NumberEdit* twxje = nullptr;
    NumberEdit* tzfbje = nullptr;
    NumberEdit* tmlje = nullptr;
    QLineEdit* tnote = nullptr;
    QCheckBox* chkLh = nullptr;
    QCheckBox* chkXp = nullptr;
    QLineEdit* txp = nullptr;  // copies, one digit
    QPushButton* btnWxzf2 = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnExit = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void onSaveKey() override;

private:
    // The fields show the model (its guard on while they are written).
    void showTenders();
    // The model takes what the fields hold.
    void takeFields();
    int tenderOf(QObject* field) const;

    std::array<NumberEdit*, PosTender::kTenders> m_fields{};
    std::unique_ptr<Report> m_report;
};

TF_Posxs_Fk* F_Posxs_Fk();
