#pragma once
#include "masterdata/Khgl_Add.h"

// "修改客户": edits the customer whose number the opener put in argExtra.
class TF_Khgl_Modi : public KhForm {
    Q_OBJECT
public:
    explicit TF_Khgl_Modi(QWidget* parent = nullptr);
    void FormActivate() override;
    bool saveValue() override;

private:
    QString m_id, m_sn;
};

TF_Khgl_Modi* F_Khgl_Modi();
