#pragma once
// The SMS gateway's request: a form posted over plain HTTP to /shortMessage? on port 8500 of the
// gateway host. The answer is read in full and not interpreted.
#include <QByteArray>
#include <QString>

namespace Comm {

// From the [SmsGateway] group of the installation file: Host, written "host" (port 8500) or
// "host:port". No built-in host: without one nothing is sent. The time-outs come from Timings.
struct SmsGatewaySettings {
    QString host;
    int connectTimeoutMs = 10000;
    int readTimeoutMs = 30000;

    QString url() const;  // http://host:8500, empty without a host
    static SmsGatewaySettings load();
};

inline const QByteArray kSmsTarget = QByteArrayLiteral("/shortMessage?");

// A form value: a space becomes "+", letters, digits and "*-._" stay, every other character is its
// UTF-8 bytes as %XX (upper case).
QByteArray SmsFormEncode(const QString& text);
// username, passwd, phone, msg, needstatus=true, port and sendtime empty, in that order.
QByteArray SmsFormBody(const QString& user, const QString& password, const QString& phone,
                       const QString& text);

// Posts one message behind a wait note, keeping the gateway's cookies for the run. True when the
// gateway answered; every failure is swallowed.
bool PostSms(const SmsGatewaySettings& gateway, const QString& user, const QString& password,
             const QString& phone, const QString& text);

}  // namespace Comm
