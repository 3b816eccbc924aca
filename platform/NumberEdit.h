#pragma once
#include <QLineEdit>

#include "platform/NumberPattern.h"

// The amount and quantity editor: typed as a plain number, shown in its display pattern while it
// does not have the focus ("￥1,234.50"). Decimal places limit what is typed.
class NumberEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit NumberEdit(QWidget* parent = nullptr);

    double value() const { return m_value; }
    // What the field holds now, also while it is being typed (value() follows when editing ends);
    // while the text is the one last shown, the held value itself.
    double typedValue() const;
    void setValue(double value);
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

private:
    void takeTyped();
    void showValue();
    void showText(const QString& text);

    double m_value = 0;
    int m_decimals = 2;
    bool m_negative = true;
    NumberPattern m_pattern;
    QString m_shown;  // the text last shown for m_value
};
