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

#include "core/CommArgs.h"
#include "core/CommClock.h"
#include "core/CommNumbers.h"
#include "core/CommSession.h"
#include "core/CommTransaction.h"
#include "core/DBO.h"
#include "kit/CommCombos.h"
#include "kit/GridExport.h"
#include "kit/Kept.h"
#include "kit/PeriodMenu.h"
#include "kit/SqlRowModel.h"
#include "kit/report/PosReceipt.h"
#include "kit/report/Report.h"
#include "platform/DataGrid.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyedCombo.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

namespace {

const QString kAllOperators = QStringLiteral("所有操作员");

// A figure of the window: its label, caption and the jxc_poshb column that stores it. The slip's
// variable carries the label's name.
struct Figure {
    const char* label;
    const char* caption;
    const char* column;
};

// Sales, returns and cash movements first, then the member top-ups, then the amount to hand over.
const Figure kFigures[] = {
    {"czk", "储值卡额：", "jb_czkje"},  {"xj", "现金金额：", "jb_xjje"},
    {"yhk", "信用卡额：", "jb_yhkje"},  {"djq", "代金券额：", "jb_djqje"},
    {"wx", "微信金额：", "jb_wxje"},    {"zfb", "支付宝：", "jb_zfbje"},
    {"xsje", "销售金额：", "jb_xsje"},  {"mlje", "抹零金额：", "jb_mlje"},
    {"zlje", "找零金额：", "jb_zlje"},  {"thje", "退货金额：", "jb_thje"},
    {"rkje", "入款金额：", "jb_rkje"},  {"ckje", "已出款额：", "jb_ckje"},
    {"xj2", "现金金额：", "jb_xjje2"},  {"yhk2", "信用卡额：", "jb_yhkje2"},
    {"wx2", "微信金额：", "jb_wxje2"},  {"zfb2", "支付宝：", "jb_zfbje2"},
    {"xsje2", "充值金额：", "jb_xfje"}, {"zlje2", "找零金额：", "jb_zlje2"},
    {"yjje", "应交款额：", "jb_yjje"},
};
constexpr int kFirstTopUp = 12;
constexpr int kDue = 18;

QString latin(const char* name) { return QString::fromLatin1(name); }

// Each sum of `sql` (fields named as the figures) into `figures`.
void addSums(PosHandOver::Figures& figures, const QString& sql, const DBO::Params& params) {
    const DBO::Rows r = DBO::OpenSelectSql(sql, params);
    if (r.isEmpty()) return;
    for (const QString& field : r.fields) figures[field] = Comm::NumText(r.num(0, field));
}

const QString kShiftMoney = QStringLiteral(",0.00;-,0.00");

}  // namespace

