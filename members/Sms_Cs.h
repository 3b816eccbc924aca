#pragma once
#include "platform/FormBase.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// 短信参数定义: the SMS account and the two message templates (one row of jxc_smscs). The password
// is masked; saving reloads the SMS settings for every sender at once.
class TF_Sms_Cs : public FormBase {
    Q_OBJECT
public:
    explicit TF_Sms_Cs(QWidget* parent = nullptr);

    void FormActivate() override;
    void btnOkClick();

    QLineEdit* edtSign = nullptr;
    QLineEdit* edtUser = nullptr;
    QLineEdit* edtPwd = nullptr;
    QPlainTextEdit* memCz = nullptr;
    QPlainTextEdit* memXf = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnExit = nullptr;

protected:
    void onSaveKey() override;
};

TF_Sms_Cs* F_Sms_Cs();

namespace Members {
// The default templates, put into the settings when the stored ones are empty.
extern const QString kDefaultTopUpSms;
extern const QString kDefaultConsumptionSms;
}  // namespace Members
