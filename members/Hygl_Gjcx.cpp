/*
 * Builds an SQL condition for the member search out of a form of optional filters. The constructor
 * ties every tick box to its inputs, so that ticking enables them. FormActivate has to run before
 * each showing: it withdraws the previous confirmation, disables the inputs and sets the defaults.
 * OK turns the ticked filters into fragments with ? placeholders and collects the bound values in
 * the same order. Both end up in one ExtraConditions, which the caller reads after checking the
 * confirmation flag.
 */
#include "members/Hygl_Gjcx.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

#include "core/database/CommSanitize.h"
#include "core/state/CommClock.h"
#include "kit/CommCombos.h"
#include "kit/Kept.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyFilter.h"
#include "platform/KeyedCombo.h"
#include "platform/NumberEdit.h"

namespace {

// One format serves both the display and the bound parameters. With the year first and zero
// padding, even a plain text comparison keeps date order.
const QString kFilterDay = QStringLiteral("yyyy-MM-dd");

// The captions double as SQL: btnOKClick copies the selected one into the statement. Each entry
// must therefore be a valid comparison operator, and the box must not become editable.
QComboBox* operatorBox(FormBuilder& ui, const char* name) {
    auto* box = ui.make<QComboBox>(name);
    box->addItems({QStringLiteral("="), QStringLiteral(">"), QStringLiteral("<")});
    return box;
}

// The length counts characters, so 5 without decimals leaves room for points up to 99999.
NumberEdit* figure(FormBuilder& ui, const char* name, int decimals, int length) {
    auto* edit = ui.make<NumberEdit>(name);
    edit->setDecimals(decimals);
    edit->setMaxLength(length);
    return edit;
}

QDateEdit* day(FormBuilder& ui, const char* name) {
    auto* edit = ui.make<QDateEdit>(name);
    edit->setDisplayFormat(kFilterDay);
    edit->setCalendarPopup(true);
    return edit;
}

}  // namespace

