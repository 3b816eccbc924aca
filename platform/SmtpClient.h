#pragma once
#include <QList>
#include <QString>
#include <atomic>

// Mail over SMTP through libcurl. Blocks the calling thread: run it on a worker thread (BusyWait, or
// a thread of its own) so the user interface keeps painting.
//
// The login and the message only ever travel encrypted: the session is upgraded with STARTTLS, or,
// on port 465, speaks TLS from the first byte. A server that offers neither gets no login.
struct SmtpServer {
    QString host;
    int port = 25;
    bool tlsFromStart = false;  // port 465: TLS before the greeting
    QString user;               // login; empty: no authentication
    QString password;           // never logged, never part of an error text
    QString caFile;             // a further trusted certificate (PEM) for the encrypted connection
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

// Sends one message: the encrypted connection (the server's certificate verified), then the login,
// then the message in UTF-8 with its attachments. Never throws: "ConnectFailed" when the server could
// not be reached, "Refused" for everything after that (no encryption offered, login, sender,
// recipient, message, unreadable attachment). Raising `abort` from another thread ends the exchange
// within about a second ("Refused", nothing sent).
MailResult send(const SmtpServer& server, const MailMessage& message,
                const std::atomic<bool>* abort = nullptr);

// Host and port from a server setting, "host" or "host:port" (25 unless given; 465 means TLS from
// the start). False, with `server` untouched, when the host is empty or the port no number in
// 1..65535.
bool setHost(SmtpServer& server, const QString& setting);

// Header text as MIME encoded-words (RFC 2047, UTF-8, base64); plain ASCII stays as it is.
QByteArray encodeHeaderWord(const QString& text);

}  // namespace SmtpClient
