#pragma once
#include <QList>
#include <QString>

// Mail over SMTP through libcurl. Blocks the calling thread: run it behind BusyWait on the
// user-interface thread.
struct SmtpServer {
    QString host;
    int port = 25;
    QString user;      // login; empty: no authentication
    QString password;  // never logged, never part of an error text
    QString caFile;    // a further trusted certificate (PEM) for the STARTTLS upgrade
    int connectTimeoutMs = 30000;
    int readTimeoutMs = 60000;
};

struct MailMessage {
    QString from;  // plain addresses
    QString to;
    QString subject;
    QString body;             // plain text
    QStringList attachments;  // files; each is sent under its own file name
    bool highPriority = false;
};

struct MailResult {
    enum class Status { Sent, ConnectFailed, Refused };
    Status status = Status::Refused;
    QString error;  // empty when sent
    bool sent() const { return status == Status::Sent; }
};

namespace SmtpClient {

// Sends one message: STARTTLS when the server offers it, then the login, then the message in UTF-8
// with its attachments. Never throws: "ConnectFailed" when the server could not be reached,
// "Refused" for everything after that (login, sender, recipient, message, unreadable attachment).
MailResult send(const SmtpServer& server, const MailMessage& message);

// Header text as MIME encoded-words (RFC 2047, UTF-8, base64); plain ASCII stays as it is.
QByteArray encodeHeaderWord(const QString& text);

}  // namespace SmtpClient
