/*
 * Builds one mail as a MIME message and delivers it through a libcurl easy handle. Host, addresses
 * and attachments are checked first, before a curl object exists, so those refusals leave nothing
 * to free. The envelope, headers and parts are then assembled, the blocking transfer runs, and its
 * curl code is sorted into sent, not connected or refused. setHost is the usual way to fill in the
 * server beforehand, but send checks the host again and relies on tlsFromStart, not the port
 * number, to choose the scheme.
 */
#include "platform/SmtpClient.h"

#include <curl/curl.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

#include "platform/HttpClient.h"

namespace {

// Accepts space to tilde, and so refuses line breaks, tabs and other control characters. An empty
// text passes.
bool mailIsPlainAscii(const QString& text) {
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e) return false;
    return true;
}

// A header value must stay on its line.
bool mailIsSafeAddress(const QString& address) {
    // Angle brackets are refused because send wraps the address in its own pair for the envelope.
    return !address.isEmpty() && mailIsPlainAscii(address) && !address.contains(QLatin1Char('<')) &&
           !address.contains(QLatin1Char('>'));
}

// The host goes into the transfer's address: nothing in it may change the scheme, path or login.
bool mailIsSafeHost(const QString& host) {
    if (host.isEmpty()) return false;
    // A colon is refused too, so a port must be split off before this check and a bare IPv6
    // address does not pass.
    for (QChar c : host)
        if (!c.isLetterOrNumber() && c != QLatin1Char('.') && c != QLatin1Char('-') && c != QLatin1Char('_'))
            return false;
    return true;
}

// RFC 2231 form of a parameter value: UTF-8''%XX...
QByteArray mailExtendedParameter(const QString& value) {
    // "é.pdf" becomes UTF-8''%C3%A9.pdf.
    return "UTF-8''" + value.toUtf8().toPercentEncoding();
}

// Gives the name in two forms when it is not plain ASCII: an encoded word in quotes for readers
// that know no better, and the kind*= form. A plain name gets the quoted form alone.
QByteArray mailAttachmentParameter(const QString& name, const char* kind) {
    const QByteArray word = SmtpClient::encodeHeaderWord(name);
    QByteArray quoted = word;
    // Backslashes are doubled first; the other way round, those added before quotes would be
    // doubled as well. The name a"b.pdf becomes "a\"b.pdf".
    quoted.replace('\\', "\\\\").replace('"', "\\\"");
    QByteArray value = QByteArray(kind) + "=\"" + quoted + "\"";
    if (!mailIsPlainAscii(name)) value += QByteArray("; ") + kind + "*=" + mailExtendedParameter(name);
    return value;
}

QByteArray mailDateHeader() { return QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1(); }

MailResult mailRefused(const QString& why) {
    MailResult r;
    r.status = MailResult::Status::Refused;
    r.error = why;
    return r;
}

// A time-out can also strike after the connection stands, so this code alone does not prove that
// the server was out of reach; send checks the connect time as well.
bool mailIsConnectFailure(CURLcode rc) {
    return rc == CURLE_COULDNT_RESOLVE_HOST || rc == CURLE_COULDNT_CONNECT ||
           rc == CURLE_OPERATION_TIMEDOUT || rc == CURLE_COULDNT_RESOLVE_PROXY || rc == CURLE_URL_MALFORMAT;
}

}  // namespace

namespace SmtpClient {

// One character outside plain ASCII, a line break included, sends the whole text through base64,
// so the result cannot spill onto a new header line.
QByteArray encodeHeaderWord(const QString& text) {
    if (mailIsPlainAscii(text)) return text.toLatin1();
    // Encoded words stay under 76 characters: at most 45 bytes of text each, never a split character.
    QByteArray out;
    QByteArray chunk;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QString one(text[i]);
        // Both halves of a surrogate pair go into one piece, since half a pair has no valid UTF-8
        // form.
        if (text[i].isHighSurrogate() && i + 1 < text.size()) one += text[++i];
        const QByteArray bytes = one.toUtf8();
        // 45 bytes make 60 base64 characters, 72 with the 12 around them. Twenty Chinese
        // characters of 3 bytes each give two words, with 15 and 5 characters; readers drop the
        // space between them.
        if (chunk.size() + bytes.size() > 45) {
            out += (out.isEmpty() ? "" : " ") + ("=?UTF-8?B?" + chunk.toBase64() + "?=");
            chunk.clear();
        }
        chunk += bytes;
    }
    if (!chunk.isEmpty()) out += (out.isEmpty() ? "" : " ") + ("=?UTF-8?B?" + chunk.toBase64() + "?=");
    return out;
}

// Works on local copies and writes to the server only once host and port have both passed. "mail"
// gives port 25, "mail:465" gives port 465 with TLS from the start, and "mail:" is refused because
// an empty port is no number.
bool setHost(SmtpServer& server, const QString& setting) {
    const QString text = setting.trimmed();
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    QString host = text;
    int port = 25;
    if (colon >= 0) {
        bool ok = false;
        port = text.mid(colon + 1).trimmed().toInt(&ok);
        if (!ok || port < 1 || port > 65535) return false;
        host = text.left(colon).trimmed();
    }
    if (!mailIsSafeHost(host)) return false;
    server.host = host;
    server.port = port;
    // Assigned in both directions, so moving from port 465 to another port also clears the flag.
    server.tlsFromStart = port == 465;
    return true;
}

