#pragma once
// A date field's calendar pop-up sets the field's date while its cursor moves over the days and once
// more as it closes on the chosen one. A handler that asks about a date, or puts another date back,
// must run after the pop-up has closed: run earlier, it asks again at every step and the pop-up sets
// its own date back over the answer.
#include <functional>

class QDateEdit;
class QObject;

namespace DatePopup {

// Runs `changed` (guarded) at every change of the field's date made outside the calendar pop-up with
// `picked` false, and once after the pop-up has closed, when the date changed while it was open, with
// `picked` true: a day taken from the calendar is a finished choice, as a field left is.
void OnDateChanged(QDateEdit* field, QObject* context, std::function<void(bool picked)> changed);

}  // namespace DatePopup
