/*
 * Runs a piece of work once, after a window's first show. An event filter on the window waits for
 * the Show event, detaches itself and queues the steps for the next pass of the event loop.
 */
#include "platform/FirstShow.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include "platform/GuardedConnect.h"

namespace {
class FirstShowWatch : public QObject {
public:
    FirstShowWatch(QWidget* window, std::function<void()> steps)
        : QObject(window), m_window(window), m_steps(std::move(steps)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window && event->type() == QEvent::Show) {
            m_window->removeEventFilter(this);
            // The steps move into the timer's closure because this object is about to be deleted.
            // With the window as context, they are dropped if it is destroyed first.
            QTimer::singleShot(0, m_window, [steps = std::move(m_steps)] {
                try {
                    steps();
                } catch (const std::exception& e) {
                    Guarded::report(e);
                }
            });
            deleteLater();
        }
        return false;
    }

private:
    QWidget* m_window;
    std::function<void()> m_steps;
};
}  // namespace

namespace FirstShow {
void Then(QWidget* window, std::function<void()> steps) { new FirstShowWatch(window, std::move(steps)); }
}  // namespace FirstShow
