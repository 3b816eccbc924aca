#pragma once
#include "masterdata/Ghsgl_Add.h"

// "修改供货商": edits the supplier whose number the opener put in argExtra.
class TF_Ghsgl_Modi : public GhsForm {
    Q_OBJECT
public:
    explicit TF_Ghsgl_Modi(QWidget* parent = nullptr);
    void FormActivate() override;
    bool saveValue() override;

    const QString& loadedSn() const { return m_sn; }

private:
    QString m_id, m_sn;
};

TF_Ghsgl_Modi* F_Ghsgl_Modi();
