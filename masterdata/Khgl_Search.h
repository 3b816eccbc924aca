/*
 * Declares the customer search dialog, a configured PartnerSearchForm.
 */
#pragma once
#include "masterdata/Ghsgl_Search.h"

// "客户查找".
class TF_Khgl_Search : public PartnerSearchForm {
    Q_OBJECT
public:
    explicit TF_Khgl_Search(QWidget* parent = nullptr);
};

TF_Khgl_Search* F_Khgl_Search();
