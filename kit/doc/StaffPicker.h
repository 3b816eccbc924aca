#pragma once
// The handling-staff picker "选择经办人" of the document windows. The picker is a master-data window;
// document windows open it through PickStaff, by name, so they never link the master-data folder:
//
//     k.handlerPicker = [](DocumentWindow& w) { PickStaff(w.comUser, "jh", w.kind().staffFlag); };
#include <QString>

class QComboBox;

// Opens the picker with argCaller set to the window's kind ("jh", "th", "xs", ...) and clears it
// afterwards. On OK the picker refills `comUser` with the active staff whose flag column `staffFlag`
// ("u_cg", "u_xs", "u_kc") is set (keyed by u_sn, by id) and selects the chosen person; without a flag
// it only closes. False when the picker is not available (not registered).
bool PickStaff(QComboBox* comUser, const QString& argCaller, const QString& staffFlag);

namespace StaffPicker {
// The combo handed to the picker that is open now; nullptr when none (or it was destroyed).
QComboBox* Target();
// The staff flag column handed to the picker that is open now; empty when none.
QString Flag();
}  // namespace StaffPicker
