#include "platform/NumberEdit.h"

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
    showValue();
}

void NumberEdit::setNegativeAllowed(bool allowed) {
    m_negative = allowed;
    setDecimals(m_decimals);
}

void NumberEdit::setDisplayPattern(const QString& pattern) {
    m_pattern = NumberPattern(pattern);
    showValue();
}

void NumberEdit::setValue(double value) {
    const bool changed = value != m_value;
    m_value = value;
    showValue();
    if (changed) emit valueChanged(m_value);
}

double NumberEdit::typedValue() const {
    // The text as last shown stands for the held value: "11.31" may show 11.3113, and figures taken
    // from the field must not depend on whether the pattern happens to parse.
    if (text() == m_shown) return m_value;
    bool ok = false;
    const double v = text().toDouble(&ok);
    if (ok) return v;
    return hasFocus() ? 0 : m_value;
}

void NumberEdit::takeTyped() {
    bool ok = false;
    const double v = text().toDouble(&ok);
    if (hasFocus()) {
        if (ok && v != m_value) {
            m_value = v;
            emit valueChanged(m_value);
        }
        return;
    }
    setValue(ok ? v : 0);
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
    showText(NumberPattern::format(QString(), m_value));
    QLineEdit::focusInEvent(event);
    selectAll();
}

void NumberEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    takeTyped();
}

#include "moc_NumberEdit.cpp"
