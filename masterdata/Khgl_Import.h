#pragma once
#include "kit/import/ImportWizard.h"

// "导入客户数据": the shared mapping and staging steps with the 客户 writes.
class TF_Khgl_Import : public ImportWizard {
    Q_OBJECT
public:
    explicit TF_Khgl_Import(QWidget* parent = nullptr);

protected:
    void importLine(const Import::Line& line) override;
    void afterImport() override;
};

TF_Khgl_Import* F_Khgl_Import();
