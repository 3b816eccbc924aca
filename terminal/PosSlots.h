#pragma once
// The till's own inter-window slots. One struct with default values, so a new login or a test resets
// it in one assignment like Comm's groups.
#include <QString>

namespace Comm {

struct TerminalSlots {
    QString supervisorName;   // a_name of the supervisor who authorised; empty: nobody did
    QString supervisorRole;   // his r_sn
    QString checkoutKeyBusy;  // "1" while a checkout opened by a key is showing
};

extern TerminalSlots terminalSlots;

inline QString& supervisorName = terminalSlots.supervisorName;
inline QString& supervisorRole = terminalSlots.supervisorRole;
inline QString& checkoutKeyBusy = terminalSlots.checkoutKeyBusy;

}  // namespace Comm
