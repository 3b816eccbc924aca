/*
 * Holds the settings, rights and call arguments the program shares as globals, and fills the
 * settings from the database. LoadSystemParameters runs its steps in a fixed order: the jxc_xtcs
 * mirrors are read, defaults repair them, the rights are fetched, and only then can the print
 * templates be chosen from both. Backup, points, SMS and mail state follow. ResetState puts the
 * globals back to their starting values, ArgGuard lends argument slots for a scope, and the small
 * functions at the end turn stored text into flags and numbers.
 */
#include "core/CommState.h"

#include <optional>

#include "core/CommClock.h"
#include "core/CommRights.h"
#include "core/CommTransaction.h"
#include "core/DBO.h"

namespace Comm {

// The loading steps below do not fill these four; in this file only ResetState touches them.
QString adminSn, adminName, roleSn, localIp;
QString dbFileName = QStringLiteral("jxc.db");
QString companyName, companyTele, companyContact, companyAddress, companyShortName, accountSetName;

// These hold the column text as stored, so a flag may read "1", "0", "True" or "False" and is best
// tested through IsTrue. A new one needs an entry in xtcsMirrors, which serves both loading and
// ResetState.
QString csCgdj, csXsdj, csXgdj, csKc, csYsdh, csSpbh, csHcj, csCt, csXt, csShdj, csXjyh;
QString csPosfkws, csPoshooktoday, csTjcyjf, csPosdj, csDjrq, csDysx, csCs001, csCs002, csHbfh;
// After a load this is "2400" or "9600", not the stored choice.
QString csCs004;
QString csCs007, csCs009, csCs010, csCs011, csCs014, csCs005, csCs006, csBcqdy, csCs016;
QString csDjzddy, csTmzdsc, csTmscff, csZjews;
// After a load this is a whole number from 0 to 6 as text, see applyDefaults.
QString csJews;
int csXsws = 2;
int csCbjs = 2;
QString csKp, csHs, csSpck, csSprk, csLsj, csSms, csTax, csDbdj, csJhzk, csZdzk, csPossk;
QString csCgje, csXsje, csShtc, csCgyh, csBarunique, csZerocost, csXsjgts, csActivatets;
QString csActivate, csEmploy, csWxzf, csMchid, csKey;
QString csXsyh, csTs, csPosblur, csBarcode, csDjsh, csEmployts, csEmploydate, csScjh, csScrk;
QString csSpcz, csHt, csKddy, csFzdw, csCs003, csCs008, csCs012, csCs013, csCs015, csCs017;
QString csCs018, csCs019, csCs020, csCs021, csCs022, csCs023, csCs024, csCs025, csCs026;
QString csCs027, csCs028, csCs029, csCs030, csCs031, csCs032, csCs033, csDjzddysl, csPosrq;

// Fetched once per load, so a changed right shows here only after the next LoadSystemParameters.
bool canSeeCost = false, canChangeDocDate = false, canSeeSalePrice = false, canEditSaleCost = false;

QString salePrintTemplate, saleReturnPrintTemplate, transferPrintTemplate;
QString purchasePrintTemplate, purchaseReturnPrintTemplate;

int backSj = 0;
QString backAuto, backExit;

QString jfJfgz, jfMfje, jfDjjf, jfJsrjf, jfJsrjl, jfDbjf, jfDbrq1, jfDbrq2, jfYelj, jfSrjflx;
QString jfSrjfbs, jfSrjfts, jfHyr, jfHyr1, jfHyr2, jfHyrmy1, jfHyrmy2, jfHyrzk;
QString jfHysk, jfQchy, jfXgxf, jfIck, jfIcktype;
// "1" on a member day, otherwise empty. It is worked out during the load and does not follow a
// change of date while the program runs.
QString isMemberDay;

QString smsSign, smsUser, smsPwd, smsCznote, smsXfnote;
QString mailDue;

// Slots for passing values between callers; ArgGuard sets them for a scope and puts the old values
// back.
QString argCaller, argMode, argExtra, argResult, argFlag, argDocNo, argReturnOf, argDocKind;
QString argGoodsSn, argGhsSn, argKhSn, argContext, argSource, argOrderNo, argPrintKind;
QString argDetailGoodsSn, cancelAuditResult;
bool tmpFlag = false, tmpFlag2 = false, closeAllowed = false;

namespace {

// A null text marks a column read as a number. readMirrors knows cs_xsws by name and takes any
// other null entry for cs_cbjs, so a third number column needs its own branch there.
struct Mirror {
    const char* column;
    QString* text;
};

// jxc_xtcs in load order: the settings the programs read first, then the columns only loaded.
// cs_xsws and cs_cbjs are read as numbers apart.
const std::vector<Mirror>& xtcsMirrors() {
    // The order matters because readMirrors stops at the first column the table lacks. A column
    // that older databases do not have belongs at the end, or the entries behind it would no
    // longer load from them.
    static const std::vector<Mirror> list = {
        {"cs_cgdj", &csCgdj},
        {"cs_xsdj", &csXsdj},
        {"cs_xgdj", &csXgdj},
        {"cs_kc", &csKc},
        {"cs_ysdh", &csYsdh},
        {"cs_spbh", &csSpbh},
        {"cs_hcj", &csHcj},
        {"cs_ct", &csCt},
        {"cs_xt", &csXt},
        {"cs_shdj", &csShdj},
        {"cs_xjyh", &csXjyh},
        {"cs_posfkws", &csPosfkws},
        {"cs_poshooktoday", &csPoshooktoday},
        {"cs_tjcyjf", &csTjcyjf},
        {"cs_posdj", &csPosdj},
        {"cs_djrq", &csDjrq},
        {"cs_dysx", &csDysx},
        {"cs_cs001", &csCs001},
        {"cs_cs002", &csCs002},
        {"cs_hbfh", &csHbfh},
        {"cs_cs004", &csCs004},
        {"cs_cs007", &csCs007},
        {"cs_cs009", &csCs009},
        {"cs_cs010", &csCs010},
        {"cs_cs011", &csCs011},
        {"cs_cs014", &csCs014},
        {"cs_cs005", &csCs005},
        {"cs_cs006", &csCs006},
        {"cs_bcqdy", &csBcqdy},
        {"cs_cs016", &csCs016},
        {"cs_djzddy", &csDjzddy},
        {"cs_tmzdsc", &csTmzdsc},
        {"cs_tmscff", &csTmscff},
        {"cs_zjews", &csZjews},
        {"cs_jews", &csJews},
        {"cs_xsws", nullptr},
        {"cs_cbjs", nullptr},
        {"cs_kp", &csKp},
        {"cs_hs", &csHs},
        {"cs_spck", &csSpck},
        {"cs_sprk", &csSprk},
        {"cs_lsj", &csLsj},
        {"cs_sms", &csSms},
        {"cs_tax", &csTax},
        {"cs_dbdj", &csDbdj},
        {"cs_jhzk", &csJhzk},
        {"cs_zdzk", &csZdzk},
        {"cs_possk", &csPossk},
        {"cs_cgje", &csCgje},
        {"cs_xsje", &csXsje},
        {"cs_shtc", &csShtc},
        {"cs_cgyh", &csCgyh},
        {"cs_barunique", &csBarunique},
        {"cs_zerocost", &csZerocost},
        {"cs_xsjgts", &csXsjgts},
        {"cs_activatets", &csActivatets},
        {"cs_activate", &csActivate},
        {"cs_employ", &csEmploy},
        {"cs_wxzf", &csWxzf},
        {"cs_mchid", &csMchid},
        {"cs_key", &csKey},
        {"cs_xsyh", &csXsyh},
        {"cs_ts", &csTs},
        {"cs_posblur", &csPosblur},
        {"cs_barcode", &csBarcode},
        {"cs_djsh", &csDjsh},
        {"cs_employts", &csEmployts},
        {"cs_employdate", &csEmploydate},
        {"cs_scjh", &csScjh},
        {"cs_scrk", &csScrk},
        {"cs_spcz", &csSpcz},
        {"cs_ht", &csHt},
        {"cs_kddy", &csKddy},
        {"cs_fzdw", &csFzdw},
        {"cs_cs003", &csCs003},
        {"cs_cs008", &csCs008},
        {"cs_cs012", &csCs012},
        {"cs_cs013", &csCs013},
        {"cs_cs015", &csCs015},
        {"cs_cs017", &csCs017},
        {"cs_cs018", &csCs018},
        {"cs_cs019", &csCs019},
        {"cs_cs020", &csCs020},
        {"cs_cs021", &csCs021},
        {"cs_cs022", &csCs022},
        {"cs_cs023", &csCs023},
        {"cs_cs024", &csCs024},
        {"cs_cs025", &csCs025},
        {"cs_cs026", &csCs026},
        {"cs_cs027", &csCs027},
        {"cs_cs028", &csCs028},
        {"cs_cs029", &csCs029},
        {"cs_cs030", &csCs030},
        {"cs_cs031", &csCs031},
        {"cs_cs032", &csCs032},
        {"cs_cs033", &csCs033},
        {"cs_djzddysl", &csDjzddysl},
        {"cs_posrq", &csPosrq},
    };
    return list;
}

// Each entry needs a text target, since ResetState writes through these pointers without a null
// check.
const std::vector<Mirror>& jfszMirrors() {
    static const std::vector<Mirror> list = {
        {"jf_jfgz", &jfJfgz},     {"jf_mfje", &jfMfje},       {"jf_djjf", &jfDjjf},
        {"jf_jsrjf", &jfJsrjf},   {"jf_jsrjl", &jfJsrjl},     {"jf_dbjf", &jfDbjf},
        {"jf_dbrq1", &jfDbrq1},   {"jf_dbrq2", &jfDbrq2},     {"jf_yelj", &jfYelj},
        {"jf_srjflx", &jfSrjflx}, {"jf_srjfbs", &jfSrjfbs},   {"jf_srjfts", &jfSrjfts},
        {"jf_hyr", &jfHyr},       {"jf_hyr1", &jfHyr1},       {"jf_hyr2", &jfHyr2},
        {"jf_hyrmy1", &jfHyrmy1}, {"jf_hyrmy2", &jfHyrmy2},   {"jf_hyrzk", &jfHyrzk},
        {"jf_hysk", &jfHysk},     {"jf_qchy", &jfQchy},       {"jf_xgxf", &jfXgxf},
        {"jf_ick", &jfIck},       {"jf_icktype", &jfIcktype},
    };
    return list;
}

// Every other text global, for ResetState.
std::vector<QString*> otherTexts() {
    // Leaves out the mirrored columns, which ResetState clears through their lists, and
    // dbFileName, which gets a name instead of empty text. A new text global outside the lists
    // must be added here or it survives ResetState.
    return {&adminSn,
            &adminName,
            &roleSn,
            &localIp,
            &companyName,
            &companyTele,
            &companyContact,
            &companyAddress,
            &companyShortName,
            &accountSetName,
            &salePrintTemplate,
            &saleReturnPrintTemplate,
            &transferPrintTemplate,
            &purchasePrintTemplate,
            &purchaseReturnPrintTemplate,
            &backAuto,
            &backExit,
            &isMemberDay,
            &smsSign,
            &smsUser,
            &smsPwd,
            &smsCznote,
            &smsXfnote,
            &mailDue,
            &argCaller,
            &argMode,
            &argExtra,
            &argResult,
            &argFlag,
            &argDocNo,
            &argReturnOf,
            &argDocKind,
            &argGoodsSn,
            &argGhsSn,
            &argKhSn,
            &argContext,
            &argSource,
            &argOrderNo,
            &argPrintKind,
            &argDetailGoodsSn,
            &cancelAuditResult};
}

// The first row of a table whose read failure a loading step ignores (a database without that
// table still logs in). nullopt when the table cannot be read; empty rows when it holds no row.
std::optional<DBO::Rows> firstRowIgnoringErrors(const QString& table) {
    return DBO::TrySelectRows(
        QStringLiteral("SELECT * FROM %1 ORDER BY id LIMIT 1").arg(DBO::CheckedIdentifier(table)));
}

// The first row of a table whose errors reach the caller; an empty result when it has no row.
DBO::Rows firstRow(const QString& table) {
    return DBO::OpenSelectSql(
        QStringLiteral("SELECT * FROM %1 ORDER BY id LIMIT 1").arg(DBO::CheckedIdentifier(table)));
}

// No row gives empty text, so emptying a table clears its globals at the next load instead of
// keeping old values.
QString textOf(const DBO::Rows& rows, const QString& field) {
    return rows.isEmpty() ? QString(QLatin1String("")) : rows.text(0, field);
}

// Shared by LoadSmsSettings, where a read error reaches the caller, and loadPointsAndSms, where it
// is ignored.
void setSms(const DBO::Rows& row) {
    smsSign = textOf(row, QStringLiteral("sms_sign"));
    smsUser = textOf(row, QStringLiteral("sms_user"));
    smsPwd = textOf(row, QStringLiteral("sms_pwd"));
    smsCznote = textOf(row, QStringLiteral("sms_cznote"));
    smsXfnote = textOf(row, QStringLiteral("sms_xfnote"));
}

// Fills mirrors in order; a column the row lacks (an older database) stops the step there and
// leaves the remaining mirrors as they were. A table without a row reads as a row of NULLs, so
// nothing of an earlier load (a gateway account, say) outlives a clean-up or a restore.
void readMirrors(const DBO::Rows& row, const std::vector<Mirror>& mirrors) {
    for (const Mirror& m : mirrors) {
        const QString column = QLatin1String(m.column);
        // Tested before the row count, so a missing column ends the step for an empty table as
        // well.
        if (!row.hasField(column)) return;
        if (row.isEmpty()) {
            if (m.text)
                *m.text = QLatin1String("");
            else if (column == QLatin1String("cs_xsws"))
                csXsws = 2;
            else
                csCbjs = 0;
        } else if (m.text) {
            *m.text = row.text(0, column);
        } else if (column == QLatin1String("cs_xsws")) {
            // NULL means 2 decimals, while a stored 0 stays 0.
            csXsws = row.value(0, column).isNull() ? 2 : row.integer(0, column);
        } else {
            csCbjs = row.integer(0, column);
        }
    }
}

// A whole number 0..6 as text, else "2". Our number column cannot hold a non-number, so no
// conversion error can arise here.
QString decimalsOrTwo(const QString& text) {
    // " 3 " gives "3", while "7", "-1", "2.5" and empty text give "2", because toInt rejects
    // fractions and the range test does the rest.
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n >= 0 && n <= 6 ? QString::number(n) : QStringLiteral("2");
}

// Must give the same result when run twice, since it also runs over mirrors kept from an earlier
// load. For csCs004, "0" becomes "2400" and any other choice "9600", and both results then pass
// unchanged.
void applyDefaults() {
    if (csZdzk.isEmpty()) csZdzk = QStringLiteral("0");
    csJews = decimalsOrTwo(csJews);
    if (csXsws < 0 || csXsws > 6) csXsws = 2;
    // csXsws has to be in range before it is copied: a stored 9 with csZjews off becomes 2, and
    // csJews becomes "2". With csZjews on, csJews keeps its own count.
    if (!IsTrue(csZjews)) csJews = QString::number(csXsws);
    if (csDjrq.isEmpty()) csDjrq = QStringLiteral("0");
    // The mirror holds the rate itself; a second load over a mirror already turned into a rate (the
    // row could not be read) keeps it.
    if (csCs004 != QLatin1String("2400") && csCs004 != QLatin1String("9600"))
        csCs004 = csCs004 == QLatin1String("0") ? QStringLiteral("2400") : QStringLiteral("9600");
}

// Needs the mirrors and the rights of the same load. With csLsj on, the sale layout is spxs2.fr3,
// but an operator without the sale price right still ends with spxs4.fr3. The purchase layouts
// depend on the cost right alone.
void chooseTemplates() {
    if (IsTrue(csLsj)) {
        salePrintTemplate = QStringLiteral("spxs2.fr3");
        saleReturnPrintTemplate = QStringLiteral("xsth2.fr3");
    } else {
        salePrintTemplate = QStringLiteral("spxs.fr3");
        saleReturnPrintTemplate = QStringLiteral("xsth.fr3");
    }
    transferPrintTemplate =
        csDbdj == QLatin1String("1") ? QStringLiteral("kcdbd2.fr3") : QStringLiteral("kcdbd.fr3");
    if (canSeeCost) {
        purchasePrintTemplate = QStringLiteral("cgjh.fr3");
        purchaseReturnPrintTemplate = QStringLiteral("cgth.fr3");
    } else {
        purchasePrintTemplate = QStringLiteral("cgjh2.fr3");
        purchaseReturnPrintTemplate = QStringLiteral("cgth2.fr3");
    }
    // Without the sale price right the price-free layouts win over the retail-price choice.
    if (!canSeeSalePrice) {
        salePrintTemplate = QStringLiteral("spxs4.fr3");
        saleReturnPrintTemplate = QStringLiteral("xsth4.fr3");
    }
}

// Only the exact text "True" changes; "False", "0" and empty text pass through.
QString trueAsOne(const QString& flag) { return flag == QLatin1String("True") ? QStringLiteral("1") : flag; }

// Reads through firstRow, so an error here reaches the caller of LoadSystemParameters before the
// points, SMS and mail steps have run. A table without a row gives 0 and empty texts.
void loadBackup() {
    const DBO::Rows row = firstRow(QStringLiteral("jxc_backup"));
    backSj = row.isEmpty() ? 0 : row.integer(0, QStringLiteral("back_sj"));
    backAuto = trueAsOne(textOf(row, QStringLiteral("back_auto")));
    backExit = trueAsOne(textOf(row, QStringLiteral("back_exit")));
}

void loadPointsAndSms() {
    // Cleared first, so a member day found by an earlier load does not outlast a failed read.
    isMemberDay = QLatin1String("");
    const std::optional<DBO::Rows> row = firstRowIgnoringErrors(QStringLiteral("jxc_jfsz"));
    // An unreadable points table ends the whole step, so the SMS globals keep their values too.
    if (!row) return;
    readMirrors(*row, jfszMirrors());
    // Both bounds are compared as text, as they are stored.
    if (jfHyr == QLatin1String("1")) {
        // "dd" pads to two digits, which makes text order match day order: "05" lies between "03"
        // and "10", but a bound stored as "3" would sort after it. Both ends count, and a range
        // such as "25" to "05" matches no day.
        const QString day = Clock::today().toString(QStringLiteral("dd"));
        if (jfHyrmy1 <= day && day <= jfHyrmy2) isMemberDay = QStringLiteral("1");
    } else if (jfHyr == QLatin1String("2")) {
        // Here the bounds are compared with the full date text, both ends included.
        const QString today = Clock::todayText();
        if (jfHyr1 <= today && today <= jfHyr2) isMemberDay = QStringLiteral("1");
    }
    if (const std::optional<DBO::Rows> sms = firstRowIgnoringErrors(QStringLiteral("jxc_smscs")))
        setSms(*sms);
}

void loadMailDue() {
    // This value stands whenever the table cannot be read, has no row or lacks one of the two
    // columns.
    mailDue = QStringLiteral("0");
    const std::optional<DBO::Rows> row = firstRowIgnoringErrors(QStringLiteral("jxc_email"));
    if (!row || row->isEmpty() || !row->hasField(QStringLiteral("e_send")) ||
        !row->hasField(QStringLiteral("e_date")))
        return;
    // An empty date sorts before every day, so a mail never sent is due.
    if (IsTrue(row->text(0, QStringLiteral("e_send"))) &&
        row->text(0, QStringLiteral("e_date")) < Clock::todayText())
        mailDue = QStringLiteral("1");
}

}  // namespace

// Goes through set, so the old value of each slot is saved before it is overwritten.
ArgGuard::ArgGuard(std::initializer_list<ArgValue> values) {
    for (const ArgValue& v : values) set(v.slot, v.value);
}

// A slot taken from "A" to "B" to "C" has "A" and "B" saved; writing back "B" and then "A" leaves
// "A". The slots are held by pointer and must outlive the guard.
ArgGuard::~ArgGuard() {
    // Backwards, so a slot set twice ends with the value it held before the first.
    for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) *it->first = it->second;
}

