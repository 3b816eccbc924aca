#pragma once
// What the sales picker, line editor and date change share inside this folder, and their wiring into
// a sales window.
#include <QString>
#include <functional>

#include "core/database/DBO.h"

class DocumentWindow;
struct DocumentKind;
struct LineEditorSetup;

namespace Sales {

// Negative stock is allowed unless the setting says "0" or "False".
bool NegativeStockAllowed();
// "商品的最低折扣为：“…”，…打折率不能低于最低折扣！" and, where the figure is put back, the rest.
QString LowestDiscountText(bool restored);
// The issued quantity a sales line gets: its quantity, or 0 while goods issues take goods out.
double IssuedQuantity(double quantity);

// The sales and customer return line editors' lower tabs: the member's purchases of the goods and the
// member's quotes.
void SetSaleHistoryTabs(LineEditorSetup& s);
// The goods' last `limit` audited sales, to `member` only when the history is kept per member.
void OpenSaleHistory(const QString& goods, const QString& member, int limit,
                     const std::function<void(const QString&, const DBO::Params&)>& open);

// Shows the sales line editor on `window` in `mode` ("spxs_add", "spxs_modi", "spxs", "spxs_modish")
// for `goodsSn`; `docKind` "spxs" or "spxssh"; `basketRowId` the scratch row of "spxs_modi". True when
// "确定" wrote.
bool OpenSpxsSele(DocumentWindow& window, const QString& mode, const QString& goodsSn, const QString& docKind,
                  qint64 basketRowId);

// Puts the sales picker, line editor and date change into a sales window's kind: "商品添加(F2)" and the
// pending tab's "新增商品", "修改" and "修改商品", "更改日期".
void WireLineEntry(DocumentKind& kind);

}  // namespace Sales
