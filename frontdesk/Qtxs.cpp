/*
 * Runs the sales counter around one current member. A card number, a row of the drop-down list or
 * the walk-in card leads to showMember(), which sets deskMemberSn and fills the labels, the note,
 * the history and the gifts from it. The sale, return, renewal and gift buttons refuse to start
 * while deskMemberSn is empty, pass it on to their own window and reload the data afterwards.
 * deskPasswordChecked goes with the member and tells the sale and return windows whether the
 * card's password was already given. Function keys press the buttons of the page in front.
 */
#include "frontdesk/Qtxs.h"

#include <QDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "core/database/CommNumbers.h"
#include "core/database/CommSanitize.h"
#include "core/database/DBO.h"
#include "core/posting/CommSales.h"
#include "core/posting/GiftRedemption.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommRights.h"
#include "core/state/CommSettings.h"
#include "frontdesk/Qtxs_Add.h"
#include "frontdesk/Qtxs_Jc.h"
#include "frontdesk/Qtxs_Th.h"
#include "frontdesk/Qtxs_ZpAdd.h"
#include "inventory/Inventory.h"
#include "kit/CommFormats.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "kit/dialogs/Hyxf.h"
#include "kit/dialogs/PosPrinSet.h"
#include "kit/dialogs/Posxs_HyPwd.h"
#include "kit/doc/QuickPicker.h"
#include "kit/report/PosReceipt.h"
#include "kit/report/Report.h"
#include "members/Members.h"
#include "platform/DataGrid.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyFilter.h"
#include "platform/Modal.h"
#include "platform/Prompt.h"
#include "purchasing/Purchasing.h"
#include "reports/Reports.h"

TF_Qtxs* F_Qtxs() { return Kept<TF_Qtxs>::get(); }

