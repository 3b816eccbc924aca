/*
 * Builds the back office's main window from a table of menu rows and runs what its buttons, keys
 * and timers ask for. The constructor lays out the bars and panels and wires the timers, but
 * starts only the clock; FormShow then does the skin, the login and the first FormActivate, which
 * shows the window. A menu button goes by its control name through clickControl to a table row and
 * that row's window, and a successful opening ends in FormActivate again, which reloads the
 * parameters and rearms the backup and mail timers. Closing passes through closeEvent, which asks,
 * logs, backs up if set and ends the program.
 */
#include "mainwin/MainForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "admin/Administration.h"
#include "core/database/CommErrors.h"
#include "core/database/DBO.h"
#include "core/money/CommShift.h"
#include "core/posting/CommStock.h"
#include "core/schema/DatabaseBackup.h"
#include "core/schema/Para.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommLoad.h"
#include "core/state/CommLog.h"
#include "core/state/CommMemberSettings.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/Openers.h"
#include "kit/ShellEvents.h"
#include "kit/WindowNames.h"
#include "kit/dialogs/Login.h"
#include "kit/dialogs/Skin.h"
#include "kit/dialogs/Xtsd.h"
#include "mainwin/MainMenu.h"
#include "mainwin/Rjbz.h"
#include "platform/AppPaths.h"
#include "platform/GuardedConnect.h"
#include "platform/Modal.h"
#include "platform/ProgramExit.h"
#include "platform/Prompt.h"
#include "platform/Shell.h"
#include "platform/Skins.h"
#include "platform/Timings.h"

TF_MainForm* F_MainForm = nullptr;

namespace {
const QString kTitle = QStringLiteral("Velmora用品进销存管理系统");
const QString kSlogan = QStringLiteral("用心服务每一家小店");
}  // namespace

TF_MainForm::TF_MainForm(QWidget* parent) : TF_MainForm(MainMenu::Table(), parent) {}

