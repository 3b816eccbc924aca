#pragma once
#include <QString>

#include "platform/FormBase.h"

class QLineEdit;
class QPushButton;

// "增加常用备注信息" / "修改常用备注信息": adds or renames one frequently used document remark (jxc_djbz).
// The remark picker sets `btnFlag` ("1" add, "2" rename) and, to rename, `djSn`: the number of its
// current remark; then shows it modally and reloads its list.
class TF_Djbz_Add : public FormBase {
    Q_OBJECT
public:
    explicit TF_Djbz_Add(QWidget* parent = nullptr);

    QString btnFlag = QStringLiteral("1");
    QString djSn;

    void FormActivate() override;
    void btnSaveClick();

    QLineEdit* tname = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnExit = nullptr;

protected:
    void onSaveKey() override;
};

// The dialog, created on first use and kept for the run.
TF_Djbz_Add* F_Djbz_Add();
