/*
 * Describes the supplier picker as data for the shared pick dialog: query, columns, search fields
 * and editor window. The class adds no behaviour of its own.
 */
#include "purchasing/Cgth_Zdth_Search_GhsSele.h"

#include "kit/Kept.h"
#include "kit/WindowNames.h"

namespace {

PartyPickSetup suppliers() {
    PartyPickSetup s;
    s.className = QStringLiteral("TF_Cgth_Zdth_Search_GhsSele");
    s.searchLabel = QStringLiteral("查找供货商(F2)：");
    // Suppliers with ghs_forbid set do not reach the list. The result must keep yielding the
    // fields named below, whether or not a column shows them.
    s.sql = QStringLiteral("SELECT * FROM jxc_ghsxx WHERE ghs_forbid = 0 ORDER BY id");
    s.columns = {GridColumn::text(QStringLiteral("ghs_sn"), QStringLiteral("编号"), 70),
                 GridColumn::text(QStringLiteral("ghs_name"), QStringLiteral("供货商名称"), 160),
                 GridColumn::text(QStringLiteral("ghs_lxr"), QStringLiteral("联系人"), 80),
                 GridColumn::text(QStringLiteral("ghs_tele"), QStringLiteral("联系电话"), 100),
                 GridColumn::text(QStringLiteral("ghs_address"), QStringLiteral("联系地址"), 160)};
    // ghs_jm is searched without being a column, so a row can match on text the grid does not
    // show.
    s.searchFields = {QStringLiteral("ghs_name"), QStringLiteral("ghs_jm"), QStringLiteral("ghs_sn"),
                      QStringLiteral("ghs_tele"), QStringLiteral("ghs_address")};
    s.nameField = QStringLiteral("ghs_name");
    s.snField = QStringLiteral("ghs_sn");
    s.editor = WindowNames::TF_Ghsgl_Modi;
    return s;
}

}  // namespace

TF_Cgth_Zdth_Search_GhsSele::TF_Cgth_Zdth_Search_GhsSele(QWidget* parent)
    : PartyPickDialog(suppliers(), parent) {}

TF_Cgth_Zdth_Search_GhsSele* F_Cgth_Zdth_Search_GhsSele() { return Kept<TF_Cgth_Zdth_Search_GhsSele>::get(); }

#include "moc_Cgth_Zdth_Search_GhsSele.cpp"
