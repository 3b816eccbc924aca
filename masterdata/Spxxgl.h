#pragma once
#include "kit/ListWindow.h"

class GoodsClassTree;
class QCheckBox;
class QLabel;
class Report;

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
    // Price labels from report/goodsprice.fr3: the focused goods, or every goods of the search text
    // or else of exactly the current class. False (after a message) when the template is missing.
    bool preparePriceLabels(Report& report, bool all);
    void printPriceLabels(bool all);
    // The built-in goods list report of the listed goods, the current class in `goodsclass`.
    void prepareGoodsReport(Report& report);
    void printGoodsReport();
    // While "单击显示图片" is ticked a clicked row shows picture/<code>.jpg, or hides the preview.
    void showPicture(int row);

    GoodsClassTree* tree = nullptr;
    QCheckBox* chkDisp = nullptr;
    QCheckBox* chkPic = nullptr;
    QLabel* Image_Pic = nullptr;

protected:
    void activated() override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool queryMode() const;
    void selectRootQuietly();
    std::vector<int> selectedIds() const;
    void afterDisable();
    void placePreview();
    QString searchText() const;
    QString m_classCode;
    int m_copiedId = 0;  // goods remembered by 复制 for 粘贴
    bool m_pasting = false;
};

TF_Spxxgl* F_Spxxgl();
