#pragma once
#include "masterdata/CodeList.h"

// The customer types (jxc_khtype) customers refer to by name.
class TF_Khgl_Type : public CodeListDialog {
    Q_OBJECT
public:
    explicit TF_Khgl_Type(QWidget* parent = nullptr);
};

TF_Khgl_Type* F_Khgl_Type();
