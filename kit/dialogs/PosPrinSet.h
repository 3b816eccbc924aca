#pragma once
#include "platform/FormBase.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

// "打印设置": the receipt settings, the single jxc_posprint row both programs share. A save replaces
// the row as a whole in one transaction, so the table is never left without it.
class TF_PosPrinSet : public FormBase {
    Q_OBJECT
public:
    explicit TF_PosPrinSet(QWidget* parent = nullptr);
    void FormActivate() override;
    void btnSaveClick();

    QCheckBox* chkZjdy = nullptr;  // 结账后打印销售单
    QSpinBox* tfs = nullptr;       // copies
    QLineEdit* tbt1 = nullptr;
    QLineEdit* tbt2 = nullptr;
    QLineEdit* tjz1 = nullptr;
    QLineEdit* tjz2 = nullptr;
    QComboBox* comKd = nullptr;    // 58mm (0) / 80mm (1)
    QCheckBox* chkBzxx = nullptr;  // preview first
    // Stored and loaded, shown nowhere: no printing routine applies them.
    QCheckBox* chkZdqz = nullptr;
    QComboBox* comDyfs = nullptr;
    QComboBox* comDyj = nullptr;
    QGroupBox* grpContent = nullptr;
    QCheckBox* chkXfjf = nullptr;
    QCheckBox* chkFkfs = nullptr;
    QCheckBox* chkJedx = nullptr;
    QCheckBox* chkDkqx = nullptr;
    QLineEdit* tkhs = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void onSaveKey() override;
};

TF_PosPrinSet* F_PosPrinSet();
