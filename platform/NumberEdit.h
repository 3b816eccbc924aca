#pragma once
#include <QLineEdit>

#include "platform/NumberPattern.h"

// The amount and quantity editor: typed as a plain number, shown in its display pattern while it
// does not have the focus ("￥1,234.50"). Decimal places limit what is typed.
//
// It holds one value. What the person typed is taken once (Enter, leaving the field, or a read);
// the text the field shows for its value is never parsed back, so a pattern the parser cannot read
// never turns a figure into 0, and a read-only field visited and left keeps its value.
class NumberEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit NumberEdit(QWidget* parent = nullptr);

    // The figure the person sees: the typed one while typing has not been taken yet.
    double value() const;
    void setValue(double value);
    // Takes what was typed into the held value (emits valueChanged when it differs).
    void takeTyped();
    int decimals() const { return m_decimals; }
    void setDecimals(int decimals);
    // Off: the minus key is discarded (quantities that cannot be negative).
    void setNegativeAllowed(bool allowed);
    const NumberPattern& displayPattern() const { return m_pattern; }
    void setDisplayPattern(const QString& pattern);

signals:
    void valueChanged(double value);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool typedPending() const { return text() != m_shown; }
    static double parseTyped(const QString& text);
    void showValue();
    void showText(const QString& text);

    double m_value = 0;
    int m_decimals = 2;
    bool m_negative = true;
    bool m_selectOnRelease = false;
    NumberPattern m_pattern;
    QString m_shown;  // the text last shown for m_value
};
