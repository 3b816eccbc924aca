// The purchase and sales invoice windows and their dialogs: what tells the twins apart.
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "finance/Fpcg_Js.h"
#include "finance/Fpcg_Sele.h"
#include "finance/Fpcg_Sele2.h"
#include "finance/Fpxs_Js.h"
#include "finance/Fpxs_Sele.h"
#include "finance/Fpxs_Sele2.h"
#include "finance/Invoices.h"
#include "kit/doc/QuickPicker.h"
#include "platform/DataGrid.h"

namespace {

// Only rows whose ghs_forbid is exactly 0 are offered, so a supplier with NULL there is left out
// as well. The grid shows five fields, while the last list passed to setSource also names ghs_jm,
// which has no column of its own.
void suppliers(QuickPicker& picker) {
    // A panel narrower than its columns scrolls: the numbers show whole.
    picker.grid->setSqueezeToFit(false);
    picker.setSource(QStringLiteral("SELECT * FROM jxc_ghsxx WHERE ghs_forbid = 0 ORDER BY id"), {},
                     {GridColumn::text(QStringLiteral("ghs_sn"), QStringLiteral("编号"), 70),
                      GridColumn::text(QStringLiteral("ghs_name"), QStringLiteral("供货商名称"), 160),
                      GridColumn::text(QStringLiteral("ghs_lxr"), QStringLiteral("联系人"), 70),
                      GridColumn::text(QStringLiteral("ghs_tele"), QStringLiteral("联系电话"), 100),
                      GridColumn::text(QStringLiteral("ghs_address"), QStringLiteral("联系地址"), 160)},
                     {QStringLiteral("ghs_name"), QStringLiteral("ghs_jm"), QStringLiteral("ghs_sn")});
}

// Members whose card has not expired.
void members(QuickPicker& picker) {
    // The seven columns ask for 580 in all (90 + 100 + 4 × 80 + 70 + 0 for none hidden), so they
    // keep their widths here too.
    picker.grid->setSqueezeToFit(false);
    const QString money = QStringLiteral("0.00");
    // An empty or NULL hy_dqrq counts as a card without an end, and >= keeps a card that ends
    // today. Both joins are inner joins: a member whose hl_sn or hh_sn finds no row in its table
    // is not listed at all, whatever the expiry says.
    picker.setSource(
        QStringLiteral(
            "SELECT a.*, b.hl_name, b.hl_zk, c.hh_name FROM jxc_hyxx a JOIN jxc_hyfl b ON b.hl_sn = "
            "a.hl_sn JOIN jxc_hyyh c ON c.hh_sn = a.hh_sn WHERE a.hy_dqrq = '' OR a.hy_dqrq IS NULL "
            "OR a.hy_dqrq >= ? ORDER BY a.hy_sn"),
        {Comm::Clock::todayText()},
        {GridColumn::text(QStringLiteral("hy_bh"), QStringLiteral("会员卡号"), 90),
         GridColumn::text(QStringLiteral("hy_name"), QStringLiteral("会员姓名"), 100),
         GridColumn::text(QStringLiteral("hl_name"), QStringLiteral("会员等级"), 80),
         GridColumn::text(QStringLiteral("hh_name"), QStringLiteral("优惠方式"), 80),
         GridColumn::number(QStringLiteral("hy_zje"), QStringLiteral("累计消费"), money, 80),
         GridColumn::number(QStringLiteral("hy_ye"), QStringLiteral("卡内金额"), money, 80),
         GridColumn::number(QStringLiteral("hl_zk"), QStringLiteral("会员折扣"), QStringLiteral("0.00"), 70)},
        {QStringLiteral("hy_name"), QStringLiteral("hy_jm"), QStringLiteral("hy_sn"),
         QStringLiteral("hy_bh")});
}

}  // namespace

