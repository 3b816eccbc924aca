#pragma once
#include <QString>
#include <map>

#include "kit/doc/PickTarget.h"
#include "platform/FormBase.h"

class DataGrid;
class NumberEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class SqlRowModel;

// "增加消费": one consumption of the member the counter shows. The basket fills through the counter's
// goods picker and its lines are corrected or deleted here; the operator picks the warehouse, the
// staff member and a remark, may lower or round the total, and confirms. Nothing is written before the
// payment window answers "paid": then the whole sale (lines, audited header, settlement, posting) is
// written at once, the member is messaged and the receipt printed. Created for each sale and freed.
class TF_Qtxs_Add : public FormBase, public PickTarget {
    Q_OBJECT
public:
    explicit TF_Qtxs_Add(QWidget* parent = nullptr);

    // The member shown at the counter, and whether the counter checked the member's password (picked
    // from the list); set before showing.
    void setMember(const QString& hySn, bool passwordChecked);

    void FormActivate() override;
    void btnAddClick();    // 添加商品(F8)
    void btnModiClick();   // 修改(F9)
    void btnDeleClick();   // 删除(Del)
    void btnNoteClick();   // the remark picker
    void btnOKClick();     // 确定(F5)
    void refreshBasket();  // the basket read again and the totals that follow it

    // The number of the sale written by the last confirmation; empty until then.
    QString deskSaleNo;

    std::map<QString, QLabel*> shown;  // member data by column ("hy_bh", ... "hl_zk")
    DataGrid* cxGrid1 = nullptr;       // the basket
    SqlRowModel* Q_Spxf4 = nullptr;
    NumberEdit* thjje = nullptr;  // 金额合计
    NumberEdit* tjf = nullptr;    // 元积一分
    QLabel* labelJf = nullptr;
    QComboBox* comCk = nullptr;
    QComboBox* comUser = nullptr;
    QComboBox* comNote = nullptr;
    QPushButton* btnNote = nullptr;
    QCheckBox* chkXp = nullptr;
    QSpinBox* txp = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnModi = nullptr;
    QPushButton* btnDele = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;

    // ---- PickTarget: the goods picker fills the basket ----
    bool pickPending() const override { return false; }
    QString pickNumber() const override { return {}; }
    QString pickDate() const override;
    QString pickWarehouse() const override;
    QString pickParty() const override { return m_memberSn; }
    bool pickHolds(const QString& goodsSn) const override;
    QString numberForPickedLines() override { return m_memberSn; }
    // The picks become the basket: the member is stamped on them.
    void copyPicked(const QString& number, const ScratchScope& scope, const PickColumns& columns) override;
    void picked(const QString&) override { refreshBasket(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showPointsEstimate();
    qint64 currentRowId() const;

    QString m_memberSn;
    bool m_passwordChecked = false;
    bool m_hasPassword = false;
};
