#include "platform/NumberEdit.h"

#include <QFocusEvent>
#include <QRegularExpressionValidator>

NumberEdit::NumberEdit(QWidget* parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setDecimals(2);
    connect(this, &QLineEdit::editingFinished, this, &NumberEdit::takeTyped);
}

void NumberEdit::setDecimals(int decimals) {
    m_decimals = std::clamp(decimals, 0, 6);
    const QString frac = m_decimals ? QStringLiteral("(\\.\\d{0,%1})?").arg(m_decimals) : QString();
    const QString sign = m_negative ? QStringLiteral("-?") : QString();
    // One validator per field: a change of decimals or sign swaps its pattern instead of stacking validators.
    const QRegularExpression pattern(sign + QStringLiteral("\\d*") + frac);
    if (auto* current = qobject_cast<QRegularExpressionValidator*>(const_cast<QValidator*>(validator())))
        current->setRegularExpression(pattern);
    else
        setValidator(new QRegularExpressionValidator(pattern, this));
    if (!typedPending()) showValue();
}

void NumberEdit::setNegativeAllowed(bool allowed) {
    m_negative = allowed;
    setDecimals(m_decimals);
}

void NumberEdit::setDisplayPattern(const QString& pattern) {
    m_pattern = NumberPattern(pattern);
    if (!typedPending()) showValue();
}

void NumberEdit::setValue(double value) {
    const bool changed = value != m_value;
    m_value = value;
    showValue();
    if (changed) emit valueChanged(m_value);
}

double NumberEdit::parseTyped(const QString& text) {
    // The validator lets only a plain number through; an empty field, "-" or "." stands for 0.
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok ? v : 0;
}

double NumberEdit::value() const { return typedPending() ? parseTyped(text()) : m_value; }

void NumberEdit::takeTyped() {
    if (!typedPending()) return;
    if (isReadOnly()) {
        showValue();
        return;
    }
    const double v = parseTyped(text());
    m_shown = text();  // taken: the same text is not taken again
    if (v == m_value) return;
    m_value = v;
    emit valueChanged(m_value);
}

void NumberEdit::showValue() {
    if (hasFocus()) {
        showText(NumberPattern::format(QString(), m_value));
        return;
    }
    // Not focused: the display pattern (validators do not check programmatic text).
    showText(m_pattern.isEmpty() ? QString::number(m_value, 'f', m_decimals) : m_pattern.format(m_value));
}

void NumberEdit::showText(const QString& text) {
    setText(text);
    m_shown = this->text();  // as the field holds it (a length limit may cut it)
}

void NumberEdit::focusInEvent(QFocusEvent* event) {
    takeTyped();
    showText(NumberPattern::format(QString(), m_value));
    QLineEdit::focusInEvent(event);
    selectAll();
    // A click would put the cursor where it landed and keep the old figure around the typed digits;
    // the first click into the field selects it instead, as Tab does.
    m_selectOnRelease = event->reason() == Qt::MouseFocusReason;
}

void NumberEdit::mouseReleaseEvent(QMouseEvent* event) {
    QLineEdit::mouseReleaseEvent(event);
    if (m_selectOnRelease && !hasSelectedText()) selectAll();
    m_selectOnRelease = false;
}

void NumberEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    takeTyped();
    m_selectOnRelease = false;
    // A popup (context menu) takes the focus only for a while: the typing goes on afterwards.
    if (event->reason() != Qt::PopupFocusReason) showValue();
}

#include "moc_NumberEdit.cpp"
