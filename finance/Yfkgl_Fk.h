#pragma once
#include "kit/dialogs/DocSettle.h"

// "单据付款": money paid to the supplier for one audited purchase receipt (CJ) or return (CT), whose
// number the opener puts into argGoodsSn. Showing it puts the document's supplier into argGhsSn.
class TF_Yfkgl_Fk : public DocSettleDialog {
    Q_OBJECT
public:
    explicit TF_Yfkgl_Fk(QWidget* parent = nullptr);

    void FormActivate() override;
};

TF_Yfkgl_Fk* F_Yfkgl_Fk();
