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

// "退货金额": how the refund of a till return is paid out, over the six tenders. The caller sets the
// amount (which cash takes) with setRefund before showing it; argDocKind "1" afterwards means
// confirmed. The print box keeps its state from one return to the next.
class TF_Posxs_Thje : public FormBase {
    Q_OBJECT
public:
    explicit TF_Posxs_Thje(QWidget* parent = nullptr);
    ~TF_Posxs_Thje() override;

    // The refund R as amount and cash; the stored-value field on only when the card may take some of
    // it back (cardLimit > 0), and capped at the lower of R and cardLimit.
    void setRefund(double amount, double cardLimit);
    void FormActivate() override;
    void btnOkClick();
    void btnExitClick();
    // Change := every tender - R, after the stored value is capped at R and the card's limit.
    void tenderChanged(NumberEdit* field);

    double refund() const { return m_refund; }
    std::array<double, PosTender::kTenders> tenders() const;
    // The report object the return's receipt prints through.
    Report& report() { return *m_report; }

    QLabel* posyfje = nullptr;
    QLabel* zlje = nullptr;
    NumberEdit* tfkje = nullptr;
    NumberEdit* tczk = nullptr;
    NumberEdit* tyhk = nullptr;
    NumberEdit* tdjq = nullptr;
    NumberEdit* twxje = nullptr;
    NumberEdit* tzfbje = nullptr;
    QLineEdit* tnote = nullptr;
    QCheckBox* chkXp = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnExit = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void onSaveKey() override;

private:
    std::array<NumberEdit*, PosTender::kTenders> m_fields{};
    double m_refund = 0;
    double m_cardLimit = 0;
    std::unique_ptr<Report> m_report;
};

TF_Posxs_Thje* F_Posxs_Thje();
