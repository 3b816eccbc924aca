/*
 * Passes each message straight to Comm::SendSms and returns its result; the widget itself keeps no
 * sending state.
 */
#include "kit/dialogs/Sms_Send.h"

#include "core/members/MemberSms.h"
#include "kit/Kept.h"

TF_Sms_Send::TF_Sms_Send(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("TF_Sms_Send")); }

bool TF_Sms_Send::sendSms(const QString& text, const QString& mobile) { return Comm::SendSms(text, mobile); }

TF_Sms_Send* F_Sms_Send() { return Kept<TF_Sms_Send>::get(); }

#include "moc_Sms_Send.cpp"
