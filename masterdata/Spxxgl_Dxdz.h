#pragma once
#include <QString>
#include <map>
#include <optional>

#include "platform/FormBase.h"

class DataGrid;
class QLabel;
class SqlRowModel;

// 单项打折: per-item discounts of one goods (argGhsSn) for walk-in customers and each member level.
// Each change is written at once; closing without "保存(F5)" puts every changed level back.
class TF_Spxxgl_Dxdz : public FormBase {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Dxdz(QWidget* parent = nullptr);
    void FormActivate() override;
    void done(int result) override;  // FormClose

    void btnModiClick();
    void btnSaveClick();
    // Rebuilds the operator's table rows and shows them.
    void refreshTable();

    QLabel* lName = nullptr;
    QLabel* lSj = nullptr;
    DataGrid* grid = nullptr;
    SqlRowModel* Q_Sptjtmp = nullptr;

private:
    QString m_gsn;
    double m_sj = 0;
    bool m_saved = false;
    // The levels changed since opening, with their discount from before (nullopt: none).
    std::map<QString, std::optional<double>> m_before;
};

TF_Spxxgl_Dxdz* F_Spxxgl_Dxdz();
