#pragma once
// The system settings: a text mirror of every column of jxc_xtcs, the values derived from them
// (report templates) and the backup settings, with typed views. Windows test a setting through its
// view (`Comm::settings.auditOnSave()`), never by comparing mirror texts. One struct, so a reset is
// one assignment; the given names (`Comm::csXsws`, ...) stay reachable as references.
//
// A mirror holds the column's text as the database gives it: a flag "1" or "0" (empty for NULL), a
// number as plain decimal digits ("2", "0.8"), a text as stored. IsTrue also accepts the "True" and
// "False" forms, so a mirror written by hand in either form reads the same.
#include <QString>

namespace Comm {

// ---- Truth tests of settings texts ----
// False for "", "0" and "False" (exact); true for anything else.
bool IsTrue(const QString& flag);
// The flag counts as on unless "0" or "False" (empty is on); then kind "all" needs canSeeCost and
// canSeeSalePrice, "cj" canSeeCost, "xs" canSeeSalePrice; any other kind adds nothing.
bool IsOnForKind(const QString& flag, const QString& kind);

struct Settings {
    // ---- mirrors of jxc_xtcs, named after their columns ----
    QString csCgdj, csXsdj, csXgdj, csKc, csYsdh, csSpbh, csHcj, csCt, csXt, csShdj, csXjyh, csPosfkws,
        csPoshooktoday, csTjcyjf, csPosdj, csDjrq, csDysx, csCs001, csCs002, csHbfh, csCs004, csCs007,
        csCs009, csCs010, csCs011, csCs014, csCs005, csCs006, csBcqdy, csCs016, csDjzddy, csTmzdsc, csTmscff,
        csZjews;
    // csCs004 holds the display's baud rate: "2400" when the column is 0, else "9600"
    QString csJews;  // decimals of document totals: 0..6, csXsws when csZjews is off
    int csXsws = 2;  // decimals of amounts and prices, 0..6
    int csCbjs = 2;  // decimals of quantities
    QString csKp, csHs, csSpck, csSprk, csLsj, csSms, csTax, csDbdj, csJhzk, csZdzk, csPossk, csCgje, csXsje,
        csShtc, csCgyh, csBarunique, csZerocost, csXsjgts, csActivatets, csActivate, csEmploy, csWxzf,
        csMchid, csKey;
    // Columns loaded with the row that no routine of the programs reads today.
    QString csXsyh, csTs, csPosblur, csBarcode, csDjsh, csEmployts, csEmploydate, csScjh, csScrk, csSpcz,
        csHt, csKddy, csFzdw, csCs003, csCs008, csCs012, csCs013, csCs015, csCs017, csCs018, csCs019, csCs020,
        csCs021, csCs022, csCs023, csCs024, csCs025, csCs026, csCs027, csCs028, csCs029, csCs030, csCs031,
        csCs032, csCs033, csDjzddysl, csPosrq;

    // ---- report template names, chosen by the loader ----
    QString salePrintTemplate, saleReturnPrintTemplate, transferPrintTemplate, purchasePrintTemplate,
        purchaseReturnPrintTemplate;

    // ---- backup (first row of jxc_backup; none in a new database) ----
    int backSj = 0;    // hours between automatic backups
    QString backAuto;  // "1" when on
    QString backExit;  // "1" when a backup runs at exit

    // ---- typed views ----
    int amountDecimals() const { return csXsws; }    // prices and amounts
    int quantityDecimals() const { return csCbjs; }  // quantities
    int totalDecimals() const;                       // stock values and document totals (csJews)
    int posPayDecimals() const;                      // the terminal's checkout amounts (csPosfkws)
    double lowestDiscount() const { return csZdzk.toDouble(); }  // 0 when unset
    double defaultTaxRate() const { return csTax.toDouble(); }   // in percent
    QString currencySymbol() const { return csHbfh; }
    int displayBaudRate() const { return csCs004 == QLatin1String("2400") ? 2400 : 9600; }

