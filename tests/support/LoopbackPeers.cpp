/*
 * Runs small network peers inside the test process, so the program's HTTP, payment, SMS and mail
 * code talks to real sockets. A LoopbackServer owns a thread on which its listener, its sockets
 * and all handlers live; the stubs hand it a function that takes over each new connection. That
 * function collects bytes until a request or line is complete, records it under a mutex and
 * answers, while the test thread reads copies of the records. Stubs stop their server before their
 * other members go, because the handlers use those members. A pseudo-terminal pair does the same
 * job for a terminal device.
 */
#include "tests/support/LoopbackPeers.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QXmlStreamReader>

// ---- the server thread ----

// Named, not anonymous: LoopbackServer::Impl holds one, and in a unity build a member of internal
// linkage draws a warning.
namespace LoopbackDetail {

// Plain connections get a QSslSocket too, so handlers deal with one type and a connection can
// switch to TLS later.
class PeerTcpServer : public QTcpServer {
public:
    PeerTcpServer(LoopbackServer::Handler handler, bool tls) : m_handler(std::move(handler)), m_tls(tls) {}

protected:
    // Hands the socket straight to the handler instead of queueing it, so nextPendingConnection
    // has nothing to return here.
    void incomingConnection(qintptr descriptor) override {
        // Owned by the server, so deleting the server also closes connections that are still open.
        auto* socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        // Deletion is deferred because the signal can be raised from inside a handler that is
        // still using the socket.
        QObject::connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
        if (m_tls) {
            const TestCertificate& cert = TestCertificate::get();
            socket->setLocalCertificate(cert.certificate);
            socket->setPrivateKey(cert.key);
            // Only starts the handshake. Its progress comes through the event loop, so the handler
            // below can still connect its signals in time.
            socket->startServerEncryption();
        }
        m_handler(socket);
    }

private:
    LoopbackServer::Handler m_handler;
    bool m_tls;
};

}  // namespace LoopbackDetail
using LoopbackDetail::PeerTcpServer;

namespace {

// ---- HTTP ----

struct PeerHttpParse {
    // While false, the request may be only partly filled and more bytes have to be awaited.
    bool complete = false;
    ReceivedHttp request;
};

// Parses the whole buffer afresh on each call and reports incomplete until headers and body are
// there. For "POST / HTTP/1.1", "Content-Length: 5" and the body "abc", the blank line is found at
// 34, so 34 + 4 + 5 = 43 bytes are needed and the 41 present are not enough.
PeerHttpParse parsePeerHttp(const QByteArray& buffer) {
    PeerHttpParse out;
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) return out;
    // Splitting at the line feed leaves a carriage return on each line, which trimmed() removes.
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    out.request.requestLine = lines.value(0).trimmed();
    qsizetype length = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) continue;
        const QByteArray name = line.left(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        out.request.headers.append({name, value});
        // Without this header, or with an unreadable number, the length is 0 and the request is
        // complete at the blank line.
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) length = value.toLongLong();
    }
    if (buffer.size() < end + 4 + length) return out;
    out.request.body = buffer.mid(end + 4, length);
    out.complete = true;
    return out;
}

QByteArray peerReason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

// ---- mail decoding ----

QString peerPercentDecoded(const QByteArray& text) {
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text));
}

// "a=1; b=\"x;y\"" -> parameters, names in lower case, quotes removed.
QMap<QByteArray, QByteArray> peerHeaderParameters(const QByteArray& value) {
    // Works in two passes: cut at semicolons outside quotes, then split each piece at its first
    // equals sign. The value attachment; filename="a;b.pdf" gives two pieces and one parameter,
    // filename with a;b.pdf.
    QMap<QByteArray, QByteArray> out;
    QList<QByteArray> pieces;
    QByteArray current;
    bool quoted = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value[i];
        // Inside quotes a backslash makes the next character literal, so an escaped quote does not
        // end the quoted text.
        if (c == '\\' && quoted && i + 1 < value.size()) {
            current += value[++i];
            continue;
        }
        if (c == '"') quoted = !quoted;
        if (c == ';' && !quoted) {
            pieces.append(current.trimmed());
            current.clear();
        } else {
            current += c;
        }
    }
    pieces.append(current.trimmed());
    // Piece 0 is the header's main value, such as multipart/mixed, and not a parameter.
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const qsizetype eq = pieces[i].indexOf('=');
        if (eq <= 0) continue;
        QByteArray v = pieces[i].mid(eq + 1).trimmed();
        // The size test matters for a lone quote, which both starts and ends with itself.
        if (v.startsWith('"') && v.endsWith('"') && v.size() >= 2) v = v.mid(1, v.size() - 2);
        out.insert(pieces[i].left(eq).trimmed().toLower(), v);
    }
    return out;
}

