#include "sales/Yskgl_Sk.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/CommArgs.h"
#include "core/CommClock.h"
#include "core/CommErrors.h"
#include "core/CommLedgers.h"
#include "core/CommLog.h"
#include "core/CommNumbering.h"
#include "core/CommNumbers.h"
#include "core/CommReceiptPost.h"
#include "core/CommRights.h"
#include "core/CommSanitize.h"
#include "core/CommSession.h"
#include "core/CommSettings.h"
#include "core/CommTransaction.h"
#include "core/DBO.h"
#include "kit/CommCombos.h"
#include "kit/CommFormats.h"
#include "kit/Kept.h"
#include "kit/doc/LineMath.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyedCombo.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

namespace {

const QString kSkDateFormat = QStringLiteral("yyyy-MM-dd");

// Where a collection lands: the sale's header or the customer return's.
struct CollectedDocument {
    QString table, prefix;  // prefix of the amount and note columns
};

CollectedDocument collectedDocumentOf(const QString& number) {
    if (number.startsWith(QLatin1String("XT"))) return {QStringLiteral("jxc_xsthd"), QStringLiteral("th_")};
    return {QStringLiteral("jxc_lsxsd"), QStringLiteral("ls_")};
}

// One collection as the dialog saves it.
struct Collection {
    QString number, date, handler, account, note, partyName;
    double amount = 0;
    bool clearOnly = false;
};

// The SK receipt with its log line and posting, and the document's collected amount and note, in one
// transaction. The note is read here, so two collections at once each keep their line.
void recordCollection(const Collection& c) {
    const CollectedDocument doc = collectedDocumentOf(c.number);
    const QString amount = Comm::NumText(c.amount);
    Comm::Transaction tx;
    const DBO::Rows head =
        DBO::OpenSelectSql(QStringLiteral("SELECT kh_sn, %1note FROM %2 WHERE gl_djh = ? ORDER BY id")
                               .arg(doc.prefix, doc.table),
                           {c.number});
    if (head.isEmpty()) throw Comm::Refusal(QStringLiteral("单据") + c.number + QStringLiteral("不存在！"));
    QString line = head.text(0, doc.prefix + QStringLiteral("note"));
    if (c.clearOnly) {
        line += QStringLiteral("  单据清款:") + amount + QStringLiteral("，清款日期：") + c.date +
                QStringLiteral(" ") + c.note;
    } else {
        const QString receipt = Comm::NextDocNoForDate(
            QStringLiteral("jxc_ysyfk_dj"), QStringLiteral("gl_djh"), QStringLiteral("SK"), c.date);
        DBO::InsertFieldValues(QStringLiteral("jxc_ysyfk_dj"),
                               {{QStringLiteral("gl_djh"), receipt},
                                {QStringLiteral("gl_djh2"), c.number},
                                {QStringLiteral("k_ghskh"), head.text(0, "kh_sn")},
                                {QStringLiteral("k_type"), QStringLiteral("kh")},
                                {QStringLiteral("k_djlx"), QStringLiteral("SK")},
                                {QStringLiteral("k_djtxt"), QStringLiteral("单据收款")},
                                {QStringLiteral("k_rq"), c.date},
                                {QStringLiteral("k_sfje"), c.amount},
                                {QStringLiteral("k_yfje"), 0},
                                {QStringLiteral("k_yhje"), 0},
                                {QStringLiteral("k_qcje"), 0},
                                {QStringLiteral("k_ljje"), 0},
                                {QStringLiteral("k_mlje"), 0},
                                {QStringLiteral("k_fkfs"), c.account},
                                {QStringLiteral("u_sn"), c.handler},
                                {QStringLiteral("a_name"), Comm::adminName},
                                {QStringLiteral("k_note"),
                                 QStringLiteral("单据【") + c.number + QStringLiteral("】收款 ") + c.note},
                                {QStringLiteral("k_flag"), -1},
                                {QStringLiteral("k_check"), 0},
                                {QStringLiteral("k_checker"), QString(QLatin1String(""))},
                                {QStringLiteral("k_chkrq"), QString(QLatin1String(""))}});
        Comm::WriteLog(QStringLiteral("增加收款，客户：") + c.partyName + QStringLiteral("，金额：") +
                       amount);
        if (Comm::settings.auditOnSave()) Comm::PostReceipt(receipt);
        line += QStringLiteral("  收款:") + receipt + QStringLiteral("金额:") + amount +
                QStringLiteral("，收款日期：") + c.date + QStringLiteral(" ") + c.note;
    }
    DBO::ExecSqlText(
        QStringLiteral("UPDATE %1 SET %2hkje = COALESCE(%2hkje, 0) + ?, %2note = ? WHERE gl_djh = ?")
            .arg(doc.table, doc.prefix),
        {c.amount, line.left(200), c.number});
    tx.commit();
}

}  // namespace

