/*
 * Changes a document's date and keeps its number in step with that date. The opener fills gldjh
 * and dateCg first; FormActivate then remembers them as the opening state, and dateCgChange draws
 * a new number for each other day picked. btnSaveClick lets only a settled date through and
 * answers "1" in Comm::argSource. MoveDocument then posts what the two fields show. m_shownDate is
 * the day the shown number belongs to, and every path that changes the number must keep it so.
 */
#include "kit/dialogs/ModiDate.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

#include "core/database/CommErrors.h"
#include "core/posting/MoveDocument.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommNumbering.h"
#include "core/state/CommRights.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/CommCombos.h"
#include "kit/Kept.h"
#include "platform/DatePopup.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyedCombo.h"
#include "platform/Prompt.h"

namespace {
// Used for display, comparison and parsing alike; restoreOpeningDate relies on text in this format
// turning back into the same day.
const QString kModiDateFormat = QStringLiteral("yyyy-MM-dd");
}  // namespace

TF_ModiDate::TF_ModiDate(QWidget* parent) : TF_ModiDate(parent, {}) {}

// moreRows adds its rows between the date and the buttons. It runs before a derived class's own
// members are initialised, so a member with a default initialiser that is assigned there loses its
// value again.
TF_ModiDate::TF_ModiDate(QWidget* parent, const std::function<void(FormBuilder&)>& moreRows)
    : FormBase(parent) {
    setObjectName(QStringLiteral("F_ModiDate"));
    setWindowTitle(QStringLiteral("修改开单日期"));

    FormBuilder ui(this);
    gldjh = ui.make<QLabel>("gldjh");
    QFont bold = gldjh->font();
    bold.setBold(true);
    gldjh->setFont(bold);
    gldjh->setStyleSheet(QStringLiteral("color: red;"));

    dateCg = ui.make<QDateEdit>("dateCg");
    dateCg->setDisplayFormat(kModiDateFormat);
    dateCg->setCalendarPopup(true);
    // A date being typed is taken when the user leaves the field or saves, not at every keystroke.
    dateCg->setKeyboardTracking(false);

    ui.row(QStringLiteral("单号："), gldjh);
    ui.row(QStringLiteral("开单日期："), dateCg);
    if (moreRows) moreRows(ui);
    btnSave = ui.button("btnSave", QStringLiteral("保存(F5)"));
    btnExit = ui.button("btnExit", QStringLiteral("退出(Esc)"));
    ui.fixedSize();

    // After the calendar pop-up has closed: it sets the day twice, so a day refused here came back.
    DatePopup::OnDateChanged(dateCg, this, [this](bool) { dateCgChange(); });
    Guarded::connect(btnSave, &QPushButton::clicked, this, &TF_ModiDate::btnSaveClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &TF_ModiDate::btnExitClick);
}

// The opener must have set the number and the date by now, because whatever the fields hold
// becomes the state to return to.
void TF_ModiDate::FormActivate() {
    m_openDate = dateCg->date().toString(kModiDateFormat);
    m_openNumber = gldjh->text();
    m_shownDate = dateCg->date();
    m_declined = false;
    m_active = true;
    dateCg->setFocus();
}

