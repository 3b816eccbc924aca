#pragma once
// Peers on 127.0.0.1 that the network clients really talk to: each runs its server in a thread of its
// own, from the constructor to the destructor, and records what it was sent.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class QSslSocket;

// A self-signed certificate for 127.0.0.1, made once per test run with the openssl tool. Clients
// trust it through its file (their trusted-certificate setting).
struct TestCertificate {
    QString certFile;
    QString keyFile;
    QSslCertificate certificate;
    QSslKey key;
    // Fails the running test (and returns an empty certificate) when it cannot be made.
    static const TestCertificate& get();
};

// A loopback port nothing listens on (it was free a moment ago): a peer that cannot be reached.
quint16 ClosedLoopbackPort();

// A TCP (or TLS) server in its own thread; `onConnection` runs in that thread for every connection.
class LoopbackServer {
public:
    using Handler = std::function<void(QSslSocket* socket)>;
    LoopbackServer(Handler onConnection, bool tls);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    quint16 port() const { return m_port; }
    QString hostPort() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    quint16 m_port = 0;
};

// One HTTP request as it reached the peer.
struct ReceivedHttp {
    QByteArray requestLine;  // "POST /shortMessage? HTTP/1.1"
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QByteArray header(const QByteArray& name) const;  // first of that name, case ignored
};

// Answer of an HTTP stub: status, body and how long to keep the client waiting first.
struct HttpStubAnswer {
    int status = 200;
    QByteArray body;
    int delayMs = 0;
    QList<QByteArray> headers;  // extra "Name: value" lines
};

class HttpStub {
public:
    using Responder = std::function<HttpStubAnswer(const ReceivedHttp&)>;
    HttpStub(Responder responder, bool tls);
    virtual ~HttpStub();

    quint16 port() const;
    QList<ReceivedHttp> requests() const;

private:
    void serve(QSslSocket* socket);
    Responder m_responder;
    mutable std::mutex m_lock;
    QList<ReceivedHttp> m_requests;
    std::unique_ptr<LoopbackServer> m_server;
};

// The scan-code payment gateway over HTTPS at /pay/gateway. It reads the XML request, answers as the
// mode says and signs its answers with `key` (its own implementation of the gateway's rule).
class PayGatewayStub : public HttpStub {
public:
    enum class Mode { Paid, Pending, Refused, BadSign, Slow, Broken };
    explicit PayGatewayStub(QString key);

    void setMode(Mode mode) { m_mode = mode; }
    void setTradeState(const QString& state);  // query answers
    void setSlowDelayMs(int ms) { m_slowMs = ms; }
    QString url() const;

    // Request fields as the gateway parsed them (byte-order mark and CDATA removed).
    static QMap<QString, QString> parseRequest(const QByteArray& body);
    // The gateway's own signature of a set of fields.
    static QString sign(const QMap<QString, QString>& fields, const QString& key);

private:
    HttpStubAnswer answer(const ReceivedHttp& request);
    QString m_key;
    std::atomic<Mode> m_mode{Mode::Paid};
    mutable std::mutex m_stateLock;
    QString m_tradeState = QStringLiteral("SUCCESS");
    std::atomic<int> m_slowMs{3000};
};

// The SMS gateway over plain HTTP; answers "0".
class SmsGatewayStub : public HttpStub {
public:
    SmsGatewayStub();
};

// One part of a received mail, decoded.
struct ReceivedMailPart {
    QMap<QByteArray, QByteArray> headers;  // names in lower case
    QByteArray content;                    // transfer encoding undone
    QString fileNameExtended;              // from filename*= (RFC 2231)
    QString fileNameWord;                  // from filename= (RFC 2047 words decoded)
};

struct ReceivedMail {
    QString mailFrom, rcptTo;  // the envelope
    QString authUser, authPassword;
    bool startTls = false;   // the session was upgraded before the login
    bool encrypted = false;  // the message itself came over TLS
    QByteArray raw;          // the DATA as sent, dot-stuffing undone
    QMap<QByteArray, QByteArray> headers;
    QList<ReceivedMailPart> parts;  // of a multipart message; else one part
    QString subject() const;        // encoded words decoded
};

// An SMTP server that takes any login and keeps every message.
class SmtpSink {
public:
    struct Options {
        bool offerStartTls = false;
        bool refuseLogin = false;
        bool tlsFromStart = false;  // TLS before the greeting, as on port 465
    };
    explicit SmtpSink(Options options);
    ~SmtpSink();

    quint16 port() const;
    QList<ReceivedMail> mails() const;
    // The command verbs of every session in the order they came ("EHLO", "STARTTLS", "AUTH", ...).
    QList<QByteArray> commands() const;

    // Header words (RFC 2047, B and Q) decoded.
    static QString decodeWords(const QByteArray& text);

private:
    void serve(QSslSocket* socket);
    Options m_options;
    mutable std::mutex m_lock;
    QList<ReceivedMail> m_mails;
    QList<QByteArray> m_commands;
    std::unique_ptr<LoopbackServer> m_server;
};

// A pseudo-terminal pair standing for a serial device: the program writes to the slave's path as to a
// port; the test reads from the master what reached the device.
class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool isOpen() const { return m_master >= 0; }
    QString slavePath() const { return m_slavePath; }
    // Everything that arrived so far, waiting up to `waitMs` for the first byte.
    QByteArray received(int waitMs = 500);

private:
    int m_master = -1;
    int m_slave = -1;  // held open so the line stays up between the program's opens
    QString m_slavePath;
};
