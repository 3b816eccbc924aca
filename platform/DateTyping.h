#pragma once
// Typed digits take in a date field. Qt's date box types only into a part of the date that is
// selected, so digits typed after a click between the parts, or over the whole selected text, were
// dropped, and a "-" typed after a full year skipped the month. With this filter digits typed over a
// selection of several parts, or first after entering the field with (Shift+)Tab, start at the first
// part, the first after a click at the part clicked; a full part moves on to the next as Qt does, and
// "-", "/" or "." moves on unless the part before has just moved on by itself.
class QDateTimeEdit;

namespace DateTyping {

// Idempotent: a field gets one filter however often it is installed.
void Install(QDateTimeEdit* field);

}  // namespace DateTyping
