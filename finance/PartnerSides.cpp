// The two partner-ledger windows and their recompute dialogs: what tells the twins apart.
#include "core/state/CommArgs.h"
#include "finance/PartnerLedger.h"
#include "finance/Yfkgl_Js.h"
#include "finance/Yskgl_Js.h"

namespace {

// Fills the customers' record on the first call and hands out the same object afterwards. Two
// members stay at their defaults here: suppliers is false and note is empty, so this window has no
// line under its grid.
const PartnerSide& receivables() {
    // A function-local static is built once, even if two threads call at the same time, and lives
    // until the program exits, so returning a reference to it is valid.
    static const PartnerSide s = [] {
        PartnerSide r;
        r.className = QStringLiteral("TF_Yskgl");
        r.title = QStringLiteral("应收款管理");
        r.side = QStringLiteral("kh");
        r.partyTable = QStringLiteral("jxc_hyxx");
        r.partyKey = QStringLiteral("hy_sn");
        r.partyNameField = QStringLiteral("hy_name");
        // Differs from partyNameField (hy_name) on this side, while on the supplier side both are
        // ghs_name. Mixing the two up would therefore show only for customers.
        r.partyAlias = QStringLiteral("kh_name");
        r.partyNoCaption = QStringLiteral("客户编号");
        r.partyNameCaption = QStringLiteral("客户名称");
        r.opening = QStringLiteral("期初应收");
        r.owed = QStringLiteral("本期应收");
        r.paid = QStringLiteral("本期已收");
        r.closing = QStringLiteral("期末应收");
        r.way = QStringLiteral("收款方式");
        r.allBox = QStringLiteral("所有客户");
        r.zeroBox = QStringLiteral("期末应收为零的客户不显示");
        r.kinds = {QStringLiteral("XS"), QStringLiteral("XT"), QStringLiteral("XH")};
        r.partyLabel = QStringLiteral("客户名称：");
        r.partyField = QStringLiteral("tKhName1");
        r.keyField = QStringLiteral("tkey");
        // Holds the address, not the text, so copies of this record still reach the one shared
        // variable and see its current value.
        r.slot = &Comm::argKhSn;
        r.templateName = QStringLiteral("yskmxb.fr3");
        r.layoutName = QStringLiteral("yskgl");
        r.detailTitle = QStringLiteral("应收款明细表");
        r.summaryTitle = QStringLiteral("应收款汇总表");
        r.allParties = QStringLiteral("所有客户");
        r.partyCaption = QStringLiteral("客户名称：");
        // Runs only when called, so building this record does not create the dialog.
        r.recompute = [] { return static_cast<PartnerRecompute*>(F_Yskgl_Js()); };
        return r;
    }();
    return s;
}

// The supplier twin, which sets every member, including the two the customer record leaves at
// their defaults.
const PartnerSide& payables() {
    static const PartnerSide s = [] {
        PartnerSide r;
        r.className = QStringLiteral("TF_Yfkgl");
        r.title = QStringLiteral("应付款管理");
        r.side = QStringLiteral("ghs");
        r.partyTable = QStringLiteral("jxc_ghsxx");
        r.partyKey = QStringLiteral("ghs_sn");
        r.partyNameField = QStringLiteral("ghs_name");
        r.partyAlias = QStringLiteral("ghs_name");
        r.partyNoCaption = QStringLiteral("供货商编号");
        r.partyNameCaption = QStringLiteral("供货商名称");
        r.opening = QStringLiteral("期初应付");
        r.owed = QStringLiteral("本期应付");
        r.paid = QStringLiteral("本期已付");
        r.closing = QStringLiteral("期末应付");
        r.way = QStringLiteral("付款方式");
        r.allBox = QStringLiteral("所有供货商");
        r.zeroBox = QStringLiteral("期末应付为零的供货商不显示");
        r.kinds = {QStringLiteral("CJ"), QStringLiteral("CT")};
        r.partyLabel = QStringLiteral("供货商名称：");
        // Here tkey is the party field and tkey2 the key field, whereas for customers tkey is the
        // key field. Code shared by both sides must go through partyField and keyField, not a
        // literal name.
        r.partyField = QStringLiteral("tkey");
        r.keyField = QStringLiteral("tkey2");
        r.slot = &Comm::argGhsSn;
        r.suppliers = true;
        r.templateName = QStringLiteral("yfkmxb.fr3");
        r.layoutName = QStringLiteral("yfkgl");
        r.detailTitle = QStringLiteral("应付款明细表");
        r.summaryTitle = QStringLiteral("应付款汇总表");
        r.note = QStringLiteral("说明：期末应付为负数表示我方在该供货商那里有预存款。");
        r.allParties = QStringLiteral("所有供货商");
        r.partyCaption = QStringLiteral("供货商名称：");
        r.recompute = [] { return static_cast<PartnerRecompute*>(F_Yfkgl_Js()); };
        return r;
    }();
    return s;
}

}  // namespace

namespace PartnerSides {
// Gives other source files access to the record, whose builder is local to this one.
const PartnerSide& Receivables() { return receivables(); }
const PartnerSide& Payables() { return payables(); }
}  // namespace PartnerSides
