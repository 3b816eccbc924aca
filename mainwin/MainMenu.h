#pragma once
// The main window's menu table: every feature folder's rows (through its face) and the main
// window's own shortcut rows. The same rows fill kit's opener registry.
#include <vector>

#include "kit/MenuEntry.h"

namespace MainMenu {
// The whole table, in menu order.
std::vector<MenuEntry> Table();
// Registers the window of every row that has one under its class name (kit/Openers.h).
void RegisterOpeners(const std::vector<MenuEntry>& table);
// The panels in the selector bar's order: number and caption.
struct Panel {
    int number;
    const char* selector;  // the selector button's objectName
    const char* caption;
    const char* icon;
};
const std::vector<Panel>& Panels();
}  // namespace MainMenu
