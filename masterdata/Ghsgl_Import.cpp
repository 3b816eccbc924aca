/*
 * Sets up the shared import wizard for the supplier table, passes each line to
 * Partners::ImportSupplierLine and refreshes the shared supplier query afterwards.
 */
#include "masterdata/Ghsgl_Import.h"

#include "kit/CommCombos.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "masterdata/PartnerImport.h"

TF_Ghsgl_Import::TF_Ghsgl_Import(QWidget* parent)
    : ImportWizard({.table = QStringLiteral("jxc_ghsxx"),
                    .nameField = QStringLiteral("ghs_name"),
                    .templateFile = QStringLiteral("供货商模板.xlsx"),
                    .stageTitle = QStringLiteral("选择要导入的 供货商资料"),
                    .stageNote = QStringLiteral("说明：不能导入重复的供货商名称"),
                    .nameCaption = QStringLiteral("供货商名称")},
                   parent) {
    setObjectName(QStringLiteral("TF_Ghsgl_Import"));
    setWindowTitle(QStringLiteral("导入供货商信息"));
}

void TF_Ghsgl_Import::importLine(const Import::Line& line) { Partners::ImportSupplierLine(line); }

void TF_Ghsgl_Import::afterImport() {
    // Closing and opening makes the query run again; without this it would go on holding the rows
    // from before the import.
    Comm::Q_Ghsxx()->close();
    Comm::Q_Ghsxx()->open();
}

TF_Ghsgl_Import* F_Ghsgl_Import() { return Kept<TF_Ghsgl_Import>::get(); }

#include "moc_Ghsgl_Import.cpp"