// The table goes into m_table first because the opener registration, the top bar and the panels
// below all read it. row() hands out pointers into this vector, so it must not change while such a
// pointer is in use.
TF_MainForm::TF_MainForm(std::vector<MenuEntry> table, QWidget* parent)
    : QMainWindow(parent), m_table(std::move(table)) {
    setObjectName(QStringLiteral("F_MainForm"));
    setWindowTitle(Para::makerShortName + kTitle + QLatin1Char(' ') + Para::versionText);
    MainMenu::RegisterOpeners(m_table);
    Guarded::connect(&ShellEvents::instance(), &ShellEvents::backupTimerChanged, this,
                     &TF_MainForm::setBackupTimer);
    Guarded::connect(&ShellEvents::instance(), &ShellEvents::loginRenewed, this, &TF_MainForm::updateStatus);

    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* top = new QWidget(central);
    top->setObjectName(QStringLiteral("topBar"));
    top->setAttribute(Qt::WA_StyledBackground);
    buildTopBar(top);
    outer->addWidget(top);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    auto* selector = new QWidget(central);
    selector->setObjectName(QStringLiteral("menuSelector"));
    selector->setAttribute(Qt::WA_StyledBackground);
    auto* selectorLayout = new QVBoxLayout(selector);
    selectorLayout->setContentsMargins(6, 12, 6, 12);
    selectorLayout->setSpacing(6);
    m_panels = new QStackedWidget(central);
    // A selector button and its panel are stored under the same number, which is why showPanel
    // tests just one of the two maps. m_panels has to exist before this loop, since buildPanel
    // uses it as the parent.
    for (const MainMenu::Panel& p : MainMenu::Panels()) {
        auto* b = new QToolButton(selector);
        b->setObjectName(QString::fromLatin1(p.selector));
        b->setText(QString::fromUtf8(p.caption));
        b->setIcon(Skins::ThemeIcon(QString::fromLatin1(p.icon)));
        b->setIconSize(QSize(32, 32));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setCheckable(true);
        // Auto-exclusion works among buttons with the same parent, so creating them all on
        // selector is what makes checking one uncheck the others.
        b->setAutoExclusive(true);
        b->setMinimumSize(96, 72);
        selectorLayout->addWidget(b);
        m_selectorOf.insert(p.number, b);
        QWidget* panel = buildPanel(p.number);
        m_panels->addWidget(panel);
        m_panelOf.insert(p.number, panel);
        const int number = p.number;
        Guarded::connect(b, &QToolButton::clicked, this, [this, number] { showPanel(number); });
    }
    selectorLayout->addStretch();
    body->addWidget(selector);
    body->addWidget(m_panels, 1);
    outer->addLayout(body, 1);

    auto* foot = new QWidget(central);
    foot->setObjectName(QStringLiteral("RzPanel_Foot"));
    foot->setAttribute(Qt::WA_StyledBackground);
    auto* footLayout = new QHBoxLayout(foot);
    footLayout->setContentsMargins(4, 3, 4, 3);
    const auto pane = [foot, footLayout](const char* name, int stretch) {
        auto* l = new QLabel(foot);
        l->setObjectName(QString::fromLatin1(name));
        footLayout->addWidget(l, stretch);
        return l;
    };
    RzStatusPane_Rj = pane("RzStatusPane_Rj", 0);
    RzStatusPane_Admin = pane("RzStatusPane_Admin", 0);
    RzClockStatus1 = pane("RzClockStatus1", 0);
    RzStatusPane_Btns = pane("RzStatusPane_Btns", 0);
    RzStatusPane_Btns->setText(QStringLiteral("按F2键锁定屏幕"));
    RzStatusPane_Help = pane("RzStatusPane_Help", 1);
    RzStatusPane_Help->setCursor(Qt::PointingHandCursor);
    RzStatusPane_Help->installEventFilter(this);
    RzStatusPane_Rj->setText(Para::makerShortName + QStringLiteral("软件"));
    outer->addWidget(foot);
    setCentralWidget(central);

    // The window sees F1, F2 and Esc before its controls, wherever the focus is.
    qApp->installEventFilter(this);

    // Timer1 and Timeremail fire once per start, while TimerBackUp repeats at its interval. None
    // of the three is started here: FormShow and FormActivate do that after the login.
    Timer1.setSingleShot(true);
    Guarded::connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Guarded::connect(&TimerBackUp, &QTimer::timeout, this, [this] { backupDatabase(); });
    Timeremail.setSingleShot(true);
    Guarded::connect(&Timeremail, &QTimer::timeout, this, [this] { TimeremailTimer(); });
    connect(&m_clock, &QTimer::timeout, this, [this] {
        RzClockStatus1->setText(Comm::Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    });
    m_clock.start(1000);
    // Fills the pane at once, as the first tick comes a second later.
    RzClockStatus1->setText(Comm::Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    // The size the window falls back to when the user leaves the maximized state set next.
    resize(1100, 720);
    setWindowState(Qt::WindowMaximized);
}

void TF_MainForm::buildTopBar(QWidget* bar) {
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(12, 6, 12, 6);
    auto* title = new QLabel(Para::makerShortName + QStringLiteral(" Velmora"), bar);
    QFont f = title->font();
    f.setPointSizeF(f.pointSizeF() * 1.6);
    f.setBold(true);
    title->setFont(f);
    layout->addWidget(title);
    homeUrl = new QLabel(QStringLiteral("管理软件  ") + Para::makerShortName + QStringLiteral("是专家"), bar);
    homeUrl->setObjectName(QStringLiteral("homeUrl"));
    layout->addWidget(homeUrl);
    layout->addStretch();

    // The fixed buttons, then the table's top-bar rows, then exit at the far right.
    const auto fixed = [this, bar, layout](const char* name, const QString& caption, const char* icon) {
        auto* b = new QToolButton(bar);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        b->setIcon(Skins::ThemeIcon(QString::fromLatin1(icon)));
        b->setIconSize(QSize(24, 24));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        layout->addWidget(b);
        return b;
    };
    Guarded::connect(fixed("btn_Hbgl", QStringLiteral("更换操作员"), "system-users"), &QToolButton::clicked,
                     this, [this] { btn_HbglClick(); });
    for (const MenuEntry& r : m_table)
        if (r.panel == QLatin1String("top") && available(r)) layout->addWidget(menuButton(r, false));
    Guarded::connect(fixed("btn_Tcxt", QStringLiteral("退出系统"), "system-log-out"), &QToolButton::clicked,
                     this, [this] { close(); });
}

// Takes the rows whose panel text equals the number, so the order of the table is the order of the
// buttons. Controls named with the btn_MenuN_Right prefix go to the column on the right, the
// others into the grid.
QWidget* TF_MainForm::buildPanel(int number) {
    auto* panel = new QWidget(m_panels);
    panel->setObjectName(QStringLiteral("RzPanel_Menu%1").arg(number));
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(16);
    auto* centre = new QWidget(panel);
    centre->setObjectName(QStringLiteral("menuCentre"));
    centre->setAttribute(Qt::WA_StyledBackground);
    auto* grid = new QGridLayout(centre);
    grid->setContentsMargins(24, 24, 24, 24);
    grid->setSpacing(18);
    auto* right = new QVBoxLayout;
    right->setSpacing(8);
    for (const MainMenu::Panel& p : MainMenu::Panels()) {
        if (p.number != number) continue;
        auto* heading = new QLabel(QString::fromUtf8(p.caption), centre);
        QFont f = heading->font();
        f.setPointSizeF(f.pointSizeF() * 1.4);
        f.setBold(true);
        heading->setFont(f);
        grid->addWidget(heading, 0, 0, 1, 4);
    }
    const QString prefix = QStringLiteral("btn_Menu%1_Right").arg(number);
    const QString panelKey = QString::number(number);
    int placed = 0;
    for (const MenuEntry& r : m_table) {
        if (r.panel != panelKey || !available(r)) continue;
        if (r.control.startsWith(prefix)) {
            right->addWidget(menuButton(r, false));
        } else {
            // Row 0 holds the heading, so buttons start in row 1, four to a row: the sixth has
            // placed = 5 and lands in row 1 + 5 / 4 = 2, column 5 % 4 = 1.
            grid->addWidget(menuButton(r, true), 1 + placed / 4, placed % 4);
            ++placed;
        }
    }
    // The statistics panel's terminal-reports pop-up, when the table has any of its reports.
    if (number == 4) {
        // The rows of this menu carry the panel key "pos", which no panel number equals, so the
        // loop above passes them over. Without an available row the menu stays empty and gets no
        // button.
        PopupMenu_Pos = new QMenu(this);
        PopupMenu_Pos->setObjectName(QStringLiteral("PopupMenu_Pos"));
        for (const MenuEntry& r : m_table) {
            if (r.panel != QLatin1String("pos") || !available(r)) continue;
            QAction* a = PopupMenu_Pos->addAction(r.caption.isEmpty() ? r.functionName : r.caption);
            a->setObjectName(r.control);
            const QString control = r.control;
            Guarded::connect(a, &QAction::triggered, this, [this, control] { clickControl(control); });
        }
        if (!PopupMenu_Pos->isEmpty()) {
            // A local entry without a window, there only to dress the button. menuButton wires its
            // click to clickControl, so that connection is removed below before the pop-up takes
            // its place.
            MenuEntry pos;
            pos.control = QStringLiteral("btn_Menu4_BtnB");
            pos.caption = QStringLiteral("POS报表");
            pos.icon = QStringLiteral("emblem-documents");
            auto* b = menuButton(pos, true);
            b->disconnect();
            Guarded::connect(b, &QToolButton::clicked, this,
                             [this, b] { PopupMenu_Pos->popup(b->mapToGlobal(QPoint(-35, 78))); });
            grid->addWidget(b, 1 + placed / 4, placed % 4);
            ++placed;
        }
    }
    // The stretch goes to the row after the last used one and to column 4, just past columns 0 to
    // 3, so spare room gathers below and to the right instead of pushing the buttons apart.
    grid->setRowStretch(grid->rowCount(), 1);
    grid->setColumnStretch(4, 1);
    right->addStretch();
    layout->addWidget(centre, 1);
    layout->addLayout(right);
    return panel;
}

// The object name is the row's control, by which showPanel finds the button later, and the click
// carries that name instead of a pointer to the row. The window is the parent only until a layout
// takes the button over.
QToolButton* TF_MainForm::menuButton(const MenuEntry& r, bool big) {
    auto* b = new QToolButton(this);
    b->setObjectName(r.control);
    b->setText(r.caption.isEmpty() ? r.functionName : r.caption);
    b->setIcon(Skins::ThemeIcon(r.icon));
    b->setIconSize(big ? QSize(48, 48) : QSize(24, 24));
    b->setToolButtonStyle(big ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon);
    if (big)
        b->setFixedSize(128, 104);
    else if (r.panel != QLatin1String("top"))
        b->setMinimumWidth(128);
    // Top-bar rows are requested with big false to get the small icon, yet need their text below
    // it to match the fixed buttons.
    if (r.panel == QLatin1String("top")) b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    const QString control = r.control;
    Guarded::connect(b, &QToolButton::clicked, this, [this, control] { clickControl(control); });
    return b;
}

// The first match wins, so of two rows with the same control name the later one is not reached.
// Callers must handle a null result.
const MenuEntry* TF_MainForm::row(const QString& control) const {
    for (const MenuEntry& r : m_table)
        if (r.control == control) return &r;
    return nullptr;
}

// A row whose window is not built yet has no button at all; a shortcut goes with the row it runs.
bool TF_MainForm::available(const MenuEntry& r) const {
    // A shortcut is followed one step only: its target must be in the table, must not be a
    // shortcut itself and must have a window. Two rows naming each other therefore end as
    // unavailable instead of recursing without end.
    if (!r.sameAs.isEmpty()) {
        const MenuEntry* target = row(r.sameAs);
        return target && target->sameAs.isEmpty() && available(*target);
    }
    return static_cast<bool>(r.window);
}

void TF_MainForm::showPanel(int number) {
    // A number without a panel, such as 7, changes nothing.
    if (!m_panelOf.contains(number)) return;
    m_panels->setCurrentWidget(m_panelOf.value(number));
    m_selectorOf.value(number)->setChecked(true);
    // The settings decide between buttons that share a place; rights never hide one.
    for (const MenuEntry& r : m_table) {
        // Rows without a test keep their visibility. The tests run anew for the rows of all
        // panels, not just the one being shown, and the search by name covers the whole window.
        if (!r.shown) continue;
        for (QToolButton* b : findChildren<QToolButton*>(r.control)) b->setVisible(r.shown());
    }
}

void TF_MainForm::clickControl(const QString& control) {
    const MenuEntry* r = row(control);
    if (!r) return;
    // From here on the target's row counts, not the shortcut's: btn_Menu2_Right2, for example,
    // runs the row btn_Menu5_Btn8.
    if (!r->sameAs.isEmpty()) r = row(r->sameAs);
    if (!r || !available(*r)) return;
    const bool opened = OpenMenuEntry(*r);
    // FormActivate switches to panel 1, so when nothing was opened it is left out and the user
    // stays on the current panel.
    if (opened) FormActivate();
}

void TF_MainForm::FormShow() {
    setWindowTitle(Para::makerShortName + kTitle + QLatin1Char(' ') + Para::versionText);
    RzStatusPane_Rj->setText(Para::makerShortName + QStringLiteral("软件"));
    // The skin is applied before the login so that the dialog already wears it. The lowest id
    // wins, and no row or a blank name gives the default skin.
    const QString firstSkin =
        DBO::QueryValue(QStringLiteral("SELECT skin_name FROM jxc_skin ORDER BY id LIMIT 1"));
    F_Skin()->ChangeSkin(firstSkin.isEmpty() ? Skins::kDefaultSkin : firstSkin);
    {
        TF_Login login;
        Modal::Show(login);
    }
    // Nothing below may run without an operator: the window stays hidden and the tips, backup and
    // mail timers stay unstarted.
    if (ProgramExit::requested()) return;  // the login was abandoned
    updateStatus();
    Timer1.start(200);
    FormActivate();
}

void TF_MainForm::updateStatus() {
    RzStatusPane_Admin->setText(QStringLiteral("操作员：") + Comm::adminName);
    RzStatusPane_Rj->setText(QStringLiteral("当前帐套:") + Comm::accountSetName);
}

void TF_MainForm::FormActivate() {
    showPanel(1);
    Comm::OpenShift();
    Comm::LoadSystemParameters();
    homeUrl->setToolTip(Para::makerUrl);
    RzStatusPane_Help->setText(QStringLiteral("按F1键查看帮助文档  ") + Para::makerUrl +
                               QString(8, QLatin1Char(' ')) + kSlogan);
    // Cleared so that a document number or return reference left by one window is not still set
    // when the next one opens.
    Comm::argDocNo.clear();
    Comm::argReturnOf.clear();
    // Repeated at each activation, so a program left running into a new month asks for that
    // month's rows on the next return to this window.
    Comm::EnsureMonthStockRows(Comm::Clock::today().toString(QStringLiteral("yyyy-MM")));
    setWindowTitle(Para::makerShortName + kTitle + QStringLiteral(" [") + Comm::companyShortName +
                   QStringLiteral("] ") + Para::versionText);
    // Setting the interval restarts the countdown: both count from the latest activation.
    setBackupTimer(Comm::settings.autoBackup(), Comm::backSj);
    // A mail switched off since the last activation must not go out on the old countdown.
    if (Comm::memberSettings.dailyMailDue())
        Timeremail.start(Timings::current().dailyMailDelayMs);
    else
        Timeremail.stop();
    if (!isVisible()) show();
}

void TF_MainForm::Timer1Timer() {
    // Both windows hang on a flag in jxc_txdisp, but with opposite values: t_mryt opens on '1',
    // t_sjtx on '0'. The registry is asked first, so an unregistered window costs no query.
    Timer1.stop();
    // The tip of the day and the reminders open through the registry once their windows are built.
    if (Openers::IsRegistered(WindowNames::TF_Mryt) &&
        !DBO::QueryValue(QStringLiteral("SELECT t_mryt FROM jxc_txdisp WHERE t_mryt = '1' LIMIT 1"))
             .isEmpty())
        Openers::Show(WindowNames::TF_Mryt);
    if (Openers::IsRegistered(Administration::Names::TF_Sjtx) &&
        !DBO::QueryValue(QStringLiteral("SELECT t_sjtx FROM jxc_txdisp WHERE t_sjtx = '0' LIMIT 1"))
             .isEmpty())
        Openers::Show(Administration::Names::TF_Sjtx);
}

// Runs on a timer or at exit, in the middle of someone's work: a failure goes to the operation log,
// never into a box.
void TF_MainForm::backupDatabase() {
    // A failure comes either as an outcome that is not ok or as an exception; both end in reason,
    // so one log line serves them.
    QString reason;
    try {
        const DatabaseBackup::Outcome o = DatabaseBackup::RunAutomaticBackup();
        if (o.ok) return;
        reason = o.reason;
    } catch (const std::exception& e) {
        reason = Comm::FailureText(e);
    }
    // The log can fail as well, perhaps for the same cause as the backup. Holding the exception
    // here lets closeEvent go on with the exit.
    try {
        Comm::WriteLog(QStringLiteral("自动备份失败：") + reason);
    } catch (const std::exception&) {
        // Nothing more can be done without interrupting the user.
    }
}

void TF_MainForm::setBackupTimer(bool on, int hours) {
    // At least one hour, because a QTimer interval of 0 would fire on every pass of the event
    // loop. With hours = 3 the interval is 10800000 ms; the int product has room for up to 596
    // hours.
    if (on)
        TimerBackUp.start(qMax(1, hours) * 3600000);
    else
        TimerBackUp.stop();
}

// Each activation that finds the mail due restarts the delay, so this runs once the full delay has
// passed without another one. After that, only a new activation arms the timer again.
void TF_MainForm::TimeremailTimer() {
    Timeremail.stop();
    Administration::SendDailyMail();
}

void TF_MainForm::btn_HbglClick() {
    {
        // The inner block ends the guard's life as soon as the dialog returns, so the steps after
        // it run outside the "hb" mode.
        Comm::ArgGuard mode(Comm::argMode, QStringLiteral("hb"));
        Modal::Show(*F_Login());
    }
    if (ProgramExit::requested()) return;
    updateStatus();
    // FormActivate loads these too, but only after its showPanel call has run the rows' shown
    // tests. Loading them here first gives those tests the current values.
    Comm::LoadSystemParameters();
    FormActivate();
}

void TF_MainForm::lockScreen() {
    Modal::Show(*F_Xtsd());
    // Unlocking counts as an activation, so panel 1 appears and the backup and mail countdowns
    // start afresh.
    FormActivate();
}

void TF_MainForm::showHelp() {
    const QUrl page = TF_Rjbz::HelpPage();
    // A missing page is told by the desktop's road; a page no program on this machine opens is shown in
    // the built-in help window instead.
    if (!QFileInfo::exists(page.toLocalFile())) {
        Shell::Open(page);
        return;
    }
    if (!Shell::Open(page)) Modal::Show(*F_Rjbz());
}

bool TF_MainForm::eventFilter(QObject* watched, QEvent* event) {
    // The filter sits on the application and sees events of all its objects, so keys count only
    // for widgets whose top-level window is this one. Dialogs keep their own Esc, and so does an
    // open pop-up menu, which is a window of its own. The isWidgetType test must come before the
    // cast.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_F1 || key == Qt::Key_F2 || key == Qt::Key_Escape) {
            // An exception must not travel out through Qt's event dispatch, so it is caught and
            // reported here.
            try {
                if (key == Qt::Key_F1)
                    showHelp();
                else if (key == Qt::Key_F2)
                    lockScreen();
                else
                    close();
            } catch (const std::exception& e) {
                Guarded::report(e);
            }
            // Swallows the key, so the focused control does not act on it as well.
            return true;
        }
    }
    if (watched == RzStatusPane_Help && event->type() == QEvent::MouseButtonRelease)
        Shell::Open(QUrl(Para::makerUrl));
    return QMainWindow::eventFilter(watched, event);
}

void TF_MainForm::closeEvent(QCloseEvent* event) {
    if (ProgramExit::requested()) {  // the login was abandoned: nothing to ask
        event->accept();
        return;
    }
    // Esc, the exit button and the window's own close button all arrive here, so the question is
    // asked in one place. Ignoring the event keeps the window open.
    if (!Prompt::Ask(QStringLiteral("是否要退出系统？"))) {
        event->ignore();
        return;
    }
    try {
        Comm::WriteLog(QStringLiteral("退出系统"));
    } catch (const std::exception&) {
        // The exit goes on without its log line.
    }
    // Has to come before terminate. backupDatabase catches its own failures, so a failed backup
    // does not hold up the exit.
    if (Comm::settings.backupAtExit()) backupDatabase();
    event->accept();
    ProgramExit::terminate(0);
}

#include "moc_MainForm.cpp"
