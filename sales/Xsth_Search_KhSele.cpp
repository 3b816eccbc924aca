#include "sales/Xsth_Search_KhSele.h"

#include "kit/CommCombos.h"
#include "kit/Kept.h"
#include "platform/DataGrid.h"

namespace {

PartyPickSetup customers() {
    PartyPickSetup s;
    s.className = QStringLiteral("TF_Xsth_Search_KhSele");
    s.searchLabel = QStringLiteral("查找客户(F2)：");
    s.gridName = QStringLiteral("cxGridKhView");
    // Sales and customer returns name a member: the customers of jxc_khxx would find none of them.
    s.sql = Comm::MemberPartiesSql();
    s.columns = Comm::MemberPartyColumns();
    s.searchFields = Comm::MemberPartySearch();
    s.nameField = QStringLiteral("kh_name");
    s.snField = QStringLiteral("kh_sn");
    return s;
}

}  // namespace

TF_Xsth_Search_KhSele::TF_Xsth_Search_KhSele(QWidget* parent) : PartyPickDialog(customers(), parent) {}

TF_Xsth_Search_KhSele* F_Xsth_Search_KhSele() { return Kept<TF_Xsth_Search_KhSele>::get(); }

#include "moc_Xsth_Search_KhSele.cpp"
