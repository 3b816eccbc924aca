/*
 * Takes the payment of one sale: the cashier spreads the amount due over the tender fields, then
 * the sale is saved, its receipt printed and the till reset. The arithmetic lives in the tenders
 * model and the widgets mirror it. FormActivate starts the model for the sale, eventFilter hands
 * it the fields' focus and key events, and showTenders writes the outcome back with tenderUpdating
 * raised. btnSaveClick pulls in what the events missed with takeFields, then checks, saves and
 * closes, in that order.
 */
#include "terminal/Posxs_Fk.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/database/CommErrors.h"
#include "core/database/CommNumbers.h"
#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/CommCombos.h"
#include "kit/CommFormats.h"
#include "kit/Kept.h"
#include "kit/dialogs/Wxfk.h"
#include "kit/report/PosReceipt.h"
#include "kit/report/Report.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/Modal.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"
#include "terminal/PosCheckout.h"
#include "terminal/PosComm.h"
#include "terminal/PosMainForm.h"
#include "terminal/TenderFields.h"

TF_Posxs_Fk* F_Posxs_Fk() { return Kept<TF_Posxs_Fk>::get(); }

namespace {

using PosTender::Tender;

// The cashier moved into the field himself; the dialog's own focus moves are not an entry, nor the
// focus event a dialog sends its focus field when it shows (the field has no focus yet then).
bool personEntered(const QWidget* field, const QFocusEvent* e) {
    if (!field->hasFocus()) return false;
    const Qt::FocusReason r = e->reason();
    return r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::MouseFocusReason ||
           r == Qt::ShortcutFocusReason;
}

// A key that changes what a field holds; a function key's release (F5 after a refused save) is not typing.
bool editingKey(const QKeyEvent* e) {
    if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete) return true;
    const QString t = e->text();
    // Function keys carry no text, and Tab, Enter or Ctrl+V a control character, so none of them
    // passes; "5" and "." do. A figure pasted by Ctrl+V is therefore picked up later, by
    // takeFields.
    return !t.isEmpty() && t.at(0).isPrint();
}

}  // namespace

TF_Posxs_Fk::TF_Posxs_Fk(QWidget* parent) : FormBase(parent), m_report(std::make_unique<Report>()) {
    setObjectName(QStringLiteral("TF_Posxs_Fk"));
    setWindowTitle(QStringLiteral("付款"));
    FormBuilder ui(this);
    yfje = ui.make<QLabel>("yfje");
    zhje = ui.make<QLabel>("zhje");
    zlje = ui.make<QLabel>("zlje");
    TenderFields::StyleAmounts(*this, yfje, zlje);
    m_fields = TenderFields::Make(ui);
    // A field's index in m_fields doubles as its Tender value: eventFilter casts the one to the
    // other, so the order here has to agree with the enum.
    TenderFields::Name(m_fields, {tfkje, tczk, tyhk, tdjq, twxje, tzfbje});
    tmlje = ui.make<NumberEdit>("tmlje");
    tmlje->setMinimumWidth(170);
    tmlje->setNegativeAllowed(false);
    tnote = ui.make<QLineEdit>("tnote");
    tnote->setMaxLength(32);
    btnWxzf2 = ui.make<QPushButton>("btnWxzf2");
    btnWxzf2->setText(QStringLiteral("扫码支付(F6)"));
    // Enter in a QDialog can press an auto-default button; with this off, Enter in an amount field
    // does not open the code payment.
    btnWxzf2->setAutoDefault(false);
    btnWxzf2->setFocusPolicy(Qt::NoFocus);

    FormGrid g = ui.grid(2);
    g.pair(QStringLiteral("应付金额："), yfje);
    g.pair(QStringLiteral("账户余额："), zhje);
    TenderFields::Place(g, m_fields, ui.line({twxje, btnWxzf2}));
    g.pair(QStringLiteral("抹零金额："), tmlje);
    g.pair(QStringLiteral("找零金额："), zlje);
    g.pair(QStringLiteral("单据备注："), tnote, 2);

    chkLh = ui.make<QCheckBox>("chkLh");
    chkLh->setText(QStringLiteral("使用联合结账(F8)"));
    chkXp = ui.make<QCheckBox>("chkXp");
    chkXp->setText(QStringLiteral("打印小票(F4)"));
    txp = ui.make<QLineEdit>("txp");
    txp->setMaxLength(1);
    // With the length limit of 1 the field holds one digit or nothing. The validator is owned by
    // txp.
    txp->setValidator(new QIntValidator(0, 9, txp));
    txp->setFixedWidth(36);
    FormBar bar = ui.bar();
    bar.add(chkLh);
    bar.add(chkXp);
    bar.add(txp);
    bar.add(new QLabel(QStringLiteral("份"), this));
    bar.stretch();
    btnSave = bar.button("btnSave", QStringLiteral("确定(F5)"));
    btnExit = bar.button("btnExit", QStringLiteral("取消(Esc)"));
    ui.fixedSize();

    for (NumberEdit* e : m_fields) e->installEventFilter(this);
    // tmlje is watched too but is not in m_fields, so tenderOf gives -1 for it and eventFilter
    // compares the pointer itself.
    tmlje->installEventFilter(this);
    // toggled is also emitted when setChecked changes the state, so F8 and the reset in
    // FormActivate pass through here as well as a click.
    Guarded::connect(chkLh, &QCheckBox::toggled, this, [this](bool on) {
        tenders.setCombined(on);
        showTenders();
    });
    Guarded::connect(btnWxzf2, &QPushButton::clicked, this, &TF_Posxs_Fk::btnWxzf2Click);
    Guarded::connect(btnSave, &QPushButton::clicked, this, &TF_Posxs_Fk::btnSaveClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &TF_Posxs_Fk::btnExitClick);
}

