/*
 * Runs one dialog for three kinds of cash document: a transfer between two accounts, a receipt and
 * a payment. The constructor builds the fields that the kind needs, and FormActivate then fills
 * the lists and loads either blank values or the row held in m_row. Confirming passes the entries
 * through checked() into a CashDocument, which is saved as new or written over the existing one.
 * Comm::argMode carries the request in and the result out. Amounts appear in the fields without
 * the minus sign that a payment's row carries, so the sign is turned on loading and again on
 * printing.
 */
#include "finance/CashDocDialog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/database/CommErrors.h"
#include "core/database/DBO.h"
#include "core/money/CashBook.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "finance/Voucher.h"
#include "kit/CommCombos.h"
#include "kit/CommFormats.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyedCombo.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

namespace {

const QString kCashDay = QStringLiteral("yyyy-MM-dd");

// Shows the account name and keeps yh_sn as the item's key. The list is cleared first because
// FormActivate refills it on each call, which would otherwise append duplicates.
void fillAccounts(QComboBox* box) {
    box->clear();
    const DBO::Rows r = DBO::OpenSelectSql(QStringLiteral("SELECT yh_sn, yh_name FROM jxc_yhzh ORDER BY id"));
    for (int i = 0; i < r.count(); ++i) KeyedCombo::addKeyed(box, r.text(i, "yh_name"), r.text(i, "yh_sn"));
}

}  // namespace