// Saves before writing, since the destructor can only give back what was recorded. Returning the
// guard lets calls be chained.
ArgGuard& ArgGuard::set(QString& slot, const QString& value) {
    clearOnExit(slot);
    slot = value;
    return *this;
}

// Records the value the slot holds now, and the destructor writes that value back. The slot ends
// up empty only if it was empty at this call.
ArgGuard& ArgGuard::clearOnExit(QString& slot) {
    m_saved.emplace_back(&slot, slot);
    return *this;
}

void LoadSmsSettings() { setSms(firstRow(QStringLiteral("jxc_smscs"))); }

void LoadSystemParameters() {
    accountSetName = kAccountSetName;

    const DBO::Rows company = firstRow(QStringLiteral("jxc_company"));
    companyName = textOf(company, QStringLiteral("c_name"));
    companyTele = textOf(company, QStringLiteral("c_tele"));
    companyContact = textOf(company, QStringLiteral("c_lxr"));
    companyAddress = textOf(company, QStringLiteral("c_address"));
    companyShortName = textOf(company, QStringLiteral("c_jc"));

    // If the table cannot be read, the mirrors keep their earlier values and applyDefaults works
    // on those.
    if (const std::optional<DBO::Rows> row = firstRowIgnoringErrors(QStringLiteral("jxc_xtcs")))
        readMirrors(*row, xtcsMirrors());
    applyDefaults();

    // The rights come before chooseTemplates, which reads canSeeCost and canSeeSalePrice.
    canSeeCost = HasRight(QStringLiteral("qtcz"), 7);
    canChangeDocDate = HasRight(QStringLiteral("qtcz"), 8);
    canSeeSalePrice = HasRight(QStringLiteral("qtcz"), 9);
    canEditSaleCost = HasRight(QStringLiteral("xsgl"), 15);

    chooseTemplates();
    loadBackup();
    loadPointsAndSms();
    loadMailDue();
}