namespace {

// Goes through the same lookUp() as any other card, so jxc_hyxx needs an unexpired row with this
// number; without it the walk-in sale ends in the "not found" message.
const QString kWalkInCard = QStringLiteral("0000");
const QString kNoMember = QStringLiteral("请先选择会员！");
const QString kNoMemberToAdd = QStringLiteral("请先选择会员，再添加消费！");
constexpr int kNoteWidth = 200;

// A card that has not expired: no expiry date, or one not earlier than today.
const QString kNotExpired = QStringLiteral("(a.hy_dqrq IS NULL OR a.hy_dqrq = '' OR a.hy_dqrq >= ?)");

// The member's columns the counter shows. The stored password is never read: only whether one is set.
const QString kMemberColumns = QStringLiteral(
    "a.hy_sn, a.hy_bh, a.hy_name, a.hy_jm, a.hy_tele, a.hy_mobile, a.hy_address, a.hy_status, a.hy_jf, "
    "a.hy_zje, a.hy_zhje, a.hy_jrrq, a.hy_cs, a.hy_zjlx, a.hy_zjhm, a.hy_sr, a.hy_email, a.hy_dwzy, "
    "a.hy_qtxx, "
    "a.hy_note, b.hl_name, c.hh_name, "
    "CASE WHEN a.hy_mm IS NULL OR a.hy_mm = '' THEN 0 ELSE 1 END AS hy_pwd");
// LEFT JOINs keep a member who has no level or no discount scheme; the two names are then simply
// empty. The aliases a, b and c are fixed by kMemberColumns and kNotExpired.
const QString kMemberJoins = QStringLiteral(
    " FROM jxc_hyxx a LEFT JOIN jxc_hyfl b ON b.hl_sn = a.hl_sn LEFT JOIN jxc_hyyh c ON c.hh_sn = a.hh_sn");

// Year first and zero-padded, so that comparing texts orders them like dates: "2024-05-09" sorts
// before "2024-05-10". kNotExpired relies on this for cards whose expiry is stored in the same
// form.
QString today() { return Comm::Clock::today().toString(QStringLiteral("yyyy-MM-dd")); }

// The shown member data: column, caption (custom fields take theirs from jxc_hyzdy).
struct ShownField {
    const char* column;
    const char* caption;
    int custom;     // 1..6: the jxc_hyzdy row labelling it; 0: a fixed caption
    int pairs = 1;  // grid cells it takes (the address is long)
};
// Each column must be returned by kMemberColumns, except xfcs, which showMember() counts by a
// query of its own. The custom numbers do not follow the order of the table: hy_qtxx uses row 6
// and the address, placed last, row 5.
const ShownField kShownFields[] = {
    {"hy_bh", "会员卡号：", 0},
    {"hy_name", "会员姓名：", 0},
    {"hh_name", "优惠方式：", 0},
    {"hl_name", "会员等级：", 0},
    {"hy_status", "会员状态：", 0},
    {"hy_jf", "会员积分：", 0},
    {"hy_zje", "累计消费：", 0},
    {"hy_zhje", "卡内金额：", 0},
    {"hy_jrrq", "加入日期：", 0},
    {"hy_cs", "剩余次数：", 0},
    {"xfcs", "消费次数：", 0},
    {"hy_sr", "出生日期：", 0},
    {"hy_mobile", "移动电话：", 0},
    {"hy_email", "", 1},
    {"hy_zjlx", "", 2},
    {"hy_zjhm", "", 3},
    {"hy_dwzy", "", 4},
    {"hy_qtxx", "", 6},
    {"hy_address", "", 5, 2},
};

// A window of another folder, through its face's accessor: shown modally, none of the menu row's
// slots set (the counter opens them plainly).
void showFaceWindow(const std::vector<MenuEntry>& rows, const WindowName& name) {
    // Only the first entry with that name and a window accessor is used. If none matches, or its
    // window is not a QDialog, nothing is shown and no message appears.
    for (const MenuEntry& e : rows) {
        if (!(e.windowClass == name) || !e.window) continue;
        if (auto* dialog = qobject_cast<QDialog*>(e.window())) Modal::Show(*dialog);
        return;
    }
}

// A list filling the rest of its page, over a model of its own.
DataGrid* listGrid(FormBuilder& page, const char* name, SqlRowModel*& model,
                   std::vector<GridColumn> columns) {
    auto* grid = page.make<DataGrid>(name);
    // The model is written into the caller's member pointer and has the form as its parent, so Qt
    // frees it with the window.
    model = new SqlRowModel(page.form());
    grid->setModel(model);
    grid->setColumns(std::move(columns));
    page.add(grid, 1);
    return grid;
}

// The names are the aliases of the UNION in loadHistory(), so one set of columns serves sales and
// returns alike.
std::vector<GridColumn> historyColumns() {
    return {GridColumn::text("xsrq", "消费日期", 140).count("记录数："),
            GridColumn::text("gl_djh", "单据号", 130),
            GridColumn::number("sfje", "消费金额", "0.00", 90).sum(),
            GridColumn::number("xfcs", "消费次数", "0.##", 70).sum(), GridColumn::text("note", "备注", 160)};
}

// dj, dzl, sl and zje are aliases made by loadLines(), which maps the ls_ or th_ columns onto
// them.
std::vector<GridColumn> lineColumns() {
    return {GridColumn::text("g_sn", "商品编号", 100).count("记录数："),
            GridColumn::text("g_name", "商品名称", 160),
            GridColumn::text("dw_name", "单位", 50),
            GridColumn::text("gg_name", "规格型号", 90),
            GridColumn::number("dj", "单价", "0.00", 80),
            GridColumn::number("dzl", "折扣率", "0.###", 60),
            GridColumn::number("sl", "数量", "0.##", 60).sum(),
            GridColumn::number("zje", "总金额", "0.00", 90).sum()};
}

std::vector<GridColumn> giftColumns() {
    return {GridColumn::text("g_sn", "商品编号", 100).count("记录数："),
            GridColumn::text("g_name", "商品名称", 160),
            GridColumn::text("dw_name", "单位", 50),
            GridColumn::number("hz_sl", "兑换数量", "0.##", 70).sum(),
            GridColumn::number("hz_dhjf", "兑换积分", "0.##", 70).sum(),
            GridColumn::text("gg_name", "规格型号", 90),
            GridColumn::text("color_name", "颜色", 60),
            GridColumn::text("hz_rq", "兑换日期", 100)};
}

// The hidden columns still carry data: pickMember() reads hy_sn and hy_pwd from the chosen row,
// and hy_jm is among the fields the list searches.
std::vector<GridColumn> memberListColumns() {
    return {GridColumn::text("hy_bh", "会员卡号", 110).count("记录数："),
            GridColumn::text("hy_name", "会员姓名", 90),
            GridColumn::text("hy_tele", "固定电话", 110),
            GridColumn::text("hy_mobile", "移动电话", 110),
            GridColumn::text("hy_address", "联系地址", 220),
            GridColumn::hidden("hy_sn"),
            GridColumn::hidden("hy_jm"),
            GridColumn::hidden("hl_name"),
            GridColumn::hidden("hh_name"),
            GridColumn::hidden("hy_jf"),
            GridColumn::hidden("hy_pwd")};
}

}  // namespace

