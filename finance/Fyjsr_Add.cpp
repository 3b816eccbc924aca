/*
 * Enters or changes one expense or income voucher; a single dialog class serves both kinds, told
 * apart by a flag from its constructor. The caller puts the mode in Comm::argMode and, for a
 * change, first hands over the stored voucher. Activation then refills every list and field, since
 * the dialog is reused. Saving overwrites argMode with the voucher number and sets argContext to
 * "ok"; printing saves first and leaves the row id in argDocNo. While lists are filled by code,
 * m_filling keeps the department box from opening its add window.
 */
#include "finance/Fyjsr_Add.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommSettings.h"
#include "finance/Dept.h"
#include "finance/ExpenseBook.h"
#include "finance/Fylx.h"
#include "finance/Voucher.h"
#include "kit/CommCombos.h"
#include "kit/CommFormats.h"
#include "kit/Kept.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyFilter.h"
#include "platform/KeyedCombo.h"
#include "platform/Modal.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

namespace {

// Shows, saves and parses the voucher's day, so all three must agree.
const QString kVoucherDay = QStringLiteral("yyyy-MM-dd");
// The department box's last row: choosing it opens the department window, and it is not accepted
// as a department.
const QString kNewDept = QStringLiteral("添加新部门...");

// The "no account" row comes last. Saving takes the box's text, so choosing it stores that text as
// the account.
void fillAccounts(QComboBox* box) {
    Comm::FillKeyedComboPlain(box, QStringLiteral("jxc_yhzh"), QStringLiteral("yh_name"),
                              QStringLiteral("yh_sn"), QStringLiteral("id"));
    KeyedCombo::addKeyed(box, Finance::kNoAccount, KeyedCombo::kAllKey);
}

}  // namespace

