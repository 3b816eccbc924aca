#pragma once
#include <QString>

#include "platform/FormBase.h"
#include "terminal/PosReturn.h"

class DataGrid;
class NumberEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class SqlRowModel;

// "退货": goods taken back against a till sale. The sale's lines are copied into a new "XT" return as
// soon as the sale is loaded; the cashier drops lines and lowers quantities, the refund dialog splits
// the refund over the tenders and the confirmation books, posts and (when asked) prints the return.
class TF_Posxs_Th : public FormBase {
    Q_OBJECT
public:
    explicit TF_Posxs_Th(QWidget* parent = nullptr);

    void FormActivate() override;
    void setPosxsd();
    void openGridViewData(const QString& number);
    void tspbhChange();
    void btnDelClick();
    void btnSlClick();
    void btnOk2Click();
    void btnExit2Click();
    // The confirmation (F5); true when the return was booked.
    bool btnOkClick();
    void btnExitClick();
    void reject() override;

    QString returnNo;
    PosReturn::Sale kept;  // of the sale loaded, cleared on activation

    QLabel* gldjh = nullptr;
    QLineEdit* txsdh = nullptr;
    QLabel* pos_xsrq = nullptr;
    QLabel* hy_bh = nullptr;
    QLineEdit* tspbh = nullptr;
    QPushButton* btnDel = nullptr;
    QPushButton* btnSl = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnExit = nullptr;
    DataGrid* cxGrid1 = nullptr;
    SqlRowModel* Q_Posth = nullptr;
    QFrame* RzPanel_Sl = nullptr;
    QLabel* lSlName = nullptr;
    QLabel* lYsl = nullptr;
    NumberEdit* txsl = nullptr;
    QPushButton* btnOk2 = nullptr;
    QPushButton* btnExit2 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether the return has lines of this operator.
    bool hasLines() const;
    // The new empty return: a fresh number, its leftover lines gone, the fields emptied.
    void startReturn();
    void deleteLines();
};

TF_Posxs_Th* F_Posxs_Th();
