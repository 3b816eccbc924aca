#pragma once
#include "reports/DocQuery.h"

// "销售退货查询": audited sales and customer returns, with the sales by day.
class TF_Xsdjcx : public DocQueryWindow {
    Q_OBJECT
public:
    explicit TF_Xsdjcx(QWidget* parent = nullptr);
};

TF_Xsdjcx* F_Xsdjcx();
