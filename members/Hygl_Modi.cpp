/*
 * Edits one member's record. FormActivate refills the combos and copies the stored row into the
 * shared MemberForm, with m_updating set so that the signals raised by filling are not taken for
 * the user's edits. btnOKClick checks the required fields, gathers a Members::MemberEdit, saves it
 * and then stores the photo. Two values live outside the widgets: m_birthdayKnown tells a real
 * birthday from the placeholder date, and m_totalPoints is the total used to find the level when
 * the automatic level is switched on.
 */
#include "members/Hygl_Modi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "core/database/CommErrors.h"
#include "core/members/CommMembers.h"
#include "core/members/MemberIssue.h"
#include "core/state/CommClock.h"
#include "kit/CommCombos.h"
#include "kit/CommFormats.h"
#include "kit/Kept.h"
#include "kit/dialogs/MemberForm.h"
#include "kit/dialogs/MemberPhoto.h"
#include "members/MemberEdits.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyedCombo.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

namespace {

const QString kDay = QStringLiteral("yyyy-MM-dd");
const char* const kCustomCaptions[] = {"电子邮件：", "证件类型：", "证件号码：",
                                       "单位职业：", "联系地址：", "其他信息："};

}  // namespace

TF_Hygl_Modi::TF_Hygl_Modi(QWidget* parent)
    : MemberDialog("TF_Hygl_Modi", QStringLiteral("修改会员信息"), parent) {
    FormBuilder ui(this);
    QTabWidget* tabs = ui.tabs("pageControl");
    FormBuilder main = ui.page(tabs, "TabSheet1", QStringLiteral("修改会员信息"));
    form = new MemberForm(main, this, false);
    // Card number, points, stored value, join date and referrer are shown only: read-only, so a click
    // on one takes the focus there and keys typed then change nothing (a disabled field left them to
    // the field that had the focus).
    for (QLineEdit* shown : {form->edtBh, static_cast<QLineEdit*>(form->edtJf),
                             static_cast<QLineEdit*>(form->edtZhje), form->edtJsr})
        shown->setReadOnly(true);
    form->dateJr->setReadOnly(true);
    // The edit keeps the fixed captions whatever the card issue named the custom fields.
    for (int i = 0; i < 6; ++i) form->lblZdy[i]->setText(QString::fromUtf8(kCustomCaptions[i]));
    form->addTips(main);
    btnOK = ui.button("btnSave", QStringLiteral("保存(F5)"));
    btnExit = ui.button("btnExit", QStringLiteral("退出(Esc)"));
    ui.fixedSize();
    Guarded::connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // Only switching the box on looks up a level; switching it off leaves the selected level as it
    // is.
    Guarded::connect(form->chkSj, &QCheckBox::toggled, this, [this](bool on) {
        if (on) pointsCheck();
    });
    // A change by the user turns the placeholder into a birthday to be saved; changes made by
    // FormActivate are skipped through m_updating.
    Guarded::connect(form->dateSr, &QDateEdit::dateChanged, this, [this] {
        if (!m_updating) m_birthdayKnown = true;
    });
}

