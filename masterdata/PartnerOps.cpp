#include "masterdata/PartnerOps.h"

#include "core/database/CommErrors.h"
#include "core/database/CommSanitize.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/database/PYComm.h"
#include "core/money/CommLedgers.h"
#include "core/money/CommPosting.h"
#include "core/posting/CommInUse.h"
#include "core/state/CommClock.h"
#include "core/state/CommDefaults.h"
#include "core/state/CommNumbering.h"
#include "core/state/CommRoutines.h"
#include "core/state/CommSession.h"
#include "platform/Prompt.h"

namespace Partners {

namespace {

const QString kOpeningText = QStringLiteral("期初应付款");
const QString kBuiltIn = QStringLiteral("100001");
// New partners are visible from every warehouse, as the seeded ones and the imported ones are.
const QString kAllWarehousesSn = QStringLiteral("-1");
const QString kAllWarehousesName = QStringLiteral("所有仓库");

QString shortCode(const QString& typedName) {
    return Comm::SanitizeInputKeepMath(PYComm::PinyinInitialsAnsi(typedName.trimmed()));
}

QString keptText(const QString& typed) { return Comm::SanitizeInputKeepMath(typed.trimmed()); }

}  // namespace

void BookOpeningPayable(const QString& ghsSn, double amount, const QString& note) {
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_ysyfk_dj WHERE k_type = 'ghs' AND k_ghskh = ?"),
                     {ghsSn});
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_ysyfk WHERE k_type = 'ghs' AND k_ghskh = ?"), {ghsSn});
    const QString today = Comm::Clock::todayText();
    const QString number = Comm::NextDocNoForDate(QStringLiteral("jxc_ysyfk"), QStringLiteral("gl_djh"),
                                                  QStringLiteral("YF"), today);
    DBO::FieldValues row = {
        {"gl_djh", number},
        {"k_ghskh", ghsSn},
        {"k_type", "ghs"},
        {"k_djlx", "YF"},
        {"k_djtxt", kOpeningText},
        {"k_fkfs", kOpeningText},
        {"k_note", note.isEmpty() ? QStringLiteral("供货商的期初应付款") : note},
        {"k_yfje", amount},
        {"k_ljje", amount},
        {"k_sfje", 0.0},
        {"k_yhje", 0.0},
        {"k_qcje", 0.0},
        {"k_flag", 1},
        {"k_rq", today},
        {"a_name", Comm::adminName},
        {"u_sn", Comm::DefaultStaffSn()},
    };
    DBO::FieldValues registration = row;
    registration.push_back({"k_check", 1});
    registration.push_back({"k_checker", Comm::adminName});
    registration.push_back({"k_chkrq", today});
    DBO::InsertFieldValues(QStringLiteral("jxc_ysyfk_dj"), registration);
    DBO::InsertFieldValues(QStringLiteral("jxc_ysyfk"), row);
}

namespace {

QString customerTypeSn(const QString& typeName) {
    if (typeName.isEmpty()) return {};
    return DBO::QueryValue(
        QStringLiteral("SELECT kt_sn FROM jxc_khtype WHERE kt_name = ? ORDER BY id LIMIT 1"), {typeName});
}

// The renames a changed partner name carries into the goods and cash ledgers, for this number only.
void renameInLedgers(const QString& sn, const QString& oldName, const QString& newName) {
    if (oldName == newName) return;
    for (const char* table : {"jxc_goodslist", "jxc_xjyh"})
        DBO::ExecSqlText(QStringLiteral("UPDATE %1 SET ghs_name = ? WHERE ghs_name = ? AND ghs_sn = ?")
                             .arg(QString::fromLatin1(table)),
                         {newName, oldName, sn});
}

}  // namespace

QString StoredName(const QString& typed) { return keptText(typed); }
QString StoredAddress(const QString& typed) { return Comm::SanitizeInput(typed.trimmed()); }
QString StoredSupplierNote(const QString& typed) { return keptText(typed.trimmed().left(64)); }

QString AddSupplier(const SupplierInput& in) {
    Comm::Transaction t;
    if (in.isDefault) DBO::ExecSqlText(QStringLiteral("UPDATE jxc_ghsxx SET ghs_default = 0"));
    const QString sn = Comm::NextSerial(QStringLiteral("jxc_ghsxx"), QStringLiteral("ghs_sn"));
    const QString zone = keptText(in.zone);
    DBO::InsertFieldValues(QStringLiteral("jxc_ghsxx"), {{"ghs_sn", sn},
                                                         {"ghs_name", StoredName(in.name)},
                                                         {"ghs_jm", shortCode(in.name)},
                                                         {"ghs_lxr", keptText(in.contact)},
                                                         {"ghs_tele", keptText(in.tele)},
                                                         {"ghs_address", StoredAddress(in.address)},
                                                         {"ghs_note", StoredSupplierNote(in.note)},
                                                         {"ghs_lwje", in.opening},
                                                         {"ghs_default", in.isDefault ? 1 : 0},
                                                         {"ghs_forbid", in.forbid ? 1 : 0},
                                                         {"ghs_pl", 0},
                                                         {"gt_name", in.type},
                                                         {"z_name", zone},
                                                         {"ck_sn", kAllWarehousesSn},
                                                         {"ck_name", kAllWarehousesName}});
    Comm::AddZoneIfMissing(zone);
    if (in.opening != 0) BookOpeningPayable(sn, in.opening);
    t.commit();
    return sn;
}

