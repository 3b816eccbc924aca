/*
 * Lets the user move a document to another date and gives it a number to match. The opener fills
 * in number and date, FormActivate records them as the starting pair, and from then on a date
 * change passes through dateCgChange, which draws a new number or returns to that pair. Saving
 * reports through argSource, and MoveDocument writes the date and number to the header and line
 * tables in one transaction. One form instance is shared, so it must be filled anew for each
 * document.
 */
#include "core/ModiDate.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "core/CommClock.h"
#include "core/CommErrors.h"
#include "core/CommNumbering.h"
#include "core/CommState.h"
#include "core/CommTransaction.h"
#include "core/DBO.h"
#include "platform/Prompt.h"

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kNumberColumn = QStringLiteral("gl_djh");

// The line table whose numbers a kind's new number continues; empty for kinds the openers never show.
QString lineTableOf(const QString& kind) {
    static const char* const tables[][2] = {
        {"XT", "jxc_xsthsp"}, {"CF", "jxc_cfsp"}, {"KB", "jxc_kbsp"},   {"BS", "jxc_bssp"},
        {"BY", "jxc_bysp"},   {"DB", "jxc_dbsp"}, {"PD", "jxc_kcpdsp"},
    };
    for (const auto& t : tables)
        if (kind == QLatin1String(t[0])) return QLatin1String(t[1]);
    return {};
}

}  // namespace

TF_ModiDate::TF_ModiDate(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("F_ModiDate"));
    setWindowTitle(QStringLiteral("修改开单日期"));

    gldjh = new QLabel(this);
    gldjh->setObjectName(QStringLiteral("gldjh"));
    QFont bold = gldjh->font();
    bold.setBold(true);
    gldjh->setFont(bold);
    gldjh->setStyleSheet(QStringLiteral("color: red;"));

    dateCg = new QDateEdit(this);
    dateCg->setObjectName(QStringLiteral("dateCg"));
    dateCg->setDisplayFormat(kDateFormat);
    dateCg->setCalendarPopup(true);
    // A date being typed is taken when the user leaves the field or saves, not at every keystroke.
    dateCg->setKeyboardTracking(false);

    btnSave = new QPushButton(QStringLiteral("保存(F5)"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->setAutoDefault(false);
    btnExit = new QPushButton(QStringLiteral("退出(Esc)"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    btnExit->setAutoDefault(false);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("单号："), this), 0, 0, Qt::AlignRight);
    fields->addWidget(gldjh, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("开单日期："), this), 1, 0, Qt::AlignRight);
    fields->addWidget(dateCg, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnExit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(dateCg, &QDateEdit::dateChanged, this, [this] { dateCgChange(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnExit, &QPushButton::clicked, this, [this] { btnExitClick(); });
}

// The opener must have set number and date by now: they are the pair that a refused or undone
// change returns to.
void TF_ModiDate::FormActivate() {
    m_openDate = dateCg->date().toString(kDateFormat);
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
    const QString pickedText = picked.toString(kDateFormat);
    // Back on the opening date the document keeps its own number instead of drawing another: going
    // from 2024-05-03 to 2024-05-07 and back shows the first number again.
    if (pickedText == m_openDate) {
        gldjh->setText(m_openNumber);
        m_shownDate = picked;
        return;
    }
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
    const QString kind = gldjh->text().left(2);
    const QString lines = lineTableOf(kind);
    // Without a line table the date is taken and the number stays; MoveDocument refuses such a
    // kind.
    if (lines.isEmpty()) {
        m_shownDate = picked;
        return;
    }
    try {
        gldjh->setText(Comm::NextDocNoForDate(lines, kNumberColumn, kind, pickedText));
        // Set only after the number was drawn, so btnSaveClick can tell a date that has no number
        // yet.
        m_shownDate = picked;
    } catch (const Comm::Refusal& refusal) {
        Prompt::Info(refusal.message());
        restoreOpeningDate();
    }
}

void TF_ModiDate::restoreOpeningDate() {
    m_declined = true;
    // Setting the opening date shows the opening number again through dateCgChange.
    dateCg->setDate(QDate::fromString(m_openDate, kDateFormat));
    // setDate signals nothing when the date is already the opening one, so the number is set here
    // too.
    gldjh->setText(m_openNumber);
    m_shownDate = dateCg->date();
}

void TF_ModiDate::btnSaveClick() {
    // A date still being typed is taken now, so the number shown always belongs to the date saved.
    m_declined = false;
    dateCg->interpretText();
    // interpretText may have run dateCgChange, which asks about a future date. If that was
    // declined or no number was given, the dialog stays open with the opening pair.
    if (m_declined || dateCg->date() != m_shownDate) return;
    Comm::argSource = QStringLiteral("1");
    accept();
}

void TF_ModiDate::btnExitClick() { reject(); }

void TF_ModiDate::onSaveKey() {
    if (btnSave->isEnabled()) btnSave->click();
}

void TF_ModiDate::done(int result) {
    // Both accept and reject end here, so the next opener can fill the shared form without
    // dateCgChange reacting.
    m_active = false;
    FormBase::done(result);
}

// Reads the date and number from the form's fields, so it must run before they are filled for
// another document. Returns the number written, which can differ from the one shown.
QString TF_ModiDate::MoveDocument(const QString& headerTable, const QString& dateColumn,
                                  const QString& oldNumber) {
    const QString header = DBO::CheckedIdentifier(headerTable);
    const QString date = DBO::CheckedIdentifier(dateColumn);
    const QString newDate = dateCg->date().toString(kDateFormat);
    QString newNumber = gldjh->text();
    const QString kind = newNumber.left(2);
    const QString lines = lineTableOf(kind);
    if (lines.isEmpty()) throw std::invalid_argument("TF_ModiDate: a number of a kind it does not serve");

    // Between showing the number and saving it another station may have used it, so it is tested
    // again inside the transaction and redrawn if taken.
    Comm::Transaction tx;
    // The document's own lines do not make its own number taken.
    if (newNumber != oldNumber && Comm::DocNoTaken(lines, kNumberColumn, newNumber))
        newNumber = Comm::NextDocNoForDate(lines, kNumberColumn, kind, newDate);
    DBO::ExecSqlText(QStringLiteral("UPDATE %1 SET gl_djh = ?, %2 = ? WHERE gl_djh = ?").arg(header, date),
                     {newNumber, newDate, oldNumber});
    // Header and lines are tied by the number, so both change before the commit.
    DBO::ExecSqlText(QStringLiteral("UPDATE %1 SET gl_djh = ? WHERE gl_djh = ?").arg(lines),
                     {newNumber, oldNumber});
    tx.commit();
    return newNumber;
}

// QPointer turns null when the form is deleted, so the next call builds a new one; the separate
// flag keeps the cleanup from being registered twice.
TF_ModiDate* F_ModiDate() {
    static QPointer<TF_ModiDate> form;
    if (!form) {
        form = new TF_ModiDate;
        static bool cleanupRegistered = false;
        if (!cleanupRegistered) {
            // Freed with the application, before its widgets are torn down.
            qAddPostRoutine([] { delete form.data(); });
            cleanupRegistered = true;
        }
    }
    return form;
}

#include "moc_ModiDate.cpp"
