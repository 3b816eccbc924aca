#include "core/state/CommLoad.h"

#include <optional>
#include <vector>

#include "core/database/DBO.h"
#include "core/state/CommClock.h"
#include "core/state/CommMemberSettings.h"
#include "core/state/CommRights.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"

namespace Comm {

namespace {

// A settings column and the member that mirrors it; nullptr for the two read as numbers.
template <typename Group>
struct Mirror {
    const char* column;
    QString Group::*text;
};

// jxc_xtcs in load order: the settings the programs read first, then the columns only loaded.
// cs_xsws and cs_cbjs are read as numbers apart.
const std::vector<Mirror<Settings>>& xtcsMirrors() {
    static const std::vector<Mirror<Settings>> list = {
        {"cs_cgdj", &Settings::csCgdj},
        {"cs_xsdj", &Settings::csXsdj},
        {"cs_xgdj", &Settings::csXgdj},
        {"cs_kc", &Settings::csKc},
        {"cs_ysdh", &Settings::csYsdh},
        {"cs_spbh", &Settings::csSpbh},
        {"cs_hcj", &Settings::csHcj},
        {"cs_ct", &Settings::csCt},
        {"cs_xt", &Settings::csXt},
        {"cs_shdj", &Settings::csShdj},
        {"cs_xjyh", &Settings::csXjyh},
        {"cs_posfkws", &Settings::csPosfkws},
        {"cs_poshooktoday", &Settings::csPoshooktoday},
        {"cs_tjcyjf", &Settings::csTjcyjf},
        {"cs_posdj", &Settings::csPosdj},
        {"cs_djrq", &Settings::csDjrq},
        {"cs_dysx", &Settings::csDysx},
        {"cs_cs001", &Settings::csCs001},
        {"cs_cs002", &Settings::csCs002},
        {"cs_hbfh", &Settings::csHbfh},
        {"cs_cs004", &Settings::csCs004},
        {"cs_cs007", &Settings::csCs007},
        {"cs_cs009", &Settings::csCs009},
        {"cs_cs010", &Settings::csCs010},
        {"cs_cs011", &Settings::csCs011},
        {"cs_cs014", &Settings::csCs014},
        {"cs_cs005", &Settings::csCs005},
        {"cs_cs006", &Settings::csCs006},
        {"cs_bcqdy", &Settings::csBcqdy},
        {"cs_cs016", &Settings::csCs016},
        {"cs_djzddy", &Settings::csDjzddy},
        {"cs_tmzdsc", &Settings::csTmzdsc},
        {"cs_tmscff", &Settings::csTmscff},
        {"cs_zjews", &Settings::csZjews},
        {"cs_jews", &Settings::csJews},
        {"cs_xsws", nullptr},
        {"cs_cbjs", nullptr},
        {"cs_kp", &Settings::csKp},
        {"cs_hs", &Settings::csHs},
        {"cs_spck", &Settings::csSpck},
        {"cs_sprk", &Settings::csSprk},
        {"cs_lsj", &Settings::csLsj},
        {"cs_sms", &Settings::csSms},
        {"cs_tax", &Settings::csTax},
        {"cs_dbdj", &Settings::csDbdj},
        {"cs_jhzk", &Settings::csJhzk},
        {"cs_zdzk", &Settings::csZdzk},
        {"cs_possk", &Settings::csPossk},
        {"cs_cgje", &Settings::csCgje},
        {"cs_xsje", &Settings::csXsje},
        {"cs_shtc", &Settings::csShtc},
        {"cs_cgyh", &Settings::csCgyh},
        {"cs_barunique", &Settings::csBarunique},
        {"cs_zerocost", &Settings::csZerocost},
        {"cs_xsjgts", &Settings::csXsjgts},
        {"cs_activatets", &Settings::csActivatets},
        {"cs_activate", &Settings::csActivate},
        {"cs_employ", &Settings::csEmploy},
        {"cs_wxzf", &Settings::csWxzf},
        {"cs_mchid", &Settings::csMchid},
        {"cs_key", &Settings::csKey},
        {"cs_xsyh", &Settings::csXsyh},
        {"cs_ts", &Settings::csTs},
        {"cs_posblur", &Settings::csPosblur},
        {"cs_barcode", &Settings::csBarcode},
        {"cs_djsh", &Settings::csDjsh},
        {"cs_employts", &Settings::csEmployts},
        {"cs_employdate", &Settings::csEmploydate},
        {"cs_scjh", &Settings::csScjh},
        {"cs_scrk", &Settings::csScrk},
        {"cs_spcz", &Settings::csSpcz},
        {"cs_ht", &Settings::csHt},
        {"cs_kddy", &Settings::csKddy},
        {"cs_fzdw", &Settings::csFzdw},
        {"cs_cs003", &Settings::csCs003},
        {"cs_cs008", &Settings::csCs008},
        {"cs_cs012", &Settings::csCs012},
        {"cs_cs013", &Settings::csCs013},
        {"cs_cs015", &Settings::csCs015},
        {"cs_cs017", &Settings::csCs017},
        {"cs_cs018", &Settings::csCs018},
        {"cs_cs019", &Settings::csCs019},
        {"cs_cs020", &Settings::csCs020},
        {"cs_cs021", &Settings::csCs021},
        {"cs_cs022", &Settings::csCs022},
        {"cs_cs023", &Settings::csCs023},
        {"cs_cs024", &Settings::csCs024},
        {"cs_cs025", &Settings::csCs025},
        {"cs_cs026", &Settings::csCs026},
        {"cs_cs027", &Settings::csCs027},
        {"cs_cs028", &Settings::csCs028},
        {"cs_cs029", &Settings::csCs029},
        {"cs_cs030", &Settings::csCs030},
        {"cs_cs031", &Settings::csCs031},
        {"cs_cs032", &Settings::csCs032},
        {"cs_cs033", &Settings::csCs033},
        {"cs_djzddysl", &Settings::csDjzddysl},
        {"cs_posrq", &Settings::csPosrq},
    };
    return list;
}

const std::vector<Mirror<MemberSettings>>& jfszMirrors() {
    static const std::vector<Mirror<MemberSettings>> list = {
        {"jf_jfgz", &MemberSettings::jfJfgz},       {"jf_mfje", &MemberSettings::jfMfje},
        {"jf_djjf", &MemberSettings::jfDjjf},       {"jf_jsrjf", &MemberSettings::jfJsrjf},
        {"jf_jsrjl", &MemberSettings::jfJsrjl},     {"jf_dbjf", &MemberSettings::jfDbjf},
        {"jf_dbrq1", &MemberSettings::jfDbrq1},     {"jf_dbrq2", &MemberSettings::jfDbrq2},
        {"jf_yelj", &MemberSettings::jfYelj},       {"jf_srjflx", &MemberSettings::jfSrjflx},
        {"jf_srjfbs", &MemberSettings::jfSrjfbs},   {"jf_srjfts", &MemberSettings::jfSrjfts},
        {"jf_hyr", &MemberSettings::jfHyr},         {"jf_hyr1", &MemberSettings::jfHyr1},
        {"jf_hyr2", &MemberSettings::jfHyr2},       {"jf_hyrmy1", &MemberSettings::jfHyrmy1},
        {"jf_hyrmy2", &MemberSettings::jfHyrmy2},   {"jf_hyrzk", &MemberSettings::jfHyrzk},
        {"jf_hysk", &MemberSettings::jfHysk},       {"jf_qchy", &MemberSettings::jfQchy},
        {"jf_xgxf", &MemberSettings::jfXgxf},       {"jf_ick", &MemberSettings::jfIck},
        {"jf_icktype", &MemberSettings::jfIcktype},
    };
    return list;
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

QString textOf(const DBO::Rows& rows, const QString& field) {
    return rows.isEmpty() ? QString(QLatin1String("")) : rows.text(0, field);
}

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
template <typename Group>
void readMirrors(const DBO::Rows& row, Group& group, const std::vector<Mirror<Group>>& mirrors) {
    for (const Mirror<Group>& m : mirrors) {
        const QString column = QLatin1String(m.column);
        if (!row.hasField(column)) return;
        if (row.isEmpty()) {
            if (m.text)
                group.*m.text = QLatin1String("");
            else if (column == QLatin1String("cs_xsws"))
                csXsws = 2;
            else
                csCbjs = 0;
        } else if (m.text) {
            group.*m.text = row.text(0, column);
        } else if (column == QLatin1String("cs_xsws")) {
            csXsws = row.value(0, column).isNull() ? 2 : row.integer(0, column);
        } else {
            csCbjs = row.integer(0, column);
        }
    }
}

// A whole number 0..6 as text, else "2". Our number column cannot hold a non-number, so no
// conversion error can arise here.
QString decimalsOrTwo(const QString& text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n >= 0 && n <= 6 ? QString::number(n) : QStringLiteral("2");
}

void applyDefaults() {
    if (csZdzk.isEmpty()) csZdzk = QStringLiteral("0");
    csJews = decimalsOrTwo(csJews);
    if (csXsws < 0 || csXsws > 6) csXsws = 2;
    if (!IsTrue(csZjews)) csJews = QString::number(csXsws);
    if (csDjrq.isEmpty()) csDjrq = QStringLiteral("0");
    // The mirror holds the rate itself; a second load over a mirror already turned into a rate (the
    // row could not be read) keeps it.
    if (csCs004 != QLatin1String("2400") && csCs004 != QLatin1String("9600"))
        csCs004 = csCs004 == QLatin1String("0") ? QStringLiteral("2400") : QStringLiteral("9600");
}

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

QString trueAsOne(const QString& flag) { return flag == QLatin1String("True") ? QStringLiteral("1") : flag; }

void loadBackup() {
    const DBO::Rows row = firstRow(QStringLiteral("jxc_backup"));
    backSj = row.isEmpty() ? 0 : row.integer(0, QStringLiteral("back_sj"));
    backAuto = trueAsOne(textOf(row, QStringLiteral("back_auto")));
    backExit = trueAsOne(textOf(row, QStringLiteral("back_exit")));
}

void loadPointsAndSms() {
    isMemberDay = QLatin1String("");
    const std::optional<DBO::Rows> row = firstRowIgnoringErrors(QStringLiteral("jxc_jfsz"));
    if (!row) return;
    readMirrors(*row, memberSettings, jfszMirrors());
    // Both bounds are compared as text, as they are stored.
    if (jfHyr == QLatin1String("1")) {
        const QString day = Clock::today().toString(QStringLiteral("dd"));
        if (jfHyrmy1 <= day && day <= jfHyrmy2) isMemberDay = QStringLiteral("1");
    } else if (jfHyr == QLatin1String("2")) {
        const QString today = Clock::todayText();
        if (jfHyr1 <= today && today <= jfHyr2) isMemberDay = QStringLiteral("1");
    }
    if (const std::optional<DBO::Rows> sms = firstRowIgnoringErrors(QStringLiteral("jxc_smscs")))
        setSms(*sms);
}

void loadMailDue() {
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

void LoadSmsSettings() { setSms(firstRow(QStringLiteral("jxc_smscs"))); }

void LoadSystemParameters() {
    accountSetName = kAccountSetName;

    const DBO::Rows company = firstRow(QStringLiteral("jxc_company"));
    companyName = textOf(company, QStringLiteral("c_name"));
    companyTele = textOf(company, QStringLiteral("c_tele"));
    companyContact = textOf(company, QStringLiteral("c_lxr"));
    companyAddress = textOf(company, QStringLiteral("c_address"));
    companyShortName = textOf(company, QStringLiteral("c_jc"));

    if (const std::optional<DBO::Rows> row = firstRowIgnoringErrors(QStringLiteral("jxc_xtcs")))
        readMirrors(*row, settings, xtcsMirrors());
    applyDefaults();

    canSeeCost = HasRight(QStringLiteral("qtcz"), 7);
    canChangeDocDate = HasRight(QStringLiteral("qtcz"), 8);
    canSeeSalePrice = HasRight(QStringLiteral("qtcz"), 9);
    canEditSaleCost = HasRight(QStringLiteral("xsgl"), 15);

    chooseTemplates();
    loadBackup();
    loadPointsAndSms();
    loadMailDue();
}

}  // namespace Comm
