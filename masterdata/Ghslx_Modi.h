#pragma once
#include "masterdata/Ghslx_Add.h"

// "供货商联系记录" (changing one): changes one contact record, set by the account view before showing.
class TF_Ghslx_Modi : public GhslxForm {
    Q_OBJECT
public:
    explicit TF_Ghslx_Modi(QWidget* parent = nullptr);
    void setContact(const QString& id) { m_id = id; }
    void FormActivate() override;
    void saveValue() override;

private:
    QString m_id;
};

TF_Ghslx_Modi* F_Ghslx_Modi();
