/*
 * Runs the member management window: a member list, the sales history, the top-up history and a
 * tree of members under members, one tab apiece. On the first tab the filter widgets become
 * m_search, Members::ListQuery turns that into SQL and m_list shows the rows. The actions there
 * take the current row's hy_sn, hand it to a modal dialog or a Members function, and then usually
 * call reload(), which runs the same m_search again and returns to the member. The history tabs
 * build their own SQL from two dates and a key, and the tree tab reads the whole member table;
 * these three load when their tab is opened. The constructor only builds widgets, so FormActivate
 * has to run before the window holds data.
 */
#include "members/Hygl.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidgetItemIterator>

#include "core/database/CommErrors.h"
#include "core/database/CommSanitize.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommRights.h"
#include "core/state/CommSettings.h"
#include "kit/CommCombos.h"
#include "kit/CommFormats.h"
#include "kit/GridExport.h"
#include "kit/Kept.h"
#include "kit/PeriodMenu.h"
#include "kit/SqlRowModel.h"
#include "kit/dialogs/Hygl_Add.h"
#include "kit/dialogs/Hyxf.h"
#include "kit/dialogs/Spxxgl_Pic2.h"
#include "kit/report/ListReport.h"
#include "kit/report/Report.h"
#include "members/Hygl_Gjcx.h"
#include "members/Hygl_Hk.h"
#include "members/Hygl_Import.h"
#include "members/Hygl_Je.h"
#include "members/Hygl_Jf.h"
#include "members/Hygl_Mobile.h"
#include "members/Hygl_Modi.h"
#include "members/Hygl_Pwd.h"
#include "members/Hygl_Zz.h"
#include "members/Hygl_Zz2.h"
#include "members/Hyksz.h"
#include "members/Hyxf_Jc.h"
#include "members/Hyxf_pl.h"
#include "members/MemberReports.h"
#include "members/Sms.h"
#include "platform/DataGrid.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyFilter.h"
#include "platform/KeyedCombo.h"
#include "platform/Modal.h"
#include "platform/Prompt.h"
#include "platform/Trees.h"

