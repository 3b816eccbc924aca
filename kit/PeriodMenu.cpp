/*
 * Turns a preset into a pair of dates and offers the presets as a button's menu. Of does the date
 * arithmetic from the day it is given and reads no clock itself; PeriodButton::choose supplies the
 * day, writes the result into the two date fields it was given and then emits chosen.
 */
#include "kit/PeriodMenu.h"

#include <QDateEdit>
#include <QMenu>

#include "core/state/CommClock.h"

namespace Period {

Range Of(Preset preset, const QDate& today, bool monthEndsYesterday) {
    // Both month presets count from the first of the month, so month lengths need no table: on 15
    // March 2024 these are 1 March and 1 February, and the day before 1 March closes last month at
    // 29 February.
    const QDate monthStart(today.year(), today.month(), 1);
    const QDate lastMonthStart = monthStart.addMonths(-1);
    switch (preset) {
        case Preset::Today:
            return {today, today};
        case Preset::Yesterday:
            return {today.addDays(-1), today.addDays(-1)};
        case Preset::DayBefore:
            return {today.addDays(-2), today.addDays(-2)};
        case Preset::LastSevenDays:
            return {today.addDays(-7), today};
        case Preset::LastMonthToToday:
            // With the variant on, 15 March gives 1 February to 14 March; on 1 March it gives
            // exactly the whole of February.
            return {lastMonthStart, monthEndsYesterday ? today.addDays(-1) : today};
        case Preset::ThisMonth:
            return {monthStart, today};
        case Preset::LastMonth:
            return {lastMonthStart, monthStart.addDays(-1)};
        case Preset::AllTime:
            break;
    }
    return {QDate(2000, 1, 1), QDate(9999, 12, 31)};
}

}  // namespace Period

PeriodButton::PeriodButton(QDateEdit* from, QDateEdit* to, QWidget* parent)
    : QToolButton(parent), m_from(from), m_to(to) {
    setObjectName(QStringLiteral("btnPeriod"));
    // Both fields show whole days and reach the last day of "所有时间".
    for (QDateEdit* d : {from, to}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
        d->setMaximumDate(QDate(9999, 12, 31));
    }
    setArrowType(Qt::DownArrow);
    setToolTip(QStringLiteral("常用时间段"));
    // One press opens the menu, as the button has no action of its own.
    setPopupMode(QToolButton::InstantPopup);
    // setMenu does not take ownership, so the button is made the menu's parent and deletes it.
    auto* menu = new QMenu(this);
    const struct {
        const char* caption;
        Period::Preset preset;
    } items[] = {
        {"今天(&T)", Period::Preset::Today},
        {"昨天(&U)", Period::Preset::Yesterday},
        {"前天(&V)", Period::Preset::DayBefore},
        {"最近七天(&W)", Period::Preset::LastSevenDays},
        {"最近一月(&X)", Period::Preset::LastMonthToToday},
        {"本月(&Y)", Period::Preset::ThisMonth},
        {"上月(&Z)", Period::Preset::LastMonth},
        {"所有时间(&A)", Period::Preset::AllTime},
    };
    for (const auto& item : items) {
        // The lambda copies the preset, because the table of items is gone once the constructor
        // returns.
        const Period::Preset preset = item.preset;
        // The lines split the menu into single days, spans that reach back from today, and months
        // with the unlimited range.
        if (preset == Period::Preset::LastSevenDays || preset == Period::Preset::ThisMonth)
            menu->addSeparator();
        connect(menu->addAction(QString::fromUtf8(item.caption)), &QAction::triggered, this,
                [this, preset] { choose(preset); });
    }
    setMenu(menu);
}

void PeriodButton::choose(Period::Preset preset) {
    // Both fields are set before chosen() is emitted, so a connected search reads the new pair. A
    // listener on the first field's own change signal would still see the old end date.
    const Period::Range r = Period::Of(preset, Comm::Clock::today(), m_monthEndsYesterday);
    m_from->setDate(r.from);
    m_to->setDate(r.to);
    emit chosen();
}

#include "moc_PeriodMenu.cpp"
