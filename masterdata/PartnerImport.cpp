#include "masterdata/PartnerImport.h"

#include "core/database/CommErrors.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/database/PYComm.h"
#include "core/money/CommPosting.h"
#include "core/state/CommNumbering.h"
#include "core/state/CommRoutines.h"
#include "kit/import/ImportEngine.h"
#include "masterdata/PartnerOps.h"
#include "platform/Prompt.h"

namespace Partners {

namespace {

// Partners made here are visible from every warehouse, as the editors' and the seeded ones are: an
// empty binding would hide them from every operator bound to a warehouse.
const QString kAllSn = QStringLiteral("-1");
const QString kAllName = QStringLiteral("所有仓库");

QString initials(const QString& name) { return PYComm::PinyinInitialsAnsi(name).left(128); }

bool exists(const char* table, const char* field, const QString& value) {
    return DBO::RowExists(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?")
                              .arg(QString::fromLatin1(table), QString::fromLatin1(field)),
                          {value});
}

// Adds a supplier or customer type of that name when there is none.
void addType(const char* table, const char* snField, const char* nameField, const char* defaultField,
             const QString& name) {
    if (name.isEmpty() || exists(table, nameField, name)) return;
    const QString t = QString::fromLatin1(table), sn = QString::fromLatin1(snField);
    DBO::ExecSqlText(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, 0)")
                         .arg(t, sn, QString::fromLatin1(nameField), QString::fromLatin1(defaultField)),
                     {Comm::NextSerial(t, sn), name});
}

}  // namespace

void ImportSupplierLine(const Import::Line& line) {
    const QString name = line.take("ghs_name", 128);
    if (name.isEmpty()) throw Comm::Refusal(QStringLiteral("导入失败,供货商名称不能为空!"));
    if (exists("jxc_ghsxx", "ghs_name", name))
        throw Comm::Refusal(QStringLiteral("导入失败,供货商已经存在!"));
    const QString openingText = line.text("ghs_lwje");
    const double opening = line.number("ghs_lwje");
    const QString type = line.take("gt_name", 16);
    const QString zone = line.take("z_name", 16);
    const QString sn = Comm::NextSerial(QStringLiteral("jxc_ghsxx"), QStringLiteral("ghs_sn"));
    DBO::InsertFieldValues(QStringLiteral("jxc_ghsxx"), {{"ghs_sn", sn},
                                                         {"ghs_name", name},
                                                         {"ghs_jm", initials(name)},
                                                         {"ghs_lxr", line.take("ghs_lxr", 16)},
                                                         {"ghs_tele", line.take("ghs_tele", 32)},
                                                         {"ghs_address", line.take("ghs_address", 128)},
                                                         {"ghs_note", line.take("ghs_note", 200)},
                                                         {"gt_name", type},
                                                         {"z_name", zone},
                                                         {"ghs_default", 0},
                                                         {"ghs_forbid", 0},
                                                         {"ghs_pl", 0},
                                                         {"ghs_lwje", opening},
                                                         {"ck_sn", kAllSn},
                                                         {"ck_name", kAllName}});
    // Only the exact text "0" means no opening payable; "0.00" books a zero registration.
    if (!openingText.isEmpty() && openingText != QLatin1String("0"))
        BookOpeningPayable(sn, opening, QStringLiteral("导入时应付款"));
    addType("jxc_ghstype", "gt_sn", "gt_name", "gt_default", type);
    Comm::AddZoneIfMissing(zone);
}

