#pragma once
#include "kit/QueryFilter.h"

// The customer picker of the sales query's filter: active customers, found by name, short code,
// number, telephone, contact or address; "修改(F9)" edits the customer under the cursor.
class TF_Xsth_Search_KhSele : public PartyPickDialog {
    Q_OBJECT
public:
    explicit TF_Xsth_Search_KhSele(QWidget* parent = nullptr);
};

TF_Xsth_Search_KhSele* F_Xsth_Search_KhSele();
