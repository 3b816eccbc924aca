#pragma once
// Holding a sale at the till and taking it back: the open lines move between the working table and the
// terminal's own sale tables (head and lines marked "gd"), each move all at once.
#include <QString>

namespace PosHold {

// What the head of a held sale records besides the lines.
struct Head {
    QString number;     // the sale's number
    QString memberSn;   // the member of the sale
    double total = 0;   // the total the till shows
    QString cashier;    // whose open lines are held
    QString salesman;   // u_sn of the chosen salesman
    QString warehouse;  // ck_sn of the sale warehouse
    QString day;        // "yyyy-MM-dd"
};

// Copies the cashier's open lines of the sale to the held lines, writes the held head and deletes the
// open lines, in one transaction. False (nothing written) when the sale has no open lines.
bool Hold(const Head& head);

// The outcome of a recall.
struct Recalled {
    bool found = false;  // false: the hold was gone (another till took or deleted it); nothing written
    QString card;        // hy_bh of the held sale's member; empty when the member is not found
};

// Takes hold `number` back as open lines of `cashier` and removes the whole hold, in one transaction
// that reads the hold again first. A hold left by another cashier moves under the recalling one, so
// his till shows the lines and nothing of the hold stays behind.
Recalled Recall(const QString& number, const QString& cashier);

// Deletes hold `number`, head and lines, in one transaction.
void Delete(const QString& number);

}  // namespace PosHold
