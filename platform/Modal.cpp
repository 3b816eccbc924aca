/*
 * Shows dialogs through one function whose event loop can be swapped for a handler held in a
 * process-wide variable.
 */
#include "platform/Modal.h"

#include <QDialog>

#include "platform/FormBase.h"

namespace {
Modal::Handler g_modalHandler;
}

namespace Modal {

int Show(QDialog& dialog) {
    if (auto* form = qobject_cast<FormBase*>(&dialog)) form->FormActivate();
    if (g_modalHandler) return g_modalHandler(dialog);
    return dialog.exec();
}

Handler setHandler(Handler handler) {
    // Moved out first, so the caller can put it back later.
    Handler old = std::move(g_modalHandler);
    g_modalHandler = std::move(handler);
    return old;
}

}  // namespace Modal
