#pragma once
#include <QWidget>

#include "core/CommMail.h"

// The mail sender, never shown: the settings window's test mail and the daily report mail.
class TF_SendMail : public QWidget {
    Q_OBJECT
public:
    explicit TF_SendMail(QWidget* parent = nullptr);

    // The test mail of the settings window ("测试邮件", no attachments); the user waits for the
    // answer behind a note.
    Comm::MailSendResult testmail(const Comm::MailBox& box);
};

TF_SendMail* F_SendMail();
