/*
 * Enters one fixed asset movement. FormActivate fills or clears the fields by argMode, and leaving
 * the number field copies the details of the first movement stored under that number. btnOKClick
 * checks the entries in order, gathers them into an AssetMovement and adds or overwrites it. The
 * resulting id stays in m_saved for the asset list, which reads it after the dialog has been
 * accepted.
 */
#include "finance/Gdzc_Zj.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/database/CommErrors.h"
#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "finance/ExpenseBook.h"
#include "kit/CommCombos.h"
#include "kit/Kept.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyFilter.h"
#include "platform/KeyedCombo.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

namespace {

// Used for showing, parsing and storing dates alike, so that a date survives the round trip; the
// list compares the stored form with its period.
const QString kAssetDay = QStringLiteral("yyyy-MM-dd");

}  // namespace

TF_Gdzc_Zj::TF_Gdzc_Zj(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Gdzc_Zj"));
    setWindowTitle(QStringLiteral("资产信息"));
    FormBuilder ui(this);
    FormGrid g = ui.grid(2);
    // Makes a labelled text field with its length limit and key filter, and places it in the grid.
    // pairs is how many caption and field pairs it spans: the note takes 2, the full width of this
    // grid.
    const auto text = [&](const char* name, const char* caption, int width, int pairs = 1) {
        auto* e = ui.make<QLineEdit>(name);
        e->setMaxLength(width);
        KeyFilter::Install(e);
        g.pair(QString::fromUtf8(caption), e, pairs);
        return e;
    };
    // The number takes no more than its column holds.
    tbh = text("tbh", "资产编号：", Finance::kAssetNumberWidth);
    tmc = text("tmc", "资产名称：", 32);
    dateCg = ui.make<QDateEdit>("dateCg");
    dateCg->setDisplayFormat(kAssetDay);
    dateCg->setCalendarPopup(true);
    g.pair(QStringLiteral("发生日期："), dateCg);
    tlx = text("tlx", "资产类别：", 32);
    tdw = text("tdw", "单位：", 32);
    tje = ui.make<NumberEdit>("tje");
    // The limit counts characters, so a minus sign and the decimal point use up places as well:
    // -123456.78 is exactly 10.
    tje->setMaxLength(10);
    tje->setDecimals(2);
    tje->setDisplayPattern(QStringLiteral("￥,0.00;-￥,0.00"));
    g.pair(QStringLiteral("金额："), tje);
    tbm = text("tbm", "使用部门：", 32);
    tzjys = text("tzjys", "折旧月数：", 4);
    tghs = text("tghs", "供应商：", 32);
    tnbfl = text("tnbfl", "内部分类：", 32);
    tggxh = text("tggxh", "规格型号：", 32);
    comUser = ui.make<QComboBox>("comUser");
    g.pair(QStringLiteral("经办人："), comUser);
    tnote = text("tnote", "附加说明：", 100, 2);
    auto* hint = ui.make<QLabel>("lblHint");
    hint->setText(QStringLiteral("金额：正数代表资产增加，负数代表资产减少"));
    ui.add(hint);
    FormBar bar = ui.bar();
    bar.stretch();
    btnOK = bar.button("btnOK", QStringLiteral("增加(F5)"));
    btnExit = bar.button("btnExit", QStringLiteral("退出(Esc)"));
    Guarded::connect(btnOK, &QPushButton::clicked, this, &TF_Gdzc_Zj::btnOKClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // The number field's loss of focus is watched here, which saves a subclass of QLineEdit just
    // for that event.
    tbh->installEventFilter(this);
    ui.fixedSize();
}

bool TF_Gdzc_Zj::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the field for another of this dialog, not a question box or another window.
    if (watched == tbh && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
        // Switching to another window or opening a popup also takes the focus away, but the user
        // has not finished with the number then, and a lookup would overwrite the other fields.
        if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason) {
            // A database error must not leave an event handler, as Qt does not support exceptions
            // passing through its event loop.
            try {
                tbhExit();
            } catch (const std::exception& e) {
                Prompt::Info(Comm::FailureText(e));
            }
        }
    }
    // The event is passed on in every case, so the field still does its own work on losing focus.
    return FormBase::eventFilter(watched, event);
}

// Keeps a copy; the fields are filled only when FormActivate runs in "modi" mode.
void TF_Gdzc_Zj::setMovement(qint64 id, const Finance::AssetMovement& m) {
    m_id = id;
    m_movement = m;
}

