#pragma once
// What the document window's units (DocumentWindow*.cpp) share among themselves; nothing outside
// kit/doc includes it.
#include <QString>

namespace DocParts {

inline const QString kAskDeleteLine = QStringLiteral("您确定要删除当前选中的商品吗！");

}  // namespace DocParts
