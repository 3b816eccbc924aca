/*
 * Hands over a cashier's shift: counts its figures, stores them with the amount paid in and prints
 * the slip; a second tab lists earlier hand-overs and shows their slips again. The till sets the
 * start with setShiftStart before showing, then FormActivate sets the end to the current time and
 * has btnJbtjClick count. The figures live in the texts of figureLabels: the count fills them and
 * btnOKClick stores what they show. Slips are produced from the stored row's id, for a new
 * hand-over and an old one alike.
 */
#include "terminal/Posxs_Hb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimeEdit>

#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommSession.h"
#include "kit/CommCombos.h"
#include "kit/GridExport.h"
#include "kit/Kept.h"
#include "kit/PeriodMenu.h"
#include "kit/SqlRowModel.h"
#include "kit/report/Report.h"
#include "platform/DataGrid.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyedCombo.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"
#include "terminal/PosHandOver.h"

namespace {

// Serves both as the combo's entry and as the mark btnSearch1Click compares with, so the two
// places have to share this one text.
const QString kAllOperators = QStringLiteral("所有操作员");
const QString kShiftMoney = QStringLiteral(",0.00;-,0.00");

}  // namespace

TF_Posxs_Hb* F_Posxs_Hb() { return Kept<TF_Posxs_Hb>::get(); }

