#pragma once
// The handling-staff picker "选择经办人" of the document windows. The picker is a master-data window;
// document windows open it through PickStaff, by name, so they never link the master-data folder:
//
//     void TF_Cgjh::btnUserClick() { PickStaff(comUser, QStringLiteral("jh")); }
#include <QString>

class QComboBox;

// Opens the picker with argCaller set to the window's kind ("jh", "th", "cgrk", "xs", "xsth", "spck",
// "kcdb", "bsby", "kcpd") and clears it afterwards. On OK the picker refills `comUser` with the active
// staff flagged for that kind (keyed by u_sn, by id) and selects the chosen person. False when the
// picker is not available (not registered).
bool PickStaff(QComboBox* comUser, const QString& argCaller);

namespace StaffPicker {
// The combo handed to the picker that is open now; nullptr when none (or it was destroyed).
QComboBox* Target();
// The staff flag column of a caller kind: "u_cg" for purchasing, "u_xs" for sales, "u_kc" for
// stock; empty for any other kind (the picker then only closes).
QString FlagOf(const QString& caller);
}  // namespace StaffPicker