void ImportCustomerLine(const Import::Line& line) {
    const QString name = line.take("kh_name", 128);
    if (name.isEmpty()) throw Comm::Refusal(QStringLiteral("导入失败,客户名称不能为空!"));
    if (exists("jxc_khxx", "kh_name", name)) throw Comm::Refusal(QStringLiteral("导入失败,客户已经存在!"));
    const QString type = line.take("kt_name", 16);
    const QString zone = line.take("z_name", 16, false);  // as it stands, not trimmed
    addType("jxc_khtype", "kt_sn", "kt_name", "kt_default", type);
    const QString typeSn =
        type.isEmpty()
            ? QString()
            : DBO::QueryValue(
                  QStringLiteral("SELECT kt_sn FROM jxc_khtype WHERE kt_name = ? ORDER BY id LIMIT 1"),
                  {type});
    DBO::InsertFieldValues(QStringLiteral("jxc_khxx"),
                           {{"kh_sn", Comm::NextSerial(QStringLiteral("jxc_khxx"), QStringLiteral("kh_sn"))},
                            {"kh_name", name},
                            {"kh_jm", initials(name)},
                            {"kh_lxr", line.take("kh_lxr", 16)},
                            {"kh_tele", line.take("kh_tele", 32)},
                            {"kh_address", line.take("kh_address", 128)},
                            {"kh_note", line.take("kh_note", 200)},
                            {"kt_name", type},
                            {"kt_sn", typeSn},
                            {"z_name", zone},
                            {"kh_default", 0},
                            {"kh_forbid", 0},
                            {"kh_pl", 0},
                            {"kh_lwje", 0.0},
                            {"kh_uname", QStringLiteral("")},
                            {"kh_usn", QStringLiteral("")},
                            {"ck_sn", kAllSn},
                            {"ck_name", kAllName}});
    if (!zone.trimmed().isEmpty()) Comm::AddZoneIfMissing(zone);
}

bool CopyCustomerToSupplier(int khId) {
    const DBO::Rows r = DBO::OpenSelectSql(QStringLiteral("SELECT * FROM jxc_khxx WHERE id = ?"), {khId});
    if (r.isEmpty()) return true;
    auto t = [&r](const char* f) { return r.text(0, QString::fromLatin1(f)); };
    if (exists("jxc_ghsxx", "ghs_name", t("kh_name"))) {
        Prompt::Info(QStringLiteral("供货商已经存在！"));
        return false;
    }
    Comm::Transaction tx;
    DBO::InsertFieldValues(
        QStringLiteral("jxc_ghsxx"),
        {{"ghs_sn", Comm::NextSerial(QStringLiteral("jxc_ghsxx"), QStringLiteral("ghs_sn"))},
         {"ghs_name", t("kh_name")},
         {"ghs_jm", initials(t("kh_name"))},
         {"ghs_lxr", t("kh_lxr")},
         {"ghs_tele", t("kh_tele")},
         {"ghs_address", t("kh_address")},
         {"ghs_note", t("kh_note")},
         {"gt_name", t("kt_name")},
         {"z_name", t("z_name")},
         {"ghs_default", 0},
         {"ghs_forbid", 0},
         {"ghs_lwje", 0.0},
         {"ghs_pl", 0},
         {"ck_sn", kAllSn},
         {"ck_name", kAllName}});
    tx.commit();
    return true;
}

bool CopySupplierToCustomer(int ghsId) {
    const DBO::Rows r = DBO::OpenSelectSql(QStringLiteral("SELECT * FROM jxc_ghsxx WHERE id = ?"), {ghsId});
    if (r.isEmpty()) return true;
    auto t = [&r](const char* f) { return r.text(0, QString::fromLatin1(f)); };
    if (exists("jxc_khxx", "kh_name", t("ghs_name"))) {
        Prompt::Info(QStringLiteral("客户已经存在！"));
        return false;
    }
    Comm::Transaction tx;
    DBO::InsertFieldValues(QStringLiteral("jxc_khxx"),
                           {{"kh_sn", Comm::NextSerial(QStringLiteral("jxc_khxx"), QStringLiteral("kh_sn"))},
                            {"kh_name", t("ghs_name")},
                            {"kh_jm", initials(t("ghs_name"))},
                            {"kh_lxr", t("ghs_lxr")},
                            {"kh_tele", t("ghs_tele")},
                            {"kh_address", t("ghs_address")},
                            {"kh_note", t("ghs_note")},
                            {"kt_name", t("gt_name")},
                            {"z_name", t("z_name")},
                            {"kh_default", 0},
                            {"kh_forbid", 0},
                            {"kh_lwje", 0.0},
                            {"kh_pl", 0},
                            {"ck_sn", kAllSn},
                            {"ck_name", kAllName}});
    tx.commit();
    return true;
}

}  // namespace Partners
