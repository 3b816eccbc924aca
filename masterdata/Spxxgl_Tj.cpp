/*
 * Changes the prices of one goods item: purchase and sale price, discount, and optional special
 * prices with an optional period. Activation takes the goods code from Comm::argGoodsSn, resets
 * the widgets and then lays the stored special price state over them. Saving gathers the widgets
 * into a PriceState through entered(), checks it, has a sentence describing the change built
 * against the stored state, and passes both to MasterData::SavePrices. Per-item discounts open in
 * a separate dialog that receives the goods code through a shared argument.
 */
#include "masterdata/Spxxgl_Tj.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>

#include "core/database/CommNumbers.h"
#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommSession.h"
#include "kit/Kept.h"
#include "masterdata/Spxxgl_Dxdz.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/Modal.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

namespace {

const QString kPricePattern = QStringLiteral("￥,0.00;￥-,0.00");
// The day and time formats, joined by a space, are used both to parse the stored period in
// FormActivate and to write it in entered(). Changing one side alone would make stored periods
// unreadable here.
const QString kDayFormat = QStringLiteral("yyyy-MM-dd");
const QString kTimeFormat = QStringLiteral("HH:mm:ss");

// The width goes to setMaxLength: 4 has room for a discount such as 0.95, 9 for a price such as
// 999999.99.
NumberEdit* priceEdit(QWidget* parent, const char* name, const QString& pattern, int width) {
    auto* e = new NumberEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setDecimals(2);
    e->setMaxLength(width);
    e->setDisplayPattern(pattern);
    return e;
}

// Without a second widget the first one spans columns 1 and 2, so its right edge lines up with
// rows that hold two. The label's parent comes from the layout, which must therefore already sit
// on its group box.
void addRow(QGridLayout* g, int row, const QString& caption, QWidget* a, QWidget* b = nullptr) {
    g->addWidget(new QLabel(caption, g->parentWidget()), row, 0, Qt::AlignRight | Qt::AlignVCenter);
    g->addWidget(a, row, 1, 1, b ? 1 : 2);
    if (b) g->addWidget(b, row, 2);
}

}  // namespace

TF_Spxxgl_Tj::TF_Spxxgl_Tj(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Spxxgl_Tj"));
    setWindowTitle(QStringLiteral("调价管理"));
    FormBuilder ui(this);

    auto* info = new QGroupBox(QStringLiteral("商品信息"), this);
    auto* gi = new QGridLayout(info);
    g_sn = new QLineEdit(info);
    g_sn->setObjectName(QStringLiteral("g_sn"));
    g_name = new QLineEdit(info);
    g_name->setObjectName(QStringLiteral("g_name"));
    g_jj = priceEdit(info, "g_jj", kPricePattern, 9);
    g_sj = priceEdit(info, "g_sj", kPricePattern, 9);
    g_dzll = priceEdit(info, "g_dzll", QStringLiteral("0.00;0.00"), 4);
    chkJy = new QCheckBox(QStringLiteral("该商品停止使用"), info);
    chkJy->setObjectName(QStringLiteral("chkJy"));
    addRow(gi, 0, QStringLiteral("商品编号："), g_sn);
    addRow(gi, 1, QStringLiteral("商品名称："), g_name);
    addRow(gi, 2, QStringLiteral("商品进价："), g_jj);
    addRow(gi, 3, QStringLiteral("商品售价："), g_sj);
    addRow(gi, 4, QStringLiteral("商品折扣："), g_dzll,
           new QLabel(QStringLiteral("0.9为9折,1为不打折"), info));
    gi->addWidget(chkJy, 5, 1, 1, 2);
    ui.add(info);

    auto* special = new QGroupBox(this);
    auto* gs = new QGridLayout(special);
    chkTjsp = new QCheckBox(QStringLiteral("该商品是特价商品"), special);
    chkTjsp->setObjectName(QStringLiteral("chkTjsp"));
    g_tj = priceEdit(special, "g_tj", kPricePattern, 9);
    g_hyj = priceEdit(special, "g_hyj", kPricePattern, 9);
    chkTjqx = new QCheckBox(QStringLiteral("该商品有特价期限"), special);
    chkTjqx->setObjectName(QStringLiteral("chkTjqx"));
    auto date = [special](const char* name) {
        auto* d = new QDateEdit(special);
        d->setObjectName(QString::fromLatin1(name));
        d->setDisplayFormat(kDayFormat);
        d->setCalendarPopup(true);
        return d;
    };
    auto time = [special](const char* name) {
        auto* t = new QTimeEdit(special);
        t->setObjectName(QString::fromLatin1(name));
        t->setDisplayFormat(QStringLiteral("HH:mm"));
        return t;
    };
    g_ks = date("g_ks");
    g_kstime = time("g_kstime");
    g_js = date("g_js");
    g_jstime = time("g_jstime");
    gs->addWidget(chkTjsp, 0, 0, 1, 3);
    addRow(gs, 1, QStringLiteral("普通特价："), g_tj);
    addRow(gs, 2, QStringLiteral("会员特价："), g_hyj);
    gs->addWidget(chkTjqx, 3, 0, 1, 3);
    addRow(gs, 4, QStringLiteral("期限从："), g_ks, g_kstime);
    addRow(gs, 5, QStringLiteral("至："), g_js, g_jstime);
    ui.add(special);

    auto* items = new QGroupBox(QStringLiteral("单项打折"), this);
    auto* gd = new QGridLayout(items);
    auto* note =
        new QLabel(QStringLiteral("如果上面的调价不能满足您的要求，可以进行单项打折：\n"
                                  "单项打折是对目前商品折扣体系的一个补充：通过设置商品的单项折扣，\n"
                                  "可以实现相同级别的顾客消费不同商品时打不同的折扣！"),
                   items);
    note->setStyleSheet(QStringLiteral("color: red;"));
    gd->addWidget(note, 0, 0);
    btnDxdz = new QPushButton(QStringLiteral("单项打折(F3)"), items);
    btnDxdz->setObjectName(QStringLiteral("btnDxdz"));
    // A push button in a dialog is auto-default unless told otherwise, and Enter could then open
    // the discount dialog while the user is typing a price.
    btnDxdz->setAutoDefault(false);
    gd->addWidget(btnDxdz, 1, 0, Qt::AlignRight);
    ui.add(items);

    Guarded::connect(ui.button("btnOK", QStringLiteral("保存(F5)")), &QPushButton::clicked, this,
                     &TF_Spxxgl_Tj::btnSaveClick);
    Guarded::connect(ui.button("btnExit", QStringLiteral("退出(Esc)")), &QPushButton::clicked, this,
                     [this] { reject(); });
    Guarded::connect(btnDxdz, &QPushButton::clicked, this, &TF_Spxxgl_Tj::btnDxdzClick);
    Guarded::connect(chkTjsp, &QCheckBox::clicked, this, &TF_Spxxgl_Tj::chkTjspClick);
    Guarded::connect(chkTjqx, &QCheckBox::clicked, this, &TF_Spxxgl_Tj::chkTjqxClick);
    ui.fixedSize();
}

