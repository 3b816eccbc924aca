#pragma once
#include "masterdata/Ywyrz_Add.h"

// "业务员日志" (changing an entry): changes the date and text of the log entry whose id is in Comm::argExtra.
class TF_Ywyrz_Modi : public YwyrzForm {
    Q_OBJECT
public:
    explicit TF_Ywyrz_Modi(QWidget* parent = nullptr);
    void FormActivate() override;
    bool saveValue() override;

private:
    QString m_id;
};

TF_Ywyrz_Modi* F_Ywyrz_Modi();
