// The points, gift and gift-query pages of TF_Hyksz.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "core/database/CommSanitize.h"
#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "kit/ClassPanel.h"
#include "kit/CommFormats.h"
#include "kit/GoodsClassTree.h"
#include "kit/PeriodMenu.h"
#include "kit/SqlRowModel.h"
#include "members/Hyksz.h"
#include "members/Hyksz_Add.h"
#include "members/Hyksz_Modi.h"
#include "members/Hyksz_ZpAdd.h"
#include "members/Hyksz_ZpModi.h"
#include "platform/DataGrid.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyFilter.h"
#include "platform/Modal.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

namespace {

// Shared by the date editors, the rule dates and the query bounds. Rule dates are written and
// parsed with this one pattern, so changing it makes days saved earlier fail to parse in setDay
// and show as today.
const QString kDay = QStringLiteral("yyyy-MM-dd");

// The field names must match the columns selected in openGoodsLists. That query returns both
// g_tsjf and g_zpjf for every list; the points column is added only when a field is passed, so the
// all-goods grids show no points.
std::vector<GridColumn> goodsColumns(const QString& pointsField = {}, const QString& pointsCaption = {}) {
    std::vector<GridColumn> c = {
        GridColumn::hidden(QStringLiteral("id")),
        GridColumn::text(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90)
            .footerText(QStringLiteral("合计：")),
        GridColumn::text(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150).count({}),
        GridColumn::text(QStringLiteral("dw_name"), QStringLiteral("单位"), 45),
        GridColumn::text(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80),
        GridColumn::text(QStringLiteral("color_name"), QStringLiteral("颜色"), 50)};
    if (!pointsField.isEmpty())
        c.push_back(GridColumn::number(pointsField, pointsCaption, QStringLiteral("0.##"), 70));
    return c;
}

// Creates the grid and its model together and hands the model back through the reference, so the
// caller's member (Q_Goods2, for example) is set on return. The model has no query yet;
// openGoodsLists supplies it. The owner becomes the model's parent and so deletes it.
DataGrid* goodsGrid(FormBuilder& b, const char* name, SqlRowModel*& model, QObject* owner,
                    const QString& pointsField = {}, const QString& pointsCaption = {}) {
    auto* grid = b.make<DataGrid>(name);
    grid->setColumns(goodsColumns(pointsField, pointsCaption));
    model = new SqlRowModel(owner);
    // A shop's goods run to tens of thousands: read a page at a time.
    model->setGridMode(true);
    grid->setModel(model);
    b.add(grid, 1);
    return grid;
}

// A field for non-negative whole numbers. The length bounds the value: 2 digits stop at 99 and 5
// at 99999, so the casts to int in shownPointsRules neither cut a fraction nor overflow.
NumberEdit* wholeField(FormBuilder& b, const char* name, int length) {
    auto* n = b.make<NumberEdit>(name);
    n->setDecimals(0);
    n->setMaxLength(length);
    n->setNegativeAllowed(false);
    n->setMaximumWidth(70);
    return n;
}

QDateEdit* dayField(FormBuilder& b, const char* name) {
    auto* d = b.make<QDateEdit>(name);
    d->setDisplayFormat(kDay);
    d->setCalendarPopup(true);
    d->setMaximumWidth(130);
    return d;
}

QLabel* note(QWidget* parent, const QString& text) { return new QLabel(text, parent); }

// Today is set first and replaced only by a day that parses, so an empty text or an impossible day
// such as 30 February leaves today in the editor. A later save of the rules stores the day shown
// here.
void setDay(QDateEdit* edit, const QString& stored) {
    edit->setDate(Comm::Clock::today());
    const QDate d = QDate::fromString(stored, kDay);
    if (d.isValid()) edit->setDate(d);
}

}  // namespace

