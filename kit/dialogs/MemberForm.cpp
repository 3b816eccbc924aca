/*
 * Builds the member card's input fields into a caller's FormBuilder and exposes them as public
 * pointers. The constructor lays out the card grid, then the detail page with the photo beside its
 * fields; addTips can follow later because it uses the tab widget made there. The object holds no
 * member data: the dialog using it fills the combo boxes, loads the values, compares the two
 * passwords and saves. The static helpers give fields of one kind the same settings.
 */
#include "kit/dialogs/MemberForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "kit/dialogs/MemberPhoto.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/NumberEdit.h"

// The object is a QObject child of owner and is deleted with it; it is not a widget and shows
// nothing itself.
MemberForm::MemberForm(FormBuilder& ui, QWidget* owner, bool referrerPicker) : QObject(owner) {
    FormGrid head = ui.grid(2);
    edtBh = text(ui, "edtBh", 32);
    head.pair(QStringLiteral("会员卡号："), edtBh);
    edtName = text(ui, "edtName", 32);
    head.pair(QStringLiteral("会员姓名："), edtName);
    edtJf = ui.make<NumberEdit>("edtJf");
    // No decimals and eight characters limit the points to 99999999.
    edtJf->setDecimals(0);
    edtJf->setMaxLength(8);
    head.pair(QStringLiteral("会员积分："), edtJf);
    chkStatus = tick(ui, "chkStatus", QStringLiteral("启用该会员卡"));
    head.pair(QStringLiteral("会员状态："), chkStatus);
    edtPwd = password(ui, "edtPwd");
    head.pair(QStringLiteral("会员密码："), edtPwd);
    edtPwd2 = password(ui, "edtPwd2");
    head.pair(QStringLiteral("确认密码："), edtPwd2);
    comYhfs = ui.make<QComboBox>("comYhfs");
    head.pair(QStringLiteral("优惠方式："), comYhfs);
    comHyfl = ui.make<QComboBox>("comHyfl");
    head.pair(QStringLiteral("会员等级："), comHyfl);
    // No decimals or length are set here, unlike for the points, so the amount format is left to
    // the dialog.
    edtZhje = ui.make<NumberEdit>("edtZhje");
    head.pair(QStringLiteral("储值金额："), edtZhje);
    dateDq = date(ui, "dateDq");
    head.pair(QStringLiteral("失效日期："), dateDq);
    FormBar ticks = head.bar(2);
    chkSj = ticks.add(tick(ui, "chkSj", QStringLiteral("该会员卡按积分自动升级")));
    chkQx = ticks.add(tick(ui, "chkQx", QStringLiteral("该会员有失效日期")));

    pageDetail = ui.tabs("pageDetail");
    FormBuilder detail = ui.page(pageDetail, "TabDetail", QStringLiteral("详细信息(可选)"));
    FormBuilder fields = detail.column(1);
    FormBuilder side = detail.column();
    FormGrid d = fields.grid(2);
    comSex = ui.make<QComboBox>("comSex");
    // The index follows this order: 0 is 男 and 1 is 女.
    comSex->addItems({QStringLiteral("男"), QStringLiteral("女")});
    d.pair(QStringLiteral("会员性别："), comSex);
    dateSr = date(ui, "dateSr");
    d.pair(QStringLiteral("会员生日："), dateSr);
    edtTele = text(ui, "edtTele", 32);
    d.pair(QStringLiteral("固定电话："), edtTele);
    dateJr = date(ui, "dateJr");
    d.pair(QStringLiteral("加入日期："), dateJr);
    edtMobile = text(ui, "edtMobile", 16);
    d.pair(QStringLiteral("移动电话："), edtMobile);
    edtJsr = text(ui, "edtJsr", 32);
    // The referrer cannot be typed in either variant. Without the picker btnJsr stays null, so
    // code shared by both dialogs must test it before use.
    edtJsr->setReadOnly(true);
    if (referrerPicker) {
        btnJsr = ui.dotsButton("btnJsr");
        d.pair(QStringLiteral("介绍人："), ui.withButton(edtJsr, btnJsr));
    } else {
        d.pair(QStringLiteral("介绍人："), edtJsr);
    }
    for (int i = 0; i < 6; ++i) {
        // The name is built in a temporary that lives only until the end of this statement, so the
        // pointer must not be kept. Index 0 gives edtZdy1 and index 5 gives edtZdy6.
        edtZdy[i] = text(ui, QStringLiteral("edtZdy%1").arg(i + 1).toLatin1().constData(), 64);
        // The captions start empty; the dialog has to set their texts.
        lblZdy[i] = ui.caption(QStringLiteral("lblZdy%1").arg(i + 1).toLatin1().constData(), QString());
        d.pair(lblZdy[i], edtZdy[i]);
    }
    edtNote = text(ui, "edtNote", 64);
    d.pair(QStringLiteral("备注信息："), edtNote, 2);
    fields.stretch();
    photo = new MemberPhoto(owner);
    side.add(photo);
    // toggled comes only when the tick really changes. Setting chkQx to the state it already has
    // leaves dateDq enabled or disabled as it was.
    Guarded::connect(chkQx, &QCheckBox::toggled, dateDq, &QWidget::setEnabled);
}

// Needs the pageDetail made by the constructor. The page lands behind those already added, so a
// dialog calls this after adding its own.
void MemberForm::addTips(FormBuilder& ui) {
    FormBuilder tips = ui.page(pageDetail, "TabTips", QStringLiteral("操作提示"));
    auto* text = tips.make<QLabel>("lblTips");
    text->setText(
        QStringLiteral("折扣卡与储值卡的区别：每个会员都具有折扣卡和储值卡的功能，如果会员卡内有金额时该\n"
                       "会员卡就有储值卡的功能同时该会员卡也可以享有打折和自动升级；如果会员卡内没有金额，\n"
                       "则该卡就可以用于折扣卡使用。“优惠方式”与“会员等级”两个功能相结合，可以满足不同的会\n"
                       "员和不同的需求。\n"
                       "温馨提示：会员卡如果作为储值卡使用时，请务必填写会员卡密码。"));
    tips.add(text);
    tips.stretch();
}

QLineEdit* MemberForm::text(FormBuilder& ui, const char* name, int length) {
    auto* e = ui.make<QLineEdit>(name);
    // The limit also cuts text set by code: a stored value longer than length is shown, and read
    // back, shortened.
    e->setMaxLength(length);
    return e;
}

QLineEdit* MemberForm::password(FormBuilder& ui, const char* name) {
    // Both password fields share the limit of 16, so neither can cut off an entry that the other
    // accepts.
    QLineEdit* e = text(ui, name, 16);
    e->setEchoMode(QLineEdit::Password);
    return e;
}

QDateEdit* MemberForm::date(FormBuilder& ui, const char* name) {
    auto* d = ui.make<QDateEdit>(name);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    return d;
}

QCheckBox* MemberForm::tick(FormBuilder& ui, const char* name, const QString& text) {
    auto* c = ui.make<QCheckBox>(name);
    c->setText(text);
    return c;
}

#include "moc_MemberForm.cpp"
