#include "core/MemberSms.h"

#include "core/CommClock.h"
#include "core/CommMemberSettings.h"
#include "core/CommNumbering.h"
#include "core/CommSales.h"
#include "core/CommSession.h"
#include "core/CommSettings.h"
#include "core/CommSms.h"
#include "core/CommTransaction.h"
#include "core/DBO.h"

namespace Comm {

QString FillSmsTemplate(const QString& text, const SmsValues& values) {
    QString out = text;
    for (const auto& [placeholder, value] : values) out.replace(placeholder, value, Qt::CaseInsensitive);
    return out;
}

QString SignedSms(const QString& text) {
    return text + QStringLiteral("【") + smsSign + QStringLiteral("】");
}

bool SmsCanSend(const QString& mobile) {
    return !mobile.isEmpty() && !smsUser.isEmpty() && !smsPwd.isEmpty() && settings.smsOnMemberMoves();
}

QString SendMemberSms(const QString& memberSn, const QString& mobile, const QString& signedText) {
    const QString sentAt = Clock::nowText();
    if (SmsCanSend(mobile)) PostSms(SmsGatewaySettings::load(), smsUser, smsPwd, mobile, signedText);
    Transaction tx;
    const QString number =
        NextDocNo(QStringLiteral("jxc_smshy"), QStringLiteral("gl_djh"), QStringLiteral("SM"));
    DBO::InsertFieldValues(QStringLiteral("jxc_smshy"), {{QStringLiteral("gl_djh"), number},
                                                         {QStringLiteral("hy_sn"), memberSn},
                                                         {QStringLiteral("hy_mobile"), mobile},
                                                         {QStringLiteral("sms_rq"), sentAt},
                                                         {QStringLiteral("sms_note"), signedText},
                                                         {QStringLiteral("a_name"), adminName}});
    tx.commit();
    return number;
}

bool SendConsumptionSms(const QString& memberSn, const QString& amount, const QString& points) {
    if (memberSn.isEmpty() || memberSn == kWalkInMemberSn) return false;
    if (!settings.smsOnMemberMoves() || smsUser.isEmpty() || smsPwd.isEmpty()) return false;
    const DBO::Rows m = DBO::OpenSelectSql(
        QStringLiteral(
            "SELECT hy_name, hy_bh, hy_sr, hy_zhje, hy_jf, hy_mobile FROM jxc_hyxx WHERE hy_sn = ?"),
        {memberSn});
    if (m.isEmpty()) return false;
    const QString mobile = m.text(0, QStringLiteral("hy_mobile")).trimmed();
    if (mobile.isEmpty()) return false;
    const QString text =
        FillSmsTemplate(smsXfnote, {{QStringLiteral("{hyname}"), m.text(0, QStringLiteral("hy_name"))},
                                    {QStringLiteral("{hybh}"), m.text(0, QStringLiteral("hy_bh"))},
                                    {QStringLiteral("{hysr}"), m.text(0, QStringLiteral("hy_sr"))},
                                    {QStringLiteral("{xfje}"), amount},
                                    {QStringLiteral("{bcjf}"), points},
                                    {QStringLiteral("{czkje}"), m.text(0, QStringLiteral("hy_zhje"))},
                                    {QStringLiteral("{zjf}"), m.text(0, QStringLiteral("hy_jf"))}});
    SendMemberSms(memberSn, mobile, SignedSms(text));
    return true;
}

}  // namespace Comm
