#pragma once
#include <QString>
#include <map>

#include "kit/doc/PickTarget.h"
#include "platform/FormBase.h"

class DataGrid;
class GoodsPicker;
class NumberEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class SqlRowModel;

// The counter's basket windows for one member, the sale and the return: the member's data, the basket
// that fills through a goods picker and is corrected or deleted here, the amount with the points it
// earns or takes back, the warehouse, the staff member, a remark and the receipt box. Each window adds
// its own confirmation. Created for each use and freed.
class DeskBasketWindow : public FormBase, public PickTarget {
    Q_OBJECT
public:
    // The member shown at the counter, and whether the counter checked the member's password (picked
    // from the list); set before showing.
    void setMember(const QString& hySn, bool passwordChecked);

    void FormActivate() override;
    void btnAddClick();             // 添加商品(F8)
    void btnModiClick();            // 修改(F9)
    void btnDeleClick();            // 删除(Del)
    void btnNoteClick();            // the remark picker
    virtual void btnOKClick() = 0;  // 确定(F5)
    void refreshBasket();           // the basket read again and the totals that follow it

    std::map<QString, QLabel*> shown;  // member data by column ("hy_bh", ... "hl_zk")
    DataGrid* cxGrid1 = nullptr;       // the basket
    SqlRowModel* Q_Spxf4 = nullptr;
    NumberEdit* thjje = nullptr;  // 金额合计
    NumberEdit* tjf = nullptr;    // 元积一分
    QLabel* labelJf = nullptr;
    QComboBox* comCk = nullptr;
    QComboBox* comUser = nullptr;
    QRadioButton* rbXj = nullptr;  // the return's tenders; absent on the sale
    QRadioButton* rbCzk = nullptr;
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
    struct Texts {
        const char* objectName;
        QString caption;
        QString points;          // the points label before its figure: "本次消费共积"
        QString exitCaption;     // "退出(Esc)"
        QString remarkCaller;    // the remark picker's caller name
        bool returning = false;  // a return: the tenders shown, lines never questioned for stock
    };
    DeskBasketWindow(const Texts& texts, QWidget* parent);
    // The goods picker that fills this basket.
    virtual GoodsPicker* picker() const = 0;
    void keyPressEvent(QKeyEvent* event) override;
    void showPointsEstimate();
    qint64 currentRowId() const;

    QString m_memberSn;
    bool m_passwordChecked = false;
    bool m_hasPassword = false;

private:
    Texts m_texts;
};
