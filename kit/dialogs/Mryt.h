#pragma once
#include "platform/FormBase.h"

class QCheckBox;
class QLabel;
class QPushButton;

// The tip of the day (jxc_mryt): shown at start when jxc_txdisp.t_mryt is "1" and from the help hub.
// Every tip shown becomes the marked one (mr_state "1", mr_rq today), which decides the next start's tip.
class TF_Mryt : public FormBase {
    Q_OBJECT
public:
    explicit TF_Mryt(QWidget* parent = nullptr);

    void FormActivate() override;
    void btnPrevClick();
    void btnNextClick();

    int currentId() const { return m_current; }

    QLabel* lMsg = nullptr;
    QCheckBox* chkDisp = nullptr;
    QPushButton* btnPrev = nullptr;
    QPushButton* btnNext = nullptr;
    QPushButton* btnExit = nullptr;

    // "退出" and Esc: the start flag follows the box.
    void reject() override;

private:
    void showTip(int id);
    void storeStartFlag();

    int m_current = 0;
};

TF_Mryt* F_Mryt();
