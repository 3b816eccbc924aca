/*
 * Keeps a table from window class names to functions that supply the windows, and opens windows
 * from it or from menu rows. Show looks a name up through Window, while OpenMenuEntry first asks
 * MenuEntryAllowed and then calls the row's own function. Both end in showWindow, which treats a
 * null window as "nothing to open". A name has to be registered before Show can find it.
 */
#include "kit/Openers.h"

#include <QDialog>
#include <QMap>

#include "core/state/CommArgs.h"
#include "core/state/CommRights.h"
#include "core/state/CommSession.h"
#include "kit/MenuEntry.h"
#include "platform/Modal.h"
#include "platform/Prompt.h"

namespace Openers {

namespace {
// The map is built on the first call, so a registration made while the program is still starting
// up finds it ready.
QMap<QString, std::function<QWidget*()>>& registry() {
    static QMap<QString, std::function<QWidget*()>> map;
    return map;
}

bool showWindow(QWidget* w) {
    if (!w) return false;
    if (auto* dialog = qobject_cast<QDialog*>(w)) {
        Modal::Show(*dialog);
    } else {
        // A plain widget has no modal loop of its own. Qt applies the modality when the window is
        // shown, so it is set before show(), which returns at once: true here means opened, not
        // closed again.
        w->setWindowModality(Qt::ApplicationModal);
        w->show();
    }
    return true;
}
}  // namespace

void Register(const WindowName& windowClass, std::function<QWidget*()> window) {
    registry().insert(windowClass.text(), std::move(window));
}

bool IsRegistered(const WindowName& windowClass) { return registry().contains(windowClass.text()); }

QStringList Names() { return registry().keys(); }

QWidget* Window(const WindowName& windowClass) {
    // constFind leaves the map as it is, where operator[] would add an empty function for an
    // unknown name and make IsRegistered true.
    const auto it = registry().constFind(windowClass.text());
    return it == registry().constEnd() ? nullptr : (*it)();
}

bool Show(const WindowName& windowClass) { return showWindow(Window(windowClass)); }

void Clear() { registry().clear(); }

}  // namespace Openers

MenuEntry MenuRow(const char* panel, const char* control, const char* function, const char* right,
                  const WindowName& windowClass, std::function<QWidget*()> window, const char* icon) {
    MenuEntry e;
    e.panel = QString::fromLatin1(panel);
    e.control = QString::fromLatin1(control);
    e.functionName = QString::fromUtf8(function);
    // A null `right` leaves the list empty, which MenuEntryAllowed reads as no right needed.
    if (right) e.rights = {QString::fromLatin1(right)};
    e.windowClass = windowClass;
    e.window = std::move(window);
    e.icon = QString::fromLatin1(icon);
    return e;
}

bool OpenMenuEntry(const MenuEntry& entry) {
    if (!MenuEntryAllowed(entry) || !entry.window) return false;
    Comm::ArgGuard args;
    // The slots are filled before entry.window() runs, so the function that supplies the window
    // can already read them. The guard lives until this function returns.
    for (const auto& [slot, value] : entry.args) args.set(*slot, value);
    return Openers::showWindow(entry.window());
}

// The administrator test comes first, then the rights, of which one held is enough. A refusal
// shows its own message here, so the caller just stops.
bool MenuEntryAllowed(const MenuEntry& entry) {
    if (entry.administrator && !Comm::IsAdministrator()) {
        Prompt::Info(Comm::kAdminOnlyText);
        return false;
    }
    if (!entry.rights.isEmpty()) {
        bool allowed = false;
        for (const QString& right : entry.rights) {
            // The text before the first colon is the module and the rest is the number: "abc:3"
            // asks for right 3 of module "abc". Without a number toInt gives 0.
            const QString module = right.section(QLatin1Char(':'), 0, 0);
            if (Comm::HasRight(module, right.section(QLatin1Char(':'), 1).toInt())) {
                allowed = true;
                break;
            }
        }
        if (!allowed) {
            Prompt::Info(entry.shortRefusal ? Comm::NoRightShortText(entry.functionName)
                                            : Comm::NoRightText(entry.functionName));
            return false;
        }
    }
    return true;
}

// The first row that has both the name and a function wins; a matching row without a function is
// passed over.
QWidget* FaceWindow(const std::vector<MenuEntry>& rows, const WindowName& windowClass) {
    for (const MenuEntry& e : rows)
        if (e.windowClass == windowClass && e.window) return e.window();
    return nullptr;
}

bool ShowFaceWindow(const std::vector<MenuEntry>& rows, const WindowName& windowClass) {
    return Openers::showWindow(FaceWindow(rows, windowClass));
}
