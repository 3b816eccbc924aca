#pragma once
// The opener registry: a window opens another folder's window by class name where linking the two
// folders would make a cycle. The main window registers every row of its menu table here at start.
// Names are the typed constants of the faces and of kit/WindowNames.h, never bare strings.
//
//     Comm::ArgGuard args(Comm::argExtra, supplierName);  // the slots the window reads, set first
//     Openers::Show(WindowNames::TF_Ghsgl_Modi);
#include <QStringList>
#include <functional>

#include "kit/WindowName.h"

class QWidget;

namespace Openers {
// Registers (or replaces) the accessor of a window class.
void Register(const WindowName& windowClass, std::function<QWidget*()> window);
bool IsRegistered(const WindowName& windowClass);
QStringList Names();
// The window (created on first use by its accessor); nullptr when the name is not registered.
QWidget* Window(const WindowName& windowClass);
// Shows the window modally (a dialog through Modal::Show). False when the name is not registered.
bool Show(const WindowName& windowClass);
// Forgets every registration (tests).
void Clear();
}  // namespace Openers