// A whole mail or one part of it. Header names are stored in lower case, so look them up that way;
// the body is still transfer-encoded.
struct PeerMimeEntity {
    QMap<QByteArray, QByteArray> headers;
    QByteArray body;
};

// Without a blank line the whole text counts as headers and the body stays empty.
PeerMimeEntity splitPeerEntity(const QByteArray& text) {
    PeerMimeEntity e;
    qsizetype end = text.indexOf("\r\n\r\n");
    const QByteArray head = end < 0 ? text : text.left(end);
    e.body = end < 0 ? QByteArray() : text.mid(end + 4);
    QByteArray unfolded = head;
    // Long headers continue on lines that begin with a space or tab. They are joined before the
    // split, or a file name on a second line would be lost.
    unfolded.replace("\r\n ", " ").replace("\r\n\t", " ");
    for (const QByteArray& line : unfolded.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        // The first of several headers with the same name is kept.
        if (!e.headers.contains(name)) e.headers.insert(name, line.mid(colon + 1).trimmed());
    }
    return e;
}

// Encodings other than these two, or none at all, leave the body as it is.
QByteArray peerTransferDecoded(const PeerMimeEntity& e) {
    const QByteArray enc = e.headers.value("content-transfer-encoding").toLower();
    if (enc == "base64") return QByteArray::fromBase64(e.body);
    if (enc == "quoted-printable") {
        QByteArray out;
        QByteArray body = e.body;
        // An equals sign at the end of a line is a soft break. It goes first, so the loop does not
        // take it for a hex code.
        body.replace("=\r\n", "");
        for (qsizetype i = 0; i < body.size(); ++i) {
            if (body[i] == '=' && i + 2 < body.size()) {
                // "=3D" becomes the byte 61, an equals sign. The extra step of 2 and the loop's
                // own step pass over all three characters.
                out += static_cast<char>(body.mid(i + 1, 2).toInt(nullptr, 16));
                i += 2;
            } else {
                out += body[i];
            }
        }
        return out;
    }
    return e.body;
}

// Keeps the two ways of sending a file name apart, so a test can check each of them.
ReceivedMailPart peerMailPart(const PeerMimeEntity& e) {
    ReceivedMailPart part;
    part.headers = e.headers;
    part.content = peerTransferDecoded(e);
    const auto params = peerHeaderParameters(e.headers.value("content-disposition"));
    QByteArray extended = params.value("filename*");
    if (!extended.isEmpty()) {
        // The extended form puts charset and language before the name: UTF-8''a%20b.pdf gives "a
        // b.pdf". Without the two quotes the whole value is decoded.
        const qsizetype q = extended.indexOf("''");
        part.fileNameExtended = peerPercentDecoded(q < 0 ? extended : extended.mid(q + 2));
    }
    if (params.contains("filename")) part.fileNameWord = SmtpSink::decodeWords(params.value("filename"));
    return part;
}

// Fills headers and parts from raw. A simple mail becomes one part; a multipart mail is split one
// level deep, so a nested multipart stays a single part. Parts are appended, so the list must be
// empty beforehand.
void parsePeerMail(ReceivedMail& mail) {
    const PeerMimeEntity top = splitPeerEntity(mail.raw);
    mail.headers = top.headers;
    const QByteArray type = top.headers.value("content-type");
    if (!type.toLower().startsWith("multipart/")) {
        mail.parts.append(peerMailPart(top));
        return;
    }
    // Taken from the header as sent, since boundaries are case-sensitive.
    const QByteArray boundary = "--" + peerHeaderParameters(type).value("boundary");
    QList<QByteArray> chunks = top.body.split('\n');
    QByteArray current;
    bool inPart = false;
    for (const QByteArray& rawLine : chunks) {
        const QByteArray line = rawLine.endsWith('\r') ? rawLine.chopped(1) : rawLine;
        if (line == boundary || line == boundary + "--") {
            if (inPart) {
                // The line break before a boundary belongs to the boundary. Left in, it would add
                // two bytes to an unencoded part.
                if (current.endsWith("\r\n")) current.chop(2);
                mail.parts.append(peerMailPart(splitPeerEntity(current)));
            }
            current.clear();
            // The closing boundary turns this off, so text after it is dropped, as is text before
            // the first boundary.
            inPart = line == boundary;
            continue;
        }
        if (inPart) current += line + "\r\n";
    }
}

}  // namespace

