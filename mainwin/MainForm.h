#pragma once
#include <QMainWindow>
#include <QMap>
#include <QTimer>
#include <vector>

#include "kit/MenuEntry.h"
#include "platform/FirstShow.h"

class QLabel;
class QMenu;
class QStackedWidget;
class QToolButton;
class QWidget;

// "Velmora用品进销存管理系统" (after the maker's short name, before the version): the back office's main
// window: seven panels of menu buttons built from the menu table, the top bar, the status bar, F1 help, F2
// screen lock and Esc exit. Its creation touches no database object: everything that reads the database runs
// when the start-up opens it, before it shows.
class TF_MainForm : public QMainWindow, public OpensAfterLogin {
    Q_OBJECT
public:
    explicit TF_MainForm(std::vector<MenuEntry> table, QWidget* parent = nullptr);
    explicit TF_MainForm(QWidget* parent = nullptr);

    // The first showing: skin, login, status bar, the tips timer, then the first activation, which
    // shows the window.
    void FormShow();
    void openAfterLogin() override { FormShow(); }
    // Every activation: the first one and every return from a window it opened.
    void FormActivate();
    // Shows panel `number` (1..6, 8) and hides the others, with the buttons its settings show.
    void showPanel(int number);
    // Runs a menu button's handler (by its objectName): rights, slots, window, then the activation.
    void clickControl(const QString& control);
    void btn_HbglClick();
    void lockScreen();  // F2
    void showHelp();    // F1
    // The operator and account-set panes of the status bar.
    void updateStatus();
    // Starts the automatic backup timer with `hours` between backups (counted from now), or stops it.
    void setBackupTimer(bool on, int hours);
    bool backupTimerActive() const { return TimerBackUp.isActive(); }
    int backupTimerInterval() const { return TimerBackUp.interval(); }
    // The rows the buttons are built from.
    const std::vector<MenuEntry>& table() const { return m_table; }

protected:
    void closeEvent(QCloseEvent* event) override;  // FormClose: the exit question
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    // The start timer: the tip of the day, then the reminders, as the start flags say.
    void Timer1Timer();
    // The automatic backup (timer and exit).
    void backupDatabase();

private:
    void buildTopBar(QWidget* bar);
    QWidget* buildPanel(int number);
    QToolButton* menuButton(const MenuEntry& row, bool big);
    const MenuEntry* row(const QString& control) const;
    bool available(const MenuEntry& row) const;
    void TimeremailTimer();

    std::vector<MenuEntry> m_table;
    QStackedWidget* m_panels = nullptr;
    QMap<int, QWidget*> m_panelOf;
    QMap<int, QToolButton*> m_selectorOf;
    QMenu* PopupMenu_Pos = nullptr;
    QLabel* RzStatusPane_Rj = nullptr;
    QLabel* RzStatusPane_Admin = nullptr;
    QLabel* RzClockStatus1 = nullptr;
    QLabel* RzStatusPane_Btns = nullptr;
    QLabel* RzStatusPane_Help = nullptr;
    QLabel* homeUrl = nullptr;
    QTimer Timer1;
    QTimer TimerBackUp;
    QTimer Timeremail;
    QTimer m_clock;
};

extern TF_MainForm* F_MainForm;
