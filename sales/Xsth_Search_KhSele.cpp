#include "sales/Xsth_Search_KhSele.h"

#include "kit/Kept.h"
#include "masterdata/MasterData.h"

namespace {

PartyPickSetup customers() {
    PartyPickSetup s;
    s.className = QStringLiteral("TF_Xsth_Search_KhSele");
    s.searchLabel = QStringLiteral("查找客户(F2)：");
    s.gridName = QStringLiteral("cxGridKhView");
    s.sql = QStringLiteral("SELECT * FROM jxc_khxx WHERE kh_forbid = 0 ORDER BY id");
    s.columns = {GridColumn::text(QStringLiteral("kh_sn"), QStringLiteral("客户编号"), 70),
                 GridColumn::text(QStringLiteral("kh_name"), QStringLiteral("客户名称"), 130),
                 GridColumn::text(QStringLiteral("kh_lxr"), QStringLiteral("联系人"), 70),
                 GridColumn::text(QStringLiteral("kh_tele"), QStringLiteral("联系电话"), 110),
                 GridColumn::text(QStringLiteral("kh_address"), QStringLiteral("联系地址"), 190),
                 GridColumn::text(QStringLiteral("kt_name"), QStringLiteral("客户类型"), 80)};
    s.searchFields = {QStringLiteral("kh_name"), QStringLiteral("kh_jm"),  QStringLiteral("kh_sn"),
                      QStringLiteral("kh_tele"), QStringLiteral("kh_lxr"), QStringLiteral("kh_address")};
    s.nameField = QStringLiteral("kh_name");
    s.snField = QStringLiteral("kh_sn");
    s.editor = MasterData::Names::TF_Khgl_Modi;
    return s;
}

}  // namespace

TF_Xsth_Search_KhSele::TF_Xsth_Search_KhSele(QWidget* parent) : PartyPickDialog(customers(), parent) {}

TF_Xsth_Search_KhSele* F_Xsth_Search_KhSele() { return Kept<TF_Xsth_Search_KhSele>::get(); }

#include "moc_Xsth_Search_KhSele.cpp"
