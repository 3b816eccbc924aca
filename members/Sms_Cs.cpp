/*
 * Edits the SMS settings in a dialog backed by jxc_smscs. FormActivate() loads the row with the
 * lowest id and puts defaults into blank fields; those defaults reach the table only when the user
 * confirms. btnOkClick() checks the account and password, replaces the stored row, reloads the
 * settings and closes.
 */
#include "members/Sms_Cs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/state/CommLoad.h"
#include "core/state/CommSession.h"
#include "kit/Kept.h"
#include "members/SmsTexts.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/Prompt.h"

namespace Members {
const QString kDefaultTopUpSms = QStringLiteral(
    "尊敬的{hyname} 您好：您已成功充值{czje}，您的储值卡当前余额为{czkje}。感谢您的支持，祝您生活愉快！");
const QString kDefaultConsumptionSms = QStringLiteral(
    "尊敬的{hyname} 您好：您的会员卡{hybh}，消费{xfje}元，本次消费积分{bcjf}，当前总积分{zjf}，"
    "您的储值卡当前余额为{czkje}。感谢您的支持，祝您生活愉快！");
}  // namespace Members

TF_Sms_Cs::TF_Sms_Cs(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Sms_Cs"));
    setWindowTitle(QStringLiteral("短信参数定义"));
    resize(560, 460);
    FormBuilder ui(this);
    edtSign = ui.make<QLineEdit>("edtSign");
    edtSign->setMaxLength(16);
    ui.row(QStringLiteral("短信签名："), edtSign);
    edtUser = ui.make<QLineEdit>("edtUser");
    edtUser->setMaxLength(32);
    ui.row(QStringLiteral("短信账号："), edtUser);
    edtPwd = ui.make<QLineEdit>("edtPwd");
    edtPwd->setMaxLength(32);
    edtPwd->setEchoMode(QLineEdit::Password);
    ui.row(QStringLiteral("短信密码："), edtPwd);
    memCz = ui.make<QPlainTextEdit>("memCz");
    // The limit of 200, here and for memXf, is the one the help text states; change them together.
    Members::LimitPlainText(memCz, 200);
    ui.row(QStringLiteral("充值短信内容："), memCz);
    memXf = ui.make<QPlainTextEdit>("memXf");
    Members::LimitPlainText(memXf, 200);
    ui.row(QStringLiteral("消费短信内容："), memXf);
    auto* help = ui.make<QLabel>("lblHelp");
    help->setText(Members::SmsSettingsHelp().join(QLatin1Char('\n')));
    help->setStyleSheet(QStringLiteral("color: #0000a0;"));
    ui.add(help);
    FormBar bar = ui.bar();
    btnOk = bar.button("btnOk", QStringLiteral("确定(F5)"));
    btnExit = bar.button("btnExit", QStringLiteral("退出(Esc)"));

    Guarded::connect(btnOk, &QPushButton::clicked, this, &TF_Sms_Cs::btnOkClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Sms_Cs::FormActivate() {
    const DBO::Rows r = DBO::OpenSelectSql(QStringLiteral(
        "SELECT sms_sign, sms_user, sms_pwd, sms_cznote, sms_xfnote FROM jxc_smscs ORDER BY id "
        "LIMIT 1"));
    // Without a stored row each field reads as empty, so the fallbacks below also serve the first
    // use.
    const auto field = [&r](const char* name) {
        return r.isEmpty() ? QString() : r.text(0, QString::fromLatin1(name));
    };
    edtSign->setText(field("sms_sign"));
    edtUser->setText(field("sms_user"));
    edtPwd->setText(field("sms_pwd"));
    memCz->setPlainText(field("sms_cznote"));
    memXf->setPlainText(field("sms_xfnote"));
    // Tested after trimming, so a value of spaces counts as blank. A template saved blank
    // therefore comes back as the default at the next showing.
    if (edtSign->text().trimmed().isEmpty()) edtSign->setText(Comm::companyShortName);
    if (memCz->toPlainText().trimmed().isEmpty()) memCz->setPlainText(Members::kDefaultTopUpSms);
    if (memXf->toPlainText().trimmed().isEmpty()) memXf->setPlainText(Members::kDefaultConsumptionSms);
    edtSign->setFocus();
}

void TF_Sms_Cs::btnOkClick() {
    if (edtUser->text().trimmed().isEmpty()) {
        Prompt::Info(QStringLiteral("用户名必须填写！"));
        edtUser->setFocus();
        return;
    }
    if (edtPwd->text().trimmed().isEmpty()) {
        Prompt::Info(QStringLiteral("密码必须填写！"));
        edtPwd->setFocus();
        return;
    }
    {
        // The delete and the insert share one transaction, so the row is replaced as a unit. The
        // inner braces end tx before the settings are read again.
        Comm::Transaction tx;
        DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_smscs"));
        DBO::InsertFieldValues(QStringLiteral("jxc_smscs"), {{"sms_sign", edtSign->text().trimmed()},
                                                             {"sms_user", edtUser->text().trimmed()},
                                                             {"sms_pwd", edtPwd->text().trimmed()},
                                                             {"sms_cznote", memCz->toPlainText().trimmed()},
                                                             {"sms_xfnote", memXf->toPlainText().trimmed()}});
        tx.commit();
    }
    // Must follow the commit, so that the new row is what gets loaded. An exception above skips
    // this and accept(), and the window stays open with the typed values.
    Comm::LoadSmsSettings();
    accept();
}

// Going through click() gives the key the same guarded path as the mouse, and a disabled button
// ignores it.
void TF_Sms_Cs::onSaveKey() { btnOk->click(); }

TF_Sms_Cs* F_Sms_Cs() { return Kept<TF_Sms_Cs>::get(); }

#include "moc_Sms_Cs.cpp"
