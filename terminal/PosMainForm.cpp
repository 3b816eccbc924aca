/*
 * Runs the till's main window: it builds the panels, logs the cashier in, opens a sale and turns
 * key presses into actions on it. FormShow leads to FormActivate, which prepares the month, the
 * devices and the formats and then has setInitValue open the first sale. The sale's lines live in
 * jxc_lsxssp under currentSaleNo and the cashier's name; edits change that table, and
 * updateBottomHjje then reads it back into the grid, the totals, the customer display and the
 * points. Dialogs exchange values with the window through shared Comm slots, which are filled
 * before the dialog shows and emptied afterwards.
 */
#include "terminal/PosMainForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>

#include "core/database/CommNumbers.h"
#include "core/database/CommSanitize.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/posting/CommStock.h"
#include "core/schema/Para.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommLoad.h"
#include "core/state/CommLog.h"
#include "core/state/CommMemberSettings.h"
#include "core/state/CommNumbering.h"
#include "core/state/CommRights.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/CommCombos.h"
#include "kit/CommFormats.h"
#include "kit/SqlRowModel.h"
#include "kit/dialogs/Hygl_Add.h"
#include "kit/dialogs/Login.h"
#include "kit/dialogs/PosPrinSet.h"
#include "kit/dialogs/PwdModi.h"
#include "kit/dialogs/Skin.h"
#include "kit/dialogs/Xtsd.h"
#include "kit/doc/QuickPicker.h"
#include "platform/DataGrid.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/Modal.h"
#include "platform/NumberEdit.h"
#include "platform/PosDevices.h"
#include "platform/ProgramExit.h"
#include "platform/Prompt.h"
#include "platform/Skins.h"
#include "terminal/Dhzp.h"
#include "terminal/PosComm.h"
#include "terminal/PosKey.h"
#include "terminal/PosMenus.h"
#include "terminal/PosSlots.h"
#include "terminal/Posxs_Ck.h"
#include "terminal/Posxs_Dyxp.h"
#include "terminal/Posxs_Fk.h"
#include "terminal/Posxs_Hb.h"
#include "terminal/Posxs_Kx.h"
#include "terminal/Posxs_Login.h"
#include "terminal/Posxs_Rk.h"
#include "terminal/Posxs_Syymx.h"
#include "terminal/Posxs_Th.h"

TF_PosMainForm* F_PosMainForm = nullptr;

namespace {

// The start's housekeeping writes wait for a posting on another computer; when its lock does not come
// within the wait (or the server connection broke) the cashier is told once and the till starts all
// the same: the step is left for the next start.
void housekeeping(const std::function<void()>& step, bool& told) {
    try {
        step();
    } catch (const DbError& e) {
        // Only a lock wait or a lost connection may be put off. A statement that failed in itself
        // would fail at the next start too, so it goes on to the caller.
        if (e.failure() == DbFailure::Statement) throw;
        qWarning("start-up step left for the next start: %s", e.what());
        // The flag belongs to the caller and is shared by the start's steps: when the log entry
        // and the month's stock rows both have to wait, the second one is only written to the log.
        if (!told) Prompt::Info(e.sentence());
        told = true;
    }
}

// 合计数量 and 合计金额 of the cashier's open sale: every line but the whole-sale discount goods.
const QString kLineTotals = QStringLiteral(
    "SELECT COUNT(*) AS vm_n, SUM(ls_sl) AS vm_sl, SUM(ls_zje) AS vm_je FROM jxc_lsxssp "
    "WHERE gl_djh = ? AND a_name = ? AND g_sn <> '00000000'");

QLabel* posLabel(QWidget* parent, const char* name, const QString& text = QString()) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QFrame* posPanel(QWidget* parent, const char* name) {
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(QFrame::StyledPanel);
    return f;
}

}  // namespace

// Position in FunctionCaptions is the link between a caption and its code. An unknown caption, or
// a table shorter than the list, gives 0, the same as a function without a key; FormKeyDown turns
// code 0 away first, so such a function never fires.
int TF_PosMainForm::FunctionKeys::of(const QString& caption) const {
    const int i = int(PosComm::FunctionCaptions().indexOf(caption));
    return i >= 0 && size_t(i) < codes.size() ? codes[size_t(i)] : 0;
}

