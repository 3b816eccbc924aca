#pragma once
#include "masterdata/Ckgl_Add.h"

// "修改仓库": modifies the warehouse whose number is in Comm::argExtra (the list's current row).
class TF_Ckgl_Modi : public CkglForm {
    Q_OBJECT
public:
    explicit TF_Ckgl_Modi(QWidget* parent = nullptr);
    void FormActivate() override;
    bool saveValue() override;

private:
    QString m_sn, m_oldName;
};

TF_Ckgl_Modi* F_Ckgl_Modi();
