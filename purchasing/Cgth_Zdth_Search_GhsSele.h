#pragma once
#include "kit/QueryFilter.h"

// The supplier picker of the purchase query's filter: active suppliers, found by number, name, short
// code, telephone or address; "修改(F9)" edits the supplier under the cursor.
class TF_Cgth_Zdth_Search_GhsSele : public PartyPickDialog {
    Q_OBJECT
public:
    explicit TF_Cgth_Zdth_Search_GhsSele(QWidget* parent = nullptr);
};

TF_Cgth_Zdth_Search_GhsSele* F_Cgth_Zdth_Search_GhsSele();
