#pragma once
// The standing barcode-label queue (jxc_tm, one line per goods) and the label rows a print is made
// from, without widgets.
#include <QString>

#include "core/database/DBO.h"

namespace MasterData {

bool LabelQueued(const QString& gsn);
// Adds `count` labels of the goods: to its line when it has one, else as a new line.
void QueueLabels(const QString& gsn, int count);
void SetLabelCount(int lineId, int count);
void RemoveQueuedGoods(const QString& gsn);

// Rebuilds jxc_txm from the queue (one row per label, in line order) and reads the label rows joined
// with their goods, in one transaction, so a print running at the same time cannot mix its rows in.
// A goods without a barcode gets no label.
DBO::Rows PrepareLabelRows();

}  // namespace MasterData
