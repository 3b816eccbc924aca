/*
 * Opens the staff window by its registered name and leaves the combo and flag column in
 * function-local statics, where that window reads them through Target() and Flag(). PickStaff()
 * saves the previous pair first and puts it back at the end, so nested calls work like a stack.
 */
#include "kit/doc/StaffPicker.h"

#include <QComboBox>
#include <QPointer>

#include "core/state/CommArgs.h"
#include "kit/Openers.h"
#include "kit/WindowNames.h"

namespace {
QPointer<QComboBox>& target() {
    static QPointer<QComboBox> combo;
    return combo;
}
QString& flag() {
    static QString column;
    return column;
}
}  // namespace

bool PickStaff(QComboBox* comUser, const QString& argCaller, const QString& staffFlag) {
    if (!Openers::IsRegistered(WindowNames::TF_User2)) return false;
    // A picker opened from inside the picker's own dialogs must hand the outer combo back.
    const QPointer<QComboBox> before = target();
    const QString flagBefore = flag();
    target() = comUser;
    flag() = staffFlag;
    // Restored in a destructor so that an exception from Show() also puts the outer pair back.
    struct Restore {
        QPointer<QComboBox> combo;
        QString column;
        ~Restore() {
            target() = combo;
            flag() = column;
        }
    } restore{before, flagBefore};
    Comm::ArgGuard args(Comm::argCaller, argCaller);
    return Openers::Show(WindowNames::TF_User2);
}

namespace StaffPicker {

QComboBox* Target() { return target().data(); }

QString Flag() { return flag(); }

}  // namespace StaffPicker
