#pragma once
// The main window's menu table: every feature folder's rows (through its face) and the main
// window's own shortcut rows. The same rows fill kit's opener registry.
#include <vector>

#include "kit/MenuEntry.h"

// The shell's own windows of the menu table.
#define VELMORA_SHELL_WINDOWS(X) \
    X(TF_Xtwh, Built)            \
    X(TF_Rjbz, Built)

namespace MainMenu {
namespace Names {
VELMORA_WINDOW_NAMES(VELMORA_SHELL_WINDOWS)
}  // namespace Names
#undef VELMORA_SHELL_WINDOWS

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
