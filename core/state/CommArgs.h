#pragma once
// The inter-window slots: set by an opener just before it shows a dialog, read by the dialog, and
// answered in by the dialog. Set them through ArgGuard, which gives every slot back the value it held
// before, so a dialog opened from a dialog does not wipe its opener's arguments.
#include <QString>
#include <initializer_list>
#include <utility>
#include <vector>

namespace Comm {

struct WindowArgs {
    QString argCaller, argMode, argExtra, argResult, argFlag, argDocNo, argReturnOf, argDocKind;
    QString argGoodsSn, argGhsSn, argKhSn, argContext, argSource, argOrderNo, argPrintKind;
    QString argDetailGoodsSn, cancelAuditResult;
    bool tmpFlag = false, tmpFlag2 = false, closeAllowed = false;
};

extern WindowArgs windowArgs;

inline QString& argCaller = windowArgs.argCaller;
inline QString& argMode = windowArgs.argMode;
inline QString& argExtra = windowArgs.argExtra;
inline QString& argResult = windowArgs.argResult;
inline QString& argFlag = windowArgs.argFlag;
inline QString& argDocNo = windowArgs.argDocNo;
inline QString& argReturnOf = windowArgs.argReturnOf;
inline QString& argDocKind = windowArgs.argDocKind;
inline QString& argGoodsSn = windowArgs.argGoodsSn;
inline QString& argGhsSn = windowArgs.argGhsSn;
inline QString& argKhSn = windowArgs.argKhSn;
inline QString& argContext = windowArgs.argContext;
inline QString& argSource = windowArgs.argSource;
inline QString& argOrderNo = windowArgs.argOrderNo;
inline QString& argPrintKind = windowArgs.argPrintKind;
inline QString& argDetailGoodsSn = windowArgs.argDetailGoodsSn;
inline QString& cancelAuditResult = windowArgs.cancelAuditResult;
inline bool& tmpFlag = windowArgs.tmpFlag;
inline bool& tmpFlag2 = windowArgs.tmpFlag2;
inline bool& closeAllowed = windowArgs.closeAllowed;

// Sets slots for the life of a dialog and, when it goes out of scope (also when the dialog throws),
// gives every slot it touched back the value it held before:
//     Comm::ArgGuard args{{Comm::argMode, "add"}, {Comm::argExtra, sn}};
//     args.clearOnExit(Comm::argResult);  // the dialog answers here
//     Modal::Show(*F_Role_Add());
//     if (Comm::argResult == "1") ...      // read before the guard ends
struct ArgValue {
    QString& slot;
    QString value;
};

class ArgGuard {
public:
    ArgGuard() = default;
    ArgGuard(std::initializer_list<ArgValue> values);
    ArgGuard(QString& slot, const QString& value) { set(slot, value); }
    ~ArgGuard();
    ArgGuard(const ArgGuard&) = delete;
    ArgGuard& operator=(const ArgGuard&) = delete;

    ArgGuard& set(QString& slot, const QString& value);
    // A slot the dialog answers in: the opener reads it while the guard lives; at its end the slot
    // gets back what it held before (empty at the outermost level).
    ArgGuard& clearOnExit(QString& slot);

private:
    std::vector<std::pair<QString*, QString>> m_saved;  // slot and its value before, in order
};

}  // namespace Comm
