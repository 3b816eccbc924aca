/*
 * Checks a mailbox's settings, turns them and a message into a self-contained MailJob, and sends
 * it. SendMailFrom() runs the whole path: PrepareMail() reads the settings and fills the job, then
 * RunMailJob() sends it from the job alone while BusyWait shows a notice. Checks report through
 * their returned text, where empty means success.
 */
#include "core/members/CommMail.h"

#include <QFile>
#include <QSettings>

#include "core/database/InstallSettings.h"
#include "platform/BusyWait.h"
#include "platform/SmtpClient.h"

namespace Comm {

bool MailSettings::hasSharedAccount() const {
    return !sharedAddress.isEmpty() && !sharedSmtp.isEmpty() && !sharedCode.isEmpty();
}

// A missing file just leaves the shared account empty; unlike InstallSettings::load(), this never
// creates it.
MailSettings MailSettings::load() {
    MailSettings s;
    if (!QFile::exists(InstallSettings::filePath())) return s;
    QSettings ini(InstallSettings::filePath(), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Mail"));
    s.caFile = ini.value(QStringLiteral("CaFile")).toString().trimmed();
    s.sharedAddress = ini.value(QStringLiteral("Sender")).toString().trimmed();
    s.sharedSmtp = ini.value(QStringLiteral("Host")).toString().trimmed();
    s.sharedCode = ini.value(QStringLiteral("Code")).toString().trimmed();
    return s;
}

// Only the address matters for a box that is not Own, since the server and code are then not the
// user's to fill in.
QString CheckMailBox(const MailBox& box) {
    const QString address = box.address.trimmed();
    if (address.isEmpty()) return QStringLiteral("邮箱地址必须输入！");
    if (!address.contains(QLatin1Char('@')) || !address.contains(QLatin1Char('.')))
        return QStringLiteral("邮箱地址不对，请重新输入！");
    if (box.kind == MailKind::Own) {
        if (box.smtp.trimmed().isEmpty() || box.code.trimmed().isEmpty())
            return QStringLiteral("SMTP邮件服务器和邮箱授权密码必须输入！");
        // A scratch object: setHost() is called only for its verdict on the host text.
        SmtpServer server;
        if (!box.smtp.contains(QLatin1Char('.')) || !SmtpClient::setHost(server, box.smtp))
            return QStringLiteral("SMTP邮件服务器不正确，请重新输入！");
    }
    return {};
}

// *job is written only on success, so after a refusal the caller's job is unchanged. The address
// is merely trimmed here; its form is checked in CheckMailBox().
QString PrepareMail(const MailBox& box, const QString& subject, const QString& body,
                    const QStringList& attachments, MailJob* job) {
    if (box.kind == MailKind::None) return QStringLiteral("没有设置邮箱");
    const MailSettings settings = MailSettings::load();
    const bool shared = box.kind == MailKind::Shared;
    if (shared && !settings.hasSharedAccount()) return QStringLiteral("系统邮箱未配置");
    MailJob j;
    if (!SmtpClient::setHost(j.server, shared ? settings.sharedSmtp : box.smtp))
        return QStringLiteral("SMTP邮件服务器不正确，请重新输入！");
    j.server.caFile = settings.caFile;
    j.server.user = shared ? settings.sharedAddress : box.address.trimmed();
    j.server.password = shared ? settings.sharedCode : box.code.trimmed();
    j.message.from = j.server.user;
    // The mail goes to the box's own address in both kinds: an Own box writes to itself, a Shared
    // one receives from the shared account.
    j.message.to = box.address.trimmed();
    j.message.subject = subject;
    j.message.body = body;
    j.message.attachments = attachments;
    j.message.highPriority = true;
    *job = j;
    return {};
}

MailSendResult RunMailJob(const MailJob& job, const std::atomic<bool>* abort) {
    const MailResult sent = SmtpClient::send(job.server, job.message, abort);
    MailSendResult result;
    switch (sent.status) {
        case MailResult::Status::Sent:
            result.status = MailSendResult::Status::Sent;
            break;
        case MailResult::Status::ConnectFailed:
            result.status = MailSendResult::Status::ConnectFailed;
            break;
        case MailResult::Status::Refused:
            result.status = MailSendResult::Status::Refused;
            break;
    }
    // The mask is applied before the result leaves this function. The empty test is needed because
    // replacing an empty string would insert the mask all through the text.
    result.error = sent.error;
    // A server may echo what it was sent; the reason is shown and logged, the code never is.
    if (!job.server.password.isEmpty()) result.error.replace(job.server.password, QStringLiteral("******"));
    return result;
}

MailSendResult SendMailFrom(const MailBox& box, const QString& subject, const QString& body,
                            const QStringList& attachments) {
    MailJob job;
    // A refusal ends here as NotSetUp with its reason, before any connection is tried.
    if (QString refusal = PrepareMail(box, subject, body, attachments, &job); !refusal.isEmpty())
        return {MailSendResult::Status::NotSetUp, refusal};
    // The lambda borrows job by reference; job lives until call() has handed back the result.
    return BusyWait::call<MailSendResult>(QStringLiteral("正在发送邮件，请稍候……"),
                                          [&] { return RunMailJob(job); });
}

}  // namespace Comm
