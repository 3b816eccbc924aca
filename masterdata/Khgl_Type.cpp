/*
 * Describes the customer type table to the generic code list dialog, which does the editing; this
 * code supplies only table, field names and texts.
 */
#include "masterdata/Khgl_Type.h"

#include "kit/Kept.h"

namespace {
CodeListSpec khTypeSpec() {
    CodeListSpec s;
    s.className = QStringLiteral("TF_Khgl_Type");
    s.tab = QStringLiteral("客户类型设置");
    s.table = QStringLiteral("jxc_khtype");
    s.snField = QStringLiteral("kt_sn");
    s.nameField = QStringLiteral("kt_name");
    s.defaultField = QStringLiteral("kt_default");
    s.nameCaption = QStringLiteral("客户类型");
    s.nameLabel = QStringLiteral("客户类型：");
    s.emptyText = QStringLiteral("客户类型名称必须填写！");
    // Customers hold the type's name, not its kt_sn, so the in-use test before a delete has to
    // look at jxc_khxx.kt_name.
    s.usedBy = {QStringLiteral("jxc_khxx.kt_name")};
    s.inUseText = QStringLiteral("该类型客户在使用，不能删除！");
    s.deleteQuestion = QStringLiteral("您确定要删除当前类型吗！");
    return s;
}
}  // namespace

TF_Khgl_Type::TF_Khgl_Type(QWidget* parent) : CodeListDialog(khTypeSpec(), parent) {}

TF_Khgl_Type* F_Khgl_Type() { return Kept<TF_Khgl_Type>::get(); }

#include "moc_Khgl_Type.cpp"