namespace Invoices {

// The record is built on the first call and then lives until the program ends, so windows and
// dialogs can keep a plain reference to it. It is const after that; anything that changes while
// the program runs, such as the picked party, is reached through the slot pointer instead.
const InvoiceSide& Purchase() {
    static const InvoiceSide s = [] {
        InvoiceSide r;
        r.className = QStringLiteral("TF_Fpcg");
        r.title = QStringLiteral("进货发票管理");
        r.statisticsTitle = QStringLiteral("进货发票统计");
        r.pendingTitle = QStringLiteral("待审核进货发票明细表");
        r.type = QStringLiteral("ghs");
        r.partyTable = QStringLiteral("jxc_ghsxx");
        r.partyKey = QStringLiteral("ghs_sn");
        r.partyNameField = QStringLiteral("ghs_name");
        r.partyAlias = QStringLiteral("ghs_name");
        r.disabledLeftOut = true;
        // Prefix of the numbers that may be modified or deleted in the register: a number
        // beginning with CP passes the window's test, one beginning with CJ does not. The note
        // under the register shows the same prefix.
        r.handPrefix = QStringLiteral("CP");
        r.manageRight = 12;
        r.auditRight = 14;
        // Compared with the first two characters of a document number, so each entry has to be two
        // characters long. With these lists a CJ row can be registered and viewed, a CT row only
        // viewed.
        r.registrable = {QStringLiteral("CJ")};
        r.viewable = {QStringLiteral("CJ"), QStringLiteral("CT")};
        r.partyLabel = QStringLiteral("供货商名称：");
        r.partyMissing = QStringLiteral("请选择供货商！");
        r.allParties = QStringLiteral("所有供货商");
        r.logParty = QStringLiteral("，供货商：");
        r.partyNoCaption = QStringLiteral("供货商编号");
        r.partyNameCaption = QStringLiteral("供货商名称");
        r.statisticsPartyField = QStringLiteral("tkey");
        r.registerPicker = QStringLiteral("RzPanel_Ghs2");
        r.statisticsPicker = QStringLiteral("RzPanel_Ghs1");
        // Puts the record count under the party number in the register's summary; the statistics
        // summary has it regardless of this flag.
        r.registerSummaryCount = true;
        r.detailTemplate = QStringLiteral("fpcgmxb.fr3");
        r.summaryTemplate = QStringLiteral("fpcghzb.fr3");
        r.auditItem = QStringLiteral("单据审核(&W)");
        r.excludeItem = QStringLiteral("排除单据(&Z)");
        r.editCaption = QStringLiteral("进货发票设置 ");
        r.addTitle = QStringLiteral("增加进货发票");
        r.modifyTitle = QStringLiteral("修改进货发票");
        r.registerCaption = QStringLiteral("采购发票设置");
        r.documentDateLabel = QStringLiteral("采购日期：");
        r.registerRefused = QStringLiteral("只能登记采购单的发票信息！");
        // A pointer to the shared argument, not a copy of it: the window reads through it at the
        // moment of a click and so sees the latest pick.
        r.slot = &Comm::argGhsSn;
        r.pickerSource = suppliers;
        // The three forms are asked for when a button needs them, not while this record is built.
        // The casts bring them to the shared bases, which is all the window works with.
        r.edit = [] { return static_cast<InvoiceEdit*>(F_Fpcg_Sele()); };
        r.documentInvoice = [] { return static_cast<InvoiceRegister*>(F_Fpcg_Sele2()); };
        r.recompute = [] { return static_cast<InvoiceRecompute*>(F_Fpcg_Js()); };
        return r;
    }();
    return s;
}

// Starts as a copy of the purchase record, then sets again every field that Purchase sets. A field
// added there and forgotten here would silently carry the purchase value into the sales window.
const InvoiceSide& Sales() {
    static const InvoiceSide s = [] {
        InvoiceSide r = Purchase();
        r.className = QStringLiteral("TF_Fpxs");
        r.title = QStringLiteral("销售发票管理");
        r.statisticsTitle = QStringLiteral("销售发票统计");
        r.pendingTitle = QStringLiteral("待审核销售发票明细表");
        r.type = QStringLiteral("kh");
        r.partyTable = QStringLiteral("jxc_hyxx");
        r.partyKey = QStringLiteral("hy_sn");
        r.partyNameField = QStringLiteral("hy_name");
        // Differs from partyNameField: the picker takes hy_name from the member table, while the
        // grids and the printed lists bind their party column to kh_name. The invoice statements
        // have to return the name under this alias.
        r.partyAlias = QStringLiteral("kh_name");
        r.disabledLeftOut = false;
        r.handPrefix = QStringLiteral("XP");
        r.manageRight = 13;
        r.auditRight = 15;
        // XS can be both registered and viewed. WX can only be registered, and XT only viewed.
        r.registrable = {QStringLiteral("XS"), QStringLiteral("WX")};
        r.viewable = {QStringLiteral("XS"), QStringLiteral("XT")};
        r.partyLabel = QStringLiteral("客户名称：");
        r.partyMissing = QStringLiteral("请选择客户！");
        r.allParties = QStringLiteral("所有客户");
        r.logParty = QStringLiteral("，客户：");
        r.partyNoCaption = QStringLiteral("客户编号");
        r.partyNameCaption = QStringLiteral("客户名称");
        r.statisticsPartyField = QStringLiteral("tKhName1");
        r.registerPicker = QStringLiteral("RzPanel_Kh2");
        r.statisticsPicker = QStringLiteral("RzPanel_Kh");
        r.registerSummaryCount = false;
        r.detailTemplate = QStringLiteral("fpxsmxb.fr3");
        r.summaryTemplate = QStringLiteral("fpxshzb.fr3");
        r.auditItem = QStringLiteral("审核单据(&W)");
        r.excludeItem = QStringLiteral("单据排除(&Z)");
        r.editCaption = QStringLiteral("销售发票设置");
        r.addTitle = QStringLiteral("增加销售发票");
        r.modifyTitle = QStringLiteral("修改销售发票");
        r.registerCaption = QStringLiteral("销售发票设置");
        r.documentDateLabel = QStringLiteral("销售日期：");
        r.registerRefused = QStringLiteral("只能登记销售单的发票信息！");
        // A slot of its own, so a customer picked here leaves the supplier picked in the purchase
        // window as it was.
        r.slot = &Comm::argKhSn;
        r.pickerSource = members;
        r.edit = [] { return static_cast<InvoiceEdit*>(F_Fpxs_Sele()); };
        r.documentInvoice = [] { return static_cast<InvoiceRegister*>(F_Fpxs_Sele2()); };
        r.recompute = [] { return static_cast<InvoiceRecompute*>(F_Fpxs_Js()); };
        return r;
    }();
    return s;
}

}  // namespace Invoices
