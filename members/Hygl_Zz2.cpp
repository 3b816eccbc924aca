/*
 * Transfers stored value from the current member to another one chosen in a list inside the
 * window. FormActivate loads the giver's card and balance and gives the picker its query; takeRow
 * copies the picked row to the labels and remembers the member in m_receiving. Typing in the card
 * field afterwards drops that pick through clearPick. btnOKClick needs a valid pick, checks it
 * against the database and calls Members::TransferStoredValue. The amount is either the whole
 * balance, locked, or a part typed by the user.
 */
#include "members/Hygl_Zz2.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/database/CommErrors.h"
#include "core/database/CommSanitize.h"
#include "core/state/CommSettings.h"
#include "kit/CommFormats.h"
#include "kit/Kept.h"
#include "kit/doc/QuickPicker.h"
#include "members/MemberEdits.h"
#include "members/MemberList.h"
#include "platform/DataGrid.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyFilter.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

namespace {
// Formats with the configured number of decimals: with 2, the value 12.5 becomes "12.50".
QString amountText(double v) { return QString::number(v, 'f', Comm::AmountDecimals()); }
}  // namespace

TF_Hygl_Zz2::TF_Hygl_Zz2(QWidget* parent) : MemberDialog("TF_Hygl_Zz2", QStringLiteral("会员转账"), parent) {
    FormBuilder ui(this);
    FormBuilder giving = ui.column(1);
    FormBuilder taking = ui.column(1);
    FormBuilder out = giving.group("grpOut", QStringLiteral("转出卡信息"));
    info(out, "lblBh", QStringLiteral("会员卡号："), "hy_bh");
    info(out, "lblName", QStringLiteral("会员姓名："), "hy_name");
    info(out, "lblYe", QStringLiteral("卡内余额："), "hy_zhje");
    info(out, "lblZje", QStringLiteral("累计消费："), "hy_zje");
    FormBuilder in = taking.group("grpIn", QStringLiteral("转入卡信息"));
    // Each tuple carries the address of a label field, so the loop creates the label and stores it
    // in the class at the same time. The labels stay empty until takeRow fills them.
    for (auto [label, name, caption] :
         {std::tuple{&lblBh2, "lblBh2", "会员卡号："}, std::tuple{&lblName2, "lblName2", "会员姓名："},
          std::tuple{&lblYe2, "lblYe2", "卡内余额："}, std::tuple{&lblZje2, "lblZje2", "累计消费："}}) {
        *label = in.make<QLabel>(name);
        (*label)->setMinimumWidth(140);
        in.row(QString::fromUtf8(caption), *label);
    }
    FormGrid g = ui.grid(1);
    edtBh = ui.make<QLineEdit>("edtBh");
    edtBh->setMaxLength(32);
    KeyFilter::Install(edtBh);
    btnQuery = ui.make<QPushButton>("btnQuery");
    btnQuery->setText(QStringLiteral("查询"));
    // Push buttons in a QDialog are auto-default, so Enter in the card field could also press this
    // one; the field has its own returnPressed handler.
    btnQuery->setAutoDefault(false);
    g.pair(QStringLiteral("转入会员卡号："), ui.line({edtBh, btnQuery}));
    edtJe = ui.make<NumberEdit>("edtJe");
    edtJe->setMaxLength(7);
    rbAll = ui.make<QRadioButton>("rbAll");
    rbAll->setText(QStringLiteral("全部金额"));
    rbPart = ui.make<QRadioButton>("rbPart");
    rbPart->setText(QStringLiteral("部分金额"));
    g.pair(QStringLiteral("转入金额："), ui.line({edtJe, rbAll, rbPart}));
    // The list opens inside the window, which grows to hold it.
    pnlHy = new QuickPicker(this);
    pnlHy->setObjectName(QStringLiteral("pnlHy"));
    pnlHy->btnOK->setText(QStringLiteral("确定"));
    pnlHy->btnExit->setText(QStringLiteral("退出"));
    pnlHy->setPaged(true);
    pnlHy->setMinimumHeight(240);
    ui.add(pnlHy, 1);
    buttons(ui);
    ui.fixedSize();

    Guarded::connect(btnQuery, &QPushButton::clicked, this, &TF_Hygl_Zz2::btnQueryClick);
    Guarded::connect(edtBh, &QLineEdit::textEdited, this, [this](const QString& t) {
        // Typing over the picked card drops the pick: money goes only to a member shown.
        if (m_picked) clearPick();
        // A list that is already open follows the typing; a hidden one is left to the query button
        // or Enter.
        if (!pnlHy->isHidden()) pnlHy->search(t.trimmed());
    });
    // Enter searches first and then asks the picker to pick, so the choice is made from the rows
    // that match the text just typed.
    Guarded::connect(edtBh, &QLineEdit::returnPressed, this, [this] {
        pnlHy->search(edtBh->text().trimmed());
        pnlHy->pick();
    });
    FormBase::keepFocusOnEnter(edtBh);
    Guarded::connect(pnlHy, &QuickPicker::picked, this, &TF_Hygl_Zz2::takeRow);
    Guarded::connect(rbAll, &QRadioButton::toggled, this, [this](bool on) {
        if (on) wholeBalance();
    });
    // The amount keeps the whole balance as its start value, selected so that the first key typed
    // replaces it. toggled also fires when the button goes off, which must not unlock the field.
    Guarded::connect(rbPart, &QRadioButton::toggled, this, [this](bool on) {
        if (!on) return;
        edtJe->setReadOnly(false);
        edtJe->setFocus();
        edtJe->selectAll();
    });
}

