#pragma once
#include "kit/import/ImportWizard.h"

// "导入供货商信息": the shared mapping and staging steps with the 供货商 writes.
class TF_Ghsgl_Import : public ImportWizard {
    Q_OBJECT
public:
    explicit TF_Ghsgl_Import(QWidget* parent = nullptr);

protected:
    void importLine(const Import::Line& line) override;
    void afterImport() override;
};

TF_Ghsgl_Import* F_Ghsgl_Import();
