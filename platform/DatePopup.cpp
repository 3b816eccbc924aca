/*
 * Tells changes made through a date field's calendar apart from changes made elsewhere. Each
 * dateChanged signal reaches a watch object, which passes the change on at once when the calendar
 * is closed, and only remembers it in m_pending while the calendar is showing. The calendar's Hide
 * event then starts a zero timer that delivers the remembered change once.
 */
#include "platform/DatePopup.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <exception>

#include "platform/GuardedConnect.h"

namespace {

// Watches the pop-up for its closing and hands a change it made over once it is gone.
class PopupWatch : public QObject {
public:
    PopupWatch(QDateEdit* field, QObject* context, std::function<void(bool)> changed)
        : QObject(context), m_field(field), m_changed(std::move(changed)) {}

    void dateChanged() {
        if (QWidget* popup = this->popup(); popup && popup->isVisible()) {
            m_pending = true;
            return;
        }
        m_pending = false;
        m_changed(false);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide && m_pending && watched == popup()) {
            // Queued: the pop-up still sets its date as it closes.
            QTimer::singleShot(0, this, [this] {
                // dateChanged() clears the flag when a change arrives after the hide, so that
                // change is not handed over a second time here.
                if (!m_pending) return;
                m_pending = false;
                try {
                    m_changed(true);
                } catch (const std::exception& e) {
                    Guarded::report(e);
                }
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Found anew at each call, and the event filter is installed the first time a given window
    // turns up. A pending change has already passed through here, so the filter is in place before
    // that pop-up hides.
    QWidget* popup() {
        if (!m_field || !m_field->calendarPopup()) return nullptr;
        QCalendarWidget* calendar = m_field->calendarWidget();
        QWidget* popup = calendar ? calendar->window() : nullptr;
        if (popup && popup != m_watched) {
            popup->installEventFilter(this);
            m_watched = popup;
        }
        return popup;
    }

    QPointer<QDateEdit> m_field;
    QPointer<QWidget> m_watched;
    std::function<void(bool)> m_changed;
    bool m_pending = false;
};

}  // namespace

namespace DatePopup {

void OnDateChanged(QDateEdit* field, QObject* context, std::function<void(bool)> changed) {
    auto* watch = new PopupWatch(field, context, std::move(changed));
    Guarded::connect(field, &QDateEdit::dateChanged, watch, [watch] { watch->dateChanged(); });
}

}  // namespace DatePopup
