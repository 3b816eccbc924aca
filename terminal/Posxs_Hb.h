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

// The count of a cashier's shift and its hand-over row, without the window.
namespace PosHandOver {

// The figures by the names of their labels (xj, czk, ... zlje2), each as shortest decimal text, "0"
// when nothing counts; yjje is the amount to hand over.
using Figures = QMap<QString, QString>;
// Every figure's label name, in the order of the window.
const QStringList& FigureNames();

// The cashier's sales, till returns, cash in and out and member top-ups whose date text lies between
// `from` ("yyyy-MM-dd": the whole start day counts) and `end` ("yyyy-MM-dd HH:mm:ss"), after the end of
// the cashier's last hand-over in that time when there is one. Top-ups count the money taken, not the
// gifts credited. Returns lower the amount to hand over: I + (T + S - O) + M.
Figures Recount(const QString& cashier, const QString& from, const QString& end);

struct Row {
    QString begin, end;  // "yyyy-MM-dd HH:mm:ss"
    QString cashier;
    Figures figures;
    double handedOver = 0;
    QString note;
};
// Appends the jxc_poshb row and returns its id.
qint64 Store(const Row& row);

// The slip of jxc_poshb row `id`: jbxp58.fr3 on 58 mm paper, else jbxp.fr3; previewed or printed once
// as the receipt settings say. A missing template prints nothing, silently.
void PrintSlip(Report& report, qint64 id);

}  // namespace PosHandOver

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
