#pragma once
#include "masterdata/GoodsEditor.h"

// 增加商品: new goods, from the goods list (argDocKind "spxxgl", argContext = the id of goods to copy)
// or from a purchase receipt (argDocKind "cgjh": no opening stock; after a save argGoodsSn holds the
// new code, argFlag the opening quantity, and the dialog closes).
class TF_Spxxgl_Add : public GoodsEditor {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Add(QWidget* parent = nullptr);
    void FormActivate() override;
    void browsePicture() override;

    // The camera photo taken for these goods before they had a code; empty when none.
    QString cameraPhoto() const { return m_cameraPhoto; }

protected:
    void save(const GoodsEntry& e) override;
    void classTaken() override;
    void pictureMainClick() override;
    void takePhoto() override;
    QString clearablePhoto() const override;

private:
    bool purchaseMode() const;
    void copyGoods(int id);
    void nextGoodsOfClass();
    void newCodeForClass();
    QString m_cameraPhoto;
};

TF_Spxxgl_Add* F_Spxxgl_Add();
