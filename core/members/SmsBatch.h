#pragma once
// The message batches the composer writes: the operator's recipients in jxc_smshy under an "SM"
// number, the saved header in jxc_sms, and the sent text of each recipient. Each write is one
// transaction; sending happens outside any of them.

#include <QString>
#include <QtGlobal>
#include <utility>
#include <vector>

namespace Comm {

// The batch number of `date` that nobody else holds: past every number of that day in the log and in
// the saved headers.
QString NextFreeSmsNumber(const QString& date);

// Moves the logged-in operator's batch `number` (recipients and header) to the next free number of
// `date`; returns it.
QString RenumberSmsBatch(const QString& number, const QString& date);

// Adds the recipients (member number, mobile), in the order given, to the operator's batch `number`.
void AddSmsRecipients(const QString& number, const std::vector<std::pair<QString, QString>>& members);

// Saves the operator's batch: the header with `date` and `text` and the log line counting `recipients`.
// A number that another operator's rows or a saved batch took meanwhile goes to the next free one of
// the date, the operator's rows with it, so two batches never share a header. Returns the number.
QString SaveSmsBatch(const QString& number, const QString& date, const QString& text, int recipients);

// Records on recipient row `id` the time `sentAt` and the text it was sent (as the log keeps it).
void RecordSmsSent(qint64 id, const QString& sentAt, const QString& message);

// Removes recipient row `id`.
void DeleteSmsRecipient(qint64 id);
// Removes log row `id` of batch `number`; the batch header goes with its last row.
void DeleteSmsLogRow(qint64 id, const QString& number);
// Removes every log row and batch header.
void DeleteAllSms();
// Drops the logged-in operator's unsaved batch `number`.
void DiscardSmsBatch(const QString& number);

}  // namespace Comm
