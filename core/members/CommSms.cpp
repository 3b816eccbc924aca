/*
 * Builds a text message as a URL-encoded form and posts it to the SMS gateway named in the
 * installation file. SmsGatewaySettings::load supplies host and time-outs, url() turns the host
 * into a base address, and PostSms joins that with the body from SmsFormBody.
 */
#include "core/members/CommSms.h"

#include <QFile>
#include <QSettings>

#include "core/database/InstallSettings.h"
#include "platform/BusyWait.h"
#include "platform/HttpClient.h"
#include "platform/Timings.h"

namespace Comm {

QString SmsGatewaySettings::url() const {
    const QString h = host.trimmed();
    if (h.isEmpty()) return {};
    // Any colon in the host counts as a given port, and nothing is appended then.
    return QStringLiteral("http://") + h +
           (h.contains(QLatin1Char(':')) ? QString() : QStringLiteral(":8500"));
}

SmsGatewaySettings SmsGatewaySettings::load() {
    SmsGatewaySettings s;
    // Set before the file is looked for, so the time-outs hold even when there is no installation
    // file.
    s.connectTimeoutMs = Timings::current().smsConnectMs;
    s.readTimeoutMs = Timings::current().smsReadMs;
    if (!QFile::exists(InstallSettings::filePath())) return s;
    QSettings ini(InstallSettings::filePath(), QSettings::IniFormat);
    s.host = ini.value(QStringLiteral("SmsGateway/Host")).toString().trimmed();
    return s;
}

QByteArray SmsFormEncode(const QString& text) {
    // Qt leaves "~" alone by default, so it is named for encoding, while "*" and the space are
    // exempted. A typed "+" is already %2B when spaces become "+": "a b+c~" gives "a+b%2Bc%7E".
    return text.toUtf8().toPercentEncoding("* ", "~").replace(' ', '+');
}

QByteArray SmsFormBody(const QString& user, const QString& password, const QString& phone,
                       const QString& text) {
    const QList<QPair<QByteArray, QString>> fields = {
        {"username", user},
        {"passwd", password},
        {"phone", phone},
        {"msg", text},
        {"needstatus", QStringLiteral("true")},
        {"port", QString()},
        {"sendtime", QString()},
    };
    QByteArray body;
    for (const auto& f : fields) {
        // Empty fields are still sent, as "port=" and "sendtime=".
        if (!body.isEmpty()) body += '&';
        body += f.first + '=' + SmsFormEncode(f.second);
    }
    return body;
}

bool PostSms(const SmsGatewaySettings& gateway, const QString& user, const QString& password,
             const QString& phone, const QString& text) {
    // Without a host it returns before any wait note appears.
    if (gateway.url().isEmpty()) return false;
    HttpRequest request;
    request.url = gateway.url();
    request.target = kSmsTarget;
    request.body = SmsFormBody(user, password, phone, text);
    request.headers = {
        QByteArrayLiteral("Content-Type: application/x-www-form-urlencoded"),
        QByteArrayLiteral("Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"),
        QByteArrayLiteral("User-Agent: Mozilla/3.0 (compatible; Indy Library)"),
    };
    request.connectTimeoutMs = gateway.connectTimeoutMs;
    request.readTimeoutMs = gateway.readTimeoutMs;
    try {
        return BusyWait::call<bool>(QStringLiteral("正在发送短信，请稍候……"), [&] {
            static HttpClient smsClient;  // keeps the gateway's cookies between messages
            return smsClient.post(request).ok;
        });
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace Comm