// ---- certificate ----

const TestCertificate& TestCertificate::get() {
    static TestCertificate made;
    // Static so that the files behind certFile and keyFile last as long as the process.
    static QTemporaryDir dir;
    static bool tried = false;
    // The certificate is made at most once. After a failure, later callers do not try again but
    // each reports the failure in its own test.
    if (tried) {
        if (made.certificate.isNull()) ADD_FAILURE() << "no test certificate";
        return made;
    }
    tried = true;
    const QString cert = dir.filePath(QStringLiteral("gateway-cert.pem"));
    const QString key = dir.filePath(QStringLiteral("gateway-key.pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                   "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                   "subjectAltName=IP:127.0.0.1"});
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) {
        ADD_FAILURE() << "openssl could not make the test certificate: "
                      << openssl.readAllStandardError().constData();
        return made;
    }
    QFile c(cert), k(key);
    c.open(QIODevice::ReadOnly);
    k.open(QIODevice::ReadOnly);
    made.certFile = cert;
    made.keyFile = key;
    made.certificate = QSslCertificate(c.readAll(), QSsl::Pem);
    // The algorithm has to match the kind of key requested from openssl above.
    made.key = QSslKey(k.readAll(), QSsl::Ec, QSsl::Pem);
    if (made.certificate.isNull() || made.key.isNull()) ADD_FAILURE() << "test certificate unreadable";
    return made;
}

// ---- server ----

struct LoopbackServer::Impl {
    QThread thread;
    // Lives on the server thread, so calls invoked on it run there.
    QObject* anchor = nullptr;
    PeerTcpServer* server = nullptr;
};

// Returns only once the listener is up or has failed, so the port can be read straight away.
LoopbackServer::LoopbackServer(Handler onConnection, bool tls) : m_impl(std::make_unique<Impl>()) {
    if (tls) TestCertificate::get();  // made on this thread, where a failure can be reported
    m_impl->thread.start();
    m_impl->anchor = new QObject;
    m_impl->anchor->moveToThread(&m_impl->thread);
    // Blocking keeps the locals captured by reference alive and makes m_port visible on return.
    // The server is created inside because its socket events belong to the thread that makes it.
    QMetaObject::invokeMethod(
        m_impl->anchor,
        [&] {
            m_impl->server = new PeerTcpServer(std::move(onConnection), tls);
            // Port 0 lets the system choose a free port, so peers running side by side do not
            // collide.
            if (m_impl->server->listen(QHostAddress::LocalHost, 0)) m_port = m_impl->server->serverPort();
        },
        Qt::BlockingQueuedConnection);
    if (m_port == 0) ADD_FAILURE() << "loopback peer could not listen";
}

// The order matters: the server and its sockets are deleted on their own thread while its event
// loop still runs, then the thread is ended, and only then is the anchor deleted from here.
LoopbackServer::~LoopbackServer() {
    QMetaObject::invokeMethod(
        m_impl->anchor, [&] { delete m_impl->server; }, Qt::BlockingQueuedConnection);
    m_impl->thread.quit();
    m_impl->thread.wait();
    delete m_impl->anchor;
}

QString LoopbackServer::hostPort() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }

// ---- HTTP stubs ----

QByteArray ReceivedHttp::header(const QByteArray& name) const {
    // The first match wins, and a missing header looks the same as an empty one.
    for (const auto& h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0) return h.second;
    return {};
}

HttpStub::HttpStub(Responder responder, bool tls) : m_responder(std::move(responder)) {
    // The responder is stored before the server starts, since a connection can arrive at once. It
    // runs on the server thread.
    m_server = std::make_unique<LoopbackServer>([this](QSslSocket* s) { serve(s); }, tls);
}

HttpStub::~HttpStub() { m_server.reset(); }

quint16 HttpStub::port() const { return m_server->port(); }