void TF_Gdzc_Zj::FormActivate() {
    // Reset at each showing, because the dialog is reused and an earlier save would otherwise
    // leave its id behind.
    m_saved = 0;
    // The staff list has to be filled before an entry is selected in it below.
    Comm::FillNamedStaffCombo(comUser);
    // Paired by position with values below: both hold ten entries in the same order. A field added
    // to one must be added to the other at the same place, or the texts end up in the wrong
    // fields.
    const QList<QLineEdit*> texts{tbh, tmc, tlx, tdw, tbm, tzjys, tghs, tnbfl, tggxh, tnote};
    if (Comm::argMode == QLatin1String("modi")) {
        const Finance::AssetMovement& m = m_movement;
        const QStringList values{m.number, m.name,     m.type,       m.unit,      m.dept,
                                 m.months, m.supplier, m.innerClass, m.sizeModel, m.note};
        for (int i = 0; i < texts.size(); ++i) texts[i]->setText(values[i]);
        dateCg->setDate(QDate::fromString(m.date.left(10), kAssetDay));
        tje->setValue(m.amount);
        KeyedCombo::selectText(comUser, m.staff);
    } else {
        for (QLineEdit* e : texts) e->clear();
        dateCg->setDate(Comm::Clock::today());
        tje->setValue(0);
        // The first name is proposed; with an empty list the index is -1, and saving then asks for
        // a name.
        comUser->setCurrentIndex(comUser->count() > 0 ? 0 : -1);
    }
    tbh->setFocus();
}

// Called by eventFilter when the number field is left. An empty or unknown number leaves the other
// fields as they are.
void TF_Gdzc_Zj::tbhExit() {
    const QString number = tbh->text().trimmed();
    if (number.isEmpty()) return;
    // Ordering by id with a limit of 1 picks the earliest movement, so later ones under the same
    // number do not affect what is copied.
    const DBO::Rows r = DBO::OpenSelectSql(
        QStringLiteral("SELECT * FROM jxc_gdzc WHERE zc_bh = ? ORDER BY id LIMIT 1"), {number});
    if (r.isEmpty()) return;
    const std::pair<QLineEdit*, const char*> copied[] = {
        {tmc, "zc_mc"},     {tlx, "zc_lx"},     {tdw, "zc_dw"},   {tbm, "zc_bm"},    {tggxh, "zc_ggxh"},
        {tzjys, "zc_zjys"}, {tnbfl, "zc_nbfl"}, {tghs, "zc_ghs"}, {tnote, "zc_note"}};
    for (const auto& [edit, field] : copied) edit->setText(r.text(0, field));
    dateCg->setDate(QDate::fromString(r.text(0, "zc_rq").left(10), kAssetDay));
    KeyedCombo::selectText(comUser, r.text(0, "u_name"));
    // The amount belongs to a single movement and is not copied. At 0 the dialog refuses to save
    // until a new amount is entered.
    tje->setValue(0);
}

void TF_Gdzc_Zj::btnOKClick() {
    // Has to come first, so that the check and the saved amount use what was typed last.
    tje->takeTyped();
    const auto refuse = [](const QString& text, QWidget* field) {
        Prompt::Info(text);
        field->setFocus();
    };
    // The sign gives the direction of the movement, so negative amounts pass and only 0 is
    // refused.
    if (tje->value() == 0) return refuse(QStringLiteral("金额不能为0！"), tje);
    if (tbh->text().trimmed().isEmpty()) return refuse(QStringLiteral("资产编号不能为空！"), tbh);
    if (tmc->text().trimmed().isEmpty()) return refuse(QStringLiteral("资产名称不能为空！"), tmc);
    if (comUser->currentText().isEmpty()) return refuse(QStringLiteral("请选择经办人！"), comUser);
    Finance::AssetMovement m;
    m.number = tbh->text();
    m.name = tmc->text();
    m.date = dateCg->date().toString(kAssetDay);
    m.type = tlx->text();
    m.unit = tdw->text();
    m.amount = tje->value();
    m.dept = tbm->text();
    m.months = tzjys->text();
    m.supplier = tghs->text();
    m.innerClass = tnbfl->text();
    m.sizeModel = tggxh->text();
    m.note = tnote->text();
    m.staff = comUser->currentText();
    try {
        if (Comm::argMode == QLatin1String("modi")) {
            m_saved = m_id;
            if (!Finance::ModifyAssetMovement(m_saved, m)) {
                // Nothing was written, so the id is withdrawn and the list does not look for the
                // row. The dialog still closes after the message, as there is nothing left to
                // change.
                m_saved = 0;
                Prompt::Info(QStringLiteral("该资产信息已被删除，不能修改！"));
            }
        } else {
            m_saved = Finance::AddAssetMovement(m);
        }
    } catch (const Comm::Refusal& r) {
        Prompt::Info(r.message());
        // A refusal keeps the dialog open with its entries, ready for another attempt.
        return;
    }
    accept();
}

TF_Gdzc_Zj* F_Gdzc_Zj() { return Kept<TF_Gdzc_Zj>::get(); }

#include "moc_Gdzc_Zj.cpp"