void TF_ModiDate::dateCgChange() {
    // The opener sets the fields before showing the dialog: only the user's changes count.
    if (!m_active) return;
    const QDate picked = dateCg->date();
    const QString pickedText = picked.toString(kModiDateFormat);
    // Back on the opening day the document gets its own number back, and no new one is drawn.
    if (pickedText == m_openDate) {
        gldjh->setText(m_openNumber);
        m_shownDate = picked;
        return;
    }
    // The same day reported twice neither repeats the question nor draws another number.
    if (picked == m_shownDate) return;
    if (picked > Comm::Clock::today()) {
        const QString question = QStringLiteral("您选择的日期：") + pickedText +
                                 QStringLiteral("，\r\n\r\n") + QStringLiteral("大于计算机的当前日期：") +
                                 Comm::Clock::todayText() + QStringLiteral("，\r\n\r\n确认继续吗？");
        if (!Prompt::Ask(question)) {
            restoreOpeningDate();
            return;
        }
    }
    // The first two characters of the number are the document kind: AB0001 gives AB.
    const QString kind = gldjh->text().left(2);
    const QString lines = Comm::DocLineTableOf(kind);
    // A kind without a line table keeps its number; only the date changes.
    if (lines.isEmpty()) {
        m_shownDate = picked;
        return;
    }
    try {
        gldjh->setText(Comm::NextDocNoForDate(lines, Comm::DocNumberColumnOf(kind), kind, pickedText));
        // Set only once the number has been obtained. If another exception leaves this method, the
        // day and m_shownDate differ and dateSettled refuses to save.
        m_shownDate = picked;
    } catch (const Comm::Refusal& refusal) {
        Prompt::Info(refusal.message());
        restoreOpeningDate();
    }
}

void TF_ModiDate::restoreOpeningDate() {
    // Tells dateSettled that the user's day was turned down, which the restored fields no longer
    // reveal.
    m_declined = true;
    // Setting the opening date shows the opening number again through dateCgChange.
    dateCg->setDate(QDate::fromString(m_openDate, kModiDateFormat));
    // Repeated here because setDate emits nothing when the field already holds the opening day.
    gldjh->setText(m_openNumber);
    m_shownDate = dateCg->date();
}

bool TF_ModiDate::dateSettled() {
    // A date still being typed is taken now, so the number shown always belongs to the date saved.
    m_declined = false;
    dateCg->interpretText();
    // Both tests are needed. If a typed future day is declined, the field returns to the opening
    // day and equals m_shownDate, so only m_declined stops the save.
    return !m_declined && dateCg->date() == m_shownDate;
}

void TF_ModiDate::btnSaveClick() {
    if (!dateSettled()) return;
    Comm::argSource = QStringLiteral("1");
    accept();
}

void TF_ModiDate::btnExitClick() { reject(); }

void TF_ModiDate::onSaveKey() {
    if (btnSave->isEnabled()) btnSave->click();
}

void TF_ModiDate::done(int result) {
    // Switched off before closing, so the fields an opener sets for the next showing do not count
    // as changes by the user.
    m_active = false;
    FormBase::done(result);
}

// Reads the new number and date from the fields, so it has to be called before they are filled for
// another document.
QString TF_ModiDate::MoveDocument(const QString& headerTable, const QString& dateColumn,
                                  const QString& oldNumber) {
    return Comm::MoveDocument(headerTable, dateColumn, oldNumber, gldjh->text(),
                              dateCg->date().toString(kModiDateFormat));
}

void TF_ModiDate::fillWarehouses(QComboBox* box, const QString& key) {
    QString where;
    DBO::Params params;
    // With the binding on, everyone but an administrator gets a restricted list. The condition and
    // its parameter are added together and must stay a pair.
    if (Comm::settings.operatorWarehouseBinding() && !Comm::IsAdministrator()) {
        where = QStringLiteral("where ") + Comm::OperatorListCondition();
        params << Comm::OperatorListParam(Comm::adminSn);
    }
    Comm::FillWarehouseCombo(box, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"),
                             QStringLiteral("ck_sn"), QStringLiteral("id"), where, {}, params);
    // An unknown key falls back to the first warehouse; an empty list is left without a selection.
    if (!KeyedCombo::selectKey(box, key) && box->count() > 0) box->setCurrentIndex(0);
}

void TF_ModiDate::showInvoiceRows(std::initializer_list<QWidget*> rows) {
    const bool invoices = Comm::settings.invoicesOn();
    // Sets both states, so a window that is reused shows the rows again once invoices are turned
    // on.
    for (QWidget* w : rows) w->setVisible(invoices);
}

TF_ModiDate* F_ModiDate() { return Kept<TF_ModiDate>::get(); }

#include "moc_ModiDate.cpp"
