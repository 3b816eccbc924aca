#pragma once
#include <QTimer>

#include "platform/FormBase.h"

class QLabel;

// "Velmora用品进销存管理系统" (after the maker's short name): the splash: shown modally at start, it steps
// its status texts on a timer and closes itself (Timings::splashMs for the whole showing).
class TF_Loading : public FormBase {
    Q_OBJECT
public:
    explicit TF_Loading(QWidget* parent = nullptr);

    void FormActivate() override;

private:
    void step();

    QLabel* m_status = nullptr;
    QTimer m_timer;
    int m_step = 0;
};
