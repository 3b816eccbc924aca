#pragma once
#include "masterdata/CodeList.h"

// "基本资料设置", tab "客户类型设置": the customer types (jxc_khtype) customers refer to by name.
class TF_Khgl_Type : public CodeListDialog {
    Q_OBJECT
public:
    explicit TF_Khgl_Type(QWidget* parent = nullptr);
};

TF_Khgl_Type* F_Khgl_Type();
