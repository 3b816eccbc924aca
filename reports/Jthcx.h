#pragma once
#include "reports/DocQuery.h"

// "进退货查询": audited purchase receipts and returns.
class TF_Jthcx : public DocQueryWindow {
    Q_OBJECT
public:
    explicit TF_Jthcx(QWidget* parent = nullptr);
};

TF_Jthcx* F_Jthcx();
