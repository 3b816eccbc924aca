#pragma once
// A main window's start-up steps (skin, login) run once, just after it is first on screen, so the
// login shows over it. An exception in them goes to the application's handler, as from a slot.
#include <functional>

class QWidget;

namespace FirstShow {
void Then(QWidget* window, std::function<void()> steps);
}  // namespace FirstShow