// Starts each transfer afresh. The balance and card are read before wholeBalance uses them, and
// the old pick is dropped so that a receiver from an earlier transfer can't be credited.
void TF_Hygl_Zz2::FormActivate() {
    const DBO::Rows m = showMember();
    m_balance = m.isEmpty() ? 0 : m.num(0, QStringLiteral("hy_zhje"));
    m_giving = m.isEmpty() ? QString() : m.text(0, QStringLiteral("hy_bh"));
    clearPick();
    edtBh->clear();
    Comm::ApplyAmountFormat(edtJe);
    rbAll->setChecked(true);
    // Needed besides setChecked: if rbAll is still checked from last time, no toggled signal
    // comes. After a giver with 100 and then one with 35.50, the field would go on showing 100.
    wholeBalance();
    // Set on every opening because hySn is bound into it: the giver and the walk-in member are
    // left out of the list. The left joins keep members whose level or mode has no matching row.
    // The hidden columns hy_sn and hy_zje must stay, as takeRow reads them.
    pnlHy->setSource(
        QStringLiteral(
            "SELECT m.hy_sn, m.hy_bh, m.hy_name, y.hh_name, l.hl_name, m.hy_zhje, m.hy_zje FROM "
            "jxc_hyxx m LEFT JOIN jxc_hyfl l ON l.hl_sn = m.hl_sn LEFT JOIN jxc_hyyh y ON y.hh_sn = "
            "m.hh_sn WHERE m.hy_sn <> ? AND m.hy_sn <> ? ORDER BY m.id DESC"),
        {Members::kWalkInMember, hySn},
        {GridColumn::text("hy_bh", "会员卡号", 100).count("记录数："),
         GridColumn::text("hy_name", "会员姓名", 90), GridColumn::text("hh_name", "优惠方式", 80),
         GridColumn::text("hl_name", "会员等级", 80),
         GridColumn::number("hy_zhje", "卡内余额", "0.00", 80).sum(), GridColumn::hidden("hy_sn"),
         GridColumn::hidden("hy_zje")},
        {QStringLiteral("hy_bh"), QStringLiteral("hy_name"), QStringLiteral("hy_sn")});
    pnlHy->hide();
    edtBh->setFocus();
}

