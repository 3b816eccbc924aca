/*
 * Describes and runs a four-page window of member accounts: members with their purchases, sale and
 * return lines, stored-value top-ups, and a monthly ranking. pfzwSpec hands the base ListWindow
 * the columns, filters and a statement function for each page; such a function adds its conditions
 * to the ReportSearch it is given and returns the SQL, leaving the bound values in s.params. The
 * window class adds what the specification does not cover: the advanced filter, the payment
 * dialog, and the ranking's own print and export.
 */
#include "members/Pfzw.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommSession.h"
#include "kit/CommCombos.h"
#include "kit/CommFormats.h"
#include "kit/GridExport.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "kit/dialogs/Hyxf.h"
#include "kit/report/Report.h"
#include "members/Hygl_Gjcx.h"
#include "members/MemberReports.h"
#include "platform/DataGrid.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyedCombo.h"
#include "platform/Modal.h"
#include "platform/Prompt.h"

namespace {

// These names need the member row to be called "h", as in the statements of pages 2 to 4. Page 1
// calls it "m" and lists its own fields.
const QStringList kMemberKeys{QStringLiteral("h.hy_bh"), QStringLiteral("h.hy_name"),
                              QStringLiteral("h.hy_jm")};

// The column comes with a sum in its footer. Where adding up makes no sense, as with unit prices,
// the footer has to be switched off or GridColumn::number used directly.
GridColumn money(const char* field, const char* caption, int width = 80) {
    return GridColumn::number(QString::fromLatin1(field), QString::fromUtf8(caption),
                              QStringLiteral("￥,0.00;-￥,0.00"), width)
        .sum();
}
GridColumn qty(const char* field, const char* caption, int width = 70) {
    return GridColumn::number(QString::fromLatin1(field), QString::fromUtf8(caption), QStringLiteral("0.##"),
                              width)
        .sum();
}
GridColumn text(const char* field, const char* caption, int width = 80) {
    return GridColumn::text(QString::fromLatin1(field), QString::fromUtf8(caption), width);
}
// "记录数：" in the first column and the count in the second.
void countInSecond(std::vector<GridColumn>& columns) {
    // Needs at least two columns and replaces whatever footer these two had.
    columns[0].footerText(QStringLiteral("记录数："));
    columns[1].count(QString());
}

// Page 1: members with their level and mode; the level, debt and key filters, and the advanced
// filter's conditions right after it was confirmed.
QString members(ReportSearch& s, const Members::ExtraConditions& extra) {
    // The positions in s.texts and s.keys follow the order of the page's text boxes and combos in
    // pfzwSpec: key 0 is the level and key 1 the debt choice.
    s.contains({QStringLiteral("m.hy_bh"), QStringLiteral("m.hy_jm"), QStringLiteral("m.hy_name"),
                QStringLiteral("m.hy_tele"), QStringLiteral("m.hy_mobile")},
               s.texts.value(0));
    // "-1" stands for every level and adds no condition.
    if (s.keys.value(0) != QLatin1String("-1")) s.where(QStringLiteral("m.hl_sn = ?"), {s.keys.value(0)});
    // A debt is a negative stored-value balance. Key "0" matches neither test and shows everyone;
    // a NULL balance counts as not in debt.
    if (s.keys.value(1) == QLatin1String("1")) s.where(QStringLiteral("COALESCE(m.hy_zhje, 0) < 0"));
    if (s.keys.value(1) == QLatin1String("2")) s.where(QStringLiteral("COALESCE(m.hy_zhje, 0) >= 0"));
    // The filter's conditions are written over the member row as "m".
    if (!extra.isEmpty()) s.where(QLatin1Char('(') + extra.where + QLatin1Char(')'), extra.params);
    // The left joins keep a member whose level or mode row does not exist; its names are then
    // empty.
    return QStringLiteral(
               "SELECT m.*, l.hl_name, l.hl_zk, y.hh_name FROM jxc_hyxx m "
               "LEFT JOIN jxc_hyfl l ON l.hl_sn = m.hl_sn LEFT JOIN jxc_hyyh y ON y.hh_sn = m.hh_sn ") +
           s.whereClause() + QStringLiteral(" ORDER BY m.hy_sn");
}

// Page 2: member sale lines and, negated, member return lines of audited documents; each half takes
// the period, the goods text and the warehouse binding itself.
QString journal(ReportSearch& s) {
    // The two halves differ only in table names, column prefixes and sign, so one template serves
    // both. The dates, for example, are ls_xsrq for sales and th_xsrq for returns.
    struct Half {
        const char* date;
        const char* lines;
        const char* header;
        const char* status;
        const char* p;  // line column prefix
        const char* sign;
    };
    const Half halves[] = {{"ls_xsrq", "jxc_lsxssp", "jxc_lsxsd", "ls_status", "ls", ""},
                           {"th_xsrq", "jxc_xsthsp", "jxc_xsthd", "th_status", "th", "-"}};
    QStringList parts;
    DBO::Params params;
    for (const Half& h : halves) {
        // Each half collects its conditions in a search of its own, because its WHERE stands
        // inside its own SELECT. Only the period and the texts come from the page's search.
        ReportSearch half;
        half.from = s.from;
        half.end = s.end;
        half.where(QStringLiteral("d.%1 = 1").arg(QLatin1String(h.status)))
            .period(QStringLiteral("d.") + QLatin1String(h.date))
            .contains(kMemberKeys, s.texts.value(0))
            .bindingOf(QStringLiteral("d.ck_sn"));
        if (!s.texts.value(1).isEmpty())
            half.contains({QStringLiteral("l.g_sn"), QStringLiteral("g.g_name"), QStringLiteral("g.g_jm")},
                          s.texts.value(1));
        // The sign goes before quantity and amount only: a return of 2 at 10.00 shows the price
        // 10.00, the quantity -2 and a negative amount, so the footer sums come out net. The WHERE
        // text is appended after arg() has run, so the replacement does not touch it.
        parts
            << QStringLiteral(
                   "SELECT d.%1 AS rq, h.hy_bh, h.hy_name, l.g_sn, g.g_name, g.dw_name, l.%2_dj AS dj, "
                   "l.%2_dzl AS dzl, l.%2_dj * l.%2_dzl AS zhj, %3l.%2_sl AS sl, %3l.%2_zje AS zje, "
                   "l.gl_djh, "
                   "l.a_name FROM %4 l JOIN %5 d ON d.gl_djh = l.gl_djh JOIN jxc_goods g ON g.g_sn = l.g_sn "
                   "JOIN jxc_hyxx h ON h.hy_sn = d.hy_sn ")
                       .arg(QLatin1String(h.date), QLatin1String(h.p), QLatin1String(h.sign),
                            QLatin1String(h.lines), QLatin1String(h.header)) +
                   half.whereClause();
        params << half.params;
    }
    // The values of both halves, in the order of the UNION. The page's own search has added no
    // condition, so they can simply replace its params.
    s.params = params;
    return QStringLiteral("SELECT * FROM (") + parts.join(QStringLiteral(" UNION ALL ")) +
           QStringLiteral(") j ORDER BY rq DESC, gl_djh DESC");
}

// Page 3: stored-value top-ups (count-card top-ups are not money on the card), newest first.
QString topUps(ReportSearch& s) {
    // COALESCE matters here: NULL NOT LIKE yields NULL, which would drop every top-up whose xf_zt
    // is not filled.
    s.period(QStringLiteral("x.xf_rq"))
        .contains(kMemberKeys, s.texts.value(0))
        .where(QStringLiteral("COALESCE(x.xf_zt, '') NOT LIKE '%计次卡续费%'"));
    // sjje is the paid amount plus xf_yhje: 100 paid with 10 on top gives 110. Either part may be
    // NULL and then counts as 0.
    return QStringLiteral(
               "SELECT x.id, x.xf_rq, h.hy_bh, h.hy_name, x.xf_je, COALESCE(x.xf_je, 0) + "
               "COALESCE(x.xf_yhje, "
               "0) AS sjje, x.xf_note FROM jxc_hyxf x JOIN jxc_hyxx h ON h.hy_sn = x.hy_sn ") +
           s.whereClause() + QStringLiteral(" ORDER BY x.id DESC");
}

// Page 4: per member and month, the ledger's sales net of returns; `order` as the grid or the print
// wants it.
QString ranking(ReportSearch& s, const QString& order) {
    // Period, warehouse and ledger kind must limit the rows before they are summed, so they go
    // into the inner SELECT through this separate search. The member text in `s` filters the
    // finished sums outside.
    ReportSearch sums;
    sums.from = s.from;
    sums.end = s.end;
    sums.where(QStringLiteral("gl.gl_flag IN ('xs', 'xt')"))
        .period(QStringLiteral("gl.gl_kdrq"))
        .bindingOf(QStringLiteral("gl.ck_sn"));
    s.contains(kMemberKeys, s.texts.value(0));
    // The inner SELECT comes first in the statement, so its values must come first too. Callers
    // may read s.params only after this function has returned.
    s.params = sums.params + s.params;
    // The month is the first seven characters of the date: "2024-03-15" falls into "2024-03". A
    // member thus has one row per month with ledger entries, and the inner join to jxc_hyxx drops
    // ledger rows whose ghs_sn is not a member.
    return QStringLiteral(
               "SELECT h.hy_sn, h.hy_bh, h.hy_name, h.hy_sex, l.hl_name, y.hh_name, h.hy_jf, h.hy_zhje, "
               "r.yf, "
               "r.sl, r.je, r.sl AS xfcs, r.je AS xfje FROM (SELECT gl.ghs_sn, substr(gl.gl_kdrq, 1, 7) AS "
               "yf, "
               "SUM(gl.gl_sl) AS sl, SUM(gl.gl_zje) AS je FROM jxc_goodslist gl ") +
           sums.whereClause() +
           QStringLiteral(
               " GROUP BY gl.ghs_sn, substr(gl.gl_kdrq, 1, 7)) r JOIN jxc_hyxx h ON h.hy_sn = r.ghs_sn "
               "LEFT JOIN jxc_hyfl l ON l.hl_sn = h.hl_sn LEFT JOIN jxc_hyyh y ON y.hh_sn = h.hh_sn ") +
           s.whereClause() + QStringLiteral(" ORDER BY ") + order;
}

// The journal's print: its own columns and the totals of quantity and amount.
ListReport::Data journalReport(const DataGrid& grid) {
    // The columns are named here by field and need not follow the grid's order: the unit, for one,
    // stands before the goods number.
    ListReport::Data data = ListReport::FromFields(grid, QStringLiteral("会员消费情况"),
                                                   {QStringLiteral("打印日期：") + Comm::Clock::todayText(),
                                                    QStringLiteral("查询日期：[date1] 至 [date2]")},
                                                   {{QStringLiteral("消费日期"), QStringLiteral("rq")},
                                                    {QStringLiteral("会员卡号"), QStringLiteral("hy_bh")},
                                                    {QStringLiteral("会员名称"), QStringLiteral("hy_name")},
                                                    {QStringLiteral("单位"), QStringLiteral("dw_name")},
                                                    {QStringLiteral("商品编号"), QStringLiteral("g_sn")},
                                                    {QStringLiteral("商品名称"), QStringLiteral("g_name")},
                                                    {QStringLiteral("单价"), QStringLiteral("dj"), true},
                                                    {QStringLiteral("折扣率"), QStringLiteral("dzl"), true},
                                                    {QStringLiteral("折后价"), QStringLiteral("zhj"), true},
                                                    {QStringLiteral("数量"), QStringLiteral("sl"), true},
                                                    {QStringLiteral("总金额"), QStringLiteral("zje"), true},
                                                    {QStringLiteral("操作员"), QStringLiteral("a_name")}});
    // Both totals are the grid's footer texts, so the sl and zje columns must keep their sums.
    data.footerLines = {QStringLiteral("会员消费总数量：") + grid.footerText(QStringLiteral("sl")),
                        QStringLiteral("会员消费总金额：") + grid.footerText(QStringLiteral("zje"))};
    return data;
}

// Shared by the grid and the export so that both show the same sequence. hy_sn comes last to
// settle ties between members with equal month, amount and quantity.
const QString kRankingOrder = QStringLiteral("r.yf DESC, r.je DESC, r.sl DESC, h.hy_sn");

// Price and discount rate are built with GridColumn::number because, unlike quantity and amount,
// they carry no sum.
std::vector<GridColumn> purchaseColumns() {
    std::vector<GridColumn> c{text("g_sn", "商品编号", 90),
                              text("g_name", "商品名称", 120),
                              text("dw_name", "单位", 50),
                              GridColumn::number("gl_dj", "单价", "￥,0.00;-￥,0.00", 80),
                              GridColumn::number("gl_dzl", "折扣率", "0.00", 60),
                              qty("gl_sl", "数量"),
                              money("gl_zje", "总金额", 90),
                              text("gg_name", "规格型号"),
                              text("color_name", "颜色", 60),
                              text("gl_djh", "单据号", 120),
                              text("gl_kdrq", "销售日期", 90)};
    countInSecond(c);
    return c;
}

// Runs while the base class of `self` is still to be constructed, so `self` may only be captured
// here. The lambdas use it later, once the window exists.
ListSpec pfzwSpec(TF_Pfzw* self) {
    ReportPage list;
    list.name = QStringLiteral("TabSheet1");
    list.title = QStringLiteral("会员综合信息");
    list.period = false;
    list.keyField = QStringLiteral("hy_sn");
    ReportCombo level;
    level.name = QStringLiteral("comHyfl");
    level.label = QStringLiteral("会员等级：");
    level.fill = [](QComboBox* box) {
        Comm::FillKeyedCombo(box, QStringLiteral("jxc_hyfl"), QStringLiteral("hl_name"),
                             QStringLiteral("hl_sn"), QStringLiteral("id"), QStringLiteral("所有等级"));
    };
    ReportCombo debt;
    debt.name = QStringLiteral("comQk");
    debt.label = QStringLiteral("欠款情况：");
    debt.keepsChoice = true;
    // These keys are the ones members() tests; changing one here means changing it there.
    debt.fill = [](QComboBox* box) {
        box->clear();
        KeyedCombo::addKeyed(box, QStringLiteral("所有"), QStringLiteral("0"));
        KeyedCombo::addKeyed(box, QStringLiteral("欠款"), QStringLiteral("1"));
        KeyedCombo::addKeyed(box, QStringLiteral("未欠款"), QStringLiteral("2"));
    };
    list.combos = {level, debt};
    list.texts = {{QStringLiteral("tHyName1"), QStringLiteral("会员卡号或姓名或电话："), 140}};
    list.searchOnShow = false;
    // The extra conditions are fetched each time the statement is built, which is how those set by
    // btnGjcxClick take effect for its search.
    list.statement = [self](ReportSearch& s) { return members(s, self->extra()); };
    list.templateName = QStringLiteral("hyxx.fr3");
    // The purchases of the current member, newest first, without a date limit.
    list.lines.gridName = QStringLiteral("cxGrid5");
    list.lines.columns = purchaseColumns();
    // Called with the model and the row whose purchases are wanted; besides the SQL it fills the
    // caption with the member's name.
    list.lines.statement = [](const SqlRowModel& rows, int row, ReportSearch& s, QString& caption) {
        caption = QStringLiteral("会员消费情况：") + rows.text(row, QStringLiteral("hy_name"));
        // The statement has exactly one placeholder and no other conditions, so the params are
        // assigned outright.
        s.params = {rows.text(row, QStringLiteral("hy_sn"))};
        return QStringLiteral(
            "SELECT * FROM jxc_goodslist WHERE gl_flag IN ('xs', 'xt') AND ghs_sn = ? ORDER BY id DESC");
    };
    // hy_sn is hidden but has to stay: it is the page's key field.
    list.columns = {text("hy_bh", "会员卡号", 90).count(QStringLiteral("会员数：")),
                    text("hy_name", "会员姓名"),
                    text("hy_sex", "性别", 40),
                    text("hy_jrrq", "加入日期", 90),
                    text("hh_name", "优惠方式"),
                    text("hl_name", "会员等级"),
                    GridColumn::number("hy_jf", "会员积分", "0.##", 70),
                    money("hy_zje", "累计消费"),
                    money("hy_zhje", "卡内余额"),
                    text("hy_sr", "出生日期", 90),
                    text("hy_tele", "固定电话", 90),
                    text("hy_mobile", "移动电话", 100),
                    text("hy_email", "电子邮件", 100),
                    text("hy_zjlx", "证件类型"),
                    text("hy_zjhm", "证件号码", 120),
                    text("hy_dwzy", "单位职务"),
                    text("hy_address", "联系地址", 120),
                    text("hy_qtxx", "其他信息", 100),
                    GridColumn::hidden("hy_sn")};

    ReportPage lines;
    lines.name = QStringLiteral("TabSheet2");
    lines.title = QStringLiteral("会员消费流水账");
    lines.periodLabel = QStringLiteral("查询时间：");
    lines.periodOnActivation = true;
    lines.texts = {{QStringLiteral("tHyName2"), QStringLiteral("会员卡号或姓名："), 120},
                   {QStringLiteral("tsp"), QStringLiteral("商品信息："), 120}};
    lines.keyField = QStringLiteral("gl_djh");
    lines.statement = journal;
    lines.builtInReport = journalReport;
    lines.columns = {text("rq", "消费日期", 140),
                     text("hy_bh", "会员卡号", 90),
                     text("hy_name", "会员姓名"),
                     text("g_sn", "商品编号", 90),
                     text("g_name", "商品名称", 120),
                     text("dw_name", "单位", 50),
                     money("dj", "单价"),
                     GridColumn::number("dzl", "折扣率", "0.00", 60),
                     money("zhj", "折后价"),
                     qty("sl", "数量"),
                     money("zje", "总金额", 90),
                     text("gl_djh", "单据号", 120),
                     text("a_name", "操作员")};
    // Columns 6 and 8 are the unit price and the discounted price, whose sums would mean nothing.
    // The indexes depend on the column order just above.
    lines.columns[6].footer = lines.columns[8].footer = GridColumn::Footer::None;
    countInSecond(lines.columns);

    ReportPage payments;
    payments.name = QStringLiteral("TabSheet3");
    payments.title = QStringLiteral("会员付款记录");
    payments.periodLabel = QStringLiteral("查询时间：");
    payments.texts = {{QStringLiteral("tHyName3"), QStringLiteral("会员卡号或姓名："), 120}};
    payments.statement = topUps;
    payments.builtInReport = Members::TopUpReport;
    payments.columns = {text("xf_rq", "交费日期", 140), text("hy_bh", "会员卡号", 90),
                        text("hy_name", "会员姓名"),    money("xf_je", "续费金额", 90),
                        money("sjje", "实际存入", 90),  text("xf_note", "备注", 160)};
    countInSecond(payments.columns);

    ReportPage rank;
    rank.name = QStringLiteral("TabSheet4");
    rank.title = QStringLiteral("会员消费排行");
    rank.periodLabel = QStringLiteral("查询时间：");
    rank.texts = {{QStringLiteral("tHyName4"), QStringLiteral("会员卡号或姓名："), 120}};
    // The lambda fixes the sort order, since ranking() takes one more argument than a page
    // statement has.
    rank.statement = [](ReportSearch& s) { return ranking(s, kRankingOrder); };
    rank.keyField = QStringLiteral("hy_sn");
    rank.columns = {text("hy_bh", "会员卡号", 90), text("hy_name", "会员姓名"),  text("hy_sex", "性别", 40),
                    text("hl_name", "会员等级"),   text("hh_name", "优惠方式"),  text("yf", "消费时间", 70),
                    qty("hy_jf", "会员积分"),      money("hy_zhje", "卡内余额"), qty("sl", "消费数量"),
                    money("je", "消费金额", 90)};
    countInSecond(rank.columns);

    ListSpec l;
    l.className = QStringLiteral("TF_Pfzw");
    l.title = QStringLiteral("会员账务");
    l.size = QSize(1000, 640);
    // The order sets the page numbers used throughout the window: 0 members, 1 journal, 2 top-ups,
    // 3 ranking.
    l.pages = {list, lines, payments, rank};
    // Print and export are custom actions because page 3 needs its own way for both; the handlers
    // pass the other pages on to the kit.
    l.actions = {
        ListAction::custom(
            QStringLiteral("btn_Print"), QStringLiteral("打印"), {}, [self] { self->btnPrintClick(); }, true),
        ListAction::custom(
            QStringLiteral("btn_Export"), QStringLiteral("导出"), {}, [self] { self->btnExportClick(); },
            true),
        ListAction::of(ListAction::Kind::Exit, QStringLiteral("btn_Exit"), QStringLiteral("退出"), {})};
    return l;
}

}  // namespace