void TF_Spxxgl_Tj::enablePeriod(bool on) {
    // The casts give the braced list one element type; date and time edits are different classes,
    // and the loop could not deduce a type from the mix.
    for (QWidget* w : {static_cast<QWidget*>(g_ks), static_cast<QWidget*>(g_kstime),
                       static_cast<QWidget*>(g_js), static_cast<QWidget*>(g_jstime)})
        w->setEnabled(on);
}

void TF_Spxxgl_Tj::FormActivate() {
    // btnSaveClick hands argSource to PriceChangeSentence, so it is emptied here to keep a value
    // left from earlier out of this change's sentence.
    Comm::argSource.clear();
    // If no state is found a default PriceState stands in, so the lines below need no separate
    // case. It is kept as the fallback for the second read in btnSaveClick.
    m_stored = MasterData::ReadPriceState(Comm::argGoodsSn).value_or(MasterData::PriceState{});
    const DBO::Rows r = DBO::OpenSelectSql(
        QStringLiteral("SELECT g_sn, g_name FROM jxc_goods WHERE g_sn = ?"), {Comm::argGoodsSn});
    g_sn->setText(r.isEmpty() ? QString() : r.text(0, "g_sn"));
    g_name->setText(r.isEmpty() ? QString() : r.text(0, "g_name"));
    g_jj->setValue(m_stored.jj);
    g_sj->setValue(m_stored.sj);
    g_dzll->setValue(m_stored.dzll);
    chkJy->setChecked(false);
    // The special price part is first put into its "off" state, because the dialog may still show
    // the goods of an earlier opening. Stored values are laid over it only where their flags are
    // set.
    chkTjsp->setChecked(false);
    g_tj->setValue(0);
    g_hyj->setValue(0);
    g_tj->setEnabled(false);
    g_hyj->setEnabled(false);
    chkTjqx->setChecked(false);
    chkTjqx->setEnabled(false);
    g_ks->setDate(Comm::Clock::today());
    g_js->setDate(Comm::Clock::today());
    // The default period covers today, from 00:00 to 23:59. It also stays in place for a stored
    // start or end that does not parse.
    g_kstime->setTime(QTime(0, 0));
    g_jstime->setTime(QTime(23, 59));
    enablePeriod(false);
    if (m_stored.tjsp) {
        // setChecked does not emit clicked, so chkTjspClick does not run here and cannot replace
        // the stored special prices with the sale price.
        chkTjsp->setChecked(true);
        g_tj->setEnabled(true);
        g_hyj->setEnabled(true);
        g_tj->setValue(m_stored.tj);
        g_hyj->setValue(m_stored.hyj);
        chkTjqx->setEnabled(true);
        if (m_stored.tjqx) {
            chkTjqx->setChecked(true);
            enablePeriod(true);
            const QDateTime ks =
                QDateTime::fromString(m_stored.ks, kDayFormat + QLatin1Char(' ') + kTimeFormat);
            const QDateTime js =
                QDateTime::fromString(m_stored.js, kDayFormat + QLatin1Char(' ') + kTimeFormat);
            // Start and end are tested separately, so one unreadable value does not discard the
            // other.
            if (ks.isValid()) {
                g_ks->setDate(ks.date());
                g_kstime->setTime(ks.time());
            }
            if (js.isValid()) {
                g_js->setDate(js.date());
                g_jstime->setTime(js.time());
            }
        }
    }
}

