#pragma once
#include <QString>
#include <vector>

#include "platform/FormBase.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
struct MenuEntry;

// "使用向导": the five-step set-up guide: how the program is used, the company, an optional clearing, the
// master data in set-up order, and the first stock or purchase.
class TF_Guide : public FormBase {
    Q_OBJECT
public:
    explicit TF_Guide(QWidget* parent = nullptr);

    void FormActivate() override;
    void setCompanyVaue();
    void btnOK1Click();
    void btnNext2Click();
    void btnNext3Click();
    void btnNext5Click();
    // Shows panel `step` (1..5) and marks it in the step list.
    void showStep(int step);
    int step() const;

    // The set-up buttons of step 4 and the choices of step 5: the window each opens and its gate.
    static const std::vector<MenuEntry>& SetupRows();
    static const std::vector<MenuEntry>& FinishRows();

    QStackedWidget* panels = nullptr;
    QRadioButton* rData = nullptr;
    QRadioButton* rUse = nullptr;
    QPushButton* btnOK1 = nullptr;
    QLineEdit* tname = nullptr;
    QLineEdit* tjc = nullptr;
    QLineEdit* ttele = nullptr;
    QLineEdit* taddress = nullptr;
    QPushButton* btnNext2 = nullptr;
    QLabel* lBackup = nullptr;  // the link to the plain backup
    QRadioButton* rClear1 = nullptr;
    QRadioButton* rClear2 = nullptr;
    QRadioButton* rClear3 = nullptr;
    QRadioButton* rClear4 = nullptr;
    QPushButton* btnNext3 = nullptr;
    QPushButton* btnNext4 = nullptr;
    QRadioButton* rSele51 = nullptr;
    QRadioButton* rSele52 = nullptr;
    QPushButton* btnNext5 = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    QLabel* m_title = nullptr;
    QLabel* m_footnote = nullptr;
    std::vector<QLabel*> m_steps;
    QGridLayout* m_setupGrid = nullptr;
};

TF_Guide* F_Guide();