TF_Pfzw* F_Pfzw() { return Kept<TF_Pfzw>::get(); }

TF_Pfzw::TF_Pfzw(QWidget* parent) : ListWindow(pfzwSpec(this), parent) {
    // The member list and the journal have more columns than the window is wide: they keep their
    // widths and scroll sideways.
    pageGrid(0)->setAutoWidth(false);
    pageGrid(1)->setAutoWidth(false);
    // The member page's own buttons sit above its grid.
    auto* bar = new QHBoxLayout;
    btn_FuKuan = new QPushButton(QStringLiteral("会员付款"), pageWidget(0));
    btn_FuKuan->setObjectName(QStringLiteral("btn_FuKuan"));
    btn_FuKuan->setAutoDefault(false);
    btnGjcx = new QPushButton(QStringLiteral("高级查询"), pageWidget(0));
    btnGjcx->setObjectName(QStringLiteral("btnGjcx"));
    btnGjcx->setAutoDefault(false);
    bar->addWidget(btn_FuKuan);
    bar->addWidget(btnGjcx);
    bar->addStretch();
    // Position 1 puts the buttons below the first item of the page's layout.
    pageLayout(0)->insertLayout(1, bar);
    // A grid that is never shown: it only gives the ranking's export its three columns.
    // btnExportClick fills it afresh each time.
    m_compact = new DataGrid(this);
    m_compact->setObjectName(QStringLiteral("cxGrid6"));
    m_compact->setColumns({text("hy_bh", "会员卡号", 90).count(QStringLiteral("记录数：")),
                           text("hy_name", "会员姓名"), money("je", "消费金额", 90)});
    m_compact->setModel(new SqlRowModel(m_compact));
    m_compact->hide();
    Guarded::connect(btn_FuKuan, &QPushButton::clicked, this, &TF_Pfzw::btn_FuKuanClick);
    Guarded::connect(btnGjcx, &QPushButton::clicked, this, &TF_Pfzw::btnGjcxClick);
    // The kit reads the purchases after each search and as the current row moves.
    Guarded::connect(this, &ListWindow::pageSearched, this, [this](int page) {
        // After a search the keyboard goes straight to the member rows, so the arrow keys can move
        // from one member to the next. The other pages keep the focus where it was.
        if (page == 0) pageGrid(0)->setFocus();
    });
}

