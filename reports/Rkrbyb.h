#pragma once
// "入库日报月报": purchase receipts net of returns per supplier and goods, by day and by month, with the
// ledger rows behind the current row below each.
#include "kit/ListWindow.h"

class QSpinBox;

class TF_Rkrbyb : public ListWindow {
    Q_OBJECT
public:
    enum Page { DailyPage = 0, MonthlyPage = 1 };
    explicit TF_Rkrbyb(QWidget* parent = nullptr);

    QSpinBox* nian1 = nullptr;
    QSpinBox* yue1 = nullptr;
    QSpinBox* nian2 = nullptr;
    QSpinBox* yue2 = nullptr;

    void FormActivate() override;
    void btnSearch1Click() { searchPage(DailyPage); }
    void btnSearch2Click() { searchPage(MonthlyPage); }
    // The statements of the two summaries and of the rows behind a summary row.
    QString dailyStatement(ReportSearch& s) const;
    QString monthlyStatement(ReportSearch& s) const;
    QString linesStatement(bool monthly, const SqlRowModel& rows, int row, ReportSearch& s,
                           QString& caption) const;
    // "yyyy-MM" of a year and month field.
    static QString monthBound(const QSpinBox* year, const QSpinBox* month);
    // The lower panel's height for the window's height.
    static int LinesHeight(int windowHeight);

protected:
    void activated() override;
};

TF_Rkrbyb* F_Rkrbyb();
