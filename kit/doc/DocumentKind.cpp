/*
 * Presets that fill groups of DocumentKind fields for shapes several kinds share. Each one assigns
 * plainly and returns the same object, so calls chain and the last assignment to a field wins. A
 * kind that differs in one field therefore sets it after the preset.
 */
#include "kit/doc/DocumentKind.h"

#include "core/state/CommDefaults.h"
#include "kit/CommCombos.h"
#include "kit/SqlRowModel.h"

// The stem is joined as it stands, so it must bring its own separator: "x_" gives "x_status",
// "x_checker" and "x_chkrq".
DocumentKind& DocumentKind::statusColumns(const QString& stem) {
    statusColumn = stem + QStringLiteral("status");
    checkerColumn = stem + QStringLiteral("checker");
    auditDateColumn = stem + QStringLiteral("chkrq");
    return *this;
}

DocumentKind& DocumentKind::supplierParty() {
    party = PartyKind::Supplier;
    partyTable = QStringLiteral("jxc_ghsxx");
    partySnColumn = QStringLiteral("ghs_sn");
    partyNameColumn = QStringLiteral("ghs_name");
    partyJmColumn = QStringLiteral("ghs_jm");
    partyHeaderColumn = QStringLiteral("ghs_sn");
    partyCaption = QStringLiteral("供货商：");
    partyFieldName = QStringLiteral("tghs");
    partyMissing = QStringLiteral("请选择供货商！");
    partyAllText = QStringLiteral("全部供货商");
    partyAllCheck = QStringLiteral("查询全部供货商");
    partyCurrentText = QStringLiteral("当前供货商");
    // The shared supplier list: an order sets and opens it, no order takes it as it stands.
    partyList = [](const QString& order) {
        if (order.isEmpty())
            Comm::ReopenSuppliers();
        else
            Comm::OpenSupplierList(order);
        return Comm::Q_Ghsxx();
    };
    partyColumns = {
        GridColumn::text(QStringLiteral("ghs_sn"), QStringLiteral("编号"), 70)
            .count(QStringLiteral("记录数：")),
        GridColumn::text(QStringLiteral("ghs_name"), QStringLiteral("供货商名称"), 160),
        GridColumn::text(QStringLiteral("ghs_lxr"), QStringLiteral("联系人"), 70),
        GridColumn::text(QStringLiteral("ghs_tele"), QStringLiteral("联系电话"), 100),
        GridColumn::text(QStringLiteral("ghs_address"), QStringLiteral("联系地址"), 140),
        GridColumn::text(QStringLiteral("gt_name"), QStringLiteral("供货商类型"), 80),
    };
    // ghs_jm is searched though no column shows it, so the list's rows must carry it.
    partySearchFields = {QStringLiteral("ghs_name"), QStringLiteral("ghs_jm"), QStringLiteral("ghs_sn"),
                         QStringLiteral("ghs_tele"), QStringLiteral("ghs_address")};
    // Stores the functions, not their results, so the default supplier is read when the field asks
    // for it.
    defaultPartyName = Comm::DefaultSupplierName;
    defaultPartySn = Comm::DefaultSupplierSn;
    partyAddOpener = WindowNames::TF_Ghsgl_Add;
    partyModifyOpener = WindowNames::TF_Ghsgl_Modi;
    texts.partyTip = QStringLiteral("输入编号,名称,拼音简码,联系电话,联系地址进行查询");
    return *this;
}

// Leaves the list, its columns, the search fields, the "all" texts and the tip untouched; after
// supplierParty they would still be the supplier's.
DocumentKind& DocumentKind::memberParty(const QString& caption) {
    party = PartyKind::Member;
    partyTable = QStringLiteral("jxc_hyxx");
    partySnColumn = QStringLiteral("hy_sn");
    partyNameColumn = QStringLiteral("hy_name");
    partyJmColumn = QStringLiteral("hy_jm");
    // Differs from the member table's own key: the header's kh_sn holds the value of hy_sn.
    partyHeaderColumn = QStringLiteral("kh_sn");
    partyCaption = caption;
    partyFieldName = QStringLiteral("tkh");
    partyMissing = QStringLiteral("请选择客户！");
    defaultPartyName = Comm::DefaultMemberName;
    defaultPartySn = Comm::DefaultMemberSn;
    partyAddOpener = {};
    partyModifyOpener = {};
    return *this;
}

// Clears no party table or column names, and pendingByParty stays true, so code must test `party`
// before it uses any of them.
DocumentKind& DocumentKind::stockDocument() {
    party = PartyKind::None;
    moneyPanel = false;
    return *this;
}