QList<ReceivedHttp> HttpStub::requests() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_requests;
}

// Answers one request per connection and then closes it. The buffer is shared with the lambda and
// so lives as long as the signal connection.
void HttpStub::serve(QSslSocket* socket) {
    auto buffer = std::make_shared<QByteArray>();
    QObject::connect(socket, &QIODevice::readyRead, socket, [this, socket, buffer] {
        buffer->append(socket->readAll());
        const PeerHttpParse parsed = parsePeerHttp(*buffer);
        if (!parsed.complete) return;
        buffer->clear();
        {
            std::lock_guard<std::mutex> hold(m_lock);
            // Recorded before the answer is made, so a test sees the request even while a slow
            // answer is pending.
            m_requests.append(parsed.request);
        }
        // Called outside the lock, so a responder may itself call requests() without blocking on
        // the mutex.
        const HttpStubAnswer a = m_responder(parsed.request);
        QByteArray out = "HTTP/1.1 " + QByteArray::number(a.status) + " " + peerReason(a.status) + "\r\n";
        out +=
            "Content-Type: text/xml; charset=UTF-8\r\nContent-Length: " + QByteArray::number(a.body.size()) +
            "\r\nConnection: close\r\n";
        for (const QByteArray& h : a.headers) out += h + "\r\n";
        out += "\r\n" + a.body;
        // The client may hang up during a delay; the pointer then turns null and nothing is
        // written.
        QPointer<QSslSocket> alive(socket);
        auto send = [alive, out] {
            if (!alive) return;
            alive->write(out);
            // Closes only after the bytes already written have been sent.
            alive->disconnectFromHost();
        };
        // A timer rather than a sleep, so other connections on this thread are still served.
        if (a.delayMs > 0)
            QTimer::singleShot(a.delayMs, socket, send);
        else
            send();
    });
}

// ---- payment gateway ----

PayGatewayStub::PayGatewayStub(QString key)
    : HttpStub([this](const ReceivedHttp& r) { return answer(r); }, true), m_key(std::move(key)) {}

// Called by the test while answers on the server thread read the same string, hence the lock.
void PayGatewayStub::setTradeState(const QString& state) {
    std::lock_guard<std::mutex> hold(m_stateLock);
    m_tradeState = state;
}

QString PayGatewayStub::url() const { return QStringLiteral("https://127.0.0.1:%1/pay/gateway").arg(port()); }

// Expects a root element with flat children and maps each child's name to its text. Unreadable
// input gives an empty map, and a repeated name keeps its last value.
QMap<QString, QString> PayGatewayStub::parseRequest(const QByteArray& body) {
    QMap<QString, QString> fields;
    // Skips the three bytes of a UTF-8 byte order mark.
    QXmlStreamReader xml(body.startsWith("\xEF\xBB\xBF") ? body.mid(3) : body);
    if (!xml.readNextStartElement()) return fields;
    while (xml.readNextStartElement()) {
        const QString name = xml.name().toString();
        // Reads past the child's end tag, so the next turn of the loop finds its sibling.
        fields.insert(name, xml.readElementText());
    }
    return fields;
}

// The map iterates in key order, which gives the sorted form the signature needs. Fields b=2, a=1
// and an empty c with key k are hashed as "a=1&b=2&key=k".
QString PayGatewayStub::sign(const QMap<QString, QString>& fields, const QString& key) {
    QStringList pairs;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        if (it.key() != QLatin1String("sign") && !it.value().isEmpty()) pairs << it.key() + "=" + it.value();
    pairs << "key=" + key;
    return QString::fromLatin1(
        QCryptographicHash::hash(pairs.join('&').toUtf8(), QCryptographicHash::Md5).toHex().toUpper());
}

