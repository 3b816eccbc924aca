#pragma once
#include "kit/import/ImportWizard.h"

class GoodsClassTree;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// "导入商品信息": goods from a workbook into one leaf class, with opening stock in a chosen warehouse.
class TF_Spxxgl_Import : public ImportWizard {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Import(QWidget* parent = nullptr);
    void FormActivate() override;
    void btnStartClick();  // "准备开始"
    void btnClassNextClick();

    QWidget* RzPanel1 = nullptr;
    QWidget* RzPanel2 = nullptr;
    GoodsClassTree* tree = nullptr;
    QLabel* leibie = nullptr;
    QPushButton* btnClassNext = nullptr;
    QCheckBox* cbAuto = nullptr;    // 自动编号
    QCheckBox* cbUnique = nullptr;  // 商品名称不允许重复
    QComboBox* comCk = nullptr;

    QString gcCid() const { return m_gcCid; }

protected:
    QString mappingRefusal() const override;
    QString stagedText(const Import::Line& line, int index) const override;
    bool prepareImport() override;
    bool reviewLines(const std::vector<Import::Line>& lines) override;
    void importLine(const Import::Line& line) override;

private:
    void takeClass();
    QString m_gcCid, m_gcSn, m_className, m_warehouse;
    bool m_refuseRepeatedBarcodes = false;  // "no" to the barcode question
};

TF_Spxxgl_Import* F_Spxxgl_Import();
