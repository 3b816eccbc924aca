/*
 * Settles one document: activation loads its amounts and party, the user sets the amount, and
 * saving hands a filled request to Comm::SettleDocument. The document number arrives in
 * Comm::argGoodsSn and is then kept in the docNo label, which saving reads back. The amount
 * offered is computed from the three read-only figures on screen, so these are filled first. The
 * texts and the register kind come from the constructor, letting one class serve both collecting
 * and paying.
 */
#include "kit/dialogs/DocSettle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/database/CommNumbers.h"
#include "core/database/CommSanitize.h"
#include "core/money/CommLedgers.h"
#include "core/money/CommRegisters.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommRights.h"
#include "core/state/CommSettings.h"
#include "kit/CommCombos.h"
#include "kit/CommFormats.h"
#include "kit/doc/LineMath.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyedCombo.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

namespace {
const QString kSettleDateFormat = QStringLiteral("yyyy-MM-dd");
}

// The kind is kept as a reference, so it must outlive the dialog; the texts are copied into the
// widgets and are not needed afterwards.
DocSettleDialog::DocSettleDialog(const Comm::RegisterKind& kind, const DocSettleTexts& t, QWidget* parent)
    : FormBase(parent), m_kind(kind) {
    setObjectName(QString::fromLatin1(t.objectName));
    setWindowTitle(QString::fromUtf8(t.title));
    FormBuilder ui(this);
    FormBuilder party = ui.group("grpParty", QString::fromUtf8(t.partyGroup));
    FormGrid head = party.grid(2);
    partyName = party.make<QLabel>("tPartyName");
    partyName->setMinimumWidth(150);
    partyBalance = party.make<QLabel>("tPartyBalance");
    partyBalance->setMinimumWidth(100);
    docNo = party.make<QLabel>("gldjh");
    dateCg = party.make<QDateEdit>("dateCg");
    dateCg->setDisplayFormat(kSettleDateFormat);
    dateCg->setCalendarPopup(true);
    head.pair(QStringLiteral("单据编号："), docNo);
    head.pair(QString::fromUtf8(t.partyCaption), partyName);
    head.pair(QString::fromUtf8(t.balance), partyBalance);
    head.pair(QString::fromUtf8(t.date), dateCg);

    FormGrid money = ui.grid(2);
    // The three figures are read-only and take no focus, so tabbing moves among the fields the
    // user can change.
    const auto readOnly = [&ui](const char* name) {
        auto* e = ui.make<NumberEdit>(name);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        return e;
    };
    tyfje = readOnly("tyfje");
    tsfje = readOnly("tsfje");
    thkje = readOnly("thkje");
    thkje->setMaxLength(9);
    tje = ui.make<NumberEdit>("tje");
    comUser = ui.make<QComboBox>("comUser");
    comYhzh = ui.make<QComboBox>("comYhzh");
    tnote = ui.make<QLineEdit>("tnote");
    tnote->setMaxLength(64);
    money.pair(QString::fromUtf8(t.balance), tyfje);
    money.pair(QString::fromUtf8(t.paid), tsfje);
    money.pair(QString::fromUtf8(t.paidLater), thkje);
    money.pair(QString::fromUtf8(t.amount), tje);
    money.pair(QStringLiteral("经办人："), comUser);
    money.pair(QString::fromUtf8(t.account), comYhzh);
    money.pair(QStringLiteral("备注："), tnote, 2);

    chkQk = ui.make<QCheckBox>("chkQk");
    chkQk->setText(QString::fromUtf8(t.clearBox));
    ui.add(chkQk);
    // The hint's line break is a carriage return; a label breaks lines at a newline.
    auto* hint = ui.make<QLabel>("lblHint");
    hint->setText(QString::fromUtf8(t.hint).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    hint->setStyleSheet(QStringLiteral("color: red;"));
    ui.add(hint);
    btnSave = ui.button("btnSave", QStringLiteral("保存(F5)"));
    btnExit = ui.button("btnExit", QStringLiteral("退出(Esc)"));
    ui.fixedSize();

    Guarded::connect(chkQk, &QCheckBox::clicked, this, &DocSettleDialog::chkQkClick);
    Guarded::connect(btnSave, &QPushButton::clicked, this, &DocSettleDialog::btnSaveClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &DocSettleDialog::btnExitClick);
}

void DocSettleDialog::FormActivate() {
    // The lists are filled before anything is selected in them. Only users with u_jy = 0 are
    // offered, so the document's staff member may be absent; the first user is then chosen below.
    // The account has no such fallback.
    Comm::FillKeyedComboWhere(comUser, QStringLiteral("jxc_user"), QStringLiteral("u_name"),
                              QStringLiteral("u_sn"), QStringLiteral("id"), QStringLiteral("where u_jy = 0"),
                              {});
    Comm::FillKeyedComboPlain(comYhzh, QStringLiteral("jxc_yhzh"), QStringLiteral("yh_name"),
                              QStringLiteral("yh_sn"), QStringLiteral("id"));
    const QString number = Comm::argGoodsSn;
    const Comm::SettledDocument doc = Comm::ReadSettledDocument(m_kind, number);
    docNo->setText(number);
    chkQk->setChecked(false);
    tnote->clear();
    dateCg->setDate(Comm::Clock::today());
    dateCg->setEnabled(Comm::HasRight(QStringLiteral("wlzk"), 11));
    m_party = doc.party;
    m_partyName = doc.partyName;
    partyName->setText(m_partyName);
    if (KeyedCombo::selectText(comUser, doc.staffName) < 0 && comUser->count() > 0)
        comUser->setCurrentIndex(0);
    KeyedCombo::selectText(comYhzh, doc.account);
    // The formats go on before the values, and tje comes last because owed() reads the other three
    // fields.
    for (NumberEdit* e : {tyfje, tsfje, thkje, tje}) Comm::ApplyAmountFormat(e);
    tyfje->setValue(doc.due);
    tsfje->setValue(doc.paid);
    thkje->setValue(doc.paidLater);
    tje->setValue(owed());
    partyBalance->setText(
        QString::number(Comm::LedgerBalance(m_party, m_kind.side).toDouble(), 'f', Comm::AmountDecimals()));
    tje->setFocus();
    tje->selectAll();
}

// Due 100, paid 30 at entry and 20 later leaves 50; rounding removes the residue that subtracting
// doubles can leave.
double DocSettleDialog::owed() const {
    return LineMath::RoundedAmount(tyfje->value() - tsfje->value() - thkje->value());
}

// Ticking or unticking puts the full remaining amount back, replacing whatever was typed.
void DocSettleDialog::chkQkClick() { tje->setValue(owed()); }

void DocSettleDialog::btnSaveClick() {
    // Typed text must be taken over before the value is read. The check for zero follows the
    // rounding, so an entry that rounds to 0 is refused too.
    tje->takeTyped();
    const double amount = LineMath::RoundedAmount(tje->value());
    if (amount == 0) {
        Prompt::Info(QStringLiteral("收款不能为0！"));
        tje->setFocus();
        return;
    }
    const QString handler = KeyedCombo::currentKey(comUser);
    if (handler.isEmpty()) return Prompt::Info(QStringLiteral("经办人不能为空！"));
    // Typed date text is parsed first, so date() below returns what the field shows.
    dateCg->interpretText();
    Comm::DocumentSettlement s;
    s.document = docNo->text();
    s.amount = amount;
    // Without the right to change the date it is today's, whatever the picker was left holding.
    s.date = (Comm::HasRight(QStringLiteral("wlzk"), 11) ? dateCg->date() : Comm::Clock::today())
                 .toString(kSettleDateFormat);
    s.staffSn = handler;
    // The handler travels as a key, the account as its displayed name.
    s.account = comYhzh->currentText();
    s.note = Comm::SanitizeInput(tnote->text().trimmed());
    s.partyName = m_partyName;
    s.clearOnly = chkQk->isChecked();
    // If this call throws, neither argResult nor accept() is reached, and the dialog stays open
    // with its entries.
    Comm::SettleDocument(m_kind, s);
    // Answered only once the settlement is stored: a failed one leaves the opener's list as it is.
    Comm::argResult = Comm::NumText(amount);
    accept();
}

void DocSettleDialog::btnExitClick() { reject(); }

void DocSettleDialog::onSaveKey() {
    if (btnSave->isEnabled()) btnSave->click();
}

#include "moc_DocSettle.cpp"
