#pragma once
#include <QString>

#include "platform/FormBase.h"

class DataGrid;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class SqlRowModel;

// The picker of document remarks "单据备注信息设置": the frequently used remarks (jxc_djbz) and the
// oldest purchase-receipt notes. The opener sets argCaller to its kind and shows it modally; "确定"
// writes the chosen text into the remark field that kind registered (nothing for an unknown kind).
class TF_Djbz : public FormBase {
    Q_OBJECT
public:
    explicit TF_Djbz(QWidget* parent = nullptr);

    void FormActivate() override;
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnOKClick();

    QTabWidget* pageControl = nullptr;
    DataGrid* cxGrid1 = nullptr;  // "单据常用备注信息"
    DataGrid* cxGrid2 = nullptr;  // "单据备注录入历史"
    QPushButton* btnAdd = nullptr;
    QPushButton* btnModi = nullptr;
    QPushButton* btnDele = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    SqlRowModel* Q_Djbz = nullptr;
    SqlRowModel* Q_DjbzLs = nullptr;

protected:
    void onSaveKey() override;
    void done(int result) override;

private:
    void editRemark(const QString& flag);
};

TF_Djbz* F_Djbz();

namespace RemarkPicker {
// The remark field (a line edit or an editable combo) a caller kind writes into; a window registers
// its own when it is built. A destroyed field is forgotten.
void RegisterField(const QString& caller, QWidget* field);
// Opens the picker for `caller` (argCaller is restored afterwards).
void Pick(const QString& caller);
}  // namespace RemarkPicker
