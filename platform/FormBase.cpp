#include "platform/FormBase.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "platform/DateTyping.h"

namespace {
const char* const kKeepsEnter = "velmoraKeepsEnter";
const char* const kKeepsTab = "velmoraKeepsTab";

template <class Edit>
void tabsLeave(const QWidget* form) {
    for (Edit* e : form->findChildren<Edit*>())
        if (!e->property(kKeepsTab).toBool()) e->setTabChangesFocus(true);
}

bool movesOnWithEnter(QWidget* w) {
    if (!w) return false;
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w))
        return true;  // date edits are spin boxes
    // A check box or a "…" button lies in the typing order too; a push button that clicks on Enter
    // takes the key before the form sees it, so Enter reaching here never skips a click.
    if (qobject_cast<QAbstractButton*>(w)) return true;
    return qobject_cast<QComboBox*>(w->parentWidget()) != nullptr;
}
}  // namespace

FormBase::FormBase(QWidget* parent) : QDialog(parent) {}

void FormBase::keepFocusOnEnter(QWidget* input) { input->setProperty(kKeepsEnter, true); }

void FormBase::keepTabAsText(QWidget* input) {
    input->setProperty(kKeepsTab, true);
    if (auto* plain = qobject_cast<QPlainTextEdit*>(input)) plain->setTabChangesFocus(false);
    if (auto* rich = qobject_cast<QTextEdit*>(input)) rich->setTabChangesFocus(false);
}

void FormBase::showEvent(QShowEvent* event) {
    // Qt's multi-line edits type Tab as text: a note would keep the tab and the focus stay put.
    tabsLeave<QPlainTextEdit>(this);
    tabsLeave<QTextEdit>(this);
    for (QDateTimeEdit* d : findChildren<QDateTimeEdit*>()) DateTyping::Install(d);
    QDialog::showEvent(event);
}

void FormBase::onSaveKey() { clickChild("btnOK"); }

void FormBase::onQueryKey() { clickChild("btnQuery"); }

bool FormBase::clickChild(const char* name) {
    auto* button = findChild<QAbstractButton*>(QString::fromLatin1(name));
    if (!button || !button->isEnabled()) return false;
    button->click();
    return true;
}

void FormBase::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_F5:
            onSaveKey();
            return;
        case Qt::Key_F2:
            onQueryKey();
            return;
        case Qt::Key_Escape:
            reject();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (focusWidget() && focusWidget()->property(kKeepsEnter).toBool()) return;
            if (movesOnWithEnter(focusWidget())) {
                focusNextChild();
                return;
            }
            break;
        default:
            break;
    }
    QDialog::keyPressEvent(event);
}

#include "moc_FormBase.cpp"
