#pragma once
#include "platform/FormBase.h"

class QLabel;
class QLineEdit;
class QPushButton;

// "供货商供货情况高级查询": the goods text that narrows the supply and sales pages of the supplier
// accounts. "确定(F5)" leaves "1" in argFlag; the caller reads tkey after it closes.
class TF_WlzwGhs_GhsGh : public FormBase {
    Q_OBJECT
public:
    explicit TF_WlzwGhs_GhsGh(QWidget* parent = nullptr);

    // The conditions the page searches with, shown above the field.
    void prepare(const QString& period, const QString& supplier);
    void FormActivate() override;

    QLabel* lblPeriod = nullptr;
    QLabel* lblSupplier = nullptr;
    QLineEdit* tkey = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;

protected:
    void onSaveKey() override;
};

TF_WlzwGhs_GhsGh* F_WlzwGhs_GhsGh();
