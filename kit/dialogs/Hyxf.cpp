/*
 * Looks up one member, takes a top-up amount, has the charge window collect the tenders and then
 * records the payment. FormActivate must run before each showing: it fills m_hySn and m_factor, on
 * which saving and the live figure in edtSj depend. On save, control goes from the amount check to
 * the charge window, then to RecordMemberPayment, the SMS and the optional receipt, and accept()
 * comes last. The Comm::arg globals carry the member number in and the result out.
 */
#include "kit/dialogs/Hyxf.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/database/CommNumbers.h"
#include "core/database/DBO.h"
#include "core/members/MemberPayment.h"
#include "core/members/MemberSms.h"
#include "core/state/CommArgs.h"
#include "core/state/CommSettings.h"
#include "kit/CommFormats.h"
#include "kit/Kept.h"
#include "kit/dialogs/Hygl_Sf.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyFilter.h"
#include "platform/Modal.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

TF_Hyxf::TF_Hyxf(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Hyxf"));
    setWindowTitle(QStringLiteral("储值续费"));
    FormBuilder ui(this);
    FormBuilder card = ui.group("grpCard", QStringLiteral("会员卡信息"));
    lblBh = card.make<QLabel>("lblBh");
    card.row(QStringLiteral("会员卡号："), lblBh);
    lblName = card.make<QLabel>("lblName");
    card.row(QStringLiteral("会员姓名："), lblName);
    lblYe = card.make<QLabel>("lblYe");
    card.row(QStringLiteral("卡内余额："), lblYe);
    lblYhfs = card.make<QLabel>("lblYhfs");
    card.row(QStringLiteral("优惠方式："), lblYhfs);
    edtJe = ui.make<NumberEdit>("edtJe");
    ui.row(QStringLiteral("续费金额："), edtJe);
    edtSj = ui.make<NumberEdit>("edtSj");
    // This field is computed by amountChanged, so it takes neither typing nor focus.
    edtSj->setReadOnly(true);
    edtSj->setFocusPolicy(Qt::NoFocus);
    ui.row(QStringLiteral("实际续费："), edtSj);
    edtNote = ui.make<QLineEdit>("edtNote");
    edtNote->setMaxLength(64);
    KeyFilter::Install(edtNote);
    ui.row(QStringLiteral("备注信息："), edtNote);
    chkPrint = ui.make<QCheckBox>("chkPrint");
    chkPrint->setText(QStringLiteral("保存后打印小票(F4)"));
    ui.add(chkPrint);
    FormBar bar = ui.bar();
    btnSave = bar.button("btnSave", QStringLiteral("保存(F5)"));
    btnExit = bar.button("btnExit", QStringLiteral("退出(Esc)"));
    ui.fixedSize();

    // Two signals lead to one slot because textEdited follows the user's typing but is not emitted
    // when code sets the text.
    Guarded::connect(edtJe, &NumberEdit::valueChanged, this, &TF_Hyxf::amountChanged);
    Guarded::connect(edtJe, &QLineEdit::textEdited, this, &TF_Hyxf::amountChanged);
    Guarded::connect(btnSave, &QPushButton::clicked, this, &TF_Hyxf::btnSaveClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &TF_Hyxf::btnExitClick);
}