// Also undoes a part amount typed before the user went back to rbAll.
void TF_Hygl_Zz2::wholeBalance() {
    edtJe->setValue(m_balance);
    edtJe->setReadOnly(true);
}

// m_picked, m_receiving and the four labels change together, so what the user sees is always the
// member that would be credited.
void TF_Hygl_Zz2::clearPick() {
    m_picked = false;
    m_receiving.clear();
    for (QLabel* l : {lblBh2, lblName2, lblYe2, lblZje2}) l->clear();
}

void TF_Hygl_Zz2::btnQueryClick() { pnlHy->search(edtBh->text().trimmed()); }

void TF_Hygl_Zz2::takeRow(int row) {
    const auto v = [this, row](const char* f) { return pnlHy->grid->value(row, QString::fromLatin1(f)); };
    // setText emits textChanged but not textEdited, so filling the field here doesn't trigger the
    // handler that drops a pick.
    edtBh->setText(v("hy_bh").toString());
    lblBh2->setText(v("hy_bh").toString());
    lblName2->setText(v("hy_name").toString());
    lblYe2->setText(amountText(v("hy_zhje").toDouble()));
    lblZje2->setText(amountText(v("hy_zje").toDouble()));
    m_receiving = v("hy_sn").toString();
    m_picked = true;
}

// Checks run from the pick to the amount, and each failure shows a message and keeps the dialog
// open. A picked member with an empty card number is refused like no pick at all.
void TF_Hygl_Zz2::btnOKClick() {
    if (!m_picked || lblBh2->text().isEmpty()) {
        Prompt::Info(QStringLiteral("请选择转入会员！"));
        return;
    }
    const QString card = Comm::SanitizeInput(edtBh->text().trimmed());
    // Compares card numbers to give this case its own message; the query below excludes the giver
    // once more by hy_sn.
    if (card == m_giving) {
        Prompt::Info(QStringLiteral("转入会员不能与转出会员相同，请重新输入！"));
        return;
    }
    // The member shown is the one credited, while it still holds the card it was picked by.
    const QString receiving = DBO::QueryValue(
        QStringLiteral("SELECT hy_sn FROM jxc_hyxx WHERE hy_sn = ? AND hy_bh = ? AND hy_sn <> ?"),
        {m_receiving, card, hySn});
    // Empty when the member was deleted or given another card number since the pick.
    if (receiving.isEmpty()) {
        Prompt::Info(QStringLiteral("转入会员不存在，请重新输入！"));
        return;
    }
    // The typed text is taken over before the value is read. With rbAll and a balance of 0 the
    // amount is 0, so the transfer stops here.
    edtJe->takeTyped();
    const double amount = edtJe->value();
    if (amount <= 0) {
        Prompt::Info(QStringLiteral("转账金额必须大于0！"));
        return;
    }
    try {
        Members::TransferStoredValue(hySn, receiving, amount);
    } catch (const Comm::Refusal& r) {
        Prompt::Info(r.message());
        return;
    }
    Prompt::Info(QStringLiteral("转账成功"));
    accept();
}

// Esc and F5 go to the picker first. Only when it reports that it didn't use the key does the
// dialog get it, so Esc on the open list needn't close the whole transfer.
void TF_Hygl_Zz2::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && pnlHy->handleExit()) return;
    if (event->key() == Qt::Key_F5 && pnlHy->handleSave()) return;
    MemberDialog::keyPressEvent(event);
}

// QDialog's accept and reject both end in done, so the list is closed whichever way the dialog is
// left.
void TF_Hygl_Zz2::done(int result) {
    pnlHy->hide();
    MemberDialog::done(result);
}

TF_Hygl_Zz2* F_Hygl_Zz2() { return Kept<TF_Hygl_Zz2>::get(); }

#include "moc_Hygl_Zz2.cpp"
