/*
 * Puts two year fields and two month fields into a caller's bar and turns their values into month
 * strings. The constructor makes the fields and inserts them between two captions, and setThisYear
 * fills them from the shared clock. The text methods read the fields at the moment of the call and
 * keep no copy, so they return both ends as entered.
 */
#include "kit/MonthRange.h"

#include <QBoxLayout>
#include <QLabel>
#include <QSpinBox>

#include "core/state/CommClock.h"

namespace {

// A month reads with two digits, "01" as the statements and captions write it.
class TwoDigitSpin : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    // Changes only what is displayed: the field's value stays a plain number, so 3 shows as "03"
    // and value() still gives 3.
    QString textFromValue(int value) const override {
        return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
    }
};

QSpinBox* monthRangeField(QWidget* host, const QString& name, int low, int high, int width) {
    // The upper limit decides the kind of field: 12 makes a padded month field, while 2099 makes a
    // plain one for the year.
    QSpinBox* s = high == 12 ? new TwoDigitSpin(host) : new QSpinBox(host);
    s->setObjectName(name);
    s->setRange(low, high);
    s->setMinimumWidth(width);
    return s;
}

// Pads to two digits so that "2024-07" sorts before "2024-10" when the strings are compared as
// text.
QString monthDigits(const QSpinBox* month) {
    return QStringLiteral("%1").arg(month->value(), 2, 10, QLatin1Char('0'));
}

}  // namespace

MonthRange::MonthRange(QWidget* host, QBoxLayout* bar, int at, const QString& suffix) {
    nian1 = monthRangeField(host, QStringLiteral("nian1") + suffix, 2000, 2099, 64);
    yue1 = monthRangeField(host, QStringLiteral("yue1") + suffix, 1, 12, 44);
    nian2 = monthRangeField(host, QStringLiteral("nian2") + suffix, 2000, 2099, 64);
    yue2 = monthRangeField(host, QStringLiteral("yue2") + suffix, 1, 12, 44);
    // Each insertion takes the next position, so with `at` = 2 the six widgets stand at 2 to 7, in
    // reading order.
    bar->insertWidget(at++, new QLabel(QStringLiteral("统计月份："), host));
    bar->insertWidget(at++, nian1);
    bar->insertWidget(at++, yue1);
    bar->insertWidget(at++, new QLabel(QStringLiteral("至"), host));
    bar->insertWidget(at++, nian2);
    bar->insertWidget(at, yue2);
}

void MonthRange::setThisYear() {
    // The clock is read once, so both ends get the same year.
    const int year = Comm::Clock::today().year();
    nian1->setValue(year);
    nian2->setValue(year);
    yue1->setValue(1);
    yue2->setValue(12);
}

QString MonthRange::fromMonth() const {
    return QString::number(nian1->value()) + QLatin1Char('-') + monthDigits(yue1);
}
QString MonthRange::toMonth() const {
    return QString::number(nian2->value()) + QLatin1Char('-') + monthDigits(yue2);
}
QString MonthRange::fromText() const {
    return QString::number(nian1->value()) + QStringLiteral("年 ") + monthDigits(yue1) + QStringLiteral("月");
}
QString MonthRange::toText() const {
    return QString::number(nian2->value()) + QStringLiteral("年 ") + monthDigits(yue2) + QStringLiteral("月");
}
