#pragma once
#include <QString>
#include <QWidget>

// No caption: the SMS sender every window sends through, created on first use, kept, never shown.
// It sends only when the switch, the account, the password and the mobile number allow
// (Comm::SendSms), so the automatic senders and the composer follow the same rule.
class TF_Sms_Send : public QWidget {
    Q_OBJECT
public:
    explicit TF_Sms_Send(QWidget* parent = nullptr);

    // Sends one message; failures are swallowed. True when the gateway answered.
    bool sendSms(const QString& text, const QString& mobile);
};

TF_Sms_Send* F_Sms_Send();
