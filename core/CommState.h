#pragma once
// The process-wide state of a program run: who is logged in, the company, a text mirror of every
// system setting, the values derived from them, and the slots through which windows pass arguments
// to the dialogs they open. Plain globals, as every window reads them.
//
// A settings mirror holds the column's text as the database gives it: a flag "1" or "0" (empty for
// NULL), a number as plain decimal digits ("2", "0.8"), a text as stored. IsTrue also accepts the
// "True"/"False" forms, so a mirror written by hand in either form reads the same.
#include <QString>
#include <initializer_list>
#include <utility>
#include <vector>

namespace Comm {

// ---- Login state (set by the login) ----
extern QString adminSn;     // a_sn of the operator
extern QString adminName;   // a_name: written into every document, log line and scratch row
extern QString roleSn;      // r_sn; kAdminRoleSn is the administrator
extern QString localIp;     // the workstation's address
extern QString dbFileName;  // the working database's file inside data/ ("jxc.db")

inline const QString kAdminRoleSn = QStringLiteral("100001");
inline const QString kDbFileName = QStringLiteral("jxc.db");
inline const QString kAccountSetName = QStringLiteral("Velmora用品进销存");

// ---- Company (first row of jxc_company) ----
extern QString companyName;       // c_name
extern QString companyTele;       // c_tele
extern QString companyContact;    // c_lxr
extern QString companyAddress;    // c_address
extern QString companyShortName;  // c_jc
extern QString accountSetName;    // status bar name and stem of automatic backup files

// ---- Mirrors of jxc_xtcs (named after their columns) ----
extern QString csCgdj, csXsdj, csXgdj, csKc, csYsdh, csSpbh, csHcj, csCt, csXt, csShdj, csXjyh;
extern QString csPosfkws, csPoshooktoday, csTjcyjf, csPosdj, csDjrq, csDysx, csCs001, csCs002, csHbfh;
extern QString csCs004;  // holds the display's baud rate: "2400" when the column is 0, else "9600"
extern QString csCs007, csCs009, csCs010, csCs011, csCs014, csCs005, csCs006, csBcqdy, csCs016;
extern QString csDjzddy, csTmzdsc, csTmscff, csZjews;
extern QString csJews;  // decimals of document totals: 0..6, csXsws when csZjews is off
extern int csXsws;      // decimals of amounts and prices, 0..6
extern int csCbjs;      // decimals of quantities
extern QString csKp, csHs, csSpck, csSprk, csLsj, csSms, csTax, csDbdj, csJhzk, csZdzk, csPossk;
extern QString csCgje, csXsje, csShtc, csCgyh, csBarunique, csZerocost, csXsjgts, csActivatets;
extern QString csActivate, csEmploy, csWxzf, csMchid, csKey;
// Columns loaded with the row that no routine of the programs reads today.
extern QString csXsyh, csTs, csPosblur, csBarcode, csDjsh, csEmployts, csEmploydate, csScjh, csScrk;
extern QString csSpcz, csHt, csKddy, csFzdw, csCs003, csCs008, csCs012, csCs013, csCs015, csCs017;
extern QString csCs018, csCs019, csCs020, csCs021, csCs022, csCs023, csCs024, csCs025, csCs026;
extern QString csCs027, csCs028, csCs029, csCs030, csCs031, csCs032, csCs033, csDjzddysl, csPosrq;

// ---- Derived rights flags (through HasRight, so the warehouse binding applies) ----
extern bool canSeeCost;        // qtcz 7
extern bool canChangeDocDate;  // qtcz 8
extern bool canSeeSalePrice;   // qtcz 9
extern bool canEditSaleCost;   // xsgl 15

// ---- Report template names ----
extern QString salePrintTemplate, saleReturnPrintTemplate, transferPrintTemplate;
extern QString purchasePrintTemplate, purchaseReturnPrintTemplate;

// ---- Backup (first row of jxc_backup; none in a new database) ----
extern int backSj;        // hours between automatic backups
extern QString backAuto;  // "1" when on
extern QString backExit;  // "1" when a backup runs at exit

// ---- Member points (jxc_jfsz) and the member day ----
extern QString jfJfgz, jfMfje, jfDjjf, jfJsrjf, jfJsrjl, jfDbjf, jfDbrq1, jfDbrq2, jfYelj, jfSrjflx;
extern QString jfSrjfbs, jfSrjfts, jfHyr, jfHyr1, jfHyr2, jfHyrmy1, jfHyrmy2, jfHyrzk;
extern QString jfHysk, jfQchy, jfXgxf, jfIck, jfIcktype;
extern QString isMemberDay;  // "1" on a member day, else empty

// ---- SMS account (jxc_smscs) ----
extern QString smsSign, smsUser, smsPwd, smsCznote, smsXfnote;

// ---- Daily mail ----
extern QString mailDue;  // "1" when the daily mail is on and was last sent before today

// ---- Inter-window slots: set by the opener just before a dialog, cleared after (see ArgGuard) ----
extern QString argCaller, argMode, argExtra, argResult, argFlag, argDocNo, argReturnOf, argDocKind;
extern QString argGoodsSn, argGhsSn, argKhSn, argContext, argSource, argOrderNo, argPrintKind;
extern QString argDetailGoodsSn, cancelAuditResult;
extern bool tmpFlag, tmpFlag2, closeAllowed;

// Sets slots for the life of a dialog and, when it goes out of scope (also when the dialog throws),
// gives every slot it touched back the value it held before, so a dialog opened from a dialog does
// not wipe its opener's arguments:
//     Comm::ArgGuard args{{Comm::argMode, "add"}, {Comm::argExtra, sn}};
//     args.clearOnExit(Comm::argResult);  // the dialog answers here
//     Modal::Show(*F_Role_Add());
//     if (Comm::argResult == "1") ...      // read before the guard ends
struct ArgValue {
    QString& slot;
    QString value;
};

class ArgGuard {
public:
    ArgGuard() = default;
    ArgGuard(std::initializer_list<ArgValue> values);
    ArgGuard(QString& slot, const QString& value) { set(slot, value); }
    ~ArgGuard();
    ArgGuard(const ArgGuard&) = delete;
    ArgGuard& operator=(const ArgGuard&) = delete;

