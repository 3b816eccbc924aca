#include "kit/Kept.h"

#include <QCoreApplication>
#include <QWidget>
#include <vector>

namespace {
std::vector<QPointer<QWidget>> g_keptWindows;
bool g_keptCleanupRegistered = false;
}  // namespace

namespace KeptRegistry {

void add(QWidget* window) {
    if (!g_keptCleanupRegistered) {
        // Freed with the application, before Qt's own widgets are torn down.
        qAddPostRoutine(&KeptRegistry::destroyAll);
        g_keptCleanupRegistered = true;
    }
    std::erase_if(g_keptWindows, [](const QPointer<QWidget>& w) { return w.isNull(); });
    g_keptWindows.emplace_back(window);
}

void destroyAll() {
    // Deleting one window may delete another (a child); QPointer notices.
    std::vector<QPointer<QWidget>> windows;
    windows.swap(g_keptWindows);
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) delete it->data();
}

int count() {
    int alive = 0;
    for (const auto& w : g_keptWindows)
        if (w) ++alive;
    return alive;
}

}  // namespace KeptRegistry
