#pragma once
#include <QString>

#include "platform/FormBase.h"

class DataGrid;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SqlRowModel;

// "计次卡消费": the member's count-card lines with uses left. The operator ticks lines and types how
// many uses each takes now (both stored on the line at once, so they wait for the next opening when
// the window closes), and confirms: the uses become one front-desk sale paid with uses. The member is
// the counter's, in argMode.
class TF_Qtxs_Jc : public FormBase {
    Q_OBJECT
public:
    explicit TF_Qtxs_Jc(QWidget* parent = nullptr);

    void FormActivate() override;
    void btnOKClick();  // 确定(F5)
    // The tick of a listed line turned over; the focus goes to its count when it is ticked.
    void toggleTick(int row);
    // The count typed on a line: stored when it is a whole number within the uses left.
    bool takeCount(int row, const QString& typed);

    // The number of the consumption the last confirmation wrote; empty until then.
    QString lastNumber;

    QLabel* lHybh = nullptr;
    QLabel* lHyname = nullptr;
    QLabel* lHyfl = nullptr;
    DataGrid* cxGrid1 = nullptr;
    SqlRowModel* Q_Hyjc = nullptr;
    QLineEdit* tnote = nullptr;
    QCheckBox* chkrin = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;

private:
    void loadLines(qint64 keepId = 0);
    void followRow();
    qint64 rowId(int row) const;

    QString m_memberSn;
};

TF_Qtxs_Jc* F_Qtxs_Jc();
