#pragma once

#include <QString>

namespace Comm {

// The discount pseudo-goods that carries a settlement difference as a document line. It has no
// stock of its own.
inline const QString kDiscountGoodsSn = QStringLiteral("00000000");

}  // namespace Comm
