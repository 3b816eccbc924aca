#include "admin/SendMail.h"

#include <QDir>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <exception>

#include "core/database/DBO.h"
#include "core/posting/DailyReports.h"
#include "core/state/CommClock.h"
#include "core/state/CommLog.h"
#include "core/state/CommMemberSettings.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/Kept.h"
#include "platform/AppPaths.h"

TF_SendMail* F_SendMail() { return Kept<TF_SendMail>::get(); }

// What one daily mail carries from its start to its end: plain data only, the worker reads `job`
// and writes `result`, nothing else.
struct TF_SendMail::Pending {
    Comm::MailJob job;
    Comm::MailSendResult result;
    std::atomic<bool> abort{false};  // raised when the program closes mid-exchange
    QString folder;                  // the mail's own folder under tmp/, removed with its files at the end
    QString day;                     // today when it started: the day recorded on success
    int emailId = 0;
};

TF_SendMail::TF_SendMail(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TF_SendMail"));
    setWindowTitle(QStringLiteral("发送邮件"));
}

TF_SendMail::~TF_SendMail() {
    // Closing the program ends the exchange at once rather than within its time-outs (the program
    // would stay behind, invisible, holding its single-copy lock); its files must not outlive it.
    if (m_worker) {
        m_pending->abort = true;
        m_worker->wait();
        delete m_worker;
    }
    if (m_pending && !m_pending->folder.isEmpty()) QDir(m_pending->folder).removeRecursively();
}

Comm::MailSendResult TF_SendMail::testmail(const Comm::MailBox& box) {
    return Comm::SendMailFrom(box, QStringLiteral("测试邮件"), QStringLiteral("测试邮件，没有其他信息了。"));
}

void TF_SendMail::sendmail() {
    if (m_worker) return;
    // Runs from a timer in the middle of someone's work: nothing here may reach the error handler.
    try {
        const DBO::Rows row = DBO::OpenSelectSql(
            QStringLiteral("SELECT id, e_lx, e_email, e_smtp, e_sqpwd, e_fj1, e_fj2, e_fj3, e_fj4, e_date "
                           "FROM jxc_email ORDER BY id LIMIT 1"));
        const QDate today = Comm::Clock::today();
        const QString todayText = today.toString(QStringLiteral("yyyy-MM-dd"));
        Comm::mailDue = QStringLiteral("0");
        if (row.isEmpty() || row.text(0, QStringLiteral("e_date")) == todayText) return;

        m_pending = std::make_unique<Pending>();
        m_pending->day = todayText;
        m_pending->emailId = row.integer(0, QStringLiteral("id"));
        const int kind = row.integer(0, QStringLiteral("e_lx"));
        const Comm::MailBox box{kind == 1   ? Comm::MailKind::Own
                                : kind == 2 ? Comm::MailKind::Shared
                                            : Comm::MailKind::None,
                                row.text(0, QStringLiteral("e_email")), row.text(0, QStringLiteral("e_smtp")),
                                row.text(0, QStringLiteral("e_sqpwd"))};
        const QString yesterday = today.addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
        const QString subject = yesterday + QStringLiteral(" 日数据报表");
        // The account first: without one no file is written.
        if (const QString refusal = Comm::PrepareMail(box, subject, subject + QStringLiteral("，详见附件。"),
                                                      {}, &m_pending->job);
            !refusal.isEmpty()) {
            sendmailFailed(refusal);
            return;
        }

        // A folder of its own, so only this mail's files go with it and an earlier run's leftovers
        // cannot.
        QDir().mkpath(AppPaths::path(QStringLiteral("tmp")));
        QTemporaryDir folder(AppPaths::path(QStringLiteral("tmp/mail-XXXXXX")));
        if (!folder.isValid()) {
            sendmailFailed(QStringLiteral("无法建立临时文件夹：") + folder.errorString());
            return;
        }
        folder.setAutoRemove(false);
        m_pending->folder = folder.path();
        const auto ticked = [&row](const char* box) { return Comm::IsTrue(row.text(0, QLatin1String(box))); };
        m_pending->job.message.attachments = DailyReports::WriteDailyReportFiles(
            m_pending->folder, yesterday, yesterday, Comm::adminName, ticked("e_fj1"), ticked("e_fj2"),
            ticked("e_fj3"), ticked("e_fj4"));
    } catch (const std::exception& e) {
        sendmailFailed(QString::fromUtf8(e.what()));
        return;
    }

    Pending* pending = m_pending.get();
    m_worker = QThread::create([pending] {
        try {
            pending->result = Comm::RunMailJob(pending->job, &pending->abort);
        } catch (const std::exception& e) {
            pending->result = {Comm::MailSendResult::Status::Refused, QString::fromUtf8(e.what())};
        }
    });
    // Queued: the end is handled on this object's (the user-interface) thread.
    connect(m_worker, &QThread::finished, this, &TF_SendMail::sendmailDone, Qt::QueuedConnection);
    m_worker->start();
}

void TF_SendMail::sendmailDone() {
    if (!m_worker) return;
    m_worker->wait();
    delete m_worker;
    m_worker = nullptr;
    QDir(m_pending->folder).removeRecursively();
    m_pending->folder.clear();
    if (!m_pending->result.sent()) {
        sendmailFailed(m_pending->result.error);
        return;
    }
    try {
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_email SET e_date = ? WHERE id = ?"),
                         {m_pending->day, m_pending->emailId});
    } catch (const std::exception& e) {
        // Sent, but not recorded: the next start mails the day again, which beats a lost report.
        sendmailFailed(QString::fromUtf8(e.what()));
        return;
    }
    m_pending.reset();
    emit sendmailFinished(true);
}

// `reason` by value: it may come from the pending mail, which goes first.
void TF_SendMail::sendmailFailed(QString reason) {
    if (m_pending && !m_pending->folder.isEmpty()) QDir(m_pending->folder).removeRecursively();
    m_pending.reset();
    try {
        Comm::WriteLog(QStringLiteral("每日数据报表邮件发送失败：") + reason);
    } catch (const std::exception&) {
        // Nothing more can be done without interrupting the user.
    }
    emit sendmailFinished(false);
}

#include "moc_SendMail.cpp"
