/*
 * Holds the invoice dialogs that serve both sides, with the texts, tables and prefixes of a side
 * coming from InvoiceSide. InvoiceDialog builds the shared fields and handles OK by calling the
 * virtual save() of the dialog at hand. InvoiceEdit enters or changes invoices by hand, while
 * InvoiceRegister records the invoice of an existing document. Both fill their fields in
 * FormActivate, from the current row of the source list or, for a new invoice, from the chosen
 * party. InvoiceRecompute only prepares a setup for the general recompute dialog.
 */
#include "finance/InvoiceDialogs.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/database/CommNumbers.h"
#include "core/money/CommLedgers.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommNumbering.h"
#include "finance/InvoiceWindow.h"
#include "finance/PartnerLedger.h"
#include "kit/CommCombos.h"
#include "kit/CommFormats.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

namespace {
const QString kInvoiceDay = QStringLiteral("yyyy-MM-dd");
}  // namespace

// ---- the two row dialogs ----

InvoiceDialog::InvoiceDialog(const InvoiceSide& side, QWidget* parent) : FormBase(parent), m_side(side) {}

// Called from the constructor bodies of the derived dialogs, not from the base constructor: only
// there do the members that own() assigns already exist. It creates the shared fields, so code
// that uses them, such as a connection to dateKp, must come after it.
void InvoiceDialog::build(const QString& caption, const std::function<void(FormBuilder&)>& own) {
    setWindowTitle(caption);
    FormBuilder ui(this);
    lblTitle = ui.make<QLabel>("lblTitle");
    lblTitle->setAlignment(Qt::AlignCenter);
    QFont big = lblTitle->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    lblTitle->setFont(big);
    ui.add(lblTitle);
    lblName = ui.make<QLabel>("lblName");
    lblName->setMinimumWidth(240);
    ui.row(m_side.partyLabel, lblName);
    lblDjh = ui.make<QLabel>("lblDjh");
    ui.row(QStringLiteral("单据编号："), lblDjh);
    // The dialog's own rows go here, between the document number and the invoice date. The
    // function is called once, at once, and is not kept.
    own(ui);
    dateKp = ui.make<QDateEdit>("dateKp");
    dateKp->setDisplayFormat(kInvoiceDay);
    dateKp->setCalendarPopup(true);
    ui.row(QStringLiteral("开票日期："), dateKp);
    tfpno = ui.make<QLineEdit>("tfpno");
    tfpno->setMaxLength(32);
    ui.row(QStringLiteral("发票号码："), tfpno);
    tje = ui.make<NumberEdit>("tje");
    ui.row(QStringLiteral("开票金额："), tje);
    comUser = ui.make<QComboBox>("comUser");
    ui.row(QStringLiteral("经办人："), comUser);
    tnote = ui.make<QLineEdit>("tnote");
    tnote->setMaxLength(200);
    tnote->setMinimumWidth(260);
    ui.row(QStringLiteral("备注："), tnote);
    FormBar bar = ui.bar();
    bar.stretch();
    btnOK = bar.button("btnOK", QStringLiteral("确定(F5)"));
    btnCancel = bar.button("btnCancel", QStringLiteral("退出(Esc)"));
    ui.fixedSize();
    Guarded::connect(btnOK, &QPushButton::clicked, this, &InvoiceDialog::btnOKClick);
    Guarded::connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Lists only staff with u_jy=0, showing the name and keeping u_sn as the key. Filling comes before
// any selection in the box.
void InvoiceDialog::fillStaff() {
    Comm::FillKeyedComboWhere(comUser, QStringLiteral("jxc_user"), QStringLiteral("u_name"),
                              QStringLiteral("u_sn"), QStringLiteral("id"), QStringLiteral("where u_jy=0"),
                              QString());
}

QString InvoiceDialog::staffKey() const {
    // Without a selection the key is empty, which staffChosen() treats as no choice.
    return comUser->currentIndex() < 0 ? QString() : Comm::CxComboKey(comUser, comUser->currentIndex());
}

// Tests the key and not the visible name, since the key is what gets saved.
bool InvoiceDialog::staffChosen() {
    if (!staffKey().isEmpty()) return true;
    Prompt::Info(QStringLiteral("经办人不能为空！"));
    comUser->setFocus();
    return false;
}

// Reads a column of the source list's current row. Without a source the text is empty, so dates
// parsed from it are invalid and numbers become 0.
QString InvoiceDialog::field(const char* name) const {
    return m_source ? m_source->currentText(QString::fromLatin1(name)) : QString();
}

void InvoiceDialog::btnOKClick() {
    // Takes over the typed amount before save() reads value() for its checks.
    tje->takeTyped();
    // save() returning false keeps the dialog open, after it has shown its own message.
    if (save()) accept();
}

// ---- hand invoices ----

InvoiceEdit::InvoiceEdit(const InvoiceSide& side, const QString& objectName, QWidget* parent)
    : InvoiceDialog(side, parent) {
    setObjectName(objectName);
    build(side.editCaption, [this](FormBuilder& ui) {
        lblYe = ui.make<QLabel>("lblYe");
        ui.row(QStringLiteral("应开金额："), lblYe);
    });
    // While adding, the document number depends on the invoice date and is fetched again when the
    // user picks another day. A changed invoice keeps its number, and m_loading silences the date
    // changes that FormActivate makes itself.
    Guarded::connect(dateKp, &QDateEdit::dateChanged, this, [this] {
        if (!m_loading && m_adding)
            lblDjh->setText(Comm::NextDocNoForDate(QStringLiteral("jxc_fpdjb"), QStringLiteral("gl_djh"),
                                                   m_side.handPrefix, dateKp->date().toString(kInvoiceDay)));
    });
}

void InvoiceEdit::FormActivate() {
    // Stays set until all fields are filled; otherwise setDate() below would trigger the
    // renumbering meant for the user's own changes.
    m_loading = true;
    // Remembered for the whole showing, so the date handler and save() follow the same mode as the
    // fields.
    m_adding = Comm::argMode != QLatin1String("modi");
    fillStaff();
    Comm::ApplyAmountFormat(tje);
    if (m_adding) {
        // The party comes through the side's slot pointer and is read at each showing, so the
        // dialog follows whichever party is chosen at that moment.
        const QString party = *m_side.slot;
        lblTitle->setText(m_side.addTitle);
        lblYe->setText(Invoices::CurrentBalance(m_side, party));
        lblName->setText(Invoices::PartyName(m_side, party));
        comUser->setCurrentIndex(comUser->count() > 0 ? 0 : -1);
        tfpno->clear();
        tnote->clear();
        tje->setValue(0);
        // Set directly, because the date handler is silenced while loading.
        lblDjh->setText(
            Comm::NextDocNo(QStringLiteral("jxc_fpdjb"), QStringLiteral("gl_djh"), m_side.handPrefix));
        dateKp->setDate(Comm::Clock::today());
    } else {
        lblTitle->setText(m_side.modifyTitle);
        // The balance is looked up afresh for the row's party; the other values come from the list
        // as it was last read.
        lblYe->setText(Invoices::CurrentBalance(m_side, field("fp_ghskh")));
        // The temporary byte array lives until the end of the whole statement, so the pointer from
        // constData() stays valid during the call.
        lblName->setText(field(m_side.partyAlias.toLatin1().constData()));
        lblDjh->setText(field("gl_djh"));
        dateKp->setDate(QDate::fromString(field("fp_rq").left(10), kInvoiceDay));
        // A name outside the filled list gives index -1, so nobody is selected and staffChosen()
        // stops the save until someone is picked.
        comUser->setCurrentIndex(comUser->findText(field("u_name")));
        tnote->setText(field("fp_note"));
        tfpno->setText(field("fp_no"));
        tje->setValue(field("fp_kpje").toDouble());
    }
    m_loading = false;
    tfpno->setFocus();
}

// Refuses 0 but lets negative amounts through, unlike InvoiceRegister::save(), which does the
// opposite.
bool InvoiceEdit::save() {
    if (tje->value() == 0) {
        Prompt::Info(QStringLiteral("开票金额不能为0！"));
        tje->setFocus();
        return false;
    }
    if (!staffChosen()) return false;
    Invoices::HandInvoice in;
    in.partyName = lblName->text();
    in.date = dateKp->date().toString(kInvoiceDay);
    in.staffSn = staffKey();
    in.invoiceNo = tfpno->text();
    in.note = tnote->text();
    in.amount = tje->value();
    if (m_adding) {
        // Read from the slot again at saving, while the name was read at showing, so the slot must
        // not change while the dialog is open. For a change the party is left unset, as the row's
        // id identifies the invoice.
        in.party = *m_side.slot;
        Invoices::AddHandInvoice(m_side, in);
        return true;
    }
    // Audited or deleted on another machine since the list was read: nothing changes.
    if (!Invoices::ModifyHandInvoice(m_side, field("id").toLongLong(), in))
        Prompt::Info(QStringLiteral("该单据已审核，不能修改！"));
    // Also true after the message above: the dialog closes, since trying again could not succeed.
    return true;
}

// ---- a document's invoice ----

InvoiceRegister::InvoiceRegister(const InvoiceSide& side, const QString& objectName, QWidget* parent)
    : InvoiceDialog(side, parent) {
    setObjectName(objectName);
    // Capturing the side by reference is fine here, because build() runs the function before the
    // constructor returns.
    build(side.registerCaption, [this, &side](FormBuilder& ui) {
        lblRq = ui.make<QLabel>("lblRq");
        ui.row(side.documentDateLabel, lblRq);
        lblYfje = ui.make<QLabel>("lblYfje");
        ui.row(QStringLiteral("应开金额："), lblYfje);
    });
    // Set once here and not in FormActivate, as this dialog has a single mode and its title does
    // not change.
    lblTitle->setText(QStringLiteral("发票登记"));
}

// Everything comes from the row of the document. The invoice date starts as the document's own
// date, and the amount as the full amount due.
void InvoiceRegister::FormActivate() {
    m_loading = true;
    fillStaff();
    lblName->setText(field(m_side.partyAlias.toLatin1().constData()));
    lblDjh->setText(field("gl_djh"));
    dateKp->setDate(QDate::fromString(field("fp_rq").left(10), kInvoiceDay));
    lblYfje->setText(Comm::NumText(field("fp_yfje").toDouble()));
    lblRq->setText(field("fp_rq"));
    comUser->setCurrentIndex(comUser->findText(field("u_name")));
    tnote->setText(field("fp_note"));
    tfpno->setText(field("fp_no"));
    Comm::ApplyAmountFormat(tje);
    // Proposes fp_yfje, the same figure the label shows: for a document of 500, pressing OK
    // without changes registers 500.
    tje->setValue(field("fp_yfje").toDouble());
    m_loading = false;
    tfpno->setFocus();
}

bool InvoiceRegister::save() {
    // 0 is accepted here; only a negative amount is refused.
    if (tje->value() < 0) {
        Prompt::Info(QStringLiteral("开票金额不能为负数！"));
        tje->setFocus();
        return false;
    }
    if (!staffChosen()) return false;
    Invoices::DocumentInvoice in;
    // The document is identified by the id of the source list's current row, read at saving, so
    // that row must still be the one shown.
    in.id = field("id").toLongLong();
    in.partyName = lblName->text();
    in.staffSn = staffKey();
    in.invoiceNo = tfpno->text();
    in.note = tnote->text();
    in.date = dateKp->date().toString(kInvoiceDay);
    in.amount = tje->value();
    Invoices::RegisterDocumentInvoice(m_side, in);
    return true;
}

// ---- recompute ----

namespace {

// Translates a side into the settings of the general recompute dialog, which needs no code of its
// own for invoices.
RecomputeSetup invoiceSetup(const InvoiceSide& side) {
    RecomputeSetup r;
    r.partyCaption = side.partyLabel;
    r.allParties = side.allParties;
    // Suppliers disabled or not, every member.
    r.partyTable = side.partyTable;
    r.partyKey = side.partyKey;
    r.question =
        QStringLiteral("重新计算可能会修改期末应开发票金额，\r\n\r\n并且不可恢复。现在是否重新计算？");
    r.noteAbove = true;
    r.note = [](FormBuilder& ui) {
        FormBuilder box = ui.group("GroupBox1", QStringLiteral("重新计算应付款说明"));
        auto* note = box.make<QLabel>("lblNote");
        note->setText(QStringList{QStringLiteral("通常情况下不需要重新计算发票金额，由于未知原因出现期末"),
                                  QStringLiteral("发票金额与应开票金额、已开发票金额之间的计算值不一致时，"),
                                  QStringLiteral("可以使用本功能重新计算期末应开发票金额。"),
                                  QStringLiteral("此功能只用于期末应开发票金额与应开票金额、已开票金额之"),
                                  QStringLiteral("间的计算值不一致的情况。")}
                          .join(QStringLiteral("\n\n")));
        box.add(note);
    };
    // Copied so that the lambda owns its text and does not depend on the side object still
    // existing when the user starts the recompute.
    const QString type = side.type;
    r.recompute = [type](const QString& party, const QString& from) {
        Comm::RecomputeInvoiceLedger(party, type, from);
    };
    return r;
}

}  // namespace

// The setup is complete before the base constructor runs, since it builds the window from it.
InvoiceRecompute::InvoiceRecompute(const InvoiceSide& side, const QString& objectName, QWidget* parent)
    : RecomputeDialog(invoiceSetup(side), objectName, QStringLiteral("重新计算发票数据"), parent) {}

#include "moc_InvoiceDialogs.cpp"
