#pragma once
// One row a feature folder adds to the main window's menu table, through its face. The main window
// builds its buttons from these rows and registers each row's window in the opener registry, so
// adding a window never edits another folder.
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

class QWidget;

struct MenuEntry {
    QString panel;         // the menu page the button sits on
    QString control;       // the button's objectName
    QString functionName;  // the name in the refusal "您没有权限进行" + name + "！"
    QStringList rights;    // "module:position" (e.g. "cggl:1"); any one of them opens the window
    QString setting;       // the typed setting that must be on for the button to show; empty: always
    std::vector<std::pair<QString*, QString>> args;  // inter-window slots set before showing it
    QString windowClass;                             // "TF_Cgjh": the name other folders open it by
    std::function<QWidget*()> window;                // its F_X() accessor
};
