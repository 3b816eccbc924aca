#pragma once
// "统计月份：" year and month "至" year and month: the month range of the statistics that count months.
#include <QString>

class QBoxLayout;
class QSpinBox;
class QWidget;

class MonthRange {
public:
    // Placed in `bar` from position `at`; the fields get the names nian1, yue1, nian2, yue2 with `suffix`
    // appended.
    MonthRange(QWidget* host, QBoxLayout* bar, int at, const QString& suffix = {});

    QSpinBox* nian1 = nullptr;
    QSpinBox* yue1 = nullptr;
    QSpinBox* nian2 = nullptr;
    QSpinBox* yue2 = nullptr;

    // The whole of the current year: January to December.
    void setThisYear();
    // "yyyy-MM" of the first and last month.
    QString fromMonth() const;
    QString toMonth() const;
    // "yyyy年 MM月" of the first and last month, as the printed reports show them.
    QString fromText() const;
    QString toText() const;
};
