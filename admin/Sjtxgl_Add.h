#pragma once
#include "platform/FormBase.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QuickPicker;

// The one layout of the add and modify dialogs of a goods reminder: the goods with its quick picker,
// the text, the kind with the time fields of that kind, and the target operator.
class ReminderForm : public FormBase {
    Q_OBJECT
public:
    explicit ReminderForm(QWidget* parent = nullptr);

    // Checks, then writes the row and closes; a refused check leaves the dialog open.
    void btnOKClick();
    // Picks the picker's current goods.
    void takeGoods(int row);
    // The stored time of the chosen kind.
    QString timeText() const;
    int kind() const;

    QString goodsSn;  // the goods picked
    QLineEdit* tname = nullptr;
    QPushButton* btnGoods = nullptr;
    QuickPicker* pnlGoods = nullptr;
    QLineEdit* tnote = nullptr;
    QComboBox* comTxfs = nullptr;
    QComboBox* comAdmin = nullptr;
    QStackedWidget* pnlTime = nullptr;
    QDateEdit* tdate = nullptr;
    QCheckBox* chk[7] = {};  // chk1 .. chk7, Monday .. Sunday
    QComboBox* comYue = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    void reject() override;  // Esc hides an open picker first

protected:
    void onSaveKey() override;
    void fillTargets();
    // Sets the kind and its time fields from a stored time.
    void showTime(int kind, const QString& txSj);
    virtual void saveValue() = 0;
};

// "添加商品提醒".
class TF_Sjtxgl_Add : public ReminderForm {
    Q_OBJECT
public:
    explicit TF_Sjtxgl_Add(QWidget* parent = nullptr);
    void FormActivate() override;

protected:
    void saveValue() override;
};

TF_Sjtxgl_Add* F_Sjtxgl_Add();