// The flag changes only names and captions here; the fields are the same for both kinds.
ExpenseDialog::ExpenseDialog(bool income, QWidget* parent) : FormBase(parent), m_income(income) {
    setObjectName(income ? QStringLiteral("TF_Fyjsr_Add1") : QStringLiteral("TF_Fyjsr_Add"));
    setWindowTitle(income ? QStringLiteral("收入信息") : QStringLiteral("费用信息"));
    FormBuilder ui(this);
    comFy = ui.make<QComboBox>("comFy");
    btnType = ui.make<QToolButton>("btnType");
    btnType->setText(QStringLiteral("…"));
    ui.row(income ? QStringLiteral("收入名称：") : QStringLiteral("费用名称："),
           ui.withButton(comFy, btnType));
    tfyje = ui.make<NumberEdit>("tfyje");
    tfyje->setMaxLength(10);
    ui.row(income ? QStringLiteral("收入金额：") : QStringLiteral("费用金额："), tfyje);
    comUser = ui.make<QComboBox>("comUser");
    ui.row(QStringLiteral("经办人："), comUser);
    comYhzh = ui.make<QComboBox>("comYhzh");
    ui.row(income ? QStringLiteral("收款账户：") : QStringLiteral("付款账户："), comYhzh);
    comDept = ui.make<QComboBox>("comDept");
    ui.row(QStringLiteral("部门名称："), comDept);
    dateCg = ui.make<QDateEdit>("dateCg");
    dateCg->setDisplayFormat(kVoucherDay);
    dateCg->setCalendarPopup(true);
    ui.row(QStringLiteral("发生日期："), dateCg);
    tnote = ui.make<QLineEdit>("tnote");
    tnote->setMaxLength(50);
    tnote->setMinimumWidth(300);
    KeyFilter::Install(tnote);
    ui.row(QStringLiteral("备注："), tnote);
    FormBar bar = ui.bar();
    bar.stretch();
    btnOK = bar.button("btnOK", QStringLiteral("确定(F5)"));
    btnPrin = bar.button("btnPrin", QStringLiteral("打印(F4)"));
    btnExit = bar.button("btnExit", QStringLiteral("退出(Esc)"));
    Guarded::connect(btnOK, &QPushButton::clicked, this, &ExpenseDialog::btnOKClick);
    Guarded::connect(btnPrin, &QPushButton::clicked, this, &ExpenseDialog::btnPrinClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    Guarded::connect(btnType, &QToolButton::clicked, this, &ExpenseDialog::btnTypeClick);
    // This signal also fires when code changes the box, hence the m_filling checks in deptChosen.
    Guarded::connect(comDept, &QComboBox::currentIndexChanged, this, &ExpenseDialog::deptChosen);
    BindVoucherPrintKey(this, btnPrin);
    ui.fixedSize();
}

// Only types of this dialog's direction are listed: fy_fx 1 for income, 0 for expenses.
void ExpenseDialog::fillTypes() {
    Comm::FillKeyedComboWhere(comFy, QStringLiteral("jxc_fylx"), QStringLiteral("fy_lx"),
                              QStringLiteral("id"), QStringLiteral("id"), QStringLiteral("where fy_fx = ?"),
                              {}, {m_income ? 1 : 0});
}

void ExpenseDialog::fillDepartments() {
    // Filling an empty box makes its first row current. With no departments that is the add row,
    // which would open the department window unasked.
    m_filling = true;
    Comm::FillKeyedComboPlain(comDept, QStringLiteral("jxc_dept"), QStringLiteral("de_name"),
                              QStringLiteral("de_sn"), QStringLiteral("id"));
    KeyedCombo::addKeyed(comDept, kNewDept, KeyedCombo::kAllKey);
    // Cleared here whatever it was before, so a caller that goes on to select a row must set it
    // again.
    m_filling = false;
}

// Only keeps the values; FormActivate puts them into the fields, after the lists they select from
// are filled.
void ExpenseDialog::setVoucher(qint64 id, const QString& number, const Finance::ExpenseVoucher& stored) {
    m_id = id;
    m_number = number;
    m_stored = stored;
}

void ExpenseDialog::FormActivate() {
    // btnPrinClick tests this visibility, so hiding the button also switches printing off.
    btnPrin->setVisible(!Comm::settings.printOnlyAfterSave());
    fillTypes();
    Comm::FillNamedStaffCombo(comUser);
    fillAccounts(comYhzh);
    fillDepartments();
    Comm::ApplyAmountFormat(tfyje);
    m_filling = true;
    if (Comm::argMode == QLatin1String("fy_modi")) {
        const Finance::ExpenseVoucher& v = m_stored;
        // A name no longer listed leaves nothing chosen. Staff and departments may share names: their
        // numbers choose, so a save keeps the voucher's own.
        for (const auto& [box, name] : {std::pair{comYhzh, &v.account}, std::pair{comFy, &v.type}})
            KeyedCombo::selectText(box, *name);
        for (const auto& [box, key] : {std::pair{comUser, &v.staffSn}, std::pair{comDept, &v.deptSn}})
            if (!KeyedCombo::selectKey(box, *key)) box->setCurrentIndex(-1);
        tnote->setText(v.note);
        // Expenses are stored negative and shown positive: -80 appears as 80. Saving passes the
        // typed figure on with the income flag, without turning the sign back here.
        tfyje->setValue(m_income ? v.amount : -v.amount);
        // Only the first ten characters are the day; a time behind it would make the parse fail.
        dateCg->setDate(QDate::fromString(v.date.left(10), kVoucherDay));
    } else {
        // A new voucher starts on the first row of each list. If that is the add row of the
        // departments, m_filling keeps the window shut and checked() refuses the row.
        for (QComboBox* box : {comFy, comUser, comYhzh, comDept})
            box->setCurrentIndex(box->count() > 0 ? 0 : -1);
        tnote->clear();
        tfyje->setValue(0);
        dateCg->setDate(Comm::Clock::today());
    }
    m_filling = false;
    tfyje->setFocus();
    tfyje->selectAll();
}

// Stops at the first missing entry, names it and puts the focus there. The account is not checked.
bool ExpenseDialog::checked() {
    // Takes over what was typed before the amount is tested, since F5 can arrive while the field
    // still has the focus.
    tfyje->takeTyped();
    const auto refuse = [](const QString& text, QWidget* field) {
        Prompt::Info(text);
        field->setFocus();
        return false;
    };
    if (tfyje->value() == 0) return refuse(QStringLiteral("金额必须填写！"), tfyje);
    if (comFy->currentIndex() < 0)
        return refuse(m_income ? QStringLiteral("请选择收入类型！") : QStringLiteral("请选择费用类型！"),
                      comFy);
    if (comUser->currentIndex() < 0) return refuse(QStringLiteral("请选择经办人！"), comUser);
    if (comDept->currentIndex() < 0 || KeyedCombo::currentKey(comDept) == KeyedCombo::kAllKey)
        return refuse(QStringLiteral("请选择部门！"), comDept);
    return true;
}

// Saves and closes. A failed check keeps the dialog open, while a change refused by the database
// closes it after the message.
void ExpenseDialog::btnOKClick() {
    if (!checked()) return;
    Finance::ExpenseVoucher v;
    v.income = m_income;
    v.date = dateCg->date().toString(kVoucherDay);
    v.type = comFy->currentText();
    v.staffSn = KeyedCombo::currentKey(comUser);
    v.deptSn = KeyedCombo::currentKey(comDept);
    v.account = comYhzh->currentText();
    v.note = tnote->text();
    v.amount = tfyje->value();
    QString number;
    // argMode still holds the mode here; it becomes the voucher number only after a successful
    // save below.
    if (Comm::argMode == QLatin1String("fy_modi")) {
        // Audited on another desk since the list was read: it stays as audited.
        if (Finance::ModifyExpenseVoucher(m_id, v))
            number = m_number;
        else
            Prompt::Info(QStringLiteral("该单据已审核，不能修改！"));
    } else {
        number = Finance::SaveExpenseVoucher(v);
    }
    // An empty number means nothing was saved. argContext then stays empty, and addVoucher audits
    // nothing.
    if (!number.isEmpty()) {
        Comm::argMode = number;
        Comm::argContext = QStringLiteral("ok");
    }
    // When printing, btnPrinClick still has to look up the row id and closes the dialog itself.
    if (Comm::argDocNo != QLatin1String("prin")) accept();
}

// "prin" only tells btnOKClick to leave the dialog open. It is replaced by the row id found
// through the number in argMode, which the caller previews.
void ExpenseDialog::btnPrinClick() {
    if (!btnPrin->isVisible()) return;
    Comm::argDocNo = QStringLiteral("prin");
    btnOKClick();
    // A refused save leaves no voucher of that number: the dialog closes and nothing previews.
    Comm::argDocNo = DBO::QueryValue(QStringLiteral("SELECT id FROM jxc_yyfy WHERE gl_djh = ? ORDER BY id"),
                                     {Comm::argMode});
    accept();
}

void ExpenseDialog::btnTypeClick() {
    {
        Comm::ArgGuard args(Comm::argCaller, m_income ? QStringLiteral("add1") : QStringLiteral("add"));
        Modal::Show(*F_Fylx());
    }
    // The type window may have changed the list, so it is read again; the earlier choice gives way
    // to the first type.
    fillTypes();
    comFy->setCurrentIndex(comFy->count() > 0 ? 0 : -1);
}

// Reacts only when the user picks the add row: opens the department window, then selects the
// department chosen there.
void ExpenseDialog::deptChosen(int index) {
    if (m_filling || index < 0 || KeyedCombo::key(comDept, index) != KeyedCombo::kAllKey) return;
    // Leaves the add row first, because picking a row that is already current raises no change and
    // it could not be chosen twice.
    m_filling = true;
    comDept->setCurrentIndex(-1);
    m_filling = false;
    QString chosen;
    {
        // argMode is the department dialog's while the window shows and ours again after.
        Comm::ArgGuard args{
            {Comm::argCaller, m_income ? QStringLiteral("fyjsr_add1") : QStringLiteral("fyjsr_add")},
            {Comm::argMode, Comm::argMode}};
        if (Modal::Show(*F_Dept()) == QDialog::Accepted) chosen = F_Dept()->chosen();
    }
    if (chosen.isEmpty()) return;  // "退出": the department stays unchosen
    // Filled again so that a department just added is in the list before its number is selected.
    fillDepartments();
    m_filling = true;
    KeyedCombo::selectKey(comDept, chosen);
    m_filling = false;
}

// The expense side of the shared dialog: false means not income.
TF_Fyjsr_Add::TF_Fyjsr_Add(QWidget* parent) : ExpenseDialog(false, parent) {}

TF_Fyjsr_Add* F_Fyjsr_Add() { return Kept<TF_Fyjsr_Add>::get(); }

#include "moc_Fyjsr_Add.cpp"
