/*
 * Declares the supplier-to-customer copy dialog, a PartnerCopy with its own settings.
 */
#pragma once
#include "masterdata/PartnerCopy.h"

// "复制供货商信息到客户资料".
class TF_Khgl_Copy : public PartnerCopy {
    Q_OBJECT
public:
    explicit TF_Khgl_Copy(QWidget* parent = nullptr);
};

TF_Khgl_Copy* F_Khgl_Copy();
