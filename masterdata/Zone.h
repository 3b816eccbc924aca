#pragma once
#include "masterdata/CodeList.h"

// "基本资料设置", tab "所属地区设置": the zones (jxc_zone) suppliers and customers refer to by name.
class TF_Zone : public CodeListDialog {
    Q_OBJECT
public:
    explicit TF_Zone(QWidget* parent = nullptr);
};

TF_Zone* F_Zone();