namespace {

// Year first, so dates compared as text also fall in date order, and a time of day can be put
// after them, as in "2024-03-05 23:59:59".
const QString kDay = QStringLiteral("yyyy-MM-dd");
// Keys of the saved grid layouts. The key a layout is loaded with must be the one its grid's
// right-click menu uses, or a saved layout would not come back. The tree page's grid has no such
// key.
const QString kListLayout = QStringLiteral("hygl");
const QString kSalesLayout = QStringLiteral("hyglxs");
const QString kTopUpLayout = QStringLiteral("hyglxf");
const QString kAllLevels = QStringLiteral("所有等级");
const QString kAllStates = QStringLiteral("所有状态");
// The order matters: position i takes caption i of readCaptions(), where hz_sn 100001 is position
// 0. So 100003 gives position 2 and names hy_zjhm. A field moved here without its default caption
// there would show under a wrong heading.
const QStringList kCustomFields = {QStringLiteral("hy_email"),   QStringLiteral("hy_zjlx"),
                                   QStringLiteral("hy_zjhm"),    QStringLiteral("hy_dwzy"),
                                   QStringLiteral("hy_address"), QStringLiteral("hy_qtxx")};

// Only converts a field name to QString; the amount format itself is applied in readCaptions().
QString money(const char* field) { return QString::fromLatin1(field); }

// Called twice in the form's life cycle: with an empty list while the page is built, and from
// readCaptions() with the real captions. The custom columns take their captions by position.
std::vector<GridColumn> listColumns(const QStringList& customCaptions) {
    std::vector<GridColumn> c = {
        GridColumn::text("hy_bh", "会员编号", 90).count("记录数："),
        GridColumn::text("hy_name", "会员姓名", 80),
        GridColumn::text("status", "会员状态", 60),
        GridColumn::text("hy_sex", "性别", 40),
        GridColumn::text("hy_jrrq", "加入日期", 80),
        GridColumn::text("hh_name", "优惠方式", 80),
        GridColumn::text("hl_name", "会员级别", 80),
        GridColumn::number("hy_jf", "会员积分", "0.##", 70),
        GridColumn::number("hy_zje", "累计消费", "0.00", 80).sum(),
        GridColumn::number("hy_zhje", "卡内金额", "0.00", 80).sum(),
        GridColumn::text("jfsj", "按积分升级", 70),
        GridColumn::number("hy_cs", "剩余次数", "0", 60),
        GridColumn::number("hy_zjf", "累计积分", "0.##", 70),
        GridColumn::text("qx", "使用期限", 60),
        GridColumn::text("hy_dqrq", "失效日期", 80),
        GridColumn::text("hy_sr", "会员生日", 80),
        GridColumn::text("hy_tele", "固定电话", 90),
        GridColumn::text("hy_mobile", "移动电话", 90),
    };
    // QStringList::value() returns an empty string past the end of the list, so too few captions
    // leave columns untitled and do no harm.
    for (int i = 0; i < kCustomFields.size(); ++i)
        c.push_back(GridColumn::text(kCustomFields[i], customCaptions.value(i), 90));
    c.push_back(GridColumn::text("hy_note", "备注", 120));
    // Columns the user doesn't see but the code needs. currentMember() reads hy_sn,
    // currentUsable() reads hy_status, and id is the key field of the model, so taking one of
    // these out breaks the row actions.
    for (const char* hidden :
         {"id", "hy_sn", "hy_status", "hy_qx", "hy_ye", "hy_cg", "hy_mmset", "hy_fsn", "hy_jm", "hl_sn",
          "hh_sn", "hy_syje", "hy_xjsyje", "hy_fdzt", "hy_hyidkh", "hy_glnl", "hy_sj"})
        c.push_back(GridColumn::hidden(QString::fromLatin1(hidden)));
    // Made with number() and then switched off, because hidden() takes just a field name and this
    // column has a caption and a number format to carry.
    GridColumn zk = GridColumn::number("hl_zk", "会员折扣", "0.##", 60);
    zk.visible = false;
    c.push_back(zk);
    return c;
}

// The field names must match the output names of the statement in consumptionSearch(), whose first
// SELECT names the columns for both of its halves.
std::vector<GridColumn> salesColumns() {
    std::vector<GridColumn> c = {GridColumn::text("xsrq", "消费日期", 150).count("记录数："),
                                 GridColumn::text("hy_bh", "会员卡号", 90),
                                 GridColumn::text("hy_name", "会员姓名", 80),
                                 GridColumn::text("gl_djh", "单据号", 110)};
    const char* sums[][2] = {{"yfje", "应付金额"},     {"sfje", "实付金额"},     {"pos_xfcs", "计次卡次数"},
                             {"pos_xj", "现金"},       {"pos_czk", "储值卡"},    {"pos_yhk", "信用卡"},
                             {"pos_djq", "代金券"},    {"pos_wxje", "微信金额"}, {"pos_zfbje", "支付宝"},
                             {"pos_zlje", "找零金额"}, {"pos_mlje", "抹零金额"}};
    // pos_xfcs counts uses and gets no decimals, the rest are amounts with two. QByteArrayView
    // compares the characters; a plain == on two char pointers would compare addresses.
    for (const auto& s : sums)
        c.push_back(GridColumn::number(
                        QString::fromLatin1(s[0]), QString::fromUtf8(s[1]),
                        QByteArrayView(s[0]) == "pos_xfcs" ? QStringLiteral("0") : QStringLiteral("0.00"), 75)
                        .sum());
    c.push_back(GridColumn::hidden("a_name"));
    return c;
}

// The field sjje is no table column: topUpSearch() works it out in its SELECT, so the two have to
// be changed together.
std::vector<GridColumn> topUpColumns() {
    return {GridColumn::hidden("id"),
            GridColumn::text("xf_rq", "交费日期", 150).count("记录数："),
            GridColumn::text("hy_bh", "会员卡号", 90),
            GridColumn::text("hy_name", "会员姓名", 80),
            GridColumn::number("xf_je", "续费金额", "0.00", 75).sum(),
            GridColumn::number("sjje", "实际存入", "0.00", 75).sum(),
            GridColumn::text("xf_zt", "续费类别", 80),
            GridColumn::number("xf_xj", "现金", "0.00", 70).sum(),
            GridColumn::number("xf_xyk", "银行卡", "0.00", 70).sum(),
            GridColumn::number("xf_wxje", "微信", "0.00", 70).sum(),
            GridColumn::number("xf_zfbje", "支付宝", "0.00", 70).sum(),
            GridColumn::number("xf_zlje", "找零金额", "0.00", 70),
            GridColumn::text("xf_note", "备注", 120)};
}

// Fields of kTreeListSql, which selects them by name. Captions are fixed here and don't follow the
// custom captions that readCaptions() loads for the first tab.
std::vector<GridColumn> treeColumns() {
    return {GridColumn::hidden("id"),
            GridColumn::text("hy_bh", "会员卡号", 90).count("记录数："),
            GridColumn::text("hy_name", "会员姓名", 80),
            GridColumn::text("hy_sex", "性别", 40),
            GridColumn::text("hy_jrrq", "加入日期", 80),
            GridColumn::text("hh_name", "优惠方式", 80),
            GridColumn::text("hl_name", "会员级别", 80),
            GridColumn::number("hy_jf", "会员积分", "0.##", 70).sum(),
            GridColumn::number("hy_zje", "累计消费", "0.00", 80).sum(),
            GridColumn::number("hy_zhje", "卡内金额", "0.00", 80).sum(),
            GridColumn::number("hy_cs", "剩余次数", "0", 60).sum(),
            GridColumn::text("hy_sr", "会员生日", 80),
            GridColumn::text("hy_address", "联系地址", 120),
            GridColumn::text("hy_qtxx", "其他信息", 90),
            GridColumn::text("hy_mobile", "移动电话", 90),
            GridColumn::text("hy_zjhm", "证件号码", 110),
            GridColumn::text("hy_dwzy", "单位职业", 90),
            GridColumn::text("hy_email", "电子邮件", 110)};
}

// Ends after the joins, with neither WHERE nor ORDER BY, so that treeListAll() and
// showTreeMember() can each add their own; what they add must begin with a space. The LEFT JOINs
// keep members that have no level or no discount plan, with those names empty.
const QString kTreeListSql = QStringLiteral(
    "SELECT m.id, m.hy_bh, m.hy_name, m.hy_sex, m.hy_jrrq, y.hh_name, l.hl_name, m.hy_jf, m.hy_zje, "
    "m.hy_zhje, "
    "m.hy_cs, m.hy_sr, m.hy_address, m.hy_qtxx, m.hy_mobile, m.hy_zjhm, m.hy_dwzy, m.hy_email FROM jxc_hyxx "
    "m "
    "LEFT JOIN jxc_hyfl l ON l.hl_sn = m.hl_sn LEFT JOIN jxc_hyyh y ON y.hh_sn = m.hh_sn");

// The key field of pages 2 and 3 over the member's card, name and short code.
QString memberKeyCondition(const QString& key, DBO::Params& params) {
    // An empty key adds no condition, so the search runs on the dates alone. Otherwise the
    // returned text starts with " AND ", which means the statement must already have a WHERE, and
    // the bound values go into params. The caller therefore has to append the text before it adds
    // the values of any later placeholder.
    if (key.isEmpty()) return {};
    return QStringLiteral(" AND ") + DBO::Dialect::ContainsAnyCI({QStringLiteral("COALESCE(m.hy_bh, '')"),
                                                                  QStringLiteral("COALESCE(m.hy_name, '')"),
                                                                  QStringLiteral("COALESCE(m.hy_jm, '')")},
                                                                 {key}, params);
}

// Trims first, so blanks typed or pasted around a card number don't become part of the search
// text.
QString keyOf(const QLineEdit* edit) { return Comm::SanitizeInput(edit->text().trimmed()); }

// Common setup for the four grids. `order` turns the field of a clicked column into the text the
// statement is sorted by, so what it returns has to be valid in that grid's own SQL. The model
// belongs to `parent` by Qt's object tree, so nobody deletes it by hand.
SqlRowModel* gridModel(DataGrid* grid, QObject* parent, std::function<QString(const QString&)> order,
                       const QString& keyField) {
    auto* model = new SqlRowModel(parent);
    model->setGridMode(true);
    model->setKeyField(keyField);
    model->setStatementSort(std::move(order));
    grid->setModel(model);
    grid->setMultiSelect(true);
    // Wide lists: the columns keep their widths and the grid scrolls sideways.
    grid->setAutoWidth(false);
    return model;
}

}  // namespace

// The order of the tabs is a contract: pageChanged() and FormActivate() address them by index from
// 0, while buildHistoryPage() gets the numbers 2 and 3 counted from 1, which also go into the
// widget names.
TF_Hygl::TF_Hygl(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Hygl"));
    setWindowTitle(QStringLiteral("会员管理"));
    resize(1000, 620);
    FormBuilder ui(this);
    pageControl = ui.tabs("pageControl");
    FormBuilder members = ui.page(pageControl, "TabSheet1", QStringLiteral("会员基本信息"));
    buildMemberPage(members);
    FormBuilder sales = ui.page(pageControl, "TabSheet2", QStringLiteral("会员消费情况"));
    buildHistoryPage(sales, 2);
    FormBuilder topUps = ui.page(pageControl, "TabSheet3", QStringLiteral("会员续费情况"));
    buildHistoryPage(topUps, 3);
    FormBuilder tree = ui.page(pageControl, "TabSheet4", QStringLiteral("会员多级显示"));
    buildTreePage(tree);
    // Connected after the tabs are in place, because QTabWidget signals a change of current tab
    // when the first one is added.
    Guarded::connect(pageControl, &QTabWidget::currentChanged, this,
                     [this](int index) { pageChanged(index); });
}

