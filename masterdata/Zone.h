#pragma once
#include "masterdata/CodeList.h"

// The zones (jxc_zone) suppliers and customers refer to by name.
class TF_Zone : public CodeListDialog {
    Q_OBJECT
public:
    explicit TF_Zone(QWidget* parent = nullptr);
};

TF_Zone* F_Zone();