// Transfers get a second account box and no print button; the other two kinds get the reverse.
// Later code tests comYhzh1 and btnPrin for null instead of asking for the kind again, so both
// must stay null when they are not created here.
CashDocDialog::CashDocDialog(const QString& prefix, QWidget* parent) : FormBase(parent), m_prefix(prefix) {
    const bool xz = transfer(), xj = receipt();
    setObjectName(xz   ? QStringLiteral("TF_Xjyh_Zz")
                  : xj ? QStringLiteral("TF_Xjyh_Jk")
                       : QStringLiteral("TF_Xjyh_Ck"));
    setWindowTitle(xz ? QStringLiteral("转账") : xj ? QStringLiteral("进款") : QStringLiteral("出款"));
    FormBuilder ui(this);
    comYhzh = ui.make<QComboBox>("comYhzh");
    ui.row(xz   ? QStringLiteral("转出账户：")
           : xj ? QStringLiteral("进款账户：")
                : QStringLiteral("出款账户："),
           comYhzh);
    if (xz) {
        comYhzh1 = ui.make<QComboBox>("comYhzh1");
        ui.row(QStringLiteral("转入账户："), comYhzh1);
    }
    tfyje = ui.make<NumberEdit>("tfyje");
    tfyje->setMaxLength(10);
    ui.row(xj ? QStringLiteral("进款金额：") : QStringLiteral("出款金额："), tfyje);
    comUser = ui.make<QComboBox>("comUser");
    ui.row(QStringLiteral("经  办  人："), comUser);
    tnote = ui.make<QLineEdit>("tnote");
    tnote->setMaxLength(100);
    tnote->setMinimumWidth(300);
    ui.row(QStringLiteral("备        注："), tnote);
    dateCg = ui.make<QDateEdit>("dateCg");
    dateCg->setDisplayFormat(kCashDay);
    dateCg->setCalendarPopup(true);
    ui.row(QStringLiteral("发生日期："), dateCg);
    auto* hint = ui.make<QLabel>("lblHint");
    hint->setText(xj ? QStringLiteral("(进款：如还款，转款等款项收入的项目。)")
                     : QStringLiteral("(出款：如借款，转款等款项支出的项目。)"));
    ui.add(hint);
    FormBar bar = ui.bar();
    bar.stretch();
    btnOK = bar.button("btnOK", QStringLiteral("确定(F5)"));
    if (!xz) {
        btnPrin = bar.button("btnPrin", QStringLiteral("打印(F4)"));
        Guarded::connect(btnPrin, &QPushButton::clicked, this, &CashDocDialog::btnPrinClick);
        BindVoucherPrintKey(this, btnPrin);
    }
    btnExit = bar.button("btnExit", QStringLiteral("退出(Esc)"));
    Guarded::connect(btnOK, &QPushButton::clicked, this, &CashDocDialog::btnOKClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    ui.fixedSize();
}

// For an edit, the caller must have set argMode to "modi" and filled m_row beforehand; a transfer
// ignores that mode and always opens as new. The lists have to be filled before the selection is
// made, since findText searches their items.
void CashDocDialog::FormActivate() {
    m_modify = !transfer() && Comm::argMode == QLatin1String("modi");
    if (btnPrin) btnPrin->setVisible(!Comm::settings.printOnlyAfterSave());
    fillAccounts(comYhzh);
    if (comYhzh1) fillAccounts(comYhzh1);
    Comm::FillNamedStaffCombo(comUser);
    Comm::ApplyAmountFormat(tfyje);
    if (!m_modify) {
        // An empty list gets index -1, and comYhzh1 is null outside transfers.
        for (QComboBox* box : {comYhzh, comYhzh1, comUser})
            if (box) box->setCurrentIndex(box->count() > 0 ? 0 : -1);
        tnote->clear();
        tfyje->setValue(0);
        dateCg->setDate(Comm::Clock::today());
    } else {
        // A name no longer in the list leaves nothing chosen.
        comYhzh->setCurrentIndex(comYhzh->findText(m_row.account));
        comUser->setCurrentIndex(comUser->findText(m_row.staff));
        tnote->setText(m_row.note);
        // A payment's row holds a negative amount: -250 is shown as 250, while a receipt's 250 is
        // shown unchanged.
        tfyje->setValue(receipt() ? m_row.amount : -m_row.amount);
        // Only the first ten characters are parsed, so a time stored after the day does not make
        // the date invalid.
        dateCg->setDate(QDate::fromString(m_row.date.left(10), kCashDay));
    }
    tfyje->setFocus();
    tfyje->selectAll();
}

// Shows the first failed rule, puts the focus on the field concerned and returns false. takeTyped
// comes first because the tests below read value().
bool CashDocDialog::checked() {
    tfyje->takeTyped();
    const auto refuse = [](const QString& text, QWidget* field) {
        Prompt::Info(text);
        field->setFocus();
        return false;
    };
    if (transfer()) {
        // Compares the displayed names, so two empty account boxes also count as the same account
        // and are refused.
        if (comYhzh->currentText() == comYhzh1->currentText())
            return refuse(QStringLiteral("出款、入款不能为同一个账户！"), comYhzh1);
        if (tfyje->value() <= 0) return refuse(QStringLiteral("金额必须大于0！"), tfyje);
    } else if (tfyje->value() == 0) {
        return refuse(QStringLiteral("金额必须填写！"), tfyje);
    }
    if (comUser->currentIndex() < 0) return refuse(QStringLiteral("请选择经办人！"), comUser);
    return true;
}

void CashDocDialog::btnOKClick() {
    if (!checked()) return;
    Comm::CashDocument doc;
    doc.kind = m_prefix;
    doc.date = dateCg->date().toString(kCashDay);
    doc.account = comYhzh->currentText();
    if (comYhzh1) doc.inAccount = comYhzh1->currentText();
    doc.staff = comUser->currentText();
    doc.note = tnote->text();
    // Passed as entered, without the sign change used for display and printing; a payment of 250
    // goes in as 250, and doc.kind tells it apart from a receipt.
    doc.amount = tfyje->value();
    if (m_modify) {
        if (!Comm::ModifyCashDocument(m_row.id, doc))
            Prompt::Info(QStringLiteral("该单据已审核，不能修改！"));
        // Drops the "modi" request so that it does not carry over to the next dialog that reads
        // argMode.
        Comm::argMode.clear();
    } else {
        try {
            // Leaves the save result in argMode for the code that opened the dialog. If a Refusal
            // is thrown, the assignment does not happen and the entries stay on screen for
            // correction.
            Comm::argMode = Comm::SaveCashDocument(doc);
        } catch (const Comm::Refusal& r) {  // the balance read inside: the dialog stays open
            Prompt::Info(r.message());
            return;
        }
    }
    accept();
}

void CashDocDialog::btnPrinClick() {
    // Covers both cases without printing: a transfer, which has no button, and the setting that
    // hides the button until a document is saved.
    if (!btnPrin || !btnPrin->isVisible()) return;
    tfyje->takeTyped();
    Voucher v;
    v.receipt = receipt();
    // A payment entered as 250 goes to the voucher as -250, the same sign its row carries.
    v.amount = receipt() ? tfyje->value() : -tfyje->value();  // printed as entered
    v.operatorName = Comm::adminName;
    v.staff = comUser->currentText();
    v.kind = comYhzh->currentText() + (receipt() ? QStringLiteral("(进款)") : QStringLiteral("(出款)"));
    v.account = comYhzh->currentText();
    v.note = tnote->text().trimmed();
    v.date = dateCg->date().toString(kCashDay);
    PreviewVoucher(QStringLiteral("xjyhd.fr3"), v, this);
}

#include "moc_CashDocDialog.cpp"
