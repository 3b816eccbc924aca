#pragma once
#include "kit/QueryFilter.h"

// "高级查询" of the purchase query: supplier text, document dates, warehouse, operator and goods class.
class TF_Cgth_Zdth_Search : public QueryFilterDialog {
    Q_OBJECT
public:
    explicit TF_Cgth_Zdth_Search(QWidget* parent = nullptr);
};

TF_Cgth_Zdth_Search* F_Cgth_Zdth_Search();
