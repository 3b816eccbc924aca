/*
 * Describes the zone table and its wording in a spec and passes it to the shared CodeListDialog,
 * adding no behaviour of its own.
 */
#include "masterdata/Zone.h"

#include "kit/Kept.h"

namespace {
// The usedBy entries are written as table.column and both point at z_name columns, so use of a
// zone is tied to its name and not to its z_sn number.
CodeListSpec zoneSpec() {
    CodeListSpec s;
    s.className = QStringLiteral("TF_Zone");
    s.tab = QStringLiteral("所属地区设置");
    s.table = QStringLiteral("jxc_zone");
    s.snField = QStringLiteral("z_sn");
    s.nameField = QStringLiteral("z_name");
    s.defaultField = QStringLiteral("z_default");
    s.jmField = QStringLiteral("z_jm");
    s.nameCaption = QStringLiteral("所属地区");
    s.nameLabel = QStringLiteral("所属地区：");
    s.nameLength = 16;
    s.keyFilter = false;
    s.searchLabel = QStringLiteral("输入地区信息查询：");
    s.emptyText = QStringLiteral("地区名称必须填写！");
    // Customers' zones are refused with the same wording as suppliers'.
    s.usedBy = {QStringLiteral("jxc_ghsxx.z_name"), QStringLiteral("jxc_khxx.z_name")};
    s.inUseText = QStringLiteral("该地区供货商在使用，不能删除！");
    s.deleteQuestion = QStringLiteral("您确定要删除当前地区吗！");
    return s;
}
}  // namespace

TF_Zone::TF_Zone(QWidget* parent) : CodeListDialog(zoneSpec(), parent) {}

TF_Zone* F_Zone() { return Kept<TF_Zone>::get(); }

#include "moc_Zone.cpp"
