#pragma once
#include <QString>
#include <array>
#include <vector>

#include "platform/FormBase.h"

class DataGrid;
class MemoryRowModel;
class QChart;
class QChartView;
class QDateEdit;
class QLabel;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QWidget;

// The single-goods analysis: the figures of one goods for this year, month and day.
namespace SpxstjFx {

// One analysis item: caption and its value for the year, the month and the day.
struct Item {
    int number = 0;
    QString caption;
    std::array<double, 3> values{};
};

// Items 1 to 13 of the goods on the day `today`, from the sales and customer returns of the document
// tables (any status, warehouse or operator) read by one aggregate statement; only reads.
std::vector<Item> Analyse(const QString& goodsSn, const QDate& today);

}  // namespace SpxstjFx

// "单品分析": the table of the goods' items 5 to 13 and its sold quantity per day or per month.
// The goods comes in argGoodsSn, its name in the label spmc.
class TF_Spxstj_Fx : public FormBase {
    Q_OBJECT
public:
    explicit TF_Spxstj_Fx(QWidget* parent = nullptr);

    void FormActivate() override;
    // Computes the items and shows those numbered above 4.
    void initFxValue();
    // The day chart over the day panel's period, the month chart over the month panel's months.
    void btnSearch1Click();
    void btnSearch2Click();
    void rRfxClick();
    void rYfxClick();
    QChart* chart() const;

    QLabel* spmc = nullptr;
    QTabWidget* cxPage = nullptr;
    DataGrid* cxGrid1 = nullptr;
    MemoryRowModel* Q_Tjfx = nullptr;
    QRadioButton* rYfx = nullptr;
    QRadioButton* rRfx = nullptr;
    QWidget* pnlDay = nullptr;
    QWidget* pnlMonth = nullptr;
    QDateEdit* tdate1 = nullptr;
    QDateEdit* tdate2 = nullptr;
    QSpinBox* tYear1 = nullptr;
    QSpinBox* tMonth1 = nullptr;
    QSpinBox* tYear2 = nullptr;
    QSpinBox* tMonth2 = nullptr;
    QChartView* DBChart1 = nullptr;

private:
    void cxPageChange();
};

TF_Spxstj_Fx* F_Spxstj_Fx();