TF_Posxs_Fk::~TF_Posxs_Fk() = default;

// Prepares the kept form for the next sale. The model is started before any label or field is
// filled, because they are all copied from it, and the guard drops last.
void TF_Posxs_Fk::FormActivate() {
    tenders.tenderUpdating = true;
    // A successful save leaves the button off, so each showing has to switch it on again.
    btnSave->setEnabled(true);
    // Done before start: unticking runs the toggled handler, which calls setCombined on the model
    // and would otherwise act on the new sale.
    chkLh->setChecked(false);
    const QString total = F_PosMainForm ? F_PosMainForm->hjje->text() : QString();
    // The operator's own round-off limit. A NULL limit counts as 0, and if a name occurs twice the
    // row with the lowest id decides.
    const double maxRoundOff = DBO::QueryDouble(
        QStringLiteral("SELECT COALESCE(a_zreoje, 0) FROM jxc_admin WHERE a_name = ? ORDER BY id LIMIT 1"),
        {Comm::adminName});
    tenders.start(total, Comm::settings.posPayDecimals(), Comm::argDocKind, maxRoundOff);
    // Raised again so the guard is on for the writes below, whatever start left in it.
    tenders.tenderUpdating = true;
    yfje->setText(tenders.dueText);
    zhje->setText(tenders.balanceText);
    tnote->clear();
    for (NumberEdit* e : m_fields) Comm::ApplyAmountFormat(e);
    Comm::ApplyAmountFormat(tmlje);
    tczk->setEnabled(tenders.storedEnabled);
    btnWxzf2->setVisible(Comm::settings.scanPayOn());
    showTenders();
    zlje->setText(tenders.changeText);
    // Read at each showing, so a tick or a number of copies changed by the cashier holds for the
    // one sale.
    const PosReceipt::Settings receipt = PosReceipt::LoadSettings();
    chkXp->setChecked(receipt.printAfterSale);
    txp->setText(QString::number(receipt.copies));
    txp->setEnabled(true);
    // setFocus() without a reason sends OtherFocusReason, which personEntered turns down, so
    // placing the cursor here does not count as entering the cash tender.
    tfkje->setFocus();
    tfkje->selectAll();
    tenders.tenderUpdating = false;
}

void TF_Posxs_Fk::showTenders() {
    // The former state is put back rather than false: FormActivate calls this with the guard
    // already on and needs it to stay on.
    const bool was = tenders.tenderUpdating;
    tenders.tenderUpdating = true;
    // A field that already shows the model's value is not rewritten, which leaves its text and
    // cursor alone while the cashier types in it.
    for (int i = 0; i < PosTender::kTenders; ++i)
        if (m_fields[i]->value() != tenders.tender[i]) m_fields[i]->setValue(tenders.tender[i]);
    if (tmlje->value() != tenders.roundOff) tmlje->setValue(tenders.roundOff);
    tenders.tenderUpdating = was;
    zlje->setText(tenders.changeText);
}

void TF_Posxs_Fk::takeFields() {
    // A figure that reached a field without a key release (pasted) still counts as the cashier's.
    for (int i = 0; i < PosTender::kTenders; ++i) {
        const double v = m_fields[i]->value();
        // An unchanged tender keeps its typed flag. If the model has 100 and the field was pasted
        // over with 80, the tender becomes 80 and counts as typed.
        if (v == tenders.tender[i]) continue;
        tenders.tender[i] = v;
        tenders.typed[i] = true;
    }
    tenders.roundOff = tmlje->value();
    // Runs once the tenders and the round-off are both in; changeText is read after it.
    tenders.setJeChg();
    zlje->setText(tenders.changeText);
}

int TF_Posxs_Fk::tenderOf(QObject* field) const {
    for (int i = 0; i < PosTender::kTenders; ++i)
        if (m_fields[i] == field) return i;
    return -1;
}

bool TF_Posxs_Fk::eventFilter(QObject* watched, QEvent* event) {
    const int x = tenderOf(watched);
    // x >= 0 is tested before m_fields[x] is touched, since x is -1 for the round-off field.
    if (event->type() == QEvent::FocusIn && x >= 0 &&
        personEntered(m_fields[x], static_cast<QFocusEvent*>(event))) {
        tenders.enter(static_cast<Tender>(x));
        showTenders();
    } else if (event->type() == QEvent::KeyRelease && editingKey(static_cast<QKeyEvent*>(event))) {
        // On the release the press has already been applied, so value() includes the key just
        // typed.
        if (x >= 0) {
            tenders.keyReleased(static_cast<Tender>(x), m_fields[x]->value());
            showTenders();
        } else if (watched == tmlje) {
            tenders.roundOffReleased(tmlje->value());
            showTenders();
        }
    }
    // The event is passed on in each case: the filter watches the fields and does not replace
    // their own handling.
    return FormBase::eventFilter(watched, event);
}

