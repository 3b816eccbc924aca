#pragma once
#include <QDate>
#include <functional>

// Closing the books up to a day: the summary rows of jxc_nj, the deletions and the ledgers collapsed
// to one carried row per goods and warehouse, party or account. No widget: tests call it directly.
namespace Settlement {

// The steps report their progress (0..100); a failure anywhere rolls the whole run back.
void Run(const QDate& date, const std::function<void(int)>& progress = {});
// Whether a run on or after `date` is already recorded (the re-settlement question).
bool SettledOnOrAfter(const QDate& date);

}  // namespace Settlement
