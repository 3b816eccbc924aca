/*
 * Defines the single instances behind the state headers and the routines that work on them. The
 * inline references in the headers bind to fields of these objects, so a reset assigns into the
 * objects and never replaces them. ArgGuard lends values to slots for the length of a scope, and
 * the remaining functions turn settings texts into decisions and digit counts.
 */
#include "core/state/CommState.h"

#include <vector>

namespace Comm {

Session session;
Settings settings;
MemberSettings memberSettings;
WindowArgs windowArgs;

namespace {
// A function-local static is built on first use, so AddStateReset also works when called during
// another file's static initialization.
std::vector<void (*)()>& stateResets() {
    static std::vector<void (*)()> resets;
    return resets;
}
}  // namespace

void AddStateReset(void (*reset)()) { stateResets().push_back(reset); }

void ResetState() {
    session = {};
    settings = {};
    memberSettings = {};
    windowArgs = {};
    // Runs after the four groups are back at their start values, so a registered reset already
    // sees the cleared state, in order of registration.
    for (void (*reset)() : stateResets()) reset();
}

ArgGuard::ArgGuard(std::initializer_list<ArgValue> values) {
    for (const ArgValue& v : values) set(v.slot, v.value);
}

ArgGuard::~ArgGuard() {
    // Backwards, so a slot set twice ends with the value it held before the first.
    for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) *it->first = it->second;
}

ArgGuard& ArgGuard::set(QString& slot, const QString& value) {
    clearOnExit(slot);
    slot = value;
    return *this;
}

// Keeps the slot's address and present value for the destructor to put back, so the slot must
// outlive the guard.
ArgGuard& ArgGuard::clearOnExit(QString& slot) {
    m_saved.emplace_back(&slot, slot);
    return *this;
}

bool IsTrue(const QString& flag) {
    return !(flag.isEmpty() || flag == QLatin1String("0") || flag == QLatin1String("False"));
}

bool IsOnForKind(const QString& flag, const QString& kind) {
    if (flag == QLatin1String("0") || flag == QLatin1String("False")) return false;
    if (kind == QLatin1String("all")) return canSeeCost && canSeeSalePrice;
    if (kind == QLatin1String("cj")) return canSeeCost;
    if (kind == QLatin1String("xs")) return canSeeSalePrice;
    return true;
}

// Text such as "3" gives 3; empty, non-numeric or out-of-range text such as "7" gives 2.
int Settings::totalDecimals() const {
    bool ok = false;
    const int n = csJews.trimmed().toInt(&ok);
    return ok && n >= 0 && n <= 6 ? n : 2;
}

int Settings::posPayDecimals() const {
    bool ok = false;
    const int n = csPosfkws.toInt(&ok);
    return ok && n >= 0 ? n : 2;
}

}  // namespace Comm
