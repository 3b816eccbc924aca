#pragma once
#include "kit/import/ImportWizard.h"

class QCheckBox;
class QComboBox;

// "导入会员信息": members from a workbook, all with one level and discount mode chosen first; card
// numbers from the sheet or drawn in turn, referrers linked and rewarded once every row is in.
class TF_Hygl_Import : public ImportWizard {
    Q_OBJECT
public:
    explicit TF_Hygl_Import(QWidget* parent = nullptr);
    void FormActivate() override;
    // "下一步" of the first page: the column matching, empty.
    void btnNext3Click();

    QWidget* RzPanel1 = nullptr;
    QComboBox* comHyfl = nullptr;
    QComboBox* comHyyh = nullptr;
    QCheckBox* chkAutoBH = nullptr;  // 自动编号
    QCheckBox* chkName = nullptr;    // 会员名称不允许重复

protected:
    QString mappingRefusal() const override;
    QString stagedText(const Import::Line& line, int index) const override;
    bool prepareImport() override;
    void importLine(const Import::Line& line) override;
    void afterImport() override;

private:
    QString m_level, m_mode;
};

TF_Hygl_Import* F_Hygl_Import();
