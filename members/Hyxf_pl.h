#pragma once
#include "platform/FormBase.h"

class DataGrid;
class MemoryRowModel;
class NumberEdit;
class QCheckBox;
class QLineEdit;
class QPushButton;

// 批量续费: one amount, taken in cash, for every ticked member, each member its own payment. The
// ticks live in this window only (all clear at opening), so two operators running batches at once
// never credit each other's choice.
class TF_Hyxf_pl : public FormBase {
    Q_OBJECT
public:
    explicit TF_Hyxf_pl(QWidget* parent = nullptr);

    void FormActivate() override;
    void btnOKClick();
    void chkAllClick();
    // Ticks or unticks the member of a shown row.
    void toggleRow(int row);
    // The members ticked now, in grid order.
    QStringList ticked() const;

    NumberEdit* edtJe = nullptr;
    NumberEdit* edtSj = nullptr;
    QLineEdit* edtNote = nullptr;
    QCheckBox* chkAll = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;
    DataGrid* cxGrid1 = nullptr;

protected:
    void onQueryKey() override;

private:
    void loadMembers();
    void setAllTicks(bool on);

    MemoryRowModel* m_model = nullptr;
};

TF_Hyxf_pl* F_Hyxf_pl();