HttpStubAnswer PayGatewayStub::answer(const ReceivedHttp& request) {
    // Read once, so a mode changed by the test in the meantime cannot mix two behaviours in one
    // answer.
    const Mode mode = m_mode;
    if (mode == Mode::Broken) return {500, "gateway busy", 0, {}};
    const QMap<QString, QString> req = parseRequest(request.body);
    QList<QPair<QString, QString>> out;
    auto put = [&out](const QString& n, const QString& v) { out.append({n, v}); };
    const bool query = req.value("service") == QLatin1String("unified.trade.query");
    put("version", "2.0");
    put("charset", "UTF-8");
    put("mch_id", req.value("mch_id"));
    put("nonce_str", QString::number(QRandomGenerator::global()->generate64(), 36));
    // A missing byte order mark, a missing content type and a wrong signature all lead to the same
    // refusal, before the mode plays a part.
    if (!request.body.startsWith("\xEF\xBB\xBF") || request.header("Content-Type").isEmpty() ||
        sign(req, m_key) != req.value("sign")) {
        put("status", "400");
        put("message", QStringLiteral("签名错误"));
    } else if (mode == Mode::Pending && !query) {
        // Only the payment itself is left pending. A query in this mode reaches the last branch,
        // where the trade state set by the test decides.
        put("status", "0");
        put("result_code", "1");
        put("need_query", "Y");
        put("err_code", "USERPAYING");
        put("err_msg", QStringLiteral("需要用户输入支付密码"));
    } else if (mode == Mode::Refused) {
        put("status", "0");
        put("result_code", "1");
        put("need_query", "N");
        put("err_code", "AUTHCODEEXPIRE");
        put("err_msg", QStringLiteral("授权码已过期"));
    } else {
        put("status", "0");
        put("result_code", "0");
        put("out_trade_no", req.value("out_trade_no"));
        // A payment gets its own amount back, but a query reports 1250 whatever was paid, so a
        // test that compares the two has to pay 1250.
        put("total_fee", query ? QStringLiteral("1250") : req.value("total_fee"));
        put("service", req.value("service"));
        put("trade_type", "pay.weixin.micropay");
        put("transaction_id", "4200000001202612160000000001");
        put("out_transaction_id", "100012026121600001");
        put("time_end", "20261216101530");
        put("attach", "");
        if (query) {
            std::lock_guard<std::mutex> hold(m_stateLock);
            put("trade_state", m_tradeState);
        }
    }
    // Signing comes last so that it covers each field put above. The map sorts them for the
    // signature, while the list keeps the order in which they are sent.
    QMap<QString, QString> signedFields;
    for (const auto& p : out) signedFields.insert(p.first, p.second);
    // The false signature has the length and alphabet of a real one, so only a real comparison
    // rejects it.
    put("sign", mode == Mode::BadSign ? QString(32, QLatin1Char('A')) : sign(signedFields, m_key));
    QString xml = QStringLiteral("<xml>");
    // CDATA lets values contain & and < without escaping.
    for (const auto& p : out) xml += "<" + p.first + "><![CDATA[" + p.second + "]]></" + p.first + ">";
    xml += "</xml>";
    return {200, xml.toUtf8(), mode == Mode::Slow ? m_slowMs.load() : 0, {}};
}

// Gives the same answer to each request, whatever it contains; tests look at the recorded requests
// instead.
SmsGatewayStub::SmsGatewayStub()
    : HttpStub(
          [](const ReceivedHttp&) {
              return HttpStubAnswer{200, "0", 0, {"Set-Cookie: sms=1; Path=/"}};
          },
          false) {}

// ---- SMTP sink ----

QString ReceivedMail::subject() const { return SmtpSink::decodeWords(headers.value("subject")); }

// Replaces each encoded word by its text and copies what lies between. The bytes are read as
// UTF-8, whatever charset the word names.
QString SmtpSink::decodeWords(const QByteArray& text) {
    static const QRegularExpression word(QStringLiteral(R"(=\?([^?]+)\?([BbQq])\?([^?]*)\?=)"));
    const QString s = QString::fromLatin1(text);
    QString out;
    qsizetype pos = 0;
    bool lastWasWord = false;
    auto it = word.globalMatch(s);
    while (it.hasNext()) {
        const auto m = it.next();
        const QString between = s.mid(pos, m.capturedStart() - pos);
        // Blanks between two neighbouring encoded words only separate them and are dropped, so a
        // long subject split into several words joins up without gaps.
        if (!(lastWasWord && between.trimmed().isEmpty())) out += between;
        QByteArray bytes = m.captured(3).toLatin1();
        if (m.captured(2).compare("B", Qt::CaseInsensitive) == 0) {
            bytes = QByteArray::fromBase64(bytes);
        } else {
            // An underscore stands for a space here. It is replaced before the hex codes are
            // decoded, so "a_b=5Fc" gives "a b_c" and a real underscore survives.
            bytes.replace('_', ' ');
            bytes = QByteArray::fromPercentEncoding(bytes, '=');
        }
        out += QString::fromUtf8(bytes);
        pos = m.capturedEnd();
        lastWasWord = true;
    }
    out += s.mid(pos);
    return out;
}

