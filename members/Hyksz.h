#pragma once
#include "platform/FormBase.h"

class DataGrid;
class QPushButton;
class QTabWidget;
class SqlRowModel;

// 会员卡设置: member levels and discount modes (the first page; the points and gift pages come later).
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

    QTabWidget* cxPage = nullptr;
    DataGrid* gridHyfl = nullptr;
    DataGrid* gridHyyh = nullptr;
    SqlRowModel* Q_Hyfl = nullptr;
    SqlRowModel* Q_Hyyh = nullptr;

private:
    QString current(DataGrid* grid, const char* field) const;
    // Shows a mode dialog; its "zs" answer opens the gift rules.
    void showMode(FormBase& dialog);
};

TF_Hyksz* F_Hyksz();
