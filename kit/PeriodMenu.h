#pragma once
// The period presets every query window offers beside its two dates.
#include <QDate>
#include <QToolButton>

class QDateEdit;

namespace Period {

enum class Preset {
    Today,
    Yesterday,
    DayBefore,
    LastSevenDays,
    LastMonthToToday,
    ThisMonth,
    LastMonth,
    AllTime
};

struct Range {
    QDate from;
    QDate to;
};

// The dates of a preset seen from `today`; the ranking's variant ends "最近一月" yesterday.
Range Of(Preset preset, const QDate& today, bool monthEndsYesterday = false);

}  // namespace Period

// A drop-down button with the presets ("今天(&T)" .. "所有时间(&A)"): a choice sets the two date
// fields from Comm's clock and then reports it, so the window searches. It gives both fields the
// day format "yyyy-MM-dd" and a calendar.
class PeriodButton : public QToolButton {
    Q_OBJECT
public:
    PeriodButton(QDateEdit* from, QDateEdit* to, QWidget* parent = nullptr);

    void choose(Period::Preset preset);
    void setMonthEndsYesterday(bool on) { m_monthEndsYesterday = on; }

signals:
    void chosen();

private:
    QDateEdit* m_from;
    QDateEdit* m_to;
    bool m_monthEndsYesterday = false;
};
