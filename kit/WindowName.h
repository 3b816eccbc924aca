#pragma once
// A window's class name as the opener registry and the menu table know it. Only the named constants
// of a folder's face (kit's are in kit/WindowNames.h) make one, so a bare or misspelt string does not
// compile and the registry test walks every name a window may be opened by.
//
// A folder lists its names once, as X(name, Built) or X(name, Later) lines of a macro, and gets both
// the constants and the list `All` the test walks:
//
//     #define VELMORA_PURCHASING_WINDOWS(X) X(TF_Cgjh, Built)
//     namespace Purchasing::Names { VELMORA_WINDOW_NAMES(VELMORA_PURCHASING_WINDOWS) }
//
// Later marks a window whose folder is not written yet: callers may name it (and ask the registry
// whether it is there), nobody registers it.
#include <QByteArrayView>
#include <QString>

class WindowName {
public:
    enum Readiness { Built, Later };

    constexpr WindowName() = default;
    constexpr explicit WindowName(const char* className, Readiness readiness = Built)
        : m_name(className), m_later(readiness == Later) {}

    QString text() const { return QString::fromLatin1(m_name); }
    const char* latin1() const { return m_name; }
    bool isEmpty() const { return !*m_name; }
    bool later() const { return m_later; }

    friend bool operator==(const WindowName& a, const WindowName& b) {
        return QByteArrayView(a.m_name) == QByteArrayView(b.m_name);
    }

private:
    const char* m_name = "";
    bool m_later = false;
};

#define VELMORA_WINDOW_NAME_CONSTANT(name, readiness) \
    inline constexpr WindowName name{#name, WindowName::readiness};
#define VELMORA_WINDOW_NAME_ITEM(name, readiness) name,
#define VELMORA_WINDOW_NAMES(LIST) \
    LIST(VELMORA_WINDOW_NAME_CONSTANT) inline constexpr WindowName All[] = {LIST(VELMORA_WINDOW_NAME_ITEM)};