    ArgGuard& set(QString& slot, const QString& value);
    // A slot the dialog answers in: the opener reads it while the guard lives; at its end the slot
    // gets back what it held before (empty at the outermost level).
    ArgGuard& clearOnExit(QString& slot);

private:
    std::vector<std::pair<QString*, QString>> m_saved;  // slot and its value before, in order
};

// ---- Loading ----
// (Re)loads company, settings, rights flags, templates, backup, points, SMS and mail state.
// The settings, points/SMS and mail steps ignore a table that cannot be read; the company, rights
// and backup steps let database errors through.
void LoadSystemParameters();
// The SMS account from the first row of jxc_smscs (empty texts when there is none).
void LoadSmsSettings();

// Returns every global to its start value: texts empty (dbFileName "jxc.db"), decimals 2, flags
// off (program end, tests).
void ResetState();

// ---- Truth tests of settings texts ----
// False for "", "0" and "False" (exact); true for anything else.
bool IsTrue(const QString& flag);
// The flag counts as on unless "0" or "False" (empty is on); then kind "all" needs canSeeCost and
// canSeeSalePrice, "cj" canSeeCost, "xs" canSeeSalePrice; any other kind adds nothing.
bool IsOnForKind(const QString& flag, const QString& kind);

// ---- Typed views of the settings ----
int AmountDecimals();     // prices and amounts (csXsws)
int QuantityDecimals();   // quantities (csCbjs)
int TotalDecimals();      // stock values and document totals (csJews)
int PosPayDecimals();     // the terminal's checkout amounts (csPosfkws)
double LowestDiscount();  // csZdzk, 0 when unset
double DefaultTaxRate();  // csTax in percent
bool IsAdministrator();   // roleSn is the administrator role

}  // namespace Comm