// Builds the goods lists above and the rule fields below. The signals are connected at the end, so
// texts and indexes set while building run no handler before all the fields exist.
void TF_Hyksz::buildPointsPage(FormBuilder& page) {
    FormBuilder special = page.group("grpTssp", QStringLiteral("特殊商品积分(特殊商品是按件数积分)"), 1);
    FormBuilder all = special.column(1).group("grpGoods2", QStringLiteral("所有商品"), 1);
    tname = all.make<QLineEdit>("tname");
    // Not for typing: a non-empty text here is what switches the class filter on in
    // openGoodsLists, while the code to filter by is read from the tree of classPanel.
    tname->setReadOnly(true);
    tKey = all.make<QLineEdit>("tKey");
    FormBar allBar = all.bar();
    allBar.pair(QStringLiteral("商品类别："), tname, 1);
    allBar.pair(QStringLiteral("编号或名称："), tKey, 1);
    QPushButton* add = allBar.button("btnAdd3", QStringLiteral("添加"));
    gridGoods2 = goodsGrid(all, "gridGoods2", Q_Goods2, this);
    FormBuilder marked = special.column(1).group("grpTsspList", QStringLiteral("特殊商品列表"), 1);
    FormBar markedBar = marked.bar();
    QPushButton* dele = markedBar.button("btnDele3", QStringLiteral("删除"));
    QPushButton* modi = markedBar.button("btnModi3", QStringLiteral("修改"));
    markedBar.stretch();
    gridTssp =
        goodsGrid(marked, "gridTssp", Q_Tssp, this, QStringLiteral("g_tsjf"), QStringLiteral("每件积分"));
    classPanel = new ClassPanel(this, tname);

    FormBuilder rules = page.group("grpJfsz", QStringLiteral("积分设置"));
    comJfgz = rules.make<QComboBox>("comJfgz");
    // The position in the list is the stored value: 0 for points on storing money, 1 for points on
    // spending. Reordering the items would change the meaning of rules already saved. The same
    // holds for comSrjflx and comHyr below.
    comJfgz->addItems({QStringLiteral("储值时积分"), QStringLiteral("消费时积分")});
    tmfje = rules.make<NumberEdit>("tmfje");
    tmfje->setNegativeAllowed(false);
    tmfje->setMaximumWidth(90);
    tjsrjf = wholeField(rules, "tjsrjf", 5);
    tjsrjl = wholeField(rules, "tjsrjl", 5);
    tdbrq1 = dayField(rules, "tdbrq1");
    tdbrq2 = dayField(rules, "tdbrq2");
    tdbjf = wholeField(rules, "tdbjf", 2);
    comSrjflx = rules.make<QComboBox>("comSrjflx");
    // Index 1 means days before and after the birthday and is the only choice that uses the day
    // count in tsrjfts; index 0 is the birthday itself.
    comSrjflx->addItems({QStringLiteral("当天"), QStringLiteral("前后")});
    tsrjfts = wholeField(rules, "tsrjfts", 2);
    tsrjfbs = wholeField(rules, "tsrjfbs", 2);
    chkYelj = rules.make<QCheckBox>("chkYelj");
    chkYelj->setText(QStringLiteral("本次积分剩余金额累加到下次使用"));
    comHyr = rules.make<QComboBox>("comHyr");
    // Stored by index as well: 0 is no member day, 1 a monthly one, 2 a single period.
    comHyr->addItems(
        {QStringLiteral("无会员日"), QStringLiteral("启用每月会员日"), QStringLiteral("启用单次会员日")});
    comHyrmy1 = rules.make<QComboBox>("comHyrmy1");
    comHyrmy2 = rules.make<QComboBox>("comHyrmy2");
    for (QComboBox* days : {comHyrmy1, comHyrmy2}) {
        days->setMaximumWidth(70);
        // Days are padded to two digits, so 1 becomes "01" and 12 stays "12". The rules keep this
        // text rather than an index, and fillPointsRules looks it up again with findText, so the
        // padding must stay as it is.
        for (int d = 1; d <= 31; ++d) days->addItem(QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0')));
    }
    thyr1 = dayField(rules, "thyr1");
    thyr2 = dayField(rules, "thyr2");
    thyrzk = rules.make<NumberEdit>("thyrzk");
    // The discount is a factor: 0.8 means 80% of the price, and both 0 and 1 leave the price
    // alone, as the notes beside the field tell the user. It needs decimals, unlike the
    // whole-number fields.
    thyrzk->setDecimals(4);
    thyrzk->setNegativeAllowed(false);
    thyrzk->setMaximumWidth(70);
    btnSave1 = rules.button("btnSave1", QStringLiteral("保存"));
    btnSave1->setMaximumWidth(120);
    for (QComboBox* list : {comJfgz, comSrjflx, comHyr}) list->setMaximumWidth(160);

    QWidget* w = rules.form();
    FormGrid g = rules.grid(2);
    g.pair(QStringLiteral("会员积分规则："), comJfgz);
    g.pair(QStringLiteral("每消费"), rules.line({tmfje, note(w, QStringLiteral("元积一分(0表示不积分)"))}));
    g.pair(QStringLiteral("多级会员积分(金字塔模式)设置："),
           rules.line({note(w, QStringLiteral("每当会员积")), tjsrjf,
                       note(w, QStringLiteral("分,介绍人积一分(0表示不积分)"))}));
    g.pair(QStringLiteral("每推荐一名会员,一次奖励"), rules.line({tjsrjl, note(w, QStringLiteral("分"))}));
    g.pair(QStringLiteral("会员多倍积分设置："),
           rules.line({tdbrq1, note(w, QStringLiteral("至")), tdbrq2, note(w, QStringLiteral("日会员可以积")),
                       tdbjf, note(w, QStringLiteral("倍积分(0表示无多倍)"))}),
           2);
    g.pair(QStringLiteral("会员生日："),
           rules.line({comSrjflx, tsrjfts, note(w, QStringLiteral("天")), note(w, QStringLiteral("可以积")),
                       tsrjfbs, note(w, QStringLiteral("倍积分(0表示无多倍)")),
                       note(w, QStringLiteral("与会员多倍积分日期重复时，将采用会员生日多倍积分"))}),
           2);
    g.pair(QStringLiteral("会员日选项："), comHyr);
    g.span(chkYelj);
    g.pair(QStringLiteral("每月会员日从"),
           rules.line({comHyrmy1, note(w, QStringLiteral("至")), comHyrmy2, note(w, QStringLiteral("日"))}));
    g.pair(QStringLiteral("单次会员日从"),
           rules.line({thyr1, note(w, QStringLiteral("至")), thyr2, note(w, QStringLiteral("日"))}));
    g.pair(QStringLiteral("会员日所有商品折扣："),
           rules.line({thyrzk, note(w, QStringLiteral("0表示无折扣")),
                       note(w, QStringLiteral("1为不打折,0.8为打8折"))}));
    g.span(btnSave1);

    Guarded::connect(tKey, &QLineEdit::textChanged, this, &TF_Hyksz::tKeyChange);
    // Picking another class changes the text of tname, so the list follows it through the same
    // handler as the keyword; both filters go into one statement.
    Guarded::connect(tname, &QLineEdit::textChanged, this, &TF_Hyksz::tKeyChange);
    Guarded::connect(add, &QPushButton::clicked, this, &TF_Hyksz::btnAdd3Click);
    Guarded::connect(modi, &QPushButton::clicked, this, &TF_Hyksz::btnModi3Click);
    Guarded::connect(dele, &QPushButton::clicked, this, &TF_Hyksz::btnDele3Click);
    // Activating a row does the same as the button of its list: in the all-goods list it adds a
    // mark, in the marked list it changes the points.
    Guarded::connect(gridGoods2, &DataGrid::rowActivated, this, &TF_Hyksz::btnAdd3Click);
    Guarded::connect(gridTssp, &DataGrid::rowActivated, this, &TF_Hyksz::btnModi3Click);
    Guarded::connect(btnSave1, &QPushButton::clicked, this, &TF_Hyksz::btnSave1Click);
    // Keeps the day count editable only for index 1. The signal comes only when the index really
    // changes, so fillPointsRules has to set the state itself as well.
    Guarded::connect(comSrjflx, &QComboBox::currentIndexChanged, this,
                     [this](int index) { tsrjfts->setEnabled(index == 1); });
}

// The same pair of lists as on the points page, but with a keyword as the only filter;
// openGoodsLists(true) does not look at the class. The marked grid shows g_zpjf, the points a gift
// costs.
void TF_Hyksz::buildGiftPage(FormBuilder& page) {
    FormBuilder all = page.column(1).group("grpGoods3", QStringLiteral("所有商品"), 1);
    tKey3 = all.make<QLineEdit>("tKey3");
    FormBar allBar = all.bar();
    allBar.pair(QStringLiteral("编号或名称："), tKey3, 1);
    QPushButton* add = allBar.button("btnAdd4", QStringLiteral("添加"));
    gridGoods3 = goodsGrid(all, "gridGoods3", Q_Goods3, this);
    FormBuilder marked = page.column(1).group("grpZpList", QStringLiteral("赠品列表"), 1);
    FormBar markedBar = marked.bar();
    QPushButton* dele = markedBar.button("btnDele4", QStringLiteral("删除"));
    QPushButton* modi = markedBar.button("btnModi4", QStringLiteral("修改"));
    markedBar.stretch();
    gridZp = goodsGrid(marked, "gridZp", Q_Zpsp, this, QStringLiteral("g_zpjf"), QStringLiteral("所需积分"));
    Guarded::connect(tKey3, &QLineEdit::textChanged, this, &TF_Hyksz::tKey3Change);
    Guarded::connect(add, &QPushButton::clicked, this, &TF_Hyksz::btnAdd4Click);
    Guarded::connect(modi, &QPushButton::clicked, this, &TF_Hyksz::btnModi4Click);
    Guarded::connect(dele, &QPushButton::clicked, this, &TF_Hyksz::btnDele4Click);
    Guarded::connect(gridGoods3, &DataGrid::rowActivated, this, &TF_Hyksz::btnAdd4Click);
    Guarded::connect(gridZp, &DataGrid::rowActivated, this, &TF_Hyksz::btnModi4Click);
}

// This page loads nothing when it is shown, since cxPageChange has no branch for it. Rows appear
// only after the search button or a chosen period runs btnSearch1Click.
void TF_Hyksz::buildQueryPage(FormBuilder& page) {
    tdate1 = dayField(page, "tdate1");
    tdate2 = dayField(page, "tdate2");
    period = new PeriodButton(tdate1, tdate2, page.form());
    period->setObjectName(QStringLiteral("btnPeriod"));
    tKey4 = page.make<QLineEdit>("tKey4");
    KeyFilter::Install(tKey4);
    FormBar bar = page.bar();
    bar.pair(QStringLiteral("查询日期："), tdate1);
    bar.pair(QStringLiteral("至"), tdate2);
    bar.add(period);
    bar.pair(QStringLiteral("商品编号或名称："), tKey4, 1);
    QPushButton* search = bar.button("btnSearch1", QStringLiteral("查询"));
    gridHyzp = page.make<DataGrid>("gridHyzp");
    // The field names are the column names returned by the statement in btnSearch1Click and have
    // to change together with it.
    gridHyzp->setColumns(
        {GridColumn::hidden(QStringLiteral("id")),
         GridColumn::text(QStringLiteral("hz_rq"), QStringLiteral("赠送日期"), 90)
             .footerText(QStringLiteral("合计：")),
         GridColumn::text(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90).count({}),
         GridColumn::text(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150),
         GridColumn::text(QStringLiteral("dw_name"), QStringLiteral("单位"), 45),
         GridColumn::number(QStringLiteral("hz_sl"), QStringLiteral("赠送数量"), QStringLiteral("0.##"), 70)
             .sum(),
         GridColumn::number(QStringLiteral("hz_dhjf"), QStringLiteral("兑换积分"), QStringLiteral("0.##"), 70)
             .sum(),
         GridColumn::text(QStringLiteral("hy_bh"), QStringLiteral("会员卡号"), 90),
         GridColumn::text(QStringLiteral("hy_name"), QStringLiteral("会员姓名"), 90)});
    Q_Hyzp = new SqlRowModel(this);
    Q_Hyzp->setGridMode(true);
    gridHyzp->setModel(Q_Hyzp);
    page.add(gridHyzp, 1);
    Guarded::connect(search, &QPushButton::clicked, this, &TF_Hyksz::btnSearch1Click);
    // Choosing a period searches at once, without a click on the search button.
    Guarded::connect(period, &PeriodButton::chosen, this, &TF_Hyksz::btnSearch1Click);
}

// The index is the tab position: 1 is the points page, 2 the gift page. Both read the database
// afresh on each visit, so rule edits that were not saved are overwritten when the points page is
// entered again.
void TF_Hyksz::cxPageChange(int index) {
    if (index == 1) {
        fillPointsRules();
        openGoodsLists(false);
    } else if (index == 2) {
        openGoodsLists(true);
    }
}

// The counterpart of shownPointsRules: a rule added to one needs its line in the other, or a save
// would replace the stored value with the default of PointsRules.
void TF_Hyksz::fillPointsRules() {
    const Members::PointsRules r = Members::ReadPointsRules();
    comJfgz->setCurrentIndex(r.jfgz);
    tmfje->setValue(r.mfje);
    tjsrjf->setValue(r.jsrjf);
    tjsrjl->setValue(r.jsrjl);
    tdbjf->setValue(r.dbjf);
    setDay(tdbrq1, r.dbrq1);
    setDay(tdbrq2, r.dbrq2);
    comSrjflx->setCurrentIndex(r.srjflx);
    tsrjfts->setValue(r.srjfts);
    tsrjfbs->setValue(r.srjfbs);
    chkYelj->setChecked(r.yelj);
    comHyr->setCurrentIndex(r.hyr);
    // findText gives -1 for a text that is not one of "01" to "31". The box then shows no day, and
    // a save stores an empty text for it.
    comHyrmy1->setCurrentIndex(comHyrmy1->findText(r.hyrmy1));
    comHyrmy2->setCurrentIndex(comHyrmy2->findText(r.hyrmy2));
    setDay(thyr1, r.hyr1);
    setDay(thyr2, r.hyr2);
    thyrzk->setValue(r.hyrzk);
    // Needed besides the connected signal: if the stored index equals the one already shown,
    // setCurrentIndex emits nothing and the field would keep its former state.
    tsrjfts->setEnabled(comSrjflx->currentIndex() == 1);
}

// Collects the rules from the fields without writing them. The number fields take in their typed
// text first, before any value() is read below. Combo boxes are stored by index, except the two
// member days, which are stored as text.
Members::PointsRules TF_Hyksz::shownPointsRules() const {
    for (NumberEdit* n : {tmfje, tjsrjf, tjsrjl, tdbjf, tsrjfts, tsrjfbs, thyrzk}) n->takeTyped();
    Members::PointsRules r;
    r.jfgz = comJfgz->currentIndex();
    r.mfje = tmfje->value();
    r.jsrjf = static_cast<int>(tjsrjf->value());
    r.jsrjl = static_cast<int>(tjsrjl->value());
    r.dbjf = static_cast<int>(tdbjf->value());
    r.dbrq1 = tdbrq1->date().toString(kDay);
    r.dbrq2 = tdbrq2->date().toString(kDay);
    r.srjflx = comSrjflx->currentIndex();
    r.srjfts = static_cast<int>(tsrjfts->value());
    r.srjfbs = static_cast<int>(tsrjfbs->value());
    r.yelj = chkYelj->isChecked();
    r.hyr = comHyr->currentIndex();
    r.hyrmy1 = comHyrmy1->currentText();
    r.hyrmy2 = comHyrmy2->currentText();
    r.hyr1 = thyr1->date().toString(kDay);
    r.hyr2 = thyr2->date().toString(kDay);
    r.hyrzk = thyrzk->value();
    return r;
}

// An exception from the save leaves before the message, so success is reported only after
// SavePointsRules has returned.
void TF_Hyksz::btnSave1Click() {
    Members::SavePointsRules(shownPointsRules());
    Prompt::Info(QStringLiteral("保存成功！"));
}

// Fills the two lists of a page. They share one statement and differ in the mark, so a goods row
// is in exactly one of them: flag 0 on the all-goods side, flag 1 on the marked side. Callers that
// changed a mark must reload both, because the row moves across.
void TF_Hyksz::openGoodsLists(bool gifts, bool withMarked) {
    const QString mark = gifts ? QStringLiteral("g_iszp") : QStringLiteral("g_tssp");
    // Ends with the bare name of the flag, and the comparison is appended later. For the points
    // page without filters the tail becomes "AND g_tssp = 0 ORDER BY g_sn".
    const QString base =
        QStringLiteral(
            "SELECT id, g_sn, g_name, dw_name, gg_name, color_name, g_tsjf, g_zpjf FROM jxc_goods "
            "WHERE g_jy = 0 AND g_sn <> '00000000' AND ") +
        mark;
    // The filters run in the statement, so a long goods list is never read whole.
    QString where;
    // The values are positional. Each branch below adds its condition and its values together, the
    // class code before the keyword, and that order must match the order in the text.
    DBO::Params params;
    // Only the points page has a class filter. COALESCE lets goods without a class be compared as
    // an empty text instead of NULL.
    if (!gifts && !tname->text().isEmpty()) {
        where +=
            QStringLiteral("AND ") + DBO::Dialect::ContainsCI(QStringLiteral("COALESCE(gc_sn, '')")) + " ";
        params << DBO::Dialect::ContainsParam(classPanel->tree()->currentCode());
    }
    const QString key = (gifts ? tKey3 : tKey)->text().trimmed();
    // A blank keyword adds no condition and leaves the list whole. Otherwise a match in any one of
    // the three columns is enough, and the call appends its own values to params.
    if (!key.isEmpty())
        where += QStringLiteral("AND ") +
                 DBO::Dialect::ContainsAnyCI({QStringLiteral("COALESCE(g_jm, '')"),
                                              QStringLiteral("COALESCE(g_name, '')"), QStringLiteral("g_sn")},
                                             {key}, params) +
                 " ";
    SqlRowModel* all = gifts ? Q_Goods3 : Q_Goods2;
    all->setQuery(base + QStringLiteral(" = 0 ") + where + QStringLiteral("ORDER BY g_sn"), params);
    all->open();
    // A filter change cannot alter the marked goods, so that list keeps its rows and its current
    // position while the user types.
    if (!withMarked) return;
    // The mark is a flag: "= 1" lets its index find the few marked goods.
    SqlRowModel* marked = gifts ? Q_Zpsp : Q_Tssp;
    marked->setQuery(base + QStringLiteral(" = 1 ") + QStringLiteral("ORDER BY g_sn"));
    marked->open();
}

// The filters narrow the all-goods list only; the marked list does not follow them.
void TF_Hyksz::tKeyChange() {
    // Text changes made while another page is in front run no query. Nothing is lost, because
    // cxPageChange opens the lists with the current filters when the page is shown.
    if (cxPage->currentIndex() == 1) openGoodsLists(false, false);
}

void TF_Hyksz::tKey3Change() {
    // The same guard for the gift page, whose index is 2.
    if (cxPage->currentIndex() == 2) openGoodsLists(true, false);
}

// The common path of the add and change buttons: takes the goods number of the current row, hands
// it to the dialog, and reloads both lists if the dialog answers "1". Any other answer leaves the
// lists and their positions untouched.
void TF_Hyksz::showMarkDialog(GoodsMarkDialog& dialog, DataGrid* grid, bool gifts) {
    const QString sn = current(grid, "g_sn");
    if (sn.isEmpty()) return;
    // The answer starts out empty, so a "1" left by an earlier dialog is not taken for this one's.
    Comm::ArgGuard args(Comm::argMode, QString());
    // The dialog's inputs have to be set before Modal::Show, which comes back only once the user
    // has finished.
    dialog.goodsSn = sn;
    dialog.classOffered = !tname->text().isEmpty();
    Modal::Show(dialog);
    if (Comm::argMode == QLatin1String("1")) openGoodsLists(gifts);
}

// Adding works on the row of the all-goods list and changing on the row of the marked list; the
// flag picks which pair of lists is reloaded.
void TF_Hyksz::btnAdd3Click() { showMarkDialog(*F_Hyksz_Add(), gridGoods2, false); }
void TF_Hyksz::btnModi3Click() { showMarkDialog(*F_Hyksz_Modi(), gridTssp, false); }
void TF_Hyksz::btnAdd4Click() { showMarkDialog(*F_Hyksz_ZpAdd(), gridGoods3, true); }
void TF_Hyksz::btnModi4Click() { showMarkDialog(*F_Hyksz_ZpModi(), gridZp, true); }

// Removes the mark, not the goods: after the reload the row is back in the all-goods list,
// provided it passes the filters there. Without a current row nothing is asked.
void TF_Hyksz::deleteMark(DataGrid* grid, bool gifts) {
    const QString sn = current(grid, "g_sn");
    if (sn.isEmpty()) return;
    if (!Prompt::Ask(gifts ? QStringLiteral("您确定要删除该赠品信息吗！")
                           : QStringLiteral("您确定要删除该特殊商品信息吗！")))
        return;
    Members::ClearGoodsMark(gifts ? Members::Mark::Gift : Members::Mark::Special, sn);
    openGoodsLists(gifts);
}

void TF_Hyksz::btnDele3Click() { deleteMark(gridTssp, false); }
void TF_Hyksz::btnDele4Click() { deleteMark(gridZp, true); }

void TF_Hyksz::btnSearch1Click() {
    const QString key = Comm::SanitizeInput(tKey4->text().trimmed());
    // These two values fill the date placeholders and must stay first; the keyword values are
    // appended after them. Both ends are included, so the same day twice finds that one day, and a
    // start after the end finds nothing.
    DBO::Params params{tdate1->date().toString(kDay), tdate2->date().toString(kDay)};
    // LEFT JOIN keeps a redemption whose member or goods row no longer exists; its name columns
    // are then blank, and it can still be found by z.g_sn.
    QString sql = QStringLiteral(
        "SELECT z.id, z.hz_rq, z.g_sn, g.g_name, g.dw_name, z.hz_sl, z.hz_dhjf, h.hy_bh, h.hy_name FROM "
        "jxc_hyzp z "
        "LEFT JOIN jxc_hyxx h ON h.hy_sn = z.hy_sn LEFT JOIN jxc_goods g ON g.g_sn = z.g_sn "
        "WHERE z.hz_rq >= ? AND z.hz_rq <= ? ");
    if (!key.isEmpty())
        sql +=
            QStringLiteral("AND ") +
            DBO::Dialect::ContainsAnyCI({QStringLiteral("z.g_sn"), QStringLiteral("COALESCE(g.g_name, '')"),
                                         QStringLiteral("COALESCE(g.g_jm, '')")},
                                        {key}, params) +
            " ";
    // The order is appended last because the keyword condition is optional. The newest record
    // comes first.
    Q_Hyzp->setQuery(sql + QStringLiteral("ORDER BY z.id DESC"), params);
    Q_Hyzp->open();
}
