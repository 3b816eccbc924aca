/*
 * Chooses the sending account for a mailbox, builds one message and sends it while a wait note
 * shows. SendMailFrom loads the installation settings on each call and turns the transport's
 * result into a MailSendResult. It does not call CheckMailBox, so checking the fields is a
 * separate step for the caller.
 */
#include "core/CommMail.h"

#include <QFile>
#include <QSettings>

#include "core/InstallSettings.h"
#include "platform/BusyWait.h"
#include "platform/SmtpClient.h"

namespace Comm {

bool MailSettings::hasSharedAccount() const {
    return !sharedAddress.isEmpty() && !sharedSmtp.isEmpty() && !sharedCode.isEmpty();
}

MailSettings MailSettings::load() {
    MailSettings s;
    // Without the file the defaults stand, so a box of kind Shared ends as NotSetUp.
    if (!QFile::exists(InstallSettings::filePath())) return s;
    QSettings ini(InstallSettings::filePath(), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Mail"));
    // toInt yields 0 for text that is no number, so "abc", 0 and 70000 all leave the port at 25.
    // Own mailboxes use this port too.
    const int port = ini.value(QStringLiteral("Port"), s.port).toInt();
    if (port > 0 && port < 65536) s.port = port;
    s.caFile = ini.value(QStringLiteral("CaFile")).toString().trimmed();
    s.sharedAddress = ini.value(QStringLiteral("Sender")).toString().trimmed();
    s.sharedSmtp = ini.value(QStringLiteral("Host")).toString().trimmed();
    s.sharedCode = ini.value(QStringLiteral("Code")).toString().trimmed();
    return s;
}

QString CheckMailBox(const MailBox& box) {
    const QString address = box.address.trimmed();
    if (address.isEmpty()) return QStringLiteral("邮箱地址必须输入！");
    // Both characters may stand anywhere, so "a.b@c" passes.
    if (!address.contains(QLatin1Char('@')) || !address.contains(QLatin1Char('.')))
        return QStringLiteral("邮箱地址不对，请重新输入！");
    // Kind Shared needs no server or code here, because those come from the installation file.
    if (box.kind == MailKind::Own) {
        if (box.smtp.trimmed().isEmpty() || box.code.trimmed().isEmpty())
            return QStringLiteral("SMTP邮件服务器和邮箱授权密码必须输入！");
        if (!box.smtp.contains(QLatin1Char('.'))) return QStringLiteral("SMTP邮件服务器不正确，请重新输入！");
    }
    return {};
}

MailSendResult SendMailFrom(const MailBox& box, const QString& subject, const QString& body,
                            const QStringList& attachments) {
    MailSendResult result;
    const MailSettings settings = MailSettings::load();
    if (box.kind == MailKind::None || (box.kind == MailKind::Shared && !settings.hasSharedAccount())) {
        result.status = MailSendResult::Status::NotSetUp;
        return result;
    }
    const bool shared = box.kind == MailKind::Shared;
    SmtpServer server;
    server.host = shared ? settings.sharedSmtp : box.smtp.trimmed();
    server.port = settings.port;
    server.caFile = settings.caFile;
    // The shared account sends from its own address to box.address, while an own mailbox logs in
    // with, sends from and receives at one address.
    server.user = shared ? settings.sharedAddress : box.address.trimmed();
    server.password = shared ? settings.sharedCode : box.code.trimmed();
    MailMessage message;
    message.from = server.user;
    message.to = box.address.trimmed();
    message.subject = subject;
    message.body = body;
    message.attachments = attachments;
    message.highPriority = true;
    const MailResult sent = BusyWait::call<MailResult>(QStringLiteral("正在发送邮件，请稍候……"),
                                                       [&] { return SmtpClient::send(server, message); });
    // A status without a case here would come back as Refused, the default of MailSendResult.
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
    result.error = sent.error;
    return result;
}

MailSendResult SendTestMail(const MailBox& box) {
    return SendMailFrom(box, QStringLiteral("测试邮件"), QStringLiteral("测试邮件，没有其他信息了。"));
}

}  // namespace Comm