// Does not run applyDefaults, so texts such as csJews and csZdzk stay empty until the next load;
// TotalDecimals then answers 2 and LowestDiscount 0.
void ResetState() {
    for (const Mirror& m : xtcsMirrors())
        if (m.text) *m.text = QLatin1String("");
    for (const Mirror& m : jfszMirrors()) *m.text = QLatin1String("");
    for (QString* t : otherTexts()) *t = QLatin1String("");
    dbFileName = kDbFileName;
    csXsws = 2;
    csCbjs = 2;
    backSj = 0;
    canSeeCost = canChangeDocDate = canSeeSalePrice = canEditSaleCost = false;
    tmpFlag = tmpFlag2 = closeAllowed = false;
}

// Only empty text, "0" and "False" in exactly this spelling are off, so "2" or "false" count as
// on.
bool IsTrue(const QString& flag) {
    return !(flag.isEmpty() || flag == QLatin1String("0") || flag == QLatin1String("False"));
}

// The flag only switches off; the kind then decides which right is needed. "all" needs both
// rights, "cj" the cost right, "xs" the sale price right, and any other kind none. Unlike in
// IsTrue, an empty flag does not count as off.
bool IsOnForKind(const QString& flag, const QString& kind) {
    if (flag == QLatin1String("0") || flag == QLatin1String("False")) return false;
    if (kind == QLatin1String("all")) return canSeeCost && canSeeSalePrice;
    if (kind == QLatin1String("cj")) return canSeeCost;
    if (kind == QLatin1String("xs")) return canSeeSalePrice;
    return true;
}

int AmountDecimals() { return csXsws; }
// applyDefaults does not limit csCbjs, so the stored number comes back unchanged.
int QuantityDecimals() { return csCbjs; }
// Checked again here because csJews is a plain global and is empty after ResetState.
int TotalDecimals() { return decimalsOrTwo(csJews).toInt(); }

// Empty, non-numeric or negative text gives 2. There is no upper limit, so "8" gives 8.
int PosPayDecimals() {
    bool ok = false;
    const int n = csPosfkws.toInt(&ok);
    return ok && n >= 0 ? n : 2;
}

double LowestDiscount() { return csZdzk.toDouble(); }
double DefaultTaxRate() { return csTax.toDouble(); }
bool IsAdministrator() { return roleSn == kAdminRoleSn; }

}  // namespace Comm
