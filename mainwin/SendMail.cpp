/*
 * Passes a fixed test subject and text to Comm::SendMailFrom for the given mailbox and returns its
 * result to the caller unchanged.
 */
#include "mainwin/SendMail.h"

#include "kit/Kept.h"

TF_SendMail* F_SendMail() { return Kept<TF_SendMail>::get(); }

TF_SendMail::TF_SendMail(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TF_SendMail"));
    setWindowTitle(QStringLiteral("发送邮件"));
}

Comm::MailSendResult TF_SendMail::testmail(const Comm::MailBox& box) {
    return Comm::SendMailFrom(box, QStringLiteral("测试邮件"), QStringLiteral("测试邮件，没有其他信息了。"));
}

#include "moc_SendMail.cpp"
