#include "platform/Modal.h"

#include "platform/FormBase.h"

namespace {
Modal::Handler g_handler;
}

namespace Modal {

int Show(QDialog& dialog) {
    if (auto* form = qobject_cast<FormBase*>(&dialog)) form->FormActivate();
    if (g_handler) return g_handler(dialog);
    return dialog.exec();
}

Handler setHandler(Handler handler) {
    Handler old = std::move(g_handler);
    g_handler = std::move(handler);
    return old;
}

}  // namespace Modal
