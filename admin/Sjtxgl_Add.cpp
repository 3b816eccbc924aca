/*
 * Builds the form for a goods reminder and writes a new one to jxc_tx. ReminderForm holds the
 * fields, the goods picker and the checks, and its btnOKClick calls saveValue, which TF_Sjtxgl_Add
 * fills in as an insert. A picked row travels from pnlGoods through takeGoods into goodsSn, which
 * is what gets saved, while tname shows the name. The kind of reminder is the index of comTxfs
 * plus one, and the stacked time panels stand in the same order.
 */
#include "admin/Sjtxgl_Add.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/database/CommSanitize.h"
#include "core/database/DBO.h"
#include "core/posting/CommReminders.h"
#include "core/state/CommClock.h"
#include "core/state/CommSession.h"
#include "kit/CommCombos.h"
#include "kit/Kept.h"
#include "kit/doc/QuickPicker.h"
#include "platform/DataGrid.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyedCombo.h"
#include "platform/Prompt.h"

TF_Sjtxgl_Add* F_Sjtxgl_Add() { return Kept<TF_Sjtxgl_Add>::get(); }

namespace {
// Caption of the entry for everyone in comAdmin. The entry is selected by KeyedCombo::kAllKey, not
// by this text.
const QString kAllOperators = QStringLiteral("全体人员");
}  // namespace