// Builds the filter bar, the action bar, the grid with its model, and the menu behind btnOther,
// then connects them. Nothing is queried here; comHl stays empty until FormActivate() fills it
// with the levels.
void TF_Hygl::buildMemberPage(FormBuilder& ui) {
    FormBar search = ui.bar();
    tkey = ui.make<QLineEdit>("tkey");
    KeyFilter::Install(tkey);
    search.pair(QStringLiteral("会员卡号或姓名或电话："), tkey, 1);
    comHl = ui.make<QComboBox>("comHl");
    search.pair(QStringLiteral("会员等级："), comHl);
    comStatus = ui.make<QComboBox>("comStatus");
    // searchOnScreen() casts the index of these entries to MemberSearch::Status, so their order
    // must stay that of the enum: index 0 for all states, 1 for usable, 2 for not usable.
    comStatus->addItems({kAllStates, QStringLiteral("可用状态"), QStringLiteral("不可用状态")});
    search.pair(QStringLiteral("会员状态："), comStatus);
    btnQuery = search.button("btnQuery", QStringLiteral("查询(F2)"));
    FormBar bar = ui.bar();
    btnAdd = bar.button("btnAdd", QStringLiteral("增加会员"));
    btnModi = bar.button("btnModi", QStringLiteral("修改会员"));
    btnDele = bar.button("btnDele", QStringLiteral("删除会员"));
    btnSet = bar.button("btnSet", QStringLiteral("会员设置"));
    btnHyxf = bar.button("btnHyxf", QStringLiteral("储值续费"));
    btnJcxf = bar.button("btnJcxf", QStringLiteral("计次续费"));
    btnPlxf = bar.button("btnPlxf", QStringLiteral("批量续费"));
    btnOther = bar.button("btnOther", QStringLiteral("其他设置"));
    btnGjcx = bar.button("btnGjcx", QStringLiteral("高级查询"));
    btnImport = bar.button("btnImport", QStringLiteral("导入会员"));
    btnExport = bar.button("btnExport", QStringLiteral("导出会员"));
    btnPrint = bar.button("btnPrint", QStringLiteral("打印"));
    btnSms = bar.button("btnSms", QStringLiteral("发送短信"));
    QPushButton* exit = bar.button("btnExit", QStringLiteral("退出"));
    cxGrid1 = ui.make<DataGrid>("cxGrid1");
    ui.add(cxGrid1, 1);
    // The custom columns have no captions yet; readCaptions() replaces the whole set when the form
    // is activated.
    cxGrid1->setColumns(listColumns({}));
    m_list = gridModel(
        cxGrid1, this,
        [](const QString& field) {
            // Fields without a table column of their own, sorted by their output name. The others
            // need the alias of their table: hl_name becomes "l.hl_name", hh_name "y.hh_name" and
            // hy_jf "m.hy_jf". The aliases must agree with the statement that Members::ListQuery()
            // returns.
            static const QStringList derived = {QStringLiteral("status"), QStringLiteral("jfsj"),
                                                QStringLiteral("qx"), QStringLiteral("hy_mmset")};
            if (derived.contains(field)) return field;
            if (field == QLatin1String("hh_name")) return QStringLiteral("y.hh_name");
            if (field == QLatin1String("hl_name") || field == QLatin1String("hl_zk")) return "l." + field;
            return "m." + field;
        },
        QStringLiteral("id"));

    m_other = new QMenu(this);
    FormBuilder::menuItem(m_other, QStringLiteral("会员换卡(&T)"), this, [this] { changeCard(); });
    FormBuilder::menuItem(m_other, QStringLiteral("会员转账(&U)"), this, [this] { transfer(); });
    // Created without text because the wording depends on the current row; the aboutToShow handler
    // below fills it in.
    m_statusItem = FormBuilder::menuItem(m_other, {}, this, [this] { toggleStatus(); });
    FormBuilder::menuItem(m_other, QStringLiteral("修改会员密码(&W)"), this, [this] { changePassword(); });
    QMenu* points = m_other->addMenu(QStringLiteral("调整会员积分(&X)"));
    FormBuilder::menuItem(points, QStringLiteral("调整当前会员的积分(&Y)"), this, [this] { adjustPoints(); });
    FormBuilder::menuItem(points, QStringLiteral("清除所有会员的积分(&Z)"), this, [this] { clearPoints(); });
    FormBuilder::menuItem(m_other, QStringLiteral("导出会员手机号(&Y)"), this, [this] { exportMobiles(); });
    FormBuilder::menuItem(m_other, QStringLiteral("导出会员信息(&Z)"), this, [this] { btnExportClick(); });
    // Runs each time the menu opens, so the caption fits the row that is current then. With an
    // empty list the item is disabled, as there is no member to switch.
    connect(m_other, &QMenu::aboutToShow, this, [this] {
        m_statusItem->setText(statusCaption(QStringLiteral("V")));
        m_statusItem->setEnabled(m_list->rowCount() > 0);
    });
    btnOther->setMenu(m_other);

    Guarded::connect(btnQuery, &QPushButton::clicked, this, &TF_Hygl::btnQueryClick);
    Guarded::connect(btnDele, &QPushButton::clicked, this, &TF_Hygl::btnDeleClick);
    Guarded::connect(btnAdd, &QPushButton::clicked, this, &TF_Hygl::btnAddClick);
    // Reloads whatever the dialog returns, so rows it has already brought in show up even when it
    // is closed with cancel.
    Guarded::connect(btnImport, &QPushButton::clicked, this, [this] {
        Modal::Show(*F_Hygl_Import());
        reload();
    });
    Guarded::connect(btnModi, &QPushButton::clicked, this, &TF_Hygl::btnModiClick);
    // The row number in the signal is ignored: btnModiClick() works from the grid's current row,
    // the same way the button does.
    Guarded::connect(cxGrid1, &DataGrid::rowActivated, this, [this](int) { btnModiClick(); });
    Guarded::connect(btnExport, &QPushButton::clicked, this, &TF_Hygl::btnExportClick);
    Guarded::connect(btnGjcx, &QPushButton::clicked, this, &TF_Hygl::btnGjcxClick);
    Guarded::connect(btnSet, &QPushButton::clicked, this, [] { Modal::Show(*F_Hyksz()); });
    Guarded::connect(btnPrint, &QPushButton::clicked, this, &TF_Hygl::btnPrintClick);
    Guarded::connect(btnHyxf, &QPushButton::clicked, this, &TF_Hygl::btnHyxfClick);
    Guarded::connect(btnJcxf, &QPushButton::clicked, this, &TF_Hygl::btnJcxfClick);
    Guarded::connect(btnPlxf, &QPushButton::clicked, this, &TF_Hygl::btnPlxfClick);
    Guarded::connect(btnSms, &QPushButton::clicked, this, &TF_Hygl::btnSmsClick);
    Guarded::connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    Guarded::connect(cxGrid1, &DataGrid::menuRequested, this,
                     [this](const QPoint& at) { buildListMenu()->popup(at); });
}

