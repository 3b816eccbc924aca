#pragma once
#include <QMap>
#include <QString>
#include <memory>

#include "platform/FormBase.h"

class DataGrid;
class NumberEdit;
class PeriodButton;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimeEdit;
class Report;
class SqlRowModel;

// "交班小票": the logged-in cashier's shift counted from the start the till set, the amount to hand
// over, the confirmation that stores and prints the slip, and the earlier hand-overs.
class TF_Posxs_Hb : public FormBase {
    Q_OBJECT
public:
    explicit TF_Posxs_Hb(QWidget* parent = nullptr);
    ~TF_Posxs_Hb() override;

    // The start pickers from the till's shift start ("yyyy-MM-dd HH:mm:ss"), set before showing.
    void setShiftStart(const QString& start);
    void FormActivate() override;
    void btnJbtjClick();
    void btnOKClick();
    void prinJbxp(qint64 id);
    void btnSearch1Click();
    void btn_ChaKanClick();
    void btn_ExportClick();
    // The report the last slip was filled in.
    Report& slipReport() const { return *m_report; }

    QTabWidget* cxPage = nullptr;
    QLabel* aname = nullptr;
    QDateEdit* tsdate = nullptr;
    QTimeEdit* tstime = nullptr;
    QDateEdit* tedate = nullptr;
    QTimeEdit* tetime = nullptr;
    QMap<QString, QLabel*> figureLabels;  // by FigureNames, yjje included
    NumberEdit* tsjje = nullptr;
    QLineEdit* tnote = nullptr;
    QCheckBox* cbPrint = nullptr;
    QDateEdit* tdate1 = nullptr;
    QDateEdit* tdate2 = nullptr;
    PeriodButton* btnPeriod = nullptr;
    QComboBox* comAdmin = nullptr;
    DataGrid* cxGrid1 = nullptr;
    SqlRowModel* Q_Jbgl = nullptr;

protected:
    void onSaveKey() override;
    void onQueryKey() override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void cxPageChange(int index);
    std::unique_ptr<Report> m_report;
};

TF_Posxs_Hb* F_Posxs_Hb();
