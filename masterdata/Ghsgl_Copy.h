/*
 * Declares the customer-to-supplier copy dialog and its accessor function.
 */
#pragma once
#include "masterdata/PartnerCopy.h"

// "复制客户资料到供货商信息".
class TF_Ghsgl_Copy : public PartnerCopy {
    Q_OBJECT
public:
    explicit TF_Ghsgl_Copy(QWidget* parent = nullptr);
};

TF_Ghsgl_Copy* F_Ghsgl_Copy();