MailResult send(const SmtpServer& server, const MailMessage& message, const std::atomic<bool>* abort) {
    if (server.host.trimmed().isEmpty()) return mailRefused(QStringLiteral("没有填写邮件服务器"));
    if (!mailIsSafeHost(server.host.trimmed())) return mailRefused(QStringLiteral("SMTP邮件服务器不正确"));
    if (!mailIsSafeAddress(message.from) || !mailIsSafeAddress(message.to))
        return mailRefused(QStringLiteral("邮件地址不正确"));

    struct Attachment {
        QString name;
        QByteArray data;
    };
    // Attachments are read whole into memory before connecting, so an unreadable file ends the
    // call without the server hearing of it.
    QList<Attachment> files;
    for (const QString& path : message.attachments) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return mailRefused(QStringLiteral("无法读取附件：%1").arg(path));
        files.append({QFileInfo(path).fileName(), f.readAll()});
    }

    CurlSetup::ensureInitialised();
    CURL* curl = curl_easy_init();
    if (!curl) return mailRefused(QStringLiteral("无法建立网络连接"));

    // The scheme decides how TLS begins: smtps speaks it at once, smtp starts in clear and must
    // upgrade.
    const QByteArray url = QStringLiteral("%1://%2:%3")
                               .arg(server.tlsFromStart ? QStringLiteral("smtps") : QStringLiteral("smtp"),
                                    server.host.trimmed())
                               .arg(server.port)
                               .toUtf8();
    const QByteArray user = server.user.toUtf8();
    const QByteArray password = server.password.toUtf8();
    // The envelope sender, separate from the From header below. toLatin1 loses nothing here
    // because the addresses have passed the ASCII check.
    const QByteArray mailFrom = "<" + message.from.toLatin1() + ">";
    curl_slist* recipients = curl_slist_append(nullptr, ("<" + message.to.toLatin1() + ">").constData());

    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, ("Date: " + mailDateHeader()).constData());
    headers = curl_slist_append(headers, ("From: " + message.from.toLatin1()).constData());
    headers = curl_slist_append(headers, ("To: " + message.to.toLatin1()).constData());
    headers = curl_slist_append(headers, ("Subject: " + encodeHeaderWord(message.subject)).constData());
    if (message.highPriority) headers = curl_slist_append(headers, "X-Priority: 2 (High)");

    curl_mime* mime = curl_mime_init(curl);
    curl_mimepart* text = curl_mime_addpart(mime);
    const QByteArray body = message.body.toUtf8();
    curl_mime_data(text, body.constData(), static_cast<size_t>(body.size()));
    curl_mime_type(text, "text/plain; charset=UTF-8");
    // Base64 keeps the UTF-8 body within ASCII and its lines short, whatever the text holds.
    curl_mime_encoder(text, "base64");
    // The type is guessed from the extension alone, as a.name is a bare file name and not a path
    // that could be opened.
    for (const Attachment& a : files) {
        curl_mimepart* part = curl_mime_addpart(mime);
        curl_mime_data(part, a.data.constData(), static_cast<size_t>(a.data.size()));
        curl_mime_encoder(part, "base64");
        // curl writes names as raw bytes; mail readers want them encoded, so the headers are ours
        const QByteArray type =
            QMimeDatabase().mimeTypeForFile(a.name, QMimeDatabase::MatchExtension).name().toLatin1();
        curl_slist* partHeaders = nullptr;
        partHeaders = curl_slist_append(
            partHeaders,
            ("Content-Type: " + type + "; " + mailAttachmentParameter(a.name, "name")).constData());
        partHeaders = curl_slist_append(
            partHeaders,
            ("Content-Disposition: attachment; " + mailAttachmentParameter(a.name, "filename")).constData());
        // The 1 hands the list over to the part, so it is freed with the mime tree and must not be
        // freed separately.
        curl_mime_headers(part, partHeaders, 1);
    }

    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, mailFrom.constData());
    // libcurl copies strings given as options but not lists: recipients and headers must stay
    // alive until the transfer is over.
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime);
    // Without STARTTLS the session ends before the login: the code never crosses the wire in clear.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    // Must outlive the transfer, because its aborted flag and error text are read afterwards.
    CurlSetup::Transfer transfer;
    transfer.prepare(curl, server.caFile, server.connectTimeoutMs, server.readTimeoutMs);
    transfer.abort = abort;
    // An empty user means no login, and a password without a user is ignored.
    if (!user.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    }

    const CURLcode rc = curl_easy_perform(curl);
    MailResult result;
    if (rc == CURLE_OK) {
        result.status = MailResult::Status::Sent;
    } else {
        curl_off_t connected = 0;
        curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &connected);
        // ConnectFailed needs a connection-type code, no completed connection and no abort. A
        // time-out while connecting qualifies; a time-out waiting for a reply has a connect time
        // above 0 and counts as Refused.
        result.status = mailIsConnectFailure(rc) && connected == 0 && !transfer.aborted
                            ? MailResult::Status::ConnectFailed
                            : MailResult::Status::Refused;
        result.error = rc == CURLE_USE_SSL_FAILED
                           ? QStringLiteral("邮件服务器不支持加密连接（STARTTLS），邮件没有发送")
                           : transfer.errorText(rc);
    }
    // Reached by success and failure alike; a return added after curl_easy_init would have to
    // release these too.
    curl_mime_free(mime);
    curl_slist_free_all(headers);
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    return result;
}

}  // namespace SmtpClient