TF_Qtxs::TF_Qtxs(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Qtxs"));
    setWindowTitle(QStringLiteral("前台销售"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    FormBuilder ui(this);

    FormBar top = ui.bar();
    btnCgjh = top.button("btnCgjh", QStringLiteral("商品进货"));
    btnHygl = top.button("btnHygl", QStringLiteral("会员管理"));
    btnHyksz = top.button("btnHyksz", QStringLiteral("会员设置"));
    btnKccx = top.button("btnKccx", QStringLiteral("查看库存"));
    btnXstj = top.button("btnXstj", QStringLiteral("消费查询"));
    btnPrinSet = top.button("btnPrinSet", QStringLiteral("打印设置"));
    btnClose = top.button("btnClose", QStringLiteral("退出"));
    top.stretch();

    FormBar card = ui.bar();
    tbh = ui.make<QLineEdit>("tbh");
    tbh->setPlaceholderText(QStringLiteral("卡号、手机或电话"));
    tbh->setMaxLength(32);
    tbh->setMinimumWidth(260);
    KeyFilter::Install(tbh);
    keepFocusOnEnter(tbh);
    // Qt asks the event filter installed last first, so eventFilter() gets Home and Down before
    // any filter put on the field earlier.
    tbh->installEventFilter(this);
    card.pair(QStringLiteral("会员卡号："), tbh);
    btnHyList = card.add(ui.dotsButton("btnHyList"));
    btnQuery = card.button("btnQuery", QStringLiteral("查询(F2)"));
    btnClear = card.button("btnClear", QStringLiteral("清除信息(F3)"));
    card.stretch();
    // End (cash drawer) and F12 (IC card) belong to the till; this window does not serve them.
    lblHint = ui.make<QLabel>("lblHint");
    lblHint->setText(QStringLiteral("按“HOME”键或直接按回车键或输入“0000”用无卡会员消费。"));
    ui.add(lblHint);

    FormBuilder data = ui.group("grpMember", QStringLiteral("会员信息"));
    FormGrid grid = data.grid(4);
    for (const ShownField& f : kShownFields) {
        auto* value = new QLabel(this);
        value->setObjectName(QStringLiteral("l_") + QString::fromLatin1(f.column));
        value->setMinimumWidth(120);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        if (f.custom > 0) {
            // Captioned from jxc_hyzdy at each showing.
            QLabel* caption = FormBuilder::captionOf(this, QString());
            caption->setObjectName(QStringLiteral("lblZdy%1").arg(f.custom));
            // Rows 1 to 6 go to slots 0 to 5, the same index FormActivate() derives from hz_sn. A
            // field with any other number would write outside the range used there.
            customCaptions[f.custom - 1] = caption;
            grid.pair(caption, value, f.pairs);
        } else {
            grid.pair(QString::fromUtf8(f.caption), value, f.pairs);
        }
        // Keyed by column name, so showMember() can take the text for each label straight from the
        // result row.
        shown[QString::fromLatin1(f.column)] = value;
    }

    cxPage = ui.tabs("cxPage");
    FormBuilder tab1 = ui.page(cxPage, "cxTab1", QStringLiteral("会员消费"));
    FormBar bar1 = tab1.bar();
    btnAdd = bar1.button("btnAdd", QStringLiteral("添加消费(F4)"));
    btnJc = bar1.button("btnJc", QStringLiteral("计次卡消费(F5)"));
    btnTh = bar1.button("btnTh", QStringLiteral("前台退货(F6)"));
    btnHyxf = bar1.button("btnHyxf", QStringLiteral("会员续费(F7)"));
    bar1.stretch();
    gridXsd = listGrid(tab1, "gridXsd", Q_Qtxsd, historyColumns());
    gridXssp = listGrid(tab1, "gridXssp", Q_Qtxssp, lineColumns());

    FormBuilder tab2 = ui.page(cxPage, "cxTab2", QStringLiteral("积分换商品"));
    FormBar bar2 = tab2.bar();
    btnZpAdd = bar2.button("btnZpAdd", QStringLiteral("添加(F4)"));
    btnZpModi = bar2.button("btnZpModi", QStringLiteral("修改(F5)"));
    btnZpDele = bar2.button("btnZpDele", QStringLiteral("删除(F6)"));
    btnZpSet = bar2.button("btnZpSet", QStringLiteral("赠品设置(F7)"));
    bar2.stretch();
    gridZp = listGrid(tab2, "gridZp", Q_Dtzp2, giftColumns());

    FormBuilder tab3 = ui.page(cxPage, "cxTab3", QStringLiteral("会员备注"));
    FormBar bar3 = tab3.bar();
    btnSaveNote = bar3.button("btnSaveNote", QStringLiteral("保存(F5)"));
    bar3.stretch();
    memNote = tab3.make<QPlainTextEdit>("memNote");
    tab3.add(memNote, 1);

    // A child of the window but in no layout, so that it can float over the member data.
    // placeMemberList() therefore has to give it its position and size.
    RzPanel_Hy = new QuickPicker(this);
    RzPanel_Hy->setObjectName(QStringLiteral("RzPanel_Hy"));
    RzPanel_Hy->btnExit->setText(QStringLiteral("取消(Esc)"));
    RzPanel_Hy->setPaged(true);
    RzPanel_Hy->resize(720, 320);

    // Each handler tests its right again: a key or a stale button never opens what the role may not.
    Guarded::connect(btnCgjh, &QPushButton::clicked, this, [this] {
        if (allowed(btnCgjh)) showFaceWindow(Purchasing::MenuEntries(), Purchasing::Names::TF_Cgjh);
    });
    Guarded::connect(btnHygl, &QPushButton::clicked, this, [this] {
        if (allowed(btnHygl)) showFaceWindow(Members::MenuEntries(), Members::Names::TF_Hygl);
    });
    Guarded::connect(btnKccx, &QPushButton::clicked, this, [this] {
        if (allowed(btnKccx)) showFaceWindow(Inventory::MenuEntries(), Inventory::Names::TF_Kccx);
    });
    Guarded::connect(btnXstj, &QPushButton::clicked, this, [this] {
        if (allowed(btnXstj)) showFaceWindow(Reports::MenuEntries(), Reports::Names::TF_Spxstj);
    });
    for (QPushButton* b : {btnHyksz, btnZpSet})
        Guarded::connect(b, &QPushButton::clicked, this, [this, b] {
            if (allowed(b)) showFaceWindow(Members::MenuEntries(), Members::Names::TF_Hyksz);
        });
    Guarded::connect(btnPrinSet, &QPushButton::clicked, this, [] {
        // The back office's form of the dialog: no caller name.
        Comm::ArgGuard args(Comm::argCaller, QString());
        Modal::Show(*F_PosPrinSet());
    });
    Guarded::connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // Enter does the same as the query button, so Enter in an empty field selects the walk-in
    // card.
    Guarded::connect(tbh, &QLineEdit::returnPressed, this, &TF_Qtxs::btnQueryClick);
    // textEdited is sent for typing but not for clear() or setText(), so emptying the field from
    // code does not start a search in the list.
    Guarded::connect(tbh, &QLineEdit::textEdited, this,
                     [this](const QString& text) { RzPanel_Hy->search(text.trimmed()); });
    Guarded::connect(btnHyList, &QPushButton::clicked, this, &TF_Qtxs::btnHyListClick);
    Guarded::connect(btnQuery, &QPushButton::clicked, this, &TF_Qtxs::btnQueryClick);
    Guarded::connect(btnClear, &QPushButton::clicked, this, &TF_Qtxs::btnClearClick);
    Guarded::connect(btnHyxf, &QPushButton::clicked, this, &TF_Qtxs::btnHyxfClick);
    Guarded::connect(btnAdd, &QPushButton::clicked, this, &TF_Qtxs::btnAddClick);
    Guarded::connect(btnJc, &QPushButton::clicked, this, &TF_Qtxs::btnJcClick);
    Guarded::connect(btnTh, &QPushButton::clicked, this, &TF_Qtxs::btnThClick);
    Guarded::connect(btnSaveNote, &QPushButton::clicked, this, &TF_Qtxs::btnSaveNoteClick);
    Guarded::connect(btnZpAdd, &QPushButton::clicked, this, &TF_Qtxs::btnZpAddClick);
    Guarded::connect(btnZpModi, &QPushButton::clicked, this, &TF_Qtxs::btnZpModiClick);
    Guarded::connect(btnZpDele, &QPushButton::clicked, this, &TF_Qtxs::btnZpDeleClick);
    Guarded::connect(RzPanel_Hy, &QuickPicker::picked, this, [this](int) { pickMember(); });
    // Moving through the history reloads the lines below it; activating a row prints its receipt
    // again.
    Guarded::connect(gridXsd, &DataGrid::currentRowChanged, this, [this](int) { loadLines(); });
    Guarded::connect(gridXsd, &DataGrid::rowActivated, this, [this](int) { reprintCurrent(); });
}

void TF_Qtxs::FormActivate() {
    setWindowState(windowState() | Qt::WindowMaximized);
    RzPanel_Hy->hide();
    // Each caption belongs to its field's row ("100001" the first), not to its place in the table.
    const DBO::Rows labels =
        DBO::OpenSelectSql(QStringLiteral("SELECT hz_sn, hz_name FROM jxc_hyzdy ORDER BY hz_sn"));
    for (int i = 0; i < labels.count(); ++i) {
        // "100003" gives 2, the slot of the field with custom number 3 (hy_zjhm). Text that is no
        // number becomes 0 - 100001 and falls to the range test, as does a row beyond "100006".
        const int field = labels.text(i, QStringLiteral("hz_sn")).trimmed().toInt() - 100001;
        if (field >= 0 && field < 6)
            customCaptions[field]->setText(labels.text(i, QStringLiteral("hz_name")).trimmed() +
                                           QStringLiteral("："));
    }
    applyRights();
    // Every activation starts without a member, so nobody carries on with the card of an earlier
    // visit.
    btnClearClick();
    // The list offers only enabled cards, whereas lookUp() also finds disabled ones. The single
    // placeholder is the date in kNotExpired, bound here at activation.
    RzPanel_Hy->setSource(QStringLiteral("SELECT ") + kMemberColumns + kMemberJoins +
                              QStringLiteral(" WHERE a.hy_status <> 0 AND ") + kNotExpired +
                              QStringLiteral(" ORDER BY a.hy_sn"),
                          {today()}, memberListColumns(),
                          {QStringLiteral("hy_bh"), QStringLiteral("hy_tele"), QStringLiteral("hy_mobile"),
                           QStringLiteral("hy_name"), QStringLiteral("hy_sn"), QStringLiteral("hy_jm")});
    RzPanel_Hy->grid->setColumnVisible(QStringLiteral("hy_pwd"), false);
    Comm::ApplyNumberFormats(gridXsd, {QStringLiteral("sfje")}, {});
    Comm::ApplyNumberFormats(gridXssp, {QStringLiteral("dj"), QStringLiteral("zje")}, {QStringLiteral("sl")});
    Comm::ApplyNumberFormats(gridZp, {}, {QStringLiteral("hz_sl")});
    placeMemberList();
}

// The one table of module and position per button. applyRights() uses it to grey buttons out and
// allowed() to test again at the click, so a change here reaches both.
std::vector<TF_Qtxs::ButtonRight> TF_Qtxs::buttonRights() const {
    return {{btnTh, "xsgl", 14},   {btnCgjh, "cggl", 1}, {btnHygl, "qtcz", 6},
            {btnHyksz, "qtcz", 3}, {btnKccx, "kcgl", 6}, {btnXstj, "tjgl", 5}};
}

void TF_Qtxs::applyRights() {
    for (const ButtonRight& r : buttonRights())
        r.button->setEnabled(Comm::HasRight(QString::fromLatin1(r.module), r.position));
}

bool TF_Qtxs::allowed(const QPushButton* button) const {
    for (const ButtonRight& r : buttonRights())
        if (r.button == button) return Comm::HasRight(QString::fromLatin1(r.module), r.position);
    // A button missing from the table has no right attached and is always allowed.
    return true;
}

// Emptying deskMemberSn is what makes the action buttons ask for a member again; the password mark
// must go with it, since it belongs to that member. The cursor ends in the card field, ready for
// the next customer.
void TF_Qtxs::btnClearClick() {
    tbh->clear();
    for (auto& [column, label] : shown) label->clear();
    memNote->clear();
    deskMemberSn.clear();
    deskPasswordChecked = false;
    cxPage->setCurrentIndex(0);
    Q_Qtxsd->close();
    Q_Qtxssp->close();
    tbh->setFocus();
}

void TF_Qtxs::btnQueryClick() {
    QString card = Comm::SanitizeInput(tbh->text().trimmed());
    if (card.isEmpty()) card = kWalkInCard;
    lookUp(card);
}

void TF_Qtxs::lookUp(const QString& card) {
    // No test of hy_status: a disabled card is found and shows "不可用".
    const QString hySn =
        DBO::QueryValue(QStringLiteral("SELECT a.hy_sn FROM jxc_hyxx a WHERE a.hy_bh = ? AND ") +
                            kNotExpired + QStringLiteral(" ORDER BY a.id LIMIT 1"),
                        {card, today()});
    if (hySn.isEmpty()) {
        Prompt::Info(QStringLiteral("会员不存在，请重新查询！"));
        // Clears the previous member too, so that a mistyped card cannot leave the next sale on
        // someone else's account.
        btnClearClick();
        return;
    }
    showMember(hySn);
}

// Works by hy_sn, which lookUp() and pickMember() have already settled. If the row is gone it
// returns at once and leaves the window as it was.
void TF_Qtxs::showMember(const QString& hySn) {
    const DBO::Rows m = DBO::OpenSelectSql(
        QStringLiteral("SELECT ") + kMemberColumns + kMemberJoins + QStringLiteral(" WHERE a.hy_sn = ?"),
        {hySn});
    if (m.isEmpty()) return;
    // Must come before deskMemberSn is overwritten, because it compares old with new. Showing the
    // same member again keeps the password mark; a different member loses it.
    if (hySn != deskMemberSn) deskPasswordChecked = false;
    deskMemberSn = hySn;
    const int amounts = Comm::AmountDecimals();
    for (auto& [column, label] : shown) {
        if (column == QLatin1String("xfcs")) continue;
        QString text = m.text(0, column);
        if (column == QLatin1String("hy_status"))
            text = m.integer(0, column) != 0 ? QStringLiteral("可用") : QStringLiteral("不可用");
        else if (column == QLatin1String("hy_zje") || column == QLatin1String("hy_zhje"))
            text = QString::number(m.num(0, column), 'f', amounts);
        else if (column == QLatin1String("hy_jf") || column == QLatin1String("hy_cs"))
            text = Comm::NumText(m.num(0, column));
        label->setText(text);
    }
    // Counts the member's documents of every channel, so the figure can exceed the sales in the
    // history, which are limited to 'qtxs'. Returns are not counted.
    shown[QStringLiteral("xfcs")]->setText(QString::number(
        DBO::QueryInt(QStringLiteral("SELECT COUNT(*) FROM jxc_lsxsd WHERE hy_sn = ?"), {hySn})));
    memNote->setPlainText(m.text(0, QStringLiteral("hy_note")));
    // Both loaders bind deskMemberSn, so they must run after it is set above.
    loadHistory();
    loadGifts();
    RzPanel_Hy->hide();
    tbh->clear();
    tbh->setFocus();
}

void TF_Qtxs::loadHistory() {
    // Counter sales first, then counter returns, each newest first.
    Q_Qtxsd->setQuery(
        QStringLiteral("SELECT gl_djh, xsrq, sfje, xfcs, note FROM ("
                       "SELECT gl_djh, ls_xsrq AS xsrq, ls_sfje AS sfje, COALESCE(pos_xfcs, 0) AS xfcs, "
                       "ls_note AS note, "
                       "1 AS px, id FROM jxc_lsxsd WHERE hy_sn = ? AND ls_zt = 'qtxs' "
                       "UNION ALL SELECT gl_djh, th_xsrq, th_sfje, 0, th_note, 2, id FROM jxc_xsthd "
                       "WHERE hy_sn = ? AND th_zt = 'qtxs') h ORDER BY px, xsrq DESC, id DESC"),
        {deskMemberSn, deskMemberSn});
    // In a UNION the first SELECT names the columns, and the second must list its own in the same
    // order. A return has no uses to count and supplies 0; px keeps sales ahead of returns
    // whatever their dates.
    Q_Qtxsd->open();
    if (gridXsd->rowCount() > 0) gridXsd->setCurrentRow(0);
    // Called directly as well as by the row signal, so that an empty history also closes the line
    // list and no lines of the previous member remain.
    loadLines();
}

void TF_Qtxs::loadLines() {
    const int row = gridXsd->currentRow();
    if (!Q_Qtxsd->isOpen() || row < 0 || row >= gridXsd->rowCount()) {
        Q_Qtxssp->close();
        return;
    }
    const QString number = gridXsd->value(row, QStringLiteral("gl_djh")).toString();
    // The prefix of the number chooses both table and columns: "XS..." reads a.ls_dj from
    // jxc_lsxssp, any other number a.th_dj from jxc_xsthsp. Only these fixed names are put into
    // the text; the number itself is bound.
    const bool sale = number.startsWith(QLatin1String("XS"));
    const QString p = sale ? QStringLiteral("ls_") : QStringLiteral("th_");
    Q_Qtxssp->setQuery(
        QStringLiteral("SELECT a.g_sn, g.g_name, g.dw_name, g.gg_name, a.%1dj AS dj, a.%1dzl AS dzl, "
                       "a.%1sl AS sl, a.%1zje AS zje FROM %2 a LEFT JOIN jxc_goods g ON g.g_sn = "
                       "a.g_sn WHERE a.gl_djh = ? ORDER BY a.id")
            .arg(p, sale ? QStringLiteral("jxc_lsxssp") : QStringLiteral("jxc_xsthsp")),
        {number});
    Q_Qtxssp->open();
}

void TF_Qtxs::loadGifts() {
    // The shown member's redemptions, newest first: points go back to the member who redeemed.
    Q_Dtzp2->setQuery(
        QStringLiteral("SELECT a.id, a.hy_sn, a.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, "
                       "a.hz_sl, a.hz_dhjf, a.hz_rq FROM jxc_hyzp a LEFT JOIN jxc_goods g ON "
                       "g.g_sn = a.g_sn WHERE a.hy_sn = ? ORDER BY a.id DESC"),
        {deskMemberSn});
    // id, hy_sn and g_sn are selected though the grid has no column for the first two, because
    // changing or deleting a gift needs them.
    Q_Dtzp2->open();
    if (gridZp->rowCount() > 0) gridZp->setCurrentRow(0);
}

// A gift alters only the gift list and the points, so just these two are read again; the page in
// front and the card field stay as they are.
void TF_Qtxs::giftsChanged() {
    loadGifts();
    shown.at(QStringLiteral("hy_jf"))->setText(Comm::NumText(Comm::MemberPoints(deskMemberSn)));
}

void TF_Qtxs::btnZpAddClick() {
    if (deskMemberSn.isEmpty()) {
        Prompt::Info(kNoMember);
        return;
    }
    // The walk-in card is shared by all customers without one, so no gift is booked on it.
    if (deskMemberSn == Comm::kWalkInMemberSn) {
        Prompt::Info(QStringLiteral("无卡客户不能添加赠品！"));
        return;
    }
    Comm::ArgGuard mode(Comm::argMode, deskMemberSn);
    Modal::Show(*F_Qtxs_ZpAdd());
    // Runs however the window was closed, so the points shown always come from the database.
    giftsChanged();
}

void TF_Qtxs::btnZpModiClick() {
    const int row = gridZp->currentRow();
    if (row < 0 || row >= gridZp->rowCount()) return;
    const auto cell = [&](const char* f) { return gridZp->value(row, QString::fromLatin1(f)).toString(); };
    // The member is taken from the gift row, not from deskMemberSn, so the points are settled with
    // whoever redeemed. The lists are read again only when the change reports success.
    if (FrontDesk::ChangeGiftRow(cell("hy_sn"), cell("g_sn"),
                                 Comm::NumText(gridZp->value(row, QStringLiteral("hz_sl")).toDouble()),
                                 cell("id")))
        giftsChanged();
}

void TF_Qtxs::btnZpDeleClick() {
    const int row = gridZp->currentRow();
    if (row < 0 || row >= gridZp->rowCount()) return;
    // The row's id identifies the redemption, as one member may redeem the same goods several
    // times.
    if (FrontDesk::DeleteGiftRow(gridZp->value(row, QStringLiteral("id")).toString())) giftsChanged();
}

void TF_Qtxs::btnHyListClick() {
    RzPanel_Hy->search(tbh->text().trimmed());
    placeMemberList();
}

// Shows the member of the current list row. hy_pwd is "1" when a password is stored; then it is
// asked for first, and an empty answer clears the counter instead of showing the member.
void TF_Qtxs::pickMember() {
    const int row = RzPanel_Hy->grid->currentRow();
    if (row < 0) return;
    const auto field = [&](const char* name) {
        return RzPanel_Hy->grid->value(row, QString::fromLatin1(name)).toString();
    };
    const QString hySn = field("hy_sn");
    bool checked = false;
    if (field("hy_pwd") == QLatin1String("1")) {
        if (MemberPassword::Ask(hySn, field("hy_bh"), field("hy_name")).isEmpty()) {
            btnClearClick();
            return;
        }
        checked = true;
    }
    // The row taken, not another card of the same number.
    deskMemberSn = hySn;
    showMember(hySn);
    // deskMemberSn was set before showMember(), which therefore sees no change of member and keeps
    // the old mark. This line gives the mark its value for the member just taken; without it the
    // previous member's check would carry over.
    deskPasswordChecked = checked;
}

void TF_Qtxs::btnHyxfClick() {
    if (deskMemberSn.isEmpty()) {
        Prompt::Info(kNoMember);
        return;
    }
    {
        // Both arguments are set for the time of the window only: the inner block ends the guard
        // before refreshMember() runs.
        Comm::ArgGuard args{{Comm::argMode, deskMemberSn}, {Comm::argCaller, QStringLiteral("qtxs")}};
        Modal::Show(*F_Hyxf());
    }
    refreshMember();
}

void TF_Qtxs::btnAddClick() {
    if (deskMemberSn.isEmpty()) {
        Prompt::Info(kNoMemberToAdd);
        return;
    }
    {
        // A window of its own for each sale, freed after it.
        TF_Qtxs_Add sale(this);
        // Passes on whether the password was already given in this window, together with the
        // member it was given for.
        sale.setMember(deskMemberSn, deskPasswordChecked);
        Comm::ArgGuard args(Comm::argMode, deskMemberSn);
        Modal::Show(sale);
    }
    // The new sale in the history, the member's points and balance after it.
    refreshMember();
}

void TF_Qtxs::btnJcClick() {
    if (deskMemberSn.isEmpty()) {
        Prompt::Info(kNoMemberToAdd);
        return;
    }
    {
        Comm::ArgGuard args(Comm::argMode, deskMemberSn);
        Modal::Show(*F_Qtxs_Jc());
    }
    // The consumption in the history, the uses left after it.
    refreshMember();
}

void TF_Qtxs::btnThClick() {
    // Tested here too: F6 or a stale button never opens what the role may not.
    if (!allowed(btnTh)) return;
    if (deskMemberSn.isEmpty()) {
        Prompt::Info(kNoMember);
        return;
    }
    {
        // A window of its own for each return, freed after it.
        TF_Qtxs_Th back(this);
        back.setMember(deskMemberSn, deskPasswordChecked);
        Comm::ArgGuard args(Comm::argMode, deskMemberSn);
        Modal::Show(back);
    }
    refreshMember();
}

// Looks the shown card up again to bring in balance, points and history. The password mark
// outlives this only if the same hy_sn comes back. If the card is no longer found, for instance
// because it has expired, lookUp() clears the counter and the mark goes too.
void TF_Qtxs::refreshMember() {
    const QString card = shown[QStringLiteral("hy_bh")]->text();
    const bool checked = deskPasswordChecked;
    const QString before = deskMemberSn;
    lookUp(card);
    if (deskMemberSn == before) deskPasswordChecked = checked;
}

void TF_Qtxs::btnSaveNoteClick() {
    if (deskMemberSn.isEmpty()) {
        Prompt::Info(kNoMember);
        return;
    }
    // Cleaned and trimmed before the length is tested, so that the text measured is the text
    // stored. Exactly 200 characters pass, 201 do not.
    const QString note = Comm::SanitizeInput(memNote->toPlainText().trimmed());
    // The column holds 200 characters: a longer remark is refused rather than cut unseen.
    if (note.size() > kNoteWidth) {
        Prompt::Info(QStringLiteral("会员备注最多%1个字，请删减后再保存！").arg(kNoteWidth));
        memNote->setFocus();
        return;
    }
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_hyxx SET hy_note = ? WHERE hy_sn = ?"), {note, deskMemberSn});
    Prompt::Info(QStringLiteral("信息更新成功！"));
}

// Prints one copy, choosing the receipt by prefix: "XS" for a sale, "XT" for a return. A document
// with another prefix prints nothing.
void TF_Qtxs::reprintCurrent() {
    const int row = gridXsd->currentRow();
    if (row < 0 || row >= gridXsd->rowCount()) return;
    const QString number = gridXsd->value(row, QStringLiteral("gl_djh")).toString();
    Report report;
    if (number.startsWith(QLatin1String("XS")))
        FrontDesk::printXp(report, number, 1);
    else if (number.startsWith(QLatin1String("XT")))
        PosReceipt::PrintReturn(report, number, 1);
}

// Gives a key the same limits as the mouse: a button greyed out by applyRights() or lying on a
// page not in front does not react.
void TF_Qtxs::press(QPushButton* button) {
    if (button->isVisible() && button->isEnabled()) button->click();
}

// An open member list gets the key first. Otherwise it goes to the button captioned F5 on the
// current page: card uses, changing a gift, or saving the note.
void TF_Qtxs::onSaveKey() {
    if (RzPanel_Hy->handleSave()) return;
    const int page = cxPage->currentIndex();
    press(page == 0 ? btnJc : page == 1 ? btnZpModi : btnSaveNote);
}

void TF_Qtxs::onQueryKey() { btnQuery->click(); }

// F4, F6 and F7 mean sale, return and renewal on the first page and the gift buttons elsewhere. On
// the note page the gift buttons are hidden, so press() ignores these keys there.
void TF_Qtxs::keyPressEvent(QKeyEvent* event) {
    const int page = cxPage->currentIndex();
    switch (event->key()) {
        case Qt::Key_Escape:
            // Escape closes the member list if it is open; only otherwise does the base class get
            // the key.
            if (RzPanel_Hy->handleExit()) return;
            break;
        case Qt::Key_F3:
            return btnClear->click();
        case Qt::Key_F4:
            return press(page == 0 ? btnAdd : btnZpAdd);
        case Qt::Key_F6:
            return press(page == 0 ? btnTh : btnZpDele);
        case Qt::Key_F7:
            return press(page == 0 ? btnHyxf : btnZpSet);
        // Serves Home while the focus is elsewhere. Inside the card field the key arrives through
        // eventFilter().
        case Qt::Key_Home:
            tbh->clear();
            return btnQueryClick();
        default:
            break;
    }
    FormBase::keyPressEvent(event);
}

bool TF_Qtxs::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tbh && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // A line edit uses Home itself to move the cursor, so the key must be caught before it
        // gets there. With a modifier it is let through, and Shift+Home still selects text.
        if (key->key() == Qt::Key_Home && key->modifiers() == Qt::NoModifier) {
            tbh->clear();
            btnQueryClick();
            return true;
        }
        // Down moves from typing into the open list, so a member can be chosen without the mouse.
        if (key->key() == Qt::Key_Down && RzPanel_Hy->isVisible()) {
            RzPanel_Hy->grid->setFocus();
            return true;
        }
    }
    return FormBase::eventFilter(watched, event);
}

void TF_Qtxs::resizeEvent(QResizeEvent* event) {
    FormBase::resizeEvent(event);
    // The list lies outside the layouts, so a change of window size does not move it by itself.
    placeMemberList();
}

void TF_Qtxs::placeMemberList() {
    // Under the card field, over the member data.
    const QPoint below = tbh->mapTo(this, QPoint(0, tbh->height() + 2));
    // At most 760 wide and 8 short of the window's right edge. With the field at x = 100, a window
    // 1000 wide gives min(760, 892) = 760 and one 800 wide gives 692.
    RzPanel_Hy->setGeometry(below.x(), below.y(), qMin(760, width() - below.x() - 8), 320);
    RzPanel_Hy->raise();
}

namespace FrontDesk {

// The entry point for printing a sale's receipt by number; reprintCurrent() uses it too. It
// returns the result of PosReceipt::Print() unchanged.
bool printXp(Report& report, const QString& saleNo, int copies) {
    return PosReceipt::Print(report, saleNo, copies);
}

}  // namespace FrontDesk

#include "moc_Qtxs.cpp"