void TF_Pfzw::setHyDetial() { showPageLines(0); }

void TF_Pfzw::btnGjcxClick() {
    TF_Hygl_Gjcx& filter = *F_Hygl_Gjcx();
    Modal::Show(filter);
    // Leaving the filter unconfirmed changes nothing and starts no search.
    if (!filter.confirmed()) return;
    m_extra = filter.conditions();
    // Empties m_extra when the function ends, even if the search throws. The conditions therefore
    // hold for this one search, and the next ordinary search shows members without them.
    struct Clear {
        Members::ExtraConditions& extra;
        ~Clear() { extra = {}; }
    } clear{m_extra};
    searchPage(0);
}

void TF_Pfzw::btn_FuKuanClick() {
    if (pageGrid(0)->rowCount() == 0) return;
    // With rows present but none current, currentRow() may be negative; the first row is taken
    // then.
    const QString member =
        pageModel(0)->text(std::max(0, pageGrid(0)->currentRow()), QStringLiteral("hy_sn"));
    // The walk-in member is turned away here, before the payment dialog opens.
    if (member == Members::kWalkInMember) {
        Prompt::Info(QStringLiteral("默认会员不能续费！"));
        return;
    }
    // The accounts are read-only: the list is not read again after the top-up.
    Comm::ArgGuard args{{Comm::argCaller, QStringLiteral("pfzw")}, {Comm::argMode, member}};
    // The dialog learns its caller and the member through `args`, which is a named local so that
    // the values stay in place until the dialog has closed.
    Modal::Show(*F_Hyxf());
}

