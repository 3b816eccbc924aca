/*
 * Sets up the shared copy dialog for the direction customer to supplier: it reads jxc_khxx and
 * leaves the writing to Partners::CopyCustomerToSupplier.
 */
#include "masterdata/Ghsgl_Copy.h"

#include "kit/Kept.h"
#include "masterdata/PartnerImport.h"

TF_Ghsgl_Copy::TF_Ghsgl_Copy(QWidget* parent)
    : PartnerCopy({.from = QStringLiteral("jxc_khxx"),
                   .prefix = QStringLiteral("kh"),
                   .typeField = QStringLiteral("kt_name"),
                   .searchCaption = QStringLiteral("输入客户信息查找："),
                   .captions = {"客户名称", "联系人", "联系电话", "联系地址", "客户类型", "所属地区"},
                   .copy = &Partners::CopyCustomerToSupplier},
                  parent) {
    setObjectName(QStringLiteral("TF_Ghsgl_Copy"));
    setWindowTitle(QStringLiteral("复制客户资料到供货商信息"));
}

TF_Ghsgl_Copy* F_Ghsgl_Copy() { return Kept<TF_Ghsgl_Copy>::get(); }

#include "moc_Ghsgl_Copy.cpp"
