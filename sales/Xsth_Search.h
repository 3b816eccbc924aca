#pragma once
#include "kit/QueryFilter.h"

// "高级查询" of the sales query: customer text, document dates, warehouse, operator and goods class.
class TF_Xsth_Search : public QueryFilterDialog {
    Q_OBJECT
public:
    explicit TF_Xsth_Search(QWidget* parent = nullptr);
};

TF_Xsth_Search* F_Xsth_Search();