SmtpSink::SmtpSink(Options options) : m_options(options) {
    // Made on the calling thread, where a failure can be reported, and not first when a client
    // connects.
    if (options.offerStartTls) TestCertificate::get();
    m_server = std::make_unique<LoopbackServer>([this](QSslSocket* s) { serve(s); }, options.tlsFromStart);
}

SmtpSink::~SmtpSink() { m_server.reset(); }

quint16 SmtpSink::port() const { return m_server->port(); }

QList<ReceivedMail> SmtpSink::mails() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_mails;
}

QList<QByteArray> SmtpSink::commands() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_commands;
}

// A state machine fed by lines: each line is mail text while inData is set, a login answer while
// authStep is set, and otherwise a command. The state belongs to one connection and is held by the
// lambda.
void SmtpSink::serve(QSslSocket* socket) {
    struct Session {
        QByteArray buffer;
        bool inData = false;
        QByteArray authStep;  // "plain", "login-user", "login-pass"
        ReceivedMail mail;
    };
    auto session = std::make_shared<Session>();
    if (m_options.offerStartTls) {
        const TestCertificate& cert = TestCertificate::get();
        socket->setLocalCertificate(cert.certificate);
        socket->setPrivateKey(cert.key);
    }
    // In SMTP the server speaks first. With TLS from the start, the socket holds this back until
    // the handshake is done.
    socket->write("220 sink ESMTP\r\n");
    QObject::connect(socket, &QIODevice::readyRead, socket, [this, socket, session] {
        session->buffer.append(socket->readAll());
        qsizetype eol;
        // Several lines can arrive in one read, and an unfinished one stays in the buffer for the
        // next.
        while ((eol = session->buffer.indexOf("\r\n")) >= 0) {
            const QByteArray line = session->buffer.left(eol);
            session->buffer.remove(0, eol + 2);
            Session& s = *session;
            if (s.inData) {
                if (line == ".") {
                    s.inData = false;
                    s.mail.encrypted = socket->isEncrypted();
                    parsePeerMail(s.mail);
                    {
                        std::lock_guard<std::mutex> hold(m_lock);
                        m_mails.append(s.mail);
                    }
                    // Only the text and the parts are cleared, because both are appended to. The
                    // login and the TLS mark stay for a further mail on the same connection.
                    s.mail.raw.clear();
                    s.mail.parts.clear();
                    socket->write("250 kept\r\n");
                } else {
                    // Senders double a dot at the start of a line so that it cannot be taken for
                    // the end mark; "..x" is stored as ".x".
                    s.mail.raw += (line.startsWith("..") ? line.mid(1) : line) + "\r\n";
                }
                continue;
            }
            if (!s.authStep.isEmpty()) {
                const QByteArray decoded = QByteArray::fromBase64(line);
                if (s.authStep == "plain") {
                    // The decoded answer is identity, user and password separated by zero bytes,
                    // so the user is item 1 and the password item 2.
                    const QList<QByteArray> bits = decoded.split('\0');
                    s.mail.authUser = QString::fromUtf8(bits.value(1));
                    s.mail.authPassword = QString::fromUtf8(bits.value(2));
                } else if (s.authStep == "login-user") {
                    s.mail.authUser = QString::fromUtf8(decoded);
                    s.authStep = "login-pass";
                    socket->write("334 UGFzc3dvcmQ6\r\n");
                    continue;
                } else {
                    s.mail.authPassword = QString::fromUtf8(decoded);
                }
                s.authStep.clear();
                // The login is recorded whether accepted or not; only the option decides the
                // reply, not the name or password.
                socket->write(m_options.refuseLogin ? "535 login refused\r\n" : "235 welcome\r\n");
                continue;
            }
            const QByteArray verb =
                line.left(line.indexOf(' ') < 0 ? line.size() : line.indexOf(' ')).toUpper();
            {
                std::lock_guard<std::mutex> hold(m_lock);
                // Mail text and login answers were handled above, so only command words get into
                // this list.
                m_commands.append(verb);
            }
            if (verb == "EHLO" || verb == "HELO") {
                QByteArray reply = "250-sink\r\n";
                // Offered only while the connection is still plain.
                if (m_options.offerStartTls && !socket->isEncrypted()) reply += "250-STARTTLS\r\n";
                // A dash after the code announces more lines and a space marks the last, so the
                // order of these two matters.
                reply += "250-AUTH PLAIN LOGIN\r\n250 8BITMIME\r\n";
                socket->write(reply);
            } else if (verb == "STARTTLS" && m_options.offerStartTls) {
                socket->write("220 go ahead\r\n");
                // The go-ahead has to leave unencrypted before the handshake starts, since the
                // client waits for it in plain text.
                socket->flush();
                s.mail.startTls = true;
                socket->startServerEncryption();
            } else if (verb == "AUTH") {
                const QList<QByteArray> args = line.split(' ');
                const QByteArray mech = args.value(1).toUpper();
                if (mech == "PLAIN" && args.size() > 2) {
                    s.authStep = "plain";
                    // Credentials sent along with the command are put back as the next line, so
                    // both forms of this login take the same path.
                    session->buffer.prepend(args[2] + "\r\n");
                } else if (mech == "PLAIN") {
                    s.authStep = "plain";
                    socket->write("334 \r\n");
                } else {
                    // A mechanism other than PLAIN is handled as LOGIN, which asks for user and
                    // password in two steps.
                    s.authStep = "login-user";
                    socket->write("334 VXNlcm5hbWU6\r\n");
                }
            } else if (verb == "MAIL") {
                // "MAIL FROM:<x> SIZE=9" gives x: the text between the angle brackets, without the
                // options behind them.
                s.mail.mailFrom = QString::fromUtf8(line.mid(line.indexOf('<') + 1).split('>').value(0));
                socket->write("250 ok\r\n");
            } else if (verb == "RCPT") {
                // With several recipients the last one is kept.
                s.mail.rcptTo = QString::fromUtf8(line.mid(line.indexOf('<') + 1).split('>').value(0));
                socket->write("250 ok\r\n");
            } else if (verb == "DATA") {
                s.inData = true;
                socket->write("354 go on\r\n");
            } else if (verb == "QUIT") {
                socket->write("221 bye\r\n");
                socket->disconnectFromHost();
                return;
            } else if (verb == "RSET" || verb == "NOOP") {
                socket->write("250 ok\r\n");
            } else {
                // Also answers STARTTLS when it is not offered. The session stays open.
                socket->write("502 not here\r\n");
            }
        }
    });
}

