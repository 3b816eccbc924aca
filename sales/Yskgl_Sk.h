#pragma once
#include "kit/dialogs/DocSettle.h"

// "单据收款": money received from the member for one audited sale (XS) or customer return (XT), whose
// number the opener puts into argGoodsSn; the twin of the purchase documents' payment dialog.
class TF_Yskgl_Sk : public DocSettleDialog {
    Q_OBJECT
public:
    explicit TF_Yskgl_Sk(QWidget* parent = nullptr);
};

// The dialog, created on first use and kept for the run (Kept).
TF_Yskgl_Sk* F_Yskgl_Sk();
