#pragma once
#include "platform/FormBase.h"

class QLabel;
class QLineEdit;

// "修改简码" of the supplier list: "保存(F5)" answers "1" in argGoodsSn; the list stores the code.
class TF_Ghsgl_Jm : public FormBase {
    Q_OBJECT
public:
    explicit TF_Ghsgl_Jm(QWidget* parent = nullptr);
    void setSupplier(const QString& name, const QString& shortCode);
    void btnOKClick();

    QLabel* lName = nullptr;
    QLineEdit* tjm = nullptr;
};

TF_Ghsgl_Jm* F_Ghsgl_Jm();