void TF_Hygl_Modi::FormActivate() {
    m_updating = true;
    // Both lists are read again on each opening and must be filled before selectText below can
    // find the member's mode and level in them.
    Comm::FillKeyedCombo(form->comYhfs, QStringLiteral("jxc_hyyh"), QStringLiteral("hh_name"),
                         QStringLiteral("hh_sn"), QStringLiteral("id"), QString());
    Comm::FillKeyedCombo(form->comHyfl, QStringLiteral("jxc_hyfl"), QStringLiteral("hl_name"),
                         QStringLiteral("hl_sn"), QStringLiteral("id"), QString());
    const DBO::Rows m = member();
    // Without a member row this gives an empty string, so the same statements then blank the text
    // fields instead of keeping the previous member's data.
    const auto t = [&m](const char* f) {
        return m.isEmpty() ? QString() : m.text(0, QString::fromLatin1(f));
    };
    // Only a stored 1 counts as on; any other number, or no member row, leaves the box unticked.
    const auto on = [&m](const char* f) { return !m.isEmpty() && m.integer(0, QString::fromLatin1(f)) == 1; };
    form->edtBh->setText(t("hy_bh"));
    form->edtName->setText(t("hy_name"));
    KeyedCombo::selectText(form->comYhfs, t("hh_name"));
    KeyedCombo::selectText(form->comHyfl, t("hl_name"));
    form->edtJf->setValue(m.isEmpty() ? 0 : m.num(0, QStringLiteral("hy_jf")));
    form->edtZhje->setValue(m.isEmpty() ? 0 : m.num(0, QStringLiteral("hy_zhje")));
    form->chkStatus->setChecked(on("hy_status"));
    form->chkSj->setChecked(on("hy_sj"));
    const QDate today = Comm::Clock::today();
    // A year from today is the default expiry; a member with hy_qx set gets the stored date below.
    // QDateEdit ignores an invalid date, so if hy_dqrq can't be parsed the default stays. For
    // example, opened on 2024-02-29 it shows 2025-02-28.
    form->dateDq->setDate(today.addMonths(12));
    form->chkQx->setChecked(on("hy_qx"));
    form->dateDq->setEnabled(on("hy_qx"));
    if (on("hy_qx")) form->dateDq->setDate(QDate::fromString(t("hy_dqrq"), kDay));
    // The date field can't be empty, so a missing or unreadable birthday is shown as today.
    // m_birthdayKnown remembers the difference, and btnOKClick then saves an empty string instead
    // of today's date.
    const QDate birthday = QDate::fromString(t("hy_sr"), kDay);
    m_birthdayKnown = birthday.isValid();
    m_totalPoints = m.isEmpty() ? 0 : m.num(0, QStringLiteral("hy_zjf"));
    form->dateSr->setDate(birthday.isValid() ? birthday : today);
    form->comSex->setCurrentIndex(t("hy_sex") == QStringLiteral("女") ? 1 : 0);
    form->edtTele->setText(t("hy_tele"));
    form->edtMobile->setText(t("hy_mobile"));
    for (int i = 0; i < 6; ++i) form->edtZdy[i]->setText(t(Comm::kMemberCustomColumns[i]));
    form->edtNote->setText(t("hy_note"));
    const QDate joined = QDate::fromString(t("hy_jrrq"), kDay);
    form->dateJr->setDate(joined.isValid() ? joined : today);
    // hy_fsn holds the referrer's hy_sn, so the name to show needs its own query; no referrer
    // means no query.
    const QString referrer = t("hy_fsn");
    form->edtJsr->setText(
        referrer.isEmpty()
            ? QString()
            : DBO::QueryValue(QStringLiteral("SELECT hy_name FROM jxc_hyxx WHERE hy_sn = ?"), {referrer}));
    form->edtPwd->clear();
    form->edtPwd2->clear();
    form->photo->reset(hySn);
    m_updating = false;
    Comm::ApplyAmountFormat(form->edtZhje);
    form->edtName->setFocus();
}

// Selects the level that belongs to m_totalPoints, which comes from hy_zjf and not from the hy_jf
// shown in edtJf. It does nothing while FormActivate fills the form, so opening a member with the
// box ticked keeps the stored level. If no band covers the total, the user is told and the
// selected level stays unchanged.
void TF_Hygl_Modi::pointsCheck() {
    if (m_updating) return;
    const QString band = Comm::LevelBandFor(m_totalPoints);
    if (band.isEmpty()) {
        Prompt::Info(QStringLiteral("会员卡级别设置有误，会员卡升级没有成功！"));
        form->edtJf->setFocus();
        return;
    }
    m_updating = true;
    KeyedCombo::selectKey(form->comHyfl, band);
    m_updating = false;
}

void TF_Hygl_Modi::btnOKClick() {
    if (form->edtBh->text().trimmed().isEmpty()) {
        Prompt::Info(QStringLiteral("会员编号必须填写！"));
        return;
    }
    // Compared without surrounding blanks, so "12 " and "12" count as the same entry; two empty
    // fields match as well.
    if (form->edtPwd->text().trimmed() != form->edtPwd2->text().trimmed()) {
        Prompt::Info(QStringLiteral("两次密码输入不一致！"));
        return;
    }
    if (form->edtName->text().trimmed().isEmpty()) {
        Prompt::Info(QStringLiteral("会员名称必须填写！"));
        return;
    }
    Members::MemberEdit e;
    e.hySn = hySn;
    e.card = form->edtBh->text();
    e.name = form->edtName->text();
    e.password = form->edtPwd->text();
    // Level and mode are saved by their keys, not by the names shown in the combos.
    e.level = KeyedCombo::currentKey(form->comHyfl);
    e.mode = KeyedCombo::currentKey(form->comYhfs);
    e.birthday = m_birthdayKnown ? form->dateSr->date().toString(kDay) : QString();
    e.expiry = form->dateDq->date().toString(kDay);
    e.sex = form->comSex->currentText();
    e.tele = form->edtTele->text();
    e.mobile = form->edtMobile->text();
    e.note = form->edtNote->text();
    for (int i = 0; i < 6; ++i) e.custom[i] = form->edtZdy[i]->text();
    e.usable = form->chkStatus->isChecked();
    e.autoLevel = form->chkSj->isChecked();
    e.hasExpiry = form->chkQx->isChecked();
    // A Refusal is shown and leaves the dialog open with everything typed still in it.
    try {
        Members::UpdateMember(e);
    } catch (const Comm::Refusal& r) {
        Prompt::Info(r.message());
        return;
    }
    // Reached only after the record was saved, so a refused save doesn't store the photo from
    // here.
    form->photo->store(hySn);
    accept();
}

TF_Hygl_Modi* F_Hygl_Modi() { return Kept<TF_Hygl_Modi>::get(); }

#include "moc_Hygl_Modi.cpp"
