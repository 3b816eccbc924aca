#pragma once
#include <QString>

#include "platform/FormBase.h"

class DataGrid;
class QLabel;
class QPushButton;
class QTabWidget;
class SqlRowModel;

// "计次卡续费": sells the member further count-card lines. The first page shows the member's card and
// lines; the second collects new lines in the operator's scratch lines (emptied at each switch to it and
// on closing), and "保存" takes their total through the charge window and writes the top-up at once.
class TF_Hyxf_Jc : public FormBase {
    Q_OBJECT
public:
    explicit TF_Hyxf_Jc(QWidget* parent = nullptr);

    void FormActivate() override;
    void btnSaveClick();
    // Whether a top-up was saved since the window was shown (the member list reloads then).
    bool saved() const { return m_saved; }

    QString hySn;  // the member, set by the opener

    QTabWidget* pageControl = nullptr;
    QLabel* lblBh = nullptr;
    QLabel* lblName = nullptr;
    QLabel* lblYe = nullptr;
    DataGrid* gridHycs = nullptr;
    SqlRowModel* Q_Hycs = nullptr;
    QPushButton* btnNew = nullptr;
    QPushButton* btnExit = nullptr;
    DataGrid* gridTmp = nullptr;
    SqlRowModel* Q_Hycstmp = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnModi = nullptr;
    QPushButton* btnDele = nullptr;
    QPushButton* btnSave = nullptr;

protected:
    void done(int result) override;

private:
    void loadMember();
    void pageChanged(int index);

    bool m_saved = false;
};

TF_Hyxf_Jc* F_Hyxf_Jc();
