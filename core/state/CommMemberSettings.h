#pragma once
// Member settings: the points rules of jxc_jfsz and the member day, the SMS account, the daily mail.
// One struct with the given names reachable as references (`Comm::jfHyr`, `Comm::smsUser`, ...).
#include <QString>

namespace Comm {

struct MemberSettings {
    // ---- member points (jxc_jfsz), mirrored as the columns' texts ----
    QString jfJfgz, jfMfje, jfDjjf, jfJsrjf, jfJsrjl, jfDbjf, jfDbrq1, jfDbrq2, jfYelj, jfSrjflx;
    QString jfSrjfbs, jfSrjfts;
    QString jfHyr;               // member-day mode: "0" none, "1" days of the month, "2" a date range
    QString jfHyr1, jfHyr2;      // first and last date, yyyy-MM-dd
    QString jfHyrmy1, jfHyrmy2;  // first and last day of the month, "01".."31"
    QString jfHyrzk;             // member-day discount factor
    QString jfHysk, jfQchy, jfXgxf, jfIck, jfIcktype;
    QString isMemberDay;  // "1" on a member day, else empty

    // ---- SMS account (jxc_smscs) ----
    QString smsSign, smsUser, smsPwd, smsCznote, smsXfnote;

    // ---- daily mail ----
    QString mailDue;  // "1" when the daily mail is on and was last sent before today

    bool memberDay() const { return isMemberDay == QLatin1String("1"); }
    bool dailyMailDue() const { return mailDue == QLatin1String("1"); }
};

extern MemberSettings memberSettings;

inline QString& jfJfgz = memberSettings.jfJfgz;
inline QString& jfMfje = memberSettings.jfMfje;
inline QString& jfDjjf = memberSettings.jfDjjf;
inline QString& jfJsrjf = memberSettings.jfJsrjf;
inline QString& jfJsrjl = memberSettings.jfJsrjl;
inline QString& jfDbjf = memberSettings.jfDbjf;
inline QString& jfDbrq1 = memberSettings.jfDbrq1;
inline QString& jfDbrq2 = memberSettings.jfDbrq2;
inline QString& jfYelj = memberSettings.jfYelj;
inline QString& jfSrjflx = memberSettings.jfSrjflx;
inline QString& jfSrjfbs = memberSettings.jfSrjfbs;
inline QString& jfSrjfts = memberSettings.jfSrjfts;
inline QString& jfHyr = memberSettings.jfHyr;
inline QString& jfHyr1 = memberSettings.jfHyr1;
inline QString& jfHyr2 = memberSettings.jfHyr2;
inline QString& jfHyrmy1 = memberSettings.jfHyrmy1;
inline QString& jfHyrmy2 = memberSettings.jfHyrmy2;
inline QString& jfHyrzk = memberSettings.jfHyrzk;
inline QString& jfHysk = memberSettings.jfHysk;
inline QString& jfQchy = memberSettings.jfQchy;
inline QString& jfXgxf = memberSettings.jfXgxf;
inline QString& jfIck = memberSettings.jfIck;
inline QString& jfIcktype = memberSettings.jfIcktype;
inline QString& isMemberDay = memberSettings.isMemberDay;
inline QString& smsSign = memberSettings.smsSign;
inline QString& smsUser = memberSettings.smsUser;
inline QString& smsPwd = memberSettings.smsPwd;
inline QString& smsCznote = memberSettings.smsCznote;
inline QString& smsXfnote = memberSettings.smsXfnote;
inline QString& mailDue = memberSettings.mailDue;

}  // namespace Comm