// Runs on user clicks only. Switching on proposes the current sale price for both special prices,
// so a sale price of 20.00 gives 20.00 and 20.00 to lower from; switching off sets both to 0.
void TF_Spxxgl_Tj::chkTjspClick() {
    const bool on = chkTjsp->isChecked();
    g_tj->setEnabled(on);
    g_hyj->setEnabled(on);
    if (on) {
        chkTjqx->setEnabled(true);
        enablePeriod(false);
        g_tj->setValue(g_sj->value());
        g_hyj->setValue(g_sj->value());
    } else {
        g_tj->setValue(0);
        g_hyj->setValue(0);
    }
}

void TF_Spxxgl_Tj::chkTjqxClick() { enablePeriod(chkTjqx->isChecked()); }

// Collects the widgets into the state to be saved, with amounts rounded to two decimals. The
// checks in btnSaveClick therefore judge the same rounded values that are stored.
MasterData::PriceState TF_Spxxgl_Tj::entered() const {
    MasterData::PriceState e;
    e.jj = Comm::RoundAmount(g_jj->value(), 2);
    e.sj = Comm::RoundAmount(g_sj->value(), 2);
    e.dzll = Comm::RoundAmount(g_dzll->value(), 2);
    e.jy = chkJy->isChecked();
    e.tjsp = chkTjsp->isChecked();
    // Without the special price flag both prices are forced to 0, whatever the edits hold.
    e.tj = e.tjsp ? Comm::RoundAmount(g_tj->value(), 2) : 0;
    e.hyj = e.tjsp ? Comm::RoundAmount(g_hyj->value(), 2) : 0;
    e.tjqx = chkTjqx->isChecked();
    if (e.tjqx) {
        // The edits show hours and minutes, while the stored text carries seconds too: an end of
        // 23:59 is written as 23:59:00.
        e.ks = g_ks->date().toString(kDayFormat) + QLatin1Char(' ') + g_kstime->time().toString(kTimeFormat);
        e.js = g_js->date().toString(kDayFormat) + QLatin1Char(' ') + g_jstime->time().toString(kTimeFormat);
    }
    return e;
}

void TF_Spxxgl_Tj::btnSaveClick() {
    const MasterData::PriceState e = entered();
    // The discount is a factor, 0.9 for ten percent off and 1 for none, so 0 would make the goods
    // free.
    if (e.dzll <= 0) {
        Prompt::Info(QStringLiteral("商品折扣必须大于0！"));
        return;
    }
    // One positive special price is enough: 8.00 with a member price of 0 passes, 0 with 0 is
    // refused. Goods without the flag skip the check, as entered() has set both prices to 0.
    if (e.tjsp && e.tj <= 0 && e.hyj <= 0) {
        Prompt::Info(QStringLiteral("商品特价不能为0或负数！"));
        return;
    }
    // The stored state the sentence compares with is read now, not when the dialog opened.
    const MasterData::PriceState stored = MasterData::ReadPriceState(g_sn->text()).value_or(m_stored);
    // Built before SavePrices, which receives the finished sentence together with the new state
    // and the current admin's name.
    const QString sentence = MasterData::PriceChangeSentence(stored, e, Comm::argSource);
    MasterData::SavePrices(g_sn->text(), e, sentence, Comm::adminName);
    accept();
}

void TF_Spxxgl_Tj::btnDxdzClick() {
    // The guard is a named local so that it lives until Show returns; an unnamed temporary would
    // be destroyed before the discount dialog opens.
    Comm::ArgGuard args(Comm::argGhsSn, g_sn->text());
    Modal::Show(*F_Spxxgl_Dxdz());
}

TF_Spxxgl_Tj* F_Spxxgl_Tj() { return Kept<TF_Spxxgl_Tj>::get(); }

#include "moc_Spxxgl_Tj.cpp"