// Builds either history tab; `which` is 2 for sales and 3 for top-ups. It is also part of the
// object names: 2 gives btnPrint2, cxGrid2, and tdate21 and tdate22 for the two ends of the
// period. The widgets are made as locals first and put into the matching members in the branch
// further down.
void TF_Hygl::buildHistoryPage(FormBuilder& ui, int which) {
    QWidget* page = ui.form();
    FormBar bar = ui.bar();
    const QByteArray n = QByteArray::number(which);
    QPushButton* print = bar.button(("btnPrint" + n).constData(), QStringLiteral("打印"));
    QPushButton* exportButton = bar.button(("btnExport" + n).constData(), QStringLiteral("导出"));
    QPushButton* exit = bar.button(("btnExit" + n).constData(), QStringLiteral("退出"));
    FormBar line = ui.bar();
    // The joined name is a temporary that dies at the end of the statement, so the pointer from
    // constData() is good only during the call.
    auto* from = ui.make<QDateEdit>(("tdate" + n + "1").constData());
    auto* to = ui.make<QDateEdit>(("tdate" + n + "2").constData());
    auto* period = new PeriodButton(from, to, page);
    period->setObjectName(QString::fromLatin1("period" + n));
    line.pair(QStringLiteral("查询时间："), from);
    line.pair(QStringLiteral("至"), to);
    line.add(period);
    auto* key = ui.make<QLineEdit>(("tkey" + n).constData());
    KeyFilter::Install(key);
    line.pair(QStringLiteral("会员卡号或姓名："), key, 1);
    QPushButton* query = line.button(("btnQuery" + n).constData(), QStringLiteral("查询(F3)"));
    auto* grid = ui.make<DataGrid>(("cxGrid" + n).constData());
    ui.add(grid, 1);
    // The sales statement selects no id, so its rows are keyed by the document number gl_djh;
    // top-ups have an id. Sorting uses the bare output name, since a union offers no single table
    // alias and sjje exists only as an alias.
    SqlRowModel* model = gridModel(
        grid, this, [](const QString& field) { return field; },
        which == 2 ? QStringLiteral("gl_djh") : QStringLiteral("id"));
    // Shared by the query button and the period menu. It reads the dates and the key through the
    // members, which are set below, before any signal can arrive.
    const std::function<void()> search = [this, which] { which == 2 ? consumptionSearch() : topUpSearch(); };
    if (which == 2) {
        tdate21 = from, tdate22 = to, tkey2 = key, cxGrid2 = grid, m_sales = model;
        grid->setColumns(salesColumns());
        Guarded::connect(print, &QPushButton::clicked, this, &TF_Hygl::btnPrint2Click);
    } else {
        tdate31 = from, tdate32 = to, tkey3 = key, cxGrid3 = grid, m_topUps = model;
        grid->setColumns(topUpColumns());
        Guarded::connect(print, &QPushButton::clicked, this, &TF_Hygl::btnPrint3Click);
    }
    Guarded::connect(period, &PeriodButton::chosen, this, search);
    Guarded::connect(query, &QPushButton::clicked, this, search);
    Guarded::connect(exportButton, &QPushButton::clicked, this, [grid] { ExportGridToXlsx(*grid); });
    Guarded::connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    // Copied into the lambda by value, because the menu is asked for long after this function has
    // returned.
    const QString layout = which == 2 ? kSalesLayout : kTopUpLayout;
    Guarded::connect(grid, &DataGrid::menuRequested, this,
                     [this, grid, layout](const QPoint& at) { gridMenu(grid, layout, at); });
}

// The tree and the grid stand side by side in a splitter, with the details of the chosen member
// under the grid. treeHy and chkAll steer the same list: a chosen node shows one member's
// subordinates, a ticked box shows all members.
void TF_Hygl::buildTreePage(FormBuilder& ui) {
    QWidget* page = ui.form();
    FormBar line = ui.bar();
    tkey4 = ui.make<QLineEdit>("tkey4");
    KeyFilter::Install(tkey4);
    line.pair(QStringLiteral("会员卡号："), tkey4);
    chkAll = ui.make<QCheckBox>("chkAll");
    chkAll->setText(QStringLiteral("所有"));
    line.add(chkAll);
    line.stretch();
    auto* split = new QSplitter(page);
    treeHy = new ClassTree(split);
    treeHy->setObjectName(QStringLiteral("treeHy"));
    QWidget* right = new QWidget(split);
    FormBuilder r(right);
    // The grid's top lines up with the tree's; the chosen member's details follow under it.
    r.margins(0, 0, 0, 0);
    cxGrid4 = r.make<DataGrid>("cxGrid4");
    r.add(cxGrid4, 1);
    panelInfo = r.make<QLabel>("panelInfo");
    r.add(panelInfo);
    cxGrid4->setColumns(treeColumns());
    split->setStretchFactor(1, 3);
    ui.add(split, 1);
    m_treeList = gridModel(
        cxGrid4, this, [](const QString& field) { return "m." + field; }, QStringLiteral("id"));
    // Clearing the box fires its toggled signal, but that handler acts only on ticking, so the
    // list is loaded once, by showTreeMember(). An empty key, meaning no member behind the node,
    // changes nothing.
    Guarded::connect(treeHy, &ClassTree::nodeChosen, this, [this](const QString& key) {
        if (key.isEmpty()) return;
        chkAll->setChecked(false);
        showTreeMember(key);
    });
    // Unticking loads nothing by itself. It happens as a side effect of choosing or searching a
    // member, and those paths fill the list themselves.
    Guarded::connect(chkAll, &QCheckBox::toggled, this, [this](bool on) {
        if (on) treeListAll();
    });
    Guarded::connect(tkey4, &QLineEdit::returnPressed, this, &TF_Hygl::treeSearch);
    FormBase::keepFocusOnEnter(tkey4);
}

// Puts the window back to its starting state: first tab, empty keys, sales period today, top-up
// period the current month, no filters. The order counts at the end, where btnQueryClick() reads
// the filter widgets and must come after they have been filled and reset.
void TF_Hygl::FormActivate() {
    // Signals are off so that going back to the first tab doesn't run pageChanged().
    pageControl->blockSignals(true);
    pageControl->setCurrentIndex(0);
    pageControl->blockSignals(false);
    const QDate today = Comm::Clock::today();
    tdate21->setDate(today);
    tdate22->setDate(today);
    const Period::Range month = Period::Of(Period::Preset::ThisMonth, today);
    tdate31->setDate(month.from);
    tdate32->setDate(month.to);
    for (QLineEdit* key : {tkey, tkey2, tkey3, tkey4}) key->clear();
    readCaptions();
    Comm::LoadGridLayout(kSalesLayout, cxGrid2);
    Comm::LoadGridLayout(kTopUpLayout, cxGrid3);
    // Filled again on each activation, so levels added or renamed in the meantime appear. The
    // extra entry for all levels comes back as KeyedCombo::kAllKey, which searchOnScreen() turns
    // into no filter.
    Comm::FillKeyedCombo(comHl, QStringLiteral("jxc_hyfl"), QStringLiteral("hl_name"),
                         QStringLiteral("hl_sn"), QStringLiteral("id"), kAllLevels);
    comHl->setCurrentIndex(0);
    comStatus->setCurrentIndex(0);
    btnSms->setEnabled(Comm::settings.smsOnMemberMoves());
    btnQueryClick();
}

