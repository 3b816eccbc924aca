#pragma once
// What the purchase and return goods pickers share: the list statement's frame, the supplier filter,
// the direct add into the basket and the hand-over to the kind's line editor.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class DocumentWindow;
struct PickerList;
class QWidget;

namespace Purchasing {
// Bought on an audited receipt of the picker's supplier (into its warehouse when `intoWarehouse`);
// the goods table is `a`.
QString BoughtFromSupplier(bool intoWarehouse);
// Completes `list` with the statement over `from` (the goods as `a`), `stock` as kc_sl, `where` and
// the class filter when `classCode` is given, most bought first.
void FinishPickerList(PickerList& list, const QString& stock, const QString& from, QStringList where,
                      const std::optional<QString>& classCode);
// Puts `qty` of the goods in the basket at the purchase price the settings choose, no tax and no
// discount.
void AddToBasket(const QString& goodsSn, double qty);
// The picker's line editing through `open` (the kind's line editor on the picker's document window);
// false without such a window.
using LineOpener = bool (*)(DocumentWindow& window, const QString& mode, const QString& goodsSn,
                            const QString& docKind, qint64 basketRowId);
std::function<bool(QWidget*, const QString&, const QString&, qint64)> EditLineWith(LineOpener open);
}  // namespace Purchasing
