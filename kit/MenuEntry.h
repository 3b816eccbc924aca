#pragma once
// One row a feature folder adds to the main window's menu table, through its face. The main window
// builds its buttons from these rows and registers each row's window in the opener registry
// (kit/Openers.h), so adding a window never edits another folder.
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

#include "kit/WindowName.h"

class QWidget;

struct MenuEntry {
    QString panel;         // "1".."8": the menu page; "top": the top bar; "pos": the terminal-reports pop-up;
                           // empty (and no control): no button, the window is only registered by name
    QString control;       // the button's objectName
    QString functionName;  // the name in the refusal "您没有权限进行" + name + "！"
    QStringList rights;    // "module:position" (e.g. "cggl:1"); any one of them opens the window
    std::function<bool()> shown;                     // the setting that shows the button; empty: always shown
    std::vector<std::pair<QString*, QString>> args;  // inter-window slots set before showing it
    WindowName windowClass;                          // the name it is opened by (a face's constant)
    std::function<QWidget*()> window;                // its F_X() accessor
    QString caption;                                 // the button's text; empty: the function name
    QString icon;                                    // a name of the icon theme
    QString sameAs;  // a shortcut: runs the handler of that control's row (and shows only with it)
    bool administrator = false;  // only the administrator's role opens it ("只有系统管理员才能使用此功能！")
    bool shortRefusal = false;  // the refusal without the main window's second line
};

// A button row of a face's table: its panel, control, function name for the refusal, the one right
// that opens it ("module:position", none when null), the window with its name and accessor, an icon.
MenuEntry MenuRow(const char* panel, const char* control, const char* function, const char* right,
                  const WindowName& windowClass, std::function<QWidget*()> window, const char* icon);

// The opening pattern of a menu row: test the administrator gate and its rights (refused: the
// refusal text under "系统提示", false), set its slots for the showing, create its window on first use and
// show it modally. True when the window was shown.
bool OpenMenuEntry(const MenuEntry& entry);
// The gate of OpenMenuEntry alone, for a function reached another way that must ask what its window
// asks: false (after the refusal) when the operator may not open the row's window.
bool MenuEntryAllowed(const MenuEntry& entry);

// The window of a face's row named `windowClass` (created on first use), or nullptr when no row names it:
// how a folder reaches another folder's window through that folder's face alone.
QWidget* FaceWindow(const std::vector<MenuEntry>& rows, const WindowName& windowClass);
// That window shown modally, none of its row's rights or slots applied. False when no row names it.
bool ShowFaceWindow(const std::vector<MenuEntry>& rows, const WindowName& windowClass);
