#include "kit/doc/StaffPicker.h"

#include <QComboBox>
#include <QPointer>

#include "core/CommArgs.h"
#include "kit/Openers.h"
#include "kit/WindowNames.h"

namespace {
QPointer<QComboBox>& target() {
    static QPointer<QComboBox> combo;
    return combo;
}
}  // namespace

bool PickStaff(QComboBox* comUser, const QString& argCaller) {
    if (!Openers::IsRegistered(WindowNames::TF_User2)) return false;
    // A picker opened from inside the picker's own dialogs must hand the outer combo back.
    const QPointer<QComboBox> before = target();
    target() = comUser;
    struct Restore {
        QPointer<QComboBox> combo;
        ~Restore() { target() = combo; }
    } restore{before};
    Comm::ArgGuard args(Comm::argCaller, argCaller);
    return Openers::Show(WindowNames::TF_User2);
}

namespace StaffPicker {

QComboBox* Target() { return target().data(); }

QString FlagOf(const QString& caller) {
    static const QStringList purchasing = {QStringLiteral("jh"), QStringLiteral("th"),
                                           QStringLiteral("cgrk")};
    static const QStringList sales = {QStringLiteral("xs"), QStringLiteral("xsth"), QStringLiteral("spck")};
    static const QStringList stock = {QStringLiteral("kcdb"), QStringLiteral("bsby"), QStringLiteral("kcpd")};
    if (purchasing.contains(caller)) return QStringLiteral("u_cg");
    if (sales.contains(caller)) return QStringLiteral("u_xs");
    if (stock.contains(caller)) return QStringLiteral("u_kc");
    return {};
}

}  // namespace StaffPicker