    // Choices stored as the index of their item.
    int purchasePriceKind() const { return csCgdj.toInt(); }         // 0 average, 1 latest, 2 preset cost
    int salePriceKind() const { return csXsdj.toInt(); }             // 0 preset price, 1 the customer's last
    int transferPriceKind() const { return csDbdj.toInt(); }         // 0 average cost, 1 preset price, 2 cost
    int printLineOrder() const { return csDysx.toInt(); }            // 0 as entered, 1 by code, 2 by name
    int saleFixedPrintLines() const { return csCs005.toInt(); }      // 0: not fixed
    int purchaseFixedPrintLines() const { return csCs006.toInt(); }  // 0: not fixed
    bool docDateFromLastDoc() const { return csDjrq == QLatin1String("1"); }          // else today
    bool purchasePaidZero() const { return csCgje == QLatin1String("1"); }            // else the amount due
    bool saleReceivedZero() const { return csXsje == QLatin1String("1"); }            // else the amount due
    bool balanceOnDiscountedGoods() const { return csXsjgts == QLatin1String("1"); }  // else spread
    bool settleOnAccount() const { return csActivatets == QLatin1String("1"); }       // else paid in full
    bool autoBackup() const { return IsTrue(backAuto); }
    bool backupAtExit() const { return IsTrue(backExit); }

