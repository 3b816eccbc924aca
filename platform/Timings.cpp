#include "platform/Timings.h"

Timings& Timings::current() {
    static Timings timings;
    return timings;
}

Timings Timings::shortened() {
    Timings t;
    t.splashMs = 30;
    t.passwordIterations = 1000;
    t.toastTickMs = 0;
    t.toastHoldMs = 20;
    t.dailyMailDelayMs = 50;
    // Two of the suite's programs share one database file: on a loaded machine a lock held for a moment
    // can outlast a few hundred milliseconds, and only the timeout test itself waits the whole time.
    t.lockWaitMs = 2000;
    t.smsConnectMs = 300;
    t.smsReadMs = 300;
    // Long enough for a loopback TLS handshake on a busy machine; a test of a stalled gateway shortens
    // them further.
    t.payConnectMs = 10000;
    t.payReadMs = 10000;
    return t;
}