bool OpeningEditable(const QString& ghsSn) {
    return DBO::QueryValue(
               QStringLiteral("SELECT k_djtxt FROM jxc_ysyfk WHERE k_type = 'ghs' AND k_ghskh = ? "
                              "ORDER BY id DESC LIMIT 1"),
               {ghsSn}) == kOpeningText;
}

void ModifySupplier(const QString& ghsSn, const SupplierInput& in, bool openingEditable) {
    Comm::Transaction t;
    if (in.isDefault) DBO::ExecSqlText(QStringLiteral("UPDATE jxc_ghsxx SET ghs_default = 0"));
    const QString oldName = DBO::QueryValue(
        QStringLiteral("SELECT ghs_name FROM jxc_ghsxx WHERE ghs_sn = ? ORDER BY id LIMIT 1"), {ghsSn});
    const QString name = StoredName(in.name);
    const QString zone = keptText(in.zone);
    DBO::ExecSqlText(
        QStringLiteral("UPDATE jxc_ghsxx SET ghs_name = ?, ghs_jm = ?, ghs_lxr = ?, ghs_tele = ?, "
                       "ghs_address = ?, ghs_note = ?, ghs_lwje = ?, ghs_default = ?, ghs_forbid = ?, "
                       "gt_name = ?, z_name = ? WHERE ghs_sn = ?"),
        {name, shortCode(in.name), keptText(in.contact), keptText(in.tele), StoredAddress(in.address),
         StoredSupplierNote(in.note), in.opening, in.isDefault ? 1 : 0, in.forbid ? 1 : 0, in.type, zone,
         ghsSn});
    Comm::AddZoneIfMissing(zone);
    renameInLedgers(ghsSn, oldName, name);
    if (openingEditable)
        for (const char* table : {"jxc_ysyfk", "jxc_ysyfk_dj"})
            DBO::ExecSqlText(
                QStringLiteral("UPDATE %1 SET k_ljje = ?, k_yfje = ? WHERE k_type = 'ghs' AND k_ghskh = ?")
                    .arg(QString::fromLatin1(table)),
                {in.opening, in.opening, ghsSn});
    t.commit();
}

namespace {
// The built-in supplier is every goods' default after a cleanup: for it only documents and ledger
// rows count as business, so the message says which refusal it is.
bool supplierInUse(const QString& ghsSn) {
    const auto use = Comm::SupplierInUse(ghsSn);
    return use && !(ghsSn == kBuiltIn && use->table == QLatin1String("jxc_goods"));
}
}  // namespace

bool DeleteSupplier(const QString& ghsSn) {
    const QString inUse = QStringLiteral("该供货商已发生过业务，不能删除！");
    if (supplierInUse(ghsSn)) {
        Prompt::Info(inUse);
        return false;
    }
    if (ghsSn == kBuiltIn) {
        Prompt::Info(QStringLiteral("该供货商为系统内置供货商，不能删除！"));
        return false;
    }
    if (!Prompt::Ask(QStringLiteral("您确定要删除当前供货商吗！"))) return false;
    Comm::Transaction t;
    // Asked again inside the write lock: a document saved meanwhile keeps its supplier.
    if (supplierInUse(ghsSn)) throw Comm::Refusal(inUse);
    // The payments leave their cash accounts: each is recomputed from its earliest removed row.
    const QString payments = QStringLiteral("FROM jxc_xjyh WHERE ghs_sn = ? AND substr(gl_djh, 1, 2) = 'FK'");
    const DBO::Rows accounts = DBO::OpenSelectSql(QStringLiteral("SELECT xj_kmmc, min(xj_rq) AS first_rq ") +
                                                      payments + QStringLiteral(" GROUP BY xj_kmmc"),
                                                  {ghsSn});
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_ghsxx WHERE ghs_sn = ?"), {ghsSn});
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_ysyfk_dj WHERE k_type = 'ghs' AND k_ghskh = ?"),
                     {ghsSn});
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_ysyfk WHERE k_type = 'ghs' AND k_ghskh = ?"), {ghsSn});
    DBO::ExecSqlText(QStringLiteral("DELETE ") + payments, {ghsSn});
    for (int r = 0; r < accounts.count(); ++r)
        Comm::RecomputeCashLedger(accounts.text(r, QStringLiteral("xj_kmmc")),
                                  accounts.text(r, QStringLiteral("first_rq")));
    t.commit();
    return true;
}

