#pragma once
// What the document window's units (DocumentWindow*.cpp) share among themselves; nothing outside
// kit/doc includes it.
#include <QAction>
#include <QMenu>
#include <QString>
#include <utility>

#include "platform/GuardedConnect.h"

namespace DocParts {

inline const QString kAskDeleteLine = QStringLiteral("您确定要删除当前选中的商品吗！");

// A menu item whose handler runs guarded, like every other handler of the window.
template <typename F>
QAction* menuItem(QMenu* menu, const QString& text, QObject* context, F&& run) {
    QAction* a = menu->addAction(text);
    Guarded::connect(a, &QAction::triggered, context, std::forward<F>(run));
    return a;
}

}  // namespace DocParts
