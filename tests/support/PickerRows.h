#pragma once
// The rows of a goods picker's active list, as the window tests read and pick them.
#include <QStringList>
#include <vector>

class GoodsPicker;

// Selects the rows of these goods in this order, as Ctrl-clicks do; a goods the list lacks fails the test.
void SelectGoods(GoodsPicker& picker, const QStringList& goods);
// The goods the list shows in its order: each g_sn, or "g_sn=value" of `column` when one is named.
QStringList ListedGoods(GoodsPicker& picker, const char* column = nullptr);

// Quick-adds the rows `picked` one by one, then adds every listed row at once: the goods already in the
// basket are told once ("该商品已添加…"), the others go in, and the basket holds each listed row once.
// `kind` names the picker in a failure.
void ExpectARepeatIsToldOnce(const char* kind, GoodsPicker& picker, const std::vector<int>& picked);
