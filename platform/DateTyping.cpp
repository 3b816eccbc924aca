#include "platform/DateTyping.h"

#include <QDateTimeEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>

namespace {

const char* const kInstalled = "velmoraDateTyping";

class TypingFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        // A click lands on the field's inner line edit, the keys on the field.
        auto* field = qobject_cast<QDateTimeEdit*>(watched);
        if (!field && event->type() != QEvent::MouseButtonPress) return false;
        switch (event->type()) {
            case QEvent::FocusIn: {
                const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
                m_fromStart = why == Qt::TabFocusReason || why == Qt::BacktabFocusReason;
                m_typing = false;
                m_afterDigit = false;
                break;
            }
            case QEvent::MouseButtonPress:
                m_fromStart = false;
                m_typing = false;
                m_afterDigit = false;
                break;
            case QEvent::KeyPress:
                return keyPressed(field, static_cast<QKeyEvent*>(event));
            default:
                break;
        }
        return false;
    }

private:
    bool keyPressed(QDateTimeEdit* field, QKeyEvent* key) {
        const QString text = key->text();
        const bool plain = !(key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier));
        if (!plain || text.size() != 1) {
            if (key->key() != Qt::Key_Shift) m_afterDigit = false;
            return false;
        }
        const QChar c = text.at(0);
        if (c.isDigit()) {
            startPart(field);
            m_digitPart = field->currentSectionIndex();
            m_typing = true;
            m_afterDigit = true;
            return false;  // Qt types it over the selected part
        }
        if (c == QLatin1Char('-') || c == QLatin1Char('/') || c == QLatin1Char('.')) {
            // A full part has already moved on: the separator typed after it is that same step.
            const bool movedOn = m_afterDigit && field->currentSectionIndex() != m_digitPart;
            if (!movedOn) {
                const int next = field->currentSectionIndex() + 1;
                if (next < field->sectionCount()) field->setSelectedSection(field->sectionAt(next));
            }
            m_typing = true;
            m_afterDigit = false;
            return true;
        }
        m_afterDigit = false;
        return false;
    }

    // The part the next digit types over: a selection of several parts starts at its first; the first
    // digit after entering the field with (Shift+)Tab starts the date, after a click the part clicked.
    void startPart(QDateTimeEdit* field) {
        auto* line = field->findChild<QLineEdit*>();
        if (!line) return;
        const QString selected = line->selectedText();
        const bool severalParts =
            std::any_of(selected.begin(), selected.end(), [](QChar ch) { return !ch.isDigit(); });
        if (severalParts) {
            line->setCursorPosition(line->selectionStart());
            field->setSelectedSection(field->sectionAt(field->currentSectionIndex()));
        } else if (!m_typing && m_fromStart) {
            field->setSelectedSection(field->sectionAt(0));
        } else if (!m_typing && selected.isEmpty()) {
            field->setSelectedSection(field->sectionAt(field->currentSectionIndex()));
        }
    }

    bool m_fromStart = false;   // entered with the keyboard: typing starts at the first part
    bool m_typing = false;      // keys typed since the field was entered or clicked
    bool m_afterDigit = false;  // the last key was a digit, typed into the part m_digitPart
    int m_digitPart = -1;
};

}  // namespace

namespace DateTyping {

void Install(QDateTimeEdit* field) {
    if (!field || field->property(kInstalled).toBool()) return;
    field->setProperty(kInstalled, true);
    auto* filter = new TypingFilter(field);
    field->installEventFilter(filter);
    if (auto* line = field->findChild<QLineEdit*>()) line->installEventFilter(filter);
}

}  // namespace DateTyping
