#pragma once
// The one check of a face's menu rows, run by each feature folder over a table of its rows: the row
// names its function and rights, opens its window for a role holding one of the rights and refuses a
// role holding every other position, shows only with its setting on, and (when asked) its window
// opened from the business analysis starts on the pending tab.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "kit/MenuEntry.h"

struct MenuRowCase {
    const char* control;       // the button's objectName: the row looked for
    const char* panel;         // the menu page
    const char* functionName;  // the name in the refusal
    const char* rights;        // "module:position ..." in the row's order, any of them opens the window
    std::function<QWidget*()> window;  // the window the row opens (its F_X())
    QString* setting = nullptr;        // the setting that shows the row ("0" hides it); none: always shown
    bool pendingFromAnalysis = false;  // opened by the business analysis, the window shows its pending tab
    const char* title = nullptr;       // the window's caption, when the row is checked for it
};

// Runs every case of `rows` against `face`; each failure names the row's function.
void ExpectMenuRows(const std::vector<MenuEntry>& face, const std::vector<MenuRowCase>& rows);