TF_Yskgl_Sk::TF_Yskgl_Sk(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Yskgl_Sk"));
    setWindowTitle(QStringLiteral("单据收款"));
    FormBuilder ui(this);
    FormBuilder party = ui.group("grpKh", QStringLiteral("客户信息"));
    FormGrid head = party.grid(2);
    tkhmc = party.make<QLabel>("tkhmc");
    tkhmc->setMinimumWidth(150);
    tkhye = party.make<QLabel>("tkhye");
    tkhye->setMinimumWidth(100);
    gldjh = party.make<QLabel>("gldjh");
    dateCg = party.make<QDateEdit>("dateCg");
    dateCg->setDisplayFormat(kSkDateFormat);
    dateCg->setCalendarPopup(true);
    head.pair(QStringLiteral("客户名称："), tkhmc);
    head.pair(QStringLiteral("应收金额："), tkhye);
    head.pair(QStringLiteral("单据编号："), gldjh);
    head.pair(QStringLiteral("收款日期："), dateCg);

    FormGrid money = ui.grid(2);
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
    money.pair(QStringLiteral("应收金额："), tyfje);
    money.pair(QStringLiteral("实收金额："), tsfje);
    money.pair(QStringLiteral("回款金额："), thkje);
    money.pair(QStringLiteral("收款金额："), tje);
    money.pair(QStringLiteral("经办人："), comUser);
    money.pair(QStringLiteral("收款账户："), comYhzh);
    money.pair(QStringLiteral("备注："), tnote, 2);

    chkQk = ui.make<QCheckBox>("chkQk");
    chkQk->setText(QStringLiteral("该单据已收款，直接清除本单据的欠款(不改变该客户的应收款)"));
    ui.add(chkQk);
    // The hint's line break is a carriage return; a label breaks lines at a newline.
    auto* hint = ui.make<QLabel>("lblHint");
    hint->setText(
        QStringLiteral("注：超出本单据应收金额部分，将计入该客户的应收账款，\r该客户的应收款将减少。")
            .replace(QLatin1Char('\r'), QLatin1Char('\n')));
    hint->setStyleSheet(QStringLiteral("color: red;"));
    ui.add(hint);
    btnSave = ui.button("btnSave", QStringLiteral("保存(F5)"));
    btnExit = ui.button("btnExit", QStringLiteral("退出(Esc)"));
    ui.fixedSize();

    Guarded::connect(chkQk, &QCheckBox::clicked, this, &TF_Yskgl_Sk::chkQkClick);
    Guarded::connect(btnSave, &QPushButton::clicked, this, &TF_Yskgl_Sk::btnSaveClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &TF_Yskgl_Sk::btnExitClick);
}

