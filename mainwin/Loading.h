#pragma once
#include <QTimer>

#include "platform/FormBase.h"

class QLabel;

// The splash: shown modally at start, it steps its status texts on a timer and closes itself.
class TF_Loading : public FormBase {
    Q_OBJECT
public:
    explicit TF_Loading(QWidget* parent = nullptr);

    // Length of the whole showing in milliseconds (tests shorten it).
    static void setDuration(int ms);
    static int duration();

    void FormActivate() override;

private:
    void step();

    QLabel* m_status = nullptr;
    QTimer m_timer;
    int m_step = 0;
};
