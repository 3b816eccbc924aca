#include "members/Hygl_Modi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "core/CommClock.h"
#include "core/CommErrors.h"
#include "core/CommMembers.h"
#include "kit/CommCombos.h"
#include "kit/CommFormats.h"
#include "kit/Kept.h"
#include "kit/dialogs/MemberPhoto.h"
#include "members/MemberEdits.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyedCombo.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

namespace {

const QString kDay = QStringLiteral("yyyy-MM-dd");
const char* const kCustomColumns[] = {"hy_email", "hy_zjlx", "hy_zjhm", "hy_dwzy", "hy_address", "hy_qtxx"};
const char* const kCustomCaptions[] = {"电子邮件：", "证件类型：", "证件号码：",
                                       "单位职业：", "联系地址：", "其他信息："};

QDateEdit* dateField(FormBuilder& ui, const char* name) {
    auto* d = ui.make<QDateEdit>(name);
    d->setDisplayFormat(kDay);
    d->setCalendarPopup(true);
    return d;
}

QLineEdit* textField(FormBuilder& ui, const char* name, int length) {
    auto* e = ui.make<QLineEdit>(name);
    e->setMaxLength(length);
    return e;
}

}  // namespace

TF_Hygl_Modi::TF_Hygl_Modi(QWidget* parent)
    : MemberDialog("TF_Hygl_Modi", QStringLiteral("修改会员信息"), parent) {
    FormBuilder ui(this);
    QTabWidget* tabs = ui.tabs("pageControl");
    FormBuilder main = ui.page(tabs, "TabSheet1", QStringLiteral("修改会员信息"));
    FormGrid head = main.grid(2);
    edtBh = textField(main, "edtBh", 32);
    edtBh->setEnabled(false);
    head.pair(QStringLiteral("会员卡号："), edtBh);
    edtName = textField(main, "edtName", 32);
    head.pair(QStringLiteral("会员姓名："), edtName);
    edtJf = main.make<NumberEdit>("edtJf");
    edtJf->setDecimals(0);
    edtJf->setEnabled(false);
    head.pair(QStringLiteral("会员积分："), edtJf);
    chkStatus = main.make<QCheckBox>("chkStatus");
    chkStatus->setText(QStringLiteral("启用该会员卡"));
    head.pair(QStringLiteral("会员状态："), chkStatus);
    edtPwd = passwordField(main, "edtPwd");
    head.pair(QStringLiteral("会员密码："), edtPwd);
    edtPwd2 = passwordField(main, "edtPwd2");
    head.pair(QStringLiteral("确认密码："), edtPwd2);
    comYhfs = main.make<QComboBox>("comYhfs");
    head.pair(QStringLiteral("优惠方式："), comYhfs);
    comHyfl = main.make<QComboBox>("comHyfl");
    head.pair(QStringLiteral("会员等级："), comHyfl);
    edtZhje = main.make<NumberEdit>("edtZhje");
    edtZhje->setEnabled(false);
    head.pair(QStringLiteral("储值金额："), edtZhje);
    dateDq = dateField(main, "dateDq");
    head.pair(QStringLiteral("失效日期："), dateDq);
    FormBar ticks = head.bar(2);
    chkSj = ticks.add(main.make<QCheckBox>("chkSj"));
    chkSj->setText(QStringLiteral("该会员卡按积分自动升级"));
    chkQx = ticks.add(main.make<QCheckBox>("chkQx"));
    chkQx->setText(QStringLiteral("该会员有失效日期"));

    QTabWidget* sub = main.tabs("pageDetail");
    FormBuilder detail = main.page(sub, "TabDetail", QStringLiteral("详细信息(可选)"));
    FormBuilder fields = detail.column(1);
    FormBuilder side = detail.column();
    FormGrid d = fields.grid(2);
    comSex = main.make<QComboBox>("comSex");
    comSex->addItems({QStringLiteral("男"), QStringLiteral("女")});
    d.pair(QStringLiteral("会员性别："), comSex);
    dateSr = dateField(main, "dateSr");
    d.pair(QStringLiteral("会员生日："), dateSr);
    edtTele = textField(main, "edtTele", 32);
    d.pair(QStringLiteral("固定电话："), edtTele);
    dateJr = dateField(main, "dateJr");
    dateJr->setEnabled(false);
    d.pair(QStringLiteral("加入日期："), dateJr);
    edtMobile = textField(main, "edtMobile", 16);
    d.pair(QStringLiteral("移动电话："), edtMobile);
    edtJsr = textField(main, "edtJsr", 32);
    edtJsr->setEnabled(false);
    d.pair(QStringLiteral("介绍人："), edtJsr);
    for (int i = 0; i < 6; ++i) {
        edtZdy[i] = textField(main, QStringLiteral("edtZdy%1").arg(i + 1).toLatin1().constData(), 64);
        d.pair(QString::fromUtf8(kCustomCaptions[i]), edtZdy[i]);
    }
    edtNote = textField(main, "edtNote", 64);
    d.pair(QStringLiteral("备注信息："), edtNote, 2);
    fields.stretch();
    photo = new MemberPhoto(this);
    side.add(photo);
    FormBuilder tips = main.page(sub, "TabTips", QStringLiteral("操作提示"));
    auto* tip = tips.make<QLabel>("lblTips");
    tip->setText(
        QStringLiteral("折扣卡与储值卡的区别：每个会员都具有折扣卡和储值卡的功能，如果会员卡内有金额时该\n"
                       "会员卡就有储值卡的功能同时该会员卡也可以享有打折和自动升级；如果会员卡内没有金额，\n"
                       "则该卡就可以用于折扣卡使用。“优惠方式”与“会员等级”两个功能相结合，可以满足不同的会\n"
                       "员和不同的需求。\n"
                       "温馨提示：会员卡如果作为储值卡使用时，请务必填写会员卡密码。"));
    tips.add(tip);
    tips.stretch();
    btnOK = ui.button("btnSave", QStringLiteral("保存(F5)"));
    btnExit = ui.button("btnExit", QStringLiteral("退出(Esc)"));
    ui.fixedSize();
    Guarded::connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    Guarded::connect(chkQx, &QCheckBox::toggled, dateDq, &QWidget::setEnabled);
    Guarded::connect(chkSj, &QCheckBox::toggled, this, [this](bool on) {
        if (on) pointsCheck();
    });
    Guarded::connect(dateSr, &QDateEdit::dateChanged, this, [this] {
        if (!m_updating) m_birthdayKnown = true;
    });
}

