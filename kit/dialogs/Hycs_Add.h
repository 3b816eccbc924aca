#pragma once
#include <QString>
#include <vector>

#include "platform/FormBase.h"

class NumberEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QuickPicker;

// The fields both count-card line dialogs show: the goods, the amount paid for the uses, the uses
// and a remark.
class CountCardLineForm : public FormBase {
    Q_OBJECT
public:
    QLineEdit* edtSpbh = nullptr;
    QLabel* lblName = nullptr;
    QLabel* lblDw = nullptr;
    QLabel* lblGgxh = nullptr;
    NumberEdit* edtJe = nullptr;
    NumberEdit* edtCs = nullptr;
    QLineEdit* edtNote = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnExit = nullptr;

protected:
    // `pickable`: the code is typed and picked from the goods list (the "…" button beside it);
    // otherwise it is shown only.
    CountCardLineForm(const char* name, const QString& caption, bool pickable, QWidget* parent);
    // Amount and uses as typed; the refusal for a negative one, shown; false then.
    bool figuresAccepted();
    // Name, unit and model of the goods into their labels.
    void showGoods(const QString& sn, const QString& name, const QString& unit, const QString& model);
    void onSaveKey() override;

public:
    QPushButton* btnSele = nullptr;
};

// 添加计次商品: adds one count-card line of a goods to the operator's scratch lines (jxc_hycstmp); the
// card issue and the count-card top-up open it and reload their line list afterwards.
class TF_Hycs_Add : public CountCardLineForm {
    Q_OBJECT
public:
    explicit TF_Hycs_Add(QWidget* parent = nullptr);

    void FormActivate() override;
    void btnSaveClick();
    // The goods list over the dialog, narrowed to the goods whose short code, name or code contain it.
    void searchGoods(const QString& text);

    QuickPicker* pnlGoods = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    void takeGoods(int row);
    void placePanel();

    QString m_picked;  // the code last taken from the list
};

TF_Hycs_Add* F_Hycs_Add();

class DataGrid;
class SqlRowModel;
struct GridColumn;

// The operator's scratch count-card lines as the card issue and the count-card top-up list and edit
// them: "增加" (TF_Hycs_Add), "修改" (TF_Hycs_Modi on the grid's current line) and "删除" (asked).
namespace CountCardScratch {
// "商品编号", "计次商品", "添加日期", "续费金额", "使用次数", "操作员", "备注" (id hidden).
std::vector<GridColumn> Columns();
// The operator's lines whose goods exist, oldest first.
void Load(SqlRowModel* model);
void Clear();
// Each opens its dialog or question and reloads `model`; nothing without a current line.
void Add(SqlRowModel* model);
void Modify(DataGrid* grid, SqlRowModel* model);
void Delete(DataGrid* grid, SqlRowModel* model);
}  // namespace CountCardScratch
