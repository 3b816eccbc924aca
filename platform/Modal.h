#pragma once
#include <functional>

class QDialog;

// Every modal window is shown through here. It runs the window's FormActivate first (when it is a
// FormBase), then the event loop of the dialog, or a test's handler instead of it.
namespace Modal {

int Show(QDialog& dialog);

using Handler = std::function<int(QDialog&)>;
// Replaces exec() (tests). nullptr restores it. Returns the previous handler.
Handler setHandler(Handler handler);

}  // namespace Modal