void TF_Hygl_Modi::FormActivate() {
    m_updating = true;
    Comm::FillKeyedCombo(comYhfs, QStringLiteral("jxc_hyyh"), QStringLiteral("hh_name"),
                         QStringLiteral("hh_sn"), QStringLiteral("id"), QString());
    Comm::FillKeyedCombo(comHyfl, QStringLiteral("jxc_hyfl"), QStringLiteral("hl_name"),
                         QStringLiteral("hl_sn"), QStringLiteral("id"), QString());
    const DBO::Rows m = member();
    const auto t = [&m](const char* f) {
        return m.isEmpty() ? QString() : m.text(0, QString::fromLatin1(f));
    };
    const auto on = [&m](const char* f) { return !m.isEmpty() && m.integer(0, QString::fromLatin1(f)) == 1; };
    edtBh->setText(t("hy_bh"));
    edtName->setText(t("hy_name"));
    KeyedCombo::selectText(comYhfs, t("hh_name"));
    KeyedCombo::selectText(comHyfl, t("hl_name"));
    edtJf->setValue(m.isEmpty() ? 0 : m.num(0, QStringLiteral("hy_jf")));
    edtZhje->setValue(m.isEmpty() ? 0 : m.num(0, QStringLiteral("hy_zhje")));
    chkStatus->setChecked(on("hy_status"));
    chkSj->setChecked(on("hy_sj"));
    const QDate today = Comm::Clock::today();
    dateDq->setDate(today.addMonths(12));
    chkQx->setChecked(on("hy_qx"));
    dateDq->setEnabled(on("hy_qx"));
    if (on("hy_qx")) dateDq->setDate(QDate::fromString(t("hy_dqrq"), kDay));
    const QDate birthday = QDate::fromString(t("hy_sr"), kDay);
    m_birthdayKnown = birthday.isValid();
    dateSr->setDate(birthday.isValid() ? birthday : today);
    comSex->setCurrentIndex(t("hy_sex") == QStringLiteral("女") ? 1 : 0);
    edtTele->setText(t("hy_tele"));
    edtMobile->setText(t("hy_mobile"));
    for (int i = 0; i < 6; ++i) edtZdy[i]->setText(t(kCustomColumns[i]));
    edtNote->setText(t("hy_note"));
    const QDate joined = QDate::fromString(t("hy_jrrq"), kDay);
    dateJr->setDate(joined.isValid() ? joined : today);
    const QString referrer = t("hy_fsn");
    edtJsr->setText(
        referrer.isEmpty()
            ? QString()
            : DBO::QueryValue(QStringLiteral("SELECT hy_name FROM jxc_hyxx WHERE hy_sn = ?"), {referrer}));
    edtPwd->clear();
    edtPwd2->clear();
    photo->reset(hySn);
    m_updating = false;
    Comm::ApplyAmountFormat(edtZhje);
    edtName->setFocus();
}

void TF_Hygl_Modi::pointsCheck() {
    if (m_updating) return;
    const QString band = Comm::LevelBandFor(edtJf->value());
    if (band.isEmpty()) {
        Prompt::Info(QStringLiteral("会员卡级别设置有误，会员卡升级没有成功！"));
        edtJf->setFocus();
        return;
    }
    m_updating = true;
    KeyedCombo::selectKey(comHyfl, band);
    m_updating = false;
}

void TF_Hygl_Modi::btnOKClick() {
    if (edtBh->text().trimmed().isEmpty()) {
        Prompt::Info(QStringLiteral("会员编号必须填写！"));
        return;
    }
    if (edtPwd->text().trimmed() != edtPwd2->text().trimmed()) {
        Prompt::Info(QStringLiteral("两次密码输入不一致！"));
        return;
    }
    if (edtName->text().trimmed().isEmpty()) {
        Prompt::Info(QStringLiteral("会员名称必须填写！"));
        return;
    }
    Members::MemberEdit e;
    e.hySn = hySn;
    e.card = edtBh->text();
    e.name = edtName->text();
    e.password = edtPwd->text();
    e.level = KeyedCombo::currentKey(comHyfl);
    e.mode = KeyedCombo::currentKey(comYhfs);
    e.birthday = m_birthdayKnown ? dateSr->date().toString(kDay) : QString();
    e.expiry = dateDq->date().toString(kDay);
    e.sex = comSex->currentText();
    e.tele = edtTele->text();
    e.mobile = edtMobile->text();
    e.note = edtNote->text();
    for (int i = 0; i < 6; ++i) e.custom[i] = edtZdy[i]->text();
    e.usable = chkStatus->isChecked();
    e.autoLevel = chkSj->isChecked();
    e.hasExpiry = chkQx->isChecked();
    try {
        Members::UpdateMember(e);
    } catch (const Comm::Refusal& r) {
        Prompt::Info(r.message());
        return;
    }
    photo->store(hySn);
    accept();
}

TF_Hygl_Modi* F_Hygl_Modi() { return Kept<TF_Hygl_Modi>::get(); }

#include "moc_Hygl_Modi.cpp"