void TF_Posxs_Fk::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_F4:
            chkXp->setChecked(!chkXp->isChecked());
            txp->setFocus();
            txp->selectAll();
            return;
        case Qt::Key_F6:
            // FormActivate hides the button when code payment is switched off, and F6 then does
            // nothing.
            if (btnWxzf2->isVisible()) btnWxzf2Click();
            return;
        case Qt::Key_F8:
            chkLh->setChecked(!chkLh->isChecked());
            return;
        case Qt::Key_Escape:
            btnExitClick();
            return;
        default:
            FormBase::keyPressEvent(event);
    }
}

// Through the button, so an error of the save is reported as for a click.
void TF_Posxs_Fk::onSaveKey() {
    if (btnSave->isEnabled()) btnSave->click();
}

void TF_Posxs_Fk::btnExitClick() { reject(); }

void TF_Posxs_Fk::btnWxzf2Click() {
    // Stays 0 unless the flag comes back as "1". With 50 in the field, a refused payment leaves 0
    // there, and a confirmed "50.00" leaves 50.
    double paid = 0;
    {
        Comm::ArgGuard args{{Comm::argOrderNo, Comm::argMode},
                            {Comm::argResult, Comm::NumText(twxje->value())},
                            {Comm::argSource, QStringLiteral("pos")}};
        // Flag and result have to be read inside this block, before the guard ends and argFlag is
        // cleared.
        args.clearOnExit(Comm::argFlag);
        Modal::Show(*F_Wxfk());
        // Only money the gateway confirmed counts; a refused, failed or pending payment is not taken.
        if (Comm::argFlag == QLatin1String("1")) paid = Comm::argResult.toDouble();
    }
    twxje->setValue(paid);
    // setValue causes no key release, so the model is told here, as if the amount had been typed.
    tenders.keyReleased(Tender::WeChat, paid);
    showTenders();
}

void TF_Posxs_Fk::btnSaveClick() {
    // Once a sale is saved argExtra is cleared, so a further call stops here.
    if (Comm::argExtra.isEmpty() || !btnSave->isEnabled()) return;
    // Comes before refusal and asksBalance so that they judge the figures on the screen.
    takeFields();
    const QString refusal = tenders.refusal();
    if (!refusal.isEmpty()) return Prompt::Info(refusal);
    if (tenders.asksBalance(Comm::argCaller) &&
        !Prompt::Ask(QStringLiteral(
            "该会员卡余额不足，请收取现金，\r\n\r\n或使用联合结账完成结算。\r\n\r\n确认结账吗？")))
        return;
    // A second F5 or click queued meanwhile finds the button off.
    btnSave->setEnabled(false);
    QApplication::processEvents();
    PosCheckout::Sale sale;
    sale.saleNo = Comm::argMode;
    sale.memberSn = Comm::argCaller;
    // Warehouse and salesman are read from the till's combos; without a till form those two
    // members keep their initial values.
    if (F_PosMainForm) {
        sale.ckSn = Comm::CxComboKey(F_PosMainForm->comCk, F_PosMainForm->comCk->currentIndex());
        sale.uSn = Comm::CxComboKey(F_PosMainForm->comUser, F_PosMainForm->comUser->currentIndex());
    }
    sale.note = tnote->text();
    sale.dueText = tenders.dueText;
    for (int i = 0; i < PosTender::kTenders; ++i) sale.tender[i] = tenders.tender[i];
    sale.roundOff = tenders.roundOff;
    sale.changeText = tenders.changeText;
    PosCheckout::Saved saved;
    try {
        saved = PosCheckout::Save(sale);
    } catch (const Comm::Refusal& r) {
        // argExtra is still set at this point, so the cashier can correct the entry and save
        // again.
        btnSave->setEnabled(true);
        return Prompt::Info(r.message());
    } catch (...) {
        // Nothing was written: the tenders stay and F5 may try again.
        btnSave->setEnabled(true);
        throw;
    }
    // Disarmed after Save has returned and not before, since a failed save must leave the form
    // armed for another try.
    if (Comm::argExtra == QLatin1String("1")) Comm::argExtra.clear();
    PosCheckout::SendSaleSms(sale, saved);
    // accept() hides the dialog and sets its result but does not leave the function; the fields
    // and m_report can still be used for the receipt.
    accept();
    // The sale stands: a printer's trouble is told and the till still starts the next sale.
    try {
        if (chkXp->isChecked()) PosComm::PrintPosReceipt(*m_report, saved.saleNo, txp->text().toInt());
    } catch (const std::exception& e) {
        Prompt::Info(QString::fromUtf8(e.what()));
    }
    if (F_PosMainForm) F_PosMainForm->setInitValue();
}

#include "moc_Posxs_Fk.cpp"
