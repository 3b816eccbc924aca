#pragma once
#include <memory>

#include "kit/ListWindow.h"

class Report;

// "补打当天小票": the sales of a period, newest first, of every channel and operator, with the lines of the
// chosen one below; F5, "打印F5" or a double click prints its receipt again.
class TF_Posxs_Dyxp : public ListWindow {
    Q_OBJECT
public:
    explicit TF_Posxs_Dyxp(QWidget* parent = nullptr);
    ~TF_Posxs_Dyxp() override;

    // Both dates today, then the search.
    void FormActivate() override;
    // One copy of the current sale's receipt; nothing without rows.
    void btn_PrinClick();

protected:
    void onSaveKey() override;

private:
    std::unique_ptr<Report> m_report;
};

TF_Posxs_Dyxp* F_Posxs_Dyxp();
