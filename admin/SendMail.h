#pragma once
#include <QWidget>
#include <memory>

#include "core/members/CommMail.h"

class QThread;

// The mail sender, never shown: the settings window's test mail and the daily report mail.
class TF_SendMail : public QWidget {
    Q_OBJECT
public:
    explicit TF_SendMail(QWidget* parent = nullptr);
    ~TF_SendMail() override;

    // The test mail of the settings window ("测试邮件", no attachments); the user waits for the
    // answer behind a note.
    Comm::MailSendResult testmail(const Comm::MailBox& box);

    // Yesterday's report files, mailed once a day. The files are written here, on the user-interface
    // thread; the exchange with the server runs on a thread of its own while the user works on, and
    // its end comes back here: the files go, the day is recorded on success, a failure becomes one
    // line of the operation log. Never throws. Nothing happens while an earlier mail is under way.
    void sendmail();
    bool sending() const { return m_worker != nullptr; }

signals:
    // After every daily mail that was attempted (not when today's was already sent).
    void sendmailFinished(bool sent);

private:
    void sendmailDone();
    void sendmailFailed(QString reason);

    struct Pending;
    std::unique_ptr<Pending> m_pending;
    QThread* m_worker = nullptr;
};

TF_SendMail* F_SendMail();
