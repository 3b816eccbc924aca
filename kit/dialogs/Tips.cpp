/*
 * Runs a toast through a slide up, a pause and a slide down, driven by two timers that are never
 * meant to run together. Showing the window calls FormActivate, which parks it just below the work
 * area and starts Timer1; Timer1 lifts and holds it, then hands over to Timer2, which lowers and
 * closes it. The text is read from tipMsg at that moment, so it must be set before show().
 */
#include "kit/dialogs/Tips.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "kit/Kept.h"
#include "platform/GuardedConnect.h"
#include "platform/Timings.h"

namespace {
constexpr int kToastWidth = 194;
constexpr int kToastHeight = 76;
// More than the height of 76, so 24 pixels stay free under the resting toast; at 2 pixels a tick
// the rise takes 50 ticks.
constexpr int kToastRise = 100;  // how far above the work area's bottom it stops
}  // namespace

TF_Tips::TF_Tips(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_Tips"));
    setWindowTitle(QStringLiteral("系统提示"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(kToastWidth, kToastHeight);
    setStyleSheet(QStringLiteral("TF_Tips { background: #fffbe6; border: 1px solid #c8a24a; }"));
    auto* box = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("系统提示"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    box->addWidget(title);
    box->addWidget(Label1, 1);

    Timer1 = new QTimer(this);
    Timer2 = new QTimer(this);
    Guarded::connect(Timer1, &QTimer::timeout, this, &TF_Tips::Timer1Timer);
    Guarded::connect(Timer2, &QTimer::timeout, this, &TF_Tips::Timer2Timer);
}

QRect TF_Tips::workArea() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
}

// Whatever the design position: always against the right edge of the work area.
void TF_Tips::placeAt(int top) {
    const QRect area = workArea();
    // On an area 1920 wide starting at 0, x is 1920 - 194 - 1 = 1725, which leaves one pixel free
    // at the right.
    move(area.x() + area.width() - width() - 1, top);
}

void TF_Tips::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

void TF_Tips::FormActivate() {
    Timer2->stop();
    const QRect area = workArea();
    placeAt(area.y() + area.height());
    Label1->setText(tipMsg);
    raise();
    m_phase = 1;
    m_step = 2;
    m_extraTicks = 0;
    Timer1->setInterval(Timings::current().toastTickMs);
    Timer2->setInterval(Timings::current().toastTickMs);
    Timer1->start();
}

// Phase 1 rises, phase 2 waits, phase 3 hands over on the following tick. The wait is measured by
// a clock and not by counting ticks, so late ticks do not add up.
void TF_Tips::Timer1Timer() {
    const QRect area = workArea();
    if (m_phase == 1) {
        placeAt(y() - m_step);
        if (y() <= area.y() + area.height() - kToastRise) {
            m_held.start();
            m_phase = 2;
        }
    } else if (m_phase == 2) {
        if (m_held.elapsed() >= Timings::current().toastHoldMs) m_phase = 3;
    } else {
        Timer1->stop();
        m_phase = 1;
        Timer2->start();
    }
}

void TF_Tips::Timer2Timer() {
    const QRect area = workArea();
    if (y() < area.y() + area.height()) {
        placeAt(y() + m_step);
        return;
    }
    // The first tick at the bottom only counts; the second closes the window.
    if (++m_extraTicks < 2) return;
    Timer2->stop();
    close();
}

TF_Tips* F_Tips() { return Kept<TF_Tips>::get(); }

#include "moc_Tips.cpp"
