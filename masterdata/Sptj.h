#pragma once
#include <QString>

#include "platform/FormBase.h"

class DataGrid;
class GoodsClassTree;
class PeriodButton;
class QAction;
class QDateEdit;
class QLineEdit;
class QMenu;
class QTabWidget;
class SqlRowModel;
namespace ListReport {
struct Data;
}

// 商品调价: the goods in use by class with what every kind of customer pays for the focused one, the
// price editor, and the price-change log.
class TF_Sptj : public FormBase {
    Q_OBJECT
public:
    explicit TF_Sptj(QWidget* parent = nullptr);
    void FormActivate() override;

    // Goods tab.
    void loadGoods();
    void applyFilter();
    void classNameEdited();
    void buildDetail();
    void btnTjClick();
    void showGoodsLog();
    // Log tab.
    void tabChanged(int index);
    void btnSearchClick();
    void btnPrintClick();
    void btnExportClick();
    // The log as the built-in report prints it.
    ListReport::Data logReport() const;

    QTabWidget* tabs = nullptr;
    GoodsClassTree* tree = nullptr;
    QLineEdit* tClass = nullptr;
    QLineEdit* tkey = nullptr;
    DataGrid* gridGoods = nullptr;
    DataGrid* gridDetail = nullptr;
    SqlRowModel* Q_Sptj = nullptr;
    SqlRowModel* Q_Sptjmx = nullptr;
    QMenu* popup = nullptr;
    QAction* actLog = nullptr;
    QAction* actSpecial = nullptr;
    QAction* actDisabled = nullptr;

    QDateEdit* tdate1 = nullptr;
    QDateEdit* tdate2 = nullptr;
    PeriodButton* period = nullptr;
    QLineEdit* tgkey = nullptr;
    DataGrid* gridLog = nullptr;
    SqlRowModel* Q_Sptjcx = nullptr;

protected:
    void onQueryKey() override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString focusedGoods() const;
    bool m_fromGoods = false;  // the log tab was opened for the focused goods
    QString m_classCode;
};

TF_Sptj* F_Sptj();