// Loads the captions of the six custom fields and rebuilds the list's columns with them. The
// defaults below stay for a field that has no row in jxc_hyzdy.
void TF_Hygl::readCaptions() {
    const DBO::Rows rows = DBO::OpenSelectSql(
        QStringLiteral("SELECT hz_sn, hz_name FROM jxc_hyzdy WHERE hz_sn >= '100001' AND hz_sn <= '100006'"));
    QStringList captions = {QStringLiteral("电子邮件"), QStringLiteral("证件类型"),
                            QStringLiteral("证件号码"), QStringLiteral("单位职业"),
                            QStringLiteral("联系地址"), QStringLiteral("其他信息")};
    for (int i = 0; i < rows.count(); ++i) {
        // hz_sn 100001 becomes index 0 and 100006 index 5. The range check is needed although the
        // SQL has limits: compared as text, "1000015" lies between '100001' and '100006' and would
        // give 900014, and text that is no number gives 0 - 100001.
        const int index = rows.text(i, QStringLiteral("hz_sn")).toInt() - 100001;
        if (index >= 0 && index < captions.size())
            captions[index] = rows.text(i, QStringLiteral("hz_name")).trimmed();
    }
    // New captions make new columns: the saved layout and the amount formats go on them again.
    cxGrid1->setColumns(listColumns(captions));
    Comm::LoadGridLayout(kListLayout, cxGrid1);
    for (const char* f : {"hy_zje", "hy_zhje"}) {
        Comm::ApplyAmountFormatColumn(cxGrid1, money(f));
        Comm::ApplyAmountFooterFormat(cxGrid1, money(f));
    }
}

// Either of the two rights is enough. The refusal is shown here, so callers just return when the
// result is false. Deleting and switching the status test for a current row first, which keeps the
// message away when there is nothing to act on.
bool TF_Hygl::allowed() const {
    if (Comm::HasRight(QStringLiteral("rcgl"), 5) || Comm::HasRight(QStringLiteral("qtcz"), 10)) return true;
    Prompt::Info(Comm::NoRightShortText(QStringLiteral("会员管理")));
    return false;
}

// Starts from a fresh MemberSearch, so conditions from an earlier advanced query are not carried
// over.
Members::MemberSearch TF_Hygl::searchOnScreen() const {
    Members::MemberSearch s;
    s.key = keyOf(tkey);
    const QString level = KeyedCombo::currentKey(comHl);
    // An empty level stands for no level filter.
    s.level = level == KeyedCombo::kAllKey ? QString() : level;
    // currentIndex() is -1 when nothing is selected; max(0, -1) makes that 0, the entry for all
    // states.
    s.status = static_cast<Members::MemberSearch::Status>(std::max(0, comStatus->currentIndex()));
    return s;
}

// m_search is a snapshot taken at the moment of the query. reload() and the clearing functions use
// it later, so typing in the filter fields changes nothing until the next query.
void TF_Hygl::btnQueryClick() {
    m_search = searchOnScreen();
    runSearch();
}

// The advanced conditions come on top of the key, level and status on the screen. They stay in
// m_search, and so survive reload(), until the next plain query replaces it.
void TF_Hygl::applyAdvanced(const Members::ExtraConditions& extra) {
    m_search = searchOnScreen();
    m_search.extra = extra;
    runSearch();
}

void TF_Hygl::btnGjcxClick() {
    TF_Hygl_Gjcx& filter = *F_Hygl_Gjcx();
    Modal::Show(filter);
    // The dialog's own confirmed() decides, not the result of Modal::Show(). Closing it without
    // confirming leaves the present list and m_search alone.
    if (filter.confirmed()) applyAdvanced(filter.conditions());
}

void TF_Hygl::exportMobiles() { Modal::Show(*F_Hygl_Mobile()); }

// Called after a change to bring the list up to date. The member has to be read before
// runSearch(), as the rows are replaced there; it is then found again by hy_sn, not by row number,
// because the change may have moved it.
void TF_Hygl::reload() {
    const QString current = currentMember();
    runSearch();
    if (!current.isEmpty()) cxGrid1->locate(QStringLiteral("hy_sn"), current);
}

void TF_Hygl::runSearch() {
    const DBO::Query q = Members::ListQuery(m_search);
    m_list->setQuery(q.sql, q.params);
    m_list->open();
}

// Stored-value top-up for the current member; the built-in walk-in member is turned away before
// the dialog opens. The dialog gets its input through the shared Comm arguments: argCaller says
// who calls and argMode carries the hy_sn.
void TF_Hygl::btnHyxfClick() {
    const QString member = currentMember();
    if (member.isEmpty()) return;
    if (member == Members::kWalkInMember) {
        Prompt::Info(QStringLiteral("默认会员不能续费！"));
        return;
    }
    // argCaller works in both directions: it goes in as "hygl" and is "ok" after a completed
    // top-up. The test below has to stay inside the scope of args.
    Comm::ArgGuard args{{Comm::argCaller, QStringLiteral("hygl")}, {Comm::argMode, member}};
    Modal::Show(*F_Hyxf());
    if (Comm::argCaller == QLatin1String("ok")) reload();  // the current row stays on the member
}

// Same checks as btnHyxfClick(), but this dialog takes the member in its hySn field, which must be
// set before it is shown, and reports success through saved().
void TF_Hygl::btnJcxfClick() {
    const QString member = currentMember();
    if (member.isEmpty()) return;
    if (member == Members::kWalkInMember) {
        Prompt::Info(QStringLiteral("默认会员不能续费！"));
        return;
    }
    TF_Hyxf_Jc* topUp = F_Hyxf_Jc();
    topUp->hySn = member;
    Modal::Show(*topUp);
    // The member's uses and the top-up history follow a saved top-up.
    if (topUp->saved()) reload();
}

void TF_Hygl::btnAddClick() {
    TF_Hygl_Add* add = F_Hygl_Add();
    {
        // argCaller starts empty, so an "ok" left by an earlier dialog can't be taken for this
        // one's answer. batchAdded() is a second sign of success, for members added in a batch
        // without that "ok".
        Comm::ArgGuard args(Comm::argCaller, QString());
        Modal::Show(*add);
        if (Comm::argCaller == QLatin1String("ok") || add->batchAdded()) reload();
    }
    // Runs whatever the outcome: the captions are read from jxc_hyzdy again and the columns
    // rebuilt, with the saved layout put back on them.
    readCaptions();
}

// Reached from the button, from the context menu and by activating a row. The walk-in member is
// refused here, ahead of the dialog, and the list is reloaded only when the dialog was accepted.
void TF_Hygl::btnModiClick() {
    const QString member = currentMember();
    if (member.isEmpty()) return;
    if (member == Members::kWalkInMember) {
        Prompt::Info(QStringLiteral("该会员为系统默认会员，不能修改！"));
        return;
    }
    TF_Hygl_Modi* edit = F_Hygl_Modi();
    edit->hySn = member;
    if (Modal::Show(*edit) == QDialog::Accepted) reload();
}

void TF_Hygl::changeCard() {
    const QString member = currentMember();
    if (member.isEmpty()) return;
    // The member is set on what one call of F_Hygl_Hk() returns and the dialog is shown through
    // another, so this relies on both calls giving the same object. transfer() does likewise with
    // its two dialogs.
    F_Hygl_Hk()->hySn = member;
    if (Modal::Show(*F_Hygl_Hk()) == QDialog::Accepted) reload();
}

// Two dialogs in a row: F_Hygl_Zz() first, and F_Hygl_Zz2() only if the first one leaves "1" in
// argMode. Stopping after the first skips the reload as well.
void TF_Hygl::transfer() {
    const QString member = currentMember();
    if (member.isEmpty()) return;
    // The balance is the one in the grid, as of the last query. Zero and negative balances are
    // both refused.
    if (cxGrid1->value(cxGrid1->currentRow(), QStringLiteral("hy_zhje")).toDouble() <= 0) {
        Prompt::Info(QStringLiteral("卡内金额为0不能转账！"));
        return;
    }
    // Emptied beforehand, so a "1" from elsewhere can't open the second dialog.
    Comm::ArgGuard args(Comm::argMode, QString());
    F_Hygl_Zz()->hySn = member;
    Modal::Show(*F_Hygl_Zz());
    if (Comm::argMode != QLatin1String("1")) return;
    F_Hygl_Zz2()->hySn = member;
    Modal::Show(*F_Hygl_Zz2());
    reload();
}