void TF_Yskgl_Sk::FormActivate() {
    Comm::FillKeyedComboWhere(comUser, QStringLiteral("jxc_user"), QStringLiteral("u_name"),
                              QStringLiteral("u_sn"), QStringLiteral("id"), QStringLiteral("where u_jy = 0"),
                              {});
    Comm::FillKeyedComboPlain(comYhzh, QStringLiteral("jxc_yhzh"), QStringLiteral("yh_name"),
                              QStringLiteral("yh_sn"), QStringLiteral("id"));
    const QString number = Comm::argGoodsSn;
    const CollectedDocument doc = collectedDocumentOf(number);
    const DBO::Rows r = DBO::OpenSelectSql(
        QStringLiteral(
            "SELECT a.kh_sn, a.%1yfje AS yfje, a.%1sfje AS sfje, a.%1hkje AS hkje, a.%1kmmc AS kmmc, "
            "(SELECT h.hy_name FROM jxc_hyxx h WHERE h.hy_sn = a.kh_sn ORDER BY h.id LIMIT 1) "
            "AS hy_name, (SELECT u.u_name FROM jxc_user u WHERE u.u_sn = a.u_sn ORDER BY u.id "
            "LIMIT 1) AS u_name FROM %2 a WHERE a.gl_djh = ? ORDER BY a.id")
            .arg(doc.prefix, doc.table),
        {number});
    const auto field = [&r](const char* name) { return r.isEmpty() ? QString() : r.text(0, name); };
    gldjh->setText(number);
    chkQk->setChecked(false);
    tnote->clear();
    dateCg->setDate(Comm::Clock::today());
    dateCg->setEnabled(Comm::HasRight(QStringLiteral("wlzk"), 11));
    m_party = field("kh_sn");
    m_partyName = field("hy_name");
    tkhmc->setText(m_partyName);
    if (KeyedCombo::selectText(comUser, field("u_name")) < 0 && comUser->count() > 0)
        comUser->setCurrentIndex(0);
    KeyedCombo::selectText(comYhzh, field("kmmc"));
    for (NumberEdit* e : {tyfje, tsfje, thkje, tje}) Comm::ApplyAmountFormat(e);
    tyfje->setValue(field("yfje").toDouble());
    tsfje->setValue(field("sfje").toDouble());
    thkje->setValue(field("hkje").toDouble());
    tje->setValue(owed());
    tkhye->setText(QString::number(Comm::LedgerBalance(m_party, QStringLiteral("kh")).toDouble(), 'f',
                                   Comm::AmountDecimals()));
    tje->setFocus();
    tje->selectAll();
}

double TF_Yskgl_Sk::owed() const {
    return LineMath::RoundedAmount(tyfje->value() - tsfje->value() - thkje->value());
}

void TF_Yskgl_Sk::chkQkClick() { tje->setValue(owed()); }

void TF_Yskgl_Sk::btnSaveClick() {
    tje->takeTyped();
    const double amount = LineMath::RoundedAmount(tje->value());
    if (amount == 0) {
        Prompt::Info(QStringLiteral("收款不能为0！"));
        tje->setFocus();
        return;
    }
    const QString handler = KeyedCombo::currentKey(comUser);
    if (handler.isEmpty()) return Prompt::Info(QStringLiteral("经办人不能为空！"));
    dateCg->interpretText();
    Collection c;
    c.number = gldjh->text();
    c.amount = amount;
    c.date = dateCg->date().toString(kSkDateFormat);
    c.handler = handler;
    c.account = comYhzh->currentText();
    c.note = Comm::SanitizeInput(tnote->text().trimmed());
    c.partyName = m_partyName;
    c.clearOnly = chkQk->isChecked();
    recordCollection(c);
    // Answered only once the collection is stored: a failed one leaves the opener's list as it is.
    Comm::argResult = Comm::NumText(amount);
    accept();
}

void TF_Yskgl_Sk::btnExitClick() { reject(); }

void TF_Yskgl_Sk::onSaveKey() {
    if (btnSave->isEnabled()) btnSave->click();
}

TF_Yskgl_Sk* F_Yskgl_Sk() { return Kept<TF_Yskgl_Sk>::get(); }

#include "moc_Yskgl_Sk.cpp"