ReminderForm::ReminderForm(QWidget* parent) : FormBase(parent) {
    FormBuilder ui(this);
    tname = ui.make<QLineEdit>("tname");
    tname->setMinimumWidth(260);
    btnGoods = ui.make<QPushButton>("btnGoods");
    btnGoods->setText(QStringLiteral("…"));
    btnGoods->setAutoDefault(false);
    btnGoods->setFixedWidth(32);
    ui.row(QStringLiteral("提醒商品："), tname, btnGoods);
    pnlGoods = new QuickPicker(this);
    pnlGoods->setObjectName(QStringLiteral("pnlGoods"));
    pnlGoods->setMinimumSize(560, 220);
    // Goods with g_jy other than 0 and the number 00000000 are not offered. g_jm has no column but
    // is named in the last list, so it has to stay in the SELECT.
    pnlGoods->setSource(
        QStringLiteral("SELECT id, g_sn, g_name, g_jm, dw_name, gg_name, color_name, g_sccs FROM jxc_goods "
                       "WHERE g_jy = 0 AND g_sn <> '00000000' ORDER BY g_sn"),
        {},
        {GridColumn::hidden(QStringLiteral("id")),
         GridColumn::text(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90),
         GridColumn::text(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150),
         GridColumn::text(QStringLiteral("dw_name"), QStringLiteral("单位"), 50),
         GridColumn::text(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80),
         GridColumn::text(QStringLiteral("color_name"), QStringLiteral("颜色"), 60),
         GridColumn::text(QStringLiteral("g_sccs"), QStringLiteral("生产厂商"), 110)},
        {QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn")});
    ui.add(pnlGoods);

    auto* group = new QGroupBox(QStringLiteral("提醒设置"), this);
    auto* inner = new QWidget(group);
    FormBuilder fields(inner);
    tnote = fields.make<QLineEdit>("tnote");
    tnote->setMinimumWidth(300);
    comTxfs = fields.make<QComboBox>("comTxfs");
    // The order is stored data: index plus one is saved as tx_fs, so moving an entry would change
    // the meaning of existing reminders.
    comTxfs->addItems({QStringLiteral("提醒一次"), QStringLiteral("每日提醒"), QStringLiteral("每周提醒"),
                       QStringLiteral("每月提醒")});
    comAdmin = fields.make<QComboBox>("comAdmin");
    fields.row(QStringLiteral("提醒内容："), tnote);
    fields.row(QStringLiteral("提醒方式："), comTxfs);
    fields.row(QStringLiteral("提醒对象："), comAdmin);

    // One panel per kind; the daily kind has none.
    pnlTime = fields.make<QStackedWidget>("pnlTime");
    auto* onePanel = new QWidget(pnlTime);
    auto* oneRow = new QHBoxLayout(onePanel);
    oneRow->setContentsMargins(0, 0, 0, 0);
    tdate = new QDateEdit(onePanel);
    tdate->setObjectName(QStringLiteral("tdate"));
    tdate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    tdate->setCalendarPopup(true);
    oneRow->addWidget(tdate);
    oneRow->addStretch();
    auto* dailyPanel = new QWidget(pnlTime);
    auto* weekPanel = new QWidget(pnlTime);
    auto* weekRow = new QHBoxLayout(weekPanel);
    weekRow->setContentsMargins(0, 0, 0, 0);
    // Monday comes first, so chk[0] is 周一 and matches weekdays[0] in timeText and showTime.
    const char* days[] = {"周一", "周二", "周三", "周四", "周五", "周六", "周日"};
    for (int d = 0; d < 7; ++d) {
        chk[d] = new QCheckBox(QString::fromUtf8(days[d]), weekPanel);
        chk[d]->setObjectName(QStringLiteral("chk%1").arg(d + 1));
        weekRow->addWidget(chk[d]);
    }
    weekRow->addStretch();
    auto* monthPanel = new QWidget(pnlTime);
    auto* monthRow = new QHBoxLayout(monthPanel);
    monthRow->setContentsMargins(0, 0, 0, 0);
    comYue = new QComboBox(monthPanel);
    comYue->setObjectName(QStringLiteral("comYue"));
    // Two digits with a leading zero, so day 3 reads 03日. It stands at index 2, hence the plus one
    // and minus one wherever the day is read or set.
    for (int d = 1; d <= 31; ++d) comYue->addItem(QStringLiteral("%1日").arg(d, 2, 10, QLatin1Char('0')));
    monthRow->addWidget(comYue);
    monthRow->addStretch();
    // Added in the order of the comTxfs entries, because the index of the combo is used directly
    // as the index of the panel.
    for (QWidget* p : {onePanel, dailyPanel, weekPanel, monthPanel}) pnlTime->addWidget(p);
    // The daily kind has no time: its panel is empty and the caption goes with it.
    QLabel* timeCaption = fields.row(QStringLiteral("提醒时间："), pnlTime);
    auto* box = new QVBoxLayout(group);
    box->addWidget(inner);
    ui.add(group);

    btnOK = ui.button("btnOK", QStringLiteral("确定(F5)"));
    btnCancel = ui.button("btnCancel", QStringLiteral("退出(Esc)"));
    ui.fixedSize();

    Guarded::connect(comTxfs, &QComboBox::currentIndexChanged, this, [this, timeCaption](int index) {
        // An empty selection gives -1, which qMax turns into the first panel. Index 2, 每周提醒, shows
        // the weekday boxes.
        pnlTime->setCurrentIndex(qMax(0, index));
        timeCaption->setVisible(index + 1 != static_cast<int>(Comm::ReminderKind::Daily));
    });
    // textEdited comes from the user's typing and not from setText, so takeGoods and FormActivate
    // can write the name without starting a search.
    Guarded::connect(tname, &QLineEdit::textEdited, this,
                     [this](const QString& text) { pnlGoods->search(text); });
    Guarded::connect(btnGoods, &QPushButton::clicked, this, [this] { pnlGoods->search(tname->text()); });
    Guarded::connect(pnlGoods, &QuickPicker::picked, this, &ReminderForm::takeGoods);
    Guarded::connect(btnOK, &QPushButton::clicked, this, &ReminderForm::btnOKClick);
    // Calls done directly and so goes round the reject override below: the button closes the form
    // at once, where Esc is offered to the picker first.
    Guarded::connect(btnCancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

void ReminderForm::onSaveKey() {
    // The picker has first claim on F5; the form saves only when handleSave returns false.
    if (!pnlGoods->handleSave()) btnOKClick();
}

void ReminderForm::reject() {
    // Esc is offered to the picker first in the same way, so that leaving the goods list need not
    // close the form.
    if (!pnlGoods->handleExit()) FormBase::reject();
}

void ReminderForm::takeGoods(int row) {
    // Number and name are read from the same picked row. btnOKClick tests this number, not the
    // text in tname.
    goodsSn = pnlGoods->grid->value(row, QStringLiteral("g_sn")).toString();
    tname->setText(pnlGoods->grid->value(row, QStringLiteral("g_name")).toString());
}

int ReminderForm::kind() const { return comTxfs->currentIndex() + 1; }

// Gathers the date, the weekdays and the day of the month together, whatever panel is showing, and
// leaves it to ReminderTimeText to form the text for the current kind.
QString ReminderForm::timeText() const {
    Comm::ReminderTime t;
    t.date = tdate->date();
    for (int d = 0; d < 7; ++d) t.weekdays[d] = chk[d]->isChecked();
    t.monthDay = comYue->currentIndex() + 1;
    return Comm::ReminderTimeText(kind(), t);
}

void ReminderForm::showTime(int kind, const QString& txSj) {
    // Starts from what the fields show now, so that any part ReadReminderTime leaves alone keeps
    // its present value when t is written back.
    Comm::ReminderTime t;
    t.date = tdate->date();
    for (int d = 0; d < 7; ++d) t.weekdays[d] = chk[d]->isChecked();
    t.monthDay = comYue->currentIndex() + 1;
    Comm::ReadReminderTime(kind, txSj, t);
    // A stored kind outside 1 to 4 is drawn to the nearest end: 0 gives index 0 and 9 gives index
    // 3.
    comTxfs->setCurrentIndex(qBound(1, kind, 4) - 1);
    tdate->setDate(t.date);
    for (int d = 0; d < 7; ++d) chk[d]->setChecked(t.weekdays[d]);
    comYue->setCurrentIndex(t.monthDay - 1);
}

void ReminderForm::fillTargets() {
    Comm::FillKeyedComboWhereAll(comAdmin, QStringLiteral("jxc_admin"), QStringLiteral("a_name"),
                                 QStringLiteral("a_sn"), QStringLiteral("id"), {}, kAllOperators);
}

void ReminderForm::btnOKClick() {
    // Each failed check returns with the form still open and the entries kept.
    if (goodsSn.trimmed().isEmpty()) {
        Prompt::Info(QStringLiteral("提醒商品必须填写！"));
        return;
    }
    if (tnote->text().trimmed().isEmpty()) {
        Prompt::Info(QStringLiteral("提醒内容必须填写！"));
        return;
    }
    // Saved before the form closes; an exception from saveValue skips accept() and leaves the form
    // open.
    saveValue();
    accept();
}

TF_Sjtxgl_Add::TF_Sjtxgl_Add(QWidget* parent) : ReminderForm(parent) {
    setObjectName(QStringLiteral("F_Sjtxgl_Add"));
    setWindowTitle(QStringLiteral("添加商品提醒"));
}

void TF_Sjtxgl_Add::FormActivate() {
    // The weekdays and the day of the month keep what the last reminder used.
    comTxfs->setCurrentIndex(0);
    // The combo sends no signal when it already stands at 0, so the panel is set directly as well.
    pnlTime->setCurrentIndex(0);
    goodsSn.clear();
    tname->clear();
    tnote->clear();
    pnlGoods->hide();
    tdate->setDate(Comm::Clock::today());
    // Filled anew at each opening and before selectKey, which needs the entries in place.
    fillTargets();
    KeyedCombo::selectKey(comAdmin, KeyedCombo::kAllKey);
    tname->setFocus();
}

void TF_Sjtxgl_Add::saveValue() {
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_tx (g_sn, tx_dx, tx_fs, a_name, tx_note, tx_sj, tx_lb, tx_tjsj) "
                       "VALUES (?, ?, ?, ?, ?, ?, 0, ?)"),
        {goodsSn.trimmed(), KeyedCombo::currentKey(comAdmin), kind(), Comm::adminName,
         Comm::SanitizeInputKeepMath(tnote->text().trimmed()), timeText(), Comm::Clock::todayText()});
}

#include "moc_Sjtxgl_Add.cpp"
