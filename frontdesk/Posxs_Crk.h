#pragma once
#include "kit/ListWindow.h"

// "POS 出入款管理": the cashiers' cash in and out of every till and of the back office, with the
// entry of further movements for a chosen cashier.
class TF_Posxs_Crk : public ListWindow {
    Q_OBJECT
public:
    explicit TF_Posxs_Crk(QWidget* parent = nullptr);

    // "入款" ("r") and "出款" ("c"): the entry dialog, then the list again with its filters.
    void addEntry(const QString& flag);

protected:
    void activated() override;
};

TF_Posxs_Crk* F_Posxs_Crk();