TF_Hygl_Gjcx::TF_Hygl_Gjcx(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Hygl_Gjcx"));
    setWindowTitle(QStringLiteral("高级查询"));
    FormBuilder ui(this);
    FormGrid g = ui.grid(3);
    const auto check = [&ui](const char* name, const QString& caption) {
        auto* box = ui.make<QCheckBox>(name);
        box->setText(caption);
        return box;
    };
    chkYh = check("chkYh", QStringLiteral("优惠方式"));
    comYh = ui.make<QComboBox>("comYh");
    g.span(chkYh);
    g.span(comYh, 2);
    chkJf = check("chkJf", QStringLiteral("会员积分"));
    comJf = operatorBox(ui, "comJf");
    tJf = figure(ui, "tJf", 0, 5);
    chkXf = check("chkXf", QStringLiteral("累计消费"));
    comXf = operatorBox(ui, "comXf");
    tXf = figure(ui, "tXf", 2, 7);
    chkZh = check("chkZh", QStringLiteral("卡内金额"));
    comZh = operatorBox(ui, "comZh");
    tZh = figure(ui, "tZh", 2, 7);
    // These tuples only lay out the rows; which inputs a box enables is decided by the table
    // further down, so a new filter needs an entry in both.
    for (auto [box, op, value] :
         {std::tuple{chkJf, comJf, tJf}, std::tuple{chkXf, comXf, tXf}, std::tuple{chkZh, comZh, tZh}}) {
        g.span(box);
        g.span(op);
        g.span(value);
    }
    chkSr = check("chkSr", QStringLiteral("出生日期"));
    dateSr1 = day(ui, "dateSr1");
    dateSr2 = day(ui, "dateSr2");
    chkJr = check("chkJr", QStringLiteral("加入日期"));
    dateJr1 = day(ui, "dateJr1");
    dateJr2 = day(ui, "dateJr2");
    chkDq = check("chkDq", QStringLiteral("失效日期"));
    dateDq1 = day(ui, "dateDq1");
    dateDq2 = day(ui, "dateDq2");
    for (auto [box, from, to] : {std::tuple{chkSr, dateSr1, dateSr2}, std::tuple{chkJr, dateJr1, dateJr2},
                                 std::tuple{chkDq, dateDq1, dateDq2}}) {
        g.span(box);
        g.span(from);
        g.pair(QStringLiteral("至"), to);
    }
    chkZj = check("chkZj", QStringLiteral("证件号码"));
    tZjhm = ui.make<QLineEdit>("tZjhm");
    chkDz = check("chkDz", QStringLiteral("联系地址"));
    tAddress = ui.make<QLineEdit>("tAddress");
    for (auto [box, text] : {std::pair{chkZj, tZjhm}, std::pair{chkDz, tAddress}}) {
        KeyFilter::Install(text);
        g.span(box);
        g.span(text, 2);
    }
    // The object name is comZt although the field is comStatus; a lookup by object name has to use
    // the former.
    comStatus = ui.make<QComboBox>("comZt");
    // btnOKClick reads this choice by position, so the order of the entries is part of the query
    // logic.
    comStatus->addItems({QStringLiteral("全部"), QStringLiteral("可用"), QStringLiteral("不可用")});
    g.pair(QStringLiteral("会员状态："), comStatus);
    btnOK = ui.button("btnOK", QStringLiteral("确定"));
    btnCancel = ui.button("btnCancel", QStringLiteral("取消"));
    ui.fixedSize();

    const std::vector<std::pair<QCheckBox*, std::vector<QWidget*>>> inputs = {{chkYh, {comYh}},
                                                                              {chkJf, {comJf, tJf}},
                                                                              {chkXf, {comXf, tXf}},
                                                                              {chkZh, {comZh, tZh}},
                                                                              {chkSr, {dateSr1, dateSr2}},
                                                                              {chkJr, {dateJr1, dateJr2}},
                                                                              {chkDq, {dateDq1, dateDq2}},
                                                                              {chkZj, {tZjhm}},
                                                                              {chkDz, {tAddress}}};
    // The lambda keeps its own copy of the widget list, because the table is local and gone when
    // the constructor returns. The widgets themselves live as long as the dialog.
    for (const auto& [box, widgets] : inputs)
        connect(box, &QCheckBox::toggled, this, [widgets = widgets](bool on) {
            for (QWidget* w : widgets) w->setEnabled(on);
        });
    Guarded::connect(btnOK, &QPushButton::clicked, this, &TF_Hygl_Gjcx::btnOKClick);
    Guarded::connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Hygl_Gjcx::FormActivate() {
    // Reset first, so that a cancelled dialog does not pass for a confirmed one. The old
    // conditions stay in place until the next OK.
    m_confirmed = false;
    // QCheckBox emits toggled only on a change; a box that is already clear would leave its inputs
    // enabled.
    for (QCheckBox* box : {chkYh, chkJf, chkXf, chkZh, chkSr, chkJr, chkDq, chkZj, chkDz}) {
        box->setChecked(true);  // so that the unticking below disables the inputs in every case
        box->setChecked(false);
    }
    Comm::FillKeyedCombo(comYh, QStringLiteral("jxc_hyyh"), QStringLiteral("hh_name"),
                         QStringLiteral("hh_sn"), QStringLiteral("id"), QString());
    comYh->setCurrentIndex(0);
    for (QComboBox* op : {comJf, comXf, comZh}) op->setCurrentIndex(0);
    for (NumberEdit* n : {tJf, tXf, tZh}) n->setValue(0);
    const QDate today = Comm::Clock::today();
    // 360 months make the default birth range the last thirty years up to today. The joining range
    // is today alone, and the expiry range runs from today to three days ahead, both ends
    // included.
    dateSr1->setDate(today.addMonths(-360));
    dateSr2->setDate(today);
    dateJr1->setDate(today);
    dateJr2->setDate(today);
    dateDq1->setDate(today);
    dateDq2->setDate(today.addDays(3));
    tZjhm->clear();
    tAddress->clear();
    comStatus->setCurrentIndex(0);
}

// Every fragment with placeholders must append its values at the same step, since they are bound
// by position. The column names are literals from this method; what the user enters in the fields
// goes into the parameters.
void TF_Hygl_Gjcx::btnOKClick() {
    QStringList where;
    Members::ExtraConditions c;
    if (chkYh->isChecked()) {
        where << QStringLiteral("m.hh_sn = ?");
        c.params << KeyedCombo::currentKey(comYh);
    }
    // The operator comes from a fixed list, never from typing.
    const auto compare = [&](QCheckBox* box, QComboBox* op, NumberEdit* value, const char* column) {
        // Points ticked with ">" and 100 give "COALESCE(m.hy_jf, 0) > ?" with 100 bound. A member
        // whose column is NULL counts as 0 and so matches "<" 100.
        if (!box->isChecked()) return;
        where << QStringLiteral("COALESCE(m.%1, 0) %2 ?").arg(QString::fromLatin1(column), op->currentText());
        c.params << value->value();
    };
    compare(chkJf, comJf, tJf, "hy_jf");
    compare(chkXf, comXf, tXf, "hy_zje");
    compare(chkZh, comZh, tZh, "hy_zhje");
    // Both ends belong to the range. A NULL date matches no range, and a start after the end finds
    // nobody.
    const auto between = [&](QCheckBox* box, QDateEdit* from, QDateEdit* to, const char* column) {
        if (!box->isChecked()) return;
        where << QStringLiteral("m.%1 >= ? AND m.%1 <= ?").arg(QString::fromLatin1(column));
        c.params << from->date().toString(kFilterDay) << to->date().toString(kFilterDay);
    };
    between(chkSr, dateSr1, dateSr2, "hy_sr");
    between(chkJr, dateJr1, dateJr2, "hy_jrrq");
    between(chkDq, dateDq1, dateDq2, "hy_dqrq");
    // The fragment and its parameter both come from DBO::Dialect and belong together; replacing
    // one of them alone would break the match.
    const auto contains = [&](QCheckBox* box, QLineEdit* text, const char* column) {
        if (!box->isChecked()) return;
        where << DBO::Dialect::ContainsCI(
            QStringLiteral("COALESCE(m.%1, '')").arg(QString::fromLatin1(column)));
        c.params << DBO::Dialect::ContainsParam(Comm::SanitizeInput(text->text().trimmed()));
    };
    contains(chkZj, tZjhm, "hy_zjhm");
    contains(chkDz, tAddress, "hy_address");
    // The first entry adds no condition. A NULL status counts as not usable, so the two other
    // entries together cover NULL, 0 and 1.
    if (comStatus->currentIndex() == 1) where << QStringLiteral("m.hy_status = 1");
    if (comStatus->currentIndex() == 2) where << QStringLiteral("COALESCE(m.hy_status, 0) = 0");
    // All filters must hold at once. With nothing ticked and the first status chosen, the
    // condition and the parameter list are both empty, yet the dialog still counts as confirmed.
    c.where = where.join(QStringLiteral(" AND "));
    // Stored only when complete, and before accept() hands control back to the caller; an
    // exception further up leaves the former answer and the flag untouched.
    m_conditions = c;
    m_confirmed = true;
    accept();
}

TF_Hygl_Gjcx* F_Hygl_Gjcx() { return Kept<TF_Hygl_Gjcx>::get(); }

#include "moc_Hygl_Gjcx.cpp"