namespace PosHandOver {

const QStringList& FigureNames() {
    static const QStringList names = [] {
        QStringList n;
        for (const Figure& f : kFigures) n << latin(f.label);
        return n;
    }();
    return names;
}

Figures Recount(const QString& cashier, const QString& from, const QString& end) {
    Figures f;
    for (const QString& name : FigureNames()) f[name] = QStringLiteral("0");
    // What this cashier handed over earlier in the shift's days is not counted again: rows count from
    // the later of the start day and the end of the last hand-over.
    const QString handedOver = DBO::QueryValue(
        QStringLiteral("SELECT MAX(jb_endtime) FROM jxc_poshb WHERE a_name = ? AND jb_endtime >= ? AND "
                       "jb_endtime <= ?"),
        {cashier, from, end});
    const bool after = !handedOver.isEmpty();
    const QString since = after ? QStringLiteral(" > ?") : QStringLiteral(" >= ?");
    const DBO::Params who = {cashier, after ? handedOver : from, end};
    const auto within = [&since](const char* column) {
        const QString c = QLatin1String(column);
        return c + since + QStringLiteral(" AND ") + c + QStringLiteral(" <= ?");
    };
    // A sale dated without its time (the setting to record it is off) is placed on the day of that
    // hand-over by the time its posting was logged.
    QString salesWithin = within("ls_xsrq");
    DBO::Params salesWho = who;
    if (after) {
        salesWithin = QStringLiteral("(") + salesWithin +
                      QStringLiteral(
                          " OR ls_xsrq = ? AND gl_djh IN (SELECT substr(log_note, 6, 13) FROM jxc_log "
                          "WHERE a_name = ? AND log_time > ? AND log_time <= ? AND log_note LIKE ?))");
        salesWho << handedOver.left(10) << cashier << handedOver << end << QStringLiteral("审核销售单XS%");
    }
    addSums(f,
            QStringLiteral(
                "SELECT SUM(pos_czk) AS czk, SUM(pos_xj) AS xj, SUM(pos_yhk) AS yhk, SUM(pos_djq) AS djq, "
                "SUM(pos_wxje) AS wx, SUM(pos_zfbje) AS zfb, SUM(ls_yfje) AS xsje, SUM(ls_yhje) AS mlje, "
                "SUM(pos_zlje) AS zlje FROM jxc_lsxsd WHERE ls_zt = 'pos' AND ls_yfje > 0 AND a_name = ? "
                "AND ") +
                salesWithin,
            salesWho);
    // Till returns are the cashier's negative terminal heads numbered "XT": refunds lower the cash.
    addSums(
        f,
        QStringLiteral("SELECT SUM(pos_yfje) AS thje FROM jxc_posxsd WHERE gl_djh LIKE 'XT%' AND a_name = ? "
                       "AND ") +
            within("pos_xsrq"),
        who);
    addSums(f,
            QStringLiteral("SELECT SUM(CASE WHEN crk_flag = 'r' THEN crk_je ELSE 0 END) AS rkje, "
                           "SUM(CASE WHEN crk_flag = 'c' THEN crk_je ELSE 0 END) AS ckje FROM jxc_crk "
                           "WHERE a_name = ? AND ") +
                within("crk_rq"),
            who);
    // Only the money taken counts as topped up: a gift the posting credits to the card brought none.
    addSums(
        f,
        QStringLiteral(
            "SELECT SUM(xf_xj) AS xj2, SUM(xf_xyk) AS yhk2, SUM(xf_wxje) AS wx2, SUM(xf_zfbje) AS zfb2, "
            "SUM(COALESCE(xf_xj, 0) + COALESCE(xf_xyk, 0) + COALESCE(xf_wxje, 0) + COALESCE(xf_zfbje, 0) "
            "- COALESCE(xf_zlje, 0)) AS xsje2, SUM(xf_zlje) AS zlje2 FROM jxc_hyxf WHERE a_name = ? AND ") +
            within("xf_rq"),
        who);
    const auto n = [&f](const char* name) { return f.value(latin(name)).toDouble(); };
    f[QStringLiteral("yjje")] = Comm::NumText(n("rkje") + (n("thje") + n("xsje") - n("ckje")) + n("xsje2"));
    return f;
}

qint64 Store(const Row& row) {
    DBO::FieldValues v = {{QStringLiteral("jb_begintime"), row.begin},
                          {QStringLiteral("jb_endtime"), row.end},
                          {QStringLiteral("a_name"), row.cashier}};
    for (const Figure& f : kFigures)
        v.emplace_back(latin(f.column), row.figures.value(latin(f.label)).toDouble());
    v.emplace_back(QStringLiteral("jb_sjje"), row.handedOver);
    v.emplace_back(QStringLiteral("jb_note"), row.note.trimmed());
    Comm::Transaction t;
    const qint64 id = DBO::InsertFieldValues(QStringLiteral("jxc_poshb"), v);
    t.commit();
    return id;
}

void PrintSlip(Report& report, qint64 id) {
    const PosReceipt::Settings settings = PosReceipt::LoadSettings();
    if (!report.loadTemplate(settings.narrow ? QStringLiteral("jbxp58.fr3") : QStringLiteral("jbxp.fr3")))
        return;
    const DBO::Rows r = DBO::OpenSelectSql(QStringLiteral("SELECT * FROM jxc_poshb WHERE id = ?"), {id});
    if (r.isEmpty()) return;
    report.setVariable(QStringLiteral("aname"), r.text(0, QStringLiteral("a_name")));
    report.setVariable(QStringLiteral("stime"), r.text(0, QStringLiteral("jb_begintime")));
    report.setVariable(QStringLiteral("etime"), r.text(0, QStringLiteral("jb_endtime")));
    for (const Figure& f : kFigures)
        report.setVariable(latin(f.label), Comm::NumText(r.num(0, latin(f.column))));
    report.setVariable(QStringLiteral("sjje"), Comm::NumText(r.num(0, QStringLiteral("jb_sjje"))));
    report.setVariable(QStringLiteral("note"), r.text(0, QStringLiteral("jb_note")));
    PosReceipt::Output(report, settings, 1);
}

}  // namespace PosHandOver

TF_Posxs_Hb* F_Posxs_Hb() { return Kept<TF_Posxs_Hb>::get(); }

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

    const auto figureGrid = [this](FormBuilder& b, int first, int last) {
        FormGrid g = b.grid(3);
        for (int i = first; i < last; ++i) {
            auto* l = b.make<QLabel>(kFigures[i].label);
            l->setMinimumWidth(90);
            figureLabels.insert(latin(kFigures[i].label), l);
            g.pair(QString::fromUtf8(kFigures[i].caption), l);
        }
    };
    {
        FormBuilder sales = shift.group("grpSales", QStringLiteral("销售信息："));
        figureGrid(sales, 0, kFirstTopUp);
    }
    {
        FormBuilder topUps = shift.group("grpTopUps", QStringLiteral("会员充值："));
        figureGrid(topUps, kFirstTopUp, kDue);
    }
    FormGrid pay = shift.grid(2);
    auto* due = shift.make<QLabel>(kFigures[kDue].label);
    due->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    figureLabels.insert(latin(kFigures[kDue].label), due);
    pay.pair(QString::fromUtf8(kFigures[kDue].caption), due);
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
    const auto money = [](const char* field, const char* caption, const QString& band) {
        return GridColumn::number(latin(field), QString::fromUtf8(caption), kShiftMoney, 80).inBand(band);
    };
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
    Guarded::connect(btnPeriod, &PeriodButton::chosen, this, &TF_Posxs_Hb::btnSearch1Click);
    Guarded::connect(btn_ChaKan, &QPushButton::clicked, this, &TF_Posxs_Hb::btn_ChaKanClick);
    Guarded::connect(btn_Export, &QPushButton::clicked, this, &TF_Posxs_Hb::btn_ExportClick);
    Guarded::connect(btn_Exit, &QPushButton::clicked, this, &QDialog::reject);
    Guarded::connect(cxPage, &QTabWidget::currentChanged, this, &TF_Posxs_Hb::cxPageChange);
}