void TF_Hygl::changePassword() { runOnMember(F_Hygl_Pwd()); }
void TF_Hygl::adjustPoints() { runOnMember(F_Hygl_Jf()); }
void TF_Hygl::adjustConsumption() { runOnMember(F_Hygl_Je()); }

// The common path for dialogs that need nothing but a member: take the current one, set hySn,
// show, and reload on acceptance. A dialog with further conditions, such as transfer() with its
// balance, needs a function of its own.
void TF_Hygl::runOnMember(MemberDialog* dialog) {
    const QString member = currentMember();
    if (member.isEmpty()) return;
    dialog->hySn = member;
    if (Modal::Show(*dialog) == QDialog::Accepted) reload();
}

// With no rows listed the click does nothing, not even a message.
void TF_Hygl::btnSmsClick() {
    if (m_list->rowCount() == 0) return;
    Modal::Show(*F_Sms());
}

// The list is reloaded whatever the dialog returns, since this function doesn't look at the
// result.
void TF_Hygl::btnPlxfClick() {
    if (m_list->rowCount() == 0) return;
    Modal::Show(*F_Hyxf_pl());
    reload();
}

// An empty string means there is no current row. The row actions test for that before anything
// else, so this must not return a made-up value.
QString TF_Hygl::currentMember() const {
    const int row = cxGrid1->currentRow();
    return row < 0 ? QString() : cxGrid1->value(row, QStringLiteral("hy_sn")).toString();
}

// False has two meanings: the member is not usable, or there is no current row. Callers that care
// have to look at the row too, as statusCaption() does.
bool TF_Hygl::currentUsable() const {
    const int row = cxGrid1->currentRow();
    return row >= 0 && cxGrid1->value(row, QStringLiteral("hy_status")).toInt() == 1;
}

// The caption names what a click will do, not the present state: a usable member gives the text
// for making it not usable. No current row gives that same text. `accel` is the access key, so "V"
// ends the caption in "(&V)"; the two menus pass different letters to avoid a clash with their
// other items.
QString TF_Hygl::statusCaption(const QString& accel) const {
    return (currentUsable() || cxGrid1->currentRow() < 0 ? QStringLiteral("设置会员状态为“不可用”(&")
                                                         : QStringLiteral("设置会员状态为“可用”(&")) +
           accel + QStringLiteral(")");
}

void TF_Hygl::toggleStatus() {
    const QString member = currentMember();
    if (member.isEmpty() || !allowed()) return;
    // The second argument is the state the member has now, as the grid shows it, not the one
    // wanted.
    Members::ToggleStatus(member, currentUsable());
    reload();
}

// Deletion is checked twice. DeletionRefusal() comes before the question, so the user isn't asked
// to confirm something that will be turned down; DeleteMember() may still throw a Refusal, and its
// message is then shown.
void TF_Hygl::btnDeleClick() {
    const QString member = currentMember();
    if (member.isEmpty() || !allowed()) return;
    const QString refusal = Members::DeletionRefusal(member);
    if (!refusal.isEmpty()) {
        Prompt::Info(refusal);
        return;
    }
    if (!Prompt::Ask(QStringLiteral("您确定要删除该会员信息吗！"))) return;
    try {
        Members::DeleteMember(member);
    } catch (const Comm::Refusal& r) {
        Prompt::Info(r.message());
    }
    // Reached after a refusal too, so the list shows the current data in both cases.
    reload();
}

// Works on all members that m_search matches, not on the current or selected rows. The number in
// the question is the total count of the list, and the same n goes on to Members::ClearPoints()
// together with the filter texts.
void TF_Hygl::clearPoints() {
    if (!allowed()) return;
    const int n = m_list->totalRowCount();
    if (!Prompt::Ask(QStringLiteral("您确定要清除当前") + QString::number(n) +
                     QStringLiteral("会员的积分吗？")))
        return;
    Members::ClearPoints(m_search, n, comStatus->currentText(), comHl->currentText());
    reload();
}

// Follows clearPoints() step by step, for the accumulated spending: right, count, question,
// clearing over m_search, reload.
void TF_Hygl::clearConsumption() {
    if (!allowed()) return;
    const int n = m_list->totalRowCount();
    if (!Prompt::Ask(QStringLiteral("您确定要清除当前") + QString::number(n) +
                     QStringLiteral("个会员的消费金额吗？")))
        return;
    Members::ClearConsumption(m_search, n, comStatus->currentText(), comHl->currentText());
    reload();
}

// Takes neither m_search nor a count, since it concerns only the customers without a card,
// whatever the list is showing.
void TF_Hygl::clearWalkInConsumption() {
    if (!allowed()) return;
    if (!Prompt::Ask(QStringLiteral("您确定要清除无卡客户的消费金额吗？"))) return;
    Members::ClearWalkInConsumption();
    reload();
}

void TF_Hygl::btnExportClick() { ExportGridToXlsx(*cxGrid1); }

void TF_Hygl::btnPrintClick() {
    if (m_list->rowCount() == 0) return;
    Report report;
    fillListReport(report);
    report.preview(this);
}

// Kept apart from btnPrintClick(), so a report can be filled without opening the preview. The
// lines are the model's allRows(), which makes the printout independent of the selection in the
// grid.
void TF_Hygl::fillListReport(Report& report) const {
    // A missing template still previews, empty.
    report.loadTemplate(QStringLiteral("hyxx.fr3"));
    report.setLines(m_list->allRows());
}

void TF_Hygl::viewPicture() {
    const QString member = currentMember();
    if (member.isEmpty()) return;
    // The picture viewer gets a file name built from the member number: hy_sn "000012" gives
    // "HY000012.jpg".
    Comm::ArgGuard args(Comm::argExtra, QStringLiteral("HY") + member + QStringLiteral(".jpg"));
    Modal::Show(*F_Spxxgl_Pic2());
}