TF_PosMainForm::TF_PosMainForm(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("F_PosMainForm"));
    setWindowTitle(QStringLiteral("POS终端"));
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("posCentral"));
    setCentralWidget(central);
    // The two dialogs are held as callables, so they can be exchanged or left empty; posFk and
    // btnHuanbanClick test them before the call.
    checkoutDialog = [] { Modal::Show(*F_Posxs_Fk()); };
    // The shift start is read when the dialog opens, not here: deriveShiftStart sets it only
    // later, during FormActivate.
    handOverDialog = [this] {
        F_Posxs_Hb()->setShiftStart(shiftStart);
        Modal::Show(*F_Posxs_Hb());
    };
    // The panels come before the menus, because buildMenus hangs its menus on the buttons made in
    // buildPanels.
    buildPanels(central);
    buildSellingPanels(central);
    buildMenus();

    statusRj = posLabel(this, "statusRj", Para::makerShortName + QStringLiteral("软件"));
    pos_Status = posLabel(this, "pos_Status", QStringLiteral("待销售状态"));
    statusClock = posLabel(this, "statusClock");
    statusLock = posLabel(this, "statusLock", QStringLiteral("按F12锁定屏幕"));
    statusBar()->addWidget(statusRj, 1);
    statusBar()->addWidget(pos_Status, 1);
    statusBar()->addWidget(statusClock, 1);
    statusBar()->addWidget(statusLock, 1);
    connect(&m_clock, &QTimer::timeout, this, [this] {
        statusClock->setText(Comm::Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    });
    // The timer fires for the first time after a second; without this line the clock would stand
    // empty until then.
    statusClock->setText(Comm::Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    m_clock.start(1000);

    // All codes start at 0, so no settable key acts before loadKey has read the stored ones. The
    // event filter below may already be called by then.
    terminalFunctionKeys.codes.assign(size_t(PosComm::FunctionCaptions().size()), 0);
    // The till sees every key of its own window before the focused control does.
    qApp->installEventFilter(this);
    resize(1024, 720);
}

TF_PosMainForm::~TF_PosMainForm() {
    // Only the window the global pointer names may reset it; destroying another instance leaves
    // the pointer alone.
    if (F_PosMainForm == this) F_PosMainForm = nullptr;
}

void TF_PosMainForm::buildPanels(QWidget* central) {
    FormBuilder ui(central);
    ui.margins(4);

    FormBar menuBar = ui.bar();
    btnXtsz = menuBar.button("btnXtsz", QStringLiteral("系统设置(&X)"));
    btnXtgn = menuBar.button("btnXtgn", QStringLiteral("系统功能(&Y)"));
    btnBbsj = menuBar.button("btnBbsj", QStringLiteral("报表设计(&Z)"));
    btnBbsj->hide();
    menuBar.stretch();
    compName = menuBar.add(posLabel(central, "compName"));
    compName->setStyleSheet(QStringLiteral("font-size: 16pt; font-weight: bold;"));

    FormBar top = ui.bar();
    pos_Name = posLabel(central, "pos_Name");
    pos_Name->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    pos_Name->setMinimumWidth(80);
    top.pair(QStringLiteral("收银员："), pos_Name);
    comUser = ui.make<QComboBox>("comUser");
    comUser->setMinimumWidth(120);
    top.pair(QStringLiteral("营业员："), comUser);
    comCk = ui.make<QComboBox>("comCk");
    comCk->setMinimumWidth(120);
    top.pair(QStringLiteral("销售仓库："), comCk);
    tjf = ui.make<NumberEdit>("tjf");
    // The rate is whole yuan for one point, at most four characters long.
    tjf->setDecimals(0);
    tjf->setMaxLength(4);
    tjf->setFixedWidth(60);
    top.pair(QStringLiteral("消费"), tjf);
    top.add(new QLabel(QStringLiteral("元积一分"), central));
    labelJf = top.add(posLabel(central, "labelJf", QStringLiteral("本次消费共积0分")));
    labelJf->setStyleSheet(QStringLiteral("color: blue;"));
    Guarded::connect(tjf, &NumberEdit::valueChanged, this, [this](double) { updateJf(); });

    // Both models are children of the window, so Qt deletes them with it.
    Q_Posxs = new SqlRowModel(this);
    Q_Posxs->setObjectName(QStringLiteral("Q_Posxs"));
    Q_Hyxx2 = new SqlRowModel(this);
    Q_Hyxx2->setObjectName(QStringLiteral("Q_Hyxx2"));
    cxGrid2 = ui.make<DataGrid>("cxGrid2");
    // The field names must match the column names of the SELECT in openGridViewData. The discount
    // and discounted price columns are hidden again in FormActivate when the settings do not let
    // the till change prices.
    cxGrid2->setColumns({
        GridColumn::text(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 110)
            .count(QStringLiteral("记录数：")),
        GridColumn::text(QStringLiteral("g_name"), QStringLiteral("商品名称"), 180),
        GridColumn::text(QStringLiteral("dw_name"), QStringLiteral("单位"), 50),
        GridColumn::text(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90),
        GridColumn::text(QStringLiteral("color_name"), QStringLiteral("颜色"), 60),
        GridColumn::text(QStringLiteral("g_sccs"), QStringLiteral("生产厂商"), 125),
        GridColumn::number(QStringLiteral("ls_dj"), QStringLiteral("单价"), QString(), 80),
        GridColumn::number(QStringLiteral("ls_dzl"), QStringLiteral("折扣"), QString(), 60),
        GridColumn::number(QStringLiteral("ls_dhdj"), QStringLiteral("折后单价"), QString(), 80),
        GridColumn::number(QStringLiteral("ls_sl"), QStringLiteral("数量"), QString(), 70)
            .sum()
            .footerIn(QStringLiteral("red")),
        GridColumn::number(QStringLiteral("ls_zje"), QStringLiteral("金额"), QString(), 90)
            .sum()
            .footerIn(QStringLiteral("red")),
        GridColumn::number(QStringLiteral("kc_sl"), QStringLiteral("当前库存"), QString(), 80),
    });
    cxGrid2->setModel(Q_Posxs);
    // Row numbers in a header-like column on the left.
    cxGrid2->setRowNumbers(40);
    // Lines change only through the line editor and the function keys, which write to the
    // database; typing in a cell would bypass that and the totals.
    cxGrid2->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A click picks the line for the keys that change it; the focus stays in the barcode field, so the
    // next scan is never typed into the grid.
    cxGrid2->view()->setFocusPolicy(Qt::NoFocus);
    ui.add(cxGrid2, 1);

    RzPanel_Middle = posPanel(central, "RzPanel_Middle");
    {
        FormBuilder mid(RzPanel_Middle);
        mid.margins(6);
        FormBar row = mid.bar();
        tbh = mid.make<QLineEdit>("tbh");
        tbh->setMinimumWidth(260);
        row.pair(QStringLiteral("请输入商品编号/条码："), tbh);
        row.stretch();
        hjsl = posLabel(RzPanel_Middle, "hjsl", QStringLiteral("0"));
        hjje = posLabel(RzPanel_Middle, "hjje", QStringLiteral("0"));
        for (QLabel* l : {hjsl, hjje}) {
            l->setStyleSheet(QStringLiteral("color: red; font-size: 22pt; font-weight: bold;"));
            l->setMinimumWidth(120);
        }
        row.pair(QStringLiteral("合计数量："), hjsl);
        row.pair(QStringLiteral("合计金额："), hjje);
        imgHideHelp = row.button("imgHideHelp", QStringLiteral("▼ 隐藏帮助"));
        imgShowHelp = row.button("imgShowHelp", QStringLiteral("▲ 显示帮助"));
        imgShowHelp->hide();
        Guarded::connect(imgHideHelp, &QPushButton::clicked, this, [this] { showHelpPanel(false); });
        Guarded::connect(imgShowHelp, &QPushButton::clicked, this, [this] { showHelpPanel(true); });
    }
    ui.add(RzPanel_Middle);

    RzPanel_Bottom1 = posPanel(central, "RzPanel_Bottom1");
    {
        FormBuilder member(RzPanel_Bottom1);
        member.margins(6);
        FormGrid g = member.grid(4);
        hy_bh = member.make<QLineEdit>("hy_bh");
        hy_bh->setPlaceholderText(QStringLiteral("卡号、手机或电话"));
        g.pair(QStringLiteral("会员卡号："), hy_bh);
        // Each row holds the address of a label member, its object name and its caption. The loop
        // below creates the label and stores it through that address, so a further member field
        // needs one row here and its member in the class.
        const std::pair<QLabel**, std::pair<const char*, QString>> labels[] = {
            {&hyName, {"hyName", QStringLiteral("会员姓名：")}},
            {&hyLevel, {"hyLevel", QStringLiteral("会员等级：")}},
            {&hyDiscount, {"hyDiscount", QStringLiteral("会员折扣：")}},
            {&hyPoints, {"hyPoints", QStringLiteral("会员积分：")}},
            {&hyBalance, {"hyBalance", QStringLiteral("卡内金额：")}},
            {&hyMode, {"hyMode", QStringLiteral("优惠方式：")}},
            {&hyTotal, {"hyTotal", QStringLiteral("累计消费：")}},
            {&hyTele, {"hyTele", QStringLiteral("固定电话：")}},
            {&hyMobile, {"hyMobile", QStringLiteral("移动电话：")}},
            {&hyId, {"hyId", QStringLiteral("证件号码：")}},
        };
        for (const auto& l : labels) {
            *l.first = posLabel(RzPanel_Bottom1, l.second.first);
            (*l.first)->setMinimumWidth(110);
            g.pair(l.second.second, *l.first);
        }
    }
    ui.add(RzPanel_Bottom1);

    RzPanel_Bottom2 = posPanel(central, "RzPanel_Bottom2");
    {
        FormBuilder help(RzPanel_Bottom2);
        help.margins(6);
        FormGrid g = help.grid(7);
        const QStringList& functions = PosComm::FunctionCaptions();
        for (int i = 0; i < functions.size(); ++i) {
            // The skipped caption has no label, so behind it the index in keyNames is one less
            // than the function's index. If the function at index 5 were the skipped one, function
            // 6 would stand at keyNames[5]. showKeyNames makes the same skip and must stay in step
            // with this loop.
            if (functions[i] == QStringLiteral("修改折扣")) continue;
            // The object name carries the function's own index, not the place in keyNames, so the
            // names have a gap where the hidden function stands.
            QLabel* name = posLabel(RzPanel_Bottom2, QStringLiteral("lKey%1").arg(i).toLatin1().constData());
            name->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
            name->setMinimumWidth(60);
            keyNames.push_back(name);
            if (i == 0) {
                // The fixed second checkout key stands beside the settable one.
                auto* both = new QWidget(RzPanel_Bottom2);
                auto* fixed = posLabel(both, "lKeyF5", QStringLiteral("F5"));
                fixed->setStyleSheet(name->styleSheet());
                // The minimum width is dropped so that F5 stands directly beside the settable key.
                name->setMinimumWidth(0);
                auto* row = new QHBoxLayout(both);
                row->setContentsMargins(0, 0, 0, 0);
                row->addWidget(name);
                row->addWidget(fixed);
                row->addStretch();
                g.pair(functions[i] + QStringLiteral("："), both);
            } else {
                g.pair(functions[i] + QStringLiteral("："), name);
            }
        }
    }
    ui.add(RzPanel_Bottom2);
}

void TF_PosMainForm::buildMenus() {
    for (QPushButton* b : {btnXtsz, btnXtgn, btnBbsj}) {
        auto* menu = new QMenu(b);
        // The name is the link menuOf searches by: button name plus "Menu". Renaming the button or
        // the menu alone would leave the menu unfound.
        menu->setObjectName(b->objectName() + QStringLiteral("Menu"));
        Guarded::connect(b, &QPushButton::clicked, this, [this, b] { dropMenu(b); });
    }
    for (const PosMenuRow& row : PosMenuTable()) {
        // The button column of the menu table has to hold the object name of one of the three
        // buttons above.
        QMenu* menu = menuOf(QString::fromLatin1(row.button));
        const auto run = row.run;
        QAction* a = FormBuilder::menuItem(menu, row.item, this, [this, run] {
            if (run) (this->*run)();
        });
        a->setObjectName(QString::fromLatin1(row.command));
        // A table row without a handler still gets its action and object name but stays out of
        // sight; the check inside the handler covers a trigger by other means.
        a->setVisible(run != nullptr);
    }
}

// Gives null when there is no such button or its menu has not been built; dropMenu then does
// nothing.
QMenu* TF_PosMainForm::menuOf(const QString& button) const {
    auto* b = findChild<QPushButton*>(button);
    return b ? b->findChild<QMenu*>(button + QStringLiteral("Menu")) : nullptr;
}

void TF_PosMainForm::dropMenu(QPushButton* button) {
    QMenu* menu = menuOf(button->objectName());
    // The menu opens 25 pixels below the button's upper edge. popup returns at once, so the click
    // is finished before an item is chosen.
    if (menu) menu->popup(button->mapToGlobal(QPoint(0, 25)));
}

// ---- Start ----

void TF_PosMainForm::FormShow() {
    statusRj->setText(Para::makerShortName + QStringLiteral("软件"));
    const QString firstSkin =
        DBO::QueryValue(QStringLiteral("SELECT skin_name FROM jxc_skin ORDER BY id LIMIT 1"));
    F_Skin()->ChangeSkin(firstSkin.isEmpty() ? Skins::kDefaultSkin : firstSkin);
    {
        // The block ends the login dialog and the slot's guard before the window goes on, so the
        // rest of the start does not run in login mode.
        Comm::ArgGuard mode(Comm::argFlag, QStringLiteral("PosLogin"));
        TF_Login login;
        Modal::Show(login);
    }
    // m_activated is still false here, so closeEvent lets the window go without its questions.
    if (ProgramExit::requested()) return;  // the login was abandoned
    // Reset once per start: the log entry here and the three steps in FormActivate share the one
    // message.
    m_housekeepingTold = false;
    housekeeping([] { Comm::WriteLog(QStringLiteral("登录POS系统")); }, m_housekeepingTold);
    showFullScreen();
    FormActivate();
}

void TF_PosMainForm::FormActivate() {
    // Activation runs once. The flag is set before the work begins, so a second call while a
    // message box is open returns at once; eventFilter and closeEvent also read it to tell a
    // started till from one still at its login.
    if (m_activated) return;
    m_activated = true;
    if (!Comm::HasRight(QStringLiteral("xsgl"), 18)) {
        Prompt::Info(QStringLiteral("您没有使用POS系统的权限，系统将退出！"));
        // Set ahead of the exit, so that closeEvent does not ask about saving or leaving.
        m_ending = true;
        ProgramExit::terminate(0);
        hide();
        return;
    }
    // The formats were fixed at start (the splash); nothing here follows the system's regional settings.
    Comm::LoadSystemParameters();
    housekeeping([] { Comm::EnsureMonthStockRows(Comm::Clock::today().toString(QStringLiteral("yyyy-MM"))); },
                 m_housekeepingTold);
    showKeyNames();
    statusRj->setText(Para::makerShortName + QStringLiteral("软件"));
    // Comes after the login because it searches the records by the cashier's name.
    deriveShiftStart();
    compName->setText(Comm::companyShortName);
    setWindowTitle(Para::makerShortName + QStringLiteral("Velmora用品进销存POS管理系统 ") +
                   Para::versionText);
    housekeeping(&PosComm::ExpireSpecialPrices, m_housekeepingTold);
    housekeeping(&PosComm::PurgeOldHeldSales, m_housekeepingTold);
    // The device settings must be read before ComKxInit, which opens the display on the port found
    // here, and before setInitValue, which sends the first amount to it.
    setPoscs();
    ComKxInit();
    // Lists members who are active and have no expiry date or one not yet past. The dates are
    // compared as text, which works only while both are written year first and with the same
    // width. A card that ends today still counts; one that ended yesterday does not.
    Q_Hyxx2->setQuery(
        QStringLiteral(
            "SELECT h.hy_sn, h.hy_bh, h.hy_name, h.hy_tele, h.hy_jf, h.hy_jm, l.hl_name, y.hh_name, "
            "h.hy_mobile, h.hy_address, h.hy_mm FROM jxc_hyxx h "
            "LEFT JOIN jxc_hyfl l ON l.hl_sn = h.hl_sn LEFT JOIN jxc_hyyh y ON y.hh_sn = h.hh_sn "
            "WHERE h.hy_status <> 0 AND (h.hy_dqrq IS NULL OR h.hy_dqrq = '' OR h.hy_dqrq >= ?) "
            "ORDER BY h.hy_sn"),
        {Comm::Clock::todayText()});
    Q_Hyxx2->open();
    // The first sale's number is drawn under the write lock: behind a long posting on another computer
    // the cashier is told and the till tries again once he has read it, rather than ending.
    for (;;) {
        try {
            setInitValue();
            break;
        } catch (const DbError& e) {
            // A failed statement would fail again in every round and keep the cashier in this
            // loop, so it is thrown. After a wait or a lost connection the whole of setInitValue
            // runs again, so its steps must bear repeating.
            if (e.failure() == DbFailure::Statement) throw;
            qWarning("no sale number yet: %s", e.what());
            Prompt::Info(e.sentence());
        }
    }
    hyPicker->hide();
    Comm::ApplyNumberFormats(cxGrid1, {QStringLiteral("g_sj")}, {QStringLiteral("kc_sl")});
    // The back office's price and quantity fields: their decimals and lengths.
    for (NumberEdit* e : {yxYj, yxDj}) Comm::ApplyAmountFormat(e);
    for (NumberEdit* e : {yxYsl, yxXsl}) Comm::ApplyQtyFormat(e);
    Comm::ApplyNumberFormats(cxGrid2,
                             {QStringLiteral("ls_dj"), QStringLiteral("ls_dhdj"), QStringLiteral("ls_zje")},
                             {QStringLiteral("ls_sl"), QStringLiteral("kc_sl")});
    const bool priceEditable = Comm::settings.posPriceEditable();
    cxGrid2->setColumnVisible(QStringLiteral("ls_dzl"), priceEditable);
    cxGrid2->setColumnVisible(QStringLiteral("ls_dhdj"), priceEditable);
}

void TF_PosMainForm::deriveShiftStart() {
    // Now is the answer when the cashier has no timed sale today since the last other cashier; a
    // till restarted in mid-shift takes the earlier time found below.
    shiftStart = Comm::Clock::nowText();
    const QString today = Comm::Clock::todayText();
    // The last record of any other cashier today marks the latest handover. With ids 10 (A), 11
    // (B), 12 (A) and 13 (A), a restart by A finds 11 here, and the shift began at the time of
    // record 12, not 10.
    const QString other =
        DBO::QueryValue(QStringLiteral("SELECT MAX(id) FROM jxc_posxsd WHERE substr(pos_xsrq, 1, 10) = ? AND "
                                       "a_name <> ?"),
                        {today, Comm::adminName});
    // Held sales carry the date alone: only a record with a time can mark when the shift began.
    QString sql = QStringLiteral(
        "SELECT pos_xsrq FROM jxc_posxsd WHERE substr(pos_xsrq, 1, 10) = ? AND a_name = ? "
        "AND length(pos_xsrq) > 10");
    DBO::Params params = {today, Comm::adminName};
    // Without another cashier today there is no lower bound, and the cashier's first timed sale of
    // the day counts.
    if (!other.isEmpty()) {
        sql += QStringLiteral(" AND id > ?");
        params.append(other.toLongLong());
    }
    const QString first = DBO::QueryValue(sql + QStringLiteral(" ORDER BY id LIMIT 1"), params);
    // An empty result, meaning no such sale, fails this test and leaves the current time in place.
    if (first.length() > 10) shiftStart = first;
}

void TF_PosMainForm::setPoscs() {
    const DBO::Rows r = DBO::OpenSelectSql(QStringLiteral("SELECT * FROM jxc_poscs ORDER BY id LIMIT 1"));
    // The settings are gathered in a fresh object and replace the old ones as a whole, so an empty
    // table gives the defaults and no value survives from an earlier read.
    PosSettings s;
    if (!r.isEmpty()) {
        s.drawerConnection = r.integer(0, QStringLiteral("pos_qxjk"));
        s.drawerKickChoice = r.integer(0, QStringLiteral("pos_jkzl"));
        s.displayPort = r.integer(0, QStringLiteral("pos_kxjk"));
        s.scaleBarcodeType = r.integer(0, QStringLiteral("pos_tmlx"));
        s.weighedPrefix = r.text(0, QStringLiteral("pos_jzqz"));
        s.countedPrefix = r.text(0, QStringLiteral("pos_jsqz"));
        s.scaleAmountDecimals = r.integer(0, QStringLiteral("pos_jews"));
        s.scalePriceDecimals = r.integer(0, QStringLiteral("pos_djws"));
        s.scaleWeightDecimals = r.integer(0, QStringLiteral("pos_zlws"));
        s.openDrawerAtCheckout = Comm::IsTrue(r.text(0, QStringLiteral("pos_dkqx")));
    }
    s.drawerKickCommand = PosDevices::drawerKickCommand();
    poscs = s;
}

// ---- A sale ----

void TF_PosMainForm::setInitValue(const QString& saleNo) {
    // Opens a sale. Without a number it draws a new one and empties the member field and five of
    // the member labels; with a number it takes up that sale and leaves the member as shown.
    setMoneyValue(QStringLiteral("0.00"));
    Comm::argDocKind.clear();
    QString number = saleNo;
    if (number.isEmpty()) {
        number = Comm::NextDocNo(QStringLiteral("jxc_lsxsd"), QStringLiteral("gl_djh"), QStringLiteral("XS"));
        hy_bh->clear();
        for (QLabel* l : {hyName, hyLevel, hyDiscount, hyPoints, hyBalance}) l->clear();
    }
    // Must be set before the lines are read below: the lines, the checkout and the deletion all go
    // by this number.
    currentSaleNo = number;
    hjsl->setText(QStringLiteral("0"));
    hjje->setText(QStringLiteral("0"));
    tjf->setValue(Comm::jfMfje.toDouble());
    showHelpPanel(true);
    RzPanel_Bottom1->show();
    const QString fontSize =
        DBO::QueryValue(QStringLiteral("SELECT font_size FROM jxc_posfont ORDER BY id LIMIT 1"));
    QFont font(QStringLiteral("宋体"));
    // No stored size means 14 points. A stored one is raised to at least 6, so "4" becomes 6, and
    // so does text that is no number, which toInt reads as 0.
    font.setPointSize(fontSize.isEmpty() ? 14 : qMax(6, fontSize.toInt()));
    cxGrid2->setGridFont(font);
    pos_Status->setText(QStringLiteral("待销售状态"));
    pos_Name->setText(Comm::adminName);
    tbh->setFocus();
    RzPanel_Goods->hide();

    // Kept before the box is refilled, so the salesman chosen for the last sale stays chosen for
    // the next.
    const QString shownUser = comUser->currentText();
    Comm::FillStaffCombo(comUser, QStringLiteral("u_xs"), QString());
    if (!shownUser.isEmpty()) {
        // A salesman removed since the last sale leaves the box without a choice.
        comUser->setCurrentIndex(comUser->findText(shownUser));
    } else if (comUser->count() == 0) {
        Prompt::Info(QStringLiteral("请添加营业员信息！"));
        return;
    } else {
        comUser->setCurrentIndex(0);
    }

    PosComm::FillOperatorWarehouses(comCk);
    if (comCk->count() == 0) {
        Prompt::Info(QStringLiteral("请添加仓库信息！"));
        return;
    }
    const QString posWarehouse =
        DBO::QueryValue(QStringLiteral("SELECT ck_name FROM jxc_ckxx WHERE ck_pos <> 0 ORDER BY id LIMIT 1"));
    // The warehouse marked for the till is chosen only if the box offers it. With no such mark, or
    // a warehouse missing from the box, findText's -1 or the -1 given here leads to the first
    // entry.
    const int at = posWarehouse.isEmpty() ? -1 : comCk->findText(posWarehouse);
    comCk->setCurrentIndex(at >= 0 ? at : 0);
    comCk->setEnabled(true);

    loadKey();
    // The warehouse has to be chosen by now, because the query takes the stock figures from the
    // one shown in comCk.
    openGridViewData(currentSaleNo);
    setHyxx();
}

QString TF_PosMainForm::warehouseKey() const { return Comm::CxComboKey(comCk, comCk->currentIndex()); }

// Goes by the rows the grid has read, so it is only as fresh as the last openGridViewData; code
// that changes the lines must read them again before a key asks.
bool TF_PosMainForm::hasLines() const { return Q_Posxs->isOpen() && Q_Posxs->rowCount() > 0; }

// The five parameters follow the order of the question marks: the warehouse for the stock join,
// number and cashier for the totals, then number and cashier again for the lines. The totals are a
// single row, so the cross join repeats them on each line without adding lines.
void TF_PosMainForm::openGridViewData(const QString& saleNo, bool toLastLine) {
    // Reading the lines again keeps the cashier on the line he was on.
    const qint64 current = !toLastLine && Q_Posxs->isOpen() ? currentLineId() : 0;
    // Only the columns the grid, the line editor and the totals read: a scan reads every line again.
    // The totals of the sale's lines ride along (updateBottomHjje reads them from the first row): one
    // statement fewer with every scan.
    // Read again in place: the grid keeps its header and layout, so a scan lays nothing out afresh.
    Q_Posxs->reread(
        QStringLiteral(
            "SELECT s.id, s.g_sn, g.g_name || COALESCE(s.t_zp, '') AS g_name, g.gg_name, g.dw_name, "
            "g.color_name, g.g_sccs, s.ls_dj, s.ls_dzl, s.ls_dhdj, s.ls_sl, s.ls_zje, k.kc_sl, t.vm_n, "
            "t.vm_sl, t.vm_je FROM jxc_lsxssp s "
            "JOIN jxc_goods g ON g.g_sn = s.g_sn JOIN jxc_kcsp k ON k.g_sn = s.g_sn AND k.ck_sn = ? "
            "CROSS JOIN (") +
            kLineTotals + QStringLiteral(") t WHERE s.gl_djh = ? AND s.a_name = ? ORDER BY s.id"),
        {warehouseKey(), saleNo, Comm::adminName, saleNo, Comm::adminName});
    // The grid lands once: each landing scrolls it, and lays it out after its row count changed. A line
    // that is gone leaves no current line, as a list read afresh has none.
    if (toLastLine && Q_Posxs->rowCount() > 0) {
        // Lines are ordered by id, so the last row is the one added last.
        cxGrid2->setCurrentRow(Q_Posxs->rowCount() - 1);
    } else if (current == 0 || !cxGrid2->locate(QStringLiteral("id"), QString::number(current))) {
        // Clearing the selection model drops the current row as well as the highlight, so no key
        // acts on a line the cashier did not pick.
        cxGrid2->view()->selectionModel()->clear();
    }
    cxGrid2->refreshFooter();
}

// To be called after each change to the lines. The order counts: rounding writes to the table
// first, the grid and totals read the result, and the display and the points then take their
// amount from the label.
void TF_PosMainForm::updateBottomHjje(bool toLastLine) {
    const DBO::PlansKept kept;  // the sale's lines, read by its number
    const DBO::Params open = {currentSaleNo, Comm::adminName};
    if (Comm::settings.ownTotalDecimals()) {
        const int decimals = Comm::settings.totalDecimals();
        const DBO::Rows lines = DBO::OpenSelectSql(
            QStringLiteral(
                "SELECT id, ls_zje, ls_je, ls_zcb FROM jxc_lsxssp WHERE gl_djh = ? AND a_name = ?"),
            open);
        // One transaction for all lines, so the sale is never left with some amounts rounded and
        // others not.
        Comm::Transaction t;
        for (int i = 0; i < lines.count(); ++i)
            DBO::ExecSqlText(
                QStringLiteral("UPDATE jxc_lsxssp SET ls_zje = ?, ls_je = ?, ls_zcb = ? WHERE id = ?"),
                {Comm::RoundAmount(lines.num(i, QStringLiteral("ls_zje")), decimals),
                 Comm::RoundAmount(lines.num(i, QStringLiteral("ls_je")), decimals),
                 Comm::RoundAmount(lines.num(i, QStringLiteral("ls_zcb")), decimals),
                 lines.value(i, QStringLiteral("id"))});
        t.commit();
    }
    openGridViewData(currentSaleNo, toLastLine);
    // The totals count every line of the sale, also one the lines grid cannot show (its goods has no
    // stock row in the warehouse); without a shown line they are read by themselves.
    double n = 0, sl = 0, je = 0;
    if (Q_Posxs->rowCount() > 0) {
        n = Q_Posxs->value(0, QStringLiteral("vm_n")).toDouble();
        sl = Q_Posxs->value(0, QStringLiteral("vm_sl")).toDouble();
        je = Q_Posxs->value(0, QStringLiteral("vm_je")).toDouble();
    } else {
        const DBO::Rows sums = DBO::OpenSelectSql(kLineTotals, open);
        n = sums.num(0, QStringLiteral("vm_n"));
        sl = sums.num(0, QStringLiteral("vm_sl"));
        je = sums.num(0, QStringLiteral("vm_je"));
    }
    // The count decides, not the sum: SUM over no rows is NULL, and a sale whose sums come to 0
    // still has lines.
    const bool any = n > 0;
    hjsl->setText(any ? Comm::NumText(sl) : QStringLiteral("0"));
    hjje->setText(any ? Comm::NumText(Comm::RoundAmount(je, 2)) : QStringLiteral("0"));
    const bool selling = hasLines();
    pos_Status->setText(selling ? QStringLiteral("销售状态") : QStringLiteral("待销售状态"));
    // The warehouse is fixed while lines are shown, since their stock figures and the check at
    // checkout go by it; it opens again once the sale is empty.
    comCk->setEnabled(!selling);
    setMoneyValue(hjje->text());
    updateJf();
}

void TF_PosMainForm::updateJf() {
    // Brings a rate still being typed into the field's value before it is read.
    tjf->takeTyped();
    const double rate = tjf->value();
    const double total = hjje->text().toDouble();
    // The cast cuts off the fraction, so only full points count: 99.5 yuan at 10 yuan a point
    // gives 9. A rate of 0 gives no points and is kept away from the division.
    const long long points = rate > 0 && total > 0 ? static_cast<long long>(total / rate) : 0;
    labelJf->setText(QStringLiteral("本次消费共积%1分").arg(points));
}

void TF_PosMainForm::posFk() {
    // An empty text means the stock suffices. Otherwise the settings decide: either the shortage
    // ends the checkout, or the cashier may confirm it and go on.
    const QString shortage = Comm::StockShortage(currentSaleNo, warehouseKey(), QStringLiteral("XS"));
    if (!shortage.isEmpty()) {
        if (!Comm::settings.issueAtZeroStock()) {
            Prompt::Info(shortage);
            return;
        }
        if (!Prompt::Ask(shortage)) return;
    }
    // The slots are emptied again however the checkout ends.
    struct Cleared {
        // A destructor does the clearing, so an exception from the dialog cannot leave this sale's
        // number or member behind for the next user of the slots.
        ~Cleared() {
            for (QString* s : {&Comm::argExtra, &Comm::argMode, &Comm::argCaller, &Comm::argDocKind})
                s->clear();
        }
    } cleared;
    // The checkout dialog takes its input from these slots: the sale's number, the member and the
    // card balance as shown in the label. They must be filled before it opens.
    Comm::argMode = currentSaleNo;
    Comm::argCaller = currentMemberSn;
    Comm::argDocKind = hyBalance->text();
    if (poscs.openDrawerAtCheckout) openQx();
    Comm::argExtra = QStringLiteral("1");
    if (checkoutDialog) checkoutDialog();
}

void TF_PosMainForm::btnHuanbanClick() {
    if (hasLines()) {
        Prompt::Info(QStringLiteral("系统处于销售状态，不能换班！"));
        return;
    }
    // Emptied first, so that a "1" found afterwards can only have been set during the dialog.
    Comm::argContext.clear();
    if (handOverDialog) handOverDialog();
    if (Comm::argContext == QLatin1String("1")) {
        Comm::argContext.clear();
        // The new shift starts before the close is tried: the cashier can still refuse the exit
        // question, and the till then runs on with the new start.
        shiftStart = Comm::Clock::nowText();
        close();
    }
}

void TF_PosMainForm::suoJi() { Modal::Show(*F_Xtsd()); }

// ---- Keys ----

int TF_PosMainForm::getKeyValue(const QString& caption) const { return PosComm::FunctionKeyCode(caption); }

void TF_PosMainForm::loadKey() {
    terminalFunctionKeys.fixedCheckout = PosComm::kKeyF5;
    const QStringList& functions = PosComm::FunctionCaptions();
    // The table is built anew in the order of FunctionCaptions, which FunctionKeys::of relies on.
    terminalFunctionKeys.codes.assign(size_t(functions.size()), 0);
    for (int i = 0; i < functions.size(); ++i)
        terminalFunctionKeys.codes[size_t(i)] = getKeyValue(functions[i]);
}

void TF_PosMainForm::showKeyNames() {
    const QStringList& functions = PosComm::FunctionCaptions();
    // Counts labels, not functions: it stands still at the caption that has no label, as the loop
    // in buildPanels does.
    size_t label = 0;
    for (const QString& f : functions) {
        if (f == QStringLiteral("修改折扣")) continue;
        keyNames[label++]->setText(PosComm::FunctionKeyName(f));
    }
}

void TF_PosMainForm::showHelpPanel(bool shown) {
    RzPanel_Bottom2->setVisible(shown);
    imgHideHelp->setVisible(shown);
    imgShowHelp->setVisible(!shown);
}

// Returns true when the key was used up; eventFilter then keeps it from the focused control. With
// false the control receives it as ordinary typing.
bool TF_PosMainForm::FormKeyDown(int code) {
    // 0 also stands for a function without a key; let through, it would match every unassigned
    // function at once.
    if (code == 0) return false;
    if (code == PosComm::kKeyF1) {
        showHelpPanel(!RzPanel_Bottom2->isVisible());
        return true;
    }
    if (code == PosComm::kKeyEsc) {
        close();
        return true;
    }
    const auto is = [&](const char* function) {
        return code == terminalFunctionKeys.of(QString::fromUtf8(function));
    };
    bool ran = false;
    // The frame for edits to the lines: it empties the barcode field, runs the edit and reads the
    // sale again, so the totals and the display follow even if the edit changed nothing.
    const auto refreshed = [this](const std::function<void()>& edit) {
        tbh->clear();
        edit();
        updateBottomHjje();
    };
    // Without lines this key is not used up and goes on to the focused control. The hold key below
    // differs: it is used up even when there is nothing to hold.
    if (is("修改数量") && hasLines()) {
        refreshed([this] { posYxsp(QStringLiteral("1")); });
        ran = true;
    }
    if (is("删除当前") && hasLines()) {
        refreshed([this] { delCurrRec(); });
        ran = true;
    }
    if (is("删除全部") && hasLines()) {
        refreshed([this] { delAllRec(); });
        ran = true;
    }
    if (is("挂单")) {
        tbh->clear();
        if (hasLines()) posGD();
        ran = true;
    }
    if (is("解挂")) {
        tbh->clear();
        posJG();
        ran = true;
    }
    if (is("修改单价") && hasLines()) {
        // The callables are captured by value, so the edit stays valid wherever runAuthorised
        // calls it. When the settings keep prices closed, a supervisor's login comes first;
        // otherwise the edit runs at once.
        const auto edit = [this, refreshed] { refreshed([this] { posYxsp(QStringLiteral("2")); }); };
        if (!Comm::settings.posPriceEditable())
            runAuthorised(QStringLiteral("修改售价-柜长授权"), edit);
        else
            edit();
        ran = true;
    }
    if (is("修改折扣")) {
        // The setting is stored as text, and both spellings of "no" have to be recognised.
        if (Comm::settings.csPosdj == QLatin1String("0") ||
            Comm::settings.csPosdj == QLatin1String("False")) {
            Prompt::Info(QStringLiteral("您不能修改商品折扣！"));
            return true;
        }
        if (hasLines()) {
            tbh->clear();
            runAuthorised(QStringLiteral("修改售价-柜长授权"),
                          [this, refreshed] { refreshed([this] { posYxsp(QStringLiteral("2")); }); });
        }
        ran = true;
    }
    if (is("选择会员")) {
        hy_bh->setFocus();
        ran = true;
    }
    if (is("付款结账") || code == terminalFunctionKeys.fixedCheckout) {
        // A dialog keeps events flowing while it is open, so the key can arrive again before posFk
        // has returned. The mark lets only one checkout run, and its destructor removes it even
        // after an exception.
        if (hasLines() && Comm::checkoutKeyBusy.isEmpty()) {
            struct Busy {
                Busy() { Comm::checkoutKeyBusy = QStringLiteral("1"); }
                ~Busy() { Comm::checkoutKeyBusy.clear(); }
            } busy;
            posFk();
        }
        tbh->clear();
        ran = true;
    }
    if (is("设为赠品")) {
        tbh->clear();
        if (hasLines()) setZp();
        ran = true;
    }
    if (is("打开钱箱")) {
        tbh->clear();
        openQx();
        ran = true;
    }
    if (is("选择商品")) {
        tbh->clear();
        tbh->setFocus();
        ran = true;
    }
    if (is("选择员工")) {
        tbh->clear();
        comUser->setFocus();
        ran = true;
    }
    if (is("消费积分")) {
        tbh->clear();
        tjf->setFocus();
        ran = true;
    }
    if (code == PosComm::kKeyF12) {
        tbh->clear();
        suoJi();
        ran = true;
    }
    return ran;
}

// Called for events of the whole program. Qt does not carry exceptions through its event delivery,
// so they are reported here and the event counts as handled. sellingEvent has the first say on
// each event.
bool TF_PosMainForm::eventFilter(QObject* watched, QEvent* event) {
    try {
        if (sellingEvent(watched, event)) return true;
    } catch (const std::exception& e) {
        Guarded::report(e);
        return true;
    }
    // Only key presses for widgets of this window pass. Dialogs are windows of their own and keep
    // their keys, and the widget test leaves out the QWindow object, which Qt gives the same key
    // press.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() && m_activated &&
        static_cast<QWidget*>(watched)->window() == this) {
        try {
            // While the line editor shows, only its own keys act.
            if (RzPanel_Yxsp->isVisible()) return yxspKey(static_cast<QKeyEvent*>(event)->key());
            if (FormKeyDown(PosComm::KeyCode(static_cast<QKeyEvent*>(event)))) return true;
        } catch (const std::exception& e) {
            Guarded::report(e);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- Devices ----

void TF_PosMainForm::ComKxInit() {
    PosDevices::setUpDisplay(poscs.displayPort, Comm::settings.displayBaudRate());
}

void TF_PosMainForm::setMoneyValue(const QString& amount) {
    // Port 0 stands for a till without a customer display.
    if (poscs.displayPort == 0) return;
    PosDevices::showOnDisplay(poscs.displayPort, Comm::settings.displayBaudRate(), amount);
}

void TF_PosMainForm::openQx() { PosDevices::kickDrawer(poscs.drawerConnection, poscs.drawerKickCommand); }

// ---- Menu commands ----

void TF_PosMainForm::runAuthorised(const QString& caption, const std::function<void()>& command) {
    struct Cleared {
        // Emptied before the login so that an earlier approval cannot count, and after the command
        // so that this one serves a single command, even if it throws. The command runs in between
        // and can still read the supervisor's name.
        Cleared() { Comm::supervisorName.clear(), Comm::supervisorRole.clear(); }
        ~Cleared() { Comm::supervisorName.clear(), Comm::supervisorRole.clear(); }
    } cleared;
    TF_Posxs_Login* login = F_Posxs_Login();
    login->setWindowTitle(caption);
    Modal::Show(*login);
    // The name is the login's answer: left empty, the login did not succeed or was given up, and
    // the command does not run.
    if (!Comm::supervisorName.isEmpty()) command();
}

void TF_PosMainForm::menuFontClick() {
    QFontDialog dialog(cxGrid2->view()->font(), this);
    dialog.setObjectName(QStringLiteral("dlgFont"));
    if (Modal::Show(dialog) != QDialog::Accepted) return;
    const int size = dialog.selectedFont().pointSize();
    {
        // Deleting and inserting go together, so the table keeps its one row: a failure between
        // them leaves the old size stored.
        Comm::Transaction t;
        DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_posfont"));
        DBO::ExecSqlText(QStringLiteral("INSERT INTO jxc_posfont (font_size) VALUES (?)"),
                         {QString::number(size)});
        t.commit();
    }
    QFont font = cxGrid2->view()->font();
    font.setPointSize(size);
    cxGrid2->setGridFont(font);
}

void TF_PosMainForm::menuKeyClick() {
    const int result = Modal::Show(*F_PosKey());
    if (result == QDialog::Accepted) showKeyNames();
    // The key dialog stores a key as soon as it is released in its box, so the codes are read
    // again however the dialog was closed.
    loadKey();
}

void TF_PosMainForm::menuPrinSetClick() {
    Comm::ArgGuard caller(Comm::argCaller, QStringLiteral("posxs"));
    Modal::Show(*F_PosPrinSet());
}

void TF_PosMainForm::menuPwdModiClick() { Modal::Show(*F_PwdModi()); }

void TF_PosMainForm::menuHyAddClick() {
    // The slot starts empty, so "ok" can only be the dialog's answer.
    Comm::ArgGuard answer(Comm::argCaller, QString());
    Modal::Show(*F_Hygl_Add());
    // The new member is found with the next search of the member field.
    if (Comm::argCaller == QLatin1String("ok")) Prompt::Info(QStringLiteral("会员添加成功！"));
}

void TF_PosMainForm::menuDhzpClick() {
    Comm::ArgGuard member(Comm::argDocKind, QString());
    Modal::Show(*F_Dhzp());
}

void TF_PosMainForm::menuKxClick() { Modal::Show(*F_Posxs_Kx()); }

void TF_PosMainForm::menuDyxpClick() { Modal::Show(*F_Posxs_Dyxp()); }

void TF_PosMainForm::menuSyymxClick() { Modal::Show(*F_Posxs_Syymx()); }

void TF_PosMainForm::menuRkClick() {
    runAuthorised(QStringLiteral("入款-柜长授权"), [] { Modal::Show(*F_Posxs_Rk()); });
}

void TF_PosMainForm::menuCkClick() {
    runAuthorised(QStringLiteral("出款-柜长授权"), [] { Modal::Show(*F_Posxs_Ck()); });
}

void TF_PosMainForm::menuThClick() {
    runAuthorised(QStringLiteral("退货-柜长授权"), [] { Modal::Show(*F_Posxs_Th()); });
}

void TF_PosMainForm::menuExitClick() { close(); }

// ---- Closing ----

void TF_PosMainForm::deleteOpenLines() {
    // Number and cashier together pick the lines, as in the other queries on this table; for a
    // sale without lines nothing happens.
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_lsxssp WHERE gl_djh = ? AND a_name = ?"),
                     {currentSaleNo, Comm::adminName});
}

// Returns true when the till is to end. With open lines the cashier first chooses between
// checkout, dropping them and staying; the exit question follows in either of the first two cases,
// so he can still remain in the till.
bool TF_PosMainForm::FormClose() {
    if (hasLines()) {
        const Prompt::Answer a = Prompt::AskYesNoCancel(QStringLiteral("所选商品还未保存，是否保存？"));
        if (a == Prompt::Answer::Cancel) return false;
        // The close goes on whatever these steps meet.
        try {
            if (a == Prompt::Answer::Yes) {
                posFk();
            } else {
                deleteOpenLines();
                // The till may stay open: it shows the emptied sale, so no key finds lines that are gone.
                updateBottomHjje();
            }
        } catch (const std::exception&) {
        }
    }
    if (!Prompt::Ask(QStringLiteral("是否要退出POS系统？"))) return false;
    try {
        // Lines still stored under the current number go now, including those the grid does not
        // show and hasLines therefore does not count.
        deleteOpenLines();
        Comm::argDocKind.clear();
        Q_Posxs->close();
        Comm::WriteLog(QStringLiteral("退出POS系统"));
    } catch (const std::exception&) {
    }
    // Set before the exit, so a further close event passes without asking again.
    m_ending = true;
    ProgramExit::terminate(0);
    return true;
}

void TF_PosMainForm::closeEvent(QCloseEvent* event) {
    // Either the exit has been decided already or the till never got past its login; there is
    // nothing to ask in both cases.
    if (m_ending || !m_activated) {
        event->accept();
        return;
    }
    // Stays false when FormClose throws, so after an error the window remains open.
    bool ends = false;
    try {
        ends = FormClose();
    } catch (const std::exception& e) {
        Guarded::report(e);
    }
    if (ends)
        event->accept();
    else
        event->ignore();
}

#include "moc_PosMainForm.cpp"