// Pages 0 to 2 print through the kit. The ranking is prepared here and previewed only when it has
// rows and its template could be loaded.
void TF_Pfzw::btnPrintClick() {
    if (currentPage() != 3) return printPage(currentPage());
    if (pageGrid(3)->totalRowCount() == 0) return;
    Report report;
    if (prepareRankingReport(report)) report.preview(this);
}

// Loads the template first, so a failure is reported before any query runs. False means that the
// user has already been told and nothing should be previewed.
bool TF_Pfzw::prepareRankingReport(Report& report) {
    if (!report.loadTemplate(QStringLiteral("hyxfphb.fr3"))) {
        Prompt::Info(report.error());
        return false;
    }
    ReportSearch s = pageSearch(3);
    // The print sorts by month and then card number, unlike the grid, which puts the highest
    // amounts first within a month.
    const QString sql = ranking(s, QStringLiteral("r.yf DESC, h.hy_bh"));
    report.setVariable(QStringLiteral("date1"), s.from);
    // Only the first ten characters, the date as yyyy-MM-dd, are handed over; whatever follows in
    // the end value is cut off.
    report.setVariable(QStringLiteral("date2"), s.end.left(10));
    report.setVariable(QStringLiteral("comName"), Comm::companyName);
    // The rows are read again with the page's current search instead of being taken from the grid,
    // because the order differs.
    report.setLines(DBO::OpenSelectSql(sql, s.params));
    return true;
}

