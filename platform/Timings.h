#pragma once

// Every length of time and every deliberately slow step of the programs in one place, so the test
// main can shorten them all with one assignment and a new one cannot be forgotten there.
struct Timings {
    int splashMs = 3000;              // the start-up splash, all its steps together
    int passwordIterations = 100000;  // PBKDF2 rounds of new password hashes
    int toastTickMs = 1;              // one 2-pixel step of the toast sliding up or down
    int toastHoldMs = 3000;           // how long the toast stays up
    int dailyMailDelayMs = 120000;    // from the main window's latest activation to the daily mail
    int lockWaitMs = 5000;            // a write waits this long for another program's lock, then fails
    int smsConnectMs = 10000;         // the SMS gateway's connect time-out
    int smsReadMs = 30000;            // the SMS gateway's answer time-out
    int payConnectMs = 90000;         // the payment gateway's connect time-out
    int payReadMs = 90000;            // the payment gateway's answer time-out

    // The lengths in force (the real ones unless a test shortened them).
    static Timings& current();
    // Short lengths for tests: the same behaviour, without the waiting.
    static Timings shortened();
};
