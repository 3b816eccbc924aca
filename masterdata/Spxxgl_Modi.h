#pragma once
#include "masterdata/GoodsEditor.h"

// 修改商品: edits the goods focused in the goods list. Its code is locked while a purchase line or a
// stock row uses it; saving carries the renames into the ledger rows that still hold the old text.
class TF_Spxxgl_Modi : public GoodsEditor {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Modi(QWidget* parent = nullptr);
    void FormActivate() override;
    // Loads goods `id` (activation loads the list's focused goods).
    void loadGoods(int id);

protected:
    void save(const GoodsEntry& e) override;
    void pictureMainClick() override;
    void takePhoto() override;
    QString clearablePhoto() const override;
};

TF_Spxxgl_Modi* F_Spxxgl_Modi();