void TF_Pfzw::btnExportClick() {
    if (pageGrid(currentPage())->totalRowCount() == 0) return;
    // The other pages export their grid as it stands, with all its columns.
    if (currentPage() != 3) return ExportGridToXlsx(*pageGrid(currentPage()));
    // The ranking's rows as a compact list of its own.
    ReportSearch s = pageSearch(3);
    const QString sql = ranking(s, kRankingOrder);
    // The cast relies on the constructor having given m_compact a SqlRowModel; another model there
    // would make it invalid.
    auto* rows = static_cast<SqlRowModel*>(m_compact->model());
    rows->setQuery(sql, s.params);
    rows->open();
    ExportGridToXlsx(*m_compact);
}

// Applies the number formats of Comm to the grids, the hidden export grid included. Money and
// price fields go in the first list, quantities in the second; a new column of either kind must be
// named here too. Discount rates and points are left out and keep the format of their column
// definition.
void TF_Pfzw::activated() {
    const auto formats = &Comm::ApplyNumberFormats;
    formats(pageGrid(0), {"hy_zje", "hy_zhje"}, {});
    formats(pageLinesGrid(0), {"gl_dj", "gl_zje"}, {"gl_sl"});
    formats(pageGrid(1), {"dj", "zhj", "zje"}, {"sl"});
    formats(pageGrid(2), {"xf_je", "sjje"}, {});
    formats(pageGrid(3), {"hy_zhje", "je"}, {"sl"});
    formats(m_compact, {"je"}, {});
}

#include "moc_Pfzw.cpp"
