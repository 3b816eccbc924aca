#pragma once
#include <QDialog>
#include <QElapsedTimer>
#include <QString>

class QLabel;
class QTimer;

// "系统提示": the toast: a small frameless window that slides up at the bottom right of the screen's work
// area, stays there for a while, slides down and closes itself. It never blocks: the caller sets `tipMsg` and
// calls show(). Its lengths come from Timings.
class TF_Tips : public QDialog {
    Q_OBJECT
public:
    explicit TF_Tips(QWidget* parent = nullptr);

    QString tipMsg;
    QLabel* Label1 = nullptr;
    QTimer* Timer1 = nullptr;  // slides up, then holds
    QTimer* Timer2 = nullptr;  // slides down

    void FormActivate();
    void Timer1Timer();
    void Timer2Timer();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QRect workArea() const;
    void placeAt(int top);

    int m_phase = 1;
    int m_step = 2;
    int m_extraTicks = 0;
    QElapsedTimer m_held;
};

// The toast, created on first use and kept for the run.
TF_Tips* F_Tips();
