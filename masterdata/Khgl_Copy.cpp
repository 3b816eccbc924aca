/*
 * Sets up the shared PartnerCopy dialog so that it lists suppliers and writes the chosen ones as
 * customers.
 */
#include "masterdata/Khgl_Copy.h"

#include "kit/Kept.h"
#include "masterdata/PartnerImport.h"

// The table, prefix, type field and copy function must describe the same direction: rows read from
// jxc_ghsxx go to CopySupplierToCustomer.
TF_Khgl_Copy::TF_Khgl_Copy(QWidget* parent)
    : PartnerCopy({.from = QStringLiteral("jxc_ghsxx"),
                   .prefix = QStringLiteral("ghs"),
                   .typeField = QStringLiteral("gt_name"),
                   .searchCaption = QStringLiteral("输入供货商信息查找："),
                   .captions = {"供货商名称", "联系人", "联系电话", "联系地址", "供货商类型", "所属地区"},
                   .copy = &Partners::CopySupplierToCustomer},
                  parent) {
    setObjectName(QStringLiteral("TF_Khgl_Copy"));
    setWindowTitle(QStringLiteral("复制供货商信息到客户资料"));
}

TF_Khgl_Copy* F_Khgl_Copy() { return Kept<TF_Khgl_Copy>::get(); }

#include "moc_Khgl_Copy.cpp"
