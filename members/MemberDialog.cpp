/*
 * Gives member dialogs their shared card labels, buttons and member lookup. A derived dialog
 * builds its labels through info or cardGroup, which note each label with its column name, and
 * calls showMember to fill them all from one query. It has to supply btnOKClick, and hySn must be
 * set before the member is read.
 */
#include "members/MemberDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/state/CommSettings.h"
#include "kit/dialogs/MemberForm.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"

MemberDialog::MemberDialog(const char* name, const QString& caption, QWidget* parent) : FormBase(parent) {
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(caption);
}

// The left joins keep a member that has no level or mode: the row still comes back, with those
// names null.
DBO::Rows MemberDialog::member() const {
    return DBO::OpenSelectSql(
        QStringLiteral(
            // Every column the dialogs show, never the password.
            "SELECT m.hy_sn, m.hy_bh, m.hy_name, m.hy_jf, m.hy_zjf, m.hy_zhje, m.hy_zje, m.hy_status, "
            "m.hy_sj, m.hy_qx, m.hy_dqrq, m.hy_sr, m.hy_jrrq, m.hy_sex, m.hy_tele, m.hy_mobile, "
            "m.hy_email, m.hy_zjlx, m.hy_zjhm, m.hy_dwzy, m.hy_address, m.hy_qtxx, m.hy_note, m.hy_fsn, "
            "l.hl_name, y.hh_name FROM jxc_hyxx m LEFT JOIN jxc_hyfl l ON l.hl_sn = m.hl_sn "
            "LEFT JOIN jxc_hyyh y ON y.hh_sn = m.hh_sn WHERE m.hy_sn = ?"),
        {hySn});
}

QLabel* MemberDialog::info(FormBuilder& ui, const char* name, const QString& caption, const char* field) {
    auto* label = ui.make<QLabel>(name);
    label->setMinimumWidth(140);
    ui.row(caption, label);
    // `field` must be a column that member() selects; the label stays blank until showMember fills
    // it.
    m_shown.push_back({label, QString::fromLatin1(field)});
    return label;
}

// Returns the group's builder, so rows the caller adds to it land below the card rows.
FormBuilder MemberDialog::cardGroup(FormBuilder& ui, bool withBalance) {
    FormBuilder card = ui.group("grpCard", QStringLiteral("会员卡信息"));
    info(card, "lblBh", QStringLiteral("会员卡号："), "hy_bh");
    info(card, "lblName", QStringLiteral("会员姓名："), "hy_name");
    if (withBalance) info(card, "lblYe", QStringLiteral("卡内余额："), "hy_zhje");
    info(card, "lblYhfs", QStringLiteral("优惠方式："), "hh_name");
    info(card, "lblHyfl", QStringLiteral("会员等级："), "hl_name");
    return card;
}

// Reads the member once for all labels and returns the row, so a caller needs no second query. If
// the member is gone the labels are cleared, so no earlier member's data stays on show. With two
// amount decimals, a balance of 12.5 appears as 12.50; other fields are shown as their text.
DBO::Rows MemberDialog::showMember() {
    const DBO::Rows r = member();
    static const QStringList amounts = {QStringLiteral("hy_zhje"), QStringLiteral("hy_zje")};
    for (const Shown& s : m_shown) {
        if (r.isEmpty()) {
            s.label->clear();
        } else if (amounts.contains(s.field)) {
            s.label->setText(QString::number(r.num(0, s.field), 'f', Comm::AmountDecimals()));
        } else {
            s.label->setText(r.text(0, s.field));
        }
    }
    return r;
}

void MemberDialog::buttons(FormBuilder& ui) {
    btnOK = ui.button("btnOK", QStringLiteral("确定(F5)"));
    btnExit = ui.button("btnExit", QStringLiteral("退出(Esc)"));
    // The lambda makes a virtual call at click time and so reaches the derived dialog's
    // btnOKClick.
    Guarded::connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

// click() does nothing on a disabled button, so the key obeys the same lock as the mouse.
// buttons() must have run, as btnOK is null before it.
void MemberDialog::onSaveKey() { btnOK->click(); }

QLineEdit* MemberDialog::passwordField(FormBuilder& ui, const char* name) {
    return MemberForm::password(ui, name);
}

#include "moc_MemberDialog.cpp"
