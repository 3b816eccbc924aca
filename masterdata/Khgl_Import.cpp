/*
 * Adapts the shared import wizard to customers: the constructor names the target table and its
 * name field, importLine writes one line, and afterImport renews the shared customer query.
 */
#include "masterdata/Khgl_Import.h"

#include "kit/CommCombos.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "masterdata/PartnerImport.h"

TF_Khgl_Import::TF_Khgl_Import(QWidget* parent)
    : ImportWizard({.table = QStringLiteral("jxc_khxx"),
                    .nameField = QStringLiteral("kh_name"),
                    .templateFile = QStringLiteral("客户模板.xlsx"),
                    .stageTitle = QStringLiteral("选择要导入的 客户资料"),
                    .stageNote = QStringLiteral("说明：不能导入重复的客户名称"),
                    .nameCaption = QStringLiteral("客户名称")},
                   parent) {
    setObjectName(QStringLiteral("TF_Khgl_Import"));
    setWindowTitle(QStringLiteral("导入客户数据"));
}

// The customer-specific write is delegated; the mapping and staging steps remain in ImportWizard.
void TF_Khgl_Import::importLine(const Import::Line& line) { Partners::ImportCustomerLine(line); }

void TF_Khgl_Import::afterImport() {
    // Closing and reopening makes the shared query read the table again, so that the imported
    // customers appear in it.
    Comm::Q_Khxx()->close();
    Comm::Q_Khxx()->open();
}

TF_Khgl_Import* F_Khgl_Import() { return Kept<TF_Khgl_Import>::get(); }

#include "moc_Khgl_Import.cpp"
