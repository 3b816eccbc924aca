#pragma once
#include "masterdata/CodeList.h"

// "基本资料设置", tab "供货商类型设置": the supplier types (jxc_ghstype) suppliers refer to by name.
class TF_Ghsgl_Type : public CodeListDialog {
    Q_OBJECT
public:
    explicit TF_Ghsgl_Type(QWidget* parent = nullptr);
};

TF_Ghsgl_Type* F_Ghsgl_Type();