void TF_Hyxf::FormActivate() {
    // The left join keeps a member whose discount mode has no row in jxc_hyyh; its name and factor
    // then come back empty.
    const DBO::Rows m = DBO::OpenSelectSql(
        QStringLiteral("SELECT m.hy_sn, m.hy_bh, m.hy_name, m.hy_zhje, y.hh_name, y.hh_yh1 FROM jxc_hyxx m "
                       "LEFT JOIN jxc_hyyh y ON y.hh_sn = m.hh_sn WHERE m.hy_sn = ?"),
        {Comm::argMode});
    // With no matching row m_hySn stays empty, and btnSaveClick uses that to stop before any
    // charge.
    m_hySn = m.isEmpty() ? QString() : m.text(0, QStringLiteral("hy_sn"));
    lblBh->setText(m.isEmpty() ? QString() : m.text(0, QStringLiteral("hy_bh")));
    lblName->setText(m.isEmpty() ? QString() : m.text(0, QStringLiteral("hy_name")));
    lblYe->setText(m.isEmpty()
                       ? QString()
                       : QString::number(m.num(0, QStringLiteral("hy_zhje")), 'f', Comm::AmountDecimals()));
    lblYhfs->setText(m.isEmpty() ? QString() : m.text(0, QStringLiteral("hh_name")));
    // A missing member or an empty hh_yh1 counts as factor 1. With hh_yh1 at 1.2, typing 100 shows
    // 120 in edtSj; with factor 1 it shows 100.
    m_factor =
        m.isEmpty() || m.text(0, QStringLiteral("hh_yh1")).isEmpty() ? 1 : m.num(0, QStringLiteral("hh_yh1"));
    Comm::ApplyAmountFormat(edtJe);
    Comm::ApplyAmountFormat(edtSj);
    // Set after ApplyAmountFormat so that two decimals win for this field, while edtSj keeps the
    // general amount format. Eight characters allow at most 99999.99 when both decimals are typed.
    edtJe->setDecimals(2);
    edtJe->setMaxLength(8);
    edtJe->setValue(0);
    edtSj->setValue(0);
    edtNote->clear();
    edtJe->setFocus();
    edtJe->selectAll();
}

void TF_Hyxf::amountChanged() { edtSj->setValue(edtJe->value() * m_factor); }

void TF_Hyxf::btnSaveClick() {
    // Takes over text still being typed, so value() below is the figure the user sees.
    edtJe->takeTyped();
    const double amount = edtJe->value();
    if (amount == 0) {
        Prompt::Info(QStringLiteral("储值金额不能为零！"));
        edtJe->setFocus();
        edtJe->selectAll();
        return;
    }
    if (m_hySn.isEmpty()) return;
    TF_Hygl_Sf* charge = F_Hygl_Sf();
    {
        // Both arguments are emptied so the charge window only collects tenders and does not
        // record a card opening itself. The answer in argMode has to be read inside this block,
        // because the guard clears it on leaving.
        Comm::ArgGuard args{{Comm::argDocKind, QString()}, {Comm::argContext, QString()}};
        args.clearOnExit(Comm::argMode);
        charge->setAmountDue(amount);
        charge->hideReceiptBox();
        // The charge window's own F5 and Esc act while it shows: the buttons behind it step aside.
        struct Aside {
            QPushButton *save, *exit;
            // The destructor brings the buttons back on every way out: confirmation, the early
            // return and an exception.
            ~Aside() {
                save->show();
                exit->show();
            }
        } aside{btnSave, btnExit};
        btnSave->hide();
        btnExit->hide();
        Modal::Show(*charge);
        // Anything but a confirmation leaves this window open with the amount and note as typed,
        // and nothing recorded.
        if (Comm::argMode != QLatin1String("1")) return;
    }
    Comm::MemberPayment p;
    p.kind = Comm::MemberPaymentKind::TopUp;
    p.hySn = m_hySn;
    // The payment receives the typed amount; the multiplied figure in edtSj is not passed on.
    p.paid = amount;
    // The tenders are read after the charge window has closed, which works because the window
    // object still exists.
    p.tenders = charge->tenders();
    p.note = edtNote->text();
    const Comm::MemberPaymentResult r = Comm::RecordMemberPayment(p);
    // Set only after the payment has been recorded; an exception from RecordMemberPayment skips
    // this and leaves the window open.
    Comm::argCaller = QStringLiteral("ok");
    // After the commit: a slow gateway never holds the payment, and a message that cannot be logged is
    // reported without leaving the saved top-up open to be saved twice.
    try {
        Comm::SendTopUpSms(m_hySn, amount, r.points);
    } catch (const std::exception& e) {
        Guarded::report(e);
    }
    if (chkPrint->isChecked()) charge->prinXf(r.number, 1);
    accept();
}

void TF_Hyxf::btnExitClick() { reject(); }

void TF_Hyxf::onSaveKey() { btnSave->click(); }

void TF_Hyxf::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F4) {
        // F4 only sets the tick; pressing it again does not take it away.
        chkPrint->setChecked(true);
        return;
    }
    FormBase::keyPressEvent(event);
}

TF_Hyxf* F_Hyxf() { return Kept<TF_Hyxf>::get(); }

#include "moc_Hyxf.cpp"