void SetSupplierShortCode(const QString& id, const QString& typed) {
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_ghsxx SET ghs_jm = ? WHERE id = ?"),
                     {Comm::SanitizeInputKeepMath(typed.trimmed().toUpper()), id.toInt()});
}

bool SalesmenFit(const QString& names, const QString& numbers) {
    return names.size() <= 200 && numbers.size() <= 200;  // kh_uname and kh_usn hold 200 characters
}

QString AddCustomer(const CustomerInput& in) {
    if (!SalesmenFit(in.salesmanNames, in.salesmanNumbers)) throw Comm::Refusal(kTooManySalesmen);
    Comm::Transaction t;
    if (in.isDefault) DBO::ExecSqlText(QStringLiteral("UPDATE jxc_khxx SET kh_default = 0"));
    const QString sn = Comm::NextSerial(QStringLiteral("jxc_khxx"), QStringLiteral("kh_sn"));
    DBO::InsertFieldValues(QStringLiteral("jxc_khxx"), {{"kh_sn", sn},
                                                        {"kh_name", StoredName(in.name)},
                                                        {"kh_jm", shortCode(in.name)},
                                                        {"kh_lxr", keptText(in.contact)},
                                                        {"kh_tele", keptText(in.tele)},
                                                        {"kh_address", StoredAddress(in.address)},
                                                        {"kh_note", keptText(in.note)},
                                                        {"kh_lwje", in.opening},
                                                        {"kh_default", in.isDefault ? 1 : 0},
                                                        {"kh_forbid", in.forbid ? 1 : 0},
                                                        {"kh_pl", 0},
                                                        {"kt_name", in.type},
                                                        {"kt_sn", customerTypeSn(in.type)},
                                                        {"z_name", in.zone},
                                                        {"kh_uname", in.salesmanNames},
                                                        {"kh_usn", in.salesmanNumbers},
                                                        {"ck_sn", kAllWarehousesSn},
                                                        {"ck_name", kAllWarehousesName}});
    t.commit();
    return sn;
}

void ModifyCustomer(const QString& khSn, const CustomerInput& in) {
    if (!SalesmenFit(in.salesmanNames, in.salesmanNumbers)) throw Comm::Refusal(kTooManySalesmen);
    Comm::Transaction t;
    if (in.isDefault) DBO::ExecSqlText(QStringLiteral("UPDATE jxc_khxx SET kh_default = 0"));
    const QString oldName = DBO::QueryValue(
        QStringLiteral("SELECT kh_name FROM jxc_khxx WHERE kh_sn = ? ORDER BY id LIMIT 1"), {khSn});
    const QString name = StoredName(in.name);
    DBO::ExecSqlText(
        QStringLiteral("UPDATE jxc_khxx SET kh_name = ?, kh_jm = ?, kh_lxr = ?, kh_tele = ?, "
                       "kh_address = ?, kh_note = ?, kh_lwje = ?, kh_default = ?, kh_forbid = ?, "
                       "kt_name = ?, kt_sn = ?, z_name = ?, kh_uname = ?, kh_usn = ? WHERE kh_sn = ?"),
        {name, shortCode(in.name), keptText(in.contact), keptText(in.tele), StoredAddress(in.address),
         keptText(in.note), in.opening, in.isDefault ? 1 : 0, in.forbid ? 1 : 0, in.type,
         customerTypeSn(in.type), in.zone, in.salesmanNames, in.salesmanNumbers, khSn});
    renameInLedgers(khSn, oldName, name);
    t.commit();
}

bool DeleteCustomer(const QString& khSn) {
    const QString inUse = QStringLiteral("该客户已发生过业务，不能删除！");
    if (Comm::CustomerInUse(khSn)) {
        Prompt::Info(inUse);
        return false;
    }
    if (khSn == kBuiltIn) {
        Prompt::Info(QStringLiteral("该客户为系统内置客户，不能删除！"));
        return false;
    }
    if (!Prompt::Ask(QStringLiteral("您确定要删除当前客户吗！"))) return false;
    Comm::Transaction t;
    if (Comm::CustomerInUse(khSn)) throw Comm::Refusal(inUse);
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_khxx WHERE kh_sn = ?"), {khSn});
    t.commit();
    return true;
}

void SetForbid(const QString& table, const QString& field, const QString& id, bool on) {
    DBO::ExecSqlText(QStringLiteral("UPDATE %1 SET %2 = ? WHERE id = ?")
                         .arg(DBO::CheckedIdentifier(table), DBO::CheckedIdentifier(field)),
                     {on ? 1 : 0, id.toInt()});
}

}  // namespace Partners