// Built anew for each right click, because the entries depend on whether there are rows and the
// status caption on the current one. The caller shows it with popup(), which returns at once, so
// it can't be a local object.
QMenu* TF_Hygl::buildListMenu() {
    auto* menu = new QMenu(this);
    // Without this, one more menu would pile up under the form with each right click, until the
    // form itself is destroyed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool rows = m_list->rowCount() > 0;
    if (rows) {
        FormBuilder::menuItem(menu, statusCaption(QStringLiteral("U")), this, [this] { toggleStatus(); });
        FormBuilder::menuItem(menu, QStringLiteral("修改会员密码(&V)"), this, [this] { changePassword(); });
        QMenu* topUps = menu->addMenu(QStringLiteral("会员续费(&W)"));
        FormBuilder::menuItem(topUps, QStringLiteral("储值续费(&X)"), this, [this] { btnHyxfClick(); });
        FormBuilder::menuItem(topUps, QStringLiteral("计次续费(&Y)"), this, [this] { btnJcxfClick(); });
        FormBuilder::menuItem(topUps, QStringLiteral("批量续费(&Z)"), this, [this] { btnPlxfClick(); });
        QMenu* points = menu->addMenu(QStringLiteral("调整会员积分(&X)"));
        FormBuilder::menuItem(points, QStringLiteral("调整当前会员积分(&Y)"), this,
                              [this] { adjustPoints(); });
        FormBuilder::menuItem(points, QStringLiteral("清除所有会员积分(&Z)"), this,
                              [this] { clearPoints(); });
        QMenu* spent = menu->addMenu(QStringLiteral("调整累计消费(&R)"));
        FormBuilder::menuItem(spent, QStringLiteral("调整当前会员消费金额(&X)"), this,
                              [this] { adjustConsumption(); });
        FormBuilder::menuItem(spent, QStringLiteral("清除无卡客户消费金额(&Y)"), this,
                              [this] { clearWalkInConsumption(); });
        FormBuilder::menuItem(spent, QStringLiteral("清除所有会员消费金额(&Z)"), this,
                              [this] { clearConsumption(); });
        FormBuilder::menuItem(menu, QStringLiteral("修改会员信息(&Y)"), this, [this] { btnModiClick(); });
        FormBuilder::menuItem(menu, QStringLiteral("删除会员信息(&Z)"), this, [this] { btnDeleClick(); });
        FormBuilder::menuItem(menu, QStringLiteral("查看照片(&D)"), this, [this] { viewPicture(); });
    }
    // Outside the test for rows, so the column layout can be managed on an empty list too.
    FormBuilder::menuItem(menu, Comm::LayoutMenuCaption(), this,
                          [this] { Comm::LayoutMenuChosen(kListLayout, cxGrid1); });
    return menu;
}

// The menu of the two history grids, with the layout entry alone. Grid and layout key are copied
// into the handler, as this function has ended by the time the entry is chosen.
void TF_Hygl::gridMenu(DataGrid* grid, const QString& layout, const QPoint& pos) {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    FormBuilder::menuItem(menu, Comm::LayoutMenuCaption(), this,
                          [grid, layout] { Comm::LayoutMenuChosen(layout, grid); });
    menu->popup(pos);
}

// Lists sales and returns of members in one result. The inner joins leave out documents whose
// hy_sn has no row in jxc_hyxx, and only those with status 1 count.
void TF_Hygl::consumptionSearch() {
    const QString from = tdate21->date().toString(kDay);
    // Takes in the whole last day: with both dates on 2024-03-05 the range runs from "2024-03-05"
    // to "2024-03-05 23:59:59". Without the time, sales made during that day would compare greater
    // and drop out.
    const QString to = tdate22->date().toString(kDay) + QStringLiteral(" 23:59:59");
    const QString key = keyOf(tkey2);
    DBO::Params params{from, to};
    QString sql = QStringLiteral(
        "SELECT s.ls_xsrq AS xsrq, m.hy_bh, m.hy_name, s.gl_djh, s.ls_yfje AS yfje, s.ls_sfje AS sfje, "
        "s.pos_xfcs, s.pos_xj, s.pos_czk, s.pos_yhk, s.pos_djq, s.pos_wxje, s.pos_zfbje, s.pos_zlje, "
        "s.pos_mlje, "
        "s.a_name FROM jxc_lsxsd s JOIN jxc_hyxx m ON m.hy_sn = s.hy_sn WHERE s.ls_status = 1 AND s.ls_xsrq "
        ">= ? "
        "AND s.ls_xsrq <= ?");
    sql += memberKeyCondition(key, params);
    // The placeholders are bound by position, so the values must follow the text: dates and key
    // for the sales, then dates and key once more for the returns. Moving this line above the
    // first key condition would mix them up whenever a key is given.
    params << from << to;
    // A union matches columns by position, so both halves need the same 16 in the same order. The
    // zeros fill places the returns half has no figure for: the first stands at pos_xfcs, the six
    // after pos_czk run from pos_yhk to pos_mlje. A column added to one half needs a partner in
    // the other.
    sql += QStringLiteral(
        " UNION ALL SELECT t.th_xsrq, m.hy_bh, m.hy_name, t.gl_djh, t.th_yfje, t.th_sfje, 0, t.pos_xj, "
        "t.pos_czk, "
        "0, 0, 0, 0, 0, 0, t.a_name FROM jxc_xsthd t JOIN jxc_hyxx m ON m.hy_sn = t.hy_sn WHERE t.th_status "
        "= 1 "
        "AND t.th_xsrq >= ? AND t.th_xsrq <= ?");
    sql += memberKeyCondition(key, params);
    // Sorts the joined result, not its second half, and so must use the output name from the first
    // SELECT.
    sql += QStringLiteral(" ORDER BY xsrq DESC");
    m_sales->setQuery(sql, params);
    m_sales->open();
}

// sjje is the paid amount plus xf_yhje: 100 and 20 give 120. Top-ups of the type 计次卡续费 show 0
// there. COALESCE is needed because a sum with NULL is NULL, so a row without xf_yhje would lose
// its 100 as well.
void TF_Hygl::topUpSearch() {
    DBO::Params params{tdate31->date().toString(kDay),
                       tdate32->date().toString(kDay) + QStringLiteral(" 23:59:59")};
    QString sql = QStringLiteral(
        "SELECT x.id, x.xf_rq, m.hy_bh, m.hy_name, x.xf_je, CASE WHEN x.xf_zt = '计次卡续费' THEN 0 ELSE "
        "COALESCE(x.xf_je, 0) + COALESCE(x.xf_yhje, 0) END AS sjje, x.xf_zt, x.xf_xj, x.xf_xyk, x.xf_wxje, "
        "x.xf_zfbje, x.xf_zlje, x.xf_note FROM jxc_hyxf x JOIN jxc_hyxx m ON m.hy_sn = x.hy_sn WHERE x.xf_rq "
        ">= ? "
        "AND x.xf_rq <= ?");
    // Comes after the two dates are in params, matching the order of the placeholders.
    sql += memberKeyCondition(keyOf(tkey3), params);
    sql += QStringLiteral(" ORDER BY x.id DESC");
    m_topUps->setQuery(sql, params);
    m_topUps->open();
}

void TF_Hygl::btnPrint2Click() {
    if (m_sales->rowCount() == 0) return;
    Comm::PrintVariables vars;
    // The names date1 and date2 are the ones written in brackets in the heading line below;
    // renaming one means changing both places.
    vars.set(QStringLiteral("date1"), tdate21->date().toString(kDay));
    vars.set(QStringLiteral("date2"), tdate22->date().toString(kDay));
    ListReport::Preview(
        ListReport::FromFields(*cxGrid2, QStringLiteral("会员消费情况"),
                               {QStringLiteral("打印日期：") + Comm::Clock::todayText(),
                                QStringLiteral("查询日期：[date1] 至 [date2]")},
                               {{QStringLiteral("消费日期"), QStringLiteral("xsrq")},
                                {QStringLiteral("会员卡号"), QStringLiteral("hy_bh")},
                                {QStringLiteral("会员名称"), QStringLiteral("hy_name")},
                                {QStringLiteral("消费次数"), QStringLiteral("pos_xfcs"), true},
                                {QStringLiteral("应付金额"), QStringLiteral("yfje"), true},
                                {QStringLiteral("实付金额"), QStringLiteral("sfje"), true},
                                {QStringLiteral("现金"), QStringLiteral("pos_xj"), true},
                                {QStringLiteral("储值卡"), QStringLiteral("pos_czk"), true},
                                {QStringLiteral("代金券"), QStringLiteral("pos_djq"), true},
                                {QStringLiteral("信用卡"), QStringLiteral("pos_yhk"), true},
                                {QStringLiteral("微信"), QStringLiteral("pos_wxje"), true},
                                {QStringLiteral("操作员"), QStringLiteral("a_name")},
                                {QStringLiteral("支付宝"), QStringLiteral("pos_zfbje"), true},
                                {QStringLiteral("找零金额"), QStringLiteral("pos_zlje"), true},
                                {QStringLiteral("抹零金额"), QStringLiteral("pos_mlje"), true}}),
        vars);
}

