#pragma once
// Mail from the shop's mailbox (jxc_email): which account sends, the checks of the mailbox fields and
// the test mail of the settings window. The daily report mail sends through the same account.
#include <QString>
#include <QStringList>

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

// The [Mail] group of the installation file: the SMTP port (25), a further trusted certificate for
// the STARTTLS upgrade, and the shared sender account of kind 2 (Sender, Host, Code;
// no built-in account: nothing is sent through it until the installer sets one).
struct MailSettings {
    int port = 25;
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
    QString error;  // the transport's reason; never carries the code
    bool sent() const { return status == Status::Sent; }
};

// Sends one mail (high priority) from the box's account to its address behind a wait note.
// NotSetUp: kind none, or the shared account is missing.
MailSendResult SendMailFrom(const MailBox& box, const QString& subject, const QString& body,
                            const QStringList& attachments = {});
// The settings window's test: "测试邮件" without attachments.
MailSendResult SendTestMail(const MailBox& box);

}  // namespace Comm
