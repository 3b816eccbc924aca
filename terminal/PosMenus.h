#pragma once
// The till's menus as one table: the button that drops the menu, the item, its command's name and the
// dialog it shows. An item whose command is not built yet is hidden.
#include <QString>
#include <vector>

class TF_PosMainForm;

struct PosMenuRow {
    const char* button;             // btnXtsz 系统设置, btnXtgn 系统功能, btnBbsj 报表设计
    QString item;                   // the caption with its accelerator
    const char* command;            // the action's objectName
    const char* dialog;             // the window it shows (empty: none)
    void (TF_PosMainForm::*run)();  // nullptr: not built yet, the item is hidden
};

const std::vector<PosMenuRow>& PosMenuTable();