TF_Posxs_Hb::~TF_Posxs_Hb() = default;

void TF_Posxs_Hb::setShiftStart(const QString& start) {
    const QDateTime at = QDateTime::fromString(start.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QDateTime shown = at.isValid() ? at : Comm::Clock::now();
    tsdate->setDate(shown.date());
    tstime->setTime(shown.time());
}

void TF_Posxs_Hb::FormActivate() {
    {
        const QSignalBlocker quiet(cxPage);
        cxPage->setCurrentIndex(0);
    }
    aname->setText(Comm::adminName);
    const QDateTime now = Comm::Clock::now();
    tedate->setDate(now.date());
    tetime->setTime(now.time());
    const QDate today = now.date();
    tdate1->setDate(QDate(today.year(), today.month(), 1));
    tdate2->setDate(today);
    tnote->clear();
    btnJbtjClick();
    if (Comm::session.isAdministrator()) {
        Comm::FillKeyedCombo(comAdmin, QStringLiteral("jxc_admin"), QStringLiteral("a_name"),
                             QStringLiteral("a_sn"), QStringLiteral("id"), kAllOperators);
    } else {
        Comm::FillKeyedComboWhere(comAdmin, QStringLiteral("jxc_admin"), QStringLiteral("a_name"),
                                  QStringLiteral("a_sn"), QStringLiteral("id"),
                                  QStringLiteral("where a_name = ?"), QString(), {Comm::adminName});
    }
    KeyedCombo::selectText(comAdmin, Comm::adminName);
}

void TF_Posxs_Hb::btnJbtjClick() {
    // The start time is not applied: every row of the start day counts.
    const PosHandOver::Figures f =
        PosHandOver::Recount(Comm::adminName, tsdate->date().toString(QStringLiteral("yyyy-MM-dd")),
                             tedate->date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
                                 tetime->time().toString(QStringLiteral("HH:mm:ss")));
    for (auto it = figureLabels.begin(); it != figureLabels.end(); ++it)
        it.value()->setText(f.value(it.key()));
    tsjje->setValue(f.value(QStringLiteral("yjje")).toDouble());
    tsjje->setFocus();
    tsjje->selectAll();
}

void TF_Posxs_Hb::btnOKClick() {
    tsjje->takeTyped();
    if (!Prompt::Ask(QStringLiteral("您确认要换班吗？"))) return;
    PosHandOver::Row row;
    row.begin = tsdate->date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
                tstime->time().toString(QStringLiteral("HH:mm:ss"));
    row.end = tedate->date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
              tetime->time().toString(QStringLiteral("HH:mm:ss"));
    row.cashier = Comm::adminName;
    // The row takes the figures as the cashier saw them at the last count.
    for (auto it = figureLabels.cbegin(); it != figureLabels.cend(); ++it)
        row.figures.insert(it.key(), it.value()->text());
    row.handedOver = tsjje->value();
    row.note = tnote->text();
    const qint64 id = PosHandOver::Store(row);
    // The row just written: another till handing over at the same moment has its own.
    if (cbPrint->isChecked()) prinJbxp(id);
    Comm::argContext = QStringLiteral("1");
    accept();
}

void TF_Posxs_Hb::prinJbxp(qint64 id) { PosHandOver::PrintSlip(*m_report, id); }

void TF_Posxs_Hb::btnSearch1Click() {
    DBO::Params params = {
        tdate1->date().toString(QStringLiteral("yyyy-MM-dd")),
        tdate2->date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59")};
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
    if (Q_Jbgl->rowCount() == 0 || row < 0) return;
    prinJbxp(Q_Jbgl->text(row, QStringLiteral("id")).toLongLong());
}

void TF_Posxs_Hb::btn_ExportClick() {
    if (cxGrid1->rowCount() == 0) return;
    ExportGridToXlsx(*cxGrid1);
}

void TF_Posxs_Hb::cxPageChange(int index) {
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

void TF_Posxs_Hb::hideEvent(QHideEvent* event) {
    Q_Jbgl->close();
    FormBase::hideEvent(event);
}

#include "moc_Posxs_Hb.cpp"