// Lets the system pick a free port and gives it up again, so a connection to it is refused as long
// as no other program takes it.
quint16 ClosedLoopbackPort() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const quint16 port = s.serverPort();
    s.close();
    return port;
}

// ---- Pseudo-terminal ----

PseudoTerminal::PseudoTerminal() {
    // O_NOCTTY keeps the new terminal from becoming the test process's controlling terminal.
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) {
        ADD_FAILURE() << "no pseudo-terminal";
        return;
    }
    m_slavePath = QString::fromLocal8Bit(::ptsname(m_master));
    // Held open for the object's lifetime, so the line does not hang up on the master side when
    // the program closes its own end.
    m_slave = ::open(m_slavePath.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    // Raw on the slave side too, so nothing is translated before the program sets the port up.
    termios raw{};
    if (m_slave >= 0 && ::tcgetattr(m_slave, &raw) == 0) {
        ::cfmakeraw(&raw);
        ::tcsetattr(m_slave, TCSANOW, &raw);
    }
}

PseudoTerminal::~PseudoTerminal() {
    if (m_slave >= 0) ::close(m_slave);
    if (m_master >= 0) ::close(m_master);
}

// Waits up to waitMs for the first byte, then collects until 50 ms pass in silence. With bytes
// arriving after 200 and 230 ms it returns both at about 280 ms; if none come, it returns an empty
// array.
QByteArray PseudoTerminal::received(int waitMs) {
    QByteArray out;
    if (m_master < 0) return out;
    pollfd p{m_master, POLLIN, 0};
    int wait = waitMs;
    // A hang-up without data also wakes poll, and the POLLIN test ends the loop then.
    while (::poll(&p, 1, wait) > 0 && (p.revents & POLLIN)) {
        char buf[256];
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, int(n));
        wait = 50;  // the rest of a write follows at once
    }
    return out;
}
