#pragma once
#include "kit/ListWindow.h"

class GoodsClassTree;
class QCheckBox;

// The goods master list: the class tree on the left, the goods of the chosen class on the right.
class TF_Spxxgl : public ListWindow {
    Q_OBJECT
public:
    explicit TF_Spxxgl(QWidget* parent = nullptr);

    void quickSearch() override;
    // Re-reads the class tree (root selected) and the goods.
    void reloadClasses();
    void loadGoods();
    void classClick(int gcKey);
    void deleteGoods();
    void toggleDisabled();
    void batchDisable();
    void setSaleCost(bool on);
    void changeClass();
    void showFocusedClass();
    // The goods editors and the picture viewer (SpxxglEditing.cpp).
    void addGoods();
    void modifyGoods();
    void copyGoods();
    void pasteGoods();
    void viewPicture();
    bool hasCopy() const { return m_copiedId > 0; }

    GoodsClassTree* tree = nullptr;
    QCheckBox* chkDisp = nullptr;

protected:
    void activated() override;

private:
    bool queryMode() const;
    void selectRootQuietly();
    std::vector<int> selectedIds() const;
    void afterDisable();
    QString m_classCode;
    int m_copiedId = 0;  // goods remembered by 复制 for 粘贴
    bool m_pasting = false;
};

TF_Spxxgl* F_Spxxgl();
