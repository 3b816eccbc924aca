#pragma once
#include "members/PointsRules.h"
#include "platform/FormBase.h"

class ClassPanel;
class DataGrid;
class FormBuilder;
class GoodsMarkDialog;
class NumberEdit;
class PeriodButton;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class SqlRowModel;

// 会员卡设置: member levels and discount modes, the points rules with the special-points goods, the
// gift goods and the query of redeemed gifts.
class TF_Hyksz : public FormBase {
    Q_OBJECT
public:
    explicit TF_Hyksz(QWidget* parent = nullptr);
    void FormActivate() override;

    // Levels.
    void btnAdd2Click();
    void btnModi2Click();
    void btnDele2Click();
    // Discount modes.
    void btnAdd1Click();
    void btnModi1Click();
    void btnDele1Click();

    void cxPageChange(int index);
    // Points rules and special goods.
    void btnSave1Click();
    void tKeyChange();
    void btnAdd3Click();
    void btnModi3Click();
    void btnDele3Click();
    // Gift goods.
    void tKey3Change();
    void btnAdd4Click();
    void btnModi4Click();
    void btnDele4Click();
    // Redeemed gifts.
    void btnSearch1Click();

    QTabWidget* cxPage = nullptr;
    DataGrid* gridHyfl = nullptr;
    DataGrid* gridHyyh = nullptr;
    SqlRowModel* Q_Hyfl = nullptr;
    SqlRowModel* Q_Hyyh = nullptr;

    // Page "积分设置".
    QLineEdit* tname = nullptr;
    QLineEdit* tKey = nullptr;
    ClassPanel* classPanel = nullptr;
    DataGrid* gridGoods2 = nullptr;
    DataGrid* gridTssp = nullptr;
    SqlRowModel* Q_Goods2 = nullptr;
    SqlRowModel* Q_Tssp = nullptr;
    QComboBox* comJfgz = nullptr;
    NumberEdit* tmfje = nullptr;
    NumberEdit* tjsrjf = nullptr;
    NumberEdit* tjsrjl = nullptr;
    QDateEdit* tdbrq1 = nullptr;
    QDateEdit* tdbrq2 = nullptr;
    NumberEdit* tdbjf = nullptr;
    QComboBox* comSrjflx = nullptr;
    NumberEdit* tsrjfts = nullptr;
    NumberEdit* tsrjfbs = nullptr;
    QCheckBox* chkYelj = nullptr;
    QComboBox* comHyr = nullptr;
    QComboBox* comHyrmy1 = nullptr;
    QComboBox* comHyrmy2 = nullptr;
    QDateEdit* thyr1 = nullptr;
    QDateEdit* thyr2 = nullptr;
    NumberEdit* thyrzk = nullptr;
    QPushButton* btnSave1 = nullptr;
    // Page "赠品设置".
    QLineEdit* tKey3 = nullptr;
    DataGrid* gridGoods3 = nullptr;
    DataGrid* gridZp = nullptr;
    SqlRowModel* Q_Goods3 = nullptr;
    SqlRowModel* Q_Zpsp = nullptr;
    // Page "赠品查询".
    QDateEdit* tdate1 = nullptr;
    QDateEdit* tdate2 = nullptr;
    PeriodButton* period = nullptr;
    QLineEdit* tKey4 = nullptr;
    DataGrid* gridHyzp = nullptr;
    SqlRowModel* Q_Hyzp = nullptr;

private:
    QString current(DataGrid* grid, const char* field) const;
    // Shows a mode dialog; its "zs" answer opens the gift rules.
    void showMode(FormBase& dialog);
    void buildPointsPage(FormBuilder& page);
    void buildGiftPage(FormBuilder& page);
    void buildQueryPage(FormBuilder& page);
    void fillPointsRules();
    Members::PointsRules shownPointsRules() const;
    // The page's all-goods list (with its filters) and, unless only the filters changed, its marked list.
    void openGoodsLists(bool gifts, bool withMarked = true);
    void showMarkDialog(GoodsMarkDialog& dialog, DataGrid* grid, bool gifts);
    void deleteMark(DataGrid* grid, bool gifts);
};

TF_Hyksz* F_Hyksz();