    // Flags, with the wording of the settings window.
    bool salePriceEditable() const { return IsTrue(csXgdj); }  // 销售时允许修改销售单价
    // The counter's reading of it: the price stays editable unless the setting reads "0" or "False".
    bool salePriceEditableUnlessOff() const {
        return csXgdj != QLatin1String("0") && csXgdj != QLatin1String("False");
    }
    bool issueAtZeroStock() const { return IsTrue(csKc); }  // 库存为零时允许出库
    // The same as the pickers read it: issuing below zero is refused only when the setting reads "0" or
    // "False" (an empty setting counts as on).
    bool negativeStockAllowed() const { return csKc != QLatin1String("0") && csKc != QLatin1String("False"); }
    bool originalDocNo() const { return IsTrue(csYsdh); }      // 采购进货或销售时有原始单号
    bool goodsAutoNumbered() const { return IsTrue(csSpbh); }  // 增加商品基本信息时商品自动编号
    bool pickerSearchesOnEnter() const { return IsTrue(csHcj); }  // 选择商品时，按回车键开始查询
    bool purchaseReturnOnlySuppliersGoods() const {
        return IsTrue(csCt);
    }  // 采购退货时只能退该供货商供应的商品
    bool saleReturnOnlySoldGoods() const { return IsTrue(csXt); }  // 销售退货时只能退向该会员销售过的商品
    bool auditOnSave() const { return IsTrue(csShdj); }  // 单据保存后直接审核
    // The same as the document windows read it: an empty setting counts as on.
    bool documentAuditOnSave() const {
        return csShdj != QLatin1String("0") && csShdj != QLatin1String("False");
    }
    bool cashBankOn() const { return IsTrue(csXjyh); }                 // 启用现金银行功能
    bool posHoldsTodayOnly() const { return IsTrue(csPoshooktoday); }  // POS前端仅保存当天挂单信息
    bool specialPriceEarnsPoints() const { return IsTrue(csTjcyjf); }  // 特价商品参与积分
    bool posPriceEditable() const { return IsTrue(csPosdj); }          // POS前端允许修改单价和折扣
    bool warnLowPrepayment() const { return IsTrue(csCs001); }         // 客户预付款不足时给出提醒
    bool saleCostEditable() const { return IsTrue(csCs002); }          // 销售时允许修改销售成本价
    bool fixedAverageCost() const { return IsTrue(csCs009); }          // 使用固定成本价--成本均价
    bool chooseSalePrintFormat() const { return IsTrue(csCs010); }     // 打印销售单时选择打印格式
    bool choosePurchasePrintFormat() const { return IsTrue(csCs011); }  // 打印采购单时选择打印格式
    bool saleDateWithTime() const { return IsTrue(csCs014); }           // 销售单日期记录到分秒
    bool printOnlyAfterSave() const { return IsTrue(csBcqdy); }         // 单据保存之前不能打印
    bool printPurchaseOnSave() const { return IsTrue(csCs016); }        // 采购单保存时自动打印
    bool printSaleOnSave() const { return IsTrue(csDjzddy); }           // 销售单据保存时自动打印
    bool pickerDoubleClickPicks() const { return IsTrue(csTmzdsc); }  // 选择商品时，双击商品可以自动选择
    bool ownTotalDecimals() const { return IsTrue(csZjews); }  // 合计金额保留
    bool invoicesOn() const { return IsTrue(csKp); }           // 启用发票记录功能
    bool taxIncludedOn() const { return IsTrue(csHs); }        // 启用商品含税功能
    bool goodsIssueOn() const { return IsTrue(csSpck); }       // 启用商品出库功能
    bool goodsReceiptOn() const { return IsTrue(csSprk); }     // 启用商品入库功能
    bool retailPriceOn() const { return IsTrue(csLsj); }       // 启用商品销售零售价
    bool smsOnMemberMoves() const { return IsTrue(csSms); }    // 会员充值、消费时自动发短信
    bool discountOn() const { return IsTrue(csJhzk); }         // 启用商品折扣功能
    bool rescanAddsQuantity() const { return IsTrue(csPossk); }  // 同一条码重复扫描时数量自动累加
    // non-administrators see only their own operators, staff and partners
    bool ownListsOnly() const { return IsTrue(csShtc); }
    bool operatorWarehouseBinding() const { return IsTrue(csCgyh); }  // 操作员与仓库绑定
    bool documentPaymentOn() const { return IsTrue(csBarunique); }    // 启用单据付款功能
    bool documentReceiptOn() const { return IsTrue(csZerocost); }     // 启用单据收款功能
    bool showMemberHistory() const { return IsTrue(csActivate); }  // 销售时显示当前会员历史信息
    // 采购时显示当前供货商历史信息; an empty setting counts as on
    bool showSupplierHistory() const {
        return csEmploy != QLatin1String("0") && csEmploy != QLatin1String("False");
    }
    bool scanPayOn() const { return IsTrue(csWxzf); }  // 启用微信支付宝支付功能
};

extern Settings settings;

inline QString& csCgdj = settings.csCgdj;
inline QString& csXsdj = settings.csXsdj;
inline QString& csXgdj = settings.csXgdj;
inline QString& csKc = settings.csKc;
inline QString& csYsdh = settings.csYsdh;
inline QString& csSpbh = settings.csSpbh;
inline QString& csHcj = settings.csHcj;
inline QString& csCt = settings.csCt;
inline QString& csXt = settings.csXt;
inline QString& csShdj = settings.csShdj;
inline QString& csXjyh = settings.csXjyh;
inline QString& csPosfkws = settings.csPosfkws;
inline QString& csPoshooktoday = settings.csPoshooktoday;
inline QString& csTjcyjf = settings.csTjcyjf;
inline QString& csPosdj = settings.csPosdj;
inline QString& csDjrq = settings.csDjrq;
inline QString& csDysx = settings.csDysx;
inline QString& csCs001 = settings.csCs001;
inline QString& csCs002 = settings.csCs002;
inline QString& csHbfh = settings.csHbfh;
inline QString& csCs004 = settings.csCs004;
inline QString& csCs007 = settings.csCs007;
inline QString& csCs009 = settings.csCs009;
inline QString& csCs010 = settings.csCs010;
inline QString& csCs011 = settings.csCs011;
inline QString& csCs014 = settings.csCs014;
inline QString& csCs005 = settings.csCs005;
inline QString& csCs006 = settings.csCs006;
inline QString& csBcqdy = settings.csBcqdy;
inline QString& csCs016 = settings.csCs016;
inline QString& csDjzddy = settings.csDjzddy;
inline QString& csTmzdsc = settings.csTmzdsc;
inline QString& csTmscff = settings.csTmscff;
inline QString& csZjews = settings.csZjews;
inline QString& csJews = settings.csJews;
inline int& csXsws = settings.csXsws;
inline int& csCbjs = settings.csCbjs;
inline QString& csKp = settings.csKp;
inline QString& csHs = settings.csHs;
inline QString& csSpck = settings.csSpck;
inline QString& csSprk = settings.csSprk;
inline QString& csLsj = settings.csLsj;
inline QString& csSms = settings.csSms;
inline QString& csTax = settings.csTax;
inline QString& csDbdj = settings.csDbdj;
inline QString& csJhzk = settings.csJhzk;
inline QString& csZdzk = settings.csZdzk;
inline QString& csPossk = settings.csPossk;
inline QString& csCgje = settings.csCgje;
inline QString& csXsje = settings.csXsje;
inline QString& csShtc = settings.csShtc;
inline QString& csCgyh = settings.csCgyh;
inline QString& csBarunique = settings.csBarunique;
inline QString& csZerocost = settings.csZerocost;
inline QString& csXsjgts = settings.csXsjgts;
inline QString& csActivatets = settings.csActivatets;
inline QString& csActivate = settings.csActivate;
inline QString& csEmploy = settings.csEmploy;
inline QString& csWxzf = settings.csWxzf;
inline QString& csMchid = settings.csMchid;
inline QString& csKey = settings.csKey;
inline QString& csXsyh = settings.csXsyh;
inline QString& csTs = settings.csTs;
inline QString& csPosblur = settings.csPosblur;
inline QString& csBarcode = settings.csBarcode;
inline QString& csDjsh = settings.csDjsh;
inline QString& csEmployts = settings.csEmployts;
inline QString& csEmploydate = settings.csEmploydate;
inline QString& csScjh = settings.csScjh;
inline QString& csScrk = settings.csScrk;
inline QString& csSpcz = settings.csSpcz;
inline QString& csHt = settings.csHt;
inline QString& csKddy = settings.csKddy;
inline QString& csFzdw = settings.csFzdw;
inline QString& csCs003 = settings.csCs003;
inline QString& csCs008 = settings.csCs008;
inline QString& csCs012 = settings.csCs012;
inline QString& csCs013 = settings.csCs013;
inline QString& csCs015 = settings.csCs015;
inline QString& csCs017 = settings.csCs017;
inline QString& csCs018 = settings.csCs018;
inline QString& csCs019 = settings.csCs019;
inline QString& csCs020 = settings.csCs020;
inline QString& csCs021 = settings.csCs021;
inline QString& csCs022 = settings.csCs022;
inline QString& csCs023 = settings.csCs023;
inline QString& csCs024 = settings.csCs024;
inline QString& csCs025 = settings.csCs025;
inline QString& csCs026 = settings.csCs026;
inline QString& csCs027 = settings.csCs027;
inline QString& csCs028 = settings.csCs028;
inline QString& csCs029 = settings.csCs029;
inline QString& csCs030 = settings.csCs030;
inline QString& csCs031 = settings.csCs031;
inline QString& csCs032 = settings.csCs032;
inline QString& csCs033 = settings.csCs033;
inline QString& csDjzddysl = settings.csDjzddysl;
inline QString& csPosrq = settings.csPosrq;
inline QString& salePrintTemplate = settings.salePrintTemplate;
inline QString& saleReturnPrintTemplate = settings.saleReturnPrintTemplate;
inline QString& transferPrintTemplate = settings.transferPrintTemplate;
inline QString& purchasePrintTemplate = settings.purchasePrintTemplate;
inline QString& purchaseReturnPrintTemplate = settings.purchaseReturnPrintTemplate;
inline int& backSj = settings.backSj;
inline QString& backAuto = settings.backAuto;
inline QString& backExit = settings.backExit;

// The same typed views as free routines.
inline int AmountDecimals() { return settings.amountDecimals(); }
inline int QuantityDecimals() { return settings.quantityDecimals(); }
inline int TotalDecimals() { return settings.totalDecimals(); }
inline int PosPayDecimals() { return settings.posPayDecimals(); }
inline double LowestDiscount() { return settings.lowestDiscount(); }
inline double DefaultTaxRate() { return settings.defaultTaxRate(); }

}  // namespace Comm
