/*
 * Describes the supplier types to the shared code list dialog: table, fields, captions and
 * messages.
 */
#include "masterdata/Ghsgl_Type.h"

#include "kit/Kept.h"

namespace {
CodeListSpec ghsTypeSpec() {
    CodeListSpec s;
    s.className = QStringLiteral("TF_Ghsgl_Type");
    s.tab = QStringLiteral("供货商类型设置");
    s.table = QStringLiteral("jxc_ghstype");
    s.snField = QStringLiteral("gt_sn");
    s.nameField = QStringLiteral("gt_name");
    s.defaultField = QStringLiteral("gt_default");
    s.nameCaption = QStringLiteral("供货商类型");
    s.nameLabel = QStringLiteral("供货商类型：");
    s.emptyText = QStringLiteral("供货商类型名称必须填写！");
    // Written as table.column. Suppliers hold the name of their type, not its id, so this is the
    // column in which a type counts as in use.
    s.usedBy = {QStringLiteral("jxc_ghsxx.gt_name")};
    s.inUseText = QStringLiteral("该类型供货商在使用，不能删除！");
    s.deleteQuestion = QStringLiteral("您确定要删除当前类型吗！");
    return s;
}
}  // namespace

TF_Ghsgl_Type::TF_Ghsgl_Type(QWidget* parent) : CodeListDialog(ghsTypeSpec(), parent) {}

TF_Ghsgl_Type* F_Ghsgl_Type() { return Kept<TF_Ghsgl_Type>::get(); }

#include "moc_Ghsgl_Type.cpp"