// The layout comes from Members::TopUpReport(); this function supplies only the grid and the
// period, under the same variable names as the sales report.
void TF_Hygl::btnPrint3Click() {
    Comm::PrintVariables vars;
    vars.set(QStringLiteral("date1"), tdate31->date().toString(kDay));
    vars.set(QStringLiteral("date2"), tdate32->date().toString(kDay));
    ListReport::Preview(Members::TopUpReport(*cxGrid3), vars);
}

// Rebuilds the tree from the whole member table each time the tab is opened. A row is the member's
// number, the number of the member above it (hy_fsn), its name and its short code.
void TF_Hygl::loadTree() {
    const DBO::Rows rows = DBO::OpenSelectSql(
        QStringLiteral("SELECT hy_sn, hy_fsn, hy_name, hy_jm FROM jxc_hyxx ORDER BY hy_sn"));
    std::vector<ClassTree::Row> nodes;
    for (int i = 0; i < rows.count(); ++i)
        nodes.push_back({rows.text(i, QStringLiteral("hy_sn")), rows.text(i, QStringLiteral("hy_fsn")),
                         rows.text(i, QStringLiteral("hy_name")), rows.text(i, QStringLiteral("hy_jm"))});
    // Keeps a change of current node during the rebuild from reaching showTreeMember() and loading
    // a list that is replaced right after.
    treeHy->blockSignals(true);
    treeHy->setRows(nodes);
    treeHy->blockSignals(false);
    // Ticked without a signal and followed by a direct call, so the list loads exactly once.
    // Relying on the signal would fail when the box is already ticked, because setChecked() then
    // emits nothing.
    chkAll->blockSignals(true);
    chkAll->setChecked(true);
    chkAll->blockSignals(false);
    treeListAll();
}

void TF_Hygl::treeListAll() {
    // No single member is chosen, so the details of the last one must not stay under the full
    // list.
    panelInfo->clear();
    m_treeList->setQuery(kTreeListSql + QStringLiteral(" ORDER BY m.id DESC"));
    m_treeList->open();
}

// The two areas show different things: the panel describes the chosen member, the grid lists the
// members whose hy_fsn points to it. That is one level only: if B is under A and C under B,
// choosing A lists B but not C. A member that is no longer in the table leaves both areas as they
// were.
void TF_Hygl::showTreeMember(const QString& hySn) {
    const DBO::Rows r = DBO::OpenSelectSql(
        QStringLiteral(
            "SELECT m.hy_bh, m.hy_name, m.hy_jrrq, m.hy_jf, m.hy_status, m.hy_zhje, m.hy_zje, "
            "y.hh_name, l.hl_name FROM jxc_hyxx m LEFT JOIN jxc_hyfl l ON l.hl_sn = m.hl_sn LEFT JOIN "
            "jxc_hyyh y ON y.hh_sn = m.hh_sn WHERE m.hy_sn = ?"),
        {hySn});
    if (r.isEmpty()) return;
    const auto t = [&r](const char* f) { return r.text(0, QString::fromLatin1(f)); };
    panelInfo->setText(
        QStringLiteral("会员卡号：") + t("hy_bh") + QStringLiteral("    会员名称：") + t("hy_name") +
        QStringLiteral("    加入日期：") + t("hy_jrrq") + QStringLiteral("\n会员积分：") + t("hy_jf") +
        QStringLiteral("    会员状态：") +
        (r.integer(0, QStringLiteral("hy_status")) == 1 ? QStringLiteral("可用") : QStringLiteral("不可用")) +
        QStringLiteral("    卡内余额：") + t("hy_zhje") + QStringLiteral("\n优惠方式：") + t("hh_name") +
        QStringLiteral("    会员级别：") + t("hl_name") + QStringLiteral("    累计消费：") + t("hy_zje"));
    m_treeList->setQuery(kTreeListSql + QStringLiteral(" WHERE m.hy_fsn = ? ORDER BY m.id DESC"), {hySn});
    m_treeList->open();
}

// Finds a node by what is typed in tkey4. The first match in the table, by id, supplies a name, so
// a card number or short code can lead to a node labelled with the member's name.
void TF_Hygl::treeSearch() {
    const QString key = keyOf(tkey4);
    if (key.isEmpty()) return;
    DBO::Params params;
    const QString name =
        DBO::QueryValue(QStringLiteral("SELECT m.hy_name FROM jxc_hyxx m WHERE 1 = 1") +
                            memberKeyCondition(key, params) + QStringLiteral(" ORDER BY m.id LIMIT 1"),
                        params);
    // Walks the tree from the top and stops at the first hit, so of two nodes with the same label
    // the upper one is taken. The name counts only if the lookup found one; otherwise an empty
    // name would match an empty label.
    for (QTreeWidgetItemIterator it(treeHy); *it; ++it) {
        const QString label = (*it)->text(0);
        if (label == key || (!name.isEmpty() && label == name)) {
            treeHy->setCurrentItem(*it);
            (*it)->setExpanded(true);
            break;
        }
    }
    chkAll->setChecked(false);
    // Loads the list directly instead of leaving it to nodeChosen: when the node found was current
    // already, selecting it again changes nothing in the tree. currentKey() is empty when no node
    // is current.
    const QString current = treeHy->currentKey();
    if (!current.isEmpty()) showTreeMember(current);
}

// Each of these tabs is queried when it is opened, so it shows fresh data on every visit. Index 0
// has no entry: the member list keeps its rows and its current member.
void TF_Hygl::pageChanged(int index) {
    if (index == 1) consumptionSearch();
    if (index == 2) topUpSearch();
    if (index == 3) loadTree();
}

void TF_Hygl::onQueryKey() { btnQueryClick(); }

void TF_Hygl::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F3 && event->modifiers() == Qt::NoModifier) {
        // This override is called by Qt, not through Guarded::connect, so it has to catch by
        // itself; an exception must not pass out of a Qt event handler. The error is reported in
        // the same way as for the buttons.
        try {
            consumptionSearch();
        } catch (const std::exception& e) {
            Guarded::report(e);
        }
        return;
    }
    // Keys not handled above, F3 with a modifier among them, go on to the base form.
    FormBase::keyPressEvent(event);
}

TF_Hygl* F_Hygl() { return Kept<TF_Hygl>::get(); }

#include "moc_Hygl.cpp"
