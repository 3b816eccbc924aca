#pragma once
// Text messages to members: the template fill, the signature, the send conditions and the log row of
// jxc_smshy. Every sender of member messages goes through here, so a message is built, sent and logged
// one way wherever it starts.
//
// Sending happens after the caller's transaction has committed: a gateway that is down or slow changes
// nothing in the sale or payment it reports. The message number and its log row are written in their
// own short transaction. The gateway password goes to the gateway only, never into a row or a log.
#include <QString>
#include <QtGlobal>
#include <utility>
#include <vector>

#include "core/database/DBO.h"

namespace Comm {

// Placeholder and its value, e.g. {"{hyname}", "张三"}.
using SmsValues = std::vector<std::pair<QString, QString>>;

// The template with each placeholder replaced in the given order, every occurrence, letter case
// ignored; placeholders not given stay as typed.
QString FillSmsTemplate(const QString& text, const SmsValues& values);

// The values of one member row (hy_name, hy_bh, hy_sr, hy_zhje, hy_jf) for the placeholders, in the
// senders' order; with an amount placeholder ("{czje}", "{xfje}") also the amount and "{bcjf}" the points.
SmsValues MemberSmsValues(const DBO::Rows& rows, int row, const QString& amountPlaceholder = {},
                          const QString& amount = {}, const QString& points = {});

// The text as sent: the message followed by "【" + smsSign + "】".
QString SignedSms(const QString& text);

// Whether a message may go out: csSms on, the gateway account and password set, a mobile number.
bool SmsCanSend(const QString& mobile);

// Sends one message to `mobile` when SmsCanSend allows; failures are swallowed. True when the gateway
// answered (the composer counts the messages that did not go out).
bool SendSms(const QString& text, const QString& mobile);

// The text a log row keeps: sms_note holds 250 characters, so a longer message (sent whole) is cut,
// and then ends in "…(已截断)" to say so.
QString LoggedSmsText(const QString& text);

// Logs one message in jxc_smshy under `number`, or a fresh "SM" number when it is empty (in its own short
// transaction). Returns the number.
QString LogMemberSms(const QString& memberSn, const QString& mobile, const QString& text,
                     const QString& sentAt, const QString& number = {});

// Sends one signed message to `mobile` when SmsCanSend allows (failures swallowed), then logs it in
// jxc_smshy with the time taken before sending, under `number` (several messages of one batch share it)
// or a fresh "SM" number. Returns the number.
QString SendMemberSms(const QString& memberSn, const QString& mobile, const QString& signedText,
                      const QString& number = {});

// The top-up message of a stored-value payment, after it committed: with csSms on and a mobile number the
// member row read now fills the top-up template with the `amount` paid and the `points` it earned; sent
// and logged (also when the account is missing, as the automatic senders do). Returns the number used,
// empty when nothing was sent or logged.
QString SendTopUpSms(const QString& memberSn, double amount, qint64 points, const QString& number = {});

// The count-card top-up message, after it committed: with csSms on and a mobile number, the top-up
// template with the member's name and card filled (its other placeholders stay as typed), then
// "您的计次续费金额为：" + total + "元，续费次数为：" + uses + "。", sent and logged. Returns the number
// used, empty when nothing was sent or logged.
QString SendCountCardTopUpSms(const QString& memberSn, double total, int uses);

// The consumption message of a sale (wholesale audit, terminal checkout): for a member other than the
// walk-in customer, with csSms on and the account set, the member row read now (after posting) fills
// the consumption template with the consumed `amount` and the `points` this sale earned, `tail` after
// it. A member without mobile number gets nothing and no row. True when a message was handed to the
// sender.
bool SendConsumptionSms(const QString& memberSn, const QString& amount, const QString& points,
                        const QString& tail = {});

}  // namespace Comm
