#pragma once
// Who is logged in, on which database, for which company, and the rights flags derived from the
// operator's role. One struct, so a new login or a test resets it with one assignment
// (`Comm::session = {}`); the given names (`Comm::adminName`, ...) stay reachable as references.
#include <QString>

namespace Comm {

inline const QString kAdminRoleSn = QStringLiteral("100001");
inline const QString kDbFileName = QStringLiteral("jxc.db");
inline const QString kAccountSetName = QStringLiteral("Velmora用品进销存");

struct Session {
    // ---- set by the login ----
    QString adminSn;                   // a_sn of the operator
    QString adminName;                 // a_name: written into every document, log line and scratch row
    QString roleSn;                    // r_sn; kAdminRoleSn is the administrator
    QString localIp;                   // the workstation's address
    QString dbFileName = kDbFileName;  // the working database's file inside data/

    // ---- company (first row of jxc_company) ----
    QString companyName;       // c_name
    QString companyTele;       // c_tele
    QString companyContact;    // c_lxr
    QString companyAddress;    // c_address
    QString companyShortName;  // c_jc
    QString accountSetName;    // status bar name and stem of automatic backup files

    // ---- rights flags, through HasRight (so the warehouse binding applies) ----
    bool canSeeCost = false;        // qtcz 7
    bool canChangeDocDate = false;  // qtcz 8
    bool canSeeSalePrice = false;   // qtcz 9
    bool canEditSaleCost = false;   // xsgl 15

    bool isAdministrator() const { return roleSn == kAdminRoleSn; }
};

extern Session session;

inline QString& adminSn = session.adminSn;
inline QString& adminName = session.adminName;
inline QString& roleSn = session.roleSn;
inline QString& localIp = session.localIp;
inline QString& dbFileName = session.dbFileName;
inline QString& companyName = session.companyName;
inline QString& companyTele = session.companyTele;
inline QString& companyContact = session.companyContact;
inline QString& companyAddress = session.companyAddress;
inline QString& companyShortName = session.companyShortName;
inline QString& accountSetName = session.accountSetName;
inline bool& canSeeCost = session.canSeeCost;
inline bool& canChangeDocDate = session.canChangeDocDate;
inline bool& canSeeSalePrice = session.canSeeSalePrice;
inline bool& canEditSaleCost = session.canEditSaleCost;

// roleSn is the administrator role.
inline bool IsAdministrator() { return session.isAdministrator(); }

}  // namespace Comm
