#pragma once
#include <QDate>
#include <QString>
#include <functional>

#include "platform/FormBase.h"

class DataGrid;
class QCheckBox;
class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;
class SqlRowModel;

// Closing the books up to a day: the summary rows of jxc_nj, the deletions and the ledgers collapsed
// to one carried row per goods and warehouse, party or account. No widget: tests call it directly.
namespace Settlement {

// The steps report their progress (0..100); a failure anywhere rolls the whole run back.
void Run(const QDate& date, const std::function<void(int)>& progress = {});
// Whether a run on or after `date` is already recorded (the re-settlement question).
bool SettledOnOrAfter(const QDate& date);

}  // namespace Settlement

// "数据结算".
class TF_Nzjs : public FormBase {
    Q_OBJECT
public:
    explicit TF_Nzjs(QWidget* parent = nullptr);

    void FormActivate() override;
    void dateCgChange();
    void btn_ExportClick();
    void btn_OKClick();

    QDateEdit* dateCg = nullptr;
    QLabel* ldate = nullptr;
    QCheckBox* chkBackup = nullptr;
    QPushButton* btn_OK = nullptr;
    QPushButton* btn_Export = nullptr;
    QPushButton* btn_Exit = nullptr;
    QProgressBar* progress = nullptr;
    DataGrid* cxGrid1 = nullptr;

private:
    void openHistory();
    SqlRowModel* Q_Nzjs = nullptr;
};

TF_Nzjs* F_Nzjs();
