#pragma once
// Mail from the shop's mailbox (jxc_email): which account sends, the checks of the mailbox fields, and
// the sending itself for the test mail and the daily report mail.
#include <QString>
#include <QStringList>

#include "platform/SmtpClient.h"

namespace Comm {

// jxc_email.e_lx: 0 none, 1 the shop's own mailbox, 2 the installation's shared sender account.
enum class MailKind { None = 0, Own = 1, Shared = 2 };

// The mailbox as the settings give it. `address` receives every mail; for an own mailbox it also
// sends and logs in with `code` (the authorisation code, used as the SMTP password) at `smtp`.
struct MailBox {
    MailKind kind = MailKind::None;
    QString address;
    QString smtp;
    QString code;  // never logged, never shown
};

// The [Mail] group of the installation file: a further trusted certificate for the encrypted
// connection, and the shared sender account of kind 2 (Sender, Host, Code; no built-in account:
// nothing is sent through it until the installer sets one). A host, here or in the settings window,
// is "host" or "host:port": port 25 unless given, 465 for TLS from the start.
struct MailSettings {
    QString caFile;
    QString sharedAddress;
    QString sharedSmtp;
    QString sharedCode;

    bool hasSharedAccount() const;
    static MailSettings load();
};

// The refusal for the mailbox fields of a kind other than none, in the order the settings window
// checks them; empty when they may be used.
QString CheckMailBox(const MailBox& box);

struct MailSendResult {
    enum class Status { Sent, NotSetUp, ConnectFailed, Refused };
    Status status = Status::Refused;
    QString error;  // why not: the refusal or the transport's reason; never carries the code
    bool sent() const { return status == Status::Sent; }
};

// One mail ready to go: plain data, safe to hand to a worker thread.
struct MailJob {
    SmtpServer server;
    MailMessage message;
};

// The job for one high-priority mail from the box's account to its address, read on the caller's
// thread (settings, installation file). Empty when the job is ready; else why there is nothing to send
// through: kind none, the shared account missing ("系统邮箱未配置"), a server setting that is no host.
QString PrepareMail(const MailBox& box, const QString& subject, const QString& body,
                    const QStringList& attachments, MailJob* job);
// Sends a prepared job on the calling thread; touches neither the database nor a widget. Another
// thread may raise `abort` to end the exchange early.
MailSendResult RunMailJob(const MailJob& job, const std::atomic<bool>* abort = nullptr);
// Prepares and sends behind a wait note (the user waits for the answer).
MailSendResult SendMailFrom(const MailBox& box, const QString& subject, const QString& body,
                            const QStringList& attachments = {});

}  // namespace Comm
