#pragma once
// The opener registry: a window opens another folder's window by class name where linking the two
// folders would make a cycle. The main window registers every row of its menu table here at start.
//
//     Comm::ArgGuard args(Comm::argExtra, supplierName);  // the slots the window reads, set first
//     Openers::Show(QStringLiteral("TF_WlzwGhs"));
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace Openers {
// Registers (or replaces) the accessor of a window class.
void Register(const QString& windowClass, std::function<QWidget*()> window);
bool IsRegistered(const QString& windowClass);
QStringList Names();
// The window (created on first use by its accessor); nullptr when the name is not registered.
QWidget* Window(const QString& windowClass);
// Shows the window modally (a dialog through Modal::Show). False when the name is not registered.
bool Show(const QString& windowClass);
// Forgets every registration (tests).
void Clear();
}  // namespace Openers