// Builds both tabs once. Values that belong to a shift are set by setShiftStart and FormActivate,
// as the form is kept between showings.
TF_Posxs_Hb::TF_Posxs_Hb(QWidget* parent) : FormBase(parent), m_report(std::make_unique<Report>()) {
    setObjectName(QStringLiteral("TF_Posxs_Hb"));
    setWindowTitle(QStringLiteral("交班小票"));
    FormBuilder ui(this);
    cxPage = ui.tabs("cxPage");

    // ---- the shift ----
    FormBuilder shift = ui.page(cxPage, "TabSheet1", QStringLiteral("当前交班信息"));
    FormGrid head = shift.grid(1);
    aname = shift.make<QLabel>("aname");
    head.pair(QStringLiteral("收  银  员："), aname);
    tsdate = shift.make<QDateEdit>("tsdate");
    tstime = shift.make<QTimeEdit>("tstime");
    tedate = shift.make<QDateEdit>("tedate");
    tetime = shift.make<QTimeEdit>("tetime");
    for (QDateEdit* d : {tsdate, tedate}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    for (QTimeEdit* t : {tstime, tetime}) t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    // The grid takes one widget per caption, so the four pickers and the word between them share a
    // container; the layout makes them its children.
    auto* period = new QWidget(this);
    auto* periodRow = new QHBoxLayout(period);
    periodRow->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : std::initializer_list<QWidget*>{tsdate, tstime, new QLabel(QStringLiteral("至"), this),
                                                      tedate, tetime})
        periodRow->addWidget(w);
    periodRow->addStretch();
    head.pair(QStringLiteral("当班时间："), period);
    auto* unit = shift.make<QLabel>("lUnit");
    unit->setText(QStringLiteral("单位：（元）"));
    head.pair(QString(), unit);

    // Lays out the entries first to last - 1 of kFigures. The table is cut in three: entries below
    // kFirstTopUp are sales, those from there up to kDue - 1 are top-ups, and kDue stands by
    // itself further down. A new entry within the first two ranges gets its label, its counted
    // text and its place in the stored row without further code here.
    const auto figureGrid = [this](FormBuilder& b, int first, int last) {
        FormGrid g = b.grid(3);
        for (int i = first; i < last; ++i) {
            auto* l = b.make<QLabel>(PosHandOver::kFigures[i].label);
            l->setMinimumWidth(90);
            // The figure's name is the key under which btnJbtjClick looks up the counted value and
            // btnOKClick stores it.
            figureLabels.insert(QString::fromLatin1(PosHandOver::kFigures[i].label), l);
            g.pair(QString::fromUtf8(PosHandOver::kFigures[i].caption), l);
        }
    };
    {
        FormBuilder sales = shift.group("grpSales", QStringLiteral("销售信息："));
        figureGrid(sales, 0, PosHandOver::kFirstTopUp);
    }
    {
        FormBuilder topUps = shift.group("grpTopUps", QStringLiteral("会员充值："));
        figureGrid(topUps, PosHandOver::kFirstTopUp, PosHandOver::kDue);
    }
    FormGrid pay = shift.grid(2);
    auto* due = shift.make<QLabel>(PosHandOver::kFigures[PosHandOver::kDue].label);
    due->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    // The amount due is shown apart in red but sits in the same map, so counting and storing treat
    // it like the other figures.
    figureLabels.insert(QString::fromLatin1(PosHandOver::kFigures[PosHandOver::kDue].label), due);
    pay.pair(QString::fromUtf8(PosHandOver::kFigures[PosHandOver::kDue].caption), due);
    tsjje = shift.make<NumberEdit>("tsjje");
    tsjje->setDecimals(2);
    tsjje->setMaxLength(14);
    tsjje->setMaximumWidth(180);
    pay.pair(QStringLiteral("实交款额："), tsjje);
    tnote = shift.make<QLineEdit>("tnote");
    tnote->setMaxLength(64);  // jb_note's width
    pay.pair(QStringLiteral("备注："), tnote, 2);
    cbPrint = shift.make<QCheckBox>("cbPrint");
    cbPrint->setText(QStringLiteral("打印交班小票(F4)"));
    // Set here and not in FormActivate, so the cashier's choice outlasts a showing for as long as
    // this form exists.
    cbPrint->setChecked(true);
    pay.bar(2).add(cbPrint);
    shift.stretch();
    QPushButton* btnJbtj = shift.button("btnJbtj", QStringLiteral("重新统计(F3)"));
    QPushButton* btnOK = shift.button("btnOK", QStringLiteral("确定交班(F5)"));
    QPushButton* btnExit = shift.button("btnExit", QStringLiteral("取消交班(Esc)"));

    // ---- earlier hand-overs ----
    FormBuilder history = ui.page(cxPage, "TabSheet2", QStringLiteral("历次交班记录"));
    FormBar filters = history.bar();
    tdate1 = history.make<QDateEdit>("tdate1");
    tdate2 = history.make<QDateEdit>("tdate2");
    btnPeriod = new PeriodButton(tdate1, tdate2, this);
    btnPeriod->setObjectName(QStringLiteral("btnPeriod"));
    filters.pair(QStringLiteral("交班时间："), tdate1);
    filters.pair(QStringLiteral("至"), tdate2);
    filters.add(btnPeriod);
    comAdmin = history.make<QComboBox>("comAdmin");
    comAdmin->setMinimumWidth(120);
    filters.pair(QStringLiteral("操作员："), comAdmin);
    QPushButton* btnSearch1 = filters.button("btnSearch1", QStringLiteral("查询(F2)"));
    filters.stretch();
    Q_Jbgl = new SqlRowModel(this);
    Q_Jbgl->setObjectName(QStringLiteral("Q_Jbgl"));
    cxGrid1 = history.make<DataGrid>("cxGrid1");
    const QString times = QStringLiteral("交班时间"), sales = QStringLiteral("销售信息"),
                  topUps = QStringLiteral("会员充值情况"), payment = QStringLiteral("交款情况");
    // Money columns share format and width, and differ in field, caption and the band they stand
    // under.
    const auto money = [](const char* field, const char* caption, const QString& band) {
        return GridColumn::number(QString::fromLatin1(field), QString::fromUtf8(caption), kShiftMoney, 80)
            .inBand(band);
    };
    // The field names are columns of jxc_poshb. btnSearch1Click reads them with SELECT *, so
    // showing another column of that table needs an entry here and no change to the query.
    cxGrid1->setColumns({
        GridColumn::text(QStringLiteral("jb_begintime"), QStringLiteral("开始时间"), 140)
            .count(QStringLiteral("记录数："))
            .inBand(times),
        GridColumn::text(QStringLiteral("jb_endtime"), QStringLiteral("结束时间"), 140).inBand(times),
        GridColumn::text(QStringLiteral("a_name"), QStringLiteral("收银员"), 80).inBand(times),
        money("jb_xjje", "现金", sales),
        money("jb_czkje", "储值卡", sales),
        money("jb_yhkje", "信用卡", sales),
        money("jb_djqje", "代金券", sales),
        money("jb_wxje", "微信", sales),
        money("jb_zfbje", "支付宝", sales),
        money("jb_xsje", "销售金额", sales).sum(),
        money("jb_mlje", "抹零", sales),
        money("jb_zlje", "找零", sales),
        money("jb_thje", "退货", sales),
        money("jb_rkje", "入款", sales),
        money("jb_ckje", "出款", sales),
        money("jb_xjje2", "现金", topUps),
        money("jb_yhkje2", "信用卡", topUps),
        money("jb_wxje2", "微信", topUps),
        money("jb_zfbje2", "支付宝", topUps),
        money("jb_xfje", "充值金额", topUps).sum(),
        money("jb_zlje2", "找零", topUps),
        money("jb_yjje", "应交款额", payment).sum(),
        money("jb_sjje", "实交款额", payment).sum(),
        GridColumn::text(QStringLiteral("jb_note"), QStringLiteral("备注"), 140).inBand(payment),
    });
    cxGrid1->setModel(Q_Jbgl);
    cxGrid1->setAutoWidth(false);  // many columns: they keep their widths and the grid scrolls
    // Stored hand-overs can be looked at but not edited.
    cxGrid1->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    history.add(cxGrid1, 1);
    QPushButton* btn_ChaKan = history.button("btn_ChaKan", QStringLiteral("查看单据"));
    QPushButton* btn_Export = history.button("btn_Export", QStringLiteral("导出"));
    QPushButton* btn_Exit = history.button("btn_Exit", QStringLiteral("退出"));
    resize(860, 540);

    Guarded::connect(btnJbtj, &QPushButton::clicked, this, &TF_Posxs_Hb::btnJbtjClick);
    Guarded::connect(btnOK, &QPushButton::clicked, this, &TF_Posxs_Hb::btnOKClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    Guarded::connect(btnSearch1, &QPushButton::clicked, this, &TF_Posxs_Hb::btnSearch1Click);
    // Picking a ready-made period searches at once; changing a date by hand waits for the button
    // or the query key.
    Guarded::connect(btnPeriod, &PeriodButton::chosen, this, &TF_Posxs_Hb::btnSearch1Click);
    Guarded::connect(btn_ChaKan, &QPushButton::clicked, this, &TF_Posxs_Hb::btn_ChaKanClick);
    Guarded::connect(btn_Export, &QPushButton::clicked, this, &TF_Posxs_Hb::btn_ExportClick);
    Guarded::connect(btn_Exit, &QPushButton::clicked, this, &QDialog::reject);
    Guarded::connect(cxPage, &QTabWidget::currentChanged, this, &TF_Posxs_Hb::cxPageChange);
}

TF_Posxs_Hb::~TF_Posxs_Hb() = default;

// A text that is empty or does not parse gives the current time, so the pickers show a valid start
// either way.
void TF_Posxs_Hb::setShiftStart(const QString& start) {
    // The pattern is 10 + 1 + 8 = 19 characters long; fractions of a second after it are cut off,
    // as fromString would reject them.
    const QDateTime at = QDateTime::fromString(start.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QDateTime shown = at.isValid() ? at : Comm::Clock::now();
    tsdate->setDate(shown.date());
    tstime->setTime(shown.time());
}

// The start pickers are left alone here, since setShiftStart has filled them already. The end has
// to be set before btnJbtjClick, which reads all the limits of the count from the pickers.
void TF_Posxs_Hb::FormActivate() {
    {
        // Going back to the first tab is no choice of the cashier, so currentChanged is held back
        // from cxPageChange.
        const QSignalBlocker quiet(cxPage);
        cxPage->setCurrentIndex(0);
    }
    aname->setText(Comm::adminName);
    const QDateTime now = Comm::Clock::now();
    tedate->setDate(now.date());
    tetime->setTime(now.time());
    const QDate today = now.date();
    // The history starts out with the current month, from its first day to today.
    tdate1->setDate(QDate(today.year(), today.month(), 1));
    tdate2->setDate(today);
    tnote->clear();
    btnJbtjClick();
    // An administrator can choose a single operator or all of them. Anyone else gets just the
    // entries with his own name, and as that text differs from kAllOperators, btnSearch1Click adds
    // the name condition to his query.
    if (Comm::session.isAdministrator()) {
        Comm::FillKeyedCombo(comAdmin, QStringLiteral("jxc_admin"), QStringLiteral("a_name"),
                             QStringLiteral("a_sn"), QStringLiteral("id"), kAllOperators);
    } else {
        Comm::FillKeyedComboWhere(comAdmin, QStringLiteral("jxc_admin"), QStringLiteral("a_name"),
                                  QStringLiteral("a_sn"), QStringLiteral("id"),
                                  QStringLiteral("where a_name = ?"), QString(), {Comm::adminName});
    }
    // The administrator's list starts on his own name too; he has to pick the entry for all
    // operators himself.
    KeyedCombo::selectText(comAdmin, Comm::adminName);
}

// Counts the shift anew from the pickers and overwrites the labels. An amount already typed into
// tsjje is replaced as well, so a recount has to come before that entry.
void TF_Posxs_Hb::btnJbtjClick() {
    // The start time is not applied: every row of the start day counts.
    const PosHandOver::Figures f =
        PosHandOver::Recount(Comm::adminName, tsdate->date().toString(QStringLiteral("yyyy-MM-dd")),
                             tedate->date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
                                 tetime->time().toString(QStringLiteral("HH:mm:ss")));
    for (auto it = figureLabels.begin(); it != figureLabels.end(); ++it)
        it.value()->setText(f.value(it.key()));
    // The amount due is offered as the amount paid in: with 1250.00 due the field holds 1250,
    // selected, so the cashier confirms it or types over it.
    tsjje->setValue(f.value(QStringLiteral("yjje")).toDouble());
    tsjje->setFocus();
    tsjje->selectAll();
}

// Stores the shift, prints the slip if ticked and closes. An exception from Store skips the rest,
// so the form stays open and argContext is not set.
void TF_Posxs_Hb::btnOKClick() {
    // F5 can come while the cursor is still in the field, so the typed text is taken over before
    // value() is read below.
    tsjje->takeTyped();
    // Asked before anything is written: a "no" leaves the form and its figures as they were.
    if (!Prompt::Ask(QStringLiteral("您确认要换班吗？"))) return;
    PosHandOver::Row row;
    // The row keeps the start with its time, although the count went by the day.
    row.begin = tsdate->date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
                tstime->time().toString(QStringLiteral("HH:mm:ss"));
    row.end = tedate->date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
              tetime->time().toString(QStringLiteral("HH:mm:ss"));
    row.cashier = Comm::adminName;
    // The row takes the figures as the cashier saw them at the last count.
    for (auto it = figureLabels.cbegin(); it != figureLabels.cend(); ++it)
        row.figures.insert(it.key(), it.value()->text());
    // What the cashier really paid in; it may differ from the amount due, which is stored beside
    // it among the figures.
    row.handedOver = tsjje->value();
    row.note = tnote->text();
    const qint64 id = PosHandOver::Store(row);
    // The row just written: another till handing over at the same moment has its own.
    if (cbPrint->isChecked()) prinJbxp(id);
    // Set on this path alone, once the row is stored; cancelling or answering "no" does not touch
    // it.
    Comm::argContext = QStringLiteral("1");
    accept();
}

// Shared by a new hand-over and the history tab. The id is all that is passed, so the slip does
// not depend on what the pickers or labels show at the time.
void TF_Posxs_Hb::prinJbxp(qint64 id) { PosHandOver::PrintSlip(*m_report, id); }

void TF_Posxs_Hb::btnSearch1Click() {
    // The parameters follow the question marks in order: the two limits first, the operator's name
    // appended last if it is used. The end gets 23:59:59 so that shifts begun during the last day
    // are included.
    DBO::Params params = {
        tdate1->date().toString(QStringLiteral("yyyy-MM-dd")),
        tdate2->date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59")};
    // Both limits test the beginning of the shift: one begun before the first day is not listed
    // even if it ended within the period.
    QString sql = QStringLiteral("SELECT * FROM jxc_poshb WHERE jb_begintime >= ? AND jb_begintime <= ?");
    if (comAdmin->currentText() != kAllOperators) {
        sql += QStringLiteral(" AND a_name = ?");
        params << comAdmin->currentText();
    }
    Q_Jbgl->setQuery(sql + QStringLiteral(" ORDER BY id"), params);
    Q_Jbgl->open();
}

void TF_Posxs_Hb::btn_ChaKanClick() {
    const int row = cxGrid1->currentRow();
    // Nothing is printed when the list is empty or no row is selected.
    if (Q_Jbgl->rowCount() == 0 || row < 0) return;
    prinJbxp(Q_Jbgl->text(row, QStringLiteral("id")).toLongLong());
}

void TF_Posxs_Hb::btn_ExportClick() {
    if (cxGrid1->rowCount() == 0) return;
    ExportGridToXlsx(*cxGrid1);
}

void TF_Posxs_Hb::cxPageChange(int index) {
    // Index 1 is the history. It is queried each time its tab is opened, which spares the showing
    // a query when the cashier just hands over.
    if (index == 1) btnSearch1Click();
}

void TF_Posxs_Hb::onSaveKey() { btnOKClick(); }

void TF_Posxs_Hb::onQueryKey() { btnSearch1Click(); }

void TF_Posxs_Hb::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_F3:
            return btnJbtjClick();
        case Qt::Key_F4:
            return cbPrint->setChecked(!cbPrint->isChecked());
        default:
            FormBase::keyPressEvent(event);
    }
}

// Runs however the dialog is closed, by accept or reject, so the history query is released in one
// place. Opening the tab or searching opens it again.
void TF_Posxs_Hb::hideEvent(QHideEvent* event) {
    Q_Jbgl->close();
    FormBase::hideEvent(event);
}

#include "moc_Posxs_Hb.cpp"
