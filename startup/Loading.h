#pragma once
#include <QTimer>

#include "platform/FormBase.h"

class QLabel;

// The splash: shown modally at start, it steps its status texts on a timer and closes itself
// (Timings::splashMs for the whole showing).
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
